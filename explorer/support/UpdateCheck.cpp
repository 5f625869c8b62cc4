/*
 * Compares the installed software and RVDM master with a version file fetched from the web, and
 * starts a master download when the user agrees or the run is unattended. CheckSoftwareVersion
 * prepares the temporary folder and the options, then RunCheck fetches, reads, compares, asks and
 * starts. One signed number steers the later steps: negative means a master cannot be had, 0 asks
 * for no download and a positive value asks for one. A started download outlives the check, so its
 * paths and digest are written to the settings, where a later attended check finds them.
 */
#include "explorer/support/UpdateCheck.h"

#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_TempFolder.h"
#include "explorer/common/Tools_BackupPrompt.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/support/Tools_Downloads.h"
#include "explorer/support/VersionFile.h"
#include "explorer/support/WebHost.h"
#include "platform/paths.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace Support {

namespace {
constexpr const char* kMasterName = "RVDM";
constexpr std::int16_t kReadOnlyFlag = 4;
}  // namespace

// Step 2 of the master set: a job or a connected master named RVDM.
MasterCheck CheckRvdmMaster() {
    MasterCheck check;
    std::int32_t pType = 0;
    std::string workFolder, projPath;
    // A name not in use returns the default MasterCheck, with no message and no folder, so
    // CompareMasterDates later has nothing to compare.
    if (Lib::ProjNameInUse(kMasterName, true, pType, workFolder, projPath) == 0) return check;
    // A job holding the name blocks the download whatever its folder is like; the folder is left
    // empty in the result.
    if (pType == Projects::kJob) {
        check = {-1,
                 "You already have a Job named 'RVDM.'  Quillmark will not be able to obtain a new RVDM Master "
                 "unless you first rename this Job.",
                 "", true};
        return check;
    }
    bool exists = false;
    // Both tests must pass for a result of 1: the folder can be written to and the master does not
    // carry the read-only flag. The age is still unknown here, and GetRVDMUpdateInfo settles it
    // when it can.
    if (Lib::ExistsWritableFolder(projPath, exists) && !Lib::CMasterHasAttribute(kMasterName, kReadOnlyFlag))
        return {1, "You have a RVDM Master, but Quillmark cannot determine how old it is.", projPath};
    return {-1,
            "You have a RVDM Master, but Quillmark cannot update it.  It may be on a read-only device, or you "
            "may not have sufficient privileges.",
            projPath};
}

}  // namespace Support

namespace Tools {

namespace {

using Support::MasterCheck;
namespace UpdateSettings = Support::UpdateSettings;

constexpr const char* kPages = "/qmdownloads/qmversion/";
constexpr const char* kTitle = "QM Version Information";
constexpr std::int32_t kTempRoom = 100000;
constexpr std::int32_t kDeleteQuietly = 0x414;
constexpr std::int32_t kShowNormal = 1;
constexpr const char* kUnverifiable =
    "  Quillmark cannot verify the current web version's archive, so it cannot obtain it.";

// Step 7: the date of the last installed master against the web date.
void CompareMasterDates(const MasterCheck& master, const std::string& webDate, const std::string& display,
                        std::string& sMsg, std::int16_t& iAdjust, std::int16_t& result) {
    // Without a folder or this file the early return keeps the caller's message and result, so a
    // master of unknown age stays a candidate for download.
    const std::string lastFile = master.folder + "\\Rvdm_Last.qmb";
    if (master.folder.empty() || !Lib::ExistsFile(lastFile)) return;
    std::string info;
    const std::string value = GetMeta(info, "Date", lastFile, false);
    // The dates are compared as text, which works only while both are in the same sortable form.
    // The message shows the master's date as stored and the web date in its display form.
    if (Support::SortableMasterDate(value) < webDate) {
        // This replaces the whole message, including the web date sentence that GetRVDMUpdateInfo
        // had just added. The result stays as it was, so the update is still offered.
        sMsg = "Your RVDM Master (dated " + value + ") is older than the current web release (dated " + display + ").";
        return;
    }
    sMsg = "Your RVDM Master (dated " + value + ") is the most current available.";
    ++iAdjust;
    // Equal or newer dates end here, and 0 tells the callers that no update is needed.
    result = 0;
}

// The release notes' file in the program's folder of the user's cache, that folder made
// when missing; empty when no drive holds the cache.
std::string ReleaseNotesFile() {
    const std::string cache = win::UserCacheFolder();
    if (cache.empty()) return {};
    const std::string folder = cache + "\\Quillmark";
    FileIO::MkAllDirs(folder);
    return folder + "\\Readme.txt";
}

void OpenPage(win::HWND frm, const std::string& address) {
    // An empty address opens nothing, so callers can pass on what WebPageAddress returns without
    // testing it.
    if (!address.empty())
        ExternalPrograms_Windows::ShellExecute_ZZ(frm, "open", address, nullptr, nullptr, kShowNormal);
}

// The release notes in the user's cache folder, kept there until the next check.
void OpenReleaseNotes(win::HWND frm) {
    ui::BusyCursor busy;
    const std::string address = Support::WebPageAddress(std::string(kPages) + "Readme.txt");
    const std::string notes = ReleaseNotesFile();
    // The local copy is opened only when it was just fetched. With no cache folder or a failed
    // download, the web address is opened instead.
    OpenPage(frm, !notes.empty() && DownloadFile(address, notes) ? notes : address);
}

// Sets lines outright to 1 or 0 rather than adding to it, so it has to run before
// GetRVDMUpdateInfo, which adjusts the same count.
std::string SoftwareLine(const std::string& local, const std::string& web, std::int16_t& lines) {
    if (Support::CompareVersions(local, web) == 0) {
        lines = 1;
        return "Your Quillmark software is the most current available.";
    }
    lines = 0;
    return "Your Quillmark software (version " + local + ") is " +
           (Support::CompareVersions(local, web) > 0 ? "newer" : "older") + " than the current web release (version " +
           web + ").";
}

// The options and findings of one check, passed along its steps. The tick is added to download
// addresses as a changing query, so that a web cache does not answer with an old copy.
struct Check {
    bool unattended;
    bool pending = false;
    bool checkMasters = true;
    std::string masterMessage;
    std::string tick;
};

// Shows frmVerInfo and opens what the user picked; the update value after it.
std::int16_t AskUser(win::HWND frm, const Check& check, const std::string& message, bool differ, std::int16_t update,
                     std::int16_t lines, bool& result) {
    std::unique_ptr<Support::VerInfoForm> form = Support::NewVerInfo();
    form->sVerStr = message;
    // These fields work both ways: they preset the choices before the dialog and are read back as
    // the user's answers after it.
    form->bReadme = form->bWeb = differ;
    form->bGetRVDM = update > 0;
    // A negative update means that no master can be had, so the box is disabled as well as left
    // unset.
    if (update < 0 || !check.checkMasters) form->chkRVDM.enabled = false;
    if (check.pending) {
        form->bGetRVDM = true;
        form->chkRVDM.enabled = false;
        // A download already under way counts as success for the caller, although this check
        // starts none.
        result = true;
    }
    form->bKELDOR = false;
    form->iAdjustLines = lines;
    ui::ShowModal(*form);
    if (form->bReadme) OpenReleaseNotes(frm);
    if (form->bWeb) OpenPage(frm, Support::WebPageAddress(std::string(kPages) + "qmdown.htm"));
    if (form->bKELDOR) OpenPage(frm, Support::WebPageAddress(std::string(kPages) + "qmkeldor.htm"));
    // With a download pending, RunCheck left the update at 0. Returning it unchanged prevents a
    // second download, even though bGetRVDM was set to true for display.
    if (check.pending) return update;
    // The user's choice replaces the computed value: ticking the box turns a 0 into 1, and
    // clearing it turns a 1 into 0.
    return form->bGetRVDM ? 1 : 0;
}

void StartMasterDownload(const Check& check, const Support::VersionFile& file, const std::string& url,
                         std::int32_t size, bool bShowProgress, Support::PendingDownload pending, bool& result) {
    if (!StartAsynchDownload(url + "?nocache=" + check.tick, "RVDM_M.zip", "RVDM_M_ERR.txt", size, bShowProgress)) {
        ui::ShowMessage(
            "Quillmark was unable to download the RVDM Master.  Please contact Quillmark support for "
            "further assistance.",
            "Unable to Download RVDM Master", win::MB_OK | win::MB_ICONEXCLAMATION);
        return;
    }
    // The unattended caller learns of the start through the result. An attended run is told by
    // message instead, and its result is left unchanged.
    if (check.unattended) result = true;
    else
        ui::ShowMessage(
            "Quillmark is now attempting to download the most current RVDM Master from the internet.  "
            "This may take several minutes if you have a fast internet connection, or an hour or more if "
            "you have a dial-up connection.\r\n\r\nYou may continue to work while Quillmark obtains the "
            "new RVDM Master.  Please do not turn off your computer until Quillmark notifies you that it "
            "has successfully downloaded a new file, or this update may fail.",
            "Downloading New RVDM Master", win::MB_OK | win::MB_ICONINFORMATION);
    // Asked for only after the start, because StartAsynchDownload may have switched the download
    // folder setting while looking for room.
    const std::string folder = Lib::GetDefDownloadDir(true);
    pending.filePath = folder + "RVDM_M.zip";
    pending.errorPath = folder + "RVDM_M_ERR.txt";
    // These settings must be written together: NotePending reads the first to recognise a recorded
    // download and the second for its error file. The digest belongs to this same archive and is
    // empty when the version file gave none.
    WriteSetting(UpdateSettings::kDownloadFile, pending.filePath);
    WriteSetting(UpdateSettings::kDownloadFileErr, pending.errorPath);
    WriteSetting(UpdateSettings::kDownloadFileSha256, file.sha256.value_or(""));
}

// Step 3: a download already recorded.
void NotePending(Check& check, Support::PendingDownload pending) {
    // The path passed in is tested before the setting, because StartMasterDownload fills in both.
    // A setting on its own is reported as an archive already obtained and waiting to be installed.
    if (!pending.filePath.empty()) {
        check.pending = true;
        check.masterMessage =
            "Quillmark is currently obtaining the latest RVDM Master, and will notify you when this "
            "is complete.";
        return;
    }
    const std::string recorded = ReadSetting(UpdateSettings::kDownloadFile);
    if (recorded.empty()) return;
    check.pending = true;
    pending.filePath = recorded;
    pending.errorPath = ReadSetting(UpdateSettings::kDownloadFileErr);
    check.masterMessage = "Quillmark has obtained the latest RVDM Master, and will install and connect it momentarily.";
}

// Steps 4 and 5: the version file into the folder; false after the failure was handled.
bool FetchVersionFile(win::HWND frm, const std::string& folder, const std::string& tick, bool bShowAlways) {
    ui::BusyCursor busy;
    const std::string address = Support::WebPageAddress(std::string(kPages) + "qmversion2.txt");
    if (!address.empty() && DownloadFile(address + "?nocache=" + tick, folder + "qmversion.txt")) return true;
    // The question is put only when bShowAlways is set. Even a Yes returns false, since the
    // browser page does not supply the version file that the check needs.
    if (bShowAlways &&
        ui::ShowMessage("Quillmark was unable to obtain version information from " + address +
                            ".\r\rWould you like Quillmark to direct your web browser to the Quillmark software page?",
                        kTitle, win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES)
        OpenPage(frm, Support::WebPageAddress(std::string(kPages) + "qmsoft.htm"));
    return false;
}

// The unattended run has no dialog: why no master can be had is told as the About box's
// dialog tells it, before the start-up ends for want of a master.
void TellRefused(const std::string& masterMessage) {
    ui::ShowMessage(masterMessage, "Unable to Download RVDM Master", win::MB_OK | win::MB_ICONEXCLAMATION);
}

// Returns true when an unattended download was started or a pending one was shown in the dialog.
// Other endings return false, including an attended start, so false does not by itself mean
// failure.
bool RunCheck(win::HWND frm, bool bShowAlways, bool bShowProgress, Check& check, Support::PendingDownload pending,
              const std::string& folder) {
    bool result = false;
    check.tick = std::to_string(ExternalPrograms_Quillmark::QMGetTickCount32_ZZ());
    if (!FetchVersionFile(frm, folder, check.tick, bShowAlways)) return result;
    const std::string text = FileIO::GetFileBuf(folder + "qmversion.txt", false);
    const Support::VersionFile file = Support::ReadVersionFile(text);
    std::int16_t lines = 0;
    // An unattended run is about the master alone. Both versions are left empty, so the software
    // comparison has nothing to tell apart and no software sentence is built.
    const std::string local = check.unattended ? "" : Startup::Globals().sVersion;
    const std::string web = check.unattended ? "" : file.software;
    const std::string software = check.unattended ? "" : SoftwareLine(local, web, lines);
    const bool differ = Support::CompareVersions(local, web) != 0;
    std::int16_t update = 0;
    std::string url;
    std::int32_t size = 0;
    if (!check.checkMasters) {
        check.masterMessage.clear();
        // Skipping the masters leaves their message empty and raises the count by 2: with current
        // software it goes from 1 to 3.
        lines += 2;
    } else if (!check.pending) {
        update = GetRVDMUpdateInfo(text, check.masterMessage, url, size, lines);
    }
    // The quiet way out: with nothing different and no update to offer, the check ends without a
    // dialog. A refused master, at -1, ends here too unless bShowAlways is set.
    if (!differ && update <= 0 && !bShowAlways) return result;
    if (check.unattended && update < 0) TellRefused(check.masterMessage);
    // Nobody is there to choose, so a refusal stays negative and anything else becomes 1. A master
    // that is already current is therefore fetched as well when bShowAlways brought the run this
    // far.
    if (check.unattended) update = update < 0 ? update : 1;
    else update = AskUser(frm, check, software + "\r\n" + check.masterMessage, differ, update, lines, result);
    if (update > 0) StartMasterDownload(check, file, url, size, bShowProgress, pending, result);
    return result;
}

}  // namespace

// Works out whether a master download makes sense: -1 when it cannot be done, 0 when the installed
// one is current, otherwise the value from CheckRvdmMaster. The message is built up step by step,
// and iAdjust is changed relative to what the caller passed in.
std::int16_t GetRVDMUpdateInfo(const std::string& sVersionText, std::string& sMsg, std::string& sURL,
                               std::int32_t& lSize, std::int16_t& iAdjust) {
    TraceScope trace(3, "Tools:Function GetRVDMUpdateInfo");
    const MasterCheck master = Support::CheckRvdmMaster();
    sMsg = master.message;
    lSize = 0;
    std::int16_t result = master.result;
    // Leaves before the version text is read: sURL and iAdjust are untouched, and lSize is already
    // 0.
    if (result == -1) return result;
    ++iAdjust;
    const Support::VersionFile file = Support::ReadVersionFile(sVersionText);
    if (file.webDate) {
        // Takes back the increment above, since the message now gains a web date sentence.
        // Starting from 1, the count goes to 2, back to 1, and to 2 again if the master proves
        // current.
        --iAdjust;
        const std::string display = Support::DisplayWebDate(*file.webDate);
        sMsg += "  The current web version is dated " + display + ".";
        // The address and size are handed out only when the file names both a date and an address;
        // the master's own date is compared only then too.
        if (file.url) {
            sURL = *file.url;
            lSize = file.size;
            CompareMasterDates(master, *file.webDate, display, sMsg, iAdjust, result);
        }
    }
    // Comes last so that it overrides the date comparison: even a master just found current ends
    // at -1 when the web archive cannot be verified.
    if (!Support::IsVerifiableArchive(file, Support::WebHost())) {
        sMsg += kUnverifiable;
        result = -1;
    }
    return result;
}

bool CheckSoftwareVersion(win::HWND frm, bool bShowAlways, bool bUnattended, bool bShowProgress,
                          Support::PendingDownload pending) {
    TraceScope trace(3, "Tools:Function CheckSoftwareVersion");
    bool result = false;
    try {
        Check check{bUnattended};
        check.checkMasters = ReadSwitch(UpdateSettings::kCheckMasters);
        const std::string folder = QMTempDir(kTempRoom, true);
        if (folder.empty()) {
            ui::ShowMessage("Unable to create temporary folder needed for checking Quillmark version.", kTitle,
                            win::MB_OK | win::MB_ICONEXCLAMATION);
            return false;
        }
        // An unattended run checks the master whatever the setting says and ignores a recorded
        // download, so it can start a new one. Only attended runs look for a pending download.
        if (bUnattended) check.checkMasters = true;
        else NotePending(check, pending);
        // RunCheck appends file names directly to the folder, so the separator has to be there.
        // DeleteFiles below gets the folder as QMTempDir returned it.
        const std::string withSeparator = folder.back() == '\\' ? folder : folder + "\\";
        result = RunCheck(frm, bShowAlways, bShowProgress, check, pending, withSeparator);
        // Runs after RunCheck has read the version file. An error thrown inside RunCheck skips it
        // and goes to the handler.
        DeleteFiles(folder, kDeleteQuietly, "");
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while checking for latest software");
        vb::Err().Clear();
    }
    // Also reached after a caught error, so a busy pointer does not outlast a failed check.
    ui::SetPointer(ui::Pointer::Default);
    return result;
}

}  // namespace Tools
