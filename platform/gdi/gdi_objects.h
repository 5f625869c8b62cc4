#pragma once
// Drawing objects (gdi32): pens, brushes and fonts as handles of the platform's table,
// selected into device contexts.
#include "platform/win_types.h"

namespace win {

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}

// A pen of the style (PS_SOLID..PS_NULL), width in logical units (0: one device unit)
// and colour; 0 for an unknown style.
HPEN CreatePen(int style, int width, COLORREF colour);

// A brush painting one colour.
HBRUSH CreateSolidBrush(COLORREF colour);

// The font of the LOGFONT (realised per device context when selected); 0 for null.
HFONT CreateFontIndirect(const LOGFONTA* font);

// One of the predefined objects, 0 for an unknown index. They are never deleted.
HGDIOBJ GetStockObject(int index);

// Selects the pen, brush or font into the context; the one it replaces, 0 on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);

// Deletes a pen, brush or font; FALSE for a foreign handle. A stock object stays.
BOOL DeleteObject(HGDIOBJ object);

// Copies the LOGFONT of a font into the buffer (its size for a null buffer); the bytes
// copied, 0 for other objects and bad handles.
int GetObject(HGDIOBJ object, int size, void* buffer);

}  // namespace win
