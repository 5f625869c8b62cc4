#pragma once
// The INI profile functions: Windows-1252 text files of "[section]" headers and "key=value"
// lines, read and written as Windows does. Section and key names compare without case; a
// bare file name (no backslash) is the file in the Windows folder; a missing file reads as
// empty. A write rewrites the whole file through AtomicWriter, under an advisory lock, so
// processes writing one file at once lose nothing; every write is refused as MayWrite
// refuses it (FALSE, the last error set). Reads keep each file parsed while its host
// file's device, inode, size and change time stay the same, so a change by any process
// is seen unless it keeps all four (a program that sets the times back, a file system
// with coarse times such as FAT).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace win {

// GetPrivateProfileString: the key's value, blanks around it trimmed and one pair of
// matching quotes dropped; else the default (NULL reads as "") less its trailing blanks.
// Cut to the buffer, the return then being size-1. A NULL key lists the section's keys,
// a NULL section the file's sections: NUL-separated with two NULs at the end; a list cut
// to the buffer ends its last name short with two NULs and returns size-2.
DWORD GetPrivateProfileString(const char* app, const char* key, const char* def, char* buf, DWORD size,
                              const char* file);

// A profile file as one read found it, its sections and keys indexed (defined in profile.cpp).
struct ParsedProfile;

// One read of a profile file for many lookups (a tag definition file's hundreds of values):
// the answers of GetPrivateProfileString and GetPrivateProfileInt as the file stood when the
// reader was made, found without scanning the file's lines.
class ProfileReader {
public:
    explicit ProfileReader(const char* file);
    // GetPrivateProfileString on the file as read.
    DWORD GetString(const char* app, const char* key, const char* def, char* buf, DWORD size) const;
    // The value GetString puts into a buffer of `size` bytes (app and key given), as a text.
    std::string Value(const char* app, const char* key, const char* def, DWORD size) const;
    // GetPrivateProfileInt on the file as read.
    UINT GetInt(const char* app, const char* key, int def) const;
    // GetPrivateProfileSection on the file as read.
    DWORD GetSection(const char* app, char* buf, DWORD size) const;
    // Whether both readers hold one read of the file: kept by the parsed-file cache, so the
    // file was unchanged between them.
    bool SameRead(const ProfileReader& other) const { return parsed_ == other.parsed_; }

private:
    std::shared_ptr<const ParsedProfile> parsed_;
};

// GetPrivateProfileInt: the number at the head of the value (leading blanks, a sign, "0x"
// for hexadecimal, up to the first other character), 0 when it has no digits; the default
// when the key is missing or its value empty.
UINT GetPrivateProfileInt(const char* app, const char* key, int def, const char* file);

// GetPrivateProfileSectionNames: the section names as a list, as GetPrivateProfileString
// with a NULL section gives them.
DWORD GetPrivateProfileSectionNames(char* buf, DWORD size, const char* file);

// GetPrivateProfileSection: the section's entries as a list of "key=value" texts.
DWORD GetPrivateProfileSection(const char* app, char* buf, DWORD size, const char* file);

// WritePrivateProfileString: sets the key's value, creating the file, the section (at the
// end, after a blank line) and the key as needed and keeping the case of existing names.
// A NULL value deletes the key, a NULL key the section; all three NULL only flushes (writes
// are never held back, so there is nothing to flush) and returns TRUE. Lines are written with CR LF; comments and lines
// that are no entries stay as they were. A key set to the line it already has leaves the file
// untouched (nothing is rewritten).
BOOL WritePrivateProfileString(const char* app, const char* key, const char* value, const char* file);

// WritePrivateProfileSection: replaces the section's entries with the lines of a list of
// "key=value" texts (NUL-separated, two NULs at the end); NULL deletes the section.
BOOL WritePrivateProfileSection(const char* app, const char* lines, const char* file);

// One key's change for WritePrivateProfileEntries: a value to set, or none to delete the key.
struct ProfileEntry {
    std::string app;
    std::string key;
    std::optional<std::string> value;
};

// The changes of WritePrivateProfileString for each entry, in order, with one read and one
// rewrite of the file: for writing many keys at once (a file's built-in defaults). Either
// every change reaches the file or none does.
BOOL WritePrivateProfileEntries(const std::vector<ProfileEntry>& entries, const char* file);

// GetProfileString / GetProfileInt / WriteProfileString: the same on WIN.INI in the
// Windows folder.
DWORD GetProfileString(const char* app, const char* key, const char* def, char* buf, DWORD size);
UINT GetProfileInt(const char* app, const char* key, int def);
BOOL WriteProfileString(const char* app, const char* key, const char* value);

}  // namespace win
