/*
 * Everything these helpers remember about a list is kept on the widget itself as dynamic
 * properties, so the functions hold no state between calls. GetColumns builds the columns and tags
 * the list with its view, and SaveColumns later uses that tag to know where the layout belongs. A
 * header click goes through SetLVSortOrder, which reads the stored sort state, changes it and
 * applies it again.
 */
#include "explorer/common/forms/Lib_ListView.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_ListDates.h"
#include "platform/qt/qt_text.h"

namespace Lib {
namespace {

using DebugTrace::TraceScope;

constexpr const char* kTag = "Tag";
constexpr const char* kSorted = "Sorted";
constexpr const char* kSortKey = "SortKey";
constexpr const char* kSortOrder = "SortOrder";

std::string HeaderText(const QTreeWidget& lv, int column) { return ui::fromQt(lv.headerItem()->text(column)); }

// Passes each top-level row's text in the column through the given function; child items are not
// touched.
void RewriteColumn(QTreeWidget& lv, int column, std::string (*form)(const std::string&)) {
    for (int i = 0; i < lv.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lv.topLevelItem(i);
        item->setText(column, ui::toQt(form(ui::fromQt(item->text(column)))));
    }
}

// Key and order are stored even when sorting is switched off, so a later click on the same column
// can still reverse the order.
void StoreSortState(QTreeWidget& lv, const ListViewSort& sort) {
    lv.setProperty(kSorted, sort.sorted);
    lv.setProperty(kSortKey, sort.key);
    lv.setProperty(kSortOrder, sort.descending ? 1 : 0);
    lv.setSortingEnabled(sort.sorted);
    if (sort.sorted) lv.sortByColumn(sort.key, sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace

int AddColumn(QTreeWidget& lv, const std::string& header) {
    const int n = lv.columnCount();
    lv.setColumnCount(n + 1);
    lv.headerItem()->setText(n, ui::toQt(header));
    return n;
}

std::string ListViewTag(const QTreeWidget& lv) { return ui::fromQt(lv.property(kTag).toString()); }

void SetListViewTag(QTreeWidget& lv, const std::string& tag) { lv.setProperty(kTag, ui::toQt(tag)); }

// Properties that were never set read as false, 0 and ascending, the same as the defaults of
// ListViewSort.
ListViewSort SortState(const QTreeWidget& lv) {
    return {lv.property(kSorted).toBool(), lv.property(kSortKey).toInt(), lv.property(kSortOrder).toInt() == 1};
}

void SetFullRowSelect(QTreeWidget& lv) {
    TraceScope trace(3, "Lib:SetFullRowSelect");
    DebugTrace::TraceMsg(3, "lv.Name = " + ui::fromQt(lv.objectName()), DebugTrace::DATA);
    lv.setSelectionBehavior(QAbstractItemView::SelectRows);
    lv.setAllColumnsShowFocus(true);
}

// Compares the first column only, with case, and takes the first of several equal items.
bool SetListViewItem(QTreeWidget& lv, const std::string& text) {
    TraceScope trace(3, "Lib:SetListViewItem");
    if (text.empty()) return false;
    const QString wanted = ui::toQt(text);
    for (int i = 0; i < lv.topLevelItemCount(); ++i) {
        if (lv.topLevelItem(i)->text(0) != wanted) continue;
        lv.setCurrentItem(lv.topLevelItem(i));
        return true;
    }
    return false;
}

// On a list without stored state the key reads as 0, so a first click on column 0 sorts
// descending, while one on column 2 sorts ascending.
void SetLVSortOrder(QTreeWidget& lv, int column) {
    TraceScope trace(3, "Lib:SetLVSortOrder");
    // Repainting waits until the list is sorted and its texts are final.
    const bool updates = lv.updatesEnabled();
    lv.setUpdatesEnabled(false);
    ListViewSort sort = SortState(lv);
    const bool dates = IsDateColumn(HeaderText(lv, column));
    // The list compares texts, so dates are first rewritten in a form meant for sorting and turned
    // into the display form once the rows are in place.
    if (dates) RewriteColumn(lv, column, &DateSortForm);
    if (column == sort.key) sort.descending = !sort.descending;
    else sort.key = column;
    sort.sorted = true;
    StoreSortState(lv, sort);
    if (dates) {
        // Automatic sorting must be off before the display texts go in, or the list would sort
        // itself again by those texts while the rows are being rewritten.
        sort.sorted = false;
        StoreSortState(lv, sort);
        RewriteColumn(lv, column, &DateSortedForm);
    }
    // Puts back the earlier setting instead of true, so a caller that had already stopped
    // repainting keeps it stopped.
    lv.setUpdatesEnabled(updates);
}

bool GetColumns(QTreeWidget& lv, const std::string& view, const std::string& layout) {
    TraceScope trace(3, "Lib:GetColumns");
    lv.setColumnCount(0);
    // Every column keeps the width of its layout; none stretches to fill the list.
    lv.header()->setStretchLastSection(false);
    const ColumnLayout columns = ParseColumnLayout(layout.empty() ? StoredLayout(view) : layout);
    for (const LayoutColumn& column : columns) {
        lv.setColumnWidth(AddColumn(lv, column.header), column.width);
    }
    SetListViewTag(lv, view);
    return lv.columnCount() > 0;
}

void SaveColumns(QTreeWidget& lv) {
    TraceScope trace(3, "Lib:SaveColumns");
    const std::string tag = ListViewTag(lv);
    // isHidden asks about the list itself: a list that is off screen merely because its window is
    // not shown is still saved.
    if (tag.empty() || lv.isHidden()) return;
    ColumnLayout columns;
    for (int i = 0; i < lv.columnCount(); ++i) columns.push_back({HeaderText(lv, i), lv.columnWidth(i)});
    StoreLayout(tag, JoinColumnLayout(columns));
}

}  // namespace Lib
