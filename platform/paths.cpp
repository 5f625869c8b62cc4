/*
 * Translates between Windows paths and host paths and builds the Windows path calls on that.
 * FullWindowsPath reduces a path to a drive letter and plain components, and HostPath then finds
 * the drive and looks the name up on the host. WindowsPath goes the other way, naming each
 * component from the drive's folder down. The program folder and the current folder's Windows path
 * are cached in statics, each behind its own mutex and cleared by a registered reset. Those
 * mutexes are not recursive, so they are released before calling a function that takes the same
 * one.
 */
#include "platform/paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/folder_cache.h"
#include "platform/last_error.h"
#include "platform/modules.h"
#include "platform/read_cache.h"
#include "platform/state.h"
#include "platform/text.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// Windows drops trailing dots and blanks of a path component ("name." is "name").
std::string_view StripTrailing(std::string_view part) {
    // These two must survive the stripping below: ".." would otherwise shrink to nothing and
    // Resolve would skip it instead of going up a folder.
    if (part == "." || part == "..") return part;
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
    return part;
}

// Joins the components of `rest` onto the stack of an absolute path.
void Resolve(std::vector<std::string>& stack, std::string_view rest) {
    for (std::string_view part : PathComponents(rest)) {
        part = StripTrailing(part);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Going up from the root stays at the root, so "C:\..\a" becomes "C:\a".
            if (!stack.empty()) stack.pop_back();
            continue;
        }
        stack.emplace_back(part);
    }
}

std::string Join(char letter, const std::vector<std::string>& stack) {
    // The root's backslash is part of the start, so an empty stack gives "C:\" and the components
    // "a" and "b" give "C:\a\b", without a trailing backslash.
    std::string out{letter, ':', '\\'};
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i > 0) out += '\\';
        out += stack[i];
    }
    return out;
}

// True when the path is full and normal already: a drive letter, ":\", and components
// that need no resolving (none empty, none ending in a dot or blank, as "." and ".." do,
// none holding "/"). Most paths the layer is given are.
bool IsNormalFullPath(std::string_view p) {
    if (p.size() < 3 || p[1] != ':' || p[2] != '\\') return false;
    if (!((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) return false;
    // "C:\" alone never enters the loop and counts as normal. "C:\a\" is refused once its last
    // backslash is passed, so that the full resolving in FullWindowsPath drops that backslash.
    for (std::size_t start = 3; start < p.size();) {
        const std::size_t end = std::min(p.find('\\', start), p.size());
        const std::string_view part = p.substr(start, end - start);
        if (part.empty() || part.back() == '.' || part.back() == ' ' || part.find('/') != std::string_view::npos)
            return false;
        if (end == p.size()) return true;
        start = end + 1;
        if (start == p.size()) return false;  // a trailing backslash
    }
    return true;
}

// The program folder, its identity on the host and its Windows path, found once.
struct ProgramFolderState {
    // Guards the fields below. ProgramHostFolder takes it, so it must not be held when calling
    // that function.
    std::mutex mutex;
    std::optional<fs::path> folder;
    std::optional<FileStamp> identity;
    std::string windowsPath;
    bool windowsFolderMade = false;
};

ProgramFolderState& TheProgramFolder() {
    // Built on first use, so the registration below can run during static initialisation without
    // depending on the order of other objects.
    static ProgramFolderState s;
    return s;
}

// The value itself carries nothing; initialising it registers the reset. After a reset the next
// use reads QM_PROGRAM_DIR again and finds the folder and its identity anew.
const bool kProgramFolderRegistered = [] {
    RegisterStateReset([] {
        auto& s = TheProgramFolder();
        std::lock_guard lock(s.mutex);
        s.folder.reset();
        s.identity.reset();
        s.windowsPath.clear();
        s.windowsFolderMade = false;
    });
    return true;
}();

// The program folder's identity on the host, read once (again while it cannot be read).
std::optional<FileStamp> ProgramFolderIdentity() {
    auto& s = TheProgramFolder();
    {
        std::lock_guard lock(s.mutex);
        if (s.identity) return s.identity;
    }
    // Read with the mutex free, because ProgramHostFolder locks it too. Two threads may both read
    // the stamp; the later one is kept. An empty result stays uncached, so the next call tries
    // again.
    const std::optional<FileStamp> identity = StampOf(ProgramHostFolder());
    std::lock_guard lock(s.mutex);
    s.identity = identity;
    return identity;
}

// The current folder's Windows path, kept with the host path it was made of: a relative
// path is taken against it at every lookup, and making it looks at each of its folders.
// The host path of the current folder holds no links, so the same host path always reads
// as the same Windows path under one drive map.
struct CurrentFolder {
    std::mutex mutex;
    std::string host;
    std::string windows;
};

CurrentFolder& TheCurrentFolder() {
    static CurrentFolder s;
    return s;
}

const bool kCurrentFolderRegistered = [] {
    RegisterStateReset([] {
        auto& s = TheCurrentFolder();
        std::lock_guard lock(s.mutex);
        s.host.clear();
        s.windows.clear();
    });
    return true;
}();

// The host's current folder, empty when it cannot be read. A path longer than the stack buffer
// fails with ERANGE and is read again into memory that getcwd allocates, which must be released
// with free.
std::string HostCurrentFolder() {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) != nullptr) return buffer;
    if (errno != ERANGE) return {};
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? std::string(cwd.get()) : std::string();
}

// The host folder is asked for on every call and only its translation is cached, so a chdir made
// anywhere in the process is noticed. The cache starts with an empty host, which cannot match
// since an empty host has already returned.
std::string CurrentWindowsDirectory() {
    const std::string host = HostCurrentFolder();
    if (host.empty()) return {};
    auto& s = TheCurrentFolder();
    {
        std::lock_guard lock(s.mutex);
        if (s.host == host) return s.windows;
    }
    std::string windows = WindowsPath(host);
    std::lock_guard lock(s.mutex);
    s.host = host;
    s.windows = windows;
    return windows;
}

// The link is read anew on each call; when that fails the path is empty, which GetModuleFileName
// reports as ERROR_MOD_NOT_FOUND.
fs::path ExecutableHostFile() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec);
}

fs::path TempHostFolder() {
    const char* t = std::getenv("TMPDIR");
    return fs::path(t != nullptr && *t != '\0' ? t : "/tmp");
}

}  // namespace

// A result below `size` means the text was copied. "abc" needs four bytes: with size 4 it returns
// 3, with size 3 it returns 4 and leaves an empty string. A null buffer only asks for the size
// needed.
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
    // The common case skips splitting and joining, and does not touch the current folder; only the
    // drive letter's case can change.
    if (IsNormalFullPath(winPath)) {
        std::string full(winPath);
        full[0] = FoldChar(full[0]);
        return full;
    }
    std::string p(winPath);
    for (char& c : p)
        if (c == '/') c = '\\';
    // Slashes are already turned here, so "//server/x" is refused like "\\server\x".
    if (p.empty() || p.rfind("\\\\", 0) == 0) return {};
    char letter = DriveLetterOf(p);
    std::vector<std::string> stack;
    std::string rest;
    if (letter != 0) {
        rest = p.substr(2);
        // "C:name" is relative to the current folder when that lies on drive C.
        if (!rest.empty() && rest[0] != '\\') {
            std::string cwd = CurrentWindowsDirectory();
            // When the current folder is on another drive the stack stays empty, so "C:name" is
            // taken from the root and becomes "C:\name".
            if (DriveLetterOf(cwd) == letter) Resolve(stack, cwd.substr(2));
        }
    } else {
        std::string cwd = CurrentWindowsDirectory();
        letter = DriveLetterOf(cwd);
        if (letter == 0) return {};
        // A leading backslash keeps only the current drive. With "C:\a\b" current, "\x" gives
        // "C:\x" and "x" gives "C:\a\b\x".
        if (p[0] != '\\') Resolve(stack, cwd.substr(2));
        rest = p;
    }
    Resolve(stack, rest);
    return Join(letter, stack);
}

fs::path HostPath(std::string_view winPath) {
    std::string full = FullWindowsPath(winPath);
    if (full.empty()) return {};
    // `full` starts with its drive letter here, since FullWindowsPath returns either nothing or a
    // path built on one.
    const Drive* drive = FindDrive(full[0]);
    if (drive == nullptr) return {};
    return LookUpHost(*drive, full).host;
}

bool IsSameFile(std::string_view a, std::string_view b) {
    std::error_code ec;
    const fs::path ha = HostPath(a), hb = HostPath(b);
    // With an error code, equivalent gives false instead of throwing when a file is missing. The
    // names are then compared as the caller wrote them, not in their normalised form.
    if (!ha.empty() && !hb.empty() && fs::equivalent(ha, hb, ec)) return true;
    return EqualNoCase(a, b);
}

std::string WindowsLeafName(const fs::path& hostFolder, const std::string& hostLeaf) {
    // The size must exceed 6, the length of "lib.so", so that a name remains: "libab.so" has 8
    // characters and keeps the 2 after "lib", giving "ab.dll".
    const bool library =
        hostLeaf.size() > 6 && hostLeaf.rfind("lib", 0) == 0 && hostLeaf.compare(hostLeaf.size() - 3, 3, ".so") == 0;
    const bool program = hostLeaf.find('.') == std::string::npos;
    // The name is tested first, so the program folder's identity is asked for only when the name
    // could read differently.
    if ((library || program) && IsProgramHostFolder(hostFolder)) {
        if (library) return Utf8ToCp1252(hostLeaf.substr(3, hostLeaf.size() - 6)) + ".dll";
        std::error_code ec;
        fs::path file = hostFolder / hostLeaf;
        // Folders usually carry the execute bit too, so the regular-file test is what keeps a
        // subfolder from being shown as an ".exe".
        if (fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0) return Utf8ToCp1252(hostLeaf) + ".exe";
    }
    return Utf8ToCp1252(hostLeaf);
}

std::string WindowsPath(const fs::path& host) {
    if (host.empty()) return {};
    std::error_code ec;
    // This works on the text alone: "." and ".." are resolved, but links are not followed.
    fs::path abs = fs::absolute(host, ec).lexically_normal();
    const Drive* drive = DriveOfHostPath(abs);
    if (drive == nullptr) return {};
    fs::path rel = abs.lexically_relative(drive->folder);
    std::vector<std::string> stack;
    // Follows the host path downwards, so that WindowsLeafName is told the folder holding each
    // component. It must be extended with the host name, not with the Windows name put on the
    // stack.
    fs::path folder = drive->folder;
    for (const auto& part : rel) {
        std::string leaf = part.string();
        // The drive's own folder is "." relative to itself; skipping it leaves the stack empty and
        // gives the drive's root.
        if (leaf.empty() || leaf == ".") continue;
        stack.push_back(WindowsLeafName(folder, leaf));
        folder /= part;
    }
    return Join(drive->letter, stack);
}

bool IsProgramHostFolder(const fs::path& hostFolder) { return IsProgramHostFolder(hostFolder.native(), std::nullopt); }

// The program folder by its identity on the host (it or a link to it); a folder that is not
// there (or a program folder that is not) by its path.
bool IsProgramHostFolder(const std::string& hostFolder, std::optional<FileStamp> known) {
    const std::optional<FileStamp> identity = ProgramFolderIdentity();
    const std::optional<FileStamp> folder = known ? known : StampOf(hostFolder);
    // Comparing identities lets a link to the program folder count as the folder itself; the text
    // comparison below is reached only when one of the stamps is absent.
    if (identity && folder) return identity->SameFile(*folder);
    return fs::path(hostFolder).lexically_normal() == ProgramHostFolder();
}

fs::path ProgramHostFolder() {
    auto& s = TheProgramFolder();
    std::lock_guard lock(s.mutex);
    if (!s.folder) {
        // The variable is read only while no folder is cached, so changing it later has no effect
        // until the registered reset runs.
        const char* env = std::getenv("QM_PROGRAM_DIR");
        s.folder =
            env != nullptr && *env != '\0' ? fs::path(env).lexically_normal() : ExecutableHostFile().parent_path();
    }
    return *s.folder;
}

std::string ProgramFolder() {
    auto& s = TheProgramFolder();
    {
        std::lock_guard lock(s.mutex);
        if (!s.windowsPath.empty()) return s.windowsPath;
    }
    // Translated with the mutex free, since ProgramHostFolder locks it. An empty result is not
    // taken as cached, so a later call tries again.
    std::string path = WindowsPath(ProgramHostFolder());
    std::lock_guard lock(s.mutex);
    s.windowsPath = path;
    return path;
}

UINT GetWindowsDirectory(char* buffer, UINT size) {
    const std::string folder = "C:\\WINDOWS";
    auto& s = TheProgramFolder();
    bool made = false;
    {
        std::lock_guard lock(s.mutex);
        made = s.windowsFolderMade;
    }
    if (!made) {
        std::error_code ec;
        // create_directories returns true only when it made a folder, so a folder that was already
        // there, or that another thread made first, is not noted as a name change.
        if (fs::create_directories(HostPath(folder), ec)) NoteNameChange();
        std::lock_guard lock(s.mutex);
        s.windowsFolderMade = true;
    }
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
        // Done by hand because CopyOut would empty the buffer instead of cutting. `size` is at
        // least 1 here, so size - 1 cannot wrap. "C:\a.exe" in 5 bytes leaves "C:\a" and returns
        // 5.
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return CopyOut(path, buffer, size);
}

DWORD GetCurrentDirectory(DWORD size, char* buffer) { return CopyOut(CurrentWindowsDirectory(), buffer, size); }

BOOL SetCurrentDirectory(const char* winPath) {
    if (winPath == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // CurrentWindowsDirectory compares host folders on its next call, so no cache needs clearing
    // here.
    fs::path host = HostPath(winPath);
    if (host.empty() || ::chdir(host.c_str()) != 0) {
        // errno belongs to chdir only when there was a host path; with an empty one chdir was not
        // called.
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
        // The mask keeps the number to at most four hex digits, which fit with their terminator.
        // It is not padded: 10 gives "A".
        std::snprintf(hex, sizeof hex, "%X", n & 0xFFFF);
        return base + hex + ".TMP";
    };
    // Only the low 16 bits count: 0x12345 makes the name end in "2345.TMP" and returns 0x2345.
    if (unique != 0) {
        std::string name = nameFor(unique);
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        return unique & 0xFFFF;
    }
    UINT start = static_cast<UINT>(::getpid() ^ std::rand()) & 0xFFFF;
    for (UINT i = 0; i < 0x10000; ++i) {
        // The numbers wrap at 16 bits, and 0 is replaced by 1 because a returned 0 means failure.
        // From 0xFFFF the next numbers are 1, 1 and 2.
        UINT n = ((start + i) & 0xFFFF) == 0 ? 1 : (start + i) & 0xFFFF;
        std::string name = nameFor(n);
        if (!MayWrite(name)) return 0;
        const fs::path host = HostPath(name);
        NameChange change(host.parent_path());
        // O_EXCL makes the test for a free name and its creation one step, so two processes cannot
        // both get the same name. EEXIST moves on to the next number; other errors end the search.
        int fd = ::open(host.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0666);
        if (fd >= 0) {
            ::close(fd);
            change.Made(host);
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
    // A path without a host path ends here too, as an empty path does not exist.
    if (!fs::exists(HostPath(longPath), ec)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // Long names are their own short form here.
    return CopyOut(longPath, shortPath, size);
}

std::string UserCacheFolder() { return WindowsPath(CacheHome()); }

std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// Returns a status code and does not set the last error itself. The buffer is emptied first, so
// failures after the null check leave an empty string.
LONG SHGetFolderPath(HWND, int folder, HANDLE, DWORD, char* path) {
    if (path == nullptr) return E_INVALIDARG;
    path[0] = '\0';
    const char* home = std::getenv("HOME");
    fs::path host;
    // The mask drops flag bits such as CSIDL_FLAG_CREATE: 0x801A selects the same folder as
    // 0x001A.
    switch (folder & 0xFF) {
        case CSIDL_APPDATA:
            host = ConfigHome();
            break;
        case CSIDL_LOCAL_APPDATA:
            host = DataHome();
            break;
        case CSIDL_PERSONAL:
            host = fs::path(home != nullptr ? home : "/");
            break;
        default:
            return E_INVALIDARG;
    }
    std::error_code ec;
    // The per-user folders always exist on Windows, so they are made here when missing.
    if (fs::create_directories(host, ec)) NoteNameChange();
    // create_directories also returns false for a folder that already exists, so success is judged
    // by whether the folder is there now.
    if (!fs::is_directory(host, ec)) return E_FAIL;
    std::string win = WindowsPath(host);
    // A length equal to MAX_PATH is refused as well, because the terminator needs the last byte.
    if (win.empty() || win.size() >= MAX_PATH) return E_FAIL;
    std::memcpy(path, win.c_str(), win.size() + 1);
    return S_OK;
}

}  // namespace win
