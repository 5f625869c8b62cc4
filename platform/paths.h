#pragma once
// The Windows path space: every path inside the system is a Windows path; this service
// turns one into a host path and back, through the drive map. Lookups ignore case as
// Windows does; new names keep the case given. Names are Windows-1252 inside, UTF-8 on
// the host. Program files "X.exe" and "X.dll" in the program folder are the host files
// "X" and "libX.so".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/read_cache.h"
#include "platform/win_types.h"

namespace win {

// The absolute, normalised form of a Windows path: "/" read as "\", "." and ".."
// resolved, a relative path taken against the current directory, a drive letter in
// upper case. Empty when the path names no drive (a UNC path, an empty text).
std::string FullWindowsPath(std::string_view winPath);

// The host path of a Windows path. Each existing component is matched without case
// (the exact name first, else the lowest matching name in byte order); the part that
// does not exist keeps the case given. Empty when the drive is not in the map. Folder
// listings are kept while the folder's change time and the layer's name changes show
// them current; a change made outside the layer on a file system with coarse times (FAT,
// some network shares) may be missed until the next change through the layer.
std::filesystem::path HostPath(std::string_view winPath);

// Whether two Windows paths name one file: the same host file once resolved (links and
// case followed, as Windows compares the file's identity), else the same text ignoring case.
bool IsSameFile(std::string_view a, std::string_view b);

// The Windows path of a host path, through the drive whose folder holds it (longest
// match); empty when no drive holds it.
std::string WindowsPath(const std::filesystem::path& host);

// The Windows name of a host file name found in a folder: in the program folder
// "libX.so" reads as "X.dll" and an executable "X" without extension as "X.exe".
std::string WindowsLeafName(const std::filesystem::path& hostFolder, const std::string& hostLeaf);

// Whether a host folder is the program folder, where host names read as Windows names
// differently (see WindowsLeafName).
bool IsProgramHostFolder(const std::filesystem::path& hostFolder);

// The same for a folder whose stamp the caller has just read (`known`; read here when
// not given).
bool IsProgramHostFolder(const std::string& hostFolder, std::optional<FileStamp> known);

// The host folder of the program (the folder of the running executable, or
// $QM_PROGRAM_DIR when set, as tests set it).
std::filesystem::path ProgramHostFolder();

// The program folder as a Windows path, without a trailing backslash.
std::string ProgramFolder();

// GetWindowsDirectory: the Windows folder, C:\WINDOWS, created on first use.
// Returns the length copied, or the size needed (with terminator) when the buffer is
// too small.
UINT GetWindowsDirectory(char* buffer, UINT size);

// GetModuleFileName: the Windows path of the executable (module 0) or of a loaded module.
// A name that does not fit is cut to size - 1 and terminated, returning size with
// ERROR_INSUFFICIENT_BUFFER, as Windows cuts it.
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);

// GetCurrentDirectory / SetCurrentDirectory: the process's current folder, kept as the
// host working directory. A buffer too small gets the size needed, the buffer emptied.
DWORD GetCurrentDirectory(DWORD size, char* buffer);
BOOL SetCurrentDirectory(const char* winPath);

// GetTempPath: the Windows path of $TMPDIR (else /tmp) with a trailing backslash; a
// buffer too small gets the size needed, the buffer emptied.
DWORD GetTempPath(DWORD size, char* buffer);

// GetTempFileName: "<path>\<first three of prefix><hex>.TMP" into a buffer of MAX_PATH
// bytes; with unique 0 a new name is found and the empty file created; otherwise the name
// is formed and nothing created. A folder longer than MAX_PATH - 14 fails with
// ERROR_BUFFER_OVERFLOW and writes nothing, as Windows refuses it.
UINT GetTempFileName(const char* pathName, const char* prefix, UINT unique, char* tempFileName);

// GetShortPathName: long names are kept; copies the full path when the file exists, a
// buffer too small getting the size needed, the buffer emptied.
DWORD GetShortPathName(const char* longPath, char* shortPath, DWORD size);

constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr LONG S_OK = 0;
constexpr LONG E_FAIL = static_cast<LONG>(0x80004005u);
constexpr LONG E_INVALIDARG = static_cast<LONG>(0x80070057u);

// SHGetFolderPath: the application-data folder is $XDG_CONFIG_HOME (~/.config), the
// local one $XDG_DATA_HOME, the documents folder $HOME; each is made when missing, since
// Windows always has them. The buffer holds MAX_PATH bytes.
LONG SHGetFolderPath(HWND owner, int folder, HANDLE token, DWORD flags, char* path);

// The Windows path of the user's cache folder, $XDG_CACHE_HOME (else ~/.cache), where
// files fetched for a moment are kept; empty when no drive holds it. Not made here.
std::string UserCacheFolder();

// The value of an environment variable, as GetEnvironmentVariable reads it; empty when
// it is not set.
std::string EnvironmentText(const char* name);

// Copies a text into a caller's buffer as the Windows A-functions do: returns the
// length copied, or the size needed (length + 1) when it does not fit, leaving the
// buffer empty.
DWORD CopyOut(std::string_view text, char* buffer, DWORD size);

}  // namespace win
