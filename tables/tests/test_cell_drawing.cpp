/*
 * Draws grid cells and printed pages on a recording surface, which writes its drawing operations
 * as lines of text into a string, and checks those lines. One fixture builds a tag table and cell
 * type anew for each drawing, another keeps the cell type across drawings to look at links,
 * tailoring and highlights, and the last sets up a grid, cell type and print engine together. In
 * the printing cases PrintInit divides the table into pages first, and GetPage and PrintPage then
 * work on that division. The string has to outlive the device context that records into it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"
#include "tables/multi_font_cell.h"
#include "tables/table_grid.h"
#include "tables/table_print_engine.h"
#include "testkit/golden.h"
#include "testkit/sandbox.h"

namespace {

using tables::GridCell;
using tagformat::TagFormatTable;

// A small tag table: SEC, bold B, centred CTR, superscript SUP, references RID and SRF,
// hidden-capable DEL, ADD, an EMPTY PGE.
tagformat::TagFormatTable MakeTable(uint32_t options = 0) {
    // A null font or margins entry skips its parser, so that record keeps what SetTagKindFlags
    // gave it.
    struct Tag {
        const char* name;
        const char* codes;
        const char* font;
        const char* margins;
    } tags[] = {
        {"SEC", "", "Arial,10", nullptr},
        {"B", "", "Inherit,0,BOLD,INHERIT", nullptr},
        {"CTR", "", nullptr, "CENTER"},
        {"SUP", "", "Inherit,6,SUPERSCRIPT", nullptr},
        {"RID", "", nullptr, nullptr},
        {"SRF", "", nullptr, nullptr},
        {"DEL", "", "Inherit,0,STRIKEOUT", nullptr},
        {"ADD", "", "Inherit,0,UNDERLINE", nullptr},
        {"PGE", "EMPTY", nullptr, nullptr},
    };
    tagformat::TagFormatTable table;
    // The slot is reset before the flags are set, and fonts and margins are parsed into the same
    // record afterwards. The options reach both the kind flags and the font parser, so a table
    // made with kHideRevisions differs from the plain one and has to be built anew for a change of
    // options.
    for (const Tag& tag : tags) {
        tagformat::TagFormat& f = table.formats[table.count++];
        f = tagformat::TagFormat{};
        tagformat::SetTagKindFlags(tag.name, tag.codes, f, options);
        if (tag.font) tagformat::ParseTagFont(tag.font, f, (options & tagformat::kHideRevisions) != 0, 0);
        if (tag.margins) tagformat::ParseTagMargins(tag.margins, f);
    }
    return table;
}

win::LOGFONTA Arial() {
    // A negative lfHeight asks for a character height of 10 rather than a cell height, and weight
    // 400 is the normal weight, so bold in a drawing must come from a tag.
    win::LOGFONTA font{};
    font.lfHeight = -10;
    font.lfWeight = 400;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

class TablesCellDrawing : public ::testing::Test {
protected:
    // Draws one cell into a rectangle 200 high and returns just the recorded text lines, one per
    // run. Fills and other operations are left out, so a golden file made from the result does not
    // depend on them.
    std::string Draw(const std::string& text, int width = 200, uint32_t options = 0, bool showTags = false,
                     int alignment = 0) {
        // The table is rebuilt for the options of this call before the cell type takes its
        // address.
        table_ = MakeTable(options);
        tables::QMCUGMultiFontType type(nullptr, Arial(), true, &table_, 100, "SEC");
        type.SetShowTags(showTags);
        std::string out;
        const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(out));
        GridCell cell;
        cell.SetText(text);
        // Zero leaves the alignment property unset instead of storing a zero alignment, so the
        // cell's defaults stay in force.
        if (alignment) cell.SetAlignment(alignment);
        type.OnDraw(dc, win::RECT{0, 0, width, 200}, cell, false, true);
        win::DeleteDC(dc);
        std::string texts;
        // A recorded operation runs to the next newline. The search resumes one character further
        // on, so the line just taken is not found again.
        for (std::size_t at = out.find("text ("); at != std::string::npos; at = out.find("text (", at + 1))
            texts += out.substr(at, out.find('\n', at) - at) + "\n";
        return texts;
    }
    testkit::Sandbox sandbox_;
    tagformat::TagFormatTable table_;
};

TEST_F(TablesCellDrawing, CellsGoldenOfMixedFontsBreaksAndJustification) {
    // The width of 90 is narrow enough to make the long line wrap. Each input heads its own
    // section with "# ", so a difference from the golden file shows which text caused it. In
    // "two\x14three" the escape ends before the "t", which is no hexadecimal digit.
    std::string all;
    for (const char* text : {"plain <B>bold</B> text", "one<BRK/>two\x14three", "a long line of words that wraps here",
                             "<CTR>centred   </CTR>", "x<SUP>2</SUP> high", "<RID>ABC 123 456 789</RID> ref",
                             "<ZZ>unknown</ZZ>", "kept<PGE/>after", "wide, comma"})
        all += std::string("# ") + text + "\n" + Draw(text, 90);
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("tables/tests/cases/cell_drawing/expected"), all));
}

TEST_F(TablesCellDrawing, HiddenRevisionsDrawNothingWhateverTheTags) {
    // Showing tags is switched on here as well, so the revision text has to stay out even when the
    // tags themselves would be drawn.
    EXPECT_EQ(std::string::npos, Draw("kept<DEL>gone</DEL>", 200, tagformat::kHideRevisions, true).find("gone"));
    // The quotes in the search make the tags and the letter one run: "<B>b</B>" drawn in three
    // pieces would not match.
    const std::string shown = Draw("<B>b</B>", 200, 0, true);
    EXPECT_NE(std::string::npos, shown.find("\"<B>b</B>\"")) << shown;
}

TEST_F(TablesCellDrawing, ReferencesAreNeverBrokenAtBlanks) {
    // Eleven characters cannot fit into 20 pixels, so ordinary text would wrap at its blanks.
    // Finding the whole reference between one pair of quotes shows that it was drawn as a single
    // run.
    const std::string drawn = Draw("<RID>ABC 123 456</RID>", 20);
    EXPECT_NE(std::string::npos, drawn.find("\"ABC 123 456\"")) << drawn;
}

TEST_F(TablesCellDrawing, TagsPastTheStackDepthAreCounted) {
    std::string text;
    // Forty nested elements are more than the 29 that test_format_stack.cpp finds a FormatStack to
    // hold. The forty end tags balance them, so text inside and after the nesting must both still
    // be drawn.
    for (int i = 0; i < 40; ++i) text += "<B>";
    text += "deep";
    for (int i = 0; i < 40; ++i) text += "</B>";
    text += " after";
    const std::string drawn = Draw(text, 400);
    EXPECT_NE(std::string::npos, drawn.find("deep")) << drawn;
    EXPECT_NE(std::string::npos, drawn.find("after")) << drawn;
}

// The editor's form of the cell type, on the screen: link entries with the places their
// runs were drawn, tailoring options filtered, and a cell being edited laid out to its end.
class TablesEditorCell : public ::testing::Test {
protected:
    TablesEditorCell() {
        // These records get kind flags from their names but no font or margins, which leaves
        // links, references and tailoring as what sets them apart.
        for (const char* name : {"SEC", "URL", "TAI", "RID"}) {
            tagformat::TagFormat& f = table_.formats[table_.count++];
            f = tagformat::TagFormat{};
            tagformat::SetTagKindFlags(name, "", f, 0);
        }
    }
    // The texts drawn, and the height the drawing reached.
    std::string Draw(tables::QMCUGMultiFontType& type, const std::string& text, int height, int& bottom) {
        // Returns the whole recording, not just its text lines, because the highlight cases also
        // count fills and compare the order of fills and text.
        std::string out;
        const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(out));
        GridCell cell;
        cell.SetText(text);
        bottom = type.OnDraw(dc, win::RECT{0, 0, 120, height}, cell, false, false);
        win::DeleteDC(dc);
        return out;
    }
    testkit::Sandbox sandbox_;
    tagformat::TagFormatTable table_;
};

TEST_F(TablesEditorCell, LinksAreRecordedWhereTheyAreDrawn) {
    tables::QMCUGMultiFontType type(nullptr, Arial(), true, &table_, 100, "SEC");
    tables::CellLinkRegions links;
    // The cell type fills this object while drawing, so it must be set before Draw and stay alive
    // through it.
    type.SetLinkRegions(&links);
    int bottom = 0;
    Draw(type, "see <URL HREF=\"http://example.test/a\">site</URL> and <RID>XY 12</RID>", 200, bottom);
    // A URL entry takes its text from HREF behind "Hyperlink: ", not from the word "site" on the
    // screen, while a RID entry takes the text it encloses and is marked as a reference.
    ASSERT_EQ(2u, links.links.size());
    EXPECT_EQ("Hyperlink: http://example.test/a", links.links[0].text);
    EXPECT_FALSE(links.links[0].reference);
    EXPECT_EQ("XY 12", links.links[1].text);
    EXPECT_TRUE(links.links[1].reference);
    // A region names its entry by index into links. The count is a lower bound because one entry
    // may be drawn in several runs; the first region must belong to entry 0 and the last to entry
    // 1.
    ASSERT_GE(links.regions.size(), 2u);
    EXPECT_EQ(0, links.regions.front().link);
    EXPECT_EQ(1, links.regions.back().link);
    EXPECT_LT(links.regions.front().rect.left, links.regions.back().rect.left);
    EXPECT_EQ(-1, links.current) << "every entry closed";
}

TEST_F(TablesEditorCell, TailoringOptionsNotInForceDrawNothing) {
    tables::QMCUGMultiFontType type(nullptr, Arial(), true, &table_, 100, "SEC");
    // An element is drawn when its OPT list shares an option with this list: "Pine" shares none,
    // "Ash,Oak" shares Oak. The contents are in lower case, so searching for "pine" cannot match
    // the attribute value "Pine".
    type.SetTailoringOptions("Oak,Elm");
    int bottom = 0;
    const std::string drawn = Draw(type, "a<TAI OPT=\"Pine\">pine</TAI><TAI OPT=\"Ash,Oak\">oak</TAI>b", 200, bottom);
    EXPECT_EQ(std::string::npos, drawn.find("pine")) << drawn;
    EXPECT_NE(std::string::npos, drawn.find("oak")) << drawn;
}

TEST_F(TablesEditorCell, CellBeingEditedIsLaidOutPastItsRectangle) {
    tables::QMCUGMultiFontType type(nullptr, Arial(), true, &table_, 100, "SEC");
    const std::string text = "one<BRK/>two<BRK/>three<BRK/>four<BRK/>five<BRK/>six";
    // The rectangle is 20 high for six lines. The first drawing gives the height reached with
    // clipping, and the same cell type then draws again with the layout carried to the end. If the
    // first reached 20, the second would have to pass 60.
    int clipped = 0;
    Draw(type, text, 20, clipped);
    type.SetLayoutToEnd(true);
    int needed = 0;
    const std::string drawn = Draw(type, text, 20, needed);
    EXPECT_NE(std::string::npos, drawn.find("six")) << drawn;
    EXPECT_GT(needed, clipped + 40);
}

// The recorded lines that draw text, or those of them drawn white (on the black band).
std::vector<std::string> TextLines(const std::string& out, bool inverseOnly) {
    std::vector<std::string> lines;
    for (std::size_t at = out.find("text ("); at != std::string::npos; at = out.find("text (", at + 1)) {
        const std::string line = out.substr(at, out.find('\n', at) - at);
        // White counts when it stands directly before the opening quote of the drawn text, so a
        // colour elsewhere in the line does not match.
        if (!inverseOnly || line.find("#FFFFFF \"") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

TEST_F(TablesEditorCell, AHighlightIsDrawnWhiteOnBlackWithItsCaretAtItsStart) {
    tables::QMCUGMultiFontType type(nullptr, Arial(), true, &table_, 100, "SEC");
    // Highlight offsets count from zero and leave out the end: 2 is the "p" of "alpha" and 14 the
    // second "m" of "gamma", so 2 to 14 covers "pha beta gam" and leaves "al" and "ma" in normal
    // colours.
    const std::string text = "alpha beta gamma";
    int bottom = 0;
    // From inside "alpha" to inside "gamma": the words are cut at the edges.
    type.SetHighlight(2, 14);
    std::string out = Draw(type, text, 200, bottom);
    std::vector<std::string> inverse = TextLines(out, true);
    ASSERT_EQ(1u, inverse.size()) << out;
    EXPECT_NE(std::string::npos, inverse[0].find("\"pha beta gam\"")) << out;
    // The newline in the search restricts it to lines that end in the colour, as fills do; a text
    // line ends with its quoted text.
    EXPECT_LT(out.find("#000000\n"), out.find("\"pha beta gam\"")) << "the band is filled black first" << out;
    EXPECT_NE(std::string::npos, out.find("\"al\"")) << out;
    EXPECT_NE(std::string::npos, out.find("\"ma\"")) << out;
    win::POINT caret{};
    ASSERT_TRUE(type.HighlightCaret(caret));
    // The x coordinate follows the opening parenthesis of the recorded line, and std::stoi stops
    // at the first character after the number.
    const std::size_t x = inverse[0].find('(') + 1;
    EXPECT_EQ(std::stoi(inverse[0].substr(x)), caret.x) << "the caret stands where the band starts";

    // An empty band is the caret alone; one past the text waits at the right edge.
    type.SetHighlight(6, 6);
    out = Draw(type, text, 200, bottom);
    EXPECT_TRUE(TextLines(out, true).empty()) << out;
    ASSERT_TRUE(type.HighlightCaret(caret));
    // Offset 6 is the "b" of "beta", so the caret must stand well inside the line, not at its left
    // end.
    EXPECT_GT(caret.x, 3);
    type.SetHighlight(40, 40);
    Draw(type, text, 200, bottom);
    ASSERT_TRUE(type.HighlightCaret(caret));
    // Offset 40 lies past the 16 characters of the text. The caret then takes the right edge of
    // the 120 wide rectangle, and its y must fall in the last 50 pixels of the 200 high one.
    EXPECT_EQ(120, caret.x);
    EXPECT_LT(caret.y, 200);
    EXPECT_GT(caret.y, 150);
}

TEST_F(TablesEditorCell, AHighlightOverLinesFillsToTheCellsEdgesBetweenThem) {
    tables::QMCUGMultiFontType type(nullptr, Arial(), true, &table_, 100, "SEC");
    int bottom = 0;
    // "two", the break and "thr" of "three".
    type.SetHighlight(4, 16);
    // Offsets count the markup too: "two" is 4 to 6, the break tag 7 to 12 and "thr" 13 to 15, so
    // the end is 16.
    const std::string out = Draw(type, "one two<BRK/>three four", 200, bottom);
    EXPECT_EQ(2u, TextLines(out, true).size()) << out;
    // A fill line ends with its colour, so comparing the seven characters before the newline picks
    // out the black ones and passes over fills in the cell's own background.
    std::size_t fills = 0;
    for (std::size_t at = out.find("fill ("); at != std::string::npos; at = out.find("fill (", at + 1))
        fills += out.compare(out.find('\n', at) - 7, 7, "#000000") == 0;
    EXPECT_EQ(4u, fills) << "behind each piece, to the right edge after \"two\", from the left edge before \"thr\""
                         << out;

    // A word cut by the highlight moves to the next line whole, not at the cut.
    type.SetHighlight(8, 12);
    // The long word starts at offset 5, so a highlight from 8 to 12 cuts it into "abc", "defg" and
    // the rest from "hijk" on. The three runs must still share one line below "word".
    const std::string cut = Draw(type, "word abcdefghijklmnopqrs", 200, bottom);
    // Gives the second coordinate of the run that starts with the piece, found by going back to
    // the nearest parenthesis and reading after its comma. A closing quote in the argument asks
    // for the complete run. A piece that was not drawn gives -1, so a missing "abc" fails the last
    // comparison.
    const auto top = [&](const std::string& piece) {
        const std::size_t at = cut.find("\"" + piece);
        const std::size_t open = cut.rfind('(', at);
        return at == std::string::npos ? -1 : std::stoi(cut.substr(cut.find(',', open) + 1));
    };
    EXPECT_EQ(top("abc\""), top("defg\"")) << cut;
    EXPECT_EQ(top("abc\""), top("hijk")) << cut;
    EXPECT_LT(top("word"), top("abc\"")) << cut;

    // Without a highlight nothing is inverse and no caret is given.
    type.SetHighlight(-1, -1);
    // The cell type is the one that drew highlights before, so the offsets of -1 must also drop
    // the caret left from those drawings.
    const std::string plain = Draw(type, "one two", 200, bottom);
    EXPECT_TRUE(TextLines(plain, true).empty());
    win::POINT caret{};
    EXPECT_FALSE(type.HighlightCaret(caret));
}

// The print engine on a recording letter page (816 x 1056 at 96 dpi).
class TablesPrintEngine : public ::testing::Test {
protected:
    // The cell type and engine are constructed while the tag table is still empty, from members
    // declared before them. The formats are therefore bound again and SEC is pushed once the table
    // is filled.
    TablesPrintEngine() : type_(&grid_, Arial(), true, &table_, 100, "SEC"), engine_(grid_, type_) {
        table_ = MakeTable();
        type_.BindFormats(&table_);
        type_.PushTagFormat("SEC", nullptr, true);
        dc_ = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(out_));
        // The page sums in the cases rest on these values: two margins of 10 mm take 20 mm from
        // the paper in each direction.
        for (int option : {3, 4, 5, 6, 14, 16}) engine_.SetOption(option, 10);
    }
    // The context goes before the members are destroyed, so out_ still exists while it is closed.
    ~TablesPrintEngine() override { win::DeleteDC(dc_); }
    // The counts come first because a size given for a row or column outside the grid is refused.
    // Text goes into the first column alone, as "row0", "row1" and so on, so a recorded page shows
    // which rows it holds.
    void Make(int cols, int rows, int width, int height) {
        grid_.SetNumberCols(cols);
        grid_.SetNumberRows(rows);
        for (int c = 0; c < cols; ++c) grid_.SetColWidth(c, width);
        for (int r = 0; r < rows; ++r) {
            grid_.SetRowHeight(r, height);
            grid_.QuickSetText(0, r, "row" + std::to_string(r));
        }
    }
    // Covers the whole grid, with the last column and row included. The result is the number of
    // pages, or -1 when nothing fits between the margins.
    int Init() { return engine_.PrintInit(dc_, 0, 0, grid_.GetNumberCols() - 1, grid_.GetNumberRows() - 1); }

    testkit::Sandbox sandbox_;
    tagformat::TagFormatTable table_;
    tables::TableGrid grid_;
    tables::QMCUGMultiFontType type_;
    tables::TablePrintEngine engine_;
    std::string out_;
    win::HDC dc_ = 0;
};

TEST_F(TablesPrintEngine, WideAndLongTablesSplitAcrossThenDown) {
    // Printable: (215 - 20) mm x 3.79 = 739 pixels across, (279 - 20) x 3.78 = 979 down.
    Make(3, 50, 300, 49);
    // Two columns of 300 fit into 739 pixels and three do not, which makes two pages across.
    // Nineteen rows of 49 take 931 of 979 pixels, so 50 rows need three bands, and 2 x 3 = 6.
    // Pages 1 and 2 show the first band, 3 and 4 the second, 5 and 6 the third.
    ASSERT_EQ(6, Init());
    int c0, c1, r0, r1;
    ASSERT_EQ(0, engine_.GetPage(2, c0, c1, r0, r1));
    EXPECT_EQ(2, c0);
    EXPECT_EQ(2, c1);
    EXPECT_EQ(0, r0);
    ASSERT_EQ(0, engine_.GetPage(3, c0, c1, r0, r1));
    EXPECT_EQ(0, c0);
    EXPECT_EQ(1, c1);
    const int band2Last = r1;
    ASSERT_EQ(0, engine_.GetPage(5, c0, c1, r0, r1));
    EXPECT_EQ(band2Last + 1, r0);
    // Page numbers start at 1, so 7 is one past the last page and PrintPage answers 1.
    EXPECT_EQ(1, engine_.PrintPage(dc_, 7));
}

TEST_F(TablesPrintEngine, HeaderRowsRepeatAndJoinedRowsMoveWhole) {
    Make(1, 40, 100, 49);
    grid_.SetHeaderRows(2);
    engine_.SetOption(tables::TablePrintEngine::kRepeatHeaders, 1);
    // The arguments are column, row, column, row. Nineteen rows fit on a page, so the break would
    // fall after row 18, inside this block of rows 18 to 21.
    grid_.JoinCells(0, 18, 0, 21);
    const int pages = Init();
    ASSERT_GE(pages, 2);
    int c0, c1, r0, r1;
    engine_.GetPage(1, c0, c1, r0, r1);
    EXPECT_LT(r1, 18) << "the joined block moves whole to the next page";
    // Clearing the string leaves page 2 alone to be searched. The quotes matter in these searches,
    // since row1 without them would also match row10 to row19.
    out_.clear();
    EXPECT_EQ(0, engine_.PrintPage(dc_, 2));
    EXPECT_NE(std::string::npos, out_.find("\"row0\"")) << "the header rows open every page";
    EXPECT_NE(std::string::npos, out_.find("\"row1\""));
    EXPECT_EQ(std::string::npos, out_.find("\"row19\"")) << "joined cells print once, from their start";
}

TEST_F(TablesPrintEngine, LastPageReportsTheHeightUsed) {
    Make(1, 10, 100, 49);  // 490 of 979 pixels
    ASSERT_EQ(1, Init());
    const int used = engine_.PrintPage(dc_, 1);
    // The bounds lie around 490 / 979 x 10000, about 5005. A page with others after it gives 0
    // instead, as in the cases above.
    EXPECT_GT(used, 4500);
    EXPECT_LT(used, 5500);
}

TEST_F(TablesPrintEngine, ThickBordersCloseEveryPageButTheLastWithThreeLines) {
    Make(1, 30, 100, 49);
    engine_.SetOption(tables::TablePrintEngine::kBorderStyle, 2);
    engine_.SetOption(tables::TablePrintEngine::kFrame, 0);
    // Thirty rows of 49 need 1470 pixels, more than one page of 979 and less than two, so page 1
    // is not the last. The frame is switched off so that its lines do not enter the count.
    ASSERT_EQ(2, Init());
    out_.clear();
    grid_.SetBorders(0);  // cells draw no lines of their own here
    EXPECT_EQ(0, engine_.PrintPage(dc_, 1));
    EXPECT_EQ(3, [&] {
        int n = 0;
        for (std::size_t at = out_.find("line ("); at != std::string::npos; at = out_.find("line (", at + 1)) ++n;
        return n;
    }()) << out_;
}

// The recorded lines of the page, in order.
std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    for (std::size_t at = out.find("line ("); at != std::string::npos; at = out.find("line (", at + 1))
        lines.push_back(out.substr(at, out.find('\n', at) - at));
    return lines;
}

TEST_F(TablesPrintEngine, CellBordersAreDrawnAsOneLinePerEdgeAndWhiteCellsUnfilled) {
    // The present defaults are read first and then changed, so their other properties stay as they
    // were.
    GridCell defaults;
    grid_.GetGridDefault(defaults);
    defaults.SetBorder(tables::BorderBitsOf(0).leftTop);
    defaults.SetBackColour(0xFFFFFF);
    grid_.SetGridDefault(defaults);
    Make(3, 4, 100, 30);
    engine_.SetOption(tables::TablePrintEngine::kFrame, 0);
    // Colours hold red in the low byte, so 0x0000FF is red.
    GridCell red = grid_.EffectiveCell(1, 1);
    red.SetBackColour(0x0000FF);
    grid_.SetCell(1, 1, red);
    ASSERT_EQ(1, Init());
    out_.clear();
    engine_.PrintPage(dc_, 1);
    // A top line per row and the bottom one across the three columns, a left line per column
    // and the right one down the four rows.
    EXPECT_EQ(9u, Lines(out_).size()) << out_;
    std::size_t fills = 0;
    for (std::size_t at = out_.find("fill ("); at != std::string::npos; at = out_.find("fill (", at + 1)) ++fills;
    EXPECT_EQ(1u, fills) << "only the red cell is filled on paper";
    EXPECT_LT(out_.find("fill ("), out_.find("line (")) << "lines come after the cells, so no fill covers one";

    // A joined range breaks the line through it; a thick side keeps its own line.
    grid_.JoinCells(0, 2, 1, 2);
    GridCell thick = grid_.EffectiveCell(2, 0);
    thick.SetBorder(tables::BorderBitsOf(2).leftTop | tables::BorderBitsOf(0).right);
    grid_.SetCell(2, 0, thick);
    ASSERT_EQ(1, Init());
    out_.clear();
    engine_.PrintPage(dc_, 1);
    // Both changes together raise the count from 9 to 14. Columns come first in the arguments, so
    // the joined range is the third row of the first two columns and the thick cell is the top
    // right one.
    EXPECT_EQ(14u, Lines(out_).size()) << out_;
}

TEST_F(TablesPrintEngine, NoRoomBetweenTheMarginsHoldsNoTable) {
    Make(1, 1, 100, 20);
    // Two margins of 200 mm exceed both the 215 mm width and the 279 mm height of the page, so no
    // printable room is left.
    for (int option : {3, 5}) engine_.SetOption(option, 200);
    EXPECT_EQ(-1, Init());
}

}  // namespace
