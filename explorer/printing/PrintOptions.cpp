/*
 * Keeps the controls of the print dialog and the two flag words of the print format, option_ and
 * format_, in step with each other. The table kControls ties a control to its bit, and
 * MakeControls builds the boxes and their click handlers from it. A click flips the bit, runs the
 * control's rule and usually comes back to SetOptions, whose stage number says which groups of
 * controls are worked out again. Changes to one box can set off the handlers of others, so
 * programmatic changes are made under IgnoreClicks, and handlers test clicks_.Raised() before
 * touching bits or showing messages. Load must run after construction to give the boxes their
 * first state, and StoreWords copies both words back to the record.
 */
#include "explorer/printing/PrintOptions.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/LoadData_Views.h"
#include "platform/printers.h"

namespace Print {

using namespace print_bits;

namespace {

// The words hold the bits as signed 32-bit values.
constexpr std::int32_t Signed(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

// The submittal register report and the submittal report, which only printing processed files
// again selects: they keep the reports bit as well, else they could not be printed again alone.
constexpr std::uint32_t kReprintedReports = kOptSubmittalRegisterReport | kOptSubmittalReport;
// The two bits exclude each other: UnitsClick clears both before it sets one, and both clear
// stands for the optBoth button.
constexpr std::uint32_t kUnitsBits = kFmtEnglishOnly | kFmtMetricOnly;

// Shown on chkPublish while the current printer passes the distiller test; SetPublishOptions swaps
// it for the next text when it does not.
const char* const kPublishTip = "Combine all Sections into a single PDF file called Publish.pdf";
const char* const kPublishNeedsTip =
    "Selecting this option will require that you print to the Acrobat Distiller or Adobe PDF "
    "Printer. The combined PDF file will be called Publish.pdf";
const char* const kBookmarkNeedsTip =
    "Selecting this option will require that you print to the Acrobat Distiller or Adobe PDF "
    "Printer.";
// Set on frmPDF when PdfOutput is false, which includes publishing to Word. For a job with PDF
// output the tip is cleared.
const char* const kPdfFrameTip =
    "Selecting PDF options requires printing to either the Acrobat PDFWriter or the Adobe "
    "PDF/Distiller printer.";
const char* const kPdfCopyTip =
    "Save extra copies of PDF files to a sub folder named after the Job Review Status.  See "
    "'Schedule' tab in Job Properties dialog.";
const char* const kNoWordFontTip = "This setting is not available when publishing to Word format.";
const char* const kFontTip =
    "Adjust this setting if Quillmark table fonts are too large or too small.  This setting "
    "changes font sizes only inside formatted tables.";
const char* const kTableFontText =
    "You have specified table font sizes other than the Quillmark default, but Quillmark "
    "cannot adjust table font sizes when publishing to Word format. Any tables in Word "
    "documents will use a default font size ";
const char* const kBothUnitsText =
    "Displaying both English and Metric units of measure in your Job can lead to erroneous "
    "specifications.   English and Metric measurements in the Ravendel Guide Masters (RVDM) "
    "may be inconsistent or incompatible.  Quillmark supports this option for customers with "
    "an inescapable requirement for it, but both the RVDM Working Group and the Quillmark "
    "Tessaly Panel strongly discourage the practice of showing both units of measure in Job "
    "specifications.";

// The word of the print format a control's bit lives in; None for a control without one.
enum class Word { None, Option, Format };

// What a click on a box does once its bit has flipped.
enum class Rule {
    None,        // nothing more
    ViewPrint,   // the Print and Process Only buttons follow the words
    Report,      // the reports bit follows the report boxes
    Reports,     // the report options are set again (stage 3)
    Reconcile,   // a reconciliation switched on prints the sections too
    SectionToc,  // the options are set again (stage 0) and the buttons follow
    Own,         // a handler of its own, which flips the bit itself
};

// A control's bit: a fixed one, or one the dialog's inputs give (table of contents, register).
struct Bit {
    // Both constructors are implicit so that a table row can name either a constant or an inputs
    // member directly. Rows without a bit must write 0u: a plain 0 converts equally well to the
    // number and to a null member pointer, and the call would be ambiguous.
    constexpr Bit(std::uint32_t fixed) : fixed(fixed) {}
    constexpr Bit(std::int32_t PrintDialogInputs::*input) : input(input) {}
    std::uint32_t fixed = 0;
    // Not null when the bit comes from the dialog's inputs. Bind tests this first and uses the
    // fixed bit otherwise.
    std::int32_t PrintDialogInputs::*input = nullptr;
};

// One control of the dialog. Names beginning with "chk" or "opt" are check boxes and option
// buttons; the others are plain controls. The tool tip is the one the control starts with.
struct ControlRow {
    // The key of the control in boxes_, controls_ and texts_. It must be unique, because Row
    // returns the first match.
    const char* name;
    const char* caption;
    // Selects format_ or option_ in Bind. MakeControls gives no generic click handler to a row
    // with None.
    Word word;
    Bit bit;
    Rule rule;
    const char* toolTip = "";
};

constexpr Word kNoWord = Word::None;
constexpr Word kOption = Word::Option;
constexpr Word kFormat = Word::Format;

// A new row with a word and a rule other than Own gets its handler from BindRule; a row marked Own
// needs one written in MakeControls. The prefix of the name decides whether the control becomes a
// box or a plain control. optIncPTOC0 and optIncPTOC1 share one Format bit, set for the first and
// clear for the second.
const ControlRow kControls[] = {
    {"chkPrtSec", "Print/Process Sections", kOption, kOptSections, Rule::Own},
    {"chkRenPar", "Renumber Paragraphs", kOption, kOptRenumber, Rule::None},
    {"chkRecAdd", "Addresses", kOption, kOptReconcileAddresses, Rule::Reconcile},
    {"chkRecRef", "References", kOption, kOptReconcileReferences, Rule::Reconcile},
    {"chkRecSub", "Submittals", kOption, kOptReconcileSubmittals, Rule::Reconcile},
    {"chkAddVer", "Address Verification", kOption, kOptAddressVerification, Rule::Report},
    {"chkRefVer", "Reference Verification", kOption, kOptReferenceVerification, Rule::Report},
    {"chkSubVer", "Submittal Verification", kOption, kOptSubmittalVerification, Rule::Report},
    {"chkBrkVer", "Bracket Verification", kOption, kOptBracketVerification, Rule::Report},
    {"chkSecVer", "Section Verification", kOption, kOptSectionVerification, Rule::Report},
    {"chkRefLst", "Reference Location List", kOption, kOptReferenceLocationList, Rule::Reports},
    {"chkSubLst", "Submittal List", kOption, kOptSubmittalList, Rule::Report},
    {"chkSubReg", "Submittal Register", kOption, &PrintDialogInputs::subRegOpt, Rule::Reports},
    {"chkTstLst", "Test Requirement List", kOption, kOptTestRequirementList, Rule::Report},
    {"chkPTOCS", "Include with Scope", kOption, &PrintDialogInputs::ptocsOpt, Rule::Own},
    {"chkPTOC", "Include without Scope", kOption, &PrintDialogInputs::ptocOpt, Rule::Own},
    {"chkInclD00", "Include Division 00", kFormat, kFmtDivision00, Rule::None},
    {"chkLstUnDiv", "List any unused divisions in the project table of contents", kFormat, kFmtUnusedDivisions,
     Rule::None},
    {"chkSTOCS", "Include with Scope", kOption, kOptSectionTocScope, Rule::SectionToc},
    {"chkSTOC", "Include without Scope", kOption, kOptSectionToc, Rule::SectionToc},
    {"chkSecTOC", "Combine sections and section tables of contents", kOption, kOptCombineSectionToc, Rule::None},
    {"chkCvrPge", "Print RTF Cover Page:", kOption, kOptRtfCover, Rule::ViewPrint,
     "Selecting this option will print the RTF Cover Page.  You may also change the cover page "
     "in the Job Properties dialog box available from File menu"},
    {"chkPrtTpl", "Print QM Documents selected below:", kOption, kOptOtherDocuments, Rule::Own},
    {"chkNoTplHdr", "Omit header and footer for Other Documents", kFormat, kFmtOmitOtherHeaderFooter, Rule::ViewPrint},
    {"chkShowDte", "Section Dates", kFormat, kFmtNoSectionDates, Rule::None},
    {"chkShowRev", "Revisions", kFormat, kFmtNoRevisions, Rule::None},
    {"chkShowNte", "Notes", kFormat, kFmtNoNotes, Rule::None},
    {"chkShowTag", "Tags", kFormat, kFmtNoTags, Rule::None},
    {"chkShowColor", "Color (when using a color printer)", kFormat, kFmtBlackOnly, Rule::None},
    {"chkRestPgNum", "Restart for each Section", kFormat, kFmtRestartPages, Rule::None},
    {"chkFmtOrphan", "Use orphan control", kFormat, kFmtNoOrphanControl, Rule::None,
     "Checking this option will improve print performance slightly and reduce uneven bottom "
     "page margins, but will permit some paragraph titles to appear alone without any  text"},
    {"chkPDFCopy", "Save copies to PDF sub folder:", kFormat, kFmtPdfAmendmentCopies, Rule::None},
    {"chkPDFKeep", "Retain existing PDF files unless replaced with newer versions", kFormat, kFmtKeepPdfFiles,
     Rule::None,
     "Selecting this option will cause existing PDF files to be deleted only if they are being "
     "replaced by newer versions"},
    {"chkBookmark", "Bookmark Sections", kFormat, kFmtBookmarkSections, Rule::Own},
    {"chkSCNinSEC", "Add Section number to Section bookmark", kFormat, kFmtNumberSectionBookmark, Rule::None},
    {"chkSCNinSTOC", "Add Section number to Section table of contents bookmark", kFormat, kFmtNumberTocBookmark,
     Rule::None},
    {"chkPublish", "Combine processed Sections into one PDF document (publish.pdf)", kFormat, kFmtCombinePdf,
     Rule::Own},
    {"chkConvertToWord", "Publish Document(s) to Word", kNoWord, 0u, Rule::Own},
    {"chkCombineAllSections", "Combine all MS Word converted sections into one document (JF.docx)", kNoWord, 0u,
     Rule::None},
    {"optIncPTOC0", "Include Project table of contents in combined PDF document", kFormat, kFmtTocInCombinedPdf,
     Rule::Own},
    {"optIncPTOC1", "Create a separate PDF file for the Project table of contents", kFormat, kFmtTocInCombinedPdf,
     Rule::Own},
    {"optAllSect", "All Sections", kNoWord, 0u, Rule::Own},
    {"optSomeSect", "Some Sections", kNoWord, 0u, Rule::Own},
    // The units buttons: the Format bit each one sets (Both: neither).
    {"optEng", "English", kFormat, kFmtEnglishOnly, Rule::Own},
    {"optMet", "Metric", kFormat, kFmtMetricOnly, Rule::Own},
    {"optBoth", "Both", kFormat, 0u, Rule::Own},
    {"optPrintAll", "All Pages", kNoWord, 0u, Rule::Own},
    {"optPrintRng", "From", kNoWord, 0u, Rule::Own},

    {"btnPrint", "&Process and Print", kNoWord, 0u, Rule::None},
    {"btnView", "P&rocess Only", kNoWord, 0u, Rule::None},
    {"btnSaveSett", "&Save Settings", kNoWord, 0u, Rule::None},
    {"btnCancel", "Cancel", kNoWord, 0u, Rule::None},
    {"btnHelp", "&Help", kNoWord, 0u, Rule::None},
    {"btnRepSel", "", kNoWord, 0u, Rule::None},
    {"btnRepUns", "", kNoWord, 0u, Rule::None},
    {"btnAddVar", "", kNoWord, 0u, Rule::None},
    {"btnRemVar", "", kNoWord, 0u, Rule::None},
    {"btnPrtSetup", "", kNoWord, 0u, Rule::None},
    {"cbPrinter", "", kNoWord, 0u, Rule::None, "Please select a printer from the list provided."},
    {"cbTableBorders", "", kNoWord, 0u, Rule::None},
    {"frPrinterSelection", "Printer", kNoWord, 0u, Rule::None},
    {"frPTOC", "", kNoWord, 0u, Rule::None},
    {"frmPDF", "PDF Documents", kNoWord, 0u, Rule::None,
     "PDF options are available only if you have selected Acrobat PDFWriter as your current "
     "printer"},
    {"txtPDFAmd", "", kNoWord, 0u, Rule::None},
    {"tbPgFrm", "", kNoWord, 0u, Rule::None},
    {"tbPgTo", "", kNoWord, 0u, Rule::None},
    {"tbStrtPgNum", "", kNoWord, 0u, Rule::None},
    {"tbHdr1", "", kNoWord, 0u, Rule::None},
    {"tbHdr2", "", kNoWord, 0u, Rule::None},
    {"tbHdrLinNum", "", kNoWord, 0u, Rule::None},
    {"tbFtr1", "", kNoWord, 0u, Rule::None},
    {"tbFtr2", "", kNoWord, 0u, Rule::None},
    {"tbFtrLinNum", "", kNoWord, 0u, Rule::None},
    {"lvPrtTpl", "", kNoWord, 0u, Rule::None},
    {"lbDivSec", "", kNoWord, 0u, Rule::None},
    {"sldTableFontInc", "", kNoWord, 0u, Rule::None},
    {"lblSmallTabFont", "Smallest", kNoWord, 0u, Rule::None,
     "Move slider this way if Quillmark table fonts are too large."},
    {"lblDefaultTabFont", "Default", kNoWord, 0u, Rule::None},
    {"lblLargeTabFont", "Largest", kNoWord, 0u, Rule::None,
     "Move slider this way if Quillmark table fonts are too small"},
    {"lblFontSize", "Font Size:", kNoWord, 0u, Rule::None},
    {"tabPage0", "Sections", kNoWord, 0u, Rule::None},
    {"tabPage1", "Reports", kNoWord, 0u, Rule::None},
    {"tabPage2", "Other Documents", kNoWord, 0u, Rule::None},
    {"tabPage3", "Options", kNoWord, 0u, Rule::None},
    {"tabPage4", "Header/Footer", kNoWord, 0u, Rule::None},
    {"tabPage5", "PDF Publish", kNoWord, 0u, Rule::None},
    {"tabPage6", "Word Publish", kNoWord, 0u, Rule::None},
};

// Decides whether MakeControls puts a row in boxes_ or controls_, and so whether Box or Control
// finds it later.
bool IsBoxName(std::string_view name) { return name.starts_with("chk") || name.starts_with("opt"); }

// A linear search that throws on an unknown name, so a misspelled control name fails at once
// instead of yielding an empty control.
const ControlRow& Row(std::string_view name) {
    for (const ControlRow& row : kControls)
        if (name == row.name) return row;
    throw std::out_of_range("no print dialog control " + std::string(name));
}

// The cast to unsigned char is required: tolower has undefined behaviour for a negative char other
// than EOF.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The units buttons in the order of UnitsClick's argument.
const char* const kUnitsButtons[] = {"optEng", "optMet", "optBoth"};

}  // namespace

// Case matters in all three tests: "Adobe PDF" passes, while "adobe pdf" fails both substring
// tests. The constructor applies this to the whole printer list, Distilling to the current
// printer.
bool IsDistillingPrinterName(std::string_view device) {
    return device == win::kPdfPrinterName || device.find("Distiller") != std::string_view::npos ||
           device.find("Adobe PDF") != std::string_view::npos;
}

// The box keeps a pointer to the shared click guard, so the guard must outlive it. The parameter
// hides the member of the same name, hence this->caption.
OptionBox::OptionBox(std::string name, std::string caption, ClickGuard& clicks)
    : name_(std::move(name)), clicks_(&clicks) {
    this->caption = std::move(caption);
}

// Runs the handler for changes made in code as well as for clicks, which is why callers raise the
// click guard when bits must not flip. The early return for an unchanged state ends the chain when
// exclusive buttons switch each other off. checked_ changes first, so the handler sees the new
// state.
void OptionBox::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    if (onClick) onClick();
}

void OptionBox::SetEnabled(bool value) { enabled = value; }

std::string OptionBox::Name() const { return name_; }

// Flips the state and leaves the rest to the handler that SetChecked runs.
void OptionBox::Click() { SetChecked(!checked_); }

// The three things a helper needs to work on one box. word refers to option_ or format_ itself, so
// a helper that writes to it changes the model at once; the record follows at the next StoreWords.
struct PrintOptions::Bound {
    OptionBox& box;
    std::int32_t& word;
    std::int32_t bit;
};

// in_ is a copy of the inputs, so the changes made here and by PrinterChosen stay in the model.
// The constructor builds the controls but does not yet show the stored bits in them; that is left
// to Load.
PrintOptions::PrintOptions(PrintFormat& format, const PrintDialogInputs& inputs, PrintDialogHost& host)
    : record_(format), in_(inputs), host_(host) {
    option_ = static_cast<std::int32_t>(record_.Option);
    format_ = static_cast<std::int32_t>(record_.Format);
    // Without a job there are no other documents to offer, and a count of zero makes SetAllOptions
    // hide their page.
    if (!in_.isJob) in_.otherDocuments = 0;
    // A later match replaces an earlier one. With the list "Office", "Acrobat Distiller", "Adobe
    // PDF", pdfPrnIdx_ is first 1 and ends as 2; that is the printer the bookmark and publish
    // boxes switch to.
    for (std::size_t i = 0; i < in_.printers.size(); ++i) {
        if (IsDistillingPrinterName(in_.printers[i])) {
            hasDistiller_ = true;
            pdfPrnIdx_ = static_cast<int>(i);
        } else if (in_.printers[i].find("PDFWriter") != std::string::npos) {
            pdfWriterIdx_ = static_cast<int>(i);
        }
    }
    // One flag for each section row, under the same index as in_.sectionRows. SectionRowClick
    // relies on the two having the same length.
    rowSelected_.assign(in_.sectionRows.size(), false);
    MakeControls();
    SetCBox(in_.currentPrinter);
}

// Joins a table row with its live box and word. A control without a word gets option_ with bit 0,
// so the bit changes nothing when combined with OR; UnitsClick uses this kind of zero for optBoth.
// A plain control cannot be bound, because Box throws for it.
PrintOptions::Bound PrintOptions::Bind(const std::string& name) {
    const ControlRow& row = Row(name);
    const std::int32_t bit = row.bit.input != nullptr ? in_.*row.bit.input : Signed(row.bit.fixed);
    return {Box(name), row.word == Word::Format ? format_ : option_, bit};
}

// Calls the helper with the box, its word and its bit, followed by the extra arguments. For
// example, Apply(CheckIfOption, "chkShowDte", true) passes the chkShowDte box, format_,
// kFmtNoSectionDates and true.
template <class Helper, class... More>
void PrintOptions::Apply(Helper helper, const std::string& name, More... more) {
    const Bound bound = Bind(name);
    helper(bound.box, bound.word, bound.bit, more...);
}

// The controls must all exist before the handlers are attached, since Box and Control throw for a
// missing name. The handlers capture this, so the model has to stay at one address for as long as
// its boxes are used.
void PrintOptions::MakeControls() {
    for (const ControlRow& row : kControls) {
        // Both branches give a ControlState, so the caption and tool tip are set the same way for
        // boxes and plain controls. Each box is built in place in the map with the guard shared by
        // the whole model.
        ControlState& state = IsBoxName(row.name)
                                  ? boxes_.try_emplace(row.name, row.name, row.caption, clicks_).first->second
                                  : controls_[row.name];
        state.caption = row.caption;
        state.toolTip = row.toolTip;
    }
    // Kept until SetAmendmentText finds a text for the job's review status; a status outside the
    // list leaves it standing.
    texts_["txtPDFAmd"] = "A";
    // SetPrintButton enables chkCombineAllSections for Word, and SetProjectTocInclusion enables
    // the optIncPTOC pair once a project table of contents is published.
    for (const char* name : {"chkSTOCS", "chkCombineAllSections", "optIncPTOC0", "optIncPTOC1"})
        Box(name).enabled = false;
    // Rows marked Own are left out because their handlers follow below. chkCombineAllSections has
    // no word, so it gets no handler at all and its state lives in the box alone.
    for (const ControlRow& row : kControls)
        if (row.word != Word::None && row.rule != Rule::Own) BindRule(row.name);

    Box("chkPrtSec").onClick = [this] { PrtSecClick(); };
    Box("chkPTOC").onClick = [this] { PtocClick("chkPTOC"); };
    Box("chkPTOCS").onClick = [this] { PtocClick("chkPTOCS"); };
    // The bit flips for a real click alone, but the document list and chkNoTplHdr follow the box
    // in either case, so a change made while loading also leaves them right. Unchecking drops the
    // document selection through unselectDocuments, if one is set.
    Box("chkPrtTpl").onClick = [this] {
        if (!clicks_.Raised()) {
            ToggleOption(option_, Signed(kOptOtherDocuments));
            SetViewPrint();
        }
        const bool checked = Box("chkPrtTpl").Checked();
        Control("lvPrtTpl").enabled = checked;
        Box("chkNoTplHdr").enabled = checked;
        if (!checked && unselectDocuments) unselectDocuments();
        StoreWords();
    };
    Box("chkBookmark").onClick = [this] { BookmarkClick(); };
    Box("chkPublish").onClick = [this] { PublishClick(); };
    // This box has no bit, so nothing is flipped. Switching to Word makes PdfOutput false and
    // changes the print button and the font controls, so the common options are worked out again.
    // The message appears for a click that turns Word on while the record's table font increment
    // is not zero.
    Box("chkConvertToWord").onClick = [this] {
        if (!clicks_.Raised() && Box("chkConvertToWord").Checked() && tableFontInc_ != 0) {
            host_.MsgBox(kTableFontText, "Table Font Sizes");
        }
        SetCommonOptions();
        StoreWords();
    };
    // Builds the handler for two option buttons that exclude each other. Checking one unchecks the
    // other, whose own handler then returns at its first test, so the two do not call each other
    // endlessly. The act runs after that, when the pair is already consistent.
    const auto pair = [this](const char* name, const char* other, std::function<void()> act) {
        Box(name).onClick = [this, name, other, act] {
            if (!Box(name).Checked()) return;
            Box(other).SetChecked(false);
            act();
            StoreWords();
        };
    };
    pair("optIncPTOC0", "optIncPTOC1", [this] { IncPtocClick(0); });
    pair("optIncPTOC1", "optIncPTOC0", [this] { IncPtocClick(1); });
    pair("optAllSect", "optSomeSect", [this] { AllSectionsClick(); });
    pair("optSomeSect", "optAllSect", [this] { SomeSectionsClick(); });
    pair("optPrintAll", "optPrintRng", [this] { PrintAllClick(); });
    pair("optPrintRng", "optPrintAll", [this] { PrintRangeClick(); });
    // The same scheme for three buttons: the one switched on clears the other two, then UnitsClick
    // sets the Format bits.
    const auto units = [this](const char* name, int which) {
        Box(name).onClick = [this, name, which] {
            if (!Box(name).Checked()) return;
            for (const char* other : kUnitsButtons) {
                if (std::string(other) != name) Box(other).SetChecked(false);
            }
            UnitsClick(which);
            StoreWords();
        };
    };
    // The position in kUnitsButtons is the argument of UnitsClick, so the order of that array must
    // match its 0, 1 and 2.
    for (int which = 0; which < 3; ++which) units(kUnitsButtons[which], which);
    {
        // The guard marks this as no user click, yet the handler still runs: AllSectionsClick does
        // not test it, and so clears the rows and disables lbDivSec from the start.
        IgnoreClicks ignore(clicks_);
        Box("optAllSect").SetChecked(true);
    }
}

// A click flips the box's bit unless clicks are ignored, then its rule runs.
void PrintOptions::BindRule(const std::string& name) {
    // The bit is flipped, not copied from the box, so one handler also serves boxes such as
    // chkShowDte that show the opposite of their bit. It relies on box and bit being in step
    // before the click. The flip comes before the rule because the rules read the words, and
    // StoreWords comes last to save what the rule changed.
    Box(name).onClick = [this, name] {
        if (clicks_.Raised()) return;
        const Bound bound = Bind(name);
        ToggleOption(bound.word, bound.bit);
        RunRule(name);
        StoreWords();
    };
}

void PrintOptions::RunRule(const std::string& name) {
    switch (Row(name).rule) {
        case Rule::ViewPrint:
            SetViewPrint();
            break;
        case Rule::Report:
            SetReportFlag(true);
            break;
        case Rule::Reports:
            // chkRefLst and chkSubReg each decide whether a verification box is locked, so the
            // whole report group is set again and not just the reports bit.
            SetOptions(3);
            break;
        case Rule::Reconcile:
            // The bit has already flipped, so zero here means the reconciliation was switched off,
            // and the section box stays as it is.
            if ((option_ & Bind(name).bit) == 0) return;
            Apply(CheckOption, "chkPrtSec");
            SetViewPrint();
            break;
        case Rule::SectionToc:
            SetOptions(0);
            SetViewPrint();
            break;
        case Rule::None:
        case Rule::Own:
            break;
    }
}

OptionBox& PrintOptions::Box(const std::string& name) { return boxes_.at(name); }

ControlState& PrintOptions::Control(const std::string& name) { return controls_.at(name); }

// The first use of a valid name creates an empty text.
std::string& PrintOptions::Text(const std::string& name) {
    Row(name);  // only a control of the dialog holds a text
    return texts_[name];
}

// The words are signed here and unsigned in the record; the casts keep the bit pattern. Code that
// changes option_ or format_ must reach this call, or the record keeps the old flags.
void PrintOptions::StoreWords() {
    record_.Option = static_cast<std::uint32_t>(option_);
    record_.Format = static_cast<std::uint32_t>(format_);
}

// Judges by the name of the current printer alone, unlike hasDistiller_, which says whether the
// list holds such a printer.
bool PrintOptions::Distilling() const { return IsDistillingPrinterName(in_.currentPrinter); }

// Word output wins over the printer, so the PDF options go off even while a PDF printer is
// current. The host is asked just when the name test fails.
bool PrintOptions::PdfOutput() {
    if (Box("chkConvertToWord").Checked()) return false;
    return Distilling() || host_.PdfWriterIsCurrent(in_.currentPrinter);
}

// The guard is raised for the whole pass: boxes take their state from the stored bits, and without
// it the handlers they set off would flip those same bits back.
void PrintOptions::Load() {
    IgnoreClicks ignore(clicks_);
    SetOptions(1);
}

// Stage 1 sets everything, 3 adds the report group and 5 the reconciliation group; other values
// such as 0 run the common part alone. The common part must follow the other two, since it
// disables boxes they have just activated when the project lacks a submittal or address section.
// The stage is remembered because BookmarkClick uses it to learn whether this method has run.
void PrintOptions::SetOptions(std::int16_t stage) {
    optStage_ = stage;
    if (stage == 1) SetAllOptions();
    if (stage == 1 || stage == 3) SetReportOptions();
    if (stage == 1 || stage == 5) SetReconOptions();
    SetCommonOptions();
    if (stage == 1) SetSecondaryOptions();
    StoreWords();
}

// Sets the other documents, the tables of contents and the cover page. The cover page comes last
// because it may show tabPage2 again after the first part has hidden it.
void PrintOptions::SetAllOptions() {
    if (in_.otherDocuments > 0) {
        Control("tabPage2").visible = true;
        Apply(ActivateOption, "chkPrtTpl");
        Apply(CheckIfOption, "chkNoTplHdr", false);
        Box("chkNoTplHdr").enabled = Box("chkPrtTpl").Checked();
    } else {
        Control("tabPage2").visible = false;
        Apply(DisableOption, "chkPrtTpl");
        Apply(DisableOption, "chkNoTplHdr");
        Control("lvPrtTpl").enabled = false;
    }
    for (const char* name : {"chkPTOC", "chkPTOCS", "chkSTOC", "chkSTOCS"}) Apply(ActivateOption, name);

    // A cover page is offered when the flag is "1", the file ends in .rtf in upper or lower case,
    // and the project is a job. If one of these fails, the box is disabled and the method ends
    // here.
    const std::string coverFile = MyTrim(in_.coverFile);
    if (MyTrim(in_.coverFlag) != "1" || Lower(Lib::GetFileExt(coverFile)) != ".rtf" || !in_.isJob) {
        Apply(DisableOption, "chkCvrPge");
        return;
    }
    Apply(ActivateOption, "chkCvrPge");
    std::string name = FileNameFromPath(coverFile, 0, 0);
    // Keeps the caption to 35 characters of file name: a name of 40 characters becomes its first
    // 32 plus three dots, while one of exactly 35 stays whole.
    if (name.size() > 35) name = name.substr(0, 32) + "...";
    Box("chkCvrPge").caption = "Print Cover Page " + name;
    // The cover page needs this page even when there are no other documents.
    Control("tabPage2").visible = true;
}

// Two reports bring a verification with them: the reference location list locks chkRefVer as
// checked, and the submittal register does the same to chkSubVer. Once the report is off, the
// verification box is activated again. The report bits must be up to date before this runs.
void PrintOptions::SetReportOptions() {
    Apply(ActivateOption, "chkAddVer");
    Apply(ActivateOption, "chkRefLst");
    if ((option_ & kOptReferenceLocationList) != 0) {
        Apply(CheckAndDisableOption, "chkRefVer");
    } else {
        Apply(ActivateOption, "chkRefVer");
    }
    for (const char* name : {"chkSecVer", "chkBrkVer", "chkTstLst", "chkSubLst", "chkSubReg"})
        Apply(ActivateOption, name);
    if ((option_ & in_.subRegOpt) != 0) {
        Apply(CheckAndDisableOption, "chkSubVer");
    } else {
        Apply(ActivateOption, "chkSubVer");
    }
    // No refresh of the buttons is needed here, because SetOptions goes on to SetCommonOptions,
    // which ends up in SetViewPrint.
    SetReportFlag(false);
}

// Reconciling needs a job and printed sections. Without a job the boxes are disabled; with a job
// whose sections are not printed they are unchecked instead. PrtSecClick asks for this group with
// stage 5 after flipping the sections bit.
void PrintOptions::SetReconOptions() {
    for (const char* name : {"chkRecAdd", "chkRecRef", "chkRecSub"}) {
        if (!in_.isJob) {
            Apply(DisableOption, name);
        } else if ((option_ & kOptSections) != 0) {
            Apply(ActivateOption, name);
        } else {
            Apply(UnCheckOption, name);
        }
    }
    Apply(ActivateOption, "chkPrtSec");
}

// The order matters. Publishing and bookmarks are settled first because the next two steps read
// those boxes, and SetPdfOutputOptions must set or clear kOptPdf before SetSectionTocOption tests
// it. The step for the section-dependent options also refreshes the print buttons.
void PrintOptions::SetCommonOptions() {
    SetAmendmentText();
    SetPublishOptions();
    SetBookmarkOptions();
    SetProjectTocInclusion();
    SetPdfOutputOptions();
    const bool word = Box("chkConvertToWord").Checked();
    SetPrintButton(word);
    SetSectionTocOption();
    SetDivisionListOptions();
    SetSectionDependentOptions();
    if (in_.isJob) {
        Apply(CheckIfOption, "chkRenPar", false);
    } else {
        Apply(DisableOption, "chkRenPar");
    }
    // The chosen button's action is repeated to bring the section list and the Word box up to
    // date. For all sections this clears the row flags again; for some sections the selected rows
    // are kept.
    if (Box("optAllSect").Checked()) {
        AllSectionsClick();
    } else {
        SomeSectionsClick();
    }
    SetTableFontControls(word);
}

// The job's amendment text for the PDF name, when clicks are raised.
void PrintOptions::SetAmendmentText() {
    const auto& statuses = LoadData::ReviewStatusList();
    // The text is filled in while clicks are ignored, as during Load. Later calls that follow a
    // click or a change of printer leave the text as it is.
    if (clicks_.Raised()) {
        std::string& amd = Text("txtPDFAmd");
        if (!in_.isJob) {
            amd.clear();
        } else if (in_.reviewStatus == kAmendmentStatus) {
            amd = MyTrim(in_.amendmentLevel);
        } else if (in_.reviewStatus >= 0 && static_cast<std::size_t>(in_.reviewStatus) < statuses.size()) {
            amd = statuses[static_cast<std::size_t>(in_.reviewStatus)];
        }
    }
}

// The PDF tab as the distiller allows it, and publishing and bookmarks with it.
void PrintOptions::SetPublishOptions() {
    // The caption depends on whether the printer list holds a distiller, while the block after it
    // depends on whether the current printer is one.
    if (Control("tabPage5").visible) {
        if (hasDistiller_) {
            Control("tabPage5").caption = "PDF/Publish";
        } else {
            for (const char* name : {"chkBookmark", "chkSCNinSEC", "chkSCNinSTOC", "chkPublish"}) {
                Box(name).enabled = false;
            }
            Control("tabPage5").caption = "PDF";
        }
    }
    if (Distilling()) {
        Apply(ActivateOption, "chkPublish");
        Apply(ActivateOption, "chkBookmark");
        Box("chkPublish").toolTip = kPublishTip;
        Box("chkBookmark").toolTip.clear();
    } else {
        // Publishing and bookmarks cannot outlast a change to another kind of printer, so both are
        // unchecked, and the tips then say which printer they need.
        Apply(UnCheckOption, "chkPublish");
        Apply(UnCheckOption, "chkBookmark");
        Box("chkPublish").toolTip = kPublishNeedsTip;
        Box("chkBookmark").toolTip = kBookmarkNeedsTip;
    }
}

// Section numbers in the bookmarks follow the bookmarks and the section tables of contents.
void PrintOptions::SetBookmarkOptions() {
    // The section number in a table of contents bookmark needs both bookmarks and a section table
    // of contents; the number in a section bookmark needs bookmarks alone.
    const bool sectionToc = Box("chkSTOC").Checked() || Box("chkSTOCS").Checked();
    if (Box("chkBookmark").Checked()) {
        Apply(ActivateOption, "chkSCNinSEC");
        if (sectionToc) {
            Apply(ActivateOption, "chkSCNinSTOC");
        } else {
            Apply(DisableOption, "chkSCNinSTOC");
        }
    } else {
        Apply(DisableOption, "chkSCNinSEC");
        Apply(DisableOption, "chkSCNinSTOC");
    }
}

// Where the project table of contents goes when it is published.
void PrintOptions::SetProjectTocInclusion() {
    OptionBox& inc0 = Box("optIncPTOC0");
    OptionBox& inc1 = Box("optIncPTOC1");
    // Both buttons start disabled, so the cases below need to name just the one in which they are
    // available.
    inc0.enabled = inc1.enabled = false;
    const bool projectToc = Box("chkPTOC").Checked() || Box("chkPTOCS").Checked();
    if (projectToc && Box("chkPublish").Checked()) {
        inc0.enabled = inc1.enabled = true;
        // One of the two must be chosen once they are available, and the combined file is the
        // default. Outside the guard this also runs IncPtocClick(0), which sets the Format bit.
        if (!inc0.Checked() && !inc1.Checked()) inc0.SetChecked(true);
    }
    if (!projectToc) {
        // The buttons are cleared but the Format bit keeps its value, since the pair's handlers
        // return at once for a button that is switched off.
        IgnoreClicks ignore(clicks_);
        inc0.SetChecked(false);
        inc1.SetChecked(false);
    }
    if (in_.isJob) Box("chkPDFCopy").toolTip = kPdfCopyTip;
}

// Keeping and copying the PDF follow the PDF output.
void PrintOptions::SetPdfOutputOptions() {
    // kOptPdf belongs to no control. It is derived here from the printer and the Word box on each
    // pass, so a value loaded from the record does not last.
    if (PdfOutput()) {
        SetOption(option_, Signed(kOptPdf));
        Apply(ActivateOption, "chkPDFKeep");
        if (in_.isJob) {
            Control("frmPDF").toolTip.clear();
            Apply(ActivateOption, "chkPDFCopy");
            // The amendment text can be edited just for a job whose review status is an amendment.
            SetTxtPDF(in_.reviewStatus == kAmendmentStatus);
        } else {
            Apply(DisableOption, "chkPDFCopy");
            SetTxtPDF(false);
        }
    } else {
        ClearOption(option_, Signed(kOptPdf));
        // The box is first set from its stored bit and then disabled, so the saved choice can be
        // seen but not changed without PDF output.
        Apply(CheckIfOption, "chkPDFKeep", false);
        Box("chkPDFKeep").enabled = false;
        SetTxtPDF(false);
        if (in_.isJob) {
            Apply(CheckIfOption, "chkPDFCopy", false);
            Box("chkPDFCopy").enabled = false;
        } else {
            Apply(DisableOption, "chkPDFCopy");
        }
        Control("frmPDF").toolTip = kPdfFrameTip;
    }
}

// The print button and the printer's frame: publishing, Word or a printer.
void PrintOptions::SetPrintButton(bool word) {
    std::string& caption = Control("btnPrint").caption;
    // PdfOutput would not do here, because it is false for Word, and Word counts as publishing
    // too.
    if (Distilling() || host_.PdfWriterIsCurrent(in_.currentPrinter) || word) {
        if (word) Box("chkCombineAllSections").enabled = true;
        Control("frPrinterSelection").visible = !word;
        // In a button caption "&&" shows one ampersand and a single "&" marks the access key, so
        // this reads "Process & Publish" with P as the key. When processed files exist there is
        // nothing left to process, and the first word is dropped.
        caption = in_.processedFilesExist ? "&Publish" : "Process && &Publish";
    } else {
        Box("chkCombineAllSections").enabled = false;
        {
            IgnoreClicks ignore(clicks_);
            Box("chkCombineAllSections").SetChecked(false);
        }
        Control("frPrinterSelection").visible = true;
        caption = in_.processedFilesExist ? "&Print" : "Process && &Print";
    }
}

// A section table of contents for each section.
void PrintOptions::SetSectionTocOption() {
    OptionBox& secToc = Box("chkSecTOC");
    // Combining makes sense when sections are printed together with at least one kind of section
    // table of contents.
    if ((option_ & kOptSections) != 0 && (option_ & (kOptSectionToc | kOptSectionTocScope)) != 0) {
        if ((option_ & kOptPdf) != 0) {
            // PDF output forces the combination. Under the guard the click handler does not flip
            // kOptCombineSectionToc, so the user's stored choice survives and is shown again once
            // a printer without PDF is chosen.
            IgnoreClicks ignore(clicks_);
            secToc.SetChecked(true);
            secToc.enabled = false;
        } else {
            secToc.enabled = true;
            Apply(CheckIfOption, "chkSecTOC", false);
        }
    } else {
        Apply(DisableOption, "chkSecTOC");
    }
}

// Division 00 and the undivided list follow the project tables of contents.
void PrintOptions::SetDivisionListOptions() {
    // Either project table of contents will do; their bits come from the inputs, not from
    // constants. Listing unused divisions needs a job as well.
    if ((option_ & (in_.ptocOpt | in_.ptocsOpt)) != 0) {
        Box("chkInclD00").enabled = true;
        Apply(CheckIfOption, "chkInclD00", false);
        if (in_.isJob) {
            Box("chkLstUnDiv").enabled = true;
            Apply(CheckIfOption, "chkLstUnDiv", false);
        } else {
            Apply(DisableOption, "chkLstUnDiv");
        }
    } else {
        Apply(DisableOption, "chkInclD00");
        Apply(DisableOption, "chkLstUnDiv");
    }
}

// Options that need the submittal or the address section, then the view's options.
void PrintOptions::SetSectionDependentOptions() {
    // Has to run after the report and reconciliation groups, which activate these same boxes
    // without looking at the project's sections.
    if (!in_.submittalSection) {
        Apply(DisableOption, "chkRecSub");
        Apply(DisableOption, "chkSubLst");
    }
    if (!in_.addressSection) {
        Apply(DisableOption, "chkRecAdd");
        Apply(DisableOption, "chkAddVer");
    }
    SetViewPrint();
}

// The table font controls, not for Word.
void PrintOptions::SetTableFontControls(bool word) {
    for (const char* name : {"sldTableFontInc", "lblSmallTabFont", "lblDefaultTabFont", "lblLargeTabFont"}) {
        Control(name).enabled = !word;
    }
    Control("lblFontSize").toolTip = word ? kNoWordFontTip : kFontTip;
    // chkConvertToWord tests this copy to decide whether to warn about table fonts, so it is taken
    // from the record on each pass.
    tableFontInc_ = record_.iTableFontInc;
}

// Runs in stage 1 alone and fills the texts and choices that the other groups do not depend on.
// Later stages leave them as they are, so a click elsewhere does not overwrite the header and
// footer texts.
void PrintOptions::SetSecondaryOptions() {
    Text("tbHdr1") = MyTrim(record_.Header1);
    Text("tbHdr2") = MyTrim(record_.Header2);
    Text("tbFtr1") = MyTrim(record_.Footer1);
    Text("tbFtr2") = MyTrim(record_.Footer2);
    Text("tbHdrLinNum") = std::to_string(record_.HdrLine);
    Text("tbFtrLinNum") = std::to_string(record_.FtrLine);
    Text("tbStrtPgNum") = std::to_string(record_.PgStart);
    // The page fields are set here as well as in the buttons' handlers, because SetChecked runs a
    // handler just when the state changes.
    if (record_.AllPages != 0) {
        Box("optPrintAll").SetChecked(true);
        Control("tbPgFrm").enabled = Control("tbPgTo").enabled = false;
    } else {
        Box("optPrintRng").SetChecked(true);
        Control("tbPgFrm").enabled = Control("tbPgTo").enabled = true;
        Text("tbPgFrm") = std::to_string(record_.From);
        Text("tbPgTo") = std::to_string(record_.To);
    }
    // The boxes show the opposite of these Format bits, which hide what they name.
    for (const char* name : {"chkShowDte", "chkShowNte", "chkShowTag", "chkShowRev", "chkShowColor", "chkFmtOrphan"})
        Apply(CheckIfOption, name, true);
    Apply(ActivateOption, "chkRestPgNum");
    // If both border bits are set, no borders wins over thin borders.
    Control("cbTableBorders").caption = (format_ & kFmtNoBorders) != 0     ? "Use no borders"
                                        : (format_ & kFmtThinBorders) != 0 ? "Use thin borders for all tables"
                                                                           : "Use borders specified in Section files";
    Box("optBoth").enabled = true;
    // Metric wins if both units bits are set. During Load the guard makes UnitsClick return early,
    // so the stored bits stay and the warning about mixed units does not appear when the dialog
    // opens.
    Box((format_ & kFmtMetricOnly) != 0    ? "optMet"
        : (format_ & kFmtEnglishOnly) != 0 ? "optEng"
                                           : "optBoth")
        .SetChecked(true);
}

void PrintOptions::SetTxtPDF(bool enable) { Control("txtPDFAmd").enabled = enable; }

// Derives the reports bit from the single report bits: it is set while at least one of them is,
// and unchecking the last one clears it. Pass false when the caller goes on to refresh the buttons
// itself.
void PrintOptions::SetReportFlag(bool refresh) {
    if ((option_ & (in_.subRegOpt | Signed(kOptSelectableReports | kReprintedReports))) != 0) {
        SetOption(option_, Signed(kOptReports));
    } else {
        ClearOption(option_, Signed(kOptReports));
    }
    if (refresh) SetViewPrint();
}

void PrintOptions::SetViewPrint() {
    ControlState& print = Control("btnPrint");
    ControlState& view = Control("btnView");
    if ((option_ & kOptAnything) != 0) {
        print.enabled = true;
        // Processing alone is offered while no processed files exist.
        view.enabled = !in_.processedFilesExist;
    } else {
        print.enabled = view.enabled = false;
    }
    // Without a printer, printing is blocked but Process Only stays as set above. Word output
    // needs no printer, so it is exempt.
    if (MyTrim(in_.currentPrinter).empty() && !Box("chkConvertToWord").Checked()) {
        print.enabled = false;
    }
}

// Stage 5 is used because the reconciliation boxes depend on the sections bit. Combining and
// bookmarking also need sections, so switching sections off takes those choices away and tells the
// user.
void PrintOptions::PrtSecClick() {
    if (clicks_.Raised()) return;
    ToggleOption(option_, Signed(kOptSections));
    SetOptions(5);
    if ((option_ & kOptSections) == 0) {
        // Both bits are read before either box is unchecked, since unchecking changes format_ and
        // the choice among the three messages needs both values.
        const bool publish = (format_ & kFmtCombinePdf) != 0;
        const bool bookmark = (format_ & kFmtBookmarkSections) != 0;
        if (publish) Apply(UnCheckOption, "chkPublish");
        if (bookmark) Apply(UnCheckOption, "chkBookmark");
        if (publish && bookmark) {
            host_.MsgBox(
                "Cannot add PDF bookmarks or combine PDF files into one document when "
                "not printing Section files. These PDF options are no longer selected.",
                Startup::AppTitle());
        } else if (publish) {
            host_.MsgBox(
                "Cannot combine processed PDF files into one document when not printing "
                "Section files. PDF option for combining processed files is no longer "
                "selected.",
                Startup::AppTitle());
        } else if (bookmark) {
            host_.MsgBox(
                "Cannot add PDF bookmarks when not printing Section files. PDF option "
                "for bookmarking Sections is no longer selected.",
                Startup::AppTitle());
        }
    }
    // SetOptions has already stored the words, but the unchecking above may have changed them
    // since.
    StoreWords();
}

// Serves both project table of contents boxes; clicked names the one whose bit flips. The second
// part also runs for ignored clicks, so the two placement buttons follow the boxes during loading.
// They are disabled once neither box is checked.
void PrintOptions::PtocClick(const std::string& clicked) {
    if (!clicks_.Raised()) {
        ToggleOption(option_, Bind(clicked).bit);
        SetOptions(0);
        SetViewPrint();
    }
    if (Box("chkPublish").Checked()) {
        const bool any = Box("chkPTOC").Checked() || Box("chkPTOCS").Checked();
        if (Box(clicked).Checked()) {
            Box("optIncPTOC0").enabled = Box("optIncPTOC1").enabled = true;
        } else if (!any) {
            Box("optIncPTOC0").enabled = Box("optIncPTOC1").enabled = false;
        }
    }
    StoreWords();
}

void PrintOptions::BookmarkClick() {
    if (!clicks_.Raised()) {
        ToggleOption(format_, Signed(kFmtBookmarkSections));
        // A marker that no stage uses. If choosing a printer below leads to SetOptions, the stage
        // becomes 0, and the last step knows that the work is done.
        optStage_ = -1;
        if ((format_ & kFmtBookmarkSections) != 0 && (option_ & kOptSections) == 0) {
            host_.MsgBox(
                "Section files must be printed when bookmarking Sections.  Printing of "
                "Sections Selected.",
                Startup::AppTitle());
            Apply(CheckOption, "chkPrtSec");
            SetViewPrint();
        }
    }
    // Bookmarks need the distiller, so the dialog moves to it if the list has one and it is not
    // yet selected. With pdfPrnIdx_ 2 and comboIndex_ 0, printer 2 is chosen.
    if (Box("chkBookmark").Checked() && pdfPrnIdx_ != -1 && comboIndex_ != pdfPrnIdx_) {
        SelectNewPrinter(pdfPrnIdx_);
    }
    // PrinterChosen returns early when the name is unchanged, and no printer may have been
    // selected at all. In both cases the marker is still -1, and the options are worked out here.
    if (!clicks_.Raised() && optStage_ == -1) SetOptions(0);
    StoreWords();
}

// Combining needs the section files, so they are switched on with a message if they were off. The
// change to the distiller comes before SetOptions, which would uncheck this box again under
// another kind of printer.
void PrintOptions::PublishClick() {
    if (clicks_.Raised()) return;
    ToggleOption(format_, Signed(kFmtCombinePdf));
    if ((format_ & kFmtCombinePdf) != 0 && (option_ & kOptSections) == 0) {
        host_.MsgBox(
            "Section files must be printed when combining processed files into one "
            "document.  Printing of Sections Selected.",
            Startup::AppTitle());
        Apply(CheckOption, "chkPrtSec");
        SetViewPrint();
    }
    if (Box("chkPublish").Checked() && pdfPrnIdx_ != -1 && comboIndex_ != pdfPrnIdx_) {
        SelectNewPrinter(pdfPrnIdx_);
    }
    SetOptions(0);
    StoreWords();
}

// The index must lie within the printer list; both callers rule out -1 first. While clicks are
// ignored the selection moves but the printer itself is not changed. The signal to the user is
// given in either case.
void PrintOptions::SelectNewPrinter(int index) {
    comboIndex_ = index;
    if (!clicks_.Raised()) PrinterChosen(in_.printers[static_cast<std::size_t>(index)]);
    host_.BeepAndFlash();
}

// Takes the first printer whose trimmed name equals the text; -1 means that none does.
void PrintOptions::SetCBox(const std::string& text) {
    comboIndex_ = -1;
    for (std::size_t i = 0; i < in_.printers.size(); ++i) {
        if (MyTrim(in_.printers[i]) == text) {
            comboIndex_ = static_cast<int>(i);
            return;
        }
    }
}

// in_.currentPrinter changes just after the host has answered, so a refused printer is not
// recorded. Choosing the current one again does nothing, not even a refresh.
void PrintOptions::PrinterChosen(const std::string& comboText) {
    const std::string oldName = MyTrim(in_.currentPrinter);
    const std::string newName = MyTrim(comboText);
    if (oldName == newName) return;
    if (host_.SetPrintInfo(newName)) {
        in_.currentPrinter = newName;
    } else {
        host_.MsgBox("Printer " + comboText + " is not valid. Please select another printer.", "Invalid Printer");
        // After a refusal the old printer is set again; if that fails too, the host's default
        // printer takes its place.
        in_.currentPrinter = host_.SetPrintInfo(oldName) ? oldName : host_.DefaultPrinter();
    }
    // The list selection follows the printer in effect, which undoes the index set by
    // SelectNewPrinter when its printer was refused.
    SetCBox(MyTrim(in_.currentPrinter));
    SetOptions(0);
}

// The bits are set first and stage 3 then brings the boxes into line. The register bit is added
// separately because it comes from the inputs.
void PrintOptions::SelectAllReports() {
    SetOption(option_, in_.subRegOpt | Signed(kOptSelectableReports));
    SetOptions(3);
}

void PrintOptions::UnselectAllReports() {
    ClearOption(option_, in_.subRegOpt | Signed(kOptSelectableReports));
    SetOptions(3);
}

// which is 0 for English, 1 for metric and 2 for both. With the metric bit set, a call with 0
// clears it and sets the English bit; a call with 2 leaves both clear. The warning about mixed
// units is shown for jobs.
void PrintOptions::UnitsClick(int which) {
    if (clicks_.Raised()) return;
    const char* button = which == 0 ? "optEng" : which == 1 ? "optMet" : "optBoth";
    format_ = (format_ & ~Signed(kUnitsBits)) | Bind(button).bit;
    if (which == 2 && in_.isJob) host_.MsgBox(kBothUnitsText, "Incompatible Units of Measure");
}

// Clears the shown page numbers but keeps From and To in the record, so PrintRangeClick can bring
// them back.
void PrintOptions::PrintAllClick() {
    record_.AllPages = -1;
    Text("tbPgFrm").clear();
    Text("tbPgTo").clear();
    Control("tbPgFrm").enabled = Control("tbPgTo").enabled = false;
}

void PrintOptions::PrintRangeClick() {
    record_.AllPages = 0;
    Control("tbPgFrm").enabled = Control("tbPgTo").enabled = true;
    Text("tbPgFrm") = std::to_string(record_.From);
    Text("tbPgTo") = std::to_string(record_.To);
}

// Drops the row selection, so returning to optSomeSect starts with no rows. Word output needs no
// selected row in this mode.
void PrintOptions::AllSectionsClick() {
    std::fill(rowSelected_.begin(), rowSelected_.end(), false);
    Control("lbDivSec").enabled = false;
    Box("chkConvertToWord").enabled = true;
}

// Can disable the Word box but does not enable it; that happens in UpdateWordBoxForRows when a row
// is selected.
void PrintOptions::SomeSectionsClick() {
    Control("lbDivSec").enabled = true;
    if (!AnyRowSelected()) Box("chkConvertToWord").enabled = false;
}

bool PrintOptions::AnyRowSelected() const {
    return std::find(rowSelected_.begin(), rowSelected_.end(), true) != rowSelected_.end();
}

void PrintOptions::UpdateWordBoxForRows() { Box("chkConvertToWord").enabled = AnyRowSelected(); }

// Both buttons stand for one Format bit: index 0 sets it for a table of contents inside the
// combined file, and 1 clears it for a separate file.
void PrintOptions::IncPtocClick(int index) {
    if (clicks_.Raised()) return;
    if (index == 0) {
        SetOption(format_, Signed(kFmtTocInCombinedPdf));
    } else {
        ClearOption(format_, Signed(kFmtTocInCombinedPdf));
    }
}

// Sets exactly one row, without the division handling of SectionRowClick. A row outside the list
// is ignored.
void PrintOptions::SelectRow(int row, bool selected) {
    if (row >= 0 && static_cast<std::size_t>(row) < rowSelected_.size())
        rowSelected_[static_cast<std::size_t>(row)] = selected;
    UpdateWordBoxForRows();
}

// Flips a row and keeps divisions and their sections in step. In the rows division, a, b,
// division, c, switching on row 0 also selects 1 and 2 but not 4. Switching off row 2 then clears
// row 0 as well, because the division is no longer complete, while row 1 stays selected.
void PrintOptions::SectionRowClick(int row) {
    // A negative row turns into a very large unsigned number, so the single comparison below
    // rejects it too.
    const auto at = static_cast<std::size_t>(row);
    if (at >= rowSelected_.size()) return;
    rowSelected_[at] = !rowSelected_[at];
    // While the flag is set, a nested call flips its own row and does not spread the change again.
    if (!inLbClick_) {
        inLbClick_ = true;
        const auto& rows = in_.sectionRows;
        if (IsDivisionRow(rows[at])) {
            // A division's sections are the rows after it up to the next division or the end of
            // the list.
            for (std::size_t i = at + 1; i < rows.size() && !IsDivisionRow(rows[i]); ++i) {
                rowSelected_[i] = rowSelected_[at];
            }
        } else if (!rowSelected_[at]) {
            // Walks back from the row before the clicked one to the nearest division. The test
            // comes before the decrement, so the unsigned index reaches 0 and stops without
            // wrapping. Selecting a section does not select its division.
            for (std::size_t i = at; i-- > 0;) {
                if (IsDivisionRow(rows[i])) {
                    rowSelected_[i] = false;
                    break;
                }
            }
        }
        inLbClick_ = false;
    }
    UpdateWordBoxForRows();
}

}  // namespace Print
