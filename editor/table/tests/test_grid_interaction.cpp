// The grid under the mouse on a bare window: clicks open cells, drags and shift-clicks
// select blocks, row and column edges dragged from inside the cells, WIDTH following the
// columns, column moves with their undo and redo, and table records replayed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/undo_manager.h"
#include "editor/table/tests/table_fixture.h"
#include "testkit/row_name.h"

namespace {

using editor::table::GridCursor;
using editor::table::QMCugGrid;
using editor_table_test::EditorGridPlacing;

// A table of three columns and four rows, each cell named by its column letter and row.
std::string Workbook(const std::string& firstRow) {
    std::string rows;
    for (int row = 1; row <= 4; ++row) {
        rows += "      <ROW AUTOHEIGHT=\"0\" HEIGHT=\"18.00\">\r\n";
        if (row == 1 && !firstRow.empty()) {
            rows += firstRow;
        } else {
            for (const char* col : {"A", "B", "C"}) {
                rows += "         <CEL>\r\n            <DTA TYPE=\"STRING\">" + std::string(col) + std::to_string(row) +
                        "</DTA>\r\n         </CEL>\r\n";
            }
        }
        rows += "      </ROW>\r\n";
    }
    return "<WBK>\r\n   <STS/>\r\n   <TDA COLUMNCOUNT=\"3\" ROWCOUNT=\"4\">\r\n" + rows + "   </TDA>\r\n</WBK>\r\n";
}

// Holds what the tests share: a table opened in a window of known size, mouse gestures made of
// single events, and short texts for the first row and the selected block that can be compared in
// one line.
class EditorGridInteraction : public EditorGridPlacing {
protected:
    // Opens the table with `attributes` on TAB, laid over lines 10 to 16 in a window of
    // 300 x 120 pixels, its columns and rows fitted to it.
    void OpenTable(const std::string& attributes = "", const std::string& firstRow = "") {
        const std::string body = "<SEC><SCN>SECTION 09900</SCN>\x14\r\n<TAB" + attributes + ">\r\n" +
                                 Workbook(firstRow) + std::string(7, editor::kTableLine) +
                                 "</TAB>\x14\r\n<&END>\x14</SEC>\r\n";
        Open(body, false);
        // The run of line characters is the landmark in the view: the table's begin marker is
        // taken to lie right before it and the end marker right after its seven characters.
        const int run = static_cast<int>(doc->View().find(editor::kTableLine));
        begin = run - editor::kMarkerLength;
        auto owned = std::make_unique<editor_table_test::BareGridWindow>();
        // The grid takes ownership of the window in the next line, so the plain pointer is kept
        // first; the tests read cursor, capture and editor text through it.
        window = owned.get();
        Grid().SetWindow(std::move(owned));
        Grid().SetLayout(&view, 10, 16, begin, run + 7 + editor::kMarkerLength);
        Grid().PlaceWindow(win::RECT{0, 0, 300, 120});
        // Cleared last, so that a modified flag seen later comes from the test's own action and
        // not from opening or placing the table.
        doc->SetModifiedFlag(false);
    }
    // A press and a release at a cell's centre.
    void Click(int column, int row, bool shift = false) {
        const win::RECT r = Grid().CellRect(column, row);
        const int x = (r.left + r.right) / 2;
        const int y = (r.top + r.bottom) / 2;
        Grid().OnLClicked(column, row, true, x, y, shift);
        Grid().OnLClicked(column, row, false, x, y, shift);
    }
    // The right edge of a column (the bottom edge of a row) in window coordinates.
    int RightEdge(int column) { return Grid().CellRect(column, 0).right; }
    // The edges are read anew at each call, so they stay right after a resize or a refit.
    int BottomEdge(int row) { return Grid().CellRect(0, row).bottom; }
    // Drags from the point by (dx, dy) with the button down.
    void Drag(int x, int y, int dx, int dy) {
        // The move without the button comes first because it is what arms the edge under the
        // pointer; the press then starts the drag. Cell -1, -1 stands for a press on no cell. This
        // helper is not the grid's own Drag(), which returns the state of the drag.
        Grid().OnMouseMove(x, y, false);
        Grid().OnLClicked(-1, -1, true, x, y, false);
        Grid().OnMouseMove(x + dx, y + dy, true);
        Grid().OnLClicked(-1, -1, false, x + dx, y + dy, false);
    }
    // Joins the cells with "|", so a moved column or an empty cell shows in the text: a merge over
    // A and B reads "A1||C1".
    std::string FirstRow() {
        const tables::TableGrid& g = Grid().Grid();
        std::string out;
        for (int col = 0; col < g.GetNumberCols(); ++col) out += (col > 0 ? "|" : "") + g.QuickGetText(col, 0);
        return out;
    }
    // Gives the block as "column,row-column,row" with both ends included, or "none" if nothing is
    // selected.
    std::string Block() {
        tables::CellRange b;
        if (!Grid().Grid().GetSelectedBlock(b)) return "none";
        return std::to_string(b.startCol) + "," + std::to_string(b.startRow) + "-" + std::to_string(b.endCol) + "," +
               std::to_string(b.endRow);
    }
};

TEST_F(EditorGridInteraction, ASingleClickOpensTheCellAndADragAcrossCellsSelectsABlock) {
    OpenTable();
    // Columns and rows count from 0 while the cell texts count rows from 1, so column 1, row 2 is
    // "B3".
    Click(1, 2);
    EXPECT_TRUE(Grid().Editing());
    EXPECT_EQ(1, Grid().EditColumn());
    EXPECT_EQ(2, Grid().EditRow());
    EXPECT_EQ("B3", window->editorText);
    // The editor has to be closed before the drag below; the grid is meant to start that one with
    // no cell being edited.
    Grid().FinishEdit(true);

    const win::RECT from = Grid().CellRect(0, 0);
    const win::RECT to = Grid().CellRect(2, 1);
    // Five pixels inside the cell is beyond the reach of its edges, so the press starts a block
    // and not a resize. The release names the cell where the drag ended.
    Grid().OnLClicked(0, 0, true, from.left + 5, from.top + 5, false);
    Grid().OnMouseMove(to.left + 5, to.top + 5, true);
    Grid().OnLClicked(2, 1, false, to.left + 5, to.top + 5, false);
    EXPECT_FALSE(Grid().Editing()) << "a drag's end opens no editor";
    EXPECT_EQ("0,0-2,1", Block());
    EXPECT_EQ(2, Grid().CurrentCellMode()) << "the block is drawn highlighted";
}

TEST_F(EditorGridInteraction, AShiftClickSelectsFromTheCellLeftToTheClickedOne) {
    OpenTable();
    Click(2, 3);
    ASSERT_TRUE(Grid().Editing());
    // Shift held, the focus goes from the editor to the grid's own window.
    Grid().OnKillFocus(true, true);
    Grid().FinishEdit(true);
    EXPECT_EQ(2, Grid().AnchorColumn());
    EXPECT_EQ(3, Grid().AnchorRow());
    Click(0, 1, true);
    // The anchor 2,3 is the lower right corner and the click the upper left one. The block is put
    // in order, start before end, whichever way it was made.
    EXPECT_EQ("0,1-2,3", Block());
    EXPECT_FALSE(Grid().Editing()) << "with an anchor the release opens nothing";
    // A plain click drops the anchor and opens the cell.
    Click(1, 1);
    EXPECT_EQ(-1, Grid().AnchorColumn());
    EXPECT_TRUE(Grid().Editing());
    // Focus lost without Shift leaves no anchor.
    Grid().OnKillFocus(false, true);
    EXPECT_EQ(-1, Grid().AnchorColumn());
}

struct EdgeRow {
    const char* name;
    // True tests the bottom edge of row 1, false the right edge of column 0.
    bool row;
    int offset;  // from the edge
    bool armed;
};

class EditorGridEdges : public EditorGridInteraction, public ::testing::WithParamInterface<EdgeRow> {};

// Only a move without the button is sent, so this checks the arming alone and changes no size.
TEST_P(EditorGridEdges, AnEdgeIsGrabbedWithinThreePixels) {
    OpenTable();
    const EdgeRow& c = GetParam();
    // A point off the other edges: the middle of a column, or of a row.
    const win::RECT middle = Grid().CellRect(1, 1);
    const int x = c.row ? (middle.left + middle.right) / 2 : RightEdge(0) + c.offset;
    const int y = c.row ? BottomEdge(1) + c.offset : (middle.top + middle.bottom) / 2;
    Grid().OnMouseMove(x, y, false);
    EXPECT_EQ(c.armed, Grid().Drag().armed);
    if (c.armed) {
        EXPECT_EQ(c.row, Grid().Drag().row);
        // An edge belongs to the column on its left or the row above it, so the index is that of
        // the cell that would be resized.
        EXPECT_EQ(c.row ? 1 : 0, Grid().Drag().index);
        EXPECT_EQ(c.row ? GridCursor::SizeRow : GridCursor::SizeColumn, window->cursor);
    }
}

// A distance of 0, 1 or 2 pixels on either side is within reach and 3 is not; rows and columns use
// the same limit.
INSTANTIATE_TEST_SUITE_P(Rows, EditorGridEdges,
                         ::testing::Values(EdgeRow{"TwoPixelsLeftOfAColumnEdge", false, -2, true},
                                           EdgeRow{"ThreePixelsLeftOfAColumnEdge", false, -3, false},
                                           EdgeRow{"TwoPixelsRightOfAColumnEdge", false, 2, true},
                                           EdgeRow{"OnARowEdge", true, 0, true},
                                           EdgeRow{"TwoPixelsAboveARowEdge", true, -2, true},
                                           EdgeRow{"ThreePixelsBelowARowEdge", true, 3, false}),
                         testkit::RowName());

TEST_F(EditorGridInteraction, MovingOffTheEdgeDisarmsTheDragAndShowsTheArrow) {
    OpenTable();
    Grid().OnMouseMove(RightEdge(0) - 1, 45, false);
    ASSERT_TRUE(Grid().Drag().armed);
    Grid().OnMouseMove(RightEdge(0) - 20, 45, false);
    EXPECT_FALSE(Grid().Drag().armed);
    EXPECT_EQ(GridCursor::Arrow, window->cursor);
}

// A shown heading is sized by dragging its inner edge: the size taken is remembered for
// the next "Show Column Headers", and the grid refits at the next move.
TEST_F(EditorGridInteraction, AShownHeadingIsSizedByItsInnerEdge) {
    OpenTable();
    // Near the top of the window, where the edge of a heading of no height would be.
    Grid().OnMouseMove(150, 1, false);
    EXPECT_FALSE(Grid().Drag().armed) << "a hidden heading has no edge";
    Grid().ShowColumnHeaders();
    ASSERT_EQ(12, Grid().Grid().GetTH_Height());
    // The heading is 12 high, so 11 is within reach of its inner edge. Moving by 8 gives 20, and
    // both the height in the grid and the remembered one have to follow.
    Drag(150, 11, 0, 8);
    EXPECT_EQ(20, Grid().Grid().GetTH_Height());
    EXPECT_EQ(20, Grid().TopHeadingHeight());
    EXPECT_TRUE(Grid().Resized());
    Grid().OnMouseMove(150, 60, false);
    EXPECT_FALSE(Grid().Resized());
    // The window is 120 high and the heading takes 20, which leaves 100 for the four rows.
    EXPECT_EQ(100, Grid().Grid().SumRowHeights()) << "the rows fill what the heading leaves";
    // The command switches the heading, so the first call hides it and the second shows it again.
    Grid().ShowColumnHeaders();
    Grid().ShowColumnHeaders();
    EXPECT_EQ(20, Grid().Grid().GetTH_Height()) << "shown again at the size it was given";
    // Dragged shut, the heading keeps the last size it had for the next showing.
    Drag(150, 20, 0, -25);
    EXPECT_EQ(0, Grid().Grid().GetTH_Height());
    EXPECT_EQ(20, Grid().TopHeadingHeight());
    // A side heading, where one is shown, by its right edge.
    Grid().Grid().SetSH_Width(10);
    // The side heading is 10 wide and is gripped at 9; 6 to the right makes it 16.
    Drag(9, 60, 6, 0);
    EXPECT_EQ(16, Grid().Grid().GetSH_Width());
    EXPECT_EQ(16, Grid().SideHeadingWidth());
}

struct WidthRow {
    const char* name;
    const char* before;  // WIDTH on TAB, "" for none
    int dx;              // the first column's right edge dragged by
    const char* after;   // "-" when the attribute is gone
};

class EditorGridWidths : public EditorGridInteraction, public ::testing::WithParamInterface<WidthRow> {};

// The drag begins one pixel left of the edge, yet the column changes by exactly dx: the distance
// moved counts, not the pointer's place relative to the edge.
TEST_P(EditorGridWidths, DraggingAColumnEdgeSetsTheWidthAttribute) {
    const WidthRow& c = GetParam();
    OpenTable(*c.before != '\0' ? std::string(" WIDTH=\"") + c.before + "\"" : std::string());
    const int width = Grid().Grid().GetColWidth(0);
    Drag(RightEdge(0) - 1, 30, c.dx, 0);
    EXPECT_EQ(width + c.dx, Grid().Grid().GetColWidth(0));
    EXPECT_FALSE(Grid().Drag().dragging);
    EXPECT_FALSE(window->captured);
    const editor::StackEntry& table = *Grid().entry;
    EXPECT_EQ(std::string(c.after), table.HasAttribute("WIDTH") ? table.GetAttribute("WIDTH") : std::string("-"));
    // Only a changed total leaves the grid unfitted. The two checks below hold for a dx of 0 as
    // well: a finished drag marks the grid resized and the document modified even if no width
    // changed.
    EXPECT_EQ(c.dx != 0, !Grid().Fitted()) << "a changed total refits at the next placing";
    EXPECT_TRUE(Grid().Resized());
    EXPECT_TRUE(doc->IsModified());
}

// The new WIDTH is the old one, or 100 if there is none, scaled by the columns' new total over
// their 300 pixels. 270 of 300 gives 90, and 80 times 330 over 300 gives 88. 80 times 390 over 300
// would be 104; at 100 or more the attribute goes, since a table of full width carries none.
INSTANTIATE_TEST_SUITE_P(Rows, EditorGridWidths,
                         ::testing::Values(WidthRow{"NarrowerSetsNinety", "", -30, "90"},
                                           WidthRow{"WiderOfEightyGivesEightyEight", "80", 30, "88"},
                                           WidthRow{"PastTheWholeWidthRemovesIt", "80", 90, "-"},
                                           WidthRow{"WiderAtTheWholeWidthRemovesIt", "", 30, "-"},
                                           WidthRow{"UnchangedTotalKeepsIt", "80", 0, "80"}),
                         testkit::RowName());

TEST_F(EditorGridInteraction, DraggingARowEdgeGrowsTheReservedLines) {
    OpenTable();
    const int height = Grid().Grid().GetRowHeight(1);
    Drag(150, BottomEdge(1), 0, 60);
    // Seven lines held 120 pixels; at 180 that is 1260 over 120, or 10.5, and whole-number
    // division leaves 10.
    EXPECT_EQ(7 * (120 + 60) / 120, Grid().ReservedLines()) << "the lines follow the total height";
    EXPECT_GE(Grid().Grid().GetRowHeight(1), height + 60);
    EXPECT_FALSE(view.changed.empty());
    // The next move refits the rows to the window and clears the mark; a key's release
    // clears it too.
    Grid().OnMouseMove(150, 10, false);
    EXPECT_FALSE(Grid().Resized());
}

TEST_F(EditorGridInteraction, NoDragStartsWhileACellIsEditedOrInsideDeletedText) {
    OpenTable();
    Click(0, 0);
    ASSERT_TRUE(Grid().Editing());
    const int width = Grid().Grid().GetColWidth(0);
    Drag(RightEdge(0) - 1, 30, 20, 0);
    EXPECT_EQ(width, Grid().Grid().GetColWidth(0));
    Grid().FinishEdit(true);
    // The flag is set on the table's entry directly, which spares the test a document with a
    // deleted table around it. It is taken off again at the end.
    Grid().entry->state |= editor::kInsideDel;
    Drag(RightEdge(0) - 1, 30, 20, 0);
    EXPECT_EQ(width, Grid().Grid().GetColWidth(0));
    Grid().entry->state &= ~editor::kInsideDel;
}

struct MoveRow {
    const char* name;
    int from;
    int to;
    const char* moved;
};

class EditorGridColumnMoves : public EditorGridInteraction, public ::testing::WithParamInterface<MoveRow> {};

TEST_P(EditorGridColumnMoves, AMovedColumnComesBackWithUndoAndGoesAgainWithRedo) {
    OpenTable();
    editor::UndoManager undo;
    // Replaces the fixture's recorder for this test. The recorder is local, so the fixture's own
    // is put back at the end, before this one is destroyed and the document is left pointing at
    // it.
    doc->SetUndoRecorder(&undo);
    const MoveRow& c = GetParam();
    const int width = Grid().Grid().GetColWidth(c.from);
    ASSERT_TRUE(Grid().SwapColumns(c.from, c.to));
    EXPECT_EQ(c.moved, FirstRow());
    EXPECT_EQ(width, Grid().Grid().GetColWidth(c.to)) << "the width goes with the column";
    EXPECT_TRUE(doc->IsModified());
    // The whole move, cells and width together, has to be a single step, so one undo brings the
    // column back.
    ASSERT_EQ(1, undo.Count());
    doc->Undo();
    EXPECT_EQ("A1|B1|C1", FirstRow());
    EXPECT_EQ(0, undo.Count()) << "the replay records nothing";
    doc->Redo();
    EXPECT_EQ(c.moved, FirstRow());
    // Redo puts the step back on the undo side, so the pair can be repeated.
    EXPECT_EQ(1, undo.Count());
    EXPECT_FALSE(undo.CanRedo());
    doc->SetUndoRecorder(&records);
}

// The column is taken out and put in at the target while those between close up. Moving 0 to 2
// gives "B1|C1|A1"; a plain exchange of the two would give "C1|B1|A1". Between neighbours both
// come to the same.
INSTANTIATE_TEST_SUITE_P(Rows, EditorGridColumnMoves,
                         ::testing::Values(MoveRow{"FirstToLast", 0, 2, "B1|C1|A1"},
                                           MoveRow{"LastToFirst", 2, 0, "C1|A1|B1"},
                                           MoveRow{"Neighbours", 0, 1, "B1|A1|C1"}),
                         testkit::RowName());

TEST_F(EditorGridInteraction, TheOuterRightLineFollowsTheLastColumn) {
    OpenTable();
    tables::TableGrid& g = Grid().Grid();
    // Only the right-hand bit is looked at. The column C that carries the outer line moves to the
    // front, so it has to give the bit up and the new last column has to gain it.
    const int right = tables::BorderBitsOf(g.BorderStyle()).right;
    ASSERT_TRUE(Grid().SwapColumns(2, 0));
    tables::GridCell last;
    tables::GridCell first;
    g.GetCell(2, 1, last);
    g.GetCell(0, 1, first);
    EXPECT_NE(0, last.border & right);
    EXPECT_EQ(0, first.border & right);
}

// The first cell spans columns A and B. Column C itself is not merged, but its target is, and
// putting it there would cut the merge in two. The refusal must leave no trace: same texts, no
// undo step and no modified flag.
TEST_F(EditorGridInteraction, AColumnWithAMergedCellIsNotMoved) {
    OpenTable("",
              "         <CEL MERGEACROSS=\"1\">\r\n            <DTA TYPE=\"STRING\">A1</DTA>\r\n"
              "         </CEL>\r\n         <CEL>\r\n            <DTA TYPE=\"STRING\">C1</DTA>\r\n"
              "         </CEL>\r\n");
    editor::UndoManager undo;
    doc->SetUndoRecorder(&undo);
    box.Ui().AnswerMessage(win::IDOK, "You cannot move columns that contain merged cells.");
    EXPECT_FALSE(Grid().SwapColumns(2, 1));
    EXPECT_EQ("Cannot Move Column", box.Ui().Prompts().back().title);
    EXPECT_EQ("A1||C1", FirstRow());
    EXPECT_EQ(0, undo.Count());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(Grid().SwapColumns(0, 5)) << "a column outside the table";
    doc->SetUndoRecorder(&records);
}

TEST_F(EditorGridInteraction, RowsColumnsAndMergesComeBackWithUndo) {
    OpenTable();
    editor::UndoManager undo;
    doc->SetUndoRecorder(&undo);
    tables::TableGrid& g = Grid().Grid();
    // A height unlike that of the other rows, so that the undo can be seen to restore this row's
    // own height and not a default.
    g.SetRowHeight(2, 41);
    // Three kinds of change, each touching many cells. Undo takes them back last first: the merge,
    // then the column, then the row. The checks below depend on this order.
    g.DeleteTableRow(2, true, false);
    g.InsertTableColumn(1, true);
    g.MergeRange(0, 0, 1, 1, true);
    ASSERT_EQ(3, undo.Count()) << "one group each";
    doc->Undo();
    EXPECT_FALSE(g.IsJoinedCell(0, 0));
    doc->Undo();
    EXPECT_EQ(3, g.GetNumberCols());
    EXPECT_EQ("A1|B1|C1", FirstRow());
    doc->Undo();
    ASSERT_EQ(4, g.GetNumberRows());
    EXPECT_EQ("C3", g.QuickGetText(2, 2)) << "the deleted row's cells come back";
    EXPECT_EQ(41, g.GetRowHeight(2)) << "and its height";
    doc->Redo();
    EXPECT_EQ(3, g.GetNumberRows());
    // With the third row gone again, the fourth moves up to index 2, so "C4" stands where "C3"
    // was.
    EXPECT_EQ("C4", g.QuickGetText(2, 2));
    doc->Redo();
    EXPECT_EQ(4, g.GetNumberCols());
    doc->Redo();
    // Cell 1,1 is the far corner of the merged two by two block, so the redo has to restore the
    // whole range and not just its first cell.
    EXPECT_TRUE(g.IsJoinedCell(1, 1));
    doc->SetUndoRecorder(&records);
}

// The recorded move belongs to the grid of the fixture's document. Undoing it against a document
// without that grid has to find no owner and do nothing, rather than reach for a grid that is not
// there.
TEST_F(EditorGridInteraction, AnUndoAfterTheGridWentDoesNothing) {
    OpenTable();
    auto undo = std::make_unique<editor::UndoManager>();
    doc->SetUndoRecorder(undo.get());
    ASSERT_TRUE(Grid().SwapColumns(0, 1));
    doc->SetUndoRecorder(&records);
    editor::CQMEditorDoc other;
    EXPECT_EQ(0, undo->Undo(other)) << "another document does not own the grid";
}

}  // namespace
