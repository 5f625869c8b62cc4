/*
 * Checks the text forms of dates and times. Fixed SYSTEMTIME values go through ShortDateText and
 * LongTimeText and are compared with exact strings, while the texts for the current moment can
 * only be checked for their shape. Month names and the date separator are compared directly.
 */
#include "platform/vb_datetime.h"

#include <gtest/gtest.h>

#include "testkit/row_name.h"

namespace {

struct DateTimeRow {
    const char* name;
    win::SYSTEMTIME time;
    const char* date;
    const char* clock;
};

class DateTimeTexts : public ::testing::TestWithParam<DateTimeRow> {};

TEST_P(DateTimeTexts, UseShortDateAndLongTime) {
    EXPECT_EQ(vb::ShortDateText(GetParam().time), GetParam().date);
    EXPECT_EQ(vb::LongTimeText(GetParam().time), GetParam().clock);
}

// The third number of a SYSTEMTIME is the weekday and the fourth the day, so {2024, 3, 2, 5, 13,
// 5, 9, 0} gives 3/5/2024.
INSTANTIATE_TEST_SUITE_P(
    Times, DateTimeTexts,
    ::testing::Values(DateTimeRow{"Afternoon", {2024, 3, 2, 5, 13, 5, 9, 0}, "3/5/2024", "1:05:09 PM"},
                      DateTimeRow{"Midnight", {2009, 12, 4, 31, 0, 0, 0, 0}, "12/31/2009", "12:00:00 AM"},
                      DateTimeRow{"Noon", {2011, 1, 6, 1, 12, 30, 0, 0}, "1/1/2011", "12:30:00 PM"},
                      DateTimeRow{"Morning", {2020, 7, 1, 14, 9, 0, 59, 0}, "7/14/2020", "9:00:59 AM"}),
    testkit::RowName());

TEST(DateTimeNow, HasTheFormsShape) {
    EXPECT_NE(vb::DateText().find('/'), std::string::npos);
    std::string clock = vb::TimeText();
    EXPECT_TRUE(clock.ends_with(" AM") || clock.ends_with(" PM")) << clock;
}

TEST(DateTimeNames, MonthsInFullAndTheDateSeparator) {
    EXPECT_EQ(vb::MonthName(1), "January");
    EXPECT_EQ(vb::MonthName(9), "September");
    EXPECT_EQ(vb::MonthName(12), "December");
    // Months outside 1 to 12 give an empty string.
    EXPECT_EQ(vb::MonthName(0), "");
    EXPECT_EQ(vb::MonthName(13), "");
    EXPECT_EQ(vb::DateSeparator(), "/");
}

}  // namespace
