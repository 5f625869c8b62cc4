#include "platform/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/fault.h"
#include "platform/file_io.h"
#include "platform/file_links.h"
#include "platform/handles.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/read_cache.h"
#include "platform/sync_batch.h"

namespace win {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kStatxMask = STATX_BASIC_STATS | STATX_BTIME;

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

BOOL FailErrno() { return Fail(ErrorFromErrno(errno)); }

// A path argument resolved: its full Windows form, its host path, its drive and what the
// lookup found (its host path moved into `host`).
struct Target {
    std::string win;
    fs::path host;
    const Drive* drive;
    HostLookup found;
};

std::optional<Target> Resolve(const char* path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    std::string full = FullWindowsPath(path);
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    if (drive == nullptr) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    HostLookup found = LookUpHost(*drive, full);
    fs::path host = std::move(found.host);
    return Target{std::move(full), std::move(host), drive, std::move(found)};
}

// What is at a host path, a link followed where it leads anywhere; nothing when no entry
// has the name.
std::optional<struct stat> Look(const fs::path& host) {
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0) return std::nullopt;
    struct stat followed {};
    if (S_ISLNK(st.st_mode) && ::stat(host.c_str(), &followed) == 0) return followed;
    return st;
}

bool IsFolderStat(const std::optional<struct stat>& st) { return st && S_ISDIR(st->st_mode); }

std::string_view LeafOf(std::string_view winPath) {
    auto slash = winPath.find_last_of('\\');
    return slash == std::string_view::npos ? winPath : winPath.substr(slash + 1);
}

bool IsFolder(const fs::path& host) {
    std::error_code ec;
    return fs::is_directory(host, ec);
}

// Windows tells a missing file from a missing folder on its way.
DWORD MissingError(const fs::path& host) {
    return IsFolder(host.parent_path()) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

bool DriveIsReadOnly(const Drive& drive) { return drive.readOnly || drive.kind == DriveKind::CdRom; }

DWORD AttributesOf(mode_t mode, const Drive& drive, std::string_view name) {
    bool folder = S_ISDIR(mode);
    DWORD attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // A folder's write bits do not make it read-only, as on Windows.
    if (DriveIsReadOnly(drive) || (!folder && (mode & 0222) == 0)) attributes |= FILE_ATTRIBUTE_READONLY;
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

// The entry itself first: a link is one, as a Windows symbolic link is a reparse point;
// its data are those of what it points to.
bool StatHost(const fs::path& host, struct statx& sx, bool& link) {
    if (::statx(AT_FDCWD, host.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, kStatxMask, &sx) != 0)
        return false;
    link = S_ISLNK(sx.stx_mode);
    return !link || ::statx(AT_FDCWD, host.c_str(), AT_STATX_SYNC_AS_STAT, kStatxMask, &sx) == 0;
}

// The kernel's own file systems (processes, devices, control groups) hold no user files:
// their mount points show as hidden system folders, as Windows shows its own.
bool IsPseudoFileSystem(const fs::path& host, const struct statx& sx) {
    if (!S_ISDIR(sx.stx_mode) || (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0 ||
        (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) == 0)
        return false;
    struct statfs fs {};
    if (::statfs(host.c_str(), &fs) != 0) return false;
    constexpr decltype(fs.f_type) kPseudo[] = {
        0x9fa0 /* proc */,   0x62656572 /* sysfs */,   0x27e0eb /* cgroup */,    0x63677270 /* cgroup2 */,
        0x1cd1 /* devpts */, 0x64626720 /* debugfs */, 0x74726163 /* tracefs */, 0x73636673 /* securityfs */};
    for (const auto type : kPseudo)
        if (fs.f_type == type) return true;
    // The device folder, whether devtmpfs or a plain tmpfs as in containers.
    return host == "/dev";
}

FILETIME Stamp(const statx_timestamp& t) { return FileTimeFromUnix(t.tv_sec, t.tv_nsec); }

// The birth time where the host file system records one, else the last write.
FILETIME CreationOf(const struct statx& sx) {
    return (sx.stx_mask & STATX_BTIME) != 0 ? Stamp(sx.stx_btime) : Stamp(sx.stx_mtime);
}

bool StatFd(int fd, struct statx& sx) {
    return ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, kStatxMask, &sx) == 0;
}

// An open host file descriptor, closed with its owner.
struct HostFd {
    explicit HostFd(int f) : fd(f) {}
    ~HostFd() {
        if (fd >= 0) ::close(fd);
    }
    HostFd(const HostFd&) = delete;
    HostFd& operator=(const HostFd&) = delete;
    int fd;
};

// The object behind a file handle; `shareLock` holds the handle's share-mode locks.
struct FileObject : HandleObject {
    FileObject(int fd, std::string path, DWORD accessMask, char letter, int lockFd)
        : host(fd), winPath(std::move(path)), access(accessMask), driveLetter(letter), shareLock(lockFd) {}
    HostFd host;
    std::string winPath;
    DWORD access;
    char driveLetter;
    HostFd shareLock;
};

// Share modes among our own processes: each handle holds open-file-description read
// locks on marker bytes far past any data, one per access it has and per access it
// denies; an open that another handle's marks forbid is a sharing violation. Other
// programs take no such locks and are not seen.
constexpr off_t kShareBase = 0x7FFF000000000000LL;
enum ShareMark : off_t { kHoldsRead, kHoldsWrite, kDeniesRead, kDeniesWrite };

// Whether another open file description holds the mark.
bool MarkHeld(int fd, ShareMark mark) {
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kShareBase + mark;
    probe.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool TakeMark(int fd, ShareMark mark) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kShareBase + mark;
    lock.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The marks a handle of that access and share mode holds, the ones it must not meet.
struct ShareRule {
    DWORD accessBit;
    DWORD shareBit;
    ShareMark holds;
    ShareMark denies;
};
constexpr ShareRule kShareRules[] = {
    {GENERIC_READ, FILE_SHARE_READ, kHoldsRead, kDeniesRead},
    {GENERIC_WRITE, FILE_SHARE_WRITE, kHoldsWrite, kDeniesWrite},
};

bool ShareAllows(int fd, DWORD access, DWORD share) {
    for (const ShareRule& r : kShareRules) {
        if ((access & r.accessBit) != 0 && MarkHeld(fd, r.denies)) return false;
        if ((share & r.shareBit) == 0 && MarkHeld(fd, r.holds)) return false;
    }
    return true;
}

void TakeShareMarks(int fd, DWORD access, DWORD share) {
    for (const ShareRule& r : kShareRules) {
        if ((access & r.accessBit) != 0) TakeMark(fd, r.holds);
        if ((share & r.shareBit) == 0) TakeMark(fd, r.denies);
    }
}

std::shared_ptr<FileObject> FileOf(HANDLE handle) {
    auto file = FindHandleAs<FileObject>(HandleKind::File, handle);
    if (file == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

std::shared_ptr<FileObject> WritableFileOf(HANDLE handle) {
    auto file = FileOf(handle);
    if (file != nullptr && (file->access & GENERIC_WRITE) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

// Whether the file's drive can take the bytes that growing the file to `end` adds.
// Only a drive with a capacity is asked, so plain writes stay cheap.
bool FileMayGrowTo(const FileObject& file, std::uint64_t end) {
    const Drive* drive = FindDrive(file.driveLetter);
    if (drive == nullptr || !drive->capacity) return true;
    struct stat st {};
    if (::fstat(file.host.fd, &st) != 0) return FailErrno();
    auto size = static_cast<std::uint64_t>(st.st_size);
    return end <= size || MayGrow(file.winPath, end - size);
}

std::uint64_t FilePointer(const FileObject& file) {
    off_t pos = ::lseek(file.host.fd, 0, SEEK_CUR);
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

template <class Io, class Buffer>
ssize_t Transfer(Io io, int fd, Buffer* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = io(fd, buffer + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

// What CreateFile does with a file that exists and with one that does not.
enum class Act { Open, Truncate, Create, FailExists, FailMissing };

struct DispositionRule {
    DWORD disposition;
    Act ifExists;
    Act ifMissing;
    bool reportsExisting;  // ERROR_ALREADY_EXISTS after opening an existing file
};

constexpr DispositionRule kDispositions[] = {
    {CREATE_NEW, Act::FailExists, Act::Create, false},           {CREATE_ALWAYS, Act::Truncate, Act::Create, true},
    {OPEN_EXISTING, Act::Open, Act::FailMissing, false},         {OPEN_ALWAYS, Act::Open, Act::Create, true},
    {TRUNCATE_EXISTING, Act::Truncate, Act::FailMissing, false},
};

const DispositionRule* RuleOf(DWORD disposition) {
    for (const auto& rule : kDispositions)
        if (rule.disposition == disposition) return &rule;
    return nullptr;
}

int OpenFlags(DWORD access, Act act) {
    bool reads = (access & GENERIC_READ) != 0, writes = (access & GENERIC_WRITE) != 0;
    int flags = O_CLOEXEC | (writes ? (reads ? O_RDWR : O_WRONLY) : O_RDONLY);
    if (act == Act::Truncate) flags |= O_TRUNC;
    if (act == Act::Create) flags |= O_CREAT | O_EXCL;
    return flags;
}

// Why CreateFile may not take that act on the path (`existing` what is there), or
// ERROR_SUCCESS.
DWORD OpenRefusal(const Target& t, const std::optional<struct stat>& existing, Act act) {
    if (IsFolderStat(existing)) return ERROR_ACCESS_DENIED;
    if (act == Act::FailExists) return ERROR_FILE_EXISTS;
    if (act == Act::FailMissing) return MissingError(t.host);
    if (act == Act::Create && !t.found.folderExists) return ERROR_PATH_NOT_FOUND;
    return ERROR_SUCCESS;
}

// The act for this path, or nothing with the last error set.
std::optional<Act> PlanOpen(const Target& t, DWORD access, const DispositionRule& rule,
                            const std::optional<struct stat>& existing) {
    Act act = existing ? rule.ifExists : rule.ifMissing;
    if (DWORD refusal = OpenRefusal(t, existing, act); refusal != ERROR_SUCCESS) {
        SetLastError(refusal);
        return std::nullopt;
    }
    bool writes = (access & GENERIC_WRITE) != 0 || act != Act::Open;
    if (writes && !DriveTakesWrites(*t.drive)) return std::nullopt;
    if (writes && existing && IsReadOnlyFile(*existing)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    return act;
}

// Gives a fresh copy the source's permission bits (read-only when the source reads as
// read-only) and its last-write time, as Windows copies attributes and that time.
BOOL KeepAttributesAndTime(const struct statx& source, DWORD sourceAttributes, const fs::path& copy) {
    mode_t mode = source.stx_mode & 07777;
    if ((sourceAttributes & FILE_ATTRIBUTE_READONLY) != 0) mode &= ~0222;
    timespec times[2] = {{0, UTIME_OMIT}, TimespecFromFileTime(Stamp(source.stx_mtime))};
    if (::chmod(copy.c_str(), mode) != 0 || ::utimensat(AT_FDCWD, copy.c_str(), times, 0) != 0) return FailErrno();
    return TRUE;
}

// The bytes of `in` over `to` through AtomicWriter, so a failure leaves the old target whole.
BOOL CopyThroughWriter(int in, const Target& to) {
    AtomicWriter writer(to.win);
    if (!writer.IsOpen()) return FALSE;
    char chunk[65536];
    ssize_t n;
    while ((n = Transfer(::read, in, chunk, sizeof chunk)) > 0)
        if (!writer.Write(std::string_view(chunk, static_cast<std::size_t>(n)))) return FALSE;
    if (n < 0) return FailErrno();
    return writer.Commit() ? TRUE : FALSE;
}

// The bytes of `in` written over `to` in place, the kernel copying them where it can: for
// a scratch copy, which keeps no old version. `old` is what the target is now, if anything.
// A SyncBatch alive over the target makes the copy durable at its Sync.
BOOL CopyInPlace(int in, const Target& to, const std::optional<struct stat>& old) {
    const bool existed = old.has_value();
    if (existed && IsReadOnlyFile(*old)) return Fail(ERROR_ACCESS_DENIED);
    std::optional<NameChange> change;
    if (!existed) change.emplace(to.host.parent_path(), to.found.folderStamp);
    HostFd out(::open(to.host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.fd < 0) return FailErrno();
    if (change) change->Made(to.host);
    (void)TakenIntoSyncBatch(to.host.string());
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out.fd, nullptr, std::size_t{1} << 30, 0);
        if (n > 0) continue;
        if (n == 0) return TRUE;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return FailErrno();
        break;  // the kernel cannot copy between these: the bytes go through here
    }
    char chunk[65536];
    ssize_t n;
    while ((n = Transfer(::read, in, chunk, sizeof chunk)) > 0)
        if (Transfer(::write, out.fd, chunk, static_cast<std::size_t>(n)) != n) return FailErrno();
    return n < 0 ? FailErrno() : TRUE;
}

// Copies the bytes of `from` over `to`, then its attributes and time; `old` is what the
// caller found at the target.
BOOL CopyContent(const Target& from, const Target& to, const std::optional<struct stat>& old) {
    HostFd in(::open(from.host.c_str(), O_RDONLY | O_CLOEXEC));
    struct statx sx {};
    if (in.fd < 0 || !StatFd(in.fd, sx)) return FailErrno();
    const std::uint64_t oldSize = old && S_ISREG(old->st_mode) ? static_cast<std::uint64_t>(old->st_size) : 0;
    if (sx.stx_size > oldSize && !MayGrow(to.win, sx.stx_size - oldSize)) return FALSE;
    if (!(InScratchFolder(to.host) ? CopyInPlace(in.fd, to, old) : CopyThroughWriter(in.fd, to))) return FALSE;
    return KeepAttributesAndTime(sx, AttributesOf(sx.stx_mode, *from.drive, LeafOf(from.win)), to.host);
}

// A move between drives: a copy over what is at the target (`old`), then the source removed.
BOOL MoveAcross(const Target& from, const Target& to, const std::optional<struct stat>& old) {
    if (!CopyContent(from, to, old)) return FALSE;
    NameChange change(from.host.parent_path());
    if (::unlink(from.host.c_str()) != 0) return FailErrno();
    change.Removed(from.host);
    return TRUE;
}

// The host name a moved entry gets: a change of case only renames the entry in place.
fs::path MoveDestination(const Target& from, const Target& to) {
    if (to.host != from.host) return to.host;
    return from.host.parent_path() / Cp1252ToUtf8(LeafOf(to.win));
}

// Why a move may not be made (`replaced` what the target has there), or ERROR_SUCCESS.
DWORD MoveRefusal(const Target& from, const Target& to, DWORD flags, bool folder,
                  const std::optional<struct stat>& replaced) {
    if (replaced && (flags & MOVEFILE_REPLACE_EXISTING) == 0) return ERROR_ALREADY_EXISTS;
    if (replaced && (folder || IsFolderStat(replaced))) return ERROR_ACCESS_DENIED;
    if (!to.found.folderExists) return ERROR_PATH_NOT_FOUND;
    bool acrossDrives = from.drive->letter != to.drive->letter;
    if (acrossDrives && (folder || (flags & MOVEFILE_COPY_ALLOWED) == 0)) return ERROR_NOT_SAME_DEVICE;
    return ERROR_SUCCESS;
}

bool CloseFileHandle(HANDLE handle) { return RemoveHandle(HandleKind::File, handle); }

bool CloseFindHandle(HANDLE handle) { return RemoveHandle(HandleKind::FindSearch, handle); }

bool CloseProcess(HANDLE handle) { return CloseProcessHandle(handle) != FALSE; }

// Each kind of object CloseHandle closes, tried in turn; a closer answers false for a
// handle that is not of its kind. A new kind of kernel object adds its closer here.
constexpr bool (*kClosers[])(HANDLE) = {CloseFileHandle, CloseProcess, CloseFindHandle};

}  // namespace

bool HostFileData(const fs::path& host, const Drive& drive, std::string_view windowsName,
                  WIN32_FILE_ATTRIBUTE_DATA& data) {
    struct statx sx {};
    bool link = false;
    if (!StatHost(host, sx, link)) {
        bool missing = errno == ENOENT || errno == ENOTDIR;
        SetLastError(missing ? MissingError(host) : ErrorFromErrno(errno));
        return false;
    }
    std::uint64_t size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
    data.dwFileAttributes = AttributesOf(sx.stx_mode, drive, windowsName);
    if (link) data.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    if (IsPseudoFileSystem(host, sx)) data.dwFileAttributes |= FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    data.ftCreationTime = CreationOf(sx);
    data.ftLastAccessTime = Stamp(sx.stx_atime);
    data.ftLastWriteTime = Stamp(sx.stx_mtime);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    return true;
}

BOOL CreateDirectory(const char* path, void*) {
    auto t = Resolve(path);
    if (!t) return FALSE;
    if (Look(t->host)) return Fail(ERROR_ALREADY_EXISTS);
    if (!t->found.folderExists) return Fail(ERROR_PATH_NOT_FOUND);
    if (!DriveTakesWrites(*t->drive)) return FALSE;
    NameChange change(t->host.parent_path(), t->found.folderStamp);
    if (::mkdir(t->host.c_str(), 0777) != 0) return FailErrno();
    change.FolderMade(t->host);
    return TRUE;
}

BOOL RemoveDirectory(const char* path) {
    auto t = Resolve(path);
    if (!t) return FALSE;
    const std::optional<struct stat> st = Look(t->host);
    if (!st) return Fail(MissingError(t->host));
    if (!S_ISDIR(st->st_mode)) return Fail(ERROR_DIRECTORY);
    if (!DriveTakesWrites(*t->drive)) return FALSE;
    // What a writer killed before its commit left is no content of the folder.
    RemoveLeftovers(t->host);
    NameChange change(t->host.parent_path(), t->found.folderStamp);
    if (::rmdir(t->host.c_str()) != 0) return FailErrno();
    change.Removed(t->host);
    return TRUE;
}

BOOL DeleteFile(const char* path) {
    auto t = Resolve(path);
    if (!t) return FALSE;
    const std::optional<struct stat> st = Look(t->host);
    if (!st) return Fail(MissingError(t->host));
    if (S_ISDIR(st->st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (!DriveTakesWrites(*t->drive)) return FALSE;
    if (IsReadOnlyFile(*st)) return Fail(ERROR_ACCESS_DENIED);
    NameChange change(t->host.parent_path(), t->found.folderStamp);
    if (::unlink(t->host.c_str()) != 0) return FailErrno();
    change.Removed(t->host);
    return TRUE;
}

// Renames within one drive; the folders' listings follow.
BOOL RenameOnDrive(const Target& from, const Target& to, bool folder) {
    const fs::path destination = MoveDestination(from, to);
    const fs::path leavingFolder = from.host.parent_path(), arrivingFolder = destination.parent_path();
    const bool oneFolder = leavingFolder == arrivingFolder;
    NameChange leaving(leavingFolder, from.found.folderStamp);
    std::optional<NameChange> arriving;
    if (!oneFolder) arriving.emplace(arrivingFolder, to.found.folderStamp);
    if (::rename(from.host.c_str(), destination.c_str()) == 0) {
        if (oneFolder) {
            leaving.Renamed(from.host, destination);
        } else {
            leaving.Removed(from.host);
            arriving->Made(destination);
        }
        return TRUE;
    }
    // One drive may span host file systems; to Windows it is still one volume.
    if (errno == EXDEV && !folder) return MoveAcross(from, to, Look(to.host));
    return FailErrno();
}

BOOL MoveFileEx(const char* existing, const char* target, DWORD flags) {
    auto from = Resolve(existing);
    if (!from) return FALSE;
    auto to = Resolve(target);
    if (!to) return FALSE;
    const std::optional<struct stat> source = Look(from->host);
    if (!source) return Fail(MissingError(from->host));
    const bool folder = S_ISDIR(source->st_mode);
    // A replacing move may trust the lookup that found no such name; one that must not
    // replace asks the disk.
    const bool replacesOther = to->host != from->host;
    const bool mayExist = to->found.leaf != Presence::Missing || (flags & MOVEFILE_REPLACE_EXISTING) == 0;
    const std::optional<struct stat> replaced = replacesOther && mayExist ? Look(to->host) : std::nullopt;
    if (DWORD refusal = MoveRefusal(*from, *to, flags, folder, replaced); refusal != ERROR_SUCCESS)
        return Fail(refusal);
    // The source is renamed, not written: its drive must take writes, its bits do not count.
    if (!DriveTakesWrites(*from->drive) || (replacesOther && !DriveTakesWrites(*to->drive))) return FALSE;
    if (replaced && IsReadOnlyFile(*replaced)) return Fail(ERROR_ACCESS_DENIED);
    if (from->drive->letter != to->drive->letter) return MoveAcross(*from, *to, replaced);
    return RenameOnDrive(*from, *to, folder);
}

BOOL MoveFile(const char* existing, const char* target) { return MoveFileEx(existing, target, MOVEFILE_COPY_ALLOWED); }

BOOL ReplaceFile(const char* replaced, const char* replacement) {
    auto to = Resolve(replaced);
    if (!to) return FALSE;
    auto from = Resolve(replacement);
    if (!from) return FALSE;
    const std::optional<struct stat> old = Look(to->host);
    if (!old || S_ISDIR(old->st_mode)) return Fail(ERROR_FILE_NOT_FOUND);
    if (!Look(from->host)) return Fail(ERROR_FILE_NOT_FOUND);
    if (!DriveTakesWrites(*to->drive)) return FALSE;
    if (IsReadOnlyFile(*old)) return Fail(ERROR_ACCESS_DENIED);
    if (from->drive->letter != to->drive->letter) return Fail(ERROR_NOT_SAME_DEVICE);
    if (::chmod(from->host.c_str(), old->st_mode & 07777) != 0) return FailErrno();
    return RenameOnDrive(*from, *to, false);
}

BOOL ExchangeFolders(const char* first, const char* second) {
    auto a = Resolve(first);
    if (!a) return FALSE;
    auto b = Resolve(second);
    if (!b) return FALSE;
    if (!IsFolder(a->host) || !IsFolder(b->host)) return Fail(ERROR_PATH_NOT_FOUND);
    if (a->drive->letter != b->drive->letter) return Fail(ERROR_NOT_SAME_DEVICE);
    if (!DriveTakesWrites(*a->drive)) return FALSE;
    if (fault::Fire("folder.exchange")) return Fail(ERROR_WRITE_FAULT);
    NameChange changeA(a->host.parent_path());
    NameChange changeB(b->host.parent_path());
    if (::renameat2(AT_FDCWD, a->host.c_str(), AT_FDCWD, b->host.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return FailErrno();
        const fs::path aside = a->host.parent_path() / ("." + a->host.filename().string() + ".exchange");
        if (::rename(a->host.c_str(), aside.c_str()) != 0) return FailErrno();
        if (::rename(b->host.c_str(), a->host.c_str()) != 0) {
            ::rename(aside.c_str(), a->host.c_str());
            return FailErrno();
        }
        if (::rename(aside.c_str(), b->host.c_str()) != 0) return FailErrno();
    }
    // Each name now holds the other folder's contents: what was kept below either goes.
    for (auto [change, host] : {std::pair{&changeA, a->host}, std::pair{&changeB, b->host}}) {
        change->Removed(host);
        change->Made(host);
    }
    return TRUE;
}

BOOL CopyFile(const char* existing, const char* target, BOOL failIfExists) {
    auto from = Resolve(existing);
    if (!from) return FALSE;
    auto to = Resolve(target);
    if (!to) return FALSE;
    const std::optional<struct stat> source = Look(from->host);
    if (!source) return Fail(MissingError(from->host));
    if (S_ISDIR(source->st_mode)) return Fail(ERROR_ACCESS_DENIED);
    // Windows holds the source open while it writes the target.
    if (to->host == from->host) return Fail(ERROR_SHARING_VIOLATION);
    // A copy that may replace trusts the lookup that found no such name, as a move does.
    const bool mayExist = to->found.leaf != Presence::Missing || failIfExists;
    const std::optional<struct stat> old = mayExist ? Look(to->host) : std::nullopt;
    if (old && failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (IsFolderStat(old)) return Fail(ERROR_ACCESS_DENIED);
    if (!to->found.folderExists) return Fail(ERROR_PATH_NOT_FOUND);
    return CopyContent(*from, *to, old);
}

namespace {

// The data of a resolved path. A name its lookup found missing is not stat-ed again: the
// lookup answered from the folder itself or from a listing its stamp shows current, as the
// copy and move functions trust it too.
bool TargetFileData(const Target& t, WIN32_FILE_ATTRIBUTE_DATA& data) {
    if (t.found.leaf == Presence::Missing)
        return Fail(t.found.folderExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return HostFileData(t.host, *t.drive, LeafOf(t.win), data);
}

}  // namespace

DWORD GetFileAttributes(const char* path) {
    auto t = Resolve(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!t || !TargetFileData(*t, data)) return INVALID_FILE_ATTRIBUTES;
    return data.dwFileAttributes;
}

BOOL GetFileAttributesEx(const char* path, GET_FILEEX_INFO_LEVELS level, void* info) {
    if (level != GetFileExInfoStandard || info == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    auto t = Resolve(path);
    if (!t) return FALSE;
    return TargetFileData(*t, *static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info)) ? TRUE : FALSE;
}

BOOL SetFileAttributes(const char* path, DWORD attributes) {
    auto t = Resolve(path);
    if (!t) return FALSE;
    struct stat st {};
    if (::stat(t->host.c_str(), &st) != 0) return Fail(MissingError(t->host));
    if (!DriveTakesWrites(*t->drive)) return FALSE;
    if (!S_ISREG(st.st_mode)) return TRUE;  // a folder keeps no read-only state here
    mode_t mode = st.st_mode & 07777;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) mode &= ~0222;
    else if ((mode & 0222) == 0) mode |= S_IWUSR;
    if (::chmod(t->host.c_str(), mode) != 0) return FailErrno();
    return TRUE;
}

HANDLE CreateFile(const char* path, DWORD access, DWORD shareMode, void*, DWORD disposition, DWORD flagsAndAttributes,
                  HANDLE) {
    const DispositionRule* rule = RuleOf(disposition);
    if (rule == nullptr || (disposition == TRUNCATE_EXISTING && (access & GENERIC_WRITE) == 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto t = Resolve(path);
    if (!t) return INVALID_HANDLE_VALUE;
    const std::optional<struct stat> existing = Look(t->host);
    const bool existed = existing.has_value();
    std::optional<Act> act = PlanOpen(*t, access, *rule, existing);
    if (!act) return INVALID_HANDLE_VALUE;
    // The share check comes before the open, so a refused open truncates nothing.
    HostFd lock(existed ? ::open(t->host.c_str(), O_RDONLY | O_CLOEXEC) : -1);
    if (lock.fd >= 0 && !ShareAllows(lock.fd, access, shareMode)) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
    }
    mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    NameChange change(t->host.parent_path(), t->found.folderStamp);
    int fd = ::open(t->host.c_str(), OpenFlags(access, *act), mode);
    if (fd < 0) {
        FailErrno();
        return INVALID_HANDLE_VALUE;
    }
    if (!existed) change.Made(t->host);
    int lockFd = lock.fd >= 0 ? std::exchange(lock.fd, -1) : ::open(t->host.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd >= 0) TakeShareMarks(lockFd, access, shareMode);
    HANDLE handle =
        AddHandle(HandleKind::File, std::make_shared<FileObject>(fd, t->win, access, t->drive->letter, lockFd));
    SetLastError(existed && rule->reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void*) {
    if (read != nullptr) *read = 0;
    auto f = FileOf(file);
    if (f == nullptr) return FALSE;
    if ((f->access & GENERIC_READ) == 0) return Fail(ERROR_ACCESS_DENIED);
    ssize_t n = Transfer(::read, f->host.fd, static_cast<char*>(buffer), count);
    if (n < 0) return FailErrno();
    if (read != nullptr) *read = static_cast<DWORD>(n);
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void*) {
    if (written != nullptr) *written = 0;
    auto f = WritableFileOf(file);
    if (f == nullptr) return FALSE;
    if (fault::Fire("file.write")) return Fail(ERROR_WRITE_FAULT);
    if (!FileMayGrowTo(*f, FilePointer(*f) + count)) return FALSE;
    ssize_t n = Transfer(::write, f->host.fd, static_cast<const char*>(buffer), count);
    if (n < 0) return FailErrno();
    if (written != nullptr) *written = static_cast<DWORD>(n);
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
    auto f = FileOf(file);
    if (f == nullptr) return INVALID_SET_FILE_POINTER;
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    auto low = static_cast<std::uint32_t>(distance);
    std::int64_t move = distanceHigh == nullptr
                            ? distance
                            : static_cast<std::int64_t>(
                                  (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) | low);
    // FILE_BEGIN, FILE_CURRENT and FILE_END are SEEK_SET, SEEK_CUR and SEEK_END.
    off_t pos = ::lseek(f->host.fd, move, static_cast<int>(method));
    if (pos < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    auto result = static_cast<std::uint64_t>(pos);
    if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(result >> 32);
    // A position whose low half reads as the failure value is told apart by no error.
    if ((result & 0xFFFFFFFFu) == INVALID_SET_FILE_POINTER) SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(result & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE file) {
    auto f = WritableFileOf(file);
    if (f == nullptr) return FALSE;
    std::uint64_t end = FilePointer(*f);
    if (!FileMayGrowTo(*f, end)) return FALSE;
    if (::ftruncate(f->host.fd, static_cast<off_t>(end)) != 0) return FailErrno();
    return TRUE;
}

DWORD GetFileSize(HANDLE file, DWORD* high) {
    auto f = FileOf(file);
    struct stat st {};
    if (f == nullptr) return INVALID_FILE_SIZE;
    if (::fstat(f->host.fd, &st) != 0) {
        FailErrno();
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(st.st_size);
    if (high != nullptr) *high = static_cast<DWORD>(size >> 32);
    if ((size & 0xFFFFFFFFu) == INVALID_FILE_SIZE) SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE file) {
    auto f = WritableFileOf(file);
    if (f == nullptr) return FALSE;
    if (::fsync(f->host.fd) != 0) return FailErrno();
    return TRUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
    auto f = FileOf(file);
    if (f == nullptr) return FALSE;
    struct statx sx {};
    if (!StatFd(f->host.fd, sx)) return FailErrno();
    if (creation != nullptr) *creation = CreationOf(sx);
    if (lastAccess != nullptr) *lastAccess = Stamp(sx.stx_atime);
    if (lastWrite != nullptr) *lastWrite = Stamp(sx.stx_mtime);
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite) {
    auto f = WritableFileOf(file);
    if (f == nullptr) return FALSE;
    auto host = [](const FILETIME* t) { return t != nullptr ? TimespecFromFileTime(*t) : timespec{0, UTIME_OMIT}; };
    timespec times[2] = {host(lastAccess), host(lastWrite)};
    if (::futimens(f->host.fd, times) != 0) return FailErrno();
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    for (auto close : kClosers)
        if (close(handle)) return TRUE;
    return Fail(ERROR_INVALID_HANDLE);
}

}  // namespace win
