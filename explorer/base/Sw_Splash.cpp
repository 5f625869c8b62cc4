#include "explorer/base/Sw_Splash.h"

#include <cmath>

namespace Sw {

namespace {

// To the nearest whole number, halves to the even one.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

int LabelTop(int height, int fraction, int lift) {
    return RoundEven(RoundEven(static_cast<double>(height) * fraction) / 10000.0 - lift);
}

}  // namespace

SplashLayout SplashLayoutFor(int height) {
    return {2 * height, height, LabelTop(height, 4133, 250), LabelTop(height, 5787, 130)};
}

std::string CopyrightNotice(std::int16_t year) {
    return "Copyright \xA9 " + std::to_string(year) + " Quillmark Software";
}

}  // namespace Sw
