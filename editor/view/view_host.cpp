#include "editor/view/view_host.h"

#include "platform/gdi/device_context.h"

namespace editor::view {

BareViewHost::BareViewHost(std::shared_ptr<win::gdi::Surface> surface, int width, int height)
    : surface_(std::move(surface)), width_(width), height_(height) {}

win::HDC BareViewHost::CreateClientDC() { return win::CreateSurfaceDC(surface_); }

void BareViewHost::ReleaseClientDC(win::HDC hdc) { win::DeleteDC(hdc); }

void BareViewHost::Invalidate(const win::RECT*, bool) { invalid = true; }

void BareViewHost::ScrollWindow(int, int dy) { scrolled.push_back(dy); }

void BareViewHost::SetScrollRange(int bar, int minimum, int maximum) {
    scrollMin[bar] = minimum;
    scrollMax[bar] = maximum;
}

void BareViewHost::SetScrollPos(int bar, int position) { scrollPos[bar] = position; }

void BareViewHost::CreateCaret(int width, int height) {
    caretWidth = width;
    caretHeight = height;
}

void BareViewHost::SetCaretPos(int x, int y) { caret = {x, y}; }

void BareViewHost::SetStatusText(int pane, const std::string& text) {
    if (pane >= 0 && pane < 7) status[pane] = text;
}

}  // namespace editor::view
