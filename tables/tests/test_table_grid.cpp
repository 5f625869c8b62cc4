/*
 * Checks TableGrid on its own, without a host document: borders, joins, header blocks, row fitting
 * and the selection. Make builds a grid of a given size, and BorderOf reads back the line bits of
 * one cell. The expected bits move four places with each border style: the right and bottom lines
 * are 0x4 and 0x8 in style 0, 0x40 and 0x80 in style 1. Rows are 20 pixels high until a test
 * changes them, and the expected heights build on that.
 */
#include <gtest/gtest.h>

#include "tables/table_grid.h"

namespace {

using tables::GridCell;
using tables::TableGrid;

int BorderOf(const TableGrid& grid, int col, int row) {
    GridCell cell;
    grid.GetCell(col, row, cell);
    return cell.border;
}

// Borders and style are set before the counts, so that rows and columns are added with the wanted
// lines already known to the grid.
void Make(TableGrid& grid, int cols, int rows, int style = 0, int borders = 3) {
    grid.SetBorders(borders);
    grid.SetBorderStyle(style);
    grid.SetNumberCols(cols);
    grid.SetNumberRows(rows);
}

// Header rows are clamped to 0 through 8, so 12 becomes 8 and -1 becomes 0. A border value of 7
// gives 3 and a style of 3 gives 0.
TEST(TablesTableGrid, AttributesOutsideTheirRangesTakeTheirDefaults) {
    TableGrid grid;
    grid.SetBorders(7);
    grid.SetBorderStyle(3);
    grid.SetHeaderRows(12);
    EXPECT_EQ(3, grid.Borders());
    EXPECT_EQ(0, grid.BorderStyle());
    EXPECT_EQ(8, grid.HeaderRows());
    grid.SetHeaderRows(-1);
    EXPECT_EQ(0, grid.HeaderRows());
}

TEST(TablesTableGrid, JoiningAtTheOuterEdgesMovesTheOuterLinesToTheStartCell) {
    TableGrid grid;
    Make(grid, 3, 2, 1);
    // The join covers columns 1 to 2 of row 1 in a grid of 3 by 2. Its start cell is not in the
    // last column, so it takes over the right outer line while joined.
    ASSERT_EQ(0, grid.JoinCells(1, 1, 2, 1));
    EXPECT_EQ(0x40, BorderOf(grid, 1, 1) & 0x40);
    EXPECT_EQ(0x80, BorderOf(grid, 1, 1) & 0x80);
    // The join is undone through its covered cell (2,1), not through its start cell.
    ASSERT_EQ(0, grid.UnJoinCells(2, 1));
    EXPECT_EQ(0, BorderOf(grid, 1, 1) & 0x40) << "the right line goes with the join";
    EXPECT_EQ(0x80, BorderOf(grid, 1, 1) & 0x80) << "the cell is in the last row itself";
    EXPECT_EQ(0, grid.IsCellJoined(1, 1));

    TableGrid column;
    Make(column, 3, 3);
    const int before = BorderOf(column, 2, 0);
    ASSERT_EQ(0, column.JoinCells(2, 0, 2, 1));
    EXPECT_EQ(before, BorderOf(column, 2, 0)) << "one column wide in the last column";
    // From here JoinCells returns 1 and leaves the cells as they were.
    column.RefuseJoins(true);
    EXPECT_EQ(1, column.JoinCells(0, 0, 1, 0));
    EXPECT_EQ(0, column.IsCellJoined(0, 0));
}

TEST(TablesTableGrid, AddingRowsMovesTheBottomLine) {
    TableGrid grid;
    Make(grid, 2, 2);
    EXPECT_EQ(0x8, BorderOf(grid, 0, 1) & 0x8);
    grid.SetNumberRows(4);
    EXPECT_EQ(0, BorderOf(grid, 0, 1) & 0x8);
    EXPECT_EQ(0x8, BorderOf(grid, 0, 3) & 0x8);
    EXPECT_EQ(0x4, BorderOf(grid, 1, 2) & 0x4) << "new rows get the right line in the last column";

    TableGrid bare;
    // With borders set to 0, added rows get no lines, not even on the new last row.
    Make(bare, 2, 2, 0, 0);
    bare.SetNumberRows(4);
    EXPECT_EQ(0, BorderOf(bare, 0, 3));
}

TEST(TablesTableGrid, ApplyBordersGivesEveryCellItsLines) {
    TableGrid grid;
    Make(grid, 2, 2, 2);
    EXPECT_EQ(1, grid.ApplyBorders());
    EXPECT_EQ(0x300, BorderOf(grid, 0, 0));
    EXPECT_EQ(0x300 | 0x400 | 0x800, BorderOf(grid, 1, 1));
}

TEST(TablesTableGrid, HeaderRowsRepeatWithTheRowsJoinedBelowThem) {
    TableGrid grid;
    Make(grid, 3, 8);
    grid.SetHeaderRows(2);
    // Header rows are 0 and 1, and this join runs from row 1 to row 3, so the repeated block grows
    // to rows 0 to 3: four rows of 20 pixels.
    ASSERT_EQ(0, grid.JoinCells(1, 1, 1, 3));
    EXPECT_EQ(4, grid.GetRepeatRowCount());
    int count = 0;
    EXPECT_EQ(4 * 20, grid.GetRepeatRowsHeight(count));
    EXPECT_EQ(4, count);
    // A join starting in the block's last row extends the block.
    ASSERT_EQ(0, grid.JoinCells(0, 3, 0, 5));
    EXPECT_EQ(5, grid.GetRowBlockEnd(1));
    int height = -1;
    EXPECT_EQ(7, grid.GetRowBlockHeight(7, height));
    EXPECT_EQ(20, height);
    height = -1;
    // Row 9 does not exist: it is returned unchanged and the height is not written, which is why
    // height is set back to -1 first.
    EXPECT_EQ(9, grid.GetRowBlockHeight(9, height));
    EXPECT_EQ(-1, height);
    grid.SetHeaderRows(0);
    EXPECT_EQ(0, grid.GetRepeatRowCount());
}

TEST(TablesTableGrid, RowsFitTheWindowWithTheLastRowTakingTheRest) {
    TableGrid grid;
    Make(grid, 1, 3);
    grid.SetWindowSize(100, 60);
    EXPECT_EQ(0, grid.FitRowsToWindow(0, 2));
    EXPECT_EQ(20, grid.GetRowHeight(0)) << "already the window's height";
    grid.SetWindowSize(100, 100);
    // The rows now total 50 pixels for a window of 100, so each doubles: 10 becomes 20, 20 becomes
    // 40, and the last row takes the remaining 40.
    grid.SetRowHeight(0, 10);
    EXPECT_EQ(0, grid.FitRowsToWindow(0, 2));
    EXPECT_EQ(20, grid.GetRowHeight(0));
    EXPECT_EQ(40, grid.GetRowHeight(1));
    EXPECT_EQ(40, grid.GetRowHeight(2));
    // Refused with 1: first a range whose start lies after its end, then one that reaches past the
    // last row.
    EXPECT_EQ(1, grid.FitRowsToWindow(2, 1));
    EXPECT_EQ(1, grid.FitRowsToWindow(0, 3));
}

TEST(TablesTableGrid, RowsFitTheReservedLinesAndComeBack) {
    TableGrid grid;
    Make(grid, 1, 2);
    EXPECT_EQ(0, grid.FitRowsToLines(3, false));
    EXPECT_EQ(0, grid.FitRowsToLines(3, true));
    EXPECT_EQ(31, grid.SumRowHeights());
    EXPECT_EQ(1, grid.FitRowsToLines(3, false));
    EXPECT_EQ(1, grid.RestoreRowHeights());
    EXPECT_EQ(40, grid.SumRowHeights());

    // One reserved line leaves no room: each row keeps a pixel.
    EXPECT_EQ(0, grid.FitRowsToLines(1, true));
    EXPECT_EQ(1, grid.GetRowHeight(0));
    EXPECT_EQ(1, grid.GetRowHeight(1));

    // Rows of no height share the lines evenly.
    grid.SetRowHeight(0, 0);
    grid.SetRowHeight(1, 0);
    EXPECT_EQ(0, grid.FitRowsToLines(4, true));
    // Four lines leave 47 pixels for two rows; the odd pixel goes to the last one.
    EXPECT_EQ(23, grid.GetRowHeight(0));
    EXPECT_EQ(24, grid.GetRowHeight(1));
}

TEST(TablesTableGrid, SelectedRangeReportsBlocksAndJoins) {
    TableGrid grid;
    Make(grid, 3, 3);
    int c0, c1, r0, r1;
    EXPECT_EQ(0, grid.GetSelectedRange(false, false, c0, c1, r0, r1));
    // The corners are given in reverse; the range comes back ordered, with column 0 first.
    grid.SelectRange(1, 1, 0, 0);
    EXPECT_EQ(1, grid.GetSelectedRange(false, false, c0, c1, r0, r1));
    EXPECT_EQ(0, c0);
    EXPECT_EQ(1, c1);
    // With the second flag set, the call succeeds only once a join touches the selection, here at
    // cell (1,1).
    EXPECT_EQ(0, grid.GetSelectedRange(false, true, c0, c1, r0, r1));
    grid.JoinCells(1, 1, 2, 2);
    EXPECT_EQ(1, grid.GetSelectedRange(false, true, c0, c1, r0, r1));
    grid.SelectRange(2, 2, 2, 2);
    // With the first flag set, a selection of a single cell does not count.
    EXPECT_EQ(0, grid.GetSelectedRange(true, false, c0, c1, r0, r1));
}

}  // namespace
