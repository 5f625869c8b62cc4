#pragma once
// One tag definition of a tag definition file: description, flags, entity text,
// attribute names, content rules, font, colours and margins.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tagformat/tag_kinds.h"

namespace editor {

// Kind bits, set from the tag name and the definition's entries.
using enum tagformat::DefinitionKind;

// Font bits.
enum FontBit : std::uint32_t {
    kFontBold = 1u << 0,
    kFontItalic = 1u << 1,
    kFontUnderline = 1u << 2,
    kFontStrikeout = 1u << 3,
    kFontPersist = 1u << 4,
    kFontInherit = 1u << 5,
    kFontFaceInherited = 1u << 6,
    kFontSizeInherited = 1u << 7,
    kFontOwn = 1u << 8,
    kFontPlain = 1u << 9,
    kFontHidden = 1u << 10,
    kFontMargins = 1u << 13,
    kFontCentred = 1u << 14,
    kFontNotCentred = 1u << 15,
};

// The fields of a font record that the tag definitions carry.
struct LogFont {
    int height = 0;  // negative point size
    int width = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string face;
};

using RGB = std::uint32_t;
constexpr RGB MakeRgb(int r, int g, int b) {
    return static_cast<RGB>(r) | (static_cast<RGB>(g) << 8) | (static_cast<RGB>(b) << 16);
}

class TagDef {
public:
    TagDef(std::string_view name, const char* description, bool empty, bool transparent, const char* entityText);

    const std::string& Name() const { return name_; }
    const std::string& Description() const { return description_; }
    const std::string& EntityText() const { return entityText_; }
    std::uint32_t KindFlags() const { return kind_; }
    std::uint32_t FontFlags() const { return fontFlags_; }
    bool Kind(std::uint32_t bits) const { return (kind_ & bits) != 0; }
    bool Font(std::uint32_t bits) const { return (fontFlags_ & bits) != 0; }
    void SetFontBit(std::uint32_t bit, bool on);
    const std::optional<LogFont>& FontRecord() const { return font_; }
    const std::optional<RGB>& Foreground() const { return foreground_; }
    const std::optional<RGB>& Background() const { return background_; }
    double FirstMargin() const { return firstMargin_; }
    double SecondMargin() const { return secondMargin_; }
    const std::vector<std::string>& AttributeNames() const { return *attributeNames_; }
    const std::vector<std::string>& Rules() const { return *rules_; }

    // LoadFont and LoadColors read the tag's key of the file; the Value forms take a value
    // already read.
    void LoadFont(std::string_view file);
    void LoadFontValue(std::string_view value);
    void SaveFont(std::string_view file) const;
    void SetFont(const LogFont& font, bool inherit, bool persist, bool superscript, bool subscript);
    void ClearFont();
    void UpdateFontFlags();

    void LoadColors(std::string_view file);
    void LoadColorsValue(std::string_view value);
    void SetColors(std::string_view text);

    void SetMarginsFromText(std::string_view text);
    void SetMarginValues(double first, double second, bool centred);
    void ClearMargins();
    void GetMarginValues(double& first, double& second, bool& centred) const;
    void GetScaledMargins(int& first, int& second, bool& centred, double scale) const;

    void SetAttributeNames(std::string_view text);
    bool HasAttributeName(std::string_view name) const;
    void SetRules(std::string_view text);
    bool AllowsChild(std::string_view name) const;
    std::string GetEntityText() const { return entityText_; }

private:
    void ColorsFromText(std::string_view text);

    std::string description_;
    std::string name_;
    std::string entityText_;
    // Lists that only the setters replace, shared by the copies of a definition: every open
    // document copies its table's definitions, and copying lists of names would cost an
    // allocation for each.
    using NameList = std::shared_ptr<const std::vector<std::string>>;
    static NameList NoNames();
    NameList attributeNames_ = NoNames();
    NameList rules_ = NoNames();
    std::uint32_t kind_ = 0;
    std::uint32_t fontFlags_ = 0xE0;
    std::optional<LogFont> font_;
    double firstMargin_ = 0;
    double secondMargin_ = 0;
    std::optional<RGB> foreground_;
    std::optional<RGB> background_;
};

}  // namespace editor
