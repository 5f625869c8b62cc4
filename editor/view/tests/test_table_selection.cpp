// The caret off a table's reserved lines, the page keys over them, the view scrolled by a
// held Up or Down key, and a Shift selection trimmed of the tags it does not hold whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;

// The words are numbered from 0 and each ends with a break, so TextLines("a", 2) gives a0 and a1
// on lines of their own and At can find a line by its number.
std::string TextLines(const std::string& word, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += word + std::to_string(i) + "<BRK/>";
    return out;
}

// Gives a run of reserved lines to put between the table's tags. They carry no text, so the tests
// locate the caret by the tags and words around the run.
std::string Reserved(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "<BRL/>";
    return out;
}

class EditorViewTableLinesTest : public editor_view_test::ViewTest {
protected:
    // Reads 15 places from the caret, enough for one tag marker of 10 and five letters, such as
    // the begin tag of TXT followed by "after".
    std::string AtCaret() { return Readable(view->CaretOffset(), view->CaretOffset() + 10 + 5); }
};

TEST_F(EditorViewTableLinesTest, AClickOnReservedLinesGoesToTheNearerEndOfTheTable) {
    // The first reserved line shares its display line with "before".
    struct Row {
        int x, y;
        const char* at;
    };
    // The click far to the right on the first line lands before the table, as that display line
    // begins with text. The two lower clicks are on reserved lines alone and go to the text after
    // it. The last one checks that a click on the word itself is left alone.
    const Row rows[] = {{400, 5, "<TAB>#"}, {0, 17, "<TXT>after"}, {0, 29, "<TXT>after"}, {0, 5, "before"}};
    for (const Row& row : rows) {
        // Each click starts from a newly shown document, so the caret left by the row before
        // cannot influence the result.
        Show("<SEC><PRT><TXT>before</TXT><TAB><WBK></WBK>" + Reserved(3) + "</TAB><TXT>after</TXT></PRT></SEC>");
        view->OnLButtonDown(row.x, row.y);
        view->OnLButtonUp(row.x, row.y);
        EXPECT_EQ(row.at, AtCaret().substr(0, std::string(row.at).size())) << row.y;
        // Whatever end is chosen, the caret must not rest on the character that stands for a
        // reserved line.
        EXPECT_NE(editor::kTableLine, doc->Text()[view->CaretOffset()]) << row.y;
    }
}

TEST_F(EditorViewTableLinesTest, PageKeysStepOverTheReservedLines) {
    // Forty reserved lines are more than one page, so a plain page step from "top" would end
    // inside the run. Page Down has to go on to the text after the table, and Page Up from there
    // has to stop in front of the table.
    Show("<SEC><PRT><TXT>top<BRK/>" + TextLines("a", 2) + "</TXT><TAB><WBK></WBK>" + Reserved(40) +
         "</TAB><TXT>after<BRK/>" + TextLines("b", 40) + "</TXT></PRT></SEC>");
    view->SetCaretOffset(At("top"));
    view->OnKeyDown(VK_NEXT, 1);
    EXPECT_EQ("<TXT>after", AtCaret().substr(0, 10));
    view->OnKeyDown(VK_PRIOR, 1);
    EXPECT_EQ("<TAB>#", AtCaret().substr(0, 6));
}

TEST_F(EditorViewTableLinesTest, AnotherTagBesideTheRunIsReported) {
    Show("<SEC><PRT><TXT>top<BRK/>" + TextLines("a", 2) + "</TXT><TAB><WBK></WBK>" + Reserved(40) +
         "</TAB><TXT>after</TXT></PRT></SEC>");
    // The table's end tag and the next begin tag change places, so the run of reserved
    // lines ends at a tag that is not the table's.
    const int end = Place("</TAB>");
    // A position of 0 or less would make the swap below work on the wrong characters, so the test
    // stops here.
    ASSERT_GT(end, 0);
    char* text = const_cast<char*>(doc->Text());
    // Both markers take 10 characters and stand side by side, so exchanging them keeps the text
    // length and every other offset. The swap writes straight into the document's buffer, past its
    // editing calls, and a second call restores the order.
    const auto swapTags = [&] { std::swap_ranges(text + end, text + end + 10, text + end + 10); };
    swapTags();
    view->SetCaretOffset(At("top"));
    box.Ui().AnswerMessage(win::IDOK, "unexpected tag adjacent to a table");
    view->OnKeyDown(VK_NEXT, 1);
    EXPECT_EQ("Unexpected Tag", box.Ui().Prompts().back().title);
    // Puts the tags back in order before the fixture is torn down with this document.
    swapTags();
}

TEST_F(EditorViewTableLinesTest, CellTagOptionsRedrawALaidOutTable) {
    for (const bool table : {false, true}) {
        Show(table ? "<SEC><PRT><TAB><WBK></WBK>" + Reserved(2) + "</TAB><TXT>x</TXT></PRT></SEC>"
                   : "<SEC><PRT><TXT>x</TXT></PRT></SEC>");
        // Cleared after Show, so that the flag tells what SyncCellTagVisibility did and not what
        // showing the document did.
        host->invalid = false;
        view->SyncCellTagVisibility(34382, true);
        EXPECT_EQ(table, host->invalid);
    }
}

TEST_F(EditorViewTableLinesTest, TheDocumentCanAskForTheVisibleLines) {
    Show("<SEC><PRT><TXT>" + TextLines("a", 60) + "</TXT></PRT></SEC>");
    // Invalidating the text drops the line table, which the next check confirms. LayoutLines then
    // has to build at least a screenful, and 60 lines give it enough text to do so.
    ASSERT_EQ(0, doc->OnTextInvalidated(At("a0")));
    ASSERT_EQ(0, view->Lines().Count());
    // The call goes through the base class reference, so it needs no knowledge of the view's own
    // type.
    editor::CEditorView& asked = *view;
    asked.LayoutLines();
    EXPECT_GE(view->Lines().Count(), view->VisibleLines());
}

class EditorViewKeyRepeatTest : public editor_view_test::ViewTest {
protected:
    // Presses the key `count` times without releasing it, painting after each, and gives
    // the top line's change after each press.
    std::vector<int> Hold(int key, int count) {
        std::vector<int> steps;
        for (int i = 0; i < count; ++i) {
            // The top line is read before the key and again after painting, so each step includes
            // scrolling done by either call.
            const int top = view->TopLine();
            view->OnKeyDown(key, 1);
            view->OnDraw();
            steps.push_back(view->TopLine() - top);
        }
        // The release ends the run of repeats, so the next Hold starts counting from its first
        // press.
        view->OnKeyUp(key);
        return steps;
    }
};

TEST_F(EditorViewKeyRepeatTest, DownAtTheBottomScrollsOneLineThenThreeAfterTenRepeats) {
    Show("<SEC><PRT><TXT>" + TextLines("line", 80) + "</TXT></PRT></SEC>");
    view->SetCaretOffset(At("line16"));
    view->EnsureCaretVisible(true);
    ASSERT_EQ(0, view->TopLine());
    const std::vector<int> steps = Hold(VK_DOWN, 11);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3}), steps);
    EXPECT_EQ((std::vector<int>{0, 0, 1}), Hold(VK_DOWN, 3));
}

TEST_F(EditorViewKeyRepeatTest, UpOnTheTopLineScrollsTheViewBack) {
    Show("<SEC><PRT><TXT>" + TextLines("line", 80) + "</TXT></PRT></SEC>");
    view->SetTopLine(40);
    view->SetCaretOffset(At("line40"));
    view->EnsureCaretVisible(false);
    ASSERT_EQ(40, view->TopLine());
    const std::vector<int> steps = Hold(VK_UP, 12);
    EXPECT_EQ((std::vector<int>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -3, 0}), steps);
}

TEST_F(EditorViewKeyRepeatTest, DownOnTheLastLineDoesNothing) {
    Show("<SEC><PRT><TXT>one<BRK/>two</TXT></PRT></SEC>");
    view->SetCaretOffset(At("two"));
    view->OnKeyDown(VK_DOWN, 1);
    EXPECT_EQ(At("two"), view->CaretOffset());
    EXPECT_EQ(0, view->TopLine());
}

// One Shift selection made with the Right key. The caret starts at the place found for the text
// plus the shift, and rights is the number of presses.
struct TrimCase {
    const char* name;
    int skipHiLines;
    std::string from;  // the selection starts at the first occurrence of this text, shifted
    int shift;
    int rights;
    std::string selected;
};

class EditorViewSmartSelectionTest : public editor_view_test::ViewTest,
                                     public ::testing::WithParamInterface<TrimCase> {};

TEST_P(EditorViewSmartSelectionTest, ShiftSelectionKeepsWhatItHoldsWhole) {
    const TrimCase& c = GetParam();
    Show("<SEC><PRT><TXT>first  para</TXT><TXT>second para</TXT></PRT></SEC>");
    ViewFrameValues values;
    // The limit has to reach the view before the keys are pressed, as it decides whether the
    // selection is trimmed. The value -1 turns trimming off.
    values.skipHiLines = c.skipHiLines;
    view->SetFrame(&values);
    view->LoadDisplaySettings(1);
    view->SetCaretOffset(At(c.from) + c.shift);
    // The view asks the host whether Shift is down, so the key is put in the host's held set for
    // the presses and taken out before the release is sent.
    host->held.insert(VK_SHIFT);
    for (int i = 0; i < c.rights; ++i) view->OnKeyDown(VK_RIGHT, 1);
    host->held.clear();
    view->OnKeyUp(VK_SHIFT);
    ASSERT_TRUE(view->SelectionShown());
    EXPECT_EQ(c.selected, Readable(view->SelectionStart(), view->SelectionEnd()));
}

// From the end of "para" the five presses cross the end tag, the begin tag and three letters.
// Trimming leaves "sec", since neither tag has its partner in the selection. Eleven presses from
// "first" cover 5 letters, 2 blanks and 4 letters, the whole content, so the selection grows to
// take in both tags.
const TrimCase kTrimCases[] = {
    {"EndOfOneElementIntoTheNext", 2, " para", 5, 5, "sec"},
    {"TrimmingOff", -1, " para", 5, 5, "</TXT><TXT>sec"},
    {"BlanksBeforeTheStartStay", 2, "  para", 0, 4, "  pa"},
    {"WholeContentWidensToTheElement", 2, "first", 0, 11, "<TXT>first  para</TXT>"},
};
INSTANTIATE_TEST_SUITE_P(Cases, EditorViewSmartSelectionTest, ::testing::ValuesIn(kTrimCases), testkit::RowName());

}  // namespace
