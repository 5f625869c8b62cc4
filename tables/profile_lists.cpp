/*
 * Wraps GetPrivateProfileString to return a section's key names as a list, or one key's value as a
 * string, both empty when nothing is found.
 */
#include "tables/profile_lists.h"

#include <cstring>

#include "platform/profile.h"

namespace tables {

std::vector<std::string> ProfileKeys(const char* section, int size, const std::string& path) {
    // The two extra zero bytes end the walk below even when the list fills `size`.
    std::vector<char> buffer(std::size_t(size) + 2, '\0');
    win::GetPrivateProfileString(section, nullptr, "", buffer.data(), win::DWORD(size), path.c_str());
    std::vector<std::string> keys;
    for (const char* p = buffer.data(); *p != '\0'; p += std::strlen(p) + 1) keys.emplace_back(p);
    return keys;
}

std::string ProfileValue(const char* section, std::string_view key, int size,
                         const std::string& path) {
    std::vector<char> buffer(std::size_t(size) + 1, '\0');
    const std::string name(key);
    win::GetPrivateProfileString(section, name.c_str(), "", buffer.data(), win::DWORD(size), path.c_str());
    return buffer.data();
}

}  // namespace tables
