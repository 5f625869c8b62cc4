#pragma once
// List-view helpers of the Lib module on the explorer's list views (report-style
// QTreeWidgets): full-row selection, selecting an item by its text, sorting by a clicked
// column (date columns by date), and building and saving the columns from and to the
// view's column layout. A list view's Tag (the name of the view it shows) and its sort
// state (Sorted, SortKey, SortOrder) are properties of the widget, as VB's list view has.
#include <string>

class QTreeWidget;

namespace Lib {

std::string ListViewTag(const QTreeWidget& lv);
void SetListViewTag(QTreeWidget& lv, const std::string& tag);

// The sort state: whether the list keeps itself sorted, by which column, in which order.
struct ListViewSort {
    bool sorted = false;
    int key = 0;
    bool descending = false;
    bool operator==(const ListViewSort&) const = default;
};
ListViewSort SortState(const QTreeWidget& lv);

void SetFullRowSelect(QTreeWidget& lv);

// Selects the first item whose text is exactly the text; false for an empty text or none.
bool SetListViewItem(QTreeWidget& lv, const std::string& text);

// A click on the column's header: the same column again reverses the order, another one
// becomes the sort column with the order kept. A date column sorts by date and leaves the
// list unsorted afterwards, its texts in the form "mm/dd/yy hh:mm AM".
void SetLVSortOrder(QTreeWidget& lv, int column);

// Adds a column with that header at the right end; its index.
int AddColumn(QTreeWidget& lv, const std::string& header);

// Replaces the columns by those of the layout (empty: the view's stored layout) and tags
// the list with the view's name; true when the list has a column afterwards.
bool GetColumns(QTreeWidget& lv, const std::string& view, const std::string& layout);

// Stores the columns as the layout of the view named by the tag, when the list view has
// a tag and is not hidden.
void SaveColumns(QTreeWidget& lv);

}  // namespace Lib
