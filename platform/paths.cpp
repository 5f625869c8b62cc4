#include "platform/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <system_error>
#include <vector>

#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/last_error.h"
#include "platform/modules.h"
#include "platform/read_cache.h"
#include "platform/state.h"
#include "platform/text.h"

namespace win {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitComponents(std::string_view path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Windows drops trailing dots and blanks of a path component ("name." is "name").
std::string StripTrailing(std::string part) {
    if (part == "." || part == "..") return part;
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    return part;
}

// Joins the components of `rest` onto the stack of an absolute path.
void Resolve(std::vector<std::string>& stack, std::string_view rest) {
    for (std::string part : SplitComponents(rest)) {
        part = StripTrailing(part);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!stack.empty()) stack.pop_back();
            continue;
        }
        stack.push_back(part);
    }
}

std::string Join(char letter, const std::vector<std::string>& stack) {
    std::string out{letter, ':', '\\'};
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i > 0) out += '\\';
        out += stack[i];
    }
    return out;
}

std::string CurrentWindowsDirectory() {
    std::error_code ec;
    return WindowsPath(fs::current_path(ec));
}

// A folder's entries by their folded Windows-1252 names, the lowest in byte order for
// each, with what showed the folder unchanged when it was listed.
struct Listing {
    FileStamp stamp;
    std::uint64_t nameChanges = 0;
    std::unordered_map<std::string, std::string> byFolded;
};

Listing ListFolder(const fs::path& folder) {
    Listing listing;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        auto [at, added] = listing.byFolded.try_emplace(FoldCase(Utf8ToCp1252(entry)), entry);
        if (!added && entry < at->second) at->second = entry;
    }
    return listing;
}

// The listings of the folders looked into, by host path, while their stamps and the
// layer's count of name changes stay as they were when they were taken.
struct ListingCache {
    static constexpr std::size_t kFolders = 512;
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const Listing>> folders;
};

ListingCache& TheListings() {
    static ListingCache cache;
    return cache;
}

const bool kListingsRegistered = [] {
    RegisterStateReset([] {
        auto& cache = TheListings();
        std::lock_guard lock(cache.mutex);
        cache.folders.clear();
    });
    return true;
}();

std::shared_ptr<const Listing> CachedListing(const fs::path& folder) {
    const std::uint64_t changes = NameChangeCount();
    std::optional<FileStamp> stamp = StampOf(folder);
    if (!stamp) return std::make_shared<const Listing>();
    auto& cache = TheListings();
    {
        std::lock_guard lock(cache.mutex);
        auto it = cache.folders.find(folder.native());
        if (it != cache.folders.end() && it->second->stamp == *stamp &&
            it->second->nameChanges == changes)
            return it->second;
    }
    auto listing = std::make_shared<Listing>(ListFolder(folder));
    listing->stamp = *stamp;
    listing->nameChanges = changes;
    if (!IsSettled(*stamp) || StampOf(folder) != stamp) return listing;
    std::lock_guard lock(cache.mutex);
    if (cache.folders.size() >= ListingCache::kFolders) cache.folders.clear();
    cache.folders.insert_or_assign(folder.native(), listing);
    return listing;
}

// The entry of `folder` whose Windows name equals `name` without case: the exact name
// first, else the lowest matching name in byte order.
std::optional<std::string> MatchEntry(const fs::path& folder, const std::string& utf8Name) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(folder / utf8Name, ec))) return utf8Name;
    std::shared_ptr<const Listing> listing =
        ReadCaching() ? CachedListing(folder) : std::make_shared<const Listing>(ListFolder(folder));
    auto it = listing->byFolded.find(FoldCase(Utf8ToCp1252(utf8Name)));
    if (it == listing->byFolded.end()) return std::nullopt;
    return it->second;
}

// In the program folder "X.exe" is the host file "X" and "X.dll" is "libX.so".
std::optional<std::string> ProgramFileEntry(const fs::path& folder, const std::string& name) {
    std::string stem = name.substr(0, name.size() - 4);
    if (EndsWithNoCase(name, ".exe")) return MatchEntry(folder, stem);
    if (EndsWithNoCase(name, ".dll")) return MatchEntry(folder, "lib" + stem + ".so");
    return std::nullopt;
}


struct ProgramFolderState {
    std::mutex mutex;
    std::optional<fs::path> folder;
};

ProgramFolderState& TheProgramFolder() {
    static ProgramFolderState s;
    return s;
}

const bool kRegistered = [] {
    RegisterStateReset([] {
        auto& s = TheProgramFolder();
        std::lock_guard lock(s.mutex);
        s.folder.reset();
    });
    return true;
}();

fs::path ExecutableHostFile() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
}

fs::path TempHostFolder() {
    const char* t = std::getenv("TMPDIR");
    return fs::path(t != nullptr && *t != '\0' ? t : "/tmp");
}

}  // namespace

DWORD CopyOut(std::string_view text, char* buffer, DWORD size) {
    if (buffer == nullptr || text.size() + 1 > size) {
        if (buffer != nullptr && size > 0) buffer[0] = '\0';
        return static_cast<DWORD>(text.size() + 1);
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
}

std::string FullWindowsPath(std::string_view winPath) {
    std::string p(winPath);
    for (char& c : p)
        if (c == '/') c = '\\';
    if (p.empty() || p.rfind("\\\\", 0) == 0) return {};
    char letter = DriveLetterOf(p);
    std::vector<std::string> stack;
    std::string rest;
    if (letter != 0) {
        rest = p.substr(2);
        // "C:name" is relative to the current folder when that lies on drive C.
        if (!rest.empty() && rest[0] != '\\') {
            std::string cwd = CurrentWindowsDirectory();
            if (DriveLetterOf(cwd) == letter) Resolve(stack, cwd.substr(2));
        }
    } else {
        std::string cwd = CurrentWindowsDirectory();
        letter = DriveLetterOf(cwd);
        if (letter == 0) return {};
        if (p[0] != '\\') Resolve(stack, cwd.substr(2));
        rest = p;
    }
    Resolve(stack, rest);
    return Join(letter, stack);
}

fs::path HostPath(std::string_view winPath) {
    std::string full = FullWindowsPath(winPath);
    if (full.empty()) return {};
    const Drive* drive = FindDrive(full[0]);
    if (drive == nullptr) return {};
    fs::path host = drive->folder;
    auto parts = SplitComponents(full.substr(2));
    bool matching = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string name = Cp1252ToUtf8(parts[i]);
        std::optional<std::string> entry;
        if (matching) entry = MatchEntry(host, name);
        if (matching && !entry && i + 1 == parts.size() && IsProgramHostFolder(host))
            entry = ProgramFileEntry(host, name);
        if (!entry) matching = false;
        host /= entry ? *entry : name;
    }
    return host;
}

bool IsSameFile(std::string_view a, std::string_view b) {
    std::error_code ec;
    const fs::path ha = HostPath(a), hb = HostPath(b);
    if (!ha.empty() && !hb.empty() && fs::equivalent(ha, hb, ec)) return true;
    return EqualNoCase(a, b);
}

std::string WindowsLeafName(const fs::path& hostFolder, const std::string& hostLeaf) {
    if (IsProgramHostFolder(hostFolder)) {
        if (hostLeaf.size() > 6 && hostLeaf.rfind("lib", 0) == 0 &&
            hostLeaf.compare(hostLeaf.size() - 3, 3, ".so") == 0)
            return Utf8ToCp1252(hostLeaf.substr(3, hostLeaf.size() - 6)) + ".dll";
        std::error_code ec;
        fs::path file = hostFolder / hostLeaf;
        if (hostLeaf.find('.') == std::string::npos && fs::is_regular_file(file, ec) &&
            ::access(file.c_str(), X_OK) == 0)
            return Utf8ToCp1252(hostLeaf) + ".exe";
    }
    return Utf8ToCp1252(hostLeaf);
}

std::string WindowsPath(const fs::path& host) {
    if (host.empty()) return {};
    std::error_code ec;
    fs::path abs = fs::absolute(host, ec).lexically_normal();
    const Drive* drive = DriveOfHostPath(abs);
    if (drive == nullptr) return {};
    fs::path rel = abs.lexically_relative(drive->folder);
    std::vector<std::string> stack;
    fs::path folder = drive->folder;
    for (const auto& part : rel) {
        std::string leaf = part.string();
        if (leaf.empty() || leaf == ".") continue;
        stack.push_back(WindowsLeafName(folder, leaf));
        folder /= part;
    }
    return Join(drive->letter, stack);
}

bool IsProgramHostFolder(const fs::path& hostFolder) {
    std::error_code ec;
    return fs::equivalent(hostFolder, ProgramHostFolder(), ec);
}

fs::path ProgramHostFolder() {
    auto& s = TheProgramFolder();
    std::lock_guard lock(s.mutex);
    if (!s.folder) {
        const char* env = std::getenv("QM_PROGRAM_DIR");
        s.folder = env != nullptr && *env != '\0' ? fs::path(env).lexically_normal()
                                                  : ExecutableHostFile().parent_path();
    }
    return *s.folder;
}

std::string ProgramFolder() { return WindowsPath(ProgramHostFolder()); }

UINT GetWindowsDirectory(char* buffer, UINT size) {
    const std::string folder = "C:\\WINDOWS";
    std::error_code ec;
    if (fs::create_directories(HostPath(folder), ec)) NoteNameChange();
    return CopyOut(folder, buffer, size);
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size) {
    fs::path host = module == 0 ? ExecutableHostFile() : ModuleHostFile(module);
    if (host.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string path = WindowsPath(host);
    if (buffer == nullptr || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Windows truncates to the buffer and returns its size when the name does not fit.
    if (path.size() + 1 > size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return CopyOut(path, buffer, size);
}

DWORD GetCurrentDirectory(DWORD size, char* buffer) {
    return CopyOut(CurrentWindowsDirectory(), buffer, size);
}

BOOL SetCurrentDirectory(const char* winPath) {
    if (winPath == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    fs::path host = HostPath(winPath);
    if (host.empty() || ::chdir(host.c_str()) != 0) {
        SetLastError(host.empty() ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD GetTempPath(DWORD size, char* buffer) {
    std::string path = WindowsPath(TempHostFolder());
    if (path.empty()) return 0;
    return CopyOut(WithTrailingBackslash(path), buffer, size);
}

UINT GetTempFileName(const char* pathName, const char* prefix, UINT unique, char* tempFileName) {
    if (pathName == nullptr || tempFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Room for "\", three prefix letters, four digits, ".TMP" and the terminator.
    if (std::strlen(pathName) > MAX_PATH - 14) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    std::string base = WithTrailingBackslash(pathName);
    base += std::string(prefix != nullptr ? prefix : "").substr(0, 3);
    auto nameFor = [&](UINT n) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
        return base + hex + ".TMP";
    };
    if (unique != 0) {
        std::string name = nameFor(unique);
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return unique & 0xFFFF;
    }
    UINT start = static_cast<UINT>(::getpid() ^ std::rand()) & 0xFFFF;
    for (UINT i = 0; i < 0x10000; ++i) {
        UINT n = ((start + i) & 0xFFFF) == 0 ? 1 : (start + i) & 0xFFFF;
        std::string name = nameFor(n);
        if (!MayWrite(name)) return 0;
        int fd = ::open(HostPath(name).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
        if (fd >= 0) {
            ::close(fd);
            NoteNameChange();
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            return n;
        }
        if (errno != EEXIST) {
            SetLastError(ErrorFromErrno(errno));
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetShortPathName(const char* longPath, char* shortPath, DWORD size) {
    if (longPath == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::error_code ec;
    if (!fs::exists(HostPath(longPath), ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // Long names are their own short form here.
    return CopyOut(longPath, shortPath, size);
}

LONG SHGetFolderPath(HWND, int folder, HANDLE, DWORD, char* path) {
    if (path == nullptr) return E_INVALIDARG;
    path[0] = '\0';
    const char* home = std::getenv("HOME");
    fs::path host;
    switch (folder & 0xFF) {
        case CSIDL_APPDATA: host = ConfigHome(); break;
        case CSIDL_LOCAL_APPDATA: host = DataHome(); break;
        case CSIDL_PERSONAL: host = fs::path(home != nullptr ? home : "/"); break;
        default: return E_INVALIDARG;
    }
    std::error_code ec;
    // The per-user folders always exist on Windows, so they are made here when missing.
    if (fs::create_directories(host, ec)) NoteNameChange();
    if (!fs::is_directory(host, ec)) return E_FAIL;
    std::string win = WindowsPath(host);
    if (win.empty() || win.size() >= MAX_PATH) return E_FAIL;
    std::memcpy(path, win.c_str(), win.size() + 1);
    return S_OK;
}

}  // namespace win
