#pragma once
// VB's Date and Time as texts: the current local date in the user's short date format and
// the current local time in the user's long time format. The user's formats here are the
// en-US ones, "M/d/yyyy" and "h:mm:ss tt" (AM/PM), the forms the system's tests use.
#include <string>

#include "platform/win_types.h"

namespace vb {

// The date of a local time in the short date format: "3/5/2024".
std::string ShortDateText(const win::SYSTEMTIME& time);

// The separator of the short date format: "/".
std::string DateSeparator();

// Format "mmmm": the full name of the month (1 to 12) in the user's language, "January";
// empty for another number.
std::string MonthName(int month);

// The time of a local time in the long time format: "1:05:09 PM", "12:00:00 AM".
std::string LongTimeText(const win::SYSTEMTIME& time);

// FileDateTime: the file's date of last change in local time; false when the file cannot
// be read.
bool FileDateTime(const std::string& path, win::SYSTEMTIME& time);

// CStr(Date) and CStr(Time) of the present moment.
std::string DateText();
std::string TimeText();

}  // namespace vb
