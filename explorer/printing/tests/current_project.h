#pragma once
// The project the printing tests work on: the job HOSPITAL or the demo master of the
// explorer fixture's working directory.
#include "explorer/projects/ProjRec.h"

namespace {

inline void MakeCurrent(bool job) {
    ProjRec& proj = Projects::CurProj();
    proj.Name = job ? "HOSPITAL" : "DEMO";
    proj.path = job ? "C:\\QM\\Jobs\\HOSPITAL" : "C:\\QM\\Masters\\DEMO";
    proj.PType = job ? Projects::kJob : Projects::kMaster;
}

}  // namespace
