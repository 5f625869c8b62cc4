/*
 * Ends a report writer partway through replacing a file and checks that the old content survives,
 * then that a second, undisturbed run succeeds. Each case pairs a WriterRow, which gives the mode,
 * the output and the opening bytes expected of it, with one of two fault points. The fault reaches
 * the writer through its environment, since the writer runs as a process of its own that the test
 * has to outlive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "explorer/reports/tests/report_fixture.h"
#include "testkit/program_runner.h"

namespace {

namespace fs = std::filesystem;
using report_test::ReportTest;

struct WriterRow {
    const char* name;
    const char* mode;    // report_writer's operation
    const char* output;  // the file it writes over an old one
    const char* start;   // how the new file begins
};

// The page, the workbook or an export copy written over an old file by a writer that a
// fault point ends.
class ReportKill : public ReportTest, public ::testing::WithParamInterface<std::tuple<WriterRow, const char*>> {
protected:
    const WriterRow& Row() const { return std::get<0>(GetParam()); }
    testkit::RunResult Writer(const std::map<std::string, std::string>& env) const {
        return testkit::RunProgram(testkit::TestProgramFolder() / "reports" / "report_writer", {Row().mode},
                                   {.env = env});
    }
};

TEST_P(ReportKill, KilledWriterLeavesTheOldFile) {
    Write(report_test::kInput, "01,a\r\n01,b\r\n02,c\r\n");
    Write("C:\\R\\new.htm", "<?xml new page");
    Write(Row().output, "old");
    const testkit::RunResult killed = Writer({{"QM_FAULT", std::string(std::get<1>(GetParam())) + ":1:exit"}});
    // 137 is the code a shell gives for a process ended by SIGKILL (128 plus signal 9), so a
    // writer that merely fails with 1 or 2 does not pass.
    EXPECT_EQ(killed.exitCode, 128 + 9) << killed.err;
    EXPECT_EQ(Read(Row().output), "old");
    // In copy mode this run needs new.htm again, so the ended run must not have deleted its
    // source.
    const testkit::RunResult again = Writer({});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    const std::string written = Read(Row().output);
    // rfind from position 0 can match at the start alone, so 0 means the file begins with the
    // expected bytes.
    EXPECT_EQ(written.rfind(Row().start, 0), 0u) << written.substr(0, 40);
    // The next writer removed what the killed one left beside the file.
    for (const fs::directory_entry& entry : fs::directory_iterator(Host(report_test::kFolder)))
        EXPECT_EQ(entry.path().filename().string().find(".qmtmp"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Writers, ReportKill,
                         ::testing::Combine(::testing::Values(WriterRow{"Page", "page", report_test::kPage, "<?xml"},
                                                              WriterRow{"Workbook", "book", report_test::kBook, "PK"},
                                                              WriterRow{"Copy", "copy", report_test::kPage, "<?xml"}),
                                            ::testing::Values("atomic.write", "atomic.rename")),
                         [](const ::testing::TestParamInfo<std::tuple<WriterRow, const char*>>& info) {
                             // Test names may not hold a dot, so "atomic.write" becomes a suffix,
                             // as in PageAtWrite. The std::string makes the comparison go by text,
                             // not by pointer.
                             const std::string fault = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (fault == "atomic.write" ? "AtWrite" : "AtRename");
                         });

}  // namespace
