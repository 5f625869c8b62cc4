// The per-user folder of the settings files, paths into it, the profile functions on files
// named by their bare names, the reference list locations and the "masters" entries.
#include <unistd.h>

#include <cstring>
#include <string>

#include "libs/abi/QmTagLib.h"
#include "libs/common/export_guard.h"
#include "libs/common/format.h"
#include "libs/tagutil/file_functions.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "platform/volumes.h"

namespace {

constexpr char kArea[] = "FrontEnd";
constexpr char kSection[] = "Settings";
constexpr char kIniFilesPath[] = "Ini Files Path";
constexpr char kSuppRefPath[] = "Supp Ref Path";
constexpr char kOrxlPath[] = "ORXL Path";
constexpr char kDefaultIniFolder[] = "Quillmark\\INI_Files";
constexpr char kSuppRefName[] = "supp.ref";
constexpr char kOrxlTail[] = "\\orxl\\orxl.ref";
constexpr char kMasters[] = "masters";
constexpr char kMainIni[] = "quillsgml.ini";
constexpr std::size_t kAppDataScratch = 301;
constexpr std::size_t kProfileScratch = 310;
constexpr std::size_t kMasterEntry = 267;

// Appends a backslash unless the text ends with one, then the tail; false (text unchanged)
// when the result would not fit the buffer.
bool AppendToFolder(char* text, std::size_t size, const char* tail) {
    const std::size_t n = std::strlen(text);
    const char* separator = win::EndsWithBackslash(text) ? "" : "\\";
    if (n + std::strlen(separator) + std::strlen(tail) + 1 > size) return false;
    qmcommon::FormatInto(text + n, size - n, "%s%s", separator, tail);
    return true;
}

// A text value of "Settings" of "FrontEnd"; the buffer always ends terminated.
bool ReadSetting(const char* name, char* buf, int32_t size) {
    if (ReadRegistryString(kArea, kSection, name, buf, size) == 0) {
        buf[0] = '\0';
        return false;
    }
    buf[size - 1] = '\0';
    return true;
}

bool PathExists(const char* path) {
    return *path != '\0' && win::GetFileAttributes(path) != win::INVALID_FILE_ATTRIBUTES;
}

bool IsFolder(const char* path) {
    const win::DWORD attributes = win::GetFileAttributes(path);
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The default folder below the application-data folder, made and stored as "Ini Files
// Path", then read back into the buffer.
bool MakeDefaultIniFolder(char* buf, int32_t size) {
    char folder[kAppDataScratch] = {};
    if (win::SHGetFolderPath(0, win::CSIDL_APPDATA | win::CSIDL_FLAG_CREATE, 0, 0, folder) != win::S_OK ||
        !AppendToFolder(folder, sizeof folder, kDefaultIniFolder) || QMMakePath(folder) != 1)
        return false;
    return WriteRegistryString(kArea, kSection, kIniFilesPath, folder) == 1 && ReadSetting(kIniFilesPath, buf, size);
}

// The settings file's path in the INI folder, or the name as given when it cannot be had.
struct ResolvedIni {
    explicit ResolvedIni(const char* fileName) {
        if (GetIniPath(fileName, path, sizeof path) != 1) file = fileName;
    }
    char path[kProfileScratch] = {};
    const char* file = path;
};

// A fresh name in the folder that no file has yet.
std::string FreshFileName(const char* folder) {
    static unsigned counter = 0;
    char name[win::MAX_PATH + 16] = {};
    for (int tries = 0; tries < 64; ++tries) {
        const unsigned unique = ((win::GetCurrentProcessId() << 8) + ++counter) & 0xFFFF;
        if (win::GetTempFileName(folder, "qm", unique == 0 ? 1 : unique, name) != 0 && !PathExists(name)) return name;
    }
    return {};
}

// Whether a file can be created in the folder: a test file is created and removed again.
bool FolderRefusesFiles(const char* folder) {
    using namespace tagutil::crt;
    const std::string name = FreshFileName(folder);
    if (name.empty()) return true;
    const int32_t fd = tagutil::OpenWithMessage(name.c_str(), kWrOnly | kCreat | kTrunc, kSRead | kSWrite, 0);
    if (fd < 0) return true;
    ::close(fd);
    // Removed only when nobody else holds it open.
    win::HANDLE exclusive = win::CreateFile(name.c_str(), win::GENERIC_WRITE, 0, nullptr, win::OPEN_EXISTING,
                                            win::FILE_ATTRIBUTE_NORMAL, 0);
    if (exclusive != win::INVALID_HANDLE_VALUE) {
        win::CloseHandle(exclusive);
        win::DeleteFile(name.c_str());
    }
    return false;
}

// Only fixed and network drives are tried for writing; removable and CD drives are not.
bool MayTestWriting(const std::string& folder) {
    if (folder.size() < 2 || folder[1] != ':') return false;
    const char letter = win::FoldChar(folder[0]);
    if (letter < 'A' || letter > 'Z') return false;
    const uint32_t type = tagutil::DriveTypeOfIndex(letter - 'A');
    return type == win::DRIVE_FIXED || type == win::DRIVE_REMOTE;
}

}  // namespace

QM_EXPORT int32_t QMAPI GetIniPath(const char* fileName, char* buf, int32_t size) {
    if (fileName != nullptr && buf != nullptr && size > 0) buf[0] = '\0';
    if (fileName == nullptr || *fileName == '\0' || buf == nullptr || size <= 0 ||
        std::strchr(fileName, '\\') != nullptr)
        return 0;
    return qmcommon::ExportGuard(0, [&] {
        if (!ReadSetting(kIniFilesPath, buf, size) && !MakeDefaultIniFolder(buf, size)) return 0;
        if (!IsFolder(buf)) QMMakePath(buf);
        if (!IsFolder(buf)) return 0;
        if (std::strlen(buf) + std::strlen(fileName) + 2 >= static_cast<std::size_t>(size)) return 0;
        return AppendToFolder(buf, static_cast<std::size_t>(size), fileName) ? 1 : 0;
    });
}

QM_EXPORT int32_t QMAPI GetSupRefPath(char* buf, int32_t size) {
    if (buf == nullptr || size <= 0) return -1;
    buf[0] = '\0';
    if (!ReadSetting(kSuppRefPath, buf, size)) {
        const win::UINT n = win::GetWindowsDirectory(buf, static_cast<win::UINT>(size));
        // Without room for the file name no path is handed out, rather than the bare folder.
        if (n == 0 || n >= static_cast<win::UINT>(size) ||
            !AppendToFolder(buf, static_cast<std::size_t>(size), kSuppRefName))
            buf[0] = '\0';
    }
    if (buf[0] == '\0') return -1;
    return PathExists(buf) ? 1 : 0;
}

QM_EXPORT int32_t QMAPI GetORXLPath(char* buf, int32_t size) {
    if (buf == nullptr || size <= 0) return -1;
    buf[0] = '\0';
    if (!ReadSetting(kOrxlPath, buf, size)) {
        const win::DWORD n = win::GetModuleFileName(0, buf, static_cast<win::DWORD>(size));
        char* cut = n == 0 || n >= static_cast<win::DWORD>(size) ? nullptr : std::strrchr(buf, '\\');
        // Without room for the file name no path is handed out, rather than the bare folder.
        if (cut == nullptr || (cut - buf) + std::strlen(kOrxlTail) + 1 > static_cast<std::size_t>(size)) buf[0] = '\0';
        else qmcommon::FormatInto(cut, size - (cut - buf), "%s", kOrxlTail);
    }
    return PathExists(buf) ? 1 : 0;
}

QM_EXPORT int32_t QMAPI GetOurProfileString(const char* section, const char* key, const char* def, char* buf,
                                            int32_t size, const char* fileName) {
    ResolvedIni ini(fileName);
    return static_cast<int32_t>(
        win::GetPrivateProfileString(section, key, def, buf, static_cast<win::DWORD>(size), ini.file));
}

QM_EXPORT int32_t QMAPI GetOurProfileInt(const char* section, const char* key, int32_t def, const char* fileName) {
    ResolvedIni ini(fileName);
    return static_cast<int32_t>(win::GetPrivateProfileInt(section, key, def, ini.file));
}

QM_EXPORT int32_t QMAPI WriteOurProfileString(const char* section, const char* key, const char* value,
                                              const char* fileName) {
    ResolvedIni ini(fileName);
    return win::WritePrivateProfileString(section, key, value, ini.file);
}

QM_EXPORT int32_t SetMasterIni(const char* entryName) {
    if (entryName == nullptr || *entryName == '\0') return 0;
    return qmcommon::ExportGuard(0, [&] {
        char entry[kMasterEntry] = {};
        if (win::GetPrivateProfileString(kMasters, entryName, "", entry, sizeof entry, kMainIni) == 0) return 0;
        // The last three fields are the flags; the folder is all before them, commas included.
        std::string value(entry);
        std::size_t cut = value.size();
        for (int field = 0; field < 3 && cut != std::string::npos; ++field)
            cut = cut == 0 ? std::string::npos : value.rfind(',', cut - 1);
        if (cut == std::string::npos) return 0;
        const std::string folder = value.substr(0, cut);
        const char* hasSub = HasSubSec(entryName, folder.c_str(), nullptr) == 1 ? "y" : "n";
        const char* hasAdd = HasAddSec(entryName, folder.c_str(), nullptr) == 1 ? "y" : "n";
        const char* readOnly = MayTestWriting(folder) && FolderRefusesFiles(folder.c_str()) ? "y" : "n";
        const std::string updated = folder + "," + hasSub + "," + hasAdd + "," + readOnly;
        return win::WritePrivateProfileString(kMasters, entryName, updated.c_str(), kMainIni) ? 1 : 0;
    });
}
