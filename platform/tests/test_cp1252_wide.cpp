/*
 * Checks the mapping between Windows-1252 bytes and UTF-16 characters, for single characters and
 * for whole texts, which keep their length in both directions.
 */
#include "platform/cp1252_wide.h"

#include <gtest/gtest.h>

#include "testkit/row_name.h"

namespace {

TEST(Cp1252Wide, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        char byte = static_cast<char>(b);
        EXPECT_EQ(win::WideToCp1252(win::Cp1252ToWide(byte)), byte) << b;
    }
}

struct WideRow {
    const char* name;
    char byte;
    char16_t wide;
};

class Cp1252WideChars : public ::testing::TestWithParam<WideRow> {};

TEST_P(Cp1252WideChars, MapBothWays) {
    EXPECT_EQ(win::Cp1252ToWide(GetParam().byte), GetParam().wide);
    EXPECT_EQ(win::WideToCp1252(GetParam().wide), GetParam().byte);
}

// Byte 81 has no character in Windows-1252; mapping it to U+0081 is what lets it survive the round
// trip.
INSTANTIATE_TEST_SUITE_P(
    Chars, Cp1252WideChars,
    ::testing::Values(WideRow{"Nul", '\0', u'\0'}, WideRow{"Ascii", 'A', u'A'}, WideRow{"Euro", '\x80', u'\u20AC'},
                      WideRow{"Undefined81", '\x81', u'\u0081'}, WideRow{"RightQuote", '\x92', u'\u2019'},
                      WideRow{"ETilde", '\xE9', u'\u00E9'}, WideRow{"YDiaeresis", '\xFF', u'\u00FF'}),
    testkit::RowName());

TEST(Cp1252Wide, UnknownCharsBecomeQuestionMarks) {
    EXPECT_EQ(win::WideToCp1252(u'\u4E2D'), '?');
    // Half of a surrogate pair is no character by itself.
    EXPECT_EQ(win::WideToCp1252(u'\xD800'), '?');
    EXPECT_EQ(win::WideToCp1252(u"a\u4E2Db"), "a?b");
}

TEST(Cp1252Wide, TextsKeepTheirLength) {
    // The explicit length of 5 keeps the NUL in the middle, which must not end the conversion.
    std::string text("HP\0 \x80", 5);
    std::u16string wide = win::Cp1252ToWide(text);
    EXPECT_EQ(wide, std::u16string(u"HP\0 \u20AC", 5));
    EXPECT_EQ(win::WideToCp1252(wide), text);
}

}  // namespace
