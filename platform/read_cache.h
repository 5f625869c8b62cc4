#pragma once
// What the layer's read caches (parsed INI files, folder listings for the case-insensitive
// lookup) check before they trust what they hold: the host file's identity and change time,
// and the count of name changes made through the layer. Resets of the platform's state and
// the switch below clear them.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace win {

// A host file's identity and last change, as stat gives them.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
    bool SameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
};

// The stamp of what stat (or fstat) gave.
FileStamp StampFrom(const struct stat& st);

// The stamp of a host file or folder, nothing when it cannot be had.
std::optional<FileStamp> StampOf(const std::filesystem::path& host);
std::optional<FileStamp> StampOf(const std::string& host);

// Whether a stamp may be trusted to show the next change: its change time lies far enough
// in the past that a later change within the same clock tick cannot leave it unchanged.
bool IsSettled(const FileStamp& stamp);

// Counts a creation, rename or removal made through the layer; listings taken before it
// are not used again.
void NoteNameChange();
std::uint64_t NameChangeCount();

// A run of work (a processing or printing job) during which the read caches check each
// settings file's and folder's stamp once, at its first use in the run, and then trust what
// they took, kept current with the layer's own changes, as the run keeps its style tables:
// another program's change made meanwhile is seen by the first read after the run. Runs
// nest and hold for the whole process.
class ReadRun {
public:
    ReadRun();
    ~ReadRun();
    ReadRun(const ReadRun&) = delete;
    ReadRun& operator=(const ReadRun&) = delete;
};

// The number of the read run in force, 0 outside one; each run (and each fresh start
// within one) has a number of its own.
std::uint64_t CurrentReadRun();

// Another program may have changed files (the layer started one or saw it end): the run
// in force checks every stamp once more before it trusts it again.
void NoteOutsideWriter();

// Names made or removed through the layer in one host folder. Taken before the change, it
// notes the folder's stamp (or takes the one a lookup just read); told of each change after
// it is made, it brings the kept listing of the folder up to date, if nothing else changed
// the folder since it was listed, instead of every listing being dropped. A removed
// folder's own listings and those below it are dropped; a folder just made is known to be
// empty. Within a read run no stamp is read: the run's listing follows the change.
class NameChange {
public:
    explicit NameChange(const std::filesystem::path& folder, std::optional<FileStamp> known = std::nullopt);
    void Made(const std::filesystem::path& host);
    void Removed(const std::filesystem::path& host);
    // An entry of this folder renamed to another name in it.
    void Renamed(const std::filesystem::path& from, const std::filesystem::path& to);
    void FolderMade(const std::filesystem::path& host);

private:
    std::filesystem::path folder_;
    std::optional<FileStamp> before_;
    std::uint64_t run_;
};

// Sets how old a stamp must be to be trusted (a tenth of a second unless set), so a test
// can have an entry kept without waiting; returns the margin it replaces.
std::int64_t SetSettleMargin(std::int64_t nanoseconds);

// Turns the read caches on (the default) or off, for measuring what they save.
void SetReadCaching(bool on);
bool ReadCaching();

}  // namespace win
