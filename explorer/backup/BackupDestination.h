#pragma once
// Which backup destinations may be emptied: the delete-all box of the Backup page and the
// forced emptying of a removable disk follow one rule, so that no backup ever deletes a
// project, a working directory, the program, the settings or the home folder.
#include <string>

namespace Backup {

// The state of the delete-all box for a destination.
struct DeleteAllBox {
    bool ticked = false;
    bool enabled = false;
    bool operator==(const DeleteAllBox&) const = default;
};

// True when the destination is the root of its drive.
bool AtDriveRoot(const std::string& destination);
// True when the destination's drive is removable.
bool OnRemovable(const std::string& destination);

// True when everything in the folder may be deleted: the root of a removable drive, a
// folder that does not exist yet, or a folder that neither is, holds nor lies inside a
// project or the Windows folder and that Lib::DeletableFolder allows.
bool MayEmptyFolder(const std::string& folder);

// CheckDelFilesEnabled: the box for the destination text, the backup type and the option
// "Keep 16-bit Quillmark settings current".
DeleteAllBox CheckDelFilesEnabled(const std::string& destination, bool normal, bool keep16Current);

}  // namespace Backup
