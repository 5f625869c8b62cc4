#pragma once
// Quillmark32 started in the sandbox from a program folder of its own, every box and
// dialog answered by a script (QM_UI_SCRIPT), its window written out as it closes
// (QM_SNAPSHOT).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

class ExplorerRun : public ::testing::Test {
protected:
    void SetUp() override { folder = testkit::MakeProgramFolder(box.Root() / "program"); }

    // The answers of a first start: the working directory c:\qmsgml, then the program
    // folder's demo master connected.
    std::string FirstStart() const {
        return "OK\n"
               "form frmWorkDirs: click btnOK\n"
               "form frmDirBrowse: set txtPath c:\\qmsgml; click btnOK\n"
               "Yes\n"
               "form frmNoMaster: click optConnect; click btnOK\n"
               "form frmConnMasters: wait btnScan; click btnScan; check lstMasters DEMO; click "
               "btnOK\n"
               "form frmDirBrowse: set Dir1 " +
               win::WindowsPath(folder) + "; click btnOK\n";
    }
    // A new job ROAD filled from the demo master and zipped into c:\qmsgml\bk through Backup
    // and Restore, which the main window opens a second time; the second one's line follows.
    static std::string BackedUpJob() {
        return "main: click mnuProjectNewJob; click mnuProjectBackup; click mnuProjectBackup\n"
               "form frmProjProps: set txtJName ROAD; set txtJTitle Paving Works; click btnOK\n"
               "form frmAdd: select tabAdd Masters; click btnNext; click btnSelect; click btnNext; click btnSelect; "
               "click btnNext; click btnAdd\n"
               "OK\n"
               "OK\n"
               "2\n"
               "form frmBackup: select tabProjects Jobs; select lvProjects ROAD; click optType(1); set txtDir "
               "c:\\qmsgml\\bk; click btnOK\n"
               "Yes\n"
               "OK\n";
    }
    // The answers of a first mail: the account (the server, user ada, her address), then
    // its password.
    static std::string MailAccount(const std::string& server, const std::string& password) {
        return "text:" + server + "\ntext:ada\ntext:ada.brook@example.test\ntext:" + password + "\n";
    }
    testkit::RunResult Start(const std::string& script, const std::map<std::string, std::string>& env = {}) const {
        testkit::Sandbox::WriteHost(box.Root() / "ui.txt", script);
        testkit::RunOptions options;
        options.env = env;
        // The program runs from its own folder, as installed there.
        options.env["QM_PROGRAM_DIR"] = folder.string();
        options.env["QM_UI_SCRIPT"] = (box.Root() / "ui.txt").string();
        // The main window closes once its script is worked, unless the caller keeps it longer.
        options.env.emplace("QM_EXIT_AFTER_START", "0");
        options.env["QM_SNAPSHOT"] = (box.Root() / "shot").string();
        options.timeout = std::chrono::milliseconds(60000);
        return testkit::RunProgram(folder / "Quillmark32", {}, options);
    }
    std::string Log() const { return testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log"); }
    // What the main window showed as it closed.
    std::string Shot() const { return testkit::Sandbox::ReadHost(box.Root() / "shot.txt"); }

    testkit::Sandbox box;
    std::filesystem::path folder;
};
