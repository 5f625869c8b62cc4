/*
 * Picks the folder for downloads: the current one if it fits the buffer, else one built from a
 * setting read through a library loaded just for that call. The trailing backslash is added last,
 * for both.
 */
#include "helpers/download_folder.h"

#include "helpers/path_limit.h"
#include "libs/abi/QmTagLib.h"
#include "platform/files.h"
#include "platform/modules.h"
#include "platform/paths.h"

namespace helpers {

namespace {

std::optional<std::string> DefaultDownloads() {
    win::HMODULE tagLib = win::LoadLibrary("QmTagLib.dll");
    if (tagLib == 0) return std::nullopt;
    auto read = win::ProcAs<decltype(&ReadRegistryString)>(tagLib, "ReadRegistryString");
    char buffer[kMaxPath] = {};
    const bool found =
        read != nullptr && read("FrontEnd", "Working Directories", "Default Directory", buffer, sizeof buffer) != 0;
    win::FreeLibrary(tagLib);
    if (!found) return std::nullopt;
    const std::string folder = std::string(buffer) + "\\Downloads";
    if (folder.size() >= kMaxPath) return std::nullopt;
    win::CreateDirectory(folder.c_str(), nullptr);
    // CreateDirectory also fails when the folder exists, so the attributes decide, and a plain
    // file of that name is refused.
    const win::DWORD attributes = win::GetFileAttributes(folder.c_str());
    if (attributes == win::INVALID_FILE_ATTRIBUTES || (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0)
        return std::nullopt;
    return folder;
}

}  // namespace

std::optional<std::string> GetDownloadFolder() {
    char current[kMaxPath] = {};
    const win::DWORD length = win::GetCurrentDirectory(sizeof current, current);
    std::optional<std::string> folder;
    // 0 means failure, and a length not below the buffer size means the path did not fit.
    if (length > 0 && length < sizeof current) folder = std::string(current);
    else folder = DefaultDownloads();
    if (folder && folder->back() != '\\') *folder += '\\';
    return folder;
}

}  // namespace helpers
