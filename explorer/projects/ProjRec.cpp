#include "explorer/projects/ProjRec.h"

#include "explorer/base/ModuleState.h"

namespace Projects {
namespace {

struct Holders {
    std::vector<ProjRec> jobs;
    ProjRec cur, target, source;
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

void ResetProjects() { TheHolders() = Holders{}; }

}  // namespace Projects
