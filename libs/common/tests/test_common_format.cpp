// The checked formatter: each printf form the system uses, the refusals of the checker,
// caller buffers that are too short, and formats that arrive at run time.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "libs/common/format.h"

namespace {

using qmcommon::Format;
using qmcommon::FormatArg;
using qmcommon::FormatArgOf;
using qmcommon::FormatFits;
using qmcommon::FormatInto;
using qmcommon::FormatTexts;

// ---- Forms ----

struct FormCase {
    const char* label;
    // Already formatted when the row is built, since the number and types of the arguments differ
    // from row to row.
    std::string text;
    const char* expected;
};

class CommonFormatForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(CommonFormatForms, GivesPrintfText) { EXPECT_EQ(GetParam().expected, GetParam().text); }

const char kField[5] = {'A', 'B', 'C', 'D', 'E'};  // a fixed field without a NUL
// A typed null, so that it counts as text; a bare nullptr has a type of its own.
const char* const kNull = nullptr;

// Rows that need care: %u shows the 32 bits of -1 as 4294967295. %ld takes a 32-bit value, though
// long has 64 bits on 64-bit Linux. A negative star precision counts as none, so the whole
// "SECTION" appears, while a negative star width means left-justified: -4 with "AB" gives "AB" and
// two spaces. "%-*.*s" with 4, 2 and "ABC" first cuts to "AB" and then pads to four characters.
INSTANTIATE_TEST_SUITE_P(
    Table, CommonFormatForms,
    ::testing::Values(FormCase{"Decimal", Format("%d", -42), "-42"},
                      FormCase{"LongIsWindows32Bit", Format("%ld", int32_t{2147483647}), "2147483647"},
                      FormCase{"ShortLength", Format("%hd", int16_t{-7}), "-7"},
                      FormCase{"UnsignedOfNegative", Format("%u", -1), "4294967295"},
                      FormCase{"Hex", Format("%x|%X", 0xBEEFu, 255), "beef|FF"},
                      FormCase{"ZeroPaddedHex", Format("%06x", 0x1F), "00001f"},
                      FormCase{"ZeroPaddedTwo", Format("%02d:%02d", 7, 30), "07:30"},
                      FormCase{"PrecisionDigits", Format("%4.4d|%2.2d", 12, 5), "0012|05"},
                      FormCase{"Character", Format("%c%c", 'Q', 109), "Qm"},
                      FormCase{"Text", Format("%s\\%s.sec", "C:\\Jobs", std::string("01330")), "C:\\Jobs\\01330.sec"},
                      FormCase{"TextPrecision", Format("%.3s", "SECTION"), "SEC"},
                      FormCase{"StarPrecision", Format("%.*s", 4, "SECTION"), "SECT"},
                      FormCase{"NegativeStarPrecisionIsNone", Format("%.*s", -1, "SECTION"), "SECTION"},
                      FormCase{"LeftJustified", Format("[%-5.5s]", "AB"), "[AB   ]"},
                      FormCase{"StarWidthAndPrecision", Format("[%-*.*s]", 4, 2, "ABC"), "[AB  ]"},
                      FormCase{"NegativeStarWidthIsLeft", Format("[%*s]", -4, "AB"), "[AB  ]"},
                      FormCase{"RightJustified", Format("[%8s]", "AB"), "[      AB]"},
                      FormCase{"FixedFieldWithoutNul", Format("%s", kField), "ABCDE"},
                      FormCase{"NullText", Format("%s", kNull), "(null)"},
                      FormCase{"Real", Format("%3.2f|%.0f|% f", 2.5, 2.75, 1.0), "2.50|3| 1.000000"},
                      FormCase{"Percent", Format("100%%"), "100%"},
                      FormCase{"ByteIsInteger", Format("%d", uint8_t{200}), "200"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Refusals ----

struct FitCase {
    const char* label;
    const char* format;
    // The kinds of the arguments in order, including the integers that stars take.
    std::vector<FormatArg> args;
    bool fits;
};

class CommonFormatFits : public ::testing::TestWithParam<FitCase> {};

// Only the kinds are compared with the format; nothing is formatted, so formats that printf must
// not be given can be tried here.
TEST_P(CommonFormatFits, ChecksFormatAgainstArguments) {
    EXPECT_EQ(GetParam().fits, FormatFits(GetParam().format, GetParam().args));
}

// Short names that keep each row of the table below on a single line.
constexpr FormatArg kInt = FormatArg::Integer;
constexpr FormatArg kChar = FormatArg::Character;
constexpr FormatArg kReal = FormatArg::Real;
constexpr FormatArg kText = FormatArg::Text;
constexpr FormatArg kRefused = FormatArg::Refused;

// The check is stricter than printf. Surplus arguments are refused as well as missing ones. A
// character does not pass for %d, though an integer passes for %c. Each star uses up an integer of
// its own, so "%.*s" needs an integer and then a text. Flags that C leaves undefined for a
// conversion, such as 0 with %s or # with %d, are refused, while # with %x passes. %n and %p are
// refused whatever the argument.
INSTANTIATE_TEST_SUITE_P(
    Table, CommonFormatFits,
    ::testing::Values(
        FitCase{"IntegerForDecimal", "%d", {kInt}, true}, FitCase{"TextForDecimal", "%d", {kText}, false},
        FitCase{"IntegerForText", "%s", {kInt}, false}, FitCase{"CharacterForDecimal", "%d", {kChar}, false},
        FitCase{"IntegerForCharacter", "%c", {kInt}, true}, FitCase{"RealForDecimal", "%d", {kReal}, false},
        FitCase{"RefusedType", "%d", {kRefused}, false}, FitCase{"MissingArgument", "%s%s", {kText}, false},
        FitCase{"SurplusArgument", "%s", {kText, kText}, false},
        FitCase{"StarTakesInteger", "%.*s", {kInt, kText}, true},
        FitCase{"StarGivenText", "%.*s", {kText, kText}, false}, FitCase{"UnknownLetter", "%n", {kInt}, false},
        FitCase{"PointerLetter", "%p", {kInt}, false}, FitCase{"LongLong", "%lld", {kInt}, false},
        FitCase{"WideText", "%ls", {kText}, false}, FitCase{"ZeroFlagOnText", "%05s", {kText}, false},
        FitCase{"AlternateDecimal", "%#d", {kInt}, false}, FitCase{"AlternateHex", "%#x", {kInt}, true},
        FitCase{"CharacterPrecision", "%.2c", {kInt}, false}, FitCase{"TrailingPercent", "abc%", {}, false},
        FitCase{"DoublePercent", "%%", {}, true}, FitCase{"HugeWidth", "%99999d", {kInt}, false}),
    [](const auto& info) { return std::string(info.param.label); });

// The types the checker knows as each kind of argument.
static_assert(FormatArgOf<int32_t>() == FormatArg::Integer);
static_assert(FormatArgOf<uint16_t>() == FormatArg::Integer);
// 64-bit integers are refused as arguments, which agrees with the refusal of %lld above.
static_assert(FormatArgOf<int64_t>() == FormatArg::Refused);
static_assert(FormatArgOf<bool>() == FormatArg::Refused);
static_assert(FormatArgOf<char>() == FormatArg::Character);
static_assert(FormatArgOf<const char*>() == FormatArg::Text);
// An array counts as text with its size still in the type, which is how a fixed field without a
// NUL can be formatted.
static_assert(FormatArgOf<char[9]>() == FormatArg::Text);
static_assert(FormatArgOf<std::string>() == FormatArg::Text);
static_assert(FormatArgOf<void*>() == FormatArg::Refused);
static_assert(FormatArgOf<float>() == FormatArg::Real);

// ---- Caller buffers ----

struct BufferCase {
    const char* label;
    // The size told to FormatInto; the real array has 16 bytes in every row, so bytes past the
    // told size can be inspected.
    std::size_t size;
    const char* expected;
};

class CommonFormatInto : public ::testing::TestWithParam<BufferCase> {};

TEST_P(CommonFormatInto, CutsToBufferAndTellsWholeLength) {
    std::array<char, 16> buffer;
    // The filler shows which bytes were written: with size 0 the first one must still be "#".
    buffer.fill('#');
    // The result is the length of the whole text, 4 + 1 + 5 = 10, even when the buffer holds less.
    // A caller can therefore tell a cut text by a result not below the size.
    EXPECT_EQ(10, FormatInto(buffer.data(), GetParam().size, "%s-%05d", "ABCD", 42));
    EXPECT_EQ(std::string(GetParam().expected), std::string(buffer.data(), std::strlen(GetParam().expected)));
    if (GetParam().size > 0) EXPECT_EQ('\0', buffer[std::strlen(GetParam().expected)]);
    else EXPECT_EQ('#', buffer[0]);
}

// The size includes the NUL: 11 holds all ten characters, 10 holds nine ("ABCD-0004"), 1 holds
// only the NUL, and 0 writes nothing at all.
INSTANTIATE_TEST_SUITE_P(Table, CommonFormatInto,
                         ::testing::Values(BufferCase{"Roomy", 16, "ABCD-00042"}, BufferCase{"Exact", 11, "ABCD-00042"},
                                           BufferCase{"OneShort", 10, "ABCD-0004"}, BufferCase{"OnlyNul", 1, ""},
                                           BufferCase{"NoRoom", 0, ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// The size comes from the array's type. Of the nine characters five fit in char[6] beside the NUL,
// yet the result is still 9.
TEST(CommonFormatInto, ArrayKnowsItsSize) {
    char buffer[6];
    EXPECT_EQ(9, FormatInto(buffer, "%s", "01 10 00 "));
    EXPECT_EQ(std::string("01 10"), buffer);
}

// ---- Formats at run time ----

struct TextsCase {
    const char* label;
    const char* format;
    const char* result;  // null: refused
};

class CommonFormatTexts : public ::testing::TestWithParam<TextsCase> {};

// Every row is offered the same two texts. A format may use fewer, as "%s\\x.sec" does, unlike the
// exact match that FormatFits asks for; a third %s or a conversion that needs a number refuses the
// whole format.
TEST_P(CommonFormatTexts, TakesOnlyTheTextsGiven) {
    const auto path = FormatTexts(GetParam().format, {"C:\\Sec", "01330"});
    // The text is streamed only when the check fails, and then path holds a value, so reading it
    // here is valid.
    if (GetParam().result == nullptr) EXPECT_FALSE(path.has_value()) << *path;
    else EXPECT_EQ(GetParam().result, path.value_or("<none>"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommonFormatTexts,
    ::testing::Values(TextsCase{"SectionPath", "%s\\%s.sec", "C:\\Sec\\01330.sec"},
                      TextsCase{"OneText", "%s\\x.sec", "C:\\Sec\\x.sec"},
                      TextsCase{"Percent", "%s\\100%%.sec", "C:\\Sec\\100%.sec"},
                      TextsCase{"Precision", "%.3s", "C:\\"}, TextsCase{"NumberConversion", "%s\\%d.sec", nullptr},
                      TextsCase{"StarTakesNumber", "%.*s", nullptr}, TextsCase{"ThirdText", "%s%s%s", nullptr},
                      TextsCase{"TrailingPercent", "%s%", nullptr}, TextsCase{"MissingFormat", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

// The append form adds after what the string already holds, and FormatValues gives the same text
// as a new string. "ab" is padded to four characters and 7 becomes "007".
TEST(CommonFormatValues, AppendingKeepsTheTextBefore) {
    std::string out = "head:";
    const std::array<qmcommon::FormatValue, 2> values{qmcommon::format_detail::ValueOf("ab"),
                                                      qmcommon::format_detail::ValueOf(7)};
    qmcommon::AppendFormatValues(out, "[%-4s|%03d] 100%%", values);
    EXPECT_EQ("head:[ab  |007] 100%", out);
    EXPECT_EQ("[ab  |007] 100%", qmcommon::FormatValues("[%-4s|%03d] 100%%", values));
}

// A null text refuses the whole format here, whereas Format writes "(null)" for it.
TEST(CommonFormatTexts, NullTextRefuses) { EXPECT_FALSE(FormatTexts("%s", {nullptr}).has_value()); }

}  // namespace
