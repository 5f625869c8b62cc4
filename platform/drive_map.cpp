/*
 * Keeps the table of drive letters and their host folders, finds a drive by letter or by host
 * path, and measures how full one is. The table is built on the first lookup: the defaults, then
 * the sections of drives.ini, then drives left without a folder are removed. It stays in memory
 * behind a mutex until a state reset drops it, and the next lookup reads the file again. Sizes are
 * not kept: asking for the used bytes walks the drive's folder anew.
 */
#include "platform/drive_map.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>

#include "platform/cp1252.h"
#include "platform/state.h"
#include "platform/text.h"

namespace win {

namespace fs = std::filesystem;

namespace {

fs::path EnvFolder(const char* name, const char* fallbackBelowHome) {
    // A variable set to nothing counts as unset. Without HOME the fallback lies below "/".
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return fs::path(v);
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/") / fallbackBelowHome;
}

std::string Trim(const std::string& s) { return std::string(TrimChars(s, " \t\r\n")); }

DriveKind KindFromName(const std::string& name) {
    // "cd-rom" is folded to upper case and loses its hyphen, so it matches "CDROM". A name that
    // matches nothing gives a fixed drive.
    std::string n = FoldCase(name);
    n.erase(std::remove(n.begin(), n.end(), '-'), n.end());
    if (n == "REMOVABLE") return DriveKind::Removable;
    if (n == "CDROM" || n == "CD") return DriveKind::CdRom;
    if (n == "NETWORK" || n == "REMOTE") return DriveKind::Network;
    return DriveKind::Fixed;
}

void ApplyKey(Drive& d, const std::string& key, const std::string& value) {
    // A key that is not known is passed over. Numbers are read with base 0, so a leading zero
    // counts as well as "0x": "010" is 8, in octal.
    std::string k = FoldCase(key);
    if (k == "FOLDER") d.folder = fs::path(value).lexically_normal();
    else if (k == "TYPE") d.kind = KindFromName(value);
    else if (k == "LABEL") d.label = Utf8ToCp1252(value);
    else if (k == "SERIAL") d.serial = static_cast<DWORD>(std::strtoul(value.c_str(), nullptr, 0));
    else if (k == "READONLY") d.readOnly = value == "1" || EqualNoCase(value, "true");
    else if (k == "FREE" && !value.empty()) d.capacity = std::strtoull(value.c_str(), nullptr, 0);
}

// Reads drives.ini: "[C]" or "[C:]" sections of key=value lines.
void ReadMapFile(const fs::path& file, std::map<char, Drive>& drives) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // Points into the map, whose nodes stay in place while others are added. It is null while no
    // valid section is open, so keys found there are skipped.
    Drive* current = nullptr;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            std::string name = Trim(line.substr(1, line.size() - 2));
            current = nullptr;
            if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) continue;
            char letter = FoldChar(name[0]);
            // A section starts from a blank drive and replaces all that the letter had, the
            // defaults included: "[C]" with only a label has no folder, and LoadDrives then
            // removes C. Just the first character of the name is looked at, so the colon of "[C:]"
            // does not matter.
            Drive fresh;
            fresh.letter = letter;
            current = &drives.insert_or_assign(letter, fresh).first->second;
            continue;
        }
        auto eq = line.find('=');
        if (current != nullptr && eq != std::string::npos)
            ApplyKey(*current, Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
}

std::map<char, Drive> LoadDrives() {
    std::map<char, Drive> drives;
    Drive c;
    c.letter = 'C';
    c.folder = DataHome() / "Quillmark" / "drive_c";
    c.label = "QUILLMARK";
    c.serial = 0x51AE0C01;
    drives['C'] = c;
    Drive z;
    z.letter = 'Z';
    z.folder = "/";
    z.label = "HOST";
    drives['Z'] = z;
    ReadMapFile(ConfigHome() / "Quillmark" / "drives.ini", drives);
    for (auto it = drives.begin(); it != drives.end();) {
        if (it->second.folder.empty()) it = drives.erase(it);
        else ++it;
    }
    // A map that removes C: has no Windows folder to make.
    if (const auto c = drives.find('C'); c != drives.end()) {
        // A failure to make the folder is ignored, and the drive stays in the map.
        std::error_code ec;
        fs::create_directories(c->second.folder / "WINDOWS", ec);
    }
    return drives;
}

struct MapState {
    std::mutex mutex;
    std::optional<std::map<char, Drive>> drives;
};

MapState& TheMap() {
    static MapState state;
    return state;
}

const std::map<char, Drive>& Drives() {
    MapState& s = TheMap();
    // LoadDrives runs under this lock and must not call back into Drives, as the mutex is not
    // recursive. The reference outlives the lock but holds only until a reset destroys the map;
    // the same goes for the pointers from FindDrive and DriveOfHostPath.
    std::lock_guard lock(s.mutex);
    if (!s.drives) s.drives = LoadDrives();
    return *s.drives;
}

const bool kRegistered = [] {
    // TheMap builds its state on first use, so the hook finds it ready however early it runs.
    RegisterStateReset([] {
        MapState& s = TheMap();
        std::lock_guard lock(s.mutex);
        s.drives.reset();
    });
    return true;
}();

// True when `folder` is `host` or one of its parents, comparing whole components.
bool Holds(const fs::path& folder, const fs::path& host) {
    auto f = folder.begin(), h = host.begin();
    for (; f != folder.end(); ++f, ++h) {
        if (f->empty()) continue;  // a trailing separator
        if (h == host.end() || *f != *h) return false;
    }
    return true;
}

}  // namespace

fs::path ConfigHome() { return EnvFolder("XDG_CONFIG_HOME", ".config"); }

fs::path DataHome() { return EnvFolder("XDG_DATA_HOME", ".local/share"); }

fs::path CacheHome() { return EnvFolder("XDG_CACHE_HOME", ".cache"); }

const Drive* FindDrive(char letter) {
    const auto& drives = Drives();
    auto it = drives.find(FoldChar(letter));
    return it == drives.end() ? nullptr : &it->second;
}

std::vector<Drive> AllDrives() {
    std::vector<Drive> out;
    for (const auto& [letter, drive] : Drives()) out.push_back(drive);
    return out;
}

const Drive* DriveOfHostPath(const fs::path& host) {
    fs::path norm = host.lexically_normal();
    const Drive* best = nullptr;
    std::size_t bestLen = 0;
    for (const auto& [letter, drive] : Drives()) {
        std::size_t len = drive.folder.native().size();
        // With Z at "/" (length 1) and C at "/srv/c" (length 6), both hold "/srv/c/a.txt" and C
        // wins. On equal lengths the earlier letter stays, as only a longer folder replaces it.
        if (Holds(drive.folder, norm) && (best == nullptr || len > bestLen)) {
            best = &drive;
            bestLen = len;
        }
    }
    return best;
}

char DriveLetterOf(std::string_view winPath) {
    // A network path such as "\\host\share" has no colon in second place and gives 0; "c:" alone
    // is enough for 'C'.
    if (winPath.size() < 2 || winPath[1] != ':') return 0;
    if (!std::isalpha(static_cast<unsigned char>(winPath[0]))) return 0;
    return FoldChar(winPath[0]);
}

namespace {

// The bytes of the regular files below an open folder, which it closes: a link to a file
// counts as that file, a link to a folder is not entered. Every write to a drive with a
// capacity asks, so the walk makes no path objects, only a stat per entry.
std::uint64_t BytesBelow(int folderFd) {
    // fdopendir takes the descriptor over, so closedir closes it at the end; when it fails, the
    // descriptor is still ours to close.
    DIR* dir = ::fdopendir(folderFd);
    if (dir == nullptr) {
        ::close(folderFd);
        return 0;
    }
    std::uint64_t used = 0;
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (IsDotName(name)) continue;
        // Zeroed because the stat is skipped for an entry that readdir already calls a folder.
        // Where the file system does not tell the type, the stat is made and st_mode decides. An
        // entry gone since readdir is passed over.
        struct stat st {};
        if (entry->d_type != DT_DIR && ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (entry->d_type == DT_DIR || S_ISDIR(st.st_mode)) {
            // A folder that cannot be opened adds nothing. One descriptor stays open for each
            // level of the walk.
            const int below = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (below >= 0) used += BytesBelow(below);
            continue;
        }
        // This second stat follows the link: a dangling one is skipped, and one to a folder fails
        // the test for a regular file below.
        if (S_ISLNK(st.st_mode) && ::fstatat(fd, name, &st, 0) != 0) continue;
        if (S_ISREG(st.st_mode)) used += static_cast<std::uint64_t>(st.st_size);
    }
    ::closedir(dir);
    return used;
}

}  // namespace

std::uint64_t DriveUsedBytes(const Drive& drive) {
    // Without O_NOFOLLOW, so the drive's root may itself be a link. A root that cannot be opened
    // counts as holding nothing.
    const int folder = ::open(drive.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return folder < 0 ? 0 : BytesBelow(folder);
}

std::optional<std::uint64_t> DriveFreeBytes(const Drive& drive) {
    if (!drive.capacity) return std::nullopt;
    std::uint64_t used = DriveUsedBytes(drive);
    // The test keeps the unsigned difference from wrapping: 1000 less 400 is 600, but 1000 less
    // 1200 gives 0.
    return used >= *drive.capacity ? 0 : *drive.capacity - used;
}

}  // namespace win
