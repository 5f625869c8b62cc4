/*
 * Encodes test pictures by calling a paint function for each pixel, row by row from the top left,
 * and handing the colours to cairo for PNG or libjpeg for JPEG. Both encoders return the whole
 * file as a byte string and touch no disk. InfoOf then describes such a string by its length,
 * compression and pixel size.
 */
#pragma once
// PNG and JPEG files made in memory for the picture tests, each pixel's colour given by a
// function of its place.
#include <cairo.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/bitmaps.h"
// jpeglib's macros would hide the platform's constants of these names.
#undef TRUE
#undef FALSE

namespace picturetest {

using Paint = std::function<win::COLORREF(int x, int y)>;

// A COLORREF keeps red in the low byte: 0x112233 has red 0x33, green 0x22 and blue 0x11.
inline int Red(win::COLORREF c) { return int(c & 0xFF); }
inline int Green(win::COLORREF c) { return int((c >> 8) & 0xFF); }
inline int Blue(win::COLORREF c) { return int((c >> 16) & 0xFF); }

inline std::string Png(int width, int height, const Paint& paint) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const win::COLORREF c = paint(x, y);
            // Rows are stride bytes apart, and cairo wants red in bits 16 to 23, so COLORREF
            // 0x0000FF is stored as 0xFFFF0000.
            reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(image))[x] =
                0xFF000000u | std::uint32_t(Red(c) << 16 | Green(c) << 8 | Blue(c));
        }
    cairo_surface_mark_dirty(image);
    std::string png;
    cairo_surface_write_to_png_stream(
        image,
        [](void* out, const unsigned char* bytes, unsigned int length) {
            // Cairo delivers the file in pieces, so each is appended. The lambda captures nothing
            // because it must convert to a C function pointer; the string arrives through the
            // closure argument.
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(bytes), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(image);
    return png;
}

inline std::string Jpeg(int width, int height, const Paint& paint) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer; its address and size are final only after
    // jpeg_finish_compress, and the caller frees it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, 1);
    jpeg_start_compress(&info, 1);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const win::COLORREF c = paint(x, y);
            row[std::size_t(x) * 3] = static_cast<unsigned char>(Red(c));
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(Green(c));
            row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(Blue(c));
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string jpeg(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return jpeg;
}

// The header StretchDIBits takes for a picture file.
inline win::BITMAPINFO InfoOf(const std::string& file, win::DWORD compression, int width, int height) {
    win::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height marks the picture as top-down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biCompression = compression;
    info.bmiHeader.biSizeImage = win::DWORD(file.size());
    return info;
}

}  // namespace picturetest
