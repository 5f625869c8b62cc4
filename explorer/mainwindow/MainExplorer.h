#pragma once
// The explorer view of the main window, headless: the project tree rebuilt from the working
// directories and masters, the node click that fills the file list, the current project,
// the caption above the list, the colour sub-menu's caption and the status bar.
#include <array>
#include <cstdint>
#include <string>

#include "explorer/base/ExplorerViews.h"
#include "explorer/mainwindow/MainMenus.h"
#include "explorer/mainwindow/MainWindowView.h"

namespace MainWindow {

struct ExplorerState {
    ExplorerTree tree;
    ExplorerList list;
    // The node clicked last and the tree generation it belongs to.
    const TreeNode* lastClicked = nullptr;
    unsigned lastClickedGeneration = 0;
    // lblTitle(1), the caption above the list.
    std::string listCaption;
    // The folder colour sub-menu: its caption and the code whose item is checked.
    std::string folderColorCaption;
    std::int16_t folderColorCode = 0;
    bool multiSelect = false;
    bool acceptsDrops = false;
    // While set, a refresh does not end with a node click.
    bool bSkipNodeClick = false;
    // The next click on the file list starts editing the selected item's name.
    bool bStartLabelEdit = false;
    // 0 explorer view, 1 single-project view.
    std::int16_t iProjectView = 0;
    // The single-project view: lvSingle(0) to lvSingle(3) and the current tab of tabSingle.
    std::array<ExplorerList, 4> single = [] {
        std::array<ExplorerList, 4> lists;
        for (ExplorerList& list : lists) list.tag = "Files";
        lists[0].tag = "Sections";
        return lists;
    }();
    std::int16_t currentTab = 0;
    // fraSingle shows (a project is current in the single view).
    bool singleShown = false;
    // The menus and toolbar buttons as the menu update left them.
    MainMenus menus;
    // The section names of the last GetSectionList, each ended by a NUL, then two NULs.
    std::string SectionNameList;
    // The window caption and the status bar panels "name" and "title".
    std::string caption = "Quillmark";
    std::string panelName;
    std::string panelTitle;
    std::string panelCount;
    // A master-set download left pending by the previous run, and its error file.
    std::string sDownloadFilePath;
    std::string sDownloadErrorPath;
};

// tabSingle's tab of the processed files.
inline constexpr std::int16_t kProcessedTab = 1;

// The list's selected row, null when it has none.
inline const ListRow* SelectedRow(const ExplorerList& list) {
    if (list.selectedItem < 0 || static_cast<std::size_t>(list.selectedItem) >= list.rows.size()) return nullptr;
    return &list.rows[static_cast<std::size_t>(list.selectedItem)];
}

// The main window's explorer state (one per program).
ExplorerState& Explorer();

// Depth of a node: 0 the roots, 1 a project, 2 a project's sub node, 3 a PDF sub folder.
int GetNodeLevel(const TreeNode& node);

// Makes the project of the node current.
void SetCurProj(const TreeNode& node);

// Rebuilds the tree, restores expansion and selection, and clicks the selected node unless
// bSkipNodeClick is set.
void mnuViewRefresh_Click(ExplorerState& state, MainWindowView& view);

// Fills the list for the node (nothing when it is the node clicked last).
void tvProjects_NodeClick(ExplorerState& state, MainWindowView& view, TreeNode& node);

// The status bar and the caption from the current project.
void UpdateSB(ExplorerState& state, MainWindowView& view);

// In the explorer view: the selected node's text, empty when none; in the single-project
// view the current tab's index.
std::string GetSelectedNode(const ExplorerState& state, int currentTab);
// True when the selected node (or, with chkParent, its parent) has the text.
bool IsNodeSelected(const ExplorerState& state, const std::string& checkStr, int chkParent);

// The views as text: the tree a node a line, two blanks of indent per level, "* " before the
// selected node's text; then "list " and the list's tag, and its rows, columns separated by
// tabs. Lines end with a line feed.
std::string SnapshotText(const ExplorerState& state);

// Selects the node of the key; false when there is none.
bool SelectNode(ExplorerState& state, const std::string& key);

}  // namespace MainWindow
