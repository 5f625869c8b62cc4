/*
 * Finds a system information program among the installed desktop entries and starts the command of
 * an entry. The search tries the known ids first and falls back to the categories, taking only
 * entries that pass Usable. Entries leave here as Windows paths and are turned back into host
 * paths when their command is read, so a caller can keep the result of the search and start it
 * later.
 */
#include "platform/desktop_apps.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "platform/desktop_entry.h"
#include "platform/paths.h"
#include "platform/processes.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// The order is the order of preference.
constexpr const char* kKnownSystemInformation[] = {"org.kde.kinfocenter", "hardinfo2", "hardinfo", "lshw-gtk"};

// The keys of the [Desktop Entry] group.
struct Entry {
    std::string exec;
    std::vector<std::string> categories;
    bool hidden = false;
};

bool HasCategory(const Entry& entry, std::string_view category) {
    return std::find(entry.categories.begin(), entry.categories.end(), category) != entry.categories.end();
}

std::optional<Entry> ReadEntry(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    DesktopGroups groups = ReadDesktopFile(file);
    // Indexing creates missing keys as empty strings, so an entry without Exec or Categories reads
    // as empty instead of failing.
    std::map<std::string, std::string>& keys = groups["Desktop Entry"];
    return Entry{.exec = keys["Exec"],
                 .categories = SplitDesktopList(keys["Categories"]),
                 .hidden = keys["Hidden"] == "true" || keys["NoDisplay"] == "true"};
}

bool Usable(const std::optional<Entry>& entry) { return entry && !entry->hidden && !entry->exec.empty(); }

std::optional<fs::path> KnownEntry(const std::vector<fs::path>& folders) {
    // Ids form the outer loop, so a preferred id in the last folder wins over a less preferred one
    // in the first.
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
        // The error code forms keep a missing or unreadable folder from throwing; the loop ends
        // and the next folder is tried.
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".desktop") files.push_back(it->path());
        // Directory order is unspecified; sorting makes the choice the same on each run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::optional<Entry> entry = ReadEntry(file);
            if (Usable(entry) && HasCategory(*entry, "System") && HasCategory(*entry, "Monitor")) return file;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string SystemInformationEntry() {
    const std::vector<fs::path> folders = ApplicationFolders();
    std::optional<fs::path> found = KnownEntry(folders);
    if (!found) found = CategoryEntry(folders);
    return found ? WindowsPath(*found) : std::string();
}

std::vector<std::string> DesktopEntryCommand(const std::string& winEntryPath) {
    // Hidden and NoDisplay are not looked at here, so an entry named by its path gives its command
    // even if the search would skip it.
    const std::optional<Entry> entry = ReadEntry(HostPath(winEntryPath));
    if (!entry) return {};
    return ExpandExec(SplitExec(entry->exec), std::nullopt);
}

bool StartDesktopEntry(const std::string& winEntryPath) {
    const std::vector<std::string> command = DesktopEntryCommand(winEntryPath);
    if (command.empty()) return false;
    // A name containing a slash is used as a path and is not looked up.
    const fs::path program =
        command[0].find('/') != std::string::npos ? fs::path(command[0]) : FindHostProgram(command[0]);
    if (program.empty()) return false;
    // The program is passed separately, so the arguments start at the second element.
    const HANDLE process = StartHostProgram(program, std::vector<std::string>(command.begin() + 1, command.end()));
    if (process == 0) return false;
    // Nothing here waits for the program, so the handle is given back at once.
    CloseProcessHandle(process);
    return true;
}

}  // namespace win
