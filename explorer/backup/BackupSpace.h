#pragma once
// Sizes of a backup, counted in 64 bits: the estimate (each file rounded up to 512 bytes),
// the disks a removable destination needs, the space check before a backup, and the size
// in words that the restore page shows.
#include <cstdint>
#include <string>

namespace Backup {

constexpr std::int64_t kDiskCapacity = 1457664;  // one 1.4 MB floppy disk

// The files of the folder (hidden and system ones too), each rounded up to a multiple of
// 512 bytes; with subDirs every folder below it too. 0 for a missing folder.
std::int64_t FolderSize(const std::string& folder, bool subDirs);
// One file's size rounded up to a multiple of 512 bytes; 0 when it does not exist.
std::int64_t FileSize(const std::string& path);

// The disks of 1,457,664 bytes the size needs (half of it for a zip), at least 1; 100
// stands for more than 99.
int DiskCount(std::int64_t size, bool zip);

// Free bytes on the drive of the path, -1 when they cannot be read.
std::int64_t FreeSpace(const std::string& path);

// The check before copying: the disk count on a removable destination (OK/Cancel), else
// the room on the drive. True to go on.
bool CheckDiskSpace(const std::string& destination, bool removable, bool normal, std::int64_t size);

// "N bytes" up to 1,048,576, else the megabytes rounded to the nearest (a half to even)
// and " megabytes"; a text that is no number stays as it is.
std::string SizeInWords(const std::string& size);

}  // namespace Backup
