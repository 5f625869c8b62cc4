#include "platform/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>

#include "platform/drive_map.h"
#include "platform/fault.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/read_cache.h"
#include "platform/state.h"
#include "platform/sync_batch.h"

namespace win {

namespace fs = std::filesystem;

namespace {

bool FalseWithError(DWORD code) {
    SetLastError(code);
    return false;
}

bool ModeWrites(const char* mode) { return std::strpbrk(mode, "wa+") != nullptr; }

// The open flags of a C library mode: its letter, with or without "+" ("b" has no meaning
// here); nothing for a mode the C library refuses.
std::optional<int> OpenFlagsOf(const char* mode) {
    struct ModeFlags {
        char letter;
        int alone;
        int plus;
    };
    static constexpr ModeFlags kModes[] = {{'r', O_RDONLY, O_RDWR},
                                           {'w', O_WRONLY | O_CREAT | O_TRUNC, O_RDWR | O_CREAT | O_TRUNC},
                                           {'a', O_WRONLY | O_CREAT | O_APPEND, O_RDWR | O_CREAT | O_APPEND}};
    for (const ModeFlags& m : kModes)
        if (mode[0] == m.letter) return (std::strchr(mode, '+') != nullptr ? m.plus : m.alone) | O_CLOEXEC;
    return std::nullopt;
}

// The stream OpenFile gives: a buffer of its own over the file's descriptor, since a plain
// stream would stat the file to size its buffer; on a drive with a capacity, writes stop
// where the drive is full. The drive's free room is measured at the first write, so a
// stream opened for writing that only reads (an "a+" list) costs no walk of the drive.
struct HostStream {
    int fd;
    std::optional<Drive> bounded;  // the drive with a capacity the file lies on
    std::uint64_t freed = 0;       // the old content a truncating open gave back
    std::optional<std::uint64_t> budget;
};

// The bytes the stream may still write, nothing when its drive has no capacity.
std::optional<std::uint64_t>& Budget(HostStream& s) {
    if (s.bounded && !s.budget) s.budget = DriveFreeBytes(*s.bounded).value_or(0) + s.freed;
    return s.budget;
}

ssize_t StreamWrite(void* cookie, const char* data, size_t size) {
    auto* s = static_cast<HostStream*>(cookie);
    if (Budget(*s) && size > *s->budget) {
        SetLastError(ERROR_DISK_FULL);
        errno = ENOSPC;
        return -1;
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(s->fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += static_cast<std::size_t>(n);
    }
    if (s->budget) *s->budget -= done;
    return static_cast<ssize_t>(done);
}

ssize_t StreamRead(void* cookie, char* data, size_t size) {
    auto* s = static_cast<HostStream*>(cookie);
    ssize_t n;
    while ((n = ::read(s->fd, data, size)) < 0 && errno == EINTR) {
    }
    return n;
}

int StreamSeek(void* cookie, off64_t* offset, int whence) {
    auto* s = static_cast<HostStream*>(cookie);
    const off64_t at = ::lseek64(s->fd, *offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
}

int StreamClose(void* cookie) {
    auto* s = static_cast<HostStream*>(cookie);
    const int rc = ::close(s->fd);
    delete s;
    return rc;
}

std::FILE* StreamOn(int fd, std::optional<Drive> bounded, std::uint64_t freed, const char* mode) {
    auto* s = new HostStream{fd, std::move(bounded), freed, std::nullopt};
    std::FILE* stream = fopencookie(s, mode, cookie_io_functions_t{StreamRead, StreamWrite, StreamSeek, StreamClose});
    if (stream == nullptr) {
        ::close(fd);
        delete s;
    }
    return stream;
}

// Temporary files are ".<target name>.qmtmp-<process id>-<six letters or digits>".
constexpr std::string_view kTempMark = ".qmtmp-";
constexpr std::size_t kTempSuffix = 6;

}  // namespace

pid_t WorkFileOwner(std::string_view hostLeaf) {
    const std::size_t mark = hostLeaf.rfind(kTempMark);
    if (hostLeaf.empty() || hostLeaf[0] != '.' || mark == std::string_view::npos || mark < 2) return 0;
    const std::string_view rest = hostLeaf.substr(mark + kTempMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || rest.size() - dash - 1 != kTempSuffix) return 0;
    if (!std::all_of(rest.begin() + dash + 1, rest.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return 0;
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    return ec == std::errc() && end == rest.data() + dash && pid > 0 ? pid : 0;
}

namespace {

bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Whether the host file lies in the temporary folder (the one GetTempPath names). What is
// written there is thrown away after use, so a new version is not synced to the disk: a
// backup copies a whole project there before zipping it.
bool InTemporaryFolder(const std::string& host) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return host.size() > folder.size() && host.compare(0, folder.size(), folder) == 0 && host[folder.size()] == '/';
}

// A committed version is synced now, unless it is thrown away after use or a batch syncs
// it later. A batch's file is left to the batch's sync whole: starting its write-back file by
// file cost the writer more time than the one sync then saved.
bool SyncNowOrLater(int fd, const std::string& host) {
    if (InTemporaryFolder(host)) return true;
    return TakenIntoSyncBatch(host) || ::fsync(fd) == 0;
}

}  // namespace

// Removes the temporary files that writers killed before their commit left in the folder;
// those of a live process (another writer at work) stay. True when one was removed.
bool RemoveLeftovers(const fs::path& folder, std::optional<FileStamp> known) {
    bool removed = false;
    for (const std::string& name : ForeignWorkFiles(folder, ::getpid(), known)) {
        const fs::path file = folder / name;
        NameChange change(folder);
        if (!ProcessGone(WorkFileOwner(name)) || ::unlink(file.c_str()) != 0) continue;
        change.Removed(file);
        removed = true;
    }
    return removed;
}

namespace {

// Creates a new temporary file beside the target with the given mode (the umask applies,
// as to any new file); the descriptor, or -1 with errno set.
int CreateTemp(const fs::path& targetHost, mode_t mode, std::string& tempHost) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    const std::string stem = (targetHost.parent_path() / ("." + targetHost.filename().string())).string() +
                             std::string(kTempMark) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem;
        for (std::size_t i = 0; i < kTempSuffix; ++i) name += kLetters[pick(random)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            tempHost = name;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

std::uint64_t SizeOf(const fs::path& host) {
    std::error_code ec;
    auto size = fs::file_size(host, ec);
    return ec ? 0 : size;
}

}  // namespace

bool IsReadOnlyFile(const struct stat& st) { return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0; }

bool DriveTakesWrites(const Drive& drive) {
    if (drive.readOnly || drive.kind == DriveKind::CdRom) return FalseWithError(ERROR_WRITE_PROTECT);
    return true;
}

bool IsWorkFileName(std::string_view hostLeaf) {
    const bool lock =
        hostLeaf.size() > kLockFileSuffix.size() + 1 && hostLeaf[0] == '.' && hostLeaf.ends_with(kLockFileSuffix);
    return lock || WorkFileOwner(hostLeaf) != 0;
}

bool MayWrite(const Drive& drive, const HostLookup& found) {
    if (!DriveTakesWrites(drive)) return false;
    struct stat st {};
    if (found.leaf != Presence::Missing && ::stat(found.host.c_str(), &st) == 0 && IsReadOnlyFile(st))
        return FalseWithError(ERROR_ACCESS_DENIED);
    return true;
}

bool IsLeftoverOfGoneProcess(std::string_view hostLeaf) {
    const pid_t owner = WorkFileOwner(hostLeaf);
    return owner != 0 && owner != ::getpid() && ProcessGone(owner);
}

std::string WorkNameFor(std::string_view hostLeaf, std::string_view suffix6) {
    return "." + std::string(hostLeaf) + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
           std::string(suffix6);
}

bool MayWrite(std::string_view winPath) {
    std::string full = FullWindowsPath(winPath);
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    if (drive == nullptr) return FalseWithError(ERROR_PATH_NOT_FOUND);
    return DriveTakesWrites(*drive) && MayWrite(*drive, LookUpHost(*drive, full));
}

bool MayGrow(std::string_view winPath, std::uint64_t bytes) {
    std::string full = FullWindowsPath(winPath);
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    if (drive == nullptr) return FalseWithError(ERROR_PATH_NOT_FOUND);
    auto free = DriveFreeBytes(*drive);
    if (free && bytes > *free) return FalseWithError(ERROR_DISK_FULL);
    return true;
}

std::FILE* OpenFile(std::string_view winPath, const char* mode) {
    const std::string full = FullWindowsPath(winPath);
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    if (drive == nullptr) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        errno = ENOENT;
        return nullptr;
    }
    const bool writes = ModeWrites(mode);
    if (writes && !DriveTakesWrites(*drive)) {
        errno = EROFS;
        return nullptr;
    }
    const HostLookup found = LookUpHost(*drive, full);
    if (writes && !MayWrite(*drive, found)) {
        errno = EACCES;
        return nullptr;
    }
    const fs::path& host = found.host;
    const bool bounded = writes && drive->capacity;
    std::uint64_t oldSize = bounded && mode[0] == 'w' && found.leaf != Presence::Missing ? SizeOf(host) : 0;
    // Only a new name changes the folder; opening an existing file leaves its listing be.
    std::optional<NameChange> change;
    if (writes && found.leaf != Presence::Present) change.emplace(host.parent_path(), found.folderStamp);
    const std::optional<int> flags = OpenFlagsOf(mode);
    const int fd = flags ? ::open(host.c_str(), *flags, 0666) : -1;
    if (fd < 0) {
        if (!flags) errno = EINVAL;
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    if (change) change->Made(host);
    // As the C library does, a stream that only appends starts at the end, for ftell.
    if (mode[0] == 'a' && std::strchr(mode, '+') == nullptr) ::lseek64(fd, 0, SEEK_END);
    // Truncating frees the old content, which the drive then counts as free again.
    return StreamOn(fd, bounded ? std::optional(*drive) : std::nullopt, oldSize, mode);
}

std::optional<std::string> ReadFileBytes(std::string_view winPath, std::size_t limit) {
    const std::string full = FullWindowsPath(winPath);
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    if (drive == nullptr) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    return ReadHostFileBytes(LookUpHost(*drive, full).host, limit);
}

// Read straight from the descriptor: a stream would stat the file for its buffer.
std::optional<std::string> ReadHostFileBytes(const fs::path& host, std::size_t limit) {
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return std::nullopt;
    }
    std::string bytes;
    char chunk[65536];
    ssize_t n = 0;
    while (bytes.size() < limit && (n = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()))) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    const int error = n < 0 ? errno : 0;
    ::close(fd);
    if (error != 0) {
        SetLastError(ErrorFromErrno(error));
        return std::nullopt;
    }
    return bytes;
}

namespace {

// The host folders the ScratchFolders alive hold.
struct ScratchFolders {
    std::mutex mutex;
    std::vector<std::string> hosts;
};

ScratchFolders& TheScratchFolders() {
    static ScratchFolders folders;
    return folders;
}

const bool kScratchRegistered = [] {
    RegisterStateReset([] {
        ScratchFolders& folders = TheScratchFolders();
        const std::lock_guard lock(folders.mutex);
        folders.hosts.clear();
    });
    return true;
}();

}  // namespace

ScratchFolder::ScratchFolder(std::string_view winFolder) : host_(HostPath(winFolder).string()) {
    while (host_.size() > 1 && host_.back() == '/') host_.pop_back();
    if (host_.size() <= 1) {
        host_.clear();  // no folder, or the host root: nothing is scratch
        return;
    }
    ScratchFolders& folders = TheScratchFolders();
    const std::lock_guard lock(folders.mutex);
    folders.hosts.push_back(host_);
}

ScratchFolder::~ScratchFolder() {
    if (host_.empty()) return;
    ScratchFolders& folders = TheScratchFolders();
    const std::lock_guard lock(folders.mutex);
    const auto it = std::find(folders.hosts.begin(), folders.hosts.end(), host_);
    if (it != folders.hosts.end()) folders.hosts.erase(it);
}

bool InScratchFolder(const fs::path& host) {
    const std::string& path = host.native();
    ScratchFolders& folders = TheScratchFolders();
    const std::lock_guard lock(folders.mutex);
    return std::any_of(folders.hosts.begin(), folders.hosts.end(), [&](const std::string& folder) {
        return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
    });
}

bool ReplaceFileBytes(std::string_view winPath, std::string_view bytes) {
    AtomicWriter writer(winPath);
    return writer.IsOpen() && writer.Write(bytes) && writer.Commit();
}

AtomicWriter::AtomicWriter(std::string_view winPath) : target_(FullWindowsPath(winPath)) {
    const Drive* drive = target_.empty() ? nullptr : FindDrive(target_[0]);
    if (drive == nullptr || !DriveTakesWrites(*drive)) {
        if (drive == nullptr) SetLastError(ERROR_PATH_NOT_FOUND);
        return;
    }
    const HostLookup found = LookUpHost(*drive, target_);
    const fs::path& host = found.host;
    targetHost_ = host.string();
    // A new file gets the usual bits (0666 less the umask, which the kernel applies); the
    // new version of an existing file stays private until Commit gives it the old bits.
    struct stat st {};
    keepMode_ = found.leaf != Presence::Missing && ::stat(targetHost_.c_str(), &st) == 0;
    if (keepMode_ && IsReadOnlyFile(st)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return;
    }
    if (keepMode_) mode_ = st.st_mode & 07777;
    const bool removed = RemoveLeftovers(host.parent_path(), found.folderStamp);
    NameChange change(host.parent_path(), removed ? std::nullopt : found.folderStamp);
    const int fd = CreateTemp(host, keepMode_ ? 0600 : 0666, tempHost_);
    if (fd < 0) {
        // A missing folder is a missing path, as Windows reports it.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return;
    }
    change.Made(tempHost_);
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        ::close(fd);
        Discard();
    }
}

AtomicWriter::~AtomicWriter() { Discard(); }

// On a drive with a capacity, the new version must fit once the old one is gone.
bool AtomicWriter::FitsOnDrive() const {
    const Drive* drive = FindDrive(target_[0]);
    if (drive == nullptr || !drive->capacity) return true;
    std::uint64_t used = DriveUsedBytes(*drive) - SizeOf(targetHost_);
    return used <= *drive->capacity;
}

void AtomicWriter::Discard() {
    if (stream_ != nullptr) std::fclose(stream_);
    stream_ = nullptr;
    if (!tempHost_.empty()) {
        NameChange change(fs::path(tempHost_).parent_path());
        if (::unlink(tempHost_.c_str()) == 0) change.Removed(tempHost_);
    }
    tempHost_.clear();
}

bool AtomicWriter::Write(std::string_view bytes) {
    if (stream_ == nullptr || failed_) return false;
    if (fault::Fire("atomic.write") || std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        failed_ = true;
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    return true;
}

bool AtomicWriter::Commit() {
    if (stream_ == nullptr || failed_) {
        Discard();
        return false;
    }
    bool ok = std::fflush(stream_) == 0 && SyncNowOrLater(::fileno(stream_), targetHost_);
    if (!ok) SetLastError(ErrorFromErrno(errno));
    // Keep the old file's permission bits; a new file has the usual ones already.
    if (ok && keepMode_) ok = ::fchmod(::fileno(stream_), mode_) == 0;
    if (ok && !FitsOnDrive()) ok = FalseWithError(ERROR_DISK_FULL);
    if (ok && fault::Fire("atomic.rename")) ok = FalseWithError(ERROR_WRITE_FAULT);
    std::fclose(stream_);
    stream_ = nullptr;
    NameChange change(fs::path(targetHost_).parent_path());
    if (ok && ::rename(tempHost_.c_str(), targetHost_.c_str()) != 0) ok = FalseWithError(ErrorFromErrno(errno));
    if (!ok) {
        Discard();
        return false;
    }
    change.Renamed(tempHost_, targetHost_);
    tempHost_.clear();
    return true;
}

}  // namespace win
