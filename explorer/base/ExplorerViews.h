#pragma once
// The explorer's views as headless code fills them: the project tree (nodes with key, text,
// tag, pictures and children) and the file list (columns and rows). The main window draws
// them on its widgets after each change; tests read them directly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "explorer/base/Lib_ColumnLayout.h"

namespace MainWindow {

struct TreeNode {
    std::string key;  // empty for sub nodes, which are found by their text
    std::string text;
    std::string tag;
    std::int16_t image = 0;
    std::int16_t selectedImage = 0;
    bool expanded = false;
    bool sorted = false;  // children kept in order of their texts
    TreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TreeNode>> children;

    // The first child of exactly that text, null when none.
    TreeNode* Child(const std::string& childText) const;
    // Depth below the roots: 0 for a root.
    int Level() const;
};

class ExplorerTree {
public:
    // Adds a node under parent (null: a root); first puts a root before the others. Raises
    // vb::Error 35602 ("Key is not unique in collection") for a key already in use.
    TreeNode& Add(TreeNode* parent, const std::string& key, const std::string& text, const std::string& tag,
                  std::int16_t image, std::int16_t selectedImage, bool first = false);
    // The node of exactly that key, null when none.
    TreeNode* Find(const std::string& key) const;
    const std::vector<std::unique_ptr<TreeNode>>& Roots() const { return roots_; }
    bool Empty() const { return roots_.empty(); }
    void Clear();
    // Removes the root of that key with all its descendants; a selection or drop highlight
    // inside it is dropped. Nothing when no root has the key.
    void RemoveRoot(const std::string& key);
    // Goes up at every Clear, so a node remembered from before a rebuild is told apart.
    unsigned Generation() const { return generation_; }

    TreeNode* selected = nullptr;
    // The node a drag over the tree points at (DropHighlight), null when none.
    TreeNode* dropHighlight = nullptr;

private:
    std::vector<std::unique_ptr<TreeNode>> roots_;
    unsigned generation_ = 0;
};

struct ListRow {
    std::string text;
    std::string key;
    std::string tag;
    std::int16_t icon = 0;
    std::vector<std::string> subItems;  // columns 2 and later
    bool selected = false;
};

// True for the tag of a Word document's row: ".doc", or ".docx" as published files have.
bool IsWordDocumentTag(const std::string& tag);

class ExplorerList {
public:
    // The name of the layout shown ("Jobs", "Masters", "Sections", ...).
    std::string tag;
    Lib::ColumnLayout columns;
    std::vector<ListRow> rows;
    // The row count last reserved (LVM_SETITEMCOUNT).
    std::int32_t reserved = 0;
    // False when the list has no large-icon pictures: rows are added without icons.
    bool hasIcons = true;
    // The row that is the list's selected item (its focus), -1 for none; a row's own
    // selected flag tells whether it is selected.
    int selectedItem = -1;
    // The list's view: 0 large icons, 1 small icons, 2 list, 3 details.
    std::int16_t viewMode = 3;
    // The list control's sort state: while sorted, rows stay in the order of the sort column.
    bool sorted = false;
    int sortKey = 0;
    bool sortDescending = false;

    ListRow& Add(const std::string& text, const std::string& key, const std::string& tag, std::int16_t icon);
    bool HasKey(const std::string& key) const;
    void Clear();
};

}  // namespace MainWindow
