#pragma once
// The update check: asks the web host's version file whether newer software or a newer
// RVDM master set is out, tells the user in frmVerInfo, opens the pages picked there and
// starts the master set's download. The archive is fetched only from the web host itself,
// over https, with its announced SHA-256 digest recorded for the hand-off to check.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace Support {

// frmVerInfo, "Quillmark Version Information", as the check fills and reads it. Until its
// window is registered the stand-in shows the message in a box and answers Cancel.
class VerInfoForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmVerInfo"; }
    std::string FormTitle() const override { return "Quillmark Version Information"; }
    int RunModal() override {
        ui::ShowMessage(sVerStr, FormTitle(), win::MB_OK | win::MB_ICONINFORMATION);
        return win::IDCANCEL;
    }

    std::string sVerStr;
    bool bReadme = false;
    bool bWeb = false;
    bool bKELDOR = false;
    bool bGetRVDM = false;
    std::int16_t iAdjustLines = 0;
    bool chkRVDMEnabled = true;
};

void RegisterVerInfoForm(std::function<std::unique_ptr<VerInfoForm>()> maker);

// The main window's pending master download, which the check reads and sets.
struct PendingDownload {
    std::string& filePath;
    std::string& errorPath;
};

// The settings of the check, declared once.
struct UpdateKeys {
    static constexpr const char* kSection = "Settings";
    static constexpr const char* kCheckSoftware = "Check For New Software";
    static constexpr const char* kCheckMasters = "Check For New RVDM";
    static constexpr const char* kDownloadFile = "DownloadFile";
    static constexpr const char* kDownloadFileErr = "DownloadFileErr";
    static constexpr const char* kDownloadFileSha256 = "DownloadFileSHA256";
};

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
