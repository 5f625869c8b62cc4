#pragma once
// Qt widgets as the layer's windows, and the Qt event loop behind posted messages, timers
// and the key state.
#include <QPointer>
#include <QWidget>

#include "platform/window.h"

namespace ui {

// Marks the kind of control a widget stands for, where its class does not tell (a tree
// widget that is a list view is one already), and the class name FindWindow matches.
void SetControlKind(QWidget* widget, win::ControlKind kind);
void SetWindowClass(QWidget* widget, std::string_view className);

// The window object of a widget, for RegisterWindow.
std::shared_ptr<win::WindowObject> MakeQtWindow(QWidget* widget);

// The widget behind a handle made by MakeQtWindow, or null.
QWidget* WidgetOf(win::HWND hwnd);

// Installs the Qt event loop for the window services (once; needs the QApplication).
void InstallQtEventLoop();

}  // namespace ui
