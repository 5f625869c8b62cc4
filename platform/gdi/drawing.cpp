/*
 * Carries out text, line and fill calls by mapping their logical coordinates to device units and
 * handing the result to the context's surface. Text is measured with the realised font's device
 * advances, so alignment, line breaking and centring are worked out in device units, and sizes go
 * back to logical units just for the caller. TextOut, ExtTextOut and DrawText meet in DrawAt,
 * which applies the alignment and background of the state. The current position is kept in logical
 * units and is shared by MoveToEx, LineTo and text drawn with TA_UPDATECP.
 */
#include "platform/gdi/drawing.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/dc_object.h"
#include "platform/gdi/gdi_objects.h"

namespace win {

using gdi::DeviceContext;

namespace {

// Sets one field of the state and returns its old value, or the failure value with the state
// untouched. The realised font is not dropped, so this suits fields that affect neither font nor
// mapping.
template <class T, class Valid>
T Swap(HDC hdc, T gdi::DcState::*field, T value, T failure, Valid valid) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc || !valid(value)) return failure;
    const T previous = dc->state.*field;
    dc->state.*field = value;
    return previous;
}

constexpr auto kAny = [](auto) { return true; };

// The characters are read as unsigned because they index the advance table: a byte of 0x80 or more
// would be a negative index where char is signed.
LONG DeviceWidth(const gdi::RealFont& font, std::string_view text) {
    LONG width = 0;
    for (unsigned char c : text) width += font.advance[c];
    return width;
}

gdi::PenSpec DevicePen(const DeviceContext& dc) {
    const auto object = gdi::FindObject(dc.state.pen);
    gdi::PenSpec pen = object ? object->pen : gdi::PenSpec{};
    // The width follows the horizontal scale. The absolute value covers a mirrored axis, and the
    // minimum of 1 keeps a thin pen visible when its width scales to 0.
    pen.width = std::max<LONG>(1, std::abs(gdi::DeviceLengthX(dc.state, pen.width)));
    return pen;
}

gdi::BrushSpec Brush(HBRUSH handle) {
    const auto object = gdi::FindObject(handle);
    // A missing object or one of another kind counts as a hollow brush, so the callers fill
    // nothing with it.
    if (!object || object->kind != gdi::GdiObject::Kind::Brush) return {true, 0};
    return object->brush;
}

// Draws the text with its reference point at the device point, by the text alignment.
void DrawAt(DeviceContext& dc, POINT device, std::string_view text, const std::optional<RECT>& opaque,
            const std::optional<RECT>& clip) {
    const gdi::RealFont& font = gdi::SelectedFont(dc);
    const UINT align = dc.state.textAlign;
    const LONG width = DeviceWidth(font, text);
    POINT origin = device;
    // TA_CENTER contains the bit of TA_RIGHT, so it is compared whole and tested first; otherwise
    // centred text would be set as right-aligned. TA_BASELINE and TA_BOTTOM below overlap in the
    // same way.
    if ((align & TA_CENTER) == TA_CENTER) origin.x -= width / 2;
    else if (align & TA_RIGHT) origin.x -= width;
    if ((align & TA_BASELINE) == TA_BASELINE) origin.y -= font.metrics.tmAscent;
    else if (align & TA_BOTTOM) origin.y -= font.metrics.tmHeight;
    gdi::TextRun run;
    run.origin = origin;
    run.text = text;
    // The font is lent by the context, which may drop it when the mapping or the selection
    // changes, so the pointer serves for this one call.
    run.font = &font;
    run.colour = dc.state.textColour;
    run.background = dc.state.bkColour;
    run.opaque = opaque;
    // A rectangle from the caller replaces the background box. Without one, opaque mode paints a
    // box as wide as the advances and as high as the font, and empty text paints none.
    if (!opaque && dc.state.bkMode == OPAQUE && !text.empty())
        run.opaque = RECT{origin.x, origin.y, origin.x + width, origin.y + font.metrics.tmHeight};
    run.clip = clip;
    dc.surface->Text(run);
}

BOOL Text(HDC hdc, int x, int y, std::string_view text, const std::optional<RECT>& opaque,
          const std::optional<RECT>& clip) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc) return FALSE;
    const bool updateCp = (dc->state.textAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the x and y passed in are ignored and the text starts at the current
    // position.
    const POINT at = updateCp ? dc->state.position : POINT{x, y};
    DrawAt(*dc, gdi::ToDevice(dc->state, at), text, opaque, clip);
    if (updateCp) {
        // The advance is measured in device units but the position is logical, so it is converted
        // before it is added.
        const LONG width = gdi::LogicalLengthX(dc->state, DeviceWidth(gdi::SelectedFont(*dc), text));
        dc->state.position.x += width;
    }
    return TRUE;
}

// The text with its prefix marks taken out: "&x" shows x, "&&" shows one '&'.
std::string WithoutPrefixes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the mark lets the next character through untested, which is how the second '&'
        // of a pair survives. A mark at the very end is dropped: "A&&B&" gives "A&B".
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        else if (text[i] == '&') continue;
        out += text[i];
    }
    return out;
}

// Breaks the text into lines at line ends and, with word break, where a word would pass
// the width (device units).
std::vector<std::string> BreakLines(const gdi::RealFont& font, const std::string& text, UINT format, LONG width) {
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        std::string one = text;
        // Line ends become blanks, so the result is always one line; a CR LF pair leaves two
        // blanks.
        std::replace(one.begin(), one.end(), '\r', ' ');
        std::replace(one.begin(), one.end(), '\n', ' ');
        return {one};
    }
    std::string line;
    auto flush = [&] {
        lines.push_back(line);
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF is one line end; without this step it would add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            flush();
            continue;
        }
        line += c;
        // Blanks never cause a break, so they may hang past the width. With advances of 10 and a
        // width of 50, "ab cd ef" fits up to "ab cd"; the "e" makes 70, so that line is stored
        // without its last blank and "e" starts the next.
        if ((format & DT_WORDBREAK) && c != ' ' && DeviceWidth(font, line) > width) {
            const std::size_t blank = line.find_last_of(' ');
            // A word with no blank before it is not split and runs past the width.
            if (blank == std::string::npos) continue;
            std::string rest = line.substr(blank + 1);
            line.erase(blank);
            flush();
            line = rest;
        }
    }
    // The last line has no line end to store it. Empty text therefore gives one empty line, and
    // text ending in a line end gives an empty last line.
    flush();
    return lines;
}

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    return Swap(hdc, &gdi::DcState::textColour, colour, CLR_INVALID, kAny);
}
COLORREF SetBkColor(HDC hdc, COLORREF colour) { return Swap(hdc, &gdi::DcState::bkColour, colour, CLR_INVALID, kAny); }
int SetBkMode(HDC hdc, int mode) {
    return Swap(hdc, &gdi::DcState::bkMode, mode, 0, [](int m) { return m == TRANSPARENT || m == OPAQUE; });
}
UINT SetTextAlign(HDC hdc, UINT align) { return Swap(hdc, &gdi::DcState::textAlign, align, GDI_ERROR, kAny); }

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    if (count < 0 || (text == nullptr && count > 0)) return FALSE;
    return Text(hdc, x, y, std::string_view(text == nullptr ? "" : text, std::size_t(count)), std::nullopt,
                std::nullopt);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int*) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc || (text == nullptr && count > 0)) return FALSE;
    std::optional<RECT> device;
    // The rectangle counts only when an option asks for it, and is mapped once so that background
    // and clip match exactly.
    if (rect != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED))) device = gdi::ToDevice(dc->state, *rect);
    const std::optional<RECT> opaque = options & ETO_OPAQUE ? device : std::nullopt;
    const std::optional<RECT> clip = options & ETO_CLIPPED ? device : std::nullopt;
    // With no text there is nothing to align or advance, so the rectangle is filled directly in
    // the background colour.
    if (opaque && count == 0) {
        dc->surface->Fill(*opaque, dc->state.bkColour);
        return TRUE;
    }
    return Text(hdc, x, y, std::string_view(text == nullptr ? "" : text, count), opaque, clip);
}

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc || rect == nullptr || (text == nullptr && count != 0)) return 0;
    // A negative count means the text ends at its NUL.
    const std::size_t n = count < 0 ? (text == nullptr ? 0 : std::strlen(text)) : std::size_t(count);
    std::string shown(text == nullptr ? "" : text, n);
    if (!(format & DT_NOPREFIX)) shown = WithoutPrefixes(shown);
    const gdi::RealFont& font = gdi::SelectedFont(*dc);
    const RECT box = gdi::ToDevice(dc->state, *rect);
    const std::vector<std::string> lines = BreakLines(font, shown, format, box.right - box.left);
    const LONG lineHeight = font.metrics.tmHeight;
    const LONG height = lineHeight * LONG(lines.size());
    const LONG logicalHeight = std::abs(gdi::LogicalLengthY(dc->state, height));
    if (format & DT_CALCRECT) {
        LONG widest = 0;
        for (const auto& line : lines) widest = std::max(widest, DeviceWidth(font, line));
        // Measuring draws nothing and moves only the right and bottom edges. Absolute values keep
        // the size positive on a mirrored axis.
        rect->right = rect->left + std::abs(gdi::LogicalLengthX(dc->state, widest));
        rect->bottom = rect->top + logicalHeight;
        return logicalHeight;
    }
    LONG y = box.top;
    // Vertical placement applies to single lines alone: a box from 0 to 100 and a height of 20
    // give y = 40. Other text starts at the top.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = (box.top + box.bottom - height) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) y = box.bottom - height;
    const UINT savedAlign = dc->state.textAlign;
    // The loop works out the left edge of each line itself, so DrawAt must not shift it again by
    // the caller's alignment, which is put back afterwards.
    dc->state.textAlign = TA_LEFT | TA_TOP;
    const std::optional<RECT> clip = format & DT_NOCLIP ? std::nullopt : std::optional<RECT>(box);
    for (const auto& line : lines) {
        const LONG width = DeviceWidth(font, line);
        LONG x = box.left;
        if (format & DT_CENTER) x = (box.left + box.right - width) / 2;
        else if (format & DT_RIGHT) x = box.right - width;
        DrawAt(*dc, {x, y}, line, std::nullopt, clip);
        y += lineHeight;
    }
    dc->state.textAlign = savedAlign;
    return logicalHeight;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc) return FALSE;
    if (previous != nullptr) *previous = dc->state.position;
    dc->state.position = {x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc) return FALSE;
    const gdi::PenSpec pen = DevicePen(*dc);
    // A null pen draws nothing, but the position still moves to the end point.
    if (pen.style != PS_NULL)
        dc->surface->Line(gdi::ToDevice(dc->state, dc->state.position), gdi::ToDevice(dc->state, POINT{x, y}), pen);
    dc->state.position = {x, y};
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc) return FALSE;
    dc->surface->Frame(gdi::ToDevice(dc->state, RECT{left, top, right, bottom}), DevicePen(*dc),
                       Brush(dc->state.brush));
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    const auto dc = gdi::FindDc(hdc);
    const gdi::BrushSpec brush = Brush(handle);
    // The handle is looked up on its own because Brush answers an unknown one with a hollow brush,
    // which would pass for success below.
    if (!dc || rect == nullptr || !gdi::FindObject(handle)) return 0;
    // This test comes before the mapping, because ToDevice sorts the corners and would turn a
    // reversed rectangle into one that gets filled.
    if (rect->right <= rect->left || rect->bottom <= rect->top || brush.hollow) return 1;
    dc->surface->Fill(gdi::ToDevice(dc->state, *rect), brush.colour);
    return 1;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc || (rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS)) return FALSE;
    const gdi::BrushSpec brush = Brush(dc->state.brush);
    const COLORREF colour = rop == BLACKNESS ? 0 : rop == WHITENESS ? RGB(255, 255, 255) : brush.colour;
    // The hollow brush matters to PATCOPY alone; the other two operations bring their own colour.
    if (rop == PATCOPY && brush.hollow) return TRUE;
    // A negative width or height extends the other way, as ToDevice sorts the corners: x 50 with
    // width -20 covers 30 to 50 when unscaled.
    dc->surface->Fill(gdi::ToDevice(dc->state, RECT{x, y, x + width, y + height}), colour);
    return TRUE;
}

}  // namespace win
