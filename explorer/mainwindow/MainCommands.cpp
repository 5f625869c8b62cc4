#include "explorer/mainwindow/MainCommands.h"

#include <stdexcept>

#include "explorer/mainwindow/ProcessAndPrint.h"
#include "explorer/mainwindow/ProcessingCommands.h"

namespace MainWindow {

void CommandTable::Add(std::initializer_list<const char*> items, const CommandHandler& handler) {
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

const CommandTable& MainCommands() {
    static const CommandTable table = [] {
        CommandTable built;
        AddEditCommands(built);
        AddToolsCommands(built);
        AddMailCommands(built);
        AddNumberingCommands(built);
        AddSearchCommands(built);
        AddDownloadCommands(built);
        AddSectionFileCommands(built);
        AddProjectCommands(built);
        AddPrintCommands(built);
        AddProcessingCommands(built);
        return built;
    }();
    return table;
}

}  // namespace MainWindow
