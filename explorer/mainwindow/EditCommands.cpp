/*
 * Opens the item chosen in the current file list, in the Quillmark editor or in the desktop's
 * program for it. mnuSectionsEdit_Click finds the row and the view's name, has a target built with
 * path and viewing switches, and hands it on by file type. A phrase naming the current step is
 * passed along and rewritten before each risky call, so the single catch at the end can say what
 * was being attempted. A new step should set the phrase first. Double-click and the right-click
 * Open command lead to the same routine, except that on a top node of the tree they open a
 * project.
 */
#include "explorer/mainwindow/EditCommands.h"

#include <cstdint>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/vb_error.h"

namespace MainWindow {
namespace {

// This program's own error number, 25 above vbObjectError, raised by OpenInEditor.
constexpr std::int32_t kMissingSectionFile = vb::vbObjectError + 0x19;
// ActiveX component can't create object: the error of a Word that is not installed.
constexpr std::int32_t kNoAutomationServer = 429;

// Where the file opens and with which editor switches.
struct EditTarget {
    std::string path;
    // The working folder for the shell; SectionTarget leaves it empty, and the editor is not given
    // it.
    std::string defaultFolder;
    // -1 for sections, 1 for processed files other than reports and PDF files, otherwise 0.
    std::int16_t viewKind = 0;
    std::int32_t viewPrefs = 0;
};

std::string Joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\') return folder + name;
    return folder + "\\" + name;
}

// Ignores spaces at both ends but not case: "  a.doc " is cut to the 5 characters from position 2
// and passes, while "a.DOC" does not. Text of spaces alone returns early, before a position that
// was not found could reach substr.
bool EndsInDoc(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const std::string trimmed = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    return trimmed.size() >= 4 && trimmed.compare(trimmed.size() - 4, 4, ".doc") == 0;
}

// The Format word of the project's last print settings, which then stay in ThePFormat.
std::int32_t LastPrintFormat(const ProjRec& proj) {
    PrintFormat& format = Print::ThePFormat();
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    JobHdrInfo jobNfo{};
    std::string path;
    std::int32_t pType = proj.PType;
    const std::string workFolder = Lib::QmWorkDir(proj, path, pType, true);
    ExternalPrograms_Quillmark::ReadPrntCnfg_ZZ(static_cast<std::int16_t>(proj.PType), 1, proj.Name, proj.path,
                                                workFolder, format, printer, jobNfo, "LASTPRNT.DFT", "");
    Print::FromRecord(printer, Print::ThePrinterInfo());
    return static_cast<std::int32_t>(format.Format);
}

EditTarget SectionTarget(const ProjRec& proj, const ListRow& row, std::string& phrase) {
    EditTarget target;
    phrase = " while attempting to determine Section " + row.text + " path when viewing Sections";
    target.path = Lib::GetSectionsDir(proj, true) + row.text + row.tag;
    phrase = " while attempting to establish viewing preferences for editing Section " + row.text;
    target.viewKind = -1;
    target.viewPrefs = proj.ViewPrefs;
    const bool job = proj.PType == Projects::kJob;
    // A job falls back to the editor defaults when its own preferences are 0; a master does so
    // only when bDefaultViewPrefs is set, whatever its own value. A job with 5 keeps 5, and a
    // master with 0 and the flag off keeps 0.
    if ((job && target.viewPrefs == 0) || (!job && Projects::bDefaultViewPrefs())) {
        phrase = " while attempting to establish default viewing preferences for editing Section " + row.text;
        Lib::GetEditorDefaults(target.viewPrefs);
    }
    return target;
}

EditTarget ProcessedTarget(const ExplorerState& state, const ProjRec& proj, const ListRow& row, std::string& phrase) {
    EditTarget target;
    std::string folder;
    // A master's .doc entries are looked up in its work folder. This test comes before the .pdf
    // one and goes by the row's text, not its tag.
    if (proj.PType == Projects::kMaster && EndsInDoc(row.text)) {
        std::string path;
        std::int32_t pType = proj.PType;
        folder = Lib::QmWorkDir(proj, path, pType, true);
    } else if (row.tag == ".pdf") {
        phrase = " while attempting to determine PDF file path for " + row.text;
        // With "PDF Files" itself selected the file lies directly in this folder; with a sub
        // folder selected, that node's text is added, as in \Drafts.
        folder = Lib::QmPDFDir(proj);
        // Only the explorer view's tree has PDF sub-folder nodes.
        if (state.iProjectView != 1 && !IsNodeSelected(state, "PDF Files", 0))
            folder = Joined(folder, GetSelectedNode(state, state.currentTab));
    } else {
        folder = Lib::QmPrintDir(proj, false);
        // Reports keep the zero view settings; other files here are opened with the format of the
        // last print.
        if (row.tag != ".rpt") {
            phrase =
                " while attempting to check last print settings to establish viewing "
                "preferences for editing Section " +
                row.text;
            target.viewKind = 1;
            target.viewPrefs = LastPrintFormat(proj);
        }
    }
    phrase = " while attempting to finalize file path for editing Section " + row.text;
    // The row's text must already carry its extension here, whereas SectionTarget adds the tag to
    // it.
    target.path = Joined(folder, row.text);
    target.defaultFolder = folder;
    return target;
}

// A document the editor doesn't take opens in the desktop's program for it; kind names it
// in the error phrases ("PDF", "Word").
void OpenWithShell(const EditTarget& target, const ListRow& row, const std::string& kind, std::string& phrase) {
    phrase = " while attempting to open " + kind + " document " + row.text;
    const Lib::EditorLaunchContext& context = Lib::EditorContext();
    // A null verb asks the shell for the file type's default action, and 1 shows the window
    // normally.
    ExternalPrograms_Windows::ShellExecute_ZZ(context.hMainWindow, nullptr, target.path, nullptr, target.defaultFolder,
                                              1);
    phrase = " while attempting add " + kind + " document " + row.text + " to recent file list";
    // The value 2 says that the item is passed as a path. The recent list is touched only when the
    // context allows it.
    if (context.bPostFiles) ExternalPrograms_Windows::SHAddToRecentDocs_ZZ(2, target.path);
}

void OpenInEditor(const EditTarget& target, const ProjRec& proj, const ListRow& row, std::string& phrase) {
    phrase = " while attempting to use Quillmark Editor to edit file " + row.text;
    if (row.tag == ".sec") {
        phrase += ".sec";
        // Raising leaves the function, so the editor is not started on a missing section; the
        // error ends in the catch of mnuSectionsEdit_Click. Only rows tagged .sec are checked
        // here.
        if (!Lib::ExistsFile(target.path))
            vb::Err().Raise(kMissingSectionFile, "frmMain.mnuSectionsEdit_Click", "Missing Section File");
    }
    const std::int16_t job = proj.PType == Projects::kJob ? 1 : 0;
    Lib::RunEditor(target.path, 0, job, target.viewKind, target.viewPrefs, 0);
}

}  // namespace

std::string CurrentViewName(const ExplorerState& state) {
    if (state.iProjectView != 1) return state.list.tag;
    // A negative tab turns into a huge unsigned number, so the one bound check covers both ends.
    // The empty name returned then matches no view, and nothing opens.
    const auto tab = static_cast<std::size_t>(state.currentTab);
    return tab < std::size(kSingleTabCaptions) ? kSingleTabCaptions[tab] : "";
}

void mnuSectionsEdit_Click(const ExplorerState& state) {
    // Declared outside the try so that the catch can read its last value.
    std::string phrase = " while initializing attempt to edit Section";
    try {
        const bool single = state.iProjectView == 1;
        phrase = single ? " while attempting to edit Section in Single Project View"
                        : " while attempting to edit Section in Explorer View";
        const ExplorerList& list = CurrentList(state);
        if (list.selectedItem < 0 || static_cast<std::size_t>(list.selectedItem) >= list.rows.size()) return;
        const ListRow& row = list.rows[static_cast<std::size_t>(list.selectedItem)];
        // The explorer view also wants the row highlighted; the single project view is content
        // with a current row.
        if (!single && !row.selected) return;
        if (!single) phrase = " while checking Details tag property during attempt to edit Section " + row.text;
        const std::string viewName = CurrentViewName(state);
        phrase = " while attempting to edit Section " + row.text + " while viewing " + viewName;
        const ProjRec& proj = Projects::CurProj();
        EditTarget target;
        if (viewName == "Sections") {
            target = SectionTarget(proj, row, phrase);
        } else if (viewName == "Word Files") {
            target.defaultFolder = Lib::QmWQUILLDir(proj);
            target.path = Joined(target.defaultFolder, row.text);
        } else if (viewName == "Processed Files" || viewName == "Files") {
            target = ProcessedTarget(state, proj, row, phrase);
        } else {
            // Lists of projects and the other tabs hold no file to open.
            return;
        }
        if (row.tag == ".pdf") {
            OpenWithShell(target, row, "PDF", phrase);
        } else if (viewName == "Word Files" && row.tag == ".docx") {
            // Published documents have no Word to open them in.
            OpenWithShell(target, row, "Word", phrase);
        } else if (viewName == "Word Files" && row.tag == ".doc") {
            phrase = " while attempting edit Word document";
            // Goes to the catch below like any failed call, so the user gets the usual error
            // message with the phrase just set.
            vb::Err().Raise(kNoAutomationServer, "frmMain.mnuSectionsEdit_Click");
        } else {
            OpenInEditor(target, proj, row, phrase);
        }
    } catch (const vb::Error& error) {
        // MyErr is given only the phrase, so the error itself has to be put into the shared Err
        // object first.
        vb::Err().SetFrom(error);
        Lib::MyErr(phrase);
    }
}

void lvDetails_DblClick(ExplorerState& state, MainWindowView& view) {
    const ExplorerList& list = state.list;
    if (list.selectedItem < 0 || static_cast<std::size_t>(list.selectedItem) >= list.rows.size()) return;
    const ListRow& row = list.rows[static_cast<std::size_t>(list.selectedItem)];
    if (!row.selected) return;
    TreeNode* node = state.tree.selected;
    // Below the top level the rows are files, and a double-click edits one. On a level 0 node the
    // rows stand for child nodes, which are opened in the tree instead.
    if (node == nullptr || GetNodeLevel(*node) != 0) {
        mnuSectionsEdit_Click(state);
        return;
    }
    node->expanded = true;
    for (const auto& child : node->children) {
        // Rows and tree nodes are paired by key, not by their text. If no child matches, the node
        // is left expanded and the selection unchanged.
        if (child->key != row.key) continue;
        state.tree.selected = child.get();
        tvProjects_NodeClick(state, view, *child);
        // Leaves at once, so the loop does not touch the children again after the click handler
        // has run.
        return;
    }
}

void mnuSectionsRightOpen_Click(ExplorerState& state, MainWindowView& view) {
    // lvDetails_DblClick works on the explorer view's list and tree, so the single project view
    // goes straight to the edit routine, which picks its list through CurrentList.
    if (state.iProjectView == 1) mnuSectionsEdit_Click(state);
    else lvDetails_DblClick(state, view);
}

void mnuSectionsEditLogFile_Click() {
    const ProjRec& proj = Projects::CurProj();
    try {
        // The log lies in the sections folder under the project's name: Alpha has Alpha.log.
        const std::string path = Lib::GetSectionsDir(proj, true) + proj.Name + ".log";
        const std::int16_t job = proj.PType == Projects::kJob ? 1 : 0;
        // Uses the shared print format as it stands, without reading the last print settings first
        // as LastPrintFormat does.
        Lib::RunEditor(path, 0, job, 0, static_cast<std::int32_t>(Print::ThePFormat().Format), 0);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to edit " + proj.Name + " log file");
        // The error is cleared once shown, so it does not linger in the shared Err object after
        // the command.
        vb::Err().Clear();
    }
}

void AddEditCommands(CommandTable& table) {
    table.Add({"mnuSectionsEdit"}, [](ExplorerState& state, MainWindowView&) { mnuSectionsEdit_Click(state); });
    table.Add({"mnuSectionsRightOpen"}, mnuSectionsRightOpen_Click);
    // Three menu entries share one handler; the lambda drops the two arguments it has no use for.
    table.Add({"mnuSectionsEditLogFile", "mnuProjectsRightEditLogFile", "mnuSectionsRightEditLogFile"},
              [](ExplorerState&, MainWindowView&) { mnuSectionsEditLogFile_Click(); });
}

}  // namespace MainWindow
