/*
 * Exercises GridModel through its public calls: how a cell is put together from its own values and
 * the defaults, and how cells, sizes, joins and column defaults follow when rows, columns or
 * sheets change. Calls take the column before the row, both counted from zero. A position or size
 * outside the grid is expected to give kGridError, which the cases check along with the state
 * afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tables/grid_model.h"

namespace {

using tables::CellRange;
using tables::GridCell;
using tables::GridModel;
using tables::kGridError;
using tables::kGridSuccess;

GridModel MakeGrid(int cols, int rows) {
    GridModel grid;
    grid.SetNumberCols(cols);
    grid.SetNumberRows(rows);
    return grid;
}

TEST(TablesGridModel, CellsTakeTheirColumnDefaultUnderWhatTheySet) {
    GridModel grid = MakeGrid(2, 2);
    GridCell defaults;
    defaults.SetTextColour(0x112233);
    defaults.SetAlignment(tables::kAlignLeft);
    grid.SetGridDefault(defaults);
    GridCell column;
    column.SetAlignment(tables::kAlignCenter);
    grid.SetColDefault(1, column);
    grid.QuickSetText(1, 0, "x");

    GridCell cell;
    // GetCell puts the column default under the cell's own values and leaves the grid default out.
    // EffectiveCell adds the grid default beneath both, so the colour appears there while the
    // centred column still overrides the left alignment.
    ASSERT_EQ(kGridSuccess, grid.GetCell(1, 0, cell));
    EXPECT_EQ(tables::kAlignCenter, cell.alignment);
    EXPECT_FALSE(cell.Has(tables::kCellTextColour)) << "the grid default is not the cell's own";
    EXPECT_EQ("x", cell.text);
    const GridCell drawn = grid.EffectiveCell(1, 0);
    EXPECT_EQ(0x112233u, drawn.textColour);
    EXPECT_EQ(tables::kAlignCenter, drawn.alignment);
    // With two columns the last valid index is 1, and a negative row is refused as well.
    EXPECT_EQ(kGridError, grid.GetCell(2, 0, cell));
    EXPECT_EQ(kGridError, grid.SetCell(0, -1, cell));
}

// Columns 1 and 3 of five carry defaults (centred, right-aligned); each change of the
// columns leaves them on the columns given, as alignments of every column's default.
struct ColumnChange {
    // A plain function pointer is enough for the change, because the lambdas given below capture
    // nothing.
    const char* label;
    void (*change)(GridModel&);
    std::vector<int> alignments;
};
// GoogleTest finds this by argument-dependent lookup and prints the label for a parameter instead
// of its bytes.
void PrintTo(const ColumnChange& c, std::ostream* os) { *os << c.label; }

class ColumnDefaults : public ::testing::TestWithParam<ColumnChange> {};

TEST_P(ColumnDefaults, MoveWithTheirColumns) {
    GridModel grid = MakeGrid(5, 1);
    GridCell centred, right;
    centred.SetAlignment(tables::kAlignCenter);
    right.SetAlignment(tables::kAlignRight);
    grid.SetColDefault(1, centred);
    grid.SetColDefault(3, right);
    GetParam().change(grid);
    std::vector<int> alignments;
    // The loop runs to the column count after the change, so comparing the vectors also checks how
    // many columns are left. A column without a default reads as alignment 0.
    for (int col = 0; col < grid.GetNumberCols(); ++col) {
        GridCell cell;
        EXPECT_EQ(kGridSuccess, grid.GetColDefault(col, cell));
        alignments.push_back(cell.alignment);
    }
    EXPECT_EQ(GetParam().alignments, alignments);
}

constexpr int C = tables::kAlignCenter;
constexpr int R = tables::kAlignRight;
// The target of MoveCol is the final index: taking column 1 out of {0, C, 0, R, 0} leaves {0, 0,
// R, 0}, and putting it back at 3 gives {0, 0, R, C, 0}. Shrinking to two columns discards the
// default of column 3, and growing again does not bring it back.
INSTANTIATE_TEST_SUITE_P(
    Changes, ColumnDefaults,
    ::testing::Values(ColumnChange{"None", [](GridModel&) {}, {0, C, 0, R, 0}},
                      ColumnChange{"InsertBetween", [](GridModel& g) { g.InsertCol(2); }, {0, C, 0, 0, R, 0}},
                      ColumnChange{"DeleteOne", [](GridModel& g) { g.DeleteCol(1); }, {0, 0, R, 0}},
                      ColumnChange{"DeleteBetween", [](GridModel& g) { g.DeleteCol(2); }, {0, C, R, 0}},
                      ColumnChange{"MoveRight", [](GridModel& g) { g.MoveCol(1, 3); }, {0, 0, R, C, 0}},
                      ColumnChange{"MoveLeft", [](GridModel& g) { g.MoveCol(3, 0); }, {R, 0, C, 0, 0}},
                      ColumnChange{"ShrinkAndGrow",
                                   [](GridModel& g) {
                                       g.SetNumberCols(2);
                                       g.SetNumberCols(5);
                                   },
                                   {0, C, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ColumnChange>& info) { return std::string(info.param.label); });

TEST(TablesGridModel, SizesFallBackOnTheDefaults) {
    GridModel grid = MakeGrid(2, 2);
    grid.SetDefColWidth(64);
    // A width of 0 is a size of its own and does not mean "unset", so column 1 reads 0 while
    // column 0 falls back on 64.
    grid.SetColWidth(1, 0);
    EXPECT_EQ(64, grid.GetColWidth(0));
    EXPECT_EQ(0, grid.GetColWidth(1));
    EXPECT_EQ(kGridError, grid.SetRowHeight(2, 5));
    EXPECT_EQ(kGridError, grid.SetNumberCols(GridModel::kMaxCols + 1));
    EXPECT_EQ(kGridError, grid.SetNumberRows(-1));
}

TEST(TablesGridModel, JoinsStayInsideTheGridAndDoNotOverlap) {
    GridModel grid = MakeGrid(4, 4);
    // The corners may come in either order; the stored range runs from the smaller column and row
    // to the larger.
    EXPECT_EQ(kGridSuccess, grid.JoinCells(2, 1, 1, 0));
    CellRange range;
    ASSERT_EQ(kGridSuccess, grid.GetJoinRange(2, 0, range));
    EXPECT_EQ(1, range.startCol);
    EXPECT_EQ(0, range.startRow);
    EXPECT_EQ(2, range.endCol);
    EXPECT_EQ(1, range.endRow);
    // The range 2,1 to 3,3 shares the cell at column 2, row 1 with the join above.
    EXPECT_EQ(kGridError, grid.JoinCells(2, 1, 3, 3)) << "overlaps";
    EXPECT_EQ(kGridError, grid.JoinCells(3, 3, 4, 3)) << "leaves the grid";
    EXPECT_TRUE(grid.IsJoinedCell(1, 1));
    EXPECT_FALSE(grid.IsJoinedCell(0, 0));
    // A cell inside the range is enough to name the join: 1,1 is not its start, which is 1,0. The
    // second call finds nothing left to undo.
    EXPECT_EQ(kGridSuccess, grid.UnJoinCells(1, 1));
    EXPECT_EQ(kGridError, grid.UnJoinCells(1, 1));
    // This join covers rows 2 and 3, so cutting the table to three rows removes it whole instead
    // of shortening it.
    grid.JoinCells(0, 2, 3, 3);
    grid.SetNumberRows(3);
    EXPECT_TRUE(grid.Joins().empty()) << "a join that leaves the table goes";
}

TEST(TablesGridModel, RowsAndColumnsMoveCellsSizesAndJoins) {
    GridModel grid = MakeGrid(3, 3);
    grid.QuickSetText(0, 1, "b");
    grid.QuickSetText(0, 2, "c");
    grid.SetRowHeight(1, 33);
    grid.JoinCells(1, 0, 1, 2);
    // Inserting at row 1 moves "b", its height of 33 and "c" one row down, to rows 2, 2 and 3, and
    // stretches the join from rows 0-2 to 0-3.
    ASSERT_EQ(kGridSuccess, grid.InsertRow(1));
    EXPECT_EQ(4, grid.GetNumberRows());
    EXPECT_EQ("b", grid.QuickGetText(0, 2));
    EXPECT_EQ(33, grid.GetRowHeight(2));
    EXPECT_EQ(3, grid.Joins().at(0).endRow) << "the join grows over the new row";
    // Everything moves up again and the join shrinks to rows 0-2. Three rows are left, which is
    // why deleting row 3 fails.
    ASSERT_EQ(kGridSuccess, grid.DeleteRow(0));
    EXPECT_EQ("b", grid.QuickGetText(0, 1));
    EXPECT_EQ(0, grid.Joins().at(0).startRow);
    EXPECT_EQ(2, grid.Joins().at(0).endRow);
    EXPECT_EQ(kGridError, grid.DeleteRow(3));
    // The join lies wholly in column 1 and goes with it. The new column 0 then moves "c" to column
    // 1, in row 2.
    ASSERT_EQ(kGridSuccess, grid.DeleteCol(1));
    EXPECT_TRUE(grid.Joins().empty());
    ASSERT_EQ(kGridSuccess, grid.InsertCol(0));
    EXPECT_EQ("c", grid.QuickGetText(1, 2));
}

TEST(TablesGridModel, SheetsKeepTheirOwnTables) {
    GridModel grid = MakeGrid(2, 2);
    ASSERT_EQ(kGridSuccess, grid.SetNumberSheets(2));
    grid.AddTab("Second", 2);
    ASSERT_EQ(kGridSuccess, grid.SetSheetNumber(1));
    // A new sheet starts without columns or rows and needs its own counts before text is stored.
    // Returning to sheet 0 finds its cell still empty, so nothing written on sheet 1 reached it.
    EXPECT_EQ(0, grid.GetNumberCols());
    grid.SetNumberCols(1);
    grid.SetNumberRows(1);
    grid.QuickSetText(0, 0, "other");
    grid.SetSheetNumber(0);
    EXPECT_EQ("", grid.QuickGetText(0, 0));
    EXPECT_EQ("Second", grid.GetTabLabel(1));
    EXPECT_EQ(kGridError, grid.SetSheetNumber(2));
}

}  // namespace
