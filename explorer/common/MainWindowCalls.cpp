#include "explorer/common/MainWindowCalls.h"

namespace MainWindowCalls {

namespace {

struct Calls {
    BackupFn backup;
    StatusTitleFn statusTitle;
    win::HWND mainWindow = 0;
};

Calls& Installed() {
    static Calls calls;
    return calls;
}

}  // namespace

void SetQMBackup(BackupFn backup) {
    Installed().backup = std::move(backup);
}

bool QMBackup(const std::string& sCannedRestorePath, bool bClickOK) {
    return Installed().backup ? Installed().backup(sCannedRestorePath, bClickOK) : false;
}

void SetStatusTitle(StatusTitleFn show) { Installed().statusTitle = std::move(show); }

void StatusTitle(const std::string& text) {
    if (Installed().statusTitle) Installed().statusTitle(text);
}

void SetMainWindow(win::HWND hwnd) {
    Installed().mainWindow = hwnd;
}

win::HWND MainWindow() {
    return Installed().mainWindow;
}

}  // namespace MainWindowCalls
