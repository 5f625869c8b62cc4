/*
 * Turns setting descriptors into calls on the settings store. Reads end in QMGetSetting and writes
 * in QMSaveSetting; a list entry takes the same path with the key that EntryKey builds. The
 * ChangeOf functions store nothing and only build a change, which takes effect once it is passed
 * to QMWriteSettings.
 */
#include "explorer/base/Tools_SettingDescriptor.h"

namespace Tools {

namespace {

// The texts a switch of the kind is stored as.
struct SwitchTexts {
    const char* on;
    const char* off;
};

SwitchTexts TextsOf(SettingKind kind) {
    switch (kind) {
        case SettingKind::YesNo:
            return {"Y", "N"};
        case SettingKind::OneZero:
            return {"1", "0"};
        // Text, Number and List end up here too, so a switch function called with one of them
        // works with "True" and "False".
        default:
            return {"True", "False"};
    }
}

}  // namespace

std::string ReadSetting(const SettingDescriptor& setting) { return ReadSetting(setting, setting.defaultValue); }

std::string ReadSetting(const SettingDescriptor& setting, const SettingValue& fallback) {
    return QMGetSetting(kAppName, setting.section, setting.key, fallback);
}

void WriteSetting(const SettingDescriptor& setting, const SettingValue& value) {
    QMSaveSetting(kAppName, setting.section, setting.key, value);
}

// The comparison is exact, case included: for YesNo a stored "Y" is on, while "y" or "1" is off.
bool ReadSwitch(const SettingDescriptor& setting) { return ReadSetting(setting) == TextsOf(setting.kind).on; }

void WriteSwitch(const SettingDescriptor& setting, bool on) {
    const SwitchTexts texts = TextsOf(setting.kind);
    WriteSetting(setting, on ? texts.on : texts.off);
}

// A list with the key "File" gives "File2" for index 2; the index is neither padded nor checked.
std::string EntryKey(const SettingDescriptor& list, int index) { return list.key + std::to_string(index); }

std::string ReadEntry(const SettingDescriptor& list, int index) {
    return QMGetSetting(kAppName, list.section, EntryKey(list, index), list.defaultValue);
}

void WriteEntry(const SettingDescriptor& list, int index, const SettingValue& value) {
    QMSaveSetting(kAppName, list.section, EntryKey(list, index), value);
}

SettingChange ChangeOf(const SettingDescriptor& setting, const SettingValue& value) {
    return {setting.section, setting.key, value};
}

SettingChange ChangeOfEntry(const SettingDescriptor& list, int index, const SettingValue& value) {
    return {list.section, EntryKey(list, index), value};
}

}  // namespace Tools
