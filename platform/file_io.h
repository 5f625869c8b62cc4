#pragma once
// Reading and writing files by Windows path, with the refusals Windows makes: a write
// to a read-only or CD-ROM drive fails with ERROR_WRITE_PROTECT, to a file without write
// bits with ERROR_ACCESS_DENIED (even for root), and beyond a drive's free space with
// ERROR_DISK_FULL. Every rewrite of a whole file goes through AtomicWriter: a temporary
// file in the same folder, renamed over the old one, keeping its permission bits.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

#include "platform/drive_map.h"
#include "platform/folder_cache.h"
#include "platform/win_types.h"

namespace win {

// Whether a file or folder may be written (created, changed, deleted, renamed) at that
// Windows path; false sets the last error.
bool MayWrite(std::string_view winPath);

// Whether the drive takes writes at all: not read-only, not a CD-ROM; false sets
// ERROR_WRITE_PROTECT.
bool DriveTakesWrites(const Drive& drive);

// Whether a host file's bits refuse writes, as a Windows read-only file does (a folder's
// bits never do).
bool IsReadOnlyFile(const struct stat& st);

// The same for a path already looked up on its drive: a name the lookup found missing
// has no bits of its own to refuse the write.
bool MayWrite(const Drive& drive, const HostLookup& found);

// Whether the drive of the path can take `bytes` more bytes; false sets ERROR_DISK_FULL.
bool MayGrow(std::string_view winPath, std::uint64_t bytes);

// fopen by Windows path, with the C library's modes ("r", "wb", "a+", ...). A mode that
// writes is refused as above; on a drive with a capacity the stream stops at the limit.
// The stream keeps its descriptor to itself (fileno gives -1). Null with errno and the
// last error set on failure.
std::FILE* OpenFile(std::string_view winPath, const char* mode);

// The content of a file, whole or up to `limit` bytes from its start; nothing when it
// cannot be read.
std::optional<std::string> ReadFileBytes(std::string_view winPath, std::size_t limit = std::string::npos);

// The same for a host file.
std::optional<std::string> ReadHostFileBytes(const std::filesystem::path& host, std::size_t limit = std::string::npos);

// While one lives, the files below the folder are copies no reader waits for and whose old
// versions need no keeping (a zip backup's temporary folder, thrown away after use; a
// restore's new staging folder, thrown away when the restore fails): CopyFile writes them
// in place. A SyncBatch alive over the folder makes them durable at its Sync.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view winFolder);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    std::string host_;
};

// Whether the host path lies below a folder a ScratchFolder holds.
bool InScratchFolder(const std::filesystem::path& host);

// Replaces (or creates) a file with these bytes through AtomicWriter.
bool ReplaceFileBytes(std::string_view winPath, std::string_view bytes);

// The lock file beside an INI file being rewritten is "." + its folded name + this.
constexpr std::string_view kLockFileSuffix = ".qmlock";

// The process that made a temporary file of an AtomicWriter, from its host name; 0 for
// any other name.
pid_t WorkFileOwner(std::string_view hostLeaf);

// Removes the temporary files that writers killed before their commit left in the host
// folder; those of a live process (another writer at work) stay. True when one was removed.
// `known` is the folder's stamp when a lookup just read it.
bool RemoveLeftovers(const std::filesystem::path& folder, std::optional<FileStamp> known = std::nullopt);

// Whether a host file name is one of the layer's work files: an AtomicWriter's temporary
// file or an INI lock file. Folder listings leave them out, as Windows never shows a
// write in progress.
bool IsWorkFileName(std::string_view hostLeaf);

// Whether a host name is such a work name made by a process that is gone (killed before it
// finished), so whatever holds the name may go.
bool IsLeftoverOfGoneProcess(std::string_view hostLeaf);

// A work name of this process for a file or folder beside `hostLeaf`, ending in the six
// letters or digits given: listings leave it out, and a later process removes it once
// this one is gone.
std::string WorkNameFor(std::string_view hostLeaf, std::string_view suffix6);

// Writes a new version of a file beside it and puts it in place on Commit; a writer
// dropped before Commit leaves the old file as it was. The new version is a temporary
// file ".<name>.qmtmp-<process id>-<six characters>" in the target's folder; a writer
// first removes those of processes that are gone (killed while writing) that the
// folder's listing shows, leaving those of live ones. The process's umask is never changed: a new file is created with
// the usual bits, which the kernel masks. Fault points: "atomic.write" fails the Write, "atomic.rename" fails the
// Commit.
class AtomicWriter {
public:
    explicit AtomicWriter(std::string_view winPath);
    ~AtomicWriter();
    AtomicWriter(const AtomicWriter&) = delete;
    AtomicWriter& operator=(const AtomicWriter&) = delete;

    // False when the temporary file could not be made (the last error says why).
    bool IsOpen() const { return stream_ != nullptr; }
    // The stream of the new version, for callers that write piecewise.
    std::FILE* Stream() { return stream_; }
    bool Write(std::string_view bytes);
    // Flushes, syncs (not under the temporary folder) and renames over the target; false leaves the target whole.
    bool Commit();

private:
    void Discard();
    bool FitsOnDrive() const;
    std::string target_;
    std::string tempHost_;
    std::string targetHost_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
    bool keepMode_ = false;  // the target exists: its permission bits carry over
    mode_t mode_ = 0;
};

}  // namespace win
