#pragma once
// A job of generated XML sections for the job benchmarks: the section files and pull table
// of C:\JOBS\BENCH, the list of their names and the editor settings that make them XML.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "libs/abi/QmTagLib.h"
#include "platform/modules.h"
#include "platform/profile.h"
#include "tools/MasterGenerator.h"

namespace bench {

inline constexpr const char* kJobPath = "C:\\JOBS\\BENCH";
inline constexpr std::size_t kSectionBytes = 20 * 1024;

// Writes the sections and the pull table; returns the host files written.
inline std::vector<std::string> WriteJob(const std::filesystem::path& pullData, int sections) {
    std::filesystem::create_directories(pullData);
    std::ofstream pull(pullData / "PULL.TBL", std::ios::binary);
    std::vector<std::string> files;
    for (int s = 0; s < sections; ++s) {
        const std::string number = tools::SectionNumber(s);
        const std::string title = "GENERATED SECTION " + std::to_string(s);
        pull << number << "^ " << title << "\r\n";
        const std::filesystem::path file = pullData / (number + ".SEC");
        std::ofstream(file, std::ios::binary) << tools::GeneratedXmlSection(title, kSectionBytes);
        files.push_back(file.string());
    }
    return files;
}

// The names of the first n sections, each ended by a NUL, the list by one more.
inline std::string SectionList(int n) {
    std::string list;
    for (int s = 0; s < n; ++s) list += tools::SectionNumber(s) + '\0';
    return list + '\0';
}

// The editor settings of an XML job, in the settings file the tag library names.
inline void UseXmlSettings() {
    char settings[261] = {};
    auto* getIniPath = win::ProcAs<decltype(&GetIniPath)>(win::LoadLibrary("QmTagLib.dll"), "GetIniPath");
    if (getIniPath != nullptr) getIniPath("QUILLSGML.INI", settings, sizeof settings);
    win::WritePrivateProfileString("QMEditor", "USEXMLFORMAT", "1", settings);
    win::WritePrivateProfileString("QMEditor", "CONVERTHEX14FORXML", "1", settings);
}

}  // namespace bench
