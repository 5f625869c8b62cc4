// The processing run's own steps: the PDF combine rule and its message on printing again, the
// print folder emptied but for the master's configuration, the "No Sections Selected"
// question sending the user back, and a cover page that cannot be printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/printing/PrintDialog.h"
#include "explorer/printing/ProcessingRun.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/tests/demo_workdir_fixture.h"
#include "platform/vb_error.h"
#include "testkit/row_name.h"

namespace {

// Runs single steps of a processing run directly and checks the option bits, files, messages and
// errors that result. The combine rule is a table of cases, since it only turns one set of option
// bits into another. The other tests share a fixture that makes a work folder and clears the print
// lists, which outlive a single test. Each of them writes its files under Windows paths, queues
// the answer to any message it expects, calls the step, and then looks at what is left on disk and
// what was shown.
struct ProcessingRunCombineCase {
    const char* name;
    std::uint32_t option;
    bool print;
    bool prntExist;
    std::uint32_t expected;
};

class ProcessingRunCombine : public ::testing::TestWithParam<ProcessingRunCombineCase> {};

// The option is changed in place, so the test passes a local copy. Forcing adds the bit 0x1000000:
// 0x2000011 becomes 0x3000011. In the rows it is added when 0x2000000 and 0x1 are both set and
// either 0x10 is set as well or the run does not print. With print and prntExist both true,
// 0x2080001 stays as it is.
TEST_P(ProcessingRunCombine, Option) {
    std::uint32_t option = GetParam().option;
    Printing::ForcePdfCombine(option, GetParam().print, GetParam().prntExist);
    EXPECT_EQ(GetParam().expected, option);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessingRunCombine,
    ::testing::Values(ProcessingRunCombineCase{"PdfSectionsTocsForced", 0x2000011, true, false, 0x3000011},
                      ProcessingRunCombineCase{"ProcessOnlyForced", 0x2080001, false, false, 0x3080001},
                      ProcessingRunCombineCase{"ReprintWithoutTocBitUnchanged", 0x2080001, true, true, 0x2080001},
                      ProcessingRunCombineCase{"NoPdfUnchanged", 0x11, true, false, 0x11},
                      ProcessingRunCombineCase{"NoSectionsUnchanged", 0x2000010, true, false, 0x2000010},
                      ProcessingRunCombineCase{"NoTocsUnchanged", 0x2000001, true, false, 0x2000001}),
    testkit::RowName());

class ProcessingRunTest : public DemoWorkDirTest {
public:
    void SetUp() override {
        DemoWorkDirTest::SetUp();
        MakeWorkDir();
        // The lists are reached through a function that returns shared state, so entries left by
        // an earlier test would carry over. They are cleared here and again in TearDown, so that
        // neither neighbour depends on the other's clean-up.
        Printing::Lists() = Printing::PrintLists{};
    }
    void TearDown() override {
        Printing::Lists() = Printing::PrintLists{};
        DemoWorkDirTest::TearDown();
    }
    bool Exists(const std::string& winPath) const { return std::filesystem::exists(Host(winPath)); }
};

// The configuration must keep its content as well as its name, which rules out a file that was
// deleted and written afresh. The .prn and .PDF files go, while the subfolder stays.
TEST_F(ProcessingRunTest, PrintFolderIsEmptiedButForTheMasterConfiguration) {
    const std::string print = "C:\\QM\\Masters\\OTHER\\prntdata";
    Write(print + "\\wmaster.dft", "config");
    Write(print + "\\01010.prn", "x");
    Write(print + "\\PUBLISH.PDF", "x");
    MakeFolder(print + "\\sub");
    Printing::EmptyPrintFolder(print, "C:\\QM\\Masters\\OTHER");
    EXPECT_TRUE(Exists(print + "\\wmaster.dft"));
    EXPECT_EQ("config", testkit::Sandbox::ReadHost(Host(print + "\\wmaster.dft")));
    EXPECT_FALSE(Exists(print + "\\01010.prn"));
    EXPECT_FALSE(Exists(print + "\\PUBLISH.PDF"));
    EXPECT_TRUE(Exists(print + "\\sub"));
}

// Neither an empty name nor a missing folder may lead the clean-up to another place. The witness
// file lies in the master's own folder, the one a wrong fallback from the print folder would
// reach.
TEST_F(ProcessingRunTest, AnUnnamedPrintFolderTouchesNothing) {
    Write("C:\\QM\\Masters\\OTHER\\pull.tbl.bak", "x");
    Printing::EmptyPrintFolder("", "C:\\QM\\Masters\\OTHER");
    Printing::EmptyPrintFolder("C:\\QM\\Masters\\OTHER\\missing", "C:\\QM\\Masters\\OTHER");
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\OTHER\\pull.tbl.bak"));
}

TEST_F(ProcessingRunTest, NoSectionsSelectedCancelReturnsToTheDialogAndWritesNothing) {
    ProjRec& proj = Projects::CurProj();
    proj.Name = "HOSPITAL";
    proj.path = "C:\\QM\\Jobs\\HOSPITAL";
    proj.PType = Projects::kJob;
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01010.prn", "x");
    Printing::RunChoices choices;
    // Both rows are unticked, the division as well as its section, and this is what brings up the
    // question.
    choices.sectionRows = {{"Division 01", false}, {"01010", false}};
    // The answer has to be queued before Process runs, because the question is asked inside that
    // call.
    box.Ui().AnswerMessage(win::IDCANCEL, "You have not selected any Sections for Processing.");
    const Printing::RunOutcome outcome = Printing::Process(choices, true);
    EXPECT_TRUE(outcome.stayOpen);
    EXPECT_EQ(0, outcome.ProcessedFiles);
    EXPECT_EQ("No Sections Selected", box.Ui().Prompts().at(0).title);
    // The old print file survives, so the question comes before the print folder is emptied;
    // cancelling after that would lose the earlier output.
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01010.prn"));
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\LASTPRNT.DFT"));
    EXPECT_FALSE(choices.allSections);
    // The run shows the wait pointer and gives the default one back on its way to the dialog.
    ASSERT_FALSE(box.Ui().Pointers().empty());
    EXPECT_EQ(ui::Pointer::Wait, box.Ui().Pointers().front());
    EXPECT_EQ(ui::Pointer::Default, box.Ui().Pointers().back());
}

TEST_F(ProcessingRunTest, PrintingPdfAgainWithSectionTablesOfContentsSaysTheyWillNotPrint) {
    std::uint32_t option = 0x2000011;
    box.Ui().AnswerMessage(win::IDOK,
                           "The Section Table(s) of Contents will not print in PDF format because they "
                           "were not combined with the Section file(s) when originally processed.");
    // This is the value that gets 0x1000000 added on a first print. With print files already there
    // the option stays as it is, and a message tells the user why.
    Printing::ForcePdfCombine(option, true, true);
    EXPECT_EQ(0x2000011u, option);
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("Quillmark", box.Ui().Prompts().at(0).title);
}

struct CoverCase {
    const char* name;
    const char* content;  // nothing: no cover file
    int error;
};

// The fixture already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class ProcessingRunCover : public ProcessingRunTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(ProcessingRunCover, ACoverPageThatCannotBeLoadedRaisesTheRichTextBoxError) {
    const std::string sections = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";
    MakeFolder(sections);
    // The folder exists in both cases, so the "Missing" row fails for want of the file and not of
    // its folder.
    if (GetParam().content != nullptr) Write(sections + "\\COVER.rtf", GetParam().content);
    try {
        Printing::PrintCoverPage(sections, "COVER.rtf", 0);
        ADD_FAILURE() << "no error raised";
    } catch (const vb::Error& e) {
        // These are Visual Basic's run-time errors: 53 is "File not found" and 321 is "Invalid
        // file format".
        EXPECT_EQ(GetParam().error, e.Number());
    }
    EXPECT_FALSE(Exists(sections + "\\COVER.pdf"));
}

INSTANTIATE_TEST_SUITE_P(Files, ProcessingRunCover,
                         ::testing::Values(CoverCase{"Missing", nullptr, 53},
                                           CoverCase{"PlainText", "HOSPITAL COVER\r\n", 321}),
                         testkit::RowName());

}  // namespace
