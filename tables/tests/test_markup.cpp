/*
 * Covers the conversion between a grid and its block of table markup, in both directions. SetGrid
 * binds a parser to a grid, and optionally to a host that decides whether empty cells are written
 * and which tailoring options are hidden; LoadTableMarkup and SaveTableMarkup then work on that
 * grid. Indexes in the markup count from 1 and those in the grid from 0, so column 1 appears as
 * INDEX 2. Loading answers 1 on success and 0 on failure, and a failed load must leave the grid
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tables/xml_parser.h"
#include "testkit/golden.h"
#include "testkit/sandbox.h"

namespace {

using tables::GridCell;
using tables::GridModel;
using tables::QMCXMLParser;

// A document that writes every cell and keeps the options of `selected` only.
class TestHost : public tables::MarkupHost {
public:
    // Off by default, so empty cells are left out of the markup until a case switches this on.
    bool saveAll = false;
    std::vector<std::string> unselected;
    bool SaveAllTableCells() const override { return saveAll; }
    bool HasHiddenOptions() const override { return !unselected.empty(); }
    // Splits the list at commas and joins what is kept: "A,B" with B unselected gives "A" and sets
    // removed. Empty entries are dropped without setting it, so removed tells of hidden options
    // alone.
    std::string RemoveHiddenOptions(std::string_view options, bool& removed) const override {
        removed = false;
        std::string kept;
        std::size_t start = 0;
        // The comparison includes the size itself: start can equal it after a trailing comma or
        // for an empty list, and the pass then handles an empty entry. After the last option start
        // is the size plus one, which ends the loop.
        while (start <= options.size()) {
            std::size_t end = options.find(',', start);
            if (end == std::string_view::npos) end = options.size();
            const std::string option(options.substr(start, end - start));
            bool hidden = false;
            for (const std::string& u : unselected) hidden |= u == option;
            if (hidden) removed = true;
            else if (!option.empty()) kept += (kept.empty() ? "" : ",") + option;
            start = end + 1;
        }
        return kept;
    }
};

class TablesMarkup : public ::testing::Test {
protected:
    void SetUp() override {
        grid_.SetNumberCols(2);
        grid_.SetNumberRows(2);
        GridCell defaults;
        // An alignment other than this default is what makes a column need a style of its own in
        // the cases below.
        defaults.SetAlignment(tables::kAlignLeft | tables::kAlignBottom);
        grid_.SetGridDefault(defaults);
        parser_.SetGrid(&grid_, &host_);
    }
    std::string Save() { return parser_.SaveTableMarkup(2); }
    // Loads a block into a fresh grid and writes it again.
    std::string Reload(const std::string& block) {
        GridModel fresh;
        QMCXMLParser reader;
        // The fresh reader shares the fixture's host, so saveAll and the hidden options apply to
        // the second writing as well.
        reader.SetGrid(&fresh, &host_);
        EXPECT_EQ(1, reader.LoadTableMarkup(block.c_str()));
        return reader.SaveTableMarkup(2);
    }
    void SetAlignment(int col, int alignment) {
        GridCell cell;
        // The column default is read before it is changed, so its other properties are kept.
        grid_.GetColDefault(col, cell);
        cell.SetAlignment(alignment);
        grid_.SetColDefault(col, cell);
    }

    testkit::Sandbox sandbox_;
    GridModel grid_;
    TestHost host_;
    QMCXMLParser parser_;
};

TEST_F(TablesMarkup, TwoByOneExampleIsWrittenByteForByteAndAgainWhenReadBack) {
    host_.saveAll = true;
    grid_.SetNumberRows(1);
    grid_.SetColWidth(0, 96);
    SetAlignment(0, tables::kAlignCenter | tables::kAlignBottom);
    grid_.QuickSetText(0, 0, "Item<BRK/>No.");
    const std::string golden =
        testkit::Sandbox::ReadHost(testkit::SourcePath("tables/tests/cases/markup_two_by_one/expected"));
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("tables/tests/cases/markup_two_by_one/expected"), Save()));
    const std::string input =
        testkit::Sandbox::ReadHost(testkit::SourcePath("tables/tests/cases/markup_two_by_one/input"));
    // The input file is loaded into a new grid and written again, and must give exactly the bytes
    // of the golden file, whatever its own layout.
    EXPECT_TRUE(testkit::SameBytes(golden, Reload(input)));
}

TEST_F(TablesMarkup, GridWithoutColumnsOrRowsHasNoTable) {
    // No rows means that no TDA element is written. Reading such a block succeeds, and the two
    // rows the grid already had stay.
    grid_.SetNumberRows(0);
    EXPECT_EQ("<WBK>\r\n   <STS/>\r\n</WBK>\r\n", Save());
    GridModel fresh;
    fresh.SetNumberCols(2);
    fresh.SetNumberRows(2);
    QMCXMLParser reader;
    reader.SetGrid(&fresh);
    EXPECT_EQ(1, reader.LoadTableMarkup("<WBK>\r\n   <STS/>\r\n</WBK>\r\n"));
    EXPECT_EQ(2, fresh.GetNumberRows());
}

TEST_F(TablesMarkup, EmptyCellsAreLeftOutUnlessEveryCellIsWritten) {
    grid_.QuickSetText(1, 0, "b");
    const std::string sparse = Save();
    // The first cell of the row is empty and skipped, so the second must carry its index for a
    // reader to place it. With every cell written the position is plain and INDEX is left out.
    EXPECT_NE(std::string::npos, sparse.find("<CEL INDEX=\"2\">")) << sparse;
    EXPECT_EQ(std::string::npos, sparse.find("<CEL/>")) << sparse;
    host_.saveAll = true;
    const std::string all = Save();
    EXPECT_NE(std::string::npos, all.find("      <ROW>\r\n         <CEL/>\r\n         <CEL>\r\n")) << all;
    EXPECT_NE(std::string::npos, all.find("      <ROW>\r\n         <CEL/>\r\n         <CEL/>\r\n      </ROW>")) << all;
}

TEST_F(TablesMarkup, MergedCellsAreOneCellAndTheNextCarriesItsIndex) {
    grid_.SetNumberCols(6);
    grid_.SetNumberRows(1);
    ASSERT_EQ(tables::kGridSuccess, grid_.JoinCells(1, 0, 3, 0));
    grid_.QuickSetText(1, 0, "merged");
    grid_.QuickSetText(4, 0, "five");
    const std::string block = Save();
    // MERGEACROSS counts the columns beyond the first: 1 to 3 gives 2. The cell after the range is
    // column 4, written as INDEX 5 because the covered columns are skipped.
    EXPECT_NE(std::string::npos, block.find("<CEL INDEX=\"2\" MERGEACROSS=\"2\">")) << block;
    EXPECT_NE(std::string::npos, block.find("<CEL INDEX=\"5\">")) << block;

    GridModel fresh;
    QMCXMLParser reader;
    reader.SetGrid(&fresh);
    ASSERT_EQ(1, reader.LoadTableMarkup("<WBK><TDA COLUMNCOUNT=\"6\" ROWCOUNT=\"2\"><ROW>"
                                        "<CEL INDEX=\"2\" MERGEACROSS=\"2\" MERGEDOWN=\"1\"/><CEL><DTA>five</DTA></CEL>"
                                        "</ROW></TDA></WBK>"));
    // The second CEL has no index, so it must land after the merged columns 1 to 3.
    EXPECT_EQ("five", fresh.QuickGetText(4, 0));
    tables::CellRange range;
    // Asked from the far corner of the range, at column 3 and row 1, the join must still report
    // its start and end.
    ASSERT_EQ(tables::kGridSuccess, fresh.GetJoinRange(3, 1, range));
    EXPECT_EQ(1, range.startCol);
    EXPECT_EQ(3, range.endCol);
    EXPECT_EQ(1, range.endRow);
}

TEST_F(TablesMarkup, SizesAreWrittenInPointsAndReadBackInPixels) {
    grid_.SetColWidth(1, 96);
    grid_.SetRowHeight(1, 40);
    const std::string block = Save();
    // A point is 1/72 inch and a pixel 1/96, so 96 pixels become 72.00 points and 40 become 30.00.
    EXPECT_NE(std::string::npos, block.find("<COL INDEX=\"2\" AUTOWIDTH=\"0\" WIDTH=\"72.00\"/>")) << block;
    EXPECT_NE(std::string::npos, block.find("<ROW INDEX=\"2\" AUTOHEIGHT=\"0\" HEIGHT=\"30.00\"/>")) << block;
    GridModel fresh;
    QMCXMLParser reader;
    reader.SetGrid(&fresh);
    ASSERT_EQ(1, reader.LoadTableMarkup(block.c_str()));
    EXPECT_EQ(96, fresh.GetColWidth(1));
    EXPECT_EQ(40, fresh.GetRowHeight(1));
    ASSERT_EQ(1, reader.LoadTableMarkup("<WBK><TDA COLUMNCOUNT=\"3\" ROWCOUNT=\"1\"><COL WIDTH=\"10.10\"/>"
                                        "<COL INDEX=\"2\" SPAN=\"1\" WIDTH=\"30\"/><COL WIDTH=\"x\"/></TDA></WBK>"));
    // 10.10 points x 96 / 72 is 13.47 and is stored as 13, while 30 points give exactly 40.
    EXPECT_EQ(13, fresh.GetColWidth(0));
    EXPECT_EQ(40, fresh.GetColWidth(1));
    EXPECT_EQ(0, fresh.GetColWidth(2)) << "the column after INDEX 2 is 3, not 4; a width that does not parse is 0";
}

TEST_F(TablesMarkup, EqualStylesShareOneId) {
    grid_.SetNumberCols(3);
    SetAlignment(0, tables::kAlignCenter | tables::kAlignBottom);
    SetAlignment(1, tables::kAlignCenter | tables::kAlignBottom);
    SetAlignment(2, tables::kAlignRight | tables::kAlignBottom);
    // The first two columns have equal content and share s50, the first id given out; the
    // right-aligned one gets the next, s51.
    const std::string block = Save();
    EXPECT_NE(std::string::npos, block.find("<COL STYLEID=\"s50\"/>\r\n      <COL STYLEID=\"s50\"/>\r\n"
                                            "      <COL STYLEID=\"s51\"/>"))
        << block;
    EXPECT_NE(std::string::npos, block.find("<STY SID=\"s51\">\r\n         <ALN HORIZONTAL=\"RIGHT\"/>")) << block;
}

TEST_F(TablesMarkup, StyleContentIsWrittenFromTheCell) {
    GridCell cell;
    grid_.GetCell(0, 0, cell);
    win::LOGFONTA font{};
    // At 96 dpi a height of 16 pixels is 12 points, written as SIZE 12.
    font.lfHeight = -16;
    font.lfWeight = 700;
    font.lfUnderline = 1;
    font.lfPitchAndFamily = 0x20;
    std::strcpy(font.lfFaceName, "Arial & Co");
    cell.SetFont(font);
    // Colours keep red in the low byte, while the markup writes red first, so 0x0000FF becomes
    // #ff0000.
    cell.SetTextColour(0x0000FF);
    cell.SetBackColour(0x00FF00);
    // Three decimals become the number format 0.000.
    cell.SetDecimals(3);
    cell.SetText("x");
    grid_.SetCell(0, 0, cell);
    const std::string block = Save();
    EXPECT_NE(std::string::npos,
              block.find("<FNT FONTNAME=\"Arial &amp; Co\" FAMILY=\"SWISS\" SIZE=\"12\" BOLD=\"1\" ITALIC=\"0\" "
                         "UNDERLINE=\"1\" COLOR=\"#ff0000\"/>\r\n"
                         "         <INT COLOR=\"#00ff00\" PATTERN=\"SOLID\"/>\r\n"
                         "         <NFM FORMAT=\"0.000\"/>"))
        << block;
}

TEST_F(TablesMarkup, HiddenTailoringOptionsAreDroppedFromWhatIsWritten) {
    // When part of the options is hidden, the list is shortened; when all of them are, the element
    // goes with its content, nested elements included. An element inside DEL and one without an
    // end tag are written as they stand.
    struct Row {
        std::vector<std::string> unselected;
        const char* text;
        const char* written;
    } rows[] = {
        {{"B"}, "<TAI OPT=\"A,B\">x</TAI>", "<TAI OPT=\"A\">x</TAI>"},
        {{"A", "B"}, "a<TAI OPT=\"A,B\">x</TAI>b", "ab"},
        {{"A", "B"}, "<DEL><TAI OPT=\"A,B\">x</TAI></DEL>", "<DEL><TAI OPT=\"A,B\">x</TAI></DEL>"},
        {{"C"}, "<TAI OPT=\"A,B\">x</TAI>", "<TAI OPT=\"A,B\">x</TAI>"},
        {{"A"}, "<TAI OPT=\"A\">x", "<TAI OPT=\"A\">x"},
        {{"A"}, "<TAI OPT=\"A\">o<TAI OPT=\"Z\">i</TAI>o</TAI>!", "!"},
    };
    for (const Row& row : rows) {
        host_.unselected = row.unselected;
        grid_.QuickSetText(0, 0, row.text);
        const std::string block = Save();
        // The search includes the tags around the text, so content left over before or after it
        // would fail the case.
        EXPECT_NE(std::string::npos, block.find(std::string("<DTA TYPE=\"STRING\">") + row.written + "</DTA>"))
            << row.text << "\n"
            << block;
        EXPECT_EQ(row.text, grid_.QuickGetText(0, 0)) << "the grid keeps its text";
    }
}

TEST_F(TablesMarkup, CellContentIsReadAsItStands) {
    // Markup and entities in a text cell are kept undecoded, and an end tag other than that of DTA
    // does not close the content. A NUMBER loses a trailing point, with a lone "." read as 0, and
    // gets right and bottom alignment. A DATETIME with a time is stored without its seconds.
    struct Row {
        const char* cell;
        const char* text;
        int alignment;
    } rows[] = {
        {"<CEL><DTA TYPE=\"STRING\"><ADD>new</ADD>&amp;</DTA></CEL>", "<ADD>new</ADD>&amp;", 0},
        {"<CEL><DTA TYPE=\"NUMBER\">.</DTA></CEL>", "0", tables::kAlignRight | tables::kAlignBottom},
        {"<CEL><DTA TYPE=\"NUMBER\">12.</DTA></CEL>", "12", tables::kAlignRight | tables::kAlignBottom},
        {"<CEL><DTA TYPE=\"DATETIME\">2004-05-06T12:30:00.000</DTA></CEL>", "2004/05/06 12:30", 0},
        {"<CEL><DTA TYPE=\"DATETIME\">2004-05-06</DTA></CEL>", "2004/", 0},
        {"<CEL><DTA>a</DT b</DTA></CEL>", "a</DT b", 0},
        {"<CEL><DTA TYPE=\"STRING\"></DTA></CEL>", "", 0},
    };
    for (const Row& row : rows) {
        GridModel fresh;
        QMCXMLParser reader;
        reader.SetGrid(&fresh);
        const std::string block =
            std::string("<WBK><TDA COLUMNCOUNT=\"1\" ROWCOUNT=\"1\"><ROW>") + row.cell + "</ROW></TDA></WBK>";
        ASSERT_EQ(1, reader.LoadTableMarkup(block.c_str())) << row.cell;
        GridCell cell;
        fresh.GetCell(0, 0, cell);
        EXPECT_EQ(row.text, cell.text) << row.cell;
        // The alignment is read when the cell has that property of its own; otherwise the row
        // expects 0.
        EXPECT_EQ(row.alignment, cell.Has(tables::kCellAlignment) ? cell.alignment : 0) << row.cell;
    }
}

TEST_F(TablesMarkup, StylesApplyWithParentsAndCyclesEnd) {
    GridModel fresh;
    QMCXMLParser reader;
    reader.SetGrid(&fresh);
    // The two styles name each other as parent, so following parents has to stop at a style
    // already visited. The cell gets RIGHT from s1 itself and the vertical alignment, colour and
    // format from s2.
    ASSERT_EQ(1, reader.LoadTableMarkup("<WBK><STS><STY SID=\"s1\" SPARENT=\"s2\"><ALN HORIZONTAL=\"RIGHT\"/></STY>"
                                        "<STY SID=\"s2\" SPARENT=\"s1\"><ALN VERTICAL=\"TOP\"/><INT COLOR=\"#102030\"/>"
                                        "<NFM FORMAT=\"FIXED\"/></STY></STS>"
                                        "<TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"1\"><ROW><CEL STYLEID=\"s1\"/><CEL "
                                        "STYLEID=\"none\"/></ROW></TDA></WBK>"));
    GridCell cell;
    fresh.GetCell(0, 0, cell);
    EXPECT_EQ(tables::kAlignRight | tables::kAlignTop, cell.alignment);
    // The markup colour #102030 has red first and the cell has it in the low byte, which gives
    // 0x302010.
    EXPECT_EQ(0x302010u, cell.backColour);
    EXPECT_EQ("FIXED", cell.formatLabel);
    fresh.GetCell(1, 0, cell);
    // A style id that is not defined sets no property at all.
    EXPECT_EQ(0u, cell.properties);
}

// The styles are indexed once per block; of two styles with one id the first counts, in
// the table and as a parent.
TEST_F(TablesMarkup, TheFirstStyleOfAnIdCounts) {
    GridModel fresh;
    QMCXMLParser reader;
    reader.SetGrid(&fresh);
    ASSERT_EQ(1, reader.LoadTableMarkup("<WBK><STS><STY SID=\"s1\"><ALN HORIZONTAL=\"RIGHT\"/></STY>"
                                        "<STY SID=\"s1\"><ALN HORIZONTAL=\"CENTER\"/></STY>"
                                        "<STY SID=\"s3\" SPARENT=\"s1\"><ALN VERTICAL=\"TOP\"/></STY></STS>"
                                        "<TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"1\"><ROW><CEL STYLEID=\"s1\"/><CEL "
                                        "STYLEID=\"s3\"/></ROW></TDA></WBK>"));
    GridCell cell;
    fresh.GetCell(0, 0, cell);
    // The style names no vertical alignment, so the cell gets BOTTOM; under s3 the TOP of the
    // style itself stands beside the RIGHT of its parent.
    EXPECT_EQ(tables::kAlignRight | tables::kAlignBottom, cell.alignment);
    fresh.GetCell(1, 0, cell);
    EXPECT_EQ(tables::kAlignRight | tables::kAlignTop, cell.alignment);
}

TEST_F(TablesMarkup, BlocksThatCannotBeReadLeaveTheGridAsItWas) {
    grid_.QuickSetText(0, 0, "kept");
    // In turn: an end tag that does not match, a root other than WBK, one column more than 16384,
    // one row more than 1048576, and an empty text. The column count and the old text show that
    // nothing was resized or cleared before the failure.
    for (const char* block :
         {"<WBK><TDA COLUMNCOUNT=\"1\" ROWCOUNT=\"1\"><ROW></TDA></WBK>", "<TDA COLUMNCOUNT=\"1\" ROWCOUNT=\"1\"/>",
          "<WBK><TDA COLUMNCOUNT=\"16385\" ROWCOUNT=\"1\"/></WBK>",
          "<WBK><TDA COLUMNCOUNT=\"1\" ROWCOUNT=\"1048577\"/></WBK>", ""}) {
        EXPECT_EQ(0, parser_.LoadTableMarkup(block)) << block;
        EXPECT_EQ(2, grid_.GetNumberCols()) << block;
        EXPECT_EQ("kept", grid_.QuickGetText(0, 0)) << block;
    }
    // The faulty block is loaded once more because the last load in the loop was the empty text,
    // and LastError is about the latest load.
    parser_.LoadTableMarkup("<WBK><TDA COLUMNCOUNT=\"1\" ROWCOUNT=\"1\"><ROW></TDA></WBK>");
    EXPECT_EQ(107, parser_.LastError().code);
    EXPECT_EQ("Expecting end tag 'ROW'. Found end tag 'TDA' instead,", parser_.LastError().text);
}

TEST_F(TablesMarkup, IndexesOutsideTheTableAreNotStored) {
    GridModel fresh;
    QMCXMLParser reader;
    reader.SetGrid(&fresh);
    // The table has two columns and one row, so each index here misses it. The load still
    // succeeds, and the merge, the far row and the huge span must neither enlarge the grid nor
    // leave a join behind.
    ASSERT_EQ(
        1, reader.LoadTableMarkup("<WBK><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"1\"><ROW><CEL INDEX=\"3\"><DTA>x</DTA></CEL>"
                                  "<CEL INDEX=\"-4\" MERGEACROSS=\"9\"/></ROW><ROW INDEX=\"7\" HEIGHT=\"9\"/>"
                                  "<COL INDEX=\"99\" SPAN=\"2000000000\" WIDTH=\"9\"/></TDA></WBK>"));
    EXPECT_EQ(2, fresh.GetNumberCols());
    EXPECT_EQ(1, fresh.GetNumberRows());
    EXPECT_TRUE(fresh.Joins().empty());
}

TEST_F(TablesMarkup, BufferWriteExecutesRevisionsAndReportsSmallBuffers) {
    grid_.QuickSetText(0, 0, "a<DEL>b</DEL><ADD>c</ADD>");
    char buffer[400];
    // This way of writing carries the revisions out: the deleted "b" goes and the added "c" stays
    // without its tags, giving "ac". The count is the length without the terminating zero.
    const int32_t count = parser_.SaveTableMarkupToBuffer(buffer, sizeof buffer, 2);
    ASSERT_GT(count, 0);
    EXPECT_EQ(static_cast<int32_t>(std::string(buffer).size()), count);
    EXPECT_NE(std::string::npos, std::string(buffer).find("<DTA TYPE=\"STRING\">ac</DTA>"));
    // A buffer that is too small gives a negative result, whereas a null buffer or a parser
    // without a grid gives 0, so callers can tell the two apart.
    EXPECT_LT(parser_.SaveTableMarkupToBuffer(buffer, 20, 2), 0);
    EXPECT_EQ(0, parser_.SaveTableMarkupToBuffer(nullptr, 20, 2));
    QMCXMLParser unbound;
    EXPECT_EQ(0, unbound.SaveTableMarkupToBuffer(buffer, sizeof buffer, 2));
}

}  // namespace
