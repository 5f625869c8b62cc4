/*
 * Runs the dialog in which the user adds, removes, checks and unchecks working directories and
 * picks the default one. Form_Load fills lstDirs and lblDefDir first; the click handlers then
 * change these in memory and call ModelChanged, so that the view draws them again. Until OK the
 * masters of a path are only asked about, and removed paths wait in removedDirs_. btnOK_Click then
 * disconnects those masters, sorts the entries into active and inactive ones, writes the settings
 * and reads the masters anew.
 */
#include <algorithm>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/ProjRec.h"
#include "platform/cp1252.h"
#include "platform/ui.h"

namespace MainWindowForms {

namespace {

using DebugTrace::TraceScope;
namespace WD = WorkDirSettings;

// Line breaks of the question, as the dialog writes them.
constexpr const char* kBreak = "\n\r";
// The longest file name below a working directory, as the path check counts it.
constexpr std::int16_t kLongestTail = 39;

// True when inner lies in outer by whole path components.
bool LiesIn(const std::string& inner, const std::string& outer) {
    if (outer.empty()) return false;
    // The closing backslash keeps a shared beginning from counting: "c:\qms" becomes "c:\qms\",
    // which "c:\qmsgml" does not start with. Equal paths do not count either. The comparison is
    // case sensitive, so both paths must come in the same case.
    const std::string prefix = outer.back() == '\\' ? outer : outer + "\\";
    return inner.compare(0, prefix.size(), prefix) == 0;
}

// The working directory part of a master's work folder.
std::string MasterWorkDir(const ConnectedMaster& master) {
    // In upper case the search and the comparison in ChkDisMaster ignore case:
    // "c:\qmsgml\masters\abc" gives "C:\QMSGML". A path without that part comes back whole.
    const std::string upper = Upper(master.WorkPath());
    const std::size_t at = upper.find("\\MASTERS");
    return at == std::string::npos ? upper : upper.substr(0, at);
}

void Tell(const std::string& text) { ui::ShowMessage(text, Startup::AppTitle(), win::MB_OK); }

}  // namespace

// Both buttons work on an entry, so an empty list turns both off.
void WorkDirsForm::SetButtons() { btnRemoveEnabled = btnDefaultEnabled = !lstDirs.empty(); }

// Takes the first checked entry in list order. With none checked lblDefDir keeps its value, so the
// callers make sure that it is empty before.
void WorkDirsForm::SetDefault() {
    for (const CheckedEntry& entry : lstDirs) {
        if (entry.checked) {
            lblDefDir = entry.text;
            return;
        }
    }
}

// Sets a mark from code and runs the handler of a changed mark, so the default and the masters are
// treated as after a click. The index must lie within lstDirs.
void WorkDirsForm::SetCheck(int index, bool checked) {
    lstDirs[static_cast<std::size_t>(index)].checked = checked;
    lstDirs_ItemCheck(index);
}

void WorkDirsForm::Form_Load() {
    TraceScope trace(3, "frmWorkDirs:Sub Form_Load()");
    // The directories in use come before the stored active ones, which are read only when none are
    // in use. The inactive ones come from the settings in both cases.
    if (!Projects::gWorkDirs().empty()) {
        for (const std::string& dir : Projects::gWorkDirs()) lstDirs.push_back({dir, true});
    } else {
        for (const std::string& dir : WD::ReadList(WD::kActive)) lstDirs.push_back({dir, true});
    }
    for (const std::string& dir : WD::ReadList(WD::kInactive)) lstDirs.push_back({dir, false});
    lblDefDir = Lib::GetDefWDir();
    SetButtons();
    // Filling the list is no edit, so the flag starts out clear.
    bListChanged_ = false;
    ModelChanged();
}

void WorkDirsForm::Form_Activate() {
    // An empty list opens the folder browser by itself, but only on the first activation; a user
    // who cancels it is not asked again on a later one.
    if (!b2ndActivation) {
        b2ndActivation = true;
        if (lstDirs.empty()) btnAdd_Click();
    }
    btnRemoveEnabled = !lstDirs.empty();
    ModelChanged();
}

// Takes a new folder through all its checks before the list is touched, so a return on the way
// leaves lstDirs and the default as they were.
void WorkDirsForm::btnAdd_Click() {
    TraceScope trace(3, "frmWorkDirs:Sub btnAdd_Click()");
    Lib::DirBrowseRequest request;
    request.caption = "Specify New Working Directory";
    request.helpID = 9100;
    request.bDoNotCreate = true;
    if (!lblDefDir.empty() && Lib::ExistsFolder(lblDefDir)) {
        request.dirErrChk = lblDefDir;
        request.driveErrChk = Lib::GetDriveFromPath(lblDefDir, true);
    } else {
        request.driveErrChk = "c:\\";
        if (Lib::ExistsFolder("c:\\qmsgml")) request.dirErrChk = "c:\\qmsgml";
        request.sForcePath = "c:\\qmsgml";
    }
    const std::optional<std::string> chosen = Lib::BrowseForDir(request);
    if (!chosen) return;
    std::string folder = *chosen;
    // Unchecked entries count here too, and a duplicate ends the call without a message; the path
    // is in the list already and needs only its mark.
    if (std::any_of(lstDirs.begin(), lstDirs.end(),
                    [&](const CheckedEntry& e) { return win::EqualNoCase(e.text, folder); }))
        return;
    if (Lib::GetDriveFromPath(folder, false).empty()) {
        Tell("The folder you specified, '" + folder +
             "', is invalid because it does not contain a drive letter.  This folder will not "
             "be used as a Working Directory.");
        return;
    }
    if (!Lib::CheckQMWorkDirs(folder, true, true)) return;
    bool exists = false;
    if (!Lib::ExistsWritableFolder(folder, exists)) {
        Tell("Cannot write to folder " + folder + ".  Please specify another folder.");
        return;
    }
    if (!Lib::Check16BitPath(folder, kLongestTail)) {
        Tell("The directory path " + folder + " is too long.  Please specify a shorter path.");
        return;
    }
    // LiesIn compares letter by letter, so both sides go to lower case first. The new entry is
    // stored in that form as well.
    folder = win::LowerCase(folder);
    for (const CheckedEntry& entry : lstDirs) {
        // Only checked entries can conflict. With "c:\a" checked, "c:\a\b" is refused as contained
        // within it and "c:\" as containing it.
        if (!entry.checked) continue;
        const std::string other = win::LowerCase(entry.text);
        const char* relation = LiesIn(other, folder)   ? "contains"
                               : LiesIn(folder, other) ? "is contained within"
                                                       : nullptr;
        if (relation == nullptr) continue;
        ui::ShowMessage("The directory you have specified ('" + folder + "') " + relation +
                            " the existing Working Directory '" + entry.text +
                            "'.  Both cannot be used as Working Directories.",
                        "Working Directory Conflict", win::MB_OK | win::MB_ICONSTOP);
        return;
    }
    lstDirs.push_back({folder, true});
    SetButtons();
    // The first entry of an empty list becomes the default at once.
    if (lstDirs.size() == 1) lblDefDir = folder;
    bListChanged_ = true;
    ModelChanged();
}

// Takes the selected entry out of the list only; its masters stay connected until btnOK_Click goes
// through removedDirs_. An unchecked entry raises no question.
void WorkDirsForm::btnRemove_Click() {
    if (listIndex < 0 || listIndex >= static_cast<int>(lstDirs.size())) return;
    const CheckedEntry entry = lstDirs[static_cast<std::size_t>(listIndex)];
    if (entry.checked && !ChkDisMaster(entry.text, false)) return;
    // Inserting at the upper bound keeps removedDirs_ sorted, whatever order the paths were
    // removed in.
    removedDirs_.insert(std::upper_bound(removedDirs_.begin(), removedDirs_.end(), entry.text), entry.text);
    if (win::EqualNoCase(entry.text, lblDefDir)) lblDefDir.clear();
    lstDirs.erase(lstDirs.begin() + listIndex);
    // The row is gone, and -1 makes Remove and Default return at their range check until a new row
    // is selected.
    listIndex = -1;
    if (lblDefDir.empty()) SetDefault();
    SetButtons();
    bListChanged_ = true;
    ModelChanged();
}

void WorkDirsForm::btnDefault_Click() {
    if (listIndex < 0 || listIndex >= static_cast<int>(lstDirs.size())) return;
    CheckedEntry& entry = lstDirs[static_cast<std::size_t>(listIndex)];
    // The default is set before SetCheck, because lstDirs_ItemCheck would fill an empty one with
    // the first checked entry, which may be another path.
    lblDefDir = entry.text;
    if (!entry.checked) {
        SetCheck(listIndex, true);
        bListChanged_ = true;
    }
    ModelChanged();
}

// Expects entry.checked to hold the new state already. Unchecking asks about the masters of the
// path, and a No sets the mark again.
void WorkDirsForm::lstDirs_ItemCheck(int index) {
    if (lstDirs.empty()) return;
    CheckedEntry& entry = lstDirs[static_cast<std::size_t>(index)];
    if (!entry.checked) {
        if (win::EqualNoCase(entry.text, lblDefDir)) lblDefDir.clear();
        if (!ChkDisMaster(entry.text, false)) entry.checked = true;
    }
    // If the default is still empty after SetDefault, no entry is checked, and the warning
    // follows.
    if (lblDefDir.empty()) {
        SetDefault();
        if (lblDefDir.empty())
            ui::ShowMessage(
                "You no longer have any Working Directories connected. You will be "
                "unable to use Quillmark until you reconnect a Working Directory.",
                "No Working Directories", win::MB_OK | win::MB_ICONSTOP);
    }
    bListChanged_ = true;
    ModelChanged();
}

// Works in two ways on the connected masters of workDir. With discon false it only asks, and
// returns true at once when no master is concerned. With discon true it disconnects them without a
// question and returns false at the first one that RemoveMaster refuses.
bool WorkDirsForm::ChkDisMaster(const std::string& workDir, bool discon) {
    TraceScope trace(3, "frmWorkDirs:Function ChkDisMaster()");
    const std::string dir = Upper(workDir);
    // The matches are gathered first, so that Remove below does not change the collection while it
    // is being walked.
    std::vector<ConnectedMasterRef> belonging;
    for (const ConnectedMasterRef& master : *Projects::gCnMasters())
        if (MasterWorkDir(*master) == dir) belonging.push_back(master);
    if (!discon) {
        if (belonging.empty()) return true;
        std::vector<std::string> names;
        for (const auto& master : belonging) names.push_back(master->Master());
        std::sort(names.begin(), names.end());
        const bool plural = names.size() > 1;
        std::string text = "Working Directory " + workDir + " is needed for the following connected Master" +
                           (plural ? "s:" : ":") + kBreak;
        for (const std::string& name : names) text += std::string(10, ' ') + name + kBreak;
        text += std::string("Disconnecting this Working Directory will also disconnect ") +
                (plural ? "these Masters." : "this Master.") + kBreak + kBreak + "Do you still want to continue?";
        return ui::ShowMessage(text, Startup::AppTitle(), win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
    }
    for (const auto& master : belonging) {
        if (!FileIO::RemoveMaster(master->Master())) {
            ui::ShowMessage("Cannot disconnect Working Directory " + workDir +
                                " because it is used by your Primary Master, " + master->Master() +
                                ".  Please select a new Primary Master in a different Working "
                                "Directory before proceeding.",
                            "Could Not Disconnect Master", win::MB_OK | win::MB_ICONEXCLAMATION);
            return false;
        }
        Projects::gCnMasters()->Remove(master->Master());
    }
    return true;
}

void WorkDirsForm::btnOK_Click() {
    TraceScope trace(3, "frmWorkDirs:Sub btnOK_Click()");
    // The job list is emptied before the directory checks below, so the jobs they gather do not
    // join the old ones.
    auto& jobs = Projects::gJobs();
    for (ProjRec& job : jobs) job.FoundFiles.reset();
    jobs.clear();
    auto keepConnected = [&](const std::string& dir) {
        ui::ShowMessage("Unable to disconnect Masters associated with Working Directory " + dir +
                            ". This Working Directory will remain connected.",
                        "Working Directories", win::MB_OK | win::MB_ICONINFORMATION);
    };
    // Removed paths come first: one whose masters cannot be disconnected returns to lstDirs as
    // checked, in time for the loop below to sort it with the rest.
    for (const std::string& dir : removedDirs_) {
        if (ChkDisMaster(dir, true)) continue;
        keepConnected(dir);
        lstDirs.push_back({dir, true});
    }
    std::vector<std::string> active, inactive;
    Projects::gWorkDirs().clear();
    for (CheckedEntry& entry : lstDirs) {
        if (!entry.checked && !ChkDisMaster(entry.text, true)) {
            entry.checked = true;
            keepConnected(entry.text);
        }
        // The entry's mark is final here, as a refused disconnect has set it again. A checked
        // entry that fails CheckQMWorkDirs enters neither list. The settings get the text as
        // shown, gWorkDirs gets it in lower case.
        if (!entry.checked) {
            inactive.push_back(entry.text);
        } else if (Lib::CheckQMWorkDirs(entry.text, true, false)) {
            active.push_back(entry.text);
            Projects::gWorkDirs().push_back(win::LowerCase(entry.text));
        }
    }
    WD::ReplaceAll(active, inactive, lblDefDir);
    if (WD::Keep16Current()) WD::WriteQmWork(lblDefDir);
    LoadData::ReadMasters();
    removedDirs_.clear();
    // The job list keeps the jobs the checks gathered, and OK tells that settings were
    // written, so that the caller refreshes and later name checks see those jobs.
    OK = true;
    Hide();
}

// The masters of removed or unchecked paths are still connected here, since the handlers only
// asked about them, so dropping the waiting removals is enough for them.
void WorkDirsForm::btnCancel_Click() {
    OK = false;
    removedDirs_.clear();
    Hide();
}

}  // namespace MainWindowForms
