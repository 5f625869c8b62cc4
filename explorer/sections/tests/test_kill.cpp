/*
 * Checks that a section writer stopped in the middle of a save leaves each file it writes wholly
 * old or wholly new. Each row lays out a job folder, runs sections_writer in a process of its own
 * with a fault point set, and inspects what remains. The same command then runs again without the
 * fault, on the folder as the stopped run left it, and must reach the expected result. A last test
 * runs a replacement within the test process on a read-only drive.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/sections/FileIO_Search.h"
#include "explorer/sections/tests/sections_fixture.h"
#include "platform/file_io.h"
#include "platform/find.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

using sections_test::SectionsTest;
namespace fs = std::filesystem;

constexpr const char* kFolder = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";
// The start of a section with <SEC> left open; each text built on it adds its own "</SEC>".
const std::string kHead = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><SCN>01010</SCN><STL>T</STL>\r\n";

std::string In(const std::string& name) { return std::string(kFolder) + "\\" + name; }

// One writer command with the files before it and the files a completed run must leave. A name
// found only in after is a file the writer creates. An empty after marks the log row, whose dated
// text is compared by its beginning instead.
struct KillRow {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
};

class SectionsKillTable : public SectionsTest, public ::testing::WithParamInterface<std::tuple<KillRow, const char*>> {
protected:
    // Puts the program folder ahead of the row's arguments, as sections_writer expects it first,
    // then the operation and its operands. The environment carries the fault point, or nothing for
    // a normal run.
    testkit::RunResult Writer(const std::map<std::string, std::string>& env) {
        std::vector<std::string> args{win::WindowsPath(programDir_)};
        const std::vector<std::string>& rest = std::get<0>(GetParam()).args;
        args.insert(args.end(), rest.begin(), rest.end());
        return testkit::RunProgram(testkit::TestProgramFolder() / "sections" / "sections_writer", args, {.env = env});
    }
    // The names of the folder as a listing shows them.
    static std::vector<std::string> Listed(const std::string& folder) {
        std::vector<std::string> names;
        win::WIN32_FIND_DATA data{};
        const win::HANDLE search = win::FindFirstFile((folder + "\\*").c_str(), &data);
        if (search == win::INVALID_HANDLE_VALUE) return names;
        // FindFirstFile has already filled in the first entry, so it is stored before FindNextFile
        // overwrites the data.
        do names.push_back(data.cFileName);
        while (win::FindNextFile(search, &data));
        win::FindClose(search);
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> NamesOf(const std::map<std::string, std::string>& files) {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : files) names.push_back(name);
        return names;
    }
};

TEST_P(SectionsKillTable, KilledWriterLeavesOldOrNewTextWhole) {
    const KillRow& row = std::get<0>(GetParam());
    SetJobHeaders(0);
    for (const auto& [name, bytes] : row.before) Put(In(name), bytes);
    // Sources for the merge and template rows, laid out for every row; they lie outside the job
    // folder whose listing is checked.
    Put("C:\\src\\01020.sec", kHead + "<TXT>copied</TXT></SEC>");
    Put("C:\\src\\BLANK.tpl",
        "<SEC><SCN>?????"
        "</SCN></SEC>");
    // For example "atomic.write:1:exit", which ends the process inside the atomic writer.
    const testkit::RunResult killed = Writer({{"QM_FAULT", std::string(std::get<1>(GetParam())) + ":1:exit"}});
    // A writer that ran to its end would return 0, and the checks below would then say nothing
    // about an interrupted save.
    EXPECT_NE(killed.exitCode, 0);
    for (const auto& [name, bytes] : row.after) {
        const std::optional<std::string> now = win::ReadFileBytes(In(name));
        const auto old = row.before.find(name);
        // A file that existed may hold its old or its new bytes; one that did not may be absent or
        // complete. In the merge row, 01020.sec is either missing or the full copy, and pull.tbl
        // is one of its two versions.
        const bool whole = now == bytes || (old != row.before.end() ? now == old->second : !now.has_value());
        EXPECT_TRUE(whole) << name << ": " << now.value_or("(missing)");
    }
    // The stopped writer cannot tidy up after itself, yet no temporary name may show in the
    // folder's listing.
    for (const std::string& name : Listed(kFolder)) EXPECT_EQ(name.find(".qmtmp"), std::string::npos) << name;
    // Nothing is laid out afresh, so this also proves that an interrupted command can simply be
    // repeated.
    EXPECT_EQ(Writer({}).exitCode, 0);
    for (const auto& [name, bytes] : row.after) EXPECT_EQ(Read(In(name)), bytes) << name;
    // The log's new run, dated, follows the old runs without their "</SEC>".
    if (row.after.empty()) {
        // The comparison ends just before the date, which differs from run to run.
        const std::string reopened = "<TXT>old</TXT>\r\n<SRF>HOSPITAL - Execute Revisions - ";
        EXPECT_EQ(Read(In("HOSPITAL.LOG")).substr(0, reopened.size()), reopened);
    }
}

const std::string kLog = "<TXT>old</TXT>\r\n</SEC>";

INSTANTIATE_TEST_SUITE_P(
    Writers, SectionsKillTable,
    ::testing::Combine(
        ::testing::Values(
            KillRow{"ReplaceText",
                    {"replace", In("01010.sec"), "old", "new"},
                    {{"01010.sec", kHead + "<TXT>old</TXT></SEC>"}},
                    {{"01010.sec", kHead + "<TXT><DEL>old</DEL><ADD>new</ADD></TXT></SEC>"}}},
            KillRow{"UpdateRevisedSections",
                    {"revise", In("01010.sec")},
                    {{"01010.sec", kHead + "<TXT>a<DEL>b</DEL>c</TXT></SEC>\r\n"}},
                    {{"01010.sec", kHead + "<TXT>ac</TXT></SEC>\r\n"}}},
            KillRow{"StripAddTags",
                    {"stripadd", In("01010.sec")},
                    {{"01010.sec", kHead + "<TXT>a<ADD>b</ADD></TXT></SEC>"}},
                    {{"01010.sec", kHead + "<TXT>ab</TXT></SEC>"}}},
            KillRow{"LogReopened", {"log", In("HOSPITAL")}, {{"HOSPITAL.LOG", kLog}}, {}},
            KillRow{
                "MergeSections",
                {"merge", "C:\\src", "C:\\QM\\Jobs\\HOSPITAL", "01020"},
                {{"01010.sec", kHead + "</SEC>"}, {"pull.tbl", "01010^ \r\n*****\r\n"}},
                {{"01020.sec", kHead + "<TXT>copied</TXT></SEC>"}, {"pull.tbl", "01010^ \r\n01020^ \r\n*****\r\n"}}},
            KillRow{"RenameSection",
                    {"rename", "C:\\QM\\Jobs\\HOSPITAL", "01010", "01015"},
                    {{"01010.sec", kHead + "</SEC>"}, {"pull.tbl", "01010^ \r\n*****\r\n"}},
                    {{"pull.tbl", "01015^ \r\n*****\r\n"}}},
            KillRow{
                "SaveSection",
                {"props", In("01010.sec"), "new title"},
                {{"01010.sec", kHead + "</SEC>"}},
                {{"01010.sec",
                  "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><SCN>01010</SCN><STL>NEW TITLE</STL>\r\n</SEC>\r\n"}}},
            KillRow{"MakeTemplateSection",
                    {"template", "C:\\src", "BLANK", "01010"},
                    {{"01010.sec", kHead + "</SEC>"}},
                    {{"01010.sec", "<SEC><SCN>01010</SCN></SEC>"}}}),
        ::testing::Values("atomic.write", "atomic.rename")),
    [](const ::testing::TestParamInfo<std::tuple<KillRow, const char*>>& info) {
        // Test names may not contain a dot, so the fault point is spelled as a suffix, as in
        // ReplaceTextAtWrite.
        std::string point = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + (point == "atomic.write" ? "AtWrite" : "AtRename");
    });

TEST_F(SectionsTest, ReadOnlyDriveRefusesTheWritersAndChangesNothing) {
    const std::string path = In("01010.sec");
    Put(path, kHead + "<TXT>old<ADD>x</ADD></TXT></SEC>");
    // Set after the file is in place, so that the replacement is the first write to meet the
    // read-only drive.
    sandbox_.SetDrive('C', {.type = "fixed", .readOnly = true});
    sandbox_.Ui().AnswerMessage(win::IDOK, "while attempting to write to file " + path);
    // The text does contain "old", so -1 reports the refused write and not a search without a hit.
    EXPECT_EQ(Lib::ReplaceText(path, "old", "new", true, false, false, 0), -1);
    EXPECT_EQ(Read(path), kHead + "<TXT>old<ADD>x</ADD></TXT></SEC>");
}

}  // namespace
