#pragma once
// Registers the Qt forms behind the project commands' makers (the duplicate dialog and the
// About box) and the Tools dialogs of the project parts (calendar, template manager), added
// to the Tools makers given, so that one registration keeps them all. Programs call it once
// their QApplication exists; form tests too.
#include "explorer/mainwindow/ToolsForms.h"

namespace ProjectFormsQt {

void RegisterProjectForms(MainWindowForms::ToolsMakers tools = {});

}  // namespace ProjectFormsQt
