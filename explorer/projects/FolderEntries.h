#pragma once
// The entries of a folder that match a pattern, as the explorer's folder walks list them.
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace ProjectFolders {

struct FolderEntry {
    std::string name;  // as stored on disk
    win::DWORD attributes = 0;
    bool IsFolder() const;
};

// Every entry matching the pattern (a folder, "\" and a wildcard name), "." and ".."
// skipped, in the order the file system lists them; nothing for a missing folder.
std::vector<FolderEntry> ListFolder(const std::string& pattern);

}  // namespace ProjectFolders
