#pragma once
// VB's settings functions: SaveSetting, GetSetting, GetAllSettings and DeleteSetting, kept
// under HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>\<section> as REG_SZ
// values, names compared without case.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vb {

// SaveSetting: stores the text as a REG_SZ value (its length + 1 bytes), creating the
// section's key when it is missing. VB raises run-time error 5 for an empty application,
// section or key name and an error when the write fails; until the VB error model exists
// those cases return false.
bool SaveSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value);

// GetSetting: the stored text (up to its first NUL), else `defaultValue` when the key, its
// section or a text value of that name is missing.
std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue = "");

// GetAllSettings: (name, text) of every text value of the section in the registry's order;
// empty where VB returns Empty (no such section, or a section without values).
std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view app, std::string_view section);

// DeleteSetting: removes one key of a section, a whole section, or every section of the
// application. VB raises run-time error 5 when what is to be deleted does not exist; until
// the VB error model exists that case returns false.
bool DeleteSetting(std::string_view app, std::string_view section, std::string_view key);
bool DeleteSetting(std::string_view app, std::string_view section);
bool DeleteSetting(std::string_view app);

}  // namespace vb
