#pragma once
// The font of tagged text from the open elements around it. Face and size follow one rule
// everywhere: the face (and the rest of the record) from the innermost element whose tag
// gives a font of its own face, the height from the innermost whose tag gives its own size.
// The styles follow two rules:
// - the stack rule of the table cells and of printing: the styles of the innermost fonts up
//   to the first that does not INHERIT, then of every PERSIST font and every element's
//   STYLE attribute;
// - the element rule of the editor's text view: the styles of the element the text is in,
//   then of every PERSIST element, or of every element when the text's own tag INHERITs.
// Both take the elements innermost first, each as a layer.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/win_types.h"

namespace tagformat {

// What one open element gives the font of the text inside it.
struct FontLayer {
    std::optional<win::LOGFONTA> font;  // its tag's font record, none without one
    bool faceInherited = false;
    bool sizeInherited = false;
    bool persist = false;
    bool inherit = false;
    uint32_t styles = 0;         // the FontStyle bits the element stands for
    uint32_t elementStyles = 0;  // the FontStyle bits of its STYLE attribute
};

// The stack rule, starting from `previous` (kept where no layer gives a face); a
// percentage above 0 and other than 100 scales the height.
win::LOGFONTA ComposeStackFont(std::span<const FontLayer> layers, const win::LOGFONTA& previous, int percentage);

// The element rule, starting from an empty record: `textStyles` are the styles of the
// element the text is in, `textInherits` whether the text's own tag INHERITs, `extraStyles`
// are added last (the revision styles). A layer's face, height and width are taken, not the
// rest of its record.
win::LOGFONTA ComposeElementFont(std::span<const FontLayer> layers, uint32_t textStyles, bool textInherits,
                                 uint32_t extraStyles);

// The FontStyle bits of a record: bold for a weight other than 400.
uint32_t StylesOf(const win::LOGFONTA& font);

}  // namespace tagformat
