// The grid's context menu as a person sees it: a right click on a cell, on a highlighted
// block, on a merged cell, on the top heading or in a cell being edited shows the real
// pop-up menu, whose every item's text, enabled and checked state is held against the
// expected menu for that place.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <string>

#include "editor/table/qt/tests/grid_widget_fixture.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui_menu.h"
#include "testkit/row_name.h"

namespace {

using editor_table_qt_test::EditorGridWidget;

// A shown menu, one item a line: its text, "(grey)" when disabled, "(checked)" when
// checked; a separator is "-", a submenu's items follow their holder indented.
void Record(const QMenu& menu, const std::string& indent, std::string& out) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out += indent + "-\n";
            continue;
        }
        // The text keeps its & mnemonics, so the expected menus check the access keys as well.
        out += indent + action->text().toStdString();
        if (!action->isEnabled()) out += " (grey)";
        if (action->isChecked()) out += " (checked)";
        out += "\n";
        // The holder's own line is already written, so the submenu's lines follow it in the same
        // string, two spaces deeper.
        if (action->menu() != nullptr) Record(*action->menu(), indent + "  ", out);
    }
}

// Declared ahead because the row holds a pointer to a method of the fixture, while the fixture's
// base needs the row type.
class EditorGridContextMenu;

// Where the right click lands and what the menu shown there holds.
struct ContextMenuRow {
    const char* name;
    void (EditorGridContextMenu::*prepare)();  // what the person did before the right click
    // Column and row count from 0, while the menu captions count from 1: column 0, row 1 gives
    // "Column 1" and "Row 2".
    int column;
    int row;
    const char* expected;
};

// Runs one row of the table at a time: the row's prepare step sets up the grid, PointIn finds
// where to click and ShownMenu returns the menu as text. The prepare steps are public because the
// table at the end of the file takes their addresses.
class EditorGridContextMenu : public EditorGridWidget, public ::testing::WithParamInterface<ContextMenuRow> {
public:
    // The test calls prepare without a null check, so a row that needs no preparation still names
    // a method.
    void Nothing() {}
    // A click on the first cell and a shift-click on the second highlight the block between.
    void HighlightAcross() { Highlight(0, 1, 1, 1); }
    // Column 1 from row 0 down to row 1, so the block spans rows instead of columns.
    void HighlightDown() { Highlight(1, 0, 1, 1); }
    void MergeFirstRow() {
        // Joins cells (0, 0) and (1, 0) directly in the grid, which is why a repaint follows.
        Grid(0).Grid().JoinCells(0, 0, 1, 0);
        Repaint();
    }
    void ShowColumnHeaders() {
        Grid(0).OnMenuCommand(0, 0, 1, editor::kShowColumnHeaders);
        Repaint();
    }
    void DeleteFirstRow() {
        // The table starts with two rows; one is left, and its Delete item must then be grey.
        Grid(0).Grid().DeleteTableRow(0, false, false);
        Repaint();
    }
    void CentreTheCell() {
        Grid(0).SetCellsAlignment(1, 1, 1, 1, 0x8000, tables::kAlignCenter);
        Repaint();
    }
    void ReferenceInTheCell() {
        // The repaint after this matters: PointIn looks for the place where the reference was
        // drawn.
        Grid(0).Grid().QuickSetText(1, 1, "See <RID>AMTB A 36</RID>");
        Repaint();
    }
    void OpenTheCell() {
        // The editor can take the keyboard focus only in an active window, so the window is
        // activated and waited for before the click.
        widget->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(widget.get()));
        ClickCell(0, GetParam().column, GetParam().row);
        QPlainTextEdit* editor = Window(0).Editor();
        ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->hasFocus(); }, 2000));
    }

protected:
    void SetUp() override {
        // The base is set up first and torn down last, with the menu handler swapped in between.
        EditorGridWidget::SetUp();
        // ShownMenu looks for a real pop-up widget, so the handler that shows one is installed
        // here.
        before_ = ui::SetMenuHandler(&ui::QtPopupMenu);
    }
    void TearDown() override {
        ui::SetMenuHandler(before_);
        EditorGridWidget::TearDown();
    }
    void Repaint() {
        Window(0).Invalidate();
        // repaint() paints at once instead of waiting for the event loop, so what was drawn can be
        // asked for straight afterwards.
        Window(0).repaint();
        QApplication::processEvents();
    }
    void Highlight(int fromColumn, int fromRow, int toColumn, int toRow) {
        // The plain click opens the first cell and the shift-click closes it again, leaving a
        // block. The test therefore sees no cell being edited and clicks on the grid itself.
        ClickCell(0, fromColumn, fromRow);
        const win::RECT r = Grid(0).CellRect(toColumn, toRow);
        QTest::mouseClick(&Window(0), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // The cell's centre; on the top heading when it shows; where a reference was drawn
    // when the cell holds one.
    QPoint PointIn(int column, int row) {
        const win::RECT r = Grid(0).CellRect(column, row);
        // A heading at least two pixels high counts as showing. The column then still picks the
        // horizontal place, but the row is ignored.
        if (Grid(0).Grid().GetTH_Height() >= 2)
            return QPoint((r.left + r.right) / 2, Grid(0).Grid().GetTH_Height() / 2);
        // Probes the cell every three pixels, starting one pixel inside its edge. OnRClicked tells
        // the grid the point and ReferenceAtMenuPoint then answers for it, so the two calls must
        // stay in this order. A cell without a reference runs through the whole scan and falls
        // back to the centre.
        for (int y = r.top + 1; y < r.bottom; y += 3) {
            for (int x = r.left + 1; x < r.right; x += 3) {
                Grid(0).OnRClicked(x, y);
                if (!Grid(0).ReferenceAtMenuPoint(column, row).empty()) return QPoint(x, y);
            }
        }
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Presses the right button at the point of the control as the window system delivers
    // it, records the menu that comes up and lets the button go over the menu, as it does
    // while a menu shows, before dismissing it; in a cell being edited, the grid's own
    // items are those of the editor's Table submenu.
    std::string ShownMenu(QWidget* control, const QPoint& at, bool tableSubmenu) {
        std::string shown;
        // Kept apart from the text, since an empty text can also mean that a menu came up without
        // a Table submenu.
        bool seen = false;
        // The press goes to the top-level window, so the point is turned into its coordinates; the
        // global form is kept to find the same spot on the menu later.
        const QPoint point = control->mapTo(widget.get(), at);
        const QPoint global = widget->mapToGlobal(point);
        // The press below does not return while the menu is open, so a timer has to read and close
        // the menu from inside the menu's event loop.
        auto* watcher = new QTimer(widget.get());
        watcher->setInterval(10);
        QObject::connect(watcher, &QTimer::timeout, [&, watcher] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Until the menu is up there is nothing to read, and the next tick tries again.
            if (menu == nullptr) return;
            // Stopped before any event is sent to the menu, so that it is recorded once.
            watcher->stop();
            seen = true;
            const QMenu* grids = menu;
            if (tableSubmenu) {
                // Cleared first, so an editor menu without a Table item records nothing and the
                // comparison fails.
                grids = nullptr;
                for (QAction* action : menu->actions())
                    if (action->text() == QStringLiteral("&Table")) grids = action->menu();
            }
            if (grids != nullptr) Record(*grids, "", shown);
            // The release lands on the spot that was pressed, in the menu's own coordinates, and
            // must not choose an item. Escape then closes the menu unchosen.
            QTest::mouseRelease(menu, Qt::RightButton, Qt::NoModifier, menu->mapFromGlobal(global));
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        watcher->start();
        // Pressing on the window handle lets Qt find the control under the point and make the
        // context menu event itself; a press sent to the control would skip that.
        QTest::mousePress(widget->windowHandle(), Qt::RightButton, Qt::NoModifier, point);
        // The timer's lambda refers to locals of this method, so it must be gone before the method
        // returns, also when no menu came up.
        delete watcher;
        QApplication::processEvents();
        EXPECT_TRUE(seen) << "a menu came up";
        return shown;
    }

private:
    ui::MenuHandler before_;
};

TEST_P(EditorGridContextMenu, ShowsItsItemsAsThePlaceAndTheSelectionAsk) {
    const ContextMenuRow& row = GetParam();
    (this->*row.prepare)();
    // Counted after the prepare step, so a row it deleted is not mistaken for a change made by the
    // menu.
    const int rows = Grid(0).Grid().GetNumberRows();
    const int columns = Grid(0).Grid().GetNumberCols();
    // True when the prepare step left a cell open. The click then goes to the editor at a fixed
    // point, because that step has already used the row's column and row.
    if (Grid(0).Editing()) {
        QPlainTextEdit* editor = Window(0).Editor();
        EXPECT_EQ(row.expected, ShownMenu(editor->viewport(), QPoint(5, 5), true));
    } else {
        EXPECT_EQ(row.expected, ShownMenu(&Window(0), PointIn(row.column, row.row), false));
    }
    EXPECT_EQ(rows, Grid(0).Grid().GetNumberRows()) << "a menu closed unchosen changes nothing";
    EXPECT_EQ(columns, Grid(0).Grid().GetNumberCols());
}

// Cell (0, 1) with no block highlighted: there is no Merge Cells item, and colours apply to "Cell"
// instead of "Selected Cells". The text starts right after the bracket and ends with a line break,
// just as Record writes it.
constexpr const char* kPlainCell = R"(U&nmerge All Cells
-
&Justify
  &Left (checked)
  &Right
  &Center
-
Set &Background Color for
  &Cell
  &Row
  C&olumn
  &Table
Clear Back&ground Color for
  &Cell
  &Row
  C&olumn
  &Table
-
&Insert
  Row &Above Row 2
  Row &Below Row 2
  Column B&efore Column 1
  Column &After Column 1
-
Delete
  &Row 2
  &Column 1
-
Make All Rows Same &Height
Make All Columns Same &Width
-
Import Excel &XML Spreadsheet
Export Excel X&ML Spreadsheet
-
S&how Column Headers
-
&Select Table
&Properties
)";

// A block of two columns in one row: Merge Cells appears, no alignment is checked, and widths are
// evened out over the selected columns while heights still go by all rows. Insert and Delete name
// the clicked cell, (1, 1).
constexpr const char* kBlockAcross = R"(&Merge Cells
U&nmerge All Cells
-
&Justify
  &Left
  &Right
  &Center
-
Set &Background Color for
  Selected &Cells
  &Row
  C&olumn
  &Table
Clear Back&ground Color for
  Selected &Cells
  &Row
  C&olumn
  &Table
-
&Insert
  Row &Above Row 2
  Row &Below Row 2
  Column B&efore Column 2
  Column &After Column 2
-
Delete
  &Row 2
  &Column 2
-
Make All Rows Same &Height
Make Selected Columns Same &Width
-
Import Excel &XML Spreadsheet
Export Excel X&ML Spreadsheet
-
S&how Column Headers
-
&Select Table
&Properties
)";

// Differs from the block across in two lines: here the selected rows share a height and all
// columns a width.
constexpr const char* kBlockDown = R"(&Merge Cells
U&nmerge All Cells
-
&Justify
  &Left
  &Right
  &Center
-
Set &Background Color for
  Selected &Cells
  &Row
  C&olumn
  &Table
Clear Back&ground Color for
  Selected &Cells
  &Row
  C&olumn
  &Table
-
&Insert
  Row &Above Row 2
  Row &Below Row 2
  Column B&efore Column 2
  Column &After Column 2
-
Delete
  &Row 2
  &Column 2
-
Make Selected Rows Same &Height
Make All Columns Same &Width
-
Import Excel &XML Spreadsheet
Export Excel X&ML Spreadsheet
-
S&how Column Headers
-
&Select Table
&Properties
)";

// Unmerge Cells stands where a block has Merge Cells. The joined cell counts as one, so colours
// apply to "Cell", and the numbers are those of its first column and row.
constexpr const char* kMergedCell = R"(&Unmerge Cells
U&nmerge All Cells
-
&Justify
  &Left (checked)
  &Right
  &Center
-
Set &Background Color for
  &Cell
  &Row
  C&olumn
  &Table
Clear Back&ground Color for
  &Cell
  &Row
  C&olumn
  &Table
-
&Insert
  Row &Above Row 1
  Row &Below Row 1
  Column B&efore Column 1
  Column &After Column 1
-
Delete
  &Row 1
  &Column 1
-
Make All Rows Same &Height
Make All Columns Same &Width
-
Import Excel &XML Spreadsheet
Export Excel X&ML Spreadsheet
-
S&how Column Headers
-
&Select Table
&Properties
)";

// The heading belongs to no cell, so the merge, alignment and colour items are absent, and Show
// Column Headers is checked.
constexpr const char* kTopHeading = R"(&Insert
  Row &Above Row 1
  Row &Below Row 1
  Column B&efore Column 2
  Column &After Column 2
-
Delete
  &Row 1
  &Column 2
-
Make All Rows Same &Height
Make All Columns Same &Width
-
Import Excel &XML Spreadsheet
Export Excel X&ML Spreadsheet
-
S&how Column Headers (checked)
-
&Select Table
&Properties
)";

// The last remaining row cannot be deleted, so its item is grey; with two columns left, the
// column's item stays enabled.
constexpr const char* kOneRow = R"(U&nmerge All Cells
-
&Justify
  &Left (checked)
  &Right
  &Center
-
Set &Background Color for
  &Cell
  &Row
  C&olumn
  &Table
Clear Back&ground Color for
  &Cell
  &Row
  C&olumn
  &Table
-
&Insert
  Row &Above Row 1
  Row &Below Row 1
  Column B&efore Column 2
  Column &After Column 2
-
Delete
  &Row 1 (grey)
  &Column 2
-
Make All Rows Same &Height
Make All Columns Same &Width
-
Import Excel &XML Spreadsheet
Export Excel X&ML Spreadsheet
-
S&how Column Headers
-
&Select Table
&Properties
)";

// The check mark moves from Left to Center; nothing else sets this menu apart from that of a plain
// cell at (1, 1).
constexpr const char* kCentredCell = R"(U&nmerge All Cells
-
&Justify
  &Left
  &Right
  &Center (checked)
-
Set &Background Color for
  &Cell
  &Row
  C&olumn
  &Table
Clear Back&ground Color for
  &Cell
  &Row
  C&olumn
  &Table
-
&Insert
  Row &Above Row 2
  Row &Below Row 2
  Column B&efore Column 2
  Column &After Column 2
-
Delete
  &Row 2
  &Column 2
-
Make All Rows Same &Height
Make All Columns Same &Width
-
Import Excel &XML Spreadsheet
Export Excel X&ML Spreadsheet
-
S&how Column Headers
-
&Select Table
&Properties
)";

// Check Reference and a separator come before the usual items of cell (1, 1). They depend on the
// click hitting the reference, not merely its cell.
constexpr const char* kReferenceCell = R"(&Check Reference...
-
U&nmerge All Cells
-
&Justify
  &Left (checked)
  &Right
  &Center
-
Set &Background Color for
  &Cell
  &Row
  C&olumn
  &Table
Clear Back&ground Color for
  &Cell
  &Row
  C&olumn
  &Table
-
&Insert
  Row &Above Row 2
  Row &Below Row 2
  Column B&efore Column 2
  Column &After Column 2
-
Delete
  &Row 2
  &Column 2
-
Make All Rows Same &Height
Make All Columns Same &Width
-
Import Excel &XML Spreadsheet
Export Excel X&ML Spreadsheet
-
S&how Column Headers
-
&Select Table
&Properties
)";

// The Table submenu of an open cell at (1, 0) offers what the grid's own menu would. It matches
// the menu for the table of one row, except that Row 1 can be deleted here.
constexpr const char* kEditedCell = R"(U&nmerge All Cells
-
&Justify
  &Left (checked)
  &Right
  &Center
-
Set &Background Color for
  &Cell
  &Row
  C&olumn
  &Table
Clear Back&ground Color for
  &Cell
  &Row
  C&olumn
  &Table
-
&Insert
  Row &Above Row 1
  Row &Below Row 1
  Column B&efore Column 2
  Column &After Column 2
-
Delete
  &Row 1
  &Column 2
-
Make All Rows Same &Height
Make All Columns Same &Width
-
Import Excel &XML Spreadsheet
Export Excel X&ML Spreadsheet
-
S&how Column Headers
-
&Select Table
&Properties
)";

using M = EditorGridContextMenu;
// A row's column and row have to fit its prepare step: both block rows click on (1, 1), the last
// cell of their block, and the merged row on (0, 0), where the joined cell starts.
INSTANTIATE_TEST_SUITE_P(Places, EditorGridContextMenu,
                         ::testing::Values(ContextMenuRow{"PlainCell", &M::Nothing, 0, 1, kPlainCell},
                                           ContextMenuRow{"BlockAcrossARow", &M::HighlightAcross, 1, 1, kBlockAcross},
                                           ContextMenuRow{"BlockDownAColumn", &M::HighlightDown, 1, 1, kBlockDown},
                                           ContextMenuRow{"MergedCell", &M::MergeFirstRow, 0, 0, kMergedCell},
                                           ContextMenuRow{"TopHeading", &M::ShowColumnHeaders, 1, 0, kTopHeading},
                                           ContextMenuRow{"TableOfOneRow", &M::DeleteFirstRow, 1, 0, kOneRow},
                                           ContextMenuRow{"CentredCell", &M::CentreTheCell, 1, 1, kCentredCell},
                                           ContextMenuRow{"CellWithAReference", &M::ReferenceInTheCell, 1, 1,
                                                          kReferenceCell},
                                           ContextMenuRow{"CellBeingEdited", &M::OpenTheCell, 1, 0, kEditedCell}),
                         testkit::RowName());

}  // namespace
