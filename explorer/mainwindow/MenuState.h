#pragma once
// What is selected in the main window (the current project and the items chosen in its list)
// and the menu update that enables and captions every project and section command by it.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/mainwindow/MainExplorer.h"

class SortCollection;

namespace MainWindow {

// GetSelected's summary of the selection.
struct Selection {
    bool bSelProj = false;  // a project is current
    bool bSelSec = false;   // the list's selected item is selected
    bool bPrn = false;      // the list shows processed files
    bool bNonSec = false;   // the item is no section file, or the list shows processed files
    bool bPDF = false;      // the item is a PDF file
    bool bWQuill = false;   // the item is a Word document standing for a section
    std::string sSelFile;   // the item's text
};

// The list the selection is read from: the current tab's list in the single-project view,
// the file list otherwise.
const ExplorerList& CurrentList(const ExplorerState& state);

Selection GetSelected(const ExplorerState& state);

// Collects the chosen items (every item with all): sections into sections and sorted, other
// files (their text, with the tag appended when it holds no ".") into others; each target may
// be null. With others the folder of the files is set. True when something was collected.
bool GetSelections(const ExplorerState& state, std::vector<std::string>* sections, SortCollection* sorted,
                   std::vector<std::string>* others, std::string& folder, bool all);

// Fills SectionNameList with the selected (onlySelected non-zero) or every section of the
// list; the number of names.
std::int32_t GetSectionList(ExplorerState& state, std::int16_t onlySelected);

// Enables and captions the menu items and toolbar buttons by the selection.
void SetMenus(ExplorerState& state);

// The help context of the project properties item: 1250 for a job, 1050 otherwise.
void SetF1s(ExplorerState& state, bool isJob);
// The help context of the list pop-up's print item for the print caption.
void SetPrintHelp(ExplorerState& state, const std::string& cap);

// The folder colour sub-menu takes the caption and the checked code of the last node click.
void ShowFolderColors(ExplorerState& state);

// The help at its contents; an error of the help call shows its description.
void mnuHelpContents_Click(MainWindowView& view);

// The menu item whose command a toolbar button runs; empty for a key without one.
std::string ToolbarCommand(const std::string& key);

}  // namespace MainWindow
