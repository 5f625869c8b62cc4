#pragma once
// The user count: what frmUserCount's OK does with the user's answer. The access code of
// Support.ini counts the user without a request; otherwise the class is reported to the
// web host's counter page over https, and only a completed transfer counts.
#include <array>
#include <string>

#include "explorer/base/Tools_SettingDescriptor.h"

namespace Support {

// The version the user was counted with, and the times the count was asked for before.
inline constexpr Tools::SettingDescriptor kCounter{"Immutable", "Quillmark Counter"};
inline constexpr Tools::SettingDescriptor kCounterTries{"Immutable", "Quillmark Counter Tries", "0",
                                                        Tools::SettingKind::Number};

inline constexpr std::array kUserCountSettings{kCounter, kCounterTries};

struct UserCountAnswer {
    std::string txtInput;
    bool optGov = false;
    bool optCom = false;
    bool chkPrior = false;
};

// Whether the text is the access code (its letter in either case); an empty code accepts
// nothing.
bool IsAccessCode(const std::string& text, const std::string& code);

// The counter page's path and query for the answer.
std::string CountRequestPath(const UserCountAnswer& answer);

// OK of the dialog: counts the user (by code or by report) or says why not; true when
// counted.
bool CountUser(const UserCountAnswer& answer);

}  // namespace Support
