/*
 * Keeps a check list of section lines, each followed by its indented option lines, and turns
 * cleared marks into rewrites of the section files. Loading fills the list from the files of the
 * chosen sections. A changed mark runs through SetChecked, which spreads it to the lines under a
 * section or to identical options and brings the OK button up to date. OK walks the same list in
 * order and hands each section's options, with their remove flags, to the rewrite. The line text
 * is the link back to the file, so the indent, the count marker and the leading section name must
 * stay as the loader writes them.
 */
#include "explorer/tailoring/TailorProjectDialog.h"

#include <algorithm>
#include <cstring>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/printing/WrdQuill.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/tailoring/TaiMarkup.h"
#include "explorer/tailoring/TailorReport.h"
#include "explorer/tailoring/TailorRewrite.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Tailoring {

namespace {

std::string Plural(std::int32_t count) { return count == 1 ? "" : "s"; }

// The line's text up to and including the first blank of its count marker: lines equal
// here name the same option, whatever their counts.
std::string IdentityOf(const std::string& line) {
    // With an option Color counted 2 in one section and 5 in another, both lines are cut to the
    // indent, "Color" and one blank, and so compare equal.
    const std::size_t marker = line.find(kCountMarker);
    return marker == std::string::npos ? line : line.substr(0, marker + 1);
}

void SaveTailorAdded(bool on) {
    MainWindow::Settings().bTailorAddedSecs = on;
    Tools::WriteSwitch(MainWindow::Persisted::kTailorAddedSecs, on);
}

}  // namespace

// A reverse search from position 0 can match only at the start, so this is a plain prefix test.
bool IsOptionLine(const std::string& line) { return line.rfind(kOptionIndent, 0) == 0; }

// Expects an option line: substr throws on a text shorter than the indent. For Color with count 2
// the marker is found at 12, and 12 - 7 gives the five characters of the name.
std::string OptionNameOf(const std::string& line) {
    const std::size_t indent = std::strlen(kOptionIndent);
    const std::size_t marker = line.find(kCountMarker, indent);
    return line.substr(indent, marker == std::string::npos ? std::string::npos : marker - indent);
}

// Small sizes are raised to the minimum first, so the offsets from the right and bottom edges
// never count from a smaller form. With n the instructions grow by 700, and the list starts 700
// lower and loses 700 in height. A request of 3000 by 7000 without n becomes 3585 by 7476, with a
// list 1725 wide and 3716 high.
TailorLayout TailorFormLayout(std::int32_t width, std::int32_t height, bool n) {
    TailorLayout l;
    l.width = std::max(width, 3585);
    l.height = std::max(height, n ? 8176 : 7476);
    const std::int32_t w = l.width, h = l.height;
    l.buttonsLeft = w - 1515;
    l.printTop = h - 4000;
    l.exportTop = h - 3500;
    l.okTop = h - 2780;
    l.cancelTop = h - 2300;
    l.helpTop = h - 1820;
    l.parenTop = h - 1365;
    l.newSecTop = h - 1140;
    l.listWidth = w - 1860;
    l.applyAllTop = n ? 2680 : 1980;
    l.markAllTop = l.listTop = n ? 3100 : 2400;
    l.clearAllTop = n ? 3580 : 2880;
    l.instructionsHeight = n ? 2395 : 1695;
    l.listHeight = h - (n ? 4460 : 3760);
    return l;
}

std::string TailoredMessage(std::int32_t count) {
    std::int16_t capital = 1;
    const std::string sections = count == 0   ? "No Sections"
                                 : count == 1 ? "One Section"
                                              : Lib::NumToWord(count, capital) + " Sections";
    return sections + " Tailored";
}

void TailorProjectDialog::Form_Load() {
    DebugTrace::TraceScope trace(3, "frmTailorProject:Sub Form_Load");
    const ProjRec& proj = Projects::CurProj();
    Caption = std::string("Tailor ") + (bNewSectsOnly ? "New " : "") + "Sections in " +
              (proj.PType == Projects::kJob ? "Job: " : "Master: ") + proj.Name;
    // Must run before the next two lines: the instruction text quotes loadCount, and applying a
    // mark to other sections makes sense only with two or more of them listed.
    loadCount = LoadTailorOptions();
    lblInstructions = InstructionText();
    cbApplyAllEnabled = loadCount >= 2;
    if (bNewSectsOnly) btnCancelCaption = "Continue";
    chkTailorAdded = MainWindow::Settings().bTailorAddedSecs;
    btnOKEnabled = OKEnabled;
    ModelChanged();
}

std::string TailorProjectDialog::InstructionText() const {
    const std::string kind = Projects::CurProj().PType == Projects::kJob ? "Job" : "Master";
    const std::string breaks = std::string(kCrLf) + kCrLf;
    std::string text =
        "To remove tailored data from within a Section, clear the mark next to the Tailor Option.  "
        "Clearing at the Section level will clear all the options for that Section. " +
        breaks +
        "To make the same Tailoring Option selections in all Sections, check the option 'Automatically apply "
        "check/uncheck to identical Tailoring Options in other Sections' BEFORE selecting or deselecting any "
        "Tailoring Options." +
        breaks;
    if (bNewSectsOnly)
        text +=
            "If you wish to add the Sections without tailoring them now, select 'Continue.'  You can always "
            "tailor these Sections later by selecting 'Tailor " +
            kind + "' from the 'File' menu or 'Tailor' from the 'Sections' menu." + breaks;
    const std::int32_t selected = Sections.Count();
    // With five sections selected and one of them listed this reads "Of the 5 Sections selected, 1
    // Section with Tailoring Options is listed."
    text += "Of the " + std::to_string(selected) + " Section" + Plural(selected) + " selected, " +
            std::to_string(loadCount) + " Section" + Plural(loadCount) + " with Tailoring Options " +
            (loadCount == 1 ? "is" : "are") + " listed.";
    return text;
}

std::string TailorProjectDialog::FileOf(const std::string& name) const {
    const ProjRec& proj = Projects::CurProj();
    // The flag is the one stored at load, so OK rewrites the same kind of file the list was read
    // from, even if the Word setting has changed since.
    if (fromPrintFiles_) return Lib::QmPrintDir(proj, true) + name + ".prn";
    return Lib::GetSectionsDir(proj, true) + name + ".sec";
}

std::int32_t TailorProjectDialog::LoadTailorOptions() {
    DebugTrace::TraceScope trace(3, "frmTailorProject:Function LoadTailorOptions");
    ui::SetPointer(ui::Pointer::Wait);
    fromPrintFiles_ = WrdQuill::PublishingToWord();
    rows.clear();
    lbxOptions.clear();
    // While this is -1, lbxOptions_ItemCheck returns at once and no mark spreads. It is set to 0
    // below only when the list has a line.
    ListIndex = -1;
    std::int32_t count = 0;
    for (const SortObjectRef& item : Sections) {
        const std::string name = item->SValue();
        const std::string path = FileOf(name);
        SortCollection options;
        GetTailorOptions(path, options);
        // A section without options gets no line and is not counted, so loadCount can be smaller
        // than Sections.Count().
        if (options.Count() == 0) continue;
        const std::string title = Lib::GetSecTitle(path, "", "");
        lbxOptions.push_back({name + " - " + title, true});
        for (const SortObjectRef& record : options) {
            auto option = std::dynamic_pointer_cast<SOTaiOptRec>(record);
            const std::string counted = std::to_string(option->Count());
            lbxOptions.push_back({kOptionIndent + option->Name() + kCountMarker + counted + ")", true});
            // Only section files feed the report and the export; after a load from print files
            // rows stays empty.
            if (!fromPrintFiles_) rows.push_back({name, title, option->Name(), counted});
        }
        ++count;
    }
    if (!lbxOptions.empty()) ListIndex = 0;
    ui::SetPointer(ui::Pointer::Default);
    return count;
}

void TailorProjectDialog::SetChecked(std::size_t index, bool checked) {
    // The test for an unchanged mark also ends the recursion: SetIdenticalOptions comes back to
    // the line that started it, and that line returns here without another round.
    if (index >= lbxOptions.size() || lbxOptions[index].checked == checked) return;
    // Stored before the handlers run, because they read the new state from the list and not from a
    // parameter.
    lbxOptions[index].checked = checked;
    lbxOptions_ItemCheck(index);
    // A mark set from code clicks the list as a user's does, so OK follows every change.
    lbxOptions_Click();
}

void TailorProjectDialog::lbxOptions_ItemCheck(std::size_t index) {
    if (ListIndex < 0 || index >= lbxOptions.size()) return;
    try {
        // A section line always passes its mark down, whereas an option line spreads only while
        // cbApplyAll is on.
        if (!IsOptionLine(lbxOptions[index].text)) SetSectionOptions(index);
        else if (cbApplyAll) SetIdenticalOptions(index);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr("while attempting to select Tailoring Options");
    }
    ModelChanged();
}

// Stops at the next section line. With cbApplyAll on, each option changed here also spreads to the
// other sections, since SetChecked runs the item handler again; the marks on those sections' own
// lines stay as they are.
void TailorProjectDialog::SetSectionOptions(std::size_t index) {
    const bool state = lbxOptions[index].checked;
    for (std::size_t line = index + 1; line < lbxOptions.size() && IsOptionLine(lbxOptions[line].text); ++line)
        SetChecked(line, state);
}

void TailorProjectDialog::SetIdenticalOptions(std::size_t index) {
    const std::string identity = IdentityOf(lbxOptions[index].text);
    const bool state = lbxOptions[index].checked;
    for (std::size_t line = 0; line < lbxOptions.size(); ++line)
        if (IsOptionLine(lbxOptions[line].text) && IdentityOf(lbxOptions[line].text) == identity)
            SetChecked(line, state);
}

void TailorProjectDialog::lbxOptions_Click() {
    // Without OKEnabled, the button is live exactly while some line is unchecked, section lines
    // included, and goes dead again when all are marked. With OKEnabled set, it keeps the state
    // given in Form_Load.
    if (!OKEnabled)
        btnOKEnabled = std::any_of(lbxOptions.begin(), lbxOptions.end(), [](const CheckLine& l) { return !l.checked; });
    ModelChanged();
}

void TailorProjectDialog::MarkEvery(bool checked) {
    for (std::size_t line = 0; line < lbxOptions.size(); ++line) SetChecked(line, checked);
    ModelChanged();
}

void TailorProjectDialog::btnOK_Click() {
    ProcessTailorOptions(false);
    // Tells the opener that OK was chosen, not that a section changed: the count of rewritten
    // sections is dropped here.
    TAIdOK = true;
    Sections.Clear();
    SaveTailorAdded(chkTailorAdded);
    HideForm();
}

void TailorProjectDialog::btnCancel_Click() {
    Sections.Clear();
    TAIdOK = false;
    // For new sections this button reads "Continue" and is a normal way on, so the switch is
    // saved; a plain cancel leaves the stored setting alone.
    if (bNewSectsOnly) SaveTailorAdded(chkTailorAdded);
    HideForm();
}

void TailorProjectDialog::ReplaceInstructions(const std::string& text) {
    lblInstructions = text;
    ModelChanged();
}

void TailorProjectDialog::Print_cmd_Click() { PrintTailorReport(rows, Window()); }

void TailorProjectDialog::ExportToWeb_cmd_Click() {
    // The work file has to be on disk before the export dialog opens; when it could not be written
    // the message has been shown and nothing more happens.
    if (!WriteOptionData(rows)) return;
    if (!exportForm_) {
        exportForm_ = NewExportForm();
        exportForm_->Form_Load();
    }
    // A form that failed to load is dropped, so that the next export builds and loads a new one.
    if (!exportForm_->DidExportTailoringOptionsFormLoadOK_G) {
        exportForm_.reset();
        return;
    }
    ui::ShowModal(*exportForm_);
    if (exportForm_->Unloaded()) exportForm_.reset();
}

void TailorProjectDialog::btnHelp_Click() { QMHelp::DisplayHelp(Window(), HelpID); }

std::int32_t TailorProjectDialog::ProcessTailorOptions(bool HideMsg) {
    DebugTrace::TraceScope trace(3, "frmTailorProject:Function ProcessTailorOptions");
    ui::SetPointer(ui::Pointer::Wait);
    std::int32_t count = 0;
    std::vector<std::string> unclosed;
    std::size_t line = 0;
    while (line < lbxOptions.size()) {
        // The outer loop always stands on a section line here, because the inner loop stops at the
        // first line without the indent. That line starts with the section name, which FileOf
        // needs without the title.
        const std::string name = FileIO::ExtractSecNo(Print::MyTrim(lbxOptions[line].text.substr(0, 14)));
        SortCollection options;
        bool anyRemoved = false;
        for (++line; line < lbxOptions.size() && IsOptionLine(lbxOptions[line].text); ++line) {
            auto record = std::dynamic_pointer_cast<SOTaiOptRec>(options.Add(OptionNameOf(lbxOptions[line].text), 3));
            record->Remove(!lbxOptions[line].checked);
            anyRemoved = anyRemoved || !lbxOptions[line].checked;
        }
        // Only option marks count. A section whose options are all still checked is not opened,
        // whatever the mark on its own line.
        if (!anyRemoved) continue;
        const RewriteResult result = ProcessSectionForTailorOptions(FileOf(name), options);
        // Unchanged needs no mention and Failed has already been reported by the rewrite, so only
        // these two results are kept.
        if (result == RewriteResult::Rewritten) ++count;
        if (result == RewriteResult::Unclosed) unclosed.push_back(name);
    }
    ui::SetPointer(ui::Pointer::Default);
    if (!HideMsg) {
        std::string message = TailoredMessage(count);
        // A section left alone because a dropped block has no end tag is named, so that the
        // count is not read as covering it.
        for (const std::string& name : unclosed)
            message += std::string(kCrLf) + "Section " + name + " was not tailored: a tailored block has no end tag.";
        ui::ShowMessage(message, Startup::AppTitle(), win::MB_OK);
    }
    return count;
}

}  // namespace Tailoring
