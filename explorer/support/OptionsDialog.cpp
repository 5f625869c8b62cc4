/*
 * Loads the program's options into a model of check boxes, lists and paths, lets the handlers edit
 * that model, and writes it back on OK. Tables drive most of the work: they tie box names to main
 * window members, reset bits to settings sections, and path boxes to their choosers and movers.
 * cmdOK_Click applies the model in a fixed order, the main window first, because the later writers
 * read their values from there. Until then the edits stay in the form, so Cancel has only to hide
 * it. NewOptions builds the registered form, or the plain one, and loads it.
 */
#include "explorer/support/OptionsDialog.h"

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_SupportFiles.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Sw_UserFiles.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/MailSetting.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Lists.h"
#include "explorer/support/MailAccount.h"
#include "explorer/support/UpdateCheck.h"
#include "platform/cp1252.h"
#include "platform/profile.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace Support {

// Indexed by OptionsPage, so the order must follow that enum. Pages that are not shown keep their
// place, or the later indexes would shift.
const std::array<OptionsPageInfo, 6> kOptionsPages{{{"General", true, 9400},
                                                    {"Update and Restore", true, 9450},
                                                    {"Specifiers", true, 9500},
                                                    {"Job/Master", false, 9550},
                                                    {"File Locations", true, 9525},
                                                    {"Wizards", false, 0}}};

namespace {

using MainWindow::MainWindowSettings;

constexpr const char* kSettings = "Settings";
constexpr const char* kEditor = "QMEditor";
constexpr std::int32_t kMove = 1;
constexpr std::int16_t kResetMasters = 2;
constexpr std::int16_t kResetWorkDirs = 8;
// The sum of the six reset bits, 1 + 2 + 4 + 8 + 16 + 32. A new reset box needs it raised, or
// AskReset would speak of "all" settings at the wrong moment.
constexpr std::int16_t kResetAll = 63;

// The names are the keys of OptionsForm::checked, and other code here looks them up as literals,
// so a renamed box must be renamed there too. A last number marks a reset box; each has a bit of
// its own, because cmdOK_Click joins them with OR.
const OptionsBox kBoxes[] = {
    {"Check1", kGeneral, "&Re-open last-used Job or Master when Quillmark starts",
     "With this option selected, Quillmark will automatically reopen the last opened Job or Master when it is "
     "restarted"},
    {"Check2", kGeneral, "&Add opened files to Windows' Documents menu",
     "Access the Windows Document menu from the Start button"},
    {"Check3", kGeneral, "Allow &drag-and-drop section copying in Quillmark Explorer",
     "Allow the dragging and dropping of Sections from one Job or Master to another"},
    {"Check4", kGeneral, "&Keep 16-bit Quillmark settings current",
     "With this option selected, Quillmark will keep 16-bit settings current with the 32-bit settings whenever "
     "possible"},
    {"chkEnableEmail", kGeneral, "&Enable e-mail from Quillmark",
     "Enable e-mailing Section files, Job and Master Backups, and software enhancements requests directly from "
     "Quillmark"},
    {"Check6", kGeneral, "Section source information required for new Jobs",
     "With this option specified, you must specify the source  (such as DVX #, internet, etc.) of Job Sections when "
     "creating a new Job"},
    {"chkUseXMLFormat", kGeneral, "Save Files in QM XML format", ""},
    {"chkEnableSaveAll", kGeneral, "Enable saving to and from QM XML format",
     "Quillmark versions released prior to version 4.1 CANNOT use the QM XML file format"},
    {"chkConfirm", kGeneral, "Confirm successful file operations after completing them",
     "Select this option if you want a confirmation message after files are deleted, copied, overwritten and "
     "renamed"},
    {"chkTailorAddedSecs", kGeneral,
     "Show 'Tailor Sections' dialog box automatically when adding Sections to a Job or Master", ""},
    {"chkUpdates", kUpdateRestore, "Check for newer Quillmark software when Quillmark starts",
     "With this option checked, Quillmark will check the Quillmark web site each time it starts to see if newer "
     "software is available"},
    {"chkRVDM", kUpdateRestore, "Check for RVDM updates when checking for newer software", ""},
    {"chkORXL", kUpdateRestore, "Check for newer ORXL for Reference checking when Editor starts",
     "If this option is checked and the Quillmark Editor is using the ORXL for checking references, the Editor will "
     "check the Quillmark web site each time it starts to see if a newer ORXL is available"},
    {"chkIcoCol", kUpdateRestore, "&Icon Colors", "Reset file icon colors to Quillmark defaults", 1},
    {"chkMasters", kUpdateRestore, "Available &Masters",
     "CAUTION: Selecting this option will disconnect all connected Masters, and then reconnect from the QM 16-bit "
     "settings (if available)",
     2},
    {"chkSpecifiers", kUpdateRestore, "&Specifiers",
     "CAUTION: Selecting this option will remove all Job/Master Specifier names from the QM frequently used "
     "Specifier list",
     4},
    {"chkWorkDirs", kUpdateRestore, "&Working Directories",
     "CAUTION: Selecting this option will remove all Working Directory settings, and revert back to the 16-bit "
     "settings (if available)",
     8},
    {"chkChgReq", kUpdateRestore, "&Personal Change Request Data",
     "Remove personal data used to complete software change request forms", 16},
    {"chkOthers", kUpdateRestore, "&Other Settings",
     "CAUTION: Selecting this option will remove other current Quillmark settings", 32},
    {"chkDisUnusedDivs", kSpecifiersPage, "Allow specifiers for divisions not used in MasterFormat 1995/2010", ""},
};

// The boxes of the main window's options; those with a setting are stored as Booleans, in
// this order.
struct MemoryOption {
    // Must match a name in kBoxes, or the value would be loaded into an entry that no box shows.
    const char* box;
    bool MainWindowSettings::*value;
    const Tools::SettingDescriptor* setting;  // nullptr: kept elsewhere
    // The box says the opposite of the member: with bNoSpecsForUnusedDivs true, chkDisUnusedDivs
    // is shown unchecked.
    bool inverted = false;
};
namespace Persisted = MainWindow::Persisted;
// Read by Form_Load, ApplyToMainWindow and StoreChanges alike, so one row here is enough to load,
// apply and store another option.
const MemoryOption kMemoryOptions[] = {
    {"Check1", &MainWindowSettings::bReOpenLast, &Persisted::kReOpenLast},
    {"Check2", &MainWindowSettings::bPostFiles, &Persisted::kPostFiles},
    {"Check3", &MainWindowSettings::bAllowDrag, &Persisted::kAllowDrag},
    {"Check4", &MainWindowSettings::bKeep16Current, &Persisted::kKeep16Current},
    {"Check6", &MainWindowSettings::bForceSource, &Persisted::kForceSource},
    {"chkEnableSaveAll", &MainWindowSettings::bEnableSaveAll, &Persisted::kEnableSaveAll},
    {"chkConfirm", &MainWindowSettings::bConfirmFileOps, &Persisted::kConfirmFileOps},
    {"chkDisUnusedDivs", &MainWindowSettings::bNoSpecsForUnusedDivs, &Persisted::kNoSpecsForUnusedDivs, true},
    {"chkUseXMLFormat", &MainWindowSettings::bUseXMLFormat, nullptr},
    {"chkTailorAddedSecs", &MainWindowSettings::bTailorAddedSecs, nullptr},
};

// The sections each reset bit deletes, in the order they go.
struct ResetGroup {
    // Equal to the resetBit of the box in kBoxes that asks for this group.
    std::int16_t bit;
    std::vector<const char*> sections;
};
// The last group holds the "Settings" and "Mail" sections, so it also takes away values that the
// same OK has just queued for them.
const ResetGroup kResetGroups[] = {{1, {"IconColors"}},
                                   {2, {"Masters"}},
                                   {4, {LoadData::kSpecifiers.section}},
                                   {8, {WorkDirSettings::kActive.section}},
                                   {16, {"Change Request"}},
                                   {32, {"Add Sections", "Columns", "Settings", "Mail"}}};

// How a path box's place is moved on OK, and the warning when it cannot be.
struct PathMove {
    const char* title;
    // False means the place could not be moved; MoveSupportFiles then shows the warning under the
    // title above.
    bool (*move)(const std::string& oldPath, const std::string& newPath);
};

bool MoveSuppRef(const std::string& oldPath, const std::string& newPath) {
    // A missing old file is no failure: there is nothing to move and just the new place is stored.
    // When the transfer fails, the function returns before the setting is written, so the stored
    // path still names the old place.
    if (Lib::ExistsFile(oldPath) && Tools::XFerFiles(oldPath, newPath, kMove, 0, "") != 0) return false;
    Tools::WriteSetting(Sw::kSuppRefPath, newPath);
    return true;
}
bool MoveIni(const std::string& oldPath, const std::string& newPath) { return Lib::MoveIniFiles(oldPath, newPath); }
bool MoveORXL(const std::string& oldPath, const std::string& newPath) { return Lib::MoveORXLFile(oldPath, newPath); }

// Indexed like OptionsPath, as are kPathChoosers, paths and loadedPaths_. The four must keep the
// same order, or a box would move another box's file.
const PathMove kPathMoves[] = {{"Supplemental Reference File Path", MoveSuppRef},
                               {"Initialization File Path", MoveIni},
                               {"ORXL File Path", MoveORXL}};

std::string (*const kPathChoosers[])(bool) = {Lib::ChangeSuppRefPath, Lib::ChangeIniFilesPath, Lib::ChangeORXLFilePath};

// Built from the global folder at each call, not kept, so it follows a change of sIniFolder.
std::string MainIni() { return Lib::CreatePathName(Startup::Globals().sIniFolder, "quillsgml.ini"); }

std::string Setting(const std::string& section, const std::string& key, const std::string& fallback) {
    return Tools::QMGetSetting(Tools::kAppName, section, key, fallback);
}

// A stored flag as CBool reads it: "True" or "False" in any case, else a number not 0.
bool StoredFlag(const std::string& text) {
    // The two words are tested before the text is read as a number, so "false" and "False" give
    // false and "-1" gives true.
    const std::string folded = win::FoldCase(text);
    if (folded == "TRUE" || folded == "FALSE") return folded == "TRUE";
    return Lib::Val(text) != 0;
}

std::string OneOrZero(bool on) { return on ? "1" : "0"; }

// The places the File Locations page shows, as it shows them.
std::array<std::string, 3> CurrentPaths() {
    // Two of the places are folded to lower case and the third is left as it is. Form_Load copies
    // one result into both paths and loadedPaths_, so the folding alone never looks like a change.
    return {win::LowerCase(Lib::QMSuppRefPath()), win::LowerCase(Sw::StoredIniFolder()), Lib::QMORXLPath()};
}

std::function<std::unique_ptr<OptionsForm>()>& Maker() {
    // A local static is built on first use, so a form can be registered even during the start-up
    // of another source file's globals. Callers get a reference, through which RegisterOptionsForm
    // assigns.
    static std::function<std::unique_ptr<OptionsForm>()> maker;
    return maker;
}

}  // namespace

std::span<const OptionsBox> OptionsBoxes() { return kBoxes; }

void OptionsForm::Form_Load() {
    TraceScope trace(3, "frmOptions:Sub Form_Load()");
    currentPage = kGeneral;
    // Gives each box a starting state: reset boxes off, the others on. The lines below then
    // replace this with the stored values, and a box they pass over keeps it.
    for (const OptionsBox& box : kBoxes) checked[box.name] = box.resetBit == 0;
    const MainWindowSettings& memory = MainWindow::Settings();
    // The != acts as an exclusive or: a plain option shows its value, an inverted one the
    // opposite.
    for (const MemoryOption& option : kMemoryOptions) checked[option.box] = memory.*option.value != option.inverted;
    checked["chkUpdates"] = Tools::ReadSwitch(Support::UpdateSettings::kCheckSoftware);
    checked["chkRVDM"] = Tools::ReadSwitch(Support::UpdateSettings::kCheckMasters);
    // A missing entry reads as 1 and checks the box. The comparison is signed, so 0 and negative
    // values leave it unchecked.
    checked["chkORXL"] = static_cast<std::int32_t>(ExternalPrograms_Windows::GetPrivateProfileInt_ZZ(
                             kEditor, "CHECKFORNEWORXL", 1, MainIni())) > 0;
    optWizUse = StoredFlag(Setting(kSettings, "Wizards", "0"));
    // Reads the keys Wizard0 to Wizard7, one for each element of chkWiz.
    for (std::size_t i = 0; i < chkWiz.size(); ++i)
        chkWiz[i] = static_cast<std::int32_t>(Lib::Val(Setting(kSettings, "Wizard" + std::to_string(i), "0")));
    chkWizEnabled = optWizUse;
    lstSpecifiers = LoadData::LoadSpecifiers();
    listIndex = -1;
    specifiersChanged_ = false;
    // With nothing stored yet, the default is written to the store and the box keeps the checked
    // state it was given above. Otherwise it shows the stored choice.
    if (Tools::ReadSetting(kMailEnabled, "").empty()) Tools::WriteSetting(kMailEnabled, kMailEnabled.defaultValue);
    else checked["chkEnableEmail"] = MailSetting::Enabled();
    // Both copies come from the same call. MoveSupportFiles later compares them exactly, and a box
    // that still equals its copy is left alone.
    paths = loadedPaths_ = CurrentPaths();
    ModelChanged();
}

void OptionsForm::ShowSpecifiersPage() {
    // Reading the list again drops edits that were not yet saved, so the changed flag and the
    // selection have to be reset with it.
    lstSpecifiers = LoadData::LoadSpecifiers();
    listIndex = -1;
    specifiersChanged_ = false;
    tabOptions_Click(kSpecifiersPage);
}

void OptionsForm::tabOptions_Click(int page) {
    currentPage = page;
    ModelChanged();
}

void OptionsForm::optWiz_Click(int index) {
    // Index 1 turns the option on and enables the boxes; index 0 turns both off.
    optWizUse = index == 1;
    chkWizEnabled = index != 0;
    ModelChanged();
}

void OptionsForm::btnAdd_Click() {
    TraceScope trace(3, "frmOptions:Sub btnAdd_Click()");
    const std::string name = textutil::TrimBlanks(
        ui::InputBox("Add the name of the specifier you would like to add to the list.", "Add New Specifier", ""));
    // A blank answer leaves the list alone and does not mark it as changed.
    if (name.empty()) return;
    for (const std::string& listed : lstSpecifiers) {
        // Names are compared without regard to case, so "Roofing" is refused when "ROOFING" is
        // listed.
        if (win::FoldCase(listed) != win::FoldCase(name)) continue;
        ui::ShowMessage("That specifier is already listed.", "Add New Specifier", win::MB_OK);
        return;
    }
    lstSpecifiers.push_back(name);
    specifiersChanged_ = true;
    ModelChanged();
}

void OptionsForm::btnEdit_Click() {
    TraceScope trace(3, "frmOptions:Sub btnEdit_Click()");
    // The view sets listIndex, and -1 stands for no selection, so both ends are tested before it
    // is used as an index.
    if (listIndex < 0 || listIndex >= static_cast<int>(lstSpecifiers.size())) return;
    std::string& entry = lstSpecifiers[static_cast<std::size_t>(listIndex)];
    const std::string name =
        textutil::TrimBlanks(ui::InputBox("Edit the name of the specifier.", "Edit Specifier's Name", entry));
    if (name.empty()) return;
    // entry refers to the element itself, so the new name keeps its position in the list.
    entry = name;
    specifiersChanged_ = true;
    ModelChanged();
}

void OptionsForm::btnRemove_Click() {
    TraceScope trace(3, "frmOptions:Sub btnRemove_Click()");
    if (listIndex < 0 || listIndex >= static_cast<int>(lstSpecifiers.size())) return;
    lstSpecifiers.erase(lstSpecifiers.begin() + listIndex);
    // After the erase the old index would point at the following specifier, and a second click
    // would remove that one too.
    listIndex = -1;
    specifiersChanged_ = true;
    ModelChanged();
}

void OptionsForm::btnChange_Click(OptionsPath which) {
    TraceScope trace(3, "frmOptions:Sub btnChange_Click()");
    // The chooser only proposes a place here; the files are moved by MoveSupportFiles after OK.
    const std::string proposed = kPathChoosers[which](false);
    std::string& box = paths[static_cast<std::size_t>(which)];
    // Case is ignored because two of the boxes show their paths in lower case. Without this,
    // choosing the same folder again would count as a move.
    if (proposed.empty() || win::LowerCase(proposed) == win::LowerCase(box)) return;
    box = proposed;
    ModelChanged();
}

void OptionsForm::ApplyToMainWindow() const {
    MainWindowSettings& memory = MainWindow::Settings();
    // The same exclusive or as in Form_Load, which undoes itself: an unchecked inverted box gives
    // false != true, so the member becomes true.
    for (const MemoryOption& option : kMemoryOptions) memory.*option.value = checked.at(option.box) != option.inverted;
    // This member has no box of its own and follows the XML format option.
    memory.bConvertHex14ForXML = memory.bUseXMLFormat;
}

void OptionsForm::WriteEditorSwitches() const {
    // Taken from the main window's settings, not from the box, so ApplyToMainWindow must have run
    // before.
    const std::string xml = OneOrZero(MainWindow::Settings().bUseXMLFormat);
    const std::vector<win::ProfileEntry> entries = {{kEditor, WorkDirSettings::kUseXmlFormat.key, xml},
                                                    {kEditor, WorkDirSettings::kConvertHex14ForXml.key, xml},
                                                    {kEditor, "CHECKFORNEWORXL", OneOrZero(checked.at("chkORXL"))}};
    // The error leaves cmdOK_Click's try block, so a failed write of this file also skips the
    // settings store and the file moves.
    if (!win::WritePrivateProfileEntries(entries, MainIni().c_str()))
        vb::Err().Raise(vb::vbObjectError + 10, "frmOptions.cmdOK_Click", "Could not write " + MainIni());
}

std::vector<Tools::SettingChange> OptionsForm::StoreChanges() const {
    std::vector<Tools::SettingChange> changes;
    const MainWindowSettings& memory = MainWindow::Settings();
    // Options without a descriptor are passed over; the XML format, for one, goes to the settings
    // file through WriteEditorSwitches.
    for (const MemoryOption& option : kMemoryOptions)
        if (option.setting != nullptr) changes.push_back(Tools::ChangeOf(*option.setting, memory.*option.value));
    changes.push_back(Tools::ChangeOf(Support::UpdateSettings::kCheckSoftware, OneOrZero(checked.at("chkUpdates"))));
    changes.push_back(Tools::ChangeOf(Support::UpdateSettings::kCheckMasters, OneOrZero(checked.at("chkRVDM"))));
    changes.push_back({kSettings, "Wizards", optWizUse});
    changes.push_back(Tools::ChangeOf(kMailEnabled, OneOrZero(checked.at("chkEnableEmail"))));
    if (specifiersChanged_) {
        // An empty key with no value stands for the whole section. It goes first because the
        // entries are numbered: if a list of five shrinks to three, entries 3 and 4 would
        // otherwise stay behind. An untouched list is not rewritten.
        changes.push_back({LoadData::kSpecifiers.section, "", std::nullopt});
        for (std::size_t i = 0; i < lstSpecifiers.size(); ++i)
            changes.push_back(Tools::ChangeOfEntry(LoadData::kSpecifiers, static_cast<int>(i), lstSpecifiers[i]));
    }
    // The deletions stand at the end of the list, after the values queued above. That is why
    // AskReset warns that a reset may cancel other options.
    for (const ResetGroup& group : kResetGroups)
        if ((optResetting & group.bit) != 0)
            for (const char* section : group.sections) changes.push_back({section, "", std::nullopt});
    return changes;
}

// The question before a reset that loses more than colours and personal data; true to go on.
bool OptionsForm::AskReset() {
    // The mask is 46 and leaves out bits 1 and 16. Icon colors and personal data together give 17,
    // and 17 & 46 is 0, so they are reset without a question.
    if ((optResetting & (2 | 4 | 8 | 32)) == 0) return true;
    std::string text = std::string("WARNING: You have chosen to reset ") +
                       (optResetting == kResetAll ? "all" : "some") +
                       " of your user settings.  This may cancel out any other option settings that you have made.  ";
    // Only these two groups lead to Jobs and Masters, so the extra warning is tied to them.
    if ((optResetting & (kResetMasters | kResetWorkDirs)) != 0)
        text += "Also, you may not have access to your Jobs and Masters until you restore the appropriate settings.  ";
    text += "\r\n\r\nDo you wish to continue?";
    return ui::ShowMessage(text, "Reset User Settings?", win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

void OptionsForm::MoveSupportFiles() const {
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& oldPath = loadedPaths_[i];
        // An unchanged place is skipped, as moving it would transfer a file onto itself.
        if (paths[i] == oldPath) continue;
        // A failed move is reported and the loop goes on, so one bad path does not hold back the
        // others.
        if (!kPathMoves[i].move(oldPath, paths[i]))
            ui::ShowMessage("Error moving " + oldPath + " to " + paths[i], kPathMoves[i].title,
                            win::MB_OK | win::MB_ICONEXCLAMATION);
    }
}

void OptionsForm::cmdOK_Click() {
    TraceScope trace(3, "frmOptions:Sub cmdOK_Click()");
    // Rebuilt from the boxes at each OK, so a value left by the caller does not count. Icon colors
    // with Working Directories gives 1 | 8 = 9.
    optResetting = 0;
    for (const OptionsBox& box : kBoxes)
        if (box.resetBit != 0 && checked.at(box.name))
            optResetting = static_cast<std::int16_t>(optResetting | box.resetBit);
    // Answering No drops just the resets; the other options are still saved below.
    if (!AskReset()) optResetting = 0;
    try {
        // The order matters: both writers read the main window's settings, which this call fills.
        // The file moves come last, once the switches are in the current settings file.
        ApplyToMainWindow();
        WriteEditorSwitches();
        Tools::QMWriteSettings(StoreChanges());
        // Set after the store was written, so a failed write asks for no refresh.
        if (optResetting != 0) MainWindow::Settings().bRefreshAfterProps = true;
        MoveSupportFiles();
    } catch (const vb::Error& error) {
        // An error skips the remaining steps but does not undo those already done. The dialog
        // reports it and still hides.
        vb::Err().SetFrom(error);
        Lib::MyErr(" while saving Quillmark options");
        vb::Err().Clear();
    }
    Hide();
}

void OptionsForm::cmdCancel_Click() {
    TraceScope trace(3, "frmOptions:Sub cmdCancel_Click()");
    Hide();
}

void OptionsForm::cmdHelp_Click() {
    // currentPage must be a valid OptionsPage, since the array access is unchecked. The Wizards
    // page has context 0 and opens no help.
    const std::int32_t context = kOptionsPages[static_cast<std::size_t>(currentPage)].helpContext;
    if (context != 0) QMHelp::DisplayHelp(Window(), context);
}

// A later call replaces the earlier maker. It has to come before NewOptions, which otherwise
// builds the form without a window.
void RegisterOptionsForm(std::function<std::unique_ptr<OptionsForm>()> maker) { Maker() = std::move(maker); }

std::unique_ptr<OptionsForm> NewOptions() {
    // Without a maker the plain form is used, whose RunModal answers Cancel.
    std::unique_ptr<OptionsForm> form = Maker() ? Maker()() : std::make_unique<OptionsForm>();
    // Loading happens here and not in a constructor, so that ModelChanged reaches the derived
    // form's override.
    form->Form_Load();
    return form;
}

}  // namespace Support
