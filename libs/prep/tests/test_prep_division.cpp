// Division names through the library's exports: numbers from section names, titles with
// and without their prefix in both numberings, short buffers.
#include <gtest/gtest.h>

#include <string>

#include "libs/abi/QmPrep32.h"
#include "testkit/library.h"
#include "testkit/sandbox.h"

namespace {

// The option bit that selects the 2004 numbering: division 8 is "Doors And Windows" without it and
// "Openings" with it.
constexpr int32_t k2004 = 0x10000000;

// The sandbox is declared before the library, so it exists before the library is loaded and
// outlasts it.
class PrepDivision : public ::testing::Test {
protected:
    testkit::Sandbox sandbox_;
    testkit::Library lib_{"QmPrep32"};
};

struct NumberCase {
    const char* label;
    const char* name;
    // -1 stands for a name that gives no division.
    int32_t number;
};

class PrepDivisionNumber : public PrepDivision, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(PrepDivisionNumber, ComesFromTheFirstTwoCharacters) {
    EXPECT_EQ(GetParam().number, QM_BIND(lib_, GetDivisionNumber)(GetParam().name));
}

// Digits give their own value up to 57, and a leading blank counts as no digit, so " 5000" gives
// 5. Letters continue the numbering: A is 50, so G is 50 + 6 = 56 in either case, while Z is 57
// and H has no number. A letter followed by another letter or a hyphen is refused. The labels
// become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Names, PrepDivisionNumber,
                         ::testing::Values(NumberCase{"Numbered1995", "01330", 1},
                                           NumberCase{"Numbered2004", "01 33 00", 1},
                                           NumberCase{"ZeroThenAnything", "0X", 0},
                                           NumberCase{"LeadingBlank", " 5000", 5}, NumberCase{"LetterA", "A1010", 50},
                                           NumberCase{"SmallG", "g2020", 56}, NumberCase{"LetterZ", "Z1000", 57},
                                           NumberCase{"TwoLetters", "AB100", -1},
                                           NumberCase{"LetterHyphen", "A-100", -1}, NumberCase{"LetterH", "H1000", -1},
                                           NumberCase{"Above57", "58000", -1}, NumberCase{"NinetyNine", "99000", -1},
                                           NumberCase{"Empty", "", -1}),
                         [](const auto& info) { return std::string(info.param.label); });

struct TitleCase {
    const char* label;
    int32_t number;
    // Both the length of the buffer and the size passed to the call, so it includes the
    // terminator.
    int32_t size;
    int32_t options;
    // With 1 the title is expected in capitals behind its prefix, with 0 as plain text without
    // one.
    int32_t style;
    const char* title;
};

class PrepDivisionTitle : public PrepDivision, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(PrepDivisionTitle, IsWrittenIntoTheBuffer) {
    const TitleCase& c = GetParam();
    // Filled with a visible character so that a missing terminator shows up: the comparison would
    // then run on into the filler or an extra title character, and still stop at the string's own
    // terminator.
    std::string buffer(static_cast<std::size_t>(c.size), '#');
    char* result = QM_BIND(lib_, GetDivision)(c.number, buffer.data(), c.size, c.options, c.style);
    // The call hands back the caller's own buffer.
    EXPECT_EQ(buffer.data(), result);
    EXPECT_EQ(std::string(c.title), std::string(buffer.c_str()));
}

// The small sizes probe the limits. "DIVISION 03 - " has 14 characters, so 15 bytes would hold the
// prefix alone and the bare title is expected, while 16 bytes take the prefix and one letter.
// Division 0 keeps its prefix even when that is cut. The unknown text is all or nothing: its 21
// characters need 22 bytes, and with 21 the buffer comes back empty. A known division without a
// title, such as 17, gives just its prefix.
INSTANTIATE_TEST_SUITE_P(Titles, PrepDivisionTitle,
                         ::testing::Values(TitleCase{"ZeroStyled1995", 0, 80, 0, 1,
                                                     "DOCUMENTS 00 - INTRODUCTORY, BIDDING, AND CONTRACT REQUIREMENTS"},
                                           TitleCase{"ZeroStyled2004", 0, 80, k2004, 1,
                                                     "DIVISION 00 - PROCUREMENT AND CONTRACTING REQUIREMENTS"},
                                           TitleCase{"PlainTitle", 8, 80, 0, 0, "Doors And Windows"},
                                           TitleCase{"PlainTitle2004", 8, 80, k2004, 0, "Openings"},
                                           TitleCase{"SeventeenPrefixOnly", 17, 80, 0, 1, "DIVISION 17 - "},
                                           TitleCase{"FifteenHasNo2004Title", 15, 80, k2004, 1, "DIVISION 15 - "},
                                           TitleCase{"ThirtyUnknownIn1995", 30, 80, 0, 1, "UNKNOWN DIVISION: 30?"},
                                           TitleCase{"ThirtyPlainUnknown", 30, 80, 0, 0, "Unknown Division: 30?"},
                                           TitleCase{"Fifty8Unknown2004", 58, 80, k2004, 0, "Unknown Division: 58?"},
                                           TitleCase{"NegativeUnknown", -1, 80, 0, 1, "UNKNOWN DIVISION: -1?"},
                                           TitleCase{"Group1995", 52, 80, 0, 1, "PROJECT ELEMENTS:  INTERIORS"},
                                           TitleCase{"Group2004", 52, 80, k2004, 1, "PROJECT ELEMENTS:  INTERIORS"},
                                           TitleCase{"Uniformat", 57, 80, 0, 0, "Uniformat Element"},
                                           TitleCase{"Room15NoPrefix", 3, 15, 0, 1, "CONCRETE"},
                                           TitleCase{"Room16Prefix", 3, 16, 0, 1, "DIVISION 03 - C"},
                                           TitleCase{"Room15ZeroKeepsItsPrefix", 0, 15, 0, 1, "DOCUMENTS 00 -"},
                                           TitleCase{"Room15UnknownEmpty", 30, 15, 0, 1, ""},
                                           TitleCase{"Room21UnknownEmpty", 30, 21, 0, 0, ""},
                                           TitleCase{"Room22UnknownCut", 30, 22, 0, 0, "Unknown Division: 30?"},
                                           TitleCase{"CutToTheBuffer", 1, 10, 0, 0, "General R"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The two refusals differ in their result: a null buffer gives null, while a size of 0 gives the
// buffer back with its old text untouched, not even a terminator written.
TEST_F(PrepDivision, NoBufferOrNoRoomLeavesTheBufferAlone) {
    char buffer[8] = "keep";
    EXPECT_EQ(nullptr, QM_BIND(lib_, GetDivision)(1, nullptr, 8, 0, 1));
    EXPECT_EQ(buffer, QM_BIND(lib_, GetDivision)(1, buffer, 0, 0, 1));
    EXPECT_EQ(std::string("keep"), buffer);
}

}  // namespace
