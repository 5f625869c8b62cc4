/*
 * Works on host folders named by Windows paths: each public function first turns its argument into
 * a host path, then asks the host's file system about it. Entries found there go back through
 * EntryOf into Windows names and paths. Both removals end in RemoveHostTree, which asks whether
 * the drive takes writes and passes the change on to the kept listings. Questions about where a
 * folder lies compare host paths with links resolved, and an empty host path stands for a folder
 * that is not there.
 */
#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/folder_cache.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/read_cache.h"
#include "platform/text.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// is_symlink asks about the entry itself while is_directory and is_regular_file follow a link, so
// a link to a folder comes out as Folder with `link` set, and a dangling link stays Other with
// size 0.
FolderEntry EntryOf(const fs::directory_entry& found, const fs::path& folder, const std::string& winFolder) {
    std::error_code ec;
    FolderEntry entry;
    entry.name = WindowsLeafName(folder, found.path().filename().native());
    entry.path = JoinPath(winFolder, entry.name);
    entry.link = found.is_symlink(ec);
    if (found.is_directory(ec)) {
        entry.kind = EntryKind::Folder;
    } else if (found.is_regular_file(ec)) {
        entry.kind = EntryKind::File;
        const std::uintmax_t bytes = found.file_size(ec);
        // On failure file_size returns the largest uintmax_t, which must not pass for a size.
        entry.size = ec ? 0 : bytes;
    }
    return entry;
}

// The host folder with every link resolved; empty when it is no existing folder.
fs::path Resolved(const fs::path& host) {
    std::error_code error;
    if (host.empty() || !fs::is_directory(host, error)) return {};
    fs::path resolved = fs::canonical(host, error);
    return error ? fs::path() : resolved;
}

fs::path ResolvedFolder(std::string_view winFolder) { return Resolved(HostPath(FullWindowsPath(winFolder))); }

// True when `inner` is `outer` or lies below it.
bool Within(const fs::path& inner, const fs::path& outer) {
    // Compares whole components, so /a/bc is not within /a/b. An empty `outer` would hold
    // everything; the callers rule that out first.
    auto o = outer.begin();
    for (auto i = inner.begin(); o != outer.end(); ++i, ++o)
        if (i == inner.end() || *i != *o) return false;
    return true;
}

// The folder of the drive with its link resolved, then the path's own names appended as
// they stand: the folder a path reaches when no link lies below the drive's root.
fs::path WithoutLinks(const fs::path& host) {
    const Drive* drive = DriveOfHostPath(host);
    if (drive == nullptr) return {};
    const fs::path root = Resolved(drive->folder);
    if (root.empty()) return {};
    fs::path direct = (root / host.lexically_relative(drive->folder)).lexically_normal();
    // For the drive's own folder the relative path is ".", which normalises to a trailing slash
    // (/srv/c/); without this step it would not equal the canonical /srv/c.
    if (!direct.empty() && direct.filename().empty()) direct = direct.parent_path();
    return direct;
}

fs::path HomeHostFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? fs::path(home) : fs::path();
}

// Removes the host entry, all below a folder, under the drive's refusals; the listings follow.
BOOL RemoveHostTree(const Drive& drive, const fs::path& host) {
    if (!DriveTakesWrites(drive)) return FALSE;
    NameChange change(host.parent_path());
    std::error_code ec;
    fs::remove_all(host, ec);
    // Told before the error is looked at, since a remove_all that fails midway may already have
    // removed entries.
    change.Removed(host);
    if (!ec) return TRUE;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

}  // namespace

std::vector<FolderEntry> ListFolder(std::string_view winFolder) {
    std::vector<FolderEntry> entries;
    const fs::path host = HostPath(winFolder);
    if (host.empty()) return entries;
    const std::string folder = WindowsPath(host);
    std::error_code ec;
    // An error ends the loop without throwing: a folder that cannot be opened gives an empty list,
    // one that fails midway the entries read so far.
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec))
        if (!IsWorkFileName(it->path().filename().native())) entries.push_back(EntryOf(*it, host, folder));
    return entries;
}

std::optional<FolderEntry> EntryAt(std::string_view winPath) {
    const fs::path host = HostPath(winPath);
    std::error_code ec;
    const fs::directory_entry found(host, ec);
    // is_symlink comes first because exists follows the link and would report a dangling one as
    // missing.
    if (host.empty() || ec || (!found.is_symlink(ec) && !found.exists(ec))) return std::nullopt;
    return EntryOf(found, host.parent_path(), WindowsPath(host.parent_path()));
}

std::optional<std::uint64_t> FileSizeOf(std::string_view winPath) {
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(HostPath(winPath), ec);
    if (ec) return std::nullopt;
    return bytes;
}

BOOL RemoveTree(std::string_view winPath) {
    const std::string full = FullWindowsPath(winPath);
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    // Without a drive the host path stays empty, so the test below returns before `drive` is
    // dereferenced.
    const fs::path host = drive == nullptr ? fs::path() : HostPath(full);
    struct stat st {};
    // lstat does not follow a link, so a dangling link still counts as something to remove.
    if (host.empty() || ::lstat(host.c_str(), &st) != 0) {
        std::error_code ec;
        SetLastError(!host.empty() && fs::is_directory(host.parent_path(), ec) ? ERROR_FILE_NOT_FOUND
                                                                               : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return RemoveHostTree(*drive, host);
}

void RemoveLeftoversOfGone(std::string_view winFolder) {
    const std::string full = FullWindowsPath(winFolder);
    const Drive* drive = full.empty() ? nullptr : FindDrive(full[0]);
    if (drive == nullptr) return;
    // The results of the removals are not looked at, so one entry that cannot be removed does not
    // stop the others.
    const fs::path host = HostPath(full);
    // The folder's kept listing names the writers' work files in it: the folder is not read
    // once more for them.
    for (const std::string& name : ForeignWorkFiles(host, ::getpid()))
        if (IsLeftoverOfGoneProcess(name)) RemoveHostTree(*drive, host / name);
}

std::string DirectFolder(std::string_view winFolder) {
    const fs::path host = HostPath(FullWindowsPath(winFolder));
    const fs::path resolved = Resolved(host);
    // The two paths differ only through a link below the drive's root: with the drive at /d linked
    // to /mnt/x, /d/a gives /mnt/x/a on both sides, but if a links to /mnt/y the resolved side is
    // /mnt/y and the answer is empty.
    if (resolved.empty() || WithoutLinks(host) != resolved) return {};
    return NoTrailingBackslash(WindowsPath(host.lexically_normal()));
}

bool FolderHolds(std::string_view winFolder, std::string_view inner) {
    const fs::path outer = ResolvedFolder(winFolder);
    const fs::path held = ResolvedFolder(inner);
    return !outer.empty() && !held.empty() && Within(held, outer);
}

bool HoldsHostFolder(std::string_view winFolder) {
    const fs::path outer = ResolvedFolder(winFolder);
    if (outer.empty()) return false;
    // An unset HOME or a missing folder resolves to an empty path, which the loop below skips. The
    // asked folder is the outer one: /home holds /home/user, while /home/user/docs does not.
    std::vector<fs::path> kept{Resolved(HomeHostFolder()), Resolved(ProgramHostFolder())};
    for (const Drive& drive : AllDrives()) kept.push_back(Resolved(drive.folder));
    for (const fs::path& folder : kept)
        if (!folder.empty() && Within(folder, outer)) return true;
    return false;
}

}  // namespace win
