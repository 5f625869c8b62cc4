/*
 * Turns PNG and JPEG bytes into bitmaps of 32-bit pixels in cairo's layout. Both decoders read the
 * declared size from the header and put it through the same limit before memory for the pixels is
 * taken. PNG goes through cairo, fed from memory by a read callback, and its image is then copied
 * row by row. JPEG goes through libjpeg straight into the bitmap's own vector, with a long jump as
 * the way out of a fatal error. Failure of either kind comes back as an empty optional.
 */
#include "platform/gdi/picture_decode.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>

namespace win::gdi {

namespace {

constexpr int kMaxSide = 32767;  // the largest side of a cairo image

// Both limits matter: 8000 x 4000 is 32,000,000 pixels and passes, 8000 x 4200 is 33,600,000 and
// exceeds the 33,554,432 allowed, and 40000 x 10 fails on its side alone.
bool Fits(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxBitmapPixels;
}

// The size a PNG file declares in its header, read before anything is allocated for it.
bool PngHeaderFits(std::string_view bytes) {
    // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), then width and
    // height (4 each), so the reads at 16 and 20 stay inside the view.
    if (bytes.size() < 24 || bytes.substr(0, 8) != "\x89PNG\r\n\x1A\n" || bytes.substr(12, 4) != "IHDR") return false;
    const auto word = [&](std::size_t at) {
        long long value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return Fits(word(16), word(20));
}

struct PngReader {
    std::string_view bytes;
    std::size_t at = 0;
};

// A short read is an error, not a partial copy. Since at never passes the end, the subtraction
// cannot wrap.
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    if (reader->bytes.size() - reader->at < length) return CAIRO_STATUS_READ_ERROR;
    reader->bytes.copy(reinterpret_cast<char*>(data), length, reader->at);
    reader->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the decoder, past libjpeg's own frames only.
struct JpegError {
    // Must stay the first member: JumpOut casts the manager's address back to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Replaces libjpeg's default, which prints to stderr. Warnings about damaged data end here too and
// do not stop the decode.
void Silent(j_common_ptr) {}

// Decodes into the bitmap, whose vector already exists: between setjmp and a jump this
// frame makes no object with a destructor.
bool DecodeJpegInto(std::string_view bytes, Bitmap& bitmap) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = &JumpOut;
    error.manager.output_message = &Silent;
    // Set before the first libjpeg call, as any of them may jump back here. The zeroed info lets
    // destroy run even if create itself failed.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!Fits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRX;  // cairo's ARGB32 byte order
    jpeg_start_decompress(&info);
    bitmap.width = static_cast<int>(info.output_width);
    bitmap.height = static_cast<int>(info.output_height);
    bitmap.pixels.resize(std::size_t(bitmap.width) * bitmap.height);
    while (info.output_scanline < info.output_height) {
        // Rows lie end to end with no padding, so row y starts at pixel y * width and libjpeg
        // writes it in place.
        JSAMPROW row =
            reinterpret_cast<JSAMPROW>(bitmap.pixels.data() + std::size_t(info.output_scanline) * bitmap.width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // libjpeg leaves the fourth byte of BGRX undefined; as cairo's alpha it has to be 255.
    for (std::uint32_t& pixel : bitmap.pixels) pixel |= 0xFF000000u;
    return true;
}

}  // namespace

Bitmap BitmapOfImage(cairo_surface_t* image, std::string name) {
    // cairo requires a flush before the pixel data is read directly.
    cairo_surface_flush(image);
    Bitmap bitmap;
    bitmap.width = cairo_image_surface_get_width(image);
    bitmap.height = cairo_image_surface_get_height(image);
    bitmap.name = std::move(name);
    const bool opaque = cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24;
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    bitmap.pixels.reserve(std::size_t(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) {
            // The stride counts bytes and may include padding, so it is added before the cast. The
            // image must have a format of 4 bytes a pixel.
            const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
            bitmap.pixels.push_back(opaque ? pixel | 0xFF000000u : pixel);
        }
    return bitmap;
}

std::optional<Bitmap> DecodePng(std::string_view bytes, std::string name) {
    if (!PngHeaderFits(bytes)) return std::nullopt;
    PngReader reader{bytes};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(&ReadPng, &reader);
    std::optional<Bitmap> bitmap;
    // On failure cairo returns an error surface, not null, so the status decides and the destroy
    // below suits both cases.
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) bitmap = BitmapOfImage(image, std::move(name));
    cairo_surface_destroy(image);
    return bitmap;
}

std::optional<Bitmap> DecodeJpeg(std::string_view bytes, std::string name) {
    Bitmap bitmap;
    if (bytes.empty() || !DecodeJpegInto(bytes, bitmap)) return std::nullopt;
    bitmap.name = std::move(name);
    bitmap.jpeg = std::string(bytes);
    return bitmap;
}

}  // namespace win::gdi
