#pragma once
// The date texts of list-view date columns: a column is a date column when its header
// holds "Modified" or "Date"; for a date sort its texts are turned into a form that sorts
// in date order ("yyyy/mm/dd Hh:Nn") and afterwards into "mm/dd/yy hh:mm AM".
#include <optional>
#include <string>

#include "platform/win_types.h"

namespace Lib {

bool IsDateColumn(const std::string& header);

// The date and time a text names, read as VB's CDate reads dates in the United States
// setting: month/day/year (or year/month/day with a four-digit year first; a two-digit
// year below 30 in the 2000s), an optional time "h[:mm[:ss]]" with an optional AM or PM.
// Nothing for a text that does not read as a date.
std::optional<win::SYSTEMTIME> ReadDateText(const std::string& text);

// The text in the sort form, or unchanged when it does not read as a date.
std::string DateSortForm(const std::string& text);

// The text in the form after a date sort, or unchanged when it does not read as a date.
std::string DateSortedForm(const std::string& text);

}  // namespace Lib
