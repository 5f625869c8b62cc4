#pragma once
// The Windows help engines. There is no WinHelp or HTML Help here: both hand an existing
// help file to the desktop's opener (QM_OPENER in tests), as ShellExecute's "open" does,
// and drop the command and its data, which only those engines could act on.
#include <cstdint>

#include "platform/win_types.h"

namespace win {

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;

// WinHelp: the help file (the text before a ">" window name) goes to the opener; TRUE when
// it was handed over, FALSE for a file that is not there, a missing opener, or HELP_QUIT,
// which has no engine to end.
BOOL WinHelp(HWND window, const char* helpFile, UINT command, std::uintptr_t data);

// HtmlHelp: the file (before a ">" window name, or a "::" topic) goes to the opener; the
// answer is the help window's handle, which is always 0 since no window of the engine
// exists.
HWND HtmlHelp(HWND caller, const char* file, UINT command, std::uintptr_t data);

}  // namespace win
