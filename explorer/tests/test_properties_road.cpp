// New Job and New Master in Quillmark32 as a user makes them: the properties dialog filled
// through its controls by a script, then the project's folder and files on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/tests/explorer_run.h"

namespace {

namespace fs = std::filesystem;

using ExplorerPropertiesRoad = ExplorerRun;

TEST_F(ExplorerPropertiesRoad, NewJobAndNewMasterAreMade) {
    // The add-sections wizard that follows each is a stand-in still: it is cancelled.
    const testkit::RunResult run =
        Start(FirstStart() +
              "main: click mnuProjectNewJob; click mnuProjectNewMaster\n"
              "form frmProjProps: set txtJName ROAD; set txtJTitle Road Works; set txtContract K-100; "
              "set txtDisc WEB; select tabProps Comments; set txtCmnts Paving first; click btnOK\n"
              "2\n"
              "form frmProjProps: set txtMName ROADM; set txtMTitle Road master; click btnOK\n"
              "2\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log");
    const std::string log = testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log");
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    const fs::path job = box.HostOf("c:\\qmsgml\\Jobs\\ROAD");
    EXPECT_TRUE(fs::is_directory(job / "pulldata")) << log;
    EXPECT_TRUE(fs::exists(job / "pulldata" / "wjob.hdr")) << log;
    const std::string header = testkit::Sandbox::ReadHost(job / "pulldata" / "wjob.hdr");
    EXPECT_EQ(0u, header.find("Road Works")) << header;
    const fs::path master = box.HostOf("c:\\qmsgml\\Masters\\ROADM");
    EXPECT_EQ("*****", testkit::Sandbox::ReadHost(master / "pull.tbl")) << log;
    EXPECT_TRUE(fs::exists(master / "wmaster.hdr"));
}

}  // namespace
