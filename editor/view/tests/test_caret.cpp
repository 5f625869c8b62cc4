// The caret keys over text and tags: where the caret stands afterwards and the status pane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;

// A row gives the starting view state, the keys to press and the two things compared afterwards;
// the document is the same for all rows, so positions can be compared between them.
struct CaretCase {
    const char* name;
    bool tags;
    bool pause;
    std::string from;                        // the caret starts at the first occurrence of this text
    std::vector<std::pair<int, bool>> keys;  // key, Ctrl held
    std::string at;                          // the text from the caret on, as Readable shows it (4 items)
    std::string status;
};

class EditorViewCaretTest : public editor_view_test::ViewTest, public ::testing::WithParamInterface<CaretCase> {};

TEST_P(EditorViewCaretTest, StandsAfterTheKeys) {
    const CaretCase& c = GetParam();
    // The BRK puts "ghi" on the second row, and "jk" follows on that same row although it has its
    // own TXT, so it stands at column 4.
    Show("<SEC><PRT><TXT>abc def<BRK/>ghi</TXT><TXT>jk</TXT></PRT></SEC>", c.tags);
    view->SetPauseCursorForTags(c.pause);
    view->SetCaretOffset(At(c.from));
    for (const auto& [key, ctrl] : c.keys) {
        // The held keys are reset before each key press, so that Ctrl from one pair does not leak
        // into the next, as in a plain Right followed by Ctrl+Left.
        host->held.clear();
        if (ctrl) host->held.insert(VK_CONTROL);
        view->OnKeyDown(key, 1);
    }
    const int caret = view->CaretOffset();
    // The text read is cut to the length of c.at, so a row only gives a beginning: "def" passes
    // whatever follows it. The std::min keeps the range inside the document when the caret is near
    // its end.
    EXPECT_EQ(c.at, Readable(caret, std::min(doc->Length(), caret + 13)).substr(0, c.at.size()));
    EXPECT_EQ(c.status, host->status[2]);
}

// Columns count from 1 and hidden tags take none: Right from "abc" ends at column 2. With tags
// shown the same key gives column 5, because SEC, PRT and TXT each add one. "ghijk" has five
// characters, so Down from column 6 lands just behind them.
const CaretCase kCases[] = {
    {"Right", false, false, "abc", {{VK_RIGHT, false}}, "bc d", "Pg:1 Rw:1 Cl:2"},
    {"CtrlRightToTheNextWord", false, false, "abc", {{VK_RIGHT, true}}, "def", "Pg:1 Rw:1 Cl:5"},
    {"CtrlLeftBackToTheWordStart", false, false, "def", {{VK_RIGHT, false}, {VK_LEFT, true}}, "def", "Pg:1 Rw:1 Cl:5"},
    {"LeftStopsAtTheFirstText", false, false, "abc", {{VK_LEFT, false}, {VK_LEFT, false}}, "abc", "Pg:1 Rw:1 Cl:1"},
    {"RightPausesAtATagWhenAsked",
     false,
     true,
     "ghi",
     {{VK_RIGHT, false}, {VK_RIGHT, false}, {VK_RIGHT, false}},
     "</TXT>",
     "Pg:1 Rw:2 Cl:4"},
    {"RightStepsOverHiddenTags",
     false,
     false,
     "ghi",
     {{VK_RIGHT, false}, {VK_RIGHT, false}, {VK_RIGHT, false}},
     "jk",
     "Pg:1 Rw:2 Cl:4"},
    {"DownThenUpKeepsTheColumn", false, false, "ef", {{VK_DOWN, false}, {VK_UP, false}}, "ef", "Pg:1 Rw:1 Cl:6"},
    {"DownStopsAtTheShorterLine", false, false, "ef", {{VK_DOWN, false}}, "</TXT>", "Pg:1 Rw:2 Cl:6"},
    {"DownOnTheLastLineDoesNothing", false, false, "jk", {{VK_DOWN, false}}, "jk", "Pg:1 Rw:2 Cl:4"},
    {"End", false, false, "abc", {{VK_END, false}}, "\\n", "Pg:1 Rw:1 Cl:8"},
    {"EndThenHome", false, false, "def", {{VK_END, false}, {VK_HOME, false}}, "abc", "Pg:1 Rw:1 Cl:1"},
    {"CtrlEndThenCtrlHome", false, false, "def", {{VK_END, true}, {VK_HOME, true}}, "abc", "Pg:1 Rw:1 Cl:1"},
    {"TagsShownCountInTheColumn", true, false, "abc", {{VK_RIGHT, false}}, "bc d", "Pg:1 Rw:1 Cl:5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditorViewCaretTest, ::testing::ValuesIn(kCases), testkit::RowName());

}  // namespace
