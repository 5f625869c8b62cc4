#pragma once
// Device contexts (gdi32): 32-bit handles of the platform's table over a surface, with
// the Windows mapping modes, saved states, clipping and device capabilities.
#include <memory>

#include "platform/gdi/surface.h"
#include "platform/win_types.h"

namespace win {

constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// GetDeviceCaps indexes.
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

constexpr int ERROR = 0;  // region results
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// A device context drawing on the surface; 0 for no surface. (The layer's own entry for
// the surfaces that CreateDC cannot name, such as the recording surface.)
HDC CreateSurfaceDC(std::shared_ptr<gdi::Surface> surface);

// CreateDCA: "DISPLAY" gives a screen context; a printer of WIN.INI [devices] gives a
// printer context whose document starts with StartDoc; 0 for any other device.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode);

// A memory context like the given one (the screen for 0), drawing on its own image.
HDC CreateCompatibleDC(HDC hdc);

// Closes the context; a document still open is aborted. FALSE for a foreign handle.
BOOL DeleteDC(HDC hdc);

// Pushes the state (mapping, objects, colours, clip); the new depth, 0 on failure.
int SaveDC(HDC hdc);

// Pops to the saved depth (negative: relative to the top); FALSE when there is none.
BOOL RestoreDC(HDC hdc, int saved);

// Takes new printer settings between pages; the context itself when it could.
HDC ResetDC(HDC hdc, const DEVMODEA* devMode);

// The surface's capability for the index; 0 for an unknown index or handle.
int GetDeviceCaps(HDC hdc, int index);

// The previous mapping mode, 0 for a bad handle or mode.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);

// The extents and origins of the window (logical) and the viewport (device); extents take
// effect only in MM_ISOTROPIC and MM_ANISOTROPIC, and isotropic keeps the aspect.
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous);
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous);

// Converts points between logical and device units in place.
BOOL LPtoDP(HDC hdc, POINT* points, int count);
BOOL DPtoLP(HDC hdc, POINT* points, int count);

// Narrows the clipping region to the logical rectangle; the region kind, ERROR on failure.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);

// Removes the clipping region (the rectangle given by the layer's own region-less form).
int SelectClipRgn(HDC hdc, DWORD region);

// The clipping rectangle in logical units (the whole surface when none).
int GetClipBox(HDC hdc, RECT* rect);

}  // namespace win
