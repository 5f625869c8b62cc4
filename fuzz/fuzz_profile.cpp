// INI files of any bytes through the profile reader: section and key lists cut to small
// and large buffers, every value, and a write read back.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/scratch.h"
#include "platform/profile.h"
#include "platform/read_cache.h"

namespace {

constexpr char kFile[] = "C:\\fuzz\\fuzz.ini";
constexpr std::size_t kMostNames = 32;

// The names of a NUL-separated list, at most kMostNames of them.
std::vector<std::string> Names(const std::vector<char>& list, std::size_t length) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < length && list[at] != '\0' && names.size() < kMostNames;) {
        const std::string name(&list[at]);
        names.push_back(name);
        at += name.size() + 1;
    }
    return names;
}

// A list read into a buffer of exactly that size, so a write past it is caught.
std::vector<std::string> List(const char* section, win::DWORD size) {
    std::vector<char> buffer(size);
    const win::DWORD length = section == nullptr
                                  ? win::GetPrivateProfileSectionNames(buffer.data(), size, kFile)
                                  : win::GetPrivateProfileString(section, nullptr, "", buffer.data(), size, kFile);
    if (length >= size) qmfuzz::Finding("list longer than its buffer", std::to_string(length));
    return Names(buffer, length);
}

void ReadValues(const std::string& section) {
    for (win::DWORD size : {1u, 2u, 9u, 4096u}) List(section.c_str(), size);
    std::vector<char> entries(4096);
    win::GetPrivateProfileSection(section.c_str(), entries.data(), static_cast<win::DWORD>(entries.size()), kFile);
    for (const std::string& key : List(section.c_str(), 4096)) {
        for (win::DWORD size : {1u, 5u, 4096u}) {
            std::vector<char> value(size);
            const win::DWORD length =
                win::GetPrivateProfileString(section.c_str(), key.c_str(), "def", value.data(), size, kFile);
            if (length >= size || value[length] != '\0') qmfuzz::Finding("value not terminated at its length", key);
        }
        win::GetPrivateProfileInt(section.c_str(), key.c_str(), 7, kFile);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qmfuzz::WriteHost(qmfuzz::DriveC() / "fuzz" / "fuzz.ini",
                      std::string_view(reinterpret_cast<const char*>(data), size));
    // One read run for the input, as the program's runs read their settings: the file is
    // parsed once and every lookup below reads the parsed lines.
    const win::ReadRun reads;
    for (win::DWORD size : {1u, 2u, 3u, 16u}) List(nullptr, size);
    for (const std::string& section : List(nullptr, 65536)) ReadValues(section);
    if (!win::WritePrivateProfileString("Fuzz Section", "FuzzKey", "fuzz value", kFile))
        qmfuzz::Finding("write refused", kFile);
    char back[64];
    win::GetPrivateProfileString("Fuzz Section", "FuzzKey", "", back, sizeof back, kFile);
    if (std::string(back) != "fuzz value") qmfuzz::Finding("written value not read back", back);
    return 0;
}
