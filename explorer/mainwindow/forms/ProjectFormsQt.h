#pragma once
// Registers the Qt forms behind the project commands' makers (the duplicate dialog and the
// About box) and those of the Tools menu (the change request form, the calendar, the
// template manager and the mail dialog). Programs call it once their QApplication exists;
// form tests too.
namespace ProjectFormsQt {

void RegisterProjectForms();

}  // namespace ProjectFormsQt
