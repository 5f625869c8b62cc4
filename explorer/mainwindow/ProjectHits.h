#pragma once
// The sections a search found or a revision run changed, kept with the current project and
// its own record (its job entry or connected master) and shown under the project's "Found
// Files" or "Revised Files" node.
#include <string>

#include "explorer/base/SortCollection.h"
#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// The files become the found files of the current project and of its record, with the text
// searched for.
void KeepFoundFiles(const SortCollectionRef& files, const std::string& lastFound);
// The files become the revised files of the current project and of its record.
void KeepRevisedFiles(const SortCollectionRef& files);

// Selects and clicks the project's sub node of the text ("Found Files", "Revised Files"),
// first adding it under the project node when there is none: the project kind's folder
// pictures, the sections folder as its tag, expanded.
void ShowHitsNode(ExplorerState& state, MainWindowView& view, const std::string& text);

}  // namespace MainWindow
