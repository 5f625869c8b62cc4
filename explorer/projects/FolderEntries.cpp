/*
 * Wraps the Windows find calls into a plain list, so that callers can change the folder while they
 * go through the entries.
 */
#include "explorer/projects/FolderEntries.h"

#include "explorer/base/boundary/ExternalPrograms_Windows.h"

namespace ProjectFolders {

namespace W = ExternalPrograms_Windows;

bool FolderEntry::IsFolder() const { return (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0; }

std::vector<FolderEntry> ListFolder(const std::string& pattern) {
    std::vector<FolderEntry> entries;
    win::WIN32_FIND_DATA data{};
    const std::int32_t handle = W::FindFirstFile_ZZ(pattern, data);
    // No search was opened here, so there is no handle to close.
    if (handle == -1) return entries;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") entries.push_back({name, data.dwFileAttributes});
    } while (W::FindNextFile_ZZ(handle, data) != 0);
    W::FindClose_ZZ(handle);
    return entries;
}

}  // namespace ProjectFolders
