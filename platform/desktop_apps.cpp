#include "platform/desktop_apps.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/processes.h"

namespace win {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKnownSystemInformation[] = {"org.kde.kinfocenter", "hardinfo2", "hardinfo", "lshw-gtk"};

std::vector<fs::path> ApplicationFolders() {
    std::vector<fs::path> folders{DataHome() / "applications"};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty()) folders.push_back(fs::path(dir) / "applications");
    return folders;
}

// The keys of the [Desktop Entry] group.
struct Entry {
    std::string exec, categories;
    bool hidden = false;
};

std::optional<Entry> ReadEntry(const fs::path& file) {
    const std::optional<std::string> bytes = ReadFileBytes(WindowsPath(file));
    if (!bytes) return std::nullopt;
    Entry entry;
    bool inGroup = false;
    std::stringstream lines(*bytes);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') inGroup = line == "[Desktop Entry]";
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "Exec") entry.exec = value;
        else if (key == "Categories") entry.categories = ";" + value + ";";
        else if ((key == "Hidden" || key == "NoDisplay") && value == "true") entry.hidden = true;
    }
    return entry;
}

bool Usable(const std::optional<Entry>& entry) { return entry && !entry->hidden && !entry->exec.empty(); }

std::optional<fs::path> KnownEntry(const std::vector<fs::path>& folders) {
    for (const char* id : kKnownSystemInformation)
        for (const fs::path& folder : folders)
            if (Usable(ReadEntry(folder / (std::string(id) + ".desktop"))))
                return folder / (std::string(id) + ".desktop");
    return std::nullopt;
}

std::optional<fs::path> CategoryEntry(const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        std::vector<fs::path> files;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".desktop") files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::optional<Entry> entry = ReadEntry(file);
            if (Usable(entry) && entry->categories.find(";System;") != std::string::npos &&
                entry->categories.find(";Monitor;") != std::string::npos)
                return file;
        }
    }
    return std::nullopt;
}

// The Exec line's arguments: blanks separate them, double quotes group them (a backslash
// escapes within quotes).
std::vector<std::string> SplitExec(const std::string& exec) {
    std::vector<std::string> args;
    std::string current;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted && c == '\\' && i + 1 < exec.size()) current += exec[++i];
        else if (c == '"') quoted = !quoted, any = true;
        else if (c == ' ' && !quoted) {
            if (any || !current.empty()) args.push_back(current);
            current.clear();
            any = false;
        } else current += c;
    }
    if (any || !current.empty()) args.push_back(current);
    return args;
}

std::string ExpandFieldCodes(const std::string& arg) {
    std::string out;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (arg[i] != '%' || i + 1 == arg.size()) {
            out += arg[i];
            continue;
        }
        if (arg[++i] == '%') out += '%';
    }
    return out;
}

}  // namespace

std::string SystemInformationEntry() {
    const std::vector<fs::path> folders = ApplicationFolders();
    std::optional<fs::path> found = KnownEntry(folders);
    if (!found) found = CategoryEntry(folders);
    return found ? WindowsPath(*found) : std::string();
}

std::vector<std::string> DesktopEntryCommand(const std::string& winEntryPath) {
    const std::optional<Entry> entry = ReadEntry(HostPath(winEntryPath));
    if (!entry) return {};
    std::vector<std::string> command;
    for (const std::string& arg : SplitExec(entry->exec)) {
        const bool fieldCode = arg.size() == 2 && arg[0] == '%' && arg[1] != '%';
        if (!fieldCode) command.push_back(ExpandFieldCodes(arg));
    }
    return command;
}

bool StartDesktopEntry(const std::string& winEntryPath) {
    const std::vector<std::string> command = DesktopEntryCommand(winEntryPath);
    if (command.empty()) return false;
    const fs::path program =
        command[0].find('/') != std::string::npos ? fs::path(command[0]) : FindHostProgram(command[0]);
    if (program.empty()) return false;
    const HANDLE process = StartHostProgram(program, std::vector<std::string>(command.begin() + 1, command.end()));
    if (process == 0) return false;
    CloseProcessHandle(process);
    return true;
}

}  // namespace win
