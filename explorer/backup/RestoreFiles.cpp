#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "explorer/backup/BackupDestination.h"
#include "explorer/backup/BackupInfoFile.h"
#include "explorer/backup/BackupLabel.h"
#include "explorer/backup/BackupNames.h"
#include "explorer/backup/RestoreInfo.h"
#include "explorer/backup/RestoreProject.h"
#include "explorer/backup/UnzipProgress.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Tools_BackupPrompt.h"
#include "explorer/common/Tools_Zip.h"
#include "explorer/projects/FileIO_ProjectDirs.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/PullTable.h"
#include "explorer/sections/FileIO_Merge.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/read_cache.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/zip.h"

namespace Backup {

namespace {

struct DiskFile {
    std::string name;  // upper case
    bool link = false;
    bool nameShared = false;  // another entry of the folder has the name but for case
};

// The files directly in the folder, hidden, system and read-only ones too. Windows holds no
// two names in a folder that differ only in case: copied by such a name, a file could be the
// other entry, a folder or a link, so the name is marked as naming no one file.
std::vector<DiskFile> FilesOf(const std::string& folder) {
    const std::vector<win::FolderEntry> entries = win::ListFolder(folder);
    std::map<std::string, int> uses;
    for (const win::FolderEntry& entry : entries) ++uses[win::FoldCase(entry.path.substr(folder.size()))];
    std::vector<DiskFile> files;
    for (const win::FolderEntry& entry : entries) {
        if (!entry.link && entry.kind != win::EntryKind::File) continue;
        std::string name = win::FoldCase(entry.path.substr(folder.size()));
        const bool shared = uses[name] > 1;
        files.push_back({std::move(name), entry.link, shared});
    }
    return files;
}

// The answers the section merge keeps across every section of every disk.
struct MergeState {
    std::int16_t submittalAnswer = 0;
    std::int16_t overwriteAnswer = 0;
    JobOthInfo jobOth{};
};

// A host name no Windows file has (a character Windows refuses, or a blank or dot at its end,
// which Windows drops) names no file of a backup: copied by that name it would be a pattern
// ("*", "?") or another path ("\\" or a final blank ends at the folder itself), taking in every
// file and folder it matches, and the links below them.
bool NamesOneFile(const std::string& name) {
    return !name.empty() && name.back() != ' ' && name.back() != '.' &&
           name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

bool RestoreOneFile(const ProjRec& proj, const std::string& folder, const DiskFile& file, bool overwrite,
                    MergeState& merge, SortCollection& pull, SortCollection& outline) {
    // A link in a backup folder could stand for anything outside it: it is never copied.
    if (file.link || file.nameShared || !NamesOneFile(file.name)) return false;
    const std::string section = Print::FileNameMinusExt(file.name);
    const std::string ext = win::LowerCase(file.name.substr(section.size()));
    if (ext == ".sec" && !overwrite && ExternalPrograms_Quillmark::IsValidSectionName_ZZ(section) != 0) {
        const bool job = proj.PType == Projects::kJob;
        return FileIO::MergeOneSection(merge.submittalAnswer, proj, merge.jobOth, folder, section, "restored",
                                       "UNKNOWN", pull, job ? &outline : nullptr, merge.overwriteAnswer) != -1;
    }
    return Tools::XFerFiles(folder + file.name, Lib::GetSectionsDir(proj, true), 2, 0, "") == 0;
}

void ReportRefused(const std::string& name) {
    ui::ShowMessage("Error restoring file " + name + ".  Quillmark will attempt to continue with other files.",
                    Startup::AppTitle(), win::MB_OK);
}

// The files of a folder of the disk and of the folders below it, copied into the target's
// like folders. A link could stand for anything outside the backup: it is never followed,
// and each is reported as a file that was not restored, as is a file or folder whose name no
// Windows file has (walked by such a name, a folder would be its own parent again).
void CopyBelow(const std::string& disk, const std::string& leaf, const std::string& folder, const std::string& target,
               bool& anyFailed) {
    for (const win::FolderEntry& entry : win::ListFolder(folder)) {
        const std::string below = entry.path.substr(disk.size() + leaf.size());
        if (entry.link || !NamesOneFile(entry.name)) {
            ReportRefused(win::FoldCase(entry.path.substr(disk.size())));
            anyFailed = true;
        } else if (entry.kind == win::EntryKind::Folder) {
            FileIO::MkAllDirs(target + below);
            CopyBelow(disk, leaf, entry.path, target, anyFailed);
        } else if (entry.kind == win::EntryKind::File) {
            Tools::XFerFiles(disk + leaf + below, target + below.substr(0, below.rfind('\\')), 2, 0, "");
        }
    }
}

void CopyFolderWithoutLinks(const std::string& disk, const std::string& leaf, const std::string& target,
                            bool& anyFailed) {
    // A link in the folder's place is among the disk's files, which refuse it.
    const std::optional<win::FolderEntry> root = win::EntryAt(disk + leaf);
    if (!root || root->link || root->kind != win::EntryKind::Folder) return;
    FileIO::MkAllDirs(target);
    CopyBelow(disk, leaf, root->path, target, anyFailed);
}

// One disk: its print and old Word folders, then its files; 0 after a cancel.
std::int16_t RestoreDisk(Session& session, const ProjRec& proj, const std::string& kind, const std::string& folder,
                         bool overwrite, MergeState& merge, SortCollection& pull, SortCollection& outline,
                         bool& anyFailed) {
    CopyFolderWithoutLinks(folder, "Prntdata", proj.path + "\\Prntdata", anyFailed);
    session.Pump();
    if (!session.bCancel) CopyFolderWithoutLinks(folder, "WordQuill", proj.path + "\\prntdata\\Word", anyFailed);
    if (!session.bCancel) CopyFolderWithoutLinks(folder, "Exports", proj.path + "\\Exports", anyFailed);
    for (const DiskFile& file : FilesOf(folder)) {
        session.Status("Restoring file " + file.name);
        session.Pump();
        if (!RestoreOneFile(proj, folder, file, overwrite, merge, pull, outline)) {
            ReportRefused(file.name);
            anyFailed = true;
        }
        session.Status("");
        session.Pump();
        if (session.bCancel) {
            ui::ShowMessage("Backup cancelled by request.  " + kind + " " + proj.Name +
                                " is missing some data, and may be unusable.",
                            "Backup Cancelled", win::MB_OK | win::MB_ICONEXCLAMATION);
            return kNotRestored;
        }
    }
    return anyFailed ? kRestoredInPart : kRestored;
}

// Whether more disks follow the one in the drive. Off a removable drive a missing
// "LastDisk" means the last disk: a folder is one disk.
bool MoreDisks(const std::string& backupName, const std::string& kind, const std::string& folder, bool labelOnly,
               bool previous) {
    if (labelOnly) {
        std::string label = Lib::GetVolLabel(folder), name, type;
        std::int16_t disk = 0;
        bool more = previous;
        return QMBLabelInfo(label, name, type, disk, more) ? more : previous;
    }
    std::string info;
    const std::string last =
        GetRestoreData(info, "LastDisk", folder + GetBackFileName(backupName, TypeLetter(kind)), false);
    if (last.empty() && !OnRemovable(folder)) return false;
    return last != "Yes";
}

// Asks for the disk until it is in the drive; false after Cancel.
bool NextDiskInserted(const std::string& backupName, const std::string& kind, const std::string& folder,
                      std::int16_t disk, bool labelOnly) {
    std::string text =
        "Please insert disk number " + std::to_string(disk) + " of this backup, and then select 'OK' to continue.";
    for (;;) {
        if (ui::ShowMessage(text, "Insert Next Disk", win::MB_OKCANCEL) != win::IDOK) return false;
        // The person changed the disk: what the restore's read run holds of it is old.
        win::NoteOutsideWriter();
        if (ChkNextDisk(backupName, folder, disk, labelOnly, kind)) return true;
        text = "The current disk is not the next disk in this backup.   Please insert disk number " +
               std::to_string(disk) + " and then select 'OK' to continue.";
    }
}

// The merged tables of a Normal Format merge: the outline takes the source masters the
// backup's own outline gives its sections.
void WriteMergedTables(const ProjRec& proj, SortCollection& pull, SortCollection& outline) {
    if (proj.PType == Projects::kJob) {
        SortCollection restoredPull;
        SortCollection restoredOutline;
        if (FileIO::GetPullTableAndOutlineCollections(proj, restoredPull, &restoredOutline, false) != 0) {
            for (const SortObjectRef& record : restoredOutline) {
                auto row = std::dynamic_pointer_cast<SOJobOutRec>(record);
                for (const SortObjectRef& mergedRecord : outline) {
                    auto merged = std::dynamic_pointer_cast<SOJobOutRec>(mergedRecord);
                    if (row && merged && merged->Section() == row->Section()) merged->Source(row->Source());
                }
            }
        }
        std::vector<JobOtlEntry> unused;
        std::string master;
        FileIO::SetJobOutline(proj, unused, &outline, master, false);
    }
    FileIO::SetPullTable(proj, &pull, "");
}

bool HasSection(const SortCollection& collection, const std::string& section) {
    for (const SortObjectRef& record : collection)
        if (record->SValue() == section) return true;
    return false;
}

// The existing lines the archive's tables lack, added back (outline lines with status 1).
bool MergeArchiveTables(const ProjRec& proj, SortCollection& pull, SortCollection& outline) {
    const bool job = proj.PType == Projects::kJob;
    SortCollection restoredPull;
    SortCollection restoredOutline;
    const std::int16_t read =
        FileIO::GetPullTableAndOutlineCollections(proj, restoredPull, job ? &restoredOutline : nullptr, true);
    if (read == 0) return false;
    if (read < 0) return true;
    for (const SortObjectRef& record : pull) {
        auto line = std::dynamic_pointer_cast<SOPullTblRec>(record);
        if (line && !HasSection(restoredPull, line->Section()))
            std::dynamic_pointer_cast<SOPullTblRec>(restoredPull.Add(line->Section(), 2))->Title(line->Title());
    }
    FileIO::SetPullTable(proj, &restoredPull, "");
    if (!job) return true;
    for (const SortObjectRef& record : outline) {
        auto line = std::dynamic_pointer_cast<SOJobOutRec>(record);
        if (!line || HasSection(restoredOutline, line->Section())) continue;
        auto added = std::dynamic_pointer_cast<SOJobOutRec>(restoredOutline.Add(line->Section(), 1));
        added->Source(line->Source());
        added->Title(line->Title());
        added->Status(1);
    }
    std::vector<JobOtlEntry> unused;
    std::string master;
    FileIO::SetJobOutline(proj, unused, &restoredOutline, master, false);
    return true;
}

std::int16_t AnswerUnzipQuestion(Session& session, win::zip::Question& question) {
    if (question.messageId == 0 && question.first == -1) return 1;
    if (question.messageId == 11 && question.first == 48) return 1;
    if (question.messageId != win::zip::kOverwriteMessage || question.boxType != win::zip::kOverwriteBoxType) return 0;
    session.Pump();
    question.title = "Confirm Section Overwrite";
    const std::size_t at = question.text.find(" exists, do you want to overwrite");
    if (at != std::string::npos && win::LowerCase(Lib::GetFileExt(question.text.substr(0, at))) == ".sec") return 0;
    return 6;
}

}  // namespace

bool ChkNextDisk(const std::string& backupName, const std::string& folder, std::int16_t disk, bool labelOnly,
                 const std::string& kind) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function ChkNextDisk");
    if (labelOnly) {
        std::string label = Lib::GetVolLabel(folder), name, type;
        std::int16_t found = 0;
        bool more = false;
        return QMBLabelInfo(label, name, type, found, more) && name == backupName && found == disk;
    }
    const std::string type = TypeLetter(kind);
    const std::string file = Lib::WithTrailingBackslash(folder) + GetBackFileName(backupName, type);
    std::string info;
    const std::string name = GetRestoreData(info, "Name", file, false);
    if (name.empty()) return false;
    const std::string count = Tools::GetMeta(info, "Count", file, false);
    return name == backupName && Tools::GetMeta(info, "Type", file, false) == type && std::atoi(count.c_str()) == disk;
}

std::int16_t RestoreNormalJMFiles(Session& session, const ProjRec& proj, const std::string& kind,
                                  const std::string& backupName, const std::string& folder, bool overwrite,
                                  std::int16_t subType, bool labelOnly, SortCollection& pull, SortCollection& outline) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function RestoreNormalJMFiles");
    MergeState merge;
    merge.jobOth.SubType = subType;
    bool anyFailed = false;
    bool more = true;
    std::int16_t disk = 1;
    std::int16_t result = kNotRestored;
    try {
        for (;;) {
            result = RestoreDisk(session, proj, kind, folder, overwrite, merge, pull, outline, anyFailed);
            if (result == kNotRestored) return result;
            more = MoreDisks(backupName, kind, folder, labelOnly, more);
            if (!more) break;
            ++disk;
            if (!NextDiskInserted(backupName, kind, folder, disk, labelOnly)) return kNotRestored;
        }
        if (!overwrite) WriteMergedTables(proj, pull, outline);
        return result;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to restore " + kind + " " + proj.Name);
        return kNotRestored;
    }
}

std::int16_t RestoreZippedJMFiles(Session& session, const ProjRec& proj, const std::string& kind,
                                  const std::string& folder, const std::string& file, bool overwrite,
                                  SortCollection& pull, SortCollection& outline) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function RestoreZippedJMFiles");
    try {
        win::zip::UnzipControl unzip;
        unzip.onQuestion = [&session](win::zip::Question& question) { return AnswerUnzipQuestion(session, question); };
        FollowUnzip(session, unzip);
        // The restore checked the archive before it made the stage.
        if (Tools::ExtractZIPFiles(unzip, Lib::WithTrailingBackslash(folder) + file, proj.path, "*.*", true, true,
                                   false) != 0)
            return kNotRestored;
        if (!overwrite && !MergeArchiveTables(proj, pull, outline)) return kNotRestored;
        return kRestored;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to restore " + kind + " " + proj.Name);
        return kNotRestored;
    }
}

}  // namespace Backup
