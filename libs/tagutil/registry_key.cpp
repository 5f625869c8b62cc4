// The registry functions on the per-user settings key HKEY_CURRENT_USER
// "Software\Quillmark\<app>\<Folder>" and on any open root key.
#include <algorithm>
#include <cstring>

#include "libs/abi/QmTagLib.h"
#include "libs/common/format.h"
#include "libs/tagutil/windows_platform.h"
#include "platform/memory.h"
#include "platform/modules.h"
#include "platform/registry.h"

namespace {

using win::HKEY;

constexpr char kFixedPart[] = "Software\\Quillmark";

// The full key path "Software\Quillmark\<app>\<Folder>" in a zero-filled global-heap
// buffer of exactly the length needed, freed when the object goes.
class KeyPath {
public:
    KeyPath(const char* app, const char* folder) {
        // The 3 covers the two joining backslashes and the terminator: for "FrontEnd" and
        // "Settings" that is 18 + 8 + 8 + 3 = 37 bytes. Both arguments go straight into strlen, so
        // callers must rule out null before they build a KeyPath.
        const std::size_t size = std::strlen(kFixedPart) + std::strlen(app) + std::strlen(folder) + 3;
        text_ = static_cast<char*>(win::GlobalAlloc(win::GPTR, size));
        // A failed allocation leaves the pointer null, and the constructor has no other way to
        // report it. Callers therefore test Text() before they use the path.
        if (text_ != nullptr) qmcommon::FormatInto(text_, size, "%s\\%s\\%s", kFixedPart, app, folder);
    }
    ~KeyPath() { win::GlobalFree(text_); }
    // A copy would hold the same buffer, and both destructors would free it.
    KeyPath(const KeyPath&) = delete;
    KeyPath& operator=(const KeyPath&) = delete;

    const char* Text() const { return text_; }

private:
    char* text_ = nullptr;
};

// An open registry key, closed when the object goes.
class OpenKey {
public:
    // A failed open is kept as key 0, which IsOpen() reports and the destructor skips.
    OpenKey(HKEY root, const char* path, uint32_t access) {
        if (win::RegOpenKeyEx(root, path, 0, access, &key_) != win::ERROR_SUCCESS) key_ = 0;
    }
    // Takes over a key that is already open and closes it later. A 0 from CreatedKey simply counts
    // as not open.
    explicit OpenKey(HKEY created) : key_(created) {}
    ~OpenKey() {
        if (key_ != 0) win::RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    bool IsOpen() const { return key_ != 0; }
    HKEY Key() const { return key_; }

private:
    HKEY key_ = 0;
};

// Opens the key if it exists and creates it otherwise, with write access only. The caller owns the
// result and must close it; 0 means failure.
HKEY CreatedKey(HKEY root, const char* path) {
    HKEY key = 0;
    if (win::RegCreateKeyEx(root, path, 0, nullptr, win::REG_OPTION_NON_VOLATILE, win::KEY_WRITE, nullptr, &key,
                            nullptr) != win::ERROR_SUCCESS)
        return 0;
    return key;
}

// The stored size of a value: a text with its terminator, a number in 4 bytes, any other
// type as the caller counts it.
uint32_t StoredSize(const void* data, uint32_t type, uint32_t dataLen) {
    // For text the caller's length is ignored and counted afresh, so "abc" is stored as 4 bytes.
    // The data must be terminated for this reason.
    if (type == win::REG_SZ) return static_cast<uint32_t>(std::strlen(static_cast<const char*>(data)) + 1);
    if (type == win::REG_DWORD) return 4;
    return dataLen;
}

// Deletes a key with its subtree through the shell's "SHDeleteKeyA", loaded for this call.
int32_t DeleteTreeByShell(HKEY root, const char* path) {
    using ShDeleteKey = win::LONG (*)(HKEY, const char*);
    win::HMODULE shlwapi = win::LoadLibrary("shlwapi.dll");
    if (shlwapi == 0) return 0;
    auto deleteTree = win::ProcAs<ShDeleteKey>(shlwapi, "SHDeleteKeyA");
    const bool done = deleteTree != nullptr && deleteTree(root, path) == win::ERROR_SUCCESS;
    // The function pointer leads into this library, so the release has to come after the call.
    win::FreeLibrary(shlwapi);
    return done ? 1 : 0;
}

// Appends "name|text|" for each string value of the open key, stopping at the first
// enumeration that fails.
void AppendStringValues(HKEY key, uint32_t count, char* out, std::size_t outSize, char* name, uint32_t nameSize,
                        char* data, uint32_t dataSize) {
    // With no room at all, outSize - 1 below would wrap round to a huge number.
    if (outSize == 0) return;
    std::size_t used = 0;
    for (uint32_t index = 0; index < count; ++index) {
        // Both lengths are set again on each pass because RegEnumValue overwrites them with the
        // lengths of the value it has just read.
        uint32_t nameLen = nameSize;
        // One byte is held back for the terminator written below. With an 11-byte buffer at most
        // 10 bytes are read, so data[dataLen] is at worst the last byte.
        uint32_t dataLen = dataSize - 1;
        uint32_t type = 0;
        if (win::RegEnumValue(key, index, name, &nameLen, nullptr, &type, reinterpret_cast<win::BYTE*>(data),
                              &dataLen) != win::ERROR_SUCCESS)
            return;
        if (type != win::REG_SZ) continue;
        data[dataLen] = '\0';  // a text stored without its terminator ends here all the same
        // A list cut at the end of the buffer stays terminated there.
        const int32_t n = qmcommon::FormatInto(out + used, outSize - used, "%s|%s|", name, data);
        // The cap keeps outSize - used at 1 or more, so the next pass still has room for a
        // terminator.
        used = std::min(used + static_cast<std::size_t>(n), outSize - 1);
    }
}

}  // namespace

// On entry bufLen holds the capacity of fullBuf, on return the length needed with its terminator,
// whether or not the path fitted. When it is too small, fullBuf stays untouched and the result is
// 0, so a caller can retry with the reported length. Even a call that only asks for the length
// needs a non-null fullBuf.
QM_EXPORT int32_t QMAPI QMRegFolder(const char* app, const char* Folder, char* fullBuf, int32_t* bufLen) {
    if (app == nullptr || Folder == nullptr || fullBuf == nullptr || bufLen == nullptr) return 0;
    KeyPath path(app, Folder);
    if (path.Text() == nullptr) return 0;
    const int32_t needed = static_cast<int32_t>(std::strlen(path.Text()) + 1);
    // Compared before bufLen is overwritten with the needed length, as the capacity is lost after
    // that.
    const bool fits = *bufLen >= needed;
    if (fits) std::memcpy(fullBuf, path.Text(), static_cast<std::size_t>(needed));
    *bufLen = needed;
    return fits ? 1 : 0;
}

// The three results go directly to RegQueryInfoKey, which accepts null for those not wanted. The
// longest name is counted without its terminator, the longest data in bytes.
QM_EXPORT int32_t QMAPI QueryRegistryKeyInfo(const char* app, const char* Folder, int32_t* numVals, int32_t* maxValLen,
                                             int32_t* maxDatLen) {
    if (app == nullptr || Folder == nullptr) return 0;
    KeyPath path(app, Folder);
    if (path.Text() == nullptr) return 0;
    OpenKey key(win::HKEY_CURRENT_USER, path.Text(), win::KEY_READ);
    if (!key.IsOpen()) return 0;
    return win::RegQueryInfoKey(key.Key(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                reinterpret_cast<uint32_t*>(numVals), reinterpret_cast<uint32_t*>(maxValLen),
                                reinterpret_cast<uint32_t*>(maxDatLen), nullptr, nullptr) == win::ERROR_SUCCESS
               ? 1
               : 0;
}

// The list is a global-heap block that passes to the caller, who must free it. Null comes back for
// empty arguments, a key that cannot be opened or a key without values. If no value is a string,
// the zero-filled block reads as an empty text.
QM_EXPORT char* QMAPI QMGetUserSettings(const char* app, const char* Folder) {
    if (app == nullptr || Folder == nullptr || *app == '\0' || *Folder == '\0') return nullptr;
    int32_t count = 0, maxName = 0, maxData = 0;
    if (QueryRegistryKeyInfo(app, Folder, &count, &maxName, &maxData) == 0 || count <= 0) return nullptr;
    // Each entry needs its name, its data and two bars; the rest of the 4 leaves room for the
    // final terminator. Three values with a longest name of 5 and longest data of 9 get 3 * 18 =
    // 54 bytes.
    const std::size_t outSize = static_cast<std::size_t>(count) * (maxName + maxData + 4);
    auto* out = static_cast<char*>(win::GlobalAlloc(win::GPTR, outSize));
    auto* name = static_cast<char*>(win::GlobalAlloc(win::GPTR, maxName + 1));
    auto* data = static_cast<char*>(win::GlobalAlloc(win::GPTR, maxData + 1));
    KeyPath path(app, Folder);
    if (out != nullptr && name != nullptr && data != nullptr && path.Text() != nullptr) {
        // The key is opened a second time, after the sizes were taken. A value that has since
        // outgrown its buffer, or a count that has since dropped, makes the enumeration fail and
        // ends the list there.
        OpenKey key(win::HKEY_CURRENT_USER, path.Text(), win::KEY_READ);
        if (key.IsOpen())
            AppendStringValues(key.Key(), static_cast<uint32_t>(count), out, outSize, name,
                               static_cast<uint32_t>(maxName + 1), data, static_cast<uint32_t>(maxData + 1));
    }
    win::GlobalFree(name);
    win::GlobalFree(data);
    return out;
}

QM_EXPORT int32_t QMAPI ReadRegistryString(const char* app, const char* Folder, const char* Name, char* data,
                                           int32_t dataSize) {
    // A negative size becomes 0 instead of a huge unsigned capacity. The stored length and type
    // are not passed back, and no terminator is added, which is why ReadSetting sets the last byte
    // itself.
    uint32_t size = dataSize > 0 ? static_cast<uint32_t>(dataSize) : 0;
    return ReadRegistryValue(app, Folder, Name, data, &size, nullptr);
}

QM_EXPORT int32_t QMAPI WriteRegistryString(const char* app, const char* Folder, const char* Name, const char* data) {
    // Length 0 is enough here, since StoredSize measures a REG_SZ text itself.
    return WriteRegistryValue(app, Folder, Name, data, win::REG_SZ, 0);
}

QM_EXPORT int32_t QMAPI ReadRegistryValue(const char* app, const char* Folder, const char* Name, void* data,
                                          uint32_t* dataSize, uint32_t* dataType) {
    if (app == nullptr || Folder == nullptr || Name == nullptr || data == nullptr) return 0;
    KeyPath path(app, Folder);
    if (path.Text() == nullptr) return 0;
    return ReadReg(win::HKEY_CURRENT_USER, path.Text(), Name, data, dataSize, dataType);
}

QM_EXPORT int32_t QMAPI WriteRegistryValue(const char* app, const char* Folder, const char* Name, const void* data,
                                           uint32_t dataType, uint32_t dataLen) {
    if (app == nullptr || Folder == nullptr || Name == nullptr || data == nullptr) return 0;
    KeyPath path(app, Folder);
    if (path.Text() == nullptr) return 0;
    // Type 0 stands for a number, so data must then point to 4 readable bytes and dataLen has no
    // effect. WriteReg makes no such substitution.
    const uint32_t type = dataType == 0 ? win::REG_DWORD : dataType;
    return WriteReg(win::HKEY_CURRENT_USER, path.Text(), Name, data, type, dataLen);
}

QM_EXPORT int32_t QMAPI DeleteRegistryFolder(const char* app, const char* Folder) {
    if (app == nullptr || Folder == nullptr) return 0;
    KeyPath path(app, Folder);
    return path.Text() == nullptr ? 0 : DeleteRegKey(win::HKEY_CURRENT_USER, path.Text());
}

QM_EXPORT int32_t QMAPI DeleteRegistryValue(const char* app, const char* Folder, const char* Value) {
    if (app == nullptr || Folder == nullptr || Value == nullptr) return 0;
    KeyPath path(app, Folder);
    return path.Text() == nullptr ? 0 : DeleteRegValue(win::HKEY_CURRENT_USER, path.Text(), Value);
}

// On entry dataLen is the capacity of data; RegQueryValueEx replaces it with the stored size. A
// buffer that is too small gives 0 like a missing value, while dataType may be null.
QM_EXPORT int32_t QMAPI ReadReg(uint32_t hRoot, const char* Folder, const char* Name, void* data, uint32_t* dataLen,
                                uint32_t* dataType) {
    if (Folder == nullptr || Name == nullptr || data == nullptr || dataLen == nullptr) return 0;
    OpenKey key(hRoot, Folder, win::KEY_READ);
    if (!key.IsOpen()) return 0;
    return win::RegQueryValueEx(key.Key(), Name, nullptr, dataType, static_cast<win::BYTE*>(data), dataLen) ==
                   win::ERROR_SUCCESS
               ? 1
               : 0;
}

QM_EXPORT int32_t QMAPI WriteReg(uint32_t hRoot, const char* Folder, const char* Name, const void* data,
                                 uint32_t dataType, uint32_t dataLen) {
    if (Folder == nullptr || Name == nullptr || data == nullptr) return 0;
    // Writing creates a missing folder, whereas reading and deleting values only open an existing
    // one. The wrapper closes the new key on each return below.
    OpenKey key(CreatedKey(hRoot, Folder));
    if (!key.IsOpen()) return 0;
    return win::RegSetValueEx(key.Key(), Name, 0, dataType, static_cast<const win::BYTE*>(data),
                              StoredSize(data, dataType, dataLen)) == win::ERROR_SUCCESS
               ? 1
               : 0;
}

QM_EXPORT int32_t QMAPI DeleteRegValue(uint32_t hRoot, const char* Folder, const char* Name) {
    if (Folder == nullptr || Name == nullptr) return 0;
    OpenKey key(hRoot, Folder, win::KEY_ALL_ACCESS);
    if (!key.IsOpen()) return 0;
    return win::RegDeleteValue(key.Key(), Name) == win::ERROR_SUCCESS ? 1 : 0;
}

QM_EXPORT int32_t QMAPI DeleteRegKey(uint32_t hRoot, const char* Folder) {
    if (Folder == nullptr) return 0;
    // On the NT family RegDeleteKey refuses a key that still has subkeys, so the whole tree is
    // removed through the shell function instead. Any failure there, a missing library included,
    // comes back as 0.
    switch (GetWindowsPlatform(nullptr, nullptr)) {
        case tagutil::kPlatform9x:
            return win::RegDeleteKey(hRoot, Folder) == win::ERROR_SUCCESS ? 1 : 0;
        case tagutil::kPlatformNT:
            return DeleteTreeByShell(hRoot, Folder);
        default:
            return 0;
    }
}
