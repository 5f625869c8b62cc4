#include <gtest/gtest.h>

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
    ASSERT_EQ(kGridSuccess, grid.GetCell(1, 0, cell));
    EXPECT_EQ(tables::kAlignCenter, cell.alignment);
    EXPECT_FALSE(cell.Has(tables::kCellTextColour)) << "the grid default is not the cell's own";
    EXPECT_EQ("x", cell.text);
    const GridCell drawn = grid.EffectiveCell(1, 0);
    EXPECT_EQ(0x112233u, drawn.textColour);
    EXPECT_EQ(tables::kAlignCenter, drawn.alignment);
    EXPECT_EQ(kGridError, grid.GetCell(2, 0, cell));
    EXPECT_EQ(kGridError, grid.SetCell(0, -1, cell));
}

TEST(TablesGridModel, SizesFallBackOnTheDefaults) {
    GridModel grid = MakeGrid(2, 2);
    grid.SetDefColWidth(64);
    grid.SetColWidth(1, 0);
    EXPECT_EQ(64, grid.GetColWidth(0));
    EXPECT_EQ(0, grid.GetColWidth(1));
    EXPECT_EQ(kGridError, grid.SetRowHeight(2, 5));
    EXPECT_EQ(kGridError, grid.SetNumberCols(GridModel::kMaxCols + 1));
    EXPECT_EQ(kGridError, grid.SetNumberRows(-1));
}

TEST(TablesGridModel, JoinsStayInsideTheGridAndDoNotOverlap) {
    GridModel grid = MakeGrid(4, 4);
    EXPECT_EQ(kGridSuccess, grid.JoinCells(2, 1, 1, 0));
    CellRange range;
    ASSERT_EQ(kGridSuccess, grid.GetJoinRange(2, 0, range));
    EXPECT_EQ(1, range.startCol);
    EXPECT_EQ(0, range.startRow);
    EXPECT_EQ(2, range.endCol);
    EXPECT_EQ(1, range.endRow);
    EXPECT_EQ(kGridError, grid.JoinCells(2, 1, 3, 3)) << "overlaps";
    EXPECT_EQ(kGridError, grid.JoinCells(3, 3, 4, 3)) << "leaves the grid";
    EXPECT_TRUE(grid.IsJoinedCell(1, 1));
    EXPECT_FALSE(grid.IsJoinedCell(0, 0));
    EXPECT_EQ(kGridSuccess, grid.UnJoinCells(1, 1));
    EXPECT_EQ(kGridError, grid.UnJoinCells(1, 1));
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
    ASSERT_EQ(kGridSuccess, grid.InsertRow(1));
    EXPECT_EQ(4, grid.GetNumberRows());
    EXPECT_EQ("b", grid.QuickGetText(0, 2));
    EXPECT_EQ(33, grid.GetRowHeight(2));
    EXPECT_EQ(3, grid.Joins().at(0).endRow) << "the join grows over the new row";
    ASSERT_EQ(kGridSuccess, grid.DeleteRow(0));
    EXPECT_EQ("b", grid.QuickGetText(0, 1));
    EXPECT_EQ(0, grid.Joins().at(0).startRow);
    EXPECT_EQ(2, grid.Joins().at(0).endRow);
    EXPECT_EQ(kGridError, grid.DeleteRow(3));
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
