#pragma once
// What a run of Quillmark32 left in its settings store, read from the sandbox's registry.
#include <string>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace explorer_test {

// The key of a section of the explorer's settings store, 0 when it is missing.
inline win::HKEY OpenStoredSection(const std::string& section) {
    const std::string path = "Software\\Quillmark\\FrontEnd\\" + section;
    win::HKEY handle = 0;
    if (win::RegOpenKeyEx(win::HKEY_CURRENT_USER, path.c_str(), 0, win::KEY_READ, &handle) != win::ERROR_SUCCESS)
        return 0;
    return handle;
}

// A value of the explorer's settings store, empty when missing.
inline std::string Stored(const std::string& section, const char* key) {
    const win::HKEY handle = OpenStoredSection(section);
    if (handle == 0) return {};
    char data[256] = {};
    win::DWORD size = sizeof data;
    const bool read = win::RegQueryValueEx(handle, key, nullptr, nullptr, reinterpret_cast<win::BYTE*>(data), &size) ==
                      win::ERROR_SUCCESS;
    win::RegCloseKey(handle);
    return read ? std::string(data) : std::string();
}

// Every value of a section, names and texts in the order they were first written.
inline std::vector<std::pair<std::string, std::string>> StoredSection(const std::string& section) {
    std::vector<std::pair<std::string, std::string>> values;
    const win::HKEY handle = OpenStoredSection(section);
    if (handle == 0) return values;
    for (win::DWORD index = 0;; ++index) {
        char name[256] = {};
        char data[256] = {};
        win::DWORD nameSize = sizeof name;
        win::DWORD dataSize = sizeof data;
        if (win::RegEnumValue(handle, index, name, &nameSize, nullptr, nullptr, reinterpret_cast<win::BYTE*>(data),
                              &dataSize) != win::ERROR_SUCCESS)
            break;
        values.emplace_back(name, data);
    }
    win::RegCloseKey(handle);
    return values;
}

}  // namespace explorer_test
