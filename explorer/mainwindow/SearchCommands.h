#pragma once
// The commands that act on the text of many sections at once: Search/Replace (its hits
// kept as the project's found files under a "Found Files" node), Execute Revisions and
// Remove Change/Highlight Tags, each for every section of the list or the selected ones.
#include <cstdint>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// Search/Replace in the explorer view: the text asked for, stored as "LastSearch" (and the
// replacement as "LastReplace"), looked for in every (all) or the selected file of the list.
void SearchFiles(ExplorerState& state, MainWindowView& view, bool all);

// Execute Revisions of every (all) or the selected section, after the confirmation.
void ExRevisions(ExplorerState& state, MainWindowView& view, bool all, std::int32_t helpId);
// Remove Change/Highlight Tags of every (all) or the selected section, the kind of tag
// chosen in the confirmation.
void RemoveChangeTags(ExplorerState& state, MainWindowView& view, bool all, std::int32_t helpId);

}  // namespace MainWindow
