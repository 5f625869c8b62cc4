#pragma once
// The processing run of the print processing dialog: the section and document lists from
// its choices, the print folder emptied but for the master's configuration, the print files
// prepared and the configuration stored as LASTPRNT.DFT, then the job printed (PDF files
// written by the printing library itself) and copied to the amendment sub folder.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/printing/WrdQuill.h"
#include "platform/win_types.h"

struct ProjRec;

namespace Printing {

// The combine warning shows while this is "6", its default; "7" once the user declined it.
inline constexpr Tools::SettingDescriptor kCombineWarning{"Show Warnings", "Word Publishing", "6",
                                                          Tools::SettingKind::Number};
inline constexpr const char* kCombineWarningDeclined = "7";

// The "Word Publish" page's choices and what the run shows of publishing on the dialog.
struct WordChoices {
    bool publish = false;    // "Publish Document(s) to Word"
    std::string unitsMacro;  // "QMCmdCnvtE", "QMCmdCnvtM", "QMCmdCnvtB" or empty
    bool combine = false;    // "Combine all MS Word converted sections into one document (JF.docx)"
    bool restart = false;    // "Restart for each Section"
    std::int16_t startPage = 1;
    std::function<void()> showTab;
    WrdQuill::PublishView view;
};

// The dialog's choices the run reads.
struct RunChoices {
    bool prntExist = false;
    bool allSections = false;  // "All Sections" chosen, else "Some Sections"
    // lbDivSec's rows and whether each is selected; "Division ..." rows are headings.
    std::vector<std::pair<std::string, bool>> sectionRows;
    bool printDocuments = false;  // "Print QM Documents selected below:"
    std::int32_t NumOthDocs = 0;
    std::vector<std::pair<std::string, bool>> documentRows;
    bool printCover = false;     // "Print RTF Cover Page:"
    std::string coverFile;       // the job's cover page file name
    bool amendmentCopy = false;  // "Save copies to PDF sub folder:" of an amendment job
    std::string amendment;       // the amendment box
    win::HWND window = 0;
    WordChoices word;
};

// What the run leaves for the main window; stayOpen when the user went back to the dialog.
struct RunOutcome {
    bool stayOpen = false;
    std::int16_t ProcessedFiles = 0;
    bool needRefresh = false;
};

// Section tables of contents reach a PDF only combined with their sections: processing for
// PDF output with sections and section tables of contents forces the combine bit.
void ForcePdfCombine(std::uint32_t& option, bool print, bool prntExist);

// Deletes the files (not the sub folders) of the print folder, keeping wmaster.dft through the
// work folder; nothing is touched unless the print folder is named and exists.
void EmptyPrintFolder(const std::string& printDir, const std::string& workDir);

// The cover page printed through the program registered for rich text; without one, or
// when it refuses, drawn by the rich-text reader on a device context of the current printer.
// A missing file raises 53, one that is not rich text 321, a printer that refuses it 482.
void PrintCoverPage(const std::string& sectionsDir, const std::string& coverFile, win::HWND window);

// The run of "&Process and Print" (print) or "P&rocess Only" for the current project, once
// the dialog's choices are in the print format (the combine rule applied), under the wait
// pointer. A failing step stops the run and is reported with the step's phrase; what it
// produced so far is kept.
RunOutcome Process(RunChoices& choices, bool print);

}  // namespace Printing
