/*
 * Checks how inserting, deleting and merging change a table together with its header rows, its
 * joins and the document that owns it. RecordingHost plays that document: it notes each undo
 * record and keeps the last saved cells and sizes, so a test can play an undo back. Message boxes
 * are answered from the sandbox, and each answer must be queued before the call that shows the
 * box. In these calls 0 means done and 1 means refused, except for MergeSelectedCells, which
 * returns a bool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "tables/table_grid.h"
#include "testkit/sandbox.h"

namespace {

using tables::CellRange;
using tables::TableGrid;

// A document that records undo records and HEADERROWS.
class RecordingHost : public tables::TableHost {
public:
    // Holds only the number of saved cells and sizes; the contents themselves move into lastCells
    // and lastSizes, where the next record replaces them.
    struct Record {
        int kind, col, row, endCol, endRow;
        std::size_t cells, sizes;
    };
    std::vector<Record> undo;
    int modified = 0;
    int attribute = 1;
    bool properties = false;
    TableGrid* grid = nullptr;
    // While negative, RunTableProperties leaves the header rows alone, as if the dialog had been
    // closed without a change.
    int newHeaderRows = -1;

    void AddTableUndo(int kind, tables::SavedCells cells, int col, int row, int endCol, int endRow,
                      tables::SavedSizes sizes) override {
        // The counts are taken before the two moves below; after them the sources could already be
        // empty.
        undo.push_back({kind, col, row, endCol, endRow, cells.cells.size(), sizes.sizes.size()});
        lastCells = std::move(cells);
        lastSizes = std::move(sizes);
    }
    void SetModified() override { ++modified; }
    int HeaderRowsAttribute() const override { return attribute; }
    void SetHeaderRowsAttribute(int value) override { attribute = value; }
    bool RunTableProperties() override {
        properties = true;
        if (newHeaderRows >= 0) grid->SetHeaderRows(newHeaderRows, 0);
        return true;
    }
    tables::SavedCells lastCells;
    tables::SavedSizes lastSizes;
};

class TablesStructure : public ::testing::Test {
protected:
    // The host is attached after the counts are set, so building the table leaves no undo records.
    // Column 0 is labelled "r0", "r1" and so on, which shows where a row went.
    void Make(int cols, int rows, int headers) {
        grid_.SetNumberCols(cols);
        grid_.SetNumberRows(rows);
        grid_.SetHeaderRows(headers);
        host_.attribute = headers;
        host_.grid = &grid_;
        grid_.SetHost(&host_);
        for (int r = 0; r < rows; ++r) grid_.QuickSetText(0, r, "r" + std::to_string(r));
    }
    // The result of GetJoinRange is dropped, so the range starts at -1, a position no cell has.
    CellRange Range(int col, int row) {
        CellRange range{-1, -1, -1, -1};
        grid_.GetJoinRange(col, row, range);
        return range;
    }

    testkit::Sandbox sandbox_;
    TableGrid grid_;
    RecordingHost host_;
};

TEST_F(TablesStructure, InsertingAmongHeaderRowsAddsAHeaderRow) {
    Make(2, 4, 2);
    sandbox_.Ui().AnswerMessage(win::IDOK, "Quillmark increased the number of header rows in this table to 3.");
    ASSERT_EQ(0, grid_.InsertTableRow(1, true));
    EXPECT_EQ(3, grid_.HeaderRows());
    EXPECT_EQ(3, host_.attribute);
    EXPECT_EQ(5, grid_.GetNumberRows());
    // Row 1 was pushed down by the new row, and its text moved with it.
    EXPECT_EQ("r1", grid_.QuickGetText(0, 2));
    ASSERT_EQ(1u, host_.undo.size());
    EXPECT_EQ(tables::kUndoRowAdded, host_.undo[0].kind);
    EXPECT_EQ(1, host_.undo[0].row);
    EXPECT_TRUE(sandbox_.Ui().Done());
}

TEST_F(TablesStructure, EightHeaderRowsStayEightUnlessTheLastTwoAreMerged) {
    Make(2, 12, 8);
    // Eight is the most header rows a table can have, so the count stays at 8 and the old header
    // row 7 becomes body row 8.
    ASSERT_EQ(0, grid_.InsertTableRow(3, false));
    EXPECT_EQ(8, grid_.HeaderRows());
    EXPECT_EQ(13, grid_.GetNumberRows());
    // Rows 6 and 7 are the last two header rows. Another insertion would push row 7 into the body
    // and split this merge, so it is refused and the table keeps 13 rows.
    grid_.JoinCells(0, 6, 0, 7);
    sandbox_.Ui().AnswerMessage(win::IDOK,
                                "Cannot insert a new header row. To insert a row here, you must first reduce "
                                "the number of header rows in this table.");
    EXPECT_EQ(1, grid_.InsertTableRow(3, false));
    EXPECT_EQ(13, grid_.GetNumberRows());
    EXPECT_EQ("Cannot Insert Header Row", sandbox_.Ui().Prompts().back().title);
}

TEST_F(TablesStructure, TheOnlyBodyRowCannotBeDeleted) {
    Make(1, 3, 2);
    sandbox_.Ui().AnswerMessage(win::IDOK,
                                "You cannot delete this row because it is the only non-header row in this "
                                "table.  You must first decrease the number of header rows.");
    // Of three rows, 0 and 1 are headers, which leaves row 2 as the only body row. Deleting row 0
    // below is allowed and takes the header count down to 1.
    EXPECT_EQ(1, grid_.DeleteTableRow(2, true, false));
    EXPECT_EQ("Cannot Delete Row", sandbox_.Ui().Prompts().back().title);
    ASSERT_EQ(0, grid_.DeleteTableRow(0, true, false));
    EXPECT_EQ(2, grid_.GetNumberRows());
    EXPECT_EQ(1, host_.attribute);
    EXPECT_EQ(1, grid_.HeaderRows());
    EXPECT_EQ(1, grid_.DeleteTableRow(2, true, false)) << "a row past the last is refused";
    EXPECT_EQ(1, grid_.DeleteTableColumn(1, true, false));
}

TEST_F(TablesStructure, DeletingRowsShrinksMergedRanges) {
    Make(2, 6, 0);
    grid_.JoinCells(0, 1, 0, 3);
    grid_.JoinCells(1, 4, 1, 5);
    // Row 2 lies inside the range of rows 1 to 3, which shrinks to 1 to 2, and the range of rows 4
    // to 5 moves up to 3 to 4. Deleting row 3 then leaves that range a single row.
    ASSERT_EQ(0, grid_.DeleteTableRow(2, true, false));
    EXPECT_EQ(1, Range(0, 1).startRow);
    EXPECT_EQ(2, Range(0, 1).endRow);
    ASSERT_EQ(0, grid_.DeleteTableRow(3, true, false));
    EXPECT_FALSE(grid_.IsJoinedCell(1, 3)) << "a two-row range loses a row: one plain cell";
    std::vector<int> kinds;
    for (const auto& record : host_.undo) kinds.push_back(record.kind);
    // Compared as a list, so the order of the records counts as well as their kinds.
    EXPECT_EQ((std::vector<int>{14, 12, 13, 14, 12}), kinds);
}

TEST_F(TablesStructure, InsertingRowsGrowsOrMovesMergedRanges) {
    Make(1, 6, 0);
    grid_.JoinCells(0, 2, 0, 4);
    // Row 3 is inside the range of rows 2 to 4, so the range grows to 2 to 5. The next insertion
    // is at its first row and moves it whole to 3 to 6.
    ASSERT_EQ(0, grid_.InsertTableRow(3, false));
    EXPECT_EQ(2, Range(0, 2).startRow);
    EXPECT_EQ(5, Range(0, 2).endRow);
    ASSERT_EQ(0, grid_.InsertTableRow(2, false));
    EXPECT_EQ(3, Range(0, 3).startRow);
    EXPECT_EQ(6, Range(0, 3).endRow);
}

TEST_F(TablesStructure, MergingAcrossTheHeaderRowsAsksFirst) {
    Make(2, 4, 1);
    grid_.SelectRange(0, 0, 1, 1);
    // The answers are used in order: No to the question, then OK to the message that explains the
    // refusal.
    sandbox_.Ui().AnswerMessage(win::IDNO, "Do you want to do this now?");
    sandbox_.Ui().AnswerMessage(win::IDOK, "you must first change the number of header rows");
    EXPECT_FALSE(grid_.MergeSelectedCells());
    EXPECT_FALSE(grid_.IsJoinedCell(0, 0));
    EXPECT_EQ("Cannot Merge Cells", sandbox_.Ui().Prompts().back().title);

    // The properties call now sets the header rows to 0, so the selection no longer crosses the
    // header edge and the merge goes through.
    host_.newHeaderRows = 0;
    sandbox_.Ui().AnswerMessage(win::IDYES, "Do you want to do this now?");
    EXPECT_TRUE(grid_.MergeSelectedCells());
    EXPECT_TRUE(host_.properties);
    EXPECT_TRUE(grid_.IsJoinedCell(1, 1));
    EXPECT_EQ(tables::kUndoCellsMerged, host_.undo.back().kind);
}

TEST_F(TablesStructure, UndoOfARowDeletionPutsCellsAndHeightsBack) {
    Make(2, 3, 0);
    grid_.SetRowHeight(1, 37);
    grid_.QuickSetText(1, 1, "second");
    ASSERT_EQ(0, grid_.DeleteTableRow(1, true, false));
    ASSERT_EQ(tables::kUndoRowDeleted, host_.undo.back().kind);
    EXPECT_EQ(2u, host_.undo.back().cells);
    // The row must exist again before its cells and height can go back. The saved data is in the
    // host's last record, so no call that records an undo may come between the deletion and the
    // restoring.
    ASSERT_EQ(0, grid_.InsertTableRow(1, false));
    grid_.RestoreCells(-1, 1, host_.lastCells);
    grid_.RestoreSizes(true, host_.lastSizes);
    EXPECT_EQ("second", grid_.QuickGetText(1, 1));
    EXPECT_EQ(37, grid_.GetRowHeight(1));
}

TEST_F(TablesStructure, ColumnsInsertAndDeleteWithTheirJoins) {
    Make(4, 2, 0);
    // Column 1 is inside the join of columns 0 to 2, which grows to 0 to 3; deleting column 0
    // brings it back to 0 to 2. An index equal to the column count appends a column.
    grid_.JoinCells(0, 0, 2, 0);
    ASSERT_EQ(0, grid_.InsertTableColumn(1, true));
    EXPECT_EQ(3, Range(0, 0).endCol);
    ASSERT_EQ(0, grid_.DeleteTableColumn(0, true, false));
    EXPECT_EQ(0, Range(0, 0).startCol);
    EXPECT_EQ(2, Range(0, 0).endCol);
    ASSERT_EQ(0, grid_.InsertTableColumn(grid_.GetNumberCols(), true));
    EXPECT_EQ(5, grid_.GetNumberCols());
    EXPECT_EQ(tables::kUndoColumnAdded, host_.undo.back().kind);
    grid_.UnmergeAllCells(true);
    EXPECT_TRUE(grid_.Joins().empty());
}

}  // namespace
