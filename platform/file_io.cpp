#include "platform/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "platform/drive_map.h"
#include "platform/fault.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/read_cache.h"

namespace win {

namespace fs = std::filesystem;

namespace {

bool Fail(DWORD code) {
    SetLastError(code);
    return false;
}

bool ModeWrites(const char* mode) {
    return std::strpbrk(mode, "wa+") != nullptr;
}

// A stream on a drive with a capacity: writes stop where the drive is full.
struct BoundedStream {
    std::FILE* file;
    std::uint64_t budget;
};

ssize_t BoundedWrite(void* cookie, const char* data, size_t size) {
    auto* s = static_cast<BoundedStream*>(cookie);
    if (size > s->budget) {
        SetLastError(ERROR_DISK_FULL);
        errno = ENOSPC;
        return -1;
    }
    size_t n = std::fwrite(data, 1, size, s->file);
    s->budget -= n;
    return n == size ? static_cast<ssize_t>(n) : -1;
}

ssize_t BoundedRead(void* cookie, char* data, size_t size) {
    auto* s = static_cast<BoundedStream*>(cookie);
    size_t n = std::fread(data, 1, size, s->file);
    return n == 0 && std::ferror(s->file) ? -1 : static_cast<ssize_t>(n);
}

int BoundedSeek(void* cookie, off64_t* offset, int whence) {
    auto* s = static_cast<BoundedStream*>(cookie);
    if (fseeko(s->file, *offset, whence) != 0) return -1;
    *offset = ftello(s->file);
    return 0;
}

int BoundedClose(void* cookie) {
    auto* s = static_cast<BoundedStream*>(cookie);
    int rc = std::fclose(s->file);
    delete s;
    return rc;
}

std::FILE* WrapBounded(std::FILE* file, std::uint64_t budget, const char* mode) {
    cookie_io_functions_t io{BoundedRead, BoundedWrite, BoundedSeek, BoundedClose};
    auto* s = new BoundedStream{file, budget};
    std::FILE* wrapped = fopencookie(s, mode, io);
    if (wrapped == nullptr) {
        std::fclose(file);
        delete s;
    }
    return wrapped;
}

// Temporary files are ".<target name>.qmtmp-<process id>-<six letters or digits>".
constexpr std::string_view kTempMark = ".qmtmp-";
constexpr std::size_t kTempSuffix = 6;

// The id of the process that made a temporary file of ours, from its host name; 0 for
// any other name.
pid_t TempOwner(std::string_view hostLeaf) {
    const std::size_t mark = hostLeaf.rfind(kTempMark);
    if (hostLeaf.empty() || hostLeaf[0] != '.' || mark == std::string_view::npos || mark < 2) return 0;
    const std::string_view rest = hostLeaf.substr(mark + kTempMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || rest.size() - dash - 1 != kTempSuffix) return 0;
    if (!std::all_of(rest.begin() + dash + 1, rest.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return 0;
    pid_t pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    return ec == std::errc() && end == rest.data() + dash && pid > 0 ? pid : 0;
}

bool ProcessGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the temporary files that writers killed before their commit left in the folder;
// those of a live process (another writer at work) stay.
void RemoveLeftovers(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = TempOwner(it->path().filename().native());
        if (owner != 0 && owner != ::getpid() && ProcessGone(owner)) ::unlink(it->path().c_str());
    }
}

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

bool IsWorkFileName(std::string_view hostLeaf) {
    const bool lock = hostLeaf.size() > kLockFileSuffix.size() + 1 && hostLeaf[0] == '.' &&
                      hostLeaf.ends_with(kLockFileSuffix);
    return lock || TempOwner(hostLeaf) != 0;
}

bool IsLeftoverOfGoneProcess(std::string_view hostLeaf) {
    const pid_t owner = TempOwner(hostLeaf);
    return owner != 0 && owner != ::getpid() && ProcessGone(owner);
}

std::string WorkNameFor(std::string_view hostLeaf, std::string_view suffix6) {
    return "." + std::string(hostLeaf) + std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::string(suffix6);
}

bool MayWrite(std::string_view winPath) {
    std::string full = FullWindowsPath(winPath);
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    if (drive == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    if (drive->readOnly || drive->kind == DriveKind::CdRom) return Fail(ERROR_WRITE_PROTECT);
    struct stat st {};
    fs::path host = HostPath(full);
    if (::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        return Fail(ERROR_ACCESS_DENIED);
    return true;
}

bool MayGrow(std::string_view winPath, std::uint64_t bytes) {
    std::string full = FullWindowsPath(winPath);
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    if (drive == nullptr) return Fail(ERROR_PATH_NOT_FOUND);
    auto free = DriveFreeBytes(*drive);
    if (free && bytes > *free) return Fail(ERROR_DISK_FULL);
    return true;
}

std::FILE* OpenFile(std::string_view winPath, const char* mode) {
    bool writes = ModeWrites(mode);
    if (writes && !MayWrite(winPath)) {
        errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EROFS;
        return nullptr;
    }
    fs::path host = HostPath(winPath);
    if (host.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        errno = ENOENT;
        return nullptr;
    }
    std::uint64_t oldSize = mode[0] == 'w' ? SizeOf(host) : 0;
    NameChange change(host.parent_path());
    std::FILE* file = std::fopen(host.c_str(), mode);
    if (file == nullptr) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    if (writes) change.Made(host);
    const Drive* drive = FindDrive(FullWindowsPath(winPath)[0]);
    auto free = writes && drive != nullptr ? DriveFreeBytes(*drive) : std::nullopt;
    // Truncating frees the old content, which the drive then counts as free again.
    return free ? WrapBounded(file, *free + oldSize, mode) : file;
}

std::optional<std::string> ReadFileBytes(std::string_view winPath) {
    std::FILE* file = OpenFile(winPath, "rb");
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) return std::nullopt;
    return bytes;
}

bool ReplaceFileBytes(std::string_view winPath, std::string_view bytes) {
    AtomicWriter writer(winPath);
    return writer.IsOpen() && writer.Write(bytes) && writer.Commit();
}

AtomicWriter::AtomicWriter(std::string_view winPath) : target_(FullWindowsPath(winPath)) {
    if (target_.empty() || !MayWrite(target_)) {
        if (target_.empty()) SetLastError(ERROR_PATH_NOT_FOUND);
        return;
    }
    fs::path host = HostPath(target_);
    targetHost_ = host.string();
    RemoveLeftovers(host.parent_path());
    // A new file gets the usual bits (0666 less the umask, which the kernel applies); the
    // new version of an existing file stays private until Commit gives it the old bits.
    struct stat st {};
    keepMode_ = ::stat(targetHost_.c_str(), &st) == 0;
    if (keepMode_) mode_ = st.st_mode & 07777;
    NameChange change(host.parent_path());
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
    if (fault::Fire("atomic.write") ||
        std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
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
    bool ok = std::fflush(stream_) == 0 && ::fsync(::fileno(stream_)) == 0;
    if (!ok) SetLastError(ErrorFromErrno(errno));
    // Keep the old file's permission bits; a new file has the usual ones already.
    if (ok && keepMode_) ok = ::fchmod(::fileno(stream_), mode_) == 0;
    if (ok && !FitsOnDrive()) ok = Fail(ERROR_DISK_FULL);
    if (ok && fault::Fire("atomic.rename")) ok = Fail(ERROR_WRITE_FAULT);
    std::fclose(stream_);
    stream_ = nullptr;
    NameChange change(fs::path(targetHost_).parent_path());
    if (ok && ::rename(tempHost_.c_str(), targetHost_.c_str()) != 0)
        ok = Fail(ErrorFromErrno(errno));
    if (!ok) {
        Discard();
        return false;
    }
    change.Removed(tempHost_);
    change.Made(targetHost_);
    tempHost_.clear();
    return true;
}

}  // namespace win
