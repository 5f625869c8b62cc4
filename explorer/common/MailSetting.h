#pragma once
// Whether the explorer may send mail: "Mail"/"Enabled" of the settings, which the options
// dialog stores as "1" or "0". Every command that mails and every dialog that shows the
// switch reads it here.
#include "explorer/base/Tools_SettingDescriptor.h"

namespace MailSetting {

inline constexpr const char* kSection = "Mail";

// Mail is on unless switched off; an empty value is taken as never set.
inline constexpr Tools::SettingDescriptor kEnabled{kSection, "Enabled", "1", Tools::SettingKind::OneZero};

// Off when the stored text, trimmed, is "0" or "False" in any letter case; on for anything
// else, and when it was never set.
bool Enabled();

}  // namespace MailSetting
