/*
 * Opens the program's help, either for a context id that a caller gives or for the menu item the
 * user last highlighted. DisplayHelp serves the first case and looks for the help file at each
 * call. For the second, MainWindowStarted prepares the shared HelpState and Hook installs the
 * forms layer's hook, after which WindowProc follows the window's messages and keeps currentHelpId
 * up to date until WM_HELP uses it. SetWindowHook has to come before MainWindowStarted, since Hook
 * installs nothing while no hook is set.
 */
#include "explorer/common/Lib_Help.h"

#include <utility>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/ModuleState.h"
#include "explorer/base/Screen.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace QMHelp {
namespace {

using DebugTrace::TraceScope;

// The main window's menu bar and its two context menus, 16 entries a row.
constexpr HelpIdTable kHelpIds{
    0,    0,    0,    1225, 1000, 0,    0,    2000, 2400, 0,    1625, 3700, 1650, 1660, 0,    3500, 1675, 1665,
    1670, 0,    0,    0,    3000, 3100, 0,    4000, 1750, 0,    1775, 0,    1800, 0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    4650, 4675, 0,    4700, 3600, 4750, 4725, 4730, 4735, 0,    4900, 0,
    4500, 4775, 4800, 0,    4825, 4000, 0,    4600, 0,    5050, 6500, 0,    7000, 7100, 0,    0,    7525, 7550,
    0,    0,    0,    7500, 0,    0,    0,    0,    0,    0,    7575, 0,    8000, 8100, 0,    0,    8400, 8400,
    8400, 0,    0,    8525, 8550, 0,    8575, 8800, 8825, 0,    9000, 9300, 0,    9350, 0,    9600, 9625, 0,
    9650, 0,    9675, 0,    2000, 2400, 0,    1625, 3700, 1650, 1660, 0,    3500, 1675, 1665, 1670, 0,    0,
    3000, 3100, 3200, 0,    0,    0,    7100, 0,    7500, 0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    4000, 0,    1775, 0,    4650, 4675, 0,    4700, 3600, 4725, 4730, 4735, 0,    4750, 4900, 0,
    4500, 4775, 4800, 0,    4825, 0,    0,    4000, 0,    7500, 0,    4600, 0,    0,
};

// The highest menu item identifier that WM_MENUSELECT takes into account.
constexpr std::int16_t kLastMenuItem = 174;

// Not owned here and not deleted here. An installed hook has to stay alive until Unhook, which
// calls Remove on it.
WindowHook* gHook = nullptr;

// Read from the settings at each call; a missing setting counts as "0", so menu help is off by
// default.
bool MenuHelpEnabled() { return Tools::QMGetSetting(Tools::kAppName, "Settings", "Enable F1 Menu Help", "0") == "1"; }

// The help file where it is installed: the program folder, then the two fixed places.
std::string FindHelpFile() {
    const std::string places[] = {Startup::Globals().sProgramFolder + "\\WebHelp\\QM4.htm",
                                  "c:\\Program Files\\quillmark\\WebHelp\\QM4.htm",
                                  "e:\\Program Files\\quillmark\\WebHelp\\QM4.htm"};
    // The first existing file wins, so an installation in the program folder goes before the fixed
    // places. When none exists, the raised error reaches DisplayHelp, which catches it.
    for (const std::string& file : places)
        if (Lib::ExistsFile(file)) return file;
    vb::Err().Raise(vb::vbObjectError + 31, "QMHelp.DisplayHelp", "Failed to locate Quillmark Help File");
}

std::int32_t CallHelp(win::HWND window, const std::string& file, std::int32_t command, std::int32_t data) {
    return ExternalPrograms_Quillmark::QmCallRoboHelp_ZZ(static_cast<std::int32_t>(window), file, command, data,
                                                         State().webHelpOption);
}

// Turns a highlighted item into the current topic. Item 3 sets the id to 1225; item 4 holds 1000,
// which is kKeepHelpId, so the id from before stays.
void NoteMenuItem(std::int32_t wParam) {
    const std::int16_t item = loWord(wParam);
    // The low word is signed, so 0xFFFF arrives as -1 and is refused here. This check also keeps
    // the index inside the table, whose last index is 175.
    if (item < 0 || item > kLastMenuItem) return;
    const std::int32_t id = State().helpIds[static_cast<std::size_t>(item)];
    if (id != kKeepHelpId) State().currentHelpId = id;
}

}  // namespace

HelpState& State() {
    static ModuleState<HelpState> state;
    return *state;
}

// Only swaps the pointer. A hook already installed stays on the window, because Unhook goes
// through previousProc and not through gHook.
WindowHook* SetWindowHook(WindowHook* hook) { return std::exchange(gHook, hook); }

void MainWindowStarted(win::HWND mainWindow) {
    HelpState& state = State();
    // The window, the cleared previousProc and the web-help option must be in place before Hook
    // runs: Hook reads hookedWindow, and CallHelp passes the option on with each call.
    state.hookedWindow = mainWindow;
    state.previousProc = nullptr;
    state.currentHelpId = 1;
    state.webHelpOption = ExternalPrograms_Windows::GetPrivateProfileInt_ZZ(
        "QMEditor", "IEHELPOPTIONS", 1, Startup::Globals().sIniFolder + "\\quillsgml.ini");
    if (MenuHelpEnabled()) Hook();
}

void MainWindowUnloading() {
    if (MenuHelpEnabled()) Unhook();
}

void DisplayHelp(win::HWND owner, std::int32_t contextId) {
    TraceScope trace(3, "QMHelp:Sub DisplayHelp()");
    Screen::SetMousePointer(Screen::vbHourglass);
    bool shown = false;
    try {
        const std::string file = FindHelpFile();
        // The contents command gets 0 as its data, so the -1 of kContentsId does not reach the
        // library as a topic number.
        const bool contents = contextId == kContentsId;
        shown =
            CallHelp(owner, file, contents ? HH_DISPLAY_CONTENTS : HH_DISPLAY_TOPIC_ID, contents ? 0 : contextId) != 0;
    } catch (const vb::Error& error) {
        // The error is kept in Err and shown stays false, so a missing file and a library result
        // of 0 end in the same message.
        vb::Err().SetFrom(error);
    }
    // Restored before the message box, so that the user does not answer it under an hourglass.
    Screen::SetMousePointer(Screen::vbDefault);
    if (!shown)
        ui::ShowMessage("Quillmark could not load the help file (QM4.htm).", "Cannot Find Help File", win::MB_OK);
}

void FillHelpIDArray() {
    TraceScope trace(3, "QMHelp:Sub FillHelpIDArray");
    State().helpIds = kHelpIds;
}

void Hook() {
    TraceScope trace(3, "QMHelp:Sub Hook");
    FillHelpIDArray();
    HelpState& state = State();
    state.menuHelpFile = Startup::Globals().sProgramFolder + "\\webhelp\\qm4.htm";
    // previousProc is set only after Install succeeds; it is the mark by which Unhook knows that
    // there is something to remove.
    if (state.hookedWindow != 0 && gHook != nullptr && gHook->Install(state.hookedWindow)) state.previousProc = gHook;
}

void Unhook() {
    TraceScope trace(3, "QMHelp:Sub Unhook");
    HelpState& state = State();
    // Makes Unhook harmless when Hook installed nothing, and when it is called a second time.
    if (state.previousProc == nullptr) return;
    state.previousProc->Remove(state.hookedWindow);
    state.previousProc = nullptr;
}

std::int32_t WindowProc(win::HWND, std::uint32_t msg, std::int32_t wParam, std::int32_t) {
    TraceScope trace(3, "QMHelp:Function WindowProc");
    HelpState& state = State();
    try {
        // Going back to 1 on a hit test drops the topic of a menu item highlighted earlier.
        if (msg == WM_NCHITTEST) state.currentHelpId = 1;
        if (msg == WM_MENUSELECT) NoteMenuItem(wParam);
        if (msg == WM_HELP) CallHelp(state.hookedWindow, state.menuHelpFile, HH_DISPLAY_TOPIC_ID, state.currentHelpId);
    } catch (...) {
        // A failure inside the window's messages is passed over: the message goes on.
    }
    return 0;
}

std::int16_t loWord(const std::int32_t& value) {
    TraceScope trace(3, "QMHelp:Function loWord");
    // The mask drops the high word: 0x00100003 gives 3. Values from 0x8000 up come out negative.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

}  // namespace QMHelp
