// Quillmark32, the explorer: start-up runs, then the program lives on the main window's
// events until the main window closes.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "explorer/base/Screen.h"
#include "explorer/base/Sw_Main.h"
#include "explorer/base/forms/frmSplash.h"
#include "explorer/mainwindow/forms/ExplorerForms.h"
#include "explorer/mainwindow/forms/frmMain.h"
#include "explorer/printing/DocxPublisher.h"
#include "platform/cp1252.h"
#include "platform/fonts.h"
#include "platform/instance.h"
#include "platform/printers.h"
#include "platform/processes.h"
#include "platform/qt/qt_form_steps.h"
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
        const bool keepRunning = main_->Form_Load();
        if (splash_) splash_->close();
        if (!keepRunning) main_.reset();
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

// For tests: QM_SNAPSHOT=<path> writes <path>.png (the window) and <path>.txt (its tree
// and list as text, UTF-8) as the main window closes.
void SnapshotWhenAsked(frmMain* window) {
    const char* path = std::getenv("QM_SNAPSHOT");
    if (path == nullptr || *path == '\0' || window == nullptr) return;
    window->onClose = [base = std::string(path)](frmMain& main) {
        main.grab().save(QString::fromStdString(base + ".png"), "PNG");
        std::ofstream(base + ".txt", std::ios::binary) << win::Cp1252ToUtf8(main.SnapshotText());
    };
}

// For tests: QM_READY_FILE=<path> gets the line "ready" once start-up has ended, so a
// test waits on the program instead of on a time.
void SignalReadyWhenAsked() {
    const char* path = std::getenv("QM_READY_FILE");
    if (path == nullptr) return;
    std::ofstream(path) << "ready\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Before Qt reads any font: the program folder's faces, so text measures alike everywhere.
    win::PinFonts();
    ui::PrepareQtApplication();
    QApplication app(argc, argv);
    ui::InstallQtUi();
    MainWindowForms::RegisterExplorerForms();
    Docx::InstallPublisher();
    win::SingleInstance instance("Quillmark32");
    // The Windows profile lists the installed printers before anything reads it.
    win::UpdatePrinterProfile();
    QtStartupWindows windows;
    if (!Sw::Main(win::JoinedCommandLine(argc, argv), instance, windows)) return 0;
    frmMain* window = windows.Main();
    if (window == nullptr) return 0;
    // Later starts are answered from the claim on; once the main window is there, their
    // requests bring it forward on the GUI thread. For tests, QM_EXIT_AFTER_FORWARD=1
    // then closes it.
    const bool closeAfterForward = std::getenv("QM_EXIT_AFTER_FORWARD") != nullptr;
    instance.OnActivate([forward = QPointer<frmMain>(window), closeAfterForward] {
        QMetaObject::invokeMethod(
            qApp,
            [forward, closeAfterForward] {
                if (!forward) return;
                forward->BringForward();
                if (closeAfterForward) forward->close();
            },
            Qt::QueuedConnection);
    });
    SnapshotWhenAsked(window);
    // A script's "main:" line works the main window first; the close after start counts
    // from its end.
    if (std::optional<std::string> steps = ui::TakeMainSteps()) {
        ui::RunWindowSteps(window, *steps, [window] {
            CloseAfterStartWhenAsked(window);
            SignalReadyWhenAsked();
        });
    } else {
        CloseAfterStartWhenAsked(window);
        SignalReadyWhenAsked();
    }
    return app.exec();
}
