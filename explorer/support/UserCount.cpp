/*
 * Turns the answer of the user count dialog into a stored count. CountUser compares the typed text
 * with the access code first and lets Report ask for the counter page only when they differ.
 * Either success ends in Counted, which writes the running version and drops the tally of tries; a
 * failure writes no setting.
 */
#include "explorer/support/UserCount.h"

#include <cctype>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_TempFolder.h"
#include "explorer/support/SupportContact.h"
#include "explorer/support/Tools_Downloads.h"
#include "explorer/support/WebHost.h"
#include "platform/ui.h"

using DebugTrace::TraceScope;

namespace Support {

namespace {

constexpr std::int32_t kTempRoom = 10000;
constexpr std::int32_t kDeleteQuietly = 0x414;
constexpr std::size_t kCodeLetter = 4;

// The page's content is not read: the request carries the answer, and a completed transfer is the
// proof. Without a temp folder nothing is sent, and CountUser's own message follows the one shown
// here.
bool Report(const UserCountAnswer& answer) {
    const std::string folder = Tools::QMTempDir(kTempRoom, true);
    if (folder.empty()) {
        ui::ShowMessage("Unable to create temporary folder needed for accessing Quillmark web site.",
                        "QM User Counting", win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    ui::BusyCursor busy;
    const std::string page = (folder.back() == '\\' ? folder : folder + "\\") + "countQM.htm";
    const std::string address = WebPageAddress(CountRequestPath(answer));
    // The address is empty when the web host is no web address; the download is then skipped and
    // the count fails.
    const bool counted = !address.empty() && Tools::DownloadFile(address, page);
    if (counted) Tools::DeleteFiles(page, kDeleteQuietly, "");
    // Runs after a failed transfer too, and after the page's own deletion, so the folder does not
    // stay behind.
    Tools::DeleteFiles(folder, kDeleteQuietly, "");
    return counted;
}

void Counted(bool byCode) {
    Tools::WriteSetting(kCounter, Startup::Globals().sVersion);
    Tools::QMDeleteSetting(Tools::kAppName, kCounterTries.section, kCounterTries.key);
    ui::ShowMessage(byCode ? "Thank you." : "Thank you for allowing us to count you!", "Quillmark",
                    win::MB_OK | win::MB_ICONINFORMATION);
}

}  // namespace

bool IsAccessCode(const std::string& text, const std::string& code) {
    // Without the test for an empty code, an empty input would match it. Equal lengths also keep
    // text[i] within range below.
    if (code.empty() || text.size() != code.size()) return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Only the fifth character ignores case: for a code "12-4b", "12-4B" passes. The casts
        // matter because toupper is undefined for negative char values.
        const bool same = i == kCodeLetter ? std::toupper(static_cast<unsigned char>(text[i])) ==
                                                 std::toupper(static_cast<unsigned char>(code[i]))
                                           : text[i] == code[i];
        if (!same) return false;
    }
    return true;
}

std::string CountRequestPath(const UserCountAnswer& answer) {
    // Government wins if both options are set, and neither leaves the value empty. A commercial
    // user counted before gives "quillmarkuser=commercial&duplicate=1".
    const char* kind = answer.optGov ? "government" : (answer.optCom ? "commercial" : "");
    return std::string("/qmdownloads/QMCount/QMCount.asp?quillmarkuser=") + kind +
           (answer.chkPrior ? "&duplicate=1" : "");
}

bool CountUser(const UserCountAnswer& answer) {
    TraceScope trace(3, "frmUserCount:Sub OKButton_Click");
    const bool byCode = IsAccessCode(answer.txtInput, SupportValue("AccessCode"));
    if (byCode || Report(answer)) {
        Counted(byCode);
        return true;
    }
    ui::ShowMessage(
        "Quillmark was not able to count you, and will attempt to do so again the next time that your "
        "start this program.  Please contact the Quillmark support desk at " +
            SupportValue("Phone") + " for assistance.",
        "Not Counted", win::MB_OK | win::MB_ICONEXCLAMATION);
    return false;
}

}  // namespace Support
