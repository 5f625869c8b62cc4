/*
 * Fetches a web file either in place, through DownloadFile, or through a separate helper program,
 * through StartAsynchDownload. The second checks the request, picks a folder with room, clears
 * earlier results out of it and starts the helper there. The helper's process handle and address
 * are kept in one shared record, which the functions in Support poll and release. Starting another
 * download drops the earlier record first, so one helper is tracked at a time.
 */
#include "explorer/support/Tools_Downloads.h"

#include <cmath>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Lib_TempFolder.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "helpers/download_args.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/processes.h"
#include "platform/ui.h"
#include "platform/url_download.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace Support {

namespace {

// The record owns the process handle, so the handle must be closed before it is overwritten or
// cleared. A process of 0 means that no helper is tracked.
struct StartedHelper {
    win::HANDLE process = 0;
    std::string address;
};

// The helper's process, closed when a test case's state is reset.
StartedHelper& Started() {
    static ModuleState<StartedHelper> helper([] { return StartedHelper{}; },
                                             [](StartedHelper& h) {
                                                 if (h.process != 0) win::CloseProcessHandle(h.process);
                                             });
    return *helper;
}

}  // namespace

// Waiting zero milliseconds polls the process without blocking. Any answer other than a timeout, a
// failed wait included, counts as Ended.
HelperState DownloadHelperState() {
    const win::HANDLE helper = Started().process;
    if (helper == 0) return HelperState::None;
    return win::WaitForSingleObject(helper, 0) == win::WAIT_TIMEOUT ? HelperState::Running : HelperState::Ended;
}

std::string DownloadHelperAddress() { return Started().address; }

// Closing the handle does not stop the helper, which runs on untracked. The address is cleared
// with it, and a second call finds 0 and closes nothing.
void ForgetDownloadHelper() {
    StartedHelper& helper = Started();
    if (helper.process != 0) win::CloseProcessHandle(helper.process);
    helper = {};
}

}  // namespace Support

namespace Tools {

namespace {

constexpr std::int32_t kUnknownSize = 16000000;
constexpr double kMegabyte = 1048576.0;

// An empty folder stays empty rather than becoming "\", because StartAsynchDownload takes an empty
// result to mean that no folder was found.
std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

// A size of 0 or less skips the room check, so being writable is then enough.
bool HasRoom(const std::string& folder, std::int32_t size) {
    bool exists = false;
    if (!Lib::ExistsWritableFolder(folder, exists)) return false;
    return size <= 0 || !QMCheckTempDir(folder, size, false).empty();
}

// The download folder with room for the size, by the fallbacks of the settings; empty
// when there is none. The size becomes the default when unknown and the folder writable.
std::string ChooseFolder(std::int32_t& size) {
    const std::string folder = Lib::GetDefDownloadDir(true);
    bool exists = false;
    if (Lib::ExistsWritableFolder(folder, exists)) {
        // The size is the caller's variable, so the assumed value also reaches the megabyte figure
        // in NoRoom.
        if (size < 1) size = kUnknownSize;
        if (!QMCheckTempDir(folder, size, false).empty()) return folder;
    }
    // A configured folder that failed is removed from the settings before the default is asked for
    // again; otherwise the same folder could come back. This path does not go on to the temporary
    // folder.
    if (!ReadSetting(WorkDirSettings::kDownloadDir).empty()) {
        WriteSetting(WorkDirSettings::kDownloadDir, "");
        const std::string fallback = Lib::GetDefDownloadDir(true);
        return HasRoom(fallback, size) ? fallback : "";
    }
    const std::string temp = QMTempDir(size, true);
    // Recording the temporary folder lets later code that asks for the download folder look where
    // the helper writes.
    if (!temp.empty()) WriteSetting(WorkDirSettings::kDownloadDir, temp);
    return temp;
}

std::string LowerDrive(const std::string& path) { return win::LowerCase(Lib::GetDriveFromPath(path, false)); }

void NoRoom(const std::string& url, std::int32_t size) {
    // One megabyte is added before rounding, so the figure is at least 1 for sizes from 0 up. For
    // 16000000 bytes, 15.26 + 1 = 16.26, shown as 16.
    const long megabytes = std::lround(std::nearbyint(size / kMegabyte + 1));
    const std::string workDir = Lib::GetDefWDir();
    const std::string temp = QMTempDir(0, false);
    std::string drives = LowerDrive(workDir);
    if (LowerDrive(temp) != drives) drives += " or " + LowerDrive(temp);
    ui::ShowMessage("Quillmark needs at least " + std::to_string(megabytes) + " megabyte" +
                        (megabytes == 1 ? "" : "s") + " of free disk space in order to download file " + url +
                        ", but was unable to obtain this.  Quillmark can use either your default working directory (" +
                        workDir + ") or your temporary file folder, (" + temp +
                        ") for downloading files.\r\n\r\nPlease free up space on disk drive " + drives +
                        ", or change your default Quillmark working directory to a disk with more available free "
                        "space.",
                    "Insufficient Disk Space", win::MB_OK | win::MB_ICONERROR);
}

// Only an https address without blanks or controls, and bare names, reach the helper.
bool SafeRequest(const std::string& url, const std::string& file, const std::string& errFile) {
    if (!win::IsSecureAddress(url)) return false;
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and be
    // refused as if they were controls.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    const auto bare = [](const std::string& name) {
        return helpers::IsBareName(name) && name.find(' ') == std::string::npos;
    };
    return bare(file) && (errFile.empty() || bare(errFile));
}

// A result or error file left by an earlier download could be taken for the new helper's outcome.
// A failed delete is not reported.
void DeleteEarlier(const std::string& folder, const std::string& name) {
    if (!name.empty() && Lib::ExistsFile(folder + name)) win::DeleteFile((folder + name).c_str());
}

}  // namespace

bool DownloadFile(const std::string& sURL, const std::string& sFile) {
    TraceScope trace(3, "Tools:Function DownloadFile");
    try {
        const std::int32_t result = ExternalPrograms_Quillmark::DownloadURLToFile_ZZ(sURL, sFile);
        // Both a nonzero result and a file on disk are needed for success.
        return result != 0 && Lib::ExistsFile(sFile);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to download internet file " + sURL);
        vb::Err().Clear();
        return false;
    }
}

// The error file's name follows the target without a blank, so A.zip and A.txt end the line as
// "A.zip/A.txt". Blanks inside the address or names would blur these parts, which is why
// SafeRequest refuses them beforehand.
std::string DownloadCommandLine(bool progress, const std::string& url, const std::string& file,
                                const std::string& errFile) {
    return std::string(progress ? "/progress " : "") + "URL:" + url + " " + file +
           (errFile.empty() ? "" : "/" + errFile);
}

bool StartAsynchDownload(const std::string& sURL, const std::string& sFile, const std::string& sErrFile,
                         std::int32_t lSize, bool bShowProgress) {
    TraceScope trace(3, "Tools:Function StartAsynchDownload");
    // Checked before ChooseFolder, which can change the download folder setting, so a refused
    // request leaves the settings alone.
    if (!SafeRequest(sURL, sFile, sErrFile)) return false;
    std::int32_t size = lSize;
    const std::string folder = WithSeparator(ChooseFolder(size));
    if (folder.empty()) {
        NoRoom(sURL, size);
        return false;
    }
    DeleteEarlier(folder, sFile);
    DeleteEarlier(folder, sErrFile);
    Support::ForgetDownloadHelper();
    // The command line carries bare names only, so the chosen folder is handed over separately,
    // put together again from its drive and directory.
    const win::HANDLE helper =
        win::StartProgram(Startup::Globals().sProgramFolder + "\\QMDownload.exe",
                          {DownloadCommandLine(bShowProgress, sURL, sFile, sErrFile)},
                          Lib::GetDriveFromPath(folder, false) + Lib::GetDirectoryFromPath(folder));
    if (helper != 0) Support::Started() = {helper, sURL};
    return helper != 0;
}

}  // namespace Tools
