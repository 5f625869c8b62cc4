// The list and tree helpers of the editor's dialogs on an offscreen QTreeWidget.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "editor/shell/qt/list_helpers.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::shell;

// Runs the dialogs' list and tree helpers on real widgets and checks the widths, texts, roles and
// search order they leave. Each row pairs a percentage with the two column widths expected in a
// viewport 214 wide. The widths add up to 200: 95 gives 190 and 10, while 0, 96 and a negative
// value on a fresh list fall back to 60 and 140.
struct ColumnRow {
    const char* name;
    int percent;
    int first;
    int second;
};

class EditorShellListColumns : public ::testing::TestWithParam<ColumnRow> {};

TEST_P(EditorShellListColumns, SplitTheWidthByThePercentage) {
    QTreeWidget list;
    // The frame is added on both sides so that the viewport, from which the widths are worked out,
    // is exactly 214.
    list.resize(214 + list.frameWidth() * 2, 100);
    list.show();
    ASSERT_EQ(214, list.viewport()->width());
    ASSERT_TRUE(SetListColumns(&list, "Name", nullptr, GetParam().percent));
    EXPECT_EQ(2, list.columnCount());
    EXPECT_EQ(QStringLiteral("Name"), list.headerItem()->text(0));
    EXPECT_EQ(QString(), list.headerItem()->text(1));
    EXPECT_EQ(GetParam().first, list.columnWidth(0));
    EXPECT_EQ(GetParam().second, list.columnWidth(1));
}

INSTANTIATE_TEST_SUITE_P(Rows, EditorShellListColumns,
                         ::testing::Values(ColumnRow{"Half", 50, 100, 100}, ColumnRow{"Zero", 0, 60, 140},
                                           ColumnRow{"NinetySix", 96, 60, 140}, ColumnRow{"NinetyFive", 95, 190, 10},
                                           ColumnRow{"NegativeWithoutColumns", -1, 60, 140}),
                         testkit::RowName());

TEST(EditorShellListHelpers, ANegativePercentageKeepsTheWidthsOfTwoColumns) {
    QTreeWidget list;
    list.setColumnCount(2);
    list.setColumnWidth(0, 77);
    list.setColumnWidth(1, 33);
    // Two columns already exist here, so -1 leaves 77 and 33 alone; the same -1 on a fresh list
    // gives 60 and 140.
    ASSERT_TRUE(SetListColumns(&list, "A", "B", -1));
    EXPECT_EQ(77, list.columnWidth(0));
    EXPECT_EQ(33, list.columnWidth(1));
    EXPECT_EQ(QStringLiteral("B"), list.headerItem()->text(1));
    EXPECT_FALSE(SetListColumns(nullptr, "A", "B", 50));
}

TEST(EditorShellListHelpers, RowsCarryTheirTextsImageAndParameter) {
    QTreeWidget list;
    SetupListCtrl(&list);
    EXPECT_EQ(QAbstractItemView::SingleSelection, list.selectionMode());
    EXPECT_EQ(QAbstractItemView::SelectRows, list.selectionBehavior());
    SetListColumns(&list, "Name", "Path", 40);
    ASSERT_TRUE(InsertListRow(&list, "Master", "C:\\m.ref", 3, 17));
    // Null texts become empty cells, and a parameter of -1 leaves the role unset, so a reader can
    // tell "no parameter" from 0.
    ASSERT_TRUE(InsertListRow(&list, nullptr, nullptr, -1, -1));
    ASSERT_EQ(2, list.topLevelItemCount());
    EXPECT_EQ(QStringLiteral("C:\\m.ref"), list.topLevelItem(0)->text(1));
    EXPECT_EQ(3, list.topLevelItem(0)->data(0, kListImageRole).toInt());
    EXPECT_EQ(17, list.topLevelItem(0)->data(0, kListParamRole).toInt());
    EXPECT_EQ(QString(), list.topLevelItem(1)->text(0));
    EXPECT_FALSE(list.topLevelItem(1)->data(0, kListParamRole).isValid());
}

TEST(EditorShellListHelpers, TheTreeSearchGoesIntoChildrenBeforeTheNextSibling) {
    QTreeWidget tree;
    auto* masters = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Masters")});
    auto* deep = new QTreeWidgetItem(masters, QStringList{QStringLiteral("Concrete")});
    auto* second = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Concrete")});
    EXPECT_EQ(deep, FindTreeItem(&tree, "Concrete"));
    // The search includes the item it starts from; otherwise this call would find nothing, as no
    // match follows.
    EXPECT_EQ(second, FindTreeItem(&tree, "Concrete", second));
    EXPECT_EQ(nullptr, FindTreeItem(&tree, "concrete"));
    QTreeWidget empty;
    EXPECT_EQ(nullptr, FindTreeItem(&empty, "Masters"));
}

}  // namespace
