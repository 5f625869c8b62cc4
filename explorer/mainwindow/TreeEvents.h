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

// The tool tip of a node: the title of its project (a connected master or a known job), read
// from the project's header the first time; empty for a top node, no node or an unknown name.
std::string GetNodeToolTip(const TreeNode* node);

// The mouse moved over the tree (or the list): the tool tip of the node under it, and a
// pending master download offered for installation (CheckForDownload with prompting).
std::string tvProjects_MouseMove(ExplorerState& state, const TreeNode* node);

// The window's keys: F1 (112) opens the help contents, Shift+Ctrl+Alt+F12 (123 with shift 7)
// switches tracing and re-captions the window; others are ignored.
void Form_KeyUp(ExplorerState& state, MainWindowView& view, std::int16_t keyCode, std::int16_t shift);

}  // namespace MainWindow
