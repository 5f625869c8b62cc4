// The in-cell editor's Qt window offscreen: its own context menu runs the cell's commands,
// the undo and clipboard keys follow the cell's rules, a click inside a tag puts the
// caret at the tag's edge, and the frame's command keys go on to the frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <string>
#include <vector>

#include "editor/core/clipboard_text.h"
#include "editor/table/qt/tests/grid_widget_fixture.h"
#include "platform/ui_menu.h"

namespace {

using editor_table_qt_test::EditorGridWidget;

// Fixture for driving the in-cell editor: Open puts a known selection into an opened cell,
// RightClick sends the menu event with a prepared answer, and Text reads back what the editor
// shows.
class EditorCellEditorWidget : public EditorGridWidget {
protected:
    // Cell (0, 1) of the first table ("Walls & ceilings") opened with a selection.
    QPlainTextEdit* Open(int start, int end) {
        ClickCell(0, 0, 1);
        QPlainTextEdit* editor = Window(0).Editor();
        EXPECT_TRUE(editor->isVisible());
        QTextCursor cursor = editor->textCursor();
        // The anchor goes to start and the caret to end, so (0, 5) selects "Walls" and equal
        // values give a bare caret.
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        return editor;
    }
    // A right click in the editor with the menu answered by `answer` (its captions kept).
    void RightClick(QPlainTextEdit* editor, int command) {
        // The handler holds this fixture's address, so it serves for one click and the former one
        // is put back below.
        const ui::MenuHandler before =
            ui::SetMenuHandler([this, command](const std::vector<ui::MenuItem>& items, win::POINT) {
                menus.push_back(ui::MenuCaptions(items));
                return command;
            });
        const QPoint at(5, 5);
        // sendEvent delivers at once, so the menu is answered and its command run before the
        // handler is restored.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, editor->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(editor->viewport(), &click);
        ui::SetMenuHandler(before);
    }
    std::string Text(QPlainTextEdit* editor) { return editor->toPlainText().toStdString(); }

    std::vector<std::string> menus;
};

TEST_F(EditorCellEditorWidget, ItsContextMenuRunsTheCellsCommands) {
    doc->SetRevisionMarking(true);
    QPlainTextEdit* editor = Open(0, 5);
    // The command answered here cuts; with revision marking on, the cut text stays in the cell
    // inside DEL.
    RightClick(editor, 768);
    ASSERT_EQ(1u, menus.size());
    // Found at position 0, these captions must open the menu.
    EXPECT_EQ(0u, menus[0].find("&Undo\tCtrl+Z\n-\n&Copy\tCtrl+C\nCu&t\tCtrl+X\n")) << menus[0];
    EXPECT_NE(std::string::npos, menus[0].find("&Table\n\t")) << "the grid's commands in a submenu";
    EXPECT_EQ("<DEL>Walls</DEL> & ceilings", Text(editor)) << "cut text is marked deleted";
    EXPECT_EQ("Walls", editor::ClipboardText().value_or(""));
    // The second answer undoes the cut, taking the DEL tags away again.
    RightClick(editor, 199);
    EXPECT_EQ("Walls & ceilings", Text(editor));
    EXPECT_TRUE(editor->isVisible()) << "the edit goes on";
}

TEST_F(EditorCellEditorWidget, UndoAndTheClipboardKeysFollowTheCellsRules) {
    // "Walls & ceilings" is 16 characters long, so the caret stands at its end.
    QPlainTextEdit* editor = Open(16, 16);
    QTest::keyClicks(editor, " too");
    EXPECT_EQ("Walls & ceilings too", Text(editor));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ("Walls & ceilings", Text(editor)) << "the typing is one undo step";
    // Qt's own editor would delete the word "ceilings" on this key.
    QTest::keyClick(editor, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ("Walls & ceilings", Text(editor)) << "a word is not deleted past the cell's rules";
    editor::PutClipboardText(", <TTL>floors</TTL>");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ("Walls & ceilings, floors", Text(editor)) << "a tag a cell may not hold is left out";
    // Tab stores the cell, and the stored text writes & as an entity.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ("Walls &amp; ceilings, floors", Grid(0).Grid().QuickGetText(0, 1));
}

TEST_F(EditorCellEditorWidget, AClickInsideATagPutsTheCaretAtItsEdge) {
    ClickCell(0, 1, 1);
    QPlainTextEdit* editor = Window(0).Editor();
    ASSERT_EQ("Two<ADD> more</ADD> coats", Text(editor));
    QTextCursor inside = editor->textCursor();
    // The tag <ADD> takes positions 3 to 8; position 5 is two from its left edge and three from
    // its right, so the caret must go to 3.
    inside.setPosition(5);
    // Taking the pixel from the editor keeps the click independent of the font.
    const QRect at = editor->cursorRect(inside);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    QApplication::processEvents();
    EXPECT_EQ(3, editor->textCursor().position()) << "the nearer edge of <ADD>";
}

TEST_F(EditorCellEditorWidget, TheFramesCommandKeysGoToTheFrame) {
    QAction bracket(widget.get());
    bracket.setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    QAction letter(widget.get());
    letter.setShortcut(QKeySequence(QStringLiteral("X")));
    widget->addAction(&bracket);
    widget->addAction(&letter);
    // Ctrl+B counts 1 and X counts 100, so the sum tells which action ran: 101 would mean the
    // typed letter had also reached the frame.
    int triggered = 0;
    QObject::connect(&bracket, &QAction::triggered, [&triggered] { ++triggered; });
    QObject::connect(&letter, &QAction::triggered, [&triggered] { triggered += 100; });
    QPlainTextEdit* editor = Open(0, 0);
    QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(1, triggered) << "Ctrl+B is the frame's; a typed letter the cell's";
    EXPECT_EQ("xWalls & ceilings", Text(editor));
}

}  // namespace
