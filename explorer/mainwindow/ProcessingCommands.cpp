/*
 * Holds the handlers behind a group of menu commands and the table entries that connect them to
 * their menu ids. Most handlers first check the current project, then open a dialog, start a
 * program or call a maker. The makers sit in one shared ProcessingForms object, which
 * RegisterProcessingForms replaces as a whole; until a maker is set, its command ends with a
 * message. Reference processing passes its sections through the same shared list that the print
 * command uses, so each command has to rebuild that list before its dialog reads it.
 */
#include "explorer/mainwindow/ProcessingCommands.h"

#include <utility>
#include <vector>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/SortCollection.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/common/Tools_TextPrompt.h"
#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/ReleaseDialog.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/PullTable.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/processes.h"

namespace MainWindow {

namespace {

constexpr const char* kRegisterApp = "Trovex Register";
constexpr const char* kNeedJob = "You must select a Job before you can create a submittal register program.";
constexpr std::int32_t kShowNormal = 1;
// Serves both as the size of the buffer and as the length told to the registry read, so the two
// cannot drift apart.
constexpr std::int32_t kInstallChars = 200;
constexpr std::int32_t kBrowseHelp = 7000;

ProcessingForms& Forms() {
    // Built on first use, so makers can be registered at any point of start-up. A maker that was
    // never set is an empty std::function and tests as false.
    static ProcessingForms forms;
    return forms;
}

void NotBuilt(const std::string& what) {
    ui::ShowMessage(what + " is not built yet.", "Quillmark", win::MB_OK | win::MB_ICONINFORMATION);
}

bool JobCurrent() {
    const ProjRec& proj = Projects::CurProj();
    // An empty path is treated as no current project.
    return !proj.path.empty() && proj.PType == Projects::kJob;
}

std::string SecondsSinceMidnight() {
    win::SYSTEMTIME now{};
    win::GetLocalTime(&now);
    // Runs from 0 to 86399 in local time; 01:02:03 gives 3600 + 120 + 3 = 3723. It starts again at
    // midnight and carries no date.
    return std::to_string(now.wHour * 3600 + now.wMinute * 60 + now.wSecond);
}

// The data file's folder browser opened on a floppy drive (it keeps its own drive when C:
// cannot be selected).
void WarnOfFloppies(const std::string& drive) {
    // Only the drive part is compared, in lower case, so "A:\Data" becomes "a:". This is advice
    // only and does not stop the browser from opening.
    const std::string letter = win::LowerCase(drive.substr(0, 2));
    if (letter == "a:" || letter == "b:")
        ui::ShowMessage("We advise against placing this file in a driver other than a Hard Disk",
                        "Placing files in floppies", win::MB_OK);
}

}  // namespace

// Returns the makers that were installed before, so a caller can put them back later by
// registering them again.
ProcessingForms RegisterProcessingForms(ProcessingForms forms) { return std::exchange(Forms(), std::move(forms)); }

std::string RegisterDownloadAddress() {
    // The built-in address is only the default for a missing setting, and it passes through the
    // same check as a configured one.
    return Lib::WebAddressOrEmpty(
        Tools::QMGetSetting(Tools::kAppName, "Settings", "RegisterDownloadPage",
                            std::string("https://") + Startup::kDefaultSchemaHost + "/qmdownloads/register/"));
}

void mnuProjectPrintSetup_Click(ExplorerState&, MainWindowView& view) {
    DebugTrace::TraceScope trace(3, "frmMain:Sub mnuProjectPrintSetup_Click");
    // This is the same shared printer record that LoadLastConfig in ProcessAndPrint.cpp overwrites
    // from a saved configuration.
    Print::SetUpPrinter(static_cast<std::uint32_t>(view.WindowHandle()), nullptr, Print::ThePrinterInfo());
}

void mnuProcRefProc_Click(ExplorerState& state, MainWindowView&) {
    DebugTrace::TraceScope trace(3, "frmMain:Sub mnuProcRefProc_Click");
    const ProjRec& proj = Projects::CurProj();
    if (proj.Name.empty()) return;
    SortCollection chosen;
    std::string folder;
    // True only if the call succeeds and yields at least one section. The form later receives this
    // flag to tell a chosen set from the whole project.
    const bool some = GetSelections(state, nullptr, &chosen, nullptr, folder, false) && chosen.Count() > 0;
    if (!some) {
        // Cleared first, since a call that failed may have left entries behind that would mix with
        // the full set.
        chosen.Clear();
        FileIO::GetPullTableAndOutlineCollections(proj, chosen, nullptr, false);
    }
    std::string& list = Printing::Lists().sSecList;
    list.clear();
    // Each name ends in a NUL and two more close the list, the same layout RunCommand in
    // ProcessAndPrint.cpp builds. Nothing resets it after the form closes, so it stays until the
    // next command clears it.
    for (const SortObjectRef& record : chosen) list += record->SValue() + '\0';
    list += std::string(2, '\0');
    if (!Forms().frmRefProc) {
        NotBuilt("Reference processing");
        return;
    }
    std::unique_ptr<RefProcForm> form = Forms().frmRefProc();
    // Both fields are set before Load, so they are in place when the form starts up.
    form->someSect = some;
    form->RefOpt = 0;
    form->Load();
    ui::ShowModal(*form);
}

void mnuProcRelease_Click(ExplorerState& state, MainWindowView& view) {
    DebugTrace::TraceScope trace(3, "frmMain:Sub mnuProcRelease_Click");
    const ProjRec& proj = Projects::CurProj();
    const std::string extras = Lib::GetMasterExtras(proj.path);
    // The emptiness test has to come first, because back() on an empty string is undefined. Only
    // the last character counts: extras ending in "y" mark the master as read-only here.
    const bool readOnlyMaster = !extras.empty() && extras.back() == 'y';
    // The read-only test applies to masters alone; a job passes whatever its extras say.
    if (proj.Name.empty() || (proj.PType != Projects::kJob && readOnlyMaster)) {
        ui::ShowMessage("You must select a Job or local Master before performing Release Processing",
                        "Select Local Master", win::MB_OK | win::MB_ICONEXCLAMATION);
        return;
    }
    std::unique_ptr<MainWindowForms::ReleaseForm> form = MainWindowForms::NewRelease();
    form->Form_Load();
    ui::ShowModal(*form);
    // The main window is refreshed only after the form ended with OK, so a cancelled release
    // leaves the view untouched.
    if (form->OK) mnuViewRefresh_Click(state, view);
}

void mnuProcRegister_Click(ExplorerState&, MainWindowView&) {
    DebugTrace::TraceScope trace(3, "frmMain:Sub mnuProcRegister_Click");
    if (!JobCurrent()) {
        ui::ShowMessage(kNeedJob, "Quillmark", win::MB_OK);
        return;
    }
    if (!Forms().frmSubmittalRegister) {
        NotBuilt("The submittal register export");
        return;
    }
    DebugTrace::TraceMsg(3, "Load and then show the Export Submittal Register form", DebugTrace::DATA);
    OpenSubmittalRegister(Forms().frmSubmittalRegister());
}

void OpenSubmittalRegister(std::unique_ptr<SubmittalRegisterForm> form) {
    // The form lives on while it is shown without waiting; it ends itself when closed.
    form->Load();
    // Ownership is given up only when the form reports a good load. Otherwise the unique_ptr
    // deletes it on return, and nothing is shown. The form must not be null, since Load is called
    // on it unchecked.
    if (form->DidSubmittalRegisterFormLoadOK_G) form.release()->ShowModeless();
}

void mnuProcTXRRun_Click(ExplorerState&, MainWindowView& view) {
    DebugTrace::TraceScope trace(3, "frmMain:Sub mnuProcTXRRun_Click");
    // Sized in advance, since the read is given this string to fill along with its length.
    std::string buffer(kInstallChars, '\0');
    ExternalPrograms_Quillmark::ReadRegistryString_ZZ(kRegisterApp, "", "InstallLocation", buffer, kInstallChars);
    const std::string program = textutil::TrimBlanks(Tools::CleanupString(buffer));
    // Stamped before the program is started, and also when it turns out not to be installed.
    ExternalPrograms_Quillmark::WriteRegistryString_ZZ(kRegisterApp, "", "DateTimeStamp", SecondsSinceMidnight());
    // Every test must pass to end here: a path was found, the file exists and the start returned a
    // nonzero value. Any failure leads to the download question.
    if (!program.empty() && Lib::ExistsFile(program) && win::StartProgram(program, {}) != 0) return;
    const int answer = ui::ShowMessage(
        "The Quillmark Trovex Register program is not installed on this computer, but it is available for "
        "downloading from the Quillmark web site on the internet.\r\n\r\nWould you like to go to the Quillmark "
        "web site now?",
        "Submittal Register Program Not Installed", win::MB_YESNO | win::MB_ICONQUESTION);
    const std::string address = RegisterDownloadAddress();
    // An address that came back empty opens nothing, even after Yes.
    if (answer == win::IDYES && !address.empty())
        ExternalPrograms_Windows::ShellExecute_ZZ(static_cast<std::int32_t>(view.WindowHandle()), "open", address,
                                                  nullptr, nullptr, kShowNormal);
}

void mnuProcTXRCreateFile_Click(ExplorerState&, MainWindowView& view) {
    DebugTrace::TraceScope trace(3, "frmMain:Sub mnuProcTXRCreateFile_Click");
    if (!JobCurrent()) {
        ui::ShowMessage(kNeedJob, "Quillmark", win::MB_OK);
        return;
    }
    Lib::DirBrowseRequest request;
    request.caption = "Select Folder for writing Trovex Register data file.";
    request.drive = "c:";
    request.filePattern = "*.*";
    request.helpID = kBrowseHelp;
    request.beforeShow = WarnOfFloppies;
    const std::optional<std::string> folder = Lib::BrowseForDir(request);
    // No folder means the browser was left without a choice, so the command ends without a
    // message.
    if (!folder) return;
    if (!Forms().MakeSubmittalProgram) {
        NotBuilt("The submittal register data file");
        return;
    }
    Forms().MakeSubmittalProgram(view.WindowHandle(), Projects::CurProj().Name, *folder, true);
}

void mnuProcTXRCreateFileAndRun_Click(ExplorerState& state, MainWindowView& view) {
    // Neither step returns a result, so the second one runs even when the first ended early, for
    // example because no folder was chosen.
    mnuProcTXRCreateFile_Click(state, view);
    mnuProcTXRRun_Click(state, view);
}

void AddProcessingCommands(CommandTable& table) {
    table.Add({"mnuProjectPrintSetup"}, mnuProjectPrintSetup_Click);
    table.Add({"mnuProcRefProc"}, mnuProcRefProc_Click);
    // Release processing is the one command here reached from two menu ids.
    table.Add({"mnuProcRelease", "mnuProjectsRightRelease"}, mnuProcRelease_Click);
    table.Add({"mnuProcRegister"}, mnuProcRegister_Click);
    table.Add({"mnuProcTXRRun"}, mnuProcTXRRun_Click);
    table.Add({"mnuProcTXRCreateFile"}, mnuProcTXRCreateFile_Click);
    table.Add({"mnuProcTXRCreateFileAndRun"}, mnuProcTXRCreateFileAndRun_Click);
}

}  // namespace MainWindow
