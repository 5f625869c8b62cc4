#pragma once
// The folders of the current project that tailoring writes into: its work folder and the
// print data folder under it.
#include <cstdint>
#include <string>

#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"

namespace Tailoring {

// The print data folder, as appended to a work folder.
inline constexpr const char* kPrintFolder = "\\prntdata\\";

// The current project's work folder.
inline std::string WorkFolder() {
    std::string path;
    std::int32_t type = 0;
    return Lib::QmWorkDir(Projects::CurProj(), path, type, true);
}

}  // namespace Tailoring
