#pragma once
// The main window's "Process and Print/Publish" command: works out what is selected, prints
// selected PDF and Word files through the shell, or gathers the section and document lists
// (and, to print processed files again, the last print configuration) for the print
// processing dialog, shows it and refreshes the main window from what it reports.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainExplorer.h"

struct ProjRec;

namespace Printing {

// The lists the command shares with the print processing dialog.
struct PrintLists {
    // Section names, each followed by a NUL, with two more NULs at the end.
    std::string sSecList;
    // Other-document names without extension, each followed by a NUL, two more at the end.
    std::string sTplList;
    // Processed files: full paths when filled by the command, bare names by the run.
    std::vector<std::string> colPRNFiles;
};
PrintLists& Lists();

// The print processing dialog's public members, set before it is shown and read after.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    // Shows the dialog modally, owned by the main window.
    virtual void Show() = 0;

    bool prntExist = false;
    bool bSelPrnt = false;
    // 1: preselect the sections of sSecList; 2: the documents of sTplList.
    std::int16_t UseSTLists = 0;
    // 0 nothing to show, 2 processed files, 4 PDF files, 5 Word files.
    std::int16_t ProcessedFiles = 0;
    bool needRefresh = false;
};

// Makes the dialog the command shows; none installed means the dialog is not built yet.
using PrintDialogFactory = std::function<std::unique_ptr<PrintDialog>()>;
PrintDialogFactory SetPrintDialogFactory(PrintDialogFactory factory);

// True when the entry (without its NUL) is one of the NUL-ended entries of the list, compared
// whole and, with ignoreCase, without case.
bool ListHolds(const std::string& list, const std::string& entry, bool ignoreCase = false);

// Fills colPRNFiles with the print folder path of every ".prn" row of the list that is
// selected, or of every one when none is selected (all is then set true).
void LoadPRNFiles(const MainWindow::ExplorerState& state, const ProjRec& proj, bool& all);

// The command; prntExist prints processed files again instead of processing.
void ProcessAndPrint(MainWindow::ExplorerState& state, MainWindow::MainWindowView& view,
                     bool prntExist);

// The menu item: processed files are printed again when the single-project view shows its
// "Processed Files" tab, or the selected node is "Word Files", "PDF Files" or "Processed Files".
void mnuProjectPrint_Click(MainWindow::ExplorerState& state, MainWindow::MainWindowView& view);

// Adds the four print items to the main window's commands.
void AddPrintCommands(MainWindow::CommandTable& table);

}  // namespace Printing
