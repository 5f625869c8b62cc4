// The view and its tables' grids on a bare window: each grid placed over its table's
// reserved lines at its WIDTH, the grids scrolled out of the window hidden, the grids'
// painting switched off for a save, and a caret key that crosses a table entering its grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/table/qm_cug_grid.h"
#include "editor/table/tests/table_fixture.h"
#include "editor/view/table_properties.h"
#include "editor/view/tag_dialog.h"
#include "editor/view/tests/view_fixture.h"

namespace {

using editor::table::QMCugGrid;
using editor_table_test::BareGridWindow;

std::string Table(const std::string& attributes, int reserved) {
    return "<TAB" + attributes +
           ">\r\n<WBK><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"2\"><ROW><CEL><DTA>a</DTA></CEL><CEL><DTA>b</DTA></CEL></ROW>"
           "<ROW><CEL><DTA>c</DTA></CEL><CEL><DTA>d</DTA></CEL></ROW></TDA></WBK>\r\n" +
           std::string(static_cast<std::size_t>(reserved), '\x05') + "</TAB>\x14\r\n";
}

class EditorViewGrids : public editor_view_test::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        editor::table::InstallGridMaker();
        editor::table::SetGridWindowMaker([this](QMCugGrid&, win::HWND) -> std::unique_ptr<editor::table::GridWindow> {
            auto window = std::make_unique<BareGridWindow>();
            windows.push_back(window.get());
            return window;
        });
    }
    void TearDown() override {
        ViewTest::TearDown();
        editor::table::SetGridWindowMaker(nullptr);
        editor::SetGridMaker(nullptr);
    }
    void ShowTables() {
        std::string body = "<SEC><SCN>SECTION 09900</SCN>\x14\r\n<TXT>Before</TXT>\x14\r\n" + Table("", 5) +
                           "<TXT>Between</TXT>\x14\r\n" + Table(" WIDTH=\"50\"", 4);
        for (int i = 0; i < 40; ++i) body += "<TXT>Line " + std::to_string(i) + "</TXT>\x14\r\n";
        Show(body + "<&END>\x14</SEC>\r\n");
        view->OnDraw();
    }
    QMCugGrid* FirstGrid() {
        for (const editor::StackEntry* e = doc->Head(); e != nullptr; e = e->next)
            if (e->IsTable() && e->IsBegin()) return dynamic_cast<QMCugGrid*>(doc->GridOf(e));
        return nullptr;
    }
    static int Width(const win::RECT& r) { return r.right - r.left; }
    static int Height(const win::RECT& r) { return r.bottom - r.top; }

    std::vector<BareGridWindow*> windows;
};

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
