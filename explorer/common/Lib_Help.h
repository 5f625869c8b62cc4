#pragma once
// The QMHelp module: the program's help through the help library (QmHtmHlp, bound by name
// through its traced wrapper), and help on menu commands: the menu item the user
// highlights chooses the topic that F1 opens while a menu is open.
#include <array>
#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace QMHelp {

// The help id table: one context id per menu item identifier; kKeepHelpId leaves the
// current id as it is.
constexpr std::size_t kHelpIdCount = 176;
constexpr std::int32_t kKeepHelpId = 1000;
using HelpIdTable = std::array<std::int32_t, kHelpIdCount>;

// The help library's commands and the context id that asks for the contents.
constexpr std::int32_t HH_DISPLAY_TOPIC_ID = 15;
constexpr std::int32_t HH_DISPLAY_CONTENTS = 1;
constexpr std::int32_t kContentsId = -1;

// The messages of the hooked window that WindowProc reads, with their Windows values. An
// F1 press in an open menu arrives as WM_HELP.
constexpr std::uint32_t WM_HELP = 0x53;
constexpr std::uint32_t WM_NCHITTEST = 0x84;
constexpr std::uint32_t WM_MENUSELECT = 0x11F;

// What sits between the hooked window and its messages (the forms layer's event filter
// on the window and its menus); every message goes on to the window whatever WindowProc
// does with it.
class WindowHook {
public:
    virtual ~WindowHook() = default;
    // Starts passing the window's messages to WindowProc; false when no such window.
    virtual bool Install(win::HWND window) = 0;
    virtual void Remove(win::HWND window) = 0;
};

// The module's state, one for the one main window.
struct HelpState {
    HelpIdTable helpIds{};
    std::int32_t currentHelpId = 1;
    win::HWND hookedWindow = 0;
    WindowHook* previousProc = nullptr;  // the hook that Hook installed, until Unhook
    std::string menuHelpFile;
    std::int32_t webHelpOption = 1;
};
HelpState& State();

// Installs the forms layer's hook (nullptr: none); returns the previous one.
WindowHook* SetWindowHook(WindowHook* hook);

// What the main window does when it starts: hooked window = its handle, no previous
// procedure, current id 1, the web-help option from "quillsgml.ini" [QMEditor]
// IEHELPOPTIONS (default 1); then Hook when "Enable F1 Menu Help" of "Settings" is "1".
void MainWindowStarted(win::HWND mainWindow);
// What the main window does when it unloads: Unhook when the setting is "1".
void MainWindowUnloading();

// Opens the topic of the context id (kContentsId: the contents) over the owner window;
// a missing help file or a failed library call shows "Quillmark could not load the help
// file (QM4.htm)." titled "Cannot Find Help File".
void DisplayHelp(win::HWND owner, std::int32_t contextId);

// Fills the state's help id table, as the main window's menus number their items.
void FillHelpIDArray();

// Fills the table, sets the menu help file (program folder + "\webhelp\qm4.htm") and,
// with a hooked window, puts WindowProc between it and its messages.
void Hook();
// Takes WindowProc away again when Hook put it there.
void Unhook();

// One message of the hooked window: WM_NCHITTEST resets the current id to 1,
// WM_MENUSELECT (low word of wParam the item identifier) notes the item's id, WM_HELP
// opens the current id's topic of the menu help file. Errors are swallowed; the message
// always goes on (the result is 0, what passing it on leaves).
std::int32_t WindowProc(win::HWND hwnd, std::uint32_t msg, std::int32_t wParam, std::int32_t lParam);

// The low 16 bits as a signed 16-bit number.
std::int16_t loWord(const std::int32_t& value);

}  // namespace QMHelp
