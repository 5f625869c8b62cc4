/*
 * Handles the project tree's events and the window's keys, acting on the shared explorer state and
 * the current project record. A rename or a collapse ends in the same refresh or node click that
 * the commands use, so the views follow in one way. The tool tip path only looks up the project a
 * node belongs to, then checks for a pending download.
 */
#include "explorer/mainwindow/TreeEvents.h"

#include "explorer/base/DebugTrace.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/mainwindow/MainDownloads.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/ProjectCommands.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/ui.h"

namespace MainWindow {

using DebugTrace::TraceScope;

bool tvProjects_AfterLabelEdit(ExplorerState& state, MainWindowView& view, const std::string& newText) {
    TraceScope trace(3, "frmMain:Sub tvProjects_AfterLabelEdit");
    const TreeNode* node = state.tree.selected;
    ProjRec& proj = Projects::CurProj();
    // Only the current project's own node is renamed; the same name in other letter case
    // renames nothing, and the tree keeps the text the folder has.
    if (node == nullptr || proj.Name.empty() || node->key != proj.path) return true;
    if (win::EqualNoCase(node->text, newText)) return true;
    const std::string question = "Are you sure you want to rename this " + Lib::ProjType(proj, false) + " from \"" +
                                 node->text + "\" to \"" + newText + "\"?";
    if (ui::ShowMessage(question, Startup::AppTitle(), win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) return true;
    // Project names are upper case, as the name boxes type them.
    const std::string name = win::FoldCase(newText);
    // False is returned only after this call succeeds; a refusal at any earlier point keeps the
    // old label.
    if (!RenameProjectTo(proj, name)) return true;
    mnuViewRefresh_Click(state, view);
    UpdateSB(state, view);
    return false;
}

void tvProjects_Collapse(ExplorerState& state, MainWindowView& view, TreeNode& node) {
    TraceScope trace(3, "frmMain:Sub tvProjects_Collapse");
    // The flag is cleared first, so the click handler already sees the node collapsed.
    node.expanded = false;
    if (state.tree.selected && state.tree.selected->text == node.text) tvProjects_NodeClick(state, view, node);
}

std::string GetNodeToolTip(const TreeNode* node) {
    TraceScope trace(9, "frmMain:Function GetNodeToolTip");
    if (node == nullptr || node->Level() == 0) return {};
    while (node->Level() > 1) node = node->parent;
    std::int32_t pType = 0;
    std::string workFolder, projPath;
    const std::int32_t index = Lib::ProjNameInUse(node->text, true, pType, workFolder, projPath);
    // An index of 0 or less means the name is unknown and gives an empty tip.
    return index > 0 ? Lib::UpdateCProjTitle(index, pType, false) : std::string();
}

std::string tvProjects_MouseMove(ExplorerState& state, const TreeNode* node) {
    // The tip is taken before the download check, which may prompt, so node is not used after that
    // call.
    const std::string tip = GetNodeToolTip(node);
    if (!state.sDownloadFilePath.empty()) Downloads().CheckForDownload(true);
    return tip;
}

void Form_KeyUp(ExplorerState& state, MainWindowView& view, std::int16_t keyCode, std::int16_t shift) {
    TraceScope trace(3, "frmMain:Sub Form_KeyUp");
    constexpr std::int16_t kF1 = 112;
    constexpr std::int16_t kF12 = 123;
    // Shift 1, Ctrl 2 and Alt 4 add up to 7; the test is for equality, so all three must be down.
    constexpr std::int16_t kShiftCtrlAlt = 7;
    if (keyCode == kF1) {
        mnuHelpContents_Click(view);
    } else if (keyCode == kF12 && shift == kShiftCtrlAlt) {
        DebugTrace::ToggleTrace();
        // The new caption is stored as well as shown, so the next toggle starts from the text on
        // the window.
        state.caption = DebugTrace::TraceCaption(state.caption);
        view.SetCaption(state.caption);
    }
}

}  // namespace MainWindow
