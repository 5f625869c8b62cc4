// The web page and the workbook as their readers see them: the page parsed by xmllint, by
// an HTML parser and by a headless browser; the workbook read back by the office suite (as
// csv and as PDF) and from its parts.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <regex>

#include "explorer/reports/tests/report_fixture.h"
#include "platform/fault.h"
#include "platform/paths.h"
#include "platform/zip.h"
#include "testkit/golden.h"

namespace {

using namespace Reports;
using report_test::ReportTest;

class ReportOutputs : public ReportTest {
protected:
    // Three lines, a header cell with characters to escape, the title too.
    void WritePage() {
        // The second field of the first line holds a tag, an ampersand and a quote, so a writer
        // that skips escaping breaks the page's XML. The first fields 01, 01, 02 give the key
        // colouring two groups.
        Write(report_test::kInput, "01,<b>&\",x\r\n01,b,y\r\n02,c,z\r\n");
        clsWebExcel w;
        WebExcel_Specs s = Specs(true, false);
        s.HTM_PageTitle = "Jobs & <Reports>";
        s.HTM_ColorByKeyField = true;
        Define(w, s, 3, {0, CENTER_JUSTIFY, 0});
        // The title spans all three columns of row 2 and carries quotes and an ampersand of its
        // own, apart from those in the data.
        w.AddCellEntry(0, "A2", "C2", STYLE_REPORT_HEADER, "Title \"A&B\"", 0, 0, 0);
        ASSERT_TRUE(w.IsEverythingReadyToGo());
        ASSERT_TRUE(w.CreateTheFiles(0));
    }
    std::string HostPage() const { return Host(report_test::kPage).string(); }
};

TEST_F(ReportOutputs, GoldenPage) {
    WritePage();
    // The page is compared with a stored copy, so a deliberate change to the markup needs the
    // fixture changed with it.
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("explorer/reports/tests/fixtures/three_lines.htm"),
                                       Read(report_test::kPage)));
}

TEST_F(ReportOutputs, PageParsesAsXmlAndHtml) {
    WritePage();
    ExpectPageParses(HostPage());
    const testkit::RunResult cells = CellTexts(HostPage());
    // The parser undoes the escapes, so the cell has to come back as the very characters of the
    // input, not as entities.
    EXPECT_NE(std::string::npos, cells.out.find("'<b>&\"'")) << cells.out << cells.err;
    EXPECT_NE(std::string::npos, cells.out.find("'Title \"A&B\"'")) << cells.out;
}

TEST_F(ReportOutputs, BrowserShowsTheTextsLiterally) {
    WritePage();
    const std::string dom = BrowserDom(HostPage());
    // A browser writing out its DOM escapes the angle brackets and the ampersand in a text but
    // leaves the quote as it is, hence the bare quote at the end of the pattern.
    EXPECT_NE(std::string::npos, dom.find("&lt;b&gt;&amp;\"")) << dom;
    // An unescaped input would have become a real bold element, which the browser would write out
    // as this tag.
    EXPECT_EQ(std::string::npos, dom.find("<b>")) << dom;
    EXPECT_NE(std::string::npos, dom.find("<title>Jobs &amp; &lt;Reports&gt;</title>")) << dom;
}

// A workbook of three lines: D and E keep their text, F reads a number, G carries the date
// format, H is right-aligned with thousands and freezes the panes, I is hidden.
class WorkbookOutput : public ReportTest {
protected:
    // Builds a sheet with its headings in rows 1 to 7 and the data from row 8, so the three
    // default lines land in rows 8 to 10. The specs go in first, then the cells, the input fields
    // and the output fields, and IsEverythingReadyToGo has to pass before the files are made. Each
    // input line has eight fields for columns A to H; tests pass their own lines to try other
    // texts.
    void WriteBook(bool boldLines, const std::string& input =
                                       "1,00123,00123,00123,,1234,,h\r\n"
                                       "1,2,2,2,,5,,h\r\n"
                                       "2,3,3,3,,6,,h\r\n") {
        Write(report_test::kInput, input);
        clsWebExcel w;
        WebExcel_Specs s = Specs(false, true);
        s.XLS_BoldLinesBetweenKeys = boldLines;
        s.XLS_ColorByKeyField = true;
        s.XLS_UseColors = true;
        // Some tests write the workbook twice or over an old file, so overwriting has to be
        // allowed.
        s.XLS_DoNotOverwrite = false;
        s.Minimum_Row_Height_For_Data_Line = 14;
        w.LetWebExcel_Specs(s);
        w.AddCellEntry(0, "A1", "H1", STYLE_REPORT_HEADER, "REPORT", MEDIUM_BOX, 0, 0);
        w.AddCellEntry(0, "A2", "H5", STYLE_ROW_HEADER_DATA, "", 0, 0, 0);
        w.AddCellEntry(0, "B6", "C6", STYLE_COLUMN_GROUP_HEADER, "Group", MEDIUM_BOX, 0, 0);
        const char* headers[] = {"Key", "Text", "Also", "Number", "Date", "Count", "Long", "Hidden"};
        for (int c = 0; c < 8; ++c) {
            const std::string a(1, static_cast<char>('A' + c));
            // Turns the index into a cell address, 0 into A7 and 7 into H7. Column G is narrower
            // than the rest, which makes a long text there wrap over many lines.
            w.AddCellEntry(c == 6 ? 6.0f : 9.0f, a + "7", a + "7", STYLE_COLUMN_HEADER, headers[c], THIN_BOX, 0, 0);
            // Field numbers count from 1. Column A alone is a key, so a change in it is what
            // starts a new group.
            w.AddInputField(static_cast<std::int16_t>(c + 1),
                            {static_cast<std::int16_t>(c + 1), "F", c == 0 ? KEY : NO_KEY});
        }
        // In column order: B and C stay text, D may become a number, E is a date, F is
        // right-aligned with thousands separators and freezes the panes, and H is hidden. A and G
        // have no flags.
        const std::int32_t flags[] = {0,
                                      DO_NOT_TREAT_AS_NUMBER,
                                      DO_NOT_TREAT_AS_NUMBER,
                                      0,
                                      DATE_MM_DD_YY,
                                      RIGHT_JUSTIFY | NUMBER_COMMAS_YES_DECIMALS_NO | FREEZE_PANES_HERE,
                                      0,
                                      HIDE_COLUMN};
        for (int c = 0; c < 8; ++c)
            w.AddOutputField(static_cast<std::int16_t>(c + 1), {static_cast<std::int16_t>(c + 1), OUTPUT_INPUT_FIELD,
                                                                flags[c], static_cast<std::int16_t>(c + 1)});
        ASSERT_TRUE(w.IsEverythingReadyToGo());
        ASSERT_TRUE(w.CreateTheFiles(0));
    }
    std::string Part(const std::string& name) {
        const std::string bytes = Read(report_test::kBook);
        // A member that is not in the package reads as an empty text, which callers can test for.
        return win::zip::ReadMember(bytes, name).value_or("");
    }
};

TEST_F(WorkbookOutput, OfficeSuiteReadsTheValues) {
    WriteBook(false);
    const std::string csv = testkit::Sandbox::ReadHost(Convert(report_test::kBook, "csv"));
    // B, C and D were all given 00123. The two flagged as text keep their zeros, while D was
    // stored as a number and comes back as 123.
    EXPECT_NE(std::string::npos, csv.find("1,00123,00123,123,,1234,,h")) << csv;
    EXPECT_NE(std::string::npos, csv.find("REPORT")) << csv;
}

// Texts as the office suite reads them back: blanks at their start, a Windows-1252 letter,
// and what reads as the file format's own escape.
TEST_F(WorkbookOutput, OfficeSuiteReadsTextsAsWritten) {
    // A spreadsheet reader takes _x0041_ in a stored text for the letter A, so unless the writer
    // escapes it the third field would come back as xA and the accented letter.
    WriteBook(false, "1, lead,x_x0041_\xE9,5,,1,,h\r\n");
    const std::string csv = testkit::Sandbox::ReadHost(Convert(report_test::kBook, "csv"));
    // The office suite writes its text file in Windows-1252.
    EXPECT_NE(std::string::npos, csv.find("1, lead,x_x0041_\xE9,5,,1,,h")) << csv;
}

TEST_F(WorkbookOutput, Parts) {
    WriteBook(true);
    const std::string sheet = Part("xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(std::string::npos, sheet.find("<f>")) << "no formula";
    EXPECT_NE(std::string::npos, sheet.find("<mergeCell ref=\"A1:H1\"/>")) << sheet;
    EXPECT_NE(std::string::npos, sheet.find("<mergeCell ref=\"B6:C6\"/>")) << sheet;
    // The freeze flag is on column F and the data starts in row 8, so the scrolling part begins at
    // F8.
    EXPECT_NE(std::string::npos, sheet.find("topLeftCell=\"F8\"")) << sheet;
    EXPECT_NE(std::string::npos, sheet.find("state=\"frozen\"")) << sheet;
    // The hidden column was flagged last: its first data cell is the active one.
    EXPECT_NE(std::string::npos, sheet.find("activeCell=\"H8\"")) << sheet;
    EXPECT_TRUE(std::regex_search(sheet, std::regex("<col min=\"8\" max=\"8\"[^>]*hidden=\"1\""))) << sheet;
    // The height 14 is the least row height given in the specs; row 8 has no text that needs more.
    EXPECT_TRUE(std::regex_search(sheet, std::regex("<row r=\"8\"[^>]*ht=\"14\"[^>]*customHeight=\"1\""))) << sheet;
    EXPECT_NE(std::string::npos, sheet.find("orientation=\"landscape\"")) << sheet;
    const std::string styles = Part("xl/styles.xml");
    EXPECT_NE(std::string::npos, styles.find("formatCode=\"m/d/yy;@\"")) << styles;
    EXPECT_NE(std::string::npos, styles.find("_(* #,##0_)")) << styles;
    EXPECT_NE(std::string::npos, styles.find("<left style=\"medium\">")) << styles;
    const std::string book = Part("xl/workbook.xml");
    EXPECT_NE(std::string::npos, book.find("_xlnm.Print_Titles")) << book;
    // Rows 1 to 7, the headings above the data, are repeated on each printed page.
    EXPECT_NE(std::string::npos, book.find("$1:$7")) << book;
}

// The style of a sheet cell's edge ("thin", "medium" or "" for none), read from the parts.
std::string EdgeOf(const std::string& sheet, const std::string& styles, const std::string& cell, const char* edge) {
    // Follows the indexes of the file format: the cell's s attribute picks an entry of cellXfs by
    // position from 0, and that entry's borderId picks one of the borders in the same way. A cell
    // that is not in the sheet reads as index 0, so it shows the default format's edge.
    pugi::xml_document s, st;
    s.load_string(sheet.c_str());
    st.load_string(styles.c_str());
    const pugi::xml_node c = s.select_node(("//c[@r='" + cell + "']").c_str()).node();
    const int xf = c.attribute("s").as_int();
    int i = 0;
    pugi::xml_node format;
    for (pugi::xml_node n : st.child("styleSheet").child("cellXfs").children("xf"))
        if (i++ == xf) format = n;
    const int borderId = format.attribute("borderId").as_int();
    i = 0;
    for (pugi::xml_node b : st.child("styleSheet").child("borders").children("border"))
        if (i++ == borderId) return b.child(edge).attribute("style").as_string();
    // No border stands at that position. The question mark keeps this apart from the empty text of
    // an edge without a line.
    return "?";
}

TEST_F(WorkbookOutput, GroupBoxesFollowTheKeys) {
    WriteBook(true);
    const std::string sheet = Part("xl/worksheets/sheet1.xml");
    const std::string styles = Part("xl/styles.xml");
    // KEY 1 1 2: rows 8-9 and 10-10 are boxed, with thin lines inside.
    EXPECT_EQ("medium", EdgeOf(sheet, styles, "A8", "top"));
    // Rows 8 and 9 share key 1, so the line between them stays thin and the medium one comes below
    // row 9, where the key changes to 2.
    EXPECT_EQ("thin", EdgeOf(sheet, styles, "A8", "bottom"));
    EXPECT_EQ("medium", EdgeOf(sheet, styles, "A9", "bottom"));
    EXPECT_EQ("medium", EdgeOf(sheet, styles, "A10", "top"));
    // The box runs around the whole group, not around each cell: A10 has a thin right edge, and
    // the medium one is at H10, the last column.
    EXPECT_EQ("thin", EdgeOf(sheet, styles, "A10", "right"));
    EXPECT_EQ("medium", EdgeOf(sheet, styles, "H10", "right"));
    WriteBook(false);
    EXPECT_EQ("thin", EdgeOf(Part("xl/worksheets/sheet1.xml"), Part("xl/styles.xml"), "A9", "bottom"))
        << "without group boxes the data area has thin lines inside";
}

TEST_F(WorkbookOutput, PrintsLandscapeLetterWithPageNumbers) {
    WriteBook(false);
    const std::filesystem::path pdf = Convert(report_test::kBook, "pdf");
    const testkit::RunResult info = Reader("/usr/bin/pdfinfo", {pdf.string()});
    // The sizes are in points, 72 to the inch: 11 by 8.5 inches give 792 by 612, wider than high.
    EXPECT_NE(std::string::npos, info.out.find("792 x 612")) << info.out;
    const testkit::RunResult text = Reader("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"});
    EXPECT_NE(std::string::npos, text.out.find("Page 1 of")) << text.out;
}

TEST_F(WorkbookOutput, TallRowIsMeasuredUpToTheTallestRow) {
    std::string long_text(400, 'w');
    // A blank at index 5, 11, 17 and so on cuts the text into words of five letters, so it can
    // wrap in the narrow column G.
    for (std::size_t i = 5; i < long_text.size(); i += 6) long_text[i] = ' ';
    WriteBook(false, "1,a,a,1,,1," + long_text + ",h\r\n");
    const std::string sheet = Part("xl/worksheets/sheet1.xml");
    const std::size_t row = sheet.find("<row r=\"8\"");
    ASSERT_NE(std::string::npos, row) << sheet;
    // Cuts out the opening tag of row 8 alone, so that another row's height cannot satisfy the
    // check.
    const std::string tag = sheet.substr(row, sheet.find('>', row) - row);
    EXPECT_NE(std::string::npos, tag.find("ht=\"409.5\"")) << tag << ": the tallest row a worksheet holds";
}

TEST_F(WorkbookOutput, OldWorkbookReplacedReadOnlyDriveRefuses) {
    Write(report_test::kBook, "old");
    WriteBook(false);
    EXPECT_EQ("PK", Read(report_test::kBook).substr(0, 2));
    box.AddDrive('R', {.readOnly = true});
    MakeFolder("R:\\out");
    Write("C:\\R\\in2.txt", "1\r\n");
    clsWebExcel w;
    WebExcel_Specs s = Specs(false, true);
    s.InputFileName = "C:\\R\\in2.txt";
    s.XLS_FileName = "R:\\out\\b.xlsx";
    Define(w, s, 1);
    // Validation still passes with the target on a read-only drive; the refusal comes when the
    // workbook is saved.
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    box.Ui().AnswerMessage(win::IDOK, "Problem saving Excel file to disk!  ");
    EXPECT_FALSE(w.CreateTheFiles(0));
    EXPECT_FALSE(Exists("R:\\out\\b.xlsx"));
}

// A write that fails as the new file is put in place leaves the old page and workbook whole.
TEST_F(ReportOutputs, FailedRenameKeepsTheOldFiles) {
    Write(report_test::kPage, "old page");
    Write(report_test::kBook, "old book");
    Write(report_test::kInput, "a\r\n");
    clsWebExcel w;
    WebExcel_Specs s = Specs(true, false);
    s.HTM_DoNotOverwrite = false;
    Define(w, s, 1);
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    // The reply is queued before the call that shows the message. The page reports the failure by
    // an error number, the workbook further down by a message of its own.
    box.Ui().AnswerMessage(win::IDOK, "ERROR: 75 - ");
    win::fault::Arm("atomic.rename");
    EXPECT_FALSE(w.CreateTheFiles(0));
    EXPECT_EQ("old page", Read(report_test::kPage));
    clsWebExcel b;
    WebExcel_Specs bs = Specs(false, true);
    bs.XLS_DoNotOverwrite = false;
    Define(b, bs, 1);
    ASSERT_TRUE(b.IsEverythingReadyToGo());
    box.Ui().AnswerMessage(win::IDOK, "Problem saving Excel file to disk!  ");
    // The fault is armed afresh for the workbook's run, and Clear at the end keeps it from
    // reaching later tests.
    win::fault::Arm("atomic.rename");
    EXPECT_FALSE(b.CreateTheFiles(0));
    EXPECT_EQ("old book", Read(report_test::kBook));
    win::fault::Clear();
}

}  // namespace
