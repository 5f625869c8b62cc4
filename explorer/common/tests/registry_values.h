#pragma once
// Text values of the sandbox's registry, set and read past the code under test.
#include <optional>
#include <string>

#include "platform/registry.h"

namespace registry_values {

inline void Set(win::HKEY root, const std::string& key, const std::string& name, const std::string& value) {
    win::HKEY opened = 0;
    ASSERT_EQ(win::RegCreateKeyEx(root, key.c_str(), 0, nullptr, 0, win::KEY_ALL_ACCESS, nullptr, &opened, nullptr),
              win::ERROR_SUCCESS);
    win::RegSetValueEx(opened, name.c_str(), 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(value.c_str()),
                       static_cast<win::DWORD>(value.size() + 1));
    win::RegCloseKey(opened);
}

// The value's text without its terminator; nothing when it is not there.
inline std::optional<std::string> Get(win::HKEY root, const std::string& key, const std::string& name) {
    win::HKEY opened = 0;
    if (win::RegOpenKeyEx(root, key.c_str(), 0, win::KEY_READ, &opened) != win::ERROR_SUCCESS) return std::nullopt;
    char data[1024] = {};
    win::DWORD size = sizeof data - 1;
    win::LONG rc =
        win::RegQueryValueEx(opened, name.c_str(), nullptr, nullptr, reinterpret_cast<win::BYTE*>(data), &size);
    win::RegCloseKey(opened);
    if (rc != win::ERROR_SUCCESS) return std::nullopt;
    return std::string(data);
}

}  // namespace registry_values
