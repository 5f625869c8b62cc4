#pragma once
// The explorer's path and file helpers: existence tests, a writable-folder probe, folder
// listing, moving, taking paths apart and joining them, the extension rule that knows the
// dotted 2004 section numbers, file type names, volume label and free space, file dates,
// one-line files, whole folder paths, quoting, and a copy that checks the room first.
#include <cstdint>
#include <string>

#include "platform/text.h"

namespace Lib {

bool ExistsFile(const std::string& path);
bool ExistsFolder(const std::string& path);
// True when the folder exists and a probe file can be written in it.
bool ExistsWritableFolder(const std::string& path, bool& folderExists);
// True when no entry of the folder matches the pattern (with filesOnly: no file matches);
// firstName gets the first entry found, in upper case.
bool FolderIsEmpty(std::string folder, const std::string& pattern, std::string& firstName, bool filesOnly);
bool MoveFile(const std::string& source, const std::string& destination);
// True when the path's short form, lengthened by extraLength, stays below 122 characters.
bool Check16BitPath(const std::string& path, std::int16_t extraLength);
// The extension with its dot; empty for none and for the dotted level of a section number.
std::string GetFileExt(std::string name);
// The "Type" column text of an extension; folderKind 1 is a project's sections folder.
std::string GetFileTypeFromExt(std::string ext, std::int16_t folderKind);
// 1 copy under its own name, -1 copy as ".tpl", 0 not taken.
std::int16_t IsSupportedFile(std::int32_t targetType, std::int32_t sourceKind, const std::string& name);
std::string GetFileNameNoExt(std::string path);
// "c:" or "c:\" for a path with a drive letter, else empty.
std::string GetDriveFromPath(const std::string& pth, bool withBackslash);
// The folders between drive and file name, as "\a\b\".
std::string GetDirectoryFromPath(const std::string& path);
std::string GetFileFromPath(const std::string& path, bool withoutExt);
// The path without its last element and the backslash before it.
std::string GetFolderFromPath(const std::string& path);
std::string CreatePathName(std::string sFolder, std::string sFile);
std::string GetVolLabel(const std::string& path);
// Free bytes on the path's drive, at most 2147483647; -1 when unknown.
std::int32_t QMGetDiskFreeSpace(const std::string& path);
// The file's date of last change as "m/d/yy h:mm am", or empty.
std::string MyDateTime(const std::string& pth);
// The file's first 260 bytes, cut at a NUL and trimmed.
std::string Read1LineFromFile(const std::string& path);
// Replaces the file by the text's bytes alone.
bool Write1LineToFile(const std::string& path, const std::string& text);
// Creates every missing level of the folder path; true when it exists afterwards.
bool MakePath(std::string path);
std::string QuoteIt(const std::string& Str);
// The path without one trailing backslash; the folder with one (an empty text stays empty).
using win::NoTrailingBackslash;
using win::WithTrailingBackslash;
// Copies one file, checking the room on the destination; on a full removable disk asks
// for further disks. 1 copied, -1 copied after a disk change, 0 not copied.
std::int16_t CheckSpaceAndCopy(const std::string& source, const std::string& destination, bool removable,
                               const std::string& errorPrefix, const std::string& title, const std::string& extraPrompt,
                               const std::string& pattern1, const std::string& pattern2, std::string cleanupFolder);

}  // namespace Lib
