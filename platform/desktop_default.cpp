/*
 * Chooses the desktop program that opens a MIME type and starts it with a file. The choice goes
 * through three sources in turn: the default applications of the mimeapps.list files, their added
 * associations, and the installed entries that list the type. Each source yields desktop file ids,
 * and the first id that leads to a usable entry with an existing program wins. The resulting
 * DesktopProgram carries both the split Exec line and the resolved program, which the start needs
 * together.
 */
#include "platform/desktop_default.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "platform/desktop_entry.h"
#include "platform/drive_map.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/processes.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// The mimeapps.list files in the order they count.
std::vector<fs::path> MimeAppsLists() {
    // The user's own list comes first and so takes precedence over the system's lists and those in
    // the application folders.
    std::vector<fs::path> lists{ConfigHome() / "mimeapps.list"};
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    // An empty variable counts as unset.
    std::istringstream config(dirs != nullptr && *dirs != '\0' ? dirs : "/etc/xdg");
    for (std::string folder; std::getline(config, folder, ':');)
        if (!folder.empty()) lists.push_back(fs::path(folder) / "mimeapps.list");
    for (const fs::path& folder : ApplicationFolders()) lists.push_back(folder / "mimeapps.list");
    return lists;
}

fs::path ProgramOf(const std::string& head) {
    // A name with a slash is taken as a path and must be an existing file; any other name is
    // looked up as a host program.
    if (head.find('/') != std::string::npos) {
        std::error_code ec;
        return fs::is_regular_file(head, ec) ? fs::path(head) : fs::path();
    }
    return FindHostProgram(head);
}

// The installed program of a desktop file id, when its entry may be used.
std::optional<DesktopProgram> Installed(const std::string& id) {
    for (const fs::path& folder : ApplicationFolders()) {
        const fs::path file = folder / id;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        DesktopGroups groups = ReadDesktopFile(file);
        std::map<std::string, std::string>& entry = groups["Desktop Entry"];
        // The first folder that has the id decides. Returning instead of trying the next folder
        // lets a user's entry marked Hidden switch off a system entry of the same id.
        if (entry["Hidden"] == "true" || entry["Type"] != "Application") return std::nullopt;
        DesktopProgram program{.id = id, .entry = file, .name = entry["Name"], .exec = SplitExec(entry["Exec"])};
        if (program.exec.empty()) return std::nullopt;
        // An entry can outlast its program, so the program has to be found before the entry
        // counts.
        program.program = ProgramOf(program.exec.front());
        if (program.program.empty()) return std::nullopt;
        return program;
    }
    return std::nullopt;
}

// Skips removed ids and those that cannot be used, so a stale id at the front does not block a
// working one behind it.
std::optional<DesktopProgram> FirstInstalled(const std::vector<std::string>& ids,
                                             const std::set<std::string>& removed) {
    for (const std::string& id : ids)
        if (removed.count(id) == 0)
            if (auto program = Installed(id)) return program;
    return std::nullopt;
}

// The ids of the entries of the application folders that list the type, in folder order
// and, within a folder, in name order.
std::vector<std::string> EntriesListing(std::string_view mimeType) {
    std::vector<std::string> ids;
    for (const fs::path& folder : ApplicationFolders()) {
        std::error_code ec;
        std::vector<fs::path> files;
        for (const fs::directory_entry& file : fs::directory_iterator(folder, ec))
            if (file.path().extension() == ".desktop") files.push_back(file.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            // An id found in two folders is listed twice. Installed then looks it up by id and
            // takes the first folder's file, whichever file listed the type.
            const std::vector<std::string> types = SplitDesktopList(ReadDesktopFile(file)["Desktop Entry"]["MimeType"]);
            if (std::find(types.begin(), types.end(), mimeType) != types.end()) ids.push_back(file.filename().string());
        }
    }
    return ids;
}

}  // namespace

std::optional<DesktopProgram> DefaultDesktopProgram(std::string_view mimeType) {
    const std::string type(mimeType);
    std::vector<DesktopGroups> lists;
    // The lists are read once, as both passes below use them.
    for (const fs::path& list : MimeAppsLists()) lists.push_back(ReadDesktopFile(list));
    // An explicit default is tried with an empty removed set, so a removed association does not
    // cancel it.
    for (DesktopGroups& list : lists)
        if (auto program = FirstInstalled(SplitDesktopList(list["Default Applications"][type]), {})) return program;
    std::set<std::string> removed;
    std::vector<std::string> associated;
    // Removals and additions are gathered from all lists before any id is tried, so a removal in
    // one list also hides an association added in another, whatever their order.
    for (DesktopGroups& list : lists) {
        for (const std::string& id : SplitDesktopList(list["Removed Associations"][type])) removed.insert(id);
        for (const std::string& id : SplitDesktopList(list["Added Associations"][type])) associated.push_back(id);
    }
    if (auto program = FirstInstalled(associated, removed)) return program;
    // The last resort honours removals too, so a type the user has detached from a program does
    // not return through that program's own entry.
    return FirstInstalled(EntriesListing(mimeType), removed);
}

std::vector<std::string> DesktopCommand(const DesktopProgram& program, const fs::path& hostFile) {
    return ExpandExec(program.exec, hostFile.string());
}

HANDLE StartDesktopProgram(const DesktopProgram& program, std::string_view winFile) {
    const fs::path hostFile = HostPath(winFile);
    // The check comes before the command is built, so a path with no host counterpart starts
    // nothing and the caller gets 0 with the last error set.
    if (hostFile.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::vector<std::string> command = DesktopCommand(program, hostFile);
    // The first element is the program as the Exec line names it. StartHostProgram gets the
    // resolved path instead, so only the arguments remain.
    command.erase(command.begin());
    // The program starts in the file's own folder.
    return StartHostProgram(program.program, command, hostFile.parent_path());
}

}  // namespace win
