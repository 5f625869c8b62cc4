/*
 * Fills and draws the header and footer lines in two stages. ReplaceVariables puts in the values
 * that hold for a whole file, such as names, dates and times; FillPageAndSection adds page and
 * section when a line is drawn, because these change while the file prints. SplitLine then cuts
 * the finished text at its bars, and DrawLine places the parts left, centred and right. Text is
 * cut to the field width after a stage, so it can go back into a record.
 */
#include "libs/print/header_footer.h"

#include <array>
#include <cstring>
#include <utility>

#include "libs/common/format.h"
#include "libs/prep/shared/bounded_copy.h"
#include "platform/clock.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/state.h"

namespace qmprint {
namespace {

constexpr std::size_t kLineChars = kHeaderLineSize - 1;

constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

// The clock is a function-local static, so it exists before its first use; the reset object beside
// it puts the system clock back.
LocalClock& Clock() {
    static LocalClock clock = &win::GetLocalTime;
    static const win::ModuleState reset([] { clock = &win::GetLocalTime; });
    return clock;
}

// Every occurrence of `name` in `line` replaced by `value`, scanning on after each value.
void ReplaceAll(std::string& line, std::string_view name, std::string_view value) {
    // The search goes on behind the inserted value, which also ends the loop when a value contains
    // its own variable.
    for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at)) {
        line.replace(at, name.size(), value);
        at += value.size();
    }
}

// A record's text field up to its first NUL.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// Hours 1 to 12 with AM before noon; midnight is 12 AM.
std::pair<int, const char*> TwelveHour(int hour) {
    const char* half = hour < 12 ? "AM" : "PM";
    // Hour 0 gives 12 AM, 12 gives 12 PM and 13 gives 1 PM.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return {shown, half};
}

std::string Cut(std::string line) {
    if (line.size() > kLineChars) line.resize(kLineChars);
    return line;
}

}  // namespace

LocalClock SetHeaderFooterClock(LocalClock clock) {
    return std::exchange(Clock(), clock == nullptr ? &win::GetLocalTime : clock);
}

std::string ReplaceVariables(const PrintFormat& format, std::string_view text) {
    win::SYSTEMTIME now{};
    Clock()(&now);
    // January is month 1, and (1 + 11) % 12 = 0 is its index. The remainder keeps the index inside
    // the table even for a month of 0.
    const char* month = kMonths[(now.wMonth + 11) % 12];
    const char* day = kDays[now.wDayOfWeek % 7];
    const auto [hour, half] = TwelveHour(now.wHour);
    using qmcommon::Format;
    const std::pair<std::string_view, std::string> values[] = {
        {"{jobname}", std::string(FieldText(format.Name))},
        {"{mstrname}", std::string(FieldText(format.Name))},
        {"{jobtitle}", std::string(FieldText(format.Title))},
        {"{contract}", std::string(FieldText(format.Contract))},
        {"{dvxdisc}", std::string(FieldText(format.DVXDisc))},
        {"{status}", std::string(FieldText(format.Status))},
        {"{mmm dd, yyyy}", Format("%3.3s %02d, %4d", month, now.wDay, now.wYear)},
        {"{month dd, yyyy}", Format("%s %02d, %4d", month, now.wDay, now.wYear)},
        {"{mm/dd/yy}", Format("%02d/%02d/%02d", now.wMonth, now.wDay, now.wYear % 100)},
        {"{day month dd, yyyy}", Format("%s %s %02d, %4d", day, month, now.wDay, now.wYear)},
        {"{hh:mm}", Format("%d:%2.2d %s", hour, now.wMinute, half)},
        {"{hh:mm:ss}", Format("%d:%2.2d:%2.2d %s", hour, now.wMinute, now.wSecond, half)},
    };
    std::string line(text);
    // The table order counts: a job title that contains "{status}" has it filled by the later row,
    // while "{jobname}" in a title stays, as its row has already run.
    for (const auto& [name, value] : values) ReplaceAll(line, name, value);
    return Cut(std::move(line));
}

void FillHeaderFooterVariables(const PrintFormat& format, char* line, bool skip) {
    if (line == nullptr) return;
    // The read stops after 127 characters, so a field without a NUL is not overrun.
    const std::string filled = skip ? std::string() : ReplaceVariables(format, {line, strnlen(line, kLineChars)});
    qmprep::BoundedCopy(line, filled.c_str(), kHeaderLineSize);
}

std::string FillPageAndSection(std::string_view text, int page, const char* section) {
    std::string line(text);
    if (page >= 0) ReplaceAll(line, "{page}", qmcommon::Format("%d", page));
    if (section != nullptr) ReplaceAll(line, "{section}", section);
    return Cut(std::move(line));
}

LineParts SplitLine(std::string_view line) {
    LineParts parts;
    std::string* targets[] = {&parts.left, &parts.centre, &parts.right};
    for (std::string* target : targets) {
        // "|Page 3" gives an empty left part and "Page 3" as the centre. Without a bar, the rest
        // of the line is the last part.
        const std::size_t bar = line.find('|');
        *target = std::string(line.substr(0, bar));
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    return parts;
}

namespace {

int PartWidth(win::HDC dc, const std::string& text) {
    win::SIZE size{};
    win::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

constexpr win::COLORREF kLineColour = 0;

void DrawLine(win::HDC dc, const HeaderFooterPage& page, const char* text, int y) {
    const LineParts parts = SplitLine(FillPageAndSection(text, page.page, page.section));
    if (!page.output) return;
    const win::RECT& area = page.textArea;
    auto out = [&](const std::string& part, int x) {
        if (!part.empty()) win::TextOut(dc, x, y, part.c_str(), static_cast<int>(part.size()));
    };
    out(parts.left, area.left);
    // With an area from 100 to 2100 and a part 400 wide, the centre starts at (2200 - 400) / 2 =
    // 900.
    out(parts.centre, (area.left + area.right - PartWidth(dc, parts.centre)) / 2);
    out(parts.right, area.right - PartWidth(dc, parts.right));
}

}  // namespace

void DrawHeaderFooterLines(win::HDC dc, const HeaderFooterPage& page, const char* first, const char* second,
                           int lineNumber, bool isHeader) {
    if (first == nullptr || *first == '\0') return;
    // The font has to be selected before anything is measured, because the line height and the
    // part widths come from it.
    const win::HGDIOBJ previous = win::SelectObject(dc, page.baseFont);
    // The lines have their own format: black, whatever colour the page's last text run left.
    const win::COLORREF previousColour = win::SetTextColor(dc, kLineColour);
    const int h = [&] {
        win::SIZE size{};
        win::GetTextExtentPoint32(dc, "S", 1, &size);
        return size.cy;
    }();
    const int y = isHeader ? page.textArea.top - h * (7 - lineNumber) : page.textArea.bottom + h * (lineNumber - 60);
    DrawLine(dc, page, first, y);
    if (second != nullptr && *second != '\0') DrawLine(dc, page, second, y + h);
    // Colour and font go back as they were, so the text printed after these lines is not affected.
    win::SetTextColor(dc, previousColour);
    if (previous != 0) win::SelectObject(dc, previous);
}

}  // namespace qmprint
