#pragma once
// The tailoring dialog behind the main window's Tailor commands and the adding of sections, and
// the reference processing dialog.

namespace MainWindowForms {

// Installs frmTailorProject and frmRefProc (the Qt forms), keeping the other makers.
void RegisterTailorForms();

}  // namespace MainWindowForms
