/*
 * Holds what export dialogs share: the mail fields, the checks on target names, the moving of
 * finished files and the stored settings. A dialog first calls TakeExportTargets, which settles
 * the recipients and then the folder and file names, and goes on only when it returns true.
 * ExportResult moves the made files to their target, gathering the summary text and the attachment
 * names. SendExport packs those names with the recipients taken earlier and hands them to
 * Send_Mail. Mail and the address book are reached through one set of services held for the whole
 * program, and a message appears when a service is not installed.
 */
#include "explorer/reports/ExportDialog.h"

#include <cstdlib>
#include <utility>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/ui.h"

namespace Reports {

namespace {

// Installed once at start by the program.
ExportServices& Services() {
    // A local static is built on first use, so registering does not depend on the order in which
    // other files' statics are set up.
    static ExportServices services;
    return services;
}

void NotThereYet(const std::string& what) {
    ui::ShowMessage(what + " is not built yet.", "Quillmark", win::MB_OK | win::MB_ICONINFORMATION);
}

}  // namespace

// Returns the services that were installed before, so a caller can put them back later.
ExportServices RegisterExportServices(ExportServices services) {
    return std::exchange(Services(), std::move(services));
}

void Send_Mail(const ExportMail& mail) {
    // Checked before the service, so an export that made nothing gets this message even where mail
    // is not installed.
    if (mail.attachments.empty() && mail.singleFile.empty()) {
        ui::ShowMessage("No file was created, so no mail was sent.", "Quillmark", win::MB_OK);
        return;
    }
    if (!Services().Send_Mail) return NotThereYet("Mail");
    Services().Send_Mail(mail);
}

// The result is the text for the recipient box, or nullopt when no choice was made. The chosen
// names are joined with a semicolon after each, as in "Ann;Bob;", and kept in heldText_ beside the
// addresses.
std::optional<std::string> Recipients::FromAddressBook() {
    if (!Services().AddressBook) {
        NotThereYet("The address book");
        return std::nullopt;
    }
    Services().AddressBook(addresses_, names_);
    if (!addresses_ || addresses_->empty()) {
        ui::ShowMessage("You did not select any names.", "Quillmark", win::MB_OK);
        Clear();
        return std::nullopt;
    }
    heldText_.clear();
    if (names_)
        for (const std::string& name : *names_) heldText_ += name + ";";
    // Addresses without names give no text to show, so they are dropped too and the box becomes
    // empty.
    if (heldText_.empty()) Clear();
    return heldText_;
}

void Recipients::Clear() {
    addresses_.reset();
    names_.reset();
    heldText_.clear();
}

// While Held accepts the box text, the addresses from the address book are used; otherwise the
// text is split as typed.
std::optional<std::vector<std::string>> Recipients::For(const std::string& boxText) const {
    if (Held(boxText)) return addresses_;
    return SplitRecipients(boxText);
}

void ExportMailFrame::EnableDisableEmailFields() {
    MailEnabled& e = MailControls();
    e.cmdAdBook = e.txtWhoTo = e.cmdClear = chkEmail != 0;
}

void ExportMailFrame::chkEmail_Click() {
    EnableDisableEmailFields();
    ModelChanged();
    if (chkEmail != 0) SelectWhoTo();
}

void ExportMailFrame::cmdAdBook_Click() {
    // With no result the box keeps its text, so a cancelled choice does not wipe what was typed.
    if (std::optional<std::string> text = recipients_.FromAddressBook()) txtWhoTo = *text;
    if (txtWhoTo.empty()) recipients_.Clear();
    ModelChanged();
}

void ExportMailFrame::cmdClear_Click() {
    txtWhoTo.clear();
    recipients_.Clear();
    ModelChanged();
}

// Old addresses are dropped first, so a later export cannot reuse those of an earlier one. With
// mail switched off it succeeds and leaves none.
bool ExportMailFrame::TakeRecipients() {
    addresses_.reset();
    if (chkEmail == 0) return true;
    if (txtWhoTo.empty()) {
        ui::ShowMessage("Please select a recipient", "Quillmark", win::MB_OK);
        return false;
    }
    addresses_ = recipients_.For(txtWhoTo);
    return true;
}

// Both strings are trimmed in place, so the caller goes on with the cleaned values. The location
// is joined to the names as it stands and must therefore end in a backslash.
bool ExportMailFrame::TakeExportTargets(std::string& location, std::string& fileName, bool emptyNameAllowed,
                                        const std::vector<std::string>& extensions) {
    if (!TakeRecipients()) return false;
    location = textutil::TrimBlanks(location);
    fileName = textutil::TrimBlanks(fileName);
    ModelChanged();
    std::vector<std::string> targets;
    for (const std::string& extension : extensions) targets.push_back(fileName + extension);
    const bool nameTaken = (emptyNameAllowed && fileName.empty()) || CheckBaseName(fileName);
    // Evaluation stops at the first failure, so a bad name is not followed by a question about
    // overwriting. An allowed empty name skips CheckBaseName, which would refuse it.
    if (nameTaken && TargetsFree(location, fileName) && ConfirmExistingTargets(location, targets)) return true;
    FocusFileName();
    return false;
}

// Uses the addresses stored by the last TakeRecipients, so that call has to come first.
void ExportMailFrame::SendExport(const std::string& sender, const std::string& subject, const std::string& exportFolder,
                                 const std::vector<std::string>& attachments) const {
    ExportMail mail;
    mail.sender = sender;
    mail.recipient = txtWhoTo;
    mail.subject = subject;
    mail.folder = Lib::NoTrailingBackslash(exportFolder);
    mail.attachments = attachments;
    mail.addresses = addresses_;
    Send_Mail(mail);
}

std::optional<std::vector<std::string>> SplitRecipients(const std::string& text) {
    // A text without a semicolon gives nullopt, not a list of one; the mail still carries that
    // text as its recipient.
    if (text.find(';') == std::string::npos) return std::nullopt;
    std::vector<std::string> addresses;
    std::size_t start = 0;
    for (std::size_t semicolon = text.find(';'); semicolon != std::string::npos; semicolon = text.find(';', start)) {
        addresses.push_back(textutil::TrimBlanks(text.substr(start, semicolon - start)));
        start = semicolon + 1;
    }
    // The piece after the last semicolon is added here: "Ann; Bob" gives "Ann" in the loop and
    // "Bob" from the rest. Empty pieces stay in the list as empty entries.
    addresses.push_back(textutil::TrimBlanks(text.substr(start)));
    return addresses;
}

std::optional<std::string> ChooseExportFolder(const std::string& caption, const std::string& current,
                                              const std::string& fallback) {
    Lib::DirBrowseRequest request;
    request.caption = caption;
    const std::string folder = Lib::GetDriveFromPath(current, false) + Lib::GetDirectoryFromPath(current);
    // Browsing starts in the current folder if it still exists, otherwise in the fallback.
    const std::string start = !current.empty() && Lib::ExistsFolder(folder) ? folder : fallback;
    request.dirErrChk = start;
    request.driveErrChk = win::LowerCase(Lib::GetDriveFromPath(start, true));
    request.filePattern = ".";
    std::optional<std::string> chosen = Lib::BrowseForDir(request);
    if (!chosen) return std::nullopt;
    // The trailing backslash lets callers append a file name directly.
    return win::WithTrailingBackslash(win::LowerCase(*chosen));
}

bool IsFileAlreadyOpen(const std::string& path) {
    if (!Lib::ExistsFile(path)) return false;
    // LibreOffice keeps a lock file of this form beside a document it has open.
    const std::string lock = Lib::GetFolderFromPath(path) + "\\.~lock." + Lib::GetFileFromPath(path, false) + "#";
    if (Lib::ExistsFile(lock)) return true;
    // Share mode 0 asks for sole use, so the open fails with a sharing violation while another
    // handle is open. Other errors do not count as open, and the handle is closed at once so as
    // not to lock the file itself.
    win::HANDLE file = win::CreateFile(path.c_str(), win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, 0, 0);
    if (file == win::INVALID_HANDLE_VALUE) return win::GetLastError() == win::ERROR_SHARING_VIOLATION;
    win::CloseHandle(file);
    return false;
}

// Asks one question for all existing targets together, and none if there are none. False means the
// user wants another name.
bool ConfirmExistingTargets(const std::string& folder, const std::vector<std::string>& names) {
    std::string text;
    int count = 0;
    for (const std::string& name : names) {
        if (!Lib::ExistsFile(folder + name)) continue;
        text += name + " already exists.\r\n";
        ++count;
    }
    if (count == 0) return true;
    text += "\r\n";
    text += count == 1 ? "Press OK to continue and overwrite the file or Cancel to change the file name."
                       : "Press OK to continue and overwrite the files or Cancel to change the file name.";
    return ui::ShowMessage(text, "Quillmark", win::MB_OKCANCEL) == win::IDOK;
}

bool CheckBaseName(const std::string& name) {
    // Separators, the drive colon and ".." are refused so that the name stays inside the chosen
    // folder: "spec.v2" passes, "a..b" does not.
    if (!name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos)
        return true;
    ui::ShowMessage("The file name \"" + name + "\" cannot be used: it must not be empty or hold \\, /, : or \"..\".",
                    "Quillmark", win::MB_OK);
    return false;
}

void ExportResult::CopyAndThenDelete(const std::string& sourceFolder, const std::string& sourceName,
                                     const std::string& targetFolder, const std::string& targetName,
                                     const std::string& label) {
    const std::string source = sourceFolder + sourceName;
    const std::string target = targetFolder + targetName;
    // When source and target are the same file but for letter case, it is already in place, and
    // deleting the source would remove the result.
    if (!win::EqualNoCase(source, target)) {
        // The false lets an existing target be overwritten; the user was asked about that
        // beforehand in ConfirmExistingTargets.
        if (!win::CopyFile(source.c_str(), target.c_str(), false)) {
            ui::ShowMessage("Trouble copying " + source + " TO " + target, "Quillmark", win::MB_OK);
            return;
        }
        // DeleteFile refuses a read-only file, so the attributes are reset first.
        win::SetFileAttributes(source.c_str(), win::FILE_ATTRIBUTE_NORMAL);
        if (!win::DeleteFile(source.c_str())) {
            ui::ShowMessage("Trouble deleting " + source, "Quillmark", win::MB_OK);
            return;
        }
    }
    text_ += "Created " + label + " file " + targetName + "\r\n";
    // Only the name is kept, as the mail carries its folder separately. A failed copy or delete
    // returns before this point and lists nothing.
    attached_.push_back(targetName);
}

std::string ExportResult::Summary(const std::string& exportFolder) const {
    return text_ + "\r\nThe files are in the folder: " + exportFolder + ".";
}

void ExportResult::Clear() {
    text_.clear();
    attached_.clear();
}

// The values come back in table order, and WriteExportSettings expects them in that same order.
std::vector<std::string> ReadExportSettings(const std::string& section, const std::vector<ExportSetting>& table) {
    std::vector<std::string> values;
    for (const ExportSetting& row : table)
        values.push_back(Tools::QMGetSetting(Tools::kAppName, section, row.key, row.defaultValue));
    return values;
}

void WriteExportSettings(const std::string& section, const std::vector<ExportSetting>& table,
                         const std::vector<std::string>& values) {
    // Stops at the shorter of the two lists, so missing values leave their stored settings as they
    // are.
    for (std::size_t i = 0; i < table.size() && i < values.size(); ++i)
        Tools::QMSaveSetting(Tools::kAppName, section, table[i].key, values[i]);
}

// Gives 1 for a non-zero number and 0 otherwise: "-1" becomes 1, while "" and "True" become 0.
// Settings stored as words need SettingFlag.
std::int16_t SettingCheck(const std::string& text) { return static_cast<std::int16_t>(std::atoi(text.c_str()) != 0); }

// Accepts "True" in any letter case or a non-zero number; "False" has no leading digits, so atoi
// gives 0 and the result is false. It therefore reads back what SettingFlagText writes.
bool SettingFlag(const std::string& text) {
    return win::EqualNoCase(text, "True") || (text != "0" && std::atoi(text.c_str()) != 0);
}

std::string SettingFlagText(bool value) { return value ? "True" : "False"; }

}  // namespace Reports
