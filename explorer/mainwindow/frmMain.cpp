#include "explorer/mainwindow/frmMain.h"

#include <QApplication>
#include <QCloseEvent>

#include "explorer/startup/StartupGlobals.h"
#include "platform/qt/qt_text.h"

frmMain::frmMain() {
    setObjectName("frmMain");
    setWindowTitle(ui::toQt(Startup::AppTitle()));
    resize(800, 600);
}

void frmMain::Form_Load() { show(); }

void frmMain::BringForward() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void frmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    QApplication::quit();
}
