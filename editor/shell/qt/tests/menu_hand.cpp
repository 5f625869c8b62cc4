/*
 * Finds menu items by their exact text and works them with QTest mouse events, giving each menu up
 * to two seconds to show. A path runs from the bar's title down: its first text opens a menu, and
 * each later text is looked up in the menu opened by the one before.
 */
#include "editor/shell/qt/tests/menu_hand.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace editor_sweep {

void Choose(QMenu& menu, QAction* action) {
    const QPoint at = menu.actionGeometry(action).center();
    // The offset runs 0, 1, 2, 0 and so on, so each move lands on another point than the last.
    for (int i = 0; i < 8; ++i) QTest::mouseMove(&menu, at + QPoint(i % 3, 0));
    QTest::mouseClick(&menu, Qt::LeftButton, {}, at);
}

QAction* Named(const QWidget& menu, const std::string& text) {
    for (QAction* a : menu.actions())
        if (a->text().toStdString() == text) return a;
    return nullptr;
}

QMenu* OpenBarMenu(QMenuBar& bar, const std::string& title) {
    QAction* top = Named(bar, title);
    if (top == nullptr) return nullptr;
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(top).center());
    (void)QTest::qWaitFor([top] { return top->menu()->isVisible(); }, 2000);
    return top->menu()->isVisible() ? top->menu() : nullptr;
}

bool Follow(QMenu& menu, const std::vector<std::string>& path, std::size_t from) {
    QAction* a = Named(menu, path[from]);
    if (a == nullptr) return false;
    Choose(menu, a);
    if (from + 1 == path.size()) return true;
    (void)QTest::qWaitFor([a] { return a->menu() != nullptr && a->menu()->isVisible(); }, 2000);
    return a->menu() != nullptr && Follow(*a->menu(), path, from + 1);
}

bool ChooseFromBar(QMenuBar& bar, const std::vector<std::string>& path) {
    QMenu* menu = OpenBarMenu(bar, path.front());
    // The path needs at least two texts, because Follow reads path[1] without a check.
    return menu != nullptr && Follow(*menu, path, 1);
}

void CloseMenus() {
    // The limit of ten ends the loop even when a pop-up refuses to close.
    for (int i = 0; i < 10 && QApplication::activePopupWidget() != nullptr; ++i)
        QApplication::activePopupWidget()->close();
    QCoreApplication::processEvents();
}

}  // namespace editor_sweep
