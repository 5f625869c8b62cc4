// Painting through the recording context against golden logs of what is drawn.
#include <gtest/gtest.h>

#include <string>

#include "editor/view/tests/view_fixture.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"

namespace {

// Draws each table row's section in a 360 by 96 view and compares what the recording context logs
// with a golden file. The test sets the top line, the sideways scroll and any selection first,
// then empties `drawn`, so that the log holds just the one OnDraw call that follows.
struct PaintCase {
    const char* name;
    std::string body;
    editor::view::DisplayOptions options;
    int topLine;
    int hScroll;
    // The selection from the first occurrence of `from` to that of `to` (none when empty),
    // each shifted by the count after it.
    std::string from;
    int fromShift;
    std::string to;
    int toShift;
};

class EditorViewPaintTest : public editor_view_test::ViewTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(EditorViewPaintTest, DrawsAsTheGolden) {
    const PaintCase& c = GetParam();
    Show(c.body, c.options, 360, 96);
    view->SetTopLine(c.topLine);
    view->SetHorizontalScroll(c.hScroll);
    // Both ends are found by their text: with "abcdefgh" shifted by 2 and 5 the selection covers
    // "cde".
    if (!c.from.empty()) view->SetSelection(At(c.from) + c.fromShift, At(c.to) + c.toShift);
    drawn.clear();
    view->OnDraw();
    // The row name is part of the golden path, so a renamed row needs its directory renamed too;
    // "marks" reads cases/paint_marks/expected/drawn.log.
    EXPECT_TRUE(testkit::MatchesGolden(
        testkit::SourcePath(std::string("editor/view/tests/cases/paint_") + c.name + "/expected/drawn.log"), drawn));
}

std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "<BRK/>";
    return text;
}

const editor::view::DisplayOptions kPlain{};
const editor::view::DisplayOptions kMarks{0, 0, 0, 1, 1, 1, 0};
const editor::view::DisplayOptions kTags{1, 0, 0, 1, 0, 1, 0};

const PaintCase kPaintCases[] = {
    {"marks",
     "<SEC><PRT><TXT>a\x13"
     "b  end<BRK/>next</TXT></PRT></SEC>",
     kMarks, 0, 0, "", 0, "", 0},
    {"tags_in_colours", "<SEC><PRT><TXT>see <SRF>02 10 00</SRF>.</TXT></PRT></SEC>", kTags, 0, 0, "", 0, "", 0},
    {"page_lines", "<SEC><PRT><TXT>" + Lines(59) + "<PGE>last</TXT></PRT></SEC>", kPlain, 55, 0, "", 0, "", 0},
    {"hidden_note_icon", "<SEC><PRT><TXT>a<NTE>note</NTE>b<BRK/>c</TXT></PRT></SEC>", kPlain, 0, 0, "", 0, "", 0},
    {"hidden_note_scrolled", "<SEC><PRT><TXT>a<NTE>note</NTE>b<BRK/>c</TXT></PRT></SEC>", kPlain, 0, 1, "", 0, "", 0},
    {"selection_inside_run", "<SEC><PRT><TXT>abcdefgh next<BRK/>line two</TXT></PRT></SEC>", kPlain, 0, 0, "abcdefgh",
     2, "abcdefgh", 5},
    {"selection_across_lines", "<SEC><PRT><TXT>abcdefgh next<BRK/>line two</TXT></PRT></SEC>", kPlain, 0, 0, "next", 1,
     "two", 1},
    {"centred_line", "<SEC><STL>Title<BRK/></STL><PRT><TXT>x</TXT></PRT></SEC>", kPlain, 0, 0, "", 0, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditorViewPaintTest, ::testing::ValuesIn(kPaintCases), testkit::RowName());

}  // namespace
