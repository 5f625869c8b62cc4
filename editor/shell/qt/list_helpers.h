#pragma once
// The helpers the editor's dialogs use on their lists and trees: a two-column report list
// with full-row selection, its columns by a percentage, rows with a second column, and the
// search of a tree for an item's label. Lists and trees are QTreeWidget; the list-view
// style bits of the callers have no Qt meaning and are not taken.
#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace editor::shell {

// The item data roles of a row's image number and parameter.
constexpr int kListImageRole = 0x0100;
constexpr int kListParamRole = 0x0101;

// A report list: no tree decoration, one row selected at a time, the whole row shown
// selected and the selection kept when the list loses the focus.
void SetupListCtrl(QTreeWidget* list);

// Whether 1 to 95 percent can be a first column's share.
bool IsValidColumnPercent(int percent);

// Replaces the columns by two with the titles: the first percent/107 of the list's width
// and the second the rest of 100/107 (150 each when the width is not known). A percentage
// outside 1 to 95 is 30; a negative one keeps the widths of the first two columns when
// there are two with widths. False without a list.
bool SetListColumns(QTreeWidget* list, const char* first, const char* second, int percent);

// Appends a row with its texts (empty for null), the image and parameter when 0 or more.
bool InsertListRow(QTreeWidget* list, const char* text, const char* second, int image, int param);

// The first item whose label is exactly the text, searched through the sibling chain of
// the start (the first top-level item without one) and each item's children before its
// next sibling; null when none.
QTreeWidgetItem* FindTreeItem(QTreeWidget* tree, const std::string& label, QTreeWidgetItem* start = nullptr);

}  // namespace editor::shell
