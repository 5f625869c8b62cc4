// The grid laid over its table's lines: the reserved lines following the rows, the display
// lines of a cell, the window placed and fitted, and the in-cell edit stored with its undo
// record, on a bare window and a view that remembers what it was asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/sgml_buffer.h"
#include "editor/table/tests/table_fixture.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"
#include "testkit/row_name.h"

namespace {

using editor::table::QMCugGrid;
using editor_table_test::CellRecords;
using editor_table_test::EditorGridPlacing;
using editor_table_test::Section;

// One case: the table opens with reserved lines, is asked for another count, and must end at
// expected, which differs from asked when the request is refused or capped.
struct LineCountRow {
    const char* name;
    int reserved;
    int asked;
    int expected;
};

class EditorReservedLines : public EditorGridPlacing, public ::testing::WithParamInterface<LineCountRow> {};

TEST_P(EditorReservedLines, TheRunOfReservedBytesFollowsTheCount) {
    OpenWithLines(GetParam().reserved);
    // The caret goes behind the reserved run, two bytes before the end of the document, so it has
    // to shift by the change in the run's length: back by 1 for 3 to 2, forward by 255 for 3 to
    // 258.
    view.caret = doc->Length() - 2;
    const int caret = view.caret;
    Grid().SetReservedLineCount(GetParam().asked);
    EXPECT_EQ(GetParam().expected, Grid().ReservedLines());
    EXPECT_EQ(GetParam().expected, RunLength());
    EXPECT_EQ(caret + GetParam().expected - GetParam().reserved, view.caret) << "the caret after the run moves with it";
    // A refused count must leave the view without a change notice, so both sides are compared as
    // booleans and one body serves the accepted and the refused cases.
    EXPECT_EQ(GetParam().expected != GetParam().reserved, !view.changed.empty());
    EXPECT_EQ(GetParam().expected != GetParam().reserved, !Grid().Fitted() && view.repaints > 0);
}

// A single request adds at most 255 lines: 303 asked from 3 would need 300 more, so the run ends
// at 3 + 255 = 258. Counts of 1 and 0 are refused outright and the run stays at 3.
INSTANTIATE_TEST_SUITE_P(Rows, EditorReservedLines,
                         ::testing::Values(LineCountRow{"ThreeToOneIsRefused", 3, 1, 3},
                                           LineCountRow{"ThreeToTwoDeletesOne", 3, 2, 2},
                                           LineCountRow{"GrowingByThreeHundredAddsTwoHundredFiftyFive", 3, 303, 258},
                                           LineCountRow{"ZeroIsRefused", 3, 0, 3}),
                         testkit::RowName());

TEST_F(EditorGridPlacing, ReservedLinesAreNotMarkedAsRevisions) {
    Open(Section("", "\x05\x05\x05"), true);
    // The element starts one marker before its first reserved byte, and its end lies past the
    // three bytes and the closing marker. SetLayout needs both ends because the run is located
    // through them.
    const int run = static_cast<int>(doc->View().find(editor::kTableLine));
    begin = run - editor::kMarkerLength;
    Grid().SetLayout(&view, 10, 12, begin, run + 3 + editor::kMarkerLength);
    Grid().SetReservedLineCount(6);
    EXPECT_EQ(6, RunLength());
    // The run of six covers run to run + 5, so the two probes look near its start and at its last
    // byte. Whichever end the three new bytes went in at, one of the grown run's edges is covered.
    EXPECT_FALSE(doc->IsInAddedText(run + 1));
    EXPECT_FALSE(doc->IsInAddedText(run + 5));
    EXPECT_TRUE(doc->RevisionMarking()) << "marking comes back";
}

// One case of row heights set against a window 100 high and a table of 4 reserved lines, with the
// line count they must lead to.
struct HeightRow {
    const char* name;
    int total;  // the rows' summed height over a window of 100
    int expected;
};

class EditorRowHeightLines : public EditorGridPlacing, public ::testing::WithParamInterface<HeightRow> {};

TEST_P(EditorRowHeightLines, ReservedLinesFollowTheSummedRowHeights) {
    OpenWithLines(4);
    // Placing comes before the heights are set, since the first placing fits the rows to the
    // window and would overwrite them.
    Grid().PlaceWindow(win::RECT{0, 0, 200, 100});
    Grid().Grid().SetRowHeight(0, 50);
    // The second row takes what the first leaves of the total, so a total of 50 gives it a height
    // of 0.
    Grid().Grid().SetRowHeight(1, GetParam().total - 50);
    Grid().UpdateReservedLines(-1);
    EXPECT_EQ(GetParam().expected, Grid().ReservedLines());
}

// The count scales with total over window height: 4 × 200 / 100 = 8, 4 × 50 / 100 = 2 and 4 × 150
// / 100 = 6. A total of 1001 is more than ten times the window, and the count stays at 4.
INSTANTIATE_TEST_SUITE_P(Rows, EditorRowHeightLines,
                         ::testing::Values(HeightRow{"UnderThreeHundredthsOfAPercentIsLeft", 100, 4},
                                           HeightRow{"Doubled", 200, 8}, HeightRow{"Halved", 50, 2},
                                           HeightRow{"OneAndAHalf", 150, 6},
                                           HeightRow{"MoreThanTenfoldIsLeft", 1001, 4}),
                         testkit::RowName());

TEST_F(EditorGridPlacing, ACellCoversTheLinesOfItsShareOfTheWindow) {
    OpenWithLines(11);  // lines 10 to 20
    Grid().PlaceWindow(win::RECT{0, 0, 180, 100});
    Grid().Grid().SetRowHeight(0, 30);
    Grid().Grid().SetRowHeight(1, 70);
    int first = 0;
    int last = 0;
    // Row 1 starts 30 pixels down a window of 100 that stands for 11 lines: 30 × 11 / 100 is 3
    // whole lines, so it begins at 10 + 3 = 13 and runs to the last line, 20.
    ASSERT_TRUE(Grid().GetCellViewLines(0, 1, first, last));
    EXPECT_EQ(13, first);
    EXPECT_EQ(20, last);
    // The table has two columns, so column 2 is refused through the return value.
    EXPECT_FALSE(Grid().GetCellViewLines(2, 0, first, last));
    Grid().SetCurrentCell(0, 1);
    EXPECT_EQ(16, Grid().GetCurrentCellY(0));
    // A cell below the page brings its line to the middle of the page.
    view.top = 0;
    view.visible = 10;
    // With -1 for the cell, the current cell set above is meant. Its first line, 13, lies below a
    // page of 10 lines from 0, so the top becomes 13 less half a page.
    Grid().EnsureCellVisible(-1, -1, 1);
    EXPECT_EQ(13 - 5, view.top);
    EXPECT_EQ(13, view.caretLine);
}

TEST_F(EditorGridPlacing, TheFirstPlacingFitsTheGridToItsWindowAndOpensANewTablesEditor) {
    OpenWithLines(5);
    // The request has to be made before the first placing, because it is that placing which opens
    // the editor.
    Grid().SetStartEdit(true);
    Grid().PlaceWindow(win::RECT{20, 40, 420, 140});
    EXPECT_TRUE(window->shown);
    EXPECT_EQ(400, window->rect.right - window->rect.left);
    EXPECT_TRUE(Grid().Fitted());
    EXPECT_TRUE(window->painting);
    // Fitting makes the columns fill the window's width of 400 exactly and the rows its height of
    // 100, with no pixel lost to rounding.
    EXPECT_EQ(400, Grid().Grid().GetColWidth(0) + Grid().Grid().GetColWidth(1));
    EXPECT_EQ(100, Grid().Grid().SumRowHeights());
    EXPECT_TRUE(window->editorOpen) << "a table just inserted opens its current cell";
    Grid().HideWindow();
    EXPECT_EQ(0, window->rect.right);
}

TEST_F(EditorGridPlacing, AnEditStoresTheCellWithOneUndoRecordOnlyWhenItChanged) {
    CellRecords cells;
    OpenWithLines(5);
    // The recorder is a local of this test while the document belongs to the fixture, so the
    // fixture's own recorder must be put back before the test ends.
    doc->SetUndoRecorder(&cells);
    doc->SetModifiedFlag(false);
    Grid().PlaceWindow(win::RECT{0, 0, 200, 100});
    ASSERT_TRUE(Grid().EditCell(0, 1));
    EXPECT_EQ("Walls & ceilings", window->editorText) << "the editor holds the editing form";
    int first = 0;
    int last = 0;
    ASSERT_TRUE(Grid().GetCellViewLines(0, 1, first, last));
    // The status gives the cell's first line in the view and its column counted from 1, so column
    // 0 shows as 1.
    EXPECT_EQ(std::to_string(first) + " Cl 1", view.status);
    Grid().FinishEdit(true);
    EXPECT_TRUE(cells.log.empty()) << "unchanged";
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(Grid().EditCell(0, 1));
    // Typed text is turned into the stored form: & and < become entities and a line end becomes a
    // BRK tag, while revision tags such as ADD stay markup.
    window->editorText = "Walls & <floors>\r\nand <ADD>doors</ADD>";
    Grid().FinishEdit(true);
    EXPECT_EQ("Walls &amp; &lt;floors&gt;<BRK/>and <ADD>doors</ADD>", Grid().Grid().QuickGetText(0, 1));
    // The record carries column, row and the text from before the edit, which is what an undo has
    // to put back.
    EXPECT_EQ((std::vector<std::string>{"EditCell 0,1 Walls &amp; ceilings"}), cells.log);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(window->editorOpen);
    // A cancelled edit keeps the cell.
    ASSERT_TRUE(Grid().EditCell(1, 1));
    window->editorText = "gone";
    Grid().FinishEdit(false);
    EXPECT_EQ("Two<ADD> more</ADD> coats<DEL> of gloss</DEL>", Grid().Grid().QuickGetText(1, 1));
    // The count is still the 1 left by the earlier edit, so cancelling added no record.
    EXPECT_EQ(1u, cells.log.size());
    doc->SetUndoRecorder(&records);
}

// The grid's cells drawn on a recording surface; the drawn texts.
std::string DrawGrid(QMCugGrid& grid) {
    std::string out;
    // The surface writes into out as the grid draws, so the device context is deleted before the
    // string is handed back.
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(out));
    // The area is larger than any window these tests place, so no cell is left out for lying
    // outside it.
    grid.DrawCells(dc, win::RECT{0, 0, 1000, 1000});
    win::DeleteDC(dc);
    return out;
}

TEST_F(EditorGridPlacing, AnEditedCellThatNeedsMoreRoomGrowsItsRowWhenDrawn) {
    OpenWithLines(5);
    Grid().PlaceWindow(win::RECT{0, 0, 200, 100});
    const int before = Grid().Grid().GetRowHeight(1);
    // Text that fits: drawn, the row kept, the edited cell forgotten.
    ASSERT_TRUE(Grid().EditCell(0, 1));
    window->editorText = "Walls";
    Grid().FinishEdit(true);
    // The edit leaves its row noted for the next drawing, which measures the text and then resets
    // the note to -1.
    ASSERT_EQ(1, Grid().LastEditedRow());
    DrawGrid(Grid());
    EXPECT_EQ(before, Grid().Grid().GetRowHeight(1));
    EXPECT_EQ(-1, Grid().LastEditedRow());

    ASSERT_TRUE(Grid().EditCell(0, 1));
    window->editorText = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix";
    Grid().FinishEdit(true);
    // The edit itself marked the document. Clearing the flag here means that the check after the
    // drawing speaks of the row's growth alone.
    doc->SetModifiedFlag(false);
    // The growth is a drag of the row's edge: a drag armed meanwhile is given up.
    Grid().OnMouseMove(Grid().CellRect(0, 0).right - 1, 5, false);
    ASSERT_TRUE(Grid().Drag().armed);
    const int invalidated = window->invalidated;
    const std::string drawn = DrawGrid(Grid());
    EXPECT_NE(std::string::npos, drawn.find("\"six\"")) << "laid out past the row's bottom";
    const int grown = Grid().Grid().GetRowHeight(1);
    EXPECT_GT(grown, before + 4);
    EXPECT_GT(Grid().ReservedLines(), 5) << "the table takes more lines of the view";
    EXPECT_GT(window->invalidated, invalidated);
    EXPECT_TRUE(window->painting);
    EXPECT_EQ(-1, Grid().LastEditedRow());
    EXPECT_TRUE(Grid().Resized()) << "a row sized in a fitted grid: the next move refits";
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(Grid().Drag().armed);
    EXPECT_EQ(editor::table::GridCursor::Arrow, window->cursor);
    DrawGrid(Grid());
    EXPECT_EQ(grown, Grid().Grid().GetRowHeight(1)) << "only once after the edit";
}

// The highlight in its cell is drawn white on black; once the view wants the caret, the
// drawing gives it the point where the highlight starts, in the view's client area.
TEST_F(EditorGridPlacing, TheHighlightedCellIsDrawnWithItsBandAndGivesTheCaretPoint) {
    OpenWithLines(5);
    Grid().PlaceWindow(win::RECT{20, 40, 220, 140});
    // Characters 0 to 5 of cell (0, 1) are the word "Walls", which the search in the drawn text
    // relies on.
    Grid().SetHighlight(true, 0, 1, 0, 5, 1);
    const std::string drawn = DrawGrid(Grid());
    const std::size_t text = drawn.find("#FFFFFF \"Walls\"");
    ASSERT_NE(std::string::npos, text) << drawn;
    const std::size_t line = drawn.rfind("text (", text);
    // The entry reads "text (" and then the x position. Six characters are skipped, and std::stoi
    // stops at the first character that is not a digit.
    const int textX = std::stoi(drawn.substr(line + 6));
    int x = 0;
    int y = 0;
    EXPECT_EQ(0, view.caretReports) << "no caret wanted yet";
    EXPECT_FALSE(Grid().GetViewCaretPos(x, y));
    Grid().WantCaret();
    DrawGrid(Grid());
    EXPECT_EQ(1, view.caretReports);
    ASSERT_TRUE(Grid().GetViewCaretPos(x, y));
    EXPECT_EQ(20 + textX, x) << "where the band starts, in the view";
    EXPECT_EQ(40 + Grid().CellRect(0, 1).top + 1, y);
    // Editing a cell or clearing the highlight forgets the caret.
    Grid().ClearHighlight();
    EXPECT_FALSE(Grid().GetViewCaretPos(x, y));
}

// One case of a window placed again, or hidden, after the caret point was known. A right edge of 0
// in the target stands for hiding.
struct CaretMoveRow {
    const char* name;
    win::RECT to;  // the window placed there after the caret was given
    bool valid;
    bool repainted;
};

class EditorGridCaret : public EditorGridPlacing, public ::testing::WithParamInterface<CaretMoveRow> {};

TEST_P(EditorGridCaret, TheCaretPointFollowsTheWindowWhileItKeepsItsSize) {
    const CaretMoveRow& c = GetParam();
    OpenWithLines(5);
    const win::RECT from{20, 40, 220, 140};
    Grid().PlaceWindow(from);
    // First and last are both 3, an empty highlight that marks only a caret position, behind "Two"
    // in cell (1, 1).
    Grid().SetHighlight(true, 1, 1, 3, 3, 1);
    Grid().WantCaret();
    DrawGrid(Grid());
    int x0 = 0;
    int y0 = 0;
    ASSERT_TRUE(Grid().GetViewCaretPos(x0, y0));
    if (c.to.right == 0) {
        Grid().HideWindow();
    } else {
        Grid().PlaceWindow(c.to);
    }
    // Counted after the window was placed, so a rise seen below comes from asking for the caret
    // point and not from the move.
    const int invalidated = window->invalidated;
    int x = 0;
    int y = 0;
    EXPECT_EQ(c.valid, Grid().GetViewCaretPos(x, y));
    if (c.valid) {
        // The point moves by the window's own offset: scrolling from top 40 to top 10 lowers y by
        // 30 without a new drawing.
        EXPECT_EQ(x0 + c.to.left - from.left, x);
        EXPECT_EQ(y0 + c.to.top - from.top, y);
    }
    EXPECT_EQ(c.repainted, window->invalidated > invalidated);
    if (c.repainted) {
        DrawGrid(Grid());
        EXPECT_TRUE(Grid().GetViewCaretPos(x, y)) << "drawn again at the new size, the point counts";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, EditorGridCaret,
                         ::testing::Values(CaretMoveRow{"Unmoved", {20, 40, 220, 140}, true, false},
                                           CaretMoveRow{"ScrolledUp", {20, 10, 220, 110}, true, false},
                                           CaretMoveRow{"PastTheViewsBottom", {20, 700, 220, 800}, false, false},
                                           CaretMoveRow{"Hidden", {0, 0, 0, 0}, false, false},
                                           CaretMoveRow{"Resized", {20, 40, 260, 140}, false, true}),
                         testkit::RowName());

TEST_F(EditorGridPlacing, ASuspendedEditStaysOpen) {
    OpenWithLines(5);
    ASSERT_TRUE(Grid().EditCell(0, 1));
    window->editorText = "Floors";
    Grid().SetEditSuspended(true);
    // While the edit is suspended, finishing it has no effect, even with the request to store. The
    // same call works once the suspension is lifted.
    Grid().FinishEdit(true);
    EXPECT_TRUE(window->editorOpen);
    Grid().SetEditSuspended(false);
    Grid().FinishEdit(true);
    EXPECT_EQ("Floors", Grid().Grid().QuickGetText(0, 1));
}

TEST_F(EditorGridPlacing, ASaveDuringACellEditWritesTheEditedText) {
    OpenWithLines(5);
    ASSERT_TRUE(Grid().EditCell(0, 1));
    window->editorText = "Floors & stairs";
    // The answer is queued before the save that asks for it. The save still succeeds with No to
    // this box.
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    ASSERT_EQ(1, doc->OnSaveDocument(editor_test::kPath));
    EXPECT_FALSE(window->editorOpen);
    EXPECT_NE(std::string::npos,
              testkit::Sandbox::ReadHost(box.HostOf(editor_test::kPath)).find(">Floors &amp; stairs</DTA>"));
}

TEST_F(EditorGridPlacing, ATableInsideDeletedTextRefusesEditing) {
    OpenWithLines(5);
    // The state is set directly on the table's entry, so the test needs no deletion markup around
    // the table.
    Grid().entry->state |= editor::kInsideDel;
    box.Ui().AnswerMessage(win::IDOK, "You cannot edit tables inside deletions");
    EXPECT_FALSE(Grid().EditCell(0, 0));
    EXPECT_FALSE(window->editorOpen);
}

}  // namespace
