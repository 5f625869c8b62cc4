#pragma once
// Several changes of the settings store made as one, so that a failure or a kill leaves all
// of them made or none.
#include <optional>
#include <string>
#include <vector>

#include "explorer/base/Tools_SettingsStore.h"

namespace Tools {

// One change of QMWriteSettings: a value stored, or without a value the section deleted.
struct SettingChange {
    std::string section;
    std::string key;
    std::optional<SettingValue> value;
};

// Makes the changes in order in one step; raises 0x8004000A "Could not save Registry
// Setting" when they are not made.
void QMWriteSettings(const std::vector<SettingChange>& changes);

}  // namespace Tools
