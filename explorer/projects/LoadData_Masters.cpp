#include "explorer/projects/LoadData_Masters.h"

#include <functional>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Screen.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace {

using DebugTrace::TraceScope;
namespace W = ExternalPrograms_Windows;

// The settings store section and its default-master key.
constexpr const char* kMasters = "Masters";
constexpr const char* kDefaultMaster = "Default Master";
// The main settings file: the masters section as written and as read, and the default.
constexpr const char* kIniMastersWrite = "Masters";
constexpr const char* kIniMastersRead = "MASTERS";
constexpr const char* kIniInfo = "MSTRINFO";
constexpr const char* kIniDefault = "DEFMSTR";

constexpr std::int32_t kInvalidCall = 5;

// The settings key of a master: its folder name (climbing over "pulldata"), upper-cased.
std::string MasterKey(const std::string& folder) { return win::FoldCase(Print::FileNameFromPath(folder, 1, 0)); }

// A stored value that measured the master read-only: the folder followed by its six
// attribute characters, the last one "y".
bool ValueSaysReadOnly(const std::string& value) {
    const std::size_t comma = value.find(',');
    return comma != std::string::npos && value.size() == comma + 6 && value.back() == 'y';
}

// Runs a step as VB's "On Error Resume Next" would: a failing step is skipped.
void IgnoringErrors(const std::function<void()>& step) {
    try {
        step();
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
    }
}

// The connected master of that name in gCnMasters as it stands; null for none.
ConnectedMasterRef StayingMaster(const std::string& name) {
    std::int32_t type = Projects::kMaster;
    std::string workFolder, projPath;
    const std::int32_t index = Lib::ProjNameInUse(name, true, type, workFolder, projPath);
    if (index <= 0 || type != Projects::kMaster) return nullptr;
    return Projects::gCnMasters()->Item(index);
}

// Adds the master of a stored value to the new collection, keeping the search results of
// the master of that name connected so far.
void AddStoredMaster(CnMasters& fresh, const std::string& value) {
    const std::string folder = value.substr(0, value.find(','));
    std::string workFolder;
    IgnoringErrors([&] {
        std::string path = folder;
        std::int32_t type = Projects::kMaster;
        workFolder = Lib::QmWorkDir(ProjRec{}, path, type, false);
    });
    const std::string name = MasterKey(folder);
    ConnectedMasterRef record;
    IgnoringErrors([&] { record = fresh.Add(workFolder, value, name, ""); });
    if (record == nullptr) return;
    IgnoringErrors([&] {
        if (ConnectedMasterRef staying = StayingMaster(name)) {
            record->FoundFiles(staying->FoundFiles());
            record->LastFound(staying->LastFound());
        }
    });
}

// The hourglass pointer while the masters are read; the normal one again afterwards, also
// when an error leaves the reading.
class Hourglass {
public:
    Hourglass() { Screen::SetMousePointer(Screen::vbHourglass); }
    ~Hourglass() { Screen::SetMousePointer(Screen::vbDefault); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

void EmptyMasters(CnMasters& masters) {
    while (masters.Count() > 0) masters.Remove(1);
}

void Tell(const std::string& text) { ui::ShowMessage(text, Startup::AppTitle(), win::MB_OK); }

// Connects one master of the main settings file: stores it and adds it to gCnMasters
// unless its folder is missing or its name is in use.
void ConnectIniMaster(const std::string& key, const std::string& value, bool messages) {
    const std::size_t comma = value.find(',');
    if (comma == std::string::npos) throw vb::Error(kInvalidCall);
    const std::string folder = value.substr(0, comma);
    if (!Lib::ExistsFolder(folder)) {
        if (messages) Tell("Error!  The following Connected Master cannot be located:\r\r" + folder);
        return;
    }
    const std::string name = MasterKey(folder);
    std::int32_t type = Projects::kMaster;
    std::string workFolder, projPath;
    if (Lib::ProjNameInUse(name, true, type, workFolder, projPath) != 0) {
        if (messages)
            Tell(
                "The name of the following Connected Master conflicts with a Job or Master Name "
                "already in use:\r\n\r\n" +
                name);
        return;
    }
    Tools::QMSaveSetting(Tools::kAppName, kMasters, key, value);
    std::string path = folder;
    std::int32_t masterType = Projects::kMaster;
    const std::string work = win::LowerCase(Lib::QmWorkDir(ProjRec{}, path, masterType, false));
    Projects::gCnMasters()->Add(work, folder, name, "");
}

}  // namespace

namespace Projects {

std::string& sDefMaster() {
    static ModuleState<std::string> name;
    return *name;
}

}  // namespace Projects

namespace FileIO {

std::string GetDefMaster() {
    TraceScope trace(3, "FileIO:Function GetDefMaster");
    std::string name = Tools::QMGetSetting(Tools::kAppName, kMasters, kDefaultMaster, "");
    if (!name.empty()) return name;
    std::string buffer(12, '\0');
    W::GetPrivateProfileString_ZZ(kIniInfo, kIniDefault, "", buffer, 12, WorkDirSettings::MainIniFile());
    name = Print::MyTrim(buffer);
    if (!name.empty()) Tools::QMSaveSetting(Tools::kAppName, kMasters, kDefaultMaster, name);
    return name;
}

bool SaveDefMaster() {
    TraceScope trace(3, "FileIO:Function SaveDefMaster");
    std::string& name = Projects::sDefMaster();
    name = win::FoldCase(name);
    Tools::QMSaveSetting(Tools::kAppName, kMasters, kDefaultMaster, name);
    if (!WorkDirSettings::Keep16Current()) return true;
    return W::WritePrivateProfileString_ZZ(kIniInfo, kIniDefault, name, WorkDirSettings::MainIniFile()) != 0;
}

namespace {

// What saving a master does besides its settings value: the shadow work folder of a
// read-only master and the copy in the main settings file.
bool SaveMasterExtras(const std::string& key, const std::string& value) {
    bool shadowReady = true;
    if (ValueSaysReadOnly(value)) {
        std::string path = value.substr(0, value.find(','));
        std::int32_t type = Projects::kMaster;
        shadowReady = Lib::CheckWorkDir(path, type);
    }
    bool iniWritten = true;
    if (WorkDirSettings::Keep16Current())
        iniWritten = W::WritePrivateProfileString_ZZ(kIniMastersWrite, key, value, WorkDirSettings::MainIniFile()) != 0;
    return shadowReady && iniWritten;
}

}  // namespace

bool SaveMasterInfo(const std::string& folder) {
    TraceScope trace(3, "FileIO:Function SaveMasterInfo");
    const std::string key = MasterKey(folder);
    const std::string value = Lib::GetMasterExtras(folder);
    Tools::QMSaveSetting(Tools::kAppName, kMasters, key, value);
    return SaveMasterExtras(key, value);
}

bool ReplaceMasters(const std::vector<std::string>& folders, const std::string& defaultMaster) {
    TraceScope trace(3, "FileIO:Function ReplaceMasters");
    Tools::SettingsTable rows;
    for (const std::string& folder : folders) rows.push_back({MasterKey(folder), Lib::GetMasterExtras(folder)});
    const std::string defMaster = win::FoldCase(defaultMaster);
    if (!defMaster.empty()) rows.push_back({kDefaultMaster, defMaster});
    Tools::QMReplaceSection(kMasters, rows);
    if (!defMaster.empty()) Projects::sDefMaster() = defMaster;
    if (WorkDirSettings::Keep16Current()) {
        W::WritePrivateProfileString_ZZ(kIniMastersWrite, nullptr, nullptr, WorkDirSettings::MainIniFile());
        if (!defMaster.empty())
            W::WritePrivateProfileString_ZZ(kIniInfo, kIniDefault, defMaster, WorkDirSettings::MainIniFile());
    }
    bool all = true;
    for (std::size_t i = 0; i < folders.size(); ++i) all = SaveMasterExtras(rows[i][0], rows[i][1]) && all;
    return all;
}

bool RemoveMaster(const std::string& name) {
    TraceScope trace(3, "FileIO:Function RemoveMaster");
    const std::string key = win::FoldCase(name);
    const std::string defaultMaster = win::FoldCase(Tools::QMGetSetting(Tools::kAppName, kMasters, kDefaultMaster, ""));
    if (win::EqualNoCase(defaultMaster, key)) return false;
    // Each step reports its own failure and the next one still runs.
    const auto reported = [&key](const std::function<void()>& step) {
        try {
            step();
        } catch (const vb::Error& error) {
            vb::Err().SetFrom(error);
            Lib::MyErr(" while attempting to remove Master " + key + " from the Registry");
        }
    };
    reported([&] { Tools::QMDeleteSetting(Tools::kAppName, kMasters, key); });
    if (WorkDirSettings::Keep16Current())
        reported(
            [&] { W::WritePrivateProfileString_ZZ(kIniMastersWrite, key, nullptr, WorkDirSettings::MainIniFile()); });
    return true;
}

}  // namespace FileIO

namespace LoadData {

void ReadMasters() {
    TraceScope trace(3, "LoadData:Sub ReadMasters");
    Hourglass pointer;
    auto fresh = std::make_shared<CnMasters>();
    if (const auto table = Tools::QMGetAllSettings(Tools::kAppName, kMasters)) {
        for (const auto& row : *table) {
            const std::string& value = row[1];
            const std::size_t comma = value.find(',');
            if (comma == std::string::npos || comma == 0) continue;
            AddStoredMaster(*fresh, value);
        }
    }
    IgnoringErrors([] { EmptyMasters(*Projects::gCnMasters()); });
    Projects::gCnMasters() = fresh;
    vb::Err().Clear();
}

std::int16_t ReadMastersFromINI(std::int16_t showMessages) {
    const std::string ini = WorkDirSettings::MainIniFile();
    TraceScope trace(3, "LoadData:Function ReadMastersFromINI");
    Hourglass pointer;
    EmptyMasters(*Projects::gCnMasters());
    std::string names(1025, '\0');
    if (W::GetPrivateProfileString_ZZ(kIniMastersRead, nullptr, "", names, 1024, ini) == 0) return 0;
    std::int16_t count = 0;
    for (;;) {
        const std::size_t end = names.find('\0');
        if (end == std::string::npos || end == 0) break;
        const std::string key = names.substr(0, end);
        std::string value(300, '\0');
        if (W::GetPrivateProfileString_ZZ(kIniMastersRead, key, "", value, 300, ini) == 0) break;
        ConnectIniMaster(key, Print::MyTrim(value), showMessages != 0);
        names.erase(0, end + 1);
        ++count;
    }
    return count;
}

}  // namespace LoadData
