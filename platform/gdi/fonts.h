#pragma once
// Font measuring (gdi32) on the font selected into a device context. Widths are the sums
// of per-character advances, as Windows measures, so a layout never shapes a text twice.
#include "platform/win_types.h"

namespace win {

constexpr DWORD RASTER_FONTTYPE = 1;
constexpr DWORD DEVICE_FONTTYPE = 2;
constexpr DWORD TRUETYPE_FONTTYPE = 4;

// The metrics of the selected font in logical units; FALSE for a bad handle or buffer.
BOOL GetTextMetrics(HDC hdc, TEXTMETRICA* metrics);

// The width and height of the first `count` bytes in logical units; a negative count or
// null text fails.
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, SIZE* size);

// The advances of the characters first..last in logical units.
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);

// The face name of the selected font (as asked for), copied like GetTextFaceA; the length
// copied, or the length needed for a null buffer, 0 on failure.
int GetTextFace(HDC hdc, int size, char* face);

using FONTENUMPROC = int (*)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);

// Calls the procedure once per font family (or per style of the named family), every
// scalable family of the host and the Windows names fontconfig maps, as TrueType; stops
// when it returns 0 and gives its last answer (1 when nothing was listed).
int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data);

}  // namespace win
