#pragma once
// Drives and volumes: drive types, volume labels and serial numbers from the drive map,
// the drive letters in use, and free space. A drive with a capacity in the map has that
// capacity less what its folder holds; any other drive the space of its host folder.
#include <cstdint>

#include "platform/win_types.h"

namespace win {

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;

constexpr DWORD FILE_CASE_PRESERVED_NAMES = 0x2;
constexpr DWORD FILE_UNICODE_ON_DISK = 0x4;
constexpr DWORD FILE_READ_ONLY_VOLUME = 0x80000;

// GetDriveType: the kind of the drive of a root ("C:\" or "C:"; null for the current
// folder's drive); DRIVE_NO_ROOT_DIR for a drive the map does not have or a path that
// is not a root.
UINT GetDriveType(const char* root);

// GetVolumeInformation: the label and serial number from the map, names of up to 255
// characters, the file system "NTFS" ("CDFS" on a CD-ROM drive). Any out argument may
// be null; a name that does not fit its buffer fails the call, that buffer emptied.
// ERROR_PATH_NOT_FOUND for a drive the map does not have, ERROR_NOT_READY when its folder
// is missing (no disk in the drive), ERROR_IO_DEVICE when reading its folder fails
// otherwise (fault point "volume.read").
BOOL GetVolumeInformation(const char* root, char* volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                          DWORD* maxComponentLength, DWORD* fileSystemFlags, char* fileSystemName,
                          DWORD fileSystemNameSize);

// SetVolumeLabel: gives the drive of a root a new label (null or empty removes it);
// ERROR_WRITE_PROTECT on a read-only or CD-ROM drive.
BOOL SetVolumeLabel(const char* root, const char* label);

// GetDiskFreeSpaceEx: free bytes for the caller, total bytes and free bytes of the drive
// that holds the folder (null: the current folder). Any out argument may be null. A
// CD-ROM drive has no free space.
BOOL GetDiskFreeSpaceEx(const char* folder, std::uint64_t* freeToCaller, std::uint64_t* totalBytes,
                        std::uint64_t* totalFree);

// GetDiskFreeSpace: the same in sectors and clusters (512-byte sectors, 8 to a cluster),
// each size capped at 2 GB as Windows caps this older call.
BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                      DWORD* totalClusters);

// GetLogicalDrives: one bit per drive letter of the map, bit 0 for A:.
DWORD GetLogicalDrives();

// GetLogicalDriveStrings: "C:\", "Z:\", ... each NUL-terminated, with a final NUL.
// Returns the length without the final NUL, or the size needed when it does not fit.
DWORD GetLogicalDriveStrings(DWORD size, char* buffer);

}  // namespace win
