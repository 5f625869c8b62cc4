// The workbook as written to its file: rows in order with their heights, texts and numbers
// in their cells, merged ranges (one reaching below the last row written), the texts that
// markup cannot hold as they are, and the names no worksheet may have.
#include "platform/workbook.h"

#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "platform/zip.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/workbook_cells.h"

namespace {

class WorkbookFile : public ::testing::Test {
protected:
    std::string Save(win::Workbook& book) {
        std::string error;
        EXPECT_TRUE(book.SaveAs("C:\\book.xlsx", error)) << error;
        return testkit::Sandbox::ReadHost(box.HostOf("C:\\book.xlsx"));
    }
    testkit::Sandbox box;
};

TEST_F(WorkbookFile, RowsMergesAndTextsAsWritten) {
    win::Workbook book("Sheet");
    const int bold = book.AddStyle({.name = "Head", .bold = true});
    book.ApplyStyle({1, 1, 2, 3}, bold);
    book.Merge({1, 1, 2, 3});
    book.SetText(1, 1, "Caf\xE9 <list>");
    book.SetText(3, 2, "after");
    book.SetNumber(3, 1, 12.5);
    book.SetRowHeight(2, 30);
    book.SetRowHeight(5, 20);
    book.Box({3, 1, 3, 2}, win::BorderWeight::Thin);
    // A merge below every touched row and height.
    book.Merge({7, 1, 8, 2});
    const testkit::WorkbookCells cells(Save(book));
    const std::string& sheet = cells.Sheet();
    EXPECT_NE(std::string::npos, sheet.find("<mergeCell ref=\"A1:C2\"/>")) << sheet;
    EXPECT_NE(std::string::npos, sheet.find("<mergeCell ref=\"A7:B8\"/>")) << sheet;
    EXPECT_EQ("Caf\xC3\xA9 <list>", cells.Value("A1"));
    EXPECT_EQ("after", cells.Value("B3"));
    EXPECT_EQ("12.5", cells.Value("A3"));
    EXPECT_NE(std::string::npos, sheet.find("<dimension ref=\"A1:C8\"/>")) << sheet;
    // The merged range's cells all carry its first cell's look, the first one its text.
    EXPECT_TRUE(std::regex_search(sheet, std::regex("<c r=\"A1\" s=\"([0-9]+)\" t=\"s\">.*<c r=\"C2\" s=\"\\1\"/>")))
        << sheet;
    for (const char* row : {"<row r=\"1\"", "<row r=\"2\"[^>]*ht=\"30\"", "<row r=\"3\"", "<row r=\"5\"[^>]*ht=\"20\"",
                            "<row r=\"7\"", "<row r=\"8\""})
        EXPECT_TRUE(std::regex_search(sheet, std::regex(row))) << row;
    // Rows go out in order.
    EXPECT_LT(sheet.find("<row r=\"5\""), sheet.find("<row r=\"7\""));
    EXPECT_LT(sheet.find("<row r=\"2\""), sheet.find("<row r=\"3\""));
}

// A control character is written as the format's escape, a text that reads as such an
// escape keeps its underscore escaped, and blanks at a text's ends are kept.
TEST_F(WorkbookFile, TextsMarkupCannotHoldAsTheyAre) {
    win::Workbook book("Sheet");
    book.SetText(1, 1,
                 "a\x01"
                 "b");
    book.SetText(1, 2, "_x0041_");
    book.SetText(1, 3, " lead");
    book.SetText(1, 4, "x_y & z");
    const std::string texts = win::zip::ReadMember(Save(book), "xl/sharedStrings.xml").value_or("");
    EXPECT_NE(std::string::npos, texts.find("<t>a_x0001_b</t>")) << texts;
    EXPECT_NE(std::string::npos, texts.find("<t>_x005F_x0041_</t>")) << texts;
    EXPECT_NE(std::string::npos, texts.find("<t xml:space=\"preserve\"> lead</t>")) << texts;
    EXPECT_NE(std::string::npos, texts.find("<t>x_y &amp; z</t>")) << texts;
}

// Equal texts share one entry of the workbook's table, numbered as the cells first use
// them; a text set again replaces the cell's, and an empty one leaves it blank.
TEST_F(WorkbookFile, EqualTextsShareOneEntryAndATextSetAgainReplacesIt) {
    win::Workbook book("Sheet");
    book.SetText(1, 1, "first");
    book.SetText(1, 1, "second");
    book.SetText(1, 2, "first");
    book.SetText(2, 1, "second");
    book.SetText(2, 2, "gone");
    book.SetText(2, 2, "");
    const std::string file = Save(book);
    const testkit::WorkbookCells cells(file);
    EXPECT_EQ("second", cells.Value("A1"));
    EXPECT_EQ("first", cells.Value("B1"));
    EXPECT_EQ("second", cells.Value("A2"));
    EXPECT_EQ("", cells.Value("B2"));
    const std::string texts = win::zip::ReadMember(file, "xl/sharedStrings.xml").value_or("");
    EXPECT_NE(std::string::npos,
              texts.find("count=\"3\" uniqueCount=\"2\"><si><t>second</t></si><si><t>first</t></si></sst>"))
        << texts;
}

struct WorkbookNameCase {
    const char* name;
    const char* sheetName;
    bool saved;
};

class WorkbookName : public ::testing::TestWithParam<WorkbookNameCase> {
protected:
    testkit::Sandbox box;
};

TEST_P(WorkbookName, RefusedWhenNoWorksheetMayHaveIt) {
    win::Workbook book(GetParam().sheetName);
    book.SetText(1, 1, "x");
    std::string error;
    EXPECT_EQ(GetParam().saved, book.SaveAs("C:\\named.xlsx", error)) << error;
    EXPECT_EQ(GetParam().saved, std::filesystem::exists(box.HostOf("C:\\named.xlsx")));
    if (!GetParam().saved) {
        EXPECT_EQ("the worksheet could not be added", error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, WorkbookName,
    ::testing::Values(WorkbookNameCase{"Plain", "Submittal Register", true}, WorkbookNameCase{"Empty", "", true},
                      WorkbookNameCase{"ThirtyOne", "abcdefghijklmnopqrstuvwxyz01234", true},
                      WorkbookNameCase{"ThirtyTwo", "abcdefghijklmnopqrstuvwxyz012345", false},
                      WorkbookNameCase{"Slash", "a/b", false}, WorkbookNameCase{"Bracket", "[a]", false},
                      WorkbookNameCase{"Apostrophe", "'a", false}, WorkbookNameCase{"Quote", "it's", true}),
    testkit::RowName());

}  // namespace
