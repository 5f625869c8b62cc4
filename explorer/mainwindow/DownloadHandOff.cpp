/*
 * Settles a master archive download that is recorded as pending. CheckForDownload takes the two
 * pending paths from the explorer state, drops those that lie outside the download folder, and
 * compares the archive's digest before anything is installed. QMBackup then runs the restore
 * through the backup dialog, with the user or unattended. The pending paths live in two places, in
 * ExplorerState for this session and in the settings for the next start; here the settings copy is
 * written through SavePending alone.
 */
#include "explorer/mainwindow/DownloadHandOff.h"

#include <memory>

#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/support/Tools_Downloads.h"
#include "explorer/support/UpdateCheck.h"
#include "platform/cp1252.h"
#include "platform/file_digest.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;

// Shell flags: silent without confirmation, and the same to the recycle bin.
constexpr std::int32_t kDeleteNow = 20;
constexpr std::int32_t kDeleteToTrash = 84;

// The digest is dropped only together with the path: an archive kept for later needs it again,
// because IsAnnouncedArchive refuses one without a recorded digest.
void SavePending(const std::string& file, const std::string& errorFile) {
    namespace Keys = Support::UpdateSettings;
    Tools::WriteSetting(Keys::kDownloadFile, file);
    Tools::WriteSetting(Keys::kDownloadFileErr, errorFile);
    if (file.empty()) Tools::WriteSetting(Keys::kDownloadFileSha256, "");
}

// The download's end as the user sees it; nothing is pending afterwards.
void Unable(const std::string& text) {
    ui::ShowMessage(text, "Unable to Download File", win::MB_OK | win::MB_ICONEXCLAMATION);
    SavePending("", "");
}

// The archive is the one the web host announced: its digest is the one recorded.
bool IsAnnouncedArchive(const std::string& archive) {
    // A digest missing on either side counts as a mismatch, so an archive with no recorded digest,
    // or one that yields none, is refused. Hex digits may be written in either case, hence the
    // comparison without case.
    const std::string announced = Tools::ReadSetting(Support::UpdateSettings::kDownloadFileSha256);
    const std::optional<std::string> digest = win::FileSha256(archive);
    return !announced.empty() && digest && win::EqualNoCase(*digest, announced);
}

// Unable clears the settings after its message, digest included, so the refused file is not
// pending at the next start.
void RefuseArchive(const std::string& archive) {
    Tools::DeleteFiles(archive, kDeleteToTrash, "");
    Unable("The downloaded file " + archive +
           " is not the file announced by the Quillmark web site.  It was not "
           "installed.");
}

// The path when it names that file of the download folder (resolved: links and letter case
// followed), else empty: a pending path comes from the settings and must not reach outside.
std::string InDownloadFolder(const std::string& path, const char* name) {
    if (path.empty()) return {};
    // The name is appended without a separator, so the folder has to come with its trailing
    // backslash.
    const std::string expected = Lib::GetDefDownloadDir(true) + name;
    return win::IsSameFile(path, expected) ? path : std::string();
}

const std::string kReadyText =
    "Quillmark successfully downloaded the latest RVDM master.  Do you want to install and connect this master "
    "now?\r\n\r\nSelect 'Yes' to install and connect the RVDM Master now.\r\nIf you select 'No,' you will be "
    "prompted to install and connect this RVDM master the next time you use Quillmark.\r\nSelect 'Cancel' to "
    "delete the downloaded Master without using it.";

// Installs, keeps or deletes the archive by the answer.
void HandleArchive(ExplorerState& state, MainWindowView& view, const std::string& archive, bool bPrompt) {
    const int answer =
        bPrompt ? ui::ShowMessage(kReadyText, "RVDM Master Ready", win::MB_YESNOCANCEL | win::MB_ICONQUESTION)
                : win::IDYES;
    if (answer == win::IDNO) {
        // Only the settings are written, and the recorded digest stays. The caller still empties
        // the paths in the state, so this session no longer sees the download as pending.
        SavePending(archive, state.sDownloadErrorPath);
        return;
    }
    if (answer == win::IDYES) {
        const bool restored = QMBackup(state, view, archive, !bPrompt);
        // After a restore the archive is deleted outright; when the dialog was closed without one,
        // or failed, it goes to the recycle bin and can still be recovered.
        Tools::DeleteFiles(archive, restored ? kDeleteNow : kDeleteToTrash, "");
    } else {
        Tools::DeleteFiles(archive, kDeleteToTrash, "");
    }
    SavePending("", "");
}

// The nodes of the tree in order, each before its children; the first of that text.
TreeNode* FirstNodeOfText(const std::vector<std::unique_ptr<TreeNode>>& nodes, const std::string& text) {
    // Depth first: with the roots A (holding a child X) and X, the child of A is found before the
    // second root. The tree keeps ownership of the node returned.
    for (const auto& node : nodes) {
        if (node->text == text) return node.get();
        if (TreeNode* found = FirstNodeOfText(node->children, text)) return found;
    }
    return nullptr;
}

}  // namespace

bool CheckForDownload(ExplorerState& state, MainWindowView& view, bool bPrompt) {
    TraceScope trace(3, "frmMain:Function CheckForDownload");
    if (state.sDownloadFilePath.empty()) return false;
    // Emptied first: a mouse move while a box or the dialog shows finds nothing pending.
    std::string archive = InDownloadFolder(state.sDownloadFilePath, kMasterArchive);
    const bool foreign = archive.empty();
    state.sDownloadFilePath.clear();
    // A foreign path is dropped without a message and without touching any file.
    if (foreign) {
        state.sDownloadErrorPath.clear();
        return true;
    }
    state.sDownloadErrorPath = InDownloadFolder(state.sDownloadErrorPath, kMasterArchiveError);
    bool handled = true;
    // The archive is looked for first, so it wins over an error file lying beside it. The helper's
    // state matters only when neither file can be used.
    if (Lib::ExistsFile(archive)) {
        if (IsAnnouncedArchive(archive)) HandleArchive(state, view, archive, bPrompt);
        else RefuseArchive(archive);
    } else if (!state.sDownloadErrorPath.empty() && Lib::ExistsFile(state.sDownloadErrorPath)) {
        Unable(FileIO::GetFileBuf(state.sDownloadErrorPath, false));
    } else if (Support::DownloadHelperState() == Support::HelperState::Ended) {
        Unable("The download of " + Support::DownloadHelperAddress() + " ended without a result.");
    } else {
        handled = false;
    }
    if (handled) Support::ForgetDownloadHelper();
    if (handled) {
        archive.clear();
        state.sDownloadErrorPath.clear();
    }
    // While the download still runs this puts the path back, so the next call looks again; once
    // handled, archive is empty and the state stays cleared.
    state.sDownloadFilePath = archive;
    return handled;
}

bool QMBackup(ExplorerState& state, MainWindowView& view, const std::string& sCannedRestorePath, bool bClickOK) {
    TraceScope trace(3, "frmMain:Function QMBackup");
    bool result = false;
    try {
        std::unique_ptr<MainWindowForms::BackupForm> form = MainWindowForms::NewBackup();
        if (!sCannedRestorePath.empty()) {
            form->sRestoreFolder = sCannedRestorePath;
            form->sRestoreFile = Lib::GetFileFromPath(sCannedRestorePath, false);
        }
        if (bClickOK) form->bClickOK = true;
        ui::ShowModal(*form);
        if (form->bRefresh) {
            // Set before the refresh, so an error while refreshing still reports the restore as
            // done.
            result = true;
            const std::string name = form->txtName;
            // The flag covers the refresh alone and is lowered again before the restored project's
            // node is clicked on purpose.
            state.bSkipNodeClick = true;
            mnuViewRefresh_Click(state, view);
            state.bSkipNodeClick = false;
            if (TreeNode* node = FirstNodeOfText(state.tree.Roots(), name)) tvProjects_NodeClick(state, view, *node);
        }
    } catch (const vb::Error& error) {
        // An error thrown by the refresh would otherwise leave the flag raised.
        state.bSkipNodeClick = false;
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to backup Quillmark data");
    }
    return result;
}

void mnuProjectBackup_Click(ExplorerState& state, MainWindowView& view) { QMBackup(state, view, "", false); }

void AddDownloadCommands(CommandTable& table) { table.Add({"mnuProjectBackup"}, mnuProjectBackup_Click); }

}  // namespace MainWindow
