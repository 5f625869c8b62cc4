#pragma once
// The hand-off of a downloaded master set: the archive installed through an unattended
// restore, kept for the next start, or thrown away, or the download's error shown; and the
// entry to the backup dialog that the restore and the Backup/Restore/Manage command use.
#include <string>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// The names the download helper writes in the download folder.
inline constexpr const char* kMasterArchive = "RVDM_M.zip";
inline constexpr const char* kMasterArchiveError = "RVDM_M_ERR.txt";

// Handles the pending download: true when the archive was installed, kept for later or
// deleted, or its error shown, and when a pending path other than the download folder's
// archive was dropped unused; false when nothing is pending or the download still runs.
// bPrompt asks before installing; without it the restore runs unattended.
bool CheckForDownload(ExplorerState& state, MainWindowView& view, bool bPrompt);

// Shows the backup dialog, on a preset restore of the archive when a path is given (pressing
// its own OK with bClickOK); true when a restore changed the projects, the explorer then
// refreshed and the restored project's node clicked.
bool QMBackup(ExplorerState& state, MainWindowView& view, const std::string& sCannedRestorePath, bool bClickOK);

// Backup/Restore/Manage of the File menu.
void mnuProjectBackup_Click(ExplorerState& state, MainWindowView& view);

}  // namespace MainWindow
