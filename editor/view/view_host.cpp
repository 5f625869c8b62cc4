/*
 * Answers the file prompt and the clock from the platform for hosts that don't override them, and
 * lets the bare host stand in for a window by writing the view's requests to public fields.
 * Nothing is scrolled or repainted there; a caller reads the fields back, and drawing goes to the
 * surface given at construction.
 */
#include "editor/view/view_host.h"

#include "platform/clock.h"
#include "platform/gdi/device_context.h"
#include "platform/ui.h"

namespace editor::view {

bool ViewHost::PromptForFileName(std::string& path, int maximum, const std::string& filter) {
    ui::FileRequest request;
    request.title = "Specify File";
    request.filter = filter;
    request.flags = win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST;
    const std::optional<ui::FileChoice> choice = ui::AskOpenFile(request);
    // A path must be shorter than maximum: with 260, 259 characters pass and 260 are refused. On
    // refusal or cancel, path keeps its old value.
    if (!choice || choice->paths.empty() || static_cast<int>(choice->paths.front().size()) >= maximum) return false;
    path = choice->paths.front();
    return true;
}

win::DWORD ViewHost::TickCount() const { return win::GetTickCount(); }

BareViewHost::BareViewHost(std::shared_ptr<win::gdi::Surface> surface, int width, int height)
    : surface_(std::move(surface)), width_(width), height_(height) {}

win::HDC BareViewHost::CreateClientDC() { return win::CreateSurfaceDC(surface_); }

void BareViewHost::ReleaseClientDC(win::HDC hdc) { win::DeleteDC(hdc); }

void BareViewHost::Invalidate(const win::RECT*, bool) { invalid = true; }

void BareViewHost::ScrollWindow(int, int dy) { scrolled.push_back(dy); }

// bar indexes two-element arrays, so it must be SB_HORZ or SB_VERT.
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
