#pragma once
// The commands that act on the current project as a whole: deleting it (keeping one master
// connected and a primary master chosen), its properties dialog, and executing the
// revisions of chosen sections or removing their change or highlight tags.
#include <cstdint>
#include <string>

#include "explorer/base/SortCollection.h"
#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

class CommandTable;

// Delete: after asking, the project's outside output folders (on request) and its folder go
// to the recycle bin; a master leaves the connected masters, the primary one asking for
// another; the only master can be replaced by a downloaded one first.
void mnuProjectDelete_Click(ExplorerState& state, MainWindowView& view);
// The Delete key: a job, or a master not on a read-only device, is deleted; else a beep.
void CheckAndDeleteProj(ExplorerState& state, MainWindowView& view);
// Properties: the dialog edits the current project; on OK the tree follows a new name or
// folder.
void mnuProjectProperties_Click(ExplorerState& state, MainWindowView& view);

// Executes the revisions of the sections; the revised ones become the project's "Revised
// Files" and are shown. Nothing for a read-only master. The list is released.
void ExecuteRevisions(ExplorerState& state, MainWindowView& view, SortCollectionRef& sections,
                      const std::string& unused, bool backup);
// Removes the change (iWhich 1) or highlight tags from the sections. Nothing for a
// read-only master, whose files cannot be rewritten. The list is released.
void RemoveChangeNotices(ExplorerState& state, MainWindowView& view, SortCollectionRef& soSect, std::int16_t iWhich,
                         bool bAll);

void AddTreeProjectCommands(CommandTable& table);

}  // namespace MainWindow
