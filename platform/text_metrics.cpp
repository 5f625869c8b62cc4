/*
 * Measures Windows-1252 text by converting it to UTF-8, laying it out with Pango on the default
 * Cairo font map and reading back the layout's logical size. The default GUI font is measured in
 * whole pixels at 96 DPI; the two point functions share LayoutPoints, which works at 72 DPI and
 * keeps fractions. Each measurement builds and releases its own context, layout and font
 * description.
 */
#include "platform/text_metrics.h"

#include <pango/pangocairo.h>

#include <string>

#include "platform/cp1252.h"

namespace win {

namespace {

constexpr const char* kDefaultGuiFont = "MS Sans Serif 8";
constexpr double kScreenDpi = 96.0;

}  // namespace

LONG DefaultGuiTextWidth(std::string_view text) {
    if (text.empty()) return 0;
    PangoFontMap* fontMap = pango_cairo_font_map_get_default();  // owned by pango
    if (fontMap == nullptr) return 0;
    PangoContext* context = pango_font_map_create_context(fontMap);
    // The resolution turns the font's points into pixels: 8 pt at 96 DPI is 8 * 96 / 72, about
    // 10.7 pixels.
    pango_cairo_context_set_resolution(context, kScreenDpi);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string(kDefaultGuiFont);
    pango_layout_set_font_description(layout, font);
    const std::string utf8 = Cp1252ToUtf8(text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    return width;
}

namespace {

// The size in points of a text laid out in the font, broken to lines of `width` points
// when `width` is above 0; false when no font can be had.
bool LayoutPoints(std::string_view face, double points, bool bold, std::string_view text, double width,
                  double& layoutWidth, double& layoutHeight) {
    PangoFontMap* fontMap = pango_cairo_font_map_get_default();  // owned by pango
    if (fontMap == nullptr) return false;
    PangoContext* context = pango_font_map_create_context(fontMap);
    pango_cairo_context_set_resolution(context, 72.0);  // one unit a point
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, Cp1252ToUtf8(face).c_str());
    // Pango counts font sizes in 1/PANGO_SCALE of a point, with PANGO_SCALE 1024: 8.25 points
    // become 8448.
    pango_font_description_set_size(font, static_cast<gint>(points * PANGO_SCALE));
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    if (width > 0) {
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    const std::string utf8 = Cp1252ToUtf8(text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    int w = 0, h = 0;
    // Unlike the pixel size, this comes in Pango units, so the divisions below keep fractions:
    // 12800 becomes 12.5 points.
    pango_layout_get_size(layout, &w, &h);
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    layoutWidth = static_cast<double>(w) / PANGO_SCALE;
    layoutHeight = static_cast<double>(h) / PANGO_SCALE;
    return true;
}

}  // namespace

// An empty text is laid out too, since Pango gives an empty layout the height of one line.
double TextHeightPoints(std::string_view face, double points, bool bold, std::string_view text, double width) {
    double w = 0, h = 0;
    return LayoutPoints(face, points, bold, text, width, w, h) ? h : 0;
}

double TextWidthPoints(std::string_view face, double points, bool bold, std::string_view text) {
    double w = 0, h = 0;
    // Width 0 leaves the wrap width unset, so only line breaks in the text itself split it; the
    // longest line then gives the width.
    return !text.empty() && LayoutPoints(face, points, bold, text, 0, w, h) ? w : 0;
}

}  // namespace win
