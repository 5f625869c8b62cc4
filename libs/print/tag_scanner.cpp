/*
 * Reads tagged text one token at a time: a call to NextTagToken clears the last token, fills the
 * state with the next and returns the position to read from after it. Words, blanks, tabs and line
 * breaks are handled directly, while other "<" characters go to Tag, which looks up the format,
 * skips hidden elements and passes the rest to StartTag or EndTag. These keep the stack of open
 * elements, the table head positions and the title counts in step with the text. The same state
 * must be passed from call to call, because open elements and saved numbering carry over.
 */
#include "libs/print/tag_scanner.h"

#include <cstring>

namespace qmprint {

namespace {

using tagformat::TagFormat;

constexpr char kTab = 19;
constexpr char kLineBreak = 20;
constexpr char kNoBreakSpace = static_cast<char>(0xA0);
constexpr std::string_view kBreakTag = "<BRK/>";

// A kind made of several bits matches when one of them is set; a null format matches nothing.
bool IsKind(const TagFormat* format, uint32_t kind) { return format != nullptr && (format->kindFlags & kind) != 0; }

bool IsPartOrSubpart(const TagFormat* format) { return IsKind(format, tagformat::kKindPart | tagformat::kKindSubpart); }

bool IsTitle(const TagFormat* format) { return IsKind(format, tagformat::kKindTitle | tagformat::kKindOrganisation); }

// Formats are compared by address, so the one asked for must come from the same table as those on
// the stack.
bool IsOpen(const TagScanState& state, const TagFormat* format) {
    if (format == nullptr) return false;
    for (int i = 0; i < state.stack.depth; ++i)
        if (state.stack.entries[i].format == format) return true;
    return false;
}

bool IsWordEnd(char c, bool blanksJoin) {
    switch (c) {
        case '<':
        case kTab:
        case kLineBreak:
        case '\r':
        case '\n':
        case '\0':
            return true;
        case ' ':
        case kNoBreakSpace:
            return !blanksJoin;
        default:
            return false;
    }
}

// A word from the position to its delimiter, with the blanks after it, at most 200
// characters; a longer word gives its first 200 and the next call the rest.
std::size_t ExtractWord(const std::string& text, std::size_t position, TagScanState& state) {
    // Inside an SRF or RID element blanks do not end a word, so its text stays together up to the
    // next tag or break.
    const bool blanksJoin = IsOpen(state, state.srf) || IsOpen(state, state.rid);
    std::size_t end = position + 1;  // a "<" that starts no tag belongs to the word
    while (end < text.size() && !IsWordEnd(text[end], blanksJoin)) ++end;
    while (end < text.size() && (text[end] == ' ' || text[end] == kNoBreakSpace)) ++end;
    // The limit counts characters of the source text, before entities are decoded; the returned
    // position is in source characters too. For "to  be" the token is "to  " and the position
    // moves by 4.
    end = std::min(end, position + kMaxTokenText);
    state.token = tagformat::DecodeEntities(text.substr(position, end - position));
    return end;
}

std::size_t BlankRun(const std::string& text, std::size_t position, TagScanState& state) {
    std::size_t end = position;
    while (end < text.size() && text[end] == ' ' && end - position < kMaxTokenText) ++end;
    state.token.assign(end - position, ' ');
    return end;
}

// Quotation marks are dropped, so SEC ID="A" is shown as <SEC ID=A>.
std::string ShownTag(const std::string& tagText) {
    std::string shown = "<";
    for (char c : tagText)
        if (c != '"') shown += c;
    return tagformat::DecodeEntities(shown + ">");
}

// The numbering state saved at the first part inside deleted text comes back at the next
// part outside it.
void RestoreNumbering(TagScanState& state) {
    if (!state.numberingOn || !state.savedFlag) return;
    qmprep::CopyOutlineState(state.numbering, state.saved);
    // Clearing the flag makes one save come back once only; the next deleted text can then save
    // anew.
    state.savedFlag = false;
}

void OpeningOutsideDeleted(TagScanState& state, const TagFormat* format, BookmarkOutputs* bookmarks) {
    if (IsKind(format, tagformat::kKindSectionTitle) && bookmarks != nullptr) {
        bookmarks->title = true;
        bookmarks->start = true;
    }
    if (!IsPartOrSubpart(format)) return;
    // The count starts at -1, so the outermost part brings it to 0.
    ++state.nesting;
    if (bookmarks != nullptr) {
        bookmarks->start = true;
        if (IsKind(format, tagformat::kKindPart)) bookmarks->part = true;
    }
    RestoreNumbering(state);
}

void OpeningInsideDeleted(TagScanState& state, const TagFormat* format) {
    // Only the first part inside the deleted text saves the numbering; a later one would overwrite
    // the good state with one already advanced by deleted parts.
    if (!IsPartOrSubpart(format) || !state.numberingOn || state.savedFlag) return;
    qmprep::CopyOutlineState(state.saved, state.numbering);
    state.savedFlag = true;
}

void ReportEvent(TagScanState& state, const TagFormat* format, uint32_t entryFlags, bool closing,
                 const std::string& tagText, const ScanOptions& options) {
    // When the tag changes no format, state.tag stays null as NextTagToken left it, and the caller
    // sees no event.
    if (!tagformat::ChangesFormat(*format, entryFlags, options.colours)) return;
    state.tag = format;
    state.closing = closing;
    state.tagText = tagText;
}

void EndTag(std::string& text, std::size_t after, TagScanState& state, const TagFormat* format,
            const std::string& tagText, const ScanOptions& options) {
    // The cut falls at the position this call returns, so the next call finds the end of the text.
    if (options.cutAtSectionEnd && tagText == "/SEC") text.resize(after);
    if (IsPartOrSubpart(format) && !IsInsideDeleted(state)) {
        // The count never drops below its starting value of -1, even when end tags outnumber start
        // tags.
        if (state.nesting != -1) --state.nesting;
        RestoreNumbering(state);
    }
    if (IsKind(format, tagformat::kKindTable)) {
        state.headStart = state.headEnd = kNoPosition;
        state.tableOpen = state.tableHeadSeen = false;
    }
    // An end tag counts only once a title has been opened since the counts were last set to zero.
    if (IsTitle(format) && state.titlesOpened > 0) ++state.titlesClosed;
    // An element that found no room on the stack is closed here. Without this, its end tag would
    // take an outer element of the same format off the stack.
    if (!state.overflow.empty() && state.overflow.back() == format) {
        state.overflow.pop_back();
    } else {
        // The innermost matching entry is copied before Remove takes it away, because its flags
        // are still needed for the event.
        state.closedEntry = {};
        for (int i = state.stack.depth - 1; i >= 0; --i)
            if (state.stack.entries[i].format == format) {
                state.closedEntry = state.stack.entries[i];
                break;
            }
        if (state.stack.Remove(format)) ReportEvent(state, format, state.closedEntry.flags, true, tagText, options);
    }
    if (IsKind(format, tagformat::kKindTableHead)) state.headEnd = after;
}

void StartTag(const std::string& text, std::size_t position, std::size_t after, TagScanState& state,
              const TagFormat* format, const std::string& tagText, const ScanOptions& options) {
    if (IsKind(format, tagformat::kKindTable)) {
        state.tableOpen = true;
        state.tableHeadSeen = false;
        // A new table must not inherit the head positions of the one before.
        state.headStart = state.headEnd = kNoPosition;
    }
    if (IsKind(format, tagformat::kKindTableHead)) {
        state.headStart = after;
        state.tableHeadSeen = true;
    }
    if (IsTitle(format)) ++state.titlesOpened;
    // The numbering switch is recognised by comparing the source text from "<" on, so the tag has
    // to be written exactly like the constant.
    if (IsKind(format, tagformat::kKindMeta) &&
        text.compare(position, std::strlen(qmprep::kAutoNumberTrue), qmprep::kAutoNumberTrue) == 0) {
        state.numberingOn = true;
        if (state.numbering != nullptr) state.numbering->enabled = 1;
    }
    // An empty element has no end tag, so it must not go on the stack. The two flags set here stay
    // set until the caller clears them.
    if (IsKind(format, tagformat::kKindEmpty)) {
        if (IsKind(format, tagformat::kKindNeed)) state.need = true;
        if (IsKind(format, tagformat::kKindPageBreak)) state.pageBreak = true;
        return;
    }
    // Push refuses an element when the stack is full; the overflow list remembers it so that
    // EndTag can pair its end tag.
    if (!state.stack.Push(tagText, format)) {
        state.overflow.push_back(format);
        return;
    }
    ReportEvent(state, format, state.stack.entries[state.stack.depth - 1].flags, false, tagText, options);
}

// The text between "<" and the next ">" when it is at most 209 characters and holds no
// second "<"; else kNoPosition.
std::size_t TagEnd(const std::string& text, std::size_t position) {
    // The difference is the number of characters between "<" and i, so a ">" after exactly 209
    // characters still counts.
    for (std::size_t i = position + 1; i < text.size() && i - position - 1 <= kMaxTagText; ++i) {
        if (text[i] == '>') return i;
        if (text[i] == '<' || text[i] == '\0') return kNoPosition;
    }
    return kNoPosition;
}

std::size_t Tag(std::string& text, std::size_t position, TagScanState& state, const ScanOptions& options,
                BookmarkOutputs* bookmarks) {
    const std::size_t close = TagEnd(text, position);
    if (close == kNoPosition) return ExtractWord(text, position, state);
    const std::string tagText = text.substr(position + 1, close - position - 1);
    const TagFormat* format = tagformat::FindTagFormat(tagText, state.formats, state.count);
    // An unknown tag is read as ordinary text, starting with its "<".
    if (format == nullptr) return ExtractWord(text, position, state);
    const std::size_t after = close + 1;
    const bool closing = tagText[0] == '/';
    // The skip comes before any change to the state, so nothing inside a hidden element is counted
    // or stacked. Without a matching end tag the element is treated like a visible one.
    if (!closing && (format->formatFlags & tagformat::kFormatHidden) != 0) {
        const std::size_t skipped = SkipElement(text, after, format->name);
        if (skipped != kNoPosition) return skipped;
    }
    if (!closing) {
        // This must run before StartTag pushes the element, so that only the elements around it
        // decide whether it lies in deleted text.
        if (IsInsideDeleted(state)) OpeningInsideDeleted(state, format);
        else OpeningOutsideDeleted(state, format, options.measureOnly ? nullptr : bookmarks);
    }
    // Shown tags take the place of an entity's text. The token can be filled in the same call that
    // reports a tag event.
    if (options.showTags) state.token = ShownTag(tagText);
    else if (IsKind(format, tagformat::kKindEntity)) state.token = format->entityText;
    if (closing) EndTag(text, after, state, format, tagText, options);
    else StartTag(text, position, after, state, format, tagText, options);
    return after;
}

}  // namespace

// The record keeps the table's pointer and looks the four formats up in the same table, which
// IsOpen's comparison by address relies on.
void TagScanState::UseFormats(const tagformat::TagFormatTable& table) {
    formats = table.formats;
    count = table.count;
    add = tagformat::FindTagFormat("ADD", table);
    del = tagformat::FindTagFormat("DEL", table);
    srf = tagformat::FindTagFormat("SRF", table);
    rid = tagformat::FindTagFormat("RID", table);
}

bool IsInsideDeleted(const TagScanState& state) { return state.stack.HasKind(tagformat::kKindDeleted); }

// Nested elements are counted in depth. For the name P, the text "a<P>b</P>c</P>d" raises it to 1,
// the first end tag lowers it to 0, and the second ends the search at 14, the "d".
std::size_t SkipElement(const std::string& text, std::size_t from, const std::string& name) {
    const std::string open = "<" + name;
    const std::string close = "</" + name + ">";
    int depth = 0;
    for (std::size_t p = from; p < text.size();) {
        const std::size_t end = text.find(close, p);
        if (end == std::string::npos) return kNoPosition;
        std::size_t start = text.find(open, p);
        while (start != std::string::npos && start < end) {
            const char next = start + open.size() < text.size() ? text[start + open.size()] : '\0';
            // The character after the name must end it, so "<TABLE" is not taken for a nested TAB.
            if (next == ' ' || next == '>' || next == '/') break;
            start = text.find(open, start + 1);
        }
        if (start != std::string::npos && start < end) {
            ++depth;
            p = start + open.size();
            continue;
        }
        if (depth == 0) return end + close.size();
        --depth;
        p = end + close.size();
    }
    return kNoPosition;
}

std::size_t NextTagToken(std::string& text, std::size_t position, TagScanState& state, const ScanOptions& options,
                         BookmarkOutputs* bookmarks) {
    // Only these three are cleared: closing and tagText keep the values of the last event, so read
    // them only when tag is set.
    state.token.clear();
    state.tag = nullptr;
    state.lineBreak = false;
    // One newline before a token is dropped without giving a token of its own.
    if (position < text.size() && text[position] == '\n') ++position;
    if (position >= text.size() || text[position] == '\0') return kNoPosition;
    switch (text[position]) {
        // A carriage return gives an empty token, so an empty token does not mean the end of the
        // text; kNoPosition does.
        case '\r':
            return position + 1;
        case kTab:
            state.token = tagformat::TabText();
            return position + 1;
        case kLineBreak:
            state.lineBreak = true;
            return position + 1;
        case ' ':
            return BlankRun(text, position, state);
        case '<':
            // The break tag is caught before the format lookup, so it needs no format and never
            // reaches the stack.
            if (text.compare(position, kBreakTag.size(), kBreakTag) == 0) {
                state.lineBreak = true;
                return position + kBreakTag.size();
            }
            return Tag(text, position, state, options, bookmarks);
        default:
            return ExtractWord(text, position, state);
    }
}

}  // namespace qmprint
