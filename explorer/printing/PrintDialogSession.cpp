/*
 * Runs one use of the print dialog behind its window: gathers the inputs, builds the option model
 * and turns the boxes back into a print format. Load calls ReadProject to fill inputs_, then makes
 * model_ from them and the shared format; the methods that touch boxes need Load to have run.
 * SaveSettings and Process both go through SetFinalFormat first, so the format they use matches
 * the boxes. The project, printer record, print format and print lists are shared with the
 * program, so changes made to them here outlast the session.
 */
#include "explorer/printing/PrintDialogSession.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/ExplorerViews.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/printing/WordPublisher.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/SectionNumbers.h"
#include "libs/abi/print_format_bits.h"
#include "platform/clock.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/window.h"

namespace Print {

namespace {

namespace Q = ExternalPrograms_Quillmark;
using namespace print_bits;

// Indexed by page number, so the order must follow the dialog's pages.
constexpr std::int32_t kHelpIds[kPageCount] = {4025, 4100, 4300, 4200, 4400, 4450, 4425};
// The position is the meaning: SetFinalFormat takes index 1 as no borders and 2 as thin ones, so a
// reordered list would change the output.
constexpr const char* kBorders[] = {"Use borders specified in Section files", "Use no borders",
                                    "Use thin borders for all tables"};

// The header and footer boxes and the names lbCurLin gives them.
const std::pair<const char*, const char*> kLines[] = {{"tbHdr1", "1st Header Line"},
                                                      {"tbHdr2", "2nd Header Line"},
                                                      {"tbFtr1", "1st Footer Line"},
                                                      {"tbFtr2", "2nd Footer Line"}};

// The name lies in the first 14 characters after the leading blanks, the layout ReadProject makes
// by padding a row to 3 + 14. The second trim takes off that padding.
std::string SectionName(const std::string& row) {
    return textutil::TrimBlanks(textutil::TrimBlanks(row).substr(0, 14));
}

// The printer combo as LoadPrinters fills it.
struct PrinterNames : PrinterListBox {
    void AddItem(const std::string& item, std::int32_t index) override {
        // An index outside the list, such as -1, appends the item.
        if (index < 0 || index > ListCount()) {
            names.push_back(item);
        } else {
            names.insert(names.begin() + index, item);
        }
    }
    std::int32_t ListCount() const override { return static_cast<std::int32_t>(names.size()); }
    // The choice is ignored because just the names are collected; the current printer goes to the
    // model through inputs_.
    void SetListIndex(std::int32_t) override {}
    std::vector<std::string> names;
};

// A number box's value as VB's CInt takes an accepted text: rounded, half to even.
std::int16_t NumberOf(const std::string& text, std::int16_t fallback) {
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    // An empty box, a text that starts with no number or a value out of range gives the fallback.
    // "1,250" gives 1250 and "2.5" gives 2. Unlike the dialog's number check, text after the
    // number is not refused here.
    if (end == digits.c_str() || value < -32768 || value > 32767) return fallback;
    return static_cast<std::int16_t>(std::nearbyint(value));
}

// The field is cleared first, so a shorter line leaves no tail of the earlier one; text beyond 128
// bytes is cut.
void PutText(char (&field)[128], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

void SetBit(std::uint32_t& word, std::uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

std::string ProjectWords(const ProjRec& proj) { return Lib::ProjType(proj, true) + proj.Name; }

}  // namespace

void ExplorerPrintHost::MsgBox(const std::string& text, const std::string& title) {
    ui::ShowMessage(text, title.empty() ? "Quillmark" : title,
                    title.empty() ? win::MB_OK : win::MB_OK | win::MB_ICONEXCLAMATION);
}

// The answer concerns the printer in the shared record, whatever name is passed. The call works on
// a converted copy that is not written back.
bool ExplorerPrintHost::PdfWriterIsCurrent(const std::string&) {
    ::PrinterInfo record = ToRecord(ThePrinterInfo());
    return Q::PDFWriterIsCurPrinter_ZZ(record) != 0;
}

bool ExplorerPrintHost::SetPrintInfo(const std::string& device) {
    return setPrintInfo(static_cast<std::uint32_t>(window), ThePrinterInfo(), device);
}

// More than a query: the record is written back after the call, so the shared printer information
// changes along with the name returned.
std::string ExplorerPrintHost::DefaultPrinter() {
    ::PrinterInfo record = ToRecord(ThePrinterInfo());
    Q::GetDefaultPrinter_ZZ(window, record);
    FromRecord(record, ThePrinterInfo());
    return MyTrim(PrinterTextOf(ThePrinterInfo().Device));
}

// Blocks the calling thread for half a second between the flash and the return to the normal title
// bar.
void ExplorerPrintHost::BeepAndFlash() {
    win::MessageBeep(0);
    win::FlashWindow(window, 1);
    win::Sleep(500);
    win::FlashWindow(window, 0);
}

std::int32_t PageHelpId(int page) { return page >= 0 && page < kPageCount ? kHelpIds[page] : 0; }

// Division rows are skipped, and the loop ends once both kinds are found. A flag already set is
// not tested again, which spares calls to the library.
void CheckSectionRows(const std::vector<std::string>& rows, bool& address, bool& submittal) {
    address = submittal = false;
    for (const std::string& row : rows) {
        if (address && submittal) return;
        if (IsDivisionRow(row)) continue;
        const std::string name = SectionName(row);
        if (!address && Q::IsAddSec_ZZ(name) != 0) address = true;
        if (!submittal && Q::IsSubSec_ZZ(name) != 0) submittal = true;
    }
}

// The members object is held by reference, as its class is abstract, so it must outlive the
// session; Process writes its results there.
PrintDialogSession::PrintDialogSession(Printing::PrintDialog& members, PrintDialogHost& host)
    : members_(members), host_(host) {}

// The phrase is set before each stage, so when a stage raises an error, Load's message names the
// work that was under way. Rows are appended to the inputs, so this is meant to run once per
// session.
void PrintDialogSession::ReadProject(std::string& phrase) {
    const ProjRec& proj = Projects::CurProj();
    const std::string words = ProjectWords(proj);
    inputs_.isJob = proj.PType == Projects::kJob;
    // Only SetSubTOCFormat sets these, and it does not run when processed files are printed again.
    inputs_.ptocOpt = inputs_.ptocsOpt = inputs_.subRegOpt = 0;
    phrase = " while loading Print dialog box";
    MainWindow::ExplorerList sections;
    sections.columns = {{"Name", 0}, {"Title", 0}};
    LoadData::LoadSections(proj, &sections, 3, false, nullptr, nullptr);
    for (const MainWindow::ListRow& row : sections.rows) {
        std::string text = row.text;
        if (row.tag == ".sec") {
            // Pads section rows so that titles line up and SectionName can cut the name out again:
            // a text of 9 characters grows to 17, then a blank and the title follow. A longer text
            // is not cut.
            text.resize(std::max<std::size_t>(text.size(), 3 + 14), ' ');
            if (!row.subItems.empty()) text += " " + row.subItems[0];
        }
        inputs_.sectionRows.push_back(text);
    }
    phrase = " while checking for Address and Submittal Sections for " + words;
    CheckSectionRows(inputs_.sectionRows, inputs_.addressSection, inputs_.submittalSection);
    phrase = " while identifying default printer";
    PrinterNames printers;
    inputs_.currentPrinter = MyTrim(PrinterTextOf(ThePrinterInfo().Device));
    LoadPrinters(printers, inputs_.currentPrinter);
    inputs_.printers = printers.names;
    phrase = " while reading saved data for " + words;
    std::string status;
    if (inputs_.isJob) {
        MainWindow::ExplorerList docs;
        docs.columns = {{"Document", 0}, {"Title", 0}, {"Date Modified", 0}};
        inputs_.otherDocuments = LoadData::LoadFileData(".tpl", proj, docs, true, 1, "", 0, nullptr);
        // The two vectors grow together, so one index serves a document and its columns. Documents
        // start unselected.
        for (const MainWindow::ListRow& row : docs.rows) {
            documents.emplace_back(row.text, false);
            documentColumns.push_back(row.subItems);
        }
        FileIO::GetJobInfo(proj, job_);
        viewPrefs_ = job_.ViewPrefs;
        const std::vector<std::string>& stages = LoadData::ReviewStatusList();
        // A status outside the list leaves the text empty. At the amendment stage the level is
        // added after a blank, and the result goes to ReadPrntCnfg_ZZ below.
        if (job_.Status >= 0 && static_cast<std::size_t>(job_.Status) < stages.size())
            status = stages[static_cast<std::size_t>(job_.Status)];
        if (job_.Status == kAmendmentStatus) status += " " + MyTrim(job_.AmdLevel);
        inputs_.coverFlag = job_.CoverFlag;
        inputs_.coverFile = job_.CoverFile;
        inputs_.reviewStatus = job_.Status;
        inputs_.amendmentLevel = MyTrim(job_.AmdLevel);
    } else {
        MasterInfo master{};
        FileIO::GetMasterInfo(proj, master, "");
        viewPrefs_ = master.ViewPrefs;
        // A master's two submittal fields are put in job_, so SetSubTOCFormat reads the same place
        // for jobs and masters. The full field width is copied, NULs included, which is why that
        // method cuts at the first NUL.
        job_.SubFmt = std::string(master.SubFmt, sizeof master.SubFmt);
        job_.SubType = master.SubType;
    }
    // When processed files are printed again, the saved options are not read and the shared format
    // stays as it is.
    if (members_.prntExist) return;
    phrase = " while reading saved print options for " + words;
    JobHdrInfo header{};
    if (inputs_.isJob) FileIO::GetJobHdrInfo(proj, header);
    std::string path;
    std::int32_t pType = 0;
    const std::string workDir = Lib::QmWorkDir(proj, path, pType, true);
    ::PrinterInfo printer = ToRecord(ThePrinterInfo());
    Q::ReadPrntCnfg_ZZ(static_cast<std::int16_t>(proj.PType), 1, proj.Name, proj.path, workDir, ThePFormat(), printer,
                       header, "", status);
    // The library worked on a converted copy, so the printer it read reaches the shared record
    // through this call.
    FromRecord(printer, ThePrinterInfo());
    // Must follow the reading of the saved options, because it corrects bits in the format they
    // were read into.
    SetSubTOCFormat();
}

void PrintDialogSession::SetSubTOCFormat() {
    PrintFormat& format = ThePFormat();
    // Cleared first, so that a saved setting cannot outlive a change of the project's submittal
    // type.
    format.Format &= ~kFmtNewSubmittals;
    inputs_.ptocOpt = static_cast<std::int32_t>(inputs_.isJob ? kOptProjectToc : kOptMasterToc);
    inputs_.ptocsOpt = static_cast<std::int32_t>(inputs_.isJob ? kOptProjectTocScope : kOptMasterTocScope);
    std::string edition = job_.SubFmt.substr(0, job_.SubFmt.find('\0'));
    edition = textutil::TrimBlanks(edition);
    if (job_.SubType == 1) format.Format |= kFmtNewSubmittals;
    // An edition other than "1" or "3", an empty one included, counts as the second agency.
    inputs_.subRegOpt = static_cast<std::int32_t>(edition == "1"   ? kOptRegisterFirstAgency
                                                  : edition == "3" ? kOptRegisterMakerAgency
                                                                   : kOptRegisterSecondAgency);
    // Of the register bits, just the one for this project's edition survives. It keeps its saved
    // state: nothing is switched on here.
    format.Option &= ~(kOptRegister & ~static_cast<std::uint32_t>(inputs_.subRegOpt));
}

// UseSTLists is a set of bits, so 3 preselects both sections and documents. Load calls this while
// clicks are ignored, so the section list has to be enabled by hand.
void PrintDialogSession::MakeSomeSelections() {
    const Printing::PrintLists& lists = Printing::Lists();
    if (members_.prntExist) return;
    if (members_.UseSTLists & 1) {
        model_->Box("optSomeSect").SetChecked(true);
        model_->Control("lbDivSec").enabled = true;
        model_->Box("chkPrtSec").SetChecked(true);
        for (std::size_t i = 0; i < inputs_.sectionRows.size(); ++i) {
            const std::string& row = inputs_.sectionRows[i];
            // The index in sectionRows is also the row number in the model, so division rows must
            // keep their places even though they are not selected.
            if (!IsDivisionRow(row) && Printing::ListHolds(lists.sSecList, SectionName(row)))
                model_->SelectRow(static_cast<int>(i), true);
        }
    }
    if (members_.UseSTLists & 2) {
        for (auto& [name, selected] : documents) {
            const std::string trimmed = textutil::TrimBlanks(name);
            // The list holds names without extension, so the document's name is cut at its first
            // dot. A document not listed is deselected.
            selected = Printing::ListHolds(lists.sTplList, trimmed.substr(0, trimmed.find('.')));
        }
    }
}

// Hides the first three pages, and Load starts on page 3 to match. The caption is replaced here,
// so this has to run before Load adds the project's name to it.
void PrintDialogSession::SetExistOpts() {
    for (int page : {0, 1, 2}) model_->Control("tabPage" + std::to_string(page)).visible = false;
    model_->Control("btnView").enabled = false;
    model_->Control("btnSaveSett").enabled = false;
    caption = std::string("Print ") + (members_.bSelPrnt ? "Selected" : "All") + " Processed Files";
}

void PrintDialogSession::Load() {
    DebugTrace::TraceScope trace(3, "frmPrint:Sub Form_Load");
    const ProjRec& proj = Projects::CurProj();
    const std::string words = ProjectWords(proj);
    std::string phrase;
    try {
        ReadProject(phrase);
        phrase = " while setting initial print options for " + words;
        PrintFormat& format = ThePFormat();
        // These bits must be set before the model is made, because the model is built from the
        // format.
        if (members_.UseSTLists > 0 && !members_.prntExist) {
            format.Option |= kOptSections;
            const std::string& tpl = Printing::Lists().sTplList;
            // A list without entries still holds its closing NULs, so its first character is
            // tested as well as its length.
            if (inputs_.otherDocuments > 0 && !tpl.empty() && tpl[0] != '\0') format.Option |= kOptOtherDocuments;
        }
        model_ = std::make_unique<PrintOptions>(format, inputs_, host_);
        // The rest of the load sets boxes without their clicks' consequences.
        IgnoreClicks ignore(model_->Clicks());
        // The callback captures this session, so the session must stay at its address for as long
        // as the model can call it.
        model_->unselectDocuments = [this] {
            for (auto& document : documents) document.second = false;
        };
        // The page is shown when either a PDF printer or a PDF writer was found; -1 stands for not
        // found.
        model_->Control("tabPage5").visible = model_->PdfPrinterIndex() != -1 || model_->PdfWriterIndex() != -1;
        if (!WordPublishing::PublisherExists()) {
            model_->Control("tabPage6").visible = false;
            model_->Box("chkConvertToWord").SetChecked(false);
        }
        model_->Control("frPTOC").caption = inputs_.isJob ? "Project Table of Contents" : "Master Table of Contents";
        if (members_.UseSTLists > 0) MakeSomeSelections();
        phrase = " while setting primary print options for " + words;
        model_->Load();
        phrase = " while setting final print options for " + words;
        if (members_.prntExist) SetExistOpts();
        caption += " for " + words;
        if (Printing::Lists().colPRNFiles.empty() && members_.prntExist) {
            model_->Box("chkConvertToWord").SetChecked(false);
            model_->Box("chkConvertToWord").enabled = false;
        }
        startPage = members_.prntExist ? 3 : 0;
        // Only with the Sections page shown, so that reprinting without processed files keeps
        // the Word box disabled.
        if (!members_.prntExist && !model_->Control("lbDivSec").enabled) model_->Box("chkConvertToWord").enabled = true;
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        Lib::MyErr(phrase);
        // If the failure came before the model was made, one is built from the inputs read so far,
        // so that later calls do not meet a null model_.
        if (!model_) model_ = std::make_unique<PrintOptions>(ThePFormat(), inputs_, host_);
    }
}

// A box that is not one of the four lines leaves the current line as it was.
void PrintDialogSession::LineFocused(const std::string& box) {
    for (const auto& [name, line] : kLines)
        if (box == name) currentLine = line;
}

std::string PrintDialogSession::CurrentLineBox() const {
    for (const auto& [name, line] : kLines)
        if (currentLine == line) return name;
    // Until one of the four lines has been chosen, variables go to the first header line.
    return "tbHdr1";
}

// AddVariable needs the new length to stay below this limit, so it fills a first line to at most
// 126 characters and a second line to 125.
int PrintDialogSession::LineLength(const std::string& box) { return box.back() == '1' ? 127 : 126; }

// Text gives access to the model's own string, so the line is edited in place; the caret comes
// back behind the inserted variable.
void PrintDialogSession::AddVariable(int& caret, int selLength) {
    const std::string box = CurrentLineBox();
    Print::AddVariable(model_->Text(box), caret, selLength, LineLength(box), currentVariable);
}

void PrintDialogSession::RemoveVariable() { Print::RemoveVariable(model_->Text(CurrentLineBox()), currentVariable); }

// The choice is kept as the combo's text, not as an index; a text that matches no entry counts as
// 0, the borders of the section files.
int PrintDialogSession::TableBorders() const {
    const std::string& text = model_->Control("cbTableBorders").caption;
    for (int i = 0; i < 3; ++i)
        if (text == kBorders[i]) return i;
    return 0;
}

// An index out of range is moved to the nearest entry: -1 gives 0 and 5 gives 2.
void PrintDialogSession::SetTableBorders(int index) {
    model_->Control("cbTableBorders").caption = kBorders[std::clamp(index, 0, 2)];
}

// Copies the boxes into the shared print format. It can also ask the user a question, save a new
// amendment level to the job and switch off the amendment copy box, so it is more than a plain
// copy.
void PrintDialogSession::SetFinalFormat(bool print, bool prntExist) {
    PrintFormat& format = ThePFormat();
    PutText(format.Header1, model_->Text("tbHdr1"));
    PutText(format.Header2, model_->Text("tbHdr2"));
    PutText(format.Footer1, model_->Text("tbFtr1"));
    PutText(format.Footer2, model_->Text("tbFtr2"));
    // The present value is the fallback, so a box without a usable number leaves its field
    // unchanged.
    format.HdrLine = NumberOf(model_->Text("tbHdrLinNum"), format.HdrLine);
    format.FtrLine = NumberOf(model_->Text("tbFtrLinNum"), format.FtrLine);
    format.PgStart = NumberOf(model_->Text("tbStrtPgNum"), format.PgStart);
    // With AllPages at -1 the two range boxes are not read, and From and To keep their earlier
    // values.
    if (format.AllPages != -1) {
        format.From = NumberOf(model_->Text("tbPgFrm"), format.From);
        format.To = NumberOf(model_->Text("tbPgTo"), format.To);
    }
    if (format.Option & print_bits::kOptPdf) {
        Printing::ForcePdfCombine(format.Option, print, prntExist);
        OptionBox& copy = model_->Box("chkPDFCopy");
        if (inputs_.isJob && job_.Status == kAmendmentStatus && copy.Checked()) {
            const std::string amendment = textutil::TrimBlanks(model_->Text("txtPDFAmd"));
            // The question comes up when a level is typed that differs from the job's; the same
            // level passes without one.
            if (!amendment.empty() && amendment != MyTrim(job_.AmdLevel)) {
                const int answer =
                    ui::ShowMessage("You have specified a new amendment level, " + amendment +
                                        ", for this Job.  Do you wish to save this as the Job's new Amendment Level?",
                                    "New Job Amendment Level", win::MB_YESNO | win::MB_ICONQUESTION);
                // On No the job keeps its level, but Process still passes the typed one on in its
                // choices.
                if (answer == win::IDYES) {
                    job_.AmdLevel = amendment;
                    FileIO::SetJobInfo(Projects::CurProj(), job_);
                    // The format carries its own status text, so it is rewritten to agree with the
                    // level just saved. Level 3 gives 12 bytes with the closing NUL; a text longer
                    // than the field is cut.
                    const std::string status = "Amendment " + amendment + '\0';
                    std::memset(format.Status, 0, sizeof format.Status);
                    std::memcpy(format.Status, status.data(), std::min(status.size(), sizeof format.Status));
                }
            } else if (amendment.empty() && print) {
                // Shown when print is set; otherwise an empty level passes silently and the box
                // stays checked.
                ui::ShowMessage("No Amendment level specified. Extra copies of PDF files will not be saved.", "",
                                win::MB_OK);
                {
                    // The inner block limits how long clicks are ignored. Since the click's own
                    // effects are held back, the box is disabled and the format bit cleared by
                    // hand afterwards.
                    IgnoreClicks ignore(model_->Clicks());
                    copy.SetChecked(false);
                }
                copy.enabled = false;
                format.Format &= ~kFmtPdfAmendmentCopies;
            }
        }
    }
    SetBit(format.Format, kFmtTocInCombinedPdf, model_->Box("optIncPTOC0").Checked());
    // This bit and the numbering bit follow the project's view preferences read by ReadProject,
    // not a box of the dialog, so a value from saved settings is overwritten.
    SetBit(format.Format, kFmtMasterFormat2010, (viewPrefs_ & ViewPrefs::MF2010) != 0);
    SetBit(format.Option, kOptAlphaNumbering, (viewPrefs_ & ViewPrefs::AlphaNumbering) != 0);
    format.iTableFontInc = static_cast<std::int16_t>(model_->TableFontInc());
    const int borders = TableBorders();
    // At most one of the two bits ends up set; index 0 clears both, which leaves the borders to
    // the section files.
    SetBit(format.Format, kFmtNoBorders, borders == 1);
    SetBit(format.Format, kFmtThinBorders, borders == 2);
}

// Passing false for print avoids the notice about an empty amendment level, though the question
// about a new level can still appear. The settings go to the project's work folder.
void PrintDialogSession::SaveSettings() {
    SetFinalFormat(false, false);
    const ProjRec& proj = Projects::CurProj();
    std::string path;
    std::int32_t pType = 0;
    const std::string workDir = Lib::QmWorkDir(proj, path, pType, true);
    Q::SavePrntCnfg_ZZ(proj.Name, workDir, ThePFormat(), "");
    ui::ShowMessage("The current print screen selections are now saved as your default selections.", "Defaults Saved",
                    win::MB_OK);
}

bool PrintDialogSession::Process(bool print) {
    // Must come first: it may uncheck the amendment copy box and it sets PgStart, and both are
    // read below.
    SetFinalFormat(print, members_.prntExist);
    Printing::RunChoices choices;
    choices.prntExist = members_.prntExist;
    choices.allSections = model_->Box("optAllSect").Checked();
    for (std::size_t i = 0; i < inputs_.sectionRows.size(); ++i)
        choices.sectionRows.emplace_back(inputs_.sectionRows[i], model_->RowSelection()[i]);
    // The model's selection runs parallel to sectionRows, one entry per row, division rows
    // included.
    choices.printDocuments = model_->Box("chkPrtTpl").Checked();
    choices.NumOthDocs = inputs_.otherDocuments;
    choices.documentRows = documents;
    choices.printCover = model_->Box("chkCvrPge").Checked();
    choices.coverFile = MyTrim(job_.CoverFile);
    choices.amendmentCopy = model_->Box("chkPDFCopy").Checked();
    choices.amendment = model_->Text("txtPDFAmd");
    choices.window = window;
    Printing::WordChoices& word = choices.word;
    word.publish = model_->Box("chkConvertToWord").Checked();
    // The first checked units box decides the macro; with none checked the name is empty.
    word.unitsMacro = model_->Box("optEng").Checked()    ? "QMCmdCnvtE"
                      : model_->Box("optMet").Checked()  ? "QMCmdCnvtM"
                      : model_->Box("optBoth").Checked() ? "QMCmdCnvtB"
                                                         : "";
    word.combine = model_->Box("chkCombineAllSections").Checked();
    word.restart = model_->Box("chkRestPgNum").Checked();
    word.startPage = ThePFormat().PgStart;
    word.showTab = showWordPage;
    word.view = publishView;
    const Printing::RunOutcome outcome = Printing::Process(choices, print);
    // False tells the caller to keep the dialog open; the members are then left as they were.
    if (outcome.stayOpen) return false;
    // The command reads these two after the dialog closes, to know which files to show and whether
    // to refresh.
    members_.ProcessedFiles = outcome.ProcessedFiles;
    members_.needRefresh = outcome.needRefresh;
    return true;
}

}  // namespace Print
