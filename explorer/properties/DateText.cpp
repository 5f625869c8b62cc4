/*
 * Writes dates as text and reads typed ones back. ParseDate trims the text, has Fields split it
 * into three groups of digits, asks DayFirst for their order unless the first group has four
 * digits, and lets ValidDay refuse impossible days. ShortDatePattern relies on the same DayFirst,
 * while ShortDate and FullDate put the month first whatever the user's order.
 */
#include "explorer/properties/DateText.h"

#include <cstdio>
#include <vector>

#include "explorer/base/BlankTrim.h"
#include "platform/vb_datetime.h"

namespace Properties {

namespace {

// The order of month and day in the user's short date: true when the day comes first.
bool DayFirst() {
    // In this date the digits 11 and 22 occur once each, also beside 2033, so their places show
    // the order. A month written as a name is not found and counts as month first.
    win::SYSTEMTIME probe{};
    probe.wYear = 2033;
    probe.wMonth = 11;
    probe.wDay = 22;
    const std::string text = vb::ShortDateText(probe);
    const auto day = text.find("22");
    const auto month = text.find("11");
    return day != std::string::npos && month != std::string::npos && day < month;
}

bool ValidDay(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The numbers of the text split at one separator used throughout; empty when it is no such text.
std::vector<std::string> Fields(const std::string& text) {
    const auto at = text.find_first_of("/-.");
    if (at == std::string::npos) return {};
    const char separator = text[at];
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == separator) fields.emplace_back();
        else if (c >= '0' && c <= '9') fields.back() += c;
        else return {};
    }
    // Refuses empty groups, as in 3//06; the limit of four digits keeps std::stoi in range later.
    for (const std::string& field : fields)
        if (field.empty() || field.size() > 4) return {};
    return fields.size() == 3 ? fields : std::vector<std::string>{};
}

}  // namespace

std::string ShortDate(int month, int day, int year) {
    char text[24];
    // The second modulo keeps the digits from going negative: -1 gives 99.
    std::snprintf(text, sizeof text, "%d/%d/%02d", month, day, ((year % 100) + 100) % 100);
    return text;
}

std::string FullDate(int month, int day, int year) {
    char text[24];
    std::snprintf(text, sizeof text, "%d/%d/%d", month, day, year);
    return text;
}

std::string ShortDatePattern() { return DayFirst() ? "d/m/yy" : "m/d/yy"; }

std::optional<DatePick> ParseDate(const std::string& typed) {
    const std::vector<std::string> f = Fields(textutil::TrimBlanks(typed));
    if (f.empty()) return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (f[0].size() == 4) {
        year = std::stoi(f[0]);
        month = std::stoi(f[1]);
        day = std::stoi(f[2]);
    } else {
        if (f[2].size() != 2 && f[2].size() != 4) return std::nullopt;
        const bool dayFirst = DayFirst();
        month = std::stoi(f[dayFirst ? 1 : 0]);
        day = std::stoi(f[dayFirst ? 0 : 1]);
        year = std::stoi(f[2]);
        if (f[2].size() == 2) year += year < 30 ? 2000 : 1900;
    }
    // Four digits can still spell a small year, so 0099-1-1 is refused here.
    if (year < 100 || !ValidDay(year, month, day)) return std::nullopt;
    return DatePick{month, day, year};
}

}  // namespace Properties
