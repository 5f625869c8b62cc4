/*
 * Keeps the job list, three project records and the drop source together in one holder; the
 * accessors hand out references into it, so callers read and change the shared state directly.
 */
#include "explorer/projects/ProjRec.h"

#include "explorer/base/ModuleState.h"

namespace Projects {
namespace {

struct Holders {
    std::vector<ProjRec> jobs;
    ProjRec cur, target, source;
    std::string dropName;
    std::int32_t dropType = 0;
};

Holders& TheHolders() {
    static ModuleState<Holders> holders;
    return *holders;
}

}  // namespace

std::vector<ProjRec>& gJobs() { return TheHolders().jobs; }
ProjRec& CurProj() { return TheHolders().cur; }
ProjRec& TargetProj() { return TheHolders().target; }
ProjRec& SourceProj() { return TheHolders().source; }
std::string& gDropSourceName() { return TheHolders().dropName; }
std::int32_t& gDropSourceType() { return TheHolders().dropType; }

// Assigns in place, so references to the holder's members stay valid, but those to single jobs do
// not.
void ResetProjects() { TheHolders() = Holders{}; }

}  // namespace Projects
