#pragma once
// The editor's main window in a test's sandbox: the sandbox readied for a start as the
// explorer leaves it, and the window closed with its documents at the end.
#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <string>

#include "editor/shell/qt/main_frame.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "platform/paths.h"
#include "testkit/sandbox.h"

namespace editor_shell_test {

// The settings folder, with options that preload no reference file and look for no update;
// the box answers the load message of each library the build lacks.
inline void PrepareEditorStart(testkit::Sandbox& box) {
    InstallSettingsFolder(box, kIniFolder);
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                "[QMEditor]\r\nPreload Reference File=0\r\nCHECKFORNEWORXL=0\r\n");
    for (std::size_t i = 0; i < MissingLibraries(win::ProgramHostFolder()).size(); ++i)
        box.Ui().AnswerMessage(win::IDOK, "Unable to load Quillmark file");
}

// Closes the open documents and the window, and deletes what waited for deletion.
inline void CloseEditor(std::unique_ptr<editor::shell::CQMEditorApp>& app,
                        std::unique_ptr<editor::shell::CMainFrame>& frame) {
    if (frame == nullptr) return;
    for (editor::CQMEditorDoc* open : app->Documents()) app->CloseDocument(open);
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frame.reset();
    app.reset();
}

}  // namespace editor_shell_test
