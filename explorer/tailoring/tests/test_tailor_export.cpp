// The export of the tailoring options: the web page made of the work file on the report
// writer, as its readers see it, and the export dialog's load, rules, checks, moves, mail
// and settings, opened from the tailoring dialog.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/reports/tests/report_fixture.h"
#include "explorer/tailoring/ExportTailoringOptions.h"
#include "explorer/tailoring/TailorProjectDialog.h"
#include "explorer/tailoring/TailorReport.h"
#include "explorer/tailoring/TailorWebPage.h"
#include "testkit/row_name.h"

namespace {

using Reports::ExportMail;
using Tailoring::OptionRow;

// Has no trailing backslash, unlike the two folders below, so a name joined to it must bring its
// own while file names are appended to kPrint and kExports directly.
constexpr const char* kJob = "C:\\QM\\Jobs\\J";
constexpr const char* kPrint = "C:\\QM\\Jobs\\J\\prntdata\\";
constexpr const char* kExports = "C:\\QM\\Jobs\\J\\Exports\\";
// The settings section in which the dialog keeps its choices; tests write to it to prepare a load
// and read it to see what an export stored.
constexpr const char* kSection = "Export Tailoring Options";

// Four options of three sections; a title with characters the page must escape.
const std::vector<OptionRow> kTailorExportRows = {{"01 10 00", "SUMMARY", "A", "2"},
                                                  {"01 10 00", "SUMMARY", "B", "1"},
                                                  {"03 30 00", "6\" <PIPE> & FITTINGS", "C", "1"},
                                                  {"05 12 00", "STRUCTURAL STEEL", "D", "12"}};

// Makes a job the current project, with its print data folder in place, and takes over the export
// services so that mails are collected in a vector and the address book answers from the fixture.
// Both the current project and the services are global, so TearDown puts them back before the base
// class is torn down.
class TailorExportTest : public report_test::ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        job.Name = "J";
        job.PType = Projects::kJob;
        job.path = kJob;
        Projects::CurProj() = job;
        MakeFolder(kPrint);
        MakeFolder(std::string(kJob) + "\\pulldata");
        // The handlers capture this, so they must not stay registered after the fixture is gone;
        // the returned services are kept for TearDown to restore.
        previous_ =
            Reports::RegisterExportServices({.Send_Mail = [this](const ExportMail& mail) { mails.push_back(mail); },
                                             .AddressBook =
                                                 [this](std::optional<std::vector<std::string>>& addresses,
                                                        std::optional<std::vector<std::string>>& names) {
                                                     // Passes on whatever the test has set. An unset
                                                     // optional stays unset, which differs from an empty
                                                     // list.
                                                     addresses = bookAddresses;
                                                     names = bookNames;
                                                 }});
    }
    void TearDown() override {
        Reports::RegisterExportServices(previous_);
        Projects::CurProj() = ProjRec{};
        ReportTest::TearDown();
    }
    // The assertion returns only from this helper. If the job data cannot be saved the test is
    // marked failed but its body runs on.
    void SetJob(const std::string& title, const std::string& location, const std::string& contract) {
        JobInfo info;
        info.Title = title;
        info.Location = location;
        info.Contract = contract;
        ASSERT_TRUE(FileIO::SetJobInfo(job, info));
    }
    // The work file is the input of the page and of the comma delimited export. A completed export
    // moves it away, so a test that exports twice has to write it again.
    void WriteWorkFile(const std::vector<OptionRow>& rows = kTailorExportRows) {
        Write(std::string(kPrint) + Tailoring::kOptionDataFile, Tailoring::OptionDataText(rows));
    }
    std::string Page() { return Read(std::string(kPrint) + Tailoring::kOptionPageFile); }
    // The page as its readers take it: well-formed, and HTML without a complaint.
    void ExpectReadersTakeThePage() const {
        ExpectPageParses(Host(std::string(kPrint) + Tailoring::kOptionPageFile).string());
    }
    // Uses a new writer for each page. True does not promise a page: an empty work file also gives
    // true and leaves no page behind.
    bool MakePage(const Tailoring::WebPageChoices& choices, const Reports::RegisterJob& header = {}) {
        Reports::clsWebExcel writer;
        return Tailoring::Create_HTM_Files(writer, kJob, choices, header, 0);
    }
    static Tailoring::WebPageChoices Web() {
        Tailoring::WebPageChoices c;
        c.CreateWebFile_chk = 1;
        // The number must be valid even when no rows are coloured, since the page is refused
        // otherwise.
        c.WebNumberOfRowsPerColor_txt = "3";
        return c;
    }

    ProjRec job;
    std::vector<ExportMail> mails;
    std::optional<std::vector<std::string>> bookAddresses, bookNames;

private:
    Reports::ExportServices previous_;
};

// ---- the web page ----

TEST_F(TailorExportTest, PageHasEightHeaderRowsAndSevenColumnsInProportion) {
    WriteWorkFile();
    // The blanks around the title are there to be trimmed: the cell is expected as ">Clinic
    // Wing<".
    ASSERT_TRUE(MakePage(Web(), {" Clinic Wing ", "Elm Street", "C-12"}));
    ExpectReadersTakeThePage();
    const std::string page = Page();
    EXPECT_NE(std::string::npos, page.find("<title>Quillmark Tailoring Options Data</title>"));
    int headerRows = 0;
    // Counts only row tags without attributes. The page also holds four data rows, and they must
    // not match this search for the result to be 8.
    for (std::size_t at = page.find("<tr>"); at != std::string::npos; at = page.find("<tr>", at + 1)) ++headerRows;
    EXPECT_EQ(8, headerRows);
    // The angle brackets in the fragments tie each text to the edges of its cell, so a longer text
    // that merely contains the label does not pass.
    for (const char* cell :
         {"colspan=\"7\">TAILORING OPTIONS<", "colspan=\"2\">TITLE:<", "colspan=\"5\">Clinic Wing<", ">JOB NAME:<",
          ">LOCATION:<", ">Elm Street<", ">CONTRACT NO:<", ">C-12<", ">CONTRACTOR:<", ">Line<", ">Remove<",
          ">Section Number<", ">Specification Section<", ">Tailoring Option<", ">Count<", ">Comments<"})
        EXPECT_NE(std::string::npos, page.find(cell)) << cell;
    std::vector<double> widths;
    const std::regex col("<col width=\"([0-9.]+)%\"/>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), col); it != std::sregex_iterator(); ++it)
        widths.push_back(std::stod((*it)[1]));
    // These widths add up to 119.43, not 100, so they are compared as ratios to the first column.
    // The third, for example, must be 14.1 / 7.51, about 1.877 times the first.
    const double expected[] = {7.51, 7.51, 14.1, 40.1, 20.1, 5.01, 25.1};
    // Has to stop the test on a mismatch, because the loop below indexes seven entries.
    ASSERT_EQ(7u, widths.size());
    for (std::size_t c = 0; c < 7; ++c) EXPECT_NEAR(expected[c] / 7.51, widths[c] / widths[0], 1e-3) << c;
    // A data row: its number and count on the right, empty cells as non-breaking spaces.
    const std::string flat = std::regex_replace(page, std::regex("\r\n"), "");
    // The fourth row, 05 12 00, is checked as one string; this works because the line breaks
    // between its cells were removed first.
    EXPECT_NE(std::string::npos,
              flat.find("<td align=\"right\"> 4  </td><td> &#160; </td><td> 05 12 00 </td><td> STRUCTURAL STEEL </td>"
                        "<td> D </td><td align=\"right\"> 12  </td><td> &#160; </td>"))
        << flat;
}

TEST_F(TailorExportTest, MissingJobTextsLeaveTheValuesEmpty) {
    WriteWorkFile();
    ASSERT_TRUE(MakePage(Web()));
    ExpectReadersTakeThePage();
    // The header argument was left at its default, so the value cells hold only a non-breaking
    // space. The two blanks after td are part of the page's text and must match exactly.
    EXPECT_NE(std::string::npos, Page().find("<td  class=\"RowHeaderData\" colspan=\"5\">&#160;</td>")) << Page();
}

// One choice of row colouring and the style class expected for each data row in page order. Both
// flags false stands for rows that are not coloured, and rows is text because the dialog's box
// holds text.
struct ColourCase {
    const char* name;
    bool bySection, everyN;
    const char* rows;
    std::vector<std::string> classes;
};

class TailorPageColours : public TailorExportTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TailorPageColours, RowStyles) {
    WriteWorkFile();
    Tailoring::WebPageChoices c = Web();
    c.WebUseColor_chk = 1;
    // The three choices act as one radio group; deriving this one from the other two keeps exactly
    // one of them set.
    c.WebDoNotColorRows_rad = !GetParam().bySection && !GetParam().everyN;
    c.WebBySelectionNumber_rad = GetParam().bySection;
    c.WebEveryOtherRow_rad = GetParam().everyN;
    c.WebNumberOfRowsPerColor_txt = GetParam().rows;
    ASSERT_TRUE(MakePage(c));
    EXPECT_EQ(GetParam().classes, RowClasses(Page()));
    ExpectReadersTakeThePage();
}

const std::string k1 = "DataRow_1_A", k2 = "DataRow_2_A";
// The rows belong to sections 01, 01, 03 and 05, so colouring by section changes style at the
// third and again at the fourth row: 1, 1, 2, 1. The text " 2.5" is accepted despite the blank and
// the fraction and works as 2, giving 1, 1, 2, 2.
INSTANTIATE_TEST_SUITE_P(Cases, TailorPageColours,
                         ::testing::Values(ColourCase{"DoNotColor", false, false, "3", {k1, k1, k1, k1}},
                                           ColourCase{"BySection", true, false, "3", {k1, k1, k2, k1}},
                                           ColourCase{"EveryRow", false, true, "1", {k1, k2, k1, k2}},
                                           ColourCase{"EveryTwoRows", false, true, " 2.5", {k1, k1, k2, k2}}),
                         testkit::RowName());

// The background of a style in the page's style sheet.
std::string Background(const std::string& page, const std::string& style) {
    // The pattern cannot run past a closing brace, so the colour comes from the named style's own
    // rule. A style without such a rule gives an empty string.
    std::smatch m;
    const std::regex rule("\\." + style + "\\s*\\{[^}]*background-color:([^;]+);");
    return std::regex_search(page, m, rule) ? m[1].str() : "";
}

TEST_F(TailorExportTest, ColourSettingsShapeTheStyleSheet) {
    WriteWorkFile();
    Tailoring::WebPageChoices c = Web();
    c.WebUseColor_chk = 1;
    c.WebDoNotColorRows_rad = false;
    c.WebBySelectionNumber_rad = true;
    ASSERT_TRUE(MakePage(c));
    ExpectReadersTakeThePage();
    const std::string coloured = Page();
    EXPECT_NE(Background(coloured, "DataRow_1_A"), Background(coloured, "DataRow_2_A"));
    // The same two styles that differed above must now share one background, as rows are not to be
    // coloured.
    c.WebDoNotColorRows_rad = true;
    c.WebBySelectionNumber_rad = false;
    ASSERT_TRUE(MakePage(c));
    EXPECT_EQ(Background(Page(), "DataRow_1_A"), Background(Page(), "DataRow_2_A"));
    // Switching colour off outranks the row choice: colouring by section is set again, yet headers
    // and both row styles must end with the same background.
    c.WebUseColor_chk = 0;
    c.WebDoNotColorRows_rad = false;
    c.WebBySelectionNumber_rad = true;
    ASSERT_TRUE(MakePage(c));
    ExpectReadersTakeThePage();
    const std::string plain = Page();
    for (const char* style : {"ReportHeader", "ColumnHeader", "DataRow_2_A"})
        EXPECT_EQ(Background(plain, "DataRow_1_A"), Background(plain, style)) << style;
}

class TailorPageRowsRefused : public TailorExportTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TailorPageRowsRefused, NoPage) {
    WriteWorkFile();
    Tailoring::WebPageChoices c = Web();
    c.WebNumberOfRowsPerColor_txt = GetParam();  // refused though the rows are not coloured
    // The answer is queued before the call because the message appears while the page is being
    // made.
    box.Ui().AnswerMessage(win::IDOK, "Number of rows per color for web export must be between 1 and 10.");
    EXPECT_FALSE(MakePage(c));
    EXPECT_FALSE(Exists(std::string(kPrint) + Tailoring::kOptionPageFile));
}

// "0" and "12" lie outside 1 to 10; "x" and the empty text hold no number. All four get the same
// message.
INSTANTIATE_TEST_SUITE_P(Cases, TailorPageRowsRefused, ::testing::Values("0", "12", "x", ""));

TEST_F(TailorExportTest, MissingOrEmptyWorkFile) {
    // A missing work file is an error with a message and false, while one without rows, tried
    // next, is not: it returns true, shows nothing and makes no page.
    box.Ui().AnswerMessage(
        win::IDOK, std::string("File ") + kPrint + "TailoringOptionData.txt does not exist!  Cannot read input file.");
    EXPECT_FALSE(MakePage(Web()));
    WriteWorkFile({});
    EXPECT_TRUE(MakePage(Web()));
    EXPECT_FALSE(Exists(std::string(kPrint) + Tailoring::kOptionPageFile));
}

TEST_F(TailorExportTest, ReadersSeeTheTextsLiterally) {
    WriteWorkFile();
    ASSERT_TRUE(MakePage(Web(), {"R&D <Lab>", "", ""}));
    const std::string host = Host(std::string(kPrint) + Tailoring::kOptionPageFile).string();
    ExpectPageParses(host);
    const testkit::RunResult cells = CellTexts(host);
    // The single quotes in the search text enclose the whole cell, so the title must arrive
    // complete, with its quote, brackets and ampersand.
    EXPECT_NE(std::string::npos, cells.out.find("'6\" <PIPE> & FITTINGS'")) << cells.out << cells.err;
    EXPECT_NE(std::string::npos, cells.out.find("'R&D <Lab>'")) << cells.out;
    const std::string dom = BrowserDom(host);
    // The browser writes its document back as markup, so brackets and ampersands that it took as
    // text come out escaped. An unescaped <PIPE> would mean it had read the title as an element.
    EXPECT_NE(std::string::npos, dom.find("6\" &lt;PIPE&gt; &amp; FITTINGS")) << dom;
    EXPECT_NE(std::string::npos, dom.find("R&amp;D &lt;Lab&gt;")) << dom;
    EXPECT_EQ(std::string::npos, dom.find("<PIPE>")) << dom;
}

// ---- the export dialog ----

class ExportDialog : public Tailoring::ExportTailoringOptionsDialog {
public:
    int hidden = 0, focused = 0;

protected:
    void HideForm() override { ++hidden; }
    // Counted in place of moving the focus, so that a test can tell which refusals send the user
    // back to the file name.
    void FocusFileName() override { ++focused; }
};

// Starts each test with the work file written and the dialog already loaded. A test that changes
// settings or needs a second export creates another ExportDialog and loads that one.
class TailorExportDialog : public TailorExportTest {
protected:
    void SetUp() override {
        TailorExportTest::SetUp();
        WriteWorkFile();
        d.Form_Load();
    }
    // Builds the closing message: each line with its line end, a blank line, then the folder. It
    // reads d.txtLocation, so it must be called after the load and after any change of the folder.
    std::string Summary(const std::vector<std::string>& lines) const {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text + "\r\nThe files are in the folder: " + d.txtLocation + ".";
    }
    ExportDialog d;
};

TEST_F(TailorExportDialog, LoadDefaultsAndRules) {
    EXPECT_TRUE(d.DidExportTailoringOptionsFormLoadOK_G);
    EXPECT_EQ(kExports, d.txtLocation);
    // Loading alone creates the Exports folder; nothing has been exported at this point.
    EXPECT_TRUE(Exists(kExports));
    EXPECT_EQ("TailoringOptionData", d.txtFileName);
    EXPECT_EQ("3", d.WebNumberOfRowsPerColor_txt);
    EXPECT_TRUE(d.WebDoNotColorRows_rad);
    EXPECT_FALSE(d.WebBySelectionNumber_rad || d.WebEveryOtherRow_rad);
    EXPECT_EQ(0, d.CreateWebFile_chk + d.CreateCommaDelimitedFile_chk + d.WebUseColor_chk + d.chkEmail);
    EXPECT_FALSE(d.enabled.WebUseColor_chk || d.enabled.WebChangeRowColoring || d.enabled.cmdAdBook);
    d.CreateWebFile_chk = 1;
    d.WebEveryOtherRow_rad = true;
    // Setting fields from code does not apply the rules, so the test calls them itself, as it does
    // with chkEmail_Click further down.
    d.EnableOrDisableWebFields();
    EXPECT_TRUE(d.enabled.WebUseColor_chk);
    // The row colour choices need both the web file and the colour box; so far only the web file
    // is chosen.
    EXPECT_FALSE(d.enabled.WebChangeRowColoring);
    EXPECT_TRUE(d.enabled.WebNumberOfRowsPerColor_txt) << "with or without colour";
    d.WebUseColor_chk = 1;
    d.EnableOrDisableWebFields();
    EXPECT_TRUE(d.enabled.WebChangeRowColoring);
    d.chkEmail = 1;
    d.chkEmail_Click();
    EXPECT_TRUE(d.enabled.cmdAdBook && d.enabled.txtWhoTo && d.enabled.cmdClear);
}

TEST_F(TailorExportDialog, StoredSettingsAreRestored) {
    const std::pair<const char*, const char*> stored[] = {{"Create Web File", "1"},
                                                          {"Create Comma Delimited File", "1"},
                                                          {"Use Color For Web", "1"},
                                                          {"Do Not Color Rows For Web", "False"},
                                                          {"Color Rows by Section Number For Web", "0"},
                                                          {"Color Every Other Row For Web", "-1"},
                                                          {"Output File Name Without Extension", "Opts"},
                                                          {"LastMail", "Ann;Bo;"},
                                                          {"Number Of rows Per Color For Web", "2"}};
    // Mixes the forms a stored yes or no can take: "False" and "0" must load as false and "-1" as
    // true.
    for (const auto& [key, value] : stored) Tools::QMSaveSetting(Tools::kAppName, kSection, key, value);
    // The fixture's dialog was loaded before these settings were saved, so a new one is needed to
    // read them.
    ExportDialog e;
    e.Form_Load();
    EXPECT_EQ(1, e.CreateWebFile_chk);
    EXPECT_EQ(1, e.CreateCommaDelimitedFile_chk);
    EXPECT_EQ(1, e.WebUseColor_chk);
    EXPECT_FALSE(e.WebDoNotColorRows_rad);
    EXPECT_FALSE(e.WebBySelectionNumber_rad);
    EXPECT_TRUE(e.WebEveryOtherRow_rad);
    EXPECT_EQ("Opts", e.txtFileName);
    EXPECT_EQ("Ann;Bo;", e.txtWhoTo);
    EXPECT_EQ("2", e.WebNumberOfRowsPerColor_txt);
    EXPECT_EQ(0, e.chkEmail) << "mail always starts off";
    EXPECT_TRUE(e.enabled.WebNumberOfRowsPerColor_txt);
}

TEST_F(TailorExportDialog, OkRefusesBeforeAnythingIsWritten) {
    // Mail is on without a recipient and no format is chosen. The format message comes first,
    // which fixes the order of the checks; the recipient is asked for only once a format is set.
    d.chkEmail = 1;
    box.Ui().AnswerMessage(win::IDOK, "Please select one or more of the formats: Web, Comma Delimited");
    d.cmdOk_Click();
    d.CreateCommaDelimitedFile_chk = 1;
    box.Ui().AnswerMessage(win::IDOK, "Please select a recipient");
    d.cmdOk_Click();
    // Mail goes off so that the next OK gets past the recipient check and reaches the file name,
    // which is refused for leading out of the folder.
    d.chkEmail = 0;
    d.txtFileName = "..\\x";
    box.Ui().AnswerMessage(win::IDOK, "cannot be used");
    d.cmdOk_Click();
    d.txtFileName = " Opts ";
    d.CreateWebFile_chk = 1;
    Write(std::string(kExports) + "Opts.htm", "old");
    Write(std::string(kExports) + "Opts.txt", "old");
    // Both target files exist, so one message lists both in the plural. Without the web file,
    // below, only the text file is named and the wording turns singular.
    box.Ui().AnswerMessage(win::IDCANCEL,
                           "Opts.htm already exists.\r\nOpts.txt already exists.\r\n\r\nPress OK to "
                           "continue and overwrite the files or Cancel to change the file name.");
    d.cmdOk_Click();
    // The name was trimmed although the export was then cancelled.
    EXPECT_EQ("Opts", d.txtFileName);
    d.CreateWebFile_chk = 0;
    box.Ui().AnswerMessage(win::IDCANCEL,
                           "Opts.txt already exists.\r\n\r\nPress OK to continue and overwrite the file or");
    d.cmdOk_Click();
    // Five attempts were refused but only three moved the focus, which matches the bad name and
    // the two cancelled overwrites, the cases where the file name has to change.
    EXPECT_EQ(3, d.focused);
    EXPECT_FALSE(d.Unloaded());
    EXPECT_EQ("old", Read(std::string(kExports) + "Opts.txt"));
    EXPECT_TRUE(Exists(std::string(kPrint) + Tailoring::kOptionDataFile));
    // The settings are stored only when an export goes through, so a refused one leaves nothing
    // here.
    EXPECT_EQ("", GetSetting(kSection, "Output File Name Without Extension"));
}

TEST_F(TailorExportDialog, CompletedExportMovesMailsAndStores) {
    // Saved before OK because the page made during the export takes its header texts from the job.
    SetJob("Clinic Wing", "Elm", "C-12");
    d.CreateWebFile_chk = 1;
    d.CreateCommaDelimitedFile_chk = 1;
    d.WebUseColor_chk = 1;
    d.WebDoNotColorRows_rad = false;
    d.WebBySelectionNumber_rad = true;
    d.txtFileName = "Opts";
    d.chkEmail = 1;
    d.txtWhoTo = "a@x.test; b@x.test";
    box.Ui().AnswerMessage(win::IDOK, Summary({"Created Web file Opts.htm", "Created Comma Delimited file Opts.txt"}));
    d.cmdOk_Click();
    // The title is plural for two files; the test with a single file expects "File".
    EXPECT_EQ("Created Tailoring Options Files", box.Ui().Prompts().back().title);
    EXPECT_TRUE(d.Unloaded());
    // The comma delimited file is the work file itself under a new name, so its text must be
    // identical.
    EXPECT_EQ(Tailoring::OptionDataText(kTailorExportRows), Read(std::string(kExports) + "Opts.txt"));
    const std::string page = Read(std::string(kExports) + "Opts.htm");
    EXPECT_NE(std::string::npos, page.find(">Clinic Wing<"));
    EXPECT_EQ((std::vector<std::string>{k1, k1, k2, k1}), RowClasses(page));
    // Both files were moved, not copied, and must be gone from the print data folder.
    EXPECT_FALSE(Exists(std::string(kPrint) + Tailoring::kOptionPageFile));
    EXPECT_FALSE(Exists(std::string(kPrint) + Tailoring::kOptionDataFile));
    ASSERT_EQ(1u, mails.size());
    const ExportMail& m = mails[0];
    EXPECT_EQ("QM Tailoring Options", m.sender);
    EXPECT_EQ("a@x.test; b@x.test", m.recipient);
    EXPECT_EQ("Tailoring Options Information", m.subject);
    EXPECT_EQ("", m.message);
    // The mail gets the folder without the trailing backslash that txtLocation carries, and the
    // attachments as bare names.
    EXPECT_EQ("C:\\QM\\Jobs\\J\\Exports", m.folder);
    EXPECT_EQ((std::vector<std::string>{"Opts.htm", "Opts.txt"}), m.attachments);
    EXPECT_EQ("", m.singleFile);
    // The recipient keeps the text as typed, while the addresses are split at the semicolon and
    // trimmed. A missing list turns into an empty one here and fails the comparison.
    EXPECT_EQ((std::vector<std::string>{"a@x.test", "b@x.test"}), m.addresses.value_or(std::vector<std::string>{}));
    // Check boxes are stored as "1" and the radio choices as "True" or "False". The load also
    // takes other forms, as the restore test shows.
    const std::pair<const char*, const char*> stored[] = {{"Create Web File", "1"},
                                                          {"Create Comma Delimited File", "1"},
                                                          {"Use Color For Web", "1"},
                                                          {"Do Not Color Rows For Web", "False"},
                                                          {"Color Rows by Section Number For Web", "True"},
                                                          {"Color Every Other Row For Web", "False"},
                                                          {"Output File Name Without Extension", "Opts"},
                                                          {"LastMail", "a@x.test; b@x.test"},
                                                          {"Number Of rows Per Color For Web", "3"}};
    for (const auto& [key, value] : stored) EXPECT_EQ(value, GetSetting(kSection, key)) << key;
}

TEST_F(TailorExportDialog, RecipientsFromTheBookCountWhileTheBoxHoldsTheirText) {
    d.CreateCommaDelimitedFile_chk = 1;
    d.chkEmail = 1;
    bookAddresses = std::vector<std::string>{"ann@x.test", "bo@x.test"};
    bookNames = std::vector<std::string>{"Ann", "Bo"};
    d.cmdAdBook_Click();
    // The box shows the names, each followed by a semicolon, not the addresses. As long as this
    // text is unchanged the mail uses the addresses from the book.
    EXPECT_EQ("Ann;Bo;", d.txtWhoTo);
    box.Ui().AnswerMessage(win::IDOK, "Created Comma Delimited file");
    d.cmdOk_Click();
    ASSERT_EQ(1u, mails.size());
    EXPECT_EQ((std::vector<std::string>{"ann@x.test", "bo@x.test"}),
              mails[0].addresses.value_or(std::vector<std::string>{}));
    // An edited box is split again; a single typed address is sent as the recipient text.
    const struct {
        const char* typed;
        std::optional<std::vector<std::string>> addresses;
    } rows[] = {{"cy@x.test;", std::vector<std::string>{"cy@x.test", ""}}, {"cy@x.test", std::nullopt}};
    for (const auto& row : rows) {
        // The previous export moved the work file away.
        WriteWorkFile();
        ExportDialog e;
        e.Form_Load();
        e.CreateCommaDelimitedFile_chk = 1;
        e.chkEmail = 1;
        e.cmdAdBook_Click();
        // Overwrites the names the book has just put in the box, so its addresses must no longer
        // be used.
        e.txtWhoTo = row.typed;
        // The file from the first export is still in the Exports folder under the default name, so
        // the overwrite question comes before the closing message.
        box.Ui().AnswerMessage(win::IDOK, "overwrite the file");
        box.Ui().AnswerMessage(win::IDOK, "Created Comma Delimited file");
        e.cmdOk_Click();
        EXPECT_EQ(row.addresses, mails.back().addresses) << row.typed;
        EXPECT_EQ(row.typed, mails.back().recipient);
    }
    // An empty list means the book was closed with nothing chosen, which gets a message.
    bookAddresses = std::vector<std::string>{};
    box.Ui().AnswerMessage(win::IDOK, "You did not select any names.");
    ExportDialog f;
    f.Form_Load();
    f.cmdAdBook_Click();
}

TEST_F(TailorExportDialog, EmptyNameAndTheWorkFileInPlace) {
    d.CreateCommaDelimitedFile_chk = 1;
    d.txtFileName = "";
    // An empty name is accepted and leaves just the extension, so the file is called ".txt".
    box.Ui().AnswerMessage(win::IDOK, Summary({"Created Comma Delimited file .txt"}));
    d.cmdOk_Click();
    EXPECT_EQ(Tailoring::OptionDataText(kTailorExportRows), Read(std::string(kExports) + ".txt"));
    // The print data folder as the output folder under the work file's own name: nothing moves.
    WriteWorkFile();
    ExportDialog e;
    e.Form_Load();
    e.CreateCommaDelimitedFile_chk = 1;
    e.txtFileName = "TailoringOptionData";
    e.txtLocation = kPrint;
    // The target is the work file itself, so the dialog finds it there and asks about overwriting.
    // After OK it must still exist with its content, as source and target are the same.
    box.Ui().AnswerMessage(win::IDOK, "TailoringOptionData.txt already exists.");
    box.Ui().AnswerMessage(win::IDOK, "Created Comma Delimited file TailoringOptionData.txt\r\n");
    e.cmdOk_Click();
    EXPECT_EQ("Created Tailoring Options File", box.Ui().Prompts().back().title);
    EXPECT_EQ(Tailoring::OptionDataText(kTailorExportRows), Read(std::string(kPrint) + Tailoring::kOptionDataFile));
}

TEST_F(TailorExportDialog, StalePageIsRemovedAndNoMailGoesWithoutFiles) {
    // The braces pass an empty list of rows, not the default rows, so the export will make no
    // page.
    WriteWorkFile({});
    Write(std::string(kPrint) + Tailoring::kOptionPageFile, "<html>an earlier export</html>");
    d.CreateWebFile_chk = 1;
    d.chkEmail = 1;
    d.txtWhoTo = "a@x.test";
    // The earlier page was removed and no new one made, so the move finds no file. Had the old
    // page stayed, it would have been exported as if it were current.
    box.Ui().AnswerMessage(win::IDOK, std::string("Trouble copying ") + kPrint + "TailoringOptionData.htm TO " +
                                          kExports + "TailoringOptionData.htm");
    // No "Created" line comes before the folder here, which is why the text starts with the line
    // break. The mail message follows separately.
    box.Ui().AnswerMessage(win::IDOK, "\r\nThe files are in the folder: ");
    box.Ui().AnswerMessage(win::IDOK, "No file was created, so no mail was sent.");
    d.cmdOk_Click();
    EXPECT_TRUE(mails.empty());
    EXPECT_FALSE(Exists(std::string(kPrint) + Tailoring::kOptionPageFile));
    EXPECT_FALSE(Exists(std::string(kExports) + "TailoringOptionData.htm"));
    // A failed move does not keep the dialog open; it closes as after a successful export.
    EXPECT_TRUE(d.Unloaded());
}

// A master has no job files: the page made through the dialog shows the labels with empty values.
TEST_F(TailorExportTest, AMasterShowsTheLabelsWithEmptyValues) {
    // Replaces the job that SetUp made current; TearDown resets the project whatever it is.
    Projects::CurProj() = {.Name = "J", .PType = Projects::kMaster, .path = kJob};
    WriteWorkFile();
    ExportDialog d;
    d.Form_Load();
    d.CreateWebFile_chk = 1;
    box.Ui().AnswerMessage(win::IDOK, "Created Web file TailoringOptionData.htm");
    d.cmdOk_Click();
    const std::string page = Read(std::string(kExports) + "TailoringOptionData.htm");
    for (const char* label : {">TITLE:<", ">JOB NAME:<", ">LOCATION:<", ">CONTRACT NO:<", ">CONTRACTOR:<"})
        EXPECT_NE(std::string::npos, page.find(label)) << label;
    const std::string empty = "<td  class=\"RowHeaderData\" colspan=\"5\">&#160;</td>";
    int emptyValues = 0;
    for (std::size_t at = page.find(empty); at != std::string::npos; at = page.find(empty, at + 1)) ++emptyValues;
    // One empty value for each of the five labels, so even the job name stays blank although the
    // project has a name.
    EXPECT_EQ(5, emptyValues) << page;
    ExpectPageParses(Host(std::string(kExports) + "TailoringOptionData.htm").string());
}

TEST_F(TailorExportDialog, FoldersThatCannotBeWritten) {
    d.CreateCommaDelimitedFile_chk = 1;
    d.txtFileName = "Opts";
    // An output folder that cannot be made stops with the work file in place.
    box.AddDrive('D', {.readOnly = true});
    // Changed after the load, since the load puts the Exports folder of the job here.
    d.txtLocation = "D:\\Out\\";
    box.Ui().AnswerMessage(win::IDOK, "There was an error creating the Exports folder location");
    d.cmdOk_Click();
    // The dialog stays open and the work file stays where it was, so that the second OK below can
    // run on the same data.
    EXPECT_FALSE(d.Unloaded());
    EXPECT_TRUE(Exists(std::string(kPrint) + Tailoring::kOptionDataFile));
    // A folder that exists but refuses the copy: the file stays, the export goes on.
    testkit::Sandbox::WriteHost(box.HostOf("D:\\Out\\keep"), "");
    // The line above created D:\Out through the host, past the sandbox's read-only drive. The
    // folder check now succeeds and only the move fails.
    box.Ui().AnswerMessage(win::IDOK,
                           std::string("Trouble copying ") + kPrint + "TailoringOptionData.txt TO D:\\Out\\Opts.txt");
    box.Ui().AnswerMessage(win::IDOK, "The files are in the folder: D:\\Out\\.");
    d.cmdOk_Click();
    EXPECT_TRUE(d.Unloaded());
    EXPECT_TRUE(Exists(std::string(kPrint) + Tailoring::kOptionDataFile));
    // Unlike a refused export, this one ran to its end, so the settings are stored even though no
    // file arrived.
    EXPECT_EQ("Opts", GetSetting(kSection, "Output File Name Without Extension"));
}

// The tailoring dialog's Export: the work file, then the dialog; a print data folder that
// cannot be written hides it, and the next Export shows it as it was left.
TEST_F(TailorExportTest, UnwritablePrintFolderKeepsTheDialogForTheNextExport) {
    Tailoring::TailorProjectDialog tailor;
    // The rows are set directly; Export needs only them, so the tailoring dialog is not loaded.
    tailor.rows = kTailorExportRows;
    // Queues what is to happen when the form opens; the code runs inside the ExportToWeb_cmd_Click
    // call below.
    box.Ui().AnswerForm("frmExportTailoringOptions", [this](ui::ModalForm& form) {
        // The cast to a reference throws if a different form was opened.
        auto& e = dynamic_cast<Tailoring::ExportTailoringOptionsDialog&>(form);
        EXPECT_TRUE(e.DidExportTailoringOptionsFormLoadOK_G);
        e.CreateCommaDelimitedFile_chk = 1;
        e.txtFileName = "Kept";
        // The drive becomes read-only only now, after the work file was written and the dialog
        // loaded, so the failure falls into OK. It is made writable again before the handler
        // returns, for the next export.
        box.SetDrive('C', {.readOnly = true});
        box.Ui().AnswerMessage(win::IDOK, std::string("Unable to write required files at ") + kPrint +
                                              "\r\nMake sure the program can write to this folder.");
        e.cmdOk_Click();
        box.SetDrive('C', {});
        return 0;
    });
    tailor.ExportToWeb_cmd_Click();
    box.Ui().AnswerForm("frmExportTailoringOptions", [this](ui::ModalForm& form) {
        auto& e = dynamic_cast<Tailoring::ExportTailoringOptionsDialog&>(form);
        // A newly loaded dialog would show the default name here, because the failed export
        // completed nothing.
        EXPECT_EQ("Kept", e.txtFileName) << "not loaded anew";
        EXPECT_EQ(1, e.CreateCommaDelimitedFile_chk);
        box.Ui().AnswerMessage(win::IDOK, "Created Comma Delimited file Kept.txt");
        e.cmdOk_Click();
        return 0;
    });
    tailor.ExportToWeb_cmd_Click();
    EXPECT_EQ(Tailoring::OptionDataText(kTailorExportRows), Read(std::string(kExports) + "Kept.txt"));
    // After the completed export the next one loads the dialog anew, from the settings.
    box.Ui().AnswerForm("frmExportTailoringOptions", [](ui::ModalForm& form) {
        auto& e = dynamic_cast<Tailoring::ExportTailoringOptionsDialog&>(form);
        // The same name as before but from another source: the completed export stored it and this
        // dialog has read it from the settings.
        EXPECT_EQ("Kept", e.txtFileName);
        e.cmdCancel_Click();
        return 0;
    });
    tailor.ExportToWeb_cmd_Click();
}

TEST_F(TailorExportTest, ExportsFolderThatCannotBeMadeShowsNoDialog) {
    // A file already has the folder's name, so the folder cannot be created.
    Write(std::string(kJob) + "\\Exports", "a file in the folder's place");
    Tailoring::TailorProjectDialog tailor;
    tailor.rows = kTailorExportRows;
    box.Ui().AnswerMessage(win::IDOK,
                           "There was an error creating the Exports folder location in which the export "
                           "files were to be copied to.");
    tailor.ExportToWeb_cmd_Click();
    // The work file is written before the dialog is loaded and remains after the failure. No form
    // answer is queued, as the dialog must not open.
    EXPECT_EQ(Tailoring::OptionDataText(kTailorExportRows), Read(std::string(kPrint) + Tailoring::kOptionDataFile));
}

}  // namespace
