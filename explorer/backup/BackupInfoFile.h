#pragma once
// Writing the backup information file (BackupDataFile) that every backup carries: its name,
// its 16 CR LF lines and the writer that puts it into a backup folder or onto a disk.
#include <cstdint>
#include <string>

#include "explorer/backup/BackupNames.h"
#include "platform/win_types.h"

namespace Backup {

// What one information file says of its backup.
struct BackupInfo {
    std::string name;  // the backup name: a project's name, "SUPP" or "SECTION"
    std::string title;
    std::string type;       // "J", "M", "S" or "T"
    std::int64_t size = 0;  // the estimate in bytes
    bool normal = true;     // Normal Format (else zip)
    bool removable = false;
    std::int16_t disk = 1;   // the disk that holds this copy of the file
    bool moreDisks = false;  // false on the last disk
    std::int16_t subType = 0;
    std::int32_t masterFormat = 0;  // the project's MasterFormat flag, 0 for none
};

// One key line: four blanks, <META NAME="key" DATA="value"/>, CR LF. A CR or LF inside
// the value is written as a blank, so that a value never begins a line of its own.
std::string Meta(const std::string& key, const std::string& value);

// The whole file as written at the local time `now`.
std::string BackupInfoText(const BackupInfo& info, const win::SYSTEMTIME& now);

// Writes the file into the folder (replacing one there: with prompt after the user's OK)
// and returns its path; empty when nothing was written (Cancel, or a failure, which is
// reported).
std::string CreateBckDatFile(const BackupInfo& info, const std::string& folder, bool prompt);

}  // namespace Backup
