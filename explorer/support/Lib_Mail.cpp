/*
 * Builds and sends one e-mail, and lets the user pick recipients from the contacts. Send_Mail
 * fills a local MailServer step by step, and SendThrough then fetches the account, sends, and
 * reports the login's fate back to the account code. AddressBook loads the cards into a dialog and
 * copies out what was picked. Helpers raise VB errors for failures, which the two public functions
 * catch and show, so none of these errors reaches their callers.
 */
#include "explorer/support/Lib_Mail.h"

#include <cstdint>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/support/AddressBookDialog.h"
#include "explorer/support/MailAccount.h"
#include "platform/mail.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/vcard.h"

using DebugTrace::TraceScope;

namespace Lib {

namespace {

constexpr std::int64_t kLargeMail = 1000000;
// VB's "Automation error": what a failed call of the mail component raised.
constexpr std::int32_t kAutomationError = 440;
// The faults of an address book listed in its warning; the rest are counted.
constexpr std::size_t kFaultsShown = 10;

// Said when the user declines the size warning or gives no account; a bad recipient and a failed
// send have messages of their own.
void NotSent() { ui::ShowMessage("E-mail has not been sent", "E-mail Canceled", win::MB_OK); }

// The recipients, empty ones dropped; false after naming one that is not an address.
bool AddRecipients(win::mail::MailServer& server, const std::string& recipient, const TextList& recipients) {
    // A list that is present wins, even an empty one; the single recipient counts only without a
    // list.
    const std::vector<std::string> all = recipients ? *recipients : std::vector<std::string>{recipient};
    for (const std::string& to : all) {
        if (to.empty()) continue;
        if (!win::mail::IsMailAddress(to)) {
            ui::ShowMessage("\"" + to + "\" is not an e-mail address, so the message was not sent.", "E-mail Not Sent",
                            win::MB_OK | win::MB_ICONEXCLAMATION);
            // Recipients added before the bad one need no undoing, since the server object is
            // local to Send_Mail and is dropped with it.
            return false;
        }
        server.AddRecipientTo(to);
    }
    return true;
}

// Attaches one file and adds its rounded size to the total.
void Attach(win::mail::MailServer& server, const std::string& path, std::int64_t& total) {
    total += ExternalPrograms_Quillmark::QMFileSize_ZZ(path);
    // Error 53 is VB's "File not found". Raising it abandons the whole message, so nothing goes
    // out with an attachment left behind.
    if (!server.AddAttachment(path)) vb::Err().Raise(53, "Send_Mail", "File not found: " + path);
}

std::int64_t AttachAll(win::mail::MailServer& server, const std::string& folder, const TextList& files,
                       const std::string& fileName) {
    std::int64_t total = 0;
    // Without a list, fileName is attached exactly as given, with no ".sec" added. A list that is
    // present but empty attaches nothing and totals 0.
    if (!files) {
        Attach(server, folder + "\\" + fileName, total);
        return total;
    }
    for (const std::string& item : *files) {
        // "Intro" becomes "Intro.sec", while "Plan.tpl" keeps its name.
        const std::string name = GetFileExt(item).empty() ? item + ".sec" : item;
        Attach(server, folder + "\\" + name, total);
    }
    return total;
}

// Exactly 1000000 passes without a question; 1000001 asks.
bool LargeMailConfirmed(std::int64_t total) {
    if (total <= kLargeMail) return true;
    return ui::ShowMessage(
               "Warning! This message will exceed 1 Megabyte in size, which some E-mail servers will "
               "not allow.\r\nAre you sure you want to continue?",
               "Large File Warning", win::MB_YESNO | win::MB_ICONEXCLAMATION) == win::IDYES;
}

// The account code must hear of the result before the error is raised, because raising leaves this
// function at once.
void SendThrough(const win::mail::MailServer& server) {
    const std::optional<win::mail::Account> account = Support::MailAccount();
    if (!account) return NotSent();
    const win::mail::SendOutcome outcome = server.Send(*account);
    if (outcome.result == win::mail::SendResult::Sent) Support::MailLoginTaken(*account);
    // A refused login alone drops the password; other failures, such as an unreachable server, say
    // nothing against it.
    if (outcome.result == win::mail::SendResult::LoginRefused) Support::MailLoginRefused(*account);
    if (outcome.result != win::mail::SendResult::Sent) vb::Err().Raise(kAutomationError, "Send_Mail", outcome.detail);
    ui::ShowMessage("The message will be sent", Startup::AppTitle(), win::MB_OK);
}

// The cards of the address book; what could not be read is told first, by file and line.
std::vector<win::vcard::Entry> ReadContacts(const std::string& path) {
    win::vcard::Book book = win::vcard::ReadAddressBook(path);
    // The explicit move matters: a member of a local is not moved by a plain return and would be
    // copied.
    if (book.faults.empty()) return std::move(book.entries);
    std::string text = "Some of the address book could not be read; every other contact is listed.";
    for (std::size_t i = 0; i < book.faults.size() && i < kFaultsShown; ++i)
        text += "\r\n" + win::vcard::FaultText(book.faults[i]);
    // With 13 faults, ten are listed and the text ends in "(3 more)".
    if (book.faults.size() > kFaultsShown)
        text += "\r\n(" + std::to_string(book.faults.size() - kFaultsShown) + " more)";
    ui::ShowMessage(text, "Address Book", win::MB_OK | win::MB_ICONEXCLAMATION);
    return std::move(book.entries);
}

}  // namespace

void Send_Mail(const std::string& sender, const std::string& recipient, const std::string& subject,
               const std::string& message, const std::string& folder, const TextList& files,
               const std::string& fileName, const TextList& recipients) {
    TraceScope trace(3, "Lib:Sub Send_Mail");
    ui::BusyCursor busy;
    try {
        win::mail::MailServer server;
        server.NewMessage();
        server.SetNativeSystem();
        server.From(sender);
        // Returns without NotSent because AddRecipients has already told the user why.
        if (!AddRecipients(server, recipient, recipients)) return;
        server.ErrorDisplay(false);
        server.Subject(subject);
        server.Message(message);
        // The files are attached before the question because their total is known only then;
        // nothing has been sent yet, so a "No" simply discards the message.
        if (!LargeMailConfirmed(AttachAll(server, folder, files, fileName))) return NotSent();
        SendThrough(server);
    } catch (const vb::Error& error) {
        // The caught error goes into the shared Err object before MyErr reports it, and is cleared
        // afterwards so that later code does not find it there.
        vb::Err().SetFrom(error);
        MyErr(" while attempting to send message");
        vb::Err().Clear();
    }
}

void AddressBook(TextList& addresses, TextList& names) {
    TraceScope trace(3, "Lib:Sub AddressBook");
    ui::BusyCursor busy;
    try {
        const std::string path = win::vcard::AddressBookPath(
            Tools::QMGetSetting(Tools::kAppName, Support::MailKeys::kSection, Support::MailKeys::kAddressBook, ""));
        if (!win::vcard::AddressBookExists(path)) {
            ui::ShowMessage("No address book available", Startup::AppTitle(), win::MB_OK);
            // Both lists are set to present but empty, which Send_Mail takes as a list and not as
            // "use the single recipient".
            addresses = std::vector<std::string>{};
            names = std::vector<std::string>{};
            return;
        }
        const std::unique_ptr<Support::AddressBookForm> form = Support::NewAddressBook();
        // The entries must be in place before Form_Load runs.
        form->entries = ReadContacts(path);
        form->Form_Load();
        ui::ShowModal(*form);
        // Assigned only after the dialog has closed, so an error on the way leaves the caller's
        // lists untouched.
        addresses = form->addresses;
        names = form->names;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MyErr(" while attempting to display address book.");
        vb::Err().Clear();
    }
}

}  // namespace Lib
