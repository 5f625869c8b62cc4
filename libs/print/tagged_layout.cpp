#include "libs/print/tagged_layout.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "libs/abi/print_format_bits.h"
#include "libs/common/format.h"
#include "libs/print/header_footer.h"
#include "libs/print/print_error.h"
#include "libs/print/print_styles.h"
#include "libs/print/progress.h"
#include "libs/prep/shared/ini_path.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/print_job.h"
#include "platform/profile.h"

namespace qmprint {

namespace {

using tables::TagFormat;

constexpr int32_t kMaxTableGap = 40;
constexpr std::size_t kMaxNumberedToken = 200;

enum class Walk { kMain, kHead, kLookAhead };

struct IncludeLevel {
    std::string text;
    std::size_t position = 0;
    const TagFormat* include = nullptr;  // the include element that opened this level
};

// What the keep-together look-ahead keeps and puts back.
struct SavedLayout;

// All the layout's state; module-wide, one file at a time.
struct Layout {
    LayoutJob* job = nullptr;
    win::HWND owner = 0;
    win::HDC dc = 0;
    PageGeometry page;
    int32_t pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
    int32_t columnLeft = 0, columnTop = 0, columnRight = 0, bottom = 0;
    int32_t x = 0, y = 0;
    tables::TextLine pending;
    int justify = 0;
    win::COLORREF colour = 0;
    int32_t shift = 0;
    win::LOGFONTA composed{};
    win::HFONT composedFont = 0;
    win::HFONT runFont = 0;
    win::HFONT baseFont = 0;
    win::HGDIOBJ replacedFont = 0;
    tables::FontCache cache;
    bool fontChanged = false;
    bool newElement = false;
    BookmarkOutputs bookmarks;
    bool bookmarkReady = false;
    int pageStart = 0, from = 0, to = 0, allPages = 0;
    bool suppress = false;
    bool showTags = false;
    bool colours = false;
    uint32_t format = 0;
    bool alphanumeric = false;
    win::COLORREF startColour = 0;
    IncludeLevel levels[kMaxIncludeLevels];
    int level = 0;
    tables::TagFormatTable formats;
    TagScanState scan;
    qmprep::OutlineNumberState numbering{};
    qmprep::OutlineNumberState savedNumbering{};
    const TagFormat* tabFormat = nullptr;
    tables::RevisionColours revisions{};
    int savedDc = 0;
    bool open = false;
    std::string styleFile;
};

Layout g_layout;
int32_t g_lastLineHeight = 0;

// ---- Fonts ------------------------------------------------------------------------------

void ReplaceComposedFont(Layout& l, const win::LOGFONTA& font) {
    if (l.composedFont != 0) {
        l.cache.Select(l.baseFont);
        win::DeleteObject(l.composedFont);
    }
    l.composed = font;
    l.composedFont = win::CreateFontIndirect(&l.composed);
    l.fontChanged = true;
}

void ComposeFont(Layout& l) { ReplaceComposedFont(l, tables::ComposeLogFont(l.scan.stack, l.composed)); }

bool GivesFont(const TagFormat* format, uint32_t entryFlags) {
    return (format->formatFlags & tables::kFormatOwnFont) != 0 || (entryFlags & tables::kFormatOwnFont) != 0;
}

// ---- Lines ------------------------------------------------------------------------------

void DrawPending(Layout& l, int32_t height) {
    switch (tables::LineJustification(l.pending)) {
    case 0:
        tables::DrawRuns(l.cache, l.pending, l.y, height, l.colours, l.suppress);
        return;
    case 1:
        tables::TrimLineEnd(l.cache, l.pending);
        tables::DrawRunsAt(l.cache, l.pending, (l.columnLeft + l.columnRight - tables::LineWidth(l.pending)) / 2, l.y,
                           height, l.colours, l.suppress);
        return;
    default:
        tables::TrimLineEnd(l.cache, l.pending);
        tables::DrawRunsAt(l.cache, l.pending, l.columnRight - tables::LineWidth(l.pending), l.y, height, l.colours,
                           l.suppress);
    }
}

int32_t EmptyLineHeight(Layout& l) {
    if (g_lastLineHeight > 0) return g_lastLineHeight;
    win::TEXTMETRICA metrics{};
    win::GetTextMetrics(l.dc, &metrics);
    return metrics.tmHeight + metrics.tmInternalLeading;
}

// Outputs the pending line (drawn unless `draw` is off) and moves to the next line; the
// height of the line output.
int32_t OutputLine(Layout& l, bool draw) {
    int32_t height = 0;
    if (!l.pending.empty()) {
        height = tables::LineHeight(l.pending);
        if (draw) {
            g_lastLineHeight = height;
            DrawPending(l, height);
            if (!l.job->outputFile.empty() && l.job->writePdfLink)
                l.job->writePdfLink(LayoutLine{l.pending, l.y, height, l.bookmarkReady, l.bookmarks.part, l.bookmarks.title});
        }
        l.pending.clear();
    } else {
        height = draw ? EmptyLineHeight(l) : std::max(g_lastLineHeight, 1);
    }
    l.y += height;
    l.x = l.columnLeft;
    return height;
}

// ---- Indents ----------------------------------------------------------------------------

void SetTextBox(Layout& l, bool opening, float firstLine) {
    double left = 0, right = 0;
    const tables::FormatStack& stack = l.scan.stack;
    for (int i = 0; i < stack.depth; ++i) {
        const TagFormat* format = stack.entries[i].format;
        if (format == nullptr || (format->formatFlags & tables::kFormatMargins) == 0) continue;
        left += format->leftMargin;
        right += format->rightMargin;
    }
    if (l.scan.numberingOn && l.alphanumeric) {
        left += l.numbering.indent;
        for (int i = 0; i < stack.depth; ++i)
            if (stack.entries[i].format != nullptr && (stack.entries[i].format->kindFlags & tables::kKindNumbered) != 0)
                left += l.numbering.numberWidth;
    }
    const int32_t oldLeft = l.columnLeft;
    l.columnLeft = static_cast<int32_t>(72 * left) - l.page.offsetX;
    l.columnRight = std::min(l.page.width, static_cast<int32_t>(l.page.width + l.page.offsetX - 72 * right));
    const bool lineEmpty = l.pending.empty() && l.x == oldLeft;
    if ((opening && l.columnLeft >= l.x) || lineEmpty)
        l.x = l.columnLeft + static_cast<int32_t>(72 * (opening ? firstLine : 0.0f));
}

// ---- Includes ---------------------------------------------------------------------------

// The FILE name of an include tag; empty unless it is a bare name (no folder, drive or
// parent), so that an include reads only beside the printed file.
std::string IncludeName(const std::string& tagText) {
    std::size_t at = tagText.find("FILE");
    if (at == std::string::npos) return {};
    at += 4;
    while (at < tagText.size() && (tagText[at] == '=' || tagText[at] == ' ' || tagText[at] == '"')) ++at;
    std::string name = tagText.substr(at);
    name = name.substr(0, name.find('>'));
    const std::size_t quote = name.rfind('"');
    if (quote != std::string::npos) name.resize(quote);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos) return {};
    return name;
}

// Opens the include of the tag one level up; false when it is not followed.
bool OpenIncludeFile(Layout& l, const TagFormat* include, const std::string& tagText, std::size_t resume) {
    if (l.level + 1 >= kMaxIncludeLevels) return false;
    const std::string name = IncludeName(tagText);
    if (name.empty()) return false;
    std::string text;
    if (LoadPrintFile(l.job->fileDrive + l.job->fileFolder + name, text) != 1) return false;
    IncludeHead head;
    if (!ReadIncludeHead(text, head)) return false;
    const std::string rootEnd = "</" + head.root + ">";
    const std::size_t at = text.find(rootEnd);
    if (at != std::string::npos) text.replace(at, rootEnd.size(), std::string("</") + include->name + ">");
    l.levels[l.level].position = resume;
    ++l.level;
    l.levels[l.level] = IncludeLevel{std::move(text), 0, include};
    return true;
}

void CloseIncludeLevel(Layout& l) {
    l.levels[l.level] = IncludeLevel{};
    --l.level;
}

// ---- Tag events -------------------------------------------------------------------------

bool IsNumbered(const Layout& l, const TagFormat* format) {
    if ((format->kindFlags & (tables::kKindPart | tables::kKindSubpart)) == 0 || !l.scan.numberingOn) return false;
    return !(IsInsideDeleted(l.scan) && (l.format & print_bits::kFmtNoRevisions) != 0);
}

void TakeJustificationAndColour(Layout& l, const TagFormat* format, uint32_t entryFlags, const TagFormat* opened) {
    if ((format->formatFlags & tables::kFormatCentred) != 0 || (entryFlags & tables::kFormatJustify) != 0)
        l.justify = tables::CurrentJustification(l.scan.stack);
    if (l.colours && (format->kindFlags & tables::kKindColours) != 0)
        l.colour = tables::CurrentTextColour(l.scan.stack, opened, l.revisions);
}

void OpeningEvent(Layout& l) {
    const TagFormat* format = l.scan.tag;
    const tables::FormatStackEntry& entry = l.scan.stack.entries[l.scan.stack.depth - 1];
    l.newElement = true;
    if ((format->kindFlags & tables::kKindSubscript) != 0) {
        win::TEXTMETRICA metrics{};
        win::GetTextMetrics(l.dc, &metrics);
        l.shift = -metrics.tmDescent;
    } else if ((format->kindFlags & tables::kKindSuperscript) != 0) {
        l.shift = -l.composed.lfHeight / 2;
    }
    if (GivesFont(format, entry.flags)) ComposeFont(l);
    if (IsNumbered(l, format) &&
        qmprep::NextOutlineNumber((format->kindFlags & tables::kKindPart) != 0, false, &l.numbering) == 1) {
        l.scan.token += l.numbering.display;
        if (l.scan.token.size() > kMaxNumberedToken) l.scan.token.resize(kMaxNumberedToken);
    }
    if ((format->formatFlags & tables::kFormatMargins) != 0 || (entry.flags & tables::kFormatMargins) != 0)
        SetTextBox(l, true, entry.indent);
    TakeJustificationAndColour(l, format, entry.flags, format);
}

void ClosingEvent(Layout& l, const TagFormat* format, const tables::FormatStackEntry& closed) {
    l.newElement = true;
    l.shift = 0;
    if (GivesFont(format, closed.flags)) ComposeFont(l);
    if (IsNumbered(l, format))
        qmprep::NextOutlineNumber((format->kindFlags & tables::kKindPart) != 0, true, &l.numbering);
    if ((format->formatFlags & tables::kFormatMargins) != 0 || (closed.flags & tables::kFormatMargins) != 0)
        SetTextBox(l, false, 0);
    TakeJustificationAndColour(l, format, closed.flags, nullptr);
}

// ---- Text -------------------------------------------------------------------------------

bool IsPrintable(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return std::isalnum(u) || std::ispunct(u);
    });
}

win::SIZE Measure(Layout& l, std::string_view text) { return tables::MeasureText(l.cache, l.composedFont, text); }

// Places one piece on the pending line; false when no font can be had.
bool PlacePiece(Layout& l, const std::string& text, win::SIZE size, Walk walk) {
    if (l.fontChanged) {
        l.runFont = walk == Walk::kLookAhead ? l.composedFont : l.cache.Find(l.composed, l.pending);
        if (l.runFont == 0) return false;
    }
    tables::TextRun piece;
    piece.text = text;
    piece.justify = l.justify;
    piece.x = l.x;
    piece.font = l.runFont;
    piece.width = size.cx;
    piece.height = size.cy + l.shift;
    piece.bookmarkStart = l.bookmarks.start;
    piece.nesting = l.scan.nesting;
    piece.colour = l.colour;
    tables::AppendTextRun(l.pending, piece, !l.newElement);
    l.x += size.cx;
    l.newElement = l.fontChanged = false;
    if (l.bookmarks.start && IsPrintable(text)) {
        l.bookmarkReady = true;
        l.bookmarks.start = false;
    }
    return true;
}

// The longest head of a word that fits from x to the column right; at least one character
// on an empty line, none when nothing fits after what the line holds.
std::size_t FittingHead(Layout& l, const std::string& text) {
    std::size_t count = 0;
    while (count < text.size() && l.x + Measure(l, std::string_view(text).substr(0, count + 1)).cx <= l.columnRight)
        ++count;
    return count == 0 && l.pending.empty() ? 1 : count;
}

// True when the word, without the blanks after it, is wider than the whole column.
bool WiderThanColumn(Layout& l, const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos || end == 0) return false;
    return Measure(l, std::string_view(text).substr(0, end + 1)).cx > l.columnRight - l.columnLeft;
}

// Places the token text, breaking the line before it when it passes the column right
// (punctuation stays on its line); a word wider than the whole column is broken inside,
// from where the line stands. False when no font can be had.
bool PlaceText(Layout& l, Walk walk) {
    std::string text = l.scan.token;
    const bool draw = walk != Walk::kLookAhead;
    for (;;) {
        const win::SIZE size = Measure(l, text);
        if (!WiderThanColumn(l, text)) {
            if (l.x + size.cx > l.columnRight && !l.pending.empty() && std::strchr(".,;:?!", text[0]) == nullptr)
                OutputLine(l, draw);
            return PlacePiece(l, text, size, walk);
        }
        const std::size_t head = FittingHead(l, text);
        if (head >= text.size()) return PlacePiece(l, text, size, walk);
        if (head > 0 && !PlacePiece(l, text.substr(0, head), Measure(l, std::string_view(text).substr(0, head)), walk))
            return false;
        OutputLine(l, draw);
        text.erase(0, head);
    }
}

// ---- The walk over tokens ---------------------------------------------------------------

ScanOptions Options(const Layout& l, Walk walk) {
    ScanOptions options;
    options.showTags = l.showTags;
    options.measureOnly = walk == Walk::kLookAhead;
    options.colours = l.colours;
    return options;
}

std::string& CurrentText(Layout& l) { return l.levels[l.level].text; }

bool FitsOnPage(Layout& l, std::size_t position);

// The titles condition of the look-ahead: every title opened on this page has closed.
bool TitlesClosed(const Layout& l) {
    return l.scan.titlesOpened > 0 && l.scan.titlesClosed >= l.scan.titlesOpened;
}

struct WalkResult {
    int code = 1;        // < 0 an error
    bool pageEnds = false;
};

// Prints an opening TAB element through the table printer.
int PrintTable(Layout& l, std::size_t tagPosition, int32_t gap, Walk walk) {
    if (!l.job->printTable) return kPrintGeneral;
    TableRequest request;
    request.owner = l.owner;
    request.text = &CurrentText(l);
    request.tagPosition = tagPosition;
    request.state = &l.scan;
    request.columnLeft = l.columnLeft;
    request.columnRight = l.columnRight;
    request.columnTop = l.columnTop;
    request.bottom = l.bottom;
    request.pageLeft = l.pageLeft;
    request.pageRight = l.pageRight;
    request.y = l.y;
    request.gap = gap;
    request.justification = l.justify;
    request.lookAhead = walk == Walk::kLookAhead;
    const int result = l.job->printTable(request);
    l.scan.UseFormats(l.formats);
    return result;
}

class Walker {
public:
    Walker(Layout& l, Walk walk, std::size_t stop) : l_(l), walk_(walk), stop_(stop) {}

    // Walks from the position; the position reached is left in `position` (kNoPosition at
    // the end of the text).
    WalkResult Run(std::size_t& position);
    // The look-ahead's answer (only for Walk::kLookAhead).
    int answer = 1;

private:
    bool Token(std::size_t& position, std::size_t next, WalkResult& result);
    bool Table(std::size_t& position, std::size_t next, WalkResult& result);
    bool EndOfText(std::size_t& position);

    Layout& l_;
    Walk walk_;
    std::size_t stop_;
    int32_t lastOutput_ = -1;  // height of the line last output in this walk
    int lastTitles_ = 0;
    bool headChecked_ = false;
};

// The text ended: an include level ends with its text even without its root end tag.
bool Walker::EndOfText(std::size_t& position) {
    if (walk_ != Walk::kMain || l_.level == 0) {
        position = kNoPosition;
        return false;
    }
    const TagFormat* include = l_.levels[l_.level].include;
    CloseIncludeLevel(l_);
    position = l_.levels[l_.level].position;
    for (int i = l_.scan.stack.depth - 1; i >= 0; --i) {
        if (l_.scan.stack.entries[i].format != include) continue;
        const tables::FormatStackEntry closed = l_.scan.stack.entries[i];
        l_.scan.stack.Remove(include);
        ClosingEvent(l_, include, closed);
        break;
    }
    return true;
}

bool Walker::Table(std::size_t& position, std::size_t next, WalkResult& result) {
    const bool flushed = !l_.pending.empty();
    if (flushed) lastOutput_ = OutputLine(l_, walk_ != Walk::kLookAhead);
    const int32_t gap = flushed || lastOutput_ < 0 ? 0 : std::clamp(lastOutput_, 0, kMaxTableGap);
    const int code = PrintTable(l_, position, gap, walk_);
    const std::size_t tableEnd = CurrentText(l_).find("</TAB>", next);
    if (code > 1) {
        l_.y = code;
        position = tableEnd == std::string::npos ? next : tableEnd;
        if (walk_ == Walk::kLookAhead && TitlesClosed(l_)) return answer = 1, false;
        return true;
    }
    if (walk_ == Walk::kLookAhead) {
        answer = code == 0 && TitlesClosed(l_) ? 1 : 0;
        return false;
    }
    result.pageEnds = true;
    if (code == 0) {
        l_.scan.stack.Remove(l_.tabFormat);
        return false;  // position stays at the "<TAB" token
    }
    result.code = kPrintGeneral;
    position = tableEnd == std::string::npos ? next : tableEnd;
    return false;
}

bool Walker::Token(std::size_t& position, std::size_t next, WalkResult& result) {
    TagScanState& scan = l_.scan;
    const TagFormat* format = scan.tag;
    bool flush = scan.lineBreak;
    int includeOpened = 0;
    if (format != nullptr && !scan.closing) {
        OpeningEvent(l_);
        if ((format->kindFlags & tables::kKindInclude) != 0 && walk_ == Walk::kMain)
            includeOpened = OpenIncludeFile(l_, format, scan.tagText, next) ? 1 : 0;
        if (format == l_.tabFormat && (!scan.token.empty() || !l_.pending.empty())) {
            if (scan.gridPage > 0) scan.token.clear();
        }
    }
    if (!scan.token.empty() && !PlaceText(l_, walk_)) {
        l_.pending.clear();
        result.code = kPrintNoFonts;
        return false;
    }
    if (format != nullptr && scan.closing) {
        ClosingEvent(l_, format, scan.closedEntry);
        if ((format->kindFlags & tables::kKindInclude) != 0 && walk_ == Walk::kMain && l_.level > 0 &&
            l_.levels[l_.level].include == format) {
            CloseIncludeLevel(l_);
            next = l_.levels[l_.level].position;
        }
    }
    if (includeOpened) next = 0;
    if (flush) lastOutput_ = OutputLine(l_, walk_ != Walk::kLookAhead);
    if (walk_ == Walk::kLookAhead) {
        if (l_.y >= l_.bottom) return answer = 0, false;
        if (format == nullptr && !scan.token.empty() && scan.token[0] != ' ' &&
            ((scan.tableHeadSeen && scan.headEnd != kNoPosition) || (!scan.tableHeadSeen && TitlesClosed(l_))))
            return answer = 1, false;
    }
    if (format == l_.tabFormat && format != nullptr && !scan.closing && walk_ != Walk::kHead && !includeOpened)
        return Table(position, next, result);
    position = next;
    if (walk_ == Walk::kMain) {
        const bool titles = (l_.format & print_bits::kFmtNoOrphanControl) == 0 && scan.titlesOpened > lastTitles_;
        const bool head = scan.tableHeadSeen && !headChecked_;
        if (scan.need || head || titles) {
            scan.need = false;
            headChecked_ = headChecked_ || head;
            lastTitles_ = scan.titlesOpened;
            if (!FitsOnPage(l_, position)) return result.pageEnds = true, false;
        }
    }
    if (walk_ != Walk::kLookAhead && (l_.y >= l_.bottom || scan.pageBreak)) return result.pageEnds = true, false;
    return true;
}

WalkResult Walker::Run(std::size_t& position) {
    WalkResult result;
    for (;;) {
        if (position == kNoPosition) return result;
        const std::size_t next = NextTagToken(CurrentText(l_), position, l_.scan, Options(l_, walk_),
                                              walk_ == Walk::kLookAhead ? nullptr : &l_.bookmarks);
        if (next == kNoPosition) {
            if (EndOfText(position)) continue;
            if (walk_ == Walk::kLookAhead) answer = 1;
            return result;
        }
        const bool go = Token(position, next, result);
        if (!go) return result;
        if (stop_ != kNoPosition && position >= stop_) return result;
    }
}

// ---- Keep together ----------------------------------------------------------------------

struct SavedLayout {
    win::LOGFONTA composed;
    win::HFONT composedFont;
    win::HFONT runFont;
    TagScanState scan;
    int32_t columnLeft, columnRight, columnTop, bottom, x, y;
    tables::TextLine pending;
    int justify;
    win::COLORREF colour;
    int32_t shift;
    bool fontChanged, newElement;
    qmprep::OutlineNumberState numbering, saved;
};

SavedLayout Keep(Layout& l) {
    return SavedLayout{l.composed,  l.composedFont, l.runFont,  l.scan,     l.columnLeft,
                       l.columnRight, l.columnTop,  l.bottom,   l.x,        l.y,
                       l.pending,   l.justify,      l.colour,   l.shift,    l.fontChanged,
                       l.newElement, l.numbering,   l.savedNumbering};
}

void PutBack(Layout& l, SavedLayout& kept) {
    if (l.composedFont != kept.composedFont && l.composedFont != 0) {
        l.cache.Select(l.baseFont);
        win::DeleteObject(l.composedFont);
    }
    l.composed = kept.composed;
    l.composedFont = kept.composedFont;
    l.runFont = kept.runFont;
    l.scan = std::move(kept.scan);
    l.scan.numbering = &l.numbering;
    l.scan.saved = &l.savedNumbering;
    l.columnLeft = kept.columnLeft;
    l.columnRight = kept.columnRight;
    l.columnTop = kept.columnTop;
    l.bottom = kept.bottom;
    l.x = kept.x;
    l.y = kept.y;
    l.pending = std::move(kept.pending);
    l.justify = kept.justify;
    l.colour = kept.colour;
    l.shift = kept.shift;
    l.fontChanged = kept.fontChanged;
    l.newElement = kept.newElement;
    l.numbering = kept.numbering;
    l.savedNumbering = kept.saved;
}

// Whether the text from the position to the end of what must stay together fits on the
// page: a walk that draws nothing and puts every state back afterwards.
bool FitsOnPage(Layout& l, std::size_t position) {
    SavedLayout kept = Keep(l);
    l.pending.clear();
    l.composedFont = win::CreateFontIndirect(&l.composed);
    l.runFont = l.composedFont;
    const BookmarkOutputs bookmarks = l.bookmarks;
    const bool ready = l.bookmarkReady;
    Walker walker(l, Walk::kLookAhead, kNoPosition);
    walker.Run(position);
    l.pending.clear();
    PutBack(l, kept);
    l.bookmarks = bookmarks;
    l.bookmarkReady = ready;
    l.scan.tableHeadSeen = false;
    l.scan.titlesOpened = l.scan.titlesClosed = 0;
    return walker.answer == 1;
}

// ---- Pages ------------------------------------------------------------------------------

void SetMapping(Layout& l) {
    win::SetMapMode(l.dc, win::MM_ISOTROPIC);
    win::SetWindowExtEx(l.dc, 72, 72, nullptr);
    win::SetViewportExtEx(l.dc, win::GetDeviceCaps(l.dc, win::LOGPIXELSX), win::GetDeviceCaps(l.dc, win::LOGPIXELSY),
                          nullptr);
}

void DrawLines(Layout& l, int page, const char* first, const char* second, int lineNumber, bool header) {
    HeaderFooterPage box;
    box.textArea = {l.pageLeft, l.pageTop, l.pageRight, l.pageBottom};
    box.baseFont = l.baseFont;
    box.page = page;
    box.section = l.job->fileBase.c_str();
    box.output = !l.suppress;
    DrawHeaderFooterLines(l.dc, box, first, second, lineNumber, header);
}

// Lays the table head out again at the top of a page while its table lasts.
void RepeatTableHead(Layout& l) {
    const TagScanState& scan = l.scan;
    if (!scan.tableOpen || scan.headStart == kNoPosition || scan.headEnd == kNoPosition) return;
    const std::size_t kept = l.levels[l.level].position;
    if (kept == kNoPosition || scan.headEnd > kept) return;
    const int32_t left = l.columnLeft, right = l.columnRight, bottom = l.bottom;
    const int justify = l.justify;
    tables::TextLine pending = std::move(l.pending);
    l.pending.clear();
    std::size_t position = scan.headStart;
    Walker walker(l, Walk::kHead, scan.headEnd);
    walker.Run(position);
    if (!l.pending.empty() || l.scan.lineBreak) OutputLine(l, true);
    l.levels[l.level].position = kept;
    l.columnLeft = left;
    l.columnRight = right;
    l.bottom = bottom;
    l.justify = justify;
    l.pending = std::move(pending);
    l.x = l.columnLeft;
}

int StartTaggedPage(Layout& l, int page, const PrintFormat& format) {
    const int printed = page + l.pageStart;
    if (!l.suppress) {
        SetProgressText(kProgressPage, qmcommon::Format("%d", printed).c_str());
        const int started = win::StartPage(l.dc);
        if (started < 0) return started;
    }
    l.cache.Select(l.baseFont);
    SetMapping(l);
    DrawLines(l, printed, format.Header1, format.Header2, format.HdrLine, true);
    l.x = l.columnLeft;
    l.y = l.columnTop;
    RepeatTableHead(l);
    if (!l.pending.empty()) l.x = l.columnLeft + tables::LineWidth(l.pending);
    return 1;
}

int EndTaggedPage(Layout& l, int page, const PrintFormat& format) {
    DrawLines(l, page + l.pageStart, format.Footer1, format.Footer2, format.FtrLine, false);
    l.cache.Select(l.baseFont);
    return l.suppress ? 1 : win::EndPage(l.dc);
}

// ---- Opening a file ---------------------------------------------------------------------

std::string BaseName(const char* path) {
    std::string name = path;
    const std::size_t slash = name.find_last_of("\\:");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name;
}

std::string OutputFileName(const LayoutJob& job, const std::string& fileName) {
    if (job.publishMode && !job.separateDocument) return job.pdfFolder + "\\PUBLISH.PS";
    const std::size_t dot = fileName.rfind('.');
    std::string base = fileName.substr(0, dot);
    if (!job.publishMode && dot != std::string::npos) {
        std::string extension = fileName.substr(dot + 1);
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == "scp") base += "scp";
    }
    return job.pdfFolder + "\\" + base + ".ps";
}

double StyleInches(const std::string& styleFile, const char* key) {
    char path[260] = {};
    qmprep::ResolveIniPath(path, sizeof path, styleFile.c_str());
    char value[32] = {};
    win::GetPrivateProfileString("MARGINS", key, "1.00", value, sizeof value, path);
    return std::atof(value);
}

// Margins and base font from the root element's format; a root without one keeps one-inch
// margins and a 10-point Courier New.
void SetUpPage(Layout& l, const std::string& root) {
    const TagFormat* format = tables::FindTagFormat(root, l.formats);
    win::LOGFONTA font{};
    if (format != nullptr) {
        const double top = StyleInches(l.styleFile, "TOP"), bot = StyleInches(l.styleFile, "BOT");
        l.pageTop = std::max(0, static_cast<int32_t>(top * 72) - l.page.offsetY);
        l.pageBottom = static_cast<int32_t>(l.page.height - bot * 72 + l.page.offsetY);
        l.pageRight = static_cast<int32_t>(l.page.width - format->rightMargin * 72 + l.page.offsetX);
        l.pageLeft = std::max(0, static_cast<int32_t>(format->leftMargin * 72) - l.page.offsetX);
        font = format->font;
    } else {
        l.pageTop = l.pageLeft = 72;
        l.pageBottom = l.page.height - 72;
        l.pageRight = l.page.width - 72;
        font = tables::FindLoadedFont("Courier New");
        font.lfHeight = -10;
    }
    l.baseFont = win::CreateFontIndirect(&font);
    l.replacedFont = win::SelectObject(l.dc, l.baseFont);
    l.cache.Reset(l.dc, l.baseFont);
    l.composed = font;
    l.composedFont = win::CreateFontIndirect(&l.composed);
    l.runFont = l.baseFont;
    l.fontChanged = true;
    l.columnLeft = l.pageLeft;
    l.columnTop = l.pageTop;
    l.columnRight = l.pageRight;
    l.bottom = l.pageBottom;
}

void ResetLayout(Layout& l, LayoutJob& job, win::HWND owner) {
    for (IncludeLevel& level : l.levels) level = IncludeLevel{};
    l.level = 0;
    l.job = &job;
    l.owner = owner;
    l.dc = job.dc;
    l.pending.clear();
    l.scan = TagScanState{};
    l.justify = 0;
    l.shift = 0;
    l.bookmarks = {};
    l.bookmarkReady = false;
    l.composedFont = l.baseFont = 0;
    l.replacedFont = 0;
    l.newElement = false;
}

// Text colour, document name and, when this file starts a document, the saved state and
// output file; true when a document starts.
bool PrepareDocument(Layout& l, LayoutJob& job, const char* path, const PrintFormat& format) {
    l.startColour = win::SetTextColor(l.dc, 0);
    win::SetTextColor(l.dc, l.startColour);
    const std::string fileName = BaseName(path);
    job.docName = format.Type == -1 ? fileName : qmcommon::Format("%s - [%s]", format.Name, fileName.c_str());
    const bool starts = !job.publishMode || job.firstFileOfDocument || job.separateDocument;
    if (!starts) return false;
    if (l.savedDc != 0) win::RestoreDC(l.dc, l.savedDc);
    l.savedDc = win::SaveDC(l.dc);
    job.outputFile = format.Type >= 0 && job.pdfDistiller ? OutputFileName(job, fileName) : std::string();
    if (job.documentStarting) job.documentStarting(job);
    l.bookmarks = {};
    l.bookmarkReady = false;
    return true;
}

void LoadStyles(Layout& l, const PrintFormat& format) {
    LoadPrintStyles(l.owner, l.styleFile, format.Format, l.formats);
    l.scan.nesting = -1;
    l.scan.UseFormats(l.formats);
    l.numbering = {};
    l.savedNumbering = {};
    l.numbering.mode = (format.Option & print_bits::kOptAlphaNumbering) != 0 ? qmprep::kAutoNumberAlphanumeric
                                                                             : qmprep::kAutoNumberDecimal;
    l.scan.numbering = &l.numbering;
    l.scan.saved = &l.savedNumbering;
    l.tabFormat = tables::FindTagFormat("TAB", l.formats);
    l.revisions = tables::TakeRevisionColours(l.formats, tables::kPrintRevisionDefaults);
}

void TakeSwitches(Layout& l, const LayoutJob& job, const PrintFormat& format) {
    l.page = GetPageGeometry(l.dc);
    l.pageStart = format.PgStart - 1;
    l.from = format.From;
    l.to = format.To;
    l.allPages = format.AllPages;
    l.showTags = (format.Format & print_bits::kFmtNoTags) == 0;
    l.colours = job.colourAllowed;
    l.colour = l.startColour;
    l.format = format.Format;
    l.alphanumeric = (format.Option & print_bits::kOptAlphaNumbering) != 0;
    l.suppress = false;
}

int OpenText(Layout& l, const char* path, std::string& root) {
    const int loaded = LoadPrintFile(path, l.levels[0].text);
    if (loaded != 1) return loaded;
    const std::string& text = l.levels[0].text;
    const bool sgml = text.rfind("<!DOCTYPE ", 0) == 0;
    if (!sgml && text.rfind("<?xml version=", 0) != 0 && text.rfind("<?yml version=", 0) != 0) return kPrintNotTagged;
    l.styleFile = ChooseStyleFile(text, root);
    l.levels[0].position = FindRootElement(text);
    return l.styleFile.empty() ? kPrintNoStyleFile : 1;
}

void ReleaseFile(Layout& l) {
    if (l.job != nullptr && l.scan.grid != nullptr && l.job->releaseTable) l.job->releaseTable(l.scan);
    if (l.dc != 0) win::SetTextColor(l.dc, l.startColour);
    if (l.dc != 0 && l.replacedFont != 0) win::SelectObject(l.dc, l.replacedFont);
    l.cache.Release();
    if (l.composedFont != 0) win::DeleteObject(l.composedFont);
    if (l.baseFont != 0) win::DeleteObject(l.baseFont);
    l.composedFont = l.baseFont = l.runFont = 0;
    l.replacedFont = 0;
    l.pending.clear();
    for (IncludeLevel& level : l.levels) level = IncludeLevel{};
    l.level = 0;
    l.open = false;
}

}  // namespace

int PrintTaggedFile(LayoutJob& job, win::HWND owner, const char* path, PrintFormat& format) {
    Layout& l = g_layout;
    if (l.open) ReleaseFile(l);
    ResetLayout(l, job, owner);
    if (path == nullptr || job.dc == 0) return kPrintBadParameters;
    std::string root;
    const int opened = OpenText(l, path, root);
    if (opened != 1) return opened;
    l.open = true;
    const bool starts = PrepareDocument(l, job, path, format);
    LoadStyles(l, format);
    TakeSwitches(l, job, format);
    SetUpPage(l, root);
    SetProgressText(kProgressFile, BaseName(path).c_str());
    SetProgressText(kProgressPrinter,
                    qmcommon::Format("%s On %s", job.printerDevice.c_str(), job.printerPort.c_str()).c_str());
    if (!starts) return 1;
    win::DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = job.docName.c_str();
    doc.lpszOutput = job.outputFile.empty() ? nullptr : job.outputFile.c_str();
    return win::StartDoc(l.dc, &doc);
}

int PrintTaggedPage(LayoutJob& job, win::HWND owner, int page, PrintFormat& format) {
    Layout& l = g_layout;
    if (!l.open) return kPrintBadParameters;
    l.job = &job;
    l.owner = owner;
    l.suppress = page + l.pageStart < l.from && l.allPages == 0;
    const int started = StartTaggedPage(l, page, format);
    if (started < 0) return started;
    l.scan.pageBreak = l.scan.need = l.scan.tableHeadSeen = false;
    l.scan.titlesOpened = l.scan.titlesClosed = 0;
    std::size_t position = l.levels[l.level].position;
    Walker walker(l, Walk::kMain, kNoPosition);
    const WalkResult result = walker.Run(position);
    l.levels[l.level].position = position;
    if (!MorePages(page)) OutputLine(l, true);
    const int ended = EndTaggedPage(l, page, format);
    return result.code < 0 ? result.code : ended;
}

bool MorePages(int page) {
    const Layout& l = g_layout;
    if (!l.open || l.levels[l.level].position == kNoPosition) return false;
    if (page < kFirstPageBound || page > kLastPageBound) return false;
    return l.allPages != 0 || page + l.pageStart <= l.to;
}

int EndTaggedFile(LayoutJob& job, int result, bool endDocument, PrintFormat&) {
    Layout& l = g_layout;
    ReleaseFile(l);
    if (!endDocument && result >= 0) return result;
    if (result < 0) {
        win::AbortDoc(job.dc);
        job.documentAborted = true;
    } else if (win::EndDoc(job.dc) <= 0) {
        result = kPrintGeneral;
    }
    if (l.savedDc != 0) win::RestoreDC(job.dc, l.savedDc);
    l.savedDc = 0;
    if (!job.outputFile.empty()) {
        if (job.writeOutline) job.writeOutline(job);
        job.outputFile.clear();
    }
    job.docName.clear();
    return result;
}

int32_t LastLineHeight() { return g_lastLineHeight; }

}  // namespace qmprint
