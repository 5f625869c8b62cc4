// Quillmark32, the explorer: start-up runs, then the program lives on the main window's
// events until the main window closes.
#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include "explorer/common/Screen.h"
#include "explorer/common/forms/CommonFormsQt.h"
#include "explorer/mainwindow/frmMain.h"
#include "explorer/projects/forms/SupportLocationsBrowser.h"
#include "explorer/startup/Sw_Main.h"
#include "explorer/startup/forms/frmSplash.h"
#include "platform/fonts.h"
#include "platform/instance.h"
#include "platform/printers.h"
#include "platform/processes.h"
#include "platform/qt/qt_ui.h"

namespace {

// The windows of start-up as Qt forms.
class QtStartupWindows : public Sw::StartupWindows {
public:
    void ShowHourglass() override { Screen::SetMousePointer(Screen::vbHourglass); }
    void ShowSplash() override {
        splash_ = new frmSplash;
        splash_->show();
        splash_->repaint();
    }
    void LoadMain() override {
        main_ = std::make_unique<frmMain>();
        main_->Form_Load();
        if (splash_) splash_->repaint();
    }
    frmMain* Main() const { return main_.get(); }

private:
    QPointer<frmSplash> splash_;
    std::unique_ptr<frmMain> main_;
};

// For tests: QM_EXIT_AFTER_START=<ms> closes the main window that long after its load.
void CloseAfterStartWhenAsked(frmMain* window) {
    const char* delay = std::getenv("QM_EXIT_AFTER_START");
    if (delay == nullptr || window == nullptr) return;
    QTimer::singleShot(std::atoi(delay), window, [window] { window->close(); });
}

}  // namespace

int main(int argc, char** argv) {
    // Before Qt reads any font: the program folder's faces, so text measures alike everywhere.
    win::PinFonts();
    QApplication app(argc, argv);
    ui::InstallQtUi();
    CommonFormsQt::RegisterCommonForms();
    ProjectsForms::InstallDirBrowser();
    win::SingleInstance instance("Quillmark32");
    // The Windows profile lists the installed printers before anything reads it.
    win::UpdatePrinterProfile();
    QtStartupWindows windows;
    if (!Sw::Main(win::JoinedCommandLine(argc, argv), instance, windows)) return 0;
    frmMain* window = windows.Main();
    if (window == nullptr) return 0;
    std::unique_ptr<QSocketNotifier> requests;
    if (instance.ListenSocket() >= 0) {
        requests = std::make_unique<QSocketNotifier>(instance.ListenSocket(), QSocketNotifier::Read);
        QObject::connect(requests.get(), &QSocketNotifier::activated, window,
                         [&instance, window] { instance.Serve([window] { window->BringForward(); }); });
    }
    CloseAfterStartWhenAsked(window);
    return app.exec();
}
