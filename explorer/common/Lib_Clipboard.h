#pragma once
// Files that another program copied to the clipboard, as the project tree and list take
// them when the user pastes.
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace Lib {

// Adds the Windows paths of the files on the clipboard to the names, in the clipboard's
// order and whole (a cut name would name another file); true when the clipboard held
// files. A missing collection (null) adds nothing. The clipboard is opened for the window
// and closed again in every case; an error is reported and gives false.
bool GetClipboardFiles(win::HWND window, std::vector<std::string>* names);

}  // namespace Lib
