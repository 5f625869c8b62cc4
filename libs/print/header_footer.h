#pragma once
// The header and footer lines of a PrintFormat: up to three parts (left|centre|right),
// with variables in braces for names, titles, dates, times, the page and the section.
#include <cstddef>
#include <string>
#include <string_view>

#include "libs/abi/records.h"
#include "platform/win_types.h"

namespace qmprint {

// The field width of a header or footer line: 127 characters and a NUL.
constexpr std::size_t kHeaderLineSize = sizeof(PrintFormat::Header1);

// Where the lines read the local time from; tests set a fixed one. Returns the clock it
// replaces.
using LocalClock = void (*)(win::SYSTEMTIME*);
LocalClock SetHeaderFooterClock(LocalClock clock);

// The line with every name, title, status, date and time variable replaced (the clock
// read once), cut to 127 characters. Inserted values are not searched again for the
// variable they replaced, so a value holding its own variable cannot loop.
std::string ReplaceVariables(const PrintFormat& format, std::string_view line);

// The same in a record's line field, in place; `skip` empties the line instead. A null
// line is left alone.
void FillHeaderFooterVariables(const PrintFormat& format, char* line, bool skip);

// Every "{page}" replaced by the number when it is 0 or more, every "{section}" by the
// section when one is given, cut to 127 characters.
std::string FillPageAndSection(std::string_view line, int page, const char* section);

// A line's parts: the text before the first "|", up to the second and up to a third;
// what follows a third "|" is not printed.
struct LineParts {
    std::string left;
    std::string centre;
    std::string right;
};
LineParts SplitLine(std::string_view line);

// The page's text area and the font its lines are drawn in (the file's base font).
struct HeaderFooterPage {
    win::RECT textArea{};
    win::HGDIOBJ baseFont = 0;
    int page = 0;  // the printed page number
    const char* section = nullptr;
    bool output = true;  // false for pages before the printed range
};

// Draws the two header lines (`isHeader`) or footer lines of a page; nothing when the
// first is empty. The first line stands h x (7 - lineNumber) above the text area's top
// (a header) or h x (lineNumber - 60) below its bottom (a footer), h being the height of
// "S" in the base font; the second follows h lower.
void DrawHeaderFooterLines(win::HDC dc, const HeaderFooterPage& page, const char* first, const char* second,
                           int lineNumber, bool isHeader);

}  // namespace qmprint
