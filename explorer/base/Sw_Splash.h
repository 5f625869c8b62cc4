#pragma once
// What the splash window shows and where, in twips, worked out without a window.
#include <cstdint>
#include <string>

namespace Sw {

// The designed size of the splash window.
constexpr int kSplashWidth = 7500;
constexpr int kSplashHeight = 3750;
// How long the splash window stays, from its load.
constexpr int kSplashMilliseconds = 3000;

struct SplashLayout {
    int width = 0;  // the window and the picture
    int height = 0;
    int titleTop = 0;      // lblTitle
    int copyrightTop = 0;  // lblCopyRight
};

// The layout for a window of that height: twice as wide as high, the labels at their
// fixed fractions of the height.
SplashLayout SplashLayoutFor(int height);

// The copyright label's text for the year.
std::string CopyrightNotice(std::int16_t year);

}  // namespace Sw
