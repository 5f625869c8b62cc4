/*
 * Measures text for a device context by looking up its selected font, realising that font at
 * device size on first need, and turning the device results back into logical units. The realised
 * font stays in the context until SelectObject puts in another font and resets it. Family
 * enumeration leaves the selected font alone and realises listed families at a fixed height of 16.
 */
#include "platform/gdi/fonts.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/dc_object.h"
#include "platform/gdi/host_fonts.h"
#include "platform/paths.h"

namespace win {

namespace gdi {

// The reference points into dc.realised, so it must not be used after that is reset. A font handle
// that no longer resolves gives the system font; a failed realisation stores an empty RealFont,
// which keeps the dereference valid and is not retried.
const RealFont& SelectedFont(DeviceContext& dc) {
    if (!dc.realised) {
        const auto object = FindObject(dc.state.font);
        const LOGFONTA lf = object ? object->font : FindObject(DefaultFont())->font;
        // The sign of lfHeight chooses em height (negative) or cell height (positive), so the
        // magnitude is scaled alone and the sign put back afterwards: -11 under a mapping that
        // doubles lengths becomes -22.
        const LONG h = std::abs(DeviceLengthY(dc.state, std::abs(lf.lfHeight)));
        dc.realised = dc.surface->Realise(lf, lf.lfHeight < 0 ? -h : h);
        if (!dc.realised) dc.realised = std::make_shared<RealFont>();
    }
    return *dc.realised;
}

}  // namespace gdi

namespace {

LONG Logical(const gdi::DcState& s, LONG deviceY) { return std::abs(gdi::LogicalLengthY(s, deviceY)); }

}  // namespace

BOOL GetTextMetrics(HDC hdc, TEXTMETRICA* metrics) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc || metrics == nullptr) return FALSE;
    const gdi::DcState& s = dc->state;
    TEXTMETRICA m = gdi::SelectedFont(*dc).metrics;
    for (LONG* v : {&m.tmHeight, &m.tmAscent, &m.tmDescent, &m.tmInternalLeading, &m.tmExternalLeading})
        *v = Logical(s, *v);
    m.tmAveCharWidth = std::abs(gdi::LogicalLengthX(s, m.tmAveCharWidth));
    m.tmMaxCharWidth = std::abs(gdi::LogicalLengthX(s, m.tmMaxCharWidth));
    *metrics = m;
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, SIZE* size) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc || size == nullptr || count < 0 || (text == nullptr && count > 0)) return FALSE;
    const gdi::RealFont& font = gdi::SelectedFont(*dc);
    LONG width = 0;
    // Without the unsigned cast a byte such as 0xE9 could index at -23 instead of 233. Device
    // advances are summed first, so conversion rounds once.
    for (int i = 0; i < count; ++i) width += font.advance[static_cast<unsigned char>(text[i])];
    *size = {std::abs(gdi::LogicalLengthX(dc->state, width)), Logical(dc->state, font.metrics.tmHeight)};
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int* widths) {
    const auto dc = gdi::FindDc(hdc);
    // The upper bound keeps c inside the 256 advances; the caller's buffer must hold last - first
    // + 1 values.
    if (!dc || widths == nullptr || first > last || last > 0xFF) return FALSE;
    const gdi::RealFont& font = gdi::SelectedFont(*dc);
    for (UINT c = first; c <= last; ++c) widths[c - first] = std::abs(gdi::LogicalLengthX(dc->state, font.advance[c]));
    return TRUE;
}

int GetTextFace(HDC hdc, int size, char* face) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc) return 0;
    const auto object = gdi::FindObject(dc->state.font);
    const std::string name = object ? std::string(object->font.lfFaceName) : std::string();
    if (face == nullptr) return int(name.size() + 1);
    if (size <= 0) return 0;
    return int(CopyOut(name, face, DWORD(size)));
}

int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
    const auto dc = gdi::FindDc(hdc);
    if (!dc || proc == nullptr) return 0;
    int answer = 1;
    for (const std::string& name : gdi::HostFontFamilies()) {
        if (family != nullptr && name != family) continue;
        LOGFONTA lf{};
        lf.lfHeight = 16;
        lf.lfWeight = 400;
        lf.lfOutPrecision = 3;  // OUT_STROKE_PRECIS, as TrueType faces list
        lf.lfClipPrecision = 2;
        lf.lfQuality = 1;
        std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
        TEXTMETRICA tm{};
        if (const auto real = gdi::RealiseHostFont(lf, 16)) tm = real->metrics;
        // The metrics bit is inverted against its name: set means variable pitch.
        lf.lfPitchAndFamily = BYTE(tm.tmPitchAndFamily & 1 ? 2 : 1);  // VARIABLE_PITCH / FIXED_PITCH
        answer = proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
        if (answer == 0) break;
    }
    return answer;
}

}  // namespace win
