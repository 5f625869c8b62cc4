#include "editor/core/saved_line_measure.h"

#include "editor/core/entry_format.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"

namespace editor {

namespace {

constexpr int kPointsPerInch = 72;
constexpr int kPixelsPerInch = 96;
constexpr int kPageWidth = 612;  // 8.5 inches in points

}  // namespace

SavedLineMeasure::SavedLineMeasure() : dc_(win::CreateCompatibleDC(0)) {
    if (dc_ == 0) return;
    win::SetMapMode(dc_, win::MM_ISOTROPIC);
    win::SetWindowExtEx(dc_, kPointsPerInch, kPointsPerInch, nullptr);
    win::SetViewportExtEx(dc_, kPixelsPerInch, kPixelsPerInch, nullptr);
}

SavedLineMeasure::~SavedLineMeasure() {
    if (dc_ != 0) {
        win::SelectObject(dc_, win::GetStockObject(win::SYSTEM_FONT));
        win::DeleteDC(dc_);
    }
}

int SavedLineMeasure::LineWidth(const TSGMLStack& document) {
    int left = 0, right = 0, justification = 0;
    GetRootMargins(document, left, right, justification, kPointsPerInch);
    const int margins = left + right > 0 ? left + right : 0;
    return (kPageWidth - margins) * kPixelsPerInch / kPointsPerInch;
}

int SavedLineMeasure::Measure(std::string_view text, const StackEntry* fontEntry) {
    if (dc_ == 0) return 0;
    // Selecting a font drops the one the context realised, so the font in force stays.
    if (fontEntry != nullptr) {
        const win::HFONT font = FontFor(*fontEntry);
        if (font != selected_) win::SelectObject(dc_, font);
        selected_ = font;
    }
    win::SIZE size{};
    win::GetTextExtentPoint32(dc_, text.data(), static_cast<int>(text.size()), &size);
    win::POINT p{size.cx, 0};
    win::LPtoDP(dc_, &p, 1);
    return p.x;
}

// Revision styles are left out: a file's line ends do not follow a display option.
win::HFONT SavedLineMeasure::FontFor(const StackEntry& entry) {
    return fonts_.For(GetLogFont(const_cast<StackEntry&>(entry), false));
}

}  // namespace editor
