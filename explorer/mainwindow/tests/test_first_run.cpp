// Quillmark32 started on a fresh machine: the script answers the start-up's questions and
// works its dialogs, the main window shows the demo master, and QM_SNAPSHOT writes the
// window and its views as it closes.
#include <gtest/gtest.h>

#include <filesystem>

#include "explorer/tests/explorer_run.h"

namespace {

namespace fs = std::filesystem;

class MainWindowFirstRun : public ExplorerRun {
protected:
    void SetUp() override {
        ExplorerRun::SetUp();
        testkit::Sandbox::WriteHost(folder / "QMEditor.exe", "");
    }
    std::string PrinterReportAnswer() const { return fs::exists(folder / "libQmPrint32.so") ? "" : "OK\n"; }
};

TEST_F(MainWindowFirstRun, TheDialogsLeadToTheMainWindowWithTheDemoMaster) {
    const testkit::RunResult run =
        Start(PrinterReportAnswer() + FirstStart() + "main: select tvProjects Masters/DEMO; click mnuViewRefresh\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Main\tselect tvProjects Masters/DEMO; click mnuViewRefresh"), std::string::npos) << Log();
    const std::string shot = Shot();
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
    const testkit::RunResult run = Start(PrinterReportAnswer() +
                                         "OK\nform frmWorkDirs: click btnNoSuch\n"
                                         "form frmDirBrowse: click btnCancel\n");
    EXPECT_EQ(run.exitCode, 3) << run.err << Log();
    EXPECT_NE(Log().find("UNEXPECTED\tfrmWorkDirs: click btnNoSuch : no such control"), std::string::npos) << Log();
}

}  // namespace
