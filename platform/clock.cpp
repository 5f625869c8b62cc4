/*
 * Converts between FILETIME tick counts, calendar fields and host time stamps, and reads the
 * host's clocks. The 64-bit tick count sits in the middle: the calendar functions split it into
 * whole days and the rest of the day, and the day number passes through the civil date helpers,
 * which count from 1970 and so need a shift by kDaysTo1970. Local time is a UTC count shifted by
 * the offset in force at the moment of the call. Null pointers and out-of-range values in the
 * conversions that return BOOL end in InvalidParameter, which sets the last error.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include "platform/last_error.h"

namespace win {

namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Days from 1601-01-01 (a Monday) to 1970-01-01.
constexpr std::int64_t kDaysTo1970 = 134'774;
constexpr std::int64_t kSecondsTo1970 = kDaysTo1970 * 86'400;
// The largest count lies in the year 30828, so a year taken from an accepted value fits a WORD.
constexpr std::uint64_t kMaxFileTime = 0x7FFFFFFFFFFFFFFFull;

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (eras of 400 years from March 1).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last,
    // where it shifts no other month.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so a negative year is lowered first to round down: -1 gives
    // -400 / 400 = era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: April
    // gives 155 / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719,468 is the day number of 1970-01-01 counted from 0000-03-01. That date has era 4, yoe
    // 369 and doy 306, so doe is 135,080 and 584,388 + 135,080 - 719,468 = 0.
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

// The inverse of DaysFromCivil; both must keep the same March-based year and the same day shift.
Civil CivilFromDays(std::int64_t z) {
    z += 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const auto doe = static_cast<unsigned>(z - era * 146'097);
    // Takes the leap days out before dividing by 365. The era's last day, 146,096, becomes 145,999
    // and gives year 399; without the last term it would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: day 30 gives 152 / 153 = 0 (March), day 31 gives 157 / 153 = 1
    // (April).
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
unsigned DaysInMonth(unsigned y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool ValidSystemTime(const SYSTEMTIME& t) {
    // The month is tested before DaysInMonth is called; the short circuit keeps the table index in
    // range.
    return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 &&
           t.wMilliseconds < 1000;
}

BOOL InvalidParameter() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

// The local zone's offset from UTC now, in ticks; the zone is read anew on each call so a
// changed TZ takes effect as a changed Windows time zone would.
std::int64_t CurrentLocalOffsetTicks() {
    ::tzset();
    time_t now = ::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    // tm_gmtoff is in seconds, positive east of UTC: one hour ahead gives 3600, or 36,000,000,000
    // ticks.
    return static_cast<std::int64_t>(local.tm_gmtoff) * static_cast<std::int64_t>(kTicksPerSecond);
}

// A negative shift works through unsigned wraparound, since adding 2^64 - n subtracts n. The input
// is read before the output is written, so both pointers may be the same.
BOOL Shift(const FILETIME* in, FILETIME* out, std::int64_t ticks) {
    if (in == nullptr || out == nullptr) return InvalidParameter();
    *out = FileTimeFromTicks(FileTimeTicks(*in) + static_cast<std::uint64_t>(ticks));
    return TRUE;
}

}  // namespace

std::uint64_t FileTimeTicks(const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeFromTicks(std::uint64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

FILETIME FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds) {
    std::int64_t since1601 = seconds + kSecondsTo1970;
    // FILETIME cannot hold a time before 1601, so such stamps become 0.
    if (since1601 < 0) return FILETIME{0, 0};
    return FileTimeFromTicks(static_cast<std::uint64_t>(since1601) * kTicksPerSecond + nanoseconds / 100);
}

timespec TimespecFromFileTime(const FILETIME& time) {
    std::uint64_t ticks = FileTimeTicks(time);
    timespec ts{};
    // The subtraction is signed, so times before 1970 give negative seconds: 0 ticks gives
    // -11,644,473,600. The remainder is still counted forward, which keeps tv_nsec from 0 to
    // 999,999,900.
    ts.tv_sec = static_cast<time_t>(static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsTo1970);
    ts.tv_nsec = static_cast<long>(ticks % kTicksPerSecond) * 100;
    return ts;
}

DWORD GetTickCount() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000 + static_cast<std::uint64_t>(ts.tv_nsec) / 1'000'000;
    // The cast drops the high bits, so the count restarts at 0 after 2^32 ms, about 49.7 days.
    // Subtract two counts as DWORD to get an interval right across the wrap.
    return static_cast<DWORD>(ms);
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    while (milliseconds == INFINITE) std::this_thread::sleep_for(std::chrono::hours(24));
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GetSystemTimeAsFileTime(FILETIME* time) {
    if (time == nullptr) return;
    // The coarse clock is the one the kernel stamps files with.
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    *time = FileTimeFromUnix(ts.tv_sec, static_cast<std::uint32_t>(ts.tv_nsec));
}

void GetSystemTime(SYSTEMTIME* time) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    FileTimeToSystemTime(&now, time);
}

void GetLocalTime(SYSTEMTIME* time) {
    FILETIME now{}, local{};
    GetSystemTimeAsFileTime(&now);
    FileTimeToLocalFileTime(&now, &local);
    FileTimeToSystemTime(&local, time);
}

// Both pointers must be valid, as neither is checked. Comparing avoids a 64-bit difference that
// LONG could not hold.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
    std::uint64_t a = FileTimeTicks(*first), b = FileTimeTicks(*second);
    return a < b ? -1 : a > b ? 1 : 0;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
    if (fileTime == nullptr || systemTime == nullptr) return InvalidParameter();
    std::uint64_t ticks = FileTimeTicks(*fileTime);
    if (ticks > kMaxFileTime) return InvalidParameter();
    auto days = static_cast<std::int64_t>(ticks / kTicksPerDay);
    std::uint64_t rest = ticks % kTicksPerDay;
    Civil date = CivilFromDays(days - kDaysTo1970);
    SYSTEMTIME& t = *systemTime;
    t.wYear = static_cast<WORD>(date.year);
    t.wMonth = static_cast<WORD>(date.month);
    t.wDay = static_cast<WORD>(date.day);
    // Day 0, 1601-01-01, was a Monday, so (0 + 1) % 7 = 1.
    t.wDayOfWeek = static_cast<WORD>((days + 1) % 7);
    t.wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
    t.wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond) % 60);
    t.wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    // A millisecond is 10,000 ticks; any finer part is dropped, so a round trip through SYSTEMTIME
    // can lose up to 9,999 ticks.
    t.wMilliseconds = static_cast<WORD>(rest / 10'000 % 1000);
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime) {
    if (systemTime == nullptr || fileTime == nullptr || !ValidSystemTime(*systemTime)) return InvalidParameter();
    const SYSTEMTIME& t = *systemTime;
    // Validation has limited the year to 1601 or later, so the sum is never negative and the cast
    // is exact.
    auto days = static_cast<std::uint64_t>(DaysFromCivil(t.wYear, t.wMonth, t.wDay) + kDaysTo1970);
    std::uint64_t seconds = days * 86'400 + t.wHour * 3600u + t.wMinute * 60u + t.wSecond;
    *fileTime = FileTimeFromTicks(seconds * kTicksPerSecond + t.wMilliseconds * 10'000ull);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
    return Shift(utc, local, CurrentLocalOffsetTicks());
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
    return Shift(local, utc, -CurrentLocalOffsetTicks());
}

}  // namespace win
