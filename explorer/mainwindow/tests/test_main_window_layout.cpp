// The main window's layout in twips: the splitter clamps, both views with the toolbar and the
// status bar shown or hidden, the 480 floor, the minimum width and the splitter drag.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "explorer/mainwindow/MainWindowLayout.h"

namespace {

using MainWindow::LayoutInput;

// A window of that width and client height with a 495 toolbar, 300 titles and a 270 status bar.
LayoutInput Window(double width, double scaleHeight, std::int16_t view = 0) {
    // Toolbar and status bar visibility are not set here, so a test that hides one has to change
    // the returned input itself.
    LayoutInput input;
    input.iProjectView = view;
    input.width = width;
    input.scaleHeight = scaleHeight;
    input.toolbarHeight = 495;
    input.statusBarHeight = 270;
    // Equal to the toolbar height: the titles start right under the toolbar, and with a height of
    // 300 the tree and list then start at 495 + 300 = 795.
    input.titlesTop = 495;
    input.titlesHeight = 300;
    return input;
}

// A size without a value prints as "unset", which keeps it apart from a real 0. The cast cuts off
// fractions, so a result that is off by less than one twip can still compare equal.
std::string Text(const MainWindow::Size& size) { return size ? std::to_string(static_cast<long>(*size)) : "unset"; }

// The explorer view's layout in one line: splitter; tree left column; list; titles.
std::string Describe(const MainWindow::ExplorerLayout& l) {
    return "split " + std::to_string(static_cast<long>(l.splitter)) + " tree " + Text(l.treeWidth) + "x" +
           Text(l.treeHeight) + "@" + std::to_string(static_cast<long>(l.treeTop)) + " bar " +
           std::to_string(static_cast<long>(l.splitterLeft)) + "," + std::to_string(static_cast<long>(l.splitterTop)) +
           " h" + Text(l.splitterHeight) + " list " + std::to_string(static_cast<long>(l.listLeft)) + "," +
           std::to_string(static_cast<long>(l.listTop)) + " " + Text(l.listWidth) + "x" + Text(l.listHeight) +
           " titles " + Text(l.title0Width) + " " + std::to_string(static_cast<long>(l.title1Left)) + "/" +
           Text(l.title1Width);
}

// One window and the layout text expected for it. The layout string has to match the output of
// Describe character for character, so a change to that format means changing each case.
struct ExplorerCase {
    const char* name;
    double width;
    double scaleHeight;
    bool toolbar;
    bool statusBar;
    // The splitter position asked for, before any clamping.
    double x;
    std::int16_t toolbarHeight;
    std::string layout;
};

class MainWindowExplorerLayout : public ::testing::TestWithParam<ExplorerCase> {};

// Compares the whole layout as one string, so a failure prints all positions side by side. With
// the default case the tree is 5000 - 795 - 270 = 3935 high, the list starts at 2000 + 40 and is
// 6500 - 2000 - 140 = 4360 wide.
TEST_P(MainWindowExplorerLayout, LaysOutTreeSplitterAndList) {
    LayoutInput input = Window(GetParam().width, GetParam().scaleHeight);
    input.toolbarVisible = GetParam().toolbar;
    input.statusBarVisible = GetParam().statusBar;
    // The layout takes the top of the titles from its input and does not move them up itself.
    // Without this line the hidden-toolbar case would start at 795 instead of 300.
    if (!GetParam().toolbar) input.titlesTop = 0;
    const MainWindow::Layout layout = MainWindow::SizeControls(input, GetParam().x);
    // Must stop the test when it fails, because the optional is dereferenced below.
    ASSERT_TRUE(layout.explorer.has_value());
    EXPECT_FALSE(layout.single.has_value());
    EXPECT_EQ(layout.iToolbarHeight, GetParam().toolbarHeight);
    EXPECT_EQ(Describe(*layout.explorer), GetParam().layout);
}

// The right-hand limit, width - 1500, is applied last: at width 2800 it gives 1300, though the
// left-hand limit is 1500. At width 1000 it gives -500, so the tree width stays unset, and the
// list width comes out as if the tree had none: 1000 - 0 - 140 = 860. Negative heights behave
// differently and become 0, as 600 - 795 - 270 does.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowExplorerLayout,
    ::testing::Values(ExplorerCase{"Default", 6500, 5000, true, true, 2000, 495,
                                   "split 2000 tree 2000x3935@795 bar 2000,795 h3935 list 2040,795 4360x3935 "
                                   "titles 2000 2060/4320"},
                      ExplorerCase{"BelowMinimumClampsTo1500", 6500, 5000, true, true, 600, 495,
                                   "split 1500 tree 1500x3935@795 bar 1500,795 h3935 list 1540,795 4860x3935 "
                                   "titles 1500 1560/4820"},
                      ExplorerCase{"WideningKeepsSplitter", 9000, 5000, true, true, 2000, 495,
                                   "split 2000 tree 2000x3935@795 bar 2000,795 h3935 list 2040,795 6860x3935 "
                                   "titles 2000 2060/6820"},
                      ExplorerCase{"NarrowingMovesSplitterToWidthLess1500", 4000, 5000, true, true, 3000, 495,
                                   "split 2500 tree 2500x3935@795 bar 2500,795 h3935 list 2540,795 1360x3935 "
                                   "titles 2500 2560/1320"},
                      ExplorerCase{"NarrowerThan3000RightEdgeWins", 2800, 5000, true, true, 2000, 495,
                                   "split 1300 tree 1300x3935@795 bar 1300,795 h3935 list 1340,795 1360x3935 "
                                   "titles 1300 1360/1320"},
                      ExplorerCase{"StatusBarHiddenReachesBottom", 6500, 5000, true, false, 2000, 495,
                                   "split 2000 tree 2000x4205@795 bar 2000,795 h4205 list 2040,795 4360x4205 "
                                   "titles 2000 2060/4320"},
                      ExplorerCase{"ToolbarHiddenStartsBelowTitles", 6500, 5000, false, true, 2000, 0,
                                   "split 2000 tree 2000x4430@300 bar 2000,300 h4430 list 2040,300 4360x4430 "
                                   "titles 2000 2060/4320"},
                      ExplorerCase{"TooLowHasZeroHeight", 6500, 600, true, true, 2000, 495,
                                   "split 2000 tree 2000x0@795 bar 2000,795 h0 list 2040,795 4360x0 "
                                   "titles 2000 2060/4320"},
                      ExplorerCase{"TooNarrowLeavesNegativeSizesUnset", 1000, 5000, true, true, 2000, 495,
                                   "split -500 tree unsetx3935@795 bar -500,795 h3935 list -460,795 860x3935 "
                                   "titles unset -440/820"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SingleCase {
    const char* name;
    double scaleHeight;
    bool toolbar;
    bool statusBar;
    std::string layout;
};

class MainWindowSingleLayout : public ::testing::TestWithParam<SingleCase> {};

// The frame is 100 narrower than the window and takes the height between the bars: 5000 - 495 -
// 270 = 4235. The tab has the frame's size, and the list is 250 narrower and 480 lower than the
// frame, here 6150x3755.
TEST_P(MainWindowSingleLayout, LaysOutFrameTabAndList) {
    LayoutInput input = Window(6500, GetParam().scaleHeight, 1);
    input.toolbarVisible = GetParam().toolbar;
    input.statusBarVisible = GetParam().statusBar;
    // The 600 lies below the splitter's lower limit of 1500, yet no value expected here depends on
    // it.
    const MainWindow::Layout layout = MainWindow::SizeControls(input, 600);
    ASSERT_TRUE(layout.single.has_value());
    EXPECT_FALSE(layout.explorer.has_value());
    const MainWindow::SingleLayout& s = *layout.single;
    EXPECT_EQ("frame " + Text(s.frameWidth) + "x" + Text(s.frameHeight) + "@" +
                  std::to_string(static_cast<long>(s.frameTop)) + " tab " + Text(s.tabWidth) + "x" + Text(s.tabHeight) +
                  " list " + Text(s.listWidth) + "x" + Text(s.listHeight),
              GetParam().layout);
}

// In the last case 900 - 495 - 270 leaves only 135, so the frame is held at 480, and the list, 480
// lower than the frame, ends at exactly 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowSingleLayout,
    ::testing::Values(
        SingleCase{"Default", 5000, true, true, "frame 6400x4235@495 tab 6400x4235 list 6150x3755"},
        SingleCase{"ToolbarHiddenFrameAtTop", 5000, false, true, "frame 6400x4730@0 tab 6400x4730 list 6150x4250"},
        SingleCase{"StatusBarHidden", 5000, true, false, "frame 6400x4505@495 tab 6400x4505 list 6150x4025"},
        SingleCase{"TooLowKeeps480Frame", 900, true, true, "frame 6400x480@495 tab 6400x480 list 6150x0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The height is rounded to the nearest whole number; cutting off the fraction would give 494.
TEST(MainWindowLayout, ToolbarHeightRounded) {
    LayoutInput input = Window(6500, 5000);
    input.toolbarHeight = 494.6;
    EXPECT_EQ(MainWindow::SizeControls(input, 2000).iToolbarHeight, 495);
}

// 3000 is twice the splitter's 1500 margin, so from this width on both splitter limits can be kept
// at once.
TEST(MainWindowLayout, NarrowWindowWidenedTo3000) {
    EXPECT_EQ(MainWindow::ResizedWidth(2000), 3000);
    EXPECT_EQ(MainWindow::ResizedWidth(3000), 3000);
    EXPECT_EQ(MainWindow::ResizedWidth(8640), 8640);
}

// The arguments are whether the toolbar is shown, its height now and the height last laid out. A
// hidden toolbar gives false even when the two heights differ, as in the last line.
TEST(MainWindowLayout, PaintLaysOutOnlyForAChangedShownToolbar) {
    EXPECT_EQ(MainWindow::PaintNeedsLayout(true, 495, 0), true);
    EXPECT_EQ(MainWindow::PaintNeedsLayout(true, 495, 495), false);
    EXPECT_EQ(MainWindow::PaintNeedsLayout(false, 495, 0), false);
    EXPECT_EQ(MainWindow::PaintNeedsLayout(false, 0, 495), false);
}

// Halving drops the fraction, so 151 gives 75 and not 75.5 or 76. The bar is also 20 shorter than
// the splitter: 2985 - 20 = 2965, while left and top are taken over unchanged.
TEST(MainWindowLayout, DragBarHalvesTheSplitterWidth) {
    const MainWindow::SplitterBar bar = MainWindow::SplitterDragStart(1965, 705, 151, 2985);
    EXPECT_EQ(bar.left, 1965);
    EXPECT_EQ(bar.top, 705);
    EXPECT_EQ(bar.width, 75);
    EXPECT_EQ(bar.height, 2965);
}

// The drag has a looser limit than the layout: 2000 - 1400 = 600 is allowed for the bar, and only
// SizeControls then raises it to 1500. The bar may therefore be shown where the splitter will not
// end up.
TEST(MainWindowLayout, DragTo600ShowsBarAt600ButLaysOutAt1500) {
    const double bar = MainWindow::SplitterDragPosition(2000, -1400, 6500);
    EXPECT_EQ(bar, 600);
    EXPECT_EQ(MainWindow::SizeControls(Window(6500, 5000), bar).explorer->splitter, 1500);
}

// The position is the start plus the offset, held between 500 and width - 500. 2000 - 1800 = 200
// becomes 500, 2000 + 4300 = 6300 becomes 6000, and 2075 lies inside the range and is kept.
TEST(MainWindowLayout, DragKeeps500FromEitherEdge) {
    EXPECT_EQ(MainWindow::SplitterDragPosition(2000, -1800, 6500), 500);
    EXPECT_EQ(MainWindow::SplitterDragPosition(2000, 4300, 6500), 6000);
    EXPECT_EQ(MainWindow::SplitterDragPosition(2000, 75, 6500), 2075);
}

}  // namespace
