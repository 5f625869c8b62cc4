#pragma once
// Listing a folder with a wildcard pattern: FindFirstFile, FindNextFile, FindClose over
// the 8-bit WIN32_FIND_DATA record. Names come in their Windows form (Windows-1252,
// program files as X.exe and X.dll), in the order NTFS lists them: by the byte order
// of the case-folded name, with "." and ".." first.
#include <cstddef>
#include <string_view>

#include "platform/win_types.h"

namespace win {

// The 8-bit find record, laid out as Windows lays it out.
struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};
static_assert(sizeof(WIN32_FIND_DATA) == 320);
static_assert(offsetof(WIN32_FIND_DATA, ftCreationTime) == 4);
static_assert(offsetof(WIN32_FIND_DATA, ftLastWriteTime) == 20);
static_assert(offsetof(WIN32_FIND_DATA, nFileSizeHigh) == 28);
static_assert(offsetof(WIN32_FIND_DATA, nFileSizeLow) == 32);
static_assert(offsetof(WIN32_FIND_DATA, cFileName) == 44);
static_assert(offsetof(WIN32_FIND_DATA, cAlternateFileName) == 304);

// FindFirstFile: starts a search of the folder named in the pattern for the names that
// match its last part, and fills the record with the first. INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when the folder does
// not exist. A pattern with wildcards in a folder that is not a drive root also lists
// "." and "..". cFileName is zero-filled after the name; cAlternateFileName stays empty
// (no short names are made, as on an NTFS volume without them). The layer's work files
// (temporary files of whole-file writes, INI lock files) are never listed.
HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data);

// FindNextFile: the next match; FALSE with ERROR_NO_MORE_FILES after the last.
BOOL FindNextFile(HANDLE search, WIN32_FIND_DATA* data);

// FindClose: ends a search; ERROR_INVALID_HANDLE for a handle that is not one.
BOOL FindClose(HANDLE search);

// Whether a name matches a pattern by the Windows rules, without case: '*' any run (one
// right before a dot stops short of the name's last dot), '?' one character (none at a
// dot or at the end of the name), and a dot before '*', '?' or the end of the pattern
// also matches the end of the name. So "*.*" matches every name and "*." the names
// without an extension.
bool MatchesPattern(std::string_view pattern, std::string_view name);

}  // namespace win
