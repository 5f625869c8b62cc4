#pragma once
// The View commands that switch between the explorer view and the single-project view, the
// tabs and the list view modes of the single view, and the menu checks that follow them.
#include <cstdint>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// To the explorer view (nothing when it already shows): the single lists emptied, the tree
// rebuilt; a single view left on its "Processed Files" tab selects that node again.
void mnuViewExplorer_Click(ExplorerState& state, MainWindowView& view);
// To the single-project view (nothing when it already shows): the tree and the list
// emptied, the current project's lists filled; a selected "Processed Files" node opens tab 1.
void mnuViewSingle_Click(ExplorerState& state, MainWindowView& view);

// Shows only the connected masters from now on: the "Masters" branch rebuilt with its
// expansion kept, the current project's node selected (else "Masters") and clicked.
void mnuProjectsRightShow_Click(ExplorerState& state, MainWindowView& view);

// The single view's refresh: with a current project its sections in tab 0 and its processed
// files in tab 1, the frame shown; without one the frame hidden.
void RefreshSingle(ExplorerState& state, MainWindowView& view);

// Another tab chosen: the menus and the status bar follow its list.
void tabSingle_Click(ExplorerState& state, MainWindowView& view, std::int16_t tab);

// The view-mode items by mode: 0 large icons, 1 small icons, 2 list, 3 details.
inline constexpr const char* kViewModeItems[] = {"mnuListViewMode(0)", "mnuListViewMode(1)", "mnuListViewMode(2)",
                                                 "mnuListViewMode(3)"};

// The current list's view mode.
void mnuListViewMode_Click(ExplorerState& state, std::int16_t mode);
// The view-mode items and buttons, and the view buttons, in step with the current list.
void ShowViewMode(ExplorerState& state);

}  // namespace MainWindow
