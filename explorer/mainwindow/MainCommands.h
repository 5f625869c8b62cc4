#pragma once
// The main window's commands by menu item name. Each group of commands adds its own items;
// the window fills one table with the groups and the few commands that need its widgets,
// and runs every item through it.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/MainWindowView.h"

namespace MainWindow {

using CommandHandler = std::function<void(ExplorerState& state, MainWindowView& view)>;

class CommandTable {
public:
    // Every item named runs the handler; an item added twice is a programming error.
    void Add(std::initializer_list<const char*> items, const CommandHandler& handler);
    // Runs the item's command; false when no command has that name.
    bool Run(const std::string& item, ExplorerState& state, MainWindowView& view) const;
    // The items that have a command, in name order.
    std::vector<std::string> Items() const;

private:
    std::map<std::string, CommandHandler> handlers_;
};

// Adds every command group that needs no more of the window than its view.
void AddMainCommands(CommandTable& table);
// One table of those groups, for running a command without a window.
const CommandTable& MainCommands();

// The groups (each defined beside its commands).
void AddViewCommands(CommandTable& table);
void AddIconColorCommands(CommandTable& table);
void AddPrintCommands(CommandTable& table);
void AddProcessingCommands(CommandTable& table);
void AddEditCommands(CommandTable& table);
void AddToolsCommands(CommandTable& table);
void AddMailCommands(CommandTable& table);
void AddNumberingCommands(CommandTable& table);
void AddSearchCommands(CommandTable& table);
void AddDownloadCommands(CommandTable& table);
void AddProjectCommands(CommandTable& table);
void AddTreeProjectCommands(CommandTable& table);
void AddSectionFileCommands(CommandTable& table);

}  // namespace MainWindow
