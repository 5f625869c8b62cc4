#pragma once
// Window device contexts (user32): a window that draws through device contexts keeps its
// client area as a screen image (the cairo image a widget blits), so the screen measures
// and draws exactly as paper does. The Qt widget of platform/qt binds its image here.
#include <functional>
#include <memory>

#include "platform/gdi/surface.h"
#include "platform/win_types.h"

namespace win {

namespace gdi {

class ImageSurface;

// What the window does when asked: repaint a device rectangle of its client area (all of
// it for null), and show its image again after a context drew on it outside a paint.
struct CanvasHooks {
    std::function<void(const RECT* rect)> invalidate;
    std::function<void()> drawn;
};

// The layer's own: binds the window's client image and its hooks; a null image unbinds
// the window (its contexts keep drawing on the old image until released).
void BindWindowCanvas(HWND hwnd, std::shared_ptr<ImageSurface> image, CanvasHooks hooks);

// The client image bound to the window, null for none.
std::shared_ptr<ImageSurface> WindowCanvas(HWND hwnd);

}  // namespace gdi

// GetDC: a screen context on the window's client area, MM_TEXT from its top-left; 0 for a
// window that has no client image.
HDC GetDC(HWND hwnd);

// ReleaseDC: 1 when the context was got from that window (it is closed and the window
// shows what it drew), else 0.
int ReleaseDC(HWND hwnd, HDC hdc);

// InvalidateRect: the window repaints the rectangle (null: all) later; FALSE for a window
// without a client image. The background is always erased to white first.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);

// GetClientRect: {0, 0, width, height} of the client image; FALSE for a window without one.
BOOL GetClientRect(HWND hwnd, RECT* rect);

}  // namespace win
