#pragma once
// The main window's other processing commands: printer set-up, reference processing, release
// processing, the submittal register export and the commands of the separate register program (whose menu
// stays hidden: no such program exists here). The dialogs of reference processing and of
// the register export, and the register data file, belong to later parts of the system and
// are reached through makers that say so until those parts are built.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "explorer/mainwindow/MainCommands.h"
#include "explorer/tailoring/ReferenceProcessing.h"
#include "platform/ui.h"

namespace MainWindow {

// frmRefProc: reference processing over the command's section list.
using RefProcForm = Tailoring::RefProcForm;

// frmSubmittalRegister, loaded and then shown without waiting: ShowModeless takes the form
// over, which deletes itself when it closes.
class SubmittalRegisterForm {
public:
    virtual ~SubmittalRegisterForm() = default;
    virtual void Load() = 0;
    virtual void ShowModeless() = 0;
    bool DidSubmittalRegisterFormLoadOK_G = false;
};

struct ProcessingForms {
    std::function<std::unique_ptr<RefProcForm>()> frmRefProc;
    std::function<std::unique_ptr<SubmittalRegisterForm>()> frmSubmittalRegister;
    // Lib.MakeSubmittalProgram: (owner, project name, folder, data file for the separate program).
    std::function<bool(win::HWND, const std::string&, const std::string&, bool)> MakeSubmittalProgram;
};
// Installs the makers; those left empty answer that their part is not built yet.
ProcessingForms RegisterProcessingForms(ProcessingForms forms);

// Loads the register export form and, when it loaded, shows it without waiting.
void OpenSubmittalRegister(std::unique_ptr<SubmittalRegisterForm> form);

// The address of the register program's download page: the setting when it is an http or
// https address, else empty (nothing is opened).
std::string RegisterDownloadAddress();

void mnuProjectPrintSetup_Click(ExplorerState& state, MainWindowView& view);
void mnuProcRefProc_Click(ExplorerState& state, MainWindowView& view);
void mnuProcRelease_Click(ExplorerState& state, MainWindowView& view);
void mnuProcRegister_Click(ExplorerState& state, MainWindowView& view);
void mnuProcTXRRun_Click(ExplorerState& state, MainWindowView& view);
void mnuProcTXRCreateFile_Click(ExplorerState& state, MainWindowView& view);
void mnuProcTXRCreateFileAndRun_Click(ExplorerState& state, MainWindowView& view);

}  // namespace MainWindow
