#pragma once
// What the batch commands on many sections check first: a project whose sections may be
// rewritten, and the sections of the list to act on; each refusal after a beep.
#include <string>

#include "explorer/base/SortCollection.h"
#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/projects/ProjRec.h"

namespace MainWindow {

// A current job, or a current master that is not connected read-only.
bool WritableProject(const ProjRec& proj);

// A beep and the text in an information box.
void Refuse(const std::string& text);

// The sections of the current list (every one with all, else the selected ones) in key
// order; null after refusing with noneText when there is none.
SortCollectionRef GatherSections(const ExplorerState& state, bool all, const std::string& noneText);

// The sections gathered for a rewrite; null after refusing the project with refusal, or the
// empty gathering with noneText.
SortCollectionRef WritableSections(const ExplorerState& state, bool all, const std::string& refusal,
                                   const std::string& noneText);

}  // namespace MainWindow
