#include "platform/desktop_default.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/desktop_types.h"
#include "platform/drive_map.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/processes.h"

namespace win {

namespace fs = std::filesystem;

namespace {

using Groups = std::map<std::string, std::map<std::string, std::string>>;

// The groups of an INI-like desktop file: "[Group]" and "key=value" lines; the first value
// of a key in a group holds.
Groups ReadGroups(const fs::path& file) {
    Groups groups;
    std::ifstream in(file);
    std::string group;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        groups[group].emplace(key, value);
    }
    return groups;
}

std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> items;
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ';');)
        if (!item.empty()) items.push_back(item);
    return items;
}

std::vector<fs::path> ApplicationFolders() {
    std::vector<fs::path> folders;
    for (const fs::path& data : XdgDataFolders()) folders.push_back(data / "applications");
    return folders;
}

// The mimeapps.list files in the order they count.
std::vector<fs::path> MimeAppsLists() {
    std::vector<fs::path> lists{ConfigHome() / "mimeapps.list"};
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::istringstream config(dirs != nullptr && *dirs != '\0' ? dirs : "/etc/xdg");
    for (std::string folder; std::getline(config, folder, ':');)
        if (!folder.empty()) lists.push_back(fs::path(folder) / "mimeapps.list");
    for (const fs::path& folder : ApplicationFolders()) lists.push_back(folder / "mimeapps.list");
    return lists;
}

// Exec= split as the desktop entry's quoting rule says: blanks separate, double quotes
// group, a backslash in quotes takes the next character literally.
std::vector<std::string> SplitExec(const std::string& exec) {
    std::vector<std::string> args;
    std::string current;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted && c == '\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any || !current.empty()) args.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    if (any || !current.empty()) args.push_back(current);
    return args;
}

// The string rule's escapes of a value: "\s", "\n", "\t", "\r" and "\\".
std::string Unescaped(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return out;
}

fs::path ProgramOf(const std::string& head) {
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
        Groups groups = ReadGroups(file);
        std::map<std::string, std::string>& entry = groups["Desktop Entry"];
        if (entry["Hidden"] == "true" || entry["Type"] != "Application") return std::nullopt;
        DesktopProgram program{
            .id = id, .entry = file, .name = entry["Name"], .exec = SplitExec(Unescaped(entry["Exec"]))};
        if (program.exec.empty()) return std::nullopt;
        program.program = ProgramOf(program.exec.front());
        if (program.program.empty()) return std::nullopt;
        return program;
    }
    return std::nullopt;
}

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
            const std::vector<std::string> types = SplitList(ReadGroups(file)["Desktop Entry"]["MimeType"]);
            if (std::find(types.begin(), types.end(), mimeType) != types.end()) ids.push_back(file.filename().string());
        }
    }
    return ids;
}

}  // namespace

std::optional<DesktopProgram> DefaultDesktopProgram(std::string_view mimeType) {
    const std::string type(mimeType);
    std::vector<Groups> lists;
    for (const fs::path& list : MimeAppsLists()) lists.push_back(ReadGroups(list));
    for (Groups& list : lists)
        if (auto program = FirstInstalled(SplitList(list["Default Applications"][type]), {})) return program;
    std::set<std::string> removed;
    std::vector<std::string> associated;
    for (Groups& list : lists) {
        for (const std::string& id : SplitList(list["Removed Associations"][type])) removed.insert(id);
        for (const std::string& id : SplitList(list["Added Associations"][type])) associated.push_back(id);
    }
    if (auto program = FirstInstalled(associated, removed)) return program;
    return FirstInstalled(EntriesListing(mimeType), removed);
}

std::vector<std::string> DesktopCommand(const DesktopProgram& program, const fs::path& hostFile) {
    std::vector<std::string> command;
    for (const std::string& arg : program.exec) {
        if (arg == "%f" || arg == "%F" || arg == "%u" || arg == "%U") {
            command.push_back(hostFile.string());
            continue;
        }
        std::string out;
        bool dropped = false;
        for (std::size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] != '%' || i + 1 == arg.size()) {
                out += arg[i];
                continue;
            }
            const char code = arg[++i];
            if (code == '%') out += '%';
            else if (code == 'f' || code == 'F' || code == 'u' || code == 'U') out += hostFile.string();
            else dropped = true;
        }
        if (!out.empty() || !dropped) command.push_back(out);
    }
    return command;
}

HANDLE StartDesktopProgram(const DesktopProgram& program, std::string_view winFile) {
    const fs::path hostFile = HostPath(winFile);
    if (hostFile.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::vector<std::string> command = DesktopCommand(program, hostFile);
    command.erase(command.begin());
    return StartHostProgram(program.program, command, hostFile.parent_path());
}

}  // namespace win
