#pragma once
// The lookup of Windows paths on the host, without case: the listing of each folder looked
// into (its names by their folded Windows form) and the host folder each Windows folder path
// resolved to. Both are kept while the folders' stamps show them unchanged, or for the rest
// of a read run once checked in it, and follow the layer's own changes (NameChange).
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_map.h"
#include "platform/read_cache.h"

namespace win {

// What a lookup learnt of the path's last component.
enum class Presence { Unknown, Missing, Present };

struct HostLookup {
    std::filesystem::path host;
    Presence leaf = Presence::Unknown;
    bool folderExists = false;
    // The stamp of the folder the leaf was looked up in, when the lookup read it.
    std::optional<FileStamp> folderStamp;
};

// The host path of a full Windows path (as FullWindowsPath gives it) on its drive: each
// existing component matched without case (the exact name first, else the lowest matching
// name in byte order), the part that does not exist in the case given; in the program folder
// "X.exe" and "X.dll" are the host files "X" and "libX.so" when no file has the name itself.
HostLookup LookUpHost(const Drive& drive, std::string_view fullWinPath);

// The host names in a folder, from its kept listing where that is current; nothing when
// the folder cannot be listed.
std::optional<std::vector<std::string>> FolderNames(const std::filesystem::path& folder);

// Forgets every kept listing and resolution, as a reset of the platform's state does: the
// next lookups list the folders again.
void ForgetFolders();

// The temporary files of other processes' writers in a host folder, from its listing;
// `known` is the folder's stamp when a lookup just read it.
std::vector<std::string> ForeignWorkFiles(const std::filesystem::path& folder, pid_t self,
                                          std::optional<FileStamp> known = std::nullopt);

}  // namespace win
