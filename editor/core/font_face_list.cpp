/*
 * Builds the list of TrueType faces once, in the constructor, by a Windows font enumeration that
 * calls back into Enumerate. The lookups then read only that stored list, so fonts installed later
 * do not appear in it.
 */
#include "editor/core/font_face_list.h"

#include <cstring>

#include "platform/cp1252.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"

namespace editor {

FontFaceList::FontFaceList() {
    const win::HDC screen = win::CreateDC(nullptr, "DISPLAY", nullptr, nullptr);
    // The list passes itself as the callback's parameter, since a static callback has no object of
    // its own.
    win::EnumFontFamilies(screen, nullptr, &FontFaceList::Enumerate, reinterpret_cast<win::LPARAM>(this));
    win::DeleteDC(screen);
}

int FontFaceList::Enumerate(const win::LOGFONTA* font, const win::TEXTMETRICA* metric, win::DWORD type,
                            win::LPARAM list) {
    auto* self = reinterpret_cast<FontFaceList*>(list);
    if (font == nullptr) return 1;
    const bool trueType = (metric != nullptr && metric->tmPitchAndFamily == 4) || type == win::TRUETYPE_FONTTYPE;
    // The record is copied because the enumeration's pointer is only good during the callback.
    if (trueType) self->faces_.push_back(std::make_unique<win::LOGFONTA>(*font));
    // With 499 faces stored the enumeration goes on; at 500 it stops.
    return self->faces_.size() < kMaxFaces ? 1 : 0;
}

const char* FontFaceList::GetFaceName(std::size_t index) const {
    return index < faces_.size() ? faces_[index]->lfFaceName : nullptr;
}

win::LOGFONTA FontFaceList::GetLogFont(std::string_view face) const {
    for (const auto& entry : faces_)
        if (win::EqualNoCase(entry->lfFaceName, face)) return *entry;
    if (!faces_.empty()) return *faces_.front();
    win::LOGFONTA plain{};
    plain.lfWeight = 400;
    std::strncpy(plain.lfFaceName, "Courier New", win::LF_FACESIZE - 1);
    return plain;
}

}  // namespace editor
