#pragma once
// The state of the tagged-file layout and the pieces its files share: text placement and
// lines (layout_text.cpp), the walk over tokens with includes, tag events, tables and the
// keep-together look-ahead (layout_walk.cpp), and the file and page calls (tagged_layout.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

#include "libs/prep/shared/outline_number.h"
#include "libs/print/tagged_layout.h"

namespace qmprint::layout {

using tagformat::TagFormat;

// The three walks over tokens: the page's own, a table head laid out again at the top of a
// page, and the look-ahead that draws nothing.
enum class Walk { kMain, kHead, kLookAhead };

struct IncludeLevel {
    std::string text;
    std::size_t position = 0;
    const TagFormat* include = nullptr;  // the include element that opened this level
};

// All the layout's state; module-wide, one file at a time.
struct Layout {
    LayoutJob* job = nullptr;
    win::HWND owner = 0;
    win::HDC dc = 0;
    PageGeometry page;
    int32_t pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
    int32_t columnLeft = 0, columnTop = 0, columnRight = 0, bottom = 0;
    int32_t x = 0, y = 0;
    tagformat::TextLine pending;
    int justify = 0;
    win::COLORREF colour = 0;
    int32_t shift = 0;
    win::LOGFONTA composed{};
    win::HFONT composedFont = 0;
    win::HFONT runFont = 0;
    win::HFONT baseFont = 0;
    win::HGDIOBJ replacedFont = 0;
    tagformat::FontCache cache;
    bool fontChanged = false;
    bool newElement = false;
    BookmarkOutputs bookmarks;
    bool bookmarkReady = false;
    int pageStart = 0, from = 0, to = 0, allPages = 0;
    bool suppress = false;
    bool showTags = false;
    bool colours = false;
    uint32_t format = 0;
    const PrintFormat* printFormat = nullptr;  // the page's record, for the table printer
    bool alphanumeric = false;
    win::COLORREF startColour = 0;
    IncludeLevel levels[kMaxIncludeLevels];
    int level = 0;
    tagformat::TagFormatTable formats;
    double styleTop = 1, styleBottom = 1;  // the style file's page lines, in inches
    TagScanState scan;
    qmprep::OutlineNumberState numbering{};
    qmprep::OutlineNumberState savedNumbering{};
    const TagFormat* tabFormat = nullptr;
    tagformat::RevisionColours revisions{};
    int savedDc = 0;
    bool open = false;
    std::string styleFile;
    int32_t lastLineHeight = 0;  // of the line last output, kept across files
};

// The layout's one state (module-wide: one file of one job at a time).
Layout& Module();

// A page position in device units (72 an inch) cut toward zero; one that no int32_t holds,
// or no number (an indent or margin of the style file or the text out of all measure), is
// INT32_MIN, the value the processor's conversion gives it.
int32_t DeviceUnits(double position);

// The font composed from the element stack becomes the measuring font.
void ComposeFont(Layout& l);
// True when an element's format or its STYLE= gives a font.
bool GivesFont(const TagFormat* format, uint32_t entryFlags);
// Outputs the pending line (drawn unless `draw` is off) and moves to the next line; the
// height of the line output.
int32_t OutputLine(Layout& l, bool draw);
// The text column from the indents of the open elements; x moves as the indents say.
void SetTextBox(Layout& l, bool opening, float firstLine);
// Places the token text on the pending line; false when no font can be had.
bool PlaceText(Layout& l, Walk walk);

struct WalkResult {
    int code = 1;  // < 0 an error
    bool pageEnds = false;
};
// Lays text out from the position until the page ends, the text ends or the stop position
// is reached; the position reached is left in `position` (kNoPosition at the end).
WalkResult LayoutPageText(Layout& l, Walk walk, std::size_t& position, std::size_t stop);
// Lays the table head out again at the top of a page while its table lasts.
void RepeatTableHead(Layout& l);

}  // namespace qmprint::layout
