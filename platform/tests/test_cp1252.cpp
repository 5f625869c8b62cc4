/*
 * Checks the Windows-1252 text helpers: folding and comparing without regard to case, and
 * conversion to and from UTF-8, where what has no counterpart becomes a question mark.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include "testkit/row_name.h"

namespace {

struct FoldCase {
    const char* name;
    std::string in;
    std::string folded;
};

class CaseFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(CaseFold, FoldsToUpper) { EXPECT_EQ(GetParam().folded, win::FoldCase(GetParam().in)); }

// No single offset serves the high range: E9 folds to C9, but 9A to 8A and FF to 9F. F7 has to
// stay, since taking 0x20 off would give D7, the multiplication sign.
INSTANTIATE_TEST_SUITE_P(Windows1252, CaseFold,
                         ::testing::Values(FoldCase{"Ascii", "Pull.tbl", "PULL.TBL"},
                                           FoldCase{"AccentedE", "\xE9t\xE9", "\xC9T\xC9"},
                                           FoldCase{"DivisionSignStays", "\xF7", "\xF7"},
                                           FoldCase{"SCaron", "\x9A", "\x8A"}, FoldCase{"YDiaeresis", "\xFF", "\x9F"},
                                           FoldCase{"DigitsAndMarks", "01 10 00.sec", "01 10 00.SEC"}),
                         testkit::RowName());

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
    std::string all;
    // Starts at 1, leaving the NUL out.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(all, win::Utf8ToCp1252(win::Cp1252ToUtf8(all)));
}

TEST(Cp1252, MapsTheHighRangeToUnicode) {
    EXPECT_EQ("\xE2\x82\xAC", win::Cp1252ToUtf8("\x80"));  // euro sign
    EXPECT_EQ("\xC3\xA9", win::Cp1252ToUtf8("\xE9"));      // e acute
    EXPECT_EQ("?", win::Utf8ToCp1252("\xE4\xB8\xAD"));     // outside 1252
    EXPECT_EQ("?", win::Utf8ToCp1252("\xC3"));             // cut sequence
}

TEST(Cp1252, ComparesWithoutCase) {
    EXPECT_TRUE(win::EqualNoCase("QUILLSGML.INI", "quillsgml.ini"));
    // A name that is merely the beginning of the other does not count as equal.
    EXPECT_FALSE(win::EqualNoCase("a.ini", "a.in"));
    EXPECT_EQ("caf\xE9", win::LowerCase("CAF\xC9"));
}

}  // namespace
