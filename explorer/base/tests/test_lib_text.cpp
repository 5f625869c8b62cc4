// The text and number helpers of the Lib module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/base/Lib_Text.h"
#include "testkit/row_name.h"

namespace {

using namespace std::string_literals;

// One call and its expected text. The capitalise value is a number used as a flag: the rows give 1
// and -1, and both make the first letter a capital.
struct WordRow {
    const char* name;
    std::int32_t number;
    std::int16_t capitalise;
    std::string words;
};

class NumToWord : public ::testing::TestWithParam<WordRow> {};

TEST_P(NumToWord, SpellsTheNumber) {
    std::int16_t capitalise = GetParam().capitalise;
    EXPECT_EQ(Lib::NumToWord(GetParam().number, capitalise), GetParam().words);
}

// A number is spelt in groups of three digits joined by a comma: 2345 splits into 2 and 345,
// giving "two thousand" and "three hundred and forty-five". The "and" stands only inside a group,
// after its hundreds, so 1001 is "one thousand, one". Groups of zero are left out, as in 1000100.
// The largest row is the top of the 32-bit range. A negative number gives an empty text, also when
// a capital is asked for, so there may be no first letter to change.
INSTANTIATE_TEST_SUITE_P(
    Rows, NumToWord,
    ::testing::Values(WordRow{"Zero", 0, 0, "zero"}, WordRow{"ZeroCapital", 0, 1, "Zero"},
                      WordRow{"Seven", 7, 0, "seven"}, WordRow{"Fifteen", 15, 0, "fifteen"},
                      WordRow{"Twenty", 20, 0, "twenty"}, WordRow{"TwentyOne", 21, 0, "twenty-one"},
                      WordRow{"Hundred", 100, 0, "one hundred"}, WordRow{"HundredFive", 105, 0, "one hundred and five"},
                      WordRow{"HundredTen", 110, 0, "one hundred and ten"},
                      WordRow{"ThreeFortyTwo", 342, 0, "three hundred and forty-two"},
                      WordRow{"Thousand", 1000, 0, "one thousand"},
                      WordRow{"ThousandOne", 1001, 0, "one thousand, one"},
                      WordRow{"TwoThousandEtc", 2345, 0, "two thousand, three hundred and forty-five"},
                      WordRow{"TwoThousandCapital", 2345, -1, "Two thousand, three hundred and forty-five"},
                      WordRow{"Million", 1000000, 0, "one million"},
                      WordRow{"MillionHundred", 1000100, 0, "one million, one hundred"},
                      WordRow{"Largest", 2147483647, 0,
                              "two billion, one hundred and forty-seven million, four hundred and "
                              "eighty-three thousand, six hundred and forty-seven"},
                      WordRow{"Negative", -5, 0, ""}, WordRow{"NegativeCapital", -5, 1, ""}),
    testkit::RowName());

struct NumberRow {
    const char* name;
    std::string text;
    std::int16_t integerOnly;
    bool number;
};

class IsNumber : public ::testing::TestWithParam<NumberRow> {};

TEST_P(IsNumber, TestsTheCharacters) {
    EXPECT_EQ(Lib::IsNumber(GetParam().text, GetParam().integerOnly), GetParam().number);
}

// The characters are tested, not the value: "1-2" and "..." pass because each character is
// allowed, while "1e5" fails on its letter. Outer blanks are ignored but an inner one fails, and a
// text with nothing but blanks is no number. With integerOnly set, the point in "-1.5" is refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, IsNumber,
    ::testing::Values(NumberRow{"Blanks", "  12 ", 1, true}, NumberRow{"Fraction", "-1.5", 0, true},
                      NumberRow{"FractionIntegerOnly", "-1.5", 1, false}, NumberRow{"Exponent", "1e5", 0, false},
                      NumberRow{"Empty", "", 0, false}, NumberRow{"BlanksOnly", "   ", 0, false},
                      NumberRow{"NotParsed", "1-2", 0, true}, NumberRow{"Dots", "...", 0, true},
                      NumberRow{"Comma", "1,000", 0, true}, NumberRow{"InnerBlank", "1 2", 0, false}),
    testkit::RowName());

// The unequal pair is passed in both orders, so a helper that just returned its first or its
// second argument would fail.
TEST(MinMax, EqualAndOrdered) {
    std::int16_t a = 3, b = 3, c = -2, d = 5;
    EXPECT_EQ(Lib::Min(a, b), 3);
    EXPECT_EQ(Lib::Min(c, d), -2);
    EXPECT_EQ(Lib::Min(d, c), -2);
    EXPECT_EQ(Lib::Max(c, d), 5);
    EXPECT_EQ(Lib::Max(d, c), 5);
}

struct PadRow {
    const char* name;
    std::string text;
    std::int16_t length;
    std::string padded;
};

class TrimAndNullPad : public ::testing::TestWithParam<PadRow> {};

TEST_P(TrimAndNullPad, FitsTheField) {
    EXPECT_EQ(Lib::TrimAndNullPad(GetParam().text, GetParam().length), GetParam().padded);
}

// Trimming comes before fitting: " ABC " already has five characters, but loses its blanks and
// then gets two NULs to fill the field of 5. The s suffix keeps those NULs in the expected text; a
// plain literal would end at the first one and expect just "ABC". A longer text is cut at the end.
INSTANTIATE_TEST_SUITE_P(Rows, TrimAndNullPad,
                         ::testing::Values(PadRow{"Padded", " ABC ", 5, "ABC\0\0"s},
                                           PadRow{"Cut", "ABCDEFG", 4, "ABCD"}, PadRow{"EmptyPadded", "", 3, "\0\0\0"s},
                                           PadRow{"LengthZero", "ABC", 0, ""}),
                         testkit::RowName());

struct LinesRow {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class TextLines : public ::testing::TestWithParam<LinesRow> {};

TEST_P(TextLines, EndAtEachLineFeed) { EXPECT_EQ(GetParam().lines, Lib::TextLines(GetParam().text)); }

// A line feed ends a line and takes one carriage return before it along, so "a\rb\r\r\n" keeps its
// inner return and the first of the last two. Text after the last line feed is a line too, but
// nothing after it adds no empty line: "a\r\nb\r\n" gives two lines, not three.
INSTANTIATE_TEST_SUITE_P(Rows, TextLines,
                         ::testing::Values(LinesRow{"Empty", "", {}}, LinesRow{"CrLf", "a\r\nb\r\n", {"a", "b"}},
                                           LinesRow{"LfAndNoEnd", "a\nb", {"a", "b"}},
                                           LinesRow{"BlankLines", "\r\n\n", {"", ""}},
                                           LinesRow{"CrInsideKept", "a\rb\r\r\n", {"a\rb\r"}},
                                           LinesRow{"Nul", "a\0b"s, {"a\0b"s}}),
                         testkit::RowName());

}  // namespace
