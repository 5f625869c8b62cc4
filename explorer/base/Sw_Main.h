#pragma once
// The explorer's start-up: the single-instance test, the program and Windows folders, the
// trace facility, the program-wide texts, the platform check, the splash window and the
// main window.
#include <string>

namespace win {
class SingleInstance;
}

namespace Sw {

// The windows that start-up shows, given by the program (its Qt forms) or by a test.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    // The screen-wide mouse pointer becomes the hourglass.
    virtual void ShowHourglass() = 0;
    // frmSplash shown, not modal, and repainted at once.
    virtual void ShowSplash() = 0;
    // frmMain created and loaded.
    virtual void LoadMain() = 0;
};

// True when a word of the command line (split at every single blank), lower-cased, is
// "t" or "trace".
bool TraceRequested(const std::string& commandLine);

// Asks the other running instance (through the per-user instance claim) to bring its main
// window forward; true when it did.
bool ActivatePrevInstance(win::SingleInstance& instance);

// Fills sProgramFolder and sExeName.
void GetSoftwareExecutableNameAndLocation();

// Fills bWinNT, iWinMajor, iWinMinor and bWin32Primitive through the utility library;
// false when the library cannot serve and the program is to end.
bool QMWindowsVersion();

// The entry point. Returns true when the program goes on running on the main window's
// events, false when it is to end now (another instance was brought forward, or the
// utility library cannot be used).
bool Main(const std::string& commandLine, win::SingleInstance& instance, StartupWindows& windows);

}  // namespace Sw
