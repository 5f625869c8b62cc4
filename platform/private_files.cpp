/*
 * Turns host locations into forms other programs take, a Windows folder path and a percent-encoded
 * URL, keeping no state between calls.
 */
#include "platform/private_files.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/paths.h"

namespace win {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxPath = 260;
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::strchr("-._~/", c) != nullptr;
}

}  // namespace

std::string PrivateFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    fs::path base;
    // An unset, empty or relative value falls through to the temporary folder.
    if (runtime != nullptr && runtime[0] == '/') {
        base = runtime;
    } else {
        char temp[kMaxPath * 4];
        GetTempPath(sizeof temp, temp);
        base = HostPath(temp);
    }
    const fs::path folder = base / "Quillmark";
    // An existing folder is no error; on failure the path is still returned.
    std::error_code error;
    fs::create_directories(folder, error);
    ::chmod(folder.c_str(), 0700);
    return WindowsPath(folder) + "\\";
}

std::string FileUrl(std::string_view winPath) {
    std::string url = "file://";
    // Unsigned bytes keep the index c >> 4 within 0 to 15 above 0x7F too; a space, 0x20, becomes
    // "%20".
    for (unsigned char c : HostPath(winPath).string()) {
        if (Unreserved(c)) {
            url += static_cast<char>(c);
            continue;
        }
        url += '%';
        url += kHexDigits[c >> 4];
        url += kHexDigits[c & 0xF];
    }
    return url;
}

}  // namespace win
