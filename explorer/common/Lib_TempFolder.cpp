/*
 * Finds a folder for temporary files that exists and has enough free space. QMTempDir offers
 * candidates in order, first the system's temporary folder and then "temp" under each work
 * directory, and QMCheckTempDir accepts or refuses them. Folders made during a refused attempt are
 * deleted again.
 */
#include "explorer/common/Lib_TempFolder.h"

#include "explorer/base/FileIO.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/projects/Lib_WorkDirs.h"

namespace Tools {

namespace {

using DebugTrace::TraceScope;
namespace W = ExternalPrograms_Windows;

// Silent, unconfirmed, permanent deletion without error boxes.
constexpr std::int32_t kDeleteQuietly = 0x414;
constexpr std::int32_t kPathBuffer = 260;

// A fresh, empty temporary file's name in the folder ("qmt" and a number), the file
// itself deleted again; empty when the system could not make one.
std::string UniqueName(const std::string& folder) {
    std::string name(kPathBuffer, ' ');
    if (W::GetTempFileName_ZZ(folder, "qmt", 0, name) == 0) return {};
    name = Print::MyTrim(name);
    // The system call leaves a file of this name, which would stand in the way of the folder that
    // QMCheckTempDir creates under it.
    DeleteFiles(name, kDeleteQuietly, "");
    return name;
}

bool HasRoom(const std::string& folder, std::int32_t minFree) {
    // A minimum of 0 or less skips the disk query.
    return minFree <= 0 || Lib::QMGetDiskFreeSpace(folder) >= minFree;
}

}  // namespace

std::string QMCheckTempDir(const std::string& candidate, std::int32_t minFree, bool makeUnique) {
    TraceScope trace(3, "Tools:Function QMCheckTempDir");
    if (!Lib::ExistsFolder(candidate)) return {};
    const std::string folder = makeUnique ? UniqueName(candidate) : candidate;
    if (folder.empty() || !FileIO::MkAllDirs(folder)) return {};
    if (HasRoom(folder, minFree)) return folder;
    // Only a unique folder was made here; a plain candidate belongs to others and stays.
    if (makeUnique) DeleteFiles(folder, kDeleteQuietly, "");
    return {};
}

std::string QMTempDir(std::int32_t minFree, bool makeUnique) {
    TraceScope trace(3, "Tools:Function QMTempDir");
    std::string system(kPathBuffer, ' ');
    std::string result;
    if (W::GetTempPath_ZZ(kPathBuffer, system) > 0) result = QMCheckTempDir(Print::MyTrim(system), minFree, makeUnique);
    for (const std::string& workDir : Projects::gWorkDirs()) {
        if (!result.empty()) break;
        const std::string candidate = workDir + "\\temp\\";
        // Noted before the folder is created, so that the cleanup below removes a "temp" made in
        // this pass and leaves one that was already there.
        const bool existed = Lib::ExistsFolder(candidate);
        if (!existed && !FileIO::MkAllDirs(candidate)) continue;
        result = QMCheckTempDir(candidate, minFree, makeUnique);
        if (result.empty() && !existed) DeleteFiles(workDir + "\\temp", kDeleteQuietly, "");
    }
    return result;
}

}  // namespace Tools
