/*
 * Finds how large an embedded picture is without decoding it. Pixel counts are read straight from
 * the header bytes of the PNG or JPEG, and the size in twips comes from the picture's own goal
 * sizes, with the pixels filling in for a missing side. A header that is cut short or malformed
 * gives no size, so callers must handle an empty result.
 */
#include "explorer/printing/RtfPicture.h"

#include <algorithm>

namespace Rtf {

namespace {

// The big-endian number of `count` bytes at `at`.
long BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    long value = 0;
    for (std::size_t i = 0; i < count; ++i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<win::SIZE> Positive(long width, long height) {
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return std::nullopt;
    return win::SIZE{static_cast<win::LONG>(width), static_cast<win::LONG>(height)};
}

std::optional<win::SIZE> PngSize(std::string_view bytes) {
    // The eight signature bytes are followed by a four-byte chunk length and the chunk name, so
    // the width lies at 16, the height at 20, and 24 bytes are enough.
    if (bytes.size() < 24 || bytes.substr(0, 8) != "\x89PNG\r\n\x1A\n" || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    return Positive(BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
}

// A start-of-frame marker, which holds the size: C0 to CF but for C4, C8 and CC.
bool StartOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the JPEG's marker segments up to its first frame header.
std::optional<win::SIZE> JpegSize(std::string_view bytes) {
    if (bytes.size() < 4 || bytes.substr(0, 2) != "\xFF\xD8") return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return std::nullopt;
        const unsigned char marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;  // a fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // markers without a segment
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the picture's data before any frame
        const long length = BigEndian(bytes, at + 2, 2);
        if (length < 2) return std::nullopt;
        // After the marker come two bytes of length and one of sample precision, then the height
        // at 5 and the width at 7, hence the swapped order of the reads.
        if (StartOfFrame(marker))
            return at + 9 <= bytes.size() ? Positive(BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2))
                                          : std::nullopt;
        // The length counts its own two bytes but not the marker: a length of 16 moves on 18
        // bytes.
        at += 2 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

}  // namespace

std::optional<win::SIZE> PixelSize(std::string_view kind, std::string_view bytes) {
    if (kind == "png") return PngSize(bytes);
    if (kind == "jpeg") return JpegSize(bytes);
    return std::nullopt;
}

std::optional<win::SIZE> SizeTwips(const Picture& picture) {
    win::SIZE size{picture.widthTwips, picture.heightTwips};
    if (size.cx > 0 && size.cy > 0) return size;
    const std::optional<win::SIZE> pixels = PixelSize(picture.kind, picture.bytes);
    if (!pixels) return std::nullopt;
    const auto twips = [](long count) {
        return static_cast<win::LONG>(std::min<long>(count * kTwipsPerPixel, kMaxPictureTwips));
    };
    // Each side is filled in by itself: a goal width of 6000 without a height, for 200 by 100
    // pixels, gives 6000 by 1500 twips.
    if (size.cx <= 0) size.cx = twips(pixels->cx);
    if (size.cy <= 0) size.cy = twips(pixels->cy);
    return size;
}

}  // namespace Rtf
