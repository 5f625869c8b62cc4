/*
 * Formats SYSTEMTIME values with fixed en-US patterns, taking them from the caller or, in DateText
 * and TimeText, from the local clock, so a present moment and a stored one are worded alike.
 */
#include "platform/vb_datetime.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/files.h"

namespace vb {

std::string ShortDateText(const win::SYSTEMTIME& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%u/%u/%04u", unsigned{time.wMonth}, unsigned{time.wDay}, unsigned{time.wYear});
    return text;
}

std::string DateSeparator() { return "/"; }

std::string MonthName(int month) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

// The stored time is UTC, so it is shifted to local time before it is split into fields. The first
// failing call ends the chain, and no later call runs.
bool FileDateTime(const std::string& path, win::SYSTEMTIME& time) {
    win::WIN32_FILE_ATTRIBUTE_DATA info{};
    win::FILETIME local{};
    return win::GetFileAttributesEx(path.c_str(), win::GetFileExInfoStandard, &info) &&
           win::FileTimeToLocalFileTime(&info.ftLastWriteTime, &local) && win::FileTimeToSystemTime(&local, &time);
}

std::string LongTimeText(const win::SYSTEMTIME& time) {
    // Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 1.
    unsigned hour12 = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u %s", hour12, unsigned{time.wMinute}, unsigned{time.wSecond},
                  time.wHour < 12 ? "AM" : "PM");
    return text;
}

std::string DateText() {
    win::SYSTEMTIME now{};
    win::GetLocalTime(&now);
    return ShortDateText(now);
}

std::string TimeText() {
    win::SYSTEMTIME now{};
    win::GetLocalTime(&now);
    return LongTimeText(now);
}

}  // namespace vb
