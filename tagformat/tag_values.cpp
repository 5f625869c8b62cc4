/*
 * Parses the comma-separated values of a tag definition file into small structs, and composes font
 * and colour values back into text. The parsers report no errors: a missing or unreadable piece
 * becomes a zero, a false flag or an absent optional. Where two readers disagree, the caller picks
 * the rule by an enum argument. Colour names resolve either against the built-in list or against a
 * string resource, and both index the same value array.
 */
#include "tagformat/tag_values.h"

#include <cstdlib>
#include <vector>

#include "libs/common/cp1252_text.h"
#include "platform/cp1252.h"
#include "tagformat/contains.h"

namespace tagformat {
namespace {

constexpr std::string_view kEndOfSection = "-- End of Section --";
constexpr int kColourNamesString = 320;

// The copy supplies the terminating zero that atof needs and a view lacks; a piece that does not
// start with a number gives 0.
double Number(std::string_view piece) { return std::atof(std::string(piece).c_str()); }

struct StyleWord {
    std::string_view word;
    uint32_t style;
};
// The leading comma is part of each match, so a style word counts only where a piece starts with
// it.
constexpr StyleWord kStyleWords[] = {
    {",BOLD", kStyleBold},
    {",ITALIC", kStyleItalic},
    {",UNDERLINE", kStyleUnderline},
    {",STRIKEOUT", kStyleStrikeout},
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return qmcommon::Stricmp(std::string(a).c_str(), std::string(b).c_str()) == 0;
}

// The colour names of string 320, up to 16 names of at most 12 characters.
std::vector<std::string> StringTableColourNames(qmcommon::StringTable strings) {
    // Zeroed so that a load that writes nothing leaves an empty text, hence 16 empty names and no
    // match.
    char text[291] = {};
    qmcommon::LoadString(strings, kColourNamesString, text, sizeof text);
    std::vector<std::string> names;
    for (std::string_view piece : SplitCommas(text)) {
        if (names.size() == kColourValues.size()) break;
        names.emplace_back(piece.substr(0, 12));
    }
    // Padded to 16 so that an index into the names is also valid in kColourValues; ColourIndex
    // skips the empty ones.
    names.resize(kColourValues.size());
    return names;
}

int ColourIndex(const std::vector<std::string>& names, std::string_view name) {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && EqualsNoCase(names[i], name)) return int(i);
    return -1;
}

}  // namespace

// The pieces are views into the caller's text, which must outlive them. There is at least one
// piece: an empty value gives one empty piece, and "a," gives "a" and an empty one.
std::vector<std::string_view> SplitCommas(std::string_view value) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t comma = value.find(',');
        pieces.push_back(value.substr(0, comma));
        if (comma == std::string_view::npos) return pieces;
        value.remove_prefix(comma + 1);
    }
}

TagCodes ParseTagCodes(std::string_view value, CodesScope scope) {
    const std::size_t comma = value.find(',');
    // For "EMPTY,TRANSPARENT" the whole-value scope sets both flags, while the editor's scope sees
    // just "TRANSPARENT" and takes "EMPTY" as the description.
    const std::string_view flags = scope == CodesScope::kWholeValue  ? value
                                   : comma == std::string_view::npos ? std::string_view()
                                                                     : value.substr(comma + 1);
    return TagCodes{std::string(value.substr(0, comma)), Contains(flags, "EMPTY"), Contains(flags, "TRANSPARENT")};
}

std::string ShownEndOfSection(std::string text) {
    // A match returns the constant's own spelling, whatever the case of the input. The indented
    // result no longer matches, so a second pass adds no more blanks.
    return win::EqualNoCase(text, kEndOfSection) ? "    " + std::string(kEndOfSection) : text;
}

FontValue ParseFontValue(std::string_view value) {
    FontValue font;
    const std::size_t comma = value.find(',');
    font.face = value.substr(0, comma);
    if (comma == std::string_view::npos) return font;
    // The first comma is dropped here, so the piece after the face can be read only as the size:
    // "Arial,BOLD,ITALIC" gives size 0 and italic without bold, "Arial,10,BOLD" gives size 10 and
    // bold.
    const std::string rest(value.substr(comma + 1));
    font.sized = true;
    font.size = std::atoi(rest.c_str());
    for (const StyleWord& word : kStyleWords)
        if (Contains(rest, word.word)) font.styles |= word.style;
    font.persist = Contains(rest, ",PERSIST");
    font.inherit = Contains(rest, ",INHERIT");
    font.superscript = Contains(rest, ",SUPERSCRIPT");
    font.subscript = Contains(rest, ",SUBSCRIPT");
    return font;
}

std::string ComposeFontValue(const FontValue& font) {
    // The size is written even when `sized` is false, so a bare face comes back as "face,0".
    std::string value = font.face + "," + std::to_string(font.size);
    for (const StyleWord& word : kStyleWords)
        if (font.styles & word.style) value += word.word;
    if (font.inherit) value += ",INHERIT";
    if (font.persist) value += ",PERSIST";
    if (font.superscript) value += ",SUPERSCRIPT";
    if (font.subscript) value += ",SUBSCRIPT";
    return value;
}

bool IsInheritedFace(std::string_view face) { return win::EqualNoCase(face, "Inherit"); }

MarginValue ParseMarginValue(std::string_view value, MarginPieces pieces) {
    std::vector<std::string_view> numbers = SplitCommas(value);
    // For ",1,2" this makes the margins 1 and 2; with kEvery they are 0 and 1. An empty value
    // leaves both margins absent here, but gives a first margin of 0 with kEvery.
    if (pieces == MarginPieces::kNonEmpty) std::erase(numbers, std::string_view());
    MarginValue margins;
    margins.centred = Contains(value, "CENTER");
    if (!numbers.empty()) margins.first = Number(numbers[0]);
    if (numbers.size() > 1) margins.second = Number(numbers[1]);
    return margins;
}

ColourValue ParseColourValue(std::string_view value, BackgroundPiece piece) {
    const std::size_t comma = value.find(',');
    ColourValue colours{value.substr(0, comma), std::nullopt};
    if (comma == std::string_view::npos) return colours;
    const std::string_view rest = value.substr(comma + 1);
    // For "RED,WHITE,X" the background is "WHITE,X" by the first rule and "WHITE" by the second.
    // "RED," gives an empty background, which is not the same as none.
    colours.background = piece == BackgroundPiece::kRestOfValue ? rest : rest.substr(0, rest.find(','));
    return colours;
}

win::COLORREF ColorFromName(std::string_view name, std::string_view fallback) {
    // The whole list is searched for the name before the fallback is tried; an empty name matches
    // no entry and so falls through.
    for (std::string_view wanted : {name, fallback})
        for (std::size_t i = 0; i < kColourNames.size(); ++i)
            if (win::EqualNoCase(kColourNames[i], wanted)) return kColourValues[i];
    return 0;
}

int ColourIndexOf(win::COLORREF colour) {
    for (std::size_t i = 0; i < kColourValues.size(); ++i)
        if (kColourValues[i] == colour) return int(i);
    return -1;
}

std::string ComposeColourValue(win::COLORREF text, win::COLORREF background) {
    const auto name = [](win::COLORREF colour, std::string_view fallback) {
        const int at = ColourIndexOf(colour);
        return std::string(at >= 0 ? kColourNames[std::size_t(at)] : fallback);
    };
    return name(text, "BLACK") + "," + name(background, "WHITE");
}

bool IsPlainColourValue(std::string_view value) { return win::EqualNoCase(value, "BLACK,WHITE"); }

win::COLORREF TagColorFromName(qmcommon::StringTable colourNames, std::string_view name, std::string_view defaultName) {
    // Unlike ColorFromName, an empty name is black at once and the default name is not consulted.
    if (name.empty()) return 0;
    const std::vector<std::string> names = StringTableColourNames(colourNames);
    int index = ColourIndex(names, name);
    if (index < 0) index = ColourIndex(names, defaultName);
    return index < 0 ? 0 : kColourValues[std::size_t(index)];
}

}  // namespace tagformat
