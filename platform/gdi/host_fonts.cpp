/*
 * Turns a LOGFONT into a host font with Windows-like metrics and lists the font families
 * available. Pango picks the face, HarfBuzz supplies its tables, glyphs and unscaled advances, and
 * one scale factor from the requested height converts them to device units. Advances are filled
 * before the metrics, which read them. Finished fonts are shared through a locked cache keyed by
 * the request's bytes. The family list comes straight from fontconfig and bypasses the cache.
 */
#include "platform/gdi/host_fonts.h"

#include <fontconfig/fontconfig.h>
#include <harfbuzz/hb.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/cp1252.h"

namespace win::gdi {

namespace {

// The Windows faces the system names, offered when fontconfig maps them to a host face.
constexpr const char* kWindowsFaces[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"};

// Values are in font design units, upem of them to the em; descents are positive downwards. Fields
// keep these defaults when a table is absent or too short.
struct FontTables {
    double upem = 2048;
    double winAscent = 0, winDescent = 0, avgWidth = 0;
    double hheaAscent = 0, hheaDescent = 0, lineGap = 0;
};

// Font tables are big-endian. Going through std::uint8_t stops sign extension of the single bytes,
// and the 16-bit cast restores the sign: FF 38 is 65336, hence -200.
int Int16(const char* p) { return int(std::int16_t((std::uint8_t(p[0]) << 8) | std::uint8_t(p[1]))); }
unsigned Uint16(const char* p) { return (unsigned(std::uint8_t(p[0])) << 8) | std::uint8_t(p[1]); }

FontTables ReadTables(hb_face_t* face) {
    FontTables t;
    t.upem = hb_face_get_upem(face);
    unsigned length = 0;
    hb_blob_t* os2 = hb_face_reference_table(face, HB_TAG('O', 'S', '/', '2'));
    const char* p = hb_blob_get_data(os2, &length);
    // 78 bytes reach just past the last field read, the two bytes at offset 76.
    if (length >= 78) {
        t.avgWidth = Int16(p + 2);
        t.winAscent = Uint16(p + 74);
        t.winDescent = Uint16(p + 76);
    }
    hb_blob_destroy(os2);
    hb_blob_t* hhea = hb_face_reference_table(face, HB_TAG('h', 'h', 'e', 'a'));
    p = hb_blob_get_data(hhea, &length);
    if (length >= 10) {
        t.hheaAscent = Int16(p + 4);
        // hhea stores a descent below the baseline as a negative number; -434 becomes 434 to match
        // winDescent.
        t.hheaDescent = -Int16(p + 6);
        t.lineGap = Int16(p + 8);
    }
    hb_blob_destroy(hhea);
    // Realise divides by this sum, so it must end up positive. With neither table usable, an upem
    // of 2048 gives 1843.2 and 409.6.
    if (t.winAscent + t.winDescent <= 0) {
        t.winAscent = t.hheaAscent > 0 ? t.hheaAscent : t.upem * 0.9;
        t.winDescent = t.hheaDescent > 0 ? t.hheaDescent : t.upem * 0.2;
    }
    return t;
}

// The 1000-unit size merely gets a face loaded: measurements are later taken from unscaled tables.
// The caller owns the returned reference. Weight 0 means no preference and becomes 400; others are
// clamped to 100 to 1000.
PangoFont* LoadPangoFont(const LOGFONTA& lf, PangoFontMap* map, PangoContext* context) {
    PangoFontDescription* d = pango_font_description_new();
    // strnlen bounds the read in case the face array has no NUL.
    const std::string face = Cp1252ToUtf8(std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)));
    pango_font_description_set_family(d, face.empty() ? "Sans" : face.c_str());
    pango_font_description_set_weight(d, PangoWeight(lf.lfWeight == 0 ? 400 : std::clamp<int>(lf.lfWeight, 100, 1000)));
    pango_font_description_set_style(d, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(d, 1000.0 * PANGO_SCALE);
    PangoFont* font = pango_font_map_load_font(map, context, d);
    pango_font_description_free(d);
    return font;
}

// Names the face pango really loaded, which may differ from the one requested. The string belongs
// to the description, so it is converted before the description is freed.
std::string FamilyOf(PangoFont* font) {
    PangoFontDescription* d = pango_font_describe(font);
    std::string family = Utf8ToCp1252(pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "");
    pango_font_description_free(d);
    return family;
}

LONG Round(double v) { return LONG(std::lround(v)); }

// Needs f.em and f.advance already set. For upem 2048, ascent 1854, descent 434 and em 16, the
// ascent rounds to 14 and the descent to 3, giving height 17 and internal leading 1. Height is the
// sum of the rounded parts, so the three always agree.
void FillMetrics(HostFont& f, const FontTables& t, const LOGFONTA& lf) {
    const double k = f.em / t.upem;
    TEXTMETRICA& m = f.metrics;
    m.tmAscent = Round(t.winAscent * k);
    m.tmDescent = Round(t.winDescent * k);
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = std::max<LONG>(0, m.tmHeight - Round(f.em));
    // The line gap counts only as far as the Windows cell has not already used it up by exceeding
    // the hhea extent. With equal extents a gap of 67 at that scale is 0.52, rounded to 1.
    const double gap = t.lineGap - ((t.winAscent + t.winDescent) - (t.hheaAscent + t.hheaDescent));
    m.tmExternalLeading = std::max<LONG>(0, Round(gap * k));
    m.tmAveCharWidth = t.avgWidth > 0 ? Round(t.avgWidth * k) : f.advance['x'];
    m.tmMaxCharWidth = *std::max_element(f.advance.begin(), f.advance.end());
    m.tmWeight = lf.lfWeight == 0 ? 400 : lf.lfWeight;
    m.tmItalic = lf.lfItalic;
    m.tmUnderlined = lf.lfUnderline;
    m.tmStruckOut = lf.lfStrikeOut;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = 0x1F;
    m.tmBreakChar = 0x20;
    m.tmCharSet = lf.lfCharSet;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
    // TMPF_FIXED_PITCH set means a variable pitch; TMPF_VECTOR | TMPF_TRUETYPE.
    const bool fixed = f.advance['i'] == f.advance['W'];
    // Equal widths for 'i' and 'W' are taken as fixed pitch. The low bits are then 6, or 7 for
    // variable pitch; the high four carry over the requested family.
    m.tmPitchAndFamily = BYTE((fixed ? 0 : 1) | 2 | 4 | (lf.lfPitchAndFamily & 0xF0));
}

std::shared_ptr<HostFont> Realise(const LOGFONTA& lf, LONG deviceHeight) {
    PangoFontMap* map = pango_cairo_font_map_get_default();  // owned by pango
    PangoContext* context = pango_font_map_create_context(map);
    PangoFont* font = LoadPangoFont(lf, map, context);
    g_object_unref(context);
    if (font == nullptr) return nullptr;
    auto f = std::make_shared<HostFont>();
    f->face = FamilyOf(font);
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    // The face is borrowed from the pango font released below, so it needs its own reference;
    // ~HostFont gives it back.
    f->cairoFace = cairo_font_face_reference(cairo_scaled_font_get_font_face(scaled));
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    const FontTables t = ReadTables(face);
    const LONG h = std::abs(deviceHeight == 0 ? 16 : deviceHeight);
    // A positive height covers ascent plus descent, so the em is smaller: 16 * 2048 / 2288 is
    // about 14.32. A negative height is the em itself, and 0 counts as an em of 16.
    f->em = deviceHeight > 0 ? h * t.upem / (t.winAscent + t.winDescent) : h;
    hb_font_t* units = hb_font_create(face);
    // A scale equal to upem yields advances in design units, leaving one rounding after the
    // multiplication by k.
    hb_font_set_scale(units, int(t.upem), int(t.upem));
    const double k = f->em / t.upem;
    for (unsigned b = 0; b < 256; ++b) {
        hb_codepoint_t g = 0;
        // Bytes map through Windows-1252. A character the face lacks uses glyph 0 and its advance,
        // except control bytes below 0x20, which take no width.
        if (!hb_font_get_nominal_glyph(units, CodePoint(static_cast<unsigned char>(b)), &g)) g = 0;
        f->glyph[b] = g;
        f->advance[b] = b < 0x20 && g == 0 ? 0 : Round(hb_font_get_glyph_h_advance(units, g) * k);
    }
    hb_font_destroy(units);
    g_object_unref(font);
    FillMetrics(*f, t, lf);
    f->underline = lf.lfUnderline != 0;
    f->strikeOut = lf.lfStrikeOut != 0;
    return f;
}

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const HostFont>> fonts;
};

// The raw bytes include whatever follows the face name's NUL, so requests differing there merely
// get separate entries.
std::string Key(const LOGFONTA& lf, LONG deviceHeight) {
    std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    key.append(reinterpret_cast<const char*>(&deviceHeight), sizeof deviceHeight);
    return key;
}

// Both substitutions must precede the match, as fontconfig expects. The family string lives inside
// the match and is copied before that is destroyed.
std::string MatchedFamily(const char* name) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string family;
    FcChar8* value = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        family = reinterpret_cast<const char*>(value);
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

void AddScalableFamilies(std::set<std::string>& names) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            names.insert(Utf8ToCp1252(reinterpret_cast<const char*>(family)));
    }
    if (set != nullptr) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
}

}  // namespace

HostFont::~HostFont() {
    if (cairoFace != nullptr) cairo_font_face_destroy(cairoFace);
}

// The lock is held while realising, so simultaneous requests for one font build it once. Failures
// are not cached. Clearing the cache leaves fonts in use alive through their shared pointers.
std::shared_ptr<const HostFont> RealiseHostFont(const LOGFONTA& font, LONG deviceHeight) {
    static Cache cache;
    const std::string key = Key(font, deviceHeight);
    std::lock_guard lock(cache.mutex);
    auto it = cache.fonts.find(key);
    if (it != cache.fonts.end()) return it->second;
    auto realised = Realise(font, deviceHeight);
    if (!realised) return nullptr;
    // A bounded cache: programs keep a few fonts; a stream of sizes starts afresh.
    if (cache.fonts.size() >= 512) cache.fonts.clear();
    cache.fonts.emplace(key, realised);
    return realised;
}

std::vector<std::string> HostFontFamilies() {
    std::set<std::string> names;
    AddScalableFamilies(names);
    // Fontconfig answers an unknown name with a fallback family. A Windows face that yields this
    // same family is therefore treated as unmapped; one that yields another is listed under its
    // Windows name.
    const std::string fallback = MatchedFamily("QmNoSuchFace");
    for (const char* face : kWindowsFaces) {
        const std::string family = MatchedFamily(face);
        if (!family.empty() && family != fallback) names.insert(face);
    }
    return {names.begin(), names.end()};
}

}  // namespace win::gdi
