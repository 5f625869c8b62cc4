#pragma once
// Time as Windows keeps it: tick counts, pauses, the system and local time as SYSTEMTIME,
// and FILETIME, the count of 100-nanosecond ticks since 1601-01-01 00:00 UTC. Also the
// conversions between host time stamps and FILETIME that the file services use.
#include <time.h>

#include <cstdint>

#include "platform/win_types.h"

namespace win {

constexpr DWORD INFINITE = 0xFFFFFFFFu;

// GetTickCount: milliseconds since the system started, wrapping at 32 bits.
DWORD GetTickCount();

// Sleep: suspends the thread for the milliseconds given; 0 gives up the time slice,
// INFINITE never returns.
void Sleep(DWORD milliseconds);

// GetSystemTime / GetLocalTime: the current time in UTC / in the local time zone.
void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);

// GetSystemTimeAsFileTime: the current UTC time as a FILETIME. It reads the same clock
// the host stamps files with, so a file written after the call is never stamped earlier.
void GetSystemTimeAsFileTime(FILETIME* time);

// CompareFileTime: -1, 0 or 1 as the first time is earlier than, equal to or later than
// the second (the 64-bit values compared without sign).
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);

// FileTimeToSystemTime: the calendar form of a file time, with its day of the week
// (0 Sunday); FALSE with ERROR_INVALID_PARAMETER for a value above 0x7FFFFFFFFFFFFFFF.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);

// SystemTimeToFileTime: the file time of a calendar time; wDayOfWeek is ignored. FALSE
// with ERROR_INVALID_PARAMETER for a field out of range (year 1601 to 30827, a day
// that its month does not have, ...).
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, FILETIME* fileTime);

// FileTimeToLocalFileTime / LocalFileTimeToFileTime: shift by the local time zone's
// current offset from UTC (Windows applies today's offset, daylight saving included, to
// any date, so the two calls undo each other exactly).
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);

// The 64-bit tick count of a FILETIME and back.
std::uint64_t FileTimeTicks(const FILETIME& time);
FILETIME FileTimeFromTicks(std::uint64_t ticks);

// Host time stamps (seconds and nanoseconds since 1970-01-01 UTC) and FILETIME.
FILETIME FileTimeFromUnix(std::int64_t seconds, std::uint32_t nanoseconds);
timespec TimespecFromFileTime(const FILETIME& time);

}  // namespace win
