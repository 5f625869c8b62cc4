// A job backed up and restored in Quillmark32 as a user does it: a new job filled from the
// demo master, Backup and Restore with the zip format into a folder that does not exist yet,
// then the archive restored under a new name on the Restore / Manage page. The restored job
// holds the original's files (its defaults file naming the new name) and no information
// file, and the tree shows it chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "explorer/tests/explorer_run.h"
#include "platform/cp1252.h"

namespace {

namespace fs = std::filesystem;

using ExplorerBackupRoad = ExplorerRun;

// Every file below a folder: its path relative to the folder, in upper case as Windows
// compares names, and its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[win::FoldCase(fs::relative(entry.path(), folder).generic_string())] =
                testkit::Sandbox::ReadHost(entry.path());
    return files;
}

TEST_F(ExplorerBackupRoad, AJobZippedIntoANewFolderIsRestoredUnderANewName) {
    const testkit::RunResult run =
        Start(FirstStart() + BackedUpJob() +
              "form frmBackup: select tabBackups Restore; select filRestore ROAD_J.zip; set txtName COPY; click "
              "btnOK\n"
              "OK\n");
    const std::string log = Log();
    ASSERT_EQ(run.exitCode, 0) << run.err << log;
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(box.HostOf("c:\\qmsgml\\bk\\ROAD_J.zip"))) << log;
    const std::map<std::string, std::string> original = Files(box.HostOf("c:\\qmsgml\\Jobs\\ROAD"));
    const std::map<std::string, std::string> restored = Files(box.HostOf("c:\\qmsgml\\Jobs\\COPY"));
    ASSERT_GT(original.count("PULLDATA/03300.SEC"), 0u) << log;
    for (const auto& [name, bytes] : original) {
        const std::string copy = restored.count(name) ? restored.at(name) : "<missing>";
        if (name != "PULLDATA/WJOB.DFT") {
            EXPECT_EQ(copy, bytes) << name;
            continue;
        }
        // The job's defaults file names the job and its folder (in any case): the restore
        // gives them the new name.
        std::string renamed = win::FoldCase(bytes);
        for (std::size_t at = renamed.find("ROAD"); at != std::string::npos; at = renamed.find("ROAD", at))
            renamed.replace(at, 4, "COPY");
        EXPECT_EQ(win::FoldCase(copy), renamed) << name;
    }
    for (const auto& [name, bytes] : restored) {
        EXPECT_GT(original.count(name), 0u) << name;
        EXPECT_FALSE(win::EndsWithNoCase(name, ".qmb")) << name;
    }
    EXPECT_NE(Shot().find("* COPY\n"), std::string::npos) << Shot();
}

}  // namespace
