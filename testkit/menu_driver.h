#pragma once
// Menus worked as a person works them, offscreen: a menu of the menu bar opened by its
// title's mouse click, a pop-up menu by a right click on a control, and an item chosen by
// the keys (Right into a sub-menu, Return on the item) once the program has set the menu
// up (its aboutToShow run). A modal pop-up blocks its caller, so the choice is made from a
// timer inside the menu's own loop; a menu that does not come up fails no wait.
// Header-only, so the test kit itself links no Qt.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

// The items of a shown menu that a person can choose: visible, enabled, no separators, no
// sub-menu holders; by object name, sub-menu items as "holder/item".
inline void ChoosableItems(const QMenu& menu, const std::string& prefix, std::vector<std::string>& out) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
        const std::string name = prefix + action->objectName().toStdString();
        if (action->menu() != nullptr) {
            QMetaObject::invokeMethod(action->menu(), "aboutToShow");
            ChoosableItems(*action->menu(), name + "/", out);
        } else {
            out.push_back(name);
        }
    }
}

// The action of that object name among the menu's own actions, null when none.
inline QAction* ActionNamed(const QMenu& menu, const std::string& name) {
    for (QAction* action : menu.actions())
        if (action->objectName().toStdString() == name) return action;
    return nullptr;
}

inline void PressKey(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// The pop-up menu showing now, waiting up to the time given while events run.
inline QMenu* ShownPopup(std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return menu;
        if (std::chrono::steady_clock::now() >= until) return nullptr;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// In the shown menu, walks the path ("holder/item") by keys: each holder made active and
// opened by Right, the item made active and chosen by Return. An empty path closes the menu
// by Escape. False when an item of the path is not in its menu (the menus closed then).
inline bool ChooseInShownMenu(QMenu* menu, const std::string& path) {
    std::size_t start = 0;
    while (menu != nullptr) {
        if (path.empty()) {
            PressKey(menu, Qt::Key_Escape);
            return true;
        }
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        QAction* action = ActionNamed(*menu, name);
        if (action == nullptr || !action->isVisible() || !action->isEnabled()) {
            for (QWidget* shown = QApplication::activePopupWidget(); shown != nullptr;
                 shown = QApplication::activePopupWidget())
                shown->close();
            return false;
        }
        menu->setActiveAction(action);
        if (slash == std::string::npos) {
            PressKey(menu, Qt::Key_Return);
            return true;
        }
        PressKey(menu, Qt::Key_Right);
        QMenu* sub = action->menu();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
        while (!sub->isVisible() && std::chrono::steady_clock::now() < until)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        menu = sub->isVisible() ? sub : nullptr;
        start = slash + 1;
    }
    return false;
}

// What a right click on the control showed and what came of the choice.
struct PopupResult {
    bool shown = false;                // a pop-up menu came up
    std::vector<std::string> offered;  // its choosable items
    bool chosen = false;               // the item of the path was among them and chosen
};

// Right-clicks the control at the point (a press and release of the right button, then the
// context-menu event they give) and, once a pop-up menu shows, chooses the path in it (an
// empty path only closes it). Returns when the click's handling has returned.
inline PopupResult RightClickAndChoose(QWidget* control, const QPoint& at, const std::string& path);

// Right-clicks the control as above and, once the pop-up menu shows, hands it to work,
// whose answer is the result's "chosen".
inline PopupResult RightClickAndWork(QWidget* control, const QPoint& at, std::function<bool(QMenu*)> work) {
    auto result = std::make_shared<PopupResult>();
    QTimer::singleShot(0, control, [result, work = std::move(work)] {
        QMenu* menu = ShownPopup();
        if (menu == nullptr) return;
        result->shown = true;
        ChoosableItems(*menu, "", result->offered);
        result->chosen = work(menu);
    });
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control, &release);
    QContextMenuEvent context(QContextMenuEvent::Mouse, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &context);
    // A menu shown by popup() (not exec()) is still up: its timer works it from here.
    QApplication::processEvents();
    return *result;
}

inline PopupResult RightClickAndChoose(QWidget* control, const QPoint& at, const std::string& path) {
    return RightClickAndWork(control, at, [path](QMenu* menu) { return ChooseInShownMenu(menu, path); });
}

// Chooses the shown menu's item by its underlined letter, as a person presses it; true when
// the menu closed on it.
inline bool PressMnemonic(QMenu* menu, char letter) {
    const auto key = static_cast<Qt::Key>(Qt::Key_A + (std::toupper(static_cast<unsigned char>(letter)) - 'A'));
    const QString text(QChar::fromLatin1(letter));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(menu, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(menu, &release);
    QApplication::processEvents();
    return !menu->isVisible();
}

// Opens the menu bar's menu of that object name by a click on its title, then chooses the
// path in it as above.
inline PopupResult OpenBarMenuAndChoose(QMenuBar* bar, const std::string& menuName, const std::string& path) {
    PopupResult result;
    for (QAction* action : bar->actions()) {
        if (action->menu() == nullptr || action->menu()->objectName().toStdString() != menuName) continue;
        const QPoint at = bar->actionGeometry(action).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QMenu* menu = ShownPopup();
        if (menu == nullptr) return result;
        result.shown = true;
        ChoosableItems(*menu, "", result.offered);
        result.chosen = ChooseInShownMenu(menu, path);
        QApplication::processEvents();
        return result;
    }
    return result;
}

}  // namespace testkit
