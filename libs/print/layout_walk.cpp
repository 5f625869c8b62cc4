/*
 * Walks the tokens of a tagged file and lays them out until the page is full, the text ends or a
 * stop position is passed. Walker::Run reads one token at a time into the shared scan state; Token
 * then handles its opening tag, text, closing tag and line break in that order and hands TAB
 * elements to the table printer. The page, the repeated table head and the look-ahead share this
 * code and one Layout, so the look-ahead must save the state and put it back. Followed includes
 * are stacked as text levels, and an outer level remembers where it goes on.
 */
#include <algorithm>

#include "libs/abi/print_format_bits.h"
#include "libs/print/layout_state.h"
#include "libs/print/print_error.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"

namespace qmprint::layout {

namespace {

// In device units: the gap above a table follows the height of the line before it, but no further
// than this.
constexpr int32_t kMaxTableGap = 40;
// Limit in characters on a token once its outline number has been added.
constexpr std::size_t kMaxNumberedToken = 200;

// The FILE name of an include tag; empty unless it is a bare name (no folder, drive or
// parent), so that an include reads only beside the printed file.
std::string IncludeName(const std::string& tagText) {
    // For a tag text ending in FILE="note.txt" > the name is cut in steps: past the equals sign
    // and the opening quote, then before the closing bracket, then before the last quote, which
    // leaves note.txt.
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
    // The new level's index must stay below kMaxIncludeLevels, the size of the levels array. This
    // also ends a file that includes itself.
    if (l.level + 1 >= kMaxIncludeLevels) return false;
    const std::string name = IncludeName(tagText);
    if (name.empty()) return false;
    std::string text;
    if (LoadPrintFile(l.job->fileDrive + l.job->fileFolder + name, text) != 1) return false;
    IncludeHead head;
    if (!ReadIncludeHead(text, head)) return false;
    // The included text closes with its own root tag, which the open include element would not
    // match. Renaming the first such tag, say </DOC> to </INC> for an include element INC, lets
    // Token close the element and the level together.
    const std::string rootEnd = "</" + head.root + ">";
    const std::size_t at = text.find(rootEnd);
    if (at != std::string::npos) text.replace(at, rootEnd.size(), std::string("</") + include->name + ">");
    // The outer level gets its resume position before the level changes; CloseIncludeLevel brings
    // that level back and its callers read the position from it.
    l.levels[l.level].position = resume;
    ++l.level;
    l.levels[l.level] = IncludeLevel{std::move(text), 0, include};
    return true;
}

// Needs a level above 0. The text of the closed level is released, so references from CurrentText
// must not be kept across this call.
void CloseIncludeLevel(Layout& l) {
    l.levels[l.level] = IncludeLevel{};
    --l.level;
}

// Opening and closing events both ask this, so that an element that steps the numbering in also
// steps it out. Deleted text takes no number when the format leaves revisions out.
bool IsNumbered(const Layout& l, const TagFormat* format) {
    if ((format->kindFlags & (tagformat::kKindPart | tagformat::kKindSubpart)) == 0 || !l.scan.numberingOn)
        return false;
    return !(IsInsideDeleted(l.scan) && (l.format & print_bits::kFmtNoRevisions) != 0);
}

// Reads the values from the stack, which must already show the change: with the element on it at
// an opening, and without it at a closing, where `opened` is null.
void TakeJustificationAndColour(Layout& l, const TagFormat* format, uint32_t entryFlags, const TagFormat* opened) {
    if ((format->formatFlags & tagformat::kFormatCentred) != 0 || (entryFlags & tagformat::kFormatJustify) != 0)
        l.justify = tagformat::CurrentJustification(l.scan.stack);
    if (l.colours && (format->kindFlags & tagformat::kKindColours) != 0)
        l.colour = tagformat::CurrentTextColour(l.scan.stack, opened, l.revisions);
}

// Needs the scanner to have pushed the element, since its entry is read from the top of the stack.
void OpeningEvent(Layout& l) {
    const TagFormat* format = l.scan.tag;
    const tagformat::FormatStackEntry& entry = l.scan.stack.entries[l.scan.stack.depth - 1];
    l.newElement = true;
    if ((format->kindFlags & tagformat::kKindSubscript) != 0) {
        win::TEXTMETRICA metrics{};
        win::GetTextMetrics(l.dc, &metrics);
        l.shift = -metrics.tmDescent;
    } else if ((format->kindFlags & tagformat::kKindSuperscript) != 0) {
        // With an lfHeight of -12 the shift is 6, and PlacePiece adds it to the height of the run.
        // It is worked out before ComposeFont replaces l.composed, so it follows the font around
        // the element.
        l.shift = -l.composed.lfHeight / 2;
    }
    if (GivesFont(format, entry.flags)) ComposeFont(l);
    // The number joins the token's own text, so PlaceText later measures and places it like any
    // other text. It comes before SetTextBox, which reads the indent and number width from the
    // numbering state.
    if (IsNumbered(l, format) &&
        qmprep::NextOutlineNumber((format->kindFlags & tagformat::kKindPart) != 0, false, &l.numbering) == 1) {
        l.scan.token += l.numbering.display;
        if (l.scan.token.size() > kMaxNumberedToken) l.scan.token.resize(kMaxNumberedToken);
    }
    if ((format->formatFlags & tagformat::kFormatMargins) != 0 || (entry.flags & tagformat::kFormatMargins) != 0)
        SetTextBox(l, true, entry.indent);
    TakeJustificationAndColour(l, format, entry.flags, format);
}

// The element has already left the stack, so its entry comes in as a copy; its flags still tell
// which of font, margins, justification and colour have to be worked out again.
void ClosingEvent(Layout& l, const TagFormat* format, const tagformat::FormatStackEntry& closed) {
    l.newElement = true;
    l.shift = 0;
    if (GivesFont(format, closed.flags)) ComposeFont(l);
    if (IsNumbered(l, format))
        qmprep::NextOutlineNumber((format->kindFlags & tagformat::kKindPart) != 0, true, &l.numbering);
    if ((format->formatFlags & tagformat::kFormatMargins) != 0 || (closed.flags & tagformat::kFormatMargins) != 0)
        SetTextBox(l, false, 0);
    TakeJustificationAndColour(l, format, closed.flags, nullptr);
}

ScanOptions Options(const Layout& l, Walk walk) {
    ScanOptions options;
    options.showTags = l.showTags;
    options.measureOnly = walk == Walk::kLookAhead;
    options.colours = l.colours;
    return options;
}

// Ask again after each token: opening or closing an include changes which text this is.
std::string& CurrentText(Layout& l) { return l.levels[l.level].text; }

// Declared early because Token calls it and it runs a Walker itself. The recursion ends there, as
// Token asks only in the main walk.
bool FitsOnPage(Layout& l, std::size_t position);

// The titles condition of the look-ahead: every title opened on this page has closed.
bool TitlesClosed(const Layout& l) { return l.scan.titlesOpened > 0 && l.scan.titlesClosed >= l.scan.titlesOpened; }

// Prints an opening TAB element through the table printer.
int PrintTable(Layout& l, std::size_t tagPosition, int32_t gap, Walk walk) {
    // Table reads the result as follows: above 1 it is the y below the table, 0 leaves the table
    // for the next page, and anything else is an error.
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
    request.format = l.printFormat;
    const int result = l.job->printTable(request);
    // The printer was given a pointer to the scan state itself, so the layout's formats are set in
    // it again before the next token is read.
    l.scan.UseFormats(l.formats);
    return result;
}

// One walk over the tokens. Its counters last only as long as the object, while the position on
// the page and the open elements live in the shared Layout.
class Walker {
public:
    Walker(Layout& l, Walk walk, std::size_t stop) : l_(l), walk_(walk), stop_(stop) {}

    // Walks from the position; the position reached is left in `position` (kNoPosition at
    // the end of the text).
    WalkResult Run(std::size_t& position);
    // The look-ahead's answer (only for Walk::kLookAhead).
    int answer = 1;

private:
    // These three return true when the walk goes on and false when it ends, with the reason left
    // in `result` or `answer`.
    bool Token(std::size_t& position, std::size_t next, WalkResult& result);
    bool Table(std::size_t& position, std::size_t next, WalkResult& result);
    bool EndOfText(std::size_t& position);

    Layout& l_;
    Walk walk_;
    // kNoPosition means no stop.
    std::size_t stop_;
    // -1 until a line has been output, which gives a table at the start of the walk no gap.
    int32_t lastOutput_ = -1;  // height of the line last output in this walk
    int lastTitles_ = 0;
    // A table head calls for at most one look-ahead in a walk.
    bool headChecked_ = false;
};

// The text ended: an include level ends with its text even without its root end tag.
bool Walker::EndOfText(std::size_t& position) {
    // Only the main walk opens includes, so only it may climb out of one; the other walks end with
    // the text they started in.
    if (walk_ != Walk::kMain || l_.level == 0) {
        position = kNoPosition;
        return false;
    }
    const TagFormat* include = l_.levels[l_.level].include;
    CloseIncludeLevel(l_);
    position = l_.levels[l_.level].position;
    // Searched from the innermost element outward. The entry is copied before Remove takes it off
    // the stack, because ClosingEvent needs its flags.
    for (int i = l_.scan.stack.depth - 1; i >= 0; --i) {
        if (l_.scan.stack.entries[i].format != include) continue;
        const tagformat::FormatStackEntry closed = l_.scan.stack.entries[i];
        l_.scan.stack.Remove(include);
        ClosingEvent(l_, include, closed);
        break;
    }
    return true;
}

bool Walker::Table(std::size_t& position, std::size_t next, WalkResult& result) {
    const bool flushed = !l_.pending.empty();
    if (flushed) lastOutput_ = OutputLine(l_, walk_ != Walk::kLookAhead);
    // A line flushed just now ends right above the table, so no gap is added. Otherwise the gap is
    // the last line's height: 12 stays 12, and 52 becomes 40.
    const int32_t gap = flushed || lastOutput_ < 0 ? 0 : std::clamp(lastOutput_, 0, kMaxTableGap);
    const int code = PrintTable(l_, position, gap, walk_);
    const std::size_t tableEnd = CurrentText(l_).find("</TAB>", next);
    if (code > 1) {
        // The walk goes on at the "</TAB>" tag, not after it, so that the closing event of the
        // table still runs. Without an end tag it goes on after the opening tag.
        l_.y = code;
        position = tableEnd == std::string::npos ? next : tableEnd;
        if (walk_ == Walk::kLookAhead && TitlesClosed(l_)) return answer = 1, false;
        return true;
    }
    if (walk_ == Walk::kLookAhead) {
        // In a look-ahead, a table left for the next page counts as fitting only if the titles
        // before it have closed; an error counts as not fitting.
        answer = code == 0 && TitlesClosed(l_) ? 1 : 0;
        return false;
    }
    result.pageEnds = true;
    if (code == 0) {
        // The same tag is read again on the next page and opens the element anew, so it is taken
        // off the stack here to keep it from standing there twice.
        l_.scan.stack.Remove(l_.tabFormat);
        return false;  // position stays at the "<TAB" token
    }
    result.code = kPrintGeneral;
    position = tableEnd == std::string::npos ? next : tableEnd;
    return false;
}

// One token may carry both a tag and text. The opening event runs before the text is placed and
// the closing event after it, so the text gets the format of the element it belongs to.
bool Walker::Token(std::size_t& position, std::size_t next, WalkResult& result) {
    TagScanState& scan = l_.scan;
    const TagFormat* format = scan.tag;
    bool flush = scan.lineBreak;
    bool includeOpened = false;
    if (format != nullptr && !scan.closing) {
        OpeningEvent(l_);
        if ((format->kindFlags & tagformat::kKindInclude) != 0 && walk_ == Walk::kMain)
            includeOpened = OpenIncludeFile(l_, format, scan.tagText, next);
        if (format == l_.tabFormat && (!scan.token.empty() || !l_.pending.empty())) {
            if (scan.gridPage > 0) scan.token.clear();
        }
    }
    if (!scan.token.empty() && !PlaceText(l_, walk_)) {
        // The part of the line already placed is dropped, so that a later flush does not draw it.
        l_.pending.clear();
        result.code = kPrintNoFonts;
        return false;
    }
    if (format != nullptr && scan.closing) {
        ClosingEvent(l_, format, scan.closedEntry);
        if ((format->kindFlags & tagformat::kKindInclude) != 0 && walk_ == Walk::kMain && l_.level > 0 &&
            l_.levels[l_.level].include == format) {
            // From here `next` is an offset in the outer text, which CurrentText gives again after
            // the level is closed.
            CloseIncludeLevel(l_);
            next = l_.levels[l_.level].position;
        }
    }
    // The next token is the first of the included text; the offset after the include tag is
    // already stored in the outer level.
    if (includeOpened) next = 0;
    if (flush) lastOutput_ = OutputLine(l_, walk_ != Walk::kLookAhead);
    if (walk_ == Walk::kLookAhead) {
        // Reaching the bottom before the kept text is complete means it does not fit. Otherwise
        // the first plain, non-blank text after the table head, or after the closed titles when
        // there is no head, settles that it does.
        if (l_.y >= l_.bottom) return answer = 0, false;
        if (format == nullptr && !scan.token.empty() && scan.token[0] != ' ' &&
            ((scan.tableHeadSeen && scan.headEnd != kNoPosition) || (!scan.tableHeadSeen && TitlesClosed(l_))))
            return answer = 1, false;
    }
    // Table gets the position of the tag itself, so that the page can end in front of it.
    if (format == l_.tabFormat && format != nullptr && !scan.closing && walk_ != Walk::kHead && !includeOpened)
        return Table(position, next, result);
    // Moved on before the look-ahead, which starts behind this token. If the page ends here, the
    // token is already done.
    position = next;
    if (walk_ == Walk::kMain) {
        // kFmtNoOrphanControl turns off only the look-ahead for titles; a `need` from the scan and
        // a table head are still checked.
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
        // The look-ahead passes no bookmark outputs, so the scanner cannot record a bookmark that
        // the main walk will meet again.
        const std::size_t next = NextTagToken(CurrentText(l_), position, l_.scan, Options(l_, walk_),
                                              walk_ == Walk::kLookAhead ? nullptr : &l_.bookmarks);
        if (next == kNoPosition) {
            // True means that an include has ended and `position` now lies in the outer text,
            // where the loop goes on.
            if (EndOfText(position)) continue;
            if (walk_ == Walk::kLookAhead) answer = 1;
            return result;
        }
        const bool go = Token(position, next, result);
        if (!go) return result;
        // Tested after the token, so a token that reaches past the stop is still laid out whole.
        if (stop_ != kNoPosition && position >= stop_) return result;
    }
}

// What the keep-together look-ahead keeps and puts back.
struct SavedLayout {
    // A field added here must also go into Keep and PutBack. Include levels are left out because a
    // look-ahead neither opens nor closes them, and lastLineHeight because OutputLine sets it only
    // when drawing.
    win::LOGFONTA composed;
    win::HFONT composedFont;
    win::HFONT runFont;
    TagScanState scan;
    int32_t columnLeft, columnRight, columnTop, bottom, x, y;
    tagformat::TextLine pending;
    int justify;
    win::COLORREF colour;
    int32_t shift;
    bool fontChanged, newElement;
    qmprep::OutlineNumberState numbering, saved;
};

SavedLayout Keep(Layout& l) {
    // The values are matched to the fields by order alone.
    return SavedLayout{l.composed,  l.composedFont, l.runFont,     l.scan,       l.columnLeft, l.columnRight,
                       l.columnTop, l.bottom,       l.x,           l.y,          l.pending,    l.justify,
                       l.colour,    l.shift,        l.fontChanged, l.newElement, l.numbering,  l.savedNumbering};
}

void PutBack(Layout& l, SavedLayout& kept) {
    // Only the look-ahead's own font is deleted. The base font is selected first, as GDI does not
    // delete a font that is selected in a device context.
    if (l.composedFont != kept.composedFont && l.composedFont != 0) {
        l.cache.Select(l.baseFont);
        win::DeleteObject(l.composedFont);
    }
    l.composed = kept.composed;
    l.composedFont = kept.composedFont;
    l.runFont = kept.runFont;
    // `kept` is moved from here and for the pending line, so it can be put back only once.
    l.scan = std::move(kept.scan);
    // The scan state holds pointers to the numbering states; they must point at the layout's own,
    // whose values are restored below.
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
    // ComposeFont deletes the current composed font when an element changes it. A font made for
    // the look-ahead keeps the handle held in `kept` alive for the main walk.
    l.composedFont = win::CreateFontIndirect(&l.composed);
    l.runFont = l.composedFont;
    // PlacePiece changes both of these in a look-ahead too, and SavedLayout does not hold them.
    const BookmarkOutputs bookmarks = l.bookmarks;
    const bool ready = l.bookmarkReady;
    Walker walker(l, Walk::kLookAhead, kNoPosition);
    walker.Run(position);
    l.pending.clear();
    PutBack(l, kept);
    l.bookmarks = bookmarks;
    l.bookmarkReady = ready;
    // Must come after PutBack, which restores the old counts. From zero, the main walk counts only
    // the titles and heads it meets from here on.
    l.scan.tableHeadSeen = false;
    l.scan.titlesOpened = l.scan.titlesClosed = 0;
    return walker.answer == 1;
}

}  // namespace

// A new Walker for each call, so the last line height and the look-ahead marks do not carry over
// from one page to the next.
WalkResult LayoutPageText(Layout& l, Walk walk, std::size_t& position, std::size_t stop) {
    Walker walker(l, walk, stop);
    return walker.Run(position);
}

// Lays the table head out again at the top of a page while its table lasts.
void RepeatTableHead(Layout& l) {
    const TagScanState& scan = l.scan;
    if (!scan.tableOpen || scan.headStart == kNoPosition || scan.headEnd == kNoPosition) return;
    const std::size_t kept = l.levels[l.level].position;
    // The level's position must already hold the place where the page goes on. If the head ends
    // after it, the head has not been passed yet and the walk will reach it anyway.
    if (kept == kNoPosition || scan.headEnd > kept) return;
    // Tags in the head can change these, so they are put back afterwards. l.y is not, because the
    // text goes on below the repeated head.
    const int32_t left = l.columnLeft, right = l.columnRight, bottom = l.bottom;
    const int justify = l.justify;
    // The unfinished line is set aside; otherwise the head's text would be added to it.
    tagformat::TextLine pending = std::move(l.pending);
    l.pending.clear();
    std::size_t position = scan.headStart;
    Walker walker(l, Walk::kHead, scan.headEnd);
    walker.Run(position);
    // Puts out the head's last line before the line set aside returns.
    if (!l.pending.empty() || l.scan.lineBreak) OutputLine(l, true);
    l.levels[l.level].position = kept;
    l.columnLeft = left;
    l.columnRight = right;
    l.bottom = bottom;
    l.justify = justify;
    l.pending = std::move(pending);
    l.x = l.columnLeft;
}

}  // namespace qmprint::layout
