#pragma once
// The layout of the main window as a pure function in twips: both views, the toolbar and
// status bar shown or hidden, the splitter and its drag, the minimum width.
#include <cstdint>
#include <optional>

namespace MainWindow {

// What the layout reads of the window as it stands.
struct LayoutInput {
    std::int16_t iProjectView = 0;  // 0 explorer view, 1 single-project view
    double width = 0;               // the window's outer width
    double scaleHeight = 0;         // the height of its client area
    bool toolbarVisible = true;
    double toolbarHeight = 0;
    bool statusBarVisible = true;
    double statusBarHeight = 0;
    double titlesTop = 0;  // the title strip, aligned to the top below the toolbar
    double titlesHeight = 0;
};

// A size the layout could not set (it would be negative, which a control refuses) stays empty:
// the control keeps the size it had.
using Size = std::optional<double>;

struct ExplorerLayout {
    double splitter = 0;  // the clamped splitter position, handed back to the caller
    Size treeWidth;       // tvProjects
    double treeTop = 0;
    Size treeHeight;
    double splitterLeft = 0;  // imgSplitter
    double splitterTop = 0;
    Size splitterHeight;
    double listLeft = 0;  // lvDetails
    double listTop = 0;
    Size listWidth;
    Size listHeight;
    Size title0Width;       // lblTitle(0)
    double title1Left = 0;  // lblTitle(1)
    Size title1Width;
};

struct SingleLayout {
    Size frameWidth;  // fraSingle
    double frameTop = 0;
    Size frameHeight;
    Size tabWidth;  // tabSingle
    Size tabHeight;
    Size listWidth;  // the list of the current tab
    Size listHeight;
};

struct Layout {
    std::int16_t iToolbarHeight = 0;
    std::optional<ExplorerLayout> explorer;  // set in the explorer view
    std::optional<SingleLayout> single;      // set in the single-project view
};

// The layout at splitter position x (used in the explorer view only).
Layout SizeControls(const LayoutInput& window, double x);

// The narrowest window: a narrower one is widened to this.
constexpr double kMinWindowWidth = 3000;
double ResizedWidth(double width);

// Painting lays the window out again only when the toolbar is shown and its height is not the
// one of the last layout.
bool PaintNeedsLayout(bool toolbarVisible, double toolbarHeight, std::int16_t iToolbarHeight);

// The grey bar shown while the splitter is dragged.
struct SplitterBar {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
// At the press: over the splitter, half its rounded width, 20 twips shorter.
SplitterBar SplitterDragStart(double splitterLeft, double splitterTop, double splitterWidth, double splitterHeight);
// While moving: the bar's left edge for a pointer at x inside the splitter image, kept 500
// twips from either edge of the window.
double SplitterDragPosition(double splitterLeft, double x, double windowWidth);

}  // namespace MainWindow
