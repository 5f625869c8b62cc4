/*
 * Carries out the commands that act on the whole current project, which they reach through the
 * shared record Projects::CurProj(). Delete first makes sure another master remains, then asks,
 * then runs a fixed list of steps that remove files, connection and tree node in that order.
 * Properties lets a dialog edit the record and then brings the tree into line. The two section
 * commands run a file operation over a caller's list, report by what is left in that list, and
 * release it. Failures arrive as vb::Error and are turned into message boxes here.
 */
#include "explorer/mainwindow/TreeProjectCommands.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/mainwindow/IconColors.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainDownloads.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/MessageBoxes.h"
#include "explorer/mainwindow/ProjectCommands.h"
#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/ProjectHits.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Revisions.h"
#include "explorer/sections/FileIO_Search.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;

// During a delete, 53 and 76 mean something is already gone and the step is passed over; 75 means
// access was refused and ends the run.
constexpr std::int32_t kFileNotFound = 53;
constexpr std::int32_t kPathFileAccess = 75;
constexpr std::int32_t kPathNotFound = 76;

// A job is never read-only by this test; only a master's connection carries the attribute.
bool IsReadOnlyMaster(const ProjRec& proj) {
    return proj.PType == Projects::kMaster && Lib::CMasterHasAttribute(proj.Name, ConnectedMaster::kReadOnly);
}

// The only connected master goes only once a second one is connected: the RVDM master may
// be downloaded for it, then made the primary master. True when the delete goes on.
bool ReplaceOnlyMaster(ExplorerState& state) {
    const std::string name = Projects::CurProj().Name;
    const std::string only = name +
                             " is your primary Master, and you have no other Masters connected.  You must "
                             "connect at least one additional Master before deleting " +
                             name + ".";
    // RVDM is the master the download would fetch, so it cannot stand in for itself and no offer
    // is made.
    if (name == "RVDM") {
        Box(only, "Cannot Delete Only Master", win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    if (Box(only + "\r\n\r\nWould you like Quillmark to try to obtain the latest version of the Ravendel Guide "
                   "Masters (RVDM) Master for you?",
            Startup::AppTitle(), win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return false;
    // A copy, not a reference: the current project may change during the download, and the delete
    // must still act on the master chosen by the user.
    const ProjRec kept = Projects::CurProj();
    CheckforNewRVDMandWaitForDownload(state, false);
    // Counted again because the wait can end without a second master connected; the delete then
    // stops.
    if (Projects::gCnMasters()->Count() < 2) return false;
    // The new primary is whichever project is current after the download, so this has to come
    // before the kept record is put back.
    Projects::sDefMaster() = Projects::CurProj().Name;
    FileIO::SaveDefMaster();
    const std::string primary = Projects::sDefMaster();
    Box("Quillmark selected " + primary +
            " as your primary Master.  You may change this by selecting the "
            "'Connect Masters' menu option on the 'Setup' menu.",
        "Selected " + primary + " as Primary Master", win::MB_OK | win::MB_ICONINFORMATION);
    // From here the current project is again the one to delete, which is no longer the primary
    // master.
    Projects::CurProj() = kept;
    return true;
}

// The master leaves the connected masters; the primary one asks for another first.
void DisconnectDeleted(const ProjRec& proj) {
    // A false result is taken to mean that the removed master was the primary one.
    if (!FileIO::RemoveMaster(proj.Name)) {
        Box(proj.Name + " was your primary Master.  You will need to specify another primary Master.",
            "Select New Primary Master", win::MB_OK | win::MB_ICONINFORMATION);
        const std::unique_ptr<MainWindowForms::ConnMastersForm> dialog = MainWindowForms::NewConnMasters();
        ui::ShowModal(*dialog);
    }
    // Read after the dialog, so that the list in memory includes what was chosen there.
    LoadData::ReadMasters();
}

// The deleted project leaves the views; no project is current afterwards.
void ForgetDeleted(ExplorerState& state, MainWindowView& view) {
    ProjRec& proj = Projects::CurProj();
    if (state.iProjectView == 1) {
        state.singleShown = false;
        view.ViewsChanged();
        return;
    }
    // The node is looked up by the project's path, so the path must not be cleared before this. A
    // root node has no parent and is left in place.
    if (TreeNode* node = state.tree.Find(proj.path); node != nullptr && node->parent != nullptr) {
        TreeNode* parent = node->parent;
        // The parent owns the node, and erasing it destroys it. The selection moves to the parent
        // and lastClicked is emptied beforehand, so that neither is left pointing at freed memory.
        state.tree.selected = parent;
        if (state.lastClicked == node) state.lastClicked = nullptr;
        std::erase_if(parent->children, [node](const auto& child) { return child.get() == node; });
    }
    // proj refers to the shared record, so this leaves no project current before the refresh reads
    // it.
    proj.Name.clear();
    proj.path.clear();
    mnuViewRefresh_Click(state, view);
}

std::string DeleteFailedText(const ProjRec& proj) {
    return "Quillmark encountered an error while attempting to delete the " + Lib::ProjType(proj, true) + "\"" +
           proj.Name +
           "\".\r\nQuillmark was unable to delete some or all of the project.\r\n\r\nPossible causes "
           "are:\r\n     The project is on a read-only device.\r\n     You do not have the rights necessary to "
           "delete files and directories.\r\n     One or more of the files is in use by another user or process.";
}

// Steps 5 to 8 of the delete, each skipped when a file or folder it needs is gone.
void DeleteProject(ExplorerState& state, MainWindowView& view) {
    // A copy, because the last step can clear the shared record while the messages below still
    // need the name and type.
    const ProjRec proj = Projects::CurProj();
    const std::function<void()> steps[] = {
        [&] { FileIO::CheckAltDir(proj, FileIO::kPdfFolder, FileIO::kAltDelete, ""); },
        [&] { FileIO::CheckAltDir(proj, FileIO::kWordFolder, FileIO::kAltDelete, ""); },
        [&] {
            // A nonzero result becomes error 75, so the loop stops here: a master whose files
            // could not all be deleted stays connected and its node stays in the tree.
            if (Tools::DeleteFiles(proj.path, 0, "") != 0) throw vb::Error(kPathFileAccess);
        },
        [&] {
            if (proj.PType == Projects::kMaster) DisconnectDeleted(proj);
        },
        [&] {
            ForgetDeleted(state, view);
            UpdateSB(state, view);
        },
    };
    ui::BusyCursor busy;
    for (const auto& step : steps) {
        // The try is inside the loop, so an error ends only its own step. If the first step raises
        // 76, the second still runs; if the third raises 75, the fourth and fifth do not.
        try {
            step();
        } catch (const vb::Error& error) {
            if (error.Number() == kFileNotFound || error.Number() == kPathNotFound) continue;
            // The busy pointer would otherwise stay up behind the message box, since busy lives
            // until the function returns.
            ui::SetPointer(ui::Pointer::Default);
            if (error.Number() == kPathFileAccess) {
                Box(DeleteFailedText(proj), Startup::AppTitle(), win::MB_OK | win::MB_ICONSTOP);
                return;
            }
            // The caught error is put into the shared Err record before MyErr reports it.
            vb::Err().SetFrom(error);
            Lib::MyErr("while attempting to delete the project " + Lib::QuoteIt(proj.Name));
            return;
        }
    }
}

std::string SearchFailedPhrase(const ProjRec& proj) {
    return " while attempting to search for Section files in " + Lib::ProjType(proj, true) + proj.Name;
}

// The project's runs of revisions and tag removal need it current in the explorer view.
bool RunsOnProject(const ExplorerState& state, const ProjRec& proj) {
    // All conditions must hold: a named project with a path, the explorer view, and not a
    // read-only master. Callers skip the work without a message when one fails.
    return !proj.Name.empty() && state.iProjectView != 1 && !proj.path.empty() && !IsReadOnlyMaster(proj);
}

}  // namespace

void mnuProjectDelete_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuProjectDelete_Click");
    ProjRec& proj = Projects::CurProj();
    if (proj.Name.empty()) {
        Box("There is no project currently selected to delete.", Startup::AppTitle(), win::MB_OK);
        return;
    }
    // This comes before the confirmation, so answering No below still leaves a newly downloaded
    // master connected and primary.
    if (proj.PType == Projects::kMaster && Projects::gCnMasters()->Count() < 2 && !ReplaceOnlyMaster(state)) return;
    const std::string type = Lib::ProjType(proj, true);
    if (Box("Are you sure you want to delete the " + type + "\"" + proj.Name + "\" and all files contained within?",
            "Delete " + type + proj.Name + "?", win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
        return;
    DeleteProject(state, view);
}

void CheckAndDeleteProj(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub CheckAndDeleteProj");
    const ProjRec& proj = Projects::CurProj();
    if (proj.Name.empty()) return;
    if (IsReadOnlyMaster(proj)) ui::CurrentHandler().Beep();
    else mnuProjectDelete_Click(state, view);
}

void mnuProjectProperties_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuProjectProperties_Click");
    Print::IgnoreClicks ignore(Print::SharedClicks());
    ProjRec& proj = Projects::CurProj();
    if (proj.Name.empty()) return;
    // Copies, because the dialog edits the record that proj refers to; comparing with the record
    // afterwards shows whether name or folder changed.
    const std::string name = proj.Name;
    const std::string path = proj.path;
    const std::unique_ptr<ProjectForms::ProjPropsForm> props = ProjectForms::NewProjProps();
    props->Mode = 1;
    ui::ShowModal(*props);
    if (!props->OK) return;
    if (state.iProjectView != 1) {
        // Letter case is ignored: going from "Job1" to "JOB1" does not touch the node here, though
        // the refresh still runs.
        if (!win::EqualNoCase(path, proj.path) || !win::EqualNoCase(name, proj.Name)) {
            if (TreeNode* node = state.tree.selected) {
                node->text = proj.Name;
                // The key has to follow the path, since nodes are found by project path elsewhere,
                // as when a deleted project is removed.
                node->key = proj.path;
            }
        }
        mnuViewRefresh_Click(state, view);
    }
    UpdateSB(state, view);
}

void ExecuteRevisions(ExplorerState& state, MainWindowView& view, SortCollectionRef& sections,
                      const std::string& unused, bool backup) {
    TraceScope trace(3, "frmMain:Sub ExecuteRevisions");
    const ProjRec& proj = Projects::CurProj();
    if (sections && RunsOnProject(state, proj)) {
        try {
            {
                // The inner block ends the busy pointer before any message box or tree update.
                ui::BusyCursor busy;
                FileIO::ExecuteReviseMatchingSections(Lib::GetSectionsDir(proj, false), 1, *sections, unused, backup);
            }
            // The run leaves the revised sections in the list, so its count afterwards, not
            // before, tells whether anything was done.
            const bool revised = sections->Count() > 0;
            // With nothing revised, the node is still shown again if it is the one selected.
            if (revised || IsNodeSelected(state, "Revised Files", 0)) {
                if (revised) KeepRevisedFiles(sections);
                // Forgetting an earlier click on this node lets ShowHitsNode start without it as
                // the last one clicked.
                if (state.lastClicked != nullptr && state.lastClicked->text == "Revised Files")
                    state.lastClicked = nullptr;
                ShowHitsNode(state, view, "Revised Files");
            }
            if (!revised)
                Box("No Section files found containing <ADD> or <DEL> tags.", "No Files Found",
                    win::MB_OK | win::MB_ICONINFORMATION);
        } catch (const vb::Error& error) {
            vb::Err().SetFrom(error);
            Lib::MyErr(SearchFailedPhrase(proj));
        }
    }
    // Reached after success, after a reported vb::Error and when the work was skipped, so the
    // caller's handle is empty in each case.
    sections.reset();
}

void RemoveChangeNotices(ExplorerState& state, MainWindowView&, SortCollectionRef& soSect, std::int16_t iWhich, bool) {
    TraceScope trace(3, "frmMain:Sub RemoveChangeNotices");
    const ProjRec& proj = Projects::CurProj();
    if (soSect && RunsOnProject(state, proj)) {
        // Any value other than 1 means highlight tags; tag and kind are chosen together so that
        // the search and the messages agree.
        const std::string tag = iWhich == 1 ? "<CHG>" : "<HLS>";
        const std::string kind = iWhich == 1 ? "Change" : "Highlight";
        try {
            {
                ui::BusyCursor busy;
                // The call needs a variable for this argument; its value is not read afterwards.
                bool markRevisions = false;
                FileIO::GetMatchingSections(Lib::GetSectionsDir(proj, false), 1, tag, *soSect, "",
                                            FileIO::kSearchReplace, false, false, false, markRevisions);
            }
            // As with the revisions, the count after the call decides which message appears.
            if (soSect->Count() > 0)
                Box(kind + " tags have been successfully removed from the selected section files.",
                    "Remove " + kind + " Tags", win::MB_OK);
            else
                Box("No Section files found containing text " + tag + ".", "No Files Found",
                    win::MB_OK | win::MB_ICONINFORMATION);
        } catch (const vb::Error& error) {
            vb::Err().SetFrom(error);
            Lib::MyErr(SearchFailedPhrase(proj));
        }
    }
    soSect.reset();
}

void AddTreeProjectCommands(CommandTable& table) {
    // The menu bar and right-click names share one handler, so both act on the current project
    // alike.
    table.Add({"mnuProjectDelete", "mnuProjectsRightDelete"}, mnuProjectDelete_Click);
    table.Add({"mnuProjectProperties", "mnuProjectsRightProjProps"}, mnuProjectProperties_Click);
}

}  // namespace MainWindow
