/*
 * Decodes a PNG or JPEG file held in memory and hands its pixels to the context's surface, with
 * the destination turned into device units. The cheap checks of the arguments come before the
 * decoding.
 */
#include "platform/gdi/bitmaps.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/gdi/dc_object.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/picture_decode.h"

namespace win {

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc || bits == nullptr || info == nullptr || rop != SRCCOPY) return 0;
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
    const DWORD compression = info->bmiHeader.biCompression;
    if (compression != BI_PNG && compression != BI_JPEG) return 0;
    // A view without a copy: `bits` must hold biSizeImage bytes.
    const std::string_view file(static_cast<const char*>(bits), info->bmiHeader.biSizeImage);
    const std::optional<gdi::Bitmap> bitmap =
        compression == BI_PNG ? gdi::DecodePng(file, "png") : gdi::DecodeJpeg(file, "jpeg");
    if (!bitmap) return static_cast<int>(GDI_ERROR);
    const POINT from = gdi::ToDevice(dc->state, POINT{xDest, yDest});
    const POINT to = gdi::ToDevice(dc->state, POINT{xDest + destWidth, yDest + destHeight});
    // The mapping to device units may flip an axis, so the corners are sorted: y values of 0 and
    // 100 that map to 500 and 400 give top 400 and bottom 500.
    const RECT dest{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
    dc->surface->Picture(dest, {xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight}, *bitmap);
    return srcHeight;
}

}  // namespace win
