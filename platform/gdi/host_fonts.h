#pragma once
// Fonts of the host through fontconfig and pango, realised as Windows realises a LOGFONT:
// the em or cell height in device units, metrics from the font's OS/2 and hhea tables, and
// advances rounded per character.
#include <cairo.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"

namespace win::gdi {

struct HostFont : RealFont {
    ~HostFont() override;
    cairo_font_face_t* cairoFace = nullptr;  // referenced
    double em = 0;                           // device units
    std::array<unsigned long, 256> glyph{};
};

// The realised font (cached); the default face when fontconfig does not know the name.
std::shared_ptr<const HostFont> RealiseHostFont(const LOGFONTA& font, LONG deviceHeight);

// The scalable families of the host and the Windows names that fontconfig maps to another
// family, in Windows-1252, sorted without duplicates.
std::vector<std::string> HostFontFamilies();

}  // namespace win::gdi
