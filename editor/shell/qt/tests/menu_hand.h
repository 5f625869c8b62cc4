#pragma once
// A person's hand on the editor's menus: a menu of the bar opened by a click on its title,
// an item moved over and clicked, a path of items followed through submenus.
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace editor_sweep {

// Moves over the item as a hand does (a menu takes no click before the pointer moved),
// then clicks it.
void Choose(QMenu& menu, QAction* action);
// The item of the menu or bar with that text ("&" marks included), or null.
QAction* Named(const QWidget& menu, const std::string& text);
// The bar's menu of that title, opened by a click; null when it did not open.
QMenu* OpenBarMenu(QMenuBar& bar, const std::string& title);
// Follows the texts from path[from] through submenus and chooses the last; false when an
// item was not there.
bool Follow(QMenu& menu, const std::vector<std::string>& path, std::size_t from);
// Opens the bar's menu path[0] and follows the rest.
bool ChooseFromBar(QMenuBar& bar, const std::vector<std::string>& path);
// Closes the pop-up menus that are open.
void CloseMenus();

}  // namespace editor_sweep
