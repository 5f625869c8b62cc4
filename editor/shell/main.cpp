// QMEditor, the editor: an unattended run (the explorer's search, replace or save) works
// without a window or a display; otherwise the main frame lives until it closes.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "editor/shell/editor_application.h"
#include "editor/shell/qt/editor_qapp.h"
#include "editor/shell/qt/main_frame.h"
#include "editor/table/qt/grid_widget.h"
#include "platform/fonts.h"
#include "platform/processes.h"
#include "platform/qt/qt_form_steps.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui.h"

namespace {

using editor::shell::CMainFrame;

int RunUnattended(const std::string& commandLine) {
    ui::InstallScriptFromEnvironment();
    editor::shell::CQMEditorApp app;
    editor::shell::EditorFrame frame;
    app.InitInstance(frame, commandLine);
    return 0;
}

// For tests: QM_SNAPSHOT=<path> writes <path>.png and <path>.txt as the editor closes.
void SnapshotWhenAsked(CMainFrame& frame) {
    const char* path = std::getenv("QM_SNAPSHOT");
    if (path == nullptr) return;
    QObject::connect(&frame, &CMainFrame::aboutToClose, &frame, [&frame, base = QString::fromUtf8(path)] {
        frame.grab().save(base + QStringLiteral(".png"));
        QFile text(base + QStringLiteral(".txt"));
        if (text.open(QIODevice::WriteOnly)) text.write(ui::toQt(frame.SnapshotText()).toUtf8());
    });
}

// Closes the frame; a box or dialog still showing over it (a question of the start) is
// first answered as nobody at the screen would: its default button, else Escape.
void CloseOverBoxes(CMainFrame& frame) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        frame.close();
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(modal);
    QAbstractButton* answer = nullptr;
    if (box != nullptr) answer = box->defaultButton();
    if (box != nullptr && answer == nullptr) answer = box->escapeButton();
    if (answer != nullptr) answer->click();
    else if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
    else modal->close();
    QTimer::singleShot(0, &frame, [&frame] { CloseOverBoxes(frame); });
}

// For tests: QM_EXIT_AFTER_START=<ms> closes the main frame that long after the start.
void CloseAfterStartWhenAsked(CMainFrame& frame) {
    const char* delay = std::getenv("QM_EXIT_AFTER_START");
    if (delay == nullptr) return;
    QTimer::singleShot(std::atoi(delay), &frame, [&frame] { CloseOverBoxes(frame); });
}

// Every modified document's automatic backup copy, as far as each can still be written.
void WriteBackupCopies(const editor::shell::CQMEditorApp& app) {
    for (editor::CQMEditorDoc* doc : app.Documents()) {
        try {
            if (doc->IsModified()) doc->WriteBackupCopy();
        } catch (...) {
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    win::PinFonts();
    const std::string commandLine = win::JoinedCommandLine(argc, argv);
    editor::FrameSwitches switches;
    editor::ParseCommandLine(commandLine, switches);
    if (switches.m_bBatchRun) return RunUnattended(commandLine);

    ui::PrepareQtApplication();
    editor::shell::EditorQApplication qapp(argc, argv);
    ui::InstallQtUi();
    editor::table::InstallGridWindowMaker();
    editor::shell::CQMEditorApp app;
    qapp.SetBeforeEnd([&app] { WriteBackupCopies(app); });
    auto frame = std::make_unique<CMainFrame>(app);
    SnapshotWhenAsked(*frame);
    if (!app.InitInstance(*frame, commandLine)) return 0;
    // A script's "main:" line works the main frame first; the close after start counts
    // from its end.
    if (std::optional<std::string> steps = ui::TakeMainSteps()) {
        CMainFrame* window = frame.get();
        ui::RunWindowSteps(window, *steps, [window] { CloseAfterStartWhenAsked(*window); });
    } else {
        CloseAfterStartWhenAsked(*frame);
    }
    return qapp.exec();
}
