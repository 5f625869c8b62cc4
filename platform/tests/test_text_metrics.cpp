#include <gtest/gtest.h>

#include "platform/text_metrics.h"

namespace {

using win::DefaultGuiTextWidth;

TEST(TextMetrics, AnEmptyTextMeasuresZero) { EXPECT_EQ(0, DefaultGuiTextWidth("")); }

TEST(TextMetrics, ALongerTextMeasuresWider) {
    const win::LONG shortWidth = DefaultGuiTextWidth("Sec");
    const win::LONG longWidth = DefaultGuiTextWidth("Section 01 10 00");
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(longWidth, shortWidth);
}

TEST(TextMetrics, EightPointAtScreenResolutionIsAFewPixelsALetter) {
    // 8 pt at 96 DPI is about 11 pixels high, so a letter is some 3 to 10 pixels wide.
    const win::LONG width = DefaultGuiTextWidth("abcdefghij");
    EXPECT_GE(width, 30);
    EXPECT_LE(width, 100);
}

TEST(TextMetrics, Windows1252LettersAreMeasured) {
    EXPECT_GT(DefaultGuiTextWidth("\xE9\xE9\xE9"), DefaultGuiTextWidth("\xE9"));
}

}  // namespace
