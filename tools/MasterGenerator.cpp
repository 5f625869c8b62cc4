#include "tools/MasterGenerator.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace tools {

namespace {

// "DD SS NN": a section number of the 2004 form from a running count.
std::string SectionNumber(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d %02d %02d", 1 + i / 100 % 48, i / 10 % 10 * 10, i % 10 * 10);
    return text;
}

void WriteHeader(const std::filesystem::path& file, const std::string& title) {
    std::string bytes(2692, '\0');
    bytes.replace(2, title.size(), title);
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

void MakeMasters(const std::filesystem::path& workDir, int masters, int sections) {
    for (const char* sub : {"Jobs", "Template/wSection", "Template/wFormat"})
        std::filesystem::create_directories(workDir / sub);
    for (int m = 1; m <= masters; ++m) {
        char name[16];
        std::snprintf(name, sizeof name, "M%03d", m);
        const auto folder = workDir / "Masters" / name;
        std::filesystem::create_directories(folder);
        std::ofstream pull(folder / "pull.tbl", std::ios::binary);
        for (int s = 0; s < sections; ++s) {
            const std::string number = SectionNumber(s);
            pull << number << "^ GENERATED SECTION " << s << "\r\n";
            std::ofstream(folder / (number + ".sec"), std::ios::binary)
                << "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><STL>GENERATED SECTION " << s
                << "</STL></SEC>\r\n";
        }
        pull << "*****\r\n";
        WriteHeader(folder / "wmaster.hdr", std::string("Generated master ") + name);
    }
}

}  // namespace tools
