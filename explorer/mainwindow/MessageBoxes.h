#pragma once
// The message box the main window's commands ask and tell with.
#include <string>

#include "explorer/base/StartupGlobals.h"
#include "platform/ui.h"
#include "platform/win_types.h"

namespace MainWindow {

// The text under the title with the buttons and icon of type; the button chosen.
inline int Box(const std::string& text, const std::string& title, win::UINT type) {
    return ui::ShowMessage(text, title, type);
}

// The same under the program's title.
inline int Box(const std::string& text, win::UINT type) { return Box(text, Startup::AppTitle(), type); }

}  // namespace MainWindow
