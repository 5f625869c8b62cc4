// The workbook as written to its file: rows in order with their heights, texts kept in
// their cells, and merged ranges, also one reaching below the last row written.
#include "platform/workbook.h"

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "platform/zip.h"
#include "testkit/sandbox.h"

namespace {

class WorkbookFile : public ::testing::Test {
protected:
    std::string Sheet(win::Workbook& book) {
        std::string error;
        EXPECT_TRUE(book.SaveAs("C:\\book.xlsx", error)) << error;
        return win::zip::ReadMember(testkit::Sandbox::ReadHost(box.HostOf("C:\\book.xlsx")), "xl/worksheets/sheet1.xml")
            .value_or("");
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
    const std::string sheet = Sheet(book);
    EXPECT_NE(std::string::npos, sheet.find("<mergeCell ref=\"A1:C2\"/>")) << sheet;
    EXPECT_NE(std::string::npos, sheet.find("<mergeCell ref=\"A7:B8\"/>")) << sheet;
    EXPECT_NE(std::string::npos, sheet.find("<t>Caf\xC3\xA9 &lt;list&gt;</t>")) << sheet;
    EXPECT_NE(std::string::npos, sheet.find("<t>after</t>")) << sheet;
    EXPECT_TRUE(std::regex_search(sheet, std::regex("<c r=\"A3\"[^>]*><v>12.5</v></c>"))) << sheet;
    // The merged range's cells all carry its first cell's look, the first one its text.
    EXPECT_TRUE(
        std::regex_search(sheet, std::regex("<c r=\"A1\" s=\"([0-9]+)\" t=\"inlineStr\">.*<c r=\"C2\" s=\"\\1\"/>")))
        << sheet;
    for (const char* row : {"<row r=\"1\"", "<row r=\"2\"[^>]*ht=\"30\"", "<row r=\"3\"", "<row r=\"5\"[^>]*ht=\"20\"",
                            "<row r=\"7\"", "<row r=\"8\""})
        EXPECT_TRUE(std::regex_search(sheet, std::regex(row))) << row;
    // Rows go out in order.
    EXPECT_LT(sheet.find("<row r=\"5\""), sheet.find("<row r=\"7\""));
    EXPECT_LT(sheet.find("<row r=\"2\""), sheet.find("<row r=\"3\""));
}

}  // namespace
