#pragma once
// The master download as the main window waits for it: the update check that starts it, the
// hand-off that installs it, and the wait between them, which the user may cancel.
#include <cstdint>
#include <functional>

#include "explorer/mainwindow/MainExplorer.h"

namespace MainWindow {

// The services of other parts of the system the wait calls; tests put their own in.
struct DownloadCalls {
    // Tools.CheckSoftwareVersion over the owner window: true when the unattended run started
    // a master download, or the interactive one found one pending.
    std::function<bool(win::HWND frm, bool bShowAlways, bool bUnattended, bool bShowProgress)> CheckSoftwareVersion;
    // frmMain.CheckForDownload: true once the pending download was handled.
    std::function<bool(bool bPrompt)> CheckForDownload;
    // The pause between two looks (Sleep).
    std::function<void(std::uint32_t ms)> Sleep;
};
DownloadCalls& Downloads();

// Asks for the master set and, when a download started, looks for its end every second
// until the hand-off handled it; window messages run meanwhile with bDoEvents. A window
// with Cancel shows while it waits: true when the download was handled or none started,
// false after Cancel (the download stays pending for the mouse-move poll).
bool CheckforNewRVDMandWaitForDownload(ExplorerState& state, bool bDoEvents);

}  // namespace MainWindow
