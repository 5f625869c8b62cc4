#pragma once
// The project commands of the main window: new jobs and masters, adding sections or
// documents, duplicating and renaming the current project, its PDF and Word folders, a PDF
// sub folder deleted, an unconnected master connected, and the selection of a project's
// sub node after an operation.
#include <string>

#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/projects/ProjRec.h"

namespace MainWindow {

class CommandTable;

// New Job: the properties dialog creates it; on OK the tree is rebuilt, the job becomes
// TargetProj and, unless the dialog changed working directories or masters, sections are
// added. The print options ignore their clicks meanwhile.
void mnuProjectNewJob_Click(ExplorerState& state, MainWindowView& view);
// New Master: as New Job, the wizard opening whatever the dialog changed.
void mnuProjectNewMaster_Click(ExplorerState& state, MainWindowView& view);
// The add wizard over the current project for sections or for documents.
void mnuProjectAddSec_Click(ExplorerState& state, MainWindowView& view);
void mnuProjectAddOth_Click(ExplorerState& state, MainWindowView& view);
// The duplicate dialog over the current project.
void mnuProjectDuplicate_Click(ExplorerState& state, MainWindowView& view);

// Checks the new name of the project (valid, not borne by a job or connected master),
// renames its folder and the record, and points its location files that named a folder
// inside the old folder into the new one; false, after the warning or the failure's
// report, when nothing was renamed.
bool RenameProjectTo(ProjRec& proj, const std::string& name);
// Rename: asks for the new name and renames the current project, its print settings reset
// on request, a master's connection and default status carried over.
void RenameProj(ExplorerState& state, MainWindowView& view);

// Specify PDF (isPDF) or Word Folder: lets the user choose the current project's folder
// and moves the output there; true when it changed and the tree was rebuilt.
bool ChangeProjFolder(ExplorerState& state, MainWindowView& view, bool isPDF);

// Deletes the selected PDF sub folder of the current job to the recycle bin, after asking.
void mnuProjectsRightPDFDelSub_Click(ExplorerState& state, MainWindowView& view);
// Connects the selected unconnected master and stores it; the tree is not rebuilt.
void mnuProjectsRightConnect_Click(ExplorerState& state, MainWindowView& view);

// Selects the child of that text of the selected node (with fromProject, of its project
// node; an empty text selects that node itself) and clicks it; false when there is none.
bool SetToSubNode(ExplorerState& state, MainWindowView& view, const std::string& text, bool fromProject);
// The project's sub nodes; in the single view they do nothing and answer false, except
// SetToProcessed, which shows the processed files' tab there.
bool SetToProcessed(ExplorerState& state, MainWindowView& view);
bool SetToPDF(ExplorerState& state, MainWindowView& view, const std::string& subFolder);
bool SetToWQUILL(ExplorerState& state, MainWindowView& view);
bool SetToNoticesRemoved(ExplorerState& state, MainWindowView& view);
bool SetToFound(ExplorerState& state, MainWindowView& view);
bool SetToRevised(ExplorerState& state, MainWindowView& view);

void AddProjectCommands(CommandTable& table);

}  // namespace MainWindow
