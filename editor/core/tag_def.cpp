/*
 * Holds one tag's settings and turns the text values of a tag definition file into flags, a font
 * record, colours, margins and name lists. Values arrive through the load and set methods, which
 * hand the text to tagformat parsers and store the result beside bits in kind_ and fontFlags_. The
 * style bits are derived from the font record, so methods that replace the record finish by
 * calling UpdateFontFlags. Fonts can also be written back to a file as text.
 */
#include "editor/core/tag_def.h"

#include <algorithm>

#include "editor/core/editor_app.h"
#include "tagformat/tag_definition_file.h"
#include "tagformat/tag_values.h"

namespace editor {

namespace {

// The list with each comma-separated name of the text not yet in it added, cut to `size`
// characters; empty pieces name nothing.
std::shared_ptr<const std::vector<std::string>> WithNames(const std::vector<std::string>& list, std::string_view text,
                                                          std::size_t size) {
    // Works on a copy because the list passed in may be shared with other TagDef copies, which
    // must not see the new names.
    auto names = std::make_shared<std::vector<std::string>>(list);
    for (std::string_view part : tagformat::SplitCommas(text)) {
        // The cut comes before the duplicate test, so two long names that agree in their first
        // `size` characters end up as one entry.
        const std::string_view name = part.substr(0, size);
        if (!name.empty() && std::find(names->begin(), names->end(), name) == names->end()) names->emplace_back(name);
    }
    return names;
}

}  // namespace

// description_ is declared before name_ and so is initialised first; its fallback therefore uses
// the parameter, not name_. Null is accepted for both pointers.
TagDef::TagDef(std::string_view name, const char* description, bool empty, bool transparent, const char* entityText)
    : description_(description != nullptr && *description != '\0' ? description : std::string(name)),
      name_(name),
      entityText_(entityText != nullptr ? entityText : "") {
    kind_ = tagformat::DefinitionKindsOfName(name_);
    if (!entityText_.empty()) kind_ |= kDefEntity;
    if (empty) kind_ |= kDefEmpty;
    if (transparent) kind_ |= kDefTransparent;
}

void TagDef::SetFontBit(std::uint32_t bit, bool on) { fontFlags_ = on ? (fontFlags_ | bit) : (fontFlags_ & ~bit); }

void TagDef::UpdateFontFlags() {
    // Only the four derived bits are cleared, so persist, inherit, margin and other bits survive,
    // and a definition without a font ends with no style bits.
    fontFlags_ &= ~(kFontBold | kFontItalic | kFontUnderline | kFontStrikeout);
    if (!font_) return;
    // Any weight other than 400 counts as bold, the same test SaveFont uses, so a weight of 600 is
    // saved as bold and loads again as 700.
    if (font_->weight != 400) fontFlags_ |= kFontBold;
    if (font_->italic) fontFlags_ |= kFontItalic;
    if (font_->underline) fontFlags_ |= kFontUnderline;
    if (font_->strikeOut) fontFlags_ |= kFontStrikeout;
}

void TagDef::LoadFont(std::string_view file) {
    LoadFontValue(
        tagformat::ReadTagValue(CQMEditorApp::ResolveFile(file), "FONTS", name_, tagformat::kEditorReads.fonts));
}

void TagDef::LoadFontValue(std::string_view value) {
    // An empty value leaves the current font and its flags untouched.
    if (value.empty()) return;
    fontFlags_ &= ~(kFontPersist | kFontInherit);
    LogFont font;
    const tagformat::FontValue words = tagformat::ParseFontValue(value);
    if (words.sized) {
        font.face = words.face;
        SetFontBit(kFontFaceInherited, tagformat::IsInheritedFace(font.face));
        font.weight = (words.styles & tagformat::kStyleBold) ? 700 : 400;
        // Heights are kept negative: size 12 becomes -12. Size 0 stays 0 and marks the size as
        // inherited.
        font.height = -words.size;
        SetFontBit(kFontSizeInherited, words.size == 0);
        font.italic = (words.styles & tagformat::kStyleItalic) != 0;
        font.underline = (words.styles & tagformat::kStyleUnderline) != 0;
        font.strikeOut = (words.styles & tagformat::kStyleStrikeout) != 0;
        if (words.persist) fontFlags_ |= kFontPersist;
        if (words.inherit) fontFlags_ |= kFontInherit;
        if (words.superscript) kind_ |= kDefSuperscript;
        if (words.subscript) kind_ |= kDefSubscript;
    }
    if (font.height > 0) font.height = -font.height;
    font_ = font;
    fontFlags_ |= kFontOwn;
    UpdateFontFlags();
}

void TagDef::SaveFont(std::string_view file) const {
    if (!font_) {
        CQMEditorApp::WriteProfileString("FONTS", name_.c_str(), nullptr, file);
        return;
    }
    tagformat::FontValue words;
    words.face = font_->face;
    words.sized = true;
    // Undoes the negation made on loading, so a height of -12 is written as size 12.
    words.size = -font_->height;
    if (font_->weight != 400) words.styles |= tagformat::kStyleBold;
    if (font_->italic) words.styles |= tagformat::kStyleItalic;
    if (font_->underline) words.styles |= tagformat::kStyleUnderline;
    if (font_->strikeOut) words.styles |= tagformat::kStyleStrikeout;
    words.inherit = Font(kFontInherit);
    words.persist = Font(kFontPersist);
    words.superscript = Kind(kDefSuperscript);
    words.subscript = Kind(kDefSubscript);
    CQMEditorApp::WriteProfileString("FONTS", name_.c_str(), tagformat::ComposeFontValue(words).c_str(), file);
}

void TagDef::SetFont(const LogFont& font, bool inherit, bool persist, bool superscript, bool subscript) {
    font_ = font;
    if (font_->height > 0) font_->height = -font_->height;
    font_->width = 0;
    SetFontBit(kFontSizeInherited, font_->height == 0);
    // Unlike LoadFontValue, which only adds these two kind bits, this also removes them when the
    // argument is false.
    kind_ = superscript ? (kind_ | kDefSuperscript) : (kind_ & ~kDefSuperscript);
    kind_ = subscript ? (kind_ | kDefSubscript) : (kind_ & ~kDefSubscript);
    SetFontBit(kFontPersist, persist);
    SetFontBit(kFontInherit, inherit);
    SetFontBit(kFontFaceInherited, tagformat::IsInheritedFace(font_->face));
    fontFlags_ |= kFontOwn;
    UpdateFontFlags();
}

void TagDef::ClearFont() {
    font_.reset();
    // The mask 0x1F0 drops persist, inherit, both inherited bits and own; 0xE0 then puts back
    // inherit, inherited face and inherited size, the state of a new definition. For example 0x111
    // (bold, persist, own) becomes 0xE1, and UpdateFontFlags then removes bold, leaving 0xE0.
    fontFlags_ = (fontFlags_ & ~0x1F0u) | 0xE0u;
    UpdateFontFlags();
}

void TagDef::ColorsFromText(std::string_view text) {
    const tagformat::ColourValue colours = tagformat::ParseColourValue(text, tagformat::BackgroundPiece::kRestOfValue);
    foreground_ = tagformat::ColorFromName(colours.text, "BLACK");
    // The background is assigned only when the text names one, so callers reset both colours first
    // to keep an old background from remaining.
    if (colours.background) background_ = tagformat::ColorFromName(*colours.background, "WHITE");
    kind_ |= kDefColors;
}

void TagDef::LoadColors(std::string_view file) {
    LoadColorsValue(
        tagformat::ReadTagValue(CQMEditorApp::ResolveFile(file), "COLORS", name_, tagformat::kEditorReads.colors));
}

void TagDef::LoadColorsValue(std::string_view value) {
    // The reset precedes the empty test, so loading an empty value leaves the tag without colours.
    kind_ &= ~kDefColors;
    foreground_.reset();
    background_.reset();
    if (value.empty()) return;
    ColorsFromText(value);
}

void TagDef::SetColors(std::string_view text) {
    if (tagformat::IsPlainColourValue(text)) {
        // The stored colours stay as they were; only the kind bit tells that they no longer apply.
        kind_ &= ~kDefColors;
        return;
    }
    foreground_.reset();
    background_.reset();
    ColorsFromText(text);
}

// Pieces missing from the text leave the earlier settings in place, and only a first margin turns
// on kFontMargins.
void TagDef::SetMarginsFromText(std::string_view text) {
    const tagformat::MarginValue margins = tagformat::ParseMarginValue(text, tagformat::MarginPieces::kNonEmpty);
    if (margins.centred) fontFlags_ = (fontFlags_ | kFontCentred) & ~kFontNotCentred;
    if (margins.first) {
        firstMargin_ = *margins.first;
        fontFlags_ |= kFontMargins;
    }
    if (margins.second) secondMargin_ = *margins.second;
}

void TagDef::SetMarginValues(double first, double second, bool centred) {
    firstMargin_ = first;
    secondMargin_ = second;
    fontFlags_ |= kFontMargins;
    SetFontBit(kFontCentred, centred);
    fontFlags_ &= ~kFontNotCentred;
}

void TagDef::ClearMargins() {
    firstMargin_ = secondMargin_ = 0;
    fontFlags_ &= ~(kFontMargins | kFontCentred | kFontNotCentred);
}

void TagDef::GetMarginValues(double& first, double& second, bool& centred) const {
    first = firstMargin_;
    second = secondMargin_;
    // kFontNotCentred overrides kFontCentred when both bits are set.
    centred = Font(kFontCentred) && !Font(kFontNotCentred);
}

void TagDef::GetScaledMargins(int& first, int& second, bool& centred, double scale) const {
    first = second = 0;
    if (Font(kFontMargins)) {
        // The cast drops the fraction: a margin of 0.5 at scale 15 gives 7, not 8.
        first = static_cast<int>(firstMargin_ * scale);
        second = static_cast<int>(secondMargin_ * scale);
    }
    centred = Font(kFontCentred) && !Font(kFontNotCentred);
}

TagDef::NameList TagDef::NoNames() {
    // One empty list serves all new definitions, so the list pointers start non-null and can be
    // dereferenced without a check.
    static const NameList none = std::make_shared<const std::vector<std::string>>();
    return none;
}

void TagDef::SetAttributeNames(std::string_view text) {
    kind_ |= kDefAttributes;
    // Adds to the names already held rather than replacing them. Names are cut to 60 characters,
    // so HasAttributeName cannot match a longer one.
    attributeNames_ = WithNames(*attributeNames_, text, 60);
}

bool TagDef::HasAttributeName(std::string_view name) const {
    return std::find(attributeNames_->begin(), attributeNames_->end(), name) != attributeNames_->end();
}

void TagDef::SetRules(std::string_view text) { rules_ = WithNames(*rules_, text, std::string_view::npos); }

bool TagDef::AllowsChild(std::string_view name) const {
    const std::vector<std::string>& rules = *rules_;
    // No rules means no restriction, and a transparent tag accepts every child whatever its rules
    // say. Otherwise the child needs an exact, case-sensitive match or an ALLTAGS entry.
    if (rules.empty() || Kind(kDefTransparent)) return true;
    return std::find(rules.begin(), rules.end(), "ALLTAGS") != rules.end() ||
           std::find(rules.begin(), rules.end(), name) != rules.end();
}

}  // namespace editor
