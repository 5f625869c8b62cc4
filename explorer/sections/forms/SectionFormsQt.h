#pragma once
// Registers the Qt forms behind the section operations' makers. Programs call it once their
// QApplication exists; form tests too.
namespace SectionFormsQt {

void RegisterSectionForms();

}  // namespace SectionFormsQt
