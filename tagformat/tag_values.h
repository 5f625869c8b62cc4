#pragma once
// What the values of a tag definition file's per-tag sections mean. Where the editor and
// the table cells and printing read a value alike there is one function; where they read
// it differently both rules stand here, named for the difference.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/common/string_resources.h"
#include "platform/win_types.h"

namespace tagformat {

// The styles of a font, one bit each, as both the editor's font bits and the formats'
// flags hold them.
enum FontStyle : uint32_t {
    kStyleBold = 0x1,
    kStyleItalic = 0x2,
    kStyleUnderline = 0x4,
    kStyleStrikeout = 0x8,
};

// The pieces of a value between its commas, empty ones included ("a,,b" gives three).
std::vector<std::string_view> SplitCommas(std::string_view value);

// ---- CODES ---------------------------------------------------------------------------

// Where "EMPTY" and "TRANSPARENT" count in a CODES value (plain, case-sensitive substrings).
enum class CodesScope {
    kAfterDescription,  // the editor: after the comma that ends the description
    kWholeValue,        // the cells and printing: anywhere in the value
};

struct TagCodes {
    std::string description;  // the text before the first comma
    bool empty = false;
    bool transparent = false;
};

TagCodes ParseTagCodes(std::string_view value, CodesScope scope);

// "-- End of Section --" (compared without case) shown with four blanks in front; any
// other text as it is. The editor applies it to the CODES description, the cells and
// printing to the ENTITIES text.
std::string ShownEndOfSection(std::string text);

// ---- FONTS ---------------------------------------------------------------------------

// A FONTS value: a face, a comma, a point size, then any of the words ",BOLD", ",ITALIC",
// ",UNDERLINE", ",STRIKEOUT", ",PERSIST", ",INHERIT", ",SUPERSCRIPT", ",SUBSCRIPT"
// (case-sensitive, after the first comma). Without a comma the editor gives the tag an
// empty font record, the cells and printing take the whole value as the face.
struct FontValue {
    std::string face;     // before the first comma; the whole value without one
    bool sized = false;   // a comma follows the face
    int size = 0;         // the number after the comma
    uint32_t styles = 0;  // FontStyle bits
    bool persist = false;
    bool inherit = false;
    bool superscript = false;
    bool subscript = false;
};

FontValue ParseFontValue(std::string_view value);

// The FONTS value the editor writes of a font: face "," size, then ",BOLD", ",ITALIC",
// ",UNDERLINE", ",STRIKEOUT", ",INHERIT", ",PERSIST", ",SUPERSCRIPT", ",SUBSCRIPT" as the
// font has them, in that order.
std::string ComposeFontValue(const FontValue& font);

// True for the face "Inherit" (without case): the face of the enclosing element.
bool IsInheritedFace(std::string_view face);

// ---- MARGINS -------------------------------------------------------------------------

// Which comma-separated pieces of a MARGINS value are the two margins.
enum class MarginPieces {
    kNonEmpty,  // the editor: the first and second pieces that are not empty
    kEvery,     // the cells and printing: the first and second pieces as they stand
};

struct MarginValue {
    bool centred = false;  // "CENTER" anywhere
    std::optional<double> first;
    std::optional<double> second;
};

MarginValue ParseMarginValue(std::string_view value, MarginPieces pieces);

// ---- COLORS --------------------------------------------------------------------------

// The 16 colour names in the order of string 320, and their values (0x00BBGGRR).
constexpr std::array<std::string_view, 16> kColourNames = {
    "BLACK", "BLUE",      "GREEN",     "RED",      "ORANGE",    "CYAN",         "MAGENTA",     "YELLOW",
    "GRAY",  "LIGHTGRAY", "LIGHTBLUE", "LIGHTRED", "LIGHTCYAN", "LIGHTMAGENTA", "LIGHTYELLOW", "WHITE",
};
constexpr std::array<win::COLORREF, 16> kColourValues = {
    0x000000, 0x7F0000, 0x007F00, 0x00007F, 0x004FEC, 0x7F7F00, 0x7F007F, 0x007F7F,
    0x7F7F7F, 0xC0C0C0, 0xFF0000, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

// Where a COLORS value's background name ends.
enum class BackgroundPiece {
    kRestOfValue,  // the editor: everything after the first comma
    kSecond,       // the cells and printing: up to the next comma
};

struct ColourValue {
    std::string_view text;                       // before the first comma
    std::optional<std::string_view> background;  // none without a comma
};

ColourValue ParseColourValue(std::string_view value, BackgroundPiece piece);

// The editor's colour of a name among the 16 (ignoring case), else of the fallback name,
// else black; an empty name takes the fallback's colour.
win::COLORREF ColorFromName(std::string_view name, std::string_view fallback);

// The place of a colour among the 16; -1 when it is none of them.
int ColourIndexOf(win::COLORREF colour);

// The COLORS value the editor writes of a text and a background colour: their names among
// the 16, "BLACK" and "WHITE" standing for colours that are none of them.
std::string ComposeColourValue(win::COLORREF text, win::COLORREF background);

// True for black on white ("BLACK,WHITE" without case), the colours of a tag without a
// COLORS entry.
bool IsPlainColourValue(std::string_view value);

// The cells' and printing's colour of a name among the 16 of string 320 of the module's
// string table (ignoring case), else of the default name, else black; an empty name, or a
// module without string 320, gives black.
win::COLORREF TagColorFromName(qmcommon::StringTable colourNames, std::string_view name, std::string_view defaultName);

}  // namespace tagformat
