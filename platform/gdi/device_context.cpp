/*
 * Turns handles into device contexts, holds their state, and gives the mapping between logical and
 * device units that drawing builds on. A context joins a surface to a state of mapping, selected
 * objects, colours and clip, and a handle is looked up again on each call. A change of mapping
 * drops the realised font, to be made again on demand. The clip lives both in the state and on the
 * surface, in device units, so a change to one has to reach the other. Saved states are full
 * copies on a stack.
 */
#include "platform/gdi/device_context.h"

#include <cmath>
#include <cstdlib>

#include "platform/gdi/dc_object.h"
#include "platform/gdi/surfaces.h"

namespace win {

using gdi::DcState;
using gdi::DeviceContext;

namespace gdi {

// Only device contexts are stored under their kind, so the object needs no checked cast.
std::shared_ptr<DeviceContext> FindDc(HDC hdc) {
    return std::static_pointer_cast<DeviceContext>(FindHandle(HandleKind::DeviceContext, hdc));
}

namespace {

// In the remaining mode one logical unit is one device unit, so the extents are kept but play no
// part.
bool Scaled(const DcState& s) { return s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC; }

// The viewport extent in effect: isotropic mode shrinks the larger scale to the smaller,
// keeping each sign, as Windows adjusts the viewport.
SIZE EffectiveViewport(const DcState& s) {
    if (s.mapMode != MM_ISOTROPIC) return s.viewportExt;
    // With a window of 100 by 100 and a viewport of 200 by -50 the scales are 2 and 0.5. The
    // smaller wins, and the viewport in effect is 50 by -50. The window extents divide here, so
    // they must not be zero.
    const double sx = std::abs(double(s.viewportExt.cx) / s.windowExt.cx);
    const double sy = std::abs(double(s.viewportExt.cy) / s.windowExt.cy);
    const double scale = std::min(sx, sy);
    const auto sign = [](LONG v) { return v < 0 ? -1.0 : 1.0; };
    return {LONG(std::lround(sign(s.viewportExt.cx) * std::abs(s.windowExt.cx) * scale)),
            LONG(std::lround(sign(s.viewportExt.cy) * std::abs(s.windowExt.cy) * scale))};
}

// The product is taken as a double so that large coordinates do not overflow a LONG, and halves
// round away from zero: 3 * 1 / 2 gives 2, and -3 gives -2.
LONG Scale(LONG v, LONG num, LONG den) { return LONG(std::lround(double(v) * num / den)); }

}  // namespace

POINT ToDevice(const DcState& s, POINT p) {
    // The window origin comes off before scaling and the viewport origin goes on after it. With
    // origins 10 and 5 and extents 100 to 200, logical 30 becomes 20 * 2 + 5 = 45.
    return {DeviceLengthX(s, p.x - s.windowOrg.x) + s.viewportOrg.x,
            DeviceLengthY(s, p.y - s.windowOrg.y) + s.viewportOrg.y};
}

POINT ToLogical(const DcState& s, POINT p) {
    // The same steps in reverse order: 45 - 5 = 40, halved to 20, plus 10 gives 30 again. Rounding
    // can keep a point from coming back exactly when the scale is not whole.
    return {LogicalLengthX(s, p.x - s.viewportOrg.x) + s.windowOrg.x,
            LogicalLengthY(s, p.y - s.viewportOrg.y) + s.windowOrg.y};
}

// Lengths leave the origins out but keep the sign, so a mirrored axis turns a positive length
// negative. Callers that need a size take the absolute value.
LONG DeviceLengthX(const DcState& s, LONG v) {
    return Scaled(s) ? Scale(v, EffectiveViewport(s).cx, s.windowExt.cx) : v;
}
LONG DeviceLengthY(const DcState& s, LONG v) {
    return Scaled(s) ? Scale(v, EffectiveViewport(s).cy, s.windowExt.cy) : v;
}
LONG LogicalLengthX(const DcState& s, LONG v) {
    return Scaled(s) ? Scale(v, s.windowExt.cx, EffectiveViewport(s).cx) : v;
}
LONG LogicalLengthY(const DcState& s, LONG v) {
    return Scaled(s) ? Scale(v, s.windowExt.cy, EffectiveViewport(s).cy) : v;
}

// A rectangle in device units, normalised so that left <= right and top <= bottom.
RECT ToDevice(const DcState& s, const RECT& r) {
    // A negative extent swaps the corners: with a window of 100 and a viewport of -100, 10 to 30
    // maps to -10 to -30, which is sorted to -30 to -10.
    const POINT a = ToDevice(s, POINT{r.left, r.top});
    const POINT b = ToDevice(s, POINT{r.right, r.bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace gdi

namespace {

std::shared_ptr<DeviceContext> Dc(HDC hdc) { return gdi::FindDc(hdc); }

// The realised font fits one font at one mapping, so it is dropped when either may have changed,
// and gdi::SelectedFont makes it anew.
void Reselect(DeviceContext& dc) { dc.realised.reset(); }

}  // namespace

HDC CreateSurfaceDC(std::shared_ptr<gdi::Surface> surface) {
    if (!surface) return 0;
    auto dc = std::make_shared<DeviceContext>();
    dc->surface = std::move(surface);
    // The stock objects go in before the handle exists, so drawing never meets a context with
    // nothing selected.
    dc->state.font = gdi::DefaultFont();
    dc->state.pen = gdi::DefaultPen();
    dc->state.brush = gdi::DefaultBrush();
    return AddHandle(HandleKind::DeviceContext, dc);
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* devMode) {
    (void)driver;
    (void)output;
    if (device == nullptr) return 0;
    return CreateSurfaceDC(gdi::SurfaceForDevice(device, devMode));
}

HDC CreateCompatibleDC(HDC hdc) {
    const auto dc = Dc(hdc);
    // Handle 0 is a valid request and takes the default capabilities, while an unknown handle
    // fails.
    if (hdc != 0 && !dc) return 0;
    const gdi::DeviceCaps caps = dc ? dc->surface->Caps() : gdi::DeviceCaps{};
    return CreateSurfaceDC(gdi::MakeImageSurface(1, 1, caps.dpiX));
}

BOOL DeleteDC(HDC hdc) {
    const auto dc = Dc(hdc);
    if (!dc) return FALSE;
    // The surface is shared and may outlive the context, so an open document is ended here and not
    // left to the destructor.
    if (dc->docOpen) dc->surface->AbortDoc();
    return RemoveHandle(HandleKind::DeviceContext, hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
    const auto dc = Dc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    // The new depth is also the number that RestoreDC takes to come back to this state.
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    const auto dc = Dc(hdc);
    if (!dc) return FALSE;
    const int depth = int(dc->saved.size());
    // Negative numbers count from the top: at depth 3, -1 means state 3 and -2 means state 2. Zero
    // falls below 1 and is refused.
    const int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth) return FALSE;
    dc->state = dc->saved[std::size_t(target - 1)];
    // The restored state leaves the stack together with those above it, so restoring 2 of 3 leaves
    // a depth of 1.
    dc->saved.resize(std::size_t(target - 1));
    // The surface still has the clip of the state just dropped and must be given the restored one,
    // even when that is no clip.
    dc->surface->SetClip(dc->state.clip);
    Reselect(*dc);
    return TRUE;
}

HDC ResetDC(HDC hdc, const DEVMODEA* devMode) {
    const auto dc = Dc(hdc);
    if (!dc || dc->pageOpen || !dc->surface->Reset(devMode)) return 0;
    return hdc;
}

int GetDeviceCaps(HDC hdc, int index) {
    const auto dc = Dc(hdc);
    if (!dc) return 0;
    const gdi::DeviceCaps c = dc->surface->Caps();
    switch (index) {
        case TECHNOLOGY:
            return c.technology;
        case HORZSIZE:
            // Pixels to millimetres at 25.4 to the inch: 4800 pixels at 600 dpi are 203.2, given
            // as 203.
            return int(std::lround(c.horzRes * 25.4 / c.dpiX));
        case VERTSIZE:
            return int(std::lround(c.vertRes * 25.4 / c.dpiY));
        case HORZRES:
            return c.horzRes;
        case VERTRES:
            return c.vertRes;
        case BITSPIXEL:
            return c.bitsPixel;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return c.numColors;
        case LOGPIXELSX:
            return c.dpiX;
        case LOGPIXELSY:
            return c.dpiY;
        case PHYSICALWIDTH:
            return c.physicalWidth;
        case PHYSICALHEIGHT:
            return c.physicalHeight;
        case PHYSICALOFFSETX:
            return c.offsetX;
        case PHYSICALOFFSETY:
            return c.offsetY;
        default:
            return 0;
    }
}

int SetMapMode(HDC hdc, int mode) {
    const auto dc = Dc(hdc);
    // No accepted mode is 0, so 0 as a result can only mean failure.
    if (!dc || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)) return 0;
    const int previous = dc->state.mapMode;
    dc->state.mapMode = mode;
    Reselect(*dc);
    return previous;
}

int GetMapMode(HDC hdc) {
    const auto dc = Dc(hdc);
    return dc ? dc->state.mapMode : 0;
}

namespace {

// Shared by the origin and extent setters, with the field chosen by member pointer. A zero extent
// is refused because the mapping divides by it. The previous value is handed out even when the
// mode makes the new extent ignored, and the call then still succeeds.
template <class T, class Field>
BOOL SetPair(HDC hdc, Field field, int x, int y, T* previous, bool extent) {
    const auto dc = Dc(hdc);
    if (!dc || (extent && (x == 0 || y == 0))) return FALSE;
    T& value = dc->state.*field;
    if (previous != nullptr) *previous = value;
    // Extents only change in the scaled modes, as Windows ignores them elsewhere.
    if (extent && dc->state.mapMode != MM_ISOTROPIC && dc->state.mapMode != MM_ANISOTROPIC) return TRUE;
    value = T{x, y};
    Reselect(*dc);
    return TRUE;
}

BOOL Convert(HDC hdc, POINT* points, int count, POINT (*convert)(const DcState&, POINT)) {
    const auto dc = Dc(hdc);
    if (!dc || points == nullptr || count < 0) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = convert(dc->state, points[i]);
    return TRUE;
}

}  // namespace

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous) {
    return SetPair(hdc, &DcState::windowExt, x, y, previous, true);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous) {
    return SetPair(hdc, &DcState::viewportExt, x, y, previous, true);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return SetPair(hdc, &DcState::windowOrg, x, y, previous, false);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return SetPair(hdc, &DcState::viewportOrg, x, y, previous, false);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    return Convert(hdc, points, count, [](const DcState& s, POINT p) { return gdi::ToDevice(s, p); });
}
BOOL DPtoLP(HDC hdc, POINT* points, int count) { return Convert(hdc, points, count, &gdi::ToLogical); }

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    const auto dc = Dc(hdc);
    if (!dc) return ERROR;
    RECT r = gdi::ToDevice(dc->state, RECT{left, top, right, bottom});
    if (dc->state.clip) {
        const RECT& c = *dc->state.clip;
        r = {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
             std::min(r.bottom, c.bottom)};
        // Rectangles that do not meet become an empty one, not an inverted one: 0 to 100 with 150
        // to 200 gives left 150 and right 100, so right becomes 150. Further narrowing keeps it
        // empty.
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
    }
    dc->state.clip = r;
    dc->surface->SetClip(r);
    return r.left == r.right || r.top == r.bottom ? NULLREGION : SIMPLEREGION;
}

int SelectClipRgn(HDC hdc, DWORD region) {
    const auto dc = Dc(hdc);
    // Region 0, which removes the clip, is the one value accepted.
    if (!dc || region != 0) return ERROR;
    dc->state.clip.reset();
    dc->surface->SetClip(std::nullopt);
    return SIMPLEREGION;
}

int GetClipBox(HDC hdc, RECT* rect) {
    const auto dc = Dc(hdc);
    if (!dc || rect == nullptr) return ERROR;
    const gdi::DeviceCaps c = dc->surface->Caps();
    const RECT device = dc->state.clip.value_or(RECT{0, 0, c.horzRes, c.vertRes});
    const POINT a = gdi::ToLogical(dc->state, {device.left, device.top});
    const POINT b = gdi::ToLogical(dc->state, {device.right, device.bottom});
    *rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // Emptiness is judged in device units, since a thin clip can round to nothing in logical ones.
    return device.left == device.right || device.top == device.bottom ? NULLREGION : SIMPLEREGION;
}

}  // namespace win
