#pragma once
// Events of the project tree that change a project or follow the tree: the in-place rename
// of a project node and the collapse that takes over the selection.
#include <string>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// The selected project node's text was edited to newText. Asks, checks the name as the
// rename command does and renames the project folder; true when the tree is to keep the old
// text (nothing renamed).
bool tvProjects_AfterLabelEdit(ExplorerState& state, MainWindowView& view, const std::string& newText);

// A node collapsed: when it took over the selection (same text as the selected node), it is
// clicked.
void tvProjects_Collapse(ExplorerState& state, MainWindowView& view, TreeNode& node);

}  // namespace MainWindow
