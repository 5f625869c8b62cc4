#include "explorer/support/MailAccount.h"

#include <string>

#include "explorer/base/ModuleState.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "platform/ui.h"
#include "platform/ui_password.h"

namespace Support {

namespace {

constexpr const char* kSetupTitle = "E-mail Setup";

// The password the server took this run, for the server and user it was given for.
struct HeldPassword {
    std::string server, user, password;
};

HeldPassword& Held() {
    static ModuleState<HeldPassword> held;
    return *held;
}

std::string Setting(const char* key) { return Tools::QMGetSetting(Tools::kAppName, MailKeys::kSection, key, ""); }

// Asks the three values of a first send; false when the server or the address stays empty.
bool AskAccount() {
    const std::string server = ui::InputBox(
        "The mail server that sends your e-mail, as smtp://host:port (it must offer STARTTLS) or smtps://host:port:",
        kSetupTitle, "");
    if (server.empty()) return false;
    const std::string user = ui::InputBox("Your user name on the mail server (empty for none):", kSetupTitle, "");
    const std::string address = ui::InputBox("Your e-mail address:", kSetupTitle, Setting(MailKeys::kAddress));
    if (address.empty()) return false;
    Tools::QMSaveSetting(Tools::kAppName, MailKeys::kSection, MailKeys::kServer, server);
    Tools::QMSaveSetting(Tools::kAppName, MailKeys::kSection, MailKeys::kUser, user);
    Tools::QMSaveSetting(Tools::kAppName, MailKeys::kSection, MailKeys::kAddress, address);
    return true;
}

std::optional<std::string> Password(const win::mail::Account& account) {
    HeldPassword& held = Held();
    if (held.server == account.server && held.user == account.user && !held.password.empty()) return held.password;
    std::optional<std::string> typed =
        ui::PasswordBox("The password of " + account.user + " on " + account.server + ":", "E-mail Password");
    if (typed) held = {account.server, account.user, *typed};
    return typed;
}

}  // namespace

std::optional<win::mail::Account> MailAccount() {
    if (Setting(MailKeys::kServer).empty() && !AskAccount()) return std::nullopt;
    win::mail::Account account{Setting(MailKeys::kServer), Setting(MailKeys::kUser), Setting(MailKeys::kAddress), {}};
    if (account.user.empty()) return account;
    std::optional<std::string> password = Password(account);
    if (!password) return std::nullopt;
    account.password = std::move(*password);
    return account;
}

void ForgetMailPassword() { Held() = {}; }

}  // namespace Support
