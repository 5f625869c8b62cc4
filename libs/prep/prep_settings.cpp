/*
 * Reads settings by key from one section of the main settings file and keeps the two form flags
 * derived from them. Both kinds of reader get the file's path from MainSettingsFile, which caches
 * it per thread while an export runs. ReadFormFlags has to run before code that consults Flags(),
 * which otherwise sees earlier values or zeros.
 */
#include "libs/prep/prep_settings.h"

#include <array>
#include <utility>

#include "libs/prep/export_run.h"
#include "libs/prep/shared/ini_path.h"
#include "platform/profile.h"
#include "platform/state.h"

namespace qmprep {
namespace {

struct SettingRow {
    Setting setting;
    const char* key;
    int32_t fallback;
};

constexpr const char* kSection = "QMEditor";
constexpr std::array<SettingRow, 4> kSettings{{
    {Setting::UseXmlFormat, "USEXMLFORMAT", 0},
    {Setting::ConvertBreaks, "CONVERTHEX14FORXML", 1},
    {Setting::XmlUseXsl, "XMLUSEXSL", 1},
    {Setting::IgnoreMetaForConvert, "IGNOREMETAFORAUTONUMBERCONVERT", 0},
}};

// RowOf uses the enum value as an index, so a misplaced row would read another setting's key.
// ConvertBreaks, for example, has value 1 and must be row 1.
constexpr bool RowsInOrder() {
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        if (static_cast<std::size_t>(kSettings[i].setting) != i) return false;
    return true;
}
static_assert(RowsInOrder(), "the rows follow the order of Setting");

const SettingRow& RowOf(Setting setting) { return kSettings[static_cast<std::size_t>(setting)]; }

}  // namespace

namespace {

// Kept per thread, as the runs are. At namespace scope, so that the reset, which runs on
// another thread than the one that first resolved the file, finds its own copies made.
thread_local unsigned settingsRun = 0;
thread_local std::string settingsCached;

}  // namespace

// Resolved once an export run: the utility library's lookup reads the registry each time.
std::string MainSettingsFile() {
    unsigned& run = settingsRun;
    std::string& cached = settingsCached;
    static const win::ModuleState reset([] {
        settingsRun = {};
        settingsCached = {};
    });
    // The cached path serves only the run that resolved it; an empty result is not reused, so the
    // lookup is tried again.
    if (ExportRunning() && run == ExportRunNumber() && !cached.empty()) return cached;
    char path[261] = {};
    cached = ResolveIniPath(path, sizeof path, "QUILLSGML.INI");
    run = ExportRunNumber();
    // Outside a run the path is handed out and the cache emptied, so the next call resolves it
    // afresh.
    if (!ExportRunning()) return std::exchange(cached, std::string());
    return cached;
}

int32_t ReadSetting(Setting setting, int32_t fallback) {
    return static_cast<int32_t>(
        win::GetPrivateProfileInt(kSection, RowOf(setting).key, fallback, MainSettingsFile().c_str()));
}

std::string ReadTextSetting(TextSetting setting) {
    static constexpr const char* kTextKeys[] = {"WebDisplayPrefix"};
    char value[1024] = {};
    win::GetPrivateProfileString(kSection, kTextKeys[static_cast<std::size_t>(setting)], "", value, sizeof value,
                                 MainSettingsFile().c_str());
    return value;
}

int32_t ReadSetting(Setting setting) { return ReadSetting(setting, RowOf(setting).fallback); }

FormFlags& Flags() {
    static FormFlags flags;
    static const win::ModuleState reset([] { flags = {}; });
    return flags;
}

void ReadFormFlags() {
    Flags().xmlForm = ReadSetting(Setting::UseXmlFormat);
    // Depends on the line above: without the XML form the conversion is 0 whatever the file says.
    Flags().convertBreaks = Flags().xmlForm != 0 ? ReadSetting(Setting::ConvertBreaks) : 0;
}

}  // namespace qmprep
