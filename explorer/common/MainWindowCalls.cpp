/*
 * Holds the functions and the window handle that a main window installs, and forwards calls from
 * other code to them. All of it sits in one per-module record, and each call looks the record up
 * afresh, so a later installation replaces the earlier one at once. A call whose function is not
 * installed does nothing or returns false; panel texts instead fall back to a map in the same
 * record.
 */
#include "explorer/common/MainWindowCalls.h"

#include "explorer/base/ModuleState.h"

namespace MainWindowCalls {

namespace {

struct Calls {
    BackupFn backup;
    StatusTitleFn statusTitle;
    win::HWND mainWindow = 0;
    StatusPanels panels;
    std::map<std::string, std::string> panelTexts;
    TailorFn tailor;
    ShowBackupFn showBackup;
};

// What one main window installed; a test case starts without any.
Calls& Installed() {
    static ModuleState<Calls> calls;
    return *calls;
}

}  // namespace

void SetQMBackup(BackupFn backup) { Installed().backup = std::move(backup); }

bool QMBackup(const std::string& sCannedRestorePath, bool bClickOK) {
    return Installed().backup ? Installed().backup(sCannedRestorePath, bClickOK) : false;
}

void SetStatusTitle(StatusTitleFn show) { Installed().statusTitle = std::move(show); }

void StatusTitle(const std::string& text) {
    if (Installed().statusTitle) Installed().statusTitle(text);
}

void SetMainWindow(win::HWND hwnd) { Installed().mainWindow = hwnd; }

win::HWND MainWindow() { return Installed().mainWindow; }

void SetStatusPanels(StatusPanels panels) { Installed().panels = std::move(panels); }

std::string StatusPanelText(const std::string& panel) {
    // The getter and setter are tested separately, so a window has to install both for a text it
    // sets to be read back.
    if (Installed().panels.get) return Installed().panels.get(panel);
    // A panel never written reads as empty, and the lookup leaves an empty entry for it in the
    // map.
    return Installed().panelTexts[panel];
}

void SetStatusPanelText(const std::string& panel, const std::string& text) {
    if (Installed().panels.set) Installed().panels.set(panel, text);
    else Installed().panelTexts[panel] = text;
}

void SetShowBackup(ShowBackupFn show) { Installed().showBackup = std::move(show); }

void ShowBackup(win::HWND owner) {
    if (Installed().showBackup) Installed().showBackup(owner);
}

void SetTailorProject(TailorFn tailor) { Installed().tailor = std::move(tailor); }

void TailorProject(const std::vector<std::string>& sections, int helpId, bool newOnly) {
    if (Installed().tailor) Installed().tailor(sections, helpId, newOnly);
}

}  // namespace MainWindowCalls
