#pragma once
// What the test helper registry_writer stores, shared by the helper and the test that
// checks it: writer w's n-th value is a text, a number or a run of bytes in turn, so types
// and stored sizes vary (a zero-byte binary value among them).
#include <string>

#include "platform/registry.h"

namespace registry_writer {

// The key below HKEY_CURRENT_USER that every writer stores into.
inline constexpr const char* kKeyPath = "Software\\Quillmark\\Writers";

struct Item {
    std::string name;
    win::DWORD type;
    std::string bytes;  // exactly the stored bytes
};

inline Item ItemOf(int writer, int n) {
    std::string name = "W" + std::to_string(writer) + "_" + std::to_string(n);
    switch (n % 3) {
        case 0:
            return {name, win::REG_SZ, "value " + name + '\0'};
        case 1: {
            win::DWORD v = static_cast<win::DWORD>(writer * 100000 + n);
            return {name, win::REG_DWORD, std::string(reinterpret_cast<const char*>(&v), 4)};
        }
        default:
            return {name, win::REG_BINARY, std::string(n % 5, static_cast<char>(writer))};
    }
}

}  // namespace registry_writer
