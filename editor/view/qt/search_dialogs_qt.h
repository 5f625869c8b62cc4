#pragma once
// The windows of Find (25206), Replace (25208), the replacement confirmation (25207), Find
// Tags (25209), Insert Tag (25211) and Change Case (25225): each a QDialog that is itself
// the modal form, controls "c<id>". Registering them registers the attribute dialogs too.
#include <functional>

namespace editor::view {

// Installs the makers the view asks for its search and case dialogs; `help` opens the
// help of a command.
void RegisterSearchDialogs(std::function<void(int)> help);
// Installs the window of Bracket Replacement (25205).
void RegisterBracketDialog(std::function<void(int)> help);
// Installs the window of Find Tags (25209).
void RegisterFindTagsDialog(std::function<void(int)> help);

}  // namespace editor::view
