// The header and footer fields: the number check and adding and removing variables.
#include <string>

#include "explorer/printing/tests/print_options_fixture.h"
#include "testkit/row_name.h"

namespace {

// Checks the number check and the variable editing as plain functions, without a form.
// ValidateNumber reports through a fake host that records its messages, while AddVariable and
// RemoveVariable change the caller's line in place, the former moving the caret too. Tables of
// rows cover the limits, and single tests cover trimming, a replaced selection and the lists of
// variables offered to jobs and masters.
struct NumberRow {
    const char* label;
    const char* text;
    std::int32_t lowest;
    std::int32_t highest;
    const char* word;
    bool refused;
};

class PrintFieldsValidateNumber : public ::testing::TestWithParam<NumberRow> {};

TEST_P(PrintFieldsValidateNumber, RefusesWithTheMessage) {
    const NumberRow& row = GetParam();
    // A new host for each row, so the message count starts at zero.
    printopts::FakeHost host;
    // True means refused, so the row's flag is compared as it stands.
    EXPECT_EQ(Print::ValidateNumber(host, row.text, row.lowest, row.highest, row.word), row.refused);
    if (!row.refused) {
        EXPECT_TRUE(host.messages.empty());
        return;
    }
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Invalid Number");
    // The noun and both limits in the text come from the arguments, so one function serves line
    // and page numbers alike.
    EXPECT_EQ(host.messages[0].text, "The value you entered is not a valid " + std::string(row.word) +
                                         " number.  Acceptable values can range from " + std::to_string(row.lowest) +
                                         " to " + std::to_string(row.highest) + ".");
}

// The text is rounded before the range check, and halves go to the even number: 0.5 becomes 0 and
// is refused below 1, while 2.4 becomes 2 and passes. Grouping commas and a leading plus are
// accepted; blanks, letters and a number too large for 32 bits get the same message as one out of
// range.
INSTANTIATE_TEST_SUITE_P(Rows, PrintFieldsValidateNumber,
                         ::testing::Values(NumberRow{"EmptyPage", "", 1, 32767, "page", true},
                                           NumberRow{"BlankPage", "   ", 1, 32767, "page", true},
                                           NumberRow{"LineZero", "0", 1, 99, "line", true},
                                           NumberRow{"LineHundred", "100", 1, 99, "line", true},
                                           NumberRow{"LineNinetyNine", "99", 1, 99, "line", false},
                                           NumberRow{"FractionRounds", "2.4", 1, 32767, "page", false},
                                           NumberRow{"HalfRoundsToEven", "0.5", 1, 32767, "page", true},
                                           NumberRow{"GroupedDigits", "1,000", 1, 32767, "page", false},
                                           NumberRow{"PlusSign", "+5", 1, 32767, "page", false},
                                           NumberRow{"MinusAlone", "-", 1, 32767, "page", true},
                                           NumberRow{"Letters", "12a", 1, 32767, "page", true},
                                           NumberRow{"BeyondThirtyTwoBits", "99999999999", 1, 32767, "page", true},
                                           NumberRow{"PageTop", "32767", 1, 32767, "page", false},
                                           NumberRow{"PageOver", "32768", 1, 32767, "page", true}),
                         testkit::RowName());

struct AddRow {
    const char* label;
    int length;
    int maxLength;
    bool inserted;
};

class PrintFieldsAddVariable : public ::testing::TestWithParam<AddRow> {};

// The new length must be less than the maximum, not equal to it: 120 + 6 = 126 passes under 127,
// but 121 + 6 = 127 does not.
TEST_P(PrintFieldsAddVariable, InsertsOnlyBelowTheMaximum) {
    std::string line(static_cast<std::size_t>(GetParam().length), 'x');
    int caret = 10;
    // The third argument is the length of the selection; 0 means a plain insertion at the caret.
    Print::AddVariable(line, caret, 0, GetParam().maxLength, "{page}");
    if (GetParam().inserted) {
        EXPECT_EQ(line,
                  std::string(10, 'x') + "{page}" + std::string(static_cast<std::size_t>(GetParam().length - 10), 'x'));
        // The caret ends up behind the inserted text, 10 + 6 = 16. When the variable does not fit,
        // neither line nor caret changes.
        EXPECT_EQ(caret, 16);
    } else {
        EXPECT_EQ(line, std::string(static_cast<std::size_t>(GetParam().length), 'x'));
        EXPECT_EQ(caret, 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PrintFieldsAddVariable,
                         ::testing::Values(AddRow{"FirstLine120", 120, 127, true},
                                           AddRow{"FirstLine121", 121, 127, false},
                                           AddRow{"SecondLine119", 119, 126, true},
                                           AddRow{"SecondLine120", 120, 126, false}),
                         testkit::RowName());

TEST(PrintFieldsAddVariable, LeadingBlanksCountInTheTrimmedText) {
    std::string line = "  LEFT | RIGHT  ";
    // Counted in the trimmed text, where 7 is the place just before RIGHT. In the untrimmed line
    // it would fall before the bar. The caret then moves to 7 + 6 = 13.
    int caret = 7;
    Print::AddVariable(line, caret, 0, 127, "{page}");
    EXPECT_EQ(line, "LEFT | {page}RIGHT");
    EXPECT_EQ(caret, 13);
}

TEST(PrintFieldsAddVariable, SelectionIsReplaced) {
    std::string line = "Page OLD of";
    int caret = 5;
    // The three selected characters after the caret, OLD, give way to the variable, and the caret
    // goes to 5 + 6 = 11.
    Print::AddVariable(line, caret, 3, 127, "{page}");
    EXPECT_EQ(line, "Page {page} of");
    EXPECT_EQ(caret, 11);
}

TEST(PrintFieldsRemoveVariable, RemovesTheFirstOccurrenceOnly) {
    std::string line = " {page} of {page} ";
    Print::RemoveVariable(line, "{page}");
    // Only the outer blanks present before the removal are trimmed; the one that followed the
    // removed variable stays in front.
    EXPECT_EQ(line, " of {page}");
    std::string untouched = "  {page}  ";
    // An empty variable removes nothing, yet the line is still trimmed.
    Print::RemoveVariable(untouched, "");
    EXPECT_EQ(untouched, "{page}");
    std::string caseMatters = "{PAGE}";
    Print::RemoveVariable(caseMatters, "{page}");
    EXPECT_EQ(caseMatters, "{PAGE}");
}

// The order counts as well as the size, because the form shows the variables as a list and its
// tests pick one by position.
TEST(PrintFieldsVariables, JobAndMasterLists) {
    const auto job = Print::HeaderFooterVariables(true);
    ASSERT_EQ(job.size(), 13u);
    EXPECT_EQ(job.front(), "{jobname}");
    EXPECT_EQ(job[5], "{mm/dd/yy}");
    EXPECT_EQ(job.back(), "{section}");
    const auto master = Print::HeaderFooterVariables(false);
    ASSERT_EQ(master.size(), 9u);
    EXPECT_EQ(master.front(), "{mstrname}");
}

}  // namespace
