#pragma once
// The windows of the indentation amount (25213) and hyperlink (25212) dialogs: each a
// QDialog that is itself the modal form, controls "c<id>".
#include <functional>

namespace editor::view {

// Installs the makers the view asks for them; `help` opens the help of a command.
void RegisterAttributeDialogs(std::function<void(int)> help);

}  // namespace editor::view
