// Scrolling by display lines: scroll bar codes, page steps and the wheel, on 70 lines of
// 12 units (and a last line of end tags) in a window 8 lines high; and sideways by steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using editor::view::CQMEditorView;

// Checks vertical, sideways and wheel scrolling by the position the view reports and, for the
// scroll bars, by the one it passes to its host. Line steps work together with painting: a step
// taken before the last one was painted is ignored, so the table tests draw after every code and
// two separate tests leave the paint out. The tests share one helper that shows 70 numbered lines
// in a window of a given height.
struct ScrollCase {
    const char* name;
    int clientHeight;
    int startTop;
    std::vector<int> codes;  // scroll bar codes, each followed by a paint
    int top;
};

class EditorViewScrollTest : public editor_view_test::ViewTest, public ::testing::WithParamInterface<ScrollCase> {
protected:
    void ShowLines(int height) {
        std::string text;
        for (int i = 1; i <= 70; ++i) text += "line " + std::to_string(i) + "<BRK/>";
        Show("<SEC><PRT><TXT>" + text + "</TXT></PRT></SEC>", editor::view::DisplayOptions{}, 360, height);
    }
};

TEST_P(EditorViewScrollTest, TopLineAfterTheCodes) {
    const ScrollCase& c = GetParam();
    ShowLines(c.clientHeight);
    view->SetTopLine(c.startTop);
    for (int code : c.codes) {
        view->OnVScroll(code, 0);
        view->OnDraw();
    }
    EXPECT_EQ(c.top, view->TopLine());
    // The scroll bar thumb held by the host has to agree with the view's own top line.
    EXPECT_EQ(c.top, host->scrollPos[editor::view::SB_VERT]);
}

using namespace editor::view;

// The text makes 71 display lines, counting the one of end tags, and a 96-unit window holds 8, so
// Bottom lands on 71 - 8 = 63. A page step there covers five lines: from 60 the first reaches 65
// and the next two stay there. At 20 units only one whole line fits, and a page step still moves
// by one.
const ScrollCase kScrollingCases[] = {
    {"LineDownTwice", 96, 0, {SB_LINEDOWN, SB_LINEDOWN}, 2},
    {"LineUpAtTop", 96, 0, {SB_LINEUP}, 0},
    {"PageDownKeepsTwoLinesInReserve", 96, 0, {SB_PAGEDOWN}, 5},
    {"PageUpBack", 96, 5, {SB_PAGEUP}, 0},
    {"PageDownStopsAtLastTop", 96, 60, {SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN}, 65},
    {"PageDownInATinyWindowMovesOneLine", 20, 10, {SB_PAGEDOWN}, 11},
    {"PageUpInATinyWindowMovesOneLine", 20, 10, {SB_PAGEUP}, 9},
    {"Bottom", 96, 0, {SB_BOTTOM}, 63},
    {"Top", 96, 30, {SB_TOP}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditorViewScrollTest, ::testing::ValuesIn(kScrollingCases), testkit::RowName());

TEST_F(EditorViewScrollTest, ASecondLineStepWaitsForThePaint) {
    ShowLines(96);
    view->OnVScroll(SB_LINEDOWN, 0);
    view->OnVScroll(SB_LINEDOWN, 0);
    EXPECT_EQ(1, view->TopLine());
    // Only the first step scrolled the window, by one line height of 12 units; the minus sign
    // moves the contents up.
    EXPECT_EQ(std::vector<int>{-12}, host->scrolled);
}

struct SidewaysCase {
    const char* name;
    int start;
    std::vector<int> codes;  // horizontal scroll bar codes, each followed by a paint
    int position;            // thumb position given with every code
    int steps;
};

TEST_F(EditorViewScrollTest, SidewaysRows) {
    // A page step is ten steps, so 1 becomes 11, and from 4 a page left stops at 0 instead of
    // going below it. The thumb position 37 counts for the final thumb code alone; tracking leaves
    // the 5 as it was.
    const SidewaysCase rows[] = {
        {"LineRightTwice", 0, {SB_LINERIGHT, SB_LINERIGHT}, 0, 2},
        {"LineLeftAtZero", 0, {SB_LINELEFT}, 0, 0},
        {"LineLeft", 3, {SB_LINELEFT}, 0, 2},
        {"PageRight", 1, {SB_PAGERIGHT}, 0, 11},
        {"PageLeftStopsAtZero", 4, {SB_PAGELEFT}, 0, 0},
        {"Thumb", 0, {SB_THUMBPOSITION}, 37, 37},
        {"ThumbTrackDoesNothing", 5, {SB_THUMBTRACK}, 37, 5},
        {"Left", 20, {SB_LEFT}, 0, 0},
    };
    ShowLines(96);
    for (const SidewaysCase& row : rows) {
        // All rows use one view, so each sets its own start; the draw after the last code of a row
        // also lets the next row's first step through.
        view->SetHorizontalScroll(row.start);
        for (int code : row.codes) {
            view->OnHScroll(code, row.position);
            view->OnDraw();
        }
        EXPECT_EQ(row.steps, view->HorizontalScroll()) << row.name;
        EXPECT_EQ(row.steps, host->scrollPos[SB_HORZ]) << row.name;
    }
}

// The sideways counterpart of the paint rule: the second step is dropped, so the view stands at 1
// and not 2.
TEST_F(EditorViewScrollTest, ASecondSidewaysStepWaitsForThePaint) {
    ShowLines(96);
    view->OnHScroll(SB_LINERIGHT, 0);
    view->OnHScroll(SB_LINERIGHT, 0);
    EXPECT_EQ(1, view->HorizontalScroll());
}

struct WheelCase {
    const char* name;
    unsigned keys;
    int delta;
    bool handled;
    int top;
};

class EditorViewWheelTest : public EditorViewScrollTest {};

TEST_F(EditorViewWheelTest, WheelRows) {
    // One notch is a delta of 120 and moves three lines, so from 10 a negative delta gives 13 and
    // a positive one 7. With Control or Shift held the view returns false and stays at 10, leaving
    // the message to others.
    const WheelCase rows[] = {
        {"NotchDown", 0, -120, true, 13},
        {"NotchUp", 0, 120, true, 7},
        {"ControlPassedOn", kWheelControl, -120, false, 10},
        {"ShiftPassedOn", kWheelShift, 120, false, 10},
    };
    ShowLines(96);
    for (const WheelCase& row : rows) {
        view->SetTopLine(10);
        EXPECT_EQ(row.handled, view->OnMouseWheel(row.keys, row.delta)) << row.name;
        view->OnDraw();
        EXPECT_EQ(row.top, view->TopLine()) << row.name;
    }
}

}  // namespace
