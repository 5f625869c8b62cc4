// Sections refreshed from their sources, deleted with their tables, and made from templates:
// which source a section comes from, the completion and failure texts, the ".cvr"
// companions, the outline rows, the placeholders of a template and the recycle bin.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/projects/CnMasters.h"
#include "explorer/projects/PullTable.h"
#include "explorer/sections/FileIO_SectionFiles.h"
#include "explorer/sections/SectionProperties.h"
#include "explorer/sections/tests/sections_fixture.h"
#include "platform/clock.h"
#include "testkit/row_name.h"

namespace {

using sections_test::SectionsTest;
namespace fs = std::filesystem;

// Runs the section file operations of FileIO on sandboxed drives and judges them by the bytes, the
// recycle bin and the message boxes they leave behind. A typical test lays out its files, queues
// the answers to the boxes it expects, fills a SortCollection with section numbers and only then
// calls the operation. Section files, pull table and outline belong together, so overwriting and
// deleting are checked on more than the section itself. The text functions for templates and
// division specifiers need no files and run as tables of rows outside the fixture.
constexpr const char* kJobDir = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";
constexpr const char* kMasterDir = "C:\\QM\\Masters\\MAST1";
constexpr const char* kOtherJob = "C:\\QM\\Jobs\\CLINIC";
// Both failure texts end in this tail, the one for a source that cannot be found and the one for a
// section without a known source. It starts with a blank line that sets it off from the sentence
// before.
constexpr const char* kTryAdding =
    "\r\n\r\nTry using the Add Sections dialog box to locate the new section you want to use in place of the existing "
    "one.";

// Adds the backslash itself, so the folder must come without one at its end.
std::string FileIn(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// An outline row as job.otl holds it.
std::string Row(const std::string& source, const std::string& number, const std::string& title) {
    // The title starts at a fixed column: 10 characters for the source, 3 for the colon and its
    // blanks, 14 for the number and one blank, 28 in all. For 01040 that leaves ten blanks between
    // number and title, which the delete test searches for literally.
    std::string row = "  " + source;
    // resize also cuts: a source of more than eight characters would lose its end here, as would a
    // number of more than 14 below.
    row.resize(10, ' ');
    std::string section = number;
    section.resize(14, ' ');
    return row + ":  " + section + " " + title + "\r\n";
}

// Puts one master and two jobs into the global project lists, so that the source name in an
// outline row can be turned into a folder. Tests add their own files on top.
class SectionsFiles : public SectionsTest {
protected:
    void SetUp() override {
        SectionsTest::SetUp();
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        // The record is the path followed by three flags, all off here; the properties dialog test
        // sets the last one to y for a read-only master.
        Projects::gCnMasters()->Add(kMasterDir, std::string(kMasterDir) + ",n,n,n", "MAST1");
        // The list opens with a blank record, so the real jobs start at index 1. CLINIC must be
        // listed for outline rows that name it; GONE is in neither list, which is what makes it a
        // lost source.
        Projects::gJobs() = {ProjRec{}, job_, ProjRec{.Name = "CLINIC", .PType = Projects::kJob, .path = kOtherJob}};
        // A job keeps its sections in pulldata, whereas a master keeps them directly in its own
        // folder.
        MakeFolder(FileIn(kOtherJob, "pulldata"));
        SetJobHeaders(0);
    }
    // The lists are globals that outlive the fixture, so they are emptied here lest the next test
    // find this one's projects.
    void TearDown() override {
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        Projects::gJobs().clear();
        SectionsTest::TearDown();
    }
    // Names of the files in the recycle bin. A folder that does not exist yet counts as an empty
    // bin; iterating over it would throw.
    std::vector<std::string> Trash() const {
        std::vector<std::string> names;
        const fs::path folder = sandbox_.Root() / "data" / "Trash" / "files";
        if (!fs::exists(folder)) return names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted to be comparable with
        // a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A job of four sections: from the master, from the job CLINIC, from a source that is
    // gone, and one the outline does not list.
    void LayOutJob() {
        // Each source holds just the one section that the outline assigns to it, with a text
        // different from OLD, so a wrong source cannot pass unnoticed.
        Put(FileIn(kMasterDir, "01010.sec"), SectionText("NEW SUMMARY"));
        Put(FileIn(FileIn(kOtherJob, "pulldata"), "01020.sec"), SectionText("NEW PRICES"));
        for (const char* number : {"01010", "01020", "01030", "01040"})
            Put(FileIn(kJobDir, std::string(number) + ".sec"), SectionText("OLD"));
        // One row for each section, the number followed by a caret and the title, closed by a row
        // of five asterisks. It lists 01040 although the outline does not.
        Put(FileIn(kJobDir, "pull.tbl"), "01010^ OLD\r\n01020^ OLD\r\n01030^ OLD\r\n01040^ OLD\r\n*****\r\n");
        // The first row is a division heading, not a section, and has to come through a title
        // refresh unchanged.
        Put(FileIn(kJobDir, "job.otl"), " <MAST1   : DIVISION 01 GENERAL REQUIREMENTS\r\n" +
                                            Row("MAST1", "01010", "OLD") + Row("CLINIC", "01020", "OLD") +
                                            Row("GONE", "01030", "OLD"));
    }
};

TEST_F(SectionsFiles, OverwriteTakesEachSectionFromItsSourceAndRefreshesItsTitle) {
    LayOutJob();
    // Answers are queued in the order the boxes appear: a failure for each section as the list is
    // worked through, then the summary.
    Answer(win::IDOK, "Unable to overwrite Section 01030 from source GONE." + std::string(kTryAdding));
    Answer(win::IDOK, "Unable to overwrite Section 01040 because the source of this Section could not be determined." +
                          std::string(kTryAdding));
    // The summary counts the two sections that were replaced, not the four that were asked for,
    // and the return value agrees with it.
    Answer(win::IDOK, "2 sections have been overwritten.");
    SortCollection list;
    List(list, {"01010", "01020", "01030", "01040"});
    EXPECT_EQ(FileIO::OverwriteSections(job_, list), 2);
    EXPECT_NE(Get(FileIn(kJobDir, "01010.sec")).find("NEW SUMMARY"), std::string::npos);
    EXPECT_NE(Get(FileIn(kJobDir, "01020.sec")).find("NEW PRICES"), std::string::npos);
    EXPECT_EQ(Get(FileIn(kJobDir, "01030.sec")), SectionText("OLD"));
    // Only the rows of replaced sections get the new title. The heading and the row of the failed
    // 01030 stay as they were, byte for byte.
    EXPECT_EQ(Get(FileIn(kJobDir, "job.otl")), " <MAST1   : DIVISION 01 GENERAL REQUIREMENTS\r\n" +
                                                   Row("MAST1", "01010", "NEW SUMMARY") +
                                                   Row("CLINIC", "01020", "NEW PRICES") + Row("GONE", "01030", "OLD"));
    // Overwriting leaves the job's pull table alone, so its titles stay OLD even where the outline
    // now shows new ones.
    EXPECT_EQ(Get(FileIn(kJobDir, "pull.tbl")), "01010^ OLD\r\n01020^ OLD\r\n01030^ OLD\r\n01040^ OLD\r\n*****\r\n");
}

TEST_F(SectionsFiles, ANumberListedTwiceInTheOutlineComesFromItsFirstRow) {
    LayOutJob();
    // Only the first row leads to a source that exists. If the second counted, the source would be
    // GONE and the result 0 instead of 1.
    Put(FileIn(kJobDir, "job.otl"), Row("MAST1", "01010", "OLD") + Row("GONE", "01010", "OLD"));
    // With confirmation off a full success shows no box, so no answer has to be queued.
    MainWindow::Settings().bConfirmFileOps = false;
    SortCollection list;
    List(list, {"01010"});
    EXPECT_EQ(FileIO::OverwriteSections(job_, list), 1);
    EXPECT_NE(Get(FileIn(kJobDir, "01010.sec")).find("NEW SUMMARY"), std::string::npos);
}

// One overwrite call and what the user sees of it: boxes holds the complete texts in the order
// shown, and count is the expected return value.
struct CompletionRow {
    const char* name;
    std::vector<std::string> numbers;
    bool confirm;
    std::vector<std::string> boxes;
    std::int16_t count;
};

class SectionsOverwriteCompletion : public SectionsFiles, public ::testing::WithParamInterface<CompletionRow> {};

TEST_P(SectionsOverwriteCompletion, SaysWhatWasOverwritten) {
    const CompletionRow& row = GetParam();
    LayOutJob();
    MainWindow::Settings().bConfirmFileOps = row.confirm;
    for (const std::string& box : row.boxes) Answer(win::IDOK, box);
    SortCollection list;
    List(list, row.numbers);
    EXPECT_EQ(FileIO::OverwriteSections(job_, list), row.count);
    // The whole list of prompts is compared, so an extra box or a different order fails too, and
    // an empty list demands silence.
    std::vector<std::string> shown;
    for (const ui::Prompt& prompt : sandbox_.Ui().Prompts()) shown.push_back(prompt.text);
    EXPECT_EQ(shown, row.boxes);
}

// A single requested section is named in the summary, while one success out of two requests is
// given as a count. Without confirmation a full success stays silent, but failures are still
// shown, and so is the summary when nothing was overwritten.
INSTANTIATE_TEST_SUITE_P(
    Rows, SectionsOverwriteCompletion,
    ::testing::Values(CompletionRow{"OneSection", {"01010"}, true, {"Section 01010 has been overwritten."}, 1},
                      CompletionRow{"OneOfTwo",
                                    {"01030", "01010"},
                                    true,
                                    {"Unable to overwrite Section 01030 from source GONE." + std::string(kTryAdding),
                                     "1 section has been overwritten."},
                                    1},
                      CompletionRow{"NoneWithoutConfirmation",
                                    {"01030"},
                                    false,
                                    {"Unable to overwrite Section 01030 from source GONE." + std::string(kTryAdding),
                                     "No sections were overwritten."},
                                    0},
                      CompletionRow{"QuietWithoutConfirmation", {"01010", "01020"}, false, {}, 2}),
    testkit::RowName());

// The outline is the only place that tells where a section came from. Without it the call returns
// 0 and the section keeps its text.
TEST_F(SectionsFiles, OverwriteWithoutAnOutlineDoesNothing) {
    Put(FileIn(kJobDir, "01010.sec"), SectionText("OLD"));
    SortCollection list;
    List(list, {"01010"});
    EXPECT_EQ(FileIO::OverwriteSections(job_, list), 0);
    EXPECT_EQ(Get(FileIn(kJobDir, "01010.sec")), SectionText("OLD"));
}

TEST_F(SectionsFiles, DeleteFromAMasterTakesItsCompanionsAndRebuildsThePullTable) {
    // Each file's own name serves as its title, so a title taken from the file can be told from
    // the A and B of the old pull table.
    for (const char* name : {"01010.sec", "01010.cvr", "01020.sec"}) Put(FileIn(kMasterDir, name), SectionText(name));
    Put(FileIn(kMasterDir, "pull.tbl"), "01010^ A\r\n01020^ B\r\n*****\r\n");
    Answer(win::IDOK, "Section 01010 has been deleted from Master MAST1");
    SortCollection list;
    List(list, {"01010"});
    // The count is of sections, not files: the ".cvr" companion goes to the recycle bin as well,
    // yet the result is 1.
    EXPECT_EQ(FileIO::DeleteSections(master_, list), 1);
    EXPECT_EQ(Files(kMasterDir), (std::vector<std::string>{"01020.sec", "pull.tbl"}));
    // The rebuilt row reads 01020.sec where the old table had B, which shows that the titles are
    // read anew from the section files.
    EXPECT_EQ(Get(FileIn(kMasterDir, "pull.tbl")), "01020^ 01020.sec\r\n*****\r\n");
    EXPECT_EQ(Trash(), (std::vector<std::string>{"01010.cvr", "01010.sec"}));
}

TEST_F(SectionsFiles, AFailedRebuildOfThePullTableIsReported) {
    for (const char* name : {"01010.sec", "01020.sec"}) Put(FileIn(kMasterDir, name), SectionText(name));
    Put(FileIn(kMasterDir, "pull.tbl"), "01010^ A\r\n01020^ B\r\n*****\r\n");
    // Without this library the pull table cannot be rebuilt, which makes the step after the
    // deletion fail.
    program_.Remove("libQmPrep32.so");
    Answer(win::IDOK,
           "The sections were deleted, but the section list of Master MAST1 could not be brought up to date.");
    SortCollection list;
    List(list, {"01010"});
    // The result is 0 although the section is already gone, so a caller must not read 0 as
    // "nothing was deleted".
    EXPECT_EQ(FileIO::DeleteSections(master_, list), 0);
    EXPECT_FALSE(Exists(FileIn(kMasterDir, "01010.sec")));
}

TEST_F(SectionsFiles, DeleteFromAJobDropsItsOutlineRowsAndLeavesCompanions) {
    for (const char* name : {"01010.sec", "01010.cvr", "01020.sec", "01030.sec", "01040.sec"})
        Put(FileIn(kJobDir, name), SectionText(name));
    Put(FileIn(kJobDir, "pull.tbl"), "01010^ \r\n01020^ \r\n01030^ \r\n01040^ \r\n*****\r\n");
    Put(FileIn(kJobDir, "job.otl"), " <MAST1   : DIVISION 01 GENERAL REQUIREMENTS\r\n" + Row("MAST1", "01010", "A") +
                                        Row("MAST1", "01020", "B") + Row("MAST1", "01030", "C") +
                                        Row("MAST1", "01040", "D"));
    // The summary spells the number out as a word, unlike the digits in the overwrite summary.
    Answer(win::IDOK, "Three sections have been deleted from Job HOSPITAL");
    SortCollection list;
    List(list, {"01010", "01020", "01030"});
    EXPECT_EQ(FileIO::DeleteSections(job_, list), 3);
    const std::string outline = Get(FileIn(kJobDir, "job.otl"));
    EXPECT_EQ(outline.find("01010"), std::string::npos);
    // The row that stays keeps its column layout and title, so rows are dropped without
    // reformatting the rest.
    EXPECT_NE(outline.find("01040          D"), std::string::npos);
    // In a job the companion stays behind, whereas deleting the same section from a master takes
    // it along.
    EXPECT_TRUE(Exists(FileIn(kJobDir, "01010.cvr")));
    // The row left over still has nothing after the caret, although 01040.sec has a title; a
    // master's table would show it.
    EXPECT_EQ(Get(FileIn(kJobDir, "pull.tbl")), "01040^ \r\n*****\r\n");
}

// With no outline to take rows from, the delete creates one that lists the section still present
// and leaves out the deleted one.
TEST_F(SectionsFiles, DeleteFromAJobWithoutAnOutlineWritesANewOne) {
    MainWindow::Settings().bConfirmFileOps = false;
    for (const char* name : {"01010.sec", "01020.sec"}) Put(FileIn(kJobDir, name), SectionText(name));
    Put(FileIn(kJobDir, "pull.tbl"), "01010^ \r\n01020^ \r\n*****\r\n");
    SortCollection list;
    List(list, {"01010"});
    EXPECT_EQ(FileIO::DeleteSections(job_, list), 1);
    const std::string outline = Get(FileIn(kJobDir, "job.otl"));
    EXPECT_NE(outline.find("01020"), std::string::npos);
    EXPECT_EQ(outline.find("01010"), std::string::npos);
}

TEST_F(SectionsFiles, DeleteOnAReadOnlyDriveSaysSoAndReturnsNothing) {
    // The drive starts writable so that the files can be laid down, and is made read-only only
    // afterwards.
    sandbox_.AddDrive('R', {.type = "fixed"});
    const ProjRec master{.Name = "MAST9", .PType = Projects::kMaster, .path = "R:\\MAST9"};
    Put("R:\\MAST9\\01010.sec", SectionText("A"));
    Put("R:\\MAST9\\pull.tbl", "01010^ A\r\n*****\r\n");
    sandbox_.SetDrive('R', {.type = "fixed", .readOnly = true});
    // Two boxes follow each other: the first names the file and the cause, the second sums up that
    // the deletion is incomplete.
    Answer(win::IDOK, "Cannot delete 01010.sec: The media is write protected.");
    Answer(win::IDOK, "Error attempting to delete section files. Not all sections deleted.");
    SortCollection list;
    List(list, {"01010"});
    EXPECT_EQ(FileIO::DeleteSections(master, list), 0);
    EXPECT_EQ(Get("R:\\MAST9\\01010.sec"), SectionText("A"));
    // The pull table still lists 01010, in step with the file that could not be removed.
    EXPECT_EQ(Get("R:\\MAST9\\pull.tbl"), "01010^ A\r\n*****\r\n");
}

// A template text, the section number put into it and the text expected back.
struct FillRow {
    const char* name;
    const char* text;
    const char* number;
    const char* filled;
};

class SectionsTemplateFill : public ::testing::TestWithParam<FillRow> {};

TEST_P(SectionsTemplateFill, PlaceholdersInOrder) {
    const FillRow& row = GetParam();
    // A fixed day makes the results repeatable: March or 03 for the month, 2026 or 26 for the
    // year.
    const win::SYSTEMTIME day{.wYear = 2026, .wMonth = 3, .wDay = 5};
    EXPECT_EQ(FileIO::FillTemplate(row.text, row.number, day), row.filled);
}

INSTANTIATE_TEST_SUITE_P(Rows, SectionsTemplateFill,
                         ::testing::Values(FillRow{"NumberAndMonth",
                                                   "<SCN>?????"
                                                   "</SCN> (mmmm yyyy)",
                                                   "01330", "<SCN>01330</SCN> (March 2026)"},
                                           FillRow{"BothMonthForms", "mm/yy MM/YY", "01330", "03/26 03/26"},
                                           FillRow{"AllNumberForms", "????? 00000 00 00 00.00 00", "01 33 00",
                                                   "01 33 00 01 33 00 01 33 00"},
                                           FillRow{"CaseMatters", "MMMM YYYY Mm/yy", "01330", "MMMM YYYY Mm/yy"},
                                           FillRow{"InsertedNotSearchedAgain", "?????", "?????x", "?????x"},
                                           FillRow{"LaterPlaceholdersSeeInsertedValues", "?????", "yyyy", "2026"}),
                         testkit::RowName());

// The number placeholder is replaced where it stands alone, never inside a longer number.
INSTANTIATE_TEST_SUITE_P(
    Alone, SectionsTemplateFill,
    ::testing::Values(
        FillRow{"InsideALongerNumber", "Covers 100000 square metres", "07210", "Covers 100000 square metres"},
        FillRow{"DigitAfter", "000001", "07210", "000001"}, FillRow{"DigitsOnBothSides", "1000001", "07210", "1000001"},
        FillRow{"SixZeros", "<TXT>000000</TXT>", "07210", "<TXT>000000</TXT>"},
        FillRow{"TenZeros", "0000000000", "07210", "0000000000"},
        FillRow{"LettersOnBothSides", "SEC00000A", "07210", "SEC07210A"},
        FillRow{"PunctuationOnBothSides", "(00000), [00000]. 00000-00000", "07210", "(07210), [07210]. 07210-07210"},
        FillRow{"BetweenTags", "<SCN>00000</SCN>", "07210", "<SCN>07210</SCN>"},
        FillRow{"AtTheEnds", "00000 and 00000", "07210", "07210 and 07210"},
        FillRow{"AloneAfterALongerOne", "100000 00000", "07210", "100000 07210"},
        FillRow{"NumberWithBlanksKeepsItsSpaces", "x00000x", "07 21 00", "x07 21 00x"}),
    testkit::RowName());

TEST_F(SectionsFiles, TemplateMakesTheSectionAndTrashesTheOldText) {
    // The template mixes a number and a year placeholder, so the file shows that both the given
    // number and the current date reach it.
    Put("C:\\QM\\Templates\\BLANK.tpl",
        "<SEC><SCN>?????"
        "</SCN><STL>yyyy</STL></SEC>\r\n");
    Put(FileIn(kJobDir, "01330.sec"), "old text");
    EXPECT_TRUE(FileIO::MakeTemplateSection("BLANK", "C:\\QM\\Templates", "01330", job_));
    // The year comes from the same local clock that the template uses, since this call, unlike
    // FillTemplate, takes no date.
    win::SYSTEMTIME today{};
    win::GetLocalTime(&today);
    EXPECT_EQ(Get(FileIn(kJobDir, "01330.sec")),
              "<SEC><SCN>01330</SCN><STL>" + std::to_string(today.wYear) + "</STL></SEC>\r\n");
    // A section that already exists is not simply written over: its old text can be recovered from
    // the recycle bin.
    EXPECT_EQ(Trash(), std::vector<std::string>{"01330.sec"});
}

TEST_F(SectionsFiles, AMissingTemplateMakesNothing) {
    // The box gives the full path, with the ".tpl" extension added to the bare template name.
    Answer(win::IDOK, "Could not read template file C:\\QM\\Templates\\NOPE.tpl");
    EXPECT_FALSE(FileIO::MakeTemplateSection("NOPE", "C:\\QM\\Templates", "01330", job_));
    EXPECT_FALSE(Exists(FileIn(kJobDir, "01330.sec")));
}

TEST_F(SectionsFiles, ATemplateOnAReadOnlyDriveLeavesTheSection) {
    Put("C:\\QM\\Templates\\BLANK.tpl", "?????");
    sandbox_.AddDrive('R', {.type = "fixed"});
    const ProjRec master{.Name = "MAST9", .PType = Projects::kMaster, .path = "R:\\MAST9"};
    Put("R:\\MAST9\\01330.sec", "old text");
    sandbox_.SetDrive('R', {.type = "fixed", .readOnly = true});
    Answer(win::IDOK, " while creating R:\\MAST9\\01330.sec");
    // The template lies on the writable drive and can be read, so it is the write to the target
    // that fails. The call returns false and the old text must survive the attempt.
    EXPECT_FALSE(FileIO::MakeTemplateSection("BLANK", "C:\\QM\\Templates", "01330", master));
    EXPECT_EQ(Get("R:\\MAST9\\01330.sec"), "old text");
}

// A section number, the list of division names separated by bars, and the entry expected for it.
struct SpecifierRow {
    const char* name;
    const char* section;
    std::string specifiers;
    const char* shown;
};

class SectionsSpecifiers : public ::testing::TestWithParam<SpecifierRow> {};

TEST_P(SectionsSpecifiers, EntryOfTheDivision) {
    EXPECT_EQ(FileIO::DivisionSpecifier(GetParam().section, GetParam().specifiers), GetParam().shown);
}

// The first two digits of the number pick the entry, counted from zero: 01010 takes the second,
// ONE, and 00800 the first, ZERO. An empty entry, as for 02200, and a division past the end, as
// for 16100, give the fallback text. A number that starts with a letter is treated as division
// zero, and blanks that pad the list do not count as a name.
INSTANTIATE_TEST_SUITE_P(
    Rows, SectionsSpecifiers,
    ::testing::Values(SpecifierRow{"DivisionOne", "01010", "ZERO|ONE|TWO|" + std::string(1400, ' '), "ONE"},
                      SpecifierRow{"DivisionZero", "00800", "ZERO|ONE|", "ZERO"},
                      SpecifierRow{"EmptyEntry", "02200", "ZERO|ONE||", " (No Division Specifier Named)"},
                      SpecifierRow{"BeyondTheList", "16100", "ZERO|ONE|", " (No Division Specifier Named)"},
                      SpecifierRow{"AllBlank", "01010", std::string(1500, ' '), " (No Division Specifier Named)"},
                      SpecifierRow{"LetterFirst", "A1010", "ZERO|ONE|", "ZERO"}),
    testkit::RowName());

TEST_F(SectionsFiles, OriginalFormatIsTheFirstAgencyFoundInTheStart) {
    const std::string path = FileIn(kJobDir, "01010.sec");
    // Rewrites the same file for each text, so the calls do not depend on one another.
    const auto format = [&](const std::string& text) {
        Put(path, text);
        return FileIO::OriginalFormat(path);
    };
    // Case is ignored, and the order of the agencies searched for decides, not their place in the
    // text: rvdm stands first, yet VORA is the answer.
    EXPECT_EQ(format("<SEC><!-- rvdm and vora -->"), " VORA");
    EXPECT_EQ(format("<SEC>bexo"), " BEXO");
    // The name begins after 1035 characters, 5 for the tag and 1030 of filler, which is beyond the
    // part that is searched.
    EXPECT_EQ(format("<SEC>" + std::string(1030, 'x') + "DRET"), " (Unknown)");
    // A file that cannot be read gives the same answer as one without a known agency, not an
    // error.
    EXPECT_EQ(FileIO::OriginalFormat(FileIn(kJobDir, "missing.sec")), " (Unknown)");
}

TEST_F(SectionsFiles, SavedPropertiesOnAReadOnlyDriveLeaveTheSection) {
    sandbox_.AddDrive('R', {.type = "fixed"});
    Put("R:\\MAST9\\01010.sec", "<SEC><STL>OLD</STL></SEC>");
    sandbox_.SetDrive('R', {.type = "fixed", .readOnly = true});
    Answer(win::IDOK,
           "Quillmark encountered a problem writing the file.  Please insure that the project and/or files "
           "are not read-only are that you have the proper access to the project files.");
    // With nullopt for the scope only the title is to be saved, so the missing SCP tags do not
    // matter here.
    EXPECT_EQ(FileIO::SaveSectionText("R:\\MAST9\\01010.sec", std::string("New"), std::nullopt),
              FileIO::SectionSave::WriteFailed);
    EXPECT_EQ(Get("R:\\MAST9\\01010.sec"), "<SEC><STL>OLD</STL></SEC>");
    EXPECT_EQ(sandbox_.Ui().Prompts().at(0).title, "Section Properties");
}

TEST_F(SectionsFiles, SavedPropertiesFindLowerCaseTagsAndWriteThemInUpperCase) {
    const std::string path = FileIn(kJobDir, "01010.sec");
    Put(path, "<SEC><stl>old</stl><scp>x</scp></SEC>\r\n");
    EXPECT_EQ(FileIO::SaveSectionText(path, std::string("new"), std::string("y")), FileIO::SectionSave::Saved);
    // The title is put in upper case, the scope keeps its case, and of the tags only the opening
    // ones are rewritten; the closing ones stay in lower case.
    EXPECT_EQ(Get(path), "<SEC><STL>NEW</stl><SCP>y</scp></SEC>\r\n");
    // An opening tag with an attribute does not match the plain STL tag, so the result is
    // TagsMissing although a title is there.
    Put(path, "<SEC><STL ID=1>old</STL></SEC>");
    Answer(win::IDOK, "Unable to update Section because Section Title (STL) tags not found.");
    EXPECT_EQ(FileIO::SaveSectionText(path, std::string("new"), std::nullopt), FileIO::SectionSave::TagsMissing);
}

TEST_F(SectionsFiles, GoldenOverwriteFromAMasterAndAJob) {
    // The same case name goes to LayOut and ExpectCase, which pair the starting files with the
    // expected ones.
    LayOut("overwrite_master_and_job");
    MainWindow::Settings().bConfirmFileOps = false;
    SortCollection list;
    List(list, {"01010", "01020"});
    EXPECT_EQ(FileIO::OverwriteSections(job_, list), 2);
    ExpectCase("overwrite_master_and_job");
}

TEST_F(SectionsFiles, GoldenDeleteFromAMasterWithItsCover) {
    LayOut("delete_master_cvr");
    MainWindow::Settings().bConfirmFileOps = false;
    SortCollection list;
    List(list, {"01010"});
    EXPECT_EQ(FileIO::DeleteSections(master_, list), 1);
    ExpectCase("delete_master_cvr");
    // Repeats the main outcome in plain sight: section and cover are gone, while the other section
    // and the pull table remain.
    EXPECT_EQ(Files(kMasterDir), (std::vector<std::string>{"01020.sec", "pull.tbl"}));
}

TEST_F(SectionsFiles, GoldenSectionFromATemplate) {
    LayOut("template_section");
    // Confirmation need not be turned off here, because making a section from a template shows no
    // box when it succeeds.
    EXPECT_TRUE(FileIO::MakeTemplateSection("BLANK", "C:\\QM\\Templates", "01330", job_));
    ExpectCase("template_section");
}

}  // namespace
