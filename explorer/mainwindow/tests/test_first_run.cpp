// Quillmark32 started on a fresh machine: the script answers the start-up's questions and
// works its dialogs, the main window shows the demo master, and QM_SNAPSHOT writes the
// window and its views as it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

class MainWindowFirstRun : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testkit::MakeProgramFolder(box.Root() / "program");
        testkit::Sandbox::WriteHost(folder / "QMEditor.exe", "");
    }
    std::string PrinterReportAnswer() const {
        return fs::exists(folder / "libQmPrint32.so") ? "" : "OK\n";
    }
    testkit::RunResult Start(const std::string& script) const {
        testkit::Sandbox::WriteHost(box.Root() / "ui.txt", script);
        testkit::RunOptions options;
        options.env["QM_UI_SCRIPT"] = (box.Root() / "ui.txt").string();
        options.env["QM_EXIT_AFTER_START"] = "0";
        options.env["QM_SNAPSHOT"] = (box.Root() / "shot").string();
        options.timeout = std::chrono::milliseconds(60000);
        return testkit::RunProgram(folder / "Quillmark32", {}, options);
    }
    std::string Log() const { return testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log"); }

    testkit::Sandbox box;
    fs::path folder;
};

TEST_F(MainWindowFirstRun, TheDialogsLeadToTheMainWindowWithTheDemoMaster) {
    const std::string programFolder = win::WindowsPath(folder);
    const testkit::RunResult run = Start(
        PrinterReportAnswer() +
        "OK\n"
        "form frmWorkDirs: click btnOK\n"
        "form frmDirBrowse: set txtPath c:\\qmsgml; click btnOK\n"
        "Yes\n"
        "form frmNoMaster: click optConnect; click btnOK\n"
        "form frmConnMasters: wait btnScan; click btnScan; check lstMasters DEMO; click btnOK\n"
        "form frmDirBrowse: set Dir1 " + programFolder + "; click btnOK\n"
        "main: select tvProjects Masters/DEMO; click mnuViewRefresh\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Main\tselect tvProjects Masters/DEMO; click mnuViewRefresh"), std::string::npos)
        << Log();
    const std::string shot = testkit::Sandbox::ReadHost(box.Root() / "shot.txt");
    const std::string head = "Jobs\nMasters\n  * DEMO\n    Processed Files\nlist Sections\n";
    EXPECT_EQ(shot.substr(0, head.size()), head) << shot;
    for (const char* row : {"01010\tSUMMARY OF WORK\t", "04200\tUNIT MASONRY\t", "09900\tPAINTING\t"})
        EXPECT_NE(shot.find(row), std::string::npos) << row;
    // The picture is kept beside the test run as an artefact; it is a PNG of some size.
    const std::string png = testkit::Sandbox::ReadHost(box.Root() / "shot.png");
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    std::error_code ignored;
    fs::copy_file(box.Root() / "shot.png", fs::current_path() / "main_window_demo.png",
                  fs::copy_options::overwrite_existing, ignored);
}

TEST_F(MainWindowFirstRun, CancelAtTheFirstQuestionEndsTheProgram) {
    const testkit::RunResult run = Start(PrinterReportAnswer() + "Cancel\n");
    EXPECT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists(box.Root() / "shot.txt"));
}

TEST_F(MainWindowFirstRun, AnUnknownControlInAFormStepEndsWithCode3) {
    const testkit::RunResult run =
        Start(PrinterReportAnswer() + "OK\nform frmWorkDirs: click btnNoSuch\n"
              "form frmDirBrowse: click btnCancel\n");
    EXPECT_EQ(run.exitCode, 3) << run.err << Log();
    EXPECT_NE(Log().find("UNEXPECTED\tfrmWorkDirs: click btnNoSuch : no such control"),
              std::string::npos) << Log();
}

}  // namespace
