#pragma once
// Reading a tag definition file's keys and values with bounded buffers.
#include <string>
#include <string_view>
#include <vector>

namespace tables {

// The keys of a section, read into a buffer of `size` bytes (a list cut short ends there).
std::vector<std::string> ProfileKeys(const char* section, int size, const std::string& path);

// A key's value with an empty default, read into a buffer of `size` bytes.
std::string ProfileValue(const char* section, std::string_view key, int size,
                         const std::string& path);

}  // namespace tables
