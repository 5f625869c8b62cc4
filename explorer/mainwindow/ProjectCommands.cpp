/*
 * Runs the project commands of the menus, which work on the shared record Projects::CurProj() and
 * on the node selected in the tree. A handler typically checks that there is a project, shows a
 * modal form or an input box, changes the record or the disk, and then refreshes the window.
 * TargetProj and SourceProj are how a project reaches the add and duplicate dialogs, so they have
 * to be filled before ShowModal, and their names are blanked afterwards. The SetTo functions move
 * the selection to a sub node and run its click handler, and AddProjectCommands binds menu names
 * to handlers.
 */
#include "explorer/mainwindow/ProjectCommands.h"

#include <cstdint>
#include <memory>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/mainwindow/IconColors.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainStartup.h"
#include "explorer/mainwindow/MessageBoxes.h"
#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/ViewCommands.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/FileIO_ProjectDirs.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_SafeDelete.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;

// The one error number ChangeProjFolder survives while it creates the current folder; it rethrows
// the others.
constexpr std::int32_t kDeviceUnavailable = 68;

void Warn(const std::string& text, const std::string& title = Startup::AppTitle()) {
    Box(text, title, win::MB_OK | win::MB_ICONEXCLAMATION);
}

// The explorer view rebuilds its tree; the single view only shows the project anew.
void RefreshOrStatus(ExplorerState& state, MainWindowView& view) {
    if (state.iProjectView == 1) UpdateSB(state, view);
    else mnuViewRefresh_Click(state, view);
}

void AddToProject(ExplorerState& state, MainWindowView& view, bool sections) {
    TraceScope trace(3, sections ? "frmMain:Sub mnuProjectAddSec_Click" : "frmMain:Sub mnuProjectAddOth_Click");
    // An empty name stands for "no current project"; the command then ends without a message.
    if (Projects::CurProj().Name.empty()) return;
    // The wizard adds to TargetProj, so the copy must be made before the form opens. Blanking the
    // name of SourceProj keeps a source from an earlier command out of it.
    Projects::TargetProj() = Projects::CurProj();
    Projects::SourceProj().Name.clear();
    const std::unique_ptr<ProjectForms::AddForm> wizard = ProjectForms::NewAdd();
    (sections ? wizard->AddingSections : wizard->AddingOthDocs) = true;
    ui::ShowModal(*wizard);
    if (wizard->OK) mnuViewRefresh_Click(state, view);
    // The name is blanked after OK and Cancel alike; the other fields of TargetProj keep their
    // values.
    Projects::TargetProj().Name.clear();
}

// The checks of a new project name; the warning names the project that keeps its name.
bool NameAccepted(const ProjRec& proj, const std::string& name) {
    // The form of the name is tested first, so the lookup below runs for well-formed names only.
    if (!Lib::ValidProjName(name)) {
        Warn("\"" + name + "\" is not a valid " + Lib::ProjType(proj, false) + " name.  " + proj.Name +
             " not renamed.\r\n\r\nPlease see the Quillmark Help for rules on valid names.");
        return false;
    }
    std::int32_t pType = 0;
    std::string workFolder, projPath;
    // A result above 0 is the place of an entry that bears the name. The three output arguments
    // are required by the call but not used here, and the project's own entry gets no exception.
    if (Lib::ProjNameInUse(name, true, pType, workFolder, projPath) > 0) {
        Warn("The name \"" + name + "\" is already is use as a Job or connected Master name.  " + proj.Name +
             " not renamed.");
        return false;
    }
    return true;
}

// A location file whose folder lay inside the project's old folder names the same place
// inside the new one.
void MoveLocation(const std::string& file, const std::string& oldFolder, const std::string& newFolder) {
    // Example: the file holds c:\jobs\alpha\pdf, the old folder is c:\jobs\alpha and the new one
    // c:\jobs\beta. The first 13 characters are cut off, "\pdf" remains, and c:\jobs\beta\pdf is
    // written back. A file that is missing, or that names a place outside the old folder, is left
    // as it is.
    if (!Lib::ExistsFile(file)) return;
    const std::string named = Lib::Read1LineFromFile(file);
    if (!OutputFolders::LiesWithin(named, oldFolder)) return;
    // The length is taken without a trailing backslash, so the remainder keeps its leading one and
    // can be joined straight to newFolder.
    Lib::Write1LineToFile(file, newFolder + named.substr(win::NoTrailingBackslash(oldFolder).size()));
}

// The project's last print settings go back to the defaults when the user wants it.
void OfferDefaultPrintSettings(const ProjRec& proj) {
    // RenameProj calls this after the rename, so proj.path is already the new folder.
    const std::string settings = proj.path + "\\pulldata\\wjob.dft";
    if (!Lib::ExistsFile(settings)) return;
    // Removing the file is the whole reset; no default values are written in its place.
    if (Box("Do you want to restore the Quillmark default print settings for Job " + proj.Name + "?",
            "Return to Default Print Settings?", win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES)
        win::DeleteFile(settings.c_str());
}

// The renamed master stays connected under its new name, and the default when it was.
void CarryMasterOver(MainWindowView& view, const ProjRec& proj, const std::string& oldName) {
    // proj already bears the new name here, so the old one has to come in separately. The
    // comparison ignores case.
    if (win::EqualNoCase(FileIO::GetDefMaster(), oldName)) {
        Projects::sDefMaster() = proj.Name;
        FileIO::SaveDefMaster();
    }
    // The old entry goes before the new one is stored, and InitMasters comes last so that it sees
    // both changes.
    FileIO::RemoveMaster(oldName);
    FileIO::SaveMasterInfo(proj.path);
    InitMasters(view);
}

// Gives the drive root in lower case, or an empty string for a path without a drive letter:
// "C:\Jobs" becomes "c:\", while "\\server\share" gives "".
std::string DriveOf(const std::string& folder) {
    return folder.size() >= 2 && folder[1] == ':' ? win::LowerCase(folder.substr(0, 2)) + "\\" : std::string();
}

// The chosen PDF folder may hold no sub folder but the current PDF folder itself.
bool PdfFolderRefused(const std::string& chosen, const std::string& current) {
    // One sub folder is accepted only when chosen is the parent of current. With current
    // c:\out\pdf, choosing c:\out gives own = c:\out\pdf, which matches; choosing c:\new gives
    // c:\new\pdf, which is refused if c:\new holds a sub folder. The match is an exact string
    // comparison, so both paths must come in folded and without a trailing backslash.
    const std::int32_t count = ExternalPrograms_Quillmark::HasSubDir_ZZ(chosen);
    const std::string own = chosen + "\\" + current.substr(current.rfind('\\') + 1);
    return count > 1 || (count == 1 && own != current);
}

// The browser loop of ChangeProjFolder once the current and work folders are known.
bool BrowseForNewFolder(ExplorerState& state, MainWindowView& view, bool isPDF, const std::string& current,
                        const std::string& workFolder, bool created) {
    const ProjRec& proj = Projects::CurProj();
    const std::string kind = isPDF ? "PDF" : "Word";
    Lib::DirBrowseRequest request;
    request.caption = "Select " + kind + " folder for " + Lib::ProjType(proj, true) + proj.Name;
    request.helpID = isPDF ? 3000 : 3100;
    // The current folder goes into the request only when it has a drive letter and exists. A
    // network path, or a folder that could not be created, is replaced by the project's work
    // folder.
    const bool atCurrent = !DriveOf(current).empty() && Lib::ExistsFolder(current);
    request.dirErrChk = atCurrent ? current : workFolder;
    request.driveErrChk = DriveOf(request.dirErrChk);
    request.ShowHiddenFolders_b_G = false;
    // Only a refused PDF folder leads to another round; a cancel, an unchanged choice and an
    // accepted folder all leave the function.
    for (;;) {
        const std::optional<std::string> answer = Lib::BrowseForDir(request);
        if (!answer) {
            // Even a cancelled choice has changed the disk when ChangeProjFolder created the
            // folder first, so the tree is rebuilt in that case.
            if (created) mnuViewRefresh_Click(state, view);
            return false;
        }
        // The answer gets the same folding and trimming as current got in ChangeProjFolder;
        // without them the same folder in other capitals would pass as a new one.
        const std::string chosen = win::NoTrailingBackslash(win::FoldCase(*answer));
        if (chosen == current) {
            Warn("Folder " + current + " is already the " + kind + " folder for " + Lib::ProjType(proj, true) +
                     proj.Name + ".",
                 kind + " Folder Unchanged");
            return false;
        }
        if (isPDF && PdfFolderRefused(chosen, current)) {
            Warn("Quillmark PDF folders cannot contain existing subfolders. Please select another folder.",
                 "Folder Not Empty");
            continue;
        }
        bool ownFolder = false;
        bool changed = false;
        // UpdateProjFolder does the actual work and reports through changed, which decides both
        // the refresh and the result. ownFolder is not read afterwards.
        Lib::UpdateProjFolder(current, chosen, isPDF, ownFolder, kind, workFolder, changed);
        if (changed) mnuViewRefresh_Click(state, view);
        return changed;
    }
}

bool IfExplorerView(ExplorerState& state, MainWindowView& view, const char* text) {
    // The view is tested first, so in the single view the tree's selection is not touched.
    return state.iProjectView != 1 && SetToSubNode(state, view, text, true);
}

}  // namespace

void mnuProjectNewJob_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuProjectNewJob_Click");
    // The guard lasts until the handler returns, so it also covers the refresh and the add wizard
    // opened at the end.
    Print::IgnoreClicks ignore(Print::SharedClicks());
    const std::unique_ptr<ProjectForms::ProjPropsForm> props = ProjectForms::NewProjProps();
    props->Mode = 0;
    props->PType = Projects::kJob;
    ui::ShowModal(*props);
    if (!props->OK) return;
    // The handler relies on CurProj being the new job once the dialog has answered OK; it is
    // copied to TargetProj after the refresh.
    mnuViewRefresh_Click(state, view);
    Projects::TargetProj() = Projects::CurProj();
    // AddToProject fills TargetProj again and blanks its name at the end. When bOverrideOK skips
    // that step, TargetProj keeps the new job.
    if (!props->bOverrideOK) mnuProjectAddSec_Click(state, view);
}

void mnuProjectNewMaster_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuProjectNewMaster_Click");
    // Carries the dialog's answer out of the block below. The form is destroyed at the end of that
    // block, before the tree is rebuilt and the wizard opens.
    bool ok = false;
    {
        const std::unique_ptr<ProjectForms::ProjPropsForm> props = ProjectForms::NewProjProps();
        props->Mode = 0;
        props->PType = Projects::kMaster;
        ui::ShowModal(*props);
        ok = props->OK;
    }
    if (!ok) return;
    // The single view skips the rebuild, while UpdateSB runs in both views.
    if (state.iProjectView != 1) mnuViewRefresh_Click(state, view);
    UpdateSB(state, view);
    Projects::TargetProj() = Projects::CurProj();
    mnuProjectAddSec_Click(state, view);
}

void mnuProjectAddSec_Click(ExplorerState& state, MainWindowView& view) { AddToProject(state, view, true); }
void mnuProjectAddOth_Click(ExplorerState& state, MainWindowView& view) { AddToProject(state, view, false); }

void mnuProjectDuplicate_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuProjectDuplicate_Click");
    if (Projects::CurProj().Name.empty()) {
        Box("Before you can duplicate a project, you must first select it by clicking on it with your left "
            "mouse button",
            Startup::AppTitle(), win::MB_OK);
        return;
    }
    // The dialog reads the project to copy from SourceProj, so it is set first and its name
    // blanked again whatever the answer was.
    Projects::SourceProj() = Projects::CurProj();
    const std::unique_ptr<ProjectForms::DuplicateForm> dialog = ProjectForms::NewDuplicate();
    ui::ShowModal(*dialog);
    Projects::SourceProj().Name.clear();
    if (dialog->OK) RefreshOrStatus(state, view);
}

bool RenameProjectTo(ProjRec& proj, const std::string& name) {
    if (!NameAccepted(proj, name)) return false;
    // The folder is renamed before the record is touched, so a failure here leaves proj as it was.
    if (!FileIO::RenameProjectDir(proj.path, proj.Name, name)) return false;
    // The old path must be saved before the next line overwrites it, because MoveLocation needs
    // both.
    const std::string oldPath = win::FoldCase(proj.path);
    // The new path is the parent folder plus the new name: c:\jobs\alpha renamed to beta becomes
    // c:\jobs\beta.
    proj.path = win::FoldCase(Lib::GetFolderFromPath(proj.path) + "\\" + name);
    proj.Name = name;
    // proj already carries the new path and name, so the location files are looked up for the
    // renamed project. Doing this before the update would ask for files under a folder that no
    // longer exists.
    MoveLocation(Lib::QMPDFFile(proj), oldPath, proj.path);
    MoveLocation(Lib::QMWQUILLFile(proj), oldPath, proj.path);
    MoveLocation(Lib::QMWQLQMFile(proj), oldPath, proj.path);
    return true;
}

void RenameProj(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub RenameProj");
    // A reference, not a copy: the rename changes the shared current project in place.
    ProjRec& proj = Projects::CurProj();
    if (proj.Name.empty()) return;
    const std::string answer =
        ui::InputBox("Please specify a new name for the " + Lib::ProjType(proj, true) + "\"" + proj.Name +
                         "\".  Valid names may contain up to sixteen letters and numbers with no spaces.",
                     "Rename " + Lib::ProjType(proj, false), proj.Name);
    // Trimmed and folded before the checks, so " Beta " and "beta" count as one name. An answer
    // that is empty or all blanks ends the command without a message.
    const std::string name = win::FoldCase(textutil::TrimBlanks(answer));
    if (name.empty()) return;
    // RenameProjectTo overwrites proj.Name, and CarryMasterOver still needs the old name.
    const std::string oldName = proj.Name;
    if (!RenameProjectTo(proj, name)) return;
    if (proj.PType == Projects::kJob) OfferDefaultPrintSettings(proj);
    else CarryMasterOver(view, proj, oldName);
    RefreshOrStatus(state, view);
}

bool ChangeProjFolder(ExplorerState& state, MainWindowView& view, bool isPDF) {
    TraceScope trace(3, "frmMain:Function ChangeProjFolder");
    const ProjRec& proj = Projects::CurProj();
    if (proj.path.empty()) {
        Box("You must select a Job or Master before you can specify this option.", Startup::AppTitle(), win::MB_OK);
        return false;
    }
    const std::string kind = isPDF ? "PDF" : "Word";
    try {
        // Folded and stripped of its trailing backslash, because the browser loop compares paths
        // as plain strings.
        const std::string current =
            win::NoTrailingBackslash(win::FoldCase(isPDF ? Lib::QmPDFDir(proj) : Lib::QmWQUILLDir(proj)));
        bool created = false;
        try {
            // A missing folder is created before browsing starts, and created remembers this so
            // that a cancel can still refresh the tree.
            if (!Lib::ExistsFolder(current)) created = FileIO::MkAllDirs(current);
        } catch (const vb::Error& error) {
            // A folder on a drive that is not available is no reason to stop: after the message
            // the user can still pick another folder, with created left false. Other errors go on
            // to the outer handler.
            if (error.Number() != kDeviceUnavailable) throw;
            Box("Unable to open specified folder:" + current, Startup::AppTitle(), win::MB_OK);
        }
        const std::string workFolder = win::FoldCase(OutputFolders::WorkFolder(proj));
        return BrowseForNewFolder(state, view, isPDF, current, workFolder, created);
    } catch (const vb::Error& error) {
        // The caught error is put into the shared Err object before MyErr reports it.
        vb::Err().SetFrom(error);
        Lib::MyErr(" specifying a new folder for " + kind + " files");
        return false;
    }
}

void mnuProjectsRightPDFDelSub_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuProjectsRightPDFDelSub_Click");
    const ProjRec& proj = Projects::CurProj();
    if (proj.PType != Projects::kJob || proj.Name.empty()) return;
    const TreeNode* node = state.tree.selected;
    // The level is tested before the parent is read. A PDF sub folder lies one level below its
    // job's "PDF Files" node, so other nodes at the same depth are turned down by the parent's
    // text.
    if (node == nullptr || GetNodeLevel(*node) != 3 || node->parent->text != "PDF Files") return;
    try {
        // Only a folder that resolves to a place of its own is offered, named as it resolves.
        const std::string folder = Lib::DeletableFolder(node->tag);
        if (folder.empty()) {
            DebugTrace::TraceMsg(3, "not deleted: " + node->tag, DebugTrace::DATA);
            return;
        }
        if (Box("Are you sure you want to delete PDF subfolder " + folder + " for Job " + proj.Name + "?",
                "Delete PDF Subfolder?", win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
            return;
        // FOF_ALLOWUNDO sends the files to the recycle bin. The other flags silence the shell's
        // own questions and error boxes, since the user has already confirmed above.
        Tools::DeleteFiles(folder,
                           win::FOF_ALLOWUNDO | win::FOF_NOCONFIRMATION | win::FOF_SIMPLEPROGRESS | win::FOF_NOERRORUI,
                           "Deleting Files...");
        mnuViewRefresh_Click(state, view);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to delete a PDF subfolder");
    }
}

void mnuProjectsRightConnect_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuProjectsRightConnect_Click");
    TreeNode* node = state.tree.selected;
    if (node == nullptr || Lib::IsConnected(node->text)) return;
    std::string path = node->key;
    std::int32_t pType = Projects::kMaster;
    // A tree node has no ProjRec, so the work folder is looked up from the node's key, which is
    // the master's path, and the kind, with an empty record.
    const std::string workFolder = Lib::QmWorkDir(ProjRec{}, path, pType, false);
    Projects::gCnMasters()->Add(workFolder, node->key, win::FoldCase(node->text), "");
    // The node is given the connected picture in place, because no rebuild follows that would do
    // it. The picture for the selected state is the next index after the normal one.
    const std::int16_t image = Settings().colors.MasterFolders;
    node->image = image;
    node->selectedImage = static_cast<std::int16_t>(image + 1);
    FileIO::SaveMasterInfo(node->key);
    view.ViewsChanged();
}

bool SetToSubNode(ExplorerState& state, MainWindowView& view, const std::string& text, bool fromProject) {
    TraceScope trace(3, "frmMain:Function SetToSubNode");
    TreeNode* node = state.tree.selected;
    if (node == nullptr) return false;
    // Climbs to the node directly below "Masters" or "Jobs": from Jobs > alpha > PDF Files >
    // drafts it stops at alpha. A node without a parent ends the climb too.
    if (fromProject)
        while (node->parent && node->parent->text != "Masters" && node->parent->text != "Jobs") node = node->parent;
    // The start node is expanded before the child is looked up, so it stays open even when the
    // answer is false.
    node->expanded = true;
    TreeNode* target = text.empty() ? node : node->Child(text);
    if (target == nullptr) return false;
    // The selection is moved first and the click handler then called directly, as if the user had
    // clicked the node.
    state.tree.selected = target;
    tvProjects_NodeClick(state, view, *target);
    return true;
}

bool SetToProcessed(ExplorerState& state, MainWindowView& view) {
    if (state.iProjectView == 1) {
        tabSingle_Click(state, view, kProcessedTab);
        return false;
    }
    return SetToSubNode(state, view, "Processed Files", true);
}

bool SetToPDF(ExplorerState& state, MainWindowView& view, const std::string& subFolder) {
    const bool selected = IfExplorerView(state, view, "PDF Files");
    // The second step starts from the "PDF Files" node just selected, hence fromProject is false;
    // true would climb back to the project. If the sub folder is not found, the answer is false
    // but "PDF Files" stays selected.
    if (!selected || subFolder.empty()) return selected;
    return SetToSubNode(state, view, subFolder, false);
}

bool SetToWQUILL(ExplorerState& state, MainWindowView& view) { return IfExplorerView(state, view, "Word Files"); }
bool SetToNoticesRemoved(ExplorerState& state, MainWindowView& view) {
    return IfExplorerView(state, view, "Removed Change Notices");
}
bool SetToFound(ExplorerState& state, MainWindowView& view) { return IfExplorerView(state, view, "Found Files"); }
bool SetToRevised(ExplorerState& state, MainWindowView& view) { return IfExplorerView(state, view, "Revised Files"); }

// A command with two names serves two menu entries through one handler. The folder commands go
// through lambdas because ChangeProjFolder takes an extra flag and returns a result the table has
// no use for.
void AddProjectCommands(CommandTable& table) {
    table.Add({"mnuProjectNewJob"}, mnuProjectNewJob_Click);
    table.Add({"mnuProjectNewMaster"}, mnuProjectNewMaster_Click);
    table.Add({"mnuProjectAddSec"}, mnuProjectAddSec_Click);
    table.Add({"mnuProjectAddOth"}, mnuProjectAddOth_Click);
    table.Add({"mnuProjectDuplicate", "mnuProjectsRightDuplicate"}, mnuProjectDuplicate_Click);
    table.Add({"mnuProjectRename", "mnuProjectsRightRename"}, RenameProj);
    table.Add({"mnuProjectPDFFolder", "mnuProjectsRightPDFFolder"},
              [](ExplorerState& state, MainWindowView& view) { ChangeProjFolder(state, view, true); });
    table.Add({"mnuProjectWQUILLFolder", "mnuProjectsRightWQUILLFolder"},
              [](ExplorerState& state, MainWindowView& view) { ChangeProjFolder(state, view, false); });
    table.Add({"mnuProjectsRightPDFDelSub"}, mnuProjectsRightPDFDelSub_Click);
    table.Add({"mnuProjectsRightConnect"}, mnuProjectsRightConnect_Click);
    AddTreeProjectCommands(table);
}

}  // namespace MainWindow
