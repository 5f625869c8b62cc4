#pragma once
// The Tools, Help and Setup menus: templates, change requests, the editor, an RTF editor,
// the calendar, file search, the maker's web pages, working directories, connected masters
// and the options dialog with its resets.
#include <cstdint>
#include <string>

#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/MainWindowView.h"
#include "explorer/support/WebHost.h"

namespace MainWindow {

using Support::WebPageAddress;
// Opens the page in the desktop's browser; nothing for an address WebPageAddress refuses.
void OpenWebPage(const MainWindowView& view, const std::string& path);

// The folder Find Files searches: the current project's sections folder, else the default
// working directory.
std::string FindFilesFolder();

void mnuToolsRTF_Click(const MainWindowView& view);
void mnuToolsCalendar_Click();
void mnuSetupWorking_Click(MainWindowView& view);
void mnuSetupMasters_Click(MainWindowView& view);
void mnuSetupOptions_Click(ExplorerState& state, MainWindowView& view);

}  // namespace MainWindow
