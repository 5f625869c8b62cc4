/*
 * Puts the explorer's Qt dialogs behind their makers by calling the registration of each area in
 * turn.
 */
#include "explorer/mainwindow/forms/ExplorerForms.h"

#include "explorer/common/forms/CommonFormsQt.h"
#include "explorer/mainwindow/ToolsForms.h"
#include "explorer/mainwindow/forms/ProjectFormsQt.h"
#include "explorer/mainwindow/forms/ReportFormsQt.h"
#include "explorer/mainwindow/forms/StartDialogs.h"
#include "explorer/mainwindow/forms/TailorFormsQt.h"
#include "explorer/mainwindow/forms/frmRelease.h"
#include "explorer/printing/forms/WordPublishFormsQt.h"
#include "explorer/printing/forms/frmPrint.h"
#include "explorer/projects/forms/SupportLocationsBrowser.h"
#include "explorer/sections/forms/SectionFormsQt.h"
#include "explorer/support/forms/frmAddressBook.h"
#include "explorer/support/forms/frmOptions.h"
#include "explorer/support/forms/frmUserCount.h"
#include "explorer/support/forms/frmVerInfo.h"

namespace MainWindowForms {

// Needs to run before a command asks a maker for its form. The project dialogs ask for the working
// directory, master and template dialogs only when one is opened, so they do not depend on the
// order of these calls.
void RegisterExplorerForms() {
    CommonFormsQt::RegisterCommonForms();
    ProjectsForms::InstallDirBrowser();
    RegisterStartDialogs();
    RegisterReleaseDialog();
    RegisterReportForms();
    SupportForms::RegisterVerInfoDialog();
    SupportForms::RegisterAddressBookDialog();
    SupportForms::RegisterUserCountDialog();
    SupportForms::RegisterOptionsDialog();
    RegisterTailorForms();
    SectionFormsQt::RegisterSectionForms();
    PrintFormsQt::RegisterPrintDialog();
    // This call hands over the Tools makers as one set; a later registration of Tools makers would
    // replace them.
    ProjectFormsQt::RegisterProjectForms();
    WordPublishFormsQt::RegisterWordPublishForms();
}

}  // namespace MainWindowForms
