#pragma once
// What the layer's read caches (parsed INI files, folder listings for the case-insensitive
// lookup) check before they trust what they hold: the host file's identity and change time,
// and the count of name changes made through the layer. Resets of the platform's state and
// the switch below clear them.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace win {

// A host file's identity and last change, as stat gives them.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of a host file or folder, nothing when it cannot be had.
std::optional<FileStamp> StampOf(const std::filesystem::path& host);

// Whether a stamp may be trusted to show the next change: its change time lies far enough
// in the past that a later change within the same clock tick cannot leave it unchanged.
bool IsSettled(const FileStamp& stamp);

// Counts a creation, rename or removal made through the layer; listings taken before it
// are not used again.
void NoteNameChange();
std::uint64_t NameChangeCount();

// Names made or removed through the layer in one host folder. Taken before the change, it
// notes the folder's stamp; told of each change after it is made, it brings the kept
// listing of the folder up to date, if nothing else changed the folder since it was
// listed, instead of every listing being dropped. A removed folder's own listings and
// those below it are dropped; a folder just made is known to be empty.
class NameChange {
  public:
    explicit NameChange(const std::filesystem::path& folder);
    void Made(const std::filesystem::path& host);
    void Removed(const std::filesystem::path& host);
    void FolderMade(const std::filesystem::path& host);

  private:
    std::filesystem::path folder_;
    std::optional<FileStamp> before_;
};

// Sets how old a stamp must be to be trusted (a tenth of a second unless set), so a test
// can have an entry kept without waiting; returns the margin it replaces.
std::int64_t SetSettleMargin(std::int64_t nanoseconds);

// Turns the read caches on (the default) or off, for measuring what they save.
void SetReadCaching(bool on);
bool ReadCaching();

}  // namespace win
