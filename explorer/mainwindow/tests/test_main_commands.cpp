// The main window's command table: every command runs from an item of its menus.
#include <gtest/gtest.h>

#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainMenus.h"

namespace {

// Item throws for a name the menus don't have, so a misspelt command is caught here. The check for
// a non-empty list keeps the loop from passing without looking at anything.
TEST(MainWindowCommands, EveryCommandIsAnItemOfTheMenus) {
    const MainWindow::MainMenus menus;
    const std::vector<std::string> items = MainWindow::MainCommands().Items();
    EXPECT_FALSE(items.empty());
    for (const std::string& item : items) EXPECT_NO_THROW(menus.Item(item)) << item;
}

// The second Add must throw instead of quietly replacing the first handler.
TEST(MainWindowCommands, AnItemAddedTwiceIsRefused) {
    MainWindow::CommandTable table;
    table.Add({"mnuFileClose"}, [](MainWindow::ExplorerState&, MainWindow::MainWindowView&) {});
    EXPECT_THROW(table.Add({"mnuFileClose"}, [](MainWindow::ExplorerState&, MainWindow::MainWindowView&) {}),
                 std::logic_error);
}

}  // namespace
