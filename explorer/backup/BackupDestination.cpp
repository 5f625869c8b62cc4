/*
 * Decides whether a backup destination may be emptied, judging by its text, the type of its drive
 * and the folders of projects and Windows. CheckDelFilesEnabled turns the answer into the state of
 * the delete-all box, and MayEmptyFolder holds the rule, refusing in several steps before it
 * allows anything. Nothing is remembered between calls: project lists and folders are read anew,
 * so the answer follows the current state.
 */
#include "explorer/backup/BackupDestination.h"

#include <vector>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_SafeDelete.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/volumes.h"

namespace Backup {

namespace {

std::string Trimmed(const std::string& destination) {
    const std::size_t first = destination.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return Lib::NoTrailingBackslash(destination.substr(first, destination.find_last_not_of(' ') - first + 1));
}

// Every project folder the explorer knows, and every folder in a working directory's Jobs
// and Masters folders (a project even when no list holds it).
std::vector<std::string> ProjectFolders() {
    // A project can appear more than once, by its list and by its folder; this does not matter, as
    // the only question asked is whether one of them overlaps.
    std::vector<std::string> folders;
    for (const ProjRec& job : Projects::gJobs())
        if (!job.path.empty()) folders.push_back(job.path);
    if (const auto& masters = Projects::gCnMasters())
        for (const ConnectedMasterRef& master : *masters) {
            folders.push_back(master->path());
            if (!master->WorkPath().empty()) folders.push_back(master->WorkPath());
        }
    for (const std::string& workDir : Projects::gWorkDirs())
        for (const char* kind : {"\\Jobs", "\\Masters"})
            for (const win::FolderEntry& entry : win::ListFolder(workDir + kind))
                if (entry.kind == win::EntryKind::Folder) folders.push_back(entry.path);
    return folders;
}

// Both directions count: emptying a folder above a project would delete it as surely as emptying
// one inside it.
bool Overlaps(const std::string& a, const std::string& b) {
    return OutputFolders::LiesWithin(a, b) || OutputFolders::LiesWithin(b, a);
}

bool TouchesAProject(const std::string& folder) {
    for (const std::string& project : ProjectFolders())
        if (Overlaps(folder, project)) return true;
    return false;
}

}  // namespace

bool AtDriveRoot(const std::string& destination) {
    const std::string path = Trimmed(destination);
    // The path is a root when nothing follows its drive part: "D:" has 2 of 2 characters, while
    // "D:\Bck" has 6 against 2. An empty path also gives true, so MayEmptyFolder refuses it
    // beforehand.
    return Lib::GetDriveFromPath(path, false).size() >= path.size();
}

bool OnRemovable(const std::string& destination) {
    const std::string root = Lib::GetDriveFromPath(Trimmed(destination), true);
    return !root.empty() && win::GetDriveType(root.c_str()) == win::DRIVE_REMOVABLE;
}

bool MayEmptyFolder(const std::string& folder) {
    const std::string path = Trimmed(folder);
    if (path.empty()) return false;
    // A root is settled by the drive type alone, before the project checks; the root of a fixed
    // drive is refused.
    if (AtDriveRoot(path)) return OnRemovable(path);
    const std::string windows = Startup::Globals().sWindowsFolder;
    if (!windows.empty() && Overlaps(path, windows)) return false;
    if (TouchesAProject(path)) return false;
    // Comes after the overlap checks, so a folder that does not exist yet is still refused when it
    // would lie inside a project.
    if (!Lib::ExistsFolder(path)) return true;
    return !Lib::DeletableFolder(path).empty();
}

DeleteAllBox CheckDelFilesEnabled(const std::string& destination, bool normal, bool keep16Current) {
    try {
        const bool root = AtDriveRoot(destination);
        const bool removable = OnRemovable(destination);
        // Ticked but disabled: here emptying is forced and the user cannot switch it off. The
        // other cases leave the box unticked, and the root of a drive that is not removable falls
        // through to disabled.
        if (root && removable && normal && keep16Current) return {true, false};
        if (!root || removable) return {false, MayEmptyFolder(destination)};
    } catch (...) {
        // A path the drive map cannot place: nothing may be deleted there.
    }
    return {false, false};
}

}  // namespace Backup
