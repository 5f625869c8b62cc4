/*
 * Serves the tools, setup and help menus: it opens dialogs, web pages, the editor and the
 * desktop's RTF program. Most handlers create a form, show it and let it go. The setup dialogs
 * also report back: working directories and masters through an OK flag, options through a set of
 * reset bits that decides which parts of the explorer state are read again. That rereading has a
 * fixed order, with defaults first, then working directories, then masters, and the view refreshed
 * last. AddToolsCommands connects menu names to the handlers.
 */
#include "explorer/mainwindow/ToolsCommands.h"

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/mainwindow/InitMain.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainStartup.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/ToolsForms.h"
#include "explorer/printing/WordPublishForms.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace MainWindow {

namespace {

namespace Windows = ExternalPrograms_Windows;

constexpr std::int32_t kShowNormal = 1;
// The reset values are single bits that can be combined, so they are tested with a mask: 0x0A asks
// for both masters and working directories.
constexpr std::int16_t kResetMasters = 0x02;
constexpr std::int16_t kResetWorkDirs = 0x08;
// The job-name checks of InitWorkingDirs: against jobs only, or jobs and connected masters.
constexpr std::int16_t kCheckJobs = 1;
constexpr std::int16_t kCheckJobsAndMasters = 2;

constexpr const char* kProductPage = "/quillmark/";
constexpr const char* kHelpCenterPage = "/support/users.htm";
constexpr const char* kCriteriaRequestPage = "/qmdownloads/qmversion/qmrvdmccr.htm";
// An empty rich-text document for the desktop's RTF program to start with.
constexpr const char* kEmptyRtf = "{\\rtf1\\ansi\r\n}\r\n";

void ShowTemplates(std::int16_t tempType) {
    auto form = MainWindowForms::NewTemplates();
    form->TempType = tempType;
    ui::ShowModal(*form);
}

// A help page that cannot be opened is passed over silently: the error is caught and cleared. The
// change request page calls OpenWebPage directly, so there an error travels on to the caller.
void OpenHelpPage(const MainWindowView& view, const std::string& path) {
    try {
        OpenWebPage(view, path);
    } catch (const vb::Error&) {
        vb::Err().Clear();
    }
}

// A dialog of the working directories or the connected masters; the view refreshed after OK.
template <class Form>
void ShowAndRefreshOnOK(Form& form, MainWindowView& view) {
    // The form is loaded before it is shown, and OK is read only once the modal call has returned.
    // Any form type with Form_Load and OK will do.
    form.Form_Load();
    ui::ShowModal(form);
    if (form.OK) view.Refresh();
}

// Reset bit 8: the jobs forgotten and the working directories read again.
void ReadWorkingDirsAgain(std::int16_t resetBits, MainWindowView& view) {
    // Each job lets go of its found files and last search text before the list itself is emptied.
    for (ProjRec& job : Projects::gJobs()) {
        job.FoundFiles = nullptr;
        job.LastFound.clear();
    }
    Projects::gJobs().clear();
    bool forced = false;
    // The check depends on whether the masters are being reset too. Bits 0x08 alone give 2, jobs
    // and masters; 0x0A gives 1, jobs only, because the caller reads the masters again only after
    // this step.
    InitWorkingDirs(forced, (resetBits & kResetMasters) != 0 ? kCheckJobs : kCheckJobsAndMasters, view);
}

}  // namespace

// Turns a site path into a full address and hands it to the shell, which opens it in the program
// registered for it. An empty address means there is nothing to open, and no error is raised.
void OpenWebPage(const MainWindowView& view, const std::string& path) {
    const std::string address = WebPageAddress(path);
    if (address.empty()) return;
    Windows::ShellExecute_ZZ(view.WindowHandle(), "open", address, nullptr, nullptr, kShowNormal);
}

// The starting folder for the find dialog. A job at C:\Jobs\A gives C:\Jobs\A\pulldata, another
// project gives its own path, and with no project open the default working directory is used.
std::string FindFilesFolder() {
    const ProjRec& proj = Projects::CurProj();
    std::string folder;
    if (!proj.Name.empty()) folder = proj.path + (proj.PType == Projects::kJob ? "\\pulldata" : "");
    return folder.empty() ? Lib::GetDefWDir() : folder;
}

void mnuToolsRTF_Click(const MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuToolsRTF_Click");
    // The desktop opens documents, not programs: its RTF program starts with a new empty one.
    const std::string document = Lib::fGetAppPath(".rtf").empty() ? "" : Lib::NewTempFile(".rtf", kEmptyRtf);
    // An empty name means that no program is registered for .rtf or that no temporary file was
    // made. The built-in RTF editor then takes over.
    if (!document.empty()) {
        Windows::ShellExecute_ZZ(view.WindowHandle(), "open", document, nullptr, nullptr, kShowNormal);
        return;
    }
    auto form = WordPublishing::NewRtfEditor();
    ui::ShowModal(*form);
}

void mnuToolsCalendar_Click() {
    TraceScope trace(3, "frmMain:Sub mnuToolsCalendar_Click");
    // Creating the form is inside the try as well, so a calendar that cannot be created gives a
    // message instead of an error that leaves the command.
    try {
        auto form = MainWindowForms::NewCalendar();
        // Set before showing, so the calendar opens on the current date.
        form->Value = vb::DateText();
        ui::ShowModal(*form);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to display the Microsoft calendar");
        vb::Err().Clear();
    }
}

void mnuSetupWorking_Click(MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuSetupWorking_Click");
    auto form = MainWindowForms::NewWorkDirs();
    ShowAndRefreshOnOK(*form, view);
}

void mnuSetupMasters_Click(MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuSetupMasters_Click");
    auto form = MainWindowForms::NewConnMasters();
    ShowAndRefreshOnOK(*form, view);
}

// The reset bits are cleared before the dialog and read after it, so a nonzero value comes from
// this visit to the dialog.
void mnuSetupOptions_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuSetupOptions_Click");
    auto form = MainWindowForms::NewOptions();
    form->optResetting = 0;
    ui::ShowModal(*form);
    // The drag setting is read again whatever the reset bits say, so it must stay ahead of the
    // early return.
    ReadAllowDrag(Settings(), view);
    const std::int16_t resetBits = form->optResetting;
    // With no reset asked for, updating the menus and redrawing is enough, and the costlier
    // rereading is skipped.
    if (resetBits == 0) {
        SetMenus(state);
        view.ViewsChanged();
        return;
    }
    InitMainDefaults(Settings(), view, resetBits);
    // Must come before InitMasters: the job check in ReadWorkingDirsAgain is chosen on the basis
    // that the masters have not been read again yet.
    if ((resetBits & kResetWorkDirs) != 0) ReadWorkingDirsAgain(resetBits, view);
    if ((resetBits & kResetMasters) != 0) InitMasters(view);
    view.Refresh();
}

// Handlers that need less than the full state and view are wrapped in small lambdas to fit the
// table's signature; mnuSetupOptions_Click already fits and is passed directly.
void AddToolsCommands(CommandTable& table) {
    table.Add({"mnuToolsSecTemplates"}, [](ExplorerState&, MainWindowView&) { ShowTemplates(1); });
    table.Add({"mnuToolsOthTemplates"}, [](ExplorerState&, MainWindowView&) { ShowTemplates(2); });
    table.Add({"mnuToolsSWCreateNew"}, [](ExplorerState&, MainWindowView& view) {
        // This form is modeless: the call takes over the new form, and the main window stays
        // usable while it is open.
        Support::SWChangeForm::ShowModeless(MainWindowForms::NewSWChange(), view.WindowHandle());
    });
    table.Add({"mnuToolsDelExisChgReq"},
              [](ExplorerState&, MainWindowView& view) { MainWindowForms::ExistChgReq(view.WindowHandle(), true); });
    table.Add({"mnuToolsPrintExisting"},
              [](ExplorerState&, MainWindowView& view) { MainWindowForms::ExistChgReq(view.WindowHandle(), false); });
    table.Add({"mnuToolsRVDMChange"},
              [](ExplorerState&, MainWindowView& view) { OpenWebPage(view, kCriteriaRequestPage); });
    table.Add({"mnuHelpSpecWeb"}, [](ExplorerState&, MainWindowView& view) { OpenHelpPage(view, kProductPage); });
    table.Add({"mnuHelpHelpCenter"}, [](ExplorerState&, MainWindowView& view) { OpenHelpPage(view, kHelpCenterPage); });
    table.Add({"mnuToolsSGML"}, [](ExplorerState&, MainWindowView&) { Lib::RunEditor("", 0, 0, 0, 0, 0); });
    table.Add({"mnuToolsRTF"}, [](ExplorerState&, MainWindowView& view) { mnuToolsRTF_Click(view); });
    table.Add({"mnuToolsCalendar"}, [](ExplorerState&, MainWindowView&) { mnuToolsCalendar_Click(); });
    // The folder is worked out at each click, so it follows the project that is current at that
    // moment.
    table.Add({"mnuToolsFind"}, [](ExplorerState&, MainWindowView&) { Lib::ShowFindDialog(FindFilesFolder()); });
    table.Add({"mnuSetupWorking"}, [](ExplorerState&, MainWindowView& view) { mnuSetupWorking_Click(view); });
    table.Add({"mnuSetupMasters"}, [](ExplorerState&, MainWindowView& view) { mnuSetupMasters_Click(view); });
    table.Add({"mnuSetupOptions"}, mnuSetupOptions_Click);
    table.Add({"mnuHelpContents"}, [](ExplorerState&, MainWindowView& view) { mnuHelpContents_Click(view); });
    table.Add({"mnuHelpAbout"}, [](ExplorerState&, MainWindowView&) {
        auto form = ProjectForms::NewAbout();
        ui::ShowModal(*form);
    });
}

}  // namespace MainWindow
