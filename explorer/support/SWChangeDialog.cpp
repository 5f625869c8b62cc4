/*
 * Edits one software change request and keeps it as a file in the comment archive, from where it
 * can be mailed, printed, viewed again or deleted. The saving buttons go through SaveForm, which
 * checks the fields and lets TAGForm build the text and write it. btnCreateTag decides the way: a
 * new request has its name and folder settled by GetFileName, with a question before replacing,
 * while one already on file is written again directly. A cancel deep in that chain travels back in
 * bSaveCancelled, which each button handler must clear before the next save. The sender's details
 * are kept in the settings store and fill the form next time.
 */
#include "explorer/support/SWChangeDialog.h"

#include <iterator>
#include <optional>
#include <vector>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/Tools_SettingsBatch.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/MailSetting.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/support/CommentArchive.h"
#include "explorer/support/Lib_Mail.h"
#include "explorer/support/MailAccount.h"
#include "explorer/support/SupportContact.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace Support {

namespace {

constexpr const char* kSection = kSenderEmail.section;
// The two states of btnCreateTag. Create means the request has no file yet under its title; Update
// means it was saved or opened, so the checks for new requests and the replace question are left
// out.
constexpr const char* kCreate = "Create";
constexpr const char* kUpdate = "Update";
constexpr const char* kViewAnother = "View Another";
constexpr std::int32_t kNoTemplateFolder = vb::vbObjectError + 79;
constexpr std::int32_t kFileAccessError = 75;
// Indexed by category less one, so category 4 is "Soft".
constexpr const char* kOfficeNames[] = {"RVDM", "VORA", "Bexo", "Soft"};
// The store keeps the sender's state as an index into this list. Inserting or reordering entries
// would change what the stored numbers mean.
constexpr const char* kStates[] = {"AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA",   "HI", "IA", "ID",
                                   "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO",   "MS", "MT", "NC",
                                   "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",   "PR", "RI", "SC",
                                   "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY", "OTHER"};

std::string Setting(const std::string& section, const std::string& key, const std::string& fallback = "") {
    // Trimmed, so a value of blanks alone passes for a missing one in the tests below.
    return textutil::TrimBlanks(Tools::QMGetSetting(Tools::kAppName, section, key, fallback));
}

// The sender's boxes and the keys that keep them.
struct SenderKey {
    const char* key;
    std::string ChangeRequestFields::*field;
};
// Form_Load reads through this table and DoTheRegistry writes through it, so a new sender field
// needs just a row. State is handled apart because it is a number.
constexpr SenderKey kSenderKeys[] = {
    {"Name", &ChangeRequestFields::name},       {"Company", &ChangeRequestFields::company},
    {"Addr1", &ChangeRequestFields::address1},  {"Addr2", &ChangeRequestFields::address2},
    {"City", &ChangeRequestFields::city},       {"Zip", &ChangeRequestFields::zip},
    {"Country", &ChangeRequestFields::country}, {"Phone", &ChangeRequestFields::phone},
    {"Fax", &ChangeRequestFields::fax},         {kSenderEmail.key, &ChangeRequestFields::email}};

std::string RequestKind(int type) { return type == kEnhancement ? "Enhancement Request" : "Problem Report"; }

bool Ask(const std::string& text, const std::string& title) {
    return ui::ShowMessage(text, title, win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

bool AskToCreateArchive() {
    return Ask("The Quillmark Comment Archive Directory does not exist.\r" + std::string(26, ' ') +
                   "Would you like to Create it now?",
               "Directory Does Not Exist");
}

}  // namespace

std::span<const char* const> StateNames() { return kStates; }

void SWChangeForm::ShowModeless(std::unique_ptr<SWChangeForm> form, win::HWND owner) {
    // The reference is taken first, because form is empty once it has been moved into the call.
    // Show then owns the dialog.
    SWChangeForm& shown = *form;
    shown.Show(owner, std::move(form));
}

// The unnamed parameter owns the form, which is therefore destroyed once ShowModal has returned
// and the call is over. ShowModeless must not use its reference after that.
void SWChangeForm::Show(win::HWND, std::unique_ptr<SWChangeForm>) { ui::ShowModal(*this); }

void SWChangeForm::Form_Load() {
    TraceScope trace(3, "frmSWChange:Sub Form_Load()");
    bSaveCancelled = bChanged = delVisible = false;
    // With nothing stored yet, the default is written and emailEnabled keeps the value it had;
    // otherwise it takes the stored choice.
    if (Setting(kMailEnabled.section, kMailEnabled.key).empty())
        Tools::WriteSetting(kMailEnabled, kMailEnabled.defaultValue);
    else emailEnabled = MailSetting::Enabled();
    fields.country = "USA";
    // The mail account's address serves until a stored sender replaces it below.
    fields.email = Setting(MailKeys::kSection, MailKeys::kAddress);
    // A stored name marks a stored sender. All the fields are then taken over, even empty ones, so
    // the country set above can be blanked again.
    if (!Setting(kSection, "Name").empty()) {
        for (const SenderKey& entry : kSenderKeys) fields.*entry.field = Setting(kSection, entry.key);
        state = static_cast<int>(Lib::Val(Setting(kSection, "State", "0")));
        fields.category = 4;
    }
    // This sets bChanged, so a form just loaded already counts as changed and printing it asks for
    // a save first.
    optType_Click(kEnhancement);
}

void SWChangeForm::optType_Click(int type) {
    TraceScope trace(3, "frmSWChange:Sub optType_Click");
    fields.requestType = type;
    // Runs at each change of type, including those made through the callback while a file is read.
    FillThisComputer(fields);
    bChanged = true;
    ModelChanged();
}

void SWChangeForm::txtPETitle_LostFocus() {
    // Leaving the box with the same title changes nothing. A different title means a different
    // file, so the request returns to Create and the next save asks before replacing a file of
    // that name.
    if (fields.title == sLastTitle) return;
    btnCreateTag = kCreate;
    sLastTitle = fields.title;
    delVisible = false;
    ModelChanged();
}

void SWChangeForm::TextChanged() { bChanged = true; }

void SWChangeForm::txtDesc_Change() {
    // On a saved request, typing makes Save the default button. On a new one it disables viewing
    // others.
    if (btnCreateTag == kUpdate) saveIsDefault = true;
    else vwExistEnabled = false;
    bChanged = true;
    ModelChanged();
}

void SWChangeForm::DoTheRegistry() const {
    std::vector<Tools::SettingChange> changes;
    for (const SenderKey& entry : kSenderKeys)
        changes.push_back({kSection, entry.key, textutil::TrimBlanks(fields.*entry.field)});
    changes.push_back({kSection, "State", state});
    // A category outside 1 to 4 is stored as 4, which also keeps the array index within bounds.
    const int office = fields.category >= 1 && fields.category <= 4 ? fields.category : 4;
    changes.push_back({kSection, "Office", kOfficeNames[office - 1]});
    // All the changes go to the store in one call.
    Tools::QMWriteSettings(changes);
}

// The checks of every save: a title that names a file, and a software category.
bool SWChangeForm::Checked() {
    // Trimmed before the tests, so a title or steps of nothing but blanks count as empty.
    fields.title = textutil::TrimBlanks(fields.title);
    fields.steps = textutil::TrimBlanks(fields.steps);
    if (fields.title.empty()) {
        ui::ShowMessage("Please enter a Title, which will be used to name the Change Request file.", "Need a File Name",
                        win::MB_OK);
        return false;
    }
    // A null character means the title has no illegal one. The test is needed because the file
    // name is made from the title.
    if (const char c = IllegalTitleChar(fields.title); c != '\0') {
        ui::ShowMessage("The Change Request Title contains an illegal character - " + std::string(1, c) +
                            " This Change Request cannot be saved using this title.",
                        "Error in Name", win::MB_OK | win::MB_ICONINFORMATION);
        return false;
    }
    // This one informs and corrects but does not stop the save: category 2, for example, becomes 4
    // and the checks go on.
    if (fields.category != 4) {
        ui::ShowMessage(
            "This was originally a Master text change request, but Quillmark now supports only change "
            "requests for the Quillmark software.  Quillmark will treat this as a software change "
            "request.  To submit a RVDM Master text change request via the internet, select 'RVDM Master "
            "Criteria Change Request...' from the Quillmark Tools menu.",
            "Software Change Request", win::MB_OK | win::MB_ICONINFORMATION);
        fields.category = 4;
    }
    // The sender's name and the steps are required for new requests only; one already on file
    // passes here.
    if (btnCreateTag != kCreate) return true;
    if (fields.name.empty()) {
        ui::ShowMessage("Please enter your name in the 'From' section.", Startup::AppTitle(), win::MB_OK);
        return false;
    }
    if (fields.steps.empty() && fields.requestType != kEnhancement) {
        ui::ShowMessage("Bug Reports require that you list the steps taken to reproduce the problem.", "Bug Report",
                        win::MB_OK);
        return false;
    }
    return true;
}

bool SWChangeForm::SaveForm() {
    TraceScope trace(3, "frmSWChange:Function SaveForm");
    // The result tells only whether the checks passed. A cancel is found in bSaveCancelled, so
    // callers have to look at both.
    const bool ok = Checked();
    if (ok) {
        TAGForm();
        if (!bSaveCancelled) sRequestKind = RequestKind(fields.requestType);
    }
    // Emptied after TAGForm, which still hands readBack to ChangeRequestText.
    readBack.sysInfo.clear();
    bChanged = false;
    return ok;
}

void SWChangeForm::GetFileName() {
    sFileName = ChangeRequestFileName(fields.title);
    sRequestKind = fields.requestType == kEnhancement ? "Enhancment Request" : "Problem Report";
    try {
        // The template folder is made first, because the archive folder is asked for next and an
        // empty answer is raised as an error.
        if (Lib::GetOthDocTemplateDir(Lib::GetDefWDir()).empty())
            FileIO::MkAllDirs(Lib::GetDefWDir() + "\\Template\\wFormat");
        const std::string archive = CommentArchiveFolder();
        if (archive.empty())
            vb::Err().Raise(kNoTemplateFolder, "frmSWChange.GetFileName",
                            "Could not create template folder in Quillmark default working directory");
        if (!Lib::ExistsFolder(archive)) {
            if (!AskToCreateArchive()) {
                // Declining the folder cancels the save, and TAGForm stops before it writes.
                bSaveCancelled = true;
                return;
            }
            FileIO::MkAllDirs(archive);
        }
        // Set once the folder is known to exist, since TAGForm builds the path from it.
        sArchiveFolder = archive;
        // The question comes up only when a file of that name exists; answering No cancels the
        // save.
        if (Lib::ExistsFile(sArchiveFolder + "\\" + sFileName) &&
            !Ask("That " + sRequestKind + " already exists.  Do you wish to replace it?", "Name Already Exists"))
            bSaveCancelled = true;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to create Change Request file");
        vb::Err().Clear();
        // An error counts as a cancel too, so nothing is written to a half-settled path.
        bSaveCancelled = true;
    }
}

void SWChangeForm::TAGForm() {
    TraceScope trace(3, "frmSWChange:Sub TAGForm");
    // An index outside the list, such as -1 for no selection, gives an empty state.
    const bool stateChosen = state >= 0 && state < static_cast<int>(std::size(kStates));
    fields.state = stateChosen ? kStates[state] : "";
    const std::string text = ChangeRequestText(fields, readBack, MainWindow::Settings().bUseXMLFormat);
    const bool update = btnCreateTag == kUpdate;
    if (update) {
        // An update already has its file, so the path is worked out again without GetFileName's
        // questions.
        sArchiveFolder = CommentArchiveFolder();
        sFileName = ChangeRequestFileName(fields.title);
    } else {
        GetFileName();
    }
    if (bSaveCancelled) return;
    const std::string path = sArchiveFolder + "\\" + sFileName;
    // Must be asked before the write, after which the file would exist in either case.
    const bool existed = update && Lib::ExistsFile(path);
    if (!WriteChangeRequest(path, text)) {
        ui::ShowMessage("The following error was encountered while attempting to write the Document Template file '" +
                            sFileName + "':\r\n\r\n" + std::to_string(kFileAccessError) + " - " +
                            vb::StandardDescription(kFileAccessError),
                        Startup::AppTitle(), win::MB_OK | win::MB_ICONSTOP);
        return;
    }
    if (existed)
        ui::ShowMessage(path + " already exists.  It will be renamed to " + sArchiveFolder + "\\" +
                            ChangeRequestBackupName(sFileName) + ". Operation complete.",
                        Startup::AppTitle(), win::MB_OK);
}

void SWChangeForm::btnCreate_Click() {
    TraceScope trace(3, "frmSWChange:Sub btnCreate_Click");
    // The sender is stored before the checks, so the details survive even when the request is
    // refused.
    DoTheRegistry();
    if (SaveForm() && !bSaveCancelled) {
        ui::ShowMessage("This " + sRequestKind + " has been saved to file name: " + sFileName, "Saving Request",
                        win::MB_OK);
        // From here a second press rewrites the same file without asking, until the title changes.
        btnCreateTag = kUpdate;
        vwExistEnabled = true;
        delVisible = true;
    }
    // Left set, the flag would make TAGForm return early at the next save, as an update does not
    // reset it.
    bSaveCancelled = false;
    ModelChanged();
}

void SWChangeForm::btnEmail_Click() {
    TraceScope trace(3, "frmSWChange:Sub btnEmail_Click");
    try {
        sFileName = ChangeRequestFileName(fields.title);
        DoTheRegistry();
        // Saved first, because the mail names the file by sArchiveFolder and sFileName. Nothing is
        // sent after a failed check or a cancel.
        if (SaveForm() && !bSaveCancelled) {
            btnCreateTag = kUpdate;
            vwExistEnabled = true;
            const std::string subject =
                std::string("Software ") + (fields.requestType == kEnhancement ? "Enhancement" : "Problem Report");
            Lib::Send_Mail(fields.email, "", subject, "Here is a change request for your consideration.",
                           sArchiveFolder, std::nullopt, sFileName, std::vector<std::string>{SupportValue("EMail")});
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to send e-mail.");
        vb::Err().Clear();
    }
    // Reached after an error as well, so the flag does not carry over to the next button.
    bSaveCancelled = false;
    ModelChanged();
}

void SWChangeForm::btnPrint_Click() {
    TraceScope trace(3, "frmSWChange:Sub btnPrint_Click");
    sFileName = ChangeRequestFileName(fields.title);
    // An unchanged request is printed from the file it already has.
    if (bChanged) {
        if (!Ask("Quillmark must save the Change Request file before printing. Do you wish to continue?", "Save File?"))
            return;
        const bool saved = SaveForm();
        // Copied before the flag is cleared, as the decision to stop comes only after the model
        // has been shown again.
        const bool cancelled = bSaveCancelled;
        bSaveCancelled = false;
        ModelChanged();
        if (!saved) {
            ui::ShowMessage("Unable to save the Change Request as file " + sArchiveFolder + "\\" + sFileName,
                            "Unable to Save Change Request", win::MB_OK | win::MB_ICONSTOP);
            return;
        }
        if (cancelled) return;
    }
    const auto owner = static_cast<std::uint32_t>(Window());
    const std::string printer = Print::SetUpPrinter(owner, nullptr, Print::ThePrinterInfo());
    // No printer name means there is nothing to print on, and the handler ends without a message.
    if (printer.empty()) return;
    if (Print::PrintSGMLFile(owner, sArchiveFolder + "\\" + sFileName, "", "", "", "|Page {page}|"))
        ui::ShowMessage("Quillmark printed the Change Request on printer " + printer + ".", "Change Request",
                        win::MB_OK | win::MB_ICONINFORMATION);
    else
        ui::ShowMessage(
            "Unable to print Change Request. Please check to be sure that your default Windows printer is "
            "working properly.",
            "Change Request", win::MB_OK | win::MB_ICONEXCLAMATION);
}

void SWChangeForm::btnVwExist_Click() {
    TraceScope trace(3, "frmSWChange:Sub btnVwExist_Click");
    // The first view does not ask; the caption becomes "View Another" only after a request has
    // been opened.
    if (vwExistCaption == kViewAnother && bChanged &&
        Ask("Would you like to save this request before viewing another?", "Save Change Request")) {
        SaveForm();
        // Whatever became of the save, viewing goes on, so the flag is cleared at once.
        bSaveCancelled = false;
    }
    const std::string archive = CommentArchiveFolder();
    if (archive.empty()) return;
    if (!Lib::ExistsFolder(archive)) {
        if (!AskToCreateArchive()) return;
        FileIO::MkAllDirs(archive);
    }
    Lib::DirBrowseRequest request = RequestsBrowser("View Existing", archive, 2);
    request.fileListEnabled = true;
    request.helpVisible = false;
    std::string chosen;
    // Captures a local by reference, which holds because the request is used only within this
    // method.
    request.fileChosen = [&chosen](const std::string& name) { chosen = name; };
    sArchiveFolder = archive;
    try {
        // Closing the browser or choosing no file leaves the current request as it is.
        if (!Lib::BrowseForDir(request) || chosen.empty()) return;
        btnCreateTag = kUpdate;
        sFileName = chosen;
        // The texts of the request viewed before are emptied so that none of them can remain
        // beside the new one.
        if (vwExistCaption == kViewAnother) {
            fields.description.clear();
            fields.steps.clear();
            fields.recommendation.clear();
            fields.title.clear();
        }
        vwExistCaption = kViewAnother;
        Read1620(archive + "\\" + chosen);
    } catch (const vb::Error&) {
        // The error is dropped without a message. The tag and caption may have changed by then, so
        // the model is still shown again.
        vb::Err().Clear();
    }
    ModelChanged();
}

void SWChangeForm::btnDel_Click() {
    TraceScope trace(3, "frmSWChange:Sub btnDel_Click");
    // The path has to be built before the title is cleared below, because the file name comes from
    // it.
    const std::string path = CommentArchiveFolder() + "\\" + ChangeRequestFileName(fields.title);
    fields.description.clear();
    fields.recommendation.clear();
    fields.steps.clear();
    fields.title.clear();
    btnCreateTag = kCreate;
    vwExistEnabled = true;
    // Any result but 0 is a failure. The form has been emptied by then and stays so, ready for a
    // new request.
    if (Tools::DeleteFiles(path, 0, "") != 0)
        ui::ShowMessage("Quillmark could not delete the Change Request " + path + ".", "Delete Form",
                        win::MB_OK | win::MB_ICONEXCLAMATION);
    delVisible = false;
    bChanged = false;
    ModelChanged();
}

void SWChangeForm::btnCancel_Click() {
    sArchiveFolder.clear();
    sFileName.clear();
    // Comes last, so nothing of the form is touched after it unloads.
    Unload();
}

void SWChangeForm::Read1620(const std::string& path) {
    TraceScope trace(3, "frmSWChange:Sub Read1620");
    const std::string text = FileIO::GetFileBuf(path, false);
    // The namespace is needed, or the name would find this method itself. The callback passes the
    // type found in the file to optType_Click.
    Support::Read1620(text, fields, readBack, [this](int type) { optType_Click(type); });
    // Without this, leaving the title box would look like a new title and turn the opened request
    // back to Create.
    sLastTitle = fields.title;
    // Has to follow the reading, since optType_Click sets the flag on the way.
    bChanged = false;
    ModelChanged();
}

}  // namespace Support
