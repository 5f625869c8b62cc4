#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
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

std::uint64_t SizeOf(const fs::path& host) {
    std::error_code ec;
    auto size = fs::file_size(host, ec);
    return ec ? 0 : size;
}

}  // namespace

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
    std::FILE* file = std::fopen(host.c_str(), mode);
    if (file == nullptr) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    if (writes) NoteNameChange();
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
    std::string temp = (host.parent_path() / ("." + host.filename().string() + ".qmtmp-XXXXXX"));
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        // A missing folder is a missing path, as Windows reports it.
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return;
    }
    tempHost_ = temp;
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
    if (!tempHost_.empty()) ::unlink(tempHost_.c_str());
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
    // Keep the old file's permission bits; a new file gets the usual ones.
    struct stat st {};
    mode_t mode = ::stat(targetHost_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0666;
    if (ok) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ok = ::fchmod(::fileno(stream_), st.st_mode != 0 ? mode : (0666 & ~mask)) == 0;
    }
    if (ok && !FitsOnDrive()) ok = Fail(ERROR_DISK_FULL);
    if (ok && fault::Fire("atomic.rename")) ok = Fail(ERROR_WRITE_FAULT);
    std::fclose(stream_);
    stream_ = nullptr;
    if (ok && ::rename(tempHost_.c_str(), targetHost_.c_str()) != 0)
        ok = Fail(ErrorFromErrno(errno));
    if (!ok) {
        Discard();
        return false;
    }
    tempHost_.clear();
    NoteNameChange();
    return true;
}

}  // namespace win
