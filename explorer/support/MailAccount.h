#pragma once
// The account the explorer's mail goes out through: "Mail"/"SMTP Server", "SMTP User" and
// "EAddress" of the settings, asked on the first send without a server. Its password is
// asked in a masked box; once the server took it, it is kept in the desktop keyring, or
// for the run when there is none; it never goes to the settings, a file, the trace, a
// command line or the environment. A login the server refused forgets it everywhere.
#include <array>
#include <optional>

#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/common/MailSetting.h"
#include "platform/mail.h"

namespace Support {

// The settings of the mail section, declared once.
struct MailKeys {
    static constexpr const char* kSection = MailSetting::kSection;
    static constexpr const char* kServer = "SMTP Server";
    static constexpr const char* kUser = "SMTP User";
    static constexpr const char* kAddress = "EAddress";
    static constexpr const char* kLastMail = "LastMail";
    // A .vcf file or a folder of them; empty: the desktop's contacts.
    static constexpr const char* kAddressBook = "Address Book";
};

inline constexpr Tools::SettingDescriptor kMailEnabled = MailSetting::kEnabled;
// The recipients last typed.
inline constexpr Tools::SettingDescriptor kLastMail{MailKeys::kSection, MailKeys::kLastMail};

inline constexpr std::array kMailSettings{kMailEnabled, kLastMail};

// The account with its password: the one kept for the run, else the keyring's, else the
// one the user types; nothing when the user cancelled a question.
std::optional<win::mail::Account> MailAccount();

// The server took the account's login: a typed password is kept from now on.
void MailLoginTaken(const win::mail::Account& account);

// The server refused the login: the password is asked again on the next send.
void MailLoginRefused(const win::mail::Account& account);

}  // namespace Support
