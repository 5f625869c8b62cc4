#pragma once
// What the common services call of the main window, reached through functions the main
// window installs when it loads, so headless code needs no window.
#include <functional>
#include <string>

#include "platform/win_types.h"

namespace MainWindowCalls {

// frmMain.QMBackup: opens the backup dialog; true when it refreshed the project tree.
using BackupFn = std::function<bool(const std::string& sCannedRestorePath, bool bClickOK)>;
void SetQMBackup(BackupFn backup);
// Runs the installed backup; false when none is installed.
bool QMBackup(const std::string& sCannedRestorePath, bool bClickOK);

// The status bar's panel "title": shows the text; nothing while no main window is there.
using StatusTitleFn = std::function<void(const std::string& text)>;
void SetStatusTitle(StatusTitleFn show);
void StatusTitle(const std::string& text);

// The main window's handle, 0 while there is none.
void SetMainWindow(win::HWND hwnd);
win::HWND MainWindow();

}  // namespace MainWindowCalls
