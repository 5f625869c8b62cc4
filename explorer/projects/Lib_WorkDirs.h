#pragma once
// Working directories and the folders of a project: the list of active working
// directories, the settings that keep the list, the checks a folder passes before it may
// serve as a working directory, the sections, work and print folders of a project (with
// the shadow work folder of a read-only master) and the lookup of a project by name.
//
// Layout of a working directory: "Jobs\<job>" (sections in "pulldata", print files in
// "prntdata"), "Masters\<master>" (masters and the shadow work folders of read-only
// masters), "Template\wSection", "Template\wFormat", and "Downloads" in the default one.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/projects/FileIO_ProjectDirs.h"
#include "explorer/projects/ProjRec.h"

namespace Projects {

// The active working directories, each a lower-case path, in the order of their "Active"
// keys; filled at start-up and by the Working Directories dialog, emptied at close.
std::vector<std::string>& gWorkDirs();

}  // namespace Projects

namespace WorkDirSettings {

using SettingKey = Tools::SettingDescriptor;
using Tools::SettingKind;

inline constexpr SettingKey kActive{"Working Directories", "Active", "", SettingKind::List};
inline constexpr SettingKey kInactive{"Working Directories", "Inactive", "", SettingKind::List};
inline constexpr SettingKey kDefaultDirectory{"Working Directories", "Default Directory", ""};
inline constexpr SettingKey kDownloadDir{"Settings", "QMDownloadDir", ""};

inline constexpr std::array kWorkDirSettings{kActive, kInactive, kDefaultDirectory, kDownloadDir};

// The key of the main settings file that holds the default working directory.
inline constexpr const char* kQmWorkKey = "QMWORK";

// The values of kActive or kInactive for the indices 0, 1, 2 ... up to the first empty one.
std::vector<std::string> ReadList(const SettingKey& list);

// Stores one entry of a list ("Active" + index).
void WriteEntry(const SettingKey& list, std::int32_t index, const std::string& value);

// Deletes the whole "Working Directories" section.
void DeleteAll();
// Replaces the whole section by the active and inactive lists and the default directory in
// one step: a failure or a kill leaves the old set or the new one.
void ReplaceAll(const std::vector<std::string>& active, const std::vector<std::string>& inactive,
                const std::string& defaultDirectory);

// Stores the default working directory (may be empty).
void SetDefaultDirectory(const std::string& folder);

// True when "Keep16Current" is on (also when unset).
bool Keep16Current();

// The main settings file: QUILLSGML.INI in the INI folder.
std::string MainIniFile();

// The two switches kept in section QMEditor of the main settings file rather than the store;
// the explorer saves both from the first.
inline constexpr Tools::SettingDescriptor kUseXmlFormat{"QMEditor", "USEXMLFORMAT", "1", Tools::SettingKind::Number};
inline constexpr Tools::SettingDescriptor kConvertHex14ForXml{"QMEditor", "CONVERTHEX14FORXML", "1",
                                                              Tools::SettingKind::Number};

// Writes the default working directory as "QMWORK" in the main settings file's section
// named by the program folder (without trailing backslash); true when written.
bool WriteQmWork(const std::string& folder);

// The non-empty "QMWORK" values of every section of the main settings file whose name
// begins with a drive letter, a colon and a backslash, in section order.
std::vector<std::string> ReadAllQmWork();

}  // namespace WorkDirSettings

namespace Lib {

// The setting "Default Directory", "" when unset.
std::string GetDefWDir();

// The download folder ("QMDownloadDir", else the default working directory + "\Downloads"),
// created when missing; "QMDownloadDir" is cleared when it cannot be made. Without either
// setting nothing is made.
std::string GetDefDownloadDir(bool trailingBackslash);

// proj.path, + "\pulldata" for a job, + "\" when asked.
std::string GetSectionsDir(const ProjRec& proj, bool trailingBackslash);

// The work folder of a project: an empty path takes the record's path and type (given
// back through path and pType). A read-only master's work folder is its shadow folder
// under a working directory, made (and the user told) when none exists yet.
std::string QmWorkDir(const ProjRec& proj, std::string& path, std::int32_t& pType, bool useCnMasters);

// The work folder of the record (connected masters consulted) + "\prntdata" (+ "\").
std::string QmPrintDir(const ProjRec& proj, bool trailingBackslash);

// True when the work folder of CurProj for this path exists or could be made; false when
// there is none (a read-only master without a default working directory).
bool CheckWorkDir(std::string& path, std::int32_t& pType);

// True when the folder may serve as a working directory; creates "Jobs", "Masters" and
// the template folders. The nesting check refuses "jobs"/"masters" components and job
// names already in use (those jobs are then appended to gJobs).
bool CheckQMWorkDirs(std::string folder, bool nestingCheck, bool askBeforeCreating);

// True when the lower-cased path holds the folder name as a whole component.
bool ChkForFolder(const std::string& path, std::string folderName);

// True when a job folder of jobsFolder carries a name already in use; with addToJobList
// and no name in use, appends its jobs to gJobs.
bool InUseWDJobs(const std::string& jobsFolder, bool addToJobList, bool showMessage, bool useCnMasters);

// The working directory + "\TEMPLATE\WSECTION" (resp. "\TEMPLATE\WFORMAT") when it
// exists, else "".
std::string GetSecTemplateDir(const std::string& workDir);
std::string GetOthDocTemplateDir(const std::string& workDir);

// The working-directory part of a project folder path (C:\qm\Jobs\ABC gives C:\qm).
std::string TrimProjPathToWDir(const std::string& projPath);

// The index of the connected master (consulted first when asked) or of the job in gJobs
// of that exact name, 0 when the name is free; pType, workFolder and projPath change only
// on a match.
std::int32_t ProjNameInUse(const std::string& sProjNameToCheck, bool useCnMasters, std::int32_t& pType,
                           std::string& workFolder, std::string& projPath);

}  // namespace Lib
