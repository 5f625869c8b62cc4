#include <algorithm>
#include <cctype>
#include <cstring>

#include "libs/print/layout_state.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"

namespace qmprint::layout {

namespace {

void ReplaceComposedFont(Layout& l, const win::LOGFONTA& font) {
    if (l.composedFont != 0) {
        l.cache.Select(l.baseFont);
        win::DeleteObject(l.composedFont);
    }
    l.composed = font;
    l.composedFont = win::CreateFontIndirect(&l.composed);
    l.fontChanged = true;
}

void DrawPending(Layout& l, int32_t height) {
    switch (tagformat::LineJustification(l.pending)) {
        case 0:
            tagformat::DrawRuns(l.cache, l.pending, l.y, height, l.colours, l.suppress);
            return;
        case 1:
            tagformat::TrimLineEnd(l.cache, l.pending);
            tagformat::DrawRunsAt(l.cache, l.pending,
                                  (l.columnLeft + l.columnRight - tagformat::LineWidth(l.pending)) / 2, l.y, height,
                                  l.colours, l.suppress);
            return;
        default:
            tagformat::TrimLineEnd(l.cache, l.pending);
            tagformat::DrawRunsAt(l.cache, l.pending, l.columnRight - tagformat::LineWidth(l.pending), l.y, height,
                                  l.colours, l.suppress);
    }
}

int32_t EmptyLineHeight(Layout& l) {
    if (l.lastLineHeight > 0) return l.lastLineHeight;
    win::TEXTMETRICA metrics{};
    win::GetTextMetrics(l.dc, &metrics);
    return metrics.tmHeight + metrics.tmInternalLeading;
}

bool IsPrintable(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return std::isalnum(u) || std::ispunct(u);
    });
}

win::SIZE Measure(Layout& l, std::string_view text) { return tagformat::MeasureText(l.cache, l.composedFont, text); }

// Places one piece on the pending line; false when no font can be had.
bool PlacePiece(Layout& l, const std::string& text, win::SIZE size, Walk walk) {
    if (l.fontChanged) {
        l.runFont = walk == Walk::kLookAhead ? l.composedFont : l.cache.Find(l.composed, l.pending);
        if (l.runFont == 0) return false;
    }
    tagformat::TextRun piece;
    piece.text = text;
    piece.justify = l.justify;
    piece.x = l.x;
    piece.font = l.runFont;
    piece.width = size.cx;
    piece.height = size.cy + l.shift;
    piece.bookmarkStart = l.bookmarks.start;
    piece.nesting = l.scan.nesting;
    piece.colour = l.colour;
    tagformat::AppendTextRun(l.pending, piece, !l.newElement);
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

// True when the line may end before the text. A text that goes on from the line's last
// text without a blank, across the start or end of an element, is one word with it and
// stays on its line, as punctuation does; shown tags are words of their own.
bool MayBreakBefore(const Layout& l, const std::string& text) {
    if (l.showTags || !l.newElement || text[0] == ' ') return true;
    for (auto run = l.pending.rbegin(); run != l.pending.rend(); ++run)
        if (!run->text.empty()) return run->text.back() == ' ';
    return true;
}

}  // namespace

void ComposeFont(Layout& l) { ReplaceComposedFont(l, tagformat::ComposeLogFont(l.scan.stack, l.composed)); }

bool GivesFont(const TagFormat* format, uint32_t entryFlags) {
    return (format->formatFlags & tagformat::kFormatOwnFont) != 0 || (entryFlags & tagformat::kFormatOwnFont) != 0;
}

int32_t OutputLine(Layout& l, bool draw) {
    int32_t height = 0;
    if (!l.pending.empty()) {
        height = tagformat::LineHeight(l.pending);
        if (draw) {
            l.lastLineHeight = height;
            DrawPending(l, height);
            if (!l.job->outputFile.empty() && l.job->writePdfLink)
                l.job->writePdfLink(
                    LayoutLine{l.pending, l.y, height, l.bookmarkReady, l.bookmarks.part, l.bookmarks.title});
        }
        l.pending.clear();
    } else {
        height = draw ? EmptyLineHeight(l) : std::max(l.lastLineHeight, 1);
    }
    l.y += height;
    l.x = l.columnLeft;
    return height;
}

void SetTextBox(Layout& l, bool opening, float firstLine) {
    double left = 0, right = 0;
    const tagformat::FormatStack& stack = l.scan.stack;
    for (int i = 0; i < stack.depth; ++i) {
        const TagFormat* format = stack.entries[i].format;
        if (format == nullptr || (format->formatFlags & tagformat::kFormatMargins) == 0) continue;
        left += format->leftMargin;
        right += format->rightMargin;
    }
    if (l.scan.numberingOn && l.alphanumeric) {
        left += l.numbering.indent;
        for (int i = 0; i < stack.depth; ++i)
            if (stack.entries[i].format != nullptr &&
                (stack.entries[i].format->kindFlags & tagformat::kKindNumbered) != 0)
                left += l.numbering.numberWidth;
    }
    const int32_t oldLeft = l.columnLeft;
    l.columnLeft = DeviceUnits(72 * left) - l.page.offsetX;
    l.columnRight = std::min(l.page.width, DeviceUnits(l.page.width + l.page.offsetX - 72 * right));
    const bool lineEmpty = l.pending.empty() && l.x == oldLeft;
    if ((opening && l.columnLeft >= l.x) || lineEmpty)
        l.x = l.columnLeft + DeviceUnits(72 * (opening ? firstLine : 0.0f));
}

// Places the token text, breaking the line before it when it passes the column right
// where the line may break (punctuation stays on its line); a word wider than the whole column is broken inside,
// from where the line stands. False when no font can be had.
bool PlaceText(Layout& l, Walk walk) {
    std::string text = l.scan.token;
    const bool draw = walk != Walk::kLookAhead;
    for (;;) {
        const win::SIZE size = Measure(l, text);
        if (!WiderThanColumn(l, text)) {
            if (l.x + size.cx > l.columnRight && !l.pending.empty() && std::strchr(".,;:?!", text[0]) == nullptr &&
                MayBreakBefore(l, text))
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

}  // namespace qmprint::layout
