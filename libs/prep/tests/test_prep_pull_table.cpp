// A master's folder before release through the library's exports: PULL.TBL from the
// section files with their titles and name widths, the MasterFormat 2004 vote of the
// names, the submittal-format mark put into every section, and release processing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/abi/QmPrep32.h"
#include "testkit/golden.h"
#include "testkit/library.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

std::string TitledSection(const std::string& title) {
    return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC>\r\n<STL>" + title + "</STL>\r\n</SEC>\r\n";
}

// The date and time of a header line ("Www Mmm dd hh:mm:ss yyyy" after its last " on ")
// masked.
std::string Masked(const std::string& text) {
    // The last " on " is used because the words before it could contain another. The four
    // characters are kept and the 24 of the date replaced, so the line ends in "on DATE" and its
    // line break. A text too short to hold a date is returned as it is.
    const std::size_t on = text.rfind(" on ");
    if (on == std::string::npos || text.size() < on + 4 + 24) return text;
    return text.substr(0, on + 4) + "DATE" + text.substr(on + 4 + 24);
}

class PrepPullTable : public ::testing::Test {
protected:
    static constexpr const char* kMaster = "C:\\M";

    // The folder path is worked out from the sandbox, so sandbox_ must stay declared before
    // folder_: members are initialized in the order of their declaration.
    PrepPullTable() : folder_(sandbox_.HostOf(kMaster)) { fs::create_directories(folder_); }
    void Put(const std::string& name, const std::string& text) { testkit::Sandbox::WriteHost(folder_ / name, text); }
    std::string Read(const char* name) const { return testkit::Sandbox::ReadHost(folder_ / name); }
    bool Exists(const char* name) const { return fs::exists(folder_ / name); }
    void Generate(int32_t isMaster, int32_t option) {
        QM_BIND(lib_, GenPullTable)(kMaster, kMaster, 0, isMaster, option);
    }

    testkit::Sandbox sandbox_;
    testkit::Library lib_{"QmPrep32"};
    fs::path folder_;
};

TEST_F(PrepPullTable, EveryValidSectionGetsItsLineWithItsTitle) {
    // The sections cover a title with deleted text, one with a break character, a section without
    // a title, a name that is no section number and an empty file. The two expected tables differ
    // only through the isMaster argument.
    Put("01 33 00.SEC", TitledSection("SUBMITTAL <DEL>OLD </DEL>PROCEDURES"));
    Put("03300.SEC", TitledSection("CAST-IN-PLACE\x14 CONCRETE"));
    Put("A1010.SEC", "<SEC><TXT>no title</TXT></SEC>");
    Put("NOTES.SEC", TitledSection("NOT A SECTION"));
    Put("16050.SEC", std::string());
    Generate(1, 0);
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("libs/prep/tests/fixtures/pull_table/master.TBL"),
                                       Read("PULL.TBL")));
    Generate(0, 0);
    EXPECT_TRUE(
        testkit::MatchesGolden(testkit::SourcePath("libs/prep/tests/fixtures/pull_table/job.TBL"), Read("PULL.TBL")));
    // Without the option bits for it, no vote on the numbering is recorded.
    EXPECT_FALSE(Exists("mf2004.hdr"));
}

struct VoteCase {
    const char* name;
    std::vector<const char*> sections;
    bool marked;
};

class PrepPullTableVote : public PrepPullTable, public ::testing::WithParamInterface<VoteCase> {};

TEST_P(PrepPullTableVote, TheNamesDecideTheMark) {
    // An old mark is there from the start, so a vote against has to delete it and a vote in favour
    // has to write it anew.
    Put("mf2004.hdr", "old mark\r\n");
    for (const char* name : GetParam().sections) Put(name, TitledSection("T"));
    Generate(1, 0xC000000);
    // With these option bits the vote is taken without writing a table.
    EXPECT_FALSE(Exists("PULL.TBL"));
    EXPECT_EQ(GetParam().marked, Exists("mf2004.hdr"));
    if (GetParam().marked) {
        EXPECT_EQ("This Master marked as using MasterFormat 2004 on DATE\r\n", Masked(Read("mf2004.hdr")));
    }
}

// A tie of two against two leaves the master unmarked. The submittal procedures section outweighs
// three ordinary names in either direction: "01 33 00" wins against three old names, and "01330"
// against three new ones.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepPullTableVote,
    ::testing::Values(
        VoteCase{"ThreeNewOneOld", {"03 30 00.SEC", "05 12 00.SEC", "09 90 00.SEC", "16050.SEC"}, true},
        VoteCase{"TwoOfEach", {"03 30 00.SEC", "05 12 00.SEC", "09900.SEC", "16050.SEC"}, false},
        VoteCase{"ProceduresSectionFirstWeighsMore", {"01 33 00.SEC", "03300.SEC", "05120.SEC", "09900.SEC"}, true},
        VoteCase{
            "OldProceduresSectionWeighsAgainst", {"01330.SEC", "03 30 00.SEC", "05 12 00.SEC", "09 90 00.SEC"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrepPullTable, AMasterThatRefusesFilesGetsNoTable) {
    const fs::path cd = sandbox_.AddDrive('M', {.type = "cdrom", .readOnly = true});
    // The section is written through the host path, which works although the drive refuses files
    // to the library.
    testkit::Sandbox::WriteHost(cd / "03300.SEC", TitledSection("T"));
    QM_BIND(lib_, GenPullTable)("M:\\", "M:\\", 0, 1, 0x4000000);
    EXPECT_FALSE(fs::exists(cd / "PULL.TBL"));
    EXPECT_FALSE(fs::exists(cd / "mf2004.hdr"));
}

TEST_F(PrepPullTable, TheWantedMarkReplacesTheOtherAndIsRecorded) {
    // The three sections start out differently: one has the opposite mark, one has none, and one
    // already has the wanted mark in its quoted form.
    Put("03300.SEC",
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><MTA NAME=SUBFORMAT CONTENT=OLD>\r\n<STL>A</STL></SEC>");
    Put("05120.SEC", "<SEC><STL>B</STL></SEC>");
    const std::string marked = "<SEC><MTA NAME=\"SUBFORMAT\" CONTENT=\"NEW\"/><STL>C</STL></SEC>";
    Put("09900.SEC", marked);
    Generate(1, 0x8000000);
    // Taken after the table run, so that only the marking itself could change it.
    const auto before = fs::last_write_time(folder_ / "09900.SEC");
    // The number of sections is passed along, 3 here. The next argument chooses the mark, 1 for
    // NEW and 0 for OLD.
    QM_BIND(lib_, MarkAsSubType)(kMaster, 3, 1, 1, 0);
    // An existing mark is replaced where it stands, while a missing one is inserted directly after
    // the opening section tag.
    EXPECT_EQ("<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><MTA NAME=SUBFORMAT CONTENT=NEW>\r\n<STL>A</STL></SEC>",
              Read("03300.SEC"));
    EXPECT_EQ("<SEC><MTA NAME=SUBFORMAT CONTENT=NEW><STL>B</STL></SEC>", Read("05120.SEC"));
    // A section that already has the wanted mark is not rewritten, so it keeps its quotes and its
    // file time.
    EXPECT_EQ(marked, Read("09900.SEC"));
    EXPECT_EQ(before, fs::last_write_time(folder_ / "09900.SEC"));
    EXPECT_EQ("All Sections in this Master were marked as containing new QUILLMARK submittal formatting on DATE\r\n",
              Masked(Read("newsubfm.hdr")));
    // Going back to the old format changes the sections again and removes the record, so the
    // record exists only while the new format applies.
    QM_BIND(lib_, MarkAsSubType)(kMaster, 3, 0, 1, 0);
    EXPECT_EQ("<SEC><MTA NAME=SUBFORMAT CONTENT=OLD><STL>B</STL></SEC>", Read("05120.SEC"));
    EXPECT_FALSE(Exists("newsubfm.hdr"));
}

// A mark needs the opening section tag as its place. When a section has none, its text stays
// untouched and no record claims that all sections were marked.
TEST_F(PrepPullTable, ASectionWithoutItsTagLeavesTheRecordAlone) {
    Put("03300.SEC", "<DOC><STL>A</STL></DOC>");
    Generate(1, 0x8000000);
    QM_BIND(lib_, MarkAsSubType)(kMaster, 1, 1, 1, 0);
    EXPECT_EQ("<DOC><STL>A</STL></DOC>", Read("03300.SEC"));
    EXPECT_FALSE(Exists("newsubfm.hdr"));
}

TEST_F(PrepPullTable, ReleaseRunsTheChosenStepsInOnePass) {
    // The sources are copied because release writes its results into the master's own folder.
    fs::copy(testkit::SourcePath("libs/prep/tests/fixtures/master_refs/sources"), folder_, fs::copy_options::recursive);
    EXPECT_EQ(1, QM_BIND(lib_, ReleaseProc)(0, kMaster, "REFS", 1, 0, 1, 1, 1, 0, 1, 1));
    const fs::path expected = testkit::SourcePath("libs/prep/tests/fixtures/pull_table/release");
    for (const char* name : {"PULL.TBL", "SHELF.DOC", "MASTER.REF", "REVREF.LST"})
        EXPECT_TRUE(testkit::MatchesGolden(expected / name, Read(name))) << name;
    // The contents are not compared here, only that the length is a multiple of 39 bytes.
    EXPECT_EQ(0u, Read("MASTER.WKY").size() % 39);
    EXPECT_TRUE(Exists("newsubfm.hdr"));
    EXPECT_FALSE(Exists("SCOPE.DOC"));
    // The working file must be gone once the run has ended.
    EXPECT_FALSE(Exists("~relproc.tmp"));
    EXPECT_EQ("Master Name: REFS", sandbox_.Ui().Progresses().back().caption);
    EXPECT_TRUE(sandbox_.Ui().Progresses().back().closed);
}

TEST_F(PrepPullTable, ReleaseOfAMasterThatRefusesFilesIsToldAndGivesZero) {
    const fs::path cd = sandbox_.AddDrive('M', {.type = "cdrom", .readOnly = true});
    testkit::Sandbox::WriteHost(cd / "03300.SEC", TitledSection("T"));
    // The answer has to be prepared before the call, because the message comes up while the
    // release is running.
    sandbox_.Ui().AnswerMessage(win::IDOK, "Cannot write to master directory.\nMaster may be on a read-only device.");
    // Release returns 0 when the folder cannot be written, 1 when it finishes and 2 when the user
    // cancels.
    EXPECT_EQ(0, QM_BIND(lib_, ReleaseProc)(0, "M:\\", "CD", 1, 1, 1, 1, 1, 0, 1, 1));
    EXPECT_FALSE(fs::exists(cd / "PULL.TBL"));
    EXPECT_TRUE(sandbox_.Ui().Done());
}

TEST_F(PrepPullTable, ACancelledReleaseSaysSo) {
    Put("03300.SEC", TitledSection("T"));
    // The progress window reports a cancel at the first step, so the run ends before the shelf
    // list and the reference file are made.
    sandbox_.Ui().CancelProgressAt(1);
    EXPECT_EQ(2, QM_BIND(lib_, ReleaseProc)(0, kMaster, "M", 1, 1, 1, 1, 1, 0, 1, 1));
    EXPECT_FALSE(Exists("SHELF.DOC"));
    EXPECT_FALSE(Exists("MASTER.REF"));
}

}  // namespace
