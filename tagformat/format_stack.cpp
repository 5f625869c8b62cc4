/*
 * Keeps the open elements as a bounded stack, outermost at index 0, and works out the font,
 * justification and colour of the text inside them. Push lets InitStackEntry turn the tag's
 * attributes into flags and an indent that stand beside the pointer to the tag's shared format.
 * The queries for justification and colour walk from the top down so that inner elements win,
 * while the font is left to ComposeStackFont. Entries only point at their formats, so the format
 * table must outlive the stack.
 */
#include <array>
#include <cstdlib>
#include <optional>
#include <span>

#include "platform/state.h"
#include "tagformat/contains.h"
#include "tagformat/font_compose.h"
#include "tagformat/tag_format.h"

namespace tagformat {
namespace {

bool OwnFont(const FormatStackEntry& entry) {
    return entry.format != nullptr && (entry.format->formatFlags & kFormatOwnFont) != 0;
}

// What an open element gives the stack rule: its tag's font when the tag gives one, the
// styles of that font, and its STYLE attribute.
FontLayer LayerOf(const FormatStackEntry& entry) {
    FontLayer layer;
    // In an entry's own flags this bit means that the tag had a STYLE attribute; in the format's
    // flags it means that the tag defines a font. A layer can therefore carry element styles
    // without a font, and StackStyles still counts them.
    if (entry.flags & kFormatOwnFont) layer.elementStyles = entry.flags & (kStyleBold | kStyleItalic | kStyleUnderline);
    if (!OwnFont(entry)) return layer;
    const uint32_t flags = entry.format->formatFlags;
    layer.font = entry.format->font;
    layer.faceInherited = (flags & kFormatFaceInherited) != 0;
    layer.sizeInherited = (flags & kFormatSizeInherited) != 0;
    layer.persist = (flags & kFormatPersist) != 0;
    layer.inherit = (flags & kFormatInherit) != 0;
    layer.styles = StylesOf(entry.format->font);
    return layer;
}

}  // namespace

// A full stack is left unchanged and false is returned. ComposeLogFont relies on this limit, since
// its layer array has room for exactly kMaxStackDepth entries.
bool FormatStack::Push(std::string_view tagText, const TagFormat* format) {
    if (depth >= kMaxStackDepth) return false;
    InitStackEntry(entries[depth++], tagText, format);
    return true;
}

// Takes out the innermost entry with this format, compared by address, even when it is not on top;
// the entries above move down one place. Removing A from A, B, A, C leaves A, B, C. False means
// there was no such entry and nothing changed.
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
    // Attributes follow a blank, so a tag without one keeps zero flags and indent.
    if (!Contains(tagText, " ")) return;
    if (const std::size_t at = tagText.find("INDENT="); at != std::string_view::npos) {
        const std::string rest(tagText.substr(at + 7));
        // Skips whatever stands before the number, such as a quote: INDENT="-2" gives -2. Without
        // a number the indent stays 0, but the margin flag is still set.
        const std::size_t number = rest.find_first_of("+-0123456789");
        if (number != std::string::npos) entry.indent = float(std::atof(rest.c_str() + number));
        entry.flags |= kFormatMargins;
    }
    if (Contains(tagText, "STYLE=")) {
        entry.flags |= kFormatOwnFont;
        if (Contains(tagText, "BOLD")) entry.flags |= kStyleBold;
        if (Contains(tagText, "ITALIC")) entry.flags |= kStyleItalic;
        if (Contains(tagText, "UNDERLINE")) entry.flags |= kStyleUnderline;
    }
    if (const std::size_t at = tagText.find("JUSTIFY="); at != std::string_view::npos) {
        const std::string_view value = tagText.substr(at + 8);
        entry.flags &= ~uint32_t(kFormatJustify);
        if (Contains(value, "RIGHT")) entry.flags |= kFormatRight;
        else if (Contains(value, "CENTER")) entry.flags |= kFormatCentred;
    }
}

bool ChangesFormat(const TagFormat& format, uint32_t entryFlags, bool coloursOn) {
    constexpr uint32_t kFormatBits = kFormatOwnFont | kFormatMargins | kFormatCentred | kFormatRight;
    constexpr uint32_t kKindBits = kKindInclude | kKindGrid | kKindLinkLike | kKindPart | kKindSubpart;
    constexpr uint32_t kElementBits = kFormatOwnFont | kFormatMargins | kFormatJustify;
    return (format.formatFlags & kFormatBits) || (format.kindFlags & kKindBits) ||
           ((format.kindFlags & kKindColours) && coloursOn) || (entryFlags & kElementBits);
}

win::LOGFONTA ComposeLogFont(const FormatStack& stack, const win::LOGFONTA& previous, int percentage) {
    std::array<FontLayer, kMaxStackDepth> layers;
    std::size_t count = 0;
    // Filled from the top down because ComposeStackFont expects the innermost layer first.
    for (int i = stack.depth - 1; i >= 0; --i) layers[count++] = LayerOf(stack.entries[i]);
    return ComposeStackFont(std::span(layers.data(), count), previous, percentage);
}

int CurrentJustification(const FormatStack& stack) {
    for (int i = stack.depth - 1; i >= 0; --i) {
        const FormatStackEntry& e = stack.entries[i];
        // An entry's own JUSTIFY goes before its tag's format, and both go before anything further
        // out. The shift brings bits 14 and 15 down to a value from 0 to 3; 0 is also the answer
        // when no entry sets a justification.
        if (e.flags & kFormatJustify) return int((e.flags >> 14) & 3);
        if (e.format != nullptr && (e.format->formatFlags & kFormatJustify))
            return int((e.format->formatFlags >> 14) & 3);
    }
    return 0;
}

// The first call fixes the colours: later calls get the same pair whatever table or defaults they
// pass, until the reset empties `taken`. A missing ADD or DEL format falls back to its own default
// independently of the other.
RevisionColours TakeRevisionColours(const TagFormatTable& table, RevisionColours defaults) {
    static std::optional<RevisionColours> taken;
    static const win::ModuleState reset([] { taken = {}; });
    if (!taken) {
        const TagFormat* add = FindTagFormat("ADD", table);
        const TagFormat* del = FindTagFormat("DEL", table);
        taken = RevisionColours{add ? add->foreground : defaults.added, del ? del->foreground : defaults.deleted};
    }
    return *taken;
}

// Revision colours win from any depth, added before deleted. Next comes the tag just opened, then
// the innermost entry with colours, and finally 0, which is black.
win::COLORREF CurrentTextColour(const FormatStack& stack, const TagFormat* opened, const RevisionColours& revisions) {
    if (stack.HasKind(kKindAdded)) return revisions.added;
    if (stack.HasKind(kKindDeleted)) return revisions.deleted;
    if (opened != nullptr && (opened->kindFlags & kKindColours)) return opened->foreground;
    for (int i = stack.depth - 1; i >= 0; --i) {
        const TagFormat* f = stack.entries[i].format;
        if (f != nullptr && (f->kindFlags & kKindColours)) return f->foreground;
    }
    return 0;
}

}  // namespace tagformat
