#pragma once
// Drawing on a device context (gdi32, and the user32 text and rectangle calls): text with
// colours, background and alignment, lines with the current pen, rectangles with the
// current brush.
#include "platform/win_types.h"

namespace win {

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

constexpr UINT ETO_OPAQUE = 2;
constexpr UINT ETO_CLIPPED = 4;

constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_EXPANDTABS = 0x40;
constexpr UINT DT_NOCLIP = 0x100;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;

constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// The previous colour, CLR_INVALID for a bad handle.
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
// The previous mode (TRANSPARENT or OPAQUE), 0 for a bad handle or mode.
int SetBkMode(HDC hdc, int mode);
// The previous alignment, GDI_ERROR for a bad handle.
UINT SetTextAlign(HDC hdc, UINT align);

// Draws the bytes at the point by the text alignment, the background painted in OPAQUE
// mode; with TA_UPDATECP from and to the current position.
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);

// TextOut with ETO_OPAQUE painting the rectangle in the background colour and
// ETO_CLIPPED clipping to it; spacing (dx) other than the font's own is not kept.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx);

// Draws text in the rectangle: lines broken at line ends (and at blanks with DT_WORDBREAK)
// unless DT_SINGLELINE, aligned by DT_CENTER/DT_RIGHT and DT_VCENTER/DT_BOTTOM, '&' taken
// as a prefix mark unless DT_NOPREFIX; DT_CALCRECT only measures, setting the rectangle's
// right and bottom. The height of the text, 0 on failure; a count of -1 takes the text to
// its NUL.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous);
// A line from the current position to the point (which becomes the current position).
BOOL LineTo(HDC hdc, int x, int y);
// Outlines with the pen and fills with the brush; the right and bottom edges excluded.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
// Fills with the brush, right and bottom edges excluded; a negative size fills nothing.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// Fills with the selected brush (PATCOPY), black or white.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

}  // namespace win
