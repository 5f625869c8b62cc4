#pragma once
// The table of contents of a section file as a tree: its parts as top nodes and their
// subparts, nested up to nine levels, below them, each labelled with its title.
#include <string>
#include <vector>

namespace FileIO {

// One node: its key ("Part n", "Subpart m"), its parent's key (empty for a part) and text.
struct OutlineNode {
    std::string key;
    std::string parent;
    std::string text;
    bool operator==(const OutlineNode&) const = default;
};

// The nodes in the order they are added; false when the file cannot be opened (no nodes),
// or when a subpart has no part above it (the nodes found before it kept).
bool ReadSectionOutline(const std::string& path, std::vector<OutlineNode>& nodes);

}  // namespace FileIO
