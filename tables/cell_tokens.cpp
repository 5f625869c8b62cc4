/*
 * Splits a table cell's tagged text into tokens. NextCellToken looks at the character at a
 * position and hands words to ReadWord and known tags to ReadTag, which also keeps the format
 * stack. The caller passes each returned position back in, with the same state, until npos comes.
 * The stack and the overflow list live on between calls, while the token and its flags describe
 * the last call alone. Tags are known by the table that UseFormats sets.
 */
#include "tables/cell_tokens.h"

#include <algorithm>

namespace tables {
namespace {

constexpr std::size_t kMaxToken = 200;
constexpr std::size_t kMaxTag = 210;
constexpr char kTab = 0x13;
constexpr char kBreak = 0x14;
// The cast gives the constant the same sign as the characters of the text, so comparing the two
// works where char is signed.
constexpr char kNoBreakSpace = static_cast<char>(0xA0);

// The name of a tag text: cut at the first blank, "/" and ">", a leading "/" skipped.
std::string_view TagName(std::string_view tag) {
    if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
    // "/B" gives "B", "BRK/" gives "BRK" and a tag without any of these characters is its own
    // name, since substr takes npos as the rest.
    return tag.substr(0, tag.find_first_of(" />"));
}

// The position after the end tag closing the element whose start tag ends at `from`.
std::size_t SkipElement(std::string_view text, std::size_t from, std::string_view name) {
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    // The start tag is already behind `from`, so one end tag is owed. For name X and
    // "a<X>b</X>c</X>d" from 0, the inner start tag raises the depth to 2, the two end tags bring
    // it to 0, and the result is 14, the place of "d".
    int depth = 1;
    std::size_t at = from;
    while (depth > 0) {
        const std::size_t end = text.find(close, at);
        // An element that is not closed swallows the rest of the text.
        if (end == std::string_view::npos) return text.size();
        std::size_t start = text.find(open, at);
        while (start != std::string_view::npos && start < end) {
            // The name must end here, or "<TAB" would also count "<TABLE". A tag such as "<X/>"
            // fails the test too and so adds no depth.
            const char after = start + open.size() < text.size() ? text[start + open.size()] : '\0';
            if (after == '>' || after == ' ') break;
            start = text.find(open, start + 1);
        }
        if (start != std::string_view::npos && start < end) {
            ++depth;
            at = start + open.size();
        } else {
            --depth;
            at = end + close.size();
        }
    }
    return at;
}

// Whether one of the OPT values of a TAI tag is among the options in force.
bool MatchesOptionList(std::string_view tag, std::string_view options) {
    // The first quoted string of the tag is taken as the list, whatever attribute it belongs to.
    const std::size_t open = tag.find('"');
    if (open == std::string_view::npos) return false;
    const std::size_t close = tag.find('"', open + 1);
    std::string_view values =
        tag.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    // Items are compared whole and without trimming: "A" is not found in "AB,C".
    const auto listed = [&](std::string_view value) {
        std::size_t start = 0;
        while (start <= options.size()) {
            std::size_t end = options.find(',', start);
            if (end == std::string_view::npos) end = options.size();
            if (options.substr(start, end - start) == value) return true;
            start = end + 1;
        }
        return false;
    };
    std::size_t start = 0;
    while (start <= values.size()) {
        std::size_t end = values.find(',', start);
        if (end == std::string_view::npos) end = values.size();
        // Empty items are passed over, so an empty list matches nothing.
        if (end > start && listed(values.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

// The null test matters because `srf` and `rid` may themselves be null.
bool InsideReference(const CellTokenState& state) {
    for (int i = 0; i < state.stack.depth; ++i) {
        const tagformat::TagFormat* f = state.stack.entries[i].format;
        if (f != nullptr && (f == state.srf || f == state.rid)) return true;
    }
    return false;
}

// Takes at least one character whatever it is, so the reader moves on even from a "<" that begins
// no known tag. Inside a reference blanks do not end the word. The position returned counts raw
// text, while the token is decoded and may differ in length.
std::size_t ReadWord(std::string_view text, std::size_t at, CellTokenState& state, std::size_t cutAt) {
    const bool reference = InsideReference(state);
    const auto breaks = [&](char c) {
        return c == '<' || c == kTab || c == kBreak || c == '\r' || c == '\n' ||
               (!reference && (c == ' ' || c == kNoBreakSpace));
    };
    std::size_t end = at;
    while (end < text.size() && end - at < kMaxToken && (end == at || !breaks(text[end]))) ++end;
    while (end < text.size() && end - at < kMaxToken && (text[end] == ' ' || text[end] == kNoBreakSpace)) ++end;
    // The cut comes after the trailing blanks are gathered, so it can fall in them as well as in
    // the word.
    if (cutAt > at && cutAt < end) end = cutAt;
    state.token = tagformat::DecodeEntities(std::string(text.substr(at, end - at)));
    return end;
}

// A known start or end tag at `at`, its text `tag` ending at `after`.
std::size_t ReadTag(std::string_view text, std::size_t after, std::string_view tag, const tagformat::TagFormat* format,
                    CellTokenState& state, bool showTags, std::string_view options) {
    const bool end = tag[0] == '/';
    state.tagText = std::string(tag);
    if (!end) {
        // With no options in force nothing is filtered.
        const bool tailoringHidden =
            (format->kindFlags & tagformat::kKindTailoring) && !options.empty() && !MatchesOptionList(tag, options);
        // The whole element is passed over, its end tag included, so nothing is pushed and no end
        // tag is left to be matched.
        if ((format->formatFlags & tagformat::kFormatHidden) || tailoringHidden)
            return SkipElement(text, after, TagName(tag));
        // An empty element has no end tag to take it off again, so it must not be pushed.
        if (!(format->kindFlags & tagformat::kKindEmpty)) {
            if (state.stack.Push(tag, format)) {
                const tagformat::FormatStackEntry& entry = state.stack.entries[state.stack.depth - 1];
                if (tagformat::ChangesFormat(*format, entry.flags, true)) state.changed = format;
            } else {
                state.overflow.push_back(format);
            }
        }
    } else {
        // The overflow list holds the innermost elements, so it is searched before the stack. If
        // the same format is open in both, the first end tag drops the overflowed one and the
        // second pops the stack.
        const auto over = std::find(state.overflow.rbegin(), state.overflow.rend(), format);
        if (over != state.overflow.rend()) {
            // A reverse iterator's base lies one past its element, hence the step before the
            // conversion.
            state.overflow.erase(std::next(over).base());
        } else if (state.stack.Remove(format) && tagformat::ChangesFormat(*format, 0, true)) {
            state.changed = format;
            state.closing = true;
        }
    }
    if (showTags) {
        std::string shown = "<" + std::string(tag) + ">";
        // The tag TAI OPT="A" reads as <TAI OPT=A>.
        shown.erase(std::remove(shown.begin(), shown.end(), '"'), shown.end());
        state.token = tagformat::DecodeEntities(std::move(shown));
    } else if (!end && (format->kindFlags & tagformat::kKindEntity)) {
        state.token = format->entityText;
    }
    return after;
}

}  // namespace

// The state keeps pointers into the table, so the table must outlive its use here. InsideReference
// compares formats by address, which works because the stack's formats come from this same table.
void CellTokenState::UseFormats(const tagformat::TagFormat* table, int tableCount) {
    formats = table;
    count = tableCount;
    srf = tagformat::FindTagFormat("SRF", table, tableCount);
    rid = tagformat::FindTagFormat("RID", table, tableCount);
}

// An empty token does not mean the end: a carriage return, a line break or a tag may give one.
// Only npos ends the text.
std::size_t NextCellToken(std::string_view text, std::size_t at, CellTokenState& state, bool showTags,
                          std::string_view options, std::size_t cutAt) {
    state.token.clear();
    state.lineBreak = false;
    state.changed = nullptr;
    state.closing = false;
    // A single line feed before a token is dropped, so "\r\n" yields one empty token for the "\r"
    // and nothing for the "\n".
    if (at < text.size() && text[at] == '\n') ++at;
    // A NUL ends the text even when more characters follow it.
    if (at >= text.size() || text[at] == '\0') return std::string_view::npos;
    const char c = text[at];
    if (c == kTab) {
        state.token = tagformat::TabText();
        return at + 1;
    }
    if (c == '\r') return at + 1;
    if (c == kBreak) {
        state.lineBreak = true;
        return at + 1;
    }
    if (c == ' ') {
        std::size_t end = at;
        while (end < text.size() && text[end] == ' ' && end - at < kMaxToken) ++end;
        if (cutAt > at && cutAt < end) end = cutAt;
        state.token = std::string(end - at, ' ');
        return end;
    }
    if (c == '<') {
        // A tag needs 1 to kMaxTag characters before its ">" and no other "<" among them. In
        // "<a<b>" the first "<" therefore reads as the word "<a", and "<b>" is tried as a tag
        // next.
        const std::size_t close = text.find('>', at);
        const std::size_t nextOpen = text.find('<', at + 1);
        if (close != std::string_view::npos && close - at - 1 <= kMaxTag && close > at + 1 &&
            (nextOpen == std::string_view::npos || nextOpen > close)) {
            const std::string_view tag = text.substr(at + 1, close - at - 1);
            // A line break is one whether or not the table knows BRK.
            if (tag == "BRK/") {
                state.lineBreak = true;
                return close + 1;
            }
            if (const tagformat::TagFormat* format = tagformat::FindTagFormat(tag, state.formats, state.count))
                return ReadTag(text, close + 1, tag, format, state, showTags, options);
        }
    }
    return ReadWord(text, at, state, cutAt);
}

}  // namespace tables
