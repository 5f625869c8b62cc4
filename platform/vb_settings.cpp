/*
 * Stores, reads, lists and deletes named texts in the current user's registry hive. The public
 * functions build their key path through KeyPath, which refuses empty names before the registry is
 * touched. Reading and deleting a single value open an existing section through OpenSection, while
 * SaveSetting creates the section it needs. A Key object owns the open handle, so early returns
 * close it too.
 */
#include "platform/vb_settings.h"

#include <cstring>
#include <initializer_list>
#include <optional>

#include "platform/registry.h"

namespace vb {

namespace {

using win::DWORD;
using win::HKEY;

constexpr std::string_view kSettingsRoot = "Software\\VB and VBA Program Settings";

// The key path of an application or section; empty when a name is empty, since an empty
// part would name the key above it.
std::optional<std::string> KeyPath(std::initializer_list<std::string_view> names) {
    // The names "App" and "Main" give the root followed by "\App\Main".
    std::string path(kSettingsRoot);
    for (std::string_view name : names) {
        if (name.empty()) return std::nullopt;
        path += '\\';
        path += name;
    }
    return path;
}

// An open registry key, closed when it goes out of scope.
class Key {
public:
    Key() = default;
    ~Key() {
        if (handle_ != 0) win::RegCloseKey(handle_);
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    // For an open or create call to fill. Use it on a Key that holds nothing yet, since an
    // overwritten handle is not closed.
    HKEY* Out() { return &handle_; }
    HKEY get() const { return handle_; }

private:
    HKEY handle_ = 0;
};

bool OpenSection(std::string_view app, std::string_view section, DWORD access, Key& key) {
    std::optional<std::string> path = KeyPath({app, section});
    return path && win::RegOpenKeyEx(win::HKEY_CURRENT_USER, path->c_str(), 0, access, key.Out()) == win::ERROR_SUCCESS;
}

bool IsText(DWORD type) { return type == win::REG_SZ || type == win::REG_EXPAND_SZ; }

// Stored text bytes up to the first NUL (VB strips the terminator it stored).
std::string TextOf(const char* bytes, DWORD size) { return std::string(bytes, strnlen(bytes, size)); }

std::optional<std::string> ReadText(HKEY key, const std::string& name) {
    DWORD type = 0, size = 0;
    // With no data buffer this call just reports the type and the byte count, which sizes the
    // buffer for the second call.
    if (win::RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size) != win::ERROR_SUCCESS || !IsText(type))
        return std::nullopt;
    std::string data(size, '\0');
    if (win::RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<win::BYTE*>(data.data()), &size) !=
        win::ERROR_SUCCESS)
        return std::nullopt;
    return TextOf(data.data(), size);
}

bool DeleteTree(std::optional<std::string> path) {
    // Removes the key with everything below it. A path refused by KeyPath stops here, so an empty
    // name cannot widen the deletion to the settings root.
    return path && win::SHDeleteKey(win::HKEY_CURRENT_USER, path->c_str()) == win::ERROR_SUCCESS;
}

}  // namespace

bool SaveSetting(std::string_view app, std::string_view section, std::string_view key, std::string_view value) {
    std::optional<std::string> path = KeyPath({app, section});
    if (!path || key.empty()) return false;
    Key k;
    if (win::RegCreateKeyEx(win::HKEY_CURRENT_USER, path->c_str(), 0, nullptr, win::REG_OPTION_NON_VOLATILE,
                            win::KEY_WRITE, nullptr, k.Out(), nullptr) != win::ERROR_SUCCESS)
        return false;
    // The view need not be NUL-terminated, so a copy supplies the terminator that is stored with
    // the text: "on" takes 3 bytes.
    std::string text(value);
    return win::RegSetValueEx(k.get(), std::string(key).c_str(), 0, win::REG_SZ,
                              reinterpret_cast<const win::BYTE*>(text.c_str()),
                              static_cast<DWORD>(text.size() + 1)) == win::ERROR_SUCCESS;
}

std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
    Key k;
    // An empty value name would address the key's unnamed default value, so it is answered with
    // the default text instead.
    if (key.empty() || !OpenSection(app, section, win::KEY_READ, k)) return std::string(defaultValue);
    // A stored empty text is still a result; the default replaces a failed read or a value that is
    // not text.
    return ReadText(k.get(), std::string(key)).value_or(std::string(defaultValue));
}

std::vector<std::pair<std::string, std::string>> GetAllSettings(std::string_view app, std::string_view section) {
    std::vector<std::pair<std::string, std::string>> out;
    Key k;
    DWORD maxName = 0, maxData = 0;
    if (!OpenSection(app, section, win::KEY_READ, k) ||
        win::RegQueryInfoKey(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData,
                             nullptr, nullptr) != win::ERROR_SUCCESS)
        return out;
    // The reported name length leaves out the terminator, hence the extra character.
    std::string name(maxName + 1, '\0'), data(maxData + 1, '\0');
    for (DWORD index = 0;; ++index) {
        // Set again on each round, because the call replaces both capacities with the lengths of
        // the value it returned.
        DWORD nameLen = static_cast<DWORD>(name.size()), size = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (win::RegEnumValue(k.get(), index, name.data(), &nameLen, nullptr, &type,
                              reinterpret_cast<win::BYTE*>(data.data()), &size) != win::ERROR_SUCCESS)
            break;
        // Values of other types are passed over but still use up an index.
        if (IsText(type)) out.emplace_back(name.substr(0, nameLen), TextOf(data.data(), size));
    }
    return out;
}

bool DeleteSetting(std::string_view app, std::string_view section, std::string_view key) {
    Key k;
    return !key.empty() && OpenSection(app, section, win::KEY_ALL_ACCESS, k) &&
           win::RegDeleteValue(k.get(), std::string(key).c_str()) == win::ERROR_SUCCESS;
}

bool DeleteSetting(std::string_view app, std::string_view section) { return DeleteTree(KeyPath({app, section})); }

bool DeleteSetting(std::string_view app) { return DeleteTree(KeyPath({app})); }

}  // namespace vb
