#pragma once
// The register export's dialog and data file behind the main window's processing commands,
// and the main window's mail behind the export dialogs.

namespace MainWindowForms {

// Installs frmSubmittalRegister and frmProgress (the Qt forms), Lib.MakeSubmittalProgram and
// the mail seam.
void RegisterReportForms();

}  // namespace MainWindowForms
