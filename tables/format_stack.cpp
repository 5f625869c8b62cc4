/*
 * Keeps the stack of open format elements and works out from it the font, justification and text
 * colour to draw with. An entry pairs a format from the table with the flags and indent that its
 * own start tag gave, which InitStackEntry reads from the tag's text. The functions that compose a
 * result mostly walk from the innermost entry outwards and stop at the first that decides. Formats
 * are held by pointer, so the table must outlive the stack.
 */
#include <cstdlib>
#include <cstring>
#include <optional>

#include "tables/tag_format.h"

namespace tables {
namespace {

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

bool OwnFont(const FormatStackEntry& entry) {
    return entry.format != nullptr && (entry.format->formatFlags & kFormatOwnFont) != 0;
}

// Any weight but 400 counts as bold, 0 and 300 included.
uint32_t StylesOf(const win::LOGFONTA& lf) {
    uint32_t styles = 0;
    if (lf.lfWeight != 400) styles |= kStyleBold;
    if (lf.lfItalic) styles |= kStyleItalic;
    if (lf.lfUnderline) styles |= kStyleUnderline;
    // ComposeLogFont turns this bit back into lfStrikeOut. No STYLE= word sets it, so strikeout
    // comes from a format's font.
    if (lf.lfStrikeOut) styles |= 0x8;
    return styles;
}

}  // namespace

// A full stack is left unchanged, and the caller has to remember that the element's end tag pops
// nothing.
bool FormatStack::Push(std::string_view tagText, const TagFormat* format) {
    if (depth >= kMaxStackDepth) return false;
    InitStackEntry(entries[depth++], tagText, format);
    return true;
}

// Takes out the innermost entry of the format and closes the gap, so tags may overlap: removing A
// from A, B, C leaves B, C.
bool FormatStack::Remove(const TagFormat* format) {
    for (int i = depth - 1; i >= 0; --i) {
        if (entries[i].format != format) continue;
        for (int j = i; j + 1 < depth; ++j) entries[j] = entries[j + 1];
        --depth;
        return true;
    }
    return false;
}

bool FormatStack::HasKind(uint32_t kindBits) const {
    for (int i = 0; i < depth; ++i)
        if (entries[i].format != nullptr && (entries[i].format->kindFlags & kindBits)) return true;
    return false;
}

void InitStackEntry(FormatStackEntry& entry, std::string_view tagText, const TagFormat* format) {
    entry = FormatStackEntry{format, 0, 0};
    // Attributes follow a blank, so a bare tag name keeps zero flags.
    if (!Contains(tagText, " ")) return;
    if (const std::size_t at = tagText.find("INDENT="); at != std::string_view::npos) {
        // The copy gives atof the terminating NUL that a string_view lacks. INDENT="-1.5" skips
        // the quote and reads -1.5; the margin flag is set even when no number is found.
        const std::string rest(tagText.substr(at + 7));
        const std::size_t number = rest.find_first_of("+-0123456789");
        if (number != std::string::npos) entry.indent = float(std::atof(rest.c_str() + number));
        entry.flags |= kFormatMargins;
    }
    // The style words are looked for in the whole tag, in capitals, not just in the value of
    // STYLE.
    if (Contains(tagText, "STYLE=")) {
        entry.flags |= kFormatOwnFont;
        if (Contains(tagText, "BOLD")) entry.flags |= kStyleBold;
        if (Contains(tagText, "ITALIC")) entry.flags |= kStyleItalic;
        if (Contains(tagText, "UNDERLINE")) entry.flags |= kStyleUnderline;
    }
    if (const std::size_t at = tagText.find("JUSTIFY="); at != std::string_view::npos) {
        const std::string_view value = tagText.substr(at + 8);
        // A value with neither word leaves the bits clear, and CurrentJustification then goes on
        // to the format and the outer entries.
        entry.flags &= ~uint32_t(kFormatJustify);
        if (Contains(value, "RIGHT")) entry.flags |= kFormatRight;
        else if (Contains(value, "CENTER")) entry.flags |= kFormatCentred;
    }
}

bool ChangesFormat(const TagFormat& format, uint32_t entryFlags, bool coloursOn) {
    constexpr uint32_t kFormatBits = kFormatOwnFont | kFormatMargins | kFormatCentred | kFormatRight;
    constexpr uint32_t kKindBits = kKindInclude | kKindGrid | kKindLinkLike | kKindPart | kKindSubpart;
    // The style bits need no place here, since InitStackEntry sets them together with
    // kFormatOwnFont.
    constexpr uint32_t kElementBits = kFormatOwnFont | kFormatMargins | kFormatJustify;
    return (format.formatFlags & kFormatBits) || (format.kindFlags & kKindBits) ||
           ((format.kindFlags & kKindColours) && coloursOn) || (entryFlags & kElementBits);
}

// Face, height and styles are settled in separate passes, because an element may set one and
// inherit another. Where no entry decides the face or the height, that of `previous` stays.
win::LOGFONTA ComposeLogFont(const FormatStack& stack, const win::LOGFONTA& previous, int percentage) {
    win::LOGFONTA lf = previous;
    for (int i = stack.depth - 1; i >= 0; --i) {
        const FormatStackEntry& e = stack.entries[i];
        if (OwnFont(e) && !(e.format->formatFlags & kFormatFaceInherited)) {
            lf = e.format->font;
            break;
        }
    }
    // With an outer font of height -12 and an inner one of -16 that inherits its face, the face is
    // the outer one's and the height -16.
    for (int i = stack.depth - 1; i >= 0; --i) {
        const FormatStackEntry& e = stack.entries[i];
        if (OwnFont(e) && !(e.format->formatFlags & kFormatSizeInherited)) {
            lf.lfHeight = e.format->font.lfHeight;
            break;
        }
    }
    // The conversion cuts towards zero: -11 at 150 percent is -16.5 and becomes -16.
    if (percentage > 0 && percentage != 100) lf.lfHeight = win::LONG(lf.lfHeight * percentage * 0.01);
    // Styles add up outwards until an element without kFormatInherit, which is still counted.
    uint32_t styles = 0;
    for (int i = stack.depth - 1; i >= 0; --i) {
        const FormatStackEntry& e = stack.entries[i];
        if (!OwnFont(e)) continue;
        styles |= StylesOf(e.format->font);
        if (!(e.format->formatFlags & kFormatInherit)) break;
    }
    // This pass covers the whole stack, so STYLE= attributes and persisting formats count even
    // beyond the element that stopped the pass above.
    for (int i = 0; i < stack.depth; ++i) {
        const FormatStackEntry& e = stack.entries[i];
        if (e.flags & kFormatOwnFont) styles |= e.flags & (kStyleBold | kStyleItalic | kStyleUnderline);
        if (OwnFont(e) && (e.format->formatFlags & kFormatPersist)) styles |= StylesOf(e.format->font);
    }
    // Weight and styles are written afresh, so those of `previous` do not survive.
    lf.lfWeight = (styles & kStyleBold) ? 700 : 400;
    lf.lfItalic = (styles & kStyleItalic) ? 1 : 0;
    lf.lfUnderline = (styles & kStyleUnderline) ? 1 : 0;
    lf.lfStrikeOut = (styles & 0x8) ? 1 : 0;
    return lf;
}

int CurrentJustification(const FormatStack& stack) {
    for (int i = stack.depth - 1; i >= 0; --i) {
        const FormatStackEntry& e = stack.entries[i];
        // An entry's own attribute outranks its format. Both keep the value in bits 14 and 15, so
        // the result is 0 to 3.
        if (e.flags & kFormatJustify) return int((e.flags >> 14) & 3);
        if (e.format != nullptr && (e.format->formatFlags & kFormatJustify))
            return int((e.format->formatFlags >> 14) & 3);
    }
    return 0;
}

RevisionColours TakeRevisionColours(const TagFormatTable& table, RevisionColours defaults) {
    static std::optional<RevisionColours> taken;
    // The first call fixes the colours for the life of the program; the table and defaults of
    // later calls are ignored.
    if (!taken) {
        const TagFormat* add = FindTagFormat("ADD", table);
        const TagFormat* del = FindTagFormat("DEL", table);
        taken = RevisionColours{add ? add->foreground : defaults.added, del ? del->foreground : defaults.deleted};
    }
    return *taken;
}

win::COLORREF CurrentTextColour(const FormatStack& stack, const TagFormat* opened,
                                const RevisionColours& revisions) {
    // A revision anywhere on the stack outranks every other colour, and an addition outranks a
    // deletion. `opened` comes next, before the stack is searched, and 0, which is black, is left
    // when nothing gives a colour.
    if (stack.HasKind(kKindAdded)) return revisions.added;
    if (stack.HasKind(kKindDeleted)) return revisions.deleted;
    if (opened != nullptr && (opened->kindFlags & kKindColours)) return opened->foreground;
    for (int i = stack.depth - 1; i >= 0; --i) {
        const TagFormat* f = stack.entries[i].format;
        if (f != nullptr && (f->kindFlags & kKindColours)) return f->foreground;
    }
    return 0;
}

}  // namespace tables
