#pragma once
// PNG and JPEG files decoded into bitmaps for the drawing calls of this folder. A file that
// is no picture of its kind, or whose picture is larger than kMaxBitmapPixels, gives none.
#include <cairo.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/surface.h"

namespace win::gdi {

// Past this many pixels (128 MiB of them) a picture is refused rather than allocated.
constexpr long long kMaxBitmapPixels = 1LL << 25;

// The pixels of a cairo image (an opaque image made fully opaque), under the name.
Bitmap BitmapOfImage(cairo_surface_t* image, std::string name);

std::optional<Bitmap> DecodePng(std::string_view bytes, std::string name);

// The JPEG file is kept in the bitmap beside its pixels.
std::optional<Bitmap> DecodeJpeg(std::string_view bytes, std::string name);

}  // namespace win::gdi
