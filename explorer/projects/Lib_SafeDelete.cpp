#include "explorer/projects/Lib_SafeDelete.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/drive_map.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace Lib {

namespace {

namespace fs = std::filesystem;

// The host folder with every link resolved; empty when it does not exist.
fs::path Resolved(const fs::path& host) {
    std::error_code error;
    if (host.empty() || !fs::is_directory(host, error)) return {};
    fs::path resolved = fs::canonical(host, error);
    return error ? fs::path() : resolved;
}

// True when `inner` is `outer` or lies below it.
bool Within(const fs::path& inner, const fs::path& outer) {
    auto o = outer.begin();
    for (auto i = inner.begin(); o != outer.end(); ++i, ++o)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

// The folder of the drive with its link resolved, then the path's own names appended as
// they stand: the folder a path reaches when no link lies below the drive's root.
fs::path WithoutLinks(const fs::path& host) {
    const win::Drive* drive = win::DriveOfHostPath(host);
    if (drive == nullptr) return {};
    const fs::path root = Resolved(drive->folder);
    if (root.empty()) return {};
    return (root / host.lexically_relative(drive->folder)).lexically_normal();
}

std::vector<fs::path> ProtectedFolders() {
    std::vector<fs::path> folders;
    for (const win::Drive& drive : win::AllDrives()) folders.push_back(Resolved(drive.folder));
    if (const char* home = std::getenv("HOME")) folders.push_back(Resolved(home));
    for (const std::string& workDir : Projects::gWorkDirs()) folders.push_back(Resolved(win::HostPath(workDir)));
    folders.push_back(Resolved(win::ProgramHostFolder()));
    folders.push_back(Resolved(win::HostPath(Startup::Globals().sProgramFolder)));
    folders.push_back(Resolved(win::HostPath(Startup::Globals().sIniFolder)));
    return folders;
}

}  // namespace

std::string DeletableFolder(const std::string& folder) {
    const fs::path host = win::HostPath(win::FullWindowsPath(folder));
    const fs::path resolved = Resolved(host);
    if (resolved.empty()) return {};
    fs::path direct = WithoutLinks(host);
    if (!direct.empty() && direct.filename().empty()) direct = direct.parent_path();
    if (direct != resolved) return {};
    for (const fs::path& kept : ProtectedFolders())
        if (!kept.empty() && Within(kept, resolved)) return {};
    return win::NoTrailingBackslash(win::WindowsPath(host.lexically_normal()));
}

}  // namespace Lib
