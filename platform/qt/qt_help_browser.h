#pragma once
// The help library's browser window on Qt: a QTextBrowser as a top-level window of its
// own (object name "qmHelpWindow"), which never keeps the program running.
namespace ui {

// Makes MakeHelpBrowser answer with Qt windows. Needs the QApplication.
void InstallQtHelpBrowser();

}  // namespace ui
