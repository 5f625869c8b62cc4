/*
 * Runs a separate writer program twice on one file, for every pairing of four write operations
 * with two fault points. The first run carries a fault setting in its environment and must fail
 * with the old bytes still in place; the second runs without it and must finish the same work.
 * Each row supplies arguments, old bytes and expected new bytes, and the fixture turns them into a
 * command line, so both runs differ only in their environment.
 */
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/tailoring/TailorReport.h"
#include "explorer/tailoring/tests/tailoring_fixture.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

using tailoring_test::Section;
using tailoring_test::TailoringTest;

struct KillRow {
    const char* name;
    // Must hold at least the operation, since Writer reads the first entry unconditionally.
    std::vector<std::string> args;  // the operation and what follows the path
    std::string before;
    // The new bytes, made once the start-up texts (the document head) are built.
    std::function<std::string()> after;
    std::string source = {};  // for a move: the bytes of <path>.src, put before each run
};

const std::vector<Tailoring::OptionRow> kTailorKillRows = {{"01 10 00", "SUMMARY", "A", "2"},
                                                           {"03 30 00", "CONCRETE", "C", "1"}};

class TailoringKillTable : public TailoringTest,
                           public ::testing::WithParamInterface<std::tuple<KillRow, const char*>> {
protected:
    testkit::RunResult Writer(const std::string& path, const std::map<std::string, std::string>& env) {
        const std::vector<std::string>& rest = std::get<0>(GetParam()).args;
        std::vector<std::string> args{win::WindowsPath(programDir_), rest[0], path};
        // The path goes in after the operation, so {"rewrite", "A"} is passed as program folder,
        // rewrite, path, A.
        args.insert(args.end(), rest.begin() + 1, rest.end());
        return testkit::RunProgram(testkit::TestProgramFolder() / "tailoring" / "tailoring_writer", args, {.env = env});
    }
};

TEST_P(TailoringKillTable, KilledWriterLeavesTheOldBytes) {
    const KillRow& row = std::get<0>(GetParam());
    const std::string path = MasterSection("03 30 00");
    Put(path, row.before);
    // Put only once, ahead of both runs, so the second run works with whatever the killed one left
    // of it.
    if (!row.source.empty()) Put(path + ".src", row.source);
    const testkit::RunResult killed = Writer(path, {{"QM_FAULT", std::string(std::get<1>(GetParam())) + ":1:exit"}});
    EXPECT_NE(killed.exitCode, 0);
    EXPECT_EQ(Get(path), row.before);
    // An empty environment map sets no fault, so this run has to succeed over the remains of the
    // first.
    EXPECT_EQ(Writer(path, {}).exitCode, 0);
    EXPECT_EQ(Get(path), row.after());
    // The next writer removed the temporary file the killed one left.
    for (const std::string& name : Files(sections_test::kMasterPath)) EXPECT_EQ(name.find(".qmtmp"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, TailoringKillTable,
    ::testing::Combine(
        ::testing::Values(
            KillRow{"Rewrite",
                    {"rewrite", "A"},
                    Section("<PRT>a<TAI OPT=\"A\">b</TAI></PRT>"),
                    [] { return Section("<PRT>a</PRT>"); }},
            KillRow{"Report", {"report"}, "old", [] { return Tailoring::TailorReportText(kTailorKillRows, false); }},
            KillRow{"WorkFile", {"workfile"}, "old", [] { return Tailoring::OptionDataText(kTailorKillRows); }},
            KillRow{"MovedOutput",
                    {"move"},
                    "old",
                    [] { return Tailoring::OptionDataText(kTailorKillRows); },
                    Tailoring::OptionDataText(kTailorKillRows)}),
        ::testing::Values("atomic.write", "atomic.rename")),
    [](const ::testing::TestParamInfo<std::tuple<KillRow, const char*>>& info) {
        std::string fault = std::get<1>(info.param);
        // Anything but "atomic.write" is named AtRename, so a third fault point needs its own
        // suffix here: two rows with one name, such as two RewriteAtRename, are refused by the
        // test library.
        return std::string(std::get<0>(info.param).name) + (fault == "atomic.write" ? "AtWrite" : "AtRename");
    });

}  // namespace
