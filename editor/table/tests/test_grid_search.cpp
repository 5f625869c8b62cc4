// Search in a grid's cells: text in its stored form, tags passed over or not, case, a
// match in deleted text, a tag search, and the match kept as the grid's highlight.
#include <gtest/gtest.h>

#include <string>

#include "editor/table/tests/table_fixture.h"
#include "testkit/row_name.h"

namespace {

using editor_table_test::EditorGridPlacing;

// One search and its outcome. The result is 0 for no match, 1 for a match and 3 for a match in
// deleted text; first and last are offsets into the cell's stored text, tags and entities
// included.
struct SearchRow {
    const char* name;
    const char* text;
    std::uint32_t flags;
    int startColumn;
    int startRow;
    int startChar;
    int result;
    int column;
    int row;
    int first;
    int last;
};

class EditorGridSearch : public EditorGridPlacing, public ::testing::WithParamInterface<SearchRow> {};

// Cell (1, 1) holds "Two<ADD> more</ADD> coats<DEL> of gloss</DEL>", (0, 1) "Walls &amp; ceilings".
TEST_P(EditorGridSearch, FindsTheMatchCellByCell) {
    OpenWithLines(5);
    const SearchRow& row = GetParam();
    EXPECT_EQ(row.result, Grid().FindText(row.text, row.startColumn, row.startRow, row.startChar, row.flags));
    // Without a match there is no highlight to compare, so the remaining columns of such a row are
    // only filler.
    if (row.result == 0) return;
    const auto& h = Grid().CurrentHighlight();
    EXPECT_EQ(row.column, h.column);
    EXPECT_EQ(row.row, h.row);
    EXPECT_EQ(row.first, h.first);
    EXPECT_EQ(row.last, h.last);
    EXPECT_EQ((row.flags & 0x2000000) == 0, h.shown);
}

// Offsets in cell (1, 1) count the tags: "Two" and the ADD tag take 8 characters, " more" 5 and
// the end tag 6, so "coats" lies at 20 to 25. A start at character 21 is past it, and the search
// does not wrap round.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditorGridSearch,
    ::testing::Values(SearchRow{"PlainText", "coats", 0, 0, 0, 0, 1, 1, 1, 20, 25},
                      SearchRow{"StoredFormOfTheSearchText", "Walls & ceilings", 0, 0, 0, 0, 1, 0, 1, 0, 20},
                      SearchRow{"TagsPassedOver", "more coats", 0x20, 0, 0, 0, 1, 1, 1, 9, 25},
                      SearchRow{"TagsEndACandidate", "more coats", 0, 0, 0, 0, 0, 0, 0, 0, 0},
                      SearchRow{"CaseIgnoredInDeletedText", "OF GLOSS", 0x200000, 0, 0, 0, 3, 1, 1, 31, 39},
                      SearchRow{"CaseKept", "OF GLOSS", 0, 0, 0, 0, 0, 0, 0, 0, 0},
                      SearchRow{"FromAfterTheMatch", "coats", 0, 1, 1, 21, 0, 0, 0, 0, 0},
                      SearchRow{"FirstPositionOnlyAndHidden", "coats", 0x80000 | 0x2000000, 0, 0, 0, 1, 1, 1, 20, 20},
                      SearchRow{"WholeWordNotAPart", "coat", 0x400000, 0, 0, 0, 0, 0, 0, 0, 0},
                      SearchRow{"WholeWordBetweenTags", "more", 0x400000, 0, 0, 0, 1, 1, 1, 9, 13},
                      SearchRow{"BeginTag", "<ADD>", 0x1, 0, 0, 0, 1, 1, 1, 3, 8},
                      SearchRow{"EndTagInsideItsDeletion", "DEL", 0x2, 0, 0, 0, 3, 1, 1, 39, 45}),
    testkit::RowName());

TEST_F(EditorGridPlacing, AMatchInDeletedTextIsReportedAndNotCopied) {
    OpenWithLines(5);
    std::string copy = "unchanged";
    box.Ui().AnswerMessage(win::IDOK, "Found text includes redlining.");
    // The copy is withheld when the match touches deleted text, so a caller must look at the
    // result before using the string.
    EXPECT_EQ(3, Grid().FindText("gloss", 0, 0, 0, 0x100000, &copy, 10, 0));
    EXPECT_EQ("unchanged", copy);
    // The match is stored as "&amp; ceil". The last two arguments ask for 3 characters from offset
    // 7 of that stored form, which gives "eil".
    EXPECT_EQ(1, Grid().FindText("& ceil", 0, 0, 0, 0, &copy, 3, 7));
    EXPECT_EQ("eil", copy);
    // The text sought has 6 characters and its stored form 10, so the growth is 4.
    EXPECT_EQ(4, Grid().CurrentHighlight().growth) << "\"&\" stored as \"&amp;\"";
}

}  // namespace
