/*
 * Checks what the grid settles in its constructor: header rows, lines, colours, kind, scale and
 * tag format table. One parameterised test runs over rows of record values and flags with the
 * results wanted; the other makes several grids on one cache and compares the addresses of their
 * tables. CreateWindows is not called, since construction alone decides all of this.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/grid/print_grid.h"
#include "testkit/sandbox.h"

namespace {

using qmgrid::QMPrintGrid;

// The label becomes part of the test's name, so it must be letters and digits without spaces.
struct RecordRow {
    const char* label;
    uint32_t flags;
    int headerRows, borders, style;
    int wantHeaderRows, wantBorders, wantStyle;
};

class GridPrintGrid : public ::testing::TestWithParam<RecordRow> {
protected:
    testkit::Sandbox sandbox_;
    qmgrid::TagFormatCache cache_;
};

TEST_P(GridPrintGrid, TheRecordAndTheFormatFlagsSetTheLines) {
    const RecordRow& row = GetParam();
    GridTableState record{};
    record.headerRows = row.headerRows;
    record.borders = row.borders;
    record.borderStyle = row.style;
    QMPrintGrid grid(cache_, 1, 0, row.flags, &record);
    EXPECT_EQ(row.wantHeaderRows, grid.HeaderRows());
    EXPECT_EQ(row.wantBorders, grid.Borders());
    EXPECT_EQ(row.wantStyle, grid.BorderStyle());
    EXPECT_EQ((row.flags & qmgrid::kBlackAndWhite) == 0, grid.CellType().ColoursOn());
}

// OutOfRange shows the fallbacks: 12, 7 and 5 become 0, 3 and 0. NoLines keeps its style of 2
// because only the borders are cleared.
INSTANTIATE_TEST_SUITE_P(Rows, GridPrintGrid,
                         ::testing::Values(RecordRow{"OutOfRange", 0, 12, 7, 5, 0, 3, 0},
                                           RecordRow{"AsGiven", 0, 2, 2, 1, 2, 2, 1},
                                           RecordRow{"NoLines", 0x20000000, 1, 3, 2, 1, 0, 2},
                                           RecordRow{"ThinLines", 0x40000000, 1, 1, 2, 1, 3, 0},
                                           RecordRow{"BlackAndWhite", 0x100000, 1, 3, 0, 1, 3, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(GridPrintGridKinds, EachKindOptionsAndScaleHasItsOwnTable) {
    testkit::Sandbox sandbox;
    qmgrid::TagFormatCache cache;
    tagformat::TagFormatTable kinds;
    // The stack only points at this format, so the table holding it is declared before the grids
    // and outlives them.
    tagformat::TagFormat& doc = kinds.formats[kinds.count++];
    tagformat::SetTagKindFlags("DOC", "", doc, 0);
    tagformat::FormatStack stack;
    stack.Push("DOC", &doc);
    GridTableState section{};
    GridTableState document{};
    document.stack = &stack;
    QMPrintGrid first(cache, 1, 0, 0, &section);
    QMPrintGrid second(cache, 1, 0, 0, &document);
    QMPrintGrid file(cache, 1, 0, 0, nullptr);
    EXPECT_EQ("SEC", first.Kind());
    EXPECT_EQ("DOC", second.Kind());
    EXPECT_EQ(1.21, second.Scale());
    EXPECT_EQ(1.8, file.Scale());
    EXPECT_NE(&first.Formats(), &second.Formats()) << "a DOC table after a SEC one reads DOCUMENT.INI";
    EXPECT_NE(&first.Formats(), &file.Formats()) << "another scale, another table";
    // The same file, options and scale as the first grid give the same table, although other grids
    // have made theirs current since.
    QMPrintGrid again(cache, 1, 0, 0, &section);
    EXPECT_EQ(&first.Formats(), &again.Formats());
}

}  // namespace
