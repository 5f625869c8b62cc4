// The submittal register's report from a register data file, and the export dialog's load
// checks, enabling rules, settings and the checks of OK before anything is written.
#include <gtest/gtest.h>

#include <regex>

#include "explorer/base/PrinterInfo.h"
#include "explorer/common/tests/help_calls.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/reports/SubmittalRegisterDialog.h"
#include "explorer/reports/SubmittalRegisterReport.h"
#include "explorer/reports/tests/report_fixture.h"
#include "platform/zip.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/workbook_cells.h"

namespace {

using namespace Reports;
using report_test::ReportTest;

constexpr const char* kJob = "C:\\QM\\Jobs\\J";
// Ends in a backslash because file names are appended to it directly.
constexpr const char* kPrint = "C:\\QM\\Jobs\\J\\prntdata\\";

// Four items as the print-preparation library writes them: a section number with its
// leading zero, SD numbers 02, 1, 12 and 08, items without the classification or its
// second part.
constexpr const char* kData =
    "01300,,,,1.2,\"Shop drawings of the frame\",02,G,,RE\r\n"
    "01300,,,,1.3,\"Plan\",1,G,,\r\n"
    "03300,,,,2.1,\"Mix\",12,\r\n"
    "03300,,,,2.2,\"Guide\",08,G,,AE\r\n";

// Gives each test a job J that is also the current project, with the print and pulldata folders in
// place. Tests of the report call Report and read the files back; tests of the dialog call SetJob
// first, since Form_Load looks at the job's register format.
class RegisterTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        job = ProjRec{};
        job.Name = "J";
        job.PType = Projects::kJob;
        job.path = kJob;
        Projects::CurProj() = job;
        MakeFolder(kPrint);
        MakeFolder(std::string(kJob) + "\\pulldata");
    }
    // The current project outlives the test, so it is blanked here before the base takes the
    // sandbox down.
    void TearDown() override {
        Projects::CurProj() = ProjRec{};
        ReportTest::TearDown();
    }
    // Stores the job info that a dialog reads on loading. The code is the register format, and the
    // other texts default to the ones Report uses for its heading.
    void SetJob(const std::string& code, const std::string& title = "Clinic Wing", const std::string& location = "Elm",
                const std::string& contract = "C-12") {
        JobInfo info;
        info.SubFmt = code;
        info.Title = title;
        info.Location = location;
        info.Contract = contract;
        ASSERT_TRUE(FileIO::SetJobInfo(job, info));
    }
    // Runs the report without the dialog: it puts the four items of kData in the print folder
    // afresh and has the writer make what the choices ask for. The result is the report's own, so
    // a test can expect a refusal.
    bool Report(const RegisterChoices& choices, const RegisterJob& header = {"Clinic Wing", "Elm", "C-12"}) {
        Write(std::string(kPrint) + kRegisterDataFile, kData);
        clsWebExcel writer;
        return Create_HTM_and_XLS_Files(writer, kJob, choices, header, 0);
    }
    static RegisterChoices Both() {
        RegisterChoices c;
        c.CreateWebFile_chk = 1;
        c.CreateExcelFile_chk = 1;
        return c;
    }
    // Gives an empty text when the workbook has no first sheet, so a search in it fails the test
    // instead of stopping it.
    std::string Sheet() {
        return win::zip::ReadMember(Read(std::string(kPrint) + kRegisterWorkbookFile), "xl/worksheets/sheet1.xml")
            .value_or("");
    }
    ProjRec job;
};

struct RowsCase {
    const char* name;
    const char* text;
    std::int16_t rows;
};

class RegisterRowsPerColor : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RegisterRowsPerColor, Number) { EXPECT_EQ(GetParam().rows, RowsPerColor(GetParam().text)); }

// A half goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. A number at the start
// counts and what follows is dropped, as in 4x; a text without one gives 0, which the report later
// refuses as out of range.
INSTANTIATE_TEST_SUITE_P(Cases, RegisterRowsPerColor,
                         ::testing::Values(RowsCase{"Two", "2", 2}, RowsCase{"Letter", "a", 0},
                                           RowsCase{"HalfDown", "2.5", 2}, RowsCase{"HalfUp", "3.5", 4},
                                           RowsCase{"LeadingNumber", "4x", 4}, RowsCase{"Empty", "", 0}),
                         testkit::RowName());

TEST_F(RegisterTest, PageHasTheHeaderAndTwentyOneColumns) {
    ASSERT_TRUE(Report(Both()));
    const std::string page = Read(std::string(kPrint) + kRegisterPageFile);
    EXPECT_NE(std::string::npos, page.find("<title>Quillmark Submmittal Data</title>"));
    EXPECT_NE(std::string::npos, page.find(">Clinic Wing</td>")) << page;
    EXPECT_NE(std::string::npos, page.find("colspan=\"9\" rowspan=\"5\">SUBMITTAL REGISTER</td>")) << page;
    const std::size_t firstRow = page.find("<tr class=\"DataRow_1_A\">");
    ASSERT_NE(std::string::npos, firstRow);
    // Takes the text from the first data row up to its closing tag, so the cells counted below
    // belong to that row alone.
    const std::string row = page.substr(firstRow, page.find("</tr>", firstRow) - firstRow);
    std::size_t cells = 0;
    for (std::size_t at = row.find("<td"); at != std::string::npos; at = row.find("<td", at + 1)) ++cells;
    EXPECT_EQ(21u, cells) << row;
    EXPECT_NE(std::string::npos, row.find("<td align=\"right\"> 1  </td>")) << row;
    // SD number 02 is followed by its name in the next cell. Number 12 further down has no name
    // and gets a non-breaking space, while the 1 of the second item gives Preconstruction
    // Submittals.
    EXPECT_NE(std::string::npos, row.find("<td align=\"center\"> 02  </td>\r\n<td> Shop Drawings </td>")) << row;
    EXPECT_NE(std::string::npos, page.find("<td> G  </td>")) << "classification without its second part";
    EXPECT_NE(std::string::npos, page.find("<td align=\"center\"> 12  </td>\r\n<td> &#160; </td>"));
    EXPECT_NE(std::string::npos, page.find("<td> Preconstruction Submittals </td>"));
}

TEST_F(RegisterTest, WorkbookLayout) {
    RegisterChoices c = Both();
    // The page is switched off, so the workbook has to come out without it.
    c.CreateWebFile_chk = 0;
    ASSERT_TRUE(Report(c));
    const std::string sheet = Sheet();
    for (const char* merge : {"A1:D1", "E1:L1", "M1:U5", "A6:I6", "A7:U7"})
        EXPECT_NE(std::string::npos, sheet.find(std::string("<mergeCell ref=\"") + merge + "\"/>")) << merge;
    for (const char* row : {"<row r=\"1\"[^>]*ht=\"15\"", "<row r=\"6\"[^>]*ht=\"30\"", "<row r=\"7\"[^>]*ht=\"1\"",
                            "<row r=\"8\"[^>]*ht=\"75\"", "<row r=\"9\"[^>]*ht=\"18.75\""})
        EXPECT_TRUE(std::regex_search(sheet, std::regex(row))) << row;
    // Rows 1 to 8 are headings and stay in view; the first item is in row 9.
    EXPECT_NE(std::string::npos, sheet.find("topLeftCell=\"A9\"")) << sheet;
    EXPECT_TRUE(std::regex_search(sheet, std::regex("<col min=\"6\" max=\"6\" width=\"25.[0-9]*\"")));
    // Texts stay texts, with their leading zeros and trailing blanks.
    const testkit::WorkbookCells cells(Read(std::string(kPrint) + kRegisterWorkbookFile));
    // The four items fill rows 9 to 12. D9 is the first item's section and E9 its SD number; I10
    // is the second item, whose missing second part leaves the blank after G; F12 names the fourth
    // item's number 08, with a curly apostrophe written as its three UTF-8 bytes.
    EXPECT_EQ("01300", cells.Value("D9"));
    EXPECT_EQ("02", cells.Value("E9"));
    EXPECT_EQ("G ", cells.Value("I10"));
    EXPECT_EQ("Manufacturer\xE2\x80\x99s Instructions", cells.Value("F12"));
}

TEST_F(RegisterTest, EmptyJobTextsGiveEmptyCells) {
    RegisterChoices c = Both();
    c.CreateExcelFile_chk = 0;
    // An empty header stands for a job without title, location and contract. The title cell has to
    // keep its span and hold a non-breaking space.
    ASSERT_TRUE(Report(c, {}));
    const std::string page = Read(std::string(kPrint) + kRegisterPageFile);
    EXPECT_NE(std::string::npos, page.find("TITLE:</td>\r\n<td  class=\"RowHeaderData\" colspan=\"8\">&#160;</td>"))
        << page;
}

TEST_F(RegisterTest, RowsPerColourLetterRefusedOnlyForItsOutput) {
    RegisterChoices c;
    c.CreateWebFile_chk = 1;
    c.ExcelNumberOfRowsPerColor_txt = "a";
    // The letter counts as 0 rows, outside 1 to 10, but no workbook is asked for yet, so the page
    // is made. The same choices are refused once the workbook is ticked.
    EXPECT_TRUE(Report(c));
    c.CreateExcelFile_chk = 1;
    box.Ui().AnswerMessage(win::IDOK, "Number of rows per color for Excel export must be between 1 and 10.");
    EXPECT_FALSE(Report(c));
}

TEST_F(RegisterTest, EveryOtherTwoRows) {
    RegisterChoices c;
    c.CreateWebFile_chk = 1;
    c.WebUseColor_chk = 1;
    // The choices are plain fields, not linked radio buttons, so turning one on does not turn the
    // other off.
    c.WebDoNotColorRows_rad = false;
    c.WebEveryOtherRow_rad = true;
    c.WebNumberOfRowsPerColor_txt = "2";
    ASSERT_TRUE(Report(c));
    // With two rows to a colour the four items fall into two bands, 1 1 2 2, whatever their
    // sections.
    EXPECT_EQ((std::vector<std::string>{"DataRow_1_A", "DataRow_1_A", "DataRow_2_A", "DataRow_2_A"}),
              RowClasses(Read(std::string(kPrint) + kRegisterPageFile)));
}

// Counts the calls that would close or hide a form. Tests read from the counts how OK ended:
// unloaded after a completed export, hidden after an unwritable print folder, neither when the
// user can correct something and try again.
class Dialog : public SubmittalRegisterDialog {
public:
    int unloaded = 0, hidden = 0;

protected:
    void UnloadForm() override { ++unloaded; }
    void HideForm() override { ++hidden; }
};

struct LoadCase {
    const char* name;
    const char* code;
    bool loads;
};

class RegisterLoad : public RegisterTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(RegisterLoad, RegisterFormatCode) {
    SetJob(GetParam().code);
    // A refused code shows a message, so a reply is queued for those rows alone.
    if (!GetParam().loads) box.Ui().AnswerMessage(win::IDOK, "needs to have a RVDM type Submittal Register");
    Dialog d;
    d.Form_Load();
    EXPECT_EQ(GetParam().loads, d.DidSubmittalRegisterFormLoadOK_G);
    if (GetParam().loads) {
        EXPECT_EQ("C:\\QM\\Jobs\\J\\Exports\\", d.txtLocation);
    }
}

// Codes 2 and 4 load and 1 and 3 are refused, so the rule is not a simple range.
INSTANTIATE_TEST_SUITE_P(Codes, RegisterLoad,
                         ::testing::Values(LoadCase{"Dret", "1", false}, LoadCase{"Bexo", "2", true},
                                           LoadCase{"Vora", "3", false}, LoadCase{"Unified", "4", true}),
                         testkit::RowName());

TEST_F(RegisterTest, NoJobNoLoad) {
    // SetUp has made J the current project; blanking it gives the state in which no job is
    // selected.
    Projects::CurProj() = ProjRec{};
    box.Ui().AnswerMessage(win::IDOK,
                           "You must select a job first to use the Submittal Register Export functionality!");
    Dialog d;
    d.Form_Load();
    EXPECT_FALSE(d.DidSubmittalRegisterFormLoadOK_G);
}

TEST_F(RegisterTest, DefaultsAndEnablingRules) {
    SetJob("2");
    Dialog d;
    d.Form_Load();
    // The proposed file name comes from the register format, here code 2.
    EXPECT_EQ("Bexo4710", d.txtFileName);
    EXPECT_EQ("3", d.WebNumberOfRowsPerColor_txt);
    EXPECT_TRUE(d.WebDoNotColorRows_rad);
    EXPECT_FALSE(d.enabled.WebUseColor_chk);
    EXPECT_FALSE(d.enabled.cmdAdBook);
    d.CreateWebFile_chk = 1;
    d.WebEveryOtherRow_rad = true;
    // Setting a field does not run the click handler that a form would, so the enabling rules are
    // called by hand after each change.
    d.EnableOrDisableWebFields();
    EXPECT_TRUE(d.enabled.WebUseColor_chk);
    // The row count depends on the every-other-row choice and is open even while colours are off;
    // the choice of colouring itself waits for the colour box.
    EXPECT_FALSE(d.enabled.WebChangeRowColoring);
    EXPECT_TRUE(d.enabled.WebNumberOfRowsPerColor_txt);
    d.WebUseColor_chk = 1;
    d.EnableOrDisableWebFields();
    EXPECT_TRUE(d.enabled.WebChangeRowColoring);
    d.CreateExcelFile_chk = 1;
    d.EnableOrDisableExcelFields();
    EXPECT_TRUE(d.enabled.ExcelBoldLinesBetweenSections_chk);
    // Every other row is not chosen for the workbook, so its row count stays closed although the
    // workbook is ticked.
    EXPECT_FALSE(d.enabled.ExcelNumberOfRowsPerColor_txt);
    d.chkEmail = 1;
    d.chkEmail_Click();
    EXPECT_TRUE(d.enabled.cmdAdBook && d.enabled.txtWhoTo && d.enabled.cmdClear);
}

// Walks through the checks of OK one refusal at a time: no format, no recipient, a file name that
// leaves the folder, files that exist, a workbook that is open. Each step mends what stopped the
// one before, and the reply to the next message is queued before OK is pressed.
TEST_F(RegisterTest, OkChecksBeforeAnythingIsWritten) {
    SetJob("2");
    Dialog d;
    d.Form_Load();
    box.Ui().AnswerMessage(win::IDOK, "Please select one or more of the formats: Web, Excel, and Comma Delimited");
    d.cmdOk_Click();
    d.CreateCommaDelimitedFile_chk = 1;
    d.chkEmail = 1;
    d.txtWhoTo.clear();
    box.Ui().AnswerMessage(win::IDOK, "Please select a recipient");
    d.cmdOk_Click();
    d.chkEmail = 0;
    d.txtFileName = "..\\x";
    box.Ui().AnswerMessage(win::IDOK, "cannot be used");
    d.cmdOk_Click();
    // The blanks around the name are trimmed before the files are looked for, so the existing
    // Reg.htm and Reg.txt are found and the field afterwards shows Reg.
    d.txtFileName = " Reg ";
    d.CreateWebFile_chk = 1;
    Write("C:\\QM\\Jobs\\J\\Exports\\Reg.htm", "old");
    Write("C:\\QM\\Jobs\\J\\Exports\\Reg.txt", "old");
    box.Ui().AnswerMessage(win::IDCANCEL,
                           "Reg.htm already exists.\r\nReg.txt already exists.\r\n\r\nPress OK to "
                           "continue and overwrite the files or Cancel to change the file name.");
    d.cmdOk_Click();
    EXPECT_EQ("Reg", d.txtFileName);
    // With the page off, Reg.txt is the one file left to overwrite, and the question turns to the
    // singular.
    d.CreateWebFile_chk = 0;
    box.Ui().AnswerMessage(win::IDCANCEL, "overwrite the file or Cancel");
    d.cmdOk_Click();
    // This is the lock file LibreOffice keeps beside a document it has open, which makes the
    // workbook count as in use.
    Write("C:\\QM\\Jobs\\J\\Exports\\.~lock.Reg.xlsx#", "lock");
    Write("C:\\QM\\Jobs\\J\\Exports\\Reg.xlsx", "book");
    d.CreateExcelFile_chk = 1;
    box.Ui().AnswerMessage(win::IDOK, "Reg.xlsx is already open in Excel.  Please close the file");
    d.cmdOk_Click();
    // None of the refusals closed the dialog, so the user's entries are still there to correct.
    EXPECT_EQ(0, d.unloaded);
}

TEST_F(RegisterTest, UnwritablePrintFolderHidesTheDialog) {
    SetJob("2");
    Dialog d;
    d.Form_Load();
    d.CreateCommaDelimitedFile_chk = 1;
    // The drive turns read-only after the form has loaded, so the failure comes from OK's own
    // writing and not from the load.
    box.SetDrive('C', {.readOnly = true});
    box.Ui().AnswerMessage(win::IDOK, "Unable to write required files at C:\\QM\\Jobs\\J\\prntdata\\");
    d.cmdOk_Click();
    EXPECT_EQ(1, d.hidden);
    EXPECT_EQ(0, d.unloaded);
}

struct SplitCase {
    const char* name;
    const char* text;
    std::optional<std::vector<std::string>> addresses;
};

class RecipientSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(RecipientSplit, Addresses) { EXPECT_EQ(GetParam().addresses, SplitRecipients(GetParam().text)); }

// Three addresses are split at the semicolons and trimmed. A single address gives no list at all,
// which is not the same as an empty one, and a semicolon at the end adds an empty second entry.
INSTANTIATE_TEST_SUITE_P(Cases, RecipientSplit,
                         ::testing::Values(SplitCase{"Three", "a@x.test; b@x.test ;c@x.test",
                                                     std::vector<std::string>{"a@x.test", "b@x.test", "c@x.test"}},
                                           SplitCase{"Single", " a@x.test ", std::nullopt},
                                           SplitCase{"TrailingSemicolon", "a@x.test;",
                                                     std::vector<std::string>{"a@x.test", ""}}),
                         testkit::RowName());

}  // namespace

// OK through the print-preparation library: the print format it is given, a cancelled
// processing and the moves, summary and mail of a completed export.
class RegisterExport : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        // The print format is shared by the process. It is reset and given known bits, so a test
        // can tell which of them OK keeps and which it replaces.
        Print::ThePFormat() = ::PrintFormat{};
        Print::ThePFormat().Format = 0x4;
        Print::ThePFormat().Option = 0x1;
        // Mails are collected instead of sent. The callback points at this fixture, so TearDown
        // has to put the former services back before the fixture goes.
        previous_ = RegisterExportServices({.Send_Mail = [this](const ExportMail& mail) { mails.push_back(mail); }});
    }
    void TearDown() override {
        RegisterExportServices(previous_);
        RegisterTest::TearDown();
    }
    // One section with a submittals article of one item, "Frames".
    void WriteSteelSection() {
        // The table lists section 05120 and the file beside it holds its text. The library needs
        // both to produce a data file with an item in it.
        Write(std::string(kJob) + "\\pulldata\\pull.tbl", "05120^ STRUCTURAL STEEL\r\n*****\r\n");
        Write(std::string(kJob) + "\\pulldata\\05120.sec",
              "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TTL>PART 1   GENERAL</TTL><SPT><TTL>1.1   "
              "SUBMITTALS</TTL><TXT><SUB>SD-02 Shop Drawings</SUB><SUB>Frames</SUB><SUB>G</SUB></TXT></SPT></PRT>"
              "</SEC>");
    }
    std::vector<ExportMail> mails;

private:
    ExportServices previous_;
};

TEST_F(RegisterExport, PrintFormatAsProcessJobGetsIt) {
    JobInfo info;
    info.SubFmt = "2";
    info.ViewPrefs = 0x8000;
    ASSERT_TRUE(FileIO::SetJobInfo(job, info));
    Dialog d;
    d.Form_Load();
    d.CreateCommaDelimitedFile_chk = 1;
    d.txtFileName = "Reg";
    // Cancelling at the first progress step ends the processing early; the print format can then
    // be read as OK had filled it in.
    box.Ui().CancelProgressAt(1);
    d.cmdOk_Click();
    const ::PrintFormat& f = Print::ThePFormat();
    // The 0x1 that SetUp put in Option is gone, so OK sets this field anew. Format, checked below,
    // keeps its 0x4 and gains 0x100, which gives 0x104.
    EXPECT_EQ(0xA00102u | 0x40000000u, f.Option);
    EXPECT_EQ(1, f.Type);
    EXPECT_EQ(0x104u, f.Format);
    // The whole buffers are compared, not just the texts. The path has 12 characters, so 253 zero
    // bytes follow to fill 265; the name is one letter and 16 zeros.
    EXPECT_EQ(std::string("C:\\QM\\Jobs\\J") + std::string(265 - 12, '\0'), std::string(f.path, sizeof f.path));
    EXPECT_EQ(std::string("J") + std::string(16, '\0'), std::string(f.Name, sizeof f.Name));
    EXPECT_EQ(0, d.unloaded) << "a cancelled processing leaves the dialog open";
    ASSERT_FALSE(box.Ui().Progresses().empty());
    EXPECT_TRUE(box.Ui().Progresses().front().cancelPressed);
    EXPECT_EQ(0, d.hidden);
}

TEST_F(RegisterExport, AReportThatDoesNotValidateLeavesTheDialogOpen) {
    SetJob("2");
    Dialog d;
    d.Form_Load();
    d.CreateWebFile_chk = 1;
    d.txtFileName = "Reg";
    // No section was written for the job, so the processing leaves no data file and the report's
    // own validation stops the export.
    box.Ui().AnswerMessage(win::IDOK, "does not exist!  Cannot read input file.");
    d.cmdOk_Click();
    EXPECT_EQ(0, d.unloaded);
    EXPECT_EQ("", GetSetting("Export Submittal Register", "Output File Name Without Extension"))
        << "settings are written only by a completed export";
}

TEST_F(RegisterExport, CompletedExportMovesReportsMailsAndStores) {
    SetJob("2");
    WriteSteelSection();
    Dialog d;
    d.Form_Load();
    d.CreateWebFile_chk = 1;
    d.CreateCommaDelimitedFile_chk = 1;
    d.txtFileName = "Reg";
    d.chkEmail = 1;
    d.txtWhoTo = "a@x.test; b@x.test";
    // The summary names the files in a fixed order, the page before the comma-delimited file, and
    // the folder once for both.
    box.Ui().AnswerMessage(win::IDOK,
                           "Created Web file Reg.htm\r\nCreated Comma Delimited file Reg.txt\r\n\r\nThe "
                           "files are in the folder: C:\\QM\\Jobs\\J\\Exports\\.");
    d.cmdOk_Click();
    EXPECT_EQ("Created Submittal Register Files", box.Ui().Prompts().back().title);
    EXPECT_EQ(1, d.unloaded);
    EXPECT_NE(std::string::npos, Read("C:\\QM\\Jobs\\J\\Exports\\Reg.txt").find("Frames"));
    EXPECT_NE(std::string::npos, Read("C:\\QM\\Jobs\\J\\Exports\\Reg.htm").find("<td> Frames </td>"));
    // The page was moved to the Exports folder, so nothing of it remains in the print folder.
    EXPECT_FALSE(Exists(std::string(kPrint) + kRegisterPageFile));
    ASSERT_EQ(1u, mails.size());
    EXPECT_EQ("QM Submittal Register", mails[0].sender);
    // The mail gets the folder without the closing backslash that the dialog's location field
    // shows.
    EXPECT_EQ("C:\\QM\\Jobs\\J\\Exports", mails[0].folder);
    EXPECT_EQ((std::vector<std::string>{"Reg.htm", "Reg.txt"}), mails[0].attachments);
    // Should the mail carry no list, value_or gives an empty one, so the comparison fails with a
    // readable message instead of throwing.
    EXPECT_EQ((std::vector<std::string>{"a@x.test", "b@x.test"}),
              mails[0].addresses.value_or(std::vector<std::string>{}));
    EXPECT_EQ("Reg", GetSetting("Export Submittal Register", "Output File Name Without Extension"));
}

// A workbook that cannot be saved (a folder stands where it goes) is reported as before,
// and the web page and the comma-delimited file still reach the Exports folder, with the
// summary shown.
TEST_F(RegisterExport, AWorkbookThatCannotBeSavedLeavesTheOtherFilesWritten) {
    SetJob("2");
    WriteSteelSection();
    // A folder with the workbook's name cannot be replaced by a file, so saving fails without a
    // fault point.
    MakeFolder(std::string(kPrint) + kRegisterWorkbookFile);
    Dialog d;
    d.Form_Load();
    d.CreateWebFile_chk = 1;
    d.CreateExcelFile_chk = 1;
    d.CreateCommaDelimitedFile_chk = 1;
    d.txtFileName = "Reg";
    // Two messages come, first the failed save and then the summary, which names just the two
    // files that were made.
    box.Ui().AnswerMessage(win::IDOK, "Problem saving Excel file to disk!  ");
    box.Ui().AnswerMessage(win::IDOK,
                           "Created Web file Reg.htm\r\nCreated Comma Delimited file Reg.txt\r\n\r\nThe "
                           "files are in the folder: C:\\QM\\Jobs\\J\\Exports\\.");
    d.cmdOk_Click();
    EXPECT_EQ(1, d.unloaded);
    EXPECT_EQ("Created Submittal Register Files", box.Ui().Prompts().back().title);
    EXPECT_NE(std::string::npos, Read("C:\\QM\\Jobs\\J\\Exports\\Reg.txt").find("Frames"));
    EXPECT_NE(std::string::npos, Read("C:\\QM\\Jobs\\J\\Exports\\Reg.htm").find("<td> Frames </td>"));
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\J\\Exports\\Reg.xlsx"));
}

// The summary's title says "Files" only when both the page and the comma-delimited file
// were asked for, whatever else was.
TEST_F(RegisterExport, SummaryTitleByTheFilesAskedFor) {
    SetJob("2");
    WriteSteelSection();
    struct Case {
        int web, excel, comma;
        const char* title;
    };
    int run = 0;
    // The second case makes two files and still has the singular title, because the page is not
    // among them. The last two have both the page and the comma-delimited file and get the plural.
    for (const Case c :
         {Case{1, 0, 0, "Created Submittal Register File"}, Case{0, 1, 1, "Created Submittal Register File"},
          Case{1, 1, 0, "Created Submittal Register File"}, Case{1, 0, 1, "Created Submittal Register Files"},
          Case{1, 1, 1, "Created Submittal Register Files"}}) {
        Dialog d;
        d.Form_Load();
        d.CreateWebFile_chk = c.web;
        d.CreateExcelFile_chk = c.excel;
        d.CreateCommaDelimitedFile_chk = c.comma;
        // Each run gets a name of its own, Reg1 to Reg5, so no question about overwriting comes in
        // between.
        d.txtFileName = "Reg" + std::to_string(++run);
        box.Ui().AnswerMessage(win::IDOK, "The files are in the folder: C:\\QM\\Jobs\\J\\Exports\\.");
        d.cmdOk_Click();
        ASSERT_EQ(1, d.unloaded) << c.web << c.excel << c.comma;
        EXPECT_EQ(c.title, box.Ui().Prompts().back().title) << c.web << c.excel << c.comma;
    }
}

TEST_F(RegisterExport, HelpOpensTopic7000) {
    SetJob("2");
    Write("C:\\Program Files\\Quillmark\\WebHelp\\QM4.htm", "<html/>");
    // The help library opens the page through the desktop's opener, here a recording one.
    env_.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
    env_.Set("QM_ECHO_OUT", (box.Root() / "opened.txt").string());
    // The list of calls is shared between tests, so it is emptied before this one starts to
    // record.
    HelpCallLines().clear();
    const DeclareTable::TraceSink previous = DeclareTable::SetTraceSink(&NoteHelpCall);
    Dialog d;
    d.Form_Load();
    d.cmdHelp_Click();
    // The former sink is put back before the checks, so a failing one cannot leave this recorder
    // in place.
    DeclareTable::SetTraceSink(previous);
    ASSERT_EQ(1u, HelpCallLines().size());
    EXPECT_NE(std::string::npos, HelpCallLines()[0].find("dwData = [7000]")) << HelpCallLines()[0];
    EXPECT_EQ(0, d.unloaded);
}

// Lib.MakeSubmittalProgram as the main window's command runs it: only for the current job
// by its name; alone, the register data file is copied into the folder given.
TEST_F(RegisterExport, MakeSubmittalProgramAlone) {
    SetJob("2");
    WriteSteelSection();
    const std::string data = std::string(kPrint) + "BEXO4710.TXT";
    EXPECT_FALSE(MakeSubmittalProgram(0, "Other", "C:\\Out", true));
    EXPECT_FALSE(Exists(data)) << "another project's name processes nothing";

    MakeFolder("C:\\Out");
    // The name is compared without regard to case. The register data is processed, but with the
    // last argument false it stays in the print folder.
    EXPECT_TRUE(MakeSubmittalProgram(0, "j", "C:\\Out", false));
    EXPECT_NE(std::string::npos, Read(data).find("Frames"));
    EXPECT_FALSE(Exists("C:\\Out\\BEXO4710.TXT")) << "not alone: nothing is copied";

    // The folder may be given with or without a backslash at its end; here it has one, and the
    // copy has to equal the data file.
    EXPECT_TRUE(MakeSubmittalProgram(0, "J", "C:\\Out\\", true));
    EXPECT_EQ(Read(data), Read("C:\\Out\\BEXO4710.TXT"));
    // Source and target are the same file here, which counts as success rather than as a failed
    // copy.
    EXPECT_TRUE(MakeSubmittalProgram(0, "J", kPrint, true)) << "the data file's own folder";

    box.Ui().AnswerMessage(win::IDOK, "Trouble copying C:\\QM\\Jobs\\J\\prntdata\\");
    // The folder does not exist and is not made; the failed copy is reported and the result is
    // false, although the processing itself went through.
    EXPECT_FALSE(MakeSubmittalProgram(0, "J", "C:\\Missing", true));
    EXPECT_EQ("Quillmark", box.Ui().Prompts().back().title);

    // Everything but the project type is the job's own, so the refusal below can come from the
    // type alone.
    ProjRec master = job;
    master.PType = Projects::kMaster;
    Projects::CurProj() = master;
    EXPECT_FALSE(MakeSubmittalProgram(0, "J", "C:\\Out", true)) << "a master has no register";
}
