#pragma once
// Opening the file behind the selected list item in the program that suits it (sections,
// documents, processed files and reports in the editor, PDF files through the shell) and
// opening the current project's revision log in the editor.
#include <string>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// The captions of the single-project view's tabs, in order.
inline constexpr const char* kSingleTabCaptions[] = {"Sections", "Processed Files", "Reports", "Documents"};

// The name of the current view's list: the file list's tag, or the current tab's caption.
std::string CurrentViewName(const ExplorerState& state);

// Edit: the selected item of the current list opened; nothing without a selected item.
// A failure is reported with the phrase of the step it happened in.
void mnuSectionsEdit_Click(const ExplorerState& state);

// Double click or Enter on the file list's selected item: below the top tree level the item
// is edited; at the top level, where the list shows projects, the tree's node expands and
// its child of the item's key is selected and clicked.
void lvDetails_DblClick(ExplorerState& state, MainWindowView& view);
// The pop-up item "Edit": a double click on the current view's list (a single view's lists
// hold files only, so there it edits).
void mnuSectionsRightOpen_Click(ExplorerState& state, MainWindowView& view);

// Edit Log File: the project folder ("pulldata" for a job) + project name + ".log" in the
// editor, without view switches and without testing the path first.
void mnuSectionsEditLogFile_Click();

}  // namespace MainWindow
