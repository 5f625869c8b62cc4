/*
 * Switches the main window between the explorer view and the single-project view and keeps menu
 * checks and toolbar buttons in step. The view is recorded in iProjectView and in two menu checks,
 * which CheckView sets together. Each switch notes what was selected, empties the lists it leaves,
 * records the new view and then refreshes. Order matters there, because the later calls read the
 * recorded view and the emptied nodes cannot be asked any more.
 */
#include "explorer/mainwindow/ViewCommands.h"

#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/TraceScope.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/ProjectCommands.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;

constexpr const char* kMastersKey = "Masters";
// Indexed by view mode, in the same order as kViewModeItems.
constexpr const char* kViewModeButtons[] = {"ViewLarge", "ViewSmall", "ViewList", "ViewDetails"};

// The design columns of the single view's lists.
void SingleColumns(ExplorerState& state) {
    // One layout per list of the single view, as pairs of heading and width; there must be at
    // least as many entries as state.single has lists.
    static const char* const kLayouts[] = {
        "Name,1500,Title,3000,Specifier,1500,Date Modified,1500",
        "Name,1500,Title,3000,Date Modified,1500",
        "Name,1500,Title,3000,Date Modified,1500",
        "Name,1500,Title,3000,Specifier,1500,Date Modified,1500",
    };
    for (std::size_t i = 0; i < state.single.size(); ++i)
        if (state.single[i].columns.empty()) state.single[i].columns = Lib::ParseColumnLayout(kLayouts[i]);
}

void CheckView(ExplorerState& state, bool single) {
    // The switch commands use these checks to see that their view already shows, so they must
    // agree with iProjectView.
    state.menus.Item("mnuViewSingle").checked = single;
    state.menus.Item("mnuViewExplorer").checked = !single;
    state.iProjectView = single ? 1 : 0;
}

// CurrentList returns a const reference; the state here is modifiable, so the cast lets the view
// mode be written.
ExplorerList& CurrentListOf(ExplorerState& state) { return const_cast<ExplorerList&>(CurrentList(state)); }

}  // namespace

void mnuViewExplorer_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuViewExplorer_Click");
    if (state.menus.Item("mnuViewExplorer").checked) return;
    // Noted before CheckView changes iProjectView, after which the old view could not be told.
    const bool fromProcessedTab = state.iProjectView == 1 && state.currentTab == kProcessedTab;
    state.singleShown = false;
    for (ExplorerList& list : state.single) list.Clear();
    CheckView(state, false);
    ShowViewMode(state);
    view.LayOut();
    mnuViewRefresh_Click(state, view);
    // Needs the tree that the refresh has just rebuilt.
    if (fromProcessedTab) SetToProcessed(state, view);
}

void mnuViewSingle_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuViewSingle_Click");
    if (state.menus.Item("mnuViewSingle").checked) return;
    // Must come before the tree is cleared, which takes the selected node with it.
    if (state.tree.selected && state.tree.selected->text == "Processed Files") state.currentTab = kProcessedTab;
    state.tree.Clear();
    state.list.Clear();
    CheckView(state, true);
    view.LayOut();
    ShowViewMode(state);
    SetMenus(state);
    mnuViewRefresh_Click(state, view);
}

void RefreshSingle(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub RefreshSingle");
    ProjRec& proj = Projects::CurProj();
    state.singleShown = !proj.Name.empty();
    if (state.singleShown) {
        SingleColumns(state);
        proj.ViewPrefs = FileIO::GetProjectViewPrefs(proj, "");
        proj.SecCount = LoadData::LoadSections(proj, &state.single[0], 0, true, nullptr, nullptr);
        proj.Title = FileIO::GetProjectTitle(proj, "");
        LoadData::LoadPrntData(proj, state.single[1]);
        // Only lists 0 and 1 are filled here, so a later tab, such as 2, falls back to 0.
        if (state.currentTab > kProcessedTab) state.currentTab = 0;
        UpdateSB(state, view);
        SetMenus(state);
    }
    // Runs without a project too, so that the cleared singleShown takes effect on the window.
    view.ViewsChanged();
}

void tabSingle_Click(ExplorerState& state, MainWindowView& view, std::int16_t tab) {
    TraceScope trace(3, "frmMain:Sub tabSingle_Click");
    state.currentTab = tab;
    SetMenus(state);
    UpdateSB(state, view);
    // The tab is set first because this call writes to the current list, giving it the first tab's
    // mode.
    mnuListViewMode_Click(state, state.single[0].viewMode);
    view.ViewsChanged();
}

void mnuListViewMode_Click(ExplorerState& state, std::int16_t mode) {
    TraceScope trace(3, "frmMain:Sub mnuListViewMode_Click");
    // The mode indexes four items and buttons, so values outside 0 to 3 change nothing.
    if (mode < 0 || mode > 3) return;
    CurrentListOf(state).viewMode = mode;
    ShowViewMode(state);
}

void mnuProjectsRightShow_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuProjectsRightShow_Click");
    // Set before the masters are loaded again below, so the setting is in force for that load.
    Settings().bConnectedMastersOnly = true;
    state.menus.Item("mnuProjectsRightShow").checked = true;
    const TreeNode* old = state.tree.Find(kMastersKey);
    // The expansion is read before RemoveRoot, after which old must not be used.
    const bool expanded = old != nullptr && old->expanded;
    state.tree.RemoveRoot(kMastersKey);
    LoadData::ProjectView tree{.tree = &state.tree};
    LoadData::LoadMasters(tree);
    if (TreeNode* masters = state.tree.Find(kMastersKey)) masters->expanded = expanded;
    // A current master that is no longer listed (not connected) leaves the "Masters" node.
    const ProjRec& proj = Projects::CurProj();
    // The fallback selection runs when no project is current or when its path has no node in the
    // rebuilt tree.
    if (proj.Name.empty() || !SelectNode(state, proj.path)) SelectNode(state, kMastersKey);
    if (state.tree.selected != nullptr) tvProjects_NodeClick(state, view, *state.tree.selected);
    view.FocusTree();
}

void AddViewCommands(CommandTable& table) {
    table.Add({"mnuProjectsRightShow"}, mnuProjectsRightShow_Click);
    table.Add({"mnuViewSingle"}, mnuViewSingle_Click);
    table.Add({"mnuViewExplorer"}, mnuViewExplorer_Click);
    table.Add({"mnuViewRefresh"}, mnuViewRefresh_Click);
}

void ShowViewMode(ExplorerState& state) {
    const std::int16_t mode = CurrentList(state).viewMode;
    // One item and one button at most end up marked: mode 2 marks "mnuListViewMode(2)" and
    // "ViewList" and clears the other three of each.
    for (std::int16_t m = 0; m < 4; ++m) {
        state.menus.Item(kViewModeItems[m]).checked = m == mode;
        state.menus.Button(kViewModeButtons[m]).pressed = m == mode;
    }
    state.menus.Button("Single").pressed = state.iProjectView == 1;
    state.menus.Button("Explorer").pressed = state.iProjectView != 1;
}

}  // namespace MainWindow
