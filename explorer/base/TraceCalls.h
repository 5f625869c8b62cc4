#pragma once
// The outside calls of the trace facility, one function each. They reach the platform
// directly for now; each is to go through its traced wrapper of the call boundary
// (SHGetFolderPath_ZZ, GetPrivateProfileString_ZZ, the shell copy of Tools.SHFileOP), whose
// trace calls arrive while a trace start is in progress and are ignored.
#include <cstdint>
#include <string>

namespace TraceCalls {

// SHGetFolderPath (CSIDL_APPDATA, current value) into a buffer of 260 characters; the
// buffer as filled, and the call's result (0 for success).
std::int32_t AppDataFolder(std::string& buffer);

// GetPrivateProfileString into a buffer of `size` characters; the buffer as filled.
std::string ProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::uint32_t size, const std::string& file);

// Whether a file or folder exists.
bool Exists(const std::string& path);

// VB's MkDir: makes one folder; raises vb::Error 75 when it cannot.
void MakeFolder(const std::string& path);

// The shell's file copy (no confirmation, no progress window, undoable); false when it
// failed.
bool ShellCopy(const std::string& source, const std::string& target);

}  // namespace TraceCalls
