// The view and its tables' grids on a bare window: each grid placed over its table's
// reserved lines at its WIDTH, the grids scrolled out of the window hidden, the grids'
// painting switched off for a save, and a caret key that crosses a table entering its grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "editor/table/qm_cug_grid.h"
#include "editor/table/tests/view_grid_fixture.h"
#include "editor/view/find_tags.h"
#include "editor/view/spell_check.h"
#include "editor/view/table_properties.h"
#include "editor/view/tag_dialog.h"
#include "editor/view/tests/spell_engine_fixture.h"
#include "editor/view/tests/view_fixture.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"
#include "testkit/program_runner.h"

namespace {

using editor::table::QMCugGrid;
using editor_table_test::BareGridWindow;
using editor_table_test::EditorViewGrids;
using editor_table_test::Table;

TEST_F(EditorViewGrids, EachGridLiesOverItsTablesLinesAtItsWidth) {
    ShowTables();
    ASSERT_EQ(2u, windows.size());
    const win::RECT first = windows[0]->rect;
    const win::RECT second = windows[1]->rect;
    EXPECT_TRUE(windows[0]->shown);
    EXPECT_LT(first.bottom, second.top);
    // (reserved lines - 1) line heights, less one.
    EXPECT_EQ(Height(first) + 1, (Height(second) + 1) * 4 / 3);
    EXPECT_NEAR(Width(first) / 2, Width(second), 1);
    // Scrolled past the first table, its grid is hidden; the view's painting of grids goes
    // off and on around a save.
    view->SetTopLine(12);
    view->OnDraw();
    EXPECT_EQ(0, Width(windows[0]->rect));
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    ASSERT_EQ(1, doc->OnSaveDocument(editor_view_test::kSectionPath));
    EXPECT_TRUE(windows[1]->painting);
}

TEST_F(EditorViewGrids, ACaretKeyCrossingATableEntersItsGrid) {
    ShowTables();
    view->SetCaretOffset(static_cast<int>(doc->View().find("Before")));
    for (int i = 0; i < 4 && view->ActiveGrid() == nullptr; ++i) view->OnKeyDown(editor::view::VK_DOWN, 1);
    ASSERT_NE(nullptr, view->ActiveGrid());
    auto* grid = dynamic_cast<QMCugGrid*>(view->ActiveGrid());
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(windows[0], grid->CellWindow());
    EXPECT_TRUE(windows[0]->editorOpen);
    EXPECT_EQ(0, grid->EditColumn());
    EXPECT_EQ(0, grid->EditRow());
    EXPECT_EQ("a", windows[0]->editorText);
    // The Table menu's commands go to it.
    EXPECT_TRUE(view->OnUpdateTableCommand(36011));
    EXPECT_FALSE(view->OnUpdateTableCommand(36033)) << "no block to merge";
    view->OnTableCommand(36011);
    EXPECT_EQ(3, grid->Grid().GetNumberRows());
}

TEST_F(EditorViewGrids, ACellEditIsUndoneAndRedone) {
    ShowTables();
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    ASSERT_TRUE(grid->EditCell(0, 1));
    windows[0]->editorText = "changed";
    grid->FinishEdit(true);
    ASSERT_TRUE(view->CanUndo());
    view->OnEditUndo();
    EXPECT_EQ("c", grid->Grid().QuickGetText(0, 1));
    view->OnEditRedo();
    EXPECT_EQ("changed", grid->Grid().QuickGetText(0, 1));
}

TEST_F(EditorViewGrids, TheTagBarsTableButtonInsertsATableWithItsGrid) {
    Show("<SEC><SCN>SECTION 09900</SCN>\x14\r\n<TXT>Before</TXT>\x14\r\n<&END>\x14</SEC>\r\n");
    view->OnDraw();
    view->SetCaretOffset(static_cast<int>(doc->View().find("Before")) + 6);
    int asked = 0;
    editor::view::SetInsertTableRunner([&asked](editor::view::CTable& dialog) {
        dialog.columns = 2;
        dialog.rows = 2;
        return ++asked == 1 ? win::IDOK : win::IDCANCEL;
    });
    view->InsertTag(editor::view::TagBarTagText(32798));
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(5, grid->ReservedLines());
    const std::string text(doc->View());
    view->InsertTag("<TAB>");
    EXPECT_EQ(2, asked);
    EXPECT_EQ(text, std::string(doc->View())) << "Cancel inserts nothing";
    editor::view::SetInsertTableRunner(nullptr);
}

TEST_F(EditorViewGrids, InsertTableMakesATableOfTheSizeAskedForAndOpensItsFirstCell) {
    Show("<SEC><SCN>SECTION 09900</SCN>\x14\r\n<TXT>Before</TXT>\x14\r\n<&END>\x14</SEC>\r\n");
    view->OnDraw();
    view->SetCaretOffset(static_cast<int>(doc->View().find("Before")) + 6);
    editor::view::SetInsertTableRunner([](editor::view::CTable& dialog) {
        dialog.columns = 3;
        dialog.rows = 4;
        dialog.headerRows = 0;
        return win::IDOK;
    });
    ASSERT_TRUE(view->OnUpdateTableCommand(34515));
    view->OnTableCommand(34515);
    editor::view::SetInsertTableRunner(nullptr);
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(3, grid->Grid().GetNumberCols());
    EXPECT_EQ(4, grid->Grid().GetNumberRows());
    EXPECT_EQ(9, grid->ReservedLines()) << "a table of 4 rows reserves 9 lines";
    EXPECT_EQ("0", grid->entry->GetAttribute("HEADERROWS"));
    EXPECT_FALSE(grid->entry->HasAttribute("BORDERS"));
    view->OnDraw();
    ASSERT_EQ(1u, windows.size());
    EXPECT_TRUE(windows[0]->editorOpen) << "the new table opens its first cell";
    const std::string written = testkit::Sandbox::ReadHost(box.HostOf(editor_view_test::kSectionPath));
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    ASSERT_EQ(1, doc->OnSaveDocument(editor_view_test::kSectionPath));
    const std::string saved = testkit::Sandbox::ReadHost(box.HostOf(editor_view_test::kSectionPath));
    EXPECT_NE(std::string::npos, saved.find("COLUMNCOUNT=\"3\" ROWCOUNT=\"4\"")) << saved;
    EXPECT_NE(written, saved);
}

TEST_F(EditorViewGrids, PropertiesWriteTheChangedAttributes) {
    std::string body = "<SEC><SCN>SECTION 09900</SCN>\x14\r\n" + Table(" WIDTH=\"5\" HEADERROWS=\"0\" BSTYLE=\"1\"", 5);
    Show(body + "<&END>\x14</SEC>\r\n");
    view->OnDraw();
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    int shownWidth = 0;
    int shownHeaders = -1;
    int chosenWidth = 60;
    editor::view::SetTablePropertiesRunner([&](editor::view::COptTablePage& page) {
        shownWidth = page.width;
        shownHeaders = page.headerRows;
        page.width = chosenWidth;
        page.headerRows = 1;
        page.borderStyle = 0;
        return win::IDOK;
    });
    grid->OnMenuCommand(0, 0, 1, 36049);
    EXPECT_EQ(100, shownWidth) << "a width of 10 or less shows as 100";
    EXPECT_EQ(0, shownHeaders);
    EXPECT_EQ("60", grid->entry->GetAttribute("WIDTH"));
    chosenWidth = 100;
    view->OnTableCommand(36049);
    editor::view::SetTablePropertiesRunner(nullptr);
    EXPECT_FALSE(grid->entry->HasAttribute("WIDTH")) << "100 removes it";
    EXPECT_EQ("1", grid->entry->GetAttribute("HEADERROWS"));
    EXPECT_FALSE(grid->entry->HasAttribute("BSTYLE"));
    EXPECT_EQ(1, grid->Grid().HeaderRows());
    EXPECT_TRUE(doc->IsModified());
}

// Find walks the text and, at a table, its cells: a hit in a cell is the grid's shown
// highlight at the table's marker, Next goes on in the grid from it, then after the table;
// a text hit clears the grid's highlight.
TEST_F(EditorViewGrids, FindGoesThroughTheCellsOfEachTableInTextOrder) {
    ShowCells("Two coats", "paint", "coats of gloss", "three coats");
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    view->SetCaretOffset(doc->MarkerPosition(grid->entry) - 1);
    ASSERT_EQ(1, view->FindString("coats", false, true, false, false, false, true, true));
    EXPECT_EQ(grid, view->HighlightedGrid());
    EXPECT_EQ(doc->MarkerPosition(grid->entry), view->CaretOffset());
    const auto expectHighlight = [&](int column, int row, int first, int last) {
        const QMCugGrid::Highlight& h = grid->CurrentHighlight();
        EXPECT_TRUE(h.shown);
        EXPECT_EQ(column, h.column);
        EXPECT_EQ(row, h.row);
        EXPECT_EQ(first, h.first);
        EXPECT_EQ(last, h.last);
        EXPECT_EQ(column, grid->Grid().GetCurrentCol()) << "the hit's cell is the current cell";
        EXPECT_EQ(row, grid->Grid().GetCurrentRow());
    };
    expectHighlight(0, 0, 4, 9);
    // Next (the caret one on) goes on from the hit: the other cells in order.
    for (const auto& [column, row, first] : {std::tuple{0, 1, 0}, std::tuple{1, 1, 6}}) {
        view->SetCaretOffset(view->CaretOffset() + editor::kMarkerLength);
        ASSERT_EQ(1, view->FindString("coats", false, true, false, false, false, true, true));
        expectHighlight(column, row, first, first + 5);
    }
    view->SetCaretOffset(view->CaretOffset() + editor::kMarkerLength);
    ASSERT_EQ(1, view->FindString("coats", false, true, false, false, false, true, true));
    EXPECT_EQ(static_cast<int>(doc->View().find("After coats")) + 6, view->CaretOffset());
    EXPECT_EQ(nullptr, view->HighlightedGrid());
    EXPECT_FALSE(grid->CurrentHighlight().shown) << "the text hit clears the table highlight";
    // Whole Word passes over a part of a word in a cell.
    EXPECT_EQ(0, grid->FindText("coat", 0, 0, 0, 0x400000));
    EXPECT_EQ(1, grid->FindText("paint", 0, 0, 0, 0x400000));
}

// A hit in a cell puts the view's caret where the grid draws the hit, once it has drawn
// it; a click in the text clears the highlight and brings the caret back to the text.
TEST_F(EditorViewGrids, AHitInACellHasTheCaretWhereItsCellDrawsIt) {
    ShowCells("Two coats", "paint", "coats of gloss", "three coats");
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    view->SetCaretOffset(doc->MarkerPosition(grid->entry) - 1);
    ASSERT_EQ(1, view->FindString("paint", false, true, false, false, false, true, true));
    const win::POINT waiting = host->caret;
    std::string out;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(out));
    grid->DrawCells(dc, win::RECT{0, 0, 2000, 2000});
    win::DeleteDC(dc);
    const win::RECT placed = windows[0]->rect;
    const win::RECT cell = grid->CellRect(1, 0);
    EXPECT_EQ(placed.left + cell.left + 3, host->caret.x);
    EXPECT_EQ(placed.top + cell.top + 1, host->caret.y);
    EXPECT_NE(waiting.y, host->caret.y) << "the caret waited for the cell's drawing";
    // A click on the text after the table: the highlight goes, the caret is the text's.
    view->OnLButtonDown(40, placed.bottom + 20);
    view->OnLButtonUp(40, placed.bottom + 20);
    EXPECT_EQ(nullptr, view->HighlightedGrid());
    EXPECT_FALSE(grid->CurrentHighlight().shown);
    EXPECT_LT(host->caret.y, placed.bottom + 40);
    EXPECT_GT(host->caret.y, placed.bottom);
}

// Replace All reaches into the cells: each hit replaced once (a replacement holding the
// search text is not replaced again), each changed cell with its undo record; the count
// takes the cells' replacements in.
TEST_F(EditorViewGrids, ReplaceAllReplacesInTheCellsAsInTheText) {
    ShowCells("coats and coats", "paint", "", "three coats");
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    box.Ui().AnswerMessage(win::IDOK, "There were 5 replacements made.");
    EXPECT_EQ(1, view->ReplaceString("coats", "coats coats", false, true, false, true, true, true));
    EXPECT_EQ("coats coats and coats coats", grid->CellText(0, 0));
    EXPECT_EQ("three coats coats", grid->CellText(1, 1));
    EXPECT_EQ("paint", grid->CellText(1, 0));
    EXPECT_NE(std::string::npos, doc->View().find("After coats coats"));
    EXPECT_EQ(nullptr, view->HighlightedGrid());
    EXPECT_FALSE(grid->CurrentHighlight().shown);
    // The cells' changes undo one by one, last first.
    ASSERT_TRUE(view->CanUndo());
    view->OnEditUndo();
    view->OnEditUndo();
    EXPECT_EQ("three coats", grid->CellText(1, 1));
}

// Under revision marking a replaced word in a cell is the new word added before the old
// one deleted; a hit inside deleted text is not replaced and is counted as redlined.
TEST_F(EditorViewGrids, AReplacementInACellIsMarkedAsARevision) {
    ShowCells("Two coats", "paint<DEL> coats</DEL>", "", "");
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    doc->SetRevisionMarking(true);
    view->Options().revisions = 1;
    box.Ui().AnswerMessage(win::IDOK, "There were 3 replacements made.\nRedlined occurrences were not replaced.");
    EXPECT_EQ(1, view->ReplaceString("coats", "layers", false, true, false, true, true, true));
    EXPECT_EQ("Two <ADD>layers</ADD><DEL>coats</DEL>", grid->CellText(0, 0));
    EXPECT_EQ("paint<DEL> coats</DEL>", grid->CellText(1, 0));
}

// Find Tags finds a tag inside a cell (a begin tag, then its end tag with End Tags) and
// goes on after the table when its cells hold no more.
TEST_F(EditorViewGrids, FindTagsFindsTagsInsideCells) {
    ShowCells("See <SRF>09900</SRF>", "", "", "and <SRF>09910</SRF>");
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    view->SetCaretOffset(0);
    ASSERT_EQ(1, view->FindTag("<SRF>", false, editor::view::kBeginTags));
    EXPECT_EQ(grid, view->HighlightedGrid());
    EXPECT_EQ(0, grid->CurrentHighlight().column);
    EXPECT_EQ(4, grid->CurrentHighlight().first);
    EXPECT_EQ(4, grid->CurrentHighlight().last) << "the tag's first position";
    ASSERT_EQ(1, view->FindTag("<SRF>", false, editor::view::kEndTags));
    EXPECT_EQ(0, grid->CurrentHighlight().column);
    EXPECT_EQ(14, grid->CurrentHighlight().first);
    ASSERT_EQ(1, view->FindTag("<SRF>", false, editor::view::kBeginTags));
    EXPECT_EQ(1, grid->CurrentHighlight().column);
    EXPECT_EQ(1, grid->CurrentHighlight().row);
    box.Ui().AnswerMessage(win::IDNO, "can not find <SRF>.  Do you wish");
    EXPECT_EQ(0, view->FindTag("<SRF>", false, editor::view::kBeginTags));
}

// Spelling in the cells on the real engine: the view's check goes through the cells of
// each table; a word changed in a cell under revision marking is the new word added
// before the old one deleted, with the cell's undo record; a check from a highlighted
// cell goes on with the first cell of the next row.
class EditorGridSpelling : public EditorViewGrids, protected editor_view_test::SpellEngineBinding {
protected:
    void SetUp() override {
        EditorViewGrids::SetUp();
        program = std::make_unique<testkit::OwnProgramFolder>(box.Root() / "program");
        Start();
    }
    void TearDown() override {
        Stop();
        program.reset();
        EXPECT_TRUE(box.Ui().Done());
        EditorViewGrids::TearDown();
    }
    // Each word the dialog is shown for takes the first suggestion.
    void AcceptSuggestions(int words) {
        for (int i = 0; i < words; ++i) box.Ui().AnswerForm("SpellCheckDialog", [](ui::ModalForm&) { return 5; });
    }

    std::unique_ptr<testkit::OwnProgramFolder> program;
};

TEST_F(EditorGridSpelling, TheCheckGoesThroughTheCellsAndMarksTheChangeAsARevision) {
    ShowCells("Two coats", "paint", "", "three coats of teh gloss");
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    doc->SetRevisionMarking(true);
    box.Ui().AnswerForm("CSpell", [](ui::ModalForm& form) {
        dynamic_cast<editor::view::CSpell&>(form).OnEntireDocument();
        return win::IDOK;
    });
    AcceptSuggestions(1);
    box.Ui().AnswerMessage(win::IDOK, "Spelling Check Complete.");
    view->OnSpellCheck();
    EXPECT_EQ("three coats of <ADD>the</ADD><DEL>teh</DEL> gloss", grid->CellText(1, 1));
    EXPECT_EQ(1, WordsAsked(box));
    EXPECT_FALSE(grid->CurrentHighlight().shown);
    view->OnEditUndo();
    EXPECT_EQ("three coats of teh gloss", grid->CellText(1, 1));
}

TEST_F(EditorGridSpelling, ACheckFromTheSecondCellOfARowGoesOnWithTheNextRow) {
    ShowCells("teh", "teh", "teh", "fine");
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    view->ConfigureSpellEngine();
    const int session = engine->GetSid();
    ASSERT_GE(session, 0);
    grid->SetHighlight(true, 1, 0, 0, 3, 0);
    AcceptSuggestions(2);
    EXPECT_EQ(1, grid->SpellCheck(session, editor::view::kRangeToEnd));
    EXPECT_EQ("teh", grid->CellText(0, 0)) << "before the start cell";
    EXPECT_EQ("the", grid->CellText(1, 0));
    EXPECT_EQ("the", grid->CellText(0, 1));
    EXPECT_EQ(2, WordsAsked(box));
}

TEST_F(EditorViewGrids, TheRevisionsAndUnitsOptionsAndTheZoomReachTheCells) {
    ShowTables();
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    auto format = [grid](const char* name) { return tagformat::FindTagFormat(name, grid->TagFormats()); };
    ASSERT_NE(nullptr, format("DEL"));
    ASSERT_NE(nullptr, format("MET"));
    const int height = format("TXT")->font.lfHeight;
    auto hidden = [&](const char* name) { return (format(name)->formatFlags & tagformat::kFormatHidden) != 0; };
    // Revisions off: deleted text hidden, added text plain; English: metric text hidden.
    view->Options().revisions = 0;
    view->Options().units = 1;
    view->SyncCellTagVisibility(0, false);
    EXPECT_TRUE(hidden("DEL"));
    EXPECT_EQ(0u, format("ADD")->kindFlags & tagformat::kKindAdded);
    EXPECT_TRUE(hidden("MET"));
    EXPECT_FALSE(hidden("ENG"));
    // Showing everything: revisions on and both units.
    view->Options().revisions = 1;
    view->SyncCellTagVisibility(editor::view::kViewRevisions, true);
    view->SyncCellTagVisibility(editor::view::kViewBoth, false);
    EXPECT_FALSE(hidden("DEL"));
    EXPECT_NE(0u, format("ADD")->kindFlags & tagformat::kKindAdded);
    EXPECT_FALSE(hidden("MET"));
    // A zoom in draws the cells' fonts larger, not only refits them.
    view->OnViewZoomIn();
    EXPECT_FALSE(grid->Fitted());
    EXPECT_NEAR(height * 108.0 / 96, format("TXT")->font.lfHeight, 1);
    EXPECT_FALSE(hidden("MET")) << "the options hold for the formats made again";
}

}  // namespace
