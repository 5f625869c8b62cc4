#pragma once
// The print processing dialog as the main window's "Process and Print/Publish" command opens
// it: the section, document and processed-file lists the command fills for it, the dialog's
// public members, and the maker that the forms install.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
// A dialog from the installed maker; raises vb::Error 5 when none is installed.
std::unique_ptr<PrintDialog> NewPrintDialog();

// True when the entry (without its NUL) is one of the NUL-ended entries of the list, compared
// whole and, with ignoreCase, without case.
bool ListHolds(const std::string& list, const std::string& entry, bool ignoreCase = false);

}  // namespace Printing
