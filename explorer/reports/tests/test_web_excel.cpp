// The report writer's definitions, validation, input splitting, row colouring and web page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "explorer/reports/clsWebExcel.h"
#include "explorer/reports/tests/report_fixture.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "testkit/row_name.h"

namespace {

using namespace Reports;
using report_test::ReportTest;

// One cell address and the row and column it should give; a part that cannot be read is expected
// as 0.
struct AddressCase {
    const char* name;
    const char* address;
    std::int16_t row, col;
};

// Both numbers of an address are checked in one test, so a case shows how a bad part leaves the
// other part unaffected.
class CellAddress : public ::testing::TestWithParam<AddressCase> {};

// The row and the column are read by separate calls on the same text. Neither call has an error
// result, so 0 is the value a caller must test for.
TEST_P(CellAddress, RowAndColumn) {
    EXPECT_EQ(GetParam().row, GetRowNumber(GetParam().address));
    EXPECT_EQ(GetParam().col, GetColNumber(GetParam().address));
}

// AB3 gives column 28 because A counts 1 * 26 and B adds 2. ABC1 still gives row 1 but column 0,
// as three letters are not accepted, and A alone gives column 1 with row 0. The AB12 case shows
// that outer blanks and lower case do not matter.
INSTANTIATE_TEST_SUITE_P(Cases, CellAddress,
                         ::testing::Values(AddressCase{"A1", "A1", 1, 1}, AddressCase{"Z9", "Z9", 9, 26},
                                           AddressCase{"AB3", "AB3", 3, 28}, AddressCase{"ABC1", "ABC1", 1, 0},
                                           AddressCase{"AB12", " ab12 ", 12, 28}, AddressCase{"A", "A", 0, 1}),
                         testkit::RowName());

// A key is the number in three digits followed by the text padded with zeros to five places, so 7
// and "3" give 007 + 00003. Text that is already longer stays whole: cutting "123456" to its last
// five characters would make it collide with "23456", which the last check rules out.
TEST(LookupKeys, PaddedNotCut) {
    EXPECT_EQ("00700003", LookupKey(7, "3"));
    EXPECT_EQ(LookupKey(7, "1"), LookupKey(7, "01"));
    EXPECT_EQ("007123456", LookupKey(7, "123456"));
    EXPECT_NE(LookupKey(7, "23456"), LookupKey(7, "123456"));
}

// An input line with the fields it should split into. The size of the expected list is also the
// field count handed to the splitter, so empty strings at its end stand for fields the line did
// not supply.
struct WebExcelSplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> fields;
    bool overflow;
};

class InputSplit : public ::testing::TestWithParam<WebExcelSplitCase> {};

// The overflow flag starts false and is compared in each case, so a line that fits must leave it
// false as well as give the right fields.
TEST_P(InputSplit, Fields) {
    bool overflow = false;
    EXPECT_EQ(GetParam().fields, SplitInputLine(GetParam().line, GetParam().fields.size(), overflow));
    EXPECT_EQ(GetParam().overflow, overflow);
}

// Blanks around an unquoted value stay, as in " B ", and a comma inside quotes does not split. A
// quoted last field keeps its quotes when it is plain, yet loses them when it holds doubled
// quotes. The blank between a closing quote and the next comma counts as an empty field of its
// own, so three fields come out of "C" ,D. With room for two fields, A,B,C keeps A and B and
// raises the overflow flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputSplit,
    ::testing::Values(WebExcelSplitCase{"FiveFields", "A, B ,,\"C,D\",E", {"A", " B ", "", "C,D", "E"}, false},
                      WebExcelSplitCase{"QuotedLastFieldKeepsQuotes", "A,\"B\"", {"A", "\"B\""}, false},
                      WebExcelSplitCase{"BlankAfterClosingQuote", "\"C\" ,D", {"C", "", "D"}, false},
                      WebExcelSplitCase{"FewerFields", "A,B", {"A", "B", "", ""}, false},
                      WebExcelSplitCase{"TrailingComma", "A,B,", {"A", "B", ""}, false},
                      WebExcelSplitCase{"DoubledQuote", "\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}, false},
                      WebExcelSplitCase{"Unterminated", "\"open,x", {"open,x", ""}, false},
                      WebExcelSplitCase{"TooMany", "A,B,C", {"A", "B"}, true}),
    testkit::RowName());

// The validation's messages, the first failing check winning.
struct CheckCase {
    const char* name;
    // Applied to specs that are otherwise complete, so the one thing it spoils is what the
    // validation must find.
    std::function<void(WebExcel_Specs&)> change;
    // Compared as a whole with the prompt, so the wording here must match the writer's text to the
    // letter, odd grammar and double blanks included.
    std::string message;
};

class Validation : public ReportTest, public ::testing::WithParamInterface<CheckCase> {};

// The input file is written first, since a missing one is itself a failure. The answer is queued
// before the call because the validation shows a message box and needs a reply to it. Prompt(0) is
// the first box shown, so a different check firing earlier would give another text and fail the
// case.
TEST_P(Validation, FirstFailureWins) {
    Write(report_test::kInput, "a\r\n");
    clsWebExcel w;
    WebExcel_Specs specs = Specs(true, true);
    GetParam().change(specs);
    Define(w, specs, 2);
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_FALSE(w.IsEverythingReadyToGo());
    EXPECT_EQ(GetParam().message, Prompt(0));
}

// The first case empties the whole specs and still expects the message about the output choice,
// which fixes that check as the first. The numeric cases sit just outside their limits where they
// can: font size 4 against 5, row height 9.5 against 10, and 11 and 0 rows per colour against the
// range 1 to 10. The folder messages show the folder in lower case although the spec has C:\none.
INSTANTIATE_TEST_SUITE_P(
    Cases, Validation,
    ::testing::Values(
        CheckCase{"NoOutputEvenWhenAllElseMissing", [](WebExcel_Specs& s) { s = WebExcel_Specs{}; },
                  "PROGRAMMER ERROR:  You must choose to create an Excel and/or Web file."},
        CheckCase{"NoTitle", [](WebExcel_Specs& s) { s.HTM_PageTitle = "  "; },
                  "PROGRAMMER ERROR:  Web export has been selected and a page title been not title specified."},
        CheckCase{"NoTab", [](WebExcel_Specs& s) { s.XLS_WorksheetTabName.clear(); },
                  "PROGRAMMER ERROR:  Excel export has been selected and worksheet tab name has been not been "
                  "specified."},
        CheckCase{"NoMessageEvenWithoutProgress",
                  [](WebExcel_Specs& s) {
                      // The message is required even when no progress bar is wanted, so both are
                      // changed here to show that the switch does not excuse the empty text.
                      s.ProgressBarMessage.clear();
                      s.ShowProgressBar = false;
                  },
                  "PROGRAMMER ERROR:  Progress bar message has been not been specified."},
        CheckCase{"NoInput", [](WebExcel_Specs& s) { s.InputFileName = "C:\\R\\none.txt"; },
                  "File C:\\R\\none.txt does not exist!  Cannot read input file."},
        CheckCase{"PageExists", [](WebExcel_Specs& s) { s.HTM_FileName = report_test::kInput; },
                  "File C:\\R\\in.txt already exists.  Please rename of delete the file or select a different "
                  "file name."},
        CheckCase{"BookExists", [](WebExcel_Specs& s) { s.XLS_FileName = report_test::kInput; },
                  "File C:\\R\\in.txt already exists.  Please rename of delete the file or select a different "
                  "file name."},
        CheckCase{"PageFolder", [](WebExcel_Specs& s) { s.HTM_FileName = "C:\\none\\p.htm"; },
                  "Web export Folder  c:\\none\\ does not exist."},
        CheckCase{"BookFolder", [](WebExcel_Specs& s) { s.XLS_FileName = "C:\\none\\p.xlsx"; },
                  "Excel export Folder  c:\\none\\ does not exist."},
        CheckCase{"WebFont", [](WebExcel_Specs& s) { s.HTM_BaseFontNameForReport = ""; },
                  "HTM_BaseFontNameForReport for web export not specified."},
        CheckCase{"BookFont", [](WebExcel_Specs& s) { s.XLS_BaseFontNameForReport = " "; },
                  "XLS_BaseFontNameForReport for Excel export not specified."},
        CheckCase{"WebFontSize", [](WebExcel_Specs& s) { s.HTM_BaseFontSizeForReport = 4; },
                  "HTM_BaseFontSizeForReport for web export must not be less than 5."},
        CheckCase{"BookFontSize", [](WebExcel_Specs& s) { s.XLS_BaseFontSizeForReport = 0; },
                  "XLS_BaseFontSizeForReport for Excel export must not be less than 5."},
        CheckCase{"RowHeight", [](WebExcel_Specs& s) { s.Minimum_Row_Height_For_Data_Line = 9.5f; },
                  "Minimum_Row_Height_For_Data_Line for Excel export must not be less than 10."},
        CheckCase{"BookRowsPerColor", [](WebExcel_Specs& s) { s.XLS_NumberOfRowsPerColor = 11; },
                  "Number of rows per color for Excel export must be between 1 and 10."},
        CheckCase{"WebRowsPerColor", [](WebExcel_Specs& s) { s.HTM_NumberOfRowsPerColor = 0; },
                  "Number of rows per color for web export must be between 1 and 10."}),
    testkit::RowName());

// The tab name, the workbook folder and the workbook font size would each fail with Excel output
// on; here they must be passed over. The old page is already on disk, and it is let through only
// because HTM_DoNotOverwrite is turned off.
TEST_F(ReportTest, WebOnlyIgnoresTheWorkbookFields) {
    Write(report_test::kInput, "a\r\n");
    Write(report_test::kPage, "old");
    clsWebExcel w;
    WebExcel_Specs s = Specs(true, false);
    s.XLS_WorksheetTabName.clear();
    s.XLS_FileName = "C:\\none\\b.xlsx";
    s.XLS_BaseFontSizeForReport = 0;
    s.HTM_DoNotOverwrite = false;
    Define(w, s, 1);
    EXPECT_TRUE(w.IsEverythingReadyToGo());
}

// One writer is carried through several validations, each time with one more problem mended, so
// the steps depend on their order. Prompt(0), Prompt(1) and Prompt(2) follow the boxes in the
// order they were shown.
TEST_F(ReportTest, HeaderCellChecks) {
    Write(report_test::kInput, "a\r\n");
    clsWebExcel w;
    w.LetWebExcel_Specs(Specs(true, false));
    w.AddCellEntry(0, "A1", "A1", 12, "x", 0, 0, 0);
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_FALSE(w.IsEverythingReadyToGo());
    EXPECT_EQ(
        "PROGRAMMER ERROR:  You have specified a style number (12) that does not exist for a cell entry "
        "A1:A1 = x",
        Prompt(0));
    // Adding style 12 removes the first complaint and also fills the numbers below it: style 10
    // can then be read but has an empty name, and the count becomes 12. The next validation
    // therefore gets as far as the missing column header.
    w.AddStyle(12, w.GetStyle(1));
    EXPECT_EQ("", w.GetStyle(10).StyleName);
    EXPECT_EQ(12, w.Defined().StyleCount());
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_FALSE(w.IsEverythingReadyToGo());
    EXPECT_EQ("PROGRAMMER ERROR:  You must provide at least one column header (STYLE = STYLE_COLUMN_HEADER", Prompt(1));
    // Two header entries on the same row are allowed and are taken together. From B7 to U7 the
    // columns run from 2 to 21, and the data starts one row below the headers, at 8.
    w.AddCellEntry(5, "B7", "C7", STYLE_COLUMN_HEADER, "", 0, 0, 0);
    w.AddCellEntry(5, "D7", "U7", STYLE_COLUMN_HEADER, "", 0, 0, 0);
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    EXPECT_EQ(8, w.Defined().firstDataRow);
    EXPECT_EQ(2, w.Defined().firstColumn);
    EXPECT_EQ(21, w.Defined().lastColumn);
    // A header on row 8 makes a second header row, which is refused although the definition passed
    // a moment ago.
    w.AddCellEntry(5, "A8", "A8", STYLE_COLUMN_HEADER, "", 0, 0, 0);
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_FALSE(w.IsEverythingReadyToGo());
    EXPECT_EQ("PROGRAMMER ERROR:  You may only use one row to display column headers (STYLE = STYLE_COLUMN_HEADER",
              Prompt(2));
    // A number past the last style raises an error, unlike the gap at 10, which gives back an
    // empty style.
    EXPECT_THROW(w.GetStyle(13), vb::Error);
}

// The colours are read only after the validation has passed, and styles 1 to 9 are the ones
// present without any AddStyle call. The page shade is FE FE FF, a hair off full white, while the
// workbook value is the decimal 256 * 256 * 256 - 1 = 16777215.
TEST_F(ReportTest, DefaultColoursAreWhiteAfterValidation) {
    Write(report_test::kInput, "a\r\n");
    clsWebExcel w;
    Define(w, Specs(true, true), 1);
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    for (std::int16_t s = 1; s <= 9; ++s) {
        EXPECT_EQ("#FEFEFF", w.GetStyle(s).HTM_BackgroundColor) << s;
        EXPECT_EQ("16777215", w.GetStyle(s).XLS_Color) << s;
    }
}

// No definition is given at all, so the message can come only from the order of calls. The refusal
// is a false return with a box, not an error.
TEST_F(ReportTest, CreateTheFilesNeedsTheValidation) {
    clsWebExcel w;
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_FALSE(w.CreateTheFiles(0));
    EXPECT_EQ(
        "PROGRAMMER ERROR:  You must first call the IsEverythingReadyToGo() function before calling the "
        "CreateTheFiles function",
        Prompt(0));
}

// An empty input file passes the validation because it exists. The run then counts as a success,
// yet neither file is made and no progress window opens, even with ShowProgressBar set.
TEST_F(ReportTest, EmptyInputWritesNothing) {
    Write(report_test::kInput, "");
    clsWebExcel w;
    WebExcel_Specs s = Specs(true, true);
    s.ShowProgressBar = true;
    Define(w, s, 1);
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    EXPECT_TRUE(w.CreateTheFiles(0));
    EXPECT_FALSE(Exists(report_test::kPage));
    EXPECT_FALSE(Exists(report_test::kBook));
    EXPECT_TRUE(box.Ui().Progresses().empty());
}

// A colouring setting, the input rows, and the row class expected for each of them in order.
struct ColourCase {
    const char* name;
    std::function<void(WebExcel_Specs&)> set;
    std::string input;
    std::vector<std::string> classes;
};

// The page is read back and its row classes compared as one list, so a missing or extra row fails
// a case just as a wrong colour does.
class RowColours : public ReportTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(RowColours, Styles) {
    Write(report_test::kInput, GetParam().input);
    clsWebExcel w;
    WebExcel_Specs s = Specs(true, false);
    GetParam().set(s);
    // Two input fields are defined, which gives the key and the sub-key that the colouring cases
    // vary.
    Define(w, s, 2, {}, true);
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    ASSERT_TRUE(w.CreateTheFiles(0));
    EXPECT_EQ(GetParam().classes, RowClasses(Read(report_test::kPage)));
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The rows of a second report of the same definition are coloured from its own first key,
// as a fresh writer colours them.
TEST_F(ReportTest, SecondReportStartsAfresh) {
    clsWebExcel w;
    WebExcel_Specs s = Specs(true, false);
    s.HTM_ColorByKeyField = true;
    Define(w, s, 2);
    Write(report_test::kInput, Lines({"01,a", "02,a"}));
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    ASSERT_TRUE(w.CreateTheFiles(0));
    Write(report_test::kInput, Lines({"02,a", "03,a"}));
    ASSERT_TRUE(w.CreateTheFiles(0));
    EXPECT_EQ((std::vector<std::string>{"DataRow_1_A", "DataRow_2_A"}), RowClasses(Read(report_test::kPage)));
}

// Joins the pattern to itself the given number of times; zero times gives an empty list.
std::vector<std::string> Repeat(const std::vector<std::string>& pattern, std::size_t times) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

// The number in a class name changes with the key or the row block, and the letter changes with
// the sub-key inside one key.
const std::string k1 = "DataRow_1_A", k2 = "DataRow_1_B", k3 = "DataRow_2_A", k4 = "DataRow_2_B";

// In BySubKey the step from 01,a to 02,b changes the key, so the row goes to colour 2 and starts
// at A although the sub-key changed as well. The next row, 02,a, changes the sub-key alone and
// moves to 2_B, and 03,a returns to 1_A. With ten rows per colour, 25 rows fall into blocks of 10,
// 10 and 5, the last back in the first colour.
INSTANTIATE_TEST_SUITE_P(Cases, RowColours,
                         ::testing::Values(ColourCase{"ByKey",
                                                      [](WebExcel_Specs& s) { s.HTM_ColorByKeyField = true; },
                                                      Lines({"01,a", "01,a", "02,a", "02,a", "02,a", "03,a"}),
                                                      {k1, k1, k3, k3, k3, k1}},
                                           ColourCase{"BySubKey",
                                                      [](WebExcel_Specs& s) { s.HTM_ColorByKeyField = true; },
                                                      Lines({"01,a", "01,a", "02,b", "02,a", "02,a", "03,a"}),
                                                      {k1, k1, k3, k4, k4, k1}},
                                           ColourCase{"EveryRow",
                                                      [](WebExcel_Specs& s) {
                                                          s.HTM_ColorEveryNRows = true;
                                                          s.HTM_NumberOfRowsPerColor = 1;
                                                      },
                                                      Lines({"1", "2", "3", "4"}),
                                                      {k1, k3, k1, k3}},
                                           ColourCase{"EveryTenRows",
                                                      [](WebExcel_Specs& s) {
                                                          s.HTM_ColorEveryNRows = true;
                                                          s.HTM_NumberOfRowsPerColor = 10;
                                                      },
                                                      Lines(std::vector<std::string>(25, "x")),
                                                      [] {
                                                          std::vector<std::string> v(10, k1);
                                                          v.insert(v.end(), 10, k3);
                                                          v.insert(v.end(), 5, k1);
                                                          return v;
                                                      }()},
                                           ColourCase{"NoColouring", [](WebExcel_Specs&) {}, Lines({"1", "2", "3"}),
                                                      Repeat({k1}, 3)}),
                         testkit::RowName());

// Header widths 5 and 10 become 41 and 83 on the page, and the table width is their sum, 124. With
// percentages, each column gets its share of the total: 1 of 3 is 33.33 percent and 2 of 3 is
// 66.67.
TEST_F(ReportTest, FixedWidthsAndPercentages) {
    Write(report_test::kInput, "a,b\r\n");
    clsWebExcel w;
    Define(w, Specs(true, false), 0);
    w.AddCellEntry(5, "A1", "A1", STYLE_COLUMN_HEADER, "", 0, 0, 0);
    w.AddCellEntry(10, "B1", "B1", STYLE_COLUMN_HEADER, "", 0, 0, 0);
    w.AddInputField(1, {1, "a", KEY});
    w.AddInputField(2, {2, "b", NO_KEY});
    w.AddOutputField(1, {1, OUTPUT_INPUT_FIELD, 0, 1});
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    ASSERT_TRUE(w.CreateTheFiles(0));
    const std::string page = Read(report_test::kPage);
    EXPECT_NE(std::string::npos, page.find("width=\"124\">")) << page;
    EXPECT_NE(std::string::npos, page.find("<col width=\"41\"/>\r\n<col width=\"83\"/>"));
    clsWebExcel p;
    WebExcel_Specs s = Specs(true, false);
    s.HTM_UsePercentageWidths = true;
    // The first writer has already left a page under the same name, so the second validation would
    // refuse it without this.
    s.HTM_DoNotOverwrite = false;
    Define(p, s, 0);
    p.AddCellEntry(1, "A1", "A1", STYLE_COLUMN_HEADER, "", 0, 0, 0);
    p.AddCellEntry(2, "B1", "B1", STYLE_COLUMN_HEADER, "", 0, 0, 0);
    p.AddInputField(2, {2, "b", KEY});
    p.AddOutputField(1, {1, OUTPUT_INPUT_FIELD, 0, 2});
    ASSERT_TRUE(p.IsEverythingReadyToGo());
    ASSERT_TRUE(p.CreateTheFiles(0));
    const std::string percent = Read(report_test::kPage);
    EXPECT_NE(std::string::npos, percent.find("width=\"100%\" > ")) << percent;
    // A pattern is used because the number of digits printed after the first four is not fixed by
    // the test.
    EXPECT_TRUE(std::regex_search(percent,
                                  std::regex("<col width=\"33\\.3333[0-9]*%\"/>\r\n<col width=\"66\\.6666[0-9]*%\"/>")))
        << percent;
}

// The row count at the end shows that cutting the page into pieces loses no row and repeats none.
TEST_F(ReportTest, PageBufferIsWrittenInPieces) {
    // Each data row is one buffer text; a flush adds an empty line after the piece.
    std::string input;
    for (int i = 0; i < 400; ++i) input += "key" + std::to_string(i) + ",value\r\n";
    Write(report_test::kInput, input);
    clsWebExcel w;
    Define(w, Specs(true, false), 2);
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    ASSERT_TRUE(w.CreateTheFiles(0));
    const std::string page = Read(report_test::kPage);
    std::size_t pieces = 0;
    // The search goes on four characters further, past the whole match, so one empty line is not
    // counted twice.
    for (std::size_t at = page.find("\r\n\r\n"); at != std::string::npos; at = page.find("\r\n\r\n", at + 4)) ++pieces;
    // The html and body lines, the pieces past 5000 characters and the last one.
    EXPECT_GT(pieces, 5u);
    EXPECT_EQ(400u, RowClasses(page).size());
}

// Each value is written with a blank on either side, so " lead" shows two blanks before the word
// and its own leading one survives. A value of blanks alone becomes a non-breaking space, which
// keeps the cell from being empty.
TEST_F(ReportTest, LeadingAndBlankValues) {
    Write(report_test::kInput, "k,\" lead\",   ,z\r\n");
    clsWebExcel w;
    Define(w, Specs(true, false), 4, {0, 0, RIGHT_JUSTIFY});
    ASSERT_TRUE(w.IsEverythingReadyToGo());
    ASSERT_TRUE(w.CreateTheFiles(0));
    const std::string page = Read(report_test::kPage);
    EXPECT_NE(std::string::npos, page.find("<td>  lead </td>\r\n<td> &#160; </td>")) << page;
}

// The first line has three fields for a definition of two. OK goes on with the report, and both
// rows reach the page, so the long row is shortened rather than dropped. The second line has one
// field and raises no message. Cancel makes CreateTheFiles return false and leaves no page.
TEST_F(ReportTest, TooManyFieldsOkGoesOnCancelEnds) {
    Write(report_test::kInput, "a,b,c\r\nd\r\n");
    box.Ui().AnswerMessage(win::IDOK, "There was a problem parsing input row.");
    clsWebExcel ok;
    Define(ok, Specs(true, false), 2);
    ASSERT_TRUE(ok.IsEverythingReadyToGo());
    EXPECT_TRUE(ok.CreateTheFiles(0));
    EXPECT_EQ(2u, RowClasses(Read(report_test::kPage)).size());
    box.Ui().AnswerMessage(win::IDCANCEL, "Cancel to quit program.");
    clsWebExcel cancel;
    WebExcel_Specs s = Specs(true, false);
    // A name of its own keeps the finished page of the first writer out of the way of the
    // validation and of the check for a leftover file.
    s.HTM_FileName = "C:\\R\\cancel.htm";
    Define(cancel, s, 2);
    ASSERT_TRUE(cancel.IsEverythingReadyToGo());
    EXPECT_FALSE(cancel.CreateTheFiles(0));
    EXPECT_FALSE(Exists("C:\\R\\cancel.htm"));
    // The cancelled page's work file goes when the run ends, though its writer lives on.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Host("C:\\R")))
        names.push_back(entry.path().filename().string());
    // The order in which a directory is listed is not defined, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"in.txt", "out.htm"}), names);
}

}  // namespace
