#pragma once
// Every Qt form of the explorer put behind its maker, as the program does at its start.

namespace MainWindowForms {

void RegisterExplorerForms();

}  // namespace MainWindowForms
