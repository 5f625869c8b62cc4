// Test helper: writes the keys <prefix>1 .. <prefix><count>, each with its own name as
// value, one write each, into one section of an INI file.
//   profile_writer <file> <section> <prefix> <count>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/profile.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: profile_writer <file> <section> <prefix> <count>\n");
        return 2;
    }
    int count = std::atoi(argv[4]);
    for (int i = 1; i <= count; ++i) {
        std::string key = argv[3] + std::to_string(i);
        if (!win::WritePrivateProfileString(argv[2], key.c_str(), key.c_str(), argv[1])) {
            std::fprintf(stderr, "write of %s failed\n", key.c_str());
            return 1;
        }
    }
    return 0;
}
