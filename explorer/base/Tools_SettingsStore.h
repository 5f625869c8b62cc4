#pragma once
// The per-user settings store: every section is a subkey of HKEY_CURRENT_USER
// "Software\Quillmark\FrontEnd", every key a text value of it. The application name of the
// classic settings address is accepted and ignored.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tools {

// The application name of the settings address.
constexpr const char* kAppName = "Quillmark";

// A value handed to the store, as its text: a text unchanged, a number in plain decimal, a
// Boolean "True" or "False".
class SettingValue {
public:
    SettingValue(std::string text) : text_(std::move(text)) {}
    SettingValue(const char* text) : text_(text) {}
    SettingValue(int number) : text_(std::to_string(number)) {}
    SettingValue(long number) : text_(std::to_string(number)) {}
    SettingValue(double number);
    SettingValue(bool flag) : text_(flag ? "True" : "False") {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The rows of a section: column 0 the value's name, column 1 its text.
using SettingsTable = std::vector<std::array<std::string, 2>>;

// Writes the value as text; raises 0x8004000A "Could not save Registry Setting" when the
// library does not write it.
void QMSaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                   const SettingValue& value);

// The stored value trimmed of blanks, else the default as text (untrimmed).
std::string QMGetSetting(const std::string& appName, const std::string& section, const std::string& key,
                         const SettingValue& defaultValue);

// Deletes the key, or with an empty key the whole section.
void QMDeleteSetting(const std::string& appName, const std::string& section, const std::string& key);

// Replaces the whole section by exactly these rows in one step, so that a failure or a kill
// leaves the old section or the new one; raises 0x8004000A "Could not save Registry
// Setting" when it is not written.
void QMReplaceSection(const std::string& section, const SettingsTable& rows);

// The section's values, one row each (a row of a value that is not text stays empty); no
// table when nothing could be read.
std::optional<SettingsTable> QMGetAllSettings(const std::string& appName, const std::string& section);

// The text padded with blanks to the width; a longer text comes back whole.
std::string SpacePadRight(const std::string& text, std::int16_t width);

// Reads one value anywhere in the registry into value; false with an empty value on any
// failure. A REG_DWORD value gives its unsigned decimal text.
bool GetKeyValue(std::int32_t root, const std::string& keyPath, const std::string& valueName, std::string& value);

}  // namespace Tools
