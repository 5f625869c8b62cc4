#pragma once
// Text widths as GetTextExtentPoint32 gives them for the default GUI font, until windows
// carry device contexts of their own: "MS Sans Serif" 8 pt at 96 DPI, which the program
// folder's fonts.conf (win::PinFonts) maps to Liberation Sans.
#include <string_view>

#include "platform/win_types.h"

namespace win {

// The width in pixels of a Windows-1252 text drawn in the default GUI font; 0 for an empty
// text, or when no font can be had.
LONG DefaultGuiTextWidth(std::string_view text);

// The height in points of a Windows-1252 text set in the font (face, size in points, bold),
// broken at blanks (or within a word that does not fit) to lines of `width` points, or not
// broken when `width` is 0 or less; one line for an empty text, 0 when no font can be had.
double TextHeightPoints(std::string_view face, double points, bool bold, std::string_view text, double width);

// The width in points of a Windows-1252 text set on one line in the font; 0 for an empty
// text, or when no font can be had.
double TextWidthPoints(std::string_view face, double points, bool bold, std::string_view text);

}  // namespace win
