#pragma once
// What printing adds to the tag-format module: the style files it loads for a printed
// file, text widths and the integer attributes of a tag text.
#include <cstdint>
#include <string_view>

#include "platform/win_types.h"
#include "tagformat/tag_format.h"

namespace qmprint {

// Loads the installed font names and the tag formats of a style file with the Format
// word's hiding switches and no font scaling.
void LoadPrintStyles(win::HWND owner, std::string_view styleFile, uint32_t format, tagformat::TagFormatTable& table);

// What a print job reads of a style file once: its tag formats under one Format word and
// the page's top and bottom lines (MARGINS TOP and BOT, in inches; 1.00 when absent).
struct PrintStyles {
    tagformat::TagFormatTable formats;
    double top = 1, bottom = 1;
};

// The tag formats as LoadPrintStyles loads them, and the page lines of the style file.
PrintStyles ReadPrintStyles(win::HWND owner, std::string_view styleFile, uint32_t format);

// The width in logical units of the text in the device context's selected font.
int32_t TextWidth(win::HDC dc, const char* text);

// The leading number of the quoted value of `name=` in a tag text when it lies within
// least..greatest; else the default (also for an empty name, no such attribute, or a value
// without a closing quote).
int GetAttributeInt(std::string_view tagText, std::string_view name, int defaultValue, int least, int greatest);

}  // namespace qmprint
