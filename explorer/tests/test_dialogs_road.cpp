// Quillmark32's own dialogs worked by a script as a user works them: what the first start's
// Working Directories and Connect Masters dialogs show (the frame of the paths, the folders
// a search and a scan are in), and the column chooser and the duplicate dialog reached by
// their names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/tests/explorer_run.h"

namespace {

namespace fs = std::filesystem;

using ExplorerDialogsRoad = ExplorerRun;

// The line `show` logged for the control, from its text on; empty when none was.
std::string ShownLine(const std::string& log, const std::string& control, std::size_t from = 0) {
    const std::size_t at = log.find("Shown\t" + control + "\t", from);
    if (at == std::string::npos) return {};
    return log.substr(at, log.find('\n', at) - at);
}

TEST_F(ExplorerDialogsRoad, TheFirstStartShowsThePathsFrameAndTheFoldersSearched) {
    const std::string program = win::WindowsPath(folder);
    const testkit::RunResult run = Start(
        "OK\n"
        "form frmWorkDirs: show Frame1; click btnOK\n"
        "form frmDirBrowse: set txtPath c:\\qmsgml; click btnOK\n"
        "Yes\n"
        "form frmNoMaster: click optConnect; click btnOK\n"
        "form frmConnMasters: wait btnScan; show lblDir; show lblSearching; click btnScan; show lblSearching; "
        "show lblSearchDir; show lblDir; check lstMasters DEMO; click btnOK\n"
        "form frmDirBrowse: set Dir1 " +
        program + "; click btnOK\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    EXPECT_EQ(ShownLine(log, "frmWorkDirs.Frame1"),
              "Shown\tfrmWorkDirs.Frame1\t&Working Directory Paths\tenabled\tunchecked");
    // The first search ends in the working directory's masters folder.
    EXPECT_EQ(ShownLine(log, "frmConnMasters.lblDir"),
              "Shown\tfrmConnMasters.lblDir\tc:\\qmsgml\\Masters\\\tenabled\tunchecked");
    // The scan's folder browser is the second one shown.
    const std::size_t scanned = log.find("\tfrmDirBrowse\n", log.find("\tfrmDirBrowse\n") + 1);
    ASSERT_NE(scanned, std::string::npos) << log;
    const std::string searching = "Shown\tfrmConnMasters.lblSearching\tSearching:\tenabled\tunchecked";
    EXPECT_EQ(ShownLine(log, "frmConnMasters.lblSearching"), searching);
    EXPECT_EQ(ShownLine(log, "frmConnMasters.lblSearching", scanned), searching);
    // After the scan the labels hold the last folders it entered, inside the program folder.
    EXPECT_EQ(ShownLine(log, "frmConnMasters.lblSearchDir", scanned)
                  .rfind("Shown\tfrmConnMasters.lblSearchDir\t" + program + "\\", 0),
              0u)
        << log;
    EXPECT_EQ(
        ShownLine(log, "frmConnMasters.lblDir", scanned).rfind("Shown\tfrmConnMasters.lblDir\t" + program + "\\", 0),
        0u)
        << log;
}

// The column chooser ticks a column by its list's name; the duplicate dialog takes the
// copy's name and makes the copy.
TEST_F(ExplorerDialogsRoad, TheColumnChooserAndTheDuplicateDialogAreWorkedByTheirNames) {
    const testkit::RunResult run = Start(FirstStart() +
                                         "main: select tvProjects Masters/DEMO; click mnuProjectDuplicate; "
                                         "select tvProjects Masters/DEMO; click mnuViewColumns\n"
                                         "form frmDuplicate: show txtName; set txtName DEMOCOPY; click btnOK\n"
                                         "Yes\n"
                                         "form frmColumns: show lstCols; check lstCols Specifier; click btnOK\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    const std::string log = Log();
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    EXPECT_EQ(ShownLine(log, "frmDuplicate.txtName"), "Shown\tfrmDuplicate.txtName\t\tenabled\tunchecked") << log;
    EXPECT_TRUE(fs::exists(box.HostOf("c:\\qmsgml\\Masters\\DEMOCOPY\\pull.tbl"))) << log;
    EXPECT_EQ(ShownLine(log, "frmColumns.lstCols"), "Shown\tfrmColumns.lstCols\tTitle\tenabled\tunchecked") << log;
    EXPECT_NE(Shot().find("DEMOCOPY"), std::string::npos) << Shot();
}

}  // namespace
