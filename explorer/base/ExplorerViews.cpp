/*
 * Holds the contents of the explorer's tree and list in memory, apart from any drawing. Each node
 * is owned by its parent's children or by the tree's roots, and points back to its parent with a
 * plain pointer. The tree's selected and dropHighlight are plain pointers too, so Clear and
 * RemoveRoot reset them before the nodes go.
 */
#include "explorer/base/ExplorerViews.h"

#include <algorithm>
#include <functional>

#include "platform/cp1252.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

constexpr std::int32_t kKeyNotUnique = 35602;

bool IsWithin(const TreeNode* node, const TreeNode* root) {
    for (; node != nullptr; node = node->parent)
        if (node == root) return true;
    return false;
}

// Searches depth first, a node before its children. Nodes without a key are passed over, so
// looking for an empty key finds nothing.
TreeNode* FindIn(const std::vector<std::unique_ptr<TreeNode>>& nodes, const std::string& key) {
    for (const auto& node : nodes) {
        if (!node->key.empty() && node->key == key) return node.get();
        if (TreeNode* found = FindIn(node->children, key)) return found;
    }
    return nullptr;
}

bool SortsBefore(const std::string& a, const std::string& b) { return win::FoldCase(a) < win::FoldCase(b); }

}  // namespace

TreeNode* TreeNode::Child(const std::string& childText) const {
    for (const auto& child : children)
        if (child->text == childText) return child.get();
    return nullptr;
}

int TreeNode::Level() const {
    int level = 0;
    for (const TreeNode* up = parent; up != nullptr; up = up->parent) ++level;
    return level;
}

TreeNode& ExplorerTree::Add(TreeNode* parent, const std::string& key, const std::string& text, const std::string& tag,
                            std::int16_t image, std::int16_t selectedImage, bool first) {
    // Keys are unique across the whole tree, not just among siblings; any number of nodes may have
    // an empty key.
    if (!key.empty() && Find(key) != nullptr) throw vb::Error(kKeyNotUnique, "Key is not unique in collection");
    auto node = std::make_unique<TreeNode>();
    node->key = key;
    node->text = text;
    node->tag = tag;
    node->image = image;
    node->selectedImage = selectedImage;
    node->parent = parent;
    auto& siblings = parent ? parent->children : roots_;
    auto at = siblings.end();
    if (first) {
        at = siblings.begin();
    } else if (parent && parent->sorted) {
        // The place is before the first sibling that sorts after the text, so equal texts keep
        // their order of arrival: "b" added to "a", "B", "c" lands before "c".
        at = std::find_if(siblings.begin(), siblings.end(),
                          [&](const auto& other) { return SortsBefore(text, other->text); });
    }
    // The reference is to the node, not to its slot in the vector, so it stays valid when siblings
    // are added later.
    return **siblings.insert(at, std::move(node));
}

TreeNode* ExplorerTree::Find(const std::string& key) const { return FindIn(roots_, key); }

void ExplorerTree::Clear() {
    selected = nullptr;
    dropHighlight = nullptr;
    roots_.clear();
    ++generation_;
}

void ExplorerTree::RemoveRoot(const std::string& key) {
    const auto at = std::find_if(roots_.begin(), roots_.end(), [&](const auto& root) { return root->key == key; });
    if (at == roots_.end()) return;
    // Tested before the erase, because IsWithin walks up through parents that the erase destroys.
    if (IsWithin(selected, at->get())) selected = nullptr;
    if (IsWithin(dropHighlight, at->get())) dropHighlight = nullptr;
    roots_.erase(at);
}

ListRow& ExplorerList::Add(const std::string& text, const std::string& key, const std::string& rowTag,
                           std::int16_t icon) {
    rows.push_back({.text = text, .key = key, .tag = rowTag, .icon = hasIcons ? icon : std::int16_t(0)});
    return rows.back();
}

bool IsWordDocumentTag(const std::string& tag) {
    return win::EqualNoCase(tag, ".doc") || win::EqualNoCase(tag, ".docx");
}

bool ExplorerList::HasKey(const std::string& key) const {
    return std::any_of(rows.begin(), rows.end(), [&](const ListRow& r) { return r.key == key; });
}

void ExplorerList::Clear() {
    rows.clear();
    // -1 stands for no selection, as 0 could be the first row.
    selectedItem = -1;
}

}  // namespace MainWindow
