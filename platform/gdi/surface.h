#pragma once
// What a device context draws on: a recording of the calls, a cairo image (the screen and
// PNG files) or a PDF document. A device context keeps the Windows state (mapping, selected
// objects, colours) and hands each surface device coordinates and realised fonts.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace win::gdi {

// The answers of GetDeviceCaps that depend on the surface.
struct DeviceCaps {
    int technology = 1;  // DT_RASDISPLAY 1, DT_RASPRINTER 2
    int dpiX = 96;
    int dpiY = 96;
    int physicalWidth = 816;
    int physicalHeight = 1056;
    int offsetX = 0;
    int offsetY = 0;
    int horzRes = 816;
    int vertRes = 1056;
    int bitsPixel = 32;
    int numColors = -1;
};

// A font as realised for one surface at one device height: the metrics of GetTextMetrics
// and one advance per Windows-1252 byte, in device units.
struct RealFont {
    virtual ~RealFont() = default;
    std::string face;  // the face that is drawn, after substitution
    TEXTMETRICA metrics{};
    std::array<LONG, 256> advance{};
    bool underline = false;
    bool strikeOut = false;
};

struct PenSpec {
    int style = 0;  // PS_SOLID 0, PS_DASH 1, PS_DOT 2, PS_DASHDOT 3, PS_DASHDOTDOT 4, PS_NULL 5
    int width = 1;  // device units, at least 1
    COLORREF colour = 0;
};

struct BrushSpec {
    bool hollow = false;
    COLORREF colour = 0xFFFFFF;
};

// One text drawing: the cell's top-left in device units, the advances already applied by
// the caller's spacing, and the opaque rectangle when the background is painted.
struct TextRun {
    POINT origin{};  // top-left of the first character cell
    std::string_view text;
    const RealFont* font = nullptr;
    COLORREF colour = 0;
    std::optional<RECT> opaque;  // painted in `background` first
    COLORREF background = 0xFFFFFF;
    std::optional<RECT> clip;  // ExtTextOut's own clipping rectangle
};

// A picture (an icon, a bitmap): premultiplied ARGB pixels row by row, the name it was
// loaded by, and the JPEG file it was decoded from, if any, which a PDF keeps as it is.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::string name;
    std::string jpeg;
};

// Results of the document calls keep their Windows meanings: > 0 success, <= 0 failure.
struct DocStart {
    std::string docName;
    std::string output;  // a Windows path, or empty for the surface's own target
};

class Surface {
public:
    virtual ~Surface() = default;
    virtual DeviceCaps Caps() const = 0;
    // The font for this LOGFONT at `deviceHeight` (negative: em height, positive: cell
    // height, as lfHeight) on this surface.
    virtual std::shared_ptr<const RealFont> Realise(const LOGFONTA& font, LONG deviceHeight) = 0;
    // The clipping rectangle in device units, or none for the whole surface.
    virtual void SetClip(const std::optional<RECT>& clip) = 0;
    virtual void Text(const TextRun& run) = 0;
    virtual void Line(POINT from, POINT to, const PenSpec& pen) = 0;
    virtual void Fill(const RECT& rect, COLORREF colour) = 0;
    // A rectangle outlined with the pen and filled with the brush.
    virtual void Frame(const RECT& rect, const PenSpec& pen, const BrushSpec& brush) = 0;
    // The source rectangle of the bitmap (in its pixels) stretched over the destination
    // rectangle (in device units).
    virtual void Picture(const RECT& dest, const RECT& source, const Bitmap& bitmap) = 0;

    virtual int StartDoc(const DocStart&) { return 1; }
    virtual int StartPage() { return 1; }
    virtual int EndPage() { return 1; }
    virtual int EndDoc() { return 1; }
    virtual int AbortDoc() { return 1; }
    // ResetDC: the paper, orientation and colour of the settings from the next page on;
    // false when the surface cannot change them now.
    virtual bool Reset(const DEVMODEA*) { return true; }
    // Bytes sent with Escape PASSTHROUGH; false when the surface takes none.
    virtual bool Passthrough(std::string_view) { return false; }
};

// Windows-1252 byte to Unicode code point.
unsigned CodePoint(unsigned char byte);

}  // namespace win::gdi
