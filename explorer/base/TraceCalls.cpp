/*
 * Passes the trace facility's outside calls on to the platform and turns the answers into a filled
 * buffer, a truth value or a VB error.
 */
#include "explorer/base/TraceCalls.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/vb_error.h"

namespace TraceCalls {

std::int32_t AppDataFolder(std::string& buffer) {
    // The call writes straight into the string, so it needs its full size beforehand.
    buffer.assign(win::MAX_PATH, '\0');
    return win::SHGetFolderPath(0, win::CSIDL_APPDATA, 0, 0, buffer.data());
}

std::string ProfileString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::uint32_t size, const std::string& file) {
    std::string buffer(size, '\0');
    win::GetPrivateProfileString(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.data(), size, file.c_str());
    return buffer;
}

bool Exists(const std::string& path) { return win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES; }

void MakeFolder(const std::string& path) {
    // CreateDirectory makes only the last folder of the path and also fails when that folder
    // exists, so both a missing parent and an existing folder raise error 75.
    if (!win::CreateDirectory(path.c_str(), nullptr)) throw vb::Error(75);
}

bool ShellCopy(const std::string& source, const std::string& target) {
    return win::CopyFile(source.c_str(), target.c_str(), win::FALSE) != win::FALSE;
}

}  // namespace TraceCalls
