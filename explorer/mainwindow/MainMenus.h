#pragma once
// The main window's menus and toolbar buttons as headless code sees them: the design (items in
// order with their captions, shortcuts and design state) and the state each item and button
// holds now, which the menu update sets and the form shows on its widgets.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace MainWindow {

// One item of the design. A separator's caption is "-"; an unnamed one has an empty name.
struct MenuDesign {
    const char* name;
    const char* parent;  // the menu holding it; empty for the menu bar
    const char* caption;
    const char* shortcut = "";  // "Ctrl+J", "F5", "Del" or empty
    bool visible = true;
    bool enabled = true;
    bool checkable = false;  // shows a check mark when checked
    bool checked = false;
};

// The menu bar, the two pop-up menus and their items, in order.
std::span<const MenuDesign> MenuDesigns();

struct MenuItemState {
    std::string caption;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    std::int32_t helpContextId = 0;
};

// A toolbar button: its key, its tool tip, its state.
struct ToolButton {
    std::string key;
    std::string toolTip;
    bool enabled = true;
    bool pressed = false;
};

class MainMenus {
public:
    // Every named item and every button in its design state.
    MainMenus();
    // The item of the name; an unknown name is a fault of the caller (std::out_of_range).
    MenuItemState& Item(const std::string& name);
    const MenuItemState& Item(const std::string& name) const;
    ToolButton& Button(const std::string& key);
    const ToolButton& Button(const std::string& key) const;
    const std::vector<ToolButton>& Buttons() const { return buttons_; }

private:
    std::map<std::string, MenuItemState> items_;
    std::vector<ToolButton> buttons_;
};

}  // namespace MainWindow
