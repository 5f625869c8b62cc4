/*
 * Puts the Qt tailoring and reference processing dialogs into the tables of form makers, and gives
 * publishing a function that tailors print files through the same dialog. TailorPrintFiles asks
 * the maker table for its form, so RegisterTailorForms must have run first.
 */
#include "explorer/mainwindow/forms/TailorFormsQt.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/ProcessingCommands.h"
#include "explorer/printing/WrdQuill.h"
#include "explorer/tailoring/forms/frmRefProc.h"
#include "explorer/tailoring/forms/frmTailorProject.h"
#include "platform/qt/qt_form_catalog.h"

namespace MainWindowForms {

namespace {

// Publishing's tailoring: the dialog over the print files, OK enabled from the start.
bool TailorPrintFiles(const std::vector<std::string>& sections, const std::string& instructions, bool silent) {
    std::unique_ptr<TailorProjectForm> form = NewTailorProject();
    for (const std::string& section : sections) form->Sections.Add(section, 0);
    form->OKEnabled = true;
    form->Load();
    form->ReplaceInstructions(instructions);
    // The silent way processes the options without showing the dialog and returns true whatever
    // TAIdOK holds.
    if (silent) {
        form->ProcessTailorOptions(true);
        return true;
    }
    ui::ShowModal(*form);
    return form->TAIdOK;
}

}  // namespace

void RegisterTailorForms() {
    // Registering an empty table hands back the one in force, so the changed table must be
    // registered again or the other makers would be lost.
    Makers makers = RegisterMakers({});
    makers.frmTailorProject =
        ui::Cataloged("frmTailorProject", [] { return std::make_unique<TailoringForms::frmTailorProject>(); });
    RegisterMakers(std::move(makers));
    WrdQuill::SetTailorPrintFiles(TailorPrintFiles);
    MainWindow::ProcessingForms forms = MainWindow::RegisterProcessingForms({});
    forms.frmRefProc = ui::Cataloged("frmRefProc", [] { return std::make_unique<TailoringForms::frmRefProc>(); });
    MainWindow::RegisterProcessingForms(std::move(forms));
}

}  // namespace MainWindowForms
