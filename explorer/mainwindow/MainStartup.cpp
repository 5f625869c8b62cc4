/*
 * Runs the main window's start and end. Form_Load calls the steps in a fixed order: settings,
 * working directories, masters, options with the project tree, support files, then the update
 * check. A step that finds the program cannot go on throws ProgramEnds, which Form_Load turns into
 * false; a vb::Error is reported through Lib::MyErr instead. Form_Unload writes back the settings
 * that InitOptions reads at the next start and then empties the global lists. The steps share the
 * lists Projects::gWorkDirs and Projects::gCnMasters and the ExplorerState.
 */
#include "explorer/mainwindow/MainStartup.h"

#include <algorithm>
#include <cmath>

#include "explorer/backup/RestoreProject.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_Associations.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/mainwindow/InitMain.h"
#include "explorer/mainwindow/MainDownloads.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/ViewCommands.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/support/UpdateCheck.h"
#include "explorer/support/UserCount.h"
#include "explorer/support/UserCountDialog.h"
#include "platform/cp1252.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;
namespace WD = WorkDirSettings;
namespace W = ExternalPrograms_Windows;

constexpr std::int32_t kCopy = 2;

// Anything but an empty value, "0" or "false" in whatever letter case counts as set, so "True",
// "1" and "-1" all give true and a missing setting gives false.
bool ReadFlag(const Tools::SettingDescriptor& setting) {
    const std::string value = win::FoldCase(Tools::ReadSetting(setting));
    return value == "TRUE" || (value != "FALSE" && !value.empty() && value != "0");
}

// Step 2: the "Active" entries up to the first empty one or the first refused one; false
// when one was refused.
bool ReadActiveDirs() {
    // The size of the list doubles as the number of the next entry to read, so the list must be
    // empty on entry; InitWorkingDirs clears it first. With entries 0 and 1 filled and 2 empty,
    // the loop takes two directories and returns true.
    auto& dirs = Projects::gWorkDirs();
    for (;;) {
        const std::string path = Tools::ReadEntry(WD::kActive, static_cast<int>(dirs.size()));
        if (path.empty()) return true;
        bool exists = false;
        // ExistsWritableFolder fills exists before the second half reads it. CheckQMWorkDirs gets
        // its turn only for a folder that is not there; one that exists but cannot be written to
        // goes straight to the message.
        if (Lib::ExistsWritableFolder(path, exists) || (!exists && Lib::CheckQMWorkDirs(path, false, false))) {
            dirs.push_back(win::LowerCase(path));
            continue;
        }
        ui::ShowMessage("Quillmark cannot use specified working directory " + path + ", because this directory " +
                            (exists ? " cannot be written to." : "does not exist."),
                        "Invalid Working Directory", win::MB_OK | win::MB_ICONSTOP);
        // Entries after the refused one are not read, but the directories already taken stay in
        // the list.
        return false;
    }
}

// Step 3.1: the working directories of an older version's main settings file; true when
// any was taken.
bool ImportOldDirs(std::int16_t iImportMode) {
    auto& dirs = Projects::gWorkDirs();
    bool taken = false;
    for (const std::string& value : WD::ReadAllQmWork()) {
        // The comparison ignores letter case, so C:\Work and c:\work count as one directory and
        // the second is skipped.
        if (std::any_of(dirs.begin(), dirs.end(), [&](const std::string& d) { return win::EqualNoCase(d, value); }))
            continue;
        bool exists = false;
        if (!Lib::ExistsWritableFolder(value, exists)) continue;
        // Mode 0 takes a directory without looking at whether its jobs are in use. The other modes
        // skip one in use, and mode 2 also passes true as the last argument of the check.
        if (iImportMode != 0 && Lib::InUseWDJobs(value + "\\Jobs", true, false, iImportMode == 2)) continue;
        const std::string lower = win::LowerCase(value);
        // The entry is written under the current size, before push_back, so entry numbers and list
        // positions agree and ReadActiveDirs finds them without a gap at the next start. The test
        // for an empty list below also relies on this order: it makes the first directory taken
        // the default one.
        WD::WriteEntry(WD::kActive, static_cast<std::int32_t>(dirs.size()), lower);
        if (dirs.empty()) WD::SetDefaultDirectory(lower);
        dirs.push_back(lower);
        taken = true;
    }
    return taken;
}

void ShowWorkDirsDialog() {
    std::unique_ptr<MainWindowForms::WorkDirsForm> form = MainWindowForms::NewWorkDirs();
    form->Form_Load();
    ui::ShowModal(*form);
}

// Carries out the choice made in the no-master prompt. It returns nothing, so InitMasters counts
// the masters again afterwards; an unknown number does nothing and leaves that count at zero.
void RunNoMasterChoice(std::int16_t iWhich) {
    switch (iWhich) {
        case 1:
            CheckforNewRVDMandWaitForDownload(Explorer(), true);
            break;
        case 2: {
            std::unique_ptr<MainWindowForms::BackupForm> backup = MainWindowForms::NewBackup();
            backup->tabBackups = 1;
            ui::ShowModal(*backup);
            break;
        }
        case 3: {
            std::unique_ptr<MainWindowForms::ConnMastersForm> connect = MainWindowForms::NewConnMasters();
            connect->Form_Load();
            ui::ShowModal(*connect);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Returns the number of working directories, negated when they were imported: three imported ones
// give -3. InitSupportFiles uses the sign to decide on file associations and templates.
// bForcedSetup becomes true once the user had to be asked for a directory.
std::int16_t InitWorkingDirs(bool& bForcedSetup, std::int16_t iImportMode, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Function InitWorkingDirs");
    bForcedSetup = false;
    auto& dirs = Projects::gWorkDirs();
    bool imported = false;
    try {
        dirs.clear();
        const bool noneRefused = ReadActiveDirs();
        // Import runs only when no entry was refused. An empty list after a refusal means entry 0
        // was the refused one, and the import, which writes from entry 0, would overwrite it.
        if (dirs.empty() && noneRefused && ImportOldDirs(iImportMode)) {
            imported = true;
            ui::ShowMessage(
                "One or more Working Directories have been read from the previous "
                "version of Quillmark.  Select 'Setup | Working Directories' to "
                "review or change them.",
                Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
        }
        // The dialog may be closed without a choice, so the question comes back until the list has
        // a directory or the user cancels, which ends the program.
        while (dirs.empty()) {
            bForcedSetup = true;
            if (ui::ShowMessage("You have not set up any Working Directories, which you must do "
                                "before using Quillmark. Please select a working directory now.",
                                Startup::AppTitle(), win::MB_OKCANCEL | win::MB_ICONEXCLAMATION) == win::IDCANCEL)
                throw ProgramEnds{};
            ShowWorkDirsDialog();
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to initialize working directories");
    }
    (void)view;
    // A restore killed before it finished left its staging folder beside the project.
    Backup::RemoveStaleStaging();
    const auto count = static_cast<std::int16_t>(dirs.size());
    return imported ? static_cast<std::int16_t>(-count) : count;
}

// Tries the sources in turn, each only while no master is connected: ReadMasters, the INI file,
// then the user's choice. A missing default master only brings a message, but having no master at
// all ends the program.
void InitMasters(MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub InitMasters");
    (void)view;
    try {
        LoadData::ReadMasters();
        if (Projects::gCnMasters()->Count() == 0) LoadData::ReadMastersFromINI(-1);
        if (Projects::gCnMasters()->Count() == 0) {
            ui::CurrentHandler().Beep();
            std::unique_ptr<MainWindowForms::NoMasterForm> prompt = MainWindowForms::NewNoMaster();
            ui::ShowModal(*prompt);
            if (prompt->bOk) RunNoMasterChoice(prompt->iWhich);
            // Counted again because the prompt may have been cancelled, or the chosen dialog
            // closed without connecting a master.
            if (Projects::gCnMasters()->Count() == 0) {
                ui::ShowMessage("Quillmark cannot continue without a connected Master.", "Quillmark Master Required",
                                win::MB_OK | win::MB_ICONSTOP);
                throw ProgramEnds{};
            }
        }
        Projects::sDefMaster() = FileIO::GetDefMaster();
        if (Projects::sDefMaster().empty() && Projects::gCnMasters()->Count() > 0)
            ui::ShowMessage("A Default Master has not been chosen.  Select 'Setup | Connect Masters'.",
                            Startup::AppTitle(), win::MB_OK | win::MB_ICONEXCLAMATION);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to initialize Quillmark masters");
    }
}

void InitOptions(MainWindowSettings& settings, ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub InitOptions");
    try {
        LoadData::BuildReviewStatusList();
        Lib::WordState& word = Lib::TheWordState();
        word.bWordExists = Lib::WordExists(word.sWordPath, word.iWordVersion);
        // Only the exact text "ReallyFalse" turns the flag off; a missing value or a plain "False"
        // leaves it on. Form_Unload writes the same word, so the two must change together.
        settings.bConnectedMastersOnly = Tools::ReadSetting(Persisted::kConnectedMastersOnly) != "ReallyFalse";
        // When the last project is to be reopened, the refresh must not click a node of its own
        // first; the click follows below, once the saved project is selected.
        state.bSkipNodeClick = settings.bReOpenLast;
        mnuViewExplorer_Click(state, view);
        state.bSkipNodeClick = false;
        if (TreeNode* masters = state.tree.Find("Masters")) masters->expanded = ReadFlag(Persisted::kMastersNode);
        if (TreeNode* jobs = state.tree.Find("Jobs")) jobs->expanded = ReadFlag(Persisted::kJobsNode);
        if (settings.bReOpenLast) {
            const std::string last = Print::MyTrim(Tools::ReadSetting(Persisted::kLastUsedProject));
            // The saved path serves as the key of the project's node. If it is empty or its node
            // is gone, the Jobs node is selected instead.
            if (last.empty() || !SelectNode(state, last)) SelectNode(state, "Jobs");
            if (state.tree.selected) {
                // Opens every ancestor of the selected node, even one the saved flags left closed,
                // so the selection is not hidden in a collapsed branch.
                for (TreeNode* up = state.tree.selected->parent; up; up = up->parent) up->expanded = true;
                tvProjects_NodeClick(state, view, *state.tree.selected);
            }
        }
        view.ViewsChanged();
    } catch (const vb::Error& error) {
        // An error may strike while the flag is set; left on, it would keep later refreshes from
        // clicking the selected node.
        state.bSkipNodeClick = false;
        vb::Err().SetFrom(error);
        Lib::MyErr(" while setting Quillmark main options");
    }
}

// Copies the program's *.tpl files to Template\wSection below the default working directory. That
// directory must already exist; only the folders below it are created. Failures of the checks, the
// copy or a vb::Error inside the try block end in the same message and false.
bool CopySecTemplates() {
    TraceScope trace(3, "frmMain:Function CopySecTemplates");
    const std::string defDir = Lib::GetDefWDir();
    try {
        const std::string source = Startup::Globals().sProgramFolder + "\\Templates";
        std::string target = win::WithTrailingBackslash(defDir);
        if (Lib::ExistsFolder(source) && Lib::ExistsFolder(target)) {
            target += "Template\\wSection";
            FileIO::MkAllDirs(target);
            bool exists = false;
            if (Lib::ExistsWritableFolder(target, exists) &&
                Tools::XFerFiles(source + "\\*.tpl", target, kCopy, 0, "") == 0)
                return true;
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
    }
    ui::ShowMessage("Unable to copy Section templates into default working directory " + defDir + ".",
                    "Section Templates", win::MB_OK | win::MB_ICONEXCLAMATION);
    return false;
}

void InitSupportFiles(std::int16_t iWorkDirResult, bool bNewVersion, ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub InitSupportFiles");
    // The search stands first in the condition so that it runs at every start; with the operands
    // swapped it would be skipped unless the version is new. The refresh needs the tree, so this
    // step comes after InitOptions.
    if (LoadData::LookForOldWordQuillFiles() > 0 && bNewVersion) mnuViewRefresh_Click(state, view);
    if (iWorkDirResult < 0 || bNewVersion) {
        Tools::QMCreateFileAssoc(true, true, true, true, true);
        CopySecTemplates();
    }
    QMCountNewUser();
}

void QMCountNewUser() {
    TraceScope trace(3, "frmMain:Sub QMCountNewUser");
    if (!Tools::ReadSetting(Support::kCounter).empty()) return;
    // The tries as VB rounds a number to an integer: halves to the even neighbour.
    const double tries = std::nearbyint(Lib::Val(Tools::ReadSetting(Support::kCounterTries)));
    // A stored 10 still shows the form and writes 11; a stored 11 stops here. The new number is
    // saved before the form opens, so a try counts however the form ends.
    if (tries > 10) return;
    // Str of a number: a blank in place of the sign of one that is not negative.
    const long long next = static_cast<long long>(tries) + 1;
    Tools::WriteSetting(Support::kCounterTries, (next < 0 ? "" : " ") + std::to_string(next));
    auto form = Support::NewUserCount();
    ui::ShowModal(*form);
}

void CheckQMUpdates(ExplorerState& state) {
    TraceScope trace(3, "frmMain:Sub CheckQMUpdates");
    const std::string file = Tools::ReadSetting(Support::UpdateSettings::kDownloadFile);
    const std::string errorFile = Tools::ReadSetting(Support::UpdateSettings::kDownloadFileErr);
    // Both paths move into the state before the settings are cleared, so a pending download is
    // handed over once and not again at the next start.
    state.sDownloadFilePath = file;
    state.sDownloadErrorPath = errorFile;
    Tools::WriteSetting(Support::UpdateSettings::kDownloadFile, "");
    Tools::WriteSetting(Support::UpdateSettings::kDownloadFileErr, "");
    // The version check runs only when the pair is incomplete and the switch is on; a complete
    // pending download takes its place.
    if ((file.empty() || errorFile.empty()) && Tools::ReadSwitch(Support::UpdateSettings::kCheckSoftware))
        Downloads().CheckSoftwareVersion(MainWindowCalls::MainWindow(), false, false, false);
}

// Returns false only when a step threw ProgramEnds. After a vb::Error that reaches this level the
// remaining steps are skipped, but the result is still true.
bool Form_Load(MainWindowSettings& settings, ExplorerState& state, MainWindowView& view) {
    TraceScope trace(2, "frmMain:Sub Form_Load()");
    try {
        InitMain(settings, view);
        bool forced = false;
        const std::int16_t workDirs = InitWorkingDirs(forced, 2, view);
        InitMasters(view);
        InitOptions(settings, state, view);
        InitSupportFiles(workDirs, Startup::Globals().bNewVersion, state, view);
        CheckQMUpdates(state);
    } catch (const ProgramEnds&) {
        return false;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while initializing Quillmark");
    }
    return true;
}

void Form_Unload(const MainWindowSettings& settings, ExplorerState& state, const CloseState& window) {
    TraceScope trace(2, "frmMain:Sub Form_Unload()");
    try {
        // In state 1 none of the saved placement changes. Position and size are stored in state 0
        // alone, so other states keep the values saved last.
        if (window.windowState != 1) {
            Tools::WriteSetting(Persisted::kMainState, static_cast<int>(window.windowState));
            Tools::WriteSetting(Persisted::kSplitter, window.splitter);
            if (window.windowState == 0) {
                Tools::WriteSetting(Persisted::kMainLeft, window.left);
                Tools::WriteSetting(Persisted::kMainTop, window.top);
                Tools::WriteSetting(Persisted::kMainWidth, window.width);
                Tools::WriteSetting(Persisted::kMainHeight, window.height);
            }
        }
        // The table pairs each setting with a pointer to a member of the colours, so a colour
        // added to the table is saved without a change here.
        for (const auto& [setting, member] : Persisted::kIconColorSettings)
            Tools::WriteSetting(setting, static_cast<int>(settings.colors.*member));
        // Counts the roots and their direct children. With fewer than two nodes, or in the
        // single-project view, the saved expansion is kept; otherwise a tree that was not filled
        // would store both nodes as closed.
        std::size_t nodes = 0;
        for (const auto& root : state.tree.Roots()) nodes += 1 + root->children.size();
        if (state.iProjectView == 0 && nodes > 1) {
            const TreeNode* masters = state.tree.Find("Masters");
            const TreeNode* jobs = state.tree.Find("Jobs");
            Tools::WriteSetting(Persisted::kMastersNode, masters != nullptr && masters->expanded);
            Tools::WriteSetting(Persisted::kJobsNode, jobs != nullptr && jobs->expanded);
        }
        if (!state.list.tag.empty() && !state.list.columns.empty())
            Lib::StoreLayout(state.list.tag, Lib::JoinColumnLayout(state.list.columns));
        Tools::WriteSetting(Persisted::kViewMode, static_cast<int>(window.viewMode));
        Tools::WriteSetting(Persisted::kProjectView, static_cast<int>(state.iProjectView));
        // A user's "ReallyFalse" stays while the flag is off.
        Tools::WriteSetting(Persisted::kConnectedMastersOnly, settings.bConnectedMastersOnly ? "True" : "ReallyFalse");
        Tools::WriteSetting(Persisted::kLastUsedProject,
                            Projects::CurProj().Name.empty() ? std::string() : Projects::CurProj().path);
        const char* xml = settings.bUseXMLFormat ? "1" : "0";
        // The one flag goes to both keys, which keeps them equal in the INI file.
        for (const Tools::SettingDescriptor& key :
             {WorkDirSettings::kUseXmlFormat, WorkDirSettings::kConvertHex14ForXml})
            W::WritePrivateProfileString_ZZ(key.section, key.key, xml, MainIni());
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while closing Quillmark");
    }
    // Stands after the catch, so the lists are emptied even when saving failed. The masters get a
    // new empty object instead of a null pointer, so a later Count() still works.
    LoadData::ReviewStatusList().clear();
    Projects::gWorkDirs().clear();
    Projects::gCnMasters() = std::make_shared<CnMasters>();
}

}  // namespace MainWindow
