/*
 * Checks reading, writing and regenerating a project's pull table and a job's outline, with files
 * laid in a test folder tree and results compared as rows, exact text or golden files. Most tests
 * take one path: lay `pull.tbl`, `job.otl` or section files with `Put`, call a `FileIO` function,
 * then look at the returned value, the rows and the file left on disk. Rows come back either in a
 * plain array, with section names padded to fourteen characters, or in a `SortCollection`,
 * unpadded and in key order. The shared fixture supplies one job and one master, which differ in
 * folder, titles and whether an outline exists. Fault points, a read-only drive and very long
 * tables then cover failures, where the old file has to survive.
 */
#include "explorer/projects/PullTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/projects/tests/prep_fixture.h"
#include "platform/fault.h"
#include "platform/state.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "testkit/golden.h"

namespace {

using prep_fixture::PrepTest;

constexpr const char* kPullTableJobPath = "C:\\QM\\Jobs\\HOSPITAL";
// A job keeps its tables and section files one level below its own path, while a master keeps them
// directly in its path. Tests that pass `job_` therefore look here for the result, not in
// `kPullTableJobPath`.
constexpr const char* kJobSections = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";
constexpr const char* kPullTableMasterPath = "C:\\QM\\Masters\\MAST1";

std::filesystem::path Fixture(const std::string& name) {
    return testkit::SourcePath("explorer/projects/tests/fixtures/" + name);
}

// The common form into which both array entries and collection records are turned, so that one
// `EXPECT_EQ` can compare whole lists.
struct Line {
    std::string section;
    std::string title;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// `Line`. Without it a failed comparison would print the raw bytes of the object.
void PrintTo(const Line& line, std::ostream* os) { *os << "{\"" << line.section << "\", \"" << line.title << "\"}"; }

class PullTableTest : public PrepTest {
protected:
    void SetUp() override {
        PrepTest::SetUp();
        job_ = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = kPullTableJobPath};
        master_ = {.Name = "MAST1", .PType = Projects::kMaster, .path = kPullTableMasterPath};
        MakeFolder(kJobSections);
        MakeFolder(kPullTableMasterPath);
    }
    // GoogleTest runs this even when an ASSERT has left the test early, so a fault still armed at
    // that point cannot reach the next test.
    void TearDown() override {
        win::fault::Clear();
        PrepTest::TearDown();
    }

    // The job's default master and MasterFormat edition, in its header files.
    void SetJobHeaders(const std::string& defMaster, std::int32_t viewPrefs) {
        // The value-initialised record leaves the rest of `DefMaster` zero after a short name is
        // copied in, and the copy is capped at the size of the field, so a long name cannot run
        // past it. The ASSERTs need a void function and leave only this helper: the calling test
        // goes on after a failure here.
        JobDrvInfo drv{};
        std::memcpy(drv.DefMaster, defMaster.data(), std::min(defMaster.size(), sizeof drv.DefMaster));
        ASSERT_TRUE(FileIO::SetJobDrvInfo(job_, drv));
        JobOthInfo oth;
        oth.ViewPrefs = viewPrefs;
        ASSERT_TRUE(FileIO::SetJobOthInfo(job_, oth));
    }

    static std::vector<Line> LinesOf(const std::vector<PullTblEntry>& entries) {
        std::vector<Line> lines;
        for (const PullTblEntry& e : entries) lines.push_back({e.Section, e.Title});
        return lines;
    }
    static std::vector<Line> LinesOf(const SortCollection& collection) {
        std::vector<Line> lines;
        // The reference cast throws `std::bad_cast` if an item is not a pull table record, so this
        // overload must not be given an outline collection.
        for (const SortObjectRef& item : collection)
            lines.push_back({item->SValue(), dynamic_cast<const SOPullTblRec&>(*item).Title()});
        return lines;
    }
    // The second argument of `Add` picks the kind of record: 2 gives an `SOPullTblRec`, 1 an
    // `SOJobOutRec`. The two have to agree with the cast, since a mismatch gives a null pointer
    // that is then dereferenced.
    static void AddPull(SortCollection& collection, const std::string& section, const std::string& title) {
        std::dynamic_pointer_cast<SOPullTblRec>(collection.Add(section, 2))->Title(title);
    }
    static void AddRow(SortCollection& collection, const std::string& section, std::int32_t status,
                       const std::string& source, const std::string& title) {
        auto row = std::dynamic_pointer_cast<SOJobOutRec>(collection.Add(section, 1));
        row->Status(status);
        row->Source(source);
        row->Title(title);
    }
    // Takes at most fourteen characters: the subtraction is unsigned, so a longer text would wrap
    // to a huge count and make the string constructor throw. "01010" gets nine blanks.
    static std::string Pad14(const std::string& text) { return text + std::string(14 - text.size(), ' '); }

    ProjRec job_;
    ProjRec master_;
};

TEST_F(PullTableTest, ReadAsLaidOut) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<Line> lines;  // in file order, names unpadded
        std::int16_t count;
    };
    // A caret splits name from title; without one, the first blank does. An empty line counts as
    // an entry with an empty name, and in the fifth case "*** tail" already ends the table, so the
    // line after it is not read and the count is 2. A table may also end without any end line.
    const std::vector<Case> cases{
        {"only the end line", "*****\r\n", {}, 0},
        {"2010 line", "01 10 00^ SUMMARY OF WORK\r\n*****\r\n", {{"01 10 00", "SUMMARY OF WORK"}}, 1},
        {"job line", "01 10 00^ \r\n*****\r\n", {{"01 10 00", ""}}, 1},
        {"older form", "01010 SUMMARY OF WORK\r\n01020\r\n*****\r\n", {{"01010", "SUMMARY OF WORK"}, {"01020", ""}}, 2},
        {"trimmed, empty line, end line with a tail",
         "  02 20 00^  SITE  \r\n\r\n*** tail\r\nIGNORED^ X\r\n",
         {{"02 20 00", "SITE"}, {"", ""}},
         2},
        {"no end line", "01010^ A\r\n02020^ B", {{"01010", "A"}, {"02020", "B"}}, 2},
        {"line feeds only", "01010^ A\n*****\n", {{"01010", "A"}}, 1},
    };
    for (const Case& c : cases) {
        Put(std::string(kJobSections) + "\\pull.tbl", c.file);
        // The sentinel tells two outcomes apart: a read that finds rows replaces the array, and
        // one that finds none returns false and leaves the earlier contents in place.
        std::vector<PullTblEntry> entries{{"SENTINEL", "kept"}};
        const bool read = FileIO::ReadPullTable(kJobSections, entries, nullptr);
        EXPECT_EQ(read, !c.lines.empty()) << c.name;
        std::vector<Line> expected{{"SENTINEL", "kept"}};
        if (!c.lines.empty()) {
            expected.clear();
            // Array entries carry the name padded to fourteen characters, so the unpadded names of
            // the table of cases are padded before the comparison.
            for (const Line& l : c.lines) expected.push_back({Pad14(l.section), l.title});
        }
        EXPECT_EQ(LinesOf(entries), expected) << c.name;
        EXPECT_EQ(LoadData::GetSecCount(kJobSections), c.count) << c.name;
    }
}

// A missing file is an ordinary result here: both forms of the read return false, nothing is added
// to either container and the count is 0.
TEST_F(PullTableTest, MissingTableReadsAsNothing) {
    std::vector<PullTblEntry> entries;
    SortCollection collection;
    EXPECT_FALSE(FileIO::ReadPullTable(kJobSections, entries, nullptr));
    EXPECT_FALSE(FileIO::ReadPullTable(kJobSections, entries, &collection));
    EXPECT_EQ(entries.size(), 0u);
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_EQ(LoadData::GetSecCount(kJobSections), 0);
}

TEST_F(PullTableTest, ReadIntoACollectionInKeyOrder) {
    // The file lists A1010 first, yet the collection gives "01 10 00" first, because it orders by
    // key and digits sort before letters. The upper-case file name also shows that the table is
    // found in either spelling.
    Put(std::string(kPullTableMasterPath) + "\\PULL.TBL", "A1010^ SUBSTRUCTURE\r\n01 10 00^ SUMMARY\r\n*****\r\n");
    SortCollection collection;
    std::vector<PullTblEntry> unused;
    EXPECT_TRUE(FileIO::ReadPullTable(kPullTableMasterPath, unused, &collection));
    EXPECT_EQ(LinesOf(collection), (std::vector<Line>{{"01 10 00", "SUMMARY"}, {"A1010", "SUBSTRUCTURE"}}));
    EXPECT_EQ(collection.Item(1)->ObjType(), 2);
    // When a collection is passed, the rows go there and the array is left alone.
    EXPECT_TRUE(unused.empty());
}

// The function returns the name and leaves the title in its argument. Only the first caret cuts,
// so " 01010 ^TITLE^ MORE" gives "01010" and "TITLE^ MORE". Blanks are trimmed at the ends but
// kept inside a title, as in "BIG  TITLE".
TEST(PullTableLine, Split) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"01 10 00^ SUMMARY OF WORK", "01 10 00", "SUMMARY OF WORK"},
        {"01 10 00^ ", "01 10 00", ""},
        {" 01010 ^TITLE^ MORE", "01010", "TITLE^ MORE"},
        {"01010 SUMMARY OF WORK", "01010", "SUMMARY OF WORK"},
        {"01010", "01010", ""},
        {"01010A  BIG  TITLE ", "01010A", "BIG  TITLE"},
    };
    for (auto [line, name, title] : cases) {
        // A copy is passed because the call rewrites its argument, and the original line is still
        // needed for the failure message.
        std::string text = line;
        EXPECT_EQ(FileIO::SplitPullTableLine(text), name) << line;
        EXPECT_EQ(text, title) << line;
    }
}

class OutlineField : public PrepTest {};

TEST_F(OutlineField, ExtractSecNo) {
    // A name that starts with digits may contain blanks, so the number pattern decides where it
    // ends: "01 10 00.10 20 SUMM" gives "01 10 00.10 20", but "01 SUMMARY" gives "01". A name that
    // starts with a letter ends at the first blank, so "A10 10 00 X" gives just "A10".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"01 10 00.10 SUMMARY", "01 10 00.10"},
        {"01 10 00.10 20 SUMM", "01 10 00.10 20"},
        {"01 10 00       SUM", "01 10 00"},
        {"01010 SUMMARY", "01010"},
        {"01 SUMMARY", "01"},
        {"  A1010  ", "A1010"},
        {"A10 10 00 X", "A10"},
    };
    for (const auto& [field, section] : cases) EXPECT_EQ(FileIO::ExtractSecNo(field), section) << field;
}

TEST_F(PullTableTest, WrittenLettersFirstWithTitlesOnlyForAMaster) {
    SortCollection collection;
    AddPull(collection, "01 10 00", "SUMMARY OF WORK");
    AddPull(collection, "A1010", "SUBSTRUCTURE");
    AddPull(collection, "02 20 00", "ASSESSMENT");
    // The return value is the number of records written, and an empty folder argument means the
    // project's own folder. The same collection is written for the master and then for the job, so
    // the golden files differ only through the project.
    EXPECT_EQ(FileIO::SetPullTable(master_, &collection, ""), 3);
    EXPECT_TRUE(
        testkit::MatchesGolden(Fixture("pull_master.tbl"), Get(std::string(kPullTableMasterPath) + "\\pull.tbl")));
    EXPECT_EQ(FileIO::SetPullTable(job_, &collection, ""), 3);
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("pull_job.tbl"), Get(std::string(kJobSections) + "\\pull.tbl")));

    SortCollection back;
    std::vector<PullTblEntry> unused;
    ASSERT_TRUE(FileIO::ReadPullTable(kPullTableMasterPath, unused, &back));
    // The order of lines in the file does not matter for this check, because reading into a
    // collection sorts by key again.
    EXPECT_EQ(LinesOf(back), LinesOf(collection));
}

TEST_F(PullTableTest, WrittenIntoAGivenFolderAndWithoutRecords) {
    MakeFolder("C:\\OTHER");
    // A null collection still writes a table, holding just the end line. The returned 0 is also
    // what a failed write gives, so the contents of the file have to be checked as well.
    EXPECT_EQ(FileIO::SetPullTable(master_, nullptr, "C:\\OTHER"), 0);
    EXPECT_EQ(Get("C:\\OTHER\\pull.tbl"), "*****\r\n");
}

TEST_F(PullTableTest, FailedWriteLeavesTheOldTableWhole) {
    struct Case {
        const char* name;
        const char* point;  // fault point, or none
        bool readOnlyDrive;
        bool emptyName;
        const char* message;
    };
    // The first, third and fourth cases share one message, since the new table could not be
    // created; a failed rename has its own. In the last case an empty section name alone is enough
    // to stop the write, although the other record is good.
    const Case cases[] = {
        {"write fails", "atomic.write", false, false,
         "The following error occurred  while creating the new pull table in C:\\QM\\Masters\\MAST1\\"},
        {"rename fails", "atomic.rename", false, false,
         "Error while renaming the pull table in C:\\QM\\Masters\\MAST1\\. Operation incomplete."},
        {"read-only drive", nullptr, true, false,
         "The following error occurred  while creating the new pull table in C:\\QM\\Masters\\MAST1\\"},
        {"record without a name", nullptr, false, true,
         "The following error occurred  while creating the new pull table in C:\\QM\\Masters\\MAST1\\"},
    };
    const std::string old = "01010^ OLD\r\n*****\r\n";
    for (const Case& c : cases) {
        // Undoes the read-only drive of the case before. Otherwise the case of the nameless record
        // would fail because of the drive and prove nothing about the name.
        sandbox_.SetDrive('C', {});
        Put(std::string(kPullTableMasterPath) + "\\pull.tbl", old);
        SortCollection collection;
        AddPull(collection, "01 10 00", "NEW");
        if (c.emptyName) AddPull(collection, "", "");
        if (c.point != nullptr) win::fault::Arm(c.point);
        // Has to follow the `Put` above, which needs a writable drive to lay the old table.
        if (c.readOnlyDrive) sandbox_.SetDrive('C', {.readOnly = true});
        sandbox_.Ui().AnswerMessage(win::IDOK);
        EXPECT_EQ(FileIO::SetPullTable(master_, &collection, ""), 0) << c.name;
        win::fault::Clear();
        EXPECT_EQ(Get(std::string(kPullTableMasterPath) + "\\pull.tbl"), old) << c.name;
        // ASSERT rather than EXPECT, because calling `back()` on an empty list is undefined.
        ASSERT_FALSE(sandbox_.Ui().Prompts().empty());
        // Only the start of the message is compared, so whatever follows it may vary.
        EXPECT_EQ(sandbox_.Ui().Prompts().back().text.substr(0, std::strlen(c.message)), c.message) << c.name;
    }
    sandbox_.SetDrive('C', {});
}

TEST_F(PullTableTest, OutlineWrittenInFixedColumns) {
    SetJobHeaders("MAST1", 0);
    SortCollection rows;
    AddRow(rows, "01 10 00", FileIO::kStatusNew, "MAST1", "SUMMARY OF WORK");
    AddRow(rows, "01 20 00.10", FileIO::kStatusPlain, "MAST1", "PRICE AND PAYMENT");
    AddRow(rows, "02 20 00", FileIO::kStatusStar, "MAST2", "ASSESSMENT");
    // The row with the drop status gets no line, which is why five rows go in and four are read
    // back below.
    AddRow(rows, "03 30 00", FileIO::kStatusDrop, "MAST1", "DROPPED");
    AddRow(rows, "A1010", FileIO::kStatusNew, "MAST1", "FOUNDATIONS");
    std::vector<JobOtlEntry> unused;
    // An empty name is filled in by the call with the default master from the job's headers, here
    // "MAST1". A name that is already set is kept, as the next test shows with "OTHER".
    std::string master;
    ASSERT_TRUE(FileIO::SetJobOutline(job_, unused, &rows, master, false));
    EXPECT_EQ(master, "MAST1");
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("job.otl"), Get(std::string(kJobSections) + "\\job.otl")));
    // There was no outline before this write, so there is nothing to keep as `job.otl.old`.
    EXPECT_FALSE(Exists(std::string(kJobSections) + "\\job.otl.old"));

    SortCollection back;
    ASSERT_TRUE(FileIO::ReadJobOutline(kJobSections, unused, &back));
    ASSERT_EQ(back.Count(), 4);
    const std::vector<std::tuple<std::string, std::int32_t, std::string, std::string>> expected{
        {"01 10 00", 1, "MAST1", "SUMMARY OF WORK"},
        {"01 20 00.10", 2, "MAST1", "PRICE AND PAYMENT"},
        {"02 20 00", 4, "MAST2", "ASSESSMENT"},
        {"A1010", 1, "MAST1", "FOUNDATIONS"}};
    // Items of a collection count from 1 and the expected vector from 0, hence `i - 1`.
    for (std::int32_t i = 1; i <= back.Count(); ++i) {
        const auto row = back.ItemAs<SOJobOutRec>(i);
        EXPECT_EQ(std::make_tuple(row->SValue(), row->Status(), row->Source(), row->Title()), expected[i - 1]);
        EXPECT_EQ(row->ObjType(), 1);
    }
}

TEST_F(PullTableTest, OutlineOfA2010JobFromAnArrayKeepsThePreviousOne) {
    SetJobHeaders("MAST1", Lib::kMasterFormat2010);
    Put(std::string(kJobSections) + "\\job.otl", "previous\r\n");
    // The array form has an empty element at the front, as regeneration into an array also leaves
    // it. It produces no line in the file.
    std::vector<JobOtlEntry> entries{{0, "", Pad14(""), ""},
                                     {FileIO::kStatusNew, "MAST1", Pad14("02 20 00"), "ASSESSMENT"}};
    std::string master = "OTHER";
    ASSERT_TRUE(FileIO::SetJobOutline(job_, entries, nullptr, master, false));
    EXPECT_EQ(master, "OTHER");
    // The division line names the master passed in, while the row keeps its own source. The
    // division title follows the edition: with the 2010 setting division 02 is EXISTING
    // CONDITIONS, and without it SITE CONSTRUCTION, as a later test expects.
    EXPECT_EQ(Get(std::string(kJobSections) + "\\job.otl"),
              " <OTHER   : DIVISION 02 EXISTING CONDITIONS\r\n >MAST1   :  02 20 00       ASSESSMENT\r\n");
    EXPECT_EQ(Get(std::string(kJobSections) + "\\job.otl.old"), "previous\r\n");
}

// Only a job has an outline, so the call returns false for a master and creates no file.
TEST_F(PullTableTest, OutlineOfAMasterIsNotWritten) {
    std::vector<JobOtlEntry> entries;
    std::string name = "MAST1";
    EXPECT_FALSE(FileIO::SetJobOutline(master_, entries, nullptr, name, false));
    EXPECT_FALSE(Exists(std::string(kPullTableMasterPath) + "\\job.otl"));
}

TEST_F(PullTableTest, FailedOutlineWriteLeavesTheOldOutlineWhole) {
    struct Case {
        const char* point;
        int hit;  // the first write keeps the old outline, the second writes the new
        const char* phrase;
    };
    // The phrase shows which stage failed. A fault at the first write is reported as a failure to
    // delete the old outline, and one at the second write or rename as a failure to create the new
    // one.
    const Case cases[] = {
        {"atomic.write", 1, " while deleting the project's outline from C:\\QM\\Jobs\\HOSPITAL"},
        {"atomic.write", 2, " while trying to create a new outline for the project in C:\\QM\\Jobs\\HOSPITAL"},
        {"atomic.rename", 2, " while trying to create a new outline for the project in C:\\QM\\Jobs\\HOSPITAL"},
    };
    SetJobHeaders("MAST1", 0);
    const std::string old = " >MAST1   :  01010          OLD\r\n";
    for (const Case& c : cases) {
        // Laid again for each case, so that every case starts from the same outline whatever the
        // one before did.
        Put(std::string(kJobSections) + "\\job.otl", old);
        SortCollection rows;
        AddRow(rows, "01 10 00", FileIO::kStatusNew, "MAST1", "NEW");
        std::vector<JobOtlEntry> unused;
        std::string master;
        win::fault::Arm(c.point, c.hit);
        sandbox_.Ui().AnswerMessage(win::IDOK, c.phrase);
        EXPECT_FALSE(FileIO::SetJobOutline(job_, unused, &rows, master, false)) << c.point << c.hit;
        win::fault::Clear();
        // With a fault at the second hit, the step that keeps the old outline has already gone
        // through, and `job.otl` must still hold its old text.
        EXPECT_EQ(Get(std::string(kJobSections) + "\\job.otl"), old) << c.point << c.hit;
    }
}

TEST_F(PullTableTest, OutlineRegeneratedFromAGeneratedPullTable) {
    SetJobHeaders("MAST1", 0);
    Put(std::string(kJobSections) + "\\01 10 00.sec", SectionText("SUMMARY OF WORK"));
    Put(std::string(kJobSections) + "\\02 20 00.sec", SectionText("ASSESSMENT"));
    // This row has neither a section file nor a place in the new pull table, so regeneration must
    // not carry it over: two rows remain.
    Put(std::string(kJobSections) + "\\job.otl", " >MAST1   :  09900          GONE\r\n");
    SortCollection rows;
    std::vector<JobOtlEntry> unused;
    std::string master;
    ASSERT_TRUE(FileIO::SetJobOutline(job_, unused, &rows, master, true));
    // The missing pull table is generated first, and for a job it has no titles. The titles in the
    // outline must therefore come from the section files.
    EXPECT_EQ(Get(std::string(kJobSections) + "\\PULL.TBL"), "01 10 00^ \r\n02 20 00^ \r\n*****\r\n");
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("job_regenerated.otl"), Get(std::string(kJobSections) + "\\job.otl")));
    EXPECT_EQ(rows.Count(), 2);

    // The junk entry must be gone after the call. Two sections give three elements, as element 0
    // is the empty one, so the sections start at index 1.
    std::vector<JobOtlEntry> entries{{4, "X", "Y", "Z"}};
    ASSERT_TRUE(FileIO::SetJobOutline(job_, entries, nullptr, master, true));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Status, 0);
    EXPECT_EQ(entries[1].Section, Pad14("01 10 00"));
    EXPECT_EQ(entries[2].Title, "ASSESSMENT");
    // The second run finds a pull table already on disk, where the first had to generate it, and
    // must still produce the same outline.
    EXPECT_TRUE(testkit::MatchesGolden(Fixture("job_regenerated.otl"), Get(std::string(kJobSections) + "\\job.otl")));
}

TEST_F(PullTableTest, OutlineReadIntoAnArray) {
    using Row = std::tuple<std::int32_t, std::string, std::string, std::string>;  // status, source, section, title
    struct Case {
        const char* name;
        std::string file;
        std::vector<Row> rows;  // empty: nothing read, the sentinel left as it was
    };
    // The mark before the source gives the status: ">" is 1, a blank is 2, "*" is 4 and another
    // mark such as "?" is 0. Division lines are skipped, so a file with nothing else reads as
    // false. The title need not start at its fixed column: the section number is recognised by its
    // form even with one blank after it. A line too short for its fields still gives a row, with
    // those fields empty.
    const Case cases[] = {
        {"only division lines", " <MAST1   : DIVISION 01 GENERAL REQUIREMENTS\r\n", {}},
        {"one row",
         " <MAST1   : DIVISION 01 X\r\n *MAST1   :  01010          SUMMARY\r\n",
         {{4, "MAST1", Pad14("01010"), "SUMMARY"}}},
        {"sections of both editions after one blank",
         " >MAST1   :  01 10 00.10 SUMMARY\r\n  MAST1   :  01010 SUMMARY\r\n  MAST1   :  01 SUMMARY\r\n",
         {{1, "MAST1", Pad14("01 10 00.10"), "SUMMARY"},
          {2, "MAST1", Pad14("01010"), "SUMMARY"},
          {2, "MAST1", Pad14("01"), "SUMMARY"}}},
        {"other marks and a short line",
         " ?MAST1   :  01010          A\r\n \r\n",
         {{0, "MAST1", Pad14("01010"), "A"}, {2, "", Pad14(""), ""}}},
    };
    for (const Case& c : cases) {
        Put(std::string(kJobSections) + "\\job.otl", c.file);
        // Status 9 is not one the reader produces in these cases, so an untouched array cannot be
        // mistaken for a row that was read.
        std::vector<JobOtlEntry> entries{{9, "SENTINEL", "", ""}};
        EXPECT_EQ(FileIO::ReadJobOutline(kJobSections, entries, nullptr), !c.rows.empty()) << c.name;
        std::vector<Row> read;
        for (const JobOtlEntry& e : entries) read.emplace_back(e.Status, e.Source, e.Section, e.Title);
        const std::vector<Row> sentinel{{9, "SENTINEL", "", ""}};
        EXPECT_EQ(read, c.rows.empty() ? sentinel : c.rows) << c.name;
    }
}

// A default master of nine characters is cut to the eight columns it has, so that the
// division line and the row still read back as what they are.
TEST_F(PullTableTest, OverLongMasterNameKeepsTheColumns) {
    SetJobHeaders("MASTER123", 0);
    SortCollection rows;
    AddRow(rows, "01 10 00", FileIO::kStatusNew, "MASTER123", "SUMMARY");
    std::vector<JobOtlEntry> entries;
    std::string master;
    ASSERT_TRUE(FileIO::SetJobOutline(job_, entries, &rows, master, false));
    // The caller gets the full name back; the cut to eight characters applies only to the file.
    // After a round trip the source is "MASTER12", so the ninth character cannot be recovered from
    // the outline.
    EXPECT_EQ(master, "MASTER123");
    EXPECT_EQ(Get(std::string(kJobSections) + "\\job.otl"),
              " <MASTER12: DIVISION 01 GENERAL REQUIREMENTS\r\n >MASTER12:  01 10 00       SUMMARY\r\n");
    ASSERT_TRUE(FileIO::ReadJobOutline(kJobSections, entries, nullptr));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(std::make_tuple(entries[0].Status, entries[0].Source, entries[0].Section, entries[0].Title),
              std::make_tuple(1, std::string("MASTER12"), Pad14("01 10 00"), std::string("SUMMARY")));
}

TEST_F(PullTableTest, StatusFields) {
    // Only 1, 2 and 4 have a two-character field. Any other status tried here gives an empty
    // string, not two blanks, which would mean status 2.
    const std::vector<std::pair<std::int32_t, std::string>> cases{{1, " >"}, {2, "  "}, {4, " *"}, {0, ""}, {3, ""}};
    for (const auto& [status, field] : cases) EXPECT_EQ(FileIO::GetStatChar(status), field) << status;
}

TEST_F(PullTableTest, MissingPullTableGeneratedOnlyWhenAsked) {
    Put(std::string(kPullTableMasterPath) + "\\01 10 00.sec", SectionText("SUMMARY OF WORK"));
    Put(std::string(kPullTableMasterPath) + "\\A1010.sec", "<SEC><PRT>1</PRT></SEC>");
    // A table with nothing but its end line counts as missing, so it is replaced when generation
    // is asked for.
    Put(std::string(kPullTableMasterPath) + "\\pull.tbl", "*****\r\n");
    SortCollection pull;
    // The three return values are 0 for nothing read, -1 for a table that was generated in this
    // call and 1 for one that was already there.
    EXPECT_EQ(FileIO::GetPullTableAndOutlineCollections(master_, pull, nullptr, false), 0);
    EXPECT_EQ(pull.Count(), 0);
    EXPECT_EQ(FileIO::GetPullTableAndOutlineCollections(master_, pull, nullptr, true), -1);
    EXPECT_EQ(LinesOf(pull),
              (std::vector<Line>{{"01 10 00", "SUMMARY OF WORK"}, {"A1010", "** ERROR: No Title Found"}}));
    EXPECT_EQ(FileIO::GetPullTableAndOutlineCollections(master_, pull, nullptr, true), 1);
    // `pull` already held these two records before the last call, so the count of 2 shows that
    // reading again does not pile up a second set.
    EXPECT_EQ(pull.Count(), 2);
}

TEST_F(PullTableTest, MissingPrintPreparationLibraryIsReportedAndReadsNothing) {
    Put(std::string(kPullTableMasterPath) + "\\01 10 00.sec", SectionText("SUMMARY OF WORK"));
    program_.Remove("libQmPrep32.so");
    win::ResetPlatformState();
    sandbox_.Ui().AnswerMessage(win::IDOK, " while reading reading Pull Table or Outline in Master ");
    SortCollection pull;
    // The result is the same 0 as for a missing table with generation not asked for; the message
    // is what tells the user that something failed.
    EXPECT_EQ(FileIO::GetPullTableAndOutlineCollections(master_, pull, nullptr, true), 0);
    EXPECT_EQ(pull.Count(), 0);
    EXPECT_FALSE(Exists(std::string(kPullTableMasterPath) + "\\pull.tbl"));
}

TEST_F(PullTableTest, MissingPullTableOfAJobGeneratedWithoutTitlesAndTheOutlineBuilt) {
    Put(std::string(kJobSections) + "\\01 10 00.sec", SectionText("SUMMARY OF WORK"));
    Put(std::string(kJobSections) + "\\A1010.sec", SectionText("FOUNDATIONS"));
    SortCollection pull;
    SortCollection outline;
    // No outline exists, so nothing says which master the sections came from: each row gets the
    // source "Unknown" and status 1. The pull table of a job has no titles, yet the outline rows
    // do, taken from the section files.
    EXPECT_EQ(FileIO::GetPullTableAndOutlineCollections(job_, pull, &outline, true), -1);
    EXPECT_EQ(Get(std::string(kJobSections) + "\\PULL.TBL"), "01 10 00^ \r\nA1010^ \r\n*****\r\n");
    EXPECT_EQ(LinesOf(pull), (std::vector<Line>{{"01 10 00", ""}, {"A1010", ""}}));
    ASSERT_EQ(outline.Count(), 2);
    const std::vector<std::tuple<std::string, std::int32_t, std::string, std::string>> expected{
        {"01 10 00", 1, "Unknown", "SUMMARY OF WORK"}, {"A1010", 1, "Unknown", "FOUNDATIONS"}};
    for (std::int32_t i = 1; i <= outline.Count(); ++i) {
        const auto row = outline.ItemAs<SOJobOutRec>(i);
        EXPECT_EQ(std::make_tuple(row->SValue(), row->Status(), row->Source(), row->Title()), expected[i - 1]);
    }
}

// The regeneration as it meets the real print-preparation library.
class PullTableRealLibrary : public PullTableTest {
protected:
    // `sandbox_.Root()` is used before the base set-up, so the sandbox must be ready from
    // construction. The real library is put in place last, after the base set-up, so that nothing
    // done there under the same name can replace it.
    void SetUp() override {
        const std::filesystem::path real = sandbox_.Root() / "real_libQmPrep32.so";
        std::filesystem::copy_file(programDir_ / "libQmPrep32.so", real);
        PullTableTest::SetUp();
        program_.Put("libQmPrep32.so", real);
    }
};

TEST_F(PullTableRealLibrary, AMissingPullTableOfAMasterIsGeneratedWithItsTitles) {
    // Text inside DEL tags is marked as deleted and must not reach the title, so this one reads
    // "SUMMARY OF WORK".
    Put(std::string(kPullTableMasterPath) + "\\01 10 00.sec", SectionText("SUMMARY <DEL>OLD </DEL>OF WORK"));
    Put(std::string(kPullTableMasterPath) + "\\A1010.sec", SectionText("FOUNDATIONS"));
    // The file has the right extension but its name is not a section number, so it must not appear
    // in the table.
    Put(std::string(kPullTableMasterPath) + "\\NOTES.sec", SectionText("NOT A SECTION"));
    SortCollection pull;
    EXPECT_EQ(FileIO::GetPullTableAndOutlineCollections(master_, pull, nullptr, true), -1);
    // The library writes names with letters first, while the collection below gives digits first
    // because it sorts by its own key.
    EXPECT_EQ(Get(std::string(kPullTableMasterPath) + "\\PULL.TBL"),
              "A1010^ FOUNDATIONS\r\n01 10 00^ SUMMARY OF WORK\r\n*****\r\n");
    EXPECT_EQ(LinesOf(pull), (std::vector<Line>{{"01 10 00", "SUMMARY OF WORK"}, {"A1010", "FOUNDATIONS"}}));
}

TEST_F(PullTableTest, OutlineKeptInStepWithThePullTable) {
    SetJobHeaders("MAST1", 0);
    Put(std::string(kJobSections) + "\\pull.tbl", "01 10 00^ \r\n02 20 00^ \r\n*****\r\n");
    Put(std::string(kJobSections) + "\\02 20 00.sec", SectionText("ASSESSMENT"));
    // The outline and the pull table differ on purpose: 01 10 00 is in both, 02 20 00 only in the
    // pull table and 03 30 00 only in the outline.
    Put(std::string(kJobSections) + "\\job.otl",
        " <MAST1   : DIVISION 01 GENERAL REQUIREMENTS\r\n *MAST1   :  01 10 00       SUMMARY OF WORK\r\n"
        " <MAST1   : DIVISION 03 CONCRETE\r\n >MAST1   :  03 30 00       CAST CONCRETE\r\n");
    SortCollection pull;
    SortCollection outline;
    ASSERT_EQ(FileIO::GetPullTableAndOutlineCollections(job_, pull, &outline, false), 1);
    ASSERT_EQ(outline.Count(), 3);
    // The row found in both keeps its status, source and title. The one missing from the outline
    // is added as new, with "Unknown" as source and its title from the section file. The one
    // missing from the pull table stays in the collection but drops to status 0.
    const std::vector<std::tuple<std::string, std::int32_t, std::string, std::string>> expected{
        {"01 10 00", 4, "MAST1", "SUMMARY OF WORK"},
        {"02 20 00", 1, "Unknown", "ASSESSMENT"},
        {"03 30 00", 0, "MAST1", "CAST CONCRETE"}};
    for (std::int32_t i = 1; i <= outline.Count(); ++i) {
        const auto row = outline.ItemAs<SOJobOutRec>(i);
        EXPECT_EQ(std::make_tuple(row->SValue(), row->Status(), row->Source(), row->Title()), expected[i - 1]);
    }
    std::vector<JobOtlEntry> unused;
    std::string master;
    ASSERT_TRUE(FileIO::SetJobOutline(job_, unused, &outline, master, false));
    // The row with status 0 is left out at this write, and the heading of division 03 goes with
    // it, since no other row needs it. A heading for division 02 is made for the added row.
    EXPECT_EQ(Get(std::string(kJobSections) + "\\job.otl"),
              " <MAST1   : DIVISION 01 GENERAL REQUIREMENTS\r\n *MAST1   :  01 10 00       SUMMARY OF WORK\r\n"
              " <MAST1   : DIVISION 02 SITE CONSTRUCTION\r\n >Unknown :  02 20 00       ASSESSMENT\r\n");
}

// A section listed twice in the outline (as a hand edit or an older program leaves it) keeps
// both rows through the read, the step with the pull table and the next write, also once
// the outline is long enough for the collection to search for each place.
TEST_F(PullTableTest, OutlineRowsOfOneSectionAreAllKept) {
    SetJobHeaders("MAST1", 0);
    std::string pull;
    std::string outline = " <MAST1   : DIVISION 01 GENERAL REQUIREMENTS\r\n";
    // Builds a line exactly as the writer does, with the source in eight columns and the section
    // in fifteen, so that the written file can be searched for it. A source longer than eight or a
    // section longer than fifteen characters would wrap the unsigned padding count.
    const auto row = [](const char* source, const std::string& section) {
        return std::string(" >") + source + std::string(8 - std::strlen(source), ' ') + ":  " + section +
               std::string(15 - section.size(), ' ') + "TITLE " + section + "\r\n";
    };
    // Runs over twenty sections, 01010 to 01200, and doubles two of them, which makes the 22 rows
    // expected below. The second row of 01150 is the seventeenth in the file, so one pair lies
    // near the start and the other well into the list.
    for (int number = 1010; number <= 1200; number += 10) {
        const std::string section = "0" + std::to_string(number);
        pull += section + "^ \r\n";
        outline += row("MAST1", section);
        if (number == 1010 || number == 1150) outline += row("MAST2", section);
    }
    Put(std::string(kJobSections) + "\\pull.tbl", pull + "*****\r\n");
    Put(std::string(kJobSections) + "\\job.otl", outline);
    SortCollection pullRows;
    SortCollection outlineRows;
    ASSERT_EQ(FileIO::GetPullTableAndOutlineCollections(job_, pullRows, &outlineRows, false), 1);
    EXPECT_EQ(22, outlineRows.Count());
    std::vector<JobOtlEntry> entries;
    ASSERT_TRUE(FileIO::ReadJobOutline(kJobSections, entries, nullptr));
    EXPECT_EQ(22u, entries.size());
    std::string master;
    ASSERT_TRUE(FileIO::SetJobOutline(job_, entries, &outlineRows, master, false));
    const std::string written = Get(std::string(kJobSections) + "\\job.otl");
    // Each line is searched for on its own, so the test does not depend on which row of a pair is
    // written first.
    for (const char* section : {"01010", "01150"}) {
        EXPECT_NE(std::string::npos, written.find(row("MAST1", section))) << written;
        EXPECT_NE(std::string::npos, written.find(row("MAST2", section))) << written;
    }
    // Equal length shows that no other row or heading was lost or added, without fixing the order
    // of the lines.
    EXPECT_EQ(outline.size(), written.size()) << written;
}

// A pull table of that many numbered sections, in order or with each pair swapped.
std::string LongPullTable(int lines, bool inOrder) {
    std::string table;
    for (int i = 0; i < lines; ++i) {
        // `i ^ 1` turns 0, 1, 2, 3 into 1, 0, 3, 2, so every second line belongs before the one
        // just read and the collection has to search for its place. Use an even count here: with
        // three lines the numbers would be 1, 0, 3.
        const int number = inOrder ? i : i ^ 1;
        char line[32];
        // Five digits with leading zeros make text order the same as number order, as long as the
        // numbers stay below 100,000.
        std::snprintf(line, sizeof line, "%05d^ T\r\n", number);
        table += line;
    }
    return table + "*****\r\n";
}

TEST_F(PullTableTest, SectionsOfALongTableAreCountedWhole) {
    Put(std::string(kJobSections) + "\\pull.tbl", LongPullTable(40000, true));
    // 40,000 is more than a signed 16-bit number can hold, so the count must not be narrowed to
    // one on its way.
    EXPECT_EQ(40000, LoadData::GetSecCount(kJobSections));
}

// A collection holds 32,767 records (about 16,384 when it must search): reading a longer table
// into one stops there quietly, with what was read.
TEST_F(PullTableTest, ReadingIntoAFullCollectionStopsQuietly) {
    Put(std::string(kJobSections) + "\\pull.tbl", LongPullTable(40000, true));
    std::vector<PullTblEntry> unused;
    SortCollection inOrder;
    // The read still returns true, so a caller cannot see from the result that 7,233 of the 40,000
    // sections were left out.
    EXPECT_TRUE(FileIO::ReadPullTable(kJobSections, unused, &inOrder));
    EXPECT_EQ(32767, inOrder.Count());

    Put(std::string(kJobSections) + "\\pull.tbl", LongPullTable(20000, false));
    SortCollection searched;
    EXPECT_TRUE(FileIO::ReadPullTable(kJobSections, unused, &searched));
    // The exact stopping point is left open: at least 16,384 records must fit, but not the whole
    // 20,000.
    EXPECT_LE(16384, searched.Count());
    EXPECT_GT(20000, searched.Count());
}

// Regenerating an outline from a table longer than a collection holds raises error 6 to
// the caller's handler and leaves the outline as it was, rather than dropping sections.
TEST_F(PullTableTest, RegeneratingFromATooLongTableRaisesOverflowAndKeepsTheOutline) {
    SetJobHeaders("MAST1", 0);
    // The swapped order matters: 20,000 sections in order would fit under the limit of 32,767, and
    // no error would be raised.
    Put(std::string(kJobSections) + "\\pull.tbl", LongPullTable(20000, false));
    Put(std::string(kJobSections) + "\\job.otl", " >MAST1   :  01 10 00       KEPT\r\n");
    SortCollection rows;
    std::vector<JobOtlEntry> unused;
    std::string master;
    // A try block rather than a plain throw check, because the error number has to be compared
    // too. `ADD_FAILURE` is reached only if the call returns normally.
    try {
        FileIO::SetJobOutline(job_, unused, &rows, master, true);
        ADD_FAILURE() << "no error raised";
    } catch (const vb::Error& error) {
        EXPECT_EQ(6, error.Number());
    }
    EXPECT_EQ(" >MAST1   :  01 10 00       KEPT\r\n", Get(std::string(kJobSections) + "\\job.otl"));
    // No kept copy exists either, so the error has to come before the writer begins to move the
    // old outline aside.
    EXPECT_FALSE(Exists(std::string(kJobSections) + "\\job.otl.old"));
}

}  // namespace
