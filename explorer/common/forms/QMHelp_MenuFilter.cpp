/*
 * Turns Qt events of one window and its menus into calls of WindowProc. The filter sits on the
 * application, so eventFilter first narrows the stream to widgets that belong to the hooked
 * window. Highlighted commands take another way: a menu is connected to Hovered when it is
 * polished or shown.
 */
#include "explorer/common/forms/QMHelp_MenuFilter.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>

#include "platform/qt/qt_ui.h"

namespace QMHelp {
namespace {

constexpr const char* kMenuItemId = "MenuItemId";

bool IsMouseOver(QEvent::Type type) {
    return type == QEvent::Enter || type == QEvent::MouseMove || type == QEvent::HoverMove ||
           type == QEvent::NonClientAreaMouseMove;
}

}  // namespace

void SetMenuItemId(QAction& action, int id) { action.setProperty(kMenuItemId, id); }

// The missing property has to be told apart from 0, which is a valid identifier.
int MenuItemId(const QAction& action) {
    const QVariant id = action.property(kMenuItemId);
    return id.isValid() ? id.toInt() : -1;
}

// When the handle has no widget, nothing is installed and the earlier state stays.
bool MenuHelpFilter::Install(win::HWND window) {
    window_ = ui::WindowOf(window);
    if (window_ == nullptr) return false;
    hwnd_ = window;
    qApp->installEventFilter(this);
    return true;
}

void MenuHelpFilter::Remove(win::HWND) {
    qApp->removeEventFilter(this);
    window_ = nullptr;
    hwnd_ = 0;
}

// A menu belongs to the window whose widgets it hangs from, as a popup of the menu bar or
// a context menu of the window.
bool MenuHelpFilter::BelongsToWindow(const QWidget* widget) const {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (widget == window_) return true;
    return false;
}

void MenuHelpFilter::Watch(QMenu* menu) {
    // Show arrives each time a menu opens; without the unique connection one highlight would be
    // reported several times.
    connect(menu, &QMenu::hovered, this, &MenuHelpFilter::Hovered, Qt::UniqueConnection);
}

void MenuHelpFilter::Hovered(QAction* action) {
    const int id = action == nullptr ? -1 : MenuItemId(*action);
    // WM_MENUSELECT carries the item in the low word and flags in the high word, which stay zero
    // here. A command without an identifier sends nothing.
    if (id >= 0) WindowProc(hwnd_, WM_MENUSELECT, id & 0xFFFF, 0);
}

// The window pointer becomes null by itself when the window is destroyed, and from then on events
// are ignored.
bool MenuHelpFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (window_ == nullptr || widget == nullptr || !BelongsToWindow(widget)) return false;
    auto* menu = qobject_cast<QMenu*>(widget);
    if (menu != nullptr && (event->type() == QEvent::Show || event->type() == QEvent::Polish)) Watch(menu);
    else if (menu != nullptr && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
        WindowProc(hwnd_, WM_HELP, 0, 0);
    else if (menu == nullptr && IsMouseOver(event->type())) WindowProc(hwnd_, WM_NCHITTEST, 0, 0);
    return false;
}

}  // namespace QMHelp
