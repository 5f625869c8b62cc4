/*
 * Supplies dialogs with the stored specifiers and the active working directories, and finds an
 * entry in such a list.
 */
#include "explorer/projects/LoadData_Lists.h"

#include "explorer/base/TraceScope.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/cp1252.h"

namespace LoadData {

std::vector<std::string> LoadSpecifiers() {
    DebugTrace::TraceScope trace(3, "LoadData:Sub LoadSpecifiers");
    std::vector<std::string> names;
    for (int i = 0;; ++i) {
        const std::string name = Tools::ReadEntry(kSpecifiers, i);
        // A gap hides later entries: with indices 0 and 2 set, one name is returned.
        if (name.empty()) break;
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> LoadWorkDirs() {
    DebugTrace::TraceScope trace(3, "LoadData:Sub LoadWorkDirs");
    // Returned by value, so a caller's changes don't reach gWorkDirs.
    return Projects::gWorkDirs();
}

int FindEntry(const std::vector<std::string>& entries, const std::string& text) {
    const std::string wanted = win::FoldCase(text);
    // With duplicates, the first index wins.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (win::FoldCase(entries[i]) == wanted) return static_cast<int>(i);
    return -1;
}

}  // namespace LoadData
