#pragma once
// The option rules of the print processing dialog as a model without forms: every control is
// a model object with its enabled, checked, visible, caption and tool tip states; the rule
// groups keep the boxes and the Option and Format words of the print format in step, and the
// handlers do what a click on a control does. A Qt view mirrors the model's states.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/base/Print_OptionBits.h"
#include "libs/abi/print_format_bits.h"
#include "libs/abi/records.h"

namespace Print {

// The plain states every dialog control has.
struct ControlState {
    bool enabled = true;
    bool visible = true;
    std::string caption;
    std::string toolTip;
};

// A check box (or option button) of the model. SetChecked raises the Click handler when the
// value changes, as setting a box's value does; the handler reads the dialog's guard itself.
class OptionBox final : public OptionControl, public ControlState {
public:
    OptionBox(std::string name, std::string caption, ClickGuard& clicks);
    void SetChecked(bool checked) override;
    void SetEnabled(bool enabled) override;
    std::string Name() const override;
    ClickGuard& Clicks() override { return *clicks_; }
    bool Checked() const { return checked_; }
    // The user's click: the value flips and the handler runs.
    void Click();
    std::function<void()> onClick;

private:
    std::string name_;
    ClickGuard* clicks_;
    bool checked_ = false;
};

// What the dialog's owner and its load give the rules.
struct PrintDialogInputs {
    bool isJob = true;
    std::vector<std::string> printers;  // the printer combo's entries
    std::string currentPrinter;         // device name of the current printer record
    bool addressSection = false;        // bAddrSec
    bool submittalSection = false;      // bSubmSec
    std::int16_t otherDocuments = 0;    // NumOthDocs
    bool processedFilesExist = false;   // prntExist
    std::string coverFlag;              // the job record's cover flag ("1": print a cover page)
    std::string coverFile;
    std::int16_t reviewStatus = 0;  // 0..6
    std::string amendmentLevel;
    // The Option bits of the project table of contents without and with scope and of the
    // submittal register edition (a master's TOC bits are kOptMasterToc and
    // kOptMasterTocScope); all 0 when processed files are printed again.
    std::int32_t ptocOpt = print_bits::kOptProjectToc;             // PTOCOpt
    std::int32_t ptocsOpt = print_bits::kOptProjectTocScope;       // PTOCSOpt
    std::int32_t subRegOpt = print_bits::kOptRegisterFirstAgency;  // SubRegOpt
    std::vector<std::string> sectionRows;                          // lbDivSec: "Divis..." headings and section rows
};

// The review status of an amendment (reviewStatus, a job's Status).
inline constexpr std::int16_t kAmendmentStatus = 6;

// A division heading of lbDivSec, not a section row.
inline bool IsDivisionRow(const std::string& row) { return row.compare(0, 5, "Divis") == 0; }

// What the dialog asks of its surroundings: message boxes, the PDFWriter test, printer records.
class PrintDialogHost {
public:
    virtual ~PrintDialogHost() = default;
    virtual void MsgBox(const std::string& text, const std::string& title) = 0;
    // PDFWriterIsCurPrinter for the current printer.
    virtual bool PdfWriterIsCurrent(const std::string& device) = 0;
    // setPrintInfo: true when the printer is installed and its record is now current.
    virtual bool SetPrintInfo(const std::string& device) = 0;
    // QMGetDefaultPrinter: the default printer's device name.
    virtual std::string DefaultPrinter() = 0;
    // The beep and the window flash of SelectNewPrinter.
    virtual void BeepAndFlash() = 0;
};

// The print processing dialog's state and rules.
class PrintOptions {
public:
    PrintOptions(PrintFormat& format, const PrintDialogInputs& inputs, PrintDialogHost& host);
    // The boxes' handlers hold the model itself.
    PrintOptions(const PrintOptions&) = delete;
    PrintOptions& operator=(const PrintOptions&) = delete;

    // The load's rule run (stage 1, clicks ignored throughout).
    void Load();
    void SetOptions(std::int16_t stage);
    void SetAllOptions();
    void SetReportOptions();
    void SetReconOptions();
    void SetCommonOptions();
    void SetAmendmentText();
    void SetPublishOptions();
    void SetBookmarkOptions();
    void SetProjectTocInclusion();
    void SetPdfOutputOptions();
    void SetPrintButton(bool word);
    void SetSectionTocOption();
    void SetDivisionListOptions();
    void SetSectionDependentOptions();
    void SetTableFontControls(bool word);
    void SetSecondaryOptions();
    void SetTxtPDF(bool enable);
    void SetReportFlag(bool refresh);
    void SetViewPrint();

    // Handlers without a check box of their own.
    void SelectAllReports();     // btnRepSel
    void UnselectAllReports();   // btnRepUns
    void UnitsClick(int which);  // 0 English, 1 Metric, 2 Both
    void PrintAllClick();        // optPrintAll
    void PrintRangeClick();      // optPrintRng
    void AllSectionsClick();     // optAllSect
    void SomeSectionsClick();    // optSomeSect
    // A click on a row of lbDivSec: its selection flips, then the division rules run.
    void SectionRowClick(int row);
    const std::vector<bool>& RowSelection() const { return rowSelected_; }
    // A row selected or unselected by the program, without the division rules.
    void SelectRow(int row, bool selected);
    // cbPrinter's LostFocus (and Click outside the load) with the combo's text.
    void PrinterChosen(const std::string& comboText);
    std::int16_t OptStage() const { return optStage_; }

    // The Option and Format words as the rules leave them (kept in the record as well).
    std::int32_t Option() const { return option_; }
    std::int32_t Format() const { return format_; }

    // The option controls by name ("chkPrtSec", "optIncPTOC0", ...), the other controls
    // ("btnPrint", "btnView", "frPrinterSelection", "txtPDFAmd", "tabPage5", ...); an unknown
    // name is a fault of the caller (std::out_of_range).
    OptionBox& Box(const std::string& name);
    ControlState& Control(const std::string& name);
    // The guard the boxes' Click handlers obey.
    ClickGuard& Clicks() { return clicks_; }
    // The text of a text box (txtPDFAmd, tbPgFrm, tbPgTo, ...); an unknown name throws too.
    std::string& Text(const std::string& name);
    int ComboIndex() const { return comboIndex_; }
    // PDFPrnIdx and PDFWriterIdx: the last distilling printer and the last PDFWriter of the
    // combo, -1 when none.
    int PdfPrinterIndex() const { return pdfPrnIdx_; }
    int PdfWriterIndex() const { return pdfWriterIdx_; }
    bool HasDistiller() const { return hasDistiller_; }
    int TableFontInc() const { return tableFontInc_; }
    void SetTableFontInc(int value) { tableFontInc_ = value; }
    // Unselects every row of lvPrtTpl, whose rows the dialog keeps.
    std::function<void()> unselectDocuments;

private:
    struct Bound;
    void MakeControls();
    void BindRule(const std::string& name);
    void RunRule(const std::string& name);
    // The box with the word and bit of its row in the control table.
    Bound Bind(const std::string& name);
    // Runs an option helper (ActivateOption, ...) on the box with its word and bit.
    template <class Helper, class... More>
    void Apply(Helper helper, const std::string& name, More... more);
    bool Distilling() const;
    bool PdfOutput();
    void StoreWords();
    void BookmarkClick();
    void PublishClick();
    void PrtSecClick();
    void PtocClick(const std::string& clicked);
    void IncPtocClick(int index);
    void SetCBox(const std::string& text);
    bool AnyRowSelected() const;
    void UpdateWordBoxForRows();
    void SelectNewPrinter(int index);

    PrintFormat& record_;
    PrintDialogInputs in_;
    PrintDialogHost& host_;
    ClickGuard clicks_;
    std::int32_t option_ = 0;
    std::int32_t format_ = 0;
    std::int16_t optStage_ = 0;
    int pdfPrnIdx_ = -1;
    int pdfWriterIdx_ = -1;
    bool hasDistiller_ = false;
    int comboIndex_ = -1;
    int tableFontInc_ = 0;
    std::map<std::string, OptionBox> boxes_;
    std::map<std::string, ControlState> controls_;
    std::map<std::string, std::string> texts_;
    std::vector<bool> rowSelected_;
    bool inLbClick_ = false;
};

// A distilling printer for the dialog and the run: the built-in PDF printer, or a device
// name holding "Distiller" or "Adobe PDF" anywhere (case-sensitive).
bool IsDistillingPrinterName(std::string_view device);

// The number check of the page and line fields: true when the text is refused (the message
// box has been shown through the host).
bool ValidateNumber(PrintDialogHost& host, const std::string& text, std::int32_t lowest, std::int32_t highest,
                    const std::string& word);

// The variables the header and footer lines may hold, for a job or a master.
std::vector<std::string> HeaderFooterVariables(bool isJob);

// Add Variable on one header or footer line: the selection (caret, selLength) goes, the line
// is trimmed and the variable is inserted at the caret while the line stays below maxLength;
// the caret ends after the variable.
void AddVariable(std::string& line, int& caret, int selLength, int maxLength, const std::string& variable);
// Remove Variable: the line is trimmed and the first occurrence of the variable removed.
void RemoveVariable(std::string& line, const std::string& variable);
}  // namespace Print
