#include <cstring>

#include "editor/core/qm_editor_doc.h"

namespace editor {

int CQMEditorDoc::ReadTable(std::string_view after, StackEntry* entry) {
    const std::size_t open = after.find("<WBK>");
    if (open == std::string_view::npos) return 0;
    // A workbook block after this table's end belongs to another table.
    const std::size_t tableEnd = after.find("</TAB>");
    if (tableEnd != std::string_view::npos && tableEnd < open) return 0;
    const std::size_t close = after.find("</WBK>", open);
    if (close == std::string_view::npos) return 0;
    tables_[entry] = std::string(after.substr(open, close + 6 - open));
    std::size_t consumed = close + 6;
    while (consumed < after.size() &&
           (after[consumed] == '\r' || after[consumed] == '\n' || after[consumed] == kLineBreak)) {
        ++consumed;
    }
    return static_cast<int>(consumed);
}

int CQMEditorDoc::WriteTableToString(char* buffer, int size, const StackEntry* entry) const {
    const auto block = tables_.find(entry);
    if (block == tables_.end()) return 0;
    const int n = static_cast<int>(block->second.size());
    if (n > size - 1) return -1;
    std::memcpy(buffer, block->second.data(), block->second.size());
    return n;
}

}  // namespace editor
