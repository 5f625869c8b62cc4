/*
 * Maps menu item names to handlers and runs them by name. AddMainCommands lets the command groups
 * register in one table, and MainCommands keeps a ready-built table for callers without a window.
 */
#include "explorer/mainwindow/MainCommands.h"

#include <stdexcept>

namespace MainWindow {

void CommandTable::Add(std::initializer_list<const char*> items, const CommandHandler& handler) {
    // emplace does not replace an existing entry, so a duplicate name throws here; names placed
    // before it stay in the table.
    for (const char* item : items)
        if (!handlers_.emplace(item, handler).second)
            throw std::logic_error(std::string("command added twice: ") + item);
}

bool CommandTable::Run(const std::string& item, ExplorerState& state, MainWindowView& view) const {
    const auto found = handlers_.find(item);
    if (found == handlers_.end()) return false;
    found->second(state, view);
    return true;
}

std::vector<std::string> CommandTable::Items() const {
    std::vector<std::string> items;
    for (const auto& entry : handlers_) items.push_back(entry.first);
    return items;
}

void AddMainCommands(CommandTable& table) {
    AddViewCommands(table);
    AddIconColorCommands(table);
    AddEditCommands(table);
    AddToolsCommands(table);
    AddMailCommands(table);
    AddNumberingCommands(table);
    AddSearchCommands(table);
    AddDownloadCommands(table);
    AddSectionFileCommands(table);
    AddProjectCommands(table);
    AddPrintCommands(table);
    AddProcessingCommands(table);
}

const CommandTable& MainCommands() {
    // Built on the first call and shared afterwards, so a duplicate item shows up as an exception
    // at that point.
    static const CommandTable table = [] {
        CommandTable built;
        AddMainCommands(built);
        return built;
    }();
    return table;
}

}  // namespace MainWindow
