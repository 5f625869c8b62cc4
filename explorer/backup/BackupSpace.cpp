/*
 * Measures files in 512-byte units and decides from such a size whether a backup may start.
 * CheckDiskSpace splits on the destination: for a removable one it turns the size into a disk
 * count and asks, otherwise it compares the size with the free bytes and asks only in a doubtful
 * middle range. Nothing is kept between calls, so the free space is read afresh at each check.
 * SizeInWords stands apart and only formats a number given as text.
 */
#include "explorer/backup/BackupSpace.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/TraceScope.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/volumes.h"

namespace Backup {

namespace {

constexpr std::int64_t kMegabyte = 1048576;

// Adding 511 before the whole-number division carries a part unit upward: 513 becomes 1024 / 512 *
// 512 = 1024, while 512 and 0 stay as they are.
std::int64_t Rounded(std::uint64_t bytes) { return static_cast<std::int64_t>((bytes + 511) / 512 * 512); }

// Half to even, as the conversion of a fraction to a whole number rounds.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t whole = numerator / denominator;
    // Comparing the doubled remainder with the denominator avoids fractions: 2,621,440 over
    // 1,048,576 is exactly 2.5 and stays at the even 2, while 3.5 goes up to 4.
    const std::int64_t twice = 2 * (numerator % denominator);
    if (twice > denominator || (twice == denominator && whole % 2 != 0)) ++whole;
    return whole;
}

std::string Plural(int count) { return count == 1 ? "" : "s"; }

// An archive gets more leeway than a plain copy, since it may shrink. With 100 bytes free both
// pass up to 100; from 101 a normal backup is refused, while an archive passes up to 199, asks
// from 200 to 599 and is refused from 600.
bool FitsFreeSpace(const std::string& destination, bool normal, std::int64_t size) {
    const std::int64_t free = FreeSpace(destination);
    // Free space that cannot be read (-1) does not block the backup.
    if (free < 0 || free >= size) return true;
    if (normal) return false;
    if (size < 2 * free) return true;
    if (size >= 6 * free) return false;
    return ui::ShowMessage(
               "You might run out of disk space if you attempt to continue with this backup, causing your "
               "system to become unstable.  If you choose to continue, Quillmark MAY be able to compress "
               "files sufficiently to avoid this problem.\r\n\r\n  Do you wish to continue?",
               "Continue Anyway?", win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

}  // namespace

std::int64_t FolderSize(const std::string& folder, bool subDirs) {
    std::int64_t total = 0;
    for (const win::FolderEntry& entry : win::ListFolder(folder)) {
        // Skipping links keeps the recursion inside the folder and out of endless circles.
        if (entry.link) continue;
        if (entry.kind == win::EntryKind::Folder) {
            if (subDirs) total += FolderSize(entry.path, true);
        } else if (entry.kind == win::EntryKind::File) {
            total += Rounded(entry.size);
        }
    }
    return total;
}

std::int64_t FileSize(const std::string& path) {
    const std::optional<std::uint64_t> bytes = win::FileSizeOf(path);
    return bytes ? Rounded(*bytes) : 0;
}

int DiskCount(std::int64_t size, bool zip) {
    // A zip of 3,000,000 bytes counts as 1,500,000: the first disk leaves 42,336 and the second
    // takes them, so the answer is 2.
    std::int64_t left = zip ? RoundHalfEven(size, 2) : size;
    int count = 0;
    do {
        ++count;
        left -= kDiskCapacity;
    } while (left > 0 && count < 99);
    return left > 0 ? 100 : count;
}

std::int64_t FreeSpace(const std::string& path) {
    std::uint64_t free = 0;
    const std::string root = Lib::GetDriveFromPath(path, true);
    if (!win::GetDiskFreeSpaceEx(root.empty() ? path.c_str() : root.c_str(), &free, nullptr, nullptr)) return -1;
    return static_cast<std::int64_t>(free);
}

bool CheckDiskSpace(const std::string& destination, bool removable, bool normal, std::int64_t size) {
    DebugTrace::TraceScope trace(3, "frmBackup:Function CheckDiskSpace");
    if (removable) {
        const int count = DiskCount(size, !normal);
        return ui::ShowMessage("This backup will require approximately " + std::to_string(count) + " floppy disk" +
                                   Plural(count) + " (1.4 MB capacity).  Please select 'OK' to continue.",
                               "Quillmark Backup", win::MB_OKCANCEL | win::MB_ICONINFORMATION) == win::IDOK;
    }
    if (FitsFreeSpace(destination, normal, size)) return true;
    ui::ShowMessage("Insufficient disk space on drive " + Lib::GetDriveFromPath(destination, false) +
                        " to complete this backup.  No files backed up",
                    "Insufficient Disk Space", win::MB_OK | win::MB_ICONEXCLAMATION);
    return false;
}

std::string SizeInWords(const std::string& size) {
    std::int64_t bytes = 0;
    const char* end = size.data() + size.size();
    const auto [at, ec] = std::from_chars(size.data(), end, bytes);
    // The whole text must be one number that fits 64 bits; "12 KB" stops before the end and comes
    // back unchanged.
    if (size.empty() || ec != std::errc() || at != end) return size;
    if (bytes <= kMegabyte) return std::to_string(bytes) + " bytes";
    return std::to_string(RoundHalfEven(bytes, kMegabyte)) + " megabytes";
}

}  // namespace Backup
