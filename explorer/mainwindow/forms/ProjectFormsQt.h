#pragma once
// Registers the Qt forms behind the project commands' makers (the duplicate dialog and the
// About box). Programs call it once their QApplication exists; form tests too.
namespace ProjectFormsQt {

void RegisterProjectForms();

}  // namespace ProjectFormsQt
