// A new job filled by the add-sections wizard in Quillmark32 as a new user fills it: New Job
// with the dialog's defaults, then every section of the demo master taken on the Masters
// page (the two it proposes itself reported as chosen already) and OK, the tailoring
// dialog that follows cancelled; the job's section files, pull table and outline on disk afterwards.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "explorer/tests/explorer_run.h"

namespace {

namespace fs = std::filesystem;

using ExplorerAddSectionsRoad = ExplorerRun;

// A file of the folder by its name in any case, as the program finds it; "" when missing.
std::string ReadNoCase(const fs::path& folder, const std::string& lowerName) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == lowerName) return testkit::Sandbox::ReadHost(entry.path());
    }
    return {};
}

TEST_F(ExplorerAddSectionsRoad, ANewJobTakesTheDemoMastersSections) {
    const testkit::RunResult run =
        Start(FirstStart() +
              "main: click mnuProjectNewJob\n"
              "form frmProjProps: set txtJName ROAD; set txtJTitle Road Works; click btnOK\n"
              "form frmAdd: select tabAdd Masters; click btnNext; click btnSelect; click btnNext; click btnSelect; "
              "click btnNext; click btnAdd\n"
              "OK\n"
              "OK\n"
              "2\n");
    const std::string log = Log();
    ASSERT_EQ(run.exitCode, 0) << run.err << log;
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    const fs::path pulldata = box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\pulldata");
    for (const char* number : {"01010", "01330", "01420", "03300", "16050"})
        EXPECT_TRUE(fs::exists(pulldata / (std::string(number) + ".sec"))) << number << log;
    const std::string pull = ReadNoCase(pulldata, "pull.tbl");
    EXPECT_NE(pull.find("03300"), std::string::npos) << pull << log;
    const std::string outline = ReadNoCase(pulldata, "job.otl");
    EXPECT_NE(outline.find("DEMO"), std::string::npos) << outline;
    EXPECT_FALSE(fs::exists(box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\ADDSECS.PND")));
}

}  // namespace
