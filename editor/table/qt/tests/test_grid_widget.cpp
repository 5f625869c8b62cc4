// A section with two tables in the view's window offscreen: each table shows as a grid
// window over its reserved lines; a click opens a cell's editor, typed text and Tab store
// the cell and go on to the next one, and a save during an edit writes what shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/stack_entry.h"
#include "editor/table/qm_cug_grid.h"
#include "editor/table/qt/grid_widget.h"
#include "editor/table/qt/tests/grid_widget_fixture.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_window.h"
#include "platform/ui_menu.h"

namespace {

using editor::table::QMCugGrid;
using editor::table::QMCugWidget;

using editor_table_qt_test::EditorGridWidget;
using editor_table_qt_test::kPath;

TEST_F(EditorGridWidget, EachTableShowsAsAGridOverItsReservedLines) {
    QMCugWidget& first = Window(0);
    QMCugWidget& second = Window(1);
    // The number in the object names tells the tables apart: 7777 for the first and 7778 for the
    // second, in the grid's name as in its editor's.
    EXPECT_EQ("grid7777", first.objectName().toStdString());
    EXPECT_EQ("cellEdit7778", second.Editor()->objectName().toStdString());
    EXPECT_EQ(widget.get(), first.parentWidget());
    ASSERT_TRUE(first.isVisible());
    ASSERT_TRUE(second.isVisible());
    EXPECT_LT(first.geometry().bottom(), second.geometry().top()) << "in text order";
    // The reserved lines less one in height; the second at WIDTH 60 percent of the first's width.
    EXPECT_GT(first.height(), second.height());
    // A first table 500 pixels wide would ask for 300 here; two pixels are allowed for rounding.
    EXPECT_NEAR(first.width() * 60 / 100, second.width(), 2);
    EXPECT_TRUE(Grid(0).Fitted());
    // The two columns fill the window exactly, with no strip left over at the right.
    EXPECT_EQ(first.width(), Grid(0).Grid().GetColWidth(0) + Grid(0).Grid().GetColWidth(1));

    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    // grab() paints the widget and its children into an image, so it needs no visible screen.
    const QImage shot = widget->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / "editor_table_grids.png").string()), "PNG"));
    // The cells' text draws ink inside the grid.
    int ink = 0;
    // The grid's geometry is relative to its parent, which is the widget in the picture, so it can
    // index the pixels directly.
    const QRect area = first.geometry();
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) ink += shot.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(ink, 50);
}

TEST_F(EditorGridWidget, AClickOpensTheCellAndTabStoresItAndGoesOn) {
    ClickCell(0, 0, 1);
    QPlainTextEdit* editor = Window(0).Editor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ("Walls & ceilings", editor->toPlainText().toStdString());
    // With the old text selected, the first typed letter replaces it.
    editor->selectAll();
    QTest::keyClicks(editor, "Floors & stairs");
    QTest::keyClick(editor, Qt::Key_Tab);
    // The editor shows a plain &, and the stored cell holds the entity.
    EXPECT_EQ("Floors &amp; stairs", Grid(0).Grid().QuickGetText(0, 1));
    EXPECT_TRUE(doc->IsModified());
    ASSERT_TRUE(editor->isVisible()) << "the next cell is open";
    // Tab went from column 0 to column 1 of the same row.
    EXPECT_EQ(1, Grid(0).EditColumn());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Escape closed the second cell, and its text and tags are as they were.
    EXPECT_EQ("Two<ADD> more</ADD> coats", Grid(0).Grid().QuickGetText(1, 1));

    const QImage shot = widget->grab().toImage();
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / "editor_table_edited.png").string()), "PNG"));
}

// A menu opening over an open cell leaves the edit open, so the frame's menus work on it.
TEST_F(EditorGridWidget, AMenuOpeningKeepsTheCellsEditOpen) {
    // The editor must really hold the focus before the menu opens, or the test could not tell
    // whether the menu took it away; that needs an active window.
    widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget.get()));
    ClickCell(0, 0, 1);
    QPlainTextEdit* editor = Window(0).Editor();
    ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->hasFocus(); }, 2000));
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    // popup() returns at once, unlike exec(), so the edit can be looked at while the menu shows.
    menu.popup(editor->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitFor([&menu] { return QApplication::activePopupWidget() == &menu; }, 2000));
    EXPECT_TRUE(Grid(0).Editing()) << "while the menu shows";
    EXPECT_EQ(editor, QApplication::focusWidget());
    menu.close();
}

// Insert Table is offered in the text only: not while a grid is current, with its cell
// open or not; a click back in the text offers it again.
TEST_F(EditorGridWidget, InsertTableIsOfferedOnlyOutsideTheGrids) {
    constexpr int kInsertTable = 34515;
    ASSERT_TRUE(widget->View().OnUpdateTableCommand(kInsertTable));
    ClickCell(0, 0, 1);
    QPlainTextEdit* editor = Window(0).Editor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_FALSE(widget->View().OnUpdateTableCommand(kInsertTable)) << "a cell is open";
    // Escape closes the cell but leaves the grid current, which separates the two reasons for
    // refusing the command.
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_FALSE(Grid(0).Editing());
    ASSERT_EQ(&Grid(0), widget->View().ActiveGrid());
    EXPECT_FALSE(widget->View().OnUpdateTableCommand(kInsertTable)) << "the grid is current";
    // The click goes to the text widget itself, at a point outside the grids, so no grid stays
    // current.
    QTest::mouseClick(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 8));
    QApplication::processEvents();
    EXPECT_EQ(nullptr, widget->View().ActiveGrid());
    EXPECT_TRUE(widget->View().OnUpdateTableCommand(kInsertTable));
}

TEST_F(EditorGridWidget, UpAndDownPastTheRowsLeaveTheTable) {
    // Offset of the first reserved character of the first table. By the checks below, the begin
    // marker starts one marker length before it, and the end marker follows five characters after
    // it.
    const int run = static_cast<int>(doc->View().find('\x05'));
    ClickCell(0, 0, 0);
    QPlainTextEdit* editor = Window(0).Editor();
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(1, Grid(0).EditRow()) << "down a row";
    // Row 1 is the last row, so this Down closes the editor and hands the caret to the text.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_FALSE(editor->isVisible());
    // With run at 40, the caret would stand at 45 plus one marker length.
    EXPECT_EQ(run + 5 + editor::kMarkerLength, widget->View().CaretOffset()) << "after the table's end marker";
    // The same editor opens again, now in the top row, where Up leaves the table at once.
    ClickCell(0, 1, 0);
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(run - editor::kMarkerLength, widget->View().CaretOffset()) << "at its begin marker";
}

TEST_F(EditorGridWidget, ASaveDuringACellEditWritesWhatTheWindowShows) {
    ClickCell(1, 0, 1);
    QPlainTextEdit* editor = Window(1).Editor();
    ASSERT_TRUE(editor->isVisible());
    editor->selectAll();
    // No Tab follows, so the new text is still in the editor alone when the save starts.
    QTest::keyClicks(editor, "Oil based");
    // The answer is laid ready first because the question comes up during the save. Answered No,
    // the save still goes through and returns 1.
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    ASSERT_EQ(1, doc->OnSaveDocument(kPath));
    const std::string saved = testkit::Sandbox::ReadHost(box.HostOf(kPath));
    // The bracket before and the end tag after make this match the cell's whole text, not a part
    // of it.
    EXPECT_NE(std::string::npos, saved.find(">Oil based</DTA>")) << saved;
    EXPECT_NE(std::string::npos, saved.find(">Walls &amp; ceilings</DTA>")) << "the other table keeps its cells";
}

TEST_F(EditorGridWidget, AColumnEdgeDraggedWithTheMouseResizesTheColumn) {
    QMCugWidget& grid = Window(0);
    // A reference to the live grid, so the width read after the drag is the new one.
    const tables::TableGrid& g = Grid(0).Grid();
    const int width = g.GetColWidth(0);
    // Halfway down row 1, away from the row edges.
    const int y = (Grid(0).CellRect(0, 1).top + Grid(0).CellRect(0, 1).bottom) / 2;
    // Column 0 starts at x = 0, so its width is also the place of its right edge. At a width of
    // 100, x = 97 does nothing and x = 98 arms the drag.
    QTest::mouseMove(&grid, QPoint(width - 3, y));
    EXPECT_FALSE(Grid(0).Drag().armed) << "three pixels off the edge";
    QTest::mouseMove(&grid, QPoint(width - 2, y));
    ASSERT_TRUE(Grid(0).Drag().armed);
    EXPECT_EQ(Qt::SplitHCursor, grid.cursor().shape());
    QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(width - 2, y));
    // The mouse travels 30 pixels from where it was pressed and the column loses exactly 30. The
    // two pixels between mouse and edge are kept; otherwise the width would drop by 32.
    QTest::mouseMove(&grid, QPoint(width - 32, y));
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(width - 32, y));
    EXPECT_FALSE(Grid(0).Drag().dragging);
    EXPECT_FALSE(grid.Editor()->isVisible()) << "a drag opens no cell";
    EXPECT_EQ(width - 30, g.GetColWidth(0));
    EXPECT_TRUE(Grid(0).entry->HasAttribute("WIDTH")) << "narrower columns narrow the table";
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(EditorGridWidget, AShiftClickSelectsFromTheOpenCell) {
    ClickCell(0, 1, 1);
    ASSERT_TRUE(Window(0).Editor()->isVisible());
    // The shift-click lands above and to the left of the open cell.
    const win::RECT r = Grid(0).CellRect(0, 0);
    QTest::mouseClick(&Window(0), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_FALSE(Window(0).Editor()->isVisible());
    // The block comes back with its smaller column and row as the start, although the selection
    // ran from (1, 1) to (0, 0).
    tables::CellRange block;
    ASSERT_TRUE(Grid(0).Grid().GetSelectedBlock(block));
    EXPECT_EQ(0, block.startCol);
    EXPECT_EQ(0, block.startRow);
    EXPECT_EQ(1, block.endCol);
    EXPECT_EQ(1, block.endRow);
}

TEST_F(EditorGridWidget, AColumnDraggedAlongTheTopHeadingMovesAndUndoPutsItBack) {
    QMCugGrid& grid = Grid(0);
    // Columns are dragged by the top heading, so it has to show first.
    grid.ShowColumnHeaders();
    ASSERT_GE(grid.Grid().GetTH_Height(), 2);
    const int y = grid.Grid().GetTH_Height() / 2;
    // Taken before the drag, while the second column is still in its old place.
    const win::RECT second = grid.CellRect(1, 0);
    // Pressed five pixels into the first column and released five pixels into the second; with two
    // columns the move swaps them.
    QTest::mousePress(&Window(0), Qt::LeftButton, Qt::NoModifier, QPoint(5, y));
    EXPECT_EQ(Qt::DragMoveCursor, Window(0).cursor().shape());
    QTest::mouseMove(&Window(0), QPoint(second.left + 5, y));
    QTest::mouseRelease(&Window(0), Qt::LeftButton, Qt::NoModifier, QPoint(second.left + 5, y));
    EXPECT_EQ("Coats", grid.Grid().QuickGetText(0, 0));
    EXPECT_EQ("System", grid.Grid().QuickGetText(1, 0));
    EXPECT_TRUE(doc->IsModified());
    // The undo is the document's, and the test goes on reading through the same grid reference, so
    // undoing has to leave that grid object in place.
    doc->Undo();
    EXPECT_EQ("System", grid.Grid().QuickGetText(0, 0));
    EXPECT_EQ("Coats", grid.Grid().QuickGetText(1, 0));
}

TEST_F(EditorGridWidget, KeysInACellFollowTheRevisionRules) {
    // From here typed text goes into ADD, and deleting original text only wraps it in DEL.
    doc->SetRevisionMarking(true);
    ClickCell(0, 0, 0);
    QPlainTextEdit* editor = Window(0).Editor();
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "ed");
    EXPECT_EQ("System<ADD>ed</ADD>", editor->toPlainText().toStdString()) << "typing goes on inside the new ADD";
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ("System<ADD>e</ADD>", editor->toPlainText().toStdString()) << "added text is really removed";
    QTest::keyClick(editor, Qt::Key_Home);
    // The S was there before the marking, so Delete keeps it in the text as a marked deletion.
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ("<DEL>S</DEL>ystem<ADD>e</ADD>", editor->toPlainText().toStdString());
    // The caret steps over a tag as one piece; Enter breaks the line.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Left);
    // One step left from the end, position 29, passes the six characters of </ADD> and stops at
    // 23.
    EXPECT_EQ(editor->toPlainText().indexOf("</ADD>"), editor->textCursor().position());
    // With marking off, the line break and the next letter go in without another ADD.
    doc->SetRevisionMarking(false);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Return);
    // The event carries its character as text, which is how a typed letter outside ASCII reaches
    // the editor.
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
    QCoreApplication::sendEvent(editor, &accented);
    QTest::keyClick(editor, Qt::Key_Tab);
    // The stored cell holds the break as a BRK tag and the letter as the single byte E9, not as
    // the two bytes of UTF-8.
    EXPECT_EQ("<DEL>S</DEL>ystem<ADD>e</ADD><BRK/>\xe9", Grid(0).Grid().QuickGetText(0, 0));
}

// Shift+Delete in a cell is the cell's Delete key, Shift held: the character after the
// caret goes, and a selection is deleted without going to the clipboard.
TEST_F(EditorGridWidget, ShiftDeleteInACellIsTheCellsDelete) {
    // A clipboard of the test's own with known text shows whether a key wrote to it. The store is
    // shared by the program, so the former one is put back at the end.
    const auto clipboard = std::make_shared<win::MemoryClipboard>();
    clipboard->Write({"Kept words.", {}});
    const auto previous = win::SetClipboardStore(clipboard);
    ClickCell(0, 0, 0);
    QPlainTextEdit* editor = Window(0).Editor();
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClick(editor, Qt::Key_Home);
    // Nothing is selected, so the key takes the character after the caret: "System" becomes
    // "ystem".
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ("ystem", editor->toPlainText().toStdString());
    // Two steps with Shift select "ys", leaving "tem" after the deletion. Qt commonly treats
    // Shift+Delete as Cut, which would have replaced the clipboard's text.
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ("tem", editor->toPlainText().toStdString());
    EXPECT_EQ("Kept words.", clipboard->Read().text.value_or(""));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ("tem", Grid(0).Grid().QuickGetText(0, 0));
    win::SetClipboardStore(previous);
}

TEST_F(EditorGridWidget, TheGridsMenuShowsItsItemsAndRunsTheOneChosen) {
    QMenu menu;
    // Fills a Qt menu straight from the grid's items, without going through the menu handler.
    ui::FillMenu(menu, Grid(0).OnMenuStart(0, 1, 1));
    EXPECT_EQ(QStringLiteral("&Properties"), menu.actions().back()->text());
    menu.popup(Window(0).mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    const QImage image = menu.grab().toImage();
    menu.close();
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(image.save(QString::fromStdString((folder / "editor_table_menu.png").string()), "PNG"));
    // A rough lower bound that holds for different fonts, yet fails for a menu of just a few
    // lines.
    EXPECT_GT(image.height(), 200);
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(ink, 300) << "the captions are drawn";
    // A right click on a cell runs the chosen item: a row below the clicked one.
    const ui::MenuHandler before = ui::SetMenuHandler([](const std::vector<ui::MenuItem>& items, win::POINT) {
        return ui::MenuCaptions(items).find("Row &Below Row 2") != std::string::npos ? 36011 : 0;
    });
    const win::RECT r = Grid(0).CellRect(0, 1);
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, centre, Window(0).mapToGlobal(centre));
    QCoreApplication::sendEvent(&Window(0), &click);
    ui::SetMenuHandler(before);
    EXPECT_EQ(3, Grid(0).Grid().GetNumberRows());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(EditorGridWidget, ATipTellsTheLinkUnderTheMouse) {
    Grid(0).Grid().QuickSetText(1, 0, "See <URL HREF=\"https://paint.example\">the guide</URL>");
    // The links' places are known once the cell is drawn, so the new text is painted before the
    // search.
    Window(0).Invalidate();
    Window(0).repaint();
    QApplication::processEvents();
    const win::RECT r = Grid(0).CellRect(1, 0);
    std::string tip;
    // Steps through the cell three pixels at a time until a tip appears, so the test need not know
    // where the link was drawn.
    for (int x = r.left + 1; x < r.right && tip.empty(); x += 3) {
        for (int y = r.top + 1; y < r.bottom && tip.empty(); y += 3) {
            // OnHint is given only the cell, so the mouse position must be reported first.
            Grid(0).OnMouseMove(x, y, false);
            tip = Grid(0).OnHint(1, 0);
        }
    }
    EXPECT_EQ("Hyperlink: https://paint.example", tip);
    // The mouse was last reported over the link in cell (1, 0), yet asking for another cell must
    // not return that link.
    EXPECT_EQ("", Grid(0).OnHint(0, 0)) << "a cell without links has no tip";
}

}  // namespace
