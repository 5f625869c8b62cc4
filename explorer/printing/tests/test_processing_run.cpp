// The processing run's own steps: the PDF combine rule, the print folder emptied but for the
// master's configuration, and the "No Sections Selected" question sending the user back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/printing/ProcessAndPrint.h"
#include "explorer/printing/ProcessingRun.h"
#include "explorer/projects/ProjRec.h"
#include "testkit/row_name.h"

namespace {

struct CombineCase {
    const char* name;
    std::uint32_t option;
    bool print;
    bool prntExist;
    std::uint32_t expected;
};

class ProcessingRunCombine : public ::testing::TestWithParam<CombineCase> {};

TEST_P(ProcessingRunCombine, Option) {
    std::uint32_t option = GetParam().option;
    Printing::ForcePdfCombine(option, GetParam().print, GetParam().prntExist);
    EXPECT_EQ(GetParam().expected, option);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessingRunCombine,
    ::testing::Values(CombineCase{"PdfSectionsTocsForced", 0x2000011, true, false, 0x3000011},
                      CombineCase{"ProcessOnlyForced", 0x2080001, false, false, 0x3080001},
                      CombineCase{"ReprintWithoutTocBitUnchanged", 0x2080001, true, true, 0x2080001},
                      CombineCase{"NoPdfUnchanged", 0x11, true, false, 0x11},
                      CombineCase{"NoSectionsUnchanged", 0x2000010, true, false, 0x2000010},
                      CombineCase{"NoTocsUnchanged", 0x2000001, true, false, 0x2000001}),
    testkit::RowName());

class ProcessingRunTest : public ExplorerTest {
public:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        Printing::Lists() = Printing::PrintLists{};
    }
    void TearDown() override {
        Printing::Lists() = Printing::PrintLists{};
        ExplorerTest::TearDown();
    }
    bool Exists(const std::string& winPath) const { return std::filesystem::exists(Host(winPath)); }
};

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
    choices.sectionRows = {{"Division 01", false}, {"01010", false}};
    box.Ui().AnswerMessage(win::IDCANCEL, "You have not selected any Sections for Processing.");
    const Printing::RunOutcome outcome = Printing::Process(choices, true);
    EXPECT_TRUE(outcome.stayOpen);
    EXPECT_EQ(0, outcome.ProcessedFiles);
    EXPECT_EQ("No Sections Selected", box.Ui().Prompts().at(0).title);
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01010.prn"));
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\LASTPRNT.DFT"));
    EXPECT_FALSE(choices.allSections);
}

}  // namespace
