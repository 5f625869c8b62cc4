#pragma once
// Registers the Qt forms behind the common dialogs' makers. Programs call it once their
// QApplication exists; form tests too.
namespace CommonFormsQt {

void RegisterCommonForms();

}  // namespace CommonFormsQt
