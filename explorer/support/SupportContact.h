#pragma once
// The support desk and the user count's access code of this installation: the program
// folder's Support.ini, section [Support].
#include <string>

namespace Support {

// One value of [Support] (Office, MailStop, City, Phone, Fax, EMail, Office1 to Office3,
// AccessCode); empty when missing.
std::string SupportValue(const std::string& key);

}  // namespace Support
