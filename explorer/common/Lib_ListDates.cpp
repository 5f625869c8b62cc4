/*
 * Reads the date texts of list columns and rewrites them for sorting and for display. ReadDateText
 * cuts a text into tokens, takes the first three as the date and leaves the rest to ReadTime;
 * DateSortForm and DateSortedForm both build on its result. For example, "3/7/24 2:05 PM" becomes
 * "2024/03/07 14:05" for the sort and "03/07/24 02:05 PM" after it. Each form can be read again by
 * ReadDateText, which is what lets the second follow the first on the same text.
 */
#include "explorer/common/Lib_ListDates.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/cp1252.h"

namespace Lib {
namespace {

// The text cut into its runs of digits and of letters; other characters separate runs.
struct Token {
    std::string text;
    bool number;
    // A word has 0 digits; the length of a number, not its value, decides how it is read.
    std::size_t digits() const { return number ? text.size() : 0; }
};

enum class Kind { Other, Digit, Letter };

Kind KindOf(char c) {
    // The character functions are undefined for negative values, which a plain char above 127 can
    // have.
    const auto u = static_cast<unsigned char>(c);
    return std::isdigit(u) != 0 ? Kind::Digit : std::isalpha(u) != 0 ? Kind::Letter : Kind::Other;
}

// Which separator stands between runs does not matter: "3/7/24" and "3-7-24" give the same tokens,
// and "2PM" gives "2" and "PM".
std::vector<Token> Tokens(const std::string& text) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < text.size();) {
        const Kind kind = KindOf(text[i]);
        std::size_t j = i + 1;
        while (j < text.size() && KindOf(text[j]) == kind) ++j;
        if (kind != Kind::Other) tokens.push_back({text.substr(i, j - i), kind == Kind::Digit});
        i = j;
    }
    return tokens;
}

bool DaysFit(int year, int month, int day) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // Has to come before the table is read, since month - 1 is the index.
    if (month < 1 || month > 12 || day < 1) return false;
    return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

int FullYear(const Token& token) {
    const int year = std::stoi(token.text);
    // Goes by the digits written: "05" is 2005 and "30" is 1930, while "0005" stays the year 5.
    if (token.digits() > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// The time tokens: hour, minutes, seconds (numbers) and an AM or PM word.
bool ReadTime(const std::vector<Token>& tokens, std::size_t from, win::SYSTEMTIME& t) {
    int parts[3] = {0, 0, 0};
    std::size_t count = 0;
    std::string designator;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        // Takes at most three numbers of one or two digits. A word must follow a number and ends
        // the time; a token after it, or a fourth number, makes the text unreadable.
        if (tokens[i].number && designator.empty() && count < 3 && tokens[i].digits() <= 2)
            parts[count++] = std::stoi(tokens[i].text);
        else if (!tokens[i].number && designator.empty() && count > 0) designator = win::FoldCase(tokens[i].text);
        else return false;
    }
    // No time at all is fine and leaves midnight.
    if (count == 0) return from == tokens.size();
    int hour = parts[0];
    if (!designator.empty()) {
        if ((designator != "AM" && designator != "PM") || hour < 1 || hour > 12) return false;
        // The remainder makes 12 AM hour 0 and 12 PM hour 12; 3 PM becomes 15.
        hour = hour % 12 + (designator == "PM" ? 12 : 0);
    }
    if (hour > 23 || parts[1] > 59 || parts[2] > 59) return false;
    t.wHour = static_cast<win::WORD>(hour);
    t.wMinute = static_cast<win::WORD>(parts[1]);
    t.wSecond = static_cast<win::WORD>(parts[2]);
    return true;
}

}  // namespace

// The search is case-sensitive, so a header "date" does not count.
bool IsDateColumn(const std::string& header) {
    return header.find("Modified") != std::string::npos || header.find("Date") != std::string::npos;
}

std::optional<win::SYSTEMTIME> ReadDateText(const std::string& text) {
    const std::vector<Token> tokens = Tokens(text);
    if (tokens.size() < 3 || !tokens[0].number || !tokens[1].number || !tokens[2].number || tokens[1].digits() > 2)
        return std::nullopt;
    // Four digits in front mean year/month/day; otherwise the order is month/day/year.
    const bool yearFirst = tokens[0].digits() == 4;
    if ((yearFirst ? tokens[2] : tokens[0]).digits() > 2) return std::nullopt;
    // A year has one, two or four digits. These length checks also keep the numbers small enough
    // for stoi, which throws on overflow.
    if (!yearFirst && (tokens[2].digits() == 3 || tokens[2].digits() > 4)) return std::nullopt;
    const int year = FullYear(yearFirst ? tokens[0] : tokens[2]);
    const int month = std::stoi(yearFirst ? tokens[1].text : tokens[0].text);
    const int day = std::stoi(yearFirst ? tokens[2].text : tokens[1].text);
    if (!DaysFit(year, month, day)) return std::nullopt;
    win::SYSTEMTIME t{};
    t.wYear = static_cast<win::WORD>(year);
    t.wMonth = static_cast<win::WORD>(month);
    t.wDay = static_cast<win::WORD>(day);
    if (!ReadTime(tokens, 3, t)) return std::nullopt;
    return t;
}

std::string DateSortForm(const std::string& text) {
    const std::optional<win::SYSTEMTIME> t = ReadDateText(text);
    if (!t) return text;
    char out[40];
    // Zero padding and falling units make plain text order equal date order. Seconds are read but
    // not written, so times within one minute sort as equal.
    std::snprintf(out, sizeof out, "%04u/%02u/%02u %02u:%02u", t->wYear, t->wMonth, t->wDay, t->wHour, t->wMinute);
    return out;
}

std::string DateSortedForm(const std::string& text) {
    const std::optional<win::SYSTEMTIME> t = ReadDateText(text);
    if (!t) return text;
    // Hours 0 and 12 both show as 12; hour 15 shows as 03 with PM.
    const unsigned hour = t->wHour % 12 == 0 ? 12 : t->wHour % 12;
    char out[40];
    std::snprintf(out, sizeof out, "%02u/%02u/%02u %02u:%02u %s", t->wMonth, t->wDay, t->wYear % 100u, hour, t->wMinute,
                  t->wHour < 12 ? "AM" : "PM");
    return out;
}

}  // namespace Lib
