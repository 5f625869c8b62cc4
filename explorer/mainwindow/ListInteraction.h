#pragma once
// What the file list does with the mouse and the keyboard: a click that makes a listed
// project current or starts editing a name, a document renamed in place, Enter, the paste
// and Delete keys, and whether a press may start dragging sections to the tree.
#include <cstdint>
#include <string>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// A click: a pending in-place rename starts; otherwise a project clicked in a list of
// projects becomes current, and the menus and status bar follow.
void lvDetails_Click(ExplorerState& state, MainWindowView& view);

// The in-place edit of the selected document's name ended with newString. Renames the file
// (and the job's cover page entry naming it); cancel tells the list to keep the old text,
// which newString then holds again.
void lvDetails_AfterLabelEdit(ExplorerState& state, MainWindowView& view, bool& cancel, std::string& newString);

// A key typed: Enter (13) opens as a double click does, Ctrl+V (22) pastes the files on the
// clipboard into the project.
void lvDetails_KeyPress(ExplorerState& state, MainWindowView& view, std::int16_t keyAscii);

// A key released: the navigation keys (33 to 40) update the menus, Delete (46) without
// Shift deletes the current project while the list shows projects, F1 and the trace key.
void lvDetails_KeyUp(ExplorerState& state, MainWindowView& view, std::int16_t keyCode, std::int16_t shift);

// A left press may start dragging: the setting allows it, the list shows sections and its
// selected item is selected.
bool lvDetails_DragReady(const ExplorerState& state);

// A click on a column header sorts the list by that column, as the list control does: a
// second click on the sort column reverses the order; a date column is sorted once by its
// year/month/day hour:minute key and leaves the list unsorted for rows added later.
void SortByColumn(ExplorerList& list, int column);
// Rows put in again (a refill) take the list's sort order while it is sorted.
void KeepSorted(ExplorerList& list);

}  // namespace MainWindow
