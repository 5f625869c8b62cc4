#pragma once
// The copy steps of a backup: the files of one folder (and one level of its sub-folders)
// into a folder of the backup, one file at a time through the room check that asks for
// further disks, each disk change counted, labelled and given its information file.
#include <cstdint>
#include <string>

#include "explorer/backup/BackupInfoFile.h"
#include "explorer/backup/BackupSession.h"

namespace Backup {

// One backup run as its copy steps see it.
struct CopyRun {
    Session& session;
    BackupInfo info;         // name, type, title, size, subtype, MasterFormat; disk counts
    bool atRoot = false;     // the backup root is the drive's root: disks get labels
    std::string backupRoot;  // where the information file lies, ending with "\"
    // The texts of the disk prompts.
    std::string errorPrefix;
    std::string title;
    std::string warning;
    bool cancelReported = false;
};

// Results of one file copy.
constexpr std::int16_t kCopied = 1;
constexpr std::int16_t kCopiedOnNewDisk = -1;
constexpr std::int16_t kNotCopied = 0;
constexpr std::int16_t kCancelled = -2;

// Reports a cancel request once per run: true when the run is to stop.
bool CancelRequested(CopyRun& run);

// BackupFile: copies one file into the folder; one of the results above.
std::int16_t BackupFile(CopyRun& run, const std::string& file, const std::string& folder);

// HandleBackupFileReturns: true to go on; a new disk is counted, labelled at the drive's
// root and given its information file.
bool HandleBackupFileReturns(CopyRun& run, std::int16_t result, const std::string& file, bool moreDisks, bool prompt);

// BackupFolderContents: the files of `from` whose names end in `ext` (every file when
// empty; with sectionsOnly only those named like sections) into `to`, and with copyDirs
// each sub-folder's files one level down. True when all were copied or `from` is missing.
bool BackupFolderContents(CopyRun& run, const std::string& from, const std::string& to, const std::string& ext,
                          bool copyDirs, bool sectionsOnly);

// Builds the label of the run's current disk and sets it on the drive of the backup root.
void LabelDisk(const CopyRun& run, bool moreDisks);

}  // namespace Backup
