#include "explorer/mainwindow/MainWindowForms.h"

#include "explorer/startup/StartupGlobals.h"

namespace MainWindowForms {

namespace {

Makers& Registered() {
    static Makers makers;
    return makers;
}

// A form whose part of the system is not built yet: its own modal loop says so and cancels.
template <class Form>
class StandIn : public Form {
public:
    int RunModal() override {
        ui::ShowMessage("The dialog \"" + this->FormTitle() + "\" is not available yet.",
                        Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
        return win::IDCANCEL;
    }
};

template <class Form>
std::unique_ptr<Form> Make(const std::function<std::unique_ptr<Form>()>& maker) {
    if (maker) return maker();
    return std::make_unique<StandIn<Form>>();
}

}  // namespace

void RegisterMakers(Makers makers) { Registered() = std::move(makers); }

std::unique_ptr<WorkDirsForm> NewWorkDirs() { return Make(Registered().frmWorkDirs); }
std::unique_ptr<NoMasterForm> NewNoMaster() { return Make(Registered().frmNoMaster); }
std::unique_ptr<ConnMastersForm> NewConnMasters() { return Make(Registered().frmConnMasters); }
std::unique_ptr<BackupForm> NewBackup() { return Make(Registered().frmBackup); }
std::unique_ptr<TailorProjectForm> NewTailorProject() { return Make(Registered().frmTailorProject); }

}  // namespace MainWindowForms
