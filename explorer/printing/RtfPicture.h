#pragma once
// The sizes of a cover sheet's pictures: the pixels a PNG or JPEG file declares in its
// header, and the size a picture takes on the page in twips.
#include <optional>
#include <string_view>

#include "explorer/printing/RtfDocument.h"
#include "platform/win_types.h"

namespace Rtf {

// A pixel is 15 twips, at 96 pixels to the inch.
constexpr int kTwipsPerPixel = 15;

// The width and height in pixels that a PNG or JPEG file declares; nothing when the bytes
// are not such a file or declare no positive size.
std::optional<win::SIZE> PixelSize(std::string_view kind, std::string_view bytes);

// The picture's width and height in twips: its goal sizes, a missing one taken from its
// pixels; nothing when a size is missing and the pixels are unknown.
std::optional<win::SIZE> SizeTwips(const Picture& picture);

}  // namespace Rtf
