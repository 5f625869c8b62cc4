/*
 * Drives FileIO::MergeSections and FileIO::CopySection against a sandboxed file tree with scripted
 * message boxes. The usual order is to lay out the source and job files, queue the answers in the
 * order the boxes will come, make the call, then check its result, the files and the job's
 * pull.tbl. The result of a merge tells the outcomes apart: a count of copied sections, -1 when
 * source and target are the same, -2 on a cancel. Two parameterised suites repeat one test each,
 * over the library kinds and over the overwrite answers.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/common/MainWindowCalls.h"
#include "explorer/sections/FileIO_Merge.h"
#include "explorer/sections/tests/sections_fixture.h"
#include "platform/ui.h"
#include "testkit/row_name.h"

namespace {

using sections_test::SectionsTest;
namespace fs = std::filesystem;

class SectionsMerge : public SectionsTest {
protected:
    // Builds a minimal section with CRLF line ends. The title sits directly after the <STL> tag,
    // which the overwrite test relies on when it cuts titles out of the copied files.
    std::string Section(const std::string& number, const std::string& title) {
        return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><SCN>" + number + "</SCN><STL>" + title +
               "</STL>\r\n</SEC>\r\n";
    }
};

// Cancel is not a rollback: the two sections already agreed to are kept, the third is not written,
// and the closing box says that not all were copied. The result is -2 rather than the count 2.
TEST_F(SectionsMerge, CancelAtTheThirdQuestionListsWhatWasCopied) {
    LayOut("merge_cancel_third");
    SetJobHeaders(0);
    // A known text is put in the panel first, so that the last check can show the merge restores
    // the caption even when it ends by a cancel.
    MainWindowCalls::SetStatusPanelText("title", "Ready");
    Answer(win::IDYES,
           "Are you sure you want to copy the selected sections from the Master MAST1 into the Job HOSPITAL?");
    Answer(win::IDYES, "01 10 00 is a MasterFormat 2010 Section, but Job HOSPITAL uses MasterFormat 1995.");
    Answer(win::IDYES, "01 20 00 is a MasterFormat 2010 Section");
    Answer(win::IDCANCEL, "01 30 00 is a MasterFormat 2010 Section");
    Answer(win::IDOK, "Not all sections copied successfully.");
    SortCollection list;
    List(list, {"01 10 00", "01 20 00", "01 30 00"});
    EXPECT_EQ(FileIO::MergeSections(master_, job_, list, ""), -2);
    ExpectCase("merge_cancel_third");
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01 30 00.sec"));
    EXPECT_EQ(MainWindowCalls::StatusPanelText("title"), "Ready");
}

// Copying a 2010 number into a 1995 job asks twice: once before the copy, and once afterwards with
// the offer to rename. Declining the offer keeps the copied file under its 2010 number, and the
// section still counts, giving 1.
TEST_F(SectionsMerge, SectionsOfTheOtherFormatAreOfferedForRenaming) {
    SetJobHeaders(0);
    // With this setting off no closing count box is scripted, but the opening "Are you sure"
    // question still is.
    MainWindow::Settings().bConfirmFileOps = false;
    MainWindow::Settings().bTailorAddedSecs = false;
    Put("C:\\in\\01 10 00.sec", Section("01 10 00", "SUMMARY"));
    Answer(win::IDYES, "Are you sure");
    Answer(win::IDYES, "01 10 00 is a MasterFormat 2010 Section");
    Answer(win::IDNO, "Would you like to rename the new Section(s) to MasterFormat 1995 to match your Job HOSPITAL?");
    SortCollection list;
    List(list, {"01 10 00"});
    EXPECT_EQ(FileIO::MergeSections(master_, job_, list, "C:\\in"), 1);
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01 10 00.sec"));
}

// The two spellings differ in letter case and in the trailing backslash, so the comparison of
// source and target must ignore both. The refusal shows two boxes, and no question is asked first.
TEST_F(SectionsMerge, OntoItselfIsRefused) {
    for (const char* folder : {"C:\\QM\\Jobs\\HOSPITAL\\pulldata\\", "c:\\qm\\JOBS\\hospital\\PULLDATA"}) {
        Answer(win::IDOK, "You cannot copy sections onto themselves. Please choose a different target Job.");
        Answer(win::IDOK, "No sections copied.");
        SortCollection list;
        List(list, {"01010"});
        EXPECT_EQ(FileIO::MergeSections(job_, job_, list, folder), -1) << folder;
    }
}

// The clash is between two different numbers, 01300 already in the job and 01330 arriving, so a
// check for an equal file name would not find it. The section is skipped after the opening
// question was answered Yes, so the result is 0, not -1, and pull.tbl must stay byte for byte as
// it was.
TEST_F(SectionsMerge, DuplicateSubmittalSectionIsNotAdded) {
    SetJobHeaders(0);
    Put("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01300.sec", Section("01300", "SUBMITTALS"));
    Put("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\pull.tbl", "01300^ SUBMITTALS\r\n*****\r\n");
    Put("C:\\in\\01330.sec", Section("01330", "SUBMITTAL PROCEDURES"));
    Answer(win::IDYES,
           "Are you sure you want to copy the selected section from the folder 'C:\\in' into the Job HOSPITAL?");
    Answer(win::IDOK,
           "Cannot add Submittal Procedure Section 01330, because you already have a Submittal Procedure Section "
           "01300 in Job HOSPITAL. You cannot have two Submittal Procedure Sections in the same Job.");
    Answer(win::IDOK, "No sections copied to Job HOSPITAL.");
    SortCollection list;
    List(list, {"01330"});
    // The folder is passed with a trailing backslash, while the question scripted above shows it
    // without one.
    EXPECT_EQ(FileIO::MergeSections(master_, job_, list, "C:\\in\\"), 0);
    // Prompts are counted from zero, so this is the second box, the one that follows the opening
    // question.
    EXPECT_EQ(sandbox_.Ui().Prompts().at(1).title, "Duplicate Submittal Procedure Section");
    EXPECT_EQ(Get("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\pull.tbl"), "01300^ SUBMITTALS\r\n*****\r\n");
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01330.sec"));
}

class SectionsMergeOnPrep : public SectionsMerge, public ::testing::WithParamInterface<sections_test::Prep> {};

// The cover file travels with the section into another master but not into a job. The same source
// is copied to both targets, so the target's type alone makes the difference.
TEST_P(SectionsMergeOnPrep, MasterSectionWithItsCoverIntoAMasterAndAJob) {
    UsePrep(GetParam());
    SetJobHeaders(0);
    Put("C:\\src\\01010.sec", Section("01010", "SUMMARY"));
    Put("C:\\src\\01010.cvr", "cover");
    const ProjRec other{.Name = "MAST2", .PType = Projects::kMaster, .path = "C:\\QM\\Masters\\MAST2"};
    MakeFolder(other.path);
    EXPECT_TRUE(FileIO::CopySection("01010", "C:\\src", other));
    EXPECT_EQ(Files(other.path), (std::vector<std::string>{"01010.cvr", "01010.sec"}));
    EXPECT_TRUE(FileIO::CopySection("01010", "C:\\src", job_));
    // The job's copy is the section as it was, its last line end kept.
    EXPECT_EQ(Get("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01010.sec"), Section("01010", "SUMMARY"));
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01010.cvr"));
    // Compares times cut to whole seconds, so that a host file system which keeps finer or coarser
    // fractions does not fail the test.
    const auto seconds = [&](const char* path) {
        return std::chrono::floor<std::chrono::seconds>(fs::last_write_time(sandbox_.HostOf(path)));
    };
    EXPECT_EQ(seconds("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01010.sec"), seconds("C:\\src\\01010.sec"));
}

INSTANTIATE_TEST_SUITE_P(Libraries, SectionsMergeOnPrep,
                         ::testing::Values(sections_test::Prep::StandIn, sections_test::Prep::Real),
                         [](const ::testing::TestParamInfo<sections_test::Prep>& info) {
                             return std::string(info.param == sections_test::Prep::Real ? "RealPrep" : "StandIn");
                         });

// No source file is laid out. The copy must report the full path it looked for and return false.
TEST_F(SectionsMerge, MissingSourceSectionIsReported) {
    Answer(win::IDOK, "Error: Could not find Section file C:\\src\\01010.sec.");
    EXPECT_FALSE(FileIO::CopySection("01010", "C:\\src", job_));
    EXPECT_EQ(sandbox_.Ui().Prompts().at(0).title, "Copy Section");
}

// One answer to the overwrite form and its effect on two sections: 2 and -1 settle the later
// sections too, 1 and 0 settle just the section asked about.
struct OverwriteRow {
    const char* name;
    std::int16_t answer;
    std::vector<std::string> titles;
    int questions;
};

class SectionsOverwriteTable : public SectionsMerge, public ::testing::WithParamInterface<OverwriteRow> {};

// Both sections exist in the job with the title OLD and arrive with the title NEW, so the titles
// left on disk show which files were overwritten.
TEST_P(SectionsOverwriteTable, AllAnswersHoldForLaterSections) {
    SetJobHeaders(0);
    MainWindow::Settings().bConfirmFileOps = false;
    MainWindow::Settings().bTailorAddedSecs = false;
    std::string table;
    for (const char* number : {"01010", "01020"}) {
        Put(std::string("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\") + number + ".sec", Section(number, "OLD"));
        Put(std::string("C:\\in\\") + number + ".sec", Section(number, "NEW"));
        table += std::string(number) + "^ OLD\r\n";
    }
    Put("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\pull.tbl", table + "*****\r\n");
    Answer(win::IDYES, "Are you sure");
    int asked = 0;
    // Queues as many form answers as questions are expected. The counter rises inside the
    // callback, so a queued answer that is not used leaves it short: with YesToAll one answer must
    // serve both sections.
    for (int i = 0; i < GetParam().questions; ++i)
        sandbox_.Ui().AnswerForm("dlgConfirmOverwrite", [&](ui::ModalForm& form) {
            ++asked;
            dynamic_cast<CommonForms::ConfirmOverwriteForm&>(form).answer = GetParam().answer;
            return 0;
        });
    SortCollection list;
    List(list, {"01010", "01020"});
    FileIO::MergeSections(master_, job_, list, "C:\\in");
    EXPECT_EQ(asked, GetParam().questions);
    std::vector<std::string> titles;
    for (const char* number : {"01010", "01020"}) {
        const std::string text = Get(std::string("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\") + number + ".sec");
        // Skips the five characters of <STL> and takes three, as both OLD and NEW are three long:
        // "<STL>NEW</STL>" gives "NEW".
        titles.push_back(text.substr(text.find("<STL>") + 5, 3));
    }
    EXPECT_EQ(titles, GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(Answers, SectionsOverwriteTable,
                         ::testing::Values(OverwriteRow{"YesToAll", 2, {"NEW", "NEW"}, 1},
                                           OverwriteRow{"NoToAll", -1, {"OLD", "OLD"}, 1},
                                           OverwriteRow{"Yes", 1, {"NEW", "NEW"}, 2},
                                           OverwriteRow{"No", 0, {"OLD", "OLD"}, 2}),
                         testkit::RowName());

// The tailoring callback must run with the target job as the current project, although the merge
// was started with the master current, and the master must be current again afterwards.
TEST_F(SectionsMerge, TailoringOfferedOverTheListWithTheTargetCurrent) {
    SetJobHeaders(0);
    MainWindow::Settings().bConfirmFileOps = false;
    Put("C:\\in\\01010.sec", Section("01010", "SUMMARY"));
    std::vector<std::string> tailored;
    std::string current;
    // The callback writes to locals of this test by reference, so it has to be removed again
    // before they go out of scope.
    MainWindowCalls::SetTailorProject([&](const std::vector<std::string>& sections, int helpId, bool newOnly) {
        tailored = sections;
        current = Projects::CurProj().Name + " " + std::to_string(helpId) + (newOnly ? " new" : "");
    });
    Projects::CurProj() = master_;
    Answer(win::IDYES, "Are you sure");
    SortCollection list;
    List(list, {"01010"});
    EXPECT_EQ(FileIO::MergeSections(master_, job_, list, "C:\\in"), 1);
    MainWindowCalls::SetTailorProject(nullptr);
    EXPECT_EQ(tailored, std::vector<std::string>{"01010"});
    // Joins the three things seen during the call: the current project's name, the help id and the
    // newOnly flag.
    EXPECT_EQ(current, "HOSPITAL 3600 new");
    EXPECT_EQ(Projects::CurProj().Name, "MAST1");
    // The new row carries the number with no title, even though the section file has the title
    // SUMMARY.
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\pull.tbl"), "01010^ \r\n*****\r\n");
}

}  // namespace
