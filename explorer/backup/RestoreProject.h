#pragma once
// Restoring a job or master from a folder, a disk set or an archive, over an existing
// project (overwrite or merge) or under a free name. The result is built in a staging
// folder beside the project, which no listing shows, and put in place only when complete,
// so a failure, a Cancel or a killed process leaves the old project whole.
#include <cstdint>
#include <string>

#include "explorer/backup/BackupSession.h"
#include "explorer/base/SortCollection.h"
#include "explorer/projects/ProjRec.h"

namespace Backup {

// The restore page as a restore reads it.
struct RestoreRequest {
    std::string name;                   // txtName: the name to restore under; empty takes backupName
    std::string backupName;             // lblName
    std::string kind;                   // lblType: "Job" or "Master"
    std::string workDir;                // cbWDirs
    std::string folder;                 // dirRestore: the folder holding the backup
    std::string file;                   // filRestore: the information file or archive; empty for an old disk
    std::string format;                 // lblFormat: "Normal", else the archive is extracted
    std::string masterFormat = "1995";  // lblMF
    bool overwrite = true;              // optOver(0), else optOver(1) "Merge with Existing"
    std::int16_t subType = 0;           // iBackupSubType
};

// Results of copying the files.
constexpr std::int16_t kRestored = 1;
constexpr std::int16_t kRestoredInPart = -1;
constexpr std::int16_t kNotRestored = 0;

// RestoreJobMaster: checks, asks, restores and reports; true when the project was restored
// (wholly or in part), when bRefresh is set too.
bool RestoreJobMaster(Session& session, RestoreRequest& request, bool& bRefresh);

// RestoreJMData: the restore itself; overwrite may turn on during the merge setup.
std::int16_t RestoreJMData(Session& session, const RestoreRequest& request, bool& overwrite);

// The staging folder of a restore of the project folder by this process.
std::string StagingFolder(const std::string& projectFolder);
// Removes the staging folders that restores of processes now gone left in the working
// directories' Jobs and Masters folders.
void RemoveStaleStaging();

// Copying from a Normal Format backup (disk after disk) and extracting an archive (one
// checked readable already), into the project of the record (the staging folder).
std::int16_t RestoreNormalJMFiles(Session& session, const ProjRec& proj, const std::string& kind,
                                  const std::string& backupName, const std::string& folder, bool overwrite,
                                  std::int16_t subType, bool labelOnly, SortCollection& pullTable,
                                  SortCollection& outline);
std::int16_t RestoreZippedJMFiles(Session& session, const ProjRec& proj, const std::string& kind,
                                  const std::string& folder, const std::string& file, bool overwrite,
                                  SortCollection& pullTable, SortCollection& outline);

// ChkNextDisk: true when the disk in the drive is the expected disk of the backup.
bool ChkNextDisk(const std::string& backupName, const std::string& folder, std::int16_t disk, bool labelOnly,
                 const std::string& kind);

}  // namespace Backup
