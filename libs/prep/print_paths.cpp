/*
 * Works out the source folder, print folder and caption of a run from the project's type, path and
 * name. A job has both folders under its own path. Other types read from the path itself and print
 * under the working directory or, without one, under the work folder looked up by the install
 * folder.
 */
#include "libs/prep/print_paths.h"

#include "libs/common/format.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/shared/bounded_copy.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace qmprep {
namespace {

constexpr std::size_t kProjectPathSize = 261;
constexpr std::size_t kWorkFolderSize = 233;

std::string WithoutLastPart(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A null path or name counts as empty, since a std::string cannot be made from null.
std::string TextOr(const char* text) { return text == nullptr ? std::string() : std::string(text); }

// QMWORK of the section named by the install folder, at most 232 characters.
std::string WorkFolder(const std::string& install) {
    char work[kWorkFolderSize] = {};
    // The install folder is both the section name and the default, so without a QMWORK key it is
    // the work folder itself.
    win::GetPrivateProfileString(install.c_str(), "QMWORK", install.c_str(), work, sizeof work,
                                 MainSettingsFile().c_str());
    return work;
}

}  // namespace

std::string InstallFolder() {
    char path[win::MAX_PATH + 1] = {};
    win::GetModuleFileName(win::GetModuleHandle("QmPrep32.dll"), path, sizeof path);
    // Drops the file name and then its folder: "C:\QM\BIN\QmPrep32.dll" gives "C:\QM".
    return WithoutLastPart(WithoutLastPart(path));
}

PrintPaths PrepPrintPaths(int32_t projectType, const char* projectPath, const char* projectName,
                          const char* workingDirectory) {
    PrintPaths paths;
    char windows[win::MAX_PATH + 1] = {};
    win::GetWindowsDirectory(windows, sizeof windows);
    paths.windowsFolder = windows;
    const std::string path = TextOr(projectPath);
    const std::string name = TextOr(projectName);
    if (projectType == kProjectJob) {
        paths.sourceFolder = qmcommon::Format("%s\\PULLDATA", path);
        paths.printFolder = qmcommon::Format("%s\\PRNTDATA", path);
        paths.caption = qmcommon::Format("Job Name: %s", name);
        return paths;
    }
    char source[kProjectPathSize] = {};
    paths.sourceFolder = BoundedCopy(source, path.c_str(), sizeof source);
    paths.caption = qmcommon::Format("Master Name: %s", name);
    // A null or empty working directory selects the second form: work folder "D:\W" and name "M1"
    // give "D:\W\MASTERS\M1\PRNTDATA".
    if (workingDirectory != nullptr && *workingDirectory != '\0')
        paths.printFolder = qmcommon::Format("%s\\PRNTDATA", workingDirectory);
    else paths.printFolder = qmcommon::Format("%s\\MASTERS\\%s\\PRNTDATA", WorkFolder(InstallFolder()), name);
    return paths;
}

}  // namespace qmprep
