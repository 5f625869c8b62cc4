/*
 * Looks the web host up afresh at each call and joins page paths to it.
 */
#include "explorer/support/WebHost.h"

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "platform/paths.h"

namespace Support {

std::string WebHost() {
    const std::string configured = win::EnvironmentText("QM_WEB_HOST");
    const std::string fallback =
        !configured.empty() ? configured : std::string("https://") + Startup::kDefaultSchemaHost;
    return Tools::QMGetSetting(Tools::kAppName, "Settings", "Web Host", fallback);
}

std::string WebPageAddress(const std::string& path) {
    std::string host = WebHost();
    while (!host.empty() && host.back() == '/') host.pop_back();
    return Lib::IsWebAddress(host) ? host + path : "";
}

}  // namespace Support
