/*
 * Holds the list of working directories with their settings, and works out where a project's work,
 * print, section and download files belong. WorkDirSettings covers the storage: numbered lists in
 * the settings store, and one entry per program folder in the main INI file. In Lib, QmWorkDir is
 * the centre on which QmPrintDir and CheckWorkDir build; it leads a read-only master to the work
 * folder its connected master records, or else to a shadow folder under a working directory. The
 * lookups read the shared lists gWorkDirs, gCnMasters and gJobs, so their answers depend on what
 * has been loaded there.
 */
#include "explorer/projects/Lib_WorkDirs.h"

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/projects/CnMasters.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Projects {

// Callers get a reference to the one shared list, so a change made through it affects the search
// for shadow folders and also which folders DeletableFolder refuses to give up.
std::vector<std::string>& gWorkDirs() {
    static ModuleState<std::vector<std::string>> workDirs;
    return *workDirs;
}

}  // namespace Projects

namespace WorkDirSettings {

namespace {

namespace W = ExternalPrograms_Windows;
using DebugTrace::TraceScope;

std::string Get(const SettingKey& setting) { return Tools::ReadSetting(setting); }

// The program folder names its own section of the main settings file.
std::string ProgramSection() { return Lib::NoTrailingBackslash(Startup::Globals().sProgramFolder); }

// Tells sections named after a program folder from the others: "C:\Quill" passes, while "C:" and
// "Settings" do not. An empty name is read as a space, so name[0] is not relied on.
bool IsDriveSectionName(const std::string& name) {
    const char letter = name.empty() ? ' ' : name[0];
    const bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return isLetter && name.size() >= 3 && name[1] == ':' && name[2] == '\\';
}

// Splits the names at their NULs, with length limiting the part of the buffer that counts. For
// "AB", NUL, "CD", NUL and length 6 the stops are 2 and 5, giving "AB" and "CD"; start then
// becomes 6 and the loop ends. A last name without a NUL stops at length, and empty names are
// dropped.
std::vector<std::string> SplitNulList(const std::string& buffer, std::int32_t length) {
    std::vector<std::string> names;
    std::size_t start = 0;
    const std::size_t end = static_cast<std::size_t>(length);
    while (start < end) {
        const std::size_t nul = buffer.find('\0', start);
        const std::size_t stop = nul == std::string::npos || nul > end ? end : nul;
        if (stop > start) names.push_back(buffer.substr(start, stop - start));
        start = stop + 1;
    }
    return names;
}

}  // namespace

// Entries are numbered from 0 and the first empty one ends the list, so a gap hides what follows:
// with 0, 1 and 3 stored, two values come back. Whoever writes entries singly has to keep the
// numbers unbroken.
std::vector<std::string> ReadList(const SettingKey& list) {
    TraceScope trace(3, "WorkDirSettings:Function ReadList");
    std::vector<std::string> values;
    for (std::int32_t index = 0;; ++index) {
        std::string value = Tools::ReadEntry(list, index);
        if (value.empty()) break;
        values.push_back(std::move(value));
    }
    return values;
}

void WriteEntry(const SettingKey& list, std::int32_t index, const std::string& value) {
    Tools::WriteEntry(list, index, value);
}

void DeleteAll() { Tools::QMDeleteSetting(Tools::kAppName, kActive.section, ""); }

// Collects both lists and the default directory before writing, so the section is replaced in one
// call and the numbering of each list starts again at 0.
void ReplaceAll(const std::vector<std::string>& active, const std::vector<std::string>& inactive,
                const std::string& defaultDirectory) {
    Tools::SettingsTable rows;
    for (std::size_t i = 0; i < active.size(); ++i)
        rows.push_back({Tools::EntryKey(kActive, static_cast<int>(i)), active[i]});
    for (std::size_t i = 0; i < inactive.size(); ++i)
        rows.push_back({Tools::EntryKey(kInactive, static_cast<int>(i)), inactive[i]});
    // All rows go into kActive's section, so kInactive and kDefaultDirectory have to name that
    // same section for later reads to find them.
    rows.push_back({kDefaultDirectory.key, defaultDirectory});
    Tools::QMReplaceSection(kActive.section, rows);
}

void SetDefaultDirectory(const std::string& folder) { Tools::WriteSetting(kDefaultDirectory, folder); }

// The store keeps Booleans as "True"/"False" and numbers as text; VB's CBool reads both.
bool Keep16Current() {
    // Folding lets "False" and "false" both match. Whatever is not "0", "FALSE" or empty counts as
    // true, including "-1", the number VB gives for True.
    const std::string value = win::FoldCase(Get(MainWindow::Persisted::kKeep16Current));
    return value != "0" && value != "FALSE" && !value.empty();
}

std::string MainIniFile() { return Lib::CreatePathName(Startup::Globals().sIniFolder, "QUILLSGML.INI"); }

// Each program folder writes under its own section, so several installations can share one INI
// file; ReadAllQmWork gathers the entries of them all.
bool WriteQmWork(const std::string& folder) {
    TraceScope trace(3, "WorkDirSettings:Function WriteQmWork");
    return W::WritePrivateProfileString_ZZ(ProgramSection(), kQmWorkKey, folder, MainIniFile()) != 0;
}

std::vector<std::string> ReadAllQmWork() {
    TraceScope trace(3, "WorkDirSettings:Function ReadAllQmWork");
    const std::string file = MainIniFile();
    constexpr std::int32_t kListSize = 32767;
    std::string sections(kListSize, '\0');
    const std::int32_t length = W::GetPrivateProfileSectionNames_ZZ(sections, kListSize, file);
    std::vector<std::string> folders;
    for (const std::string& section : SplitNulList(sections, length)) {
        if (!IsDriveSectionName(section)) continue;
        // Room for 260 characters and the terminating NUL. The call returns the length without
        // that NUL, so the substr below cuts the value exactly.
        std::string value(261, '\0');
        const std::int32_t got = W::GetPrivateProfileString_ZZ(section, kQmWorkKey, "", value, 261, file);
        if (got > 0) folders.push_back(value.substr(0, static_cast<std::size_t>(got)));
    }
    return folders;
}

}  // namespace WorkDirSettings

namespace Lib {

namespace {

using DebugTrace::DATA;
using DebugTrace::TraceMsg;
using DebugTrace::TraceScope;
using Projects::gWorkDirs;

// With connected masters the attribute decides, looked up by the record's name or, when the caller
// gave a path, by the name taken from it. Otherwise a "y" at the end of what GetMasterExtras adds
// to the path means read-only.
bool IsReadOnlyMaster(const ProjRec& proj, bool recordSupplied, const std::string& name, const std::string& path,
                      bool useCnMasters) {
    if (useCnMasters) return CMasterHasAttribute(recordSupplied ? proj.Name : name, ConnectedMaster::kReadOnly);
    // After a failed probe the bare path comes back, whose last letter says nothing.
    const std::string extras = GetMasterExtras(path);
    return extras.size() > path.size() && extras.back() == 'y';
}

// The work folder a connected master records for this master folder.
std::string ConnectedWorkPath(const std::string& path) {
    const auto& masters = Projects::gCnMasters();
    // With no list of connected masters the result is empty, which sends QmWorkDir on to the
    // shadow folder.
    if (!masters) return {};
    for (const ConnectedMasterRef& master : *masters)
        if (win::EqualNoCase(master->path(), path)) return master->WorkPath();
    return {};
}

// The shadow work folder of a read-only master under the working directories: an
// existing one, else a new one in the default working directory.
std::string ShadowWorkDir(const ProjRec& proj, const std::string& name) {
    const std::string defDir = GetDefWDir();
    if (defDir.empty()) return {};
    const std::string candidate = defDir + "\\Masters\\" + name;
    // The default working directory is tried first, so its folder wins when several working
    // directories hold one for this name.
    if (ExistsFolder(candidate)) return candidate;
    for (const std::string& workDir : gWorkDirs()) {
        const std::string folder = workDir + "\\masters\\" + name;
        if (ExistsFolder(folder)) return folder;
    }
    // A separate copy goes to MakeProjectDirs, so candidate stays unchanged for the messages and
    // the result.
    std::string path = candidate;
    std::int32_t pType = Projects::kMaster;
    const std::string head = "Master working directory for " + name + " could not be located among " +
                             "the active Quillmark working directories";
    if (FileIO::MakeProjectDirs(proj, path, pType))
        ui::ShowMessage(head + ".  New Master working directory created as " + candidate, Startup::AppTitle(),
                        win::MB_OK);
    else
        ui::ShowMessage(head + ", and could not be created in default working directory " + defDir +
                            ".  You will likely experience problems using this Master.",
                        Startup::AppTitle(), win::MB_OK);
    // Returned even when the folder could not be made, so a non-empty result does not prove that
    // it exists.
    return candidate;
}

}  // namespace

std::string GetDefWDir() {
    TraceScope trace(3, "Lib:Function GetDefWDir");
    return Tools::ReadSetting(WorkDirSettings::kDefaultDirectory);
}

// Gives the stored download folder, else "\Downloads" under the default working directory, and
// tries to create it when missing. The path is returned even if that fails, so callers cannot
// assume the folder exists.
std::string GetDefDownloadDir(bool trailingBackslash) {
    TraceScope trace(3, "Lib:Function GetDefDownloadDir");
    using WorkDirSettings::kDownloadDir;
    std::string folder = Tools::ReadSetting(kDownloadDir);
    // Without a default working directory there is no folder to make: "\Downloads" alone
    // would land at the root of whatever drive is current.
    bool makeable = true;
    if (folder.empty()) {
        const std::string defDir = GetDefWDir();
        makeable = !defDir.empty();
        folder = defDir + "\\Downloads";
    }
    folder = trailingBackslash ? Lib::WithTrailingBackslash(folder) : Lib::NoTrailingBackslash(folder);
    const std::string bare = Lib::NoTrailingBackslash(folder);
    if (makeable && !ExistsFolder(bare) && !MakePath(bare)) {
        try {
            // With the setting cleared, the next call falls back to the folder under the default
            // working directory.
            Tools::WriteSetting(kDownloadDir, "");
        } catch (const vb::Error&) {
            // The folder is returned in any case; a setting that cannot be cleared stays.
            vb::Err().Clear();
        }
    }
    TraceMsg(3, "RESULT = " + folder, DATA);
    return folder;
}

// Built from proj.path and not from QmWorkDir, so for a read-only master this is the master's own
// folder, not its shadow.
std::string GetSectionsDir(const ProjRec& proj, bool trailingBackslash) {
    TraceScope trace(3, "Lib:Function GetSectionsDir");
    std::string folder = proj.path + (proj.PType == Projects::kJob ? "\\pulldata" : "");
    if (trailingBackslash) folder += '\\';
    return folder;
}

// An empty path asks for the record's project, and path and pType are then filled from the record.
// A caller that passes a path must set pType as well. Jobs and writable masters get the path
// itself back. The result is empty for a read-only master with neither a recorded work folder nor
// a default working directory.
std::string QmWorkDir(const ProjRec& proj, std::string& path, std::int32_t& pType, bool useCnMasters) {
    TraceScope trace(3, "Lib:Function QmWorkDir");
    // Has to be taken before path is filled in, because its being empty is the only sign that the
    // record is meant.
    const bool recordSupplied = path.empty();
    if (recordSupplied) {
        path = proj.path;
        pType = proj.PType;
    }
    TraceMsg(3, "path = " + path, DATA);
    if (pType == Projects::kJob) return path;
    const std::string name = Print::FileNameFromPath(path, 1, 0);
    if (!IsReadOnlyMaster(proj, recordSupplied, name, path, useCnMasters)) return path;
    if (useCnMasters) {
        const std::string workPath = ConnectedWorkPath(path);
        if (!workPath.empty()) return workPath;
    }
    const std::string shadow = ShadowWorkDir(proj, name);
    TraceMsg(3, "RESULT = " + shadow, DATA);
    return shadow;
}

std::string QmPrintDir(const ProjRec& proj, bool trailingBackslash) {
    TraceScope trace(3, "Lib:Function QmPrintDir");
    // Left empty so that QmWorkDir takes path and type from the record; a job in "D:\Work\Jobs\J1"
    // gives "D:\Work\Jobs\J1\prntdata".
    std::string path;
    std::int32_t pType = 0;
    return QmWorkDir(proj, path, pType, true) + "\\prntdata" + (trailingBackslash ? "\\" : "");
}

// Makes sure the work folder exists, creating it if need be. An empty path stands for the current
// project, and path and pType then come back filled in.
bool CheckWorkDir(std::string& path, std::int32_t& pType) {
    TraceScope trace(3, "Lib:Function CheckWorkDir");
    ProjRec& cur = Projects::CurProj();
    std::string workDir = QmWorkDir(cur, path, pType, true);
    // No work folder at all (a read-only master, no default working directory): an empty
    // path would make the current project's folders instead.
    if (workDir.empty()) return false;
    if (ExistsFolder(workDir)) return true;
    return FileIO::MakeProjectDirs(cur, workDir, pType);
}

// Creates nothing: an empty result tells the caller that the folder is missing. CheckQMWorkDirs
// makes it as "Template\wSection", which Windows treats as the same name.
std::string GetSecTemplateDir(const std::string& workDir) {
    TraceScope trace(3, "Lib:Function GetSecTemplateDir");
    const std::string folder = workDir + "\\TEMPLATE\\WSECTION";
    return ExistsFolder(folder) ? folder : std::string();
}

std::string GetOthDocTemplateDir(const std::string& workDir) {
    TraceScope trace(3, "Lib:Function GetOthDocTemplateDir");
    const std::string folder = workDir + "\\TEMPLATE\\WFORMAT";
    return ExistsFolder(folder) ? folder : std::string();
}

// Drops the last two components: "D:\Work\Jobs\J1" becomes "D:\Work". A path with fewer than two
// backslashes, such as "C:\J1", comes back whole. Testing last for 0 also keeps last - 1 from
// wrapping.
std::string TrimProjPathToWDir(const std::string& projPath) {
    TraceScope trace(3, "Lib:Function TrimProjPathToWDir");
    const std::size_t last = projPath.rfind('\\');
    if (last == std::string::npos || last == 0) return projPath;
    const std::size_t before = projPath.rfind('\\', last - 1);
    if (before == std::string::npos || before == 0) return projPath;
    return projPath.substr(0, before);
}

// Connected masters are searched before jobs, so a master wins when both bear the name. The index
// counts from 1, and pType tells which list it belongs to. On 0 the three output arguments are
// left untouched. Names are compared exactly, letter case included.
std::int32_t ProjNameInUse(const std::string& sProjNameToCheck, bool useCnMasters, std::int32_t& pType,
                           std::string& workFolder, std::string& projPath) {
    TraceScope trace(3, "Lib:Function ProjNameInUse");
    if (sProjNameToCheck.empty()) return 0;
    const auto& masters = Projects::gCnMasters();
    if (useCnMasters && masters) {
        std::int32_t index = 1;
        for (const ConnectedMasterRef& master : *masters) {
            if (master->Master() == sProjNameToCheck) {
                pType = Projects::kMaster;
                workFolder = master->WorkPath();
                projPath = master->path();
                return index;
            }
            ++index;
        }
    }
    // Before the first load there is no job list, and so no job of that name.
    const std::vector<ProjRec>& jobs = Projects::gJobs();
    // Element 0 is only a filler, so a job's index is its position in the vector, whereas a
    // master's is its position plus one.
    for (std::size_t index = 1; index < jobs.size(); ++index) {
        if (jobs[index].Name != sProjNameToCheck) continue;
        pType = Projects::kJob;
        workFolder = jobs[index].path;
        projPath = jobs[index].path;
        return static_cast<std::int32_t>(index);
    }
    return 0;
}

}  // namespace Lib
