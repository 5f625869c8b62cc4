#pragma once
// The commands on the sections and files chosen in the current list: delete, overwrite from
// the source masters, section properties, rename, tailoring, and choosing all or none.
#include "explorer/mainwindow/MainExplorer.h"

#include <string>
#include <vector>

namespace MainWindow {

class CommandTable;

// Delete: the chosen sections and the chosen other files, each kind confirmed on its own;
// the sections through the section operations, the files to the recycle bin.
void mnuSectionsDelete_Click(ExplorerState& state, MainWindowView& view);
// Overwrite: a job's chosen sections taken again from the projects they came from.
void mnuSectionsOverwrite_Click(ExplorerState& state, MainWindowView& view);
// Section Properties: the dialog opened on the chosen section, where one fits.
void mnuSectionsProperties_Click(ExplorerState& state, MainWindowView& view);
// Rename: a section through the rename dialog; a document by editing its name in place.
void mnuSectionsRename_Click(ExplorerState& state, MainWindowView& view);
// Tailor: the tailoring dialog over the chosen sections of the current list.
void mnuSectionsTailor_Click(ExplorerState& state, MainWindowView& view);
// The project's Tailor: the dialog over every section of the file list, when it shows sections.
void mnuProjectTailorSec_Click(ExplorerState& state, MainWindowView& view);
// Select All takes the sections (every item outside a sections list); Unselect All lets all
// go. Lists of projects are left alone.
void mnuSectionsSelAll_Click(ExplorerState& state, MainWindowView& view);
void mnuSectionsUnsAll_Click(ExplorerState& state, MainWindowView& view);

void AddSectionFileCommands(CommandTable& table);

// frmTailorProject over the sections of the current project, loaded, then shown modally;
// opened after sections were added (newOnly), shown only when one of them has options.
void ShowTailorProject(const std::vector<std::string>& sections, int helpId, bool newOnly);

}  // namespace MainWindow
