#pragma once
// Files brought into a project of the tree: sections dragged from the file list onto a
// project node, files dropped from outside the program on the tree or the list, files pasted
// from the clipboard; and the tree's paste and Delete keys.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/projects/ProjRec.h"

namespace MainWindow {

// Where a drag from the file list began, as the drag carries it.
inline constexpr const char* kListDragSource = "lvDetails";
// A drag of a project node of the tree (the selected node).
inline constexpr const char* kTreeDragSource = "tvProjects";

// The project of the node: for levels 2 and 3 node climbs to its project node; at level 1
// proj takes the node's name, type and folder. The level reached (level -1: the node's own),
// so 1 when the node is a project or lies under one; nothing is filled otherwise.
int GetProjectNode(ProjRec& proj, const TreeNode*& node, int level);

// The drop effect for files dragged over the window: 1 (copy) when one of them is a PDF
// file, a document of a valid name or a section of a valid number; 0 otherwise.
std::int32_t ValidateDroppedFiles(const std::vector<std::string>& files);

// Adds the files (full paths; null for none) to the project of the node, or of the drop
// target or selected node when node is null: sections and a job's documents, or when
// neither is among them the PDF files dropped on a PDF folder node. Files of several
// folders are each copied from their own folder, one copy per folder in the order met.
void HandleDragPaste(ExplorerState& state, MainWindowView& view, const std::vector<std::string>* files,
                     const TreeNode* node);

// Files dropped from outside the program on the node (null: the drop target or the
// selected node); an error ends the drop without a message.
void AcceptOleDropFiles(ExplorerState& state, MainWindowView& view, const std::vector<std::string>& files,
                        const TreeNode* node);

// Ctrl+V: the files on the clipboard into the project of the drop target or selected node;
// a beep when the clipboard holds no files.
void PasteClipboardFiles(ExplorerState& state, MainWindowView& view);

// A drag that began at source ended on the tree's drop target: the chosen items of a
// project's section list are copied into the target's project; a project node dropped on
// another project makes that one current and opens the add-sections wizard on it with the
// dragged project as its source; any other drop beeps.
void tvProjects_DragDrop(ExplorerState& state, MainWindowView& view, const std::string& source);

// Ctrl+V (22) on the tree pastes; other keys are the tree's.
void tvProjects_KeyPress(ExplorerState& state, MainWindowView& view, std::int16_t keyAscii);
// Delete (46) without Shift deletes the selected project or PDF sub folder (a beep on the top
// nodes and a project's sub nodes); F1 and the trace key as the window's.
void tvProjects_KeyUp(ExplorerState& state, MainWindowView& view, std::int16_t keyCode, std::int16_t shift);

}  // namespace MainWindow
