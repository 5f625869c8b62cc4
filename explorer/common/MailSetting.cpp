/*
 * Turns the stored mail switch into a yes or no, taking any text it does not recognise as on.
 */
#include "explorer/common/MailSetting.h"

#include <string>

#include "explorer/base/Print_Trim.h"
#include "platform/cp1252.h"

namespace MailSetting {

bool Enabled() {
    const std::string value = win::FoldCase(Print::MyTrim(Tools::ReadSetting(kEnabled)));
    return value != "0" && value != "FALSE";
}

}  // namespace MailSetting
