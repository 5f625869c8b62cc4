/*
 * Builds one font record from the open elements around a text, given innermost first. Both
 * compositions choose face and height separately through OwnFace and OwnSize, gather the style
 * bits by their own rule, and let ApplyStyles write weight, italic, underline and strikeout last,
 * so those four fields never survive from a copied record.
 */
#include "tagformat/font_compose.h"

#include <cstring>

#include "tagformat/tag_values.h"

namespace tagformat {
namespace {

void ApplyStyles(win::LOGFONTA& lf, uint32_t styles) {
    lf.lfWeight = (styles & kStyleBold) ? 700 : 400;
    lf.lfItalic = (styles & kStyleItalic) ? 1 : 0;
    lf.lfUnderline = (styles & kStyleUnderline) ? 1 : 0;
    lf.lfStrikeOut = (styles & kStyleStrikeout) ? 1 : 0;
}

const FontLayer* OwnFace(std::span<const FontLayer> layers) {
    for (const FontLayer& layer : layers)
        if (layer.font && !layer.faceInherited) return &layer;
    return nullptr;
}

const FontLayer* OwnSize(std::span<const FontLayer> layers) {
    for (const FontLayer& layer : layers)
        if (layer.font && !layer.sizeInherited) return &layer;
    return nullptr;
}

uint32_t StackStyles(std::span<const FontLayer> layers) {
    uint32_t styles = 0;
    for (const FontLayer& layer : layers) {
        if (!layer.font) continue;
        styles |= layer.styles;
        if (!layer.inherit) break;
    }
    // A second pass is needed because the first may stop early. Innermost italic that inherits,
    // then bold that does not, then underline: the first pass gives italic and bold, and underline
    // joins only if its layer persists.
    for (const FontLayer& layer : layers) {
        styles |= layer.elementStyles;
        if (layer.font && layer.persist) styles |= layer.styles;
    }
    return styles;
}

}  // namespace

uint32_t StylesOf(const win::LOGFONTA& font) {
    uint32_t styles = 0;
    if (font.lfWeight != 400) styles |= kStyleBold;
    if (font.lfItalic) styles |= kStyleItalic;
    if (font.lfUnderline) styles |= kStyleUnderline;
    if (font.lfStrikeOut) styles |= kStyleStrikeout;
    return styles;
}

win::LOGFONTA ComposeStackFont(std::span<const FontLayer> layers, const win::LOGFONTA& previous, int percentage) {
    win::LOGFONTA lf = previous;
    if (const FontLayer* face = OwnFace(layers)) lf = *face->font;
    if (const FontLayer* size = OwnSize(layers)) lf.lfHeight = size->font->lfHeight;
    // Scaling comes after the height is chosen, so it also applies to a height kept from
    // `previous`. The cast drops the fraction: -13 at 150 percent is -19.5 and becomes -19.
    if (percentage > 0 && percentage != 100) lf.lfHeight = win::LONG(lf.lfHeight * percentage * 0.01);
    ApplyStyles(lf, StackStyles(layers));
    return lf;
}

win::LOGFONTA ComposeElementFont(std::span<const FontLayer> layers, uint32_t textStyles, bool textInherits,
                                 uint32_t extraStyles) {
    win::LOGFONTA lf{};
    const FontLayer* face = OwnFace(layers);
    const FontLayer* size = OwnSize(layers);
    if (face != nullptr) {
        const char* name = face->font->lfFaceName;  // lf is zeroed: the copy stays terminated
        std::memcpy(lf.lfFaceName, name, strnlen(name, win::LF_FACESIZE - 1));
        // This height is provisional: the innermost layer with a size of its own replaces it
        // below.
        lf.lfHeight = face->font->lfHeight;
        lf.lfWidth = face->font->lfWidth;
    }
    if (size != nullptr) lf.lfHeight = size->font->lfHeight;
    uint32_t styles = textStyles;
    for (const FontLayer& layer : layers)
        if (layer.persist || textInherits) styles |= layer.styles;
    ApplyStyles(lf, styles | extraStyles);
    return lf;
}

}  // namespace tagformat
