#pragma once
// Pop-up menus (TrackPopupMenu): a list of items shown at a screen point and tracked
// until one is chosen or the menu is dismissed. The window layer installs the handler
// that shows them; without one (batch runs) the menu is logged as "PopupMenu" with its
// captions in order, one a line, and answers 0.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace ui {

struct MenuItem {
    std::string caption;  // "&" marks the mnemonic, "\t" leads the key text
    int command = 0;
    bool checked = false;
    bool separator = false;
    std::vector<MenuItem> submenu;  // a submenu's items; its command is 0
    bool grayed = false;            // shown but not chosen (MF_GRAYED)
};

using MenuHandler = std::function<int(const std::vector<MenuItem>& items, win::POINT screen)>;

// Shows the menu left-aligned at the point: the command chosen, 0 when none was.
int TrackPopupMenu(const std::vector<MenuItem>& items, win::POINT screen);

// Installs the handler that shows menus (none: the batch answer); returns the one before.
MenuHandler SetMenuHandler(MenuHandler handler);

// While a script file answers the prompts: its next line, "menu:<command>" (an item of
// the menu) or "menu:cancel" (0), the menu logged as "PopupMenu" and its captions; a
// line that does not fit ends the program as any unexpected prompt does. Nothing when no
// script is in force.
std::optional<int> ScriptMenuAnswer(const std::vector<MenuItem>& items);

// The captions in order, one a line, a submenu's indented by a tab; "-" for a separator.
std::string MenuCaptions(const std::vector<MenuItem>& items);

}  // namespace ui
