#pragma once
// The main window's "Process and Print/Publish" command: works out what is selected, prints
// selected PDF and Word files through the shell, or gathers the section and document lists
// (and, to print processed files again, the last print configuration) for the print
// processing dialog, shows it and refreshes the main window from what it reports.
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainExplorer.h"

struct ProjRec;

namespace MainWindow {

// Fills colPRNFiles with the print folder path of every ".prn" row of the list that is
// selected, or of every one when none is selected (all is then set true).
void LoadPRNFiles(const ExplorerState& state, const ProjRec& proj, bool& all);

// The command; prntExist prints processed files again instead of processing.
void ProcessAndPrint(ExplorerState& state, MainWindowView& view, bool prntExist);

// The menu item: processed files are printed again when the single-project view shows its
// "Processed Files" tab, or the selected node is "Word Files", "PDF Files" or "Processed Files".
void mnuProjectPrint_Click(ExplorerState& state, MainWindowView& view);

}  // namespace MainWindow
