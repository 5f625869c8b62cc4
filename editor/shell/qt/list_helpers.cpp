/*
 * Sets up two-column lists, fills them with rows and searches trees by label, all on QTreeWidget.
 * A null widget is answered with false, null or no effect. FindTreeItem goes depth first, calling
 * itself for children and using NextSibling along a level.
 */
#include "editor/shell/qt/list_helpers.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "platform/qt/qt_text.h"

namespace editor::shell {

namespace {

QString Text(const char* text) { return text != nullptr ? ui::toQt(text) : QString(); }

// The item after this one among its siblings.
QTreeWidgetItem* NextSibling(QTreeWidget* tree, QTreeWidgetItem* item) {
    QTreeWidgetItem* parent = item->parent();
    const int at = parent != nullptr ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    // Both calls return null past the last item, which ends the loop in FindTreeItem.
    return parent != nullptr ? parent->child(at + 1) : tree->topLevelItem(at + 1);
}

}  // namespace

void SetupListCtrl(QTreeWidget* list) {
    if (list == nullptr) return;
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
}

bool IsValidColumnPercent(int percent) { return percent >= 1 && percent <= 95; }

bool SetListColumns(QTreeWidget* list, const char* first, const char* second, int percent) {
    if (list == nullptr) return false;
    const int width = list->viewport()->width();
    // Settles the percentage first: 0 and 96 become 30, and so does a negative one on a list with
    // fewer than two columns. A negative one on two columns stays negative, to keep their widths.
    if ((percent < 0 && list->columnCount() < 2) || (percent >= 0 && !IsValidColumnPercent(percent))) percent = 30;
    int kept[2] = {0, 0};
    if (percent < 0) {
        // Read before the columns are set up again below. A width of 0 is nothing to keep, so the
        // default share applies.
        kept[0] = list->columnWidth(0);
        kept[1] = list->columnWidth(1);
        if (kept[0] <= 0 || kept[1] <= 0) percent = 30;
    }
    list->setColumnCount(2);
    list->setHeaderLabels({Text(first), Text(second)});
    list->header()->setDefaultAlignment(Qt::AlignLeft);
    // A report list's columns keep the widths given, the last one not filling the rest.
    list->header()->setStretchLastSection(false);
    // Lets a small share stand: 1 percent of a width of 214 is 2 pixels, which a style's own
    // minimum could widen.
    list->header()->setMinimumSectionSize(1);
    int widths[2] = {kept[0], kept[1]};
    if (percent >= 0) {
        // At 30 percent of a width of 535 the columns get 30 * 535 / 107 = 150 and 70 * 535 / 107
        // = 350, which leaves 35 pixels free.
        widths[0] = width > 0 ? percent * width / 107 : 150;
        widths[1] = width > 0 ? (100 - percent) * width / 107 : 150;
    }
    list->setColumnWidth(0, widths[0]);
    list->setColumnWidth(1, widths[1]);
    return true;
}

bool InsertListRow(QTreeWidget* list, const char* text, const char* second, int image, int param) {
    if (list == nullptr) return false;
    // Made with the list as parent, the item is appended at the end and owned by the list.
    auto* item = new QTreeWidgetItem(list, QStringList{Text(text), Text(second)});
    if (image >= 0) item->setData(0, kListImageRole, image);
    if (param >= 0) item->setData(0, kListParamRole, param);
    return true;
}

QTreeWidgetItem* FindTreeItem(QTreeWidget* tree, const std::string& label, QTreeWidgetItem* start) {
    if (tree == nullptr) return nullptr;
    const QString wanted = ui::toQt(label);
    for (QTreeWidgetItem* item = start != nullptr ? start : tree->topLevelItem(0); item != nullptr;
         item = NextSibling(tree, item)) {
        if (item->text(0) == wanted) return item;
        // The count must be tested: a null start means the top of the tree, so recursing for an
        // item without children would begin the search again without end.
        if (item->childCount() > 0) {
            if (QTreeWidgetItem* found = FindTreeItem(tree, label, item->child(0))) return found;
        }
    }
    return nullptr;
}

}  // namespace editor::shell
