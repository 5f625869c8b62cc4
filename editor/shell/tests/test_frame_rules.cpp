// The main frame's rules without a window: clock, timer, placement, tags bar layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/core/editor_app.h"
#include "editor/shell/frame_rules.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace editor::shell;

// Checks the frame's arithmetic on plain values first: the clock's text, the delay to its next
// update and the position of a restored window. The remaining tests go through a settings file in
// a sandbox, where reading the tags bar layout for the first time also creates its keys, and where
// written values must come back on the next read.
struct ClockRow {
    const char* name;
    int hour, minute;
    const char* text;
};

class EditorShellClock : public ::testing::TestWithParam<ClockRow> {};

TEST_P(EditorShellClock, ShowsTwelveHourTime) {
    EXPECT_EQ(GetParam().text, ClockText(GetParam().hour, GetParam().minute));
}

// The hour is padded with a space to two places, so 9:05 becomes " 9:05 am". Hours 0 and 12 both
// show as 12, told apart by am and pm, and 13 shows as 1.
INSTANTIATE_TEST_SUITE_P(Rows, EditorShellClock,
                         ::testing::Values(ClockRow{"Morning", 9, 5, " 9:05 am"},
                                           ClockRow{"AfterMidnight", 0, 30, "12:30 am"},
                                           ClockRow{"Noon", 12, 0, "12:00 pm"},
                                           ClockRow{"Afternoon", 13, 7, " 1:07 pm"},
                                           ClockRow{"LastMinute", 23, 59, "11:59 pm"}),
                         testkit::RowName());

TEST(EditorShellFrameRules, TimerFiresOneSecondAfterTheNextMinute) {
    // At second 45 the minute has 15 seconds left; one more makes 16000 milliseconds. At second 0
    // a whole minute and the extra second are due.
    EXPECT_EQ(16000, ClockTimerInterval(45));
    EXPECT_EQ(61000, ClockTimerInterval(0));
}

struct PlaceRow {
    const char* name;
    Rect saved;
    Rect placed;
};

class EditorShellPlacement : public ::testing::TestWithParam<PlaceRow> {};

// Only position and width are compared; the height is not checked.
TEST_P(EditorShellPlacement, PullsTheWindowIntoTheWorkArea) {
    const Rect area{0, 0, 1280, 1000};
    const Rect placed = PlaceOnScreen(GetParam().saved, area);
    EXPECT_EQ(GetParam().placed.x, placed.x);
    EXPECT_EQ(GetParam().placed.y, placed.y);
    EXPECT_EQ(GetParam().placed.width, placed.width);
}

// A window too far right or below is moved until its edges meet the area's: 1280 - 750 = 530 and
// 1000 - 520 = 480. One wider than the area keeps its width of 2000 and starts at the left edge,
// 0, so that its left part stays visible.
INSTANTIATE_TEST_SUITE_P(Rows, EditorShellPlacement,
                         ::testing::Values(PlaceRow{"Inside", {100, 50, 750, 520}, {100, 50, 750, 520}},
                                           PlaceRow{"FarRightAndBelow", {9000, 7000, 750, 520}, {530, 480, 750, 520}},
                                           PlaceRow{"FarLeftAndAbove", {-5000, -300, 750, 520}, {0, 0, 750, 520}},
                                           PlaceRow{"WiderThanTheArea", {40, 40, 2000, 520}, {0, 40, 2000, 520}}),
                         testkit::RowName());

class EditorShellSettings : public ::testing::Test {
protected:
    // Only the folder is made, so each test starts without a settings file.
    void SetUp() override {
        std::filesystem::create_directories(box.HostOf("C:\\QMSGML\\Settings"));
        editor::CQMEditorApp::SetIniFolder("C:\\QMSGML\\Settings");
    }
    void TearDown() override { editor::CQMEditorApp::SetIniFolder({}); }
    std::filesystem::path Ini() const { return box.HostOf("C:\\QMSGML\\Settings\\QUILLSGML.INI"); }
    testkit::Sandbox box;
};

TEST_F(EditorShellSettings, AFirstReadWritesTheThirtyTwoDefaultsAndALaterReadKeepsChanges) {
    const TagsBarLayout first = ReadTagsBarLayout();
    EXPECT_EQ(DefaultTagsBarLayout().values, first.values);
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("editor/shell/tests/fixtures/tagsbar_defaults.ini"),
                                       testkit::Sandbox::ReadHost(Ini())));
    TagsBarLayout changed = first;
    changed.values[0] = 0;
    changed.values[11] = 3;
    WriteTagsBarLayout(changed);
    // The second read must return the changed values, which shows that defaults are written only
    // where nothing is stored.
    EXPECT_EQ(changed.values, ReadTagsBarLayout().values);
}

TEST_F(EditorShellSettings, PlacementDefaultsAndAbsoluteSizes) {
    Placement p = ReadPlacement();
    EXPECT_FALSE(p.hasPosition);
    EXPECT_EQ(750, p.rect.width);
    EXPECT_EQ(520, p.rect.height);
    EXPECT_FALSE(p.maximized);
    // A negative width comes back as its absolute value, 640, while a negative x is kept, since a
    // window may lie partly left of the screen.
    WritePlacement(Rect{-20, 30, -640, 480}, true);
    p = ReadPlacement();
    EXPECT_TRUE(p.hasPosition);
    EXPECT_EQ(-20, p.rect.x);
    EXPECT_EQ(30, p.rect.y);
    EXPECT_EQ(640, p.rect.width);
    EXPECT_EQ(480, p.rect.height);
    EXPECT_TRUE(p.maximized);
}

}  // namespace
