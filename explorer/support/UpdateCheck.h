#pragma once
// The update check: asks the web host's version file whether newer software or a newer
// RVDM master set is out, tells the user in frmVerInfo, opens the pages picked there and
// starts the master set's download. The archive is fetched only from the web host itself,
// over https, with its announced SHA-256 digest recorded for the hand-off to check.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/support/VerInfoDialog.h"
#include "platform/ui.h"

namespace Support {

// What step 2 of the master set finds: a job or a connected master named RVDM; the result
// -1 (no new master can be had), 0 (none connected) or 1 (one that can be replaced).
struct MasterCheck {
    std::int16_t result = 0;
    std::string message = "You are not currently using a RVDM Master.";
    std::string folder;  // the connected RVDM master's folder, when one is
    bool isJob = false;
};
MasterCheck CheckRvdmMaster();

// The main window's pending master download, which the check reads and sets.
struct PendingDownload {
    std::string& filePath;
    std::string& errorPath;
};

// The settings of the check: whether newer software and masters are looked for, and the
// master download under way (its file, error file and announced digest).
namespace UpdateSettings {
using Tools::SettingDescriptor;
using Tools::SettingKind;
inline constexpr SettingDescriptor kCheckSoftware{"Settings", "Check For New Software", "1", SettingKind::OneZero};
inline constexpr SettingDescriptor kCheckMasters{"Settings", "Check For New RVDM", "1", SettingKind::OneZero};
inline constexpr SettingDescriptor kDownloadFile{"Settings", "DownloadFile"};
inline constexpr SettingDescriptor kDownloadFileErr{"Settings", "DownloadFileErr"};
inline constexpr SettingDescriptor kDownloadFileSha256{"Settings", "DownloadFileSHA256"};

inline constexpr std::array kTable{kCheckSoftware, kCheckMasters, kDownloadFile, kDownloadFileErr, kDownloadFileSha256};
}  // namespace UpdateSettings

}  // namespace Support

namespace Tools {

// -1 when a new master set cannot be had (a job named RVDM, a master that cannot be
// written, an archive that is not https on the web host's host and port or announces no
// digest), 0 when none is offered, 1 when one is;
// sMsg, sURL and lSize get the master's message, the archive's address and size, iAdjust
// the spare lines of the message.
std::int16_t GetRVDMUpdateInfo(const std::string& sVersionText, std::string& sMsg, std::string& sURL,
                               std::int32_t& lSize, std::int16_t& iAdjust);

// The check, from the start (false, false, false), the About box (true, false, false) or
// the unattended master download (true, true, true); true when the About box is to close
// (a download pending) or the unattended download started.
bool CheckSoftwareVersion(win::HWND frm, bool bShowAlways, bool bUnattended, bool bShowProgress,
                          Support::PendingDownload pending);

}  // namespace Tools
