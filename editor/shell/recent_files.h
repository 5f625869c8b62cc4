#pragma once
// The recent-file list of the File menu: up to six paths, the newest first, kept as the
// values "File1" to "File6" of section "Recent File List" under the application key
// "QMEditor".
#include <string>
#include <vector>

#include "editor/core/library_bindings.h"

namespace editor::shell {

class RecentFileList {
public:
    static constexpr std::size_t kSize = 6;

    explicit RecentFileList(CQmTagLibDll& tagLib) : tagLib_(tagLib) {}

    // Reads the values; an empty or missing value ends the list.
    void Read();
    // Puts the path first (a spelling of it already listed, ignoring case, moves up) and
    // writes the list.
    void Add(const std::string& path);
    // Takes out the entry (a file that no longer opens) and writes the list.
    void Remove(std::size_t index);
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    void Write();

    CQmTagLibDll& tagLib_;
    std::vector<std::string> entries_;
    std::size_t stored_ = 0;  // the values that hold a path in the registry
};

}  // namespace editor::shell
