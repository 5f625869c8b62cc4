#pragma once
// Restoring a backup of section templates into a working directory's template folder, and
// of the supplemental reference file into the folder of the file in use. Each file is
// replaced in one step, so a failure leaves the one in use whole.
#include <string>

#include "explorer/backup/BackupSession.h"

namespace Backup {

// The restore page as these restores read it.
struct OtherRestore {
    std::string folder;   // dirRestore
    std::string file;     // filRestore
    std::string format;   // lblFormat: "Normal", else an archive
    std::string type;     // lblType: "Template" or "Supplemental Reference"
    std::string workDir;  // cbWDirs, for templates
};

bool RestoreTemplates(Session& session, const OtherRestore& request);
bool RestoreSupRef(Session& session, const OtherRestore& request);

}  // namespace Backup
