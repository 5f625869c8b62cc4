/*
 * Creates pens, brushes and fonts as entries of the handle table and selects them into device
 * contexts. A context stores just the handle, so users of its state look the object up again
 * through FindObject. Stock objects are built on first request, remembered by index and marked so
 * that DeleteObject leaves them in place.
 */
#include "platform/gdi/gdi_objects.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/gdi/dc_object.h"

namespace win {

using gdi::GdiObject;

namespace {

HGDIOBJ Add(std::shared_ptr<GdiObject> object) { return AddHandle(HandleKind::GdiObject, std::move(object)); }

std::shared_ptr<GdiObject> MakePen(int style, int width, COLORREF colour) {
    auto pen = std::make_shared<GdiObject>(GdiObject::Kind::Pen);
    pen->pen = {style, width, colour};
    return pen;
}

std::shared_ptr<GdiObject> MakeBrush(bool hollow, COLORREF colour) {
    auto brush = std::make_shared<GdiObject>(GdiObject::Kind::Brush);
    brush->brush = {hollow, colour};
    return brush;
}

std::shared_ptr<GdiObject> MakeFont(const char* face, LONG height) {
    auto font = std::make_shared<GdiObject>(GdiObject::Kind::Font);
    font->font.lfHeight = height;
    font->font.lfWeight = 400;
    std::strncpy(font->font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// Pen width 0 stands for one device unit. The font heights differ in meaning by sign: -11 asks for
// an em of 11, 16 for a whole cell of 16.
std::shared_ptr<GdiObject> MakeStock(int index) {
    switch (index) {
        case WHITE_BRUSH:
            return MakeBrush(false, RGB(255, 255, 255));
        case LTGRAY_BRUSH:
            return MakeBrush(false, RGB(192, 192, 192));
        case GRAY_BRUSH:
            return MakeBrush(false, RGB(128, 128, 128));
        case DKGRAY_BRUSH:
            return MakeBrush(false, RGB(64, 64, 64));
        case BLACK_BRUSH:
            return MakeBrush(false, 0);
        case NULL_BRUSH:
            return MakeBrush(true, 0);
        case WHITE_PEN:
            return MakePen(PS_SOLID, 0, RGB(255, 255, 255));
        case BLACK_PEN:
            return MakePen(PS_SOLID, 0, 0);
        case NULL_PEN:
            return MakePen(PS_NULL, 0, 0);
        case ANSI_VAR_FONT:
        case DEFAULT_GUI_FONT:
            return MakeFont("MS Sans Serif", -11);
        case SYSTEM_FONT:
            return MakeFont("System", 16);
        default:
            return nullptr;
    }
}

// The mutex guards the map from stock index to handle.
struct StockTable {
    std::mutex mutex;
    std::map<int, HGDIOBJ> handles;
};

StockTable& Stock() {
    static StockTable table;
    return table;
}

}  // namespace

namespace gdi {

std::shared_ptr<GdiObject> FindObject(HGDIOBJ handle) { return FindHandleAs<GdiObject>(HandleKind::GdiObject, handle); }

HGDIOBJ DefaultFont() { return GetStockObject(SYSTEM_FONT); }
HGDIOBJ DefaultPen() { return GetStockObject(BLACK_PEN); }
HGDIOBJ DefaultBrush() { return GetStockObject(WHITE_BRUSH); }

}  // namespace gdi

HPEN CreatePen(int style, int width, COLORREF colour) {
    // Styles outside 0 to 5 are refused, while a negative width is accepted and becomes 0.
    if (style < PS_SOLID || style > PS_NULL) return 0;
    return Add(MakePen(style, width < 0 ? 0 : width, colour));
}

HBRUSH CreateSolidBrush(COLORREF colour) { return Add(MakeBrush(false, colour)); }

HFONT CreateFontIndirect(const LOGFONTA* font) {
    if (font == nullptr) return 0;
    auto object = std::make_shared<GdiObject>(GdiObject::Kind::Font);
    object->font = *font;
    // The caller's array may be filled to its last byte; forcing a NUL there cuts such a name to
    // LF_FACESIZE - 1 characters and keeps later string reads inside the array.
    object->font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return Add(object);
}

HGDIOBJ GetStockObject(int index) {
    StockTable& t = Stock();
    // Held from lookup to insertion, so two threads asking for the same index get one object.
    std::lock_guard lock(t.mutex);
    auto it = t.handles.find(index);
    // A remembered handle counts only while it still resolves; otherwise the object is made again
    // and the entry overwritten.
    if (it != t.handles.end() && gdi::FindObject(it->second)) return it->second;
    auto object = MakeStock(index);
    if (!object) return 0;
    // Set before Add publishes the handle, so DeleteObject cannot meet a stock object without its
    // mark.
    object->stock = true;
    return t.handles[index] = Add(object);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    const auto dc = gdi::FindDc(hdc);
    const auto object = gdi::FindObject(handle);
    if (!dc || !object) return 0;
    // The kind picks the slot, with brush as the remaining case. The old handle is returned so
    // that the caller can select it back.
    HGDIOBJ* slot = object->kind == GdiObject::Kind::Font  ? &dc->state.font
                    : object->kind == GdiObject::Kind::Pen ? &dc->state.pen
                                                           : &dc->state.brush;
    const HGDIOBJ previous = *slot;
    *slot = handle;
    // The realised font belongs to the old handle; dropping it makes the next SelectedFont realise
    // the new one. Pens and brushes do not affect it.
    if (object->kind == GdiObject::Kind::Font) dc->realised.reset();
    return previous;
}

BOOL DeleteObject(HGDIOBJ handle) {
    const auto object = gdi::FindObject(handle);
    if (!object) return FALSE;
    // Reports success although nothing is removed, so callers may delete stock handles like their
    // own.
    if (object->stock) return TRUE;
    return RemoveHandle(HandleKind::GdiObject, handle) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ handle, int size, void* buffer) {
    const auto object = gdi::FindObject(handle);
    if (!object || object->kind != GdiObject::Kind::Font) return 0;
    if (buffer == nullptr) return int(sizeof(LOGFONTA));
    const int n = std::min(size, int(sizeof(LOGFONTA)));
    // Must come before the copy: a negative size would turn into a huge std::size_t. A short
    // buffer gets the leading bytes of the LOGFONT.
    if (n <= 0) return 0;
    std::memcpy(buffer, &object->font, std::size_t(n));
    return n;
}

}  // namespace win
