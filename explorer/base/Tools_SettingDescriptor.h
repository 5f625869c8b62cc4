#pragma once
// A setting declared once: its section, key and default, and how its text is meant. Each
// area keeps its settings in one table of these and reads and writes them through the
// settings store, so a name or a default is spelled in one place.
#include <string>

#include "explorer/base/Tools_SettingsBatch.h"
#include "explorer/base/Tools_SettingsStore.h"

namespace Tools {

// Free text, a number, a switch stored as "Y"/"N", "1"/"0" or "True"/"False", or a list kept
// under the key followed by 0, 1, 2 ...
enum class SettingKind { Text, Number, YesNo, OneZero, TrueFalse, List };

struct SettingDescriptor {
    const char* section;
    const char* key;
    const char* defaultValue = "";
    SettingKind kind = SettingKind::Text;
};

// The stored value trimmed of blanks, else the setting's default.
std::string ReadSetting(const SettingDescriptor& setting);

// The stored value trimmed of blanks, else a default known only at run time.
std::string ReadSetting(const SettingDescriptor& setting, const SettingValue& fallback);

// Stores the value as text; raises as QMSaveSetting does.
void WriteSetting(const SettingDescriptor& setting, const SettingValue& value);

// A switch is on when its stored text, else its default, is the kind's "on" text.
bool ReadSwitch(const SettingDescriptor& setting);

// Stores the kind's "on" or "off" text.
void WriteSwitch(const SettingDescriptor& setting, bool on);

// The key of a list's entry: the list's key followed by the index.
std::string EntryKey(const SettingDescriptor& list, int index);

// One entry of a list, else the list's default.
std::string ReadEntry(const SettingDescriptor& list, int index);

void WriteEntry(const SettingDescriptor& list, int index, const SettingValue& value);

// The change of QMWriteSettings that stores the value, or a list's entry.
SettingChange ChangeOf(const SettingDescriptor& setting, const SettingValue& value);
SettingChange ChangeOfEntry(const SettingDescriptor& list, int index, const SettingValue& value);

}  // namespace Tools
