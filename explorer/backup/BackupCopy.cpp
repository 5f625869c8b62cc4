/*
 * Copies the files of a folder into a backup folder one by one and keeps the disk number, disk
 * label and information file in step when the copy moves to another disk. BackupFolderContents
 * drives the work: each file that passes the filters goes to BackupFile, and
 * HandleBackupFileReturns turns the result into going on or stopping. A false return ends the
 * whole walk, through the recursion too, and files already copied stay where they are. The CopyRun
 * is shared by all steps and carries the disk number and the mark that a cancel was reported.
 */
#include "explorer/backup/BackupCopy.h"

#include <vector>

#include "explorer/backup/BackupLabel.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/volumes.h"

namespace Backup {

namespace {

struct Entry {
    std::string name;
    bool folder = false;
};

// Every entry of the folder, hidden, system and read-only ones too, in upper case.
std::vector<Entry> Listing(const std::string& folder) {
    std::vector<Entry> entries;
    // The pattern is appended directly, so the folder must already end with a backslash. The whole
    // list is read and the search closed before any copying, so no search handle is open while a
    // disk prompt waits.
    win::WIN32_FIND_DATA data{};
    const win::HANDLE handle = win::FindFirstFile((folder + "*.*").c_str(), &data);
    if (handle == win::INVALID_HANDLE_VALUE) return entries;
    do {
        const std::string name = data.cFileName;
        // Followed as sub-folders, these two would lead back to the folder itself and to its
        // parent.
        if (name == "." || name == "..") continue;
        entries.push_back({win::FoldCase(name), (data.dwFileAttributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (win::FindNextFile(handle, &data));
    win::FindClose(handle);
    return entries;
}

// Both filters must pass: an empty ext admits every name, and the section check looks at the name
// without its extension. The ending is compared without regard to case because Listing returns
// names in upper case while ext comes as the caller wrote it.
bool Selected(const std::string& name, const std::string& ext, bool sectionsOnly) {
    if (!ext.empty() && !win::EndsWithNoCase(name, ext)) return false;
    return !sectionsOnly || ExternalPrograms_Quillmark::IsValidSectionName_ZZ(Print::FileNameMinusExt(name)) != 0;
}

}  // namespace

// Called before each entry and again before each copy, so the message is tied to cancelReported:
// the user sees it once, while later calls still return true and stop the run.
bool CancelRequested(CopyRun& run) {
    if (!run.session.bCancel) return false;
    if (!run.cancelReported)
        ui::ShowMessage("Backup cancelled by request.", "Backup Cancelled", win::MB_OK | win::MB_ICONEXCLAMATION);
    run.cancelReported = true;
    return true;
}

void LabelDisk(const CopyRun& run, bool moreDisks) {
    // Local copies keep run.info unchanged whatever QMBLabelInfo does to its arguments. If it
    // returns false, the label is emptied so that no half-built text is set.
    std::string label, name = run.info.name, type = run.info.type;
    std::int16_t disk = run.info.disk;
    if (!QMBLabelInfo(label, name, type, disk, moreDisks)) label.clear();
    win::SetVolumeLabel(Lib::GetDriveFromPath(run.backupRoot, true).c_str(), label.c_str());
}

std::int16_t BackupFile(CopyRun& run, const std::string& file, const std::string& folder) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function BackupFile");
    run.session.Status("Copying file " + Lib::GetFileFromPath(file, false));
    // Pending window events are handled here, which lets a click on Cancel take effect before the
    // check below; after that check the copy of this file is not interrupted from here.
    run.session.Pump();
    if (CancelRequested(run)) {
        run.session.Status("");
        return kCancelled;
    }
    const std::int16_t result = Lib::CheckSpaceAndCopy(file, folder, run.info.removable, run.errorPrefix, run.title,
                                                       run.warning, "*.*", "", run.backupRoot);
    run.session.Status("");
    run.session.Pump();
    return result;
}

bool HandleBackupFileReturns(CopyRun& run, std::int16_t result, const std::string& file, bool moreDisks, bool prompt) {
    switch (result) {
        case kCopiedOnNewDisk: {
            // Counted first, so that label and information file both carry the new number: leaving
            // disk 1 makes it 2, and the file is written with Count 2.
            ++run.info.disk;
            if (run.atRoot) LabelDisk(run, moreDisks);
            // Changed on a copy, so moreDisks holds for this information file only and run.info
            // keeps its own value.
            BackupInfo info = run.info;
            info.moreDisks = moreDisks;
            CreateBckDatFile(info, run.backupRoot, prompt);
            return true;
        }
        case kNotCopied:
            ui::ShowMessage("Error backing up file " + file + ".", "File Backup Error",
                            win::MB_OK | win::MB_ICONEXCLAMATION);
            return false;
        // No message here, since CancelRequested has already told the user.
        case kCancelled:
            return false;
        default:
            return true;
    }
}

bool BackupFolderContents(CopyRun& run, const std::string& from, const std::string& to, const std::string& ext,
                          bool copyDirs, bool sectionsOnly) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function BackupFolderContents");
    try {
        // A missing source counts as done, not as a failure, so a caller can pass folders that may
        // not exist.
        if (!Lib::ExistsFolder(from)) return true;
        if (!Lib::ExistsFolder(to) && !FileIO::MkAllDirs(to)) return false;
        const std::string source = Lib::WithTrailingBackslash(from);
        const std::string target = Lib::WithTrailingBackslash(to);
        std::vector<std::string> folders;
        for (const Entry& entry : Listing(source)) {
            if (CancelRequested(run)) return false;
            if (entry.folder) {
                // Sub-folders are set aside until the files of this folder are copied.
                if (copyDirs) folders.push_back(entry.name);
                continue;
            }
            if (!Selected(entry.name, ext, sectionsOnly)) continue;
            const std::int16_t result = BackupFile(run, source + entry.name, target);
            // While files are still being copied the current disk cannot be called the last, so
            // moreDisks is true and a new information file says LastDisk "No".
            if (!HandleBackupFileReturns(run, result, source + entry.name, true, true)) return false;
        }
        // Passing false for copyDirs ends the descent after one level: with A\B\C, the files of A
        // and B are copied and those of C are not. The call creates the target folder and adds the
        // backslashes itself.
        for (const std::string& folder : folders)
            if (!BackupFolderContents(run, source + folder, target + folder, ext, false, sectionsOnly)) return false;
        return true;
    } catch (const vb::Error& error) {
        // The error is stored before MyErr is called, because MyErr is handed only the words that
        // describe the action.
        vb::Err().SetFrom(error);
        Lib::MyErr(" backing up files from folder " + from + " to folder " + to);
        return false;
    }
}

}  // namespace Backup
