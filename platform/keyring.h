#pragma once
// The desktop keyring (the Secret Service over the session bus, through libsecret): the
// password of a mail account, kept under its server and user name. Without a keyring
// (no session bus, no service on it) nothing is found and nothing is kept; no call shows
// a box, and no secret is logged. Texts are Windows-1252; the keyring holds UTF-8.
#include <optional>
#include <string>

namespace win::keyring {

// The password kept for the account, or nothing.
std::optional<std::string> LookupMailPassword(const std::string& server, const std::string& user);

// Keeps the password for the account, replacing one kept before; false without a keyring.
bool StoreMailPassword(const std::string& server, const std::string& user, const std::string& password);

// Removes the account's password, if one is kept.
void ForgetMailPassword(const std::string& server, const std::string& user);

}  // namespace win::keyring
