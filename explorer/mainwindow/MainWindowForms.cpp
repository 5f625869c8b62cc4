/*
 * Keeps one shared set of form makers and creates the start-up dialogs through it. Each New
 * function looks up its maker when called, so replacing the set affects later dialogs, not those
 * already made.
 */
#include "explorer/mainwindow/MainWindowForms.h"

#include <utility>

#include "explorer/base/StartupGlobals.h"

namespace MainWindowForms {

namespace {

// Built on first use, so static initialisers in other files can already register.
Makers& Registered() {
    static Makers makers;
    return makers;
}

}  // namespace

void ShowNotAvailable(const std::string& title) {
    ui::ShowMessage("The dialog \"" + title + "\" is not available yet.", Startup::AppTitle(),
                    win::MB_OK | win::MB_ICONINFORMATION);
}

Makers RegisterMakers(Makers makers) { return std::exchange(Registered(), std::move(makers)); }

std::unique_ptr<WorkDirsForm> NewWorkDirs() { return Make(Registered().frmWorkDirs); }
std::unique_ptr<NoMasterForm> NewNoMaster() { return Make(Registered().frmNoMaster); }
std::unique_ptr<ConnMastersForm> NewConnMasters() { return Make(Registered().frmConnMasters); }
std::unique_ptr<BackupForm> NewBackup() { return Make(Registered().frmBackup); }
std::unique_ptr<TailorProjectForm> NewTailorProject() { return Make(Registered().frmTailorProject); }

}  // namespace MainWindowForms
