#include "explorer/projects/Lib_SafeDelete.h"

#include <vector>

#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/folders.h"

namespace Lib {

namespace {

// The folders of the program's own that no deletion may take with it.
std::vector<std::string> ProgramFolders() {
    std::vector<std::string> folders = Projects::gWorkDirs();
    folders.push_back(Startup::Globals().sProgramFolder);
    folders.push_back(Startup::Globals().sIniFolder);
    return folders;
}

}  // namespace

std::string DeletableFolder(const std::string& folder) {
    const std::string direct = win::DirectFolder(folder);
    if (direct.empty() || win::HoldsHostFolder(direct)) return {};
    for (const std::string& kept : ProgramFolders())
        if (win::FolderHolds(direct, kept)) return {};
    return direct;
}

}  // namespace Lib
