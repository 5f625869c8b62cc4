#pragma once
// The help library's browsers on Qt WebEngine: the stub (object name "qmHelpStub"), never
// shown, and the popup ("qmHelpWindow"), a top-level window with its toolbar ("tbHelp":
// cmdBack, cmdForward, cmdPrint) over the page ("qmHelpView"). Neither keeps the program
// running. The engine's own sandbox stays as the engine sets it.
namespace ui {

// Makes MakeHelpBrowser answer with Qt windows. Needs the QApplication.
void InstallQtHelpBrowser();

}  // namespace ui
