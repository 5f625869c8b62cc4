/*
 * Keeps two tables behind one mutex: the client image and hooks bound to each window, and the
 * contexts given out with the window each came from. GetDC makes a context on the bound image and
 * records it; ReleaseDC checks that record, closes the context and then runs the window's drawn
 * hook. Hooks are copied out and run with the mutex free, so a hook may call back into these
 * functions.
 */
#include "platform/gdi/window_dc.h"

#include <cairo.h>

#include <map>
#include <mutex>
#include <optional>

#include "platform/gdi/device_context.h"
#include "platform/gdi/surfaces.h"

namespace win {

namespace {

struct Canvas {
    std::shared_ptr<gdi::ImageSurface> image;
    gdi::CanvasHooks hooks;
};

std::mutex& CanvasLock() {
    static std::mutex lock;
    return lock;
}

std::map<HWND, Canvas>& Canvases() {
    static std::map<HWND, Canvas> canvases;
    return canvases;
}

// The contexts GetDC gave out, with their windows, until ReleaseDC.
std::map<HDC, HWND>& Given() {
    static std::map<HDC, HWND> given;
    return given;
}

}  // namespace

namespace gdi {

void BindWindowCanvas(HWND hwnd, std::shared_ptr<ImageSurface> image, CanvasHooks hooks) {
    std::lock_guard guard(CanvasLock());
    auto& canvases = Canvases();
    // The hooks go with the image, so a context released after this is still closed but no drawn
    // hook runs.
    if (!image) {
        canvases.erase(hwnd);
        return;
    }
    Canvas& canvas = canvases[hwnd];
    canvas.image = std::move(image);
    canvas.hooks = std::move(hooks);
}

std::shared_ptr<ImageSurface> WindowCanvas(HWND hwnd) {
    std::lock_guard guard(CanvasLock());
    const auto found = Canvases().find(hwnd);
    return found == Canvases().end() ? nullptr : found->second.image;
}

}  // namespace gdi

HDC GetDC(HWND hwnd) {
    const auto image = gdi::WindowCanvas(hwnd);
    if (!image) return 0;
    const HDC hdc = CreateSurfaceDC(image);
    // Locked only now because WindowCanvas above takes the same mutex, which is not recursive.
    std::lock_guard guard(CanvasLock());
    Given()[hdc] = hwnd;
    return hdc;
}

namespace {

// The window's hooks, empty for a window without a client image.
std::optional<gdi::CanvasHooks> HooksOf(HWND hwnd) {
    std::lock_guard guard(CanvasLock());
    const auto found = Canvases().find(hwnd);
    if (found == Canvases().end()) return std::nullopt;
    return found->second.hooks;
}

}  // namespace

int ReleaseDC(HWND hwnd, HDC hdc) {
    {
        std::lock_guard guard(CanvasLock());
        const auto found = Given().find(hdc);
        if (found == Given().end() || found->second != hwnd) return 0;
        // Erased under the lock and before DeleteDC, so of two threads releasing the same context
        // only one goes on to close it.
        Given().erase(found);
    }
    DeleteDC(hdc);
    const auto hooks = HooksOf(hwnd);
    if (hooks && hooks->drawn) hooks->drawn();
    return 1;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    (void)erase;
    const auto hooks = HooksOf(hwnd);
    if (!hooks) return FALSE;
    // A hook may be left empty; the window still counts as having an image and the answer stays
    // TRUE.
    if (hooks->invalidate) hooks->invalidate(rect);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    const auto image = gdi::WindowCanvas(hwnd);
    if (!image || rect == nullptr) return FALSE;
    *rect = RECT{0, 0, cairo_image_surface_get_width(image->Image()), cairo_image_surface_get_height(image->Image())};
    return TRUE;
}

}  // namespace win
