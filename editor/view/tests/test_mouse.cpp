// The mouse on a shown section (device units are logical units at zoom 72): clicks, drags,
// double clicks, the drag's scroll delay and the note cursor.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;

// Tests send button, move and timer events straight to the view, then read back the caret, the
// selection and what the host was asked for: mouse capture, timers and cursor. Positions are
// compared as readable text, so the expectations do not depend on offsets.
class EditorViewMouseTest : public editor_view_test::ViewTest {
protected:
    // The text "abc def" starts at x 21: the element's margin 11 and the runs' 10.
    void ShowText() { Show("<SEC><PRT><TXT>abc def<BRK/>ghi<NTE>note</NTE> jkl</TXT></PRT></SEC>"); }
    std::string Selected() {
        // A selection dragged backwards has its start after its end, so the two are put in order
        // before the text is read.
        const int lo = std::min(view->SelectionStart(), view->SelectionEnd());
        const int hi = std::max(view->SelectionStart(), view->SelectionEnd());
        return view->SelectionShown() ? Readable(lo, hi) : std::string("none");
    }
    std::string AtCaret(int n) { return Readable(view->CaretOffset(), view->CaretOffset() + n); }
};

TEST_F(EditorViewMouseTest, AClickPlacesTheCaretBeforeTheCharacterPastItsMiddle) {
    ShowText();
    struct Row {
        int x, y;
        const char* at;
    };
    // The results fit characters six units wide: "c" covers 33 to 39 with its middle at 36, so 35
    // lands before it and 37 after it. Clicks left of the text go to its start, and 400 stops
    // before the return. Lines are 12 high, so y 17 is the second one.
    const Row rows[] = {{35, 5, "c d"}, {37, 5, " de"}, {22, 5, "abc"}, {0, 5, "abc"}, {400, 5, "\\n"}, {28, 17, "hi"}};
    for (const Row& row : rows) {
        view->OnLButtonDown(row.x, row.y);
        view->OnLButtonUp(row.x, row.y);
        // Just the beginning is compared, because a return is one step of the caret but reads as
        // two characters.
        EXPECT_EQ(row.at, AtCaret(3).substr(0, std::string(row.at).size())) << row.x << "," << row.y;
        EXPECT_EQ("none", Selected());
    }
}

// With tags hidden a click passes hidden begin tags, so a click at the start of a bold
// word or a link puts the caret inside it; at the end of one it stays inside too.
TEST_F(EditorViewMouseTest, AClickAtAHiddenElementsEdgesPlacesTheCaretInsideIt) {
    Show("<SEC><PRT><TXT>abc <HL3>def</HL3> ghi</TXT></PRT></SEC>");
    // The offset between the blank and the hidden begin tag, one marker's length before "def".
    const int begin = At("def") - editor::kMarkerLength;
    std::set<int> placed;
    // Clicks at each x across the line and gathers the caret offsets reached, so that a position
    // missing from the set is one no click can give.
    for (int x = 21; x < 120; ++x) {
        view->OnLButtonDown(x, 5);
        view->OnLButtonUp(x, 5);
        placed.insert(view->CaretOffset());
    }
    EXPECT_EQ(0u, placed.count(begin)) << "before the hidden <HL3>";
    EXPECT_EQ(1u, placed.count(At("def")));
    EXPECT_EQ(1u, placed.count(At("def") + 3)) << "before the hidden </HL3>";
    EXPECT_EQ(1u, placed.count(At(" ghi") + 1)) << "after the blank after </HL3>";
}

TEST_F(EditorViewMouseTest, ADragSelectsAndADoubleClickSelectsAWord) {
    ShowText();
    view->OnLButtonDown(22, 5);
    view->OnMouseMove(30, 5);
    view->OnMouseMove(45, 5);
    EXPECT_TRUE(host->captured);
    view->OnLButtonUp(45, 5);
    EXPECT_FALSE(host->captured);
    // Four characters of six units run from 21 to 45, so the drag ends before "d".
    EXPECT_EQ("abc ", Selected());
    view->OnLButtonDown(48, 5);
    view->OnLButtonDblClk(48, 5);
    EXPECT_EQ("def", Selected());
}

TEST_F(EditorViewMouseTest, ADoubleClickInsideASelectionWidensItToItsElement) {
    ShowText();
    view->OnLButtonDown(22, 5);
    view->OnLButtonUp(45, 5);
    view->OnMouseMove(45, 5);
    view->SetSelection(At("abc"), At("abc") + 3);
    // The press and release fall inside the selection, and the double click after them must still
    // widen it, here to the whole TXT element with its tags.
    view->OnLButtonDown(28, 5);
    view->OnLButtonUp(28, 5);
    view->OnLButtonDblClk(28, 5);
    EXPECT_EQ("<TXT>abc def\\nghi<NTE>note</NTE> jkl</TXT>", Selected());
}

TEST_F(EditorViewMouseTest, DraggingBelowTheWindowScrollsOnTheTimer) {
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "<BRK/>";
    Show("<SEC><PRT><TXT>" + text + "</TXT></PRT></SEC>", DisplayOptions{}, 360, 96);
    view->OnLButtonDown(22, 5);
    // The window is 96 high, so y 100 is below it. The move itself scrolls one line and starts the
    // timer, and the two ticks add one line each, giving 3.
    view->OnMouseMove(22, 100);
    EXPECT_EQ(1, view->TopLine());
    ASSERT_EQ(1u, host->timers.size());
    view->OnTimer(host->timers.begin()->first);
    view->OnTimer(host->timers.begin()->first);
    EXPECT_EQ(3, view->TopLine());
    view->OnMouseMove(22, 50);
    EXPECT_TRUE(host->timers.empty());
    view->OnLButtonUp(22, 50);
    std::string lines;
    for (int i = 1; i <= 7; ++i) lines += "line " + std::to_string(i) + "\\n";
    EXPECT_EQ(lines, Selected());
}

TEST_F(EditorViewMouseTest, TheScrollDelayShortensWithTheDistance) {
    ShowText();
    struct Row {
        int distance, delay;
    };
    // The delay falls evenly over the range of 20: at distance 5 it is 125 * 15 / 20 = 93.75, cut
    // to 93. At the full range or beyond it stays at 1 and never reaches 0.
    for (const Row& row : {Row{0, 125}, Row{5, 93}, Row{10, 62}, Row{20, 1}, Row{60, 1}}) {
        EXPECT_EQ(row.delay, view->DragScrollDelay(row.distance, 20)) << row.distance;
    }
    view->SetHighlightSpeed(40, 20);
    EXPECT_EQ(500, view->DragScrollDelay(0, 20));
}

TEST_F(EditorViewMouseTest, TheGutterOfAHiddenNoteTakesTheNoteCursor) {
    ShowText();
    // The note is in the second line, so the space left of the text shows the note cursor at y 17
    // but not at y 5.
    view->OnMouseMove(5, 17);
    EXPECT_EQ(ViewCursor::Note, host->cursor);
    view->OnMouseMove(5, 5);
    EXPECT_EQ(ViewCursor::IBeam, host->cursor);
}

}  // namespace
