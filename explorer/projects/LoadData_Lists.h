#pragma once
// The short lists that dialogs fill their combo boxes with: the frequently used specifiers
// of the settings and the active working directories.
#include <string>
#include <vector>

#include "explorer/base/Tools_SettingDescriptor.h"

namespace LoadData {

// The frequently used specifiers: "Specifier0", "Specifier1", ... of section "Specifiers".
inline constexpr Tools::SettingDescriptor kSpecifiers{"Specifiers", "Specifier", "", Tools::SettingKind::List};

// The values of kSpecifiers, trimmed, up to the first empty or missing one.
std::vector<std::string> LoadSpecifiers();

// The active working directories in their order.
std::vector<std::string> LoadWorkDirs();

// The index of the entry equal to the text without regard to case, -1 when none.
int FindEntry(const std::vector<std::string>& entries, const std::string& text);

}  // namespace LoadData
