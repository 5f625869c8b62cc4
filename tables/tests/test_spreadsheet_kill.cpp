// A spreadsheet save ended at a fault point of the atomic writer leaves the old file whole
// and no temporary file beside it; the next save writes the new one.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/find.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

constexpr const char* kMarkup =
    "<WBK><STS/><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"1\"><ROW><CEL><DTA TYPE=\"STRING\">Primer</DTA></CEL>"
    "<CEL><DTA TYPE=\"STRING\">Two coats</DTA></CEL></ROW></TDA></WBK>";
constexpr const char* kOld = "<?xml version=\"1.0\"?>\n<Workbook>old</Workbook>\n";

struct KillPoint {
    const char* name;
    const char* point;
};

class SpreadsheetKill : public ::testing::TestWithParam<KillPoint> {
protected:
    testkit::RunResult Save(const std::map<std::string, std::string>& env) {
        return testkit::RunProgram(testkit::TestProgramFolder() / "tables" / "tables_writer",
                                   {"C:\\in\\table.txt", "C:\\out\\table.xml"}, {.env = env});
    }
    testkit::Sandbox box;
};

TEST_P(SpreadsheetKill, KilledSaveKeepsTheOldFileWhole) {
    testkit::Sandbox::WriteHost(box.HostOf("C:\\in\\table.txt"), kMarkup);
    testkit::Sandbox::WriteHost(box.HostOf("C:\\out\\table.xml"), kOld);
    const testkit::RunResult killed = Save({{"QM_FAULT", std::string(GetParam().point) + ":1:exit"}});
    EXPECT_NE(0, killed.exitCode) << killed.err;
    EXPECT_EQ(kOld, testkit::Sandbox::ReadHost(box.HostOf("C:\\out\\table.xml")));
    // The killed writer's temporary file is no file of the folder as listed.
    win::WIN32_FIND_DATA data{};
    const win::HANDLE search = win::FindFirstFile("C:\\out\\*", &data);
    ASSERT_NE(win::INVALID_HANDLE_VALUE, search);
    do EXPECT_EQ(std::string(data.cFileName).find(".qmtmp"), std::string::npos) << data.cFileName;
    while (win::FindNextFile(search, &data));
    win::FindClose(search);
    const testkit::RunResult saved = Save({});
    EXPECT_EQ(0, saved.exitCode) << saved.err;
    const std::string now = testkit::Sandbox::ReadHost(box.HostOf("C:\\out\\table.xml"));
    EXPECT_NE(std::string::npos, now.find("Two coats")) << now;
}

INSTANTIATE_TEST_SUITE_P(Points, SpreadsheetKill,
                         ::testing::Values(KillPoint{"Write", "atomic.write"}, KillPoint{"Rename", "atomic.rename"}),
                         testkit::RowName());

}  // namespace
