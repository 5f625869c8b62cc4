#pragma once
// F1 help on the main window's menus: an application event filter that passes the hooked
// window's menu events to QMHelp::WindowProc as the messages it reads. A highlighted menu
// command is WM_MENUSELECT with the command's menu item identifier, F1 in an open menu
// WM_HELP, the mouse over the window itself WM_NCHITTEST. No event is held back.
#include <QObject>
#include <QPointer>

#include "explorer/common/Lib_Help.h"

class QAction;
class QMenu;
class QWidget;

namespace QMHelp {

// The menu item identifier of a command (its index in the help id table); -1 for none.
void SetMenuItemId(QAction& action, int id);
int MenuItemId(const QAction& action);

class MenuHelpFilter : public QObject, public WindowHook {
public:
    bool Install(win::HWND window) override;
    void Remove(win::HWND window) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool BelongsToWindow(const QWidget* widget) const;
    void Watch(QMenu* menu);
    void Hovered(QAction* action);

    QPointer<QWidget> window_;
    win::HWND hwnd_ = 0;
};

}  // namespace QMHelp
