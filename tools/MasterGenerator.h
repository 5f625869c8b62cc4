#pragma once
// Makes masters of our own for measurements: a working directory's Masters folder with
// masters M001, M002 ... of n sections each (pull table with titles, the section files and
// a master header with a title).
#include <filesystem>

namespace tools {

void MakeMasters(const std::filesystem::path& workDir, int masters, int sections);

}  // namespace tools
