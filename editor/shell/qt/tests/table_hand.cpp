/*
 * Works the tables of an editor view through simulated clicks and keys, waiting after each action
 * for the window or focus it should bring. A cell click places the caret in the document first,
 * then finds the grid's own window among the view's children, so a GridWindows must be alive by
 * then. The search runs through the modal Find dialog, which a queued call fills in while the
 * dialog is up.
 */
#include "editor/shell/qt/tests/table_hand.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/stack_entry.h"
#include "editor/table/qm_cug_grid.h"
#include "editor/table/qt/grid_widget.h"
#include "editor/view/qt/editor_view_widget.h"
#include "platform/qt/qt_ui.h"

namespace editor_sweep {

namespace {

// Stops at the first table's begin entry: if that table's grid is not a QMCugGrid the result is
// null, and later tables are not tried.
editor::table::QMCugGrid* FirstTableGrid(const editor::CQMEditorDoc& doc) {
    for (const editor::StackEntry* e = doc.Head(); e != nullptr; e = e->next)
        if (e->IsTable() && e->IsBegin()) return dynamic_cast<editor::table::QMCugGrid*>(doc.GridOf(e));
    return nullptr;
}

// Types into the Find dialog once it shows, then presses Enter on it.
void TypeIntoFindDialog(const QString& text) {
    (void)QTest::qWaitFor(
        [] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal != nullptr && modal->objectName() == "CFind" && modal->isVisible();
        },
        3000);
    // The wait's result is dropped, so the dialog is looked up and checked again here.
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || dialog->objectName() != "CFind") return;
    auto* combo = dialog->findChild<QComboBox*>();
    if (combo == nullptr || combo->lineEdit() == nullptr) {
        // Closing the dialog ends its modal state, which FindIntoGrid waits for.
        dialog->close();
        return;
    }
    QLineEdit* box = combo->lineEdit();
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // The typed text then replaces whatever the box already held.
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

GridWindows::GridWindows() { editor::table::InstallGridWindowMaker(); }
// Sets the maker to null, not to an earlier one, so the end of one GridWindows also ends the
// effect of another still alive.
GridWindows::~GridWindows() { editor::table::SetGridWindowMaker(nullptr); }

bool ClickIntoCell(editor::view::EditorViewWidget& widget, const std::string& before, int column, int row) {
    editor::view::CQMEditorView& view = widget.View();
    editor::CQMEditorDoc* doc = view.GetDocument();
    if (doc == nullptr || !view.PlaceAtText("caret:" + before)) return false;
    QCoreApplication::processEvents();
    editor::table::QMCugGrid* grid = FirstTableGrid(*doc);
    if (grid == nullptr) return false;
    // The window is found by its object name: control id 7 gives "grid7".
    auto* window = widget.findChild<editor::table::QMCugWidget*>(QStringLiteral("grid%1").arg(grid->ControlId()));
    if (window == nullptr || !QTest::qWaitFor([window] { return window->isVisible(); }, 2000)) return false;
    const win::RECT r = grid->CellRect(column, row);
    // Clicks the middle of the cell: left 10 and right 50 give x = 30.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    return QTest::qWaitFor([window] { return window->Editor()->isVisible() && window->Editor()->hasFocus(); }, 2000);
}

bool FindIntoGrid(editor::view::EditorViewWidget& widget, const std::string& text) {
    const std::shared_ptr<ui::Handler> previous = ui::SetHandler(std::make_shared<ui::QtUiHandler>());
    // Queued before the key press, because a modal dialog can hold up the keyClick call until it
    // closes. The text is captured by copy for this later run.
    QTimer::singleShot(0, [text] { TypeIntoFindDialog(QString::fromStdString(text)); });
    QTest::keyClick(&widget, Qt::Key_F, Qt::ControlModifier);
    (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 3000);
    ui::SetHandler(previous);
    // The window system gives the main window back its activation, and the view its focus.
    widget.window()->activateWindow();
    (void)QTest::qWaitForWindowActive(widget.window());
    // Focus that some widget already has is left where it is.
    if (QApplication::focusWidget() == nullptr) widget.setFocus();
    QCoreApplication::processEvents();
    return widget.View().HighlightedGrid() != nullptr;
}

}  // namespace editor_sweep
