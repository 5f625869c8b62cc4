#pragma once
// The print processing dialog without its window: the opening reads the project's sections,
// documents, printers, records and saved configuration into the option model; the session
// keeps the pages, the header or footer line being edited, stores the dialog's texts into
// the print format, saves the settings and starts the run from the dialog's two buttons.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "explorer/printing/PrintDialog.h"
#include "explorer/printing/PrintOptions.h"
#include "explorer/printing/ProcessingRun.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/win_types.h"

namespace Print {

// The explorer's answers to the dialog's questions: message boxes through the UI seam, the
// printer records through the profile and the printing library.
class ExplorerPrintHost : public PrintDialogHost {
public:
    void MsgBox(const std::string& text, const std::string& title) override;
    bool PdfWriterIsCurrent(const std::string& device) override;
    bool SetPrintInfo(const std::string& device) override;
    std::string DefaultPrinter() override;
    void BeepAndFlash() override;
    win::HWND window = 0;
};

constexpr int kPageCount = 7;
// The help topic of a page of tabPrint; 0 for any other index.
std::int32_t PageHelpId(int page);

// CheckLBFor1090and1330: whether the section rows hold an address and a submittal section.
void CheckSectionRows(const std::vector<std::string>& rows, bool& address, bool& submittal);

class PrintDialogSession {
public:
    PrintDialogSession(Printing::PrintDialog& members, PrintDialogHost& host);

    // Form_Load for the current project; an error ends it with its phrase reported.
    void Load();
    PrintOptions& Model() { return *model_; }
    const std::vector<std::string>& SectionRows() const { return inputs_.sectionRows; }
    const std::vector<std::string>& Printers() const { return inputs_.printers; }

    std::string caption = "Print Processing";
    std::vector<std::pair<std::string, bool>> documents;    // lvPrtTpl: name and selection
    std::vector<std::vector<std::string>> documentColumns;  // and its title and date columns
    int startPage = 0;
    win::HWND window = 0;  // the dialog's window, owner of the run's windows
    // What publishing shows on the dialog: its "Word Publish" page and the conversion's progress.
    std::function<void()> showWordPage;
    WrdQuill::PublishView publishView;

    // The header and footer line Add and Remove Variable work on, as lbCurLin names it.
    std::string currentLine = "1st Header Line";
    std::string currentVariable;  // lbCurVar
    // GotFocus of tbHdr1, tbHdr2, tbFtr1 or tbFtr2.
    void LineFocused(const std::string& box);
    // The box that lbCurLin names.
    std::string CurrentLineBox() const;
    // The maximum length of a line box (127 for first lines, 126 for second lines).
    static int LineLength(const std::string& box);
    void AddVariable(int& caret, int selLength);
    void RemoveVariable();

    // cbTableBorders' index, from the model's caption; set back by the view.
    int TableBorders() const;
    void SetTableBorders(int index);

    // Copies the dialog's texts and choices into the print format.
    void SetFinalFormat(bool print, bool prntExist);
    // "&Save Settings".
    void SaveSettings();
    // "&Process and Print" (print) or "P&rocess Only": true when the dialog closes.
    bool Process(bool print);

private:
    void ReadProject(std::string& phrase);
    void SetSubTOCFormat();
    void MakeSomeSelections();
    void SetExistOpts();

    Printing::PrintDialog& members_;
    PrintDialogHost& host_;
    PrintDialogInputs inputs_;
    std::unique_ptr<PrintOptions> model_;
    JobInfo job_;
    std::int32_t viewPrefs_ = 0;
};

}  // namespace Print
