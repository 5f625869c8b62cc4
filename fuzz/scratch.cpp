#include "fuzz/scratch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/modules.h"
#include "platform/read_cache.h"
#include "platform/state.h"

namespace qmfuzz {

namespace {

void SetEnv(const char* name, const fs::path& value) { ::setenv(name, value.c_str(), 1); }

// The local time zone named before the target starts: without TZ the C library looks at
// /etc/localtime again on every local time conversion (libzip makes one for each member of
// each archive it opens or writes). The zone stays the one the system names.
const bool kZoneNamed = ::setenv("TZ", ":/etc/localtime", 0) == 0;

// A memory folder of this much room holds the root: a target's files are then written,
// synced and renamed at memory speed, where a disk's syncs would cost most of each input.
constexpr unsigned long long kMemoryRoom = 1ULL << 30;

constexpr const char* kRootPrefix = "qm-fuzz-";

std::string RootParent() {
    struct statvfs memory {};
    if (::statvfs("/dev/shm", &memory) == 0 &&
        static_cast<unsigned long long>(memory.f_bavail) * memory.f_frsize >= kMemoryRoom) {
        return "/dev/shm";
    }
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp ? tmp : "/tmp";
}

// Removes the roots of runs that ended without removing theirs (a crash or a finding ends
// the process at once): each is named for its process, and that process is gone.
void RemoveDeadRoots(const std::string& parent) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kRootPrefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + std::strlen(kRootPrefix), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
}

// The drive map of the root: drive C: in its TMPDIR. A capacity on C: makes an archive that
// expands beyond it a quick refusal.
void WriteDriveMap(const fs::path& root, bool bounded) {
    WriteHost(root / "config/Quillmark/drives.ini",
              "[C]\nfolder=" + (root / "tmp/drive_c").string() + (bounded ? "\nfree=67108864\n" : "\n"));
    win::ResetPlatformState();
}

fs::path MakeRoot() {
    const std::string parent = RootParent();
    RemoveDeadRoots(parent);
    std::string pattern = parent + "/" + kRootPrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("qm-fuzz: scratch root");
        std::abort();
    }
    const fs::path root = fs::canonical(pattern);
    for (const char* sub : {"home", "config/Quillmark", "data", "cache", "tmp/drive_c/WINDOWS"})
        fs::create_directories(root / sub);
    SetEnv("HOME", root / "home");
    SetEnv("XDG_CONFIG_HOME", root / "config");
    SetEnv("XDG_DATA_HOME", root / "data");
    SetEnv("XDG_CACHE_HOME", root / "cache");
    SetEnv("TMPDIR", root / "tmp");
    ::setenv("QM_CUPS", "off", 1);
    // The libraries bound by name are found in the program folder of the preset.
    ::setenv("QM_PROGRAM_DIR", QM_FUZZ_PROGRAM_DIR, 0);
    WriteDriveMap(root, true);
    return root;
}

struct RootHolder {
    fs::path root = MakeRoot();
    ~RootHolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

const fs::path& Root() {
    static RootHolder holder;
    return holder.root;
}

const fs::path& DriveC() {
    static const fs::path drive = Root() / "tmp" / "drive_c";
    return drive;
}

void DropDriveCapacity() { WriteDriveMap(Root(), false); }

void TrustStampsAtOnce() { win::SetSettleMargin(0); }

std::string ReadHost(const fs::path& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

void KeepTagLibraryLoaded() {
    (void)Root();
    win::LoadLibrary("QmTagLib.dll");
}

namespace {

// WriteHost of a host path given as text: no path object is made unless folders must be.
void WriteHostText(const std::string& path, std::string_view bytes) {
    // Most writes go to a folder that is there: its folders are made only when it is not.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    int fd = ::open(path.c_str(), kFlags, 0666);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        fd = ::open(path.c_str(), kFlags, 0666);
    }
    if (fd < 0) return;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

void WriteHost(const fs::path& path, std::string_view bytes) { WriteHostText(path.native(), bytes); }

void EmptyFolder(const fs::path& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
}

namespace {

// The entries below the host folder that are neither kept nor folders holding kept ones, and
// every link: a link goes even where a folder is kept, so that the files below are written
// into a folder of the root, never through a link out of it.
struct HostEntry {
    std::string path;
    bool folder = false;
};

void CollectOthers(const std::string& folder, const std::set<std::string>& kept, std::vector<HostEntry>& others) {
    ForEachEntry(folder, [&](const std::string& path, std::string_view, const struct stat& st) {
        if (S_ISLNK(st.st_mode) || !kept.contains(path)) others.push_back({path, S_ISDIR(st.st_mode)});
        else if (S_ISDIR(st.st_mode)) CollectOthers(path, kept, others);
    });
}

// Removes the entry, a folder with everything below it, following no link: of plain system
// calls, as the removal runs at every input. A folder's entries are listed before any goes.
void RemoveEntry(const HostEntry& entry) {
    if (!entry.folder) {
        ::unlink(entry.path.c_str());
        return;
    }
    std::vector<HostEntry> inner;
    ForEachEntry(entry.path, [&](const std::string& path, std::string_view, const struct stat& st) {
        inner.push_back({path, S_ISDIR(st.st_mode)});
    });
    for (const HostEntry& below : inner) RemoveEntry(below);
    ::rmdir(entry.path.c_str());
}

}  // namespace

void HoldOnly(const fs::path& folder, const std::vector<std::pair<fs::path, std::string_view>>& files) {
    // Host paths as texts: the set is looked up for every entry of every input.
    const std::string& root = folder.native();
    std::vector<std::string> paths;
    paths.reserve(files.size());
    std::set<std::string> kept;
    for (const auto& [name, bytes] : files) {
        std::string part = paths.emplace_back(root + "/" + name.native());
        while (part.size() > root.size() && kept.insert(part).second) part.resize(part.rfind('/'));
    }
    std::vector<HostEntry> others;
    CollectOthers(root, kept, others);
    for (const HostEntry& other : others) RemoveEntry(other);
    std::error_code ec;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& path = paths[i];
        // A file a run turned into a folder is made again.
        if (struct stat st{}; ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) fs::remove_all(path, ec);
        WriteHostText(path, files[i].second);
    }
}

void AnchorArguments(int* argc, char*** argv) {
    static std::vector<std::string> texts;
    static std::vector<char*> pointers;
    static const std::string_view pathFlags[] = {
        "-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-seed_inputs="};
    texts.assign(*argv, *argv + *argc);
    for (std::size_t i = 1; i < texts.size(); ++i) {
        std::string& arg = texts[i];
        if (arg.empty()) continue;
        if (arg[0] != '-') {
            arg = fs::absolute(arg).string();
            continue;
        }
        for (std::string_view flag : pathFlags)
            if (arg.rfind(flag, 0) == 0 && arg.size() > flag.size())
                arg = std::string(flag) + fs::absolute(arg.substr(flag.size())).string();
    }
    pointers.clear();
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    *argv = pointers.data();
}

void Finding(std::string_view what, const std::string& detail) {
    std::fprintf(stderr, "qm-fuzz: %.*s: %s\n", static_cast<int>(what.size()), what.data(), detail.c_str());
    std::abort();
}

bool Inside(const fs::path& path, const fs::path& folder) {
    // A name the host cannot resolve (a part longer than it allows) is judged as written;
    // the scratch root holds no links of its own.
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (ec) resolved = path.lexically_normal();
    fs::path base = fs::weakly_canonical(folder, ec);
    if (!base.has_filename()) base = base.parent_path();  // "folder/" names the folder
    auto [end, ignored] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    return end == base.end();
}

bool WalkedInside(const fs::directory_entry& entry, const fs::path& folder) {
    std::error_code ec;
    if (entry.is_symlink(ec)) return Inside(entry.path(), folder);
    const fs::path& path = entry.path();
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

namespace {

// True when the host path is the folder or lies below it, compared as written.
bool Below(const std::string& path, const std::string& folder) {
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The walk of FilesOutside, of plain system calls: it runs at every input. What lies in the
// folders is not looked at (their own files may change); a link is judged by where it
// leads, as a regular file or not, and never walked into.
void CollectOutside(const std::string& folder, const std::vector<std::string>& skipped, std::vector<FileMark>& files) {
    ForEachEntry(folder, [&](const std::string& path, std::string_view, const struct stat& st) {
        if (std::any_of(skipped.begin(), skipped.end(), [&](const std::string& s) { return Below(path, s); })) return;
        if (S_ISDIR(st.st_mode)) return CollectOutside(path, skipped, files);
        struct stat target = st;
        if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &target) != 0) return;
        if (!S_ISREG(target.st_mode)) return;
        const std::chrono::sys_time<std::chrono::nanoseconds> written{std::chrono::seconds(target.st_mtim.tv_sec) +
                                                                      std::chrono::nanoseconds(target.st_mtim.tv_nsec)};
        files.push_back(
            {path, static_cast<std::uintmax_t>(target.st_size), std::chrono::file_clock::from_sys(written)});
    });
}

}  // namespace

std::vector<FileMark> FilesOutside(const fs::path& root, std::initializer_list<fs::path> folders) {
    std::vector<std::string> skipped;
    for (const fs::path& folder : folders) {
        std::string text = folder.native();
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        skipped.push_back(std::move(text));
    }
    std::vector<FileMark> files;
    CollectOutside(root.native(), skipped, files);
    return files;
}

std::optional<PickedInput> SplitPick(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return std::nullopt;
    return PickedInput{data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1)};
}

void ForEachEntry(
    const std::string& folder,
    const std::function<void(const std::string& path, std::string_view name, const struct stat& st)>& visit) {
    // The entries are read into a buffer on the stack and looked at beside the open folder:
    // opendir takes a large buffer from the heap for every folder, much of the walks' cost.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    alignas(dirent64) char buffer[4096];
    for (ssize_t got; (got = ::getdents64(dir, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                visit(folder + "/" + entry->d_name, name, st);
        }
    }
    ::close(dir);
}

std::string UpToNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

}  // namespace qmfuzz
