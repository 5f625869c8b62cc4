// Comparison without case and case conversion over Windows-1252 bytes.
#include <gtest/gtest.h>

#include <string>

#include "libs/common/cp1252_text.h"

namespace {

// The comparison promises a sign, not a size, so each result is reduced to -1, 0 or 1 before it is
// compared with the table.
int Sign(int value) { return (value > 0) - (value < 0); }

struct CompareCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* label;
    const char* a;
    const char* b;
    int sign;
};

class CommonStricmp : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CommonStricmp, ComparesLowerCaseForms) {
    EXPECT_EQ(GetParam().sign, Sign(qmcommon::Stricmp(GetParam().a, GetParam().b)));
}

// Two rows pin how the order is made. "_" is 0x5F, between "Z" (0x5A) and "a" (0x61), so it sorts
// before "A" only when both sides are folded to lower case. 0xE9 is 233 as an unsigned byte and
// above "z" (122), but would be -23 and below it as a signed char.
INSTANTIATE_TEST_SUITE_P(Table, CommonStricmp,
                         ::testing::Values(CompareCase{"SameAscii", "Section.SEC", "section.sec", 0},
                                           CompareCase{"Accented", "\xC9T\xC9", "\xE9t\xE9", 0},         // ÉTÉ, été
                                           CompareCase{"CaronAndDiaeresis", "\x8A\x9F", "\x9A\xFF", 0},  // Š Ÿ, š ÿ
                                           CompareCase{"Less", "abc", "ABD", -1},
                                           CompareCase{"Greater", "abd", "ABC", 1},
                                           CompareCase{"PrefixSortsFirst", "ab", "ABC", -1},
                                           CompareCase{"UnderscoreBeforeLetters", "_", "A", -1},
                                           CompareCase{"HighBytesUnsigned", "\xE9", "z", 1},
                                           CompareCase{"NullFirst", nullptr, "", -1},
                                           CompareCase{"BothNull", nullptr, nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

// The first nine characters, up to and including the "0", agree without case; the tenth is "1"
// against "2". A count of 0 compares nothing and so gives equal.
TEST(CommonStricmp, CountedStopsAtCount) {
    EXPECT_EQ(0, qmcommon::Strnicmp("SECTION 01", "section 02", 9));
    EXPECT_EQ(-1, Sign(qmcommon::Strnicmp("SECTION 01", "section 02", 10)));
    EXPECT_EQ(0, qmcommon::Strnicmp("a", "b", 0));
}

TEST(CommonCharUpper, ConvertsInPlace) {
    // 0xDF (ß) has no capital in Windows-1252, so it must come through both conversions unchanged,
    // as must the digit and the spaces.
    char text[] = "abc \xE9t\xE9 \x9A\xFF \xDF 1";
    EXPECT_EQ(text, qmcommon::CharUpper(text));
    EXPECT_EQ(std::string("ABC \xC9T\xC9 \x8A\x9F \xDF 1"), text);
    EXPECT_EQ(text, qmcommon::CharLower(text));
    EXPECT_EQ(std::string("abc \xE9t\xE9 \x9A\xFF \xDF 1"), text);
    EXPECT_EQ(nullptr, qmcommon::CharUpper(nullptr));
}

// The counted form goes by the count alone: 3 covers "a", the NUL and "b", and leaves "c" as it
// was. The expected string is built with its length, since a plain literal would end at the NUL.
TEST(CommonCharUpper, BufferFormGoesPastNul) {
    char text[] = {'a', '\0', 'b', 'c'};
    EXPECT_EQ(3u, qmcommon::CharUpperBuff(text, 3));
    EXPECT_EQ(std::string("A\0Bc", 4), std::string(text, 4));
}

}  // namespace
