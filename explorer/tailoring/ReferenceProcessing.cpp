/*
 * Runs the reference processing dialog for the current project: it fills and switches three pages
 * and, on OK, hands the work to the Quillmark library, the editor or the printer. Form_Load sets
 * the starting state and must come first; the click handlers then change the public fields the
 * form draws. btnOK_Click sends the reconcile page to RefRecTab and the two list pages to
 * RefListTabs. Both rely on the option values, and on the selected list entry when a list is
 * needed. A reconciliation whose list is missing may move the user to the supplemental page to
 * generate it.
 */
#include "explorer/tailoring/ReferenceProcessing.h"

#include <array>
#include <optional>

#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/tailoring/TailoringFolders.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"

namespace Tailoring {

namespace {

namespace Q = ExternalPrograms_Quillmark;

constexpr const char* kRefProcTitle = "Reference Processing";
constexpr const char* kSuppName = "Supplemental Reference List";
constexpr const char* kOrxlName = "Orvex Reference Ledger";
constexpr std::int16_t kNoneTag = -1, kMasterTag = 0, kSuppTag = 2, kOrxlTag = 3;
// The reconciliation's option buttons and the codes the library takes.
constexpr std::int16_t kActRegenerate = 1, kActRemoveAll = 2;
constexpr std::int16_t kRemoveUnused = 1, kRegenerate = 2, kRemoveAll = 3;
constexpr std::int16_t kGenerate = 0, kEdit = 1, kPrint = 2;
// Indexed by the current page, so the order must follow RefPage: reconcile, supplemental, master.
constexpr std::array<std::int32_t, 3> kHelp = {5000, 5100, 5200};
constexpr const char* kNoSuppToolTip =
    "No Supplemental Reference file found. You must generate this file in order to use it or change its path.";

// Any project type other than kJob is handled as a master throughout the dialog.
bool IsJob() { return Projects::CurProj().PType == Projects::kJob; }

bool ReadOnlyMaster(const std::string& name) { return Lib::CMasterHasAttribute(name, ConnectedMaster::kReadOnly); }

void Inform(const std::string& text) { ui::ShowMessage(text, kRefProcTitle, win::MB_OK | win::MB_ICONINFORMATION); }

bool Ask(const std::string& text, const char* title) {
    return ui::ShowMessage(text, title, win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

// The names of the command's section list (each ended by a NUL, the list by more).
std::vector<std::string> ListedSections() {
    // For "INTRO\0SCOPE\0\0" the first name ends at 5, the second starts at 6 and ends at 11, and
    // the NUL at 12 stops the loop. An empty list gives no names.
    std::vector<std::string> names;
    const std::string& list = Printing::Lists().sSecList;
    for (std::size_t at = 0; at < list.size() && list[at] != '\0';) {
        const std::size_t end = list.find('\0', at);
        names.push_back(list.substr(at, end - at));
        // A last name without its NUL is still taken. Leaving here matters, since npos + 1 wraps
        // to 0 and the loop would start over.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return names;
}

}  // namespace

// Must run before the first EnableRefList, whose sums would otherwise use the defaults of Measures
// instead of what the form supplies.
void RefProcDialog::SetInitialValues() { measures_ = DesignMeasures(); }

void RefProcDialog::Form_Load() {
    DebugTrace::TraceScope trace(3, "frmRefProc:Sub Form_Load");
    // While this is set, optAct_Click and optSAct_Click store their choice without showing or
    // hiding the list, because the open page may not be the one they belong to.
    loading_ = true;
    SetInitialValues();
    const ProjRec& proj = Projects::CurProj();
    if (IsJob()) {
        optAct.enabled[1] = optAct.enabled[2] = false;
        tabVisible[kMasterPage] = false;
        optMAct.enabled[kGenerate] = false;
    } else {
        optAct.enabled[1] = optAct.enabled[2] = true;
        optMAct.enabled[kGenerate] = true;
        lblMstPath = proj.path + "\\Master.Ref";
        if (ReadOnlyMaster(proj.Name)) {
            // A read-only master can be neither reconciled nor have its list regenerated, so the
            // dialog opens on the master page whatever RefOpt asked for.
            tabVisible[kReconcilePage] = false;
            optMAct.enabled[kGenerate] = false;
            RefOpt = kMasterPage;
        }
    }
    lblSupPath = Lib::QMSuppRefPath();
    if (!Lib::ExistsFile(lblSupPath)) EnableSuppRefMove(false);
    // Any RefOpt other than the first two pages falls back to the master page.
    SelectPage(RefOpt == kReconcilePage || RefOpt == kSupplementalPage ? RefOpt : std::int16_t{kMasterPage});
    optAct_Click(0);
    optSAct_Click(kEdit);
    optMAct_Click(kEdit);
    loading_ = false;
    // The page change runs a second time because the first came before the options were set. On a
    // new dialog optSAct starts at 0, which is Generate, so the supplemental page first shows the
    // list; now that Edit is chosen, this call hides it.
    tabRefOpt_Click();
}

void RefProcDialog::EnableRefList(bool enable) {
    frmRefListVisible = enable;
    // With the default measures, hiding the list takes the height from 7200 to 3900 and the
    // buttons' top from 6300 to 3000. Working from measures_ rather than the current values keeps
    // repeated calls from shrinking the dialog further.
    Height = enable ? measures_.height : measures_.height - measures_.spacer;
    ButtonsTop = enable ? measures_.okTop : measures_.okTop - measures_.spacer;
    if (enable) FocusList();
    // OK comes back here even when the list is hidden, which undoes the disabling after a
    // completed run.
    btnOKEnabled = true;
    ModelChanged();
}

void RefProcDialog::EnableSuppRefMove(bool bEnable) {
    cmdFilePathEnabled = bEnable;
    tabToolTip = bEnable ? "" : kNoSuppToolTip;
    ModelChanged();
}

void RefProcDialog::SelectPage(std::int16_t page) {
    tabRefOpt = page;
    tabRefOpt_Click();
}

void RefProcDialog::tabRefOpt_Click() {
    for (std::int16_t page = 0; page < 3; ++page) frameEnabled[page] = page == tabRefOpt;
    const ProjRec& proj = Projects::CurProj();
    Caption = std::string("Reference Processing for ") + proj.Name;
    if (tabRefOpt == kMasterPage) {
        // The master page uses no list, so lvRefList and lblPath keep what the previous page left
        // in them.
        EnableRefList(false);
    } else if (tabRefOpt == kSupplementalPage) {
        LoadList(2);
        frmRefListCaption = "Master Reference List to Use";
        lvRefListToolTip = "Choose a Master Reference List from which to generate the new Supplemental Reference List";
        // Only generating needs a source list; editing and printing work on the supplemental file
        // itself.
        EnableRefList(optSAct.value == kGenerate);
    } else {
        LoadList(IsJob() ? 1 : 0);
        frmRefListCaption = IsJob() ? "Reference List to Use" : "Master/Supplemental Reference List to Use";
        lvRefListToolTip =
            IsJob() ? "You must use the Supplemental Reference List to reconcile references in a Job"
                    : "Please select a reference list to use for reconciling references in Master " + proj.Name;
        Caption = std::string("Reference Processing for ") + (someSect ? "Selected Sections in " : "") + proj.Name;
        EnableRefList(optAct.value != kActRemoveAll);
    }
    ModelChanged();
}

void RefProcDialog::LoadList(std::int32_t lValue) {
    // The argument picks the contents: 0 gives masters, supplemental list and ledger; 1 gives the
    // supplemental list alone; 2 gives "(none)", masters and ledger, leaving out the supplemental
    // list because that is the one to be generated. The ledger appears only if its file exists.
    // Each load drops the user's earlier selection.
    lvRefList.clear();
    SelectedItem = -1;
    if (lValue != 1) {
        std::vector<std::string> names;
        LoadData::LoadMasters({.items = &names});
        for (const std::string& name : names) {
            std::string title;
            // The title comes from the connected master of the same name, ignoring case, and stays
            // empty when none matches.
            for (const ConnectedMasterRef& master : *Projects::gCnMasters())
                if (win::FoldCase(master->Master()) == win::FoldCase(name)) title = master->Title();
            lvRefList.push_back({name, title, kMasterTag, Lib::GetMasterDir(name, false) + "\\Master.Ref"});
        }
    }
    if (lValue == 2) lvRefList.insert(lvRefList.begin(), {"(none)", "Empty List", kNoneTag, ""});
    else lvRefList.push_back({kSuppName, "Quillmark Supplemental Reference List", kSuppTag, Lib::QMSuppRefPath()});
    const std::string ledger = Lib::QMORXLPath();
    if (lValue != 1 && Lib::ExistsFile(ledger)) lvRefList.push_back({kOrxlName, kOrxlName, kOrxlTag, ledger});
    // The first entry is the default, so a job generating a supplemental list starts at "(none)".
    // A master starts at its own entry when it is listed.
    std::int32_t chosen = 0;
    if (!IsJob())
        for (std::size_t i = 0; i < lvRefList.size(); ++i)
            if (win::FoldCase(lvRefList[i].name) == win::FoldCase(Projects::CurProj().Name)) {
                chosen = static_cast<std::int32_t>(i);
                break;
            }
    lvRefList_Click(lvRefList.empty() ? -1 : chosen);
}

void RefProcDialog::lvRefList_Click(std::int32_t index) {
    SelectedItem = index;
    // The "(none)" entry has no file and empties lblPath; an index outside the list leaves the old
    // path standing.
    if (const RefListEntry* entry = Chosen()) lblPath = entry->file;
    if (loading_) FocusList();
    btnOKEnabled = true;
    ModelChanged();
}

void RefProcDialog::optAct_Click(std::int16_t index) {
    optAct.value = index;
    chkRemUnuEnabled = index == 0;
    // Removing unused references goes only with the first option, so a tick must not survive a
    // change to another one.
    if (index != 0) chkRemUnu = false;
    if (!loading_) EnableRefList(index != kActRemoveAll);
    ModelChanged();
}

void RefProcDialog::optSAct_Click(std::int16_t index) {
    optSAct.value = index;
    if (!loading_) EnableRefList(index == kGenerate);
    ModelChanged();
}

void RefProcDialog::optMAct_Click(std::int16_t index) {
    optMAct.value = index;
    btnOKEnabled = true;
    ModelChanged();
}

void RefProcDialog::chkRemUnu_Click(bool checked) {
    chkRemUnu = checked;
    FocusList();
}

void RefProcDialog::btnHelp_Click() {
    FocusList();
    QMHelp::DisplayHelp(Window(), kHelp[static_cast<std::size_t>(tabRefOpt)]);
}

void RefProcDialog::cmdFilePath_Click() {
    const std::string moved = Lib::ChangeSuppRefPath(true);
    // An empty answer or the same path in another case means nothing moved, and Cancel keeps its
    // caption.
    if (moved.empty() || win::FoldCase(moved) == win::FoldCase(lblSupPath)) return;
    lblSupPath = moved;
    btnCancelCaption = "Close";
    ModelChanged();
}

void RefProcDialog::btnOK_Click() {
    DebugTrace::TraceScope trace(3, "frmRefProc:Sub btnOK_Click");
    // Kept so that a later Form_Load on this object can open on the page last used.
    RefOpt = tabRefOpt;
    if (tabRefOpt == kReconcilePage) RefRecTab();
    else RefListTabs();
    // The runs change the OK state and the Cancel caption without reporting it themselves, so the
    // form is told once here.
    ModelChanged();
}

const RefListEntry* RefProcDialog::Chosen() const {
    // The pointer leads into lvRefList and is valid only until the next LoadList.
    if (SelectedItem < 0 || static_cast<std::size_t>(SelectedItem) >= lvRefList.size()) return nullptr;
    return &lvRefList[static_cast<std::size_t>(SelectedItem)];
}

void RefProcDialog::WarnReadOnly(const std::string& master) {
    ui::ShowMessage("Master " + master + " is on a read-only device, and so cannot be processed.", kRefProcTitle,
                    win::MB_OK | win::MB_ICONEXCLAMATION);
}

// Step 3 of a reconciliation: the list is missing. True when it exists now and the run goes on.
bool RefProcDialog::OfferToGenerate(const RefListEntry& entry) {
    if (!Ask("File " + lblPath + " does not exist. Do you wish to generate it?", "Generate Reference List?")) {
        Inform("Cannot Reconcile References without a valid reference list.");
        return false;
    }
    // Anything but a master's list has to be made on the supplemental page. The option is set
    // first because the page change reads it to decide whether the list shows. SelectPage reloads
    // lvRefList, which entry refers into, so entry must not be used after that call.
    if (entry.Tag != kMasterTag) {
        optSAct_Click(kGenerate);
        SelectPage(kSupplementalPage);
        return false;
    }
    if (ReadOnlyMaster(entry.name)) {
        WarnReadOnly(entry.name);
        return false;
    }
    // The library's result is not used; whether the file now exists decides if the reconciliation
    // goes on.
    Q::BuildMRL_ZZ(Lib::GetMasterDir(entry.name, false));
    return Lib::ExistsFile(lblPath);
}

// One name is named; more are "selected" or "all" sections.
std::string RefProcDialog::CompletionMessage() const {
    const std::vector<std::string> names = ListedSections();
    const std::string sections =
        names.size() == 1 ? "Section " + names[0] : std::string(someSect ? "selected" : "all") + " Sections";
    const ProjRec& proj = Projects::CurProj();
    return "Reference processing completed for " + sections + " in " + (IsJob() ? "Job " : "Master ") + proj.Name + ".";
}

void RefProcDialog::RefRecTab() {
    const ProjRec& proj = Projects::CurProj();
    if (!IsJob() && ReadOnlyMaster(proj.Name)) return WarnReadOnly(proj.Name);
    // Option 0 gives code 0, or 1 with the box ticked; option 1 gives 2 and option 2 gives 3. The
    // library's codes thus differ from the button indexes and must not be swapped for them.
    std::int16_t code = chkRemUnu ? kRemoveUnused : 0;
    if (optAct.value == kActRemoveAll) code = kRemoveAll;
    if (optAct.value == kActRegenerate) code = kRegenerate;
    const RefListEntry* entry = Chosen();
    // Removing all references needs no list, so a missing file stops only the other actions.
    if (code != kRemoveAll && entry != nullptr && !Lib::ExistsFile(lblPath) && !OfferToGenerate(*entry)) return;
    const std::int32_t done =
        Q::RefRecJob_ZZ(Window(), proj.path, WorkFolder(), Printing::Lists().sSecList, IsJob() ? 1 : 0, code, lblPath);
    // The library reports its own failures; only a completed run is announced and closes.
    if (done != 1) return;
    Inform(CompletionMessage());
    btnCancelCaption = "Close";
    // Blocks an immediate second run; choosing a page, a list entry or an action enables OK again.
    btnOKEnabled = false;
}

// The generator of the page: 1 made the list.
bool RefProcDialog::RunGenerator(const std::string& path) {
    if (tabRefOpt == kMasterPage) {
        std::string folder = Lib::GetMasterDir(Projects::CurProj().Name, false);
        if (folder.empty()) folder = Projects::CurProj().path;
        // Both tests are needed: the library must report 1 and the list must be at the path the
        // dialog shows.
        return Q::BuildMRL_ZZ(folder) == 1 && Lib::ExistsFile(path);
    }
    // No selection is treated like "(none)": the new list then comes from the template instead of
    // a master's list.
    const RefListEntry* entry = Chosen();
    if (entry != nullptr && entry->Tag != kNoneTag)
        return Q::GenSuppFromMstr_ZZ(Window(), path, entry->file) == 1 && Lib::ExistsFile(path);
    // The template the program folder ships, the one start-up copies as a user's first list.
    const std::string templateFile = Startup::Globals().sProgramFolder + "\\Templates\\Supp.TPL";
    if (Q::GenSuppNoMstr_ZZ(Window(), path, templateFile) != 1) return false;
    // A template's copy gives 1 even when the list could not be written, an old list then
    // staying in place: the list was made only when it holds the template's bytes.
    const std::optional<std::string> copied = win::ReadFileBytes(path);
    if (!copied) return false;
    const std::optional<std::string> source = win::ReadFileBytes(templateFile);
    // If the template cannot be read there is nothing to compare with, and the library's 1 is
    // accepted.
    return !source || *copied == *source;
}

void RefProcDialog::PrintList(const std::string& path) {
    const ProjRec& proj = Projects::CurProj();
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    JobHdrInfo job{};
    if (tabRefOpt == kMasterPage && !proj.Name.empty())
        Q::ReadPrntCnfg_ZZ(0, 1, proj.Name, proj.path, WorkFolder(), Print::ThePFormat(), printer, job, "", "");
    else Q::DefaultHeader_ZZ(0, proj.Name, proj.path, Print::ThePFormat(), printer, job, 0);
    // The settings go back to the shared printer information before printing, as PrintSGMLFile is
    // not handed the record.
    Print::FromRecord(printer, Print::ThePrinterInfo());
    if (!Print::PrintSGMLFile(Window(), path, "", "", "", "|Page {page}|"))
        ui::ShowMessage("File " + path + " could not be printed.", kRefProcTitle, win::MB_OK | win::MB_ICONEXCLAMATION);
}

void RefProcDialog::RefListTabs() {
    const bool supplemental = tabRefOpt == kSupplementalPage;
    const std::string path = supplemental ? lblSupPath : lblMstPath;
    const std::int16_t action = supplemental ? optSAct.value : optMAct.value;
    if (action == kEdit) {
        Lib::RunEditor(path, 0, 0, 0, 0, 0);
        btnCancelCaption = "Close";
        return;
    }
    if (action == kPrint) {
        PrintList(path);
        btnCancelCaption = "Close";
        return;
    }
    // A missing file needs no question; an existing one is replaced only after a Yes.
    bool done = !Lib::ExistsFile(path) ||
                Ask("File " + path + " already exists. Do you wish to overwrite it?", "Overwrite Reference List?");
    // The old list is not deleted first: the generators write the new one in its place
    // through the atomic writer, so a failure leaves it whole.
    if (done) done = RunGenerator(path);
    const std::string subject = supplemental ? std::string("Supplemental Reference List ")
                                             : "Master Reference List for Master " + Projects::CurProj().Name;
    const std::string outcome =
        !done ? " not generated.  Please ensure that you have write access to " + path + "."
        : supplemental
            ? " successfully generated.  You will still need to edit this list to add the necessary Reference "
              "Identifier (RID) information."
            : " successfully generated from Section Reference Articles.";
    Inform(subject + outcome);
    // Looked at after a failure and after a master run too, since the file's presence alone
    // decides whether its path may be changed.
    if (Lib::ExistsFile(lblSupPath)) EnableSuppRefMove(true);
    if (!done) return;
    btnCancelCaption = "Close";
    btnOKEnabled = false;
}

}  // namespace Tailoring
