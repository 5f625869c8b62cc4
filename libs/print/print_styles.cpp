/*
 * Reads from a style file what a print job needs, and holds two small helpers for text widths and
 * tag attributes. ReadPrintStyles loads the tag formats through LoadPrintStyles, then takes the
 * page margins from the same style file's MARGINS section.
 */
#include "libs/print/print_styles.h"

#include <cstdlib>
#include <string>

#include "libs/print/print_error.h"
#include "platform/gdi/fonts.h"
#include "platform/profile.h"

namespace qmprint {

namespace {

constexpr std::size_t kMaxAttributeName = 80;

// The value is read as text because the profile call has no fractional form. The default applies
// when the key is absent; a value with no leading number gives 0.
double StyleInches(const std::string& stylePath, const char* key) {
    char value[32] = {};
    win::GetPrivateProfileString("MARGINS", key, "1.00", value, sizeof value, stylePath.c_str());
    return std::atof(value);
}

}  // namespace

void LoadPrintStyles(win::HWND owner, std::string_view styleFile, uint32_t format, tagformat::TagFormatTable& table) {
    tagformat::LoadFontNames(owner);
    // Emptied first, so a table used before does not keep its old count.
    table.count = 0;
    tagformat::LoadTagFormats(PrintStrings(), styleFile, format, 0, table);
}

PrintStyles ReadPrintStyles(win::HWND owner, std::string_view styleFile, uint32_t format) {
    PrintStyles styles;
    LoadPrintStyles(owner, styleFile, format, styles.formats);
    const std::string path = tagformat::LocateIniFile(styleFile);
    styles.top = StyleInches(path, "TOP");
    styles.bottom = StyleInches(path, "BOT");
    return styles;
}

int32_t TextWidth(win::HDC dc, const char* text) {
    win::SIZE size{};
    if (text == nullptr || !win::GetTextExtentPoint32(dc, text, static_cast<int>(std::string_view(text).size()), &size))
        return 0;
    return size.cx;
}

// With the name "cols" and the text cols="12", the key becomes "cols=", the opening quote is
// skipped and 12 is read up to the next quote. If greatest were 10, the default would be returned.
int GetAttributeInt(std::string_view tagText, std::string_view name, int defaultValue, int least, int greatest) {
    if (name.empty()) return defaultValue;
    std::string key(name.substr(0, kMaxAttributeName));
    if (key.find('=') == std::string::npos) key += '=';
    std::size_t at = tagText.find(key);
    if (at == std::string_view::npos) return defaultValue;
    at += key.size();
    while (at < tagText.size() && (tagText[at] == '"' || tagText[at] == '\'' || tagText[at] == ' ')) ++at;
    // A double quote further on may be found first when the value is in single quotes; atoi still
    // stops at the first character that is not a digit.
    std::size_t end = tagText.find('"', at);
    if (end == std::string_view::npos) end = tagText.find('\'', at);
    if (end == std::string_view::npos) return defaultValue;
    const int value = std::atoi(std::string(tagText.substr(at, end - at)).c_str());
    return value >= least && value <= greatest ? value : defaultValue;
}

}  // namespace qmprint
