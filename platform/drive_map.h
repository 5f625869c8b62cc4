#pragma once
// The drive map: each Windows drive letter is a host folder. Only this layer turns
// Windows paths into host paths. The map is $XDG_CONFIG_HOME/Quillmark/drives.ini,
// one section per letter ("[C]" or "[C:]") with the keys
//   folder   host folder of the drive's root
//   type     fixed, removable, cdrom (or CD-ROM), network
//   label    volume label
//   serial   volume serial number (decimal, or hex with 0x)
//   readonly 1 refuses every write, as a write-protected disk does
//   free     the drive's capacity in bytes: free space is this less what the drive's
//            folder already holds, and a write beyond it fails as on a full disk
// Defaults: C: = $XDG_DATA_HOME/Quillmark/drive_c (created on first use, with C:\WINDOWS)
// and Z: = the host root.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace win {

enum class DriveKind { Removable, Fixed, Network, CdRom };

struct Drive {
    char letter = 'C';             // upper case
    std::filesystem::path folder;  // host folder of the root
    DriveKind kind = DriveKind::Fixed;
    std::string label;  // Windows-1252
    DWORD serial = 0;
    bool readOnly = false;
    std::optional<std::uint64_t> capacity;  // "free" of the map
};

// The drive of a letter (either case), or null when the map has none.
const Drive* FindDrive(char letter);

// Every drive of the map, in letter order.
std::vector<Drive> AllDrives();

// The drive whose folder holds the host path (longest match), or null.
const Drive* DriveOfHostPath(const std::filesystem::path& host);

// The drive letter of a Windows path ("C:\a" gives 'C'), upper case; 0 when it has none.
char DriveLetterOf(std::string_view winPath);

// Bytes held by the files below the drive's folder.
std::uint64_t DriveUsedBytes(const Drive& drive);

// Free bytes of a drive with a capacity (capacity less what it holds, at least 0);
// nothing for a drive without one, whose free space is that of its host folder.
std::optional<std::uint64_t> DriveFreeBytes(const Drive& drive);

// The XDG folders the layer keeps its files in: $XDG_CONFIG_HOME (else ~/.config) and
// $XDG_DATA_HOME (else ~/.local/share); the user's cache, $XDG_CACHE_HOME (else ~/.cache).
std::filesystem::path ConfigHome();
std::filesystem::path DataHome();
std::filesystem::path CacheHome();

}  // namespace win
