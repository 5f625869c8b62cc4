#pragma once
// One project as the explorer passes it between procedures, the job list and the three
// project variables. The search and revision collections are shared between copies.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/base/SortCollection.h"

struct ProjRec {
    std::string Name;        // folder name; empty when the variable holds no project
    std::int32_t PType = 0;  // 0 master, 1 job
    std::string Title;
    std::string path;           // the project folder, also its tree node's key
    std::int16_t SecCount = 0;  // -1 while not counted
    bool CheckedTitle = false;
    SortCollectionRef FoundFiles;
    SortCollectionRef RevisedFiles;
    std::string LastFound;
    std::int32_t ViewPrefs = 0;
};

namespace Projects {

constexpr std::int32_t kMaster = 0;
constexpr std::int32_t kJob = 1;

// The job list, indexed from 1: element 0 exists and stays empty once a load has made the
// list; the vector is empty before the first load.
std::vector<ProjRec>& gJobs();

ProjRec& CurProj();
ProjRec& TargetProj();
ProjRec& SourceProj();

// The project dragged onto the current one in the main window's tree while the wizard that
// the drop opens runs: its name (empty otherwise) and type.
std::string& gDropSourceName();
std::int32_t& gDropSourceType();

// Empties the four holders (for a fresh start of the project store).
void ResetProjects();

}  // namespace Projects
