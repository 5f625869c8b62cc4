// Column layouts: a list view's columns built from the stored text form and saved back
// to it through the settings store.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/forms/Lib_ListView.h"
#include "explorer/common/tests/forms_fixture.h"
#include "platform/qt/qt_text.h"
#include "testkit/row_name.h"

namespace {

// Given as the default when reading, so a view that was never stored can be told from one stored
// with an empty layout.
constexpr const char* kMissing = "<none>";

std::string Stored(const std::string& view) { return Tools::QMGetSetting("Quillmark", "Columns", view, kMissing); }

// Reads headers and widths back from the widget itself, so the tests compare what the list shows
// and not what was parsed.
Lib::ColumnLayout ColumnsOf(const QTreeWidget& lv) {
    Lib::ColumnLayout columns;
    for (int i = 0; i < lv.columnCount(); ++i)
        columns.push_back({ui::fromQt(lv.headerItem()->text(i)), lv.columnWidth(i)});
    return columns;
}

// One call of GetColumns: what the store holds before, the layout passed in, the columns expected,
// and the stored text afterwards. An empty explicitLayout lets the stored or built-in layout
// decide; empty columns mean that the call must return false.
struct LayoutRow {
    const char* name;
    const char* view;
    const char* stored;  // nullptr: no stored layout
    const char* explicitLayout;
    Lib::ColumnLayout columns;
    const char* storedAfter;
};

class GetColumnsTable : public formstest::FormsTest, public ::testing::WithParamInterface<LayoutRow> {};

TEST_P(GetColumnsTable, BuildsTheColumns) {
    const LayoutRow& row = GetParam();
    if (row.stored != nullptr) Tools::QMSaveSetting("Quillmark", "Columns", row.view, row.stored);
    QTreeWidget lv;
    // The list starts with other headers, so the test also shows that they are replaced, even by
    // no columns at all for an unknown view.
    lv.setHeaderLabels({"old", "columns"});
    EXPECT_EQ(Lib::GetColumns(lv, row.view, row.explicitLayout), !row.columns.empty());
    EXPECT_EQ(ColumnsOf(lv), row.columns);
    EXPECT_EQ(Lib::ListViewTag(lv), row.view);
    EXPECT_EQ(Stored(row.view), row.storedAfter);
}

const char* const kJobs = "Name,130,Job Title,350,Lead Specifier,150,Date Created,100,Path to Project,170";

// A built-in layout is written to the store when the stored one is missing or empty; an explicit
// one is not. Text that was already stored stays as it is, even where it parses oddly:
// "Name,abc,Title, 40px,Type,99.6" gives widths 0, 40 and 100 but is not rewritten, and a last
// header without a width gives no column.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GetColumnsTable,
    ::testing::Values(
        LayoutRow{"BuiltInLayoutIsStored",
                  "Jobs",
                  nullptr,
                  "",
                  {{"Name", 130},
                   {"Job Title", 350},
                   {"Lead Specifier", 150},
                   {"Date Created", 100},
                   {"Path to Project", 170}},
                  kJobs},
        LayoutRow{"EmptyStoredLayoutTakesTheBuiltIn",
                  "Sections",
                  "",
                  "",
                  {{"Name", 100}, {"Title", 300}, {"Date Modified", 100}},
                  "Name,100,Title,300,Date Modified,100"},
        LayoutRow{"TrailingHeaderWithoutWidth", "Sections", "Name,130,Title", "", {{"Name", 130}}, "Name,130,Title"},
        LayoutRow{"HeaderLosesItsBlanks",
                  "Files",
                  "Name,130, Title,90",
                  "",
                  {{"Name", 130}, {"Title", 90}},
                  "Name,130, Title,90"},
        LayoutRow{"WidthReadAsANumber",
                  "Files",
                  "Name,abc,Title, 40px,Type,99.6",
                  "",
                  {{"Name", 0}, {"Title", 40}, {"Type", 100}},
                  "Name,abc,Title, 40px,Type,99.6"},
        LayoutRow{"ExplicitLayoutIsNotStored",
                  "Masters",
                  nullptr,
                  "Name,60,Version,45",
                  {{"Name", 60}, {"Version", 45}},
                  kMissing},
        LayoutRow{"UnknownViewStoresAnEmptyLayout", "Reports", nullptr, "", {}, ""}),
    testkit::RowName());

// The explicit layout tags the list as "Sections" without storing anything, so whatever the store
// holds afterwards came from SaveColumns. The list is shown because a hidden one is not saved, and
// the widths are then changed to differ from the layout.
class SaveColumns : public formstest::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        lv.show();
        Lib::GetColumns(lv, "Sections", "Name,100,Title,300");
        lv.setColumnWidth(0, 130);
        lv.setColumnWidth(1, 250);
    }
    QTreeWidget lv;
};

TEST_F(SaveColumns, StoresTheCurrentWidthsInTheTextForm) {
    Lib::SaveColumns(lv);
    EXPECT_EQ(Stored("Sections"), "Name,130,Title,250");
}

TEST_F(SaveColumns, SavedLayoutRestoresTheSameColumns) {
    Lib::SaveColumns(lv);
    // The empty explicit layout makes this list read the store. The built-in "Sections" layout has
    // three columns, so falling back to it would fail the comparison.
    QTreeWidget restored;
    Lib::GetColumns(restored, "Sections", "");
    EXPECT_EQ(ColumnsOf(restored), ColumnsOf(lv));
}

// Each condition is tried alone: first hidden but tagged, then shown again with an empty tag.
// Neither save may reach the store.
TEST_F(SaveColumns, HiddenOrUntaggedListStoresNothing) {
    lv.hide();
    Lib::SaveColumns(lv);
    lv.show();
    Lib::SetListViewTag(lv, "");
    Lib::SaveColumns(lv);
    EXPECT_EQ(Stored("Sections"), kMissing);
}

// The text functions work without a widget or the store. A view can have a built-in layout and
// still offer no columns, as "Processed Files" does.
TEST(ColumnLayoutText, JoinsPairsWithCommas) {
    EXPECT_EQ(Lib::JoinColumnLayout({{"Name", 130}, {"Title", 250}}), "Name,130,Title,250");
    EXPECT_EQ(Lib::JoinColumnLayout({}), "");
    EXPECT_EQ(Lib::OfferedColumns("Word Files"), (std::vector<std::string>{"Title", "Date Modified", "Type"}));
    EXPECT_EQ(Lib::OfferedColumns("Processed Files"), std::vector<std::string>{});
    EXPECT_EQ(Lib::BuiltInLayout("Processed Files"), "Name,120,Title,250,Date Modified,100");
}

// 1e400 and -9e99 are far outside the range of a width, and 3000000000 is above the 32-bit limit
// of 2147483647; all three become 0. An exponent alone is no obstacle: 2.5e2 gives 250.
TEST(ColumnLayoutText, WidthBeyondAnyNumberReadsAsZero) {
    EXPECT_EQ(Lib::ParseColumnLayout("Name,1e400,Title,-9e99,Type,3000000000,Date,2.5e2"),
              (Lib::ColumnLayout{{"Name", 0}, {"Title", 0}, {"Type", 0}, {"Date", 250}}));
}

}  // namespace
