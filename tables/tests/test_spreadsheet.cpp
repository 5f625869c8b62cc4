/*
 * Checks the way of a TableGrid out to a spreadsheet file and back through QMCXMLParser, and the
 * import of files written by other programs. The fixture fills a grid, saves it under a sandboxed
 * C: drive and hands back the bytes; the reading tests put a file on that drive and load it into a
 * fresh grid with a separate parser. Cell texts stay in markup form in the grid, with &amp; and
 * <BRK/>, while tab labels are plain text. Grid calls take the column first, then the row. A
 * parser only points to its grid, so SetGrid must come before a load or save.
 */
#include <gtest/gtest.h>

#include <string>

#include "tables/table_grid.h"
#include "tables/xml_parser.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

using tables::GridCell;
using tables::QMCXMLParser;
using tables::TableGrid;

class TablesSpreadsheet : public ::testing::Test {
protected:
    // Three columns, two rows: accents, an escaped ampersand, a line break, a merge, a
    // wide column and a vertically centred cell on a left-aligned grid.
    void FillSample() {
        grid_.SetNumberCols(3);
        grid_.SetNumberRows(2);
        GridCell defaults;
        defaults.SetAlignment(tables::kAlignLeft | tables::kAlignBottom);
        grid_.SetGridDefault(defaults);
        // Only this column gets a width of its own; the others keep the default, which the
        // read-back test relies on.
        grid_.SetColWidth(0, 96);
        grid_.QuickSetText(0, 0, "\xB0\xBD\xE9");
        grid_.QuickSetText(1, 0, "Oak &amp; ash");
        grid_.QuickSetText(2, 0, "Line one<BRK/>line two");
        GridCell centred;
        // The cell is read, changed and stored again, because SetAlignment works on the local copy
        // and does not reach the grid by itself.
        grid_.GetCell(2, 1, centred);
        centred.SetAlignment(tables::kAlignRight | tables::kAlignVCenter);
        grid_.SetCell(2, 1, centred);
        // Joins columns 0 to 1 of row 1. The text set next goes to the first cell of the range,
        // which stands for the whole of it.
        grid_.JoinCells(0, 1, 1, 1);
        grid_.QuickSetText(0, 1, "Joined");
    }
    // Returns the bytes of the saved file as they lie on the host. Vocabulary 0 holds only for the
    // save and 1 is set afterwards. A failed save is reported without ending the test, so the
    // caller's own comparison still runs.
    std::string Save(const char* name) {
        parser_.SetGrid(&grid_);
        parser_.SetVocabulary(0);
        EXPECT_TRUE(parser_.SaveSpreadsheet(std::string("C:\\out\\") + name, 0));
        parser_.SetVocabulary(1);
        return testkit::Sandbox::ReadHost(sandbox_.HostOf(std::string("C:\\out\\") + name));
    }
    // The text written as the file and read into the grid by a reader of its own.
    bool LoadText(TableGrid& grid, const char* file, const std::string& text) {
        testkit::Sandbox::WriteHost(sandbox_.HostOf(file), text);
        // This parser ends with the function; what was loaded lives on in the caller's grid.
        QMCXMLParser reader;
        reader.SetGrid(&grid);
        return reader.LoadSpreadsheet(file);
    }
    // The program runs outside the sandbox, so it needs the host path. It exits with 0 only if the
    // file parses as XML, and --noout keeps it from printing the document.
    void XmllintAccepts(const char* name) {
        const auto result = testkit::RunProgram("/usr/bin/xmllint",
                                                {"--noout", sandbox_.HostOf(std::string("C:\\out\\") + name).string()});
        EXPECT_EQ(0, result.exitCode) << result.err;
    }

    // Members are destroyed in reverse order: the parser goes before the grid it points to, and
    // the sandbox last.
    testkit::Sandbox sandbox_;
    TableGrid grid_;
    QMCXMLParser parser_;
};

TEST_F(TablesSpreadsheet, WorkbookIsWrittenInUtf8AndPassesAnXmlReader) {
    std::filesystem::create_directories(sandbox_.HostOf("C:\\out"));
    FillSample();
    const std::string file = Save("sample.xml");
    // The golden file fixes the exact output, and the outside XML reader then confirms that this
    // output is well formed, which a comparison alone cannot show.
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("tables/tests/cases/spreadsheet_sample/expected"), file));
    XmllintAccepts("sample.xml");
}

TEST_F(TablesSpreadsheet, WorkbookReadsBackIntoTheStoredForm) {
    std::filesystem::create_directories(sandbox_.HostOf("C:\\out"));
    FillSample();
    Save("sample.xml");
    TableGrid fresh;
    QMCXMLParser reader;
    reader.SetGrid(&fresh);
    ASSERT_TRUE(reader.LoadSpreadsheet("C:\\out\\sample.xml"));
    EXPECT_EQ(3, fresh.GetNumberCols());
    EXPECT_EQ(2, fresh.GetNumberRows());
    EXPECT_EQ("\xB0\xBD\xE9", fresh.QuickGetText(0, 0));
    EXPECT_EQ("Oak &amp; ash", fresh.QuickGetText(1, 0));
    EXPECT_EQ("Line one<BRK/>line two", fresh.QuickGetText(2, 0));
    EXPECT_EQ(96, fresh.GetColWidth(0));
    EXPECT_EQ(64, fresh.GetColWidth(1)) << "the sheet's default width";
    EXPECT_TRUE(fresh.IsJoinedCell(1, 1));
    EXPECT_EQ("Sheet 1", fresh.GetTabLabel(0));
    GridCell cell;
    fresh.GetCell(2, 1, cell);
    // The round trip is not exact here: the cell was stored as vertically centred and comes back
    // as top, while its right alignment survives.
    EXPECT_EQ(tables::kAlignRight | tables::kAlignTop, cell.alignment) << "written always as Top";
}

TEST_F(TablesSpreadsheet, ImportedTextCannotEndTheBlock) {
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\in.xml"),
                                "<?xml version=\"1.0\"?>\n<Workbook><Worksheet ss:Name=\"A &amp; B\"><Table "
                                "ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"1\">"
                                "<Row><Cell><Data ss:Type=\"String\">&lt;/DTA&gt; x&amp;y\nz</Data></Cell>"
                                "<Cell><Data ss:Type=\"DateTime\">2004-05-06T12:30:00.000</Data></Cell>"
                                "<Cell><Data ss:Type=\"Number\">7.</Data></Cell></Row></Table></Worksheet>"
                                "<Worksheet ss:Name=\"Two\"/><Worksheet/></Workbook>");
    TableGrid grid;
    QMCXMLParser reader;
    reader.SetGrid(&grid);
    ASSERT_TRUE(reader.LoadSpreadsheet("C:\\in.xml"));
    EXPECT_EQ(3, grid.GetNumberSheets());
    // The first sheet must be the current one after loading, since QuickGetText below reads from
    // the current sheet.
    EXPECT_EQ(0, grid.GetSheetNumber());
    EXPECT_EQ("A & B", grid.GetTabLabel(0));
    EXPECT_EQ("Two", grid.GetTabLabel(1));
    // A sheet without a name is called after its position, counted from 1.
    EXPECT_EQ("Sheet 3", grid.GetTabLabel(2));
    // The references stay encoded in the grid. Decoded, the text would hold a real </DTA>, and raw
    // cell content ends at the first such tag. The line feed becomes <BRK/>.
    EXPECT_EQ("&lt;/DTA&gt; x&amp;y<BRK/>z", grid.QuickGetText(0, 0));
    // The date is rearranged and loses its seconds; the number below loses a decimal point with
    // nothing after it.
    EXPECT_EQ("2004/05/06 12:30", grid.QuickGetText(1, 0));
    EXPECT_EQ("7", grid.QuickGetText(2, 0));
}

// As an office suite writes the format: the namespace prefix on the sheet, no counts, and a
// cell under a merge from the row above without its index.
TEST_F(TablesSpreadsheet, FileWithoutCountsTakesTheSizeOfItsContent) {
    testkit::Sandbox::WriteHost(
        sandbox_.HostOf("C:\\suite.xml"),
        "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?><Workbook>"
        "<ss:Worksheet ss:Name=\"Suite\"><Table><Row><Cell ss:MergeDown=\"1\"><Data "
        "ss:Type=\"String\">a</Data></Cell><Cell><Data ss:Type=\"String\">b</Data></Cell></Row>"
        "<Row><Cell><Data ss:Type=\"String\">c</Data></Cell></Row></Table></ss:Worksheet></Workbook>");
    TableGrid grid;
    QMCXMLParser reader;
    reader.SetGrid(&grid);
    ASSERT_TRUE(reader.LoadSpreadsheet("C:\\suite.xml"));
    EXPECT_EQ("Suite", grid.GetTabLabel(0));
    EXPECT_EQ(2, grid.GetNumberCols());
    EXPECT_EQ(2, grid.GetNumberRows());
    EXPECT_EQ("b", grid.QuickGetText(1, 0));
    // The text c stands in the first Cell of its row, but column 0 there is covered by the merge
    // from above, so it must move on to column 1.
    EXPECT_EQ("c", grid.QuickGetText(1, 1));
    EXPECT_TRUE(grid.IsJoinedCell(0, 1));
}

TEST_F(TablesSpreadsheet, MarkupFileImportsAsOneSheet) {
    testkit::Sandbox::WriteHost(
        sandbox_.HostOf("C:\\block.xml"),
        "<WBK><STS/><TDA COLUMNCOUNT=\"1\" ROWCOUNT=\"1\"><ROW><CEL><DTA>a<BRK/>b</DTA></CEL></ROW></TDA></WBK>");
    TableGrid grid;
    QMCXMLParser reader;
    reader.SetGrid(&grid);
    ASSERT_TRUE(reader.LoadSpreadsheet("C:\\block.xml"));
    EXPECT_EQ(1, grid.GetNumberSheets());
    EXPECT_EQ("a<BRK/>b", grid.QuickGetText(0, 0));
    // A file that is absent and one whose root element is neither format both give false.
    EXPECT_FALSE(reader.LoadSpreadsheet("C:\\missing.xml"));
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\other.xml"), "<Other/>");
    EXPECT_FALSE(reader.LoadSpreadsheet("C:\\other.xml"));
}

// What a file makes is bounded by its size: a few bytes may not declare a million rows, a
// sheet for every dozen bytes, or a style copied across every column of every row. Such a
// file is refused whole (the import then shows its "Unable to load file" box); an ordinary
// file with the same features still reads.
TEST_F(TablesSpreadsheet, AFileMakesNoMoreThanItsSizeAllows) {
    const std::string head =
        "<?xml version=\"1.0\"?>\n<Workbook><Styles><Style ss:ID=\"b\"><Interior "
        "ss:Color=\"#FF0000\"/></Style></Styles>";
    const auto repeat = [](const std::string& part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += part;
        return out;
    };
    const std::string cell = "<Row><Cell><Data ss:Type=\"String\">a</Data></Cell></Row>";
    // The sizes show the disproportion: 2000 empty sheets take 24000 bytes, and ten styled rows of
    // some 210 bytes would fill 10 * 16384 = 163840 cells.
    const struct {
        const char* name;
        std::string body;
    } refused[] = {
        {"many sheets", repeat("<Worksheet/>", 2000)},
        {"a million rows declared",
         "<Worksheet><Table ss:ExpandedRowCount=\"1048576\">" + cell + "</Table></Worksheet>"},
        {"a million rows by index", "<Worksheet><Table><Row ss:Index=\"1048576\"/></Table></Worksheet>"},
        {"styled rows across the widest table", "<Worksheet><Table ss:ExpandedColumnCount=\"16384\">" +
                                                    repeat("<Row ss:StyleID=\"b\"/>", 10) + "</Table></Worksheet>"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string file = head + c.body + "</Workbook>";
        // Guards the cases themselves: each file must stay small, so that the refusal is owed to
        // what it asks for and not to its length.
        EXPECT_LT(file.size(), 30000u);
        TableGrid grid;
        EXPECT_FALSE(LoadText(grid, "C:\\big.xml", file));
    }

    TableGrid grid;
    ASSERT_TRUE(LoadText(grid, "C:\\plain.xml",
                         head +
                             repeat("<Worksheet><Table ss:ExpandedColumnCount=\"3\" ss:ExpandedRowCount=\"200\">" +
                                        repeat("<Row ss:StyleID=\"b\"/>", 2) + cell + "</Table></Worksheet>",
                                    3) +
                             "</Workbook>"));
    // Three sheets of 200 declared rows are accepted although only three rows are present in each,
    // so a declared count may exceed the content by a modest amount.
    EXPECT_EQ(3, grid.GetNumberSheets());
    EXPECT_EQ(200, grid.GetNumberRows());
    EXPECT_EQ("a", grid.QuickGetText(0, 2));
    for (int col = 0; col < 3; ++col) {
        // Row 1 has a style and no cells, yet the colour must reach all three columns. Row 2 has
        // no style and must not take over the one above it.
        EXPECT_TRUE(grid.EffectiveCell(col, 1).Has(tables::kCellBackColour)) << col;
        EXPECT_FALSE(grid.EffectiveCell(col, 2).Has(tables::kCellBackColour)) << col;
    }
}

TEST_F(TablesSpreadsheet, CellTextsAreMadeSafeForXml) {
    // Held to the end of the test, so it covers every conversion in the loop.
    const tables::PrepLibraryHold prep;
    struct Row {
        const char* text;
        const char* converted;
    } rows[] = {
        {"a &amp; b & c", "a &amp; b &amp; c"}, {"x<ZZQ>y", "x&lt;ZZQ&gt;y"}, {"one\x14two", "one&#10;two"},
        {"kept<DEL>gone</DEL>", "kept"},        {"bell\x07", "bell"},         {"plain", "plain"},
    };
    for (const Row& row : rows) {
        std::string text = row.text;
        // The text is converted in place, and the result tells whether it changed: false for
        // "plain", true for the other rows. The std::string around row.text makes this compare
        // characters instead of two pointers.
        EXPECT_EQ(std::string(row.text) != row.converted, QMCXMLParser::ConvertForSpreadsheet(text)) << row.text;
        EXPECT_EQ(row.converted, text) << row.text;
    }
}

TEST_F(TablesSpreadsheet, ReadOnlyDriveKeepsTheOldFileAndReportsNothingWritten) {
    const auto folder = sandbox_.AddDrive('R', {.readOnly = true});
    // Written through the host path, so the drive's read-only state in the sandbox does not stand
    // in the way.
    testkit::Sandbox::WriteHost(folder / "t.xml", "old");
    FillSample();
    // The calls are made directly because the Save helper expects success and writes to C:.
    parser_.SetGrid(&grid_);
    parser_.SetVocabulary(0);
    EXPECT_FALSE(parser_.SaveSpreadsheet("R:\\t.xml", 0));
    EXPECT_EQ("old", testkit::Sandbox::ReadHost(folder / "t.xml"));
    // The paint mode must be on again after a failed save too, not just after one that succeeds.
    EXPECT_EQ(1, grid_.GetPaintMode() ? 1 : 0) << "painting restored";
}

}  // namespace
