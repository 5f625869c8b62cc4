// Text widths in the default GUI font, measured with the program folder's pinned faces
// (the test main pins them as the programs do), and the pinning itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/fonts.h"
#include "platform/text_metrics.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

using win::DefaultGuiTextWidth;

struct WidthCase {
    const char* label;
    const char* text;
    win::LONG width;
};

// "MS Sans Serif" 8 pt at 96 DPI is Liberation Sans at 10.67 pixels, each glyph's advance
// rounded to whole pixels: "i" 2, "e" and "\xE9" 6, "M" 9.
class TextMetricsWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TextMetricsWidth, IsThatOfThePinnedFace) { EXPECT_EQ(GetParam().width, DefaultGuiTextWidth(GetParam().text)); }

INSTANTIATE_TEST_SUITE_P(
    Table, TextMetricsWidth,
    ::testing::Values(WidthCase{"Empty", "", 0}, WidthCase{"Short", "Sec", 18},
                      WidthCase{"SectionNumber", "Section 01 10 00", 80}, WidthCase{"Alphabet", "abcdefghij", 48},
                      WidthCase{"WideLetters", "MMMMMMMMMM", 90}, WidthCase{"NarrowLetters", "iiiiiiiiii", 20},
                      WidthCase{"Windows1252Letter", "\xE9", 6}, WidthCase{"Windows1252Letters", "\xE9\xE9\xE9", 18}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(TextMetricsFonts, TestsRunWithTheProgramFolderConfiguration) {
    const char* conf = std::getenv("FONTCONFIG_FILE");
    ASSERT_NE(nullptr, conf);
    EXPECT_EQ((testkit::BuiltProgramFolder() / "fonts.conf").string(), conf);
}

class TextMetricsPin : public ::testing::Test {
protected:
    TextMetricsPin() {
        env.Set("FONTCONFIG_FILE", "");
        env.Set("FONTCONFIG_PATH", "");
    }
    ScopedEnv env;
    testkit::Sandbox box;
    testkit::OwnProgramFolder folder{box.Root() / "program"};
};

TEST_F(TextMetricsPin, NamesTheProgramFolderConfiguration) {
    EXPECT_TRUE(win::PinFonts());
    EXPECT_EQ((folder.Path() / "fonts.conf").string(), std::getenv("FONTCONFIG_FILE"));
}

TEST_F(TextMetricsPin, KeepsAConfigurationTheEnvironmentNames) {
    env.Set("FONTCONFIG_FILE", "/etc/fonts/fonts.conf");
    EXPECT_FALSE(win::PinFonts());
    EXPECT_EQ(std::string("/etc/fonts/fonts.conf"), std::getenv("FONTCONFIG_FILE"));
    env.Set("FONTCONFIG_FILE", "");
    env.Set("FONTCONFIG_PATH", "/etc/fonts");
    EXPECT_FALSE(win::PinFonts());
    EXPECT_EQ(std::string(""), std::getenv("FONTCONFIG_FILE"));
}

TEST_F(TextMetricsPin, LeavesTheHostFontsWithoutAConfigurationFile) {
    folder.Remove("fonts.conf");
    EXPECT_FALSE(win::PinFonts());
    EXPECT_EQ(std::string(""), std::getenv("FONTCONFIG_FILE"));
}

}  // namespace
