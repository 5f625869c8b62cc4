#pragma once
// What the common services call of the main window, reached through functions the main
// window installs when it loads, so headless code needs no window.
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// frmBackup shown modally over the owner; nothing when no window installed it.
using ShowBackupFn = std::function<void(win::HWND owner)>;
void SetShowBackup(ShowBackupFn show);
void ShowBackup(win::HWND owner);

// The status bar's panels by key ("title"): the window installs its own; without one the
// texts are kept here, so headless runs and tests read back what was shown.
struct StatusPanels {
    std::function<std::string(const std::string& panel)> get;
    std::function<void(const std::string& panel, const std::string& text)> set;
};
void SetStatusPanels(StatusPanels panels);
std::string StatusPanelText(const std::string& panel);
void SetStatusPanelText(const std::string& panel, const std::string& text);

// frmTailorProject over the listed sections of the current project (HelpID, bNewSectsOnly),
// shown modally when it has something to show; nothing when no window installed it.
using TailorFn = std::function<void(const std::vector<std::string>& sections, int helpId, bool newOnly)>;
void SetTailorProject(TailorFn tailor);
void TailorProject(const std::vector<std::string>& sections, int helpId, bool newOnly);

}  // namespace MainWindowCalls
