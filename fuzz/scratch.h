#pragma once
// The private world of a fuzz target: a scratch root made on first use (in the memory
// folder where it has room, else in TMPDIR) holding HOME, the XDG folders and TMPDIR,
// drive C: (of 64 MB) inside TMPDIR, so that its writes skip the durability syncs of real
// drives, and the real root as Z:; prompts go to the built-in batch handler (default
// button, text on standard error). The root goes when the run ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace qmfuzz {

namespace fs = std::filesystem;

// A fuzz input split into its first byte, which picks the target's options, and the rest.
struct PickedInput {
    std::uint8_t pick = 0;
    std::string rest;
};

// Empty for an empty input.
std::optional<PickedInput> SplitPick(const std::uint8_t* data, std::size_t size);

// A text up to its first NUL, as a reader of C strings sees it.
std::string UpToNul(std::string_view text);

// The scratch root, made (and the platform pointed at it) on the first call.
const fs::path& Root();

// The host folder of drive C:.
const fs::path& DriveC();

// Takes the capacity off drive C: for the rest of the run, for a target whose writes stay
// small: on a drive with a capacity, every write first totals the bytes the drive holds.
void DropDriveCapacity();

// Has the layer's read caches trust a folder's stamp from its first read on, as the tests
// do, for a target that makes its folders afresh for every input (each a new host folder):
// otherwise a folder younger than the settle margin is listed again at every lookup in it.
void TrustStampsAtOnce();

// A host file written whole, its folders made.
void WriteHost(const fs::path& path, std::string_view bytes);

// A host file's bytes (empty when it cannot be read).
std::string ReadHost(const fs::path& path);

// Loads the tag utility library for the whole run: the settings lookups bind and free it
// again, and its coverage counters must not be unmapped while the fuzzer reads them.
void KeepTagLibraryLoaded();

// A folder emptied (made when missing).
void EmptyFolder(const fs::path& folder);

// A folder made to hold exactly these files (paths relative to it) with these bytes. Files
// already there are rewritten in place and only other entries are removed, so the folders'
// listings stay as they were from one input to the next and the platform's folder cache
// keeps them, as it does for folders that settled before a program reads them. Links in
// the folder are removed, so nothing is written through one.
void HoldOnly(const fs::path& folder, const std::vector<std::pair<fs::path, std::string_view>>& files);

// Stops the run with a finding the sanitizers cannot see (a file outside its folder).
[[noreturn]] void Finding(std::string_view what, const std::string& detail);

// Makes the corpus folders and file flags of the command line absolute, for a target that
// changes the current folder: libFuzzer reads and writes them after the target starts.
void AnchorArguments(int* argc, char*** argv);

// True when the host path, its links resolved, lies inside the folder.
bool Inside(const fs::path& path, const fs::path& folder);

// Inside for an entry met by a walk of the scratch root that follows no links: an entry
// that is no link lies where its path says, so only a link needs resolving.
bool WalkedInside(const fs::directory_entry& entry, const fs::path& folder);

// A regular file as a run may not change it unseen: its size and the time of its last write.
struct FileMark {
    fs::path path;
    std::uintmax_t size = 0;
    fs::file_time_type written;
    bool operator==(const FileMark&) const = default;
};

// The regular files under the root that lie in none of the folders. The scratch root holds
// no links of its own, so the paths are compared as written.
std::vector<FileMark> FilesOutside(const fs::path& root, std::initializer_list<fs::path> folders);

// Each entry of a host folder but "." and "..", by its host path and name with what lstat
// gives of it (an entry lstat cannot read is left out); nothing when the folder cannot be
// opened. A walk of plain system calls, for checks that run at every input.
void ForEachEntry(
    const std::string& folder,
    const std::function<void(const std::string& path, std::string_view name, const struct stat& st)>& visit);

}  // namespace qmfuzz
