#pragma once
// The folders of a job or master for processing.
#include <cstdint>
#include <string>

namespace qmprep {

constexpr int32_t kProjectMaster = 0;
constexpr int32_t kProjectJob = 1;

struct PrintPaths {
    std::string windowsFolder;
    std::string sourceFolder;
    std::string printFolder;
    std::string caption;
};

// The install folder: the library file's folder less its last part.
std::string InstallFolder();

// A job's PULLDATA and PRNTDATA folders under its path, captioned "Job Name: ..."; a
// master's own folder, captioned "Master Name: ...", with PRNTDATA under the working
// directory when one is given, else under MASTERS\<name> of QMWORK.
PrintPaths PrepPrintPaths(int32_t projectType, const char* projectPath, const char* projectName,
                          const char* workingDirectory);

}  // namespace qmprep
