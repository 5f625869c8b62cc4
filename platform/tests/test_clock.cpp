/*
 * Checks the conversions between calendar dates, 64-bit file times, Unix time stamps and local
 * time, and the clocks that supply the current time. File times count 100-nanosecond ticks from
 * the start of 1601, and the tests compare them as one 64-bit number. Fixed dates, invalid fields
 * and comparisons come from tables, while tests on the running clock use bounds, since time passes
 * between two readings.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "platform/last_error.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace win;

// Takes the day before the day of the week, whereas SYSTEMTIME stores the day of the week first;
// the swap is made here.
SYSTEMTIME Date(WORD y, WORD mo, WORD d, WORD dow, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
    return SYSTEMTIME{y, mo, dow, d, h, mi, s, ms};
}

// "2024-02-29 (4) 12:34:56.789": the date, the day of the week, the time.
std::string Text(const SYSTEMTIME& t) {
    // Eight 16-bit fields of at most 5 digits, 9 separators and the NUL make 50 characters at
    // most.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u (%u) %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay, t.wDayOfWeek,
                  t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return buf;
}

struct DateCase {
    const char* name;
    SYSTEMTIME time;
    std::uint64_t ticks;
};

class KnownDate : public ::testing::TestWithParam<DateCase> {};

// The way back works out the day of the week from the ticks, so comparing the texts checks the
// weekday of the row too.
TEST_P(KnownDate, ConvertsToItsTicksAndBack) {
    const DateCase& c = GetParam();
    FILETIME ft{};
    ASSERT_EQ(TRUE, SystemTimeToFileTime(&c.time, &ft));
    EXPECT_EQ(c.ticks, FileTimeTicks(ft));
    SYSTEMTIME back{};
    ASSERT_EQ(TRUE, FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(Text(c.time), Text(back));
}

// From 1601 to 1970 there are 134774 days, or 11644473600 seconds, and ten million ticks a second
// give 116444736000000000. The leap day row ends in 7890000 because 789 milliseconds are 7890000
// ticks.
INSTANTIATE_TEST_SUITE_P(
    Dates, KnownDate,
    ::testing::Values(DateCase{"Epoch1601", Date(1601, 1, 1, 1), 0},
                      DateCase{"Unix1970", Date(1970, 1, 1, 4), 116444736000000000ull},
                      DateCase{"Y2K", Date(2000, 1, 1, 6), 125911584000000000ull},
                      DateCase{"LeapDay2024", Date(2024, 2, 29, 4, 12, 34, 56, 789), 133536836967890000ull},
                      DateCase{"Last9999", Date(9999, 12, 31, 5, 23, 59, 59, 999), 2650467743999990000ull}),
    testkit::RowName());

TEST(FileTimeLimits, LargestFileTimeIsInSeptember30828) {
    FILETIME largest = FileTimeFromTicks(0x7FFFFFFFFFFFFFFFull);
    SYSTEMTIME t{};
    ASSERT_EQ(TRUE, FileTimeToSystemTime(&largest, &t));
    // The largest signed 64-bit value ends in .4775807 seconds, which is cut to 477 milliseconds,
    // not rounded up.
    EXPECT_EQ("30828-09-14 (4) 02:48:05.477", Text(t));
    // One tick more sets the top bit, and such a file time is refused.
    FILETIME beyond = FileTimeFromTicks(0x8000000000000000ull);
    EXPECT_EQ(FALSE, FileTimeToSystemTime(&beyond, &t));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
}

struct InvalidCase {
    const char* name;
    SYSTEMTIME time;
};

class InvalidSystemTime : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidSystemTime, IsRefused) {
    FILETIME ft{123, 456};
    EXPECT_EQ(FALSE, SystemTimeToFileTime(&GetParam().time, &ft));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
}

// Most rows step just over a limit. 1900 divides by 100 but not by 400, so it has no 29 February.
// Year 30828 is refused from its first day, although file times reach into its September.
INSTANTIATE_TEST_SUITE_P(
    Fields, InvalidSystemTime,
    ::testing::Values(InvalidCase{"Year1600", Date(1600, 12, 31, 0)}, InvalidCase{"Year30828", Date(30828, 1, 1, 0)},
                      InvalidCase{"Month13", Date(2024, 13, 1, 0)}, InvalidCase{"Day0", Date(2024, 1, 0, 0)},
                      InvalidCase{"Feb29In2023", Date(2023, 2, 29, 0)},
                      InvalidCase{"Feb29In1900", Date(1900, 2, 29, 0)}, InvalidCase{"Hour24", Date(2024, 1, 1, 0, 24)},
                      InvalidCase{"Millisecond1000", Date(2024, 1, 1, 0, 0, 0, 0, 1000)}),
    testkit::RowName());

struct CompareCase {
    const char* name;
    FILETIME first;
    FILETIME second;
    LONG expected;
};

class CompareTimes : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTimes, OrdersBy64BitValue) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(c.expected, CompareFileTime(&c.first, &c.second));
}

// The braces give the low half first, then the high half. So {0, 1} is 4294967296 and beats
// {0xFFFFFFFF, 0}, which is 4294967295. Both halves are unsigned, so a high half of 0x80000000
// counts as later than 0x7FFFFFFF.
INSTANTIATE_TEST_SUITE_P(Pairs, CompareTimes,
                         ::testing::Values(CompareCase{"Equal", {5, 7}, {5, 7}, 0},
                                           CompareCase{"EarlierLowHalf", {4, 7}, {5, 7}, -1},
                                           CompareCase{"HighHalfDecidesOverLow", {0, 1}, {0xFFFFFFFFu, 0}, 1},
                                           CompareCase{"TopBitIsNoSign", {0, 0x80000000u}, {0, 0x7FFFFFFFu}, 1},
                                           CompareCase{"LaterHighHalf", {9, 2}, {1, 3}, -1}),
                         testkit::RowName());

TEST(HostTime, UnixTimeStampsMapToFileTimes) {
    EXPECT_EQ(116444736000000000ull, FileTimeTicks(FileTimeFromUnix(0, 0)));
    FILETIME ft = FileTimeFromUnix(1, 999'999'999);
    // One second is 10000000 ticks, and 999999999 nanoseconds hold 9999999 whole ticks; the last
    // 99 nanoseconds are dropped, so the way back gives 999999900.
    EXPECT_EQ(116444736000000000ull + 19'999'999, FileTimeTicks(ft));
    timespec ts = TimespecFromFileTime(ft);
    EXPECT_EQ(1, ts.tv_sec);
    EXPECT_EQ(999'999'900, ts.tv_nsec);
    // Tick 0 lies before 1970, so the seconds must come out negative.
    EXPECT_EQ(-11644473600, TimespecFromFileTime(FileTimeFromTicks(0)).tv_sec);
}

TEST(SystemClock, FileTimeNowAgreesWithTheHostClock) {
    // The host clock is read on both sides of the call, so the result has to fall between the two
    // readings, with a second of slack at the lower end.
    std::time_t before = std::time(nullptr);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    std::time_t after = std::time(nullptr);
    std::int64_t seconds = TimespecFromFileTime(now).tv_sec;
    EXPECT_GE(seconds, before - 1);
    EXPECT_LE(seconds, after);
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    EXPECT_GE(utc.wYear, 2024);
}

// Signed, so that the difference of two results may be negative.
std::int64_t TicksOf(const SYSTEMTIME& t) {
    FILETIME ft{};
    EXPECT_EQ(TRUE, SystemTimeToFileTime(&t, &ft));
    return static_cast<std::int64_t>(FileTimeTicks(ft));
}

TEST(LocalTime, FollowsTheTimeZoneOffset) {
    testkit::Sandbox box;  // restores TZ
    // "EST5" sets a zone five hours behind UTC with no summer time, so the same shift of
    // 180000000000 ticks holds on each date.
    constexpr std::int64_t kFiveHours = 5 * 3600 * 10'000'000ll;
    ::setenv("TZ", "EST5", 1);
    FILETIME utc = FileTimeFromTicks(133536836967890000ull), local{}, back{};
    ASSERT_EQ(TRUE, FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(133536836967890000ull - kFiveHours, FileTimeTicks(local));
    ASSERT_EQ(TRUE, LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(FileTimeTicks(utc), FileTimeTicks(back));
    SYSTEMTIME sys{}, loc{};
    GetSystemTime(&sys);
    GetLocalTime(&loc);
    std::int64_t shift = TicksOf(sys) - TicksOf(loc);
    // The two clocks are read one after the other, so the shift may be off by up to 2e7 ticks,
    // which is two seconds.
    EXPECT_NEAR(static_cast<double>(kFiveHours), static_cast<double>(shift), 2e7);
}

TEST(TickCount, AdvancesAcrossASleep) {
    DWORD start = GetTickCount();
    Sleep(30);
    // From 0xFFFFFFF0 to 0x10, for example, the difference is 0x20, or 32 milliseconds.
    DWORD elapsed = GetTickCount() - start;  // unsigned: right across a wrap too
    EXPECT_GE(elapsed, 30u);
    // The upper bound is wide, so that a busy machine does not fail the test.
    EXPECT_LT(elapsed, 10'000u);
}

}  // namespace
