#pragma once
// The restore both backup targets run: the backup ABC in C:\bk restored as job ABC under
// C:\QM, overwriting it or merged into it.
#include <cstdint>

#include "explorer/backup/RestoreProject.h"

namespace qmfuzz {

inline std::int16_t RestoreJobAbc(const char* file, const char* format, bool overwrite) {
    const Backup::RestoreRequest request{.name = "ABC",
                                         .backupName = "ABC",
                                         .kind = "Job",
                                         .workDir = "C:\\QM",
                                         .folder = "C:\\bk",
                                         .file = file,
                                         .format = format,
                                         .overwrite = overwrite};
    Backup::Session session;
    bool overwriting = overwrite;
    return Backup::RestoreJMData(session, request, overwriting);
}

}  // namespace qmfuzz
