#pragma once
// The desktop's own files that the shell writes: the recycle bin, which is the freedesktop
// Trash of the user ($XDG_DATA_HOME/Trash), and the recently-used list (in shell.h,
// SHAddToRecentDocs). Used by the shell's file operations.
#include <string_view>

#include "platform/win_types.h"

namespace win {

// Moves a file or folder, by Windows path, into the Trash: "files/<name>" beside
// "info/<name>.trashinfo", which holds its host path (URL-encoded) and the local time of
// deletion. The name is the entry's own, or "<name>.2", "<name>.3", ... when the Trash
// holds that name already. An entry that cannot be renamed there (another host file
// system) is copied into the Trash and then removed. Its drive must take writes; its own
// read-only bit does not matter, as Windows moves read-only files to the recycle bin.
// ERROR_SUCCESS or the Windows error code. Fault point "trash.rename" makes the rename
// fail as it fails across file systems.
DWORD MoveToRecycleBin(std::string_view winPath);

// Puts a copy of a file or folder into the Trash as MoveToRecycleBin would move it, leaving
// the original in place, so that a rewrite can replace it atomically afterwards. The same
// drive check and results.
DWORD CopyToRecycleBin(std::string_view winPath);

}  // namespace win
