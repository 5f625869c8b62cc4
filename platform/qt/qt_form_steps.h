#pragma once
// The form steps of a script file on Qt widgets: a form named in a "form" line is shown and,
// once visible, the active window and idle, its controls (found by object name) are worked
// step by step: set, click, check, uncheck, select, wait, show.
#include <functional>
#include <string>

class QWidget;

namespace ui {

// Installs the runner that answers "form" lines (once; needs the QApplication).
void InstallFormSteps();

// Works the steps on a shown window, then runs done: a window that is not modal (the main
// window) once no other window is modal, or a form from inside its own modal loop. A step
// that cannot be done ends the program through ScriptFailure.
void RunWindowSteps(QWidget* window, const std::string& steps, std::function<void()> done);

}  // namespace ui
