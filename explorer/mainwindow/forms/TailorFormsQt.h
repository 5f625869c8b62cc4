#pragma once
// The tailoring dialog behind the main window's Tailor commands and the adding of sections.

namespace MainWindowForms {

// Installs frmTailorProject (the Qt form), keeping the other makers.
void RegisterTailorForms();

}  // namespace MainWindowForms
