#include "explorer/mainwindow/MainWindowForms.h"

namespace MainWindowForms {

namespace {

Makers& Registered() {
    static Makers makers;
    return makers;
}

}  // namespace

void RegisterMakers(Makers makers) { Registered() = std::move(makers); }

std::unique_ptr<WorkDirsForm> NewWorkDirs() { return MakeForm(Registered().frmWorkDirs); }
std::unique_ptr<NoMasterForm> NewNoMaster() { return MakeForm(Registered().frmNoMaster); }
std::unique_ptr<ConnMastersForm> NewConnMasters() { return MakeForm(Registered().frmConnMasters); }
std::unique_ptr<BackupForm> NewBackup() { return MakeForm(Registered().frmBackup); }
std::unique_ptr<TailorProjectForm> NewTailorProject() { return MakeForm(Registered().frmTailorProject); }

}  // namespace MainWindowForms
