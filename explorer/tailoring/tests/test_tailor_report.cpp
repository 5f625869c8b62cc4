/*
 * Checks the tailoring options report from its text to the printed page, together with the quoted
 * work file built from the same rows. The text functions are compared directly with golden files
 * or literal strings, while the printing tests queue the answers to the expected message boxes and
 * print dialog first, then call the print function and look at what lies in the print folder. That
 * folder is made by each test that needs it, and its absence is itself one of the cases.
 */
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/tailoring/TailorReport.h"
#include "explorer/tailoring/tests/tailoring_fixture.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "tagformat/tag_format.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"

namespace {

namespace fs = std::filesystem;
using Tailoring::OptionRow;
using tailoring_test::TailoringTest;

// The first two rows share a section and the third has its own, so the texts cover a section with
// several options as well as one with a single option.
const std::vector<OptionRow> kTwoSections = {{"01 10 00", "SUMMARY", "A", "2"},
                                             {"01 10 00", "SUMMARY", "B", "1"},
                                             {"03 30 00", "CAST-IN-PLACE CONCRETE", "C", "1"}};

fs::path Golden(const std::string& name) {
    return testkit::SourcePath("explorer/tailoring/tests/cases/report/" + name);
}

// A window handle for the printing library, which refuses to print without an owner.
constexpr win::HWND kOwner = 5;

class TailoringReport : public TailoringTest {
protected:
    std::string PrintFolder() const { return Lib::QmPrintDir(master_, true); }
};

TEST_F(TailoringReport, ReportInBothFormsAndOfAPrintFileList) {
    EXPECT_TRUE(
        testkit::MatchesGolden(Golden("TwoSections.sgml.rpt"), Tailoring::TailorReportText(kTwoSections, false)));
    EXPECT_TRUE(testkit::MatchesGolden(Golden("TwoSections.xml.rpt"), Tailoring::TailorReportText(kTwoSections, true)));
    // An empty row list still gives a report text, which has its own golden file.
    EXPECT_TRUE(testkit::MatchesGolden(Golden("PrintFiles.sgml.rpt"), Tailoring::TailorReportText({}, false)));
}

TEST_F(TailoringReport, XmlFormEscapesNamesAndTitles) {
    const std::string text = Tailoring::TailorReportText({{"01 10 00", "R&D <LAB>", "A&B", "1"}}, true);
    EXPECT_NE(text.find("R&amp;D &lt;LAB&gt;"), std::string::npos) << text;
    EXPECT_NE(text.find("<LST>A&amp;B  (1)"), std::string::npos) << text;
}

TEST_F(TailoringReport, WorkFileQuotesFieldsAndDoublesQuotes) {
    const std::vector<OptionRow> rows = {kTwoSections[0], {"02", "6\" PIPE", "SAY \"HI\"", "1"}};
    const std::string text = Tailoring::OptionDataText(rows);
    // Name fields are quoted and an inner quote is doubled, so 6" PIPE is written as "6"" PIPE";
    // the count stays bare, and each record ends in a carriage return and line feed.
    EXPECT_EQ(text, "\"01 10 00\",\"SUMMARY\",\"A\",2\r\n\"02\",\"6\"\" PIPE\",\"SAY \"\"HI\"\"\",1\r\n");
    const std::vector<OptionRow> back = Tailoring::ParseOptionData(text);
    // Stops the test here if the count is wrong, because the checks below index the second row.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].title, "6\" PIPE");
    EXPECT_EQ(back[1].option, "SAY \"HI\"");
    EXPECT_EQ(back[1].count, "1");
    EXPECT_EQ(Tailoring::OptionDataText({}), "");
}

TEST_F(TailoringReport, WorkFileWrittenInThePrintDataFolder) {
    MakeFolder(PrintFolder());
    ASSERT_TRUE(Tailoring::WriteOptionData(kTwoSections));
    EXPECT_EQ(Get(PrintFolder() + "TailoringOptionData.txt"), Tailoring::OptionDataText(kTwoSections));
}

TEST_F(TailoringReport, UnwritableFolderIsRefused) {
    // The print folder is deliberately not made in this test, which is what brings up this
    // message. Answers are queued before the call that asks for them.
    sandbox_.Ui().AnswerMessage(win::IDOK, "Unable to write required files at " + PrintFolder() +
                                               "\r\nMake sure the program can write to this folder.");
    Tailoring::PrintTailorReport(kTwoSections, 0);
    EXPECT_FALSE(Exists(PrintFolder() + "TAILOR.RPT"));
}

TEST_F(TailoringReport, CancelledSetUpLeavesTheReportAndShowsNoBox) {
    MakeFolder(PrintFolder());
    // Selects the form of the report, and has to agree with the false passed to TailorReportText
    // in the check below.
    MainWindow::Settings().bUseXMLFormat = false;
    // An empty answer stands for a cancelled dialog; the report file is expected on disk all the
    // same.
    sandbox_.Ui().AnswerPrint(std::nullopt);
    Tailoring::PrintTailorReport(kTwoSections, 0);
    EXPECT_EQ(Get(PrintFolder() + "TAILOR.RPT"), Tailoring::TailorReportText(kTwoSections, false));
}

TEST_F(TailoringReport, PrintedOnThePdfPrinter) {
    MakeFolder(PrintFolder());
    Put(tagformat::LocateIniFile("DOCUMENT.INI"),
        testkit::Sandbox::ReadHost(testkit::SourcePath("data/IniFiles/DOCUMENT.INI")));
    MainWindow::Settings().bUseXMLFormat = false;
    sandbox_.Ui().AnswerPrint(ui::PrintSetup{.printer = "Quillmark PDF"});
    sandbox_.Ui().AnswerMessage(win::IDOK, "Quillmark printed the Tailoring Options report on printer Quillmark PDF.");
    // Passes a real owner, unlike the other tests, because this one goes through to the printer.
    Tailoring::PrintTailorReport(kTwoSections, kOwner);
    std::vector<fs::path> pdfs;
    // Searches the whole sandbox, so the test does not depend on where the printer puts its
    // output, and a second PDF anywhere would fail the count.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sandbox_.Root()))
        if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
    ASSERT_EQ(pdfs.size(), 1u);
    // The final "-" sends the text to standard output, and -layout keeps the columns apart, which
    // the patterns asking for two or more blanks rely on.
    const std::string text = testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdfs[0].string(), "-"}).out;
    // The option and its count stand apart by the two blanks, widened by the layout.
    for (const char* shown :
         {"TAILORING OPTIONS", "SECTION: +01 10 00 +SUMMARY", "A {2,}\\(2\\)", "C {2,}\\(1\\)", "Page 1"})
        EXPECT_TRUE(std::regex_search(text, std::regex(shown))) << shown << "\n" << text;
}

TEST_F(TailoringReport, AReportHeldOpenIsNamedAsOpenInTheEditor) {
    MakeFolder(PrintFolder());
    const std::string path = PrintFolder() + "TAILOR.RPT";
    Put(path, "old");
    // A share mode of 0 refuses every other open of the file while this handle lives, so the
    // handle has to stay open across the print call. It is closed before the old bytes are read
    // back.
    const win::HANDLE held =
        win::CreateFile(path.c_str(), win::GENERIC_READ | win::GENERIC_WRITE, 0, nullptr, win::OPEN_EXISTING, 0, 0);
    ASSERT_NE(held, win::INVALID_HANDLE_VALUE);
    sandbox_.Ui().AnswerMessage(win::IDOK, "The " + path +
                                               " file appears to be open within the editor.  Please close "
                                               "the file and try the print operation again.");
    Tailoring::PrintTailorReport(kTwoSections, 0);
    win::CloseHandle(held);
    EXPECT_EQ(Get(path), "old");
}

}  // namespace
