#pragma once
// Device-independent bitmaps drawn on a device context (gdi32): StretchDIBits with a
// picture in PNG or JPEG form, which Windows hands to printers that take such files; here
// every surface takes them, the layer decoding the file.
#include "platform/win_types.h"

namespace win {

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_JPEG = 4;
constexpr DWORD BI_PNG = 5;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;  // for BI_JPEG and BI_PNG: the bytes of the file
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAPINFO) == 44);

// StretchDIBits: the source rectangle of the picture (in its pixels, from its top-left)
// stretched over the destination rectangle (logical units), clipped as the context clips,
// with SRCCOPY. The picture is a PNG or JPEG file (BI_PNG, BI_JPEG) of biSizeImage bytes;
// its own size stands. The number of source lines drawn; GDI_ERROR when the bytes are no
// picture of that form (or one too large to decode); 0 for a bad context, another
// compression or raster operation, or a size that is not positive (a negative size, which
// asks Windows for a mirror image, is not kept).
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

}  // namespace win
