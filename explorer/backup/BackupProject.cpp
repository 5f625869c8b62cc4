/*
 * Runs a backup from the checks before it to the message after it. BackupAll prepares the
 * destination, estimates the size and calls BackupData, which fills one CopyRun and passes it to
 * RunBackup. That object carries the target folder, the message texts and the backup information
 * through the copy functions. In normal format backupRoot is the destination itself; for a zip it
 * is a temporary folder that is packed afterwards, so the same copy functions serve both formats.
 * Failures travel up as false, and a vb::Error thrown during the run is reported in BackupData.
 */
#include "explorer/backup/BackupProject.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "explorer/backup/BackupCopy.h"
#include "explorer/backup/BackupDestination.h"
#include "explorer/backup/BackupInfoFile.h"
#include "explorer/backup/BackupLabel.h"
#include "explorer/backup/BackupNames.h"
#include "explorer/backup/BackupSpace.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_TempFolder.h"
#include "explorer/common/Tools_Zip.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/find.h"
#include "platform/read_cache.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/zip.h"

namespace Backup {

namespace {

using Kind = Selection::Kind;

constexpr std::int32_t kNoTempSpace = static_cast<std::int32_t>(0x80040015);

bool IsProject(const Selection& selection) { return selection.kind == Kind::Master || selection.kind == Kind::Job; }

// Makes two spellings of one folder comparable: neither the case nor a trailing backslash counts.
std::string SameFolderText(const std::string& folder) { return win::FoldCase(Lib::NoTrailingBackslash(folder)); }

// Tells whether the Word files lie among the sections. Both the copy and the size estimate ask
// this, so that the shared folder is not treated as a second full one.
bool WordIsSections(const ProjRec& project) {
    return SameFolderText(Lib::QmWQUILLDir(project)) == SameFolderText(Lib::GetSectionsDir(project, false));
}

// The Word files' place in the backup: the print folder's "word" folder under its name as
// it stands on disk, so a restore gives it back as it was; "Word" for a folder of
// another name.
std::string WordPlace(const ProjRec& project) {
    win::WIN32_FIND_DATA found{};
    // Searching for the path without its trailing backslash finds the folder's own entry, and with
    // it the name in the case used on disk.
    const win::HANDLE find = win::FindFirstFile(win::NoTrailingBackslash(Lib::QmWQUILLDir(project)).c_str(), &found);
    std::string name = "Word";
    if (find != win::INVALID_HANDLE_VALUE) {
        // A folder stored as "WORD" gives "prntdata\WORD\", while one called "Texts" gives
        // "prntdata\Word\", as does a folder that is not found.
        if (win::EqualNoCase(found.cFileName, name)) name = found.cFileName;
        win::FindClose(find);
    }
    return "prntdata\\" + name + "\\";
}

// The project's Exports folder (the tailoring and register exports), in its work folder.
std::string ExportsFolder(const ProjRec& project) {
    // The call needs path and type as arguments, but only its return value is used here.
    std::string path;
    std::int32_t type = 0;
    return win::NoTrailingBackslash(Lib::QmWorkDir(project, path, type, true)) + "\\Exports";
}

std::string SuppFolder() { return Lib::GetFolderFromPath(Lib::QMSuppRefPath()); }

// Name, type, title, subtype and MasterFormat of what is selected; empty name for nothing.
BackupInfo Describe(const Selection& selection) {
    BackupInfo info;
    switch (selection.kind) {
        case Kind::Master:
        case Kind::Job: {
            const ProjRec& project = selection.project;
            info.name = project.Name;
            info.type = selection.kind == Kind::Job ? "J" : "M";
            info.title = FileIO::GetProjectTitle(project, "");
            // A title of blanks only is emptied by this line, since erase then runs to the end. In
            // the next line npos + 1 wraps to 0, which is a valid position in an empty string.
            info.title.erase(0, info.title.find_first_not_of(' '));
            info.title.erase(info.title.find_last_not_of(' ') + 1);
            if (selection.kind == Kind::Job) info.subType = Lib::GetSubType(project.path);
            info.masterFormat = FileIO::GetProjectMF(project);
            break;
        }
        case Kind::SuppRef:
            info = {.name = "SUPP", .title = "Supplemental Reference File", .type = "S"};
            break;
        case Kind::Templates:
            // With no template selected the name stays empty, and BackupData takes an empty name
            // as the sign that there is nothing to back up.
            if (!selection.templates.empty())
                info = {.name = "SECTION", .title = "Section Template Files", .type = "T"};
            break;
        case Kind::None:
            break;
    }
    return info;
}

std::string KindTitle(Kind kind) {
    switch (kind) {
        case Kind::Job:
            return "Job Backup";
        case Kind::Master:
            return "Master Backup";
        case Kind::SuppRef:
            return "Supplemental Reference Backup";
        default:
            return "Templates Backup";
    }
}

// Sets the error text before each folder, so that a failure names the part being copied.
// prefixTail only shapes that text; the files go to the folder in "to", and the two must be kept
// in step by the caller.
bool CopyFolder(CopyRun& run, const std::string& from, const std::string& to, const std::string& prefixTail,
                const std::string& ext = {}, bool copyDirs = false, bool sectionsOnly = false) {
    run.errorPrefix = "Could not copy file to " + run.backupRoot + prefixTail + ".";
    return BackupFolderContents(run, from, to, ext, copyDirs, sectionsOnly);
}

// Copies the parts of a project one after the other. Each step runs only while ok is still true,
// so the first failure or cancel skips the rest and leaves what was already copied in place.
bool CopyProject(CopyRun& run, const Selection& selection, bool zip) {
    const ProjRec& project = selection.project;
    const std::string& root = run.backupRoot;
    const std::string sections = Lib::GetSectionsDir(project, false);
    const bool jobInZip = zip && selection.kind == Kind::Job;
    // Only a job in a zip has its sections under "pulldata\". A job in normal format and a master
    // in either format have them in the root of the backup.
    bool ok = CopyFolder(run, sections, jobInZip ? root + "pulldata\\" : root, "");
    // A master with this attribute has a second folder to save: its work folder is copied into the
    // same root as the sections.
    if (ok && selection.kind == Kind::Master && Lib::CMasterHasAttribute(project.Name, ConnectedMaster::kReadOnly)) {
        std::string path;
        std::int32_t type = 0;
        ok = CopyFolder(run, Lib::QmWorkDir(project, path, type, true), root, "");
    }
    if (ok && selection.processed)
        ok = CopyFolder(run, Lib::QmPrintDir(project, false), root + "prntdata\\", "prntdata");
    // This is the one part copied with copyDirs set; GetBackSize likewise passes true for this
    // folder alone.
    if (ok && selection.pdf)
        ok = CopyFolder(run, Lib::QmPDFDir(project), root + "prntdata\\pdf\\", "prntdata\\pdf", {}, true);
    if (ok && selection.word) {
        const bool inSections = WordIsSections(project);
        // When the Word files share the sections folder, only ".DOC" files are taken from it,
        // because the rest of that folder has been copied already.
        ok = CopyFolder(run, Lib::QmWQUILLDir(project), root + WordPlace(project), "WordQuill",
                        inSections ? ".DOC" : "", false, inSections);
    }
    // The exports are not a choice on the page: they go along whenever the folder exists.
    if (ok && Lib::ExistsFolder(ExportsFolder(project)))
        ok = CopyFolder(run, ExportsFolder(project), root + "Exports\\", "Exports");
    return ok;
}

// The supplemental reference file goes into the backup as SUPP.REF whatever its own name,
// since a restore looks for that name.
bool CopySuppRef(CopyRun& run) {
    const std::string path = Lib::QMSuppRefPath();
    // The run's texts are emptied for this one copy, whose failure gets its own message below.
    // They are put back directly after it, before the first return, so that the copy of the index
    // file finds them again.
    const std::string saved[] = {run.errorPrefix, run.title, run.warning};
    run.errorPrefix = run.title = run.warning = "";
    const std::int16_t first = BackupFile(run, path, run.backupRoot);
    run.errorPrefix = saved[0], run.title = saved[1], run.warning = saved[2];
    // Both results end the backup, but a cancel shows no error message here, since it was the
    // user's own wish.
    if (first == kNotCopied || first == kCancelled) {
        if (first == kNotCopied)
            ui::ShowMessage("Error backing up file " + path + ".", "File Backup Error",
                            win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    const std::string copied = run.backupRoot + Lib::GetFileFromPath(path, false);
    // The copy arrives under the source's own name and is renamed afterwards. The comparison
    // ignores case, so "supp.ref" is left as it is.
    if (!win::EqualNoCase(Lib::GetFileFromPath(path, false), "SUPP.REF") &&
        !Lib::MoveFile(copied, run.backupRoot + "SUPP.REF"))
        return false;
    const std::string index = Lib::WithTrailingBackslash(SuppFolder()) + "SUPP.WKY";
    // The index file is optional: without it the backup of the reference file counts as complete.
    if (!Lib::ExistsFile(index)) return true;
    return HandleBackupFileReturns(run, BackupFile(run, index, run.backupRoot), index, true, true);
}

bool CopyTemplates(CopyRun& run, const Selection& selection) {
    run.errorPrefix = "Could not copy file to " + run.backupRoot + ".";
    for (const Selection::Template& item : selection.templates) {
        const std::string file = Lib::WithTrailingBackslash(item.folder) + item.name + ".tpl";
        // The first template that fails ends the loop; those copied before it stay in the backup
        // folder.
        if (!HandleBackupFileReturns(run, BackupFile(run, file, run.backupRoot), file, true, true)) return false;
    }
    return true;
}

// Whatever is neither a project nor the reference file is taken as templates. An empty selection
// does not get this far, because Describe gives it no name and BackupData stops there.
bool CopyByKind(CopyRun& run, const Selection& selection, bool zip) {
    if (IsProject(selection)) return CopyProject(run, selection, zip);
    if (selection.kind == Kind::SuppRef) return CopySuppRef(run);
    return CopyTemplates(run, selection);
}

std::int16_t AnswerZipQuestion(const win::zip::Question& question) {
    const bool yes =
        (question.messageId == 0 && question.first == -1) || (question.messageId == 11 && question.first == 9);
    return yes ? 1 : 0;
}

// SendFilesToZip: the temporary copy, hidden files included, into one archive.
bool SendFilesToZip(CopyRun& run, const std::string& folder, const std::string& zipFolder, const std::string& name,
                    bool removable, std::int64_t size) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function SendFilesToZip");
    win::zip::ZipControl zip;
    Tools::initZIPCmdStruct(zip);
    using Z = win::zip::ZipControl;
    // Names are simply appended, so both zipFolder and folder must end in a backslash, as
    // BackupData makes sure.
    zip.Put(Z::ZIPFile, zipFolder + name);
    zip.Put(Z::ItemList, folder + "*.*");
    // Folder names are kept and subfolders included, since places such as "prntdata\" and
    // "pulldata\" in the temporary copy are part of the backup's layout.
    zip.Put(Z::NoDirectoryNamesFlag, false);
    zip.Put(Z::RecurseFlag, true);
    zip.Put(Z::MinorStatusFlag, true);
    zip.Put(Z::ZipSubOptions, std::int16_t{3});
    zip.Put(Z::CompressionFactor, std::int16_t{9});
    zip.Put(Z::IncludeSysandHiddenFlag, true);
    // The size is the estimate for the files before they are packed, so this can be set even where
    // the finished archive would have fitted on the disk.
    if (removable && FreeSpace(zipFolder) < size) zip.Put(Z::MultiVolumeControl, std::int16_t{-32768});
    zip.onQuestion = [](win::zip::Question& question) { return AnswerZipQuestion(question); };
    zip.onProgress = [&run, &zip](const std::string& item, std::int16_t) -> std::int16_t {
        // Cancel is looked at only while bit 2 of ZipSubOptions is set, as it is in the 3 put
        // above. The Pump below lets a click on Cancel come through, to be noticed at the next
        // progress call.
        if ((zip.GetShort(Z::ZipSubOptions) & 2) != 0 && CancelRequested(run)) return 1;
        run.session.Status("Zipping file " + item);
        run.session.Pump();
        return 0;
    };
    zip.Put(Z::MessageCallbackFlag, true);
    // The action is put last, once all options and both handlers are in place, and the error code
    // is read right after it.
    zip.Put(Z::ActionDZ, Z::kAdd);
    return zip.GetShort(Z::ErrorCode) == 0;
}

// The archive name when the one asked for is taken: after No, or when it cannot go.
std::string FreeArchiveName(const std::string& zipFolder, const BackupInfo& info, std::string newName) {
    if (!Lib::ExistsFile(zipFolder + newName)) return newName;
    const int answer =
        ui::ShowMessage("A backup file named " + newName + " already exists in folder " + zipFolder +
                            ".  Do you want to overwrite this file (select 'No' to create a new backup file)?",
                        "Overwrite Existing File?", win::MB_YESNO | win::MB_ICONQUESTION);
    if (answer == win::IDYES) {
        Tools::DeleteFiles(zipFolder + newName, 0, "");
        // The file is looked for again instead of trusting the delete. If it is still there, the
        // loop below finds another name; if it is gone, the loop does not run and the name asked
        // for is kept.
        if (Lib::ExistsFile(zipFolder + newName))
            ui::ShowMessage("Could Not delete file " + newName + ".  A new backup file will be created.",
                            "Overwrite Failed", win::MB_OK);
    }
    // With "ABC_J.zip" taken and not overwritten, the names tried are "ABC_J1.zip", then
    // "ABC_J2.zip", until one is free. The count follows the type letter, where InfoNameOfArchive
    // cuts it off again.
    for (int count = 1; Lib::ExistsFile(zipFolder + newName) && count <= 32767; ++count)
        newName = BackupFileName(info.name, info.type, std::to_string(count) + ".zip");
    return newName;
}

// Empties the destination, labelling the first disk at a removable root. The label is
// built first, so a name that cannot be labelled deletes nothing; a folder that holds
// projects or settings is never emptied.
bool ClearDestination(CopyRun& run, const std::string& folder, bool labelRoot) {
    if (labelRoot) {
        std::string label, name = run.info.name, type = run.info.type;
        std::int16_t disk = 1;
        bool more = true;
        // The label goes into local copies and is dropped. What counts is the vb::Error for a name
        // such as "WAREHOUSE", nine characters long, which ends the run in the catch of
        // BackupData.
        QMBLabelInfo(label, name, type, disk, more);
    }
    if (!MayEmptyFolder(folder)) {
        ui::ShowMessage("The folder " + Lib::NoTrailingBackslash(folder) +
                            " holds Quillmark projects or settings, and cannot be emptied for a backup.",
                        "Backup", win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    Tools::DeleteFiles(folder + "*.*", 0, "");
    if (labelRoot) LabelDisk(run, true);
    return true;
}

void RemoveFolder(const std::string& folder) {
    // An empty path means that no temporary folder was made, as in normal format, so there is
    // nothing to delete.
    if (folder.empty()) return;
    try {
        Tools::DeleteFiles(Lib::NoTrailingBackslash(folder), 0x414, "");
    } catch (...) {
        // The temporary copy is of no use any more; a failure to remove it is no failure.
    }
}

// Does the steps in an order that must stay: first the destination is emptied or a free archive
// name is found, then the information file is written, then the data is copied, and for a zip the
// result is packed last. The information file has to be in backupRoot before packing, or the
// archive would lack it.
bool RunBackup(CopyRun& run, const Request& request, const std::string& zipFolder, bool keptRemovable,
               std::string& newName) {
    const bool zip = !request.normal;
    newName = BackupFileName(run.info.name, run.info.type, zip ? ".zip" : ".qmb");
    // A removable disk in normal format is emptied even without deleteAll. A zip with deleteAll
    // also comes here, and then needs no question about an archive of the same name.
    if ((run.info.removable && request.normal) || request.deleteAll) {
        if (!ClearDestination(run, zipFolder, run.atRoot && run.info.removable && request.normal)) return false;
    } else if (zip) {
        newName = FreeArchiveName(zipFolder, run.info, newName);
    }
    BackupInfo first = run.info;
    // Before the copy nobody knows whether one disk will do, so on a removable disk the first
    // information file says that more follow. The change is made in a copy, which leaves run.info
    // as it was.
    first.moreDisks = run.info.removable;
    if (CreateBckDatFile(first, run.backupRoot, true).empty()) {
        ui::ShowMessage("Error: Could not create backup data file.", "Backup Failed", win::MB_OK | win::MB_ICONSTOP);
        return false;
    }
    {
        // The copy into the temporary folder asks for no disk: each folder it reads and
        // writes is looked at once, as in a processing run.
        std::optional<win::ReadRun> reads;
        if (zip) reads.emplace();
        if (!CopyByKind(run, request.selection, zip)) return false;
    }
    // Once all files are copied, the disk in the drive is known to be the last. Its label and
    // information file are therefore written again, this time without a prompt about the file
    // already there.
    if (run.info.removable && request.normal) {
        if (run.atRoot) LabelDisk(run, false);
        CreateBckDatFile(run.info, run.backupRoot, false);
    }
    if (!zip) return true;
    // An archive spread over removable disks waits for each new disk outside a run.
    std::optional<win::ReadRun> reads;
    if (!keptRemovable) reads.emplace();
    return SendFilesToZip(run, run.backupRoot, zipFolder, newName, keptRemovable, run.info.size);
}

}  // namespace

// Follows the same choices as the copy functions, folder by folder. A folder added to CopyProject
// must be added here too, or the space check and the request for temporary space work with too
// small a figure.
std::int64_t GetBackSize(const Selection& selection) {
    const ProjRec& project = selection.project;
    switch (selection.kind) {
        case Kind::Master:
        case Kind::Job: {
            std::int64_t size = FolderSize(Lib::GetSectionsDir(project, false), false);
            if (selection.kind == Kind::Master && Lib::CMasterHasAttribute(project.Name, ConnectedMaster::kReadOnly)) {
                std::string path;
                std::int32_t type = 0;
                size += FolderSize(Lib::QmWorkDir(project, path, type, true), false);
            }
            if (selection.processed) size += FolderSize(Lib::QmPrintDir(project, false), false);
            if (selection.pdf) size += FolderSize(Lib::QmPDFDir(project), true);
            // Word files inside the sections folder were counted with the sections above and would
            // otherwise be counted twice.
            if (selection.word && !WordIsSections(project)) size += FolderSize(Lib::QmWQUILLDir(project), false);
            if (Lib::ExistsFolder(ExportsFolder(project))) size += FolderSize(ExportsFolder(project), false);
            return size;
        }
        case Kind::SuppRef:
            return FileSize(Lib::WithTrailingBackslash(SuppFolder()) + "supp.wky") + FileSize(Lib::QMSuppRefPath());
        case Kind::Templates: {
            std::int64_t size = 0;
            for (const Selection::Template& item : selection.templates)
                size += FileSize(Lib::WithTrailingBackslash(item.folder) + item.name + ".tpl");
            return size;
        }
        case Kind::None:
            break;
    }
    return 0;
}

bool BackupData(Session& session, const Request& request, std::int64_t size, std::string& newName) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function BackupData");
    ui::SetPointer(ui::Pointer::Wait);
    // Taking the backslash off and adding it again leaves one at the end: "D:\Bak" and "D:\Bak\"
    // both become "D:\Bak\".
    const std::string zipFolder = Lib::WithTrailingBackslash(Lib::NoTrailingBackslash(request.destination));
    CopyRun run{.session = session};
    run.info = Describe(request.selection);
    run.info.size = size;
    run.info.normal = request.normal;
    run.info.removable = OnRemovable(zipFolder);
    run.atRoot = AtDriveRoot(zipFolder);
    run.backupRoot = zipFolder;
    run.title = KindTitle(request.selection.kind);
    run.warning = "All existing files in directory " + run.backupRoot + " will be deleted.";
    // For a zip, info.removable is set to false below because the copy goes to a temporary folder.
    // The answer for the real destination is kept here, since the packing step still needs it.
    const bool keptRemovable = run.info.removable;
    std::string tempFolder;
    std::optional<win::ScratchFolder> scratch;
    bool result = false;
    try {
        if (!request.normal) {
            run.info.removable = false;
            // The space request is a 32-bit number, so a larger estimate is capped. A size of
            // 3,000,000,000 is passed on as 2,147,483,647; the bare cast would turn it into a
            // negative number.
            const auto minFree =
                static_cast<std::int32_t>(std::min<std::int64_t>(size, std::numeric_limits<std::int32_t>::max()));
            tempFolder = Tools::QMTempDir(minFree, true);
            // Thrown inside the try, so this failure takes the same way as errors from the copy:
            // it is reported below and the backup returns false.
            if (tempFolder.empty())
                throw vb::Error(kNoTempSpace,
                                "Failed to locate necessary temporary storage space (" + std::to_string(size) +
                                    " bytes were needed)",
                                "Backup.BackupData");
            // From here on the copy functions write to the temporary folder. The warning names the
            // folder, so it has to be set again along with backupRoot.
            run.backupRoot = Lib::WithTrailingBackslash(tempFolder);
            run.warning = "All existing files in directory " + run.backupRoot + " will be deleted.";
            // The copy there is zipped and thrown away: it is written in place.
            scratch.emplace(tempFolder);
        }
        if (run.info.name.empty()) {
            ui::ShowMessage("Error: No files selected for backup.", "File Backup Error",
                            win::MB_OK | win::MB_ICONEXCLAMATION);
        } else {
            result = RunBackup(run, request, zipFolder, keptRemovable, newName);
        }
    } catch (const vb::Error& error) {
        // The error ends here. It is stored and reported, the cleanup below still runs, and the
        // caller sees a plain false.
        vb::Err().SetFrom(error);
        Lib::MyErr(" while performing backup operations.");
        result = false;
    }
    // scratch was set up for the temporary folder, so it is ended before that folder is removed.
    scratch.reset();
    {
        const win::ReadRun reads;
        RemoveFolder(tempFolder);
    }
    session.Status("");
    ui::SetPointer(ui::Pointer::Default);
    return result;
}

namespace {

bool ConfirmExisting(const std::string& destination, bool atRoot, bool removable, bool deleteAll) {
    std::string text =
        atRoot ? "The disk in drive " + Lib::GetDriveFromPath(destination, false) + "\\" + " is not empty, and "
               : "The folder " + destination + " is not empty, and ";
    // This agrees with what RunBackup will do. The question comes only with deleteAll or in normal
    // format, so removable alone means a normal backup, whose disk is emptied.
    if (deleteAll || removable)
        text += std::string("ALL existing files ") + (atRoot ? "on this disk" : "in this folder") + " will be deleted.";
    else text += "the existing files may cause problems when you attempt to restore the backup.";
    text += "\r\n\r\nDo you wish to continue (select 'NO' to specify a different folder for the backup)?";
    return ui::ShowMessage(text, "Existing Files Found", win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

bool PrepareDestination(const Request& request, const std::string& destination, bool atRoot, bool removable) {
    // A bare "D:" means the current folder of that drive to Windows, so the root needs its
    // backslash back before it is looked at.
    const std::string folder = atRoot ? Lib::WithTrailingBackslash(destination) : destination;
    if (Lib::ExistsFolder(folder)) {
        // A zip without deleteAll only adds an archive beside the files already there, so nothing
        // has to be asked.
        if (!request.deleteAll && !request.normal) return true;
        std::string first;
        return Lib::FolderIsEmpty(folder, "*.*", first, false) ||
               ConfirmExisting(destination, atRoot, removable, request.deleteAll);
    }
    // A refusal returns false and ends the backup before anything has been written, as does a
    // folder that cannot be created.
    if (ui::ShowMessage("The folder " + destination + " does not exist.  Do you wish to create it?",
                        "Create Backup Directory?", win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return false;
    return FileIO::MkAllDirs(destination);
}

void SaveRequestChoices(const Request& request, const std::string& destination) {
    const Selection& selection = request.selection;
    // BackupAll took the trailing backslash off, so it is added again: "D:" is stored as "D:\".
    SaveChoices({destination + "\\", selection.processed, selection.pdf, selection.word, !request.normal},
                !request.cannedRestore);
}

}  // namespace

bool BackupAll(Session& session, const Request& request) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function BackupAll");
    std::string destination = request.destination;
    // Takes off one trailing backslash for the checks and messages below; "A:\" becomes "A:".
    if (!destination.empty() && destination.back() == '\\') destination.pop_back();
    const bool atRoot = AtDriveRoot(destination);
    const bool removable = OnRemovable(destination);
    // The destination is prepared before its free space is checked, so that a new folder exists by
    // then. A false from either check returns at once, without the "not completed" message, which
    // belongs to a backup that was started.
    if (!PrepareDestination(request, destination, atRoot, removable)) return false;
    const std::int64_t size = GetBackSize(request.selection);
    if (!CheckDiskSpace(destination, removable, request.normal, size)) return false;
    std::string newName;
    const bool done = BackupData(session, request, size, newName);
    if (done) {
        newName = win::FoldCase(newName);
        const std::string how = request.normal ? "backup by selecting the file " + newName : "file";
        ui::ShowMessage(std::string("Backup") + (request.normal ? "" : " to zip file " + newName) +
                            " completed.  You may restore this " + how + " from the 'Restore' tab of this dialog box.",
                        "Backup", win::MB_OK | win::MB_ICONINFORMATION);
        // The choices are stored only after success, so a failed or cancelled backup leaves the
        // earlier settings in place.
        SaveRequestChoices(request, destination);
    } else {
        ui::ShowMessage("Backup not completed.", "Backup", win::MB_OK | win::MB_ICONEXCLAMATION);
    }
    return done;
}

}  // namespace Backup
