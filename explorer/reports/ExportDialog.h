#pragma once
// What the export dialogs share: the folder choice, the recipients (typed, or picked from
// the address book), the mail of the exported files, the check for a workbook another
// program holds open, the question about existing targets, moving the work copies into
// the export folder with the summary of what was created, and a settings table kept in
// its order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Reports {

// The mail of an export, as Lib.Send_Mail takes it.
struct ExportMail {
    std::string sender;     // a display name only
    std::string recipient;  // the single typed recipient
    std::string subject;
    std::string message;
    std::string folder;  // without a trailing backslash
    std::vector<std::string> attachments;
    std::string singleFile;
    std::optional<std::vector<std::string>> addresses;
};

// The services of the mail kit the dialogs call: Lib.Send_Mail and Lib.AddressBook (which
// fills the addresses and their display names). The program installs them; without them
// a box says the service is not there yet.
struct ExportServices {
    std::function<void(const ExportMail&)> Send_Mail;
    std::function<void(std::optional<std::vector<std::string>>& addresses,
                       std::optional<std::vector<std::string>>& names)>
        AddressBook;
};
ExportServices RegisterExportServices(ExportServices services);
void Send_Mail(const ExportMail& mail);

// The recipients of the mail: those picked from the address book, held while the box
// still shows the text made from them.
class Recipients {
public:
    // cmdAdBook_Click: picks names; the box's new text, or nothing after "You did not
    // select any names.".
    std::optional<std::string> FromAddressBook();
    void Clear();
    // The addresses held for the box's text: the picked ones while the box still holds
    // their text; else the typed text split at semicolons (nothing for a single recipient).
    std::optional<std::vector<std::string>> For(const std::string& boxText) const;
    bool Held(const std::string& boxText) const { return addresses_ && boxText == heldText_; }

private:
    std::optional<std::vector<std::string>> addresses_;
    std::optional<std::vector<std::string>> names_;
    std::string heldText_;
};

// The mail frame of an export dialog: the box and the recipients' text, the rule that
// enables the frame, the address book, Clear Names, the recipients taken at OK and the
// mail of the files placed.
class ExportMailFrame {
public:
    virtual ~ExportMailFrame() = default;

    struct MailEnabled {
        bool cmdAdBook = false, txtWhoTo = false, cmdClear = false;
    };
    std::int16_t chkEmail = 0;
    std::string txtWhoTo;

    void Form_Unload() { recipients_.Clear(); }
    void chkEmail_Click();
    void cmdAdBook_Click();
    void cmdClear_Click();

protected:
    virtual MailEnabled& MailControls() = 0;
    // The form shows the model again after a change; selects the recipients' text.
    virtual void ModelChanged() {}
    virtual void SelectWhoTo() {}
    void EnableDisableEmailFields();
    // OK's recipients while the mail is on: false after "Please select a recipient".
    bool TakeRecipients();
    // OK's checks once a format is chosen, the same in every export dialog: the recipients,
    // the location and the file name trimmed, the name checked (an empty one only where
    // allowed), the targets free (TargetsFree) and, for those of the extensions that exist,
    // the question whether to overwrite. False to stay in the dialog, the file name focused
    // where it is the trouble.
    bool TakeExportTargets(std::string& location, std::string& fileName, bool emptyNameAllowed,
                           const std::vector<std::string>& extensions);
    // Whether no other program holds a target of the file name open; false after a box.
    virtual bool TargetsFree(const std::string& location, const std::string& fileName) { return true; }
    virtual void FocusFileName() {}
    // Mails the files placed in the export folder (which ends with a backslash).
    void SendExport(const std::string& sender, const std::string& subject, const std::string& exportFolder,
                    const std::vector<std::string>& attachments) const;

private:
    Recipients recipients_;
    std::optional<std::vector<std::string>> addresses_;
};

// The typed recipients split at ";", each trimmed of blanks; nothing when the text holds
// no ";" (the text is then the single recipient, untrimmed).
std::optional<std::vector<std::string>> SplitRecipients(const std::string& text);

// The export folder chosen in the folder browser under the caption, starting at the
// current folder when it exists, else at `fallback`: in lower case with a trailing
// backslash; nothing when cancelled.
std::optional<std::string> ChooseExportFolder(const std::string& caption, const std::string& current,
                                              const std::string& fallback);

// Whether another handle of ours or a spreadsheet program holds the file open: our share
// modes refuse an exclusive open, or the program's lock file ".~lock.<name>#" lies beside
// it. A missing file is not open.
bool IsFileAlreadyOpen(const std::string& path);

// "<name> already exists." for each existing target, then the question whether to
// overwrite "the file" or "the files" (OK and Cancel); true to go on (also when none exists).
bool ConfirmExistingTargets(const std::string& folder, const std::vector<std::string>& names);

// A base name the export can use: no folder separators, colon or "..". False after a box.
bool CheckBaseName(const std::string& name);

// The files of an export moved from the work folder to the export folder.
class ExportResult {
public:
    // Copies the source over the target (whole or not at all) and deletes the source;
    // nothing is copied when both are the same file. Reports a failure in a box; on
    // success adds "Created <label> file <target>" to the summary and the target to the
    // attachments.
    void CopyAndThenDelete(const std::string& sourceFolder, const std::string& sourceName,
                           const std::string& targetFolder, const std::string& targetName, const std::string& label);
    // The summary followed by the line naming the folder.
    std::string Summary(const std::string& exportFolder) const;
    const std::vector<std::string>& Attachments() const { return attached_; }
    void Clear();

private:
    std::string text_;
    std::vector<std::string> attached_;
};

// A dialog's settings, one row per control: read and written in the table's order in its
// section of the settings store.
struct ExportSetting {
    const char* key;
    const char* defaultValue;
};
std::vector<std::string> ReadExportSettings(const std::string& section, const std::vector<ExportSetting>& table);
void WriteExportSettings(const std::string& section, const std::vector<ExportSetting>& table,
                         const std::vector<std::string>& values);
// A stored check box as 0 or 1 (any non-zero number checks it); a stored option button,
// "True"/"False" or a number (non-zero is true), and the text it is stored as.
std::int16_t SettingCheck(const std::string& text);
bool SettingFlag(const std::string& text);
std::string SettingFlagText(bool value);

}  // namespace Reports
