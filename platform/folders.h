#pragma once
// Folders as wholes, by Windows path: a folder's entries, a file's size, removing a tree,
// and where a folder lies among the host's own. Not Windows calls: what the explorer does
// with std::filesystem elsewhere, kept here so that the drive map's refusals and the
// folder listings hold for it too.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace win {

enum class EntryKind { File, Folder, Other };

// One entry of a folder.
struct FolderEntry {
    std::string name;                   // its Windows name ("X.exe" in the program folder)
    std::string path;                   // its full Windows path, in the case the host holds it
    EntryKind kind = EntryKind::Other;  // what it is, a link followed
    bool link = false;                  // the entry itself is a symbolic link
    std::uint64_t size = 0;             // a file's bytes
};

// The entries of a folder in the order the host lists them, without "." and "..", the
// layer's work files left out as Windows never shows a write in progress; nothing when
// the folder does not exist or cannot be read.
std::vector<FolderEntry> ListFolder(std::string_view winFolder);

// What a path holds, as its folder's listing shows it; nothing when no entry has the name.
std::optional<FolderEntry> EntryAt(std::string_view winPath);

// The size in bytes of a file, a link followed; nothing for a folder or a missing name.
std::optional<std::uint64_t> FileSizeOf(std::string_view winPath);

// Removes a file, or a folder with everything below it; a link is removed, never followed.
// ERROR_WRITE_PROTECT on a read-only or CD-ROM drive, which keeps everything; the missing
// errors of DeleteFile when nothing has the name.
BOOL RemoveTree(std::string_view winPath);

// Removes the entries of a folder that hold work names of processes that are gone (a
// staging folder a killed restore left), each with everything below it.
void RemoveLeftoversOfGone(std::string_view winFolder);

// The folder in the case the host holds it, without a trailing backslash, when it exists
// and no link below its drive's root lies on its way; empty otherwise.
std::string DirectFolder(std::string_view winFolder);

// Whether the existing folder is `inner` or holds it, links resolved on both.
bool FolderHolds(std::string_view winFolder, std::string_view inner);

// Whether the existing folder is or holds a drive's root, the user's home folder or the
// program folder, links resolved.
bool HoldsHostFolder(std::string_view winFolder);

}  // namespace win
