/*
 * Hands out one GDI font per distinct font record from a map that owns them, so callers must not
 * delete what they get.
 */
#include "editor/core/font_set.h"

#include <cstring>

#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"

namespace editor {

FontSet::~FontSet() {
    for (const auto& [record, font] : fonts_) win::DeleteObject(font);
}

win::HFONT FontSet::For(const win::LOGFONTA& record) {
    const auto found = fonts_.find(record);
    if (found != fonts_.end()) return found->second;
    const win::HFONT font = win::CreateFontIndirect(&record);
    // A failed creation is not stored, so the next call for the record tries again.
    if (font == 0) return static_cast<win::HFONT>(win::GetStockObject(win::SYSTEM_FONT));
    fonts_.emplace(record, font);
    return font;
}

bool FontSet::RecordLess::operator()(const win::LOGFONTA& a, const win::LOGFONTA& b) const {
    return std::memcmp(&a, &b, sizeof a) < 0;
}

}  // namespace editor
