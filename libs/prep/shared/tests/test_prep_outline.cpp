/*
 * Checks the paragraph numbering by feeding strings of tag letters through NextOutlineNumber and
 * comparing what the state shows after each subpart opening. RunTags does the feeding and works on
 * the caller's state, so a test can call it again to carry on from where the last run stopped.
 * Tables cover the number forms, the choice of mode and the display text. Single tests cover
 * indents, letters past Z, excessive nesting, disabled states and copying.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/prep/shared/outline_number.h"

namespace {

using qmprep::OutlineNumberState;

// What the state shows after one subpart opening tag.
struct Shown {
    std::string number;
    std::string display;
    double indent;
    double width;
};

// The empty braces zero the counters, depth and texts. Numbering is enabled for modes above 1, so
// a state in fixed mode 1 ignores its tags.
OutlineNumberState NewState(int32_t mode) {
    OutlineNumberState state{};
    state.mode = mode;
    state.enabled = mode > 1 ? 1 : 0;
    return state;
}

// Runs the tags ("P" Part, "S" subpart, lower case their closing tags) and keeps what each
// subpart opening tag shows.
std::vector<Shown> RunTags(OutlineNumberState& state, const std::string& tags) {
    std::vector<Shown> shown;
    for (char tag : tags) {
        const bool isPart = tag == 'P' || tag == 'p';
        const bool isClosing = tag == 'p' || tag == 's';
        const int32_t ready = qmprep::NextOutlineNumber(isPart, isClosing, &state);
        // The result must be 1 for a subpart opening and 0 for the other three kinds of tag, so
        // every run checks the return value as well.
        EXPECT_EQ(!isPart && !isClosing ? 1 : 0, ready) << tag;
        if (ready == 1) shown.push_back(Shown{state.number, state.display, state.indent, state.numberWidth});
    }
    return shown;
}

// One row of the table; numbers and displays hold one entry for each "S" in tags, in order.
struct OutlineCase {
    const char* name;
    int32_t mode;
    std::string tags;
    std::vector<std::string> numbers;
    std::vector<std::string> displays;
};

class PrepOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(PrepOutline, SubpartsAreNumberedFromTheirNesting) {
    const OutlineCase& c = GetParam();
    OutlineNumberState state = NewState(c.mode);
    std::vector<std::string> numbers;
    std::vector<std::string> displays;
    for (const Shown& s : RunTags(state, c.tags)) {
        numbers.push_back(s.number);
        displays.push_back(s.display);
    }
    EXPECT_EQ(c.numbers, numbers);
    EXPECT_EQ(c.displays, displays);
}

// In "PSSsS" the closing tag returns to level 1 without clearing the count of level 2, so the last
// opening gives 1.1.2. In the alphanumeric rows the number holds the whole path, but the display
// shows just the last piece once the number is longer than five characters.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepOutline,
    ::testing::Values(
        OutlineCase{"Decimal", 2, "PSSsS", {"1.1", "1.1.1", "1.1.2"}, {"1.1   ", "1.1.1   ", "1.1.2   "}},
        OutlineCase{"Alphanumeric",
                    12,
                    "PSSsSS",
                    {"1.01", "1.01 A.", "1.01 B.", "1.01 B.1."},
                    {"1.01  ", "A.   ", "B.   ", "1.   "}},
        OutlineCase{
            "AlphanumericDeeper",
            12,
            "PSSSSSSS",
            {"1.01", "1.01 A.", "1.01 A.1.", "1.01 A.1.a.", "1.01 A.1.a.1)", "1.01 A.1.a.1)a)", "1.01 A.1.a.1)a)1."},
            {"1.01  ", "A.   ", "1.   ", "a.   ", "1)   ", "a)   ", "1.   "}},
        OutlineCase{"APartResetsTheSubparts", 2, "PSsSsPS", {"1.1", "1.2", "2.1"}, {"1.1   ", "1.2   ", "2.1   "}},
        OutlineCase{"APartClosingKeepsThem", 2, "PSsSspS", {"1.1", "1.2", "1.3"}, {"1.1   ", "1.2   ", "1.3   "}},
        OutlineCase{"AClosingWithoutOpeningStaysAtTheTop", 2, "PssS", {"1.1"}, {"1.1   "}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrepOutlineState, IndentsGrowWithTheDepthInTheAlphanumericForm) {
    OutlineNumberState state = NewState(qmprep::kAutoNumberAlphanumeric);
    // Twelve nested openings go one level past the last one that adds an indent.
    const std::vector<Shown> shown = RunTags(state, "P" + std::string(12, 'S'));
    ASSERT_EQ(12u, shown.size());
    // Level 1 has no indent, level 2 adds 0.52 and each further level here 0.44, so level 4 stands
    // at 0.52 + 2 * 0.44 = 1.40.
    const double indents[] = {0, 0.52, 0.96, 1.40};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(indents[i], shown[static_cast<std::size_t>(i)].indent) << i;
    EXPECT_DOUBLE_EQ(0.36, shown[0].width);
    EXPECT_DOUBLE_EQ(0.28, shown[1].width);
    // Entry 10 is level 11 with 0.52 + 9 * 0.44 = 4.48, and level 12 must stay at the same value.
    EXPECT_DOUBLE_EQ(4.48, shown[10].indent);
    EXPECT_DOUBLE_EQ(4.48, shown[11].indent);
    // Mode 2 lacks the indent bit, so even a second-level subpart keeps an indent of 0.
    OutlineNumberState decimal = NewState(qmprep::kAutoNumberDecimal);
    EXPECT_DOUBLE_EQ(0, RunTags(decimal, "PSS")[1].indent);
}

TEST(PrepOutlineState, LettersGoOnPastZ) {
    OutlineNumberState state = NewState(qmprep::kAutoNumberAlphanumeric);
    std::string tags = "PS";
    // Opens and closes 703 second-level subparts under a single first-level one. Entry 0 is "1.01"
    // itself, so entry n shows the letters for the count n.
    for (int i = 0; i < 703; ++i) tags += "Ss";
    const std::vector<Shown> shown = RunTags(state, tags);
    EXPECT_EQ("1.01 Z.", shown[26].number);
    EXPECT_EQ("1.01 AA.", shown[27].number);
    EXPECT_EQ("AA.  ", shown[27].display);
    // 53 gives 52 / 26 = 2 for "B" and 52 % 26 = 0 for "A". In the same way 702 is the last
    // two-letter value and 703 the first with three.
    EXPECT_EQ("1.01 BA.", shown[53].number);
    EXPECT_EQ("1.01 ZZ.", shown[702].number);
    EXPECT_EQ("1.01 AAA.", shown[703].number);
}

TEST(PrepOutlineState, ASubpartBelowThirtyLevelsGetsNoNumberAndTheDepthStaysInStep) {
    OutlineNumberState state = NewState(qmprep::kAutoNumberDecimal);
    std::vector<Shown> shown = RunTags(state, "P" + std::string(30, 'S'));
    std::string thirty = "1";
    for (int i = 0; i < 30; ++i) thirty += ".1";
    EXPECT_EQ(thirty, shown.back().number);
    // Keeps the 31 counters, the Part and thirty levels, to show that an opening that is too deep
    // changes none of them.
    int32_t counters[31];
    std::memcpy(counters, state.counters, sizeof counters);
    shown = RunTags(state, "S");
    EXPECT_EQ(" Subparts nested too deeply here.", shown.back().number);
    EXPECT_EQ(0, std::memcmp(counters, state.counters, sizeof counters));
    EXPECT_EQ(31, state.depth);
    // Closing the 31st level returns to 30, so the next opening is again too deep.
    shown = RunTags(state, "sS");
    EXPECT_EQ(" Subparts nested too deeply here.", shown.back().number);
    // Two closings lead from depth 31 to 29. The opening then returns to level 30, whose counter
    // goes from 1 to 2, so just the last digit of the number differs.
    shown = RunTags(state, "ssS");
    EXPECT_EQ(thirty.substr(0, thirty.size() - 1) + "2", shown.back().number);
    EXPECT_EQ(30, state.depth);
}

TEST(PrepOutlineState, ADisabledOrMissingStateDoesNothing) {
    OutlineNumberState state = NewState(qmprep::kAutoNumberFixed);
    EXPECT_EQ(0, qmprep::NextOutlineNumber(false, false, &state));
    EXPECT_EQ(0, state.depth);
    EXPECT_EQ(0, qmprep::NextOutlineNumber(false, false, nullptr));
}

struct ModeCase {
    const char* name;
    const char* text;
    uint32_t option;
    int32_t mode;
};

class PrepNumberMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PrepNumberMode, TheMetaTagAndTheOptionBitDecide) {
    EXPECT_EQ(GetParam().mode, qmprep::GetAutoNumberMode(GetParam().text, GetParam().option));
}

// The "Fixed" row sets the option bit without the meta tag and still gives 1, as the tag is looked
// for first. 0x40000001 shows that other option bits do not matter, and the lower-case tag is not
// recognized.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepNumberMode,
    ::testing::Values(ModeCase{"Null", nullptr, 0, 0}, ModeCase{"Empty", "", 0, 0},
                      ModeCase{"Fixed", "<SEC><PRT>", 0x40000000, 1},
                      ModeCase{"FalseMeta", "<MTA NAME=\"AUTONUMBER\" CONTENT=\"FALSE\"/>", 0, 1},
                      ModeCase{"Decimal", "<SEC><MTA NAME=\"AUTONUMBER\" CONTENT=\"TRUE\"/>", 0, 2},
                      ModeCase{"Alphanumeric", "x<MTA NAME=\"AUTONUMBER\" CONTENT=\"TRUE\"/>", 0x40000001, 12},
                      ModeCase{"CaseCounts", "<mta NAME=\"AUTONUMBER\" CONTENT=\"TRUE\"/>", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct DisplayCase {
    const char* name;
    const char* number;
    int32_t mode;
    std::size_t room;
    const char* display;
    int32_t result;
};

class PrepParagraphNumber : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(PrepParagraphNumber, TheShownPieceAndItsBlanks) {
    const DisplayCase& c = GetParam();
    // Starts with text in it, so the rows that expect an empty display prove that the function
    // cleared the buffer.
    char out[120] = "x";
    EXPECT_EQ(c.result, qmprep::FormatParagraphNumber(c.number, out, c.room, c.mode));
    EXPECT_EQ(c.display, std::string(out));
}

// "CutToTheRoom" has space for five characters and the terminator, so the blanks are lost but the
// result is still 1.
INSTANTIATE_TEST_SUITE_P(Table, PrepParagraphNumber,
                         ::testing::Values(DisplayCase{"DecimalWhole", "2.4.1", 2, 108, "2.4.1   ", 1},
                                           DisplayCase{"ShortAlphanumericWhole", "1.03", 12, 108, "1.03  ", 1},
                                           DisplayCase{"LastPiece", "1.03 A.2.", 12, 108, "2.   ", 1},
                                           DisplayCase{"LongPieceTwoBlanks", "1.03 AB.", 12, 108, "AB.  ", 1},
                                           DisplayCase{"FixedShowsNothing", "1.1", 1, 108, "", 0},
                                           DisplayCase{"NoNumber", "", 2, 108, "", 0},
                                           DisplayCase{"CutToTheRoom", "2.4.1", 2, 6, "2.4.1", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrepOutlineState, TheOutlinePiecesOfEachLevel) {
    // Entry 0 is not read, since the text already starts with the Part number. The 28s become two
    // letters at the lettered levels: 27 / 26 = 1 for "A" and 27 % 26 = 1 for "B".
    const int32_t counters[8] = {1, 3, 28, 3, 28, 3, 28, 3};
    char text[qmprep::kOutlineTextSize] = "1";
    EXPECT_EQ(1, qmprep::FormatOutlineNumber(text, sizeof text, 7, counters));
    EXPECT_EQ("1.03 AB.3.ab.3)ab)3.", std::string(text));
    // Depth 30 is refused before a counter is read, so the eight entries are enough here.
    EXPECT_EQ(0, qmprep::FormatOutlineNumber(text, sizeof text, 30, counters));
    EXPECT_EQ(0, qmprep::FormatOutlineNumber(nullptr, 10, 1, counters));
    char small[6] = "1";
    EXPECT_EQ(1, qmprep::FormatOutlineNumber(small, sizeof small, 7, counters));
    // Six bytes take "1.03" and then just the blank of " AB."; the next level finds the buffer
    // full and stops.
    EXPECT_EQ("1.03 ", std::string(small));
}

TEST(PrepOutlineState, ACopyTakesEveryFieldAndClearsTheRest) {
    OutlineNumberState source = NewState(qmprep::kAutoNumberAlphanumeric);
    RunTags(source, "PSS");
    OutlineNumberState copy;
    // The fill pattern makes leftovers visible: the bytewise comparison below also covers the
    // bytes behind the end of each text.
    std::memset(&copy, 0x55, sizeof copy);
    qmprep::CopyOutlineState(&copy, &source);
    EXPECT_EQ(0, std::memcmp(&source, &copy, sizeof copy));
    // With a null on either side the call must simply return.
    qmprep::CopyOutlineState(nullptr, &source);
    qmprep::CopyOutlineState(&copy, nullptr);
}

}  // namespace
