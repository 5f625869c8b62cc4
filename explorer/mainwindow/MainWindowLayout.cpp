/*
 * Computes positions and sizes from the given numbers alone and touches no control. SizeControls
 * picks one of two layouts by iProjectView and fills just that optional result. It also returns
 * the toolbar height, which the caller keeps and hands to PaintNeedsLayout later. The splitter
 * drag has its own, looser limits.
 */
#include "explorer/mainwindow/MainWindowLayout.h"

#include <cmath>

namespace MainWindow {

namespace {

constexpr double kTreeMinWidth = 1500;
constexpr double kDragMargin = 500;
constexpr double kSplitterGap = 40;
constexpr double kListMargin = 140;
constexpr double kTitleInset = 20;
constexpr double kFrameMargin = 100;
constexpr double kTabListMargin = 250;
constexpr double kTabHeadHeight = 480;
constexpr double kBarShortening = 20;

Size CheckedSize(double size) { return size < 0 ? Size{} : Size{size}; }

double Rounded(double value) { return std::nearbyint(value); }

// x kept `margin` from the left edge, then from the right edge, which wins when both bind.
double Clamp(double x, double margin, double width) {
    if (x < margin) x = margin;
    if (x > width - margin) x = width - margin;
    return x;
}

ExplorerLayout LayOutExplorer(const LayoutInput& window, double x) {
    ExplorerLayout layout;
    layout.splitter = Clamp(x, kTreeMinWidth, window.width);
    layout.treeWidth = CheckedSize(layout.splitter);
    layout.splitterLeft = layout.splitter;
    layout.listLeft = layout.splitter + kSplitterGap;
    // At width 10000 with the splitter at 3000, the list starts at 3040 and is 10000 - 3140 = 6860
    // wide, which ends it 100 short of the window width.
    layout.listWidth = CheckedSize(window.width - (layout.treeWidth.value_or(0) + kListMargin));
    layout.title0Width = layout.treeWidth;
    layout.title1Left = layout.listLeft + kTitleInset;
    if (layout.listWidth) layout.title1Width = CheckedSize(*layout.listWidth - 2 * kTitleInset);
    layout.treeTop = window.toolbarVisible ? window.toolbarHeight + window.titlesHeight : window.titlesHeight;
    layout.listTop = layout.treeTop;
    // titlesTop already includes a toolbar above the strip, so the toolbar is not subtracted
    // again.
    double h = Rounded(window.scaleHeight - (window.titlesTop + window.titlesHeight));
    if (window.statusBarVisible) h -= window.statusBarHeight;
    if (h < 0) h = 0;
    layout.treeHeight = layout.listHeight = layout.splitterHeight = Size{h};
    layout.splitterTop = layout.treeTop;
    return layout;
}

SingleLayout LayOutSingle(const LayoutInput& window) {
    SingleLayout layout;
    layout.frameWidth = CheckedSize(window.width - kFrameMargin);
    layout.tabWidth = layout.frameWidth;
    if (layout.tabWidth) layout.listWidth = CheckedSize(*layout.tabWidth - kTabListMargin);
    layout.frameTop = window.toolbarVisible ? window.toolbarHeight : 0;
    double h = Rounded(window.scaleHeight);
    if (window.statusBarVisible) h -= window.statusBarHeight;
    if (window.toolbarVisible) h -= window.toolbarHeight;
    // This floor keeps the list height below from going negative; at 480 the list is 0 high.
    if (h < kTabHeadHeight) h = kTabHeadHeight;
    layout.frameHeight = layout.tabHeight = Size{h};
    layout.listHeight = Size{h - kTabHeadHeight};
    return layout;
}

}  // namespace

Layout SizeControls(const LayoutInput& window, double x) {
    Layout layout;
    // A hidden toolbar is recorded as 0, so showing it again makes PaintNeedsLayout true.
    layout.iToolbarHeight = window.toolbarVisible ? static_cast<std::int16_t>(Rounded(window.toolbarHeight)) : 0;
    if (window.iProjectView == 1) layout.single = LayOutSingle(window);
    else layout.explorer = LayOutExplorer(window, x);
    return layout;
}

// 3000 is twice the tree margin of 1500, so at this width the splitter can stand only at 1500.
double ResizedWidth(double width) { return width < kMinWindowWidth ? kMinWindowWidth : width; }

bool PaintNeedsLayout(bool toolbarVisible, double toolbarHeight, std::int16_t iToolbarHeight) {
    return toolbarVisible && toolbarHeight != iToolbarHeight;
}

SplitterBar SplitterDragStart(double splitterLeft, double splitterTop, double splitterWidth, double splitterHeight) {
    // Whole-number division drops the half: a width of 75 gives 37.
    const auto halfWidth = static_cast<std::int32_t>(Rounded(splitterWidth)) / 2;
    return {splitterLeft, splitterTop, static_cast<double>(halfWidth), splitterHeight - kBarShortening};
}

// A drag may reach 600, but SizeControls given 600 moves the splitter to 1500.
double SplitterDragPosition(double splitterLeft, double x, double windowWidth) {
    return Clamp(splitterLeft + x, kDragMargin, windowWidth);
}

}  // namespace MainWindow
