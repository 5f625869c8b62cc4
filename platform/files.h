#pragma once
// Files and folders by Windows path: creating, removing, moving and copying them, their
// attributes and times, and file handles (CreateFile, ReadFile, WriteFile, ...). Names
// are found without case and new names keep the case given. Writes are refused as
// Windows refuses them: ERROR_WRITE_PROTECT on a read-only or CD-ROM drive,
// ERROR_ACCESS_DENIED for a read-only file, ERROR_DISK_FULL beyond a drive's capacity.
// Share modes are accepted but not enforced: two handles may write one file at once.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/drive_map.h"
#include "platform/win_types.h"

namespace win {

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD FILE_SHARE_DELETE = 0x4;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;

// What GetFileAttributesEx reports (the Windows record, 36 bytes).
struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};
static_assert(sizeof(WIN32_FILE_ATTRIBUTE_DATA) == 36);

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };

// CreateDirectory: makes one folder; ERROR_ALREADY_EXISTS when the name exists,
// ERROR_PATH_NOT_FOUND when its parent does not. The security argument is ignored.
BOOL CreateDirectory(const char* path, void* security);

// RemoveDirectory: removes an empty folder; ERROR_DIR_NOT_EMPTY otherwise.
BOOL RemoveDirectory(const char* path);

// DeleteFile: removes a file; ERROR_ACCESS_DENIED for a read-only file or a folder.
BOOL DeleteFile(const char* path);

// MoveFileEx: renames or moves a file or folder. An existing target is replaced only
// with MOVEFILE_REPLACE_EXISTING (ERROR_ALREADY_EXISTS otherwise); a file goes to
// another drive only with MOVEFILE_COPY_ALLOWED (ERROR_NOT_SAME_DEVICE otherwise), a
// folder never. A read-only file may be renamed; a rename that changes only the case
// of a name is allowed.
BOOL MoveFileEx(const char* existing, const char* target, DWORD flags);

// MoveFile: MoveFileEx with MOVEFILE_COPY_ALLOWED.
BOOL MoveFile(const char* existing, const char* target);

// ReplaceFile (without a backup name): the replacement takes the place of the replaced file
// on one drive, which keeps its attributes (here its permission bits); a read-only replaced
// file refuses with ERROR_ACCESS_DENIED, a missing one with ERROR_FILE_NOT_FOUND.
BOOL ReplaceFile(const char* replaced, const char* replacement);

// Swaps the names of two existing folders of one drive: in one step where the host file
// system offers it (renameat2 with RENAME_EXCHANGE), else by three renames through a
// hidden name beside the first. Not a Windows call: a restore puts a finished copy in
// place of a project with it, so the project is never missing or half written.
BOOL ExchangeFolders(const char* first, const char* second);

// CopyFile: copies a file's bytes, its attributes (a read-only file gives a read-only
// copy) and its last-write time; with failIfExists an existing target gives
// ERROR_FILE_EXISTS. The target is written as a whole or not at all.
BOOL CopyFile(const char* existing, const char* target, BOOL failIfExists);

// GetFileAttributes: READONLY for a file without write bits or on a read-only or CD-ROM
// drive, DIRECTORY for a folder, ARCHIVE for a file, HIDDEN for a name beginning with a
// dot; INVALID_FILE_ATTRIBUTES when the name does not exist.
DWORD GetFileAttributes(const char* path);

// SetFileAttributes: READONLY removes a file's write bits, its absence restores the
// owner's; the other attributes have no host form and are accepted without effect.
// Clearing READONLY is allowed on a read-only file; on a read-only drive nothing is.
BOOL SetFileAttributes(const char* path, DWORD attributes);

// GetFileAttributesEx: attributes, times and size of a file or folder.
BOOL GetFileAttributesEx(const char* path, GET_FILEEX_INFO_LEVELS level, void* info);

// CreateFile: opens or creates a file for GENERIC_READ and/or GENERIC_WRITE. Share modes
// hold among the handles of our own processes: an open whose access another handle does
// not share, or whose share mode leaves out an access another handle has, fails with
// ERROR_SHARING_VIOLATION (other programs are not seen).
// CREATE_ALWAYS and OPEN_ALWAYS on an existing file set ERROR_ALREADY_EXISTS;
// FILE_ATTRIBUTE_READONLY in the flags makes a new file read-only. A folder gives
// ERROR_ACCESS_DENIED. INVALID_HANDLE_VALUE on failure.
HANDLE CreateFile(const char* path, DWORD access, DWORD shareMode, void* security, DWORD disposition,
                  DWORD flagsAndAttributes, HANDLE templateFile);

// ReadFile: reads up to `count` bytes at the file pointer; at the end of the file it
// succeeds with 0 bytes read. The overlapped argument is ignored.
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* overlapped);

// WriteFile: writes at the file pointer; a write that would take the drive beyond its
// capacity writes nothing and fails with ERROR_DISK_FULL. Fault point "file.write".
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped);

// SetFilePointer: moves the file pointer (64-bit when distanceHigh is given) and
// returns its low half; ERROR_NEGATIVE_SEEK before the start of the file.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);

// SetEndOfFile: ends (or extends) the file at the file pointer.
BOOL SetEndOfFile(HANDLE file);

// GetFileSize: the low half of the size, the high half through `high` when given.
DWORD GetFileSize(HANDLE file, DWORD* high);

// FlushFileBuffers: writes the file's data through to the disk.
BOOL FlushFileBuffers(HANDLE file);

// GetFileTime / SetFileTime: the creation, last-access and last-write times of an open
// file; a null pointer leaves that time alone. SetFileTime needs GENERIC_WRITE. The host
// cannot change a file's creation time, so a creation time given is ignored.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);

// CloseHandle: closes a file, process or other kernel-object handle of the layer;
// ERROR_INVALID_HANDLE for a handle that is not open.
BOOL CloseHandle(HANDLE handle);

// The attributes, times and size Windows reports for the host file or folder `host`
// named `windowsName` on `drive` (also used for find results). False with the last
// error set when it cannot be read.
bool HostFileData(const std::filesystem::path& host, const Drive& drive, std::string_view windowsName,
                  WIN32_FILE_ATTRIBUTE_DATA& data);

}  // namespace win
