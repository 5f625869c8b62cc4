#pragma once
// The menu item identifiers of the main window's menus: the index in the menu help id table
// whose entry is the help context id of the item's command.
#include <string>

namespace MainWindow {

// The identifier of the named item of the menu bar or of the two pop-up menus. An item the
// table has no entry for gets one whose entry is 0 (a command without a topic) or 1000
// (the current id stays); -1 for a name the menus do not hold.
int MenuHelpIndex(const std::string& name);

}  // namespace MainWindow
