/*
 * Starts the check for a new master set and holds the caller until the download is handled or the
 * user cancels. All outside work goes through the functions in Downloads(), while the pending
 * download is known by its path in ExplorerState.
 */
#include "explorer/mainwindow/MainDownloads.h"

#include <chrono>
#include <thread>

#include "explorer/base/TraceScope.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/support/UpdateCheck.h"
#include "platform/ui.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;

constexpr int kWaitText = 1;
constexpr int kWaitCancel = 2;
constexpr std::uint32_t kPollMs = 1000;

ui::ProgressLayout WaitLayout() {
    ui::ProgressLayout layout;
    layout.caption = "Master Download";
    layout.fields = {{kWaitText, "Status"}};
    layout.cancelId = kWaitCancel;
    return layout;
}

}  // namespace

// The result is a reference, so a caller can replace single services. The built-in
// CheckForDownload answers true at once, which ends the wait at its first look.
DownloadCalls& Downloads() {
    static DownloadCalls calls{
        .CheckSoftwareVersion =
            [](win::HWND frm, bool bShowAlways, bool bUnattended, bool bShowProgress) {
                ExplorerState& state = Explorer();
                return Tools::CheckSoftwareVersion(frm, bShowAlways, bUnattended, bShowProgress,
                                                   {state.sDownloadFilePath, state.sDownloadErrorPath});
            },
        .CheckForDownload = [](bool) { return true; },
        .Sleep = [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
    };
    return calls;
}

bool CheckforNewRVDMandWaitForDownload(ExplorerState& state, bool bDoEvents) {
    TraceScope trace(3, "frmMain:Sub CheckforNewRVDMandWaitForDownload");
    DownloadCalls& calls = Downloads();
    ui::SetPointer(ui::Pointer::Wait);
    // Stays true when no download started, because Cancel is the one way to false.
    bool handled = true;
    if (calls.CheckSoftwareVersion(MainWindowCalls::MainWindow(), true, true, true)) {
        ui::ProgressDialog wait(WaitLayout());
        wait.Open(MainWindowCalls::MainWindow(), nullptr);
        wait.SetText(kWaitText, "Waiting for the master download to finish.");
        while (true) {
            ui::SetPointer(ui::Pointer::Default);
            if (calls.CheckForDownload(false)) break;
            ui::SetPointer(ui::Pointer::Wait);
            // The mouse-move poll must not start a second installation while messages run.
            const std::string pending = state.sDownloadFilePath;
            // The path is empty during the pause and the message pump, and put back before the
            // next look.
            state.sDownloadFilePath.clear();
            calls.Sleep(kPollMs);
            if (bDoEvents) ui::PumpEvents();
            // Kept in a local so that the path is restored before the loop ends, which leaves a
            // cancelled download pending.
            const bool cancelled = wait.CheckCancel();
            state.sDownloadFilePath = pending;
            if (cancelled) {
                handled = false;
                break;
            }
        }
        wait.Close();
    }
    ui::SetPointer(ui::Pointer::Default);
    return handled;
}

}  // namespace MainWindow
