// Table Properties: the header rows a grid can take and the ranges of the boxes; Insert
// Table: the header rows kept below the rows typed and the checks of OK.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "editor/view/table_properties.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using editor::view::COptTablePage;

// A grid of some rows whose merged blocks end at the rows given.
class FakeGrid : public editor::view::TablePropertyGrid {
public:
    // The row count and the joined rows are independent, so a case can join any rows without the
    // grid checking that they lie inside it.
    FakeGrid(int rows, std::set<int> joinedDown) : rows_(rows), joinedDown_(std::move(joinedDown)) {}
    int GetNumberRows() const override { return rows_; }
    // Follows the joined rows down to the first row that is not joined. With {1} the block of row
    // 1 ends at row 2, and every other row ends at itself. The walk does not stop at rows_, so the
    // last row of a grid must not be listed.
    int GetRowBlockEnd(int row) const override {
        while (joinedDown_.count(row) != 0) ++row;
        return row;
    }

private:
    int rows_;
    std::set<int> joinedDown_;
};

// One press of OK on Table Properties. The header and width are the texts of the boxes, so a case
// can also leave a box empty.
struct HeaderCase {
    const char* name;
    int rows;
    std::set<int> joinedDown;  // rows merged with the row below
    const char* header;
    const char* width;
    bool taken;
    const char* message;  // the start of the box shown, or ""
};

class TablePropertiesTest : public ::testing::TestWithParam<HeaderCase> {
protected:
    testkit::Sandbox box;
};

TEST_P(TablePropertiesTest, HeaderRowsAndWidth) {
    const HeaderCase& c = GetParam();
    FakeGrid grid(c.rows, c.joinedDown);
    COptTablePage page(grid);
    page.OnInitDialog();
    // The answer has to be queued before OnOK, because the box opens inside that call.
    if (*c.message != '\0') box.Ui().AnswerMessage(win::IDOK, c.message);
    EXPECT_EQ(c.taken, page.OnOK(c.header, c.width));
    if (c.taken) {
        // std::atoi gives 0 for an empty text, so the same check covers the empty box that counts
        // as no header rows.
        EXPECT_EQ(std::atoi(c.header), page.headerRows);
    }
}

// Three rows leave room for two header rows, and twenty rows still stop at 8. A count of 2 makes
// rows 0 and 1 headers. Row 1 joined to row 2 then crosses the border and is refused, while row 0
// joined to row 1 stays inside the header and is taken.
const HeaderCase kTablePropertiesCases[] = {
    {"ThreeRowsTakeTwo", 3, {}, "2", "100", true, ""},
    {"ThreeRowsRefuseThree",
     3,
     {},
     "3",
     "100",
     false,
     "You may not specify more than 2 header rows for this table. This table currently has only 3 rows, and at "
     "least one row must not be a header row."},
    {"AnEmptyBoxIsNone", 3, {}, "", "50", true, ""},
    {"AHeaderMergedWithTheRowBelow",
     5,
     {1},
     "2",
     "100",
     false,
     "This table cannot have 2 header rows, because a header row would be merged with a non-header row below it."},
    {"OneHeaderMerged", 5, {0}, "1", "100", false, "This table cannot have 1 header row, because"},
    {"MergedAboveTheLastHeaderRow", 5, {0}, "2", "100", true, ""},
    {"NineOfTwentyIsOutOfRange", 20, {}, "9", "100", false, "Please enter an integer between 0 and 8."},
    {"WidthBelowTen", 20, {}, "1", "9", false, "Please enter an integer between 10 and 100."},
};
// GoogleTest needs the test names to be unique within the suite and free of blanks and
// punctuation, hence the run-together words in the name fields.
INSTANTIATE_TEST_SUITE_P(Cases, TablePropertiesTest, ::testing::ValuesIn(kTablePropertiesCases), testkit::RowName());

TEST(TablePropertiesRanges, SmallGridsLimitTheSpinAndOddIndexesShowTheDefaults) {
    FakeGrid small(3, {});
    COptTablePage page(small);
    // Both indexes are outside what the dialog accepts and must be set before OnInitDialog, which
    // replaces 7 by 3 and -1 by 0.
    page.borders = 7;
    page.borderStyle = -1;
    page.OnInitDialog();
    // Three rows less the one that must stay a body row give 2.
    EXPECT_EQ(2, page.HeaderRowsHigh());
    EXPECT_EQ(3, page.borders);
    EXPECT_EQ(0, page.borderStyle);
    FakeGrid large(12, {});
    COptTablePage wide(large);
    wide.OnInitDialog();
    // Twelve rows would leave 11, but the limit of 8 applies first.
    EXPECT_EQ(8, wide.HeaderRowsHigh());
}

// One press of OK on Insert Table, with the three boxes as typed. An empty message means that no
// box is expected.
struct TablePropertiesInsertCase {
    const char* name;
    const char* columns;
    const char* rows;
    const char* header;
    bool taken;
    const char* message;
};

class InsertTableTest : public ::testing::TestWithParam<TablePropertiesInsertCase> {
protected:
    testkit::Sandbox box;
};

TEST_P(InsertTableTest, OkChecksTheHeaderRowsAndRanges) {
    const TablePropertiesInsertCase& c = GetParam();
    editor::view::CTable dialog;
    dialog.OnInitDialog();
    if (*c.message != '\0') box.Ui().AnswerMessage(win::IDOK, c.message);
    EXPECT_EQ(c.taken, dialog.OnOK(c.columns, c.rows, c.header));
    if (c.taken) {
        EXPECT_EQ(std::atoi(c.columns), dialog.columns);
        EXPECT_EQ(std::atoi(c.rows), dialog.rows);
        EXPECT_EQ(std::atoi(c.header), dialog.headerRows);
    }
}

// Nine header rows of twenty are refused by the limit of 8 although enough body rows would remain.
// Four of four are within that limit but leave no body row.
const TablePropertiesInsertCase kTablePropertiesInsertCases[] = {
    {"FourByFour", "4", "4", "0", true, ""},
    {"NineHeaderRows", "4", "20", "9", false,
     "Quillmark tables may have no more than 8 header rows, and must have more rows than header rows."},
    {"AsManyHeaderRowsAsRows", "4", "4", "4", false, "A table must have at least one row that is not a header row."},
    {"ThirtyOneColumns", "31", "4", "1", false, "Please enter an integer between 1 and 30."},
    {"EmptyHeaderBoxIsNone", "2", "3", "", true, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, InsertTableTest, ::testing::ValuesIn(kTablePropertiesInsertCases), testkit::RowName());

TEST(InsertTableRows, FewRowsKeepTheHeaderRowsBelowThem) {
    editor::view::CTable dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(3, dialog.HeaderRowsHigh()) << "four rows by default";
    EXPECT_EQ(3, dialog.borders) << "shown as Always";
    EXPECT_EQ(0, dialog.borderStyle);
    // Sets a count above the limit directly, so that the next change of rows has something to
    // lower: 3 rows allow 2.
    dialog.headerRows = 5;
    dialog.OnRowsChange("3");
    EXPECT_EQ(2, dialog.headerRows);
    EXPECT_EQ(2, dialog.HeaderRowsHigh());
    // A large row count does not raise the limit again, so both values stay at the 2 reached with
    // three rows.
    dialog.OnRowsChange("12");
    EXPECT_EQ(2, dialog.headerRows) << "more than 9 rows change nothing";
    EXPECT_EQ(2, dialog.HeaderRowsHigh());
    // An empty rows box leaves no room for header rows, so the limit falls to 0 and not to a
    // negative number.
    dialog.OnRowsChange("");
    EXPECT_EQ(0, dialog.HeaderRowsHigh());
}

}  // namespace
