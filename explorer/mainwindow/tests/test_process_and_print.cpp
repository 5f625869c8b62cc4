// The "Process and Print/Publish" command on a fake main window and a fake print processing
// dialog: what it gathers for the dialog, what it prints at once, and how it follows up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "explorer/base/PrinterInfo.h"
#include "explorer/mainwindow/ProcessAndPrint.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/projects/ProjRec.h"
#include "testkit/row_name.h"

namespace {

using MainWindow::TreeNode;

// What the fake dialog saw when it was shown.
struct Shown {
    // Zero after a click means the dialog never opened, and the flags below then hold just their
    // defaults.
    int count = 0;
    bool prntExist = false;
    bool bSelPrnt = false;
    std::int16_t UseSTLists = 0;
};

// The fixture's factory builds this and hands it to the command as a unique_ptr, so a test cannot
// inspect it afterwards. It copies what it saw into a Shown that belongs to the fixture and
// outlives it.
class FakePrintDialog : public Printing::PrintDialog {
public:
    FakePrintDialog(Shown& shown, std::int16_t produced, bool refresh)
        : shown_(shown), produced_(produced), refresh_(refresh) {}
    void Show() override {
        ++shown_.count;
        shown_.prntExist = prntExist;
        shown_.bSelPrnt = bSelPrnt;
        shown_.UseSTLists = UseSTLists;
        // These two fields carry the outcome back: the command can read them once Show returns.
        ProcessedFiles = produced_;
        needRefresh = refresh_;
    }

private:
    Shown& shown_;
    std::int16_t produced_;
    bool refresh_;
};

class ProcessAndPrintTest : public ExplorerTest {
public:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        // The lists are shared state, so they are emptied before and after each test; otherwise
        // entries gathered by one test could turn up in the next one's comparisons.
        Printing::Lists() = Printing::PrintLists{};
        // The lambda reads produced when a dialog is built, not here, so a test may set it at any
        // time before Click. The replaced factory is kept for TearDown, because this one points
        // into the fixture and must not outlive it.
        previous_ = Printing::SetPrintDialogFactory(
            [this] { return std::make_unique<FakePrintDialog>(shown, produced, false); });
    }
    void TearDown() override {
        Printing::SetPrintDialogFactory(previous_);
        Printing::Lists() = Printing::PrintLists{};
        ExplorerTest::TearDown();
    }

    // Makes HOSPITAL the current project and selects its node, which is returned so that a test
    // can hang further nodes below it.
    TreeNode& Job() {
        TreeNode& top = state.tree.Add(nullptr, "Jobs", "Jobs", "", 0, 0);
        TreeNode& node = state.tree.Add(&top, "C:\\QM\\Jobs\\HOSPITAL", "HOSPITAL", "1", 0, 0);
        ProjRec& proj = Projects::CurProj();
        // CurProj gives access to a shared record, so it is reset first and no field from an
        // earlier test survives.
        proj = ProjRec{};
        proj.Name = "HOSPITAL";
        proj.path = "C:\\QM\\Jobs\\HOSPITAL";
        proj.PType = Projects::kJob;
        state.tree.selected = &node;
        state.list.tag = "Sections";
        return node;
    }
    void Click() { MainWindow::mnuProjectPrint_Click(state, view); }
    static std::string SecList() { return Printing::Lists().sSecList; }
    static std::string TplList() { return Printing::Lists().sTplList; }

    Shown shown;
    std::int16_t produced = 0;

private:
    Printing::PrintDialogFactory previous_;
};

using namespace std::string_literals;

TEST_F(ProcessAndPrintTest, NoProjectDoesNothingAndReportsNothing) {
    state.tree.Add(nullptr, "Jobs", "Jobs", "", 0, 0);
    state.list.tag = "Jobs";
    Click();
    EXPECT_EQ(0, shown.count);
    EXPECT_EQ(0u, box.Ui().Prompts().size());
}

TEST_F(ProcessAndPrintTest, SelectedSectionsAndDocumentsGoToTheDialog) {
    Job();
    Row("01010", ".sec", true);
    Row("02200", ".sec", false);
    Row("SPECIAL.tpl", ".tpl", true);
    Click();
    EXPECT_EQ(1, shown.count);
    EXPECT_FALSE(shown.prntExist);
    EXPECT_TRUE(shown.bSelPrnt);
    EXPECT_EQ(3, shown.UseSTLists);
    // Each entry ends in a null and two more close the list, so one section gives 5 + 3 = 8
    // characters. The s suffix keeps them all; a plain C string would end at the first null.
    EXPECT_EQ("01010\0\0\0"s, SecList());
    EXPECT_EQ("SPECIAL\0\0\0"s, TplList());
}

// A name inside one already listed is still listed: entries compare whole.
TEST_F(ProcessAndPrintTest, ListEntriesCompareWhole) {
    Job();
    Row("01010", ".sec", true);
    Row("1010", ".sec", true);
    // Without its extension this is 01010 again, which is already listed and adds nothing.
    Row("01010.prn", ".prn", true);
    Click();
    // The literal must stay split after the first null: joined, \01010 would be read as the octal
    // escape \010 followed by 10.
    EXPECT_EQ(
        "01010\0"
        "1010\0\0\0"s,
        SecList());
}

// A section chosen as its file and as its processed file is listed once, in either case.
TEST_F(ProcessAndPrintTest, ASectionChosenTwiceInAnyCaseIsListedOnce) {
    Job();
    Row("01010A", ".sec", true);
    Row("01010a.prn", ".prn", true);
    Row("01010A.PRN", ".prn", true);
    Click();
    // The spelling met first is the one kept, so 01010A stays and the two processed names add
    // nothing.
    EXPECT_EQ("01010A\0\0\0"s, SecList());
}

struct HoldsCase {
    const char* name;
    std::string list;
    std::string entry;
    bool holds;
    bool ignoreCase = false;
};

class ProcessAndPrintHolds : public ::testing::TestWithParam<HoldsCase> {};

TEST_P(ProcessAndPrintHolds, Entry) {
    EXPECT_EQ(GetParam().holds, Printing::ListHolds(GetParam().list, GetParam().entry, GetParam().ignoreCase));
}

// A match must begin and end with an entry. 1010 occurs in 01010 but starts one character late,
// and 0101 starts correctly but is followed by another 0 instead of the null. Ignoring case does
// not loosen this: ABC still fails against abcd.
INSTANTIATE_TEST_SUITE_P(Cases, ProcessAndPrintHolds,
                         ::testing::Values(HoldsCase{"Whole",
                                                     "01010\0"
                                                     "02200\0"s,
                                                     "02200", true},
                                           HoldsCase{"Inside", "01010\0"s, "1010", false},
                                           HoldsCase{"Prefix", "01010\0"s, "0101", false},
                                           HoldsCase{"Longer", "0101\0"s, "01010", false},
                                           HoldsCase{"CaseCounts", "abc\0"s, "ABC", false},
                                           HoldsCase{"CaseIgnored", "abc\0"s, "ABC", true, true},
                                           HoldsCase{"CaseIgnoredStillWhole", "abcd\0"s, "ABC", false, true},
                                           HoldsCase{"Empty", ""s, "01010", false}),
                         testkit::RowName());

TEST_F(ProcessAndPrintTest, ProcessedFilesWithNoneSelectedPrintAllAgain) {
    TreeNode& job = Job();
    Sub(job, "Processed Files", "Processed Files");
    Row("01010.prn", ".prn", false);
    Row("02200.prn", ".prn", false);
    Row("PROJECT.toc", ".toc", false);
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\DRET4710.TXT", "x");
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\VORA4710.TXT", "x");
    Click();
    EXPECT_EQ(1, shown.count);
    EXPECT_TRUE(shown.prntExist);
    EXPECT_FALSE(shown.bSelPrnt);
    // With no row selected, both .prn rows are taken, as full paths in the project's prntdata
    // folder, and the .toc row is left out.
    EXPECT_EQ((std::vector<std::string>{"C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01010.prn",
                                        "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\02200.prn"}),
              Printing::Lists().colPRNFiles);
    EXPECT_EQ(
        "01010\0"
        "02200\0\0\0"s,
        SecList());
    const std::uint32_t option = Print::ThePFormat().Option;
    // The mask tests four bits: 0x400000, 0x100000 and 1 must be set and 0x200000 must be clear.
    // Other bits may have any value.
    EXPECT_EQ(0x500001u, option & 0x700001u);
}

TEST_F(ProcessAndPrintTest, PdfFilesAnsweredNoPrintNothingAndShowNoDialog) {
    TreeNode& job = Job();
    Sub(job, "PDF Files", "PDF Files");
    Row("01010.pdf", ".pdf", true);
    box.Ui().AnswerMessage(win::IDNO, "Are you sure you want to print the selected PDF file(s)?");
    Click();
    EXPECT_EQ(0, shown.count);
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("Print Selected Files?", box.Ui().Prompts()[0].title);
}

TEST_F(ProcessAndPrintTest, APdfTheShellCannotPrintWarnsAndShowsNoDialog) {
    TreeNode& job = Job();
    Sub(job, "PDF Files", "PDF Files");
    Row("01010.pdf", ".pdf", true);
    // Answers are queued in the order the prompts come: Yes lets printing start, and its failure
    // then raises the second message.
    box.Ui().AnswerMessage(win::IDYES);
    box.Ui().AnswerMessage(win::IDOK, "Unable to print PDF file ");
    Click();
    EXPECT_EQ(0, shown.count);
    ASSERT_EQ(2u, box.Ui().Prompts().size());
    EXPECT_EQ("Error Printing Document", box.Ui().Prompts()[1].title);
}

TEST_F(ProcessAndPrintTest, ProcessedFilesReportedSelectTheirNode) {
    TreeNode& job = Job();
    state.tree.Add(&job, "", "Processed Files", "", 0, 0);
    state.tree.selected = &job;
    Row("01010", ".sec", true);
    // The fake dialog reports this as ProcessedFiles, which should make the command move the
    // selection from the job to its Processed Files node.
    produced = 2;
    Click();
    ASSERT_NE(nullptr, state.tree.selected);
    EXPECT_EQ("Processed Files", state.tree.selected->text);
}

TEST_F(ProcessAndPrintTest, NoDialogBuiltIsReportedWithThePhraseOfTheStep) {
    Job();
    Row("01010", ".sec", true);
    // This replaces only the fake factory; previous_ still holds the one from before SetUp, so
    // TearDown restores the right one.
    Printing::SetPrintDialogFactory(nullptr);
    box.Ui().AnswerMessage(win::IDOK, " while instantiating print dialog box and updating initial variables");
    Click();
    EXPECT_EQ(0, shown.count);
}

}  // namespace
