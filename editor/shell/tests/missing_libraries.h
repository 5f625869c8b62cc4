#pragma once
// The libraries the editor binds at start that a program folder lacks, in the order the
// editor loads them; each one missing shows one "File Unavailable" box.
#include <filesystem>
#include <string>
#include <vector>

namespace editor_shell_test {

inline std::vector<std::string> MissingLibraries(const std::filesystem::path& programFolder) {
    std::vector<std::string> missing;
    for (const char* name : {"QmTagLib", "QmPrep32", "QmPrint32", "QMExtend", "QmHtmHlp"}) {
        if (!std::filesystem::exists(programFolder / ("lib" + std::string(name) + ".so"))) missing.push_back(name);
    }
    return missing;
}

}  // namespace editor_shell_test
