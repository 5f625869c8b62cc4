/*
 * Restores a job or master by building the result in a staging folder and swapping it with the
 * project folder at the end. RestoreJobMaster checks the request, asks about an existing project
 * and reports the outcome. RestoreJMData handles errors and cleans up the staging folder, while
 * RestoreStaged runs the steps in a fixed order: merge setup, source check, staging, copying,
 * updating, sync, swap, registration and discarding. Two records travel together: proj has the
 * final path and stage the staging path. The overwrite flag goes by reference because merge setup
 * can turn a merge into an overwrite.
 */
#include "explorer/backup/RestoreProject.h"

#include "explorer/backup/BackupInfoFile.h"
#include "explorer/backup/RestoreInfo.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Tools_Zip.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/FileIO_ProjectDirs.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/read_cache.h"
#include "platform/sync_batch.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/volumes.h"
#include "platform/zip.h"

namespace Backup {

namespace {

constexpr const char* kStagingSuffix = "rstore";
constexpr const char* kQuote = "\"";
// Stands for a backup whose MasterFormat is not 1995 when compared with the result of
// GetProjectMF; 0 stands for 1995.
constexpr std::int32_t kMasterFormatFlag = 0x10000000;

std::string KindAndName(const std::string& kind, const std::string& name) { return kind + " " + name; }

// Builds the record of the project's final place. With workDir C:\Work\, kind Job and name ABC the
// path is C:\Work\Jobs\ABC, because the trailing backslash is dropped before the parts are joined.
// A kind other than Job is typed as a master.
ProjRec Target(const RestoreRequest& request) {
    ProjRec proj;
    proj.Name = request.name;
    proj.PType = request.kind == "Job" ? Projects::kJob : Projects::kMaster;
    proj.path = Lib::NoTrailingBackslash(request.workDir) + "\\" + request.kind + "s\\" + request.name;
    return proj;
}

void RemoveHostFolder(const std::string& folder) { win::RemoveTree(folder); }

// True for Yes alone, so any other way of leaving the box counts as a refusal.
bool Box(const std::string& text, const std::string& title, win::UINT type) {
    return ui::ShowMessage(text, title, type) == win::IDYES;
}

// RJMMergeSetup: what a merge needs of the existing project; true to go on.
bool RJMMergeSetup(const RestoreRequest& request, ProjRec& proj, bool& overwrite, std::int16_t& subType,
                   SortCollection& pull, SortCollection& outline) {
    // An overwrite takes nothing from the existing project, so pull, outline and subType stay as
    // the caller set them.
    if (overwrite) return true;
    const std::string kindName = KindAndName(request.kind, proj.Name);
    // With no folder to merge into, the restore turns into an overwrite. MakeStage then starts
    // from an empty stage and does not try to copy the absent project.
    if (!Lib::ExistsFolder(proj.path)) {
        ui::ShowMessage("Existing " + kindName + " cannot be found.  " + request.kind + " will be restored anyway.",
                        "Missing Data", win::MB_OK);
        overwrite = true;
        return true;
    }
    const bool job = proj.PType == Projects::kJob;
    const std::string instead =
        "\r\n\r\nDo you want to overwrite the existing Job instead (all existing files will be "
        "deleted if you choose 'Yes')?";
    // A result of 0 is taken as a failed read, and a merge cannot go on without the pull table. A
    // master passes null for the outline because that is collected for jobs alone.
    if (FileIO::GetPullTableAndOutlineCollections(proj, pull, job ? &outline : nullptr, true) == 0) {
        if (Box("Error reading pull table for " + kindName + ".  Because of this, the two " + request.kind +
                    "s cannot be merged." + instead,
                "Cannot Merge Jobs", win::MB_YESNO | win::MB_ICONQUESTION)) {
            overwrite = true;
            return true;
        }
        ui::ShowMessage(kindName + " cannot be merged.", "Missing File", win::MB_OK);
        return false;
    }
    // Kept in proj, which RegisterRestored hands to SavePrntHdrInfo after the swap. An overwrite
    // returns before this point and leaves the field as it was.
    proj.ViewPrefs = FileIO::GetProjectViewPrefs(proj, "");
    if (!job) return true;
    subType = Lib::GetSubType(proj.path);
    // A backup subtype of -1 cannot conflict, so the merge goes on with the subtype just read from
    // the existing job.
    if (request.subType == -1) return true;
    // An existing subtype of -1 gives way to the backup's, and equal values agree. An existing 0
    // against a backup's 1 falls through to the question below.
    if (subType == request.subType || subType == -1) {
        subType = request.subType;
        return true;
    }
    if (Box(std::string("The Job being restored uses ") + (request.subType == 1 ? "unified" : "non-unified") +
                " submittal formatting, which conflicts with the existing Job.  Because of this, the two Jobs" +
                " cannot be merged." + instead,
            "Cannot Merge Jobs", win::MB_YESNO | win::MB_ICONQUESTION)) {
        overwrite = true;
        return true;
    }
    // Declining ends the restore before any staging folder is made, so the existing job has not
    // been touched.
    return false;
}

// The project's files copied into the new staging folder. Nothing reads the stage before it
// takes the project's place and a failed copy fails the restore, which throws the stage
// away: the files are copied in place, not each through a temporary file of its own.
bool CopyProjectIntoStage(const ProjRec& proj, const ProjRec& stage) {
    const win::ScratchFolder inPlace(stage.path);
    std::string from = proj.path;
    bool foundSubfolder = false;
    return FileIO::CopyFolderContents(from, stage.path, foundSubfolder, "", true, false, 2, false);
}

// The staging folder: empty for an overwrite, a copy of the existing project for a merge
// (the PDF and Word files of outside folders copied into its default folders).
bool MakeStage(const ProjRec& proj, const ProjRec& stage, bool overwrite) {
    // Whatever already lies under the staging name goes first; otherwise its files would end up in
    // the restored project.
    RemoveHostFolder(stage.path);
    std::string path = stage.path;
    std::int32_t type = stage.PType;
    if (!FileIO::MakeProjectDirs(stage, path, type)) return false;
    // An overwrite needs just the empty project folders. The copy and the two CheckAltDir calls
    // below serve a merge.
    if (overwrite) return true;
    if (!CopyProjectIntoStage(proj, stage)) return false;
    FileIO::CheckAltDir(proj, FileIO::kPdfFolder, FileIO::kAltCopy, stage.path + "\\Prntdata\\pdf");
    FileIO::CheckAltDir(proj, FileIO::kWordFolder, FileIO::kAltCopy, stage.path + "\\Prntdata\\word");
    return true;
}

// Removes the entries lying directly in the folder and leaves its subfolders with their contents
// alone.
void DeleteFilesOf(const std::string& folder) {
    for (const win::FolderEntry& entry : win::ListFolder(folder))
        if (entry.kind != win::EntryKind::Folder) win::RemoveTree(entry.path);
}

// RJMDirectorySetup on the staging folder.
bool RJMDirectorySetup(Session& session, const RestoreRequest& request, const ProjRec& stage, bool overwrite) {
    // For a merge this drops the loose files just copied from the existing project, while the pdf
    // and word subfolders that MakeStage filled are kept.
    DeleteFilesOf(stage.path + "\\Prntdata");
    std::string path = stage.path;
    std::int32_t type = stage.PType;
    if (!FileIO::MakeProjectDirs(stage, path, type)) {
        // The message takes the path from Target, so the user sees the project's final folder and
        // not the staging name.
        ui::ShowMessage("Could not create directory " + Target(request).path + ".  " +
                            KindAndName(request.kind, stage.Name) + " not restored.",
                        Startup::AppTitle(), win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    session.Pump();
    // A merge sets aside copies of pull.tbl and job.otl under temporary names before CopyFiles
    // brings in the backup's files. A Cancel let in by the Pump skips this but still returns true;
    // RestoreStaged tests bCancel itself after the call.
    if (!overwrite && !session.bCancel) {
        const std::string sections = Lib::GetSectionsDir(stage, true);
        if (Lib::ExistsFile(sections + "pull.tbl"))
            Tools::XFerFiles(sections + "pull.tbl", sections + "pull_tbl.tmp", 1, 0, "");
        if (stage.PType == Projects::kJob && Lib::ExistsFile(sections + "job.otl"))
            Tools::XFerFiles(sections + "job.otl", sections + "job_otl.tmp", 1, 0, "");
    }
    return true;
}

// Every file matching the pattern in the folder and all folders below it.
void DeleteMatching(const std::string& folder, const std::string& extension) {
    for (const win::FolderEntry& entry : win::ListFolder(folder)) {
        // A linked folder is neither entered nor deleted, so files that it points to outside the
        // project are left alone.
        if (entry.kind == win::EntryKind::Folder && !entry.link) DeleteMatching(entry.path, extension);
        else if (entry.kind == win::EntryKind::File && win::EndsWithNoCase(entry.name, extension))
            win::RemoveTree(entry.path);
    }
}

// The file steps of RJMUpdateFiles, on the staging folder; texts name the final folders.
void UpdateStagedFiles(const ProjRec& stage, const ProjRec& proj, const std::string& kind) {
    // Errors are handed to MyErr and go no further, so RestoreStaged still carries on to the swap
    // after a step here has failed.
    try {
        const std::string sections = Lib::GetSectionsDir(stage, true);
        for (const char* location : {"QmWQLDir.hdr", "QmPDFDir.hdr"}) RemoveHostFolder(sections + location);
        const std::string word = stage.path + "\\prntdata\\word";
        // Writes the final project path, not the stage's, because the folder will bear that name
        // once PutInPlace has run.
        if (Lib::ExistsFolder(word))
            Lib::Write1LineToFile(word + "\\" + OutputFolders::kReverseFile, proj.path + "\\prntdata");
        // Moves the contents of WordQuill into prntdata\word by copying and then removing the
        // source. The target is made first, as the stage may not have it yet.
        if (Lib::ExistsFolder(sections + "WordQuill")) {
            std::string from = sections + "WordQuill";
            bool foundSubfolder = false;
            FileIO::MkAllDirs(word);
            FileIO::CopyFolderContents(from, word, foundSubfolder, "", true, false, 1, false);
            RemoveHostFolder(sections + "WordQuill");
        }
        // FoldCase gives upper case, so rvdm in any spelling matches. Other projects lose their
        // .qmb files at every depth. For RVDM the Rvdm_m.qmb file is kept as Rvdm_Last.qmb, and
        // the previous one is deleted first so that the name is free for the move.
        if (win::FoldCase(proj.Name) != "RVDM") {
            DeleteMatching(stage.path, ".qmb");
        } else {
            RemoveHostFolder(stage.path + "\\Rvdm_Last.qmb");
            if (Lib::ExistsFile(stage.path + "\\Rvdm_m.qmb"))
                Lib::MoveFile(stage.path + "\\Rvdm_m.qmb", stage.path + "\\Rvdm_Last.qmb");
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while updating files after restoring " + KindAndName(kind, proj.Name) + ".");
    }
}

// The steps of RJMUpdateFiles that register the project where it now lies.
void RegisterRestored(const ProjRec& proj, const std::string& kind) {
    // Runs after the swap, when proj.path holds the restored files. Errors are caught here because
    // one reaching RestoreJMData would turn the result into kNotRestored, although the project is
    // already in place, and would skip DiscardOld.
    try {
        FileIO::SavePrntHdrInfo(proj);
        if (proj.PType != Projects::kMaster) return;
        FileIO::SaveMasterInfo(proj.path);
        // The masters are read again after SaveMasterInfo and before the count is taken. A primary
        // master is chosen for the user just when none is set and the count is exactly 1; with two
        // or more the choice is left to the user.
        LoadData::ReadMasters();
        const auto& masters = Projects::gCnMasters();
        if (Projects::sDefMaster().empty() && masters && masters->Count() == 1) {
            Projects::sDefMaster() = proj.Name;
            FileIO::SaveDefMaster();
            ui::ShowMessage("Quillmark selected " + proj.Name +
                                " as your primary Master.  You may change this by "
                                "selecting the 'Connect Masters' menu option on the 'Setup' menu.",
                            "Selected " + proj.Name + " as Primary Master", win::MB_OK | win::MB_ICONINFORMATION);
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while updating files after restoring " + KindAndName(kind, proj.Name) + ".");
    }
}

// Puts the finished staging folder in place of the project; the old project, if any, now
// lies under the staging name.
bool PutInPlace(const ProjRec& proj, const ProjRec& stage) {
    // The staging folder lies in the same parent folder as the project, so a plain move is enough
    // when the final name is free. Otherwise the two folders change names.
    if (!Lib::ExistsFolder(proj.path)) return win::MoveFileEx(stage.path.c_str(), proj.path.c_str(), 0) != 0;
    return win::ExchangeFolders(stage.path.c_str(), proj.path.c_str()) != 0;
}

// The old project under the staging name goes to the Trash, once the restored one is
// registered; an overwrite first offers to delete its outside PDF and Word folders.
void DiscardOld(const ProjRec& stage, bool overwrite) {
    // After a plain move nothing is left under the staging name, so there is no old project to
    // discard.
    if (!Lib::ExistsFolder(stage.path)) return;
    if (overwrite) {
        FileIO::CheckAltDir(stage, FileIO::kPdfFolder, FileIO::kAltDelete, "");
        FileIO::CheckAltDir(stage, FileIO::kWordFolder, FileIO::kAltDelete, "");
    }
    Tools::DeleteFiles(stage.path, 0, "");
}

// An empty request.file means that the backup is known by its disk label alone, and
// RestoreNormalJMFiles is told so through labelOnly. Both readers write into the stage, never into
// the project's own folder.
std::int16_t CopyFiles(Session& session, const RestoreRequest& request, const ProjRec& stage, bool overwrite,
                       std::int16_t subType, SortCollection& pull, SortCollection& outline) {
    const std::string folder = Lib::WithTrailingBackslash(request.folder);
    if (request.format == "Normal")
        return RestoreNormalJMFiles(session, stage, request.kind, request.backupName, folder, overwrite, subType,
                                    request.file.empty(), pull, outline);
    return RestoreZippedJMFiles(session, stage, request.kind, folder, request.file, overwrite, pull, outline);
}

// An archive is checked before anything is staged: one that does not read stops the
// restore before the project is copied. A Normal Format backup is read disk by disk.
bool SourceReadable(const RestoreRequest& request) {
    if (request.format == "Normal") return true;
    win::zip::UnzipControl unzip;
    return Tools::CheckZIPFile(unzip, Lib::WithTrailingBackslash(request.folder) + request.file) == 0;
}

std::int16_t RestoreStaged(Session& session, const RestoreRequest& request, ProjRec& proj, const ProjRec& stage,
                           bool& overwrite) {
    SortCollection pull;
    SortCollection outline;
    std::int16_t subType = request.subType;
    // Must come first, because it settles overwrite, on which MakeStage, RJMDirectorySetup and
    // DiscardOld all depend. A Cancel at this point ends the restore with nothing staged.
    if (!RJMMergeSetup(request, proj, overwrite, subType, pull, outline) || session.bCancel) return kNotRestored;
    if (!SourceReadable(request)) return kNotRestored;
    // The staged files reach the disk together, before the folder takes the project's place.
    win::SyncBatch durable(stage.path);
    if (!MakeStage(proj, stage, overwrite)) return kNotRestored;
    if (!RJMDirectorySetup(session, request, stage, overwrite)) return kNotRestored;
    session.Pump();
    if (session.bCancel) return kNotRestored;
    const std::int16_t result = CopyFiles(session, request, stage, overwrite, subType, pull, outline);
    // Only kNotRestored gives up the stage. A result of kRestoredInPart goes through the update
    // and the swap like a full restore.
    if (result == kNotRestored) return result;
    UpdateStagedFiles(stage, proj, request.kind);
    // The swap is tried only after the sync succeeds. If either fails, the throw goes to
    // RestoreJMData, which reports it and removes the stage, while the project keeps its old
    // contents.
    if (!durable.Sync() || !PutInPlace(proj, stage)) throw vb::Error(75);
    RegisterRestored(proj, request.kind);
    DiscardOld(stage, overwrite);
    return result;
}

// Returns false in all cases, so MayTouchExisting can report and refuse in one statement. The
// second form adds that the existing project cannot be overwritten; the short form follows the
// user's own No.
bool Refuse(const std::string& name, const std::string& existing, const std::string& kindName, bool secondForm) {
    ui::ShowMessage("The name " + std::string(kQuote) + name + kQuote + " is already is use as a " + existing +
                        " name" +
                        (secondForm ? ", and Quillmark cannot overwrite this " + existing + " with " + kindName + ".  "
                                    : std::string(".  ")) +
                        kindName + " not restored.",
                    "Conflict", win::MB_OK | win::MB_ICONEXCLAMATION);
    return false;
}

// The question before an existing project is touched; false after a refusal.
bool MayTouchExisting(const RestoreRequest& request, const ProjRec& proj) {
    std::int32_t type = 0;
    std::string workFolder, path;
    // A result of 0 or less means that the name is free, and no question is needed. Otherwise the
    // call has filled in type, which tells a job from a master.
    if (Lib::ProjNameInUse(proj.Name, true, type, workFolder, path) <= 0) return true;
    const std::string existing = type == Projects::kJob ? "Job" : "Master";
    const std::string kindName = KindAndName(request.kind, proj.Name);
    if (existing != request.kind) return Refuse(proj.Name, existing, kindName, true);
    // A read-only connected master is refused outright, before the user is asked anything.
    if (existing == "Master" && Lib::CMasterHasAttribute(proj.Name, ConnectedMaster::kReadOnly))
        return Refuse(proj.Name, existing, kindName, true);
    std::string text = "The " + kindName + " already exists.  If you proceed, " +
                       (request.overwrite ? "the existing " : "any matching files in this ") + request.kind +
                       " will be overwritten.";
    const std::int32_t existingMF = FileIO::GetProjectMF(proj);
    // The texts 2004 and 2010 both map to the flag, so a 2004 backup over a project that has the
    // flag adds no note. A 1995 backup gives 0 and does add one there.
    const std::int32_t backupMF = request.masterFormat == "1995" ? 0 : kMasterFormatFlag;
    if (existingMF != backupMF)
        text += "\r\n\r\nThe existing " + kindName + " uses MasterFormat " + (existingMF == 0 ? "1995" : "2010") +
                ", but the one you are restoring uses MasterFormat " + request.masterFormat + ".";
    text += "\r\n\r\nDo you wish to continue? ";
    if (ui::ShowMessage(text, "Overwrite " + request.kind, win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES)
        return true;
    return Refuse(proj.Name, existing, kindName, false);
}

// The backup's drive still holds its disk: one taken out after the backup was chosen would
// read as an empty first disk of a set and ask for the next disk.
bool SourceDriveReady(const std::string& folder) {
    const std::string root = Lib::GetDriveFromPath(Lib::WithTrailingBackslash(folder), true);
    // Only a drive that reports not ready stops the restore. A path without a drive, or a volume
    // call failing for another reason, passes here and is left to later steps. GetLastError has to
    // follow the failed call directly.
    if (root.empty() || win::GetVolumeInformation(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) ||
        win::GetLastError() != win::ERROR_NOT_READY)
        return true;
    ui::ShowMessage("Error. Drive " + win::LowerCase(root.substr(0, 2)) + " is not available.", Startup::AppTitle(),
                    win::MB_OK);
    return false;
}

bool RequestUsable(const RestoreRequest& request) {
    if (!SourceDriveReady(request.folder)) return false;
    if (request.workDir.empty()) {
        ui::ShowMessage("No working directory specified.  Please contact Quillmark support.", Startup::AppTitle(),
                        win::MB_OK | win::MB_ICONSTOP);
        return false;
    }
    bool exists = false;
    if (!Lib::ExistsWritableFolder(request.workDir, exists)) {
        ui::ShowMessage(
            "Working directory " + request.workDir + " could not be accessed.  Please contact Quillmark support.",
            Startup::AppTitle(), win::MB_OK | win::MB_ICONSTOP);
        return false;
    }
    if (!Lib::ValidProjName(request.name)) {
        ui::ShowMessage(kQuote + request.name + kQuote + " is not a valid " + request.kind +
                            " name.  You must specify a valid name before continuing.\r\n\r\nPlease see the Quillmark "
                            "Help for rules on valid names.",
                        Startup::AppTitle(), win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

}  // namespace

// For C:\Work\Jobs\ABC the parent C:\Work\Jobs has 12 characters, so the name is taken from
// position 13 and gives ABC. The result stays in the same parent, which lets PutInPlace work by
// renaming.
std::string StagingFolder(const std::string& projectFolder) {
    const std::string folder = Lib::NoTrailingBackslash(projectFolder);
    const std::string parent = Lib::GetFolderFromPath(folder);
    // The path is split once: the project's own name follows its folder and the backslash.
    const std::string name = parent.empty() ? Lib::GetFileFromPath(folder, false) : folder.substr(parent.size() + 1);
    return parent + "\\" + win::WorkNameFor(name, kStagingSuffix);
}

void RemoveStaleStaging() {
    for (const std::string& workDir : Projects::gWorkDirs())
        for (const char* kind : {"\\Jobs", "\\Masters"}) win::RemoveLeftoversOfGone(workDir + kind);
}

std::int16_t RestoreJMData(Session& session, const RestoreRequest& request, bool& overwrite) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function RestoreJMData");
    ui::SetPointer(ui::Pointer::Wait);
    ProjRec proj = Target(request);
    ProjRec stage = proj;
    // Left empty until StagingFolder succeeds. The cleanup at the end goes by this to tell whether
    // the name was ever made.
    stage.path.clear();
    std::int16_t result = kNotRestored;
    // Only this restore changes the folders it works in: each is looked at once, as in a
    // backup's copy; a new disk asked for is seen afresh (NextDiskInserted).
    const win::ReadRun reads;
    try {
        // Leftovers of ended processes are cleared in all working directories, not just the one
        // being restored to, before this restore makes its own stage.
        RemoveStaleStaging();
        stage.path = StagingFolder(proj.path);
        result = RestoreStaged(session, request, proj, stage, overwrite);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to restore " + KindAndName(request.kind, proj.Name));
        result = kNotRestored;
    }
    // A name that could not be made is tried once more, its error leaving the restore.
    RemoveHostFolder(stage.path.empty() ? StagingFolder(proj.path) : stage.path);
    ui::SetPointer(ui::Pointer::Default);
    return result;
}

bool RestoreJobMaster(Session& session, RestoreRequest& request, bool& bRefresh) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function RestoreJobMaster");
    // The name is filled in on the caller's request, so the form can show afterwards which name
    // was used.
    if (request.name.empty()) request.name = request.backupName;
    if (!RequestUsable(request)) return false;
    const ProjRec proj = Target(request);
    if (!MayTouchExisting(request, proj)) return false;
    // A local copy, because RestoreJMData may turn it on while the request keeps what the user
    // chose.
    bool overwrite = request.overwrite;
    const std::int16_t result = RestoreJMData(session, request, overwrite);
    const std::string directory = request.workDir;
    if (result == kNotRestored) {
        ui::ShowMessage("Errors encountered during restore.  " + KindAndName(request.kind, request.name) +
                            " not fully restored to working directory " + directory,
                        request.kind + " Not Restored", win::MB_OK | win::MB_ICONINFORMATION);
        return false;
    }
    // A partial restore counts as success too: its message adds that some files are lacking, and
    // true is returned. bRefresh is set on this path alone and is otherwise left as the caller had
    // it.
    ui::ShowMessage(request.kind + " " + kQuote + request.name + kQuote +
                        " successfully restored to working directory " + directory +
                        (result == kRestored ? "." : ", although some files could not be restored."),
                    request.kind + " Restored", win::MB_OK | win::MB_ICONINFORMATION);
    bRefresh = true;
    return true;
}

}  // namespace Backup
