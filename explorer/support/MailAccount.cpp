/*
 * Supplies the account for a send and looks after its password. MailAccount reads the settings,
 * asking for them when no server is set, and finds the password in this run's memory, in the
 * keyring or by asking. It remembers that login as the last one, so the sender must report back
 * afterwards through MailLoginTaken or MailLoginRefused, which keep or drop the password.
 */
#include "explorer/support/MailAccount.h"

#include <string>

#include "explorer/base/ModuleState.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "platform/keyring.h"
#include "platform/ui.h"
#include "platform/ui_password.h"

namespace Support {

namespace {

constexpr const char* kSetupTitle = "E-mail Setup";

// Where the password of the last account handed out came from.
enum class Source { Run, Keyring, Typed };

struct Login {
    std::string server, user, password;
    Source source = Source::Run;
    // Server and user must both match. A cleared Login has both empty, so it never matches an
    // account with a user name.
    bool Of(const win::mail::Account& account) const { return server == account.server && user == account.user; }
};

// The password kept for the run (no keyring took it), and the login last handed out.
struct Logins {
    Login run, last;
};

Logins& Held() {
    static ModuleState<Logins> held;
    return *held;
}

std::string MailSetting(const char* key) { return Tools::QMGetSetting(Tools::kAppName, MailKeys::kSection, key, ""); }

// Asks the three values of a first send; false when the server or the address stays empty.
bool AskAccount() {
    const std::string server = ui::InputBox(
        "The mail server that sends your e-mail, as smtp://host:port (it must offer STARTTLS) or smtps://host:port:",
        kSetupTitle, "");
    if (server.empty()) return false;
    const std::string user = ui::InputBox("Your user name on the mail server (empty for none):", kSetupTitle, "");
    const std::string address = ui::InputBox("Your e-mail address:", kSetupTitle, MailSetting(MailKeys::kAddress));
    if (address.empty()) return false;
    // Saved only once all the answers are in, so giving up halfway leaves the settings as they
    // were and the next send asks again.
    Tools::QMSaveSetting(Tools::kAppName, MailKeys::kSection, MailKeys::kServer, server);
    Tools::QMSaveSetting(Tools::kAppName, MailKeys::kSection, MailKeys::kUser, user);
    Tools::QMSaveSetting(Tools::kAppName, MailKeys::kSection, MailKeys::kAddress, address);
    return true;
}

// The run's password comes first, then the keyring; the user is asked last. Nothing comes back
// when the password box is cancelled.
std::optional<Login> FindPassword(const win::mail::Account& account) {
    Logins& held = Held();
    if (held.run.Of(account)) return held.run;
    if (std::optional<std::string> kept = win::keyring::LookupMailPassword(account.server, account.user))
        return Login{account.server, account.user, std::move(*kept), Source::Keyring};
    std::optional<std::string> typed =
        ui::PasswordBox("The password of " + account.user + " on " + account.server + ":", "E-mail Password");
    if (!typed) return std::nullopt;
    return Login{account.server, account.user, std::move(*typed), Source::Typed};
}

}  // namespace

std::optional<win::mail::Account> MailAccount() {
    if (MailSetting(MailKeys::kServer).empty() && !AskAccount()) return std::nullopt;
    win::mail::Account account{
        MailSetting(MailKeys::kServer), MailSetting(MailKeys::kUser), MailSetting(MailKeys::kAddress), {}};
    // No user name means no login, so no password is looked up or asked for.
    if (account.user.empty()) return account;
    std::optional<Login> login = FindPassword(account);
    if (!login) return std::nullopt;
    // Copied before the login is moved into last, which would leave its password unspecified.
    account.password = login->password;
    Held().last = std::move(*login);
    return account;
}

void MailLoginTaken(const win::mail::Account& account) {
    Logins& held = Held();
    // Only a freshly typed password needs storing; one from the keyring or the run is already
    // kept.
    if (!held.last.Of(account) || held.last.source != Source::Typed) return;
    // If the keyring does not take it, the password is held in memory so that the next send need
    // not ask.
    if (!win::keyring::StoreMailPassword(account.server, account.user, held.last.password)) held.run = held.last;
    held.last = {};
}

void MailLoginRefused(const win::mail::Account& account) {
    Logins& held = Held();
    // Without this, FindPassword would hand out the refused password again instead of asking.
    if (held.run.Of(account)) held.run = {};
    if (held.last.Of(account) && held.last.source == Source::Keyring)
        win::keyring::ForgetMailPassword(account.server, account.user);
    held.last = {};
}

}  // namespace Support
