#pragma once
// The dates of the schedule: the short form the grid holds (3/7/06), the full form of the
// next-due box (3/7/2006), and the reading of a typed date in the user's date order.
#include <optional>
#include <string>

#include "explorer/properties/ProjProps.h"

namespace Properties {

// Month, day and the year's last two digits, joined by "/".
std::string ShortDate(int month, int day, int year);
// The same with the four-digit year.
std::string FullDate(int month, int day, int year);
// The short form named for the user: "m/d/yy" in the user's order of day and month.
std::string ShortDatePattern();
// A typed date: three numbers in the user's order joined by "/", "-" or ".", with a two-digit
// year in 1930-2029 or a four-digit one, or year-month-day with a four-digit year first.
std::optional<DatePick> ParseDate(const std::string& text);

}  // namespace Properties
