// The working-directory lists and the primary master.
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Lists.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/properties/ProjProps.h"
#include "platform/cp1252.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace Properties {

// Reduces each connected master's path to its last element in folded case. The trailing backslash
// goes first, because the leaf of "C:\QM\MASTERS\ABC\" would otherwise not be ABC. With no master
// list at all the result is simply empty.
std::vector<std::string> ConnectedMasterNames() {
    std::vector<std::string> names;
    if (const auto& masters = Projects::gCnMasters())
        for (const ConnectedMasterRef& master : *masters)
            names.push_back(win::FoldCase(win::LeafName(win::NoTrailingBackslash(master->path()))));
    return names;
}

// The move flag is worked out afresh on each click, so going back to the original directory
// withdraws an earlier Yes. AfterWrite acts on the flag and calls MoveProject once the job is
// written.
void ProjProps::cbJDirs_Click() {
    bChangeWorkDir = false;
    const std::string chosen = C("cbJDirs").text;
    if (Mode == 1 && !sOrigWorkDir.empty() && chosen != sOrigWorkDir) {
        bChangeWorkDir = ui::ShowMessage("Are you sure you want to change this job's working directory?",
                                         "Job Directory Change", win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
        return;
    }
    // A new job has nothing to move. The choice is remembered so that cmdJWorkingDirs_Click can
    // find it again after the list is rebuilt.
    if (Mode == 0) sOrigWorkDir = chosen;
}

void ProjProps::cbMDirs_Click() {
    bChangeWorkDir = false;
    const std::string chosen = C("cbMDirs").text;
    // An empty sOrigWorkDir means there is no directory to compare with, so no question is asked
    // and the flag stays down.
    if (!sOrigWorkDir.empty() && chosen != sOrigWorkDir)
        bChangeWorkDir = ui::ShowMessage("Are you sure you want to change this master's working directory?",
                                         "Master Directory Change", win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

void ProjProps::cmdJWorkingDirs_Click() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub cmdJWorkingDirs_Click");
    // An unset hook or a dialog that returns false leaves the list, the selection and bOverrideOK
    // as they were.
    if (!calls.workDirs || !calls.workDirs()) return;
    FillWorkDirs("cbJDirs", false);
    // FillWorkDirs has just cleared the selection, so the directory in use before has to be looked
    // up again in the new list.
    const int kept = LoadData::FindEntry(C("cbJDirs").items, sOrigWorkDir);
    if (kept >= 0) {
        C("cbJDirs").listIndex = kept;
        C("cbJDirs").text = C("cbJDirs").items[static_cast<std::size_t>(kept)];
    } else if (Mode == 1) {
        ui::ShowMessage("You have disconnected the " + Projects::CurProj().Name +
                            " job working directory from Quillmark. If you want to retain this job you must either "
                            "select a new working directory from the 'Path' drop-down list or add the old one again. "
                            "If you choose a new working directory your job folder will be relocated there. ",
                        "Job Working Directory Warning", win::MB_OK);
    } else {
        const int index = LoadData::FindEntry(C("cbJDirs").items, Lib::GetDefWDir());
        if (index >= 0) Choose("cbJDirs", index);
    }
    // The working directories have changed by now whatever becomes of this form, so Cancel must
    // still report OK; btnCancel_Click copies this flag.
    bOverrideOK = true;
}

void ProjProps::cmdMWorkingDirs_Click() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub cmdMWorkingDirs_Click");
    if (!calls.workDirs || !calls.workDirs()) return;
    FillWorkDirs("cbMDirs", true);
    bOverrideOK = true;
}

void ProjProps::cbMaster_Click() {
    if (Print::SharedClicks().Raised()) return;
    // VeriSubFmt only warns and returns true on a mismatch; the format itself is changed here.
    if (VeriSubFmt(2)) DefaultSubFormat();
    // Only a new project takes edition and numbering from the chosen master. An existing job keeps
    // its own.
    if (Mode == 0) ShowFormatAndNumbering(FileIO::GetMasterJobViewPrefs(win::FoldCase(C("cbMaster").text)));
}

void ProjProps::cmdMasterList_Click() {
    DebugTrace::TraceScope trace(3, "frmProjProps:Sub cmdMasterList_Click");
    std::string chosen = C("cbMaster").text;
    if (!calls.connMasters || !calls.connMasters(chosen)) return;
    Control& masters = C("cbMaster");
    masters.items = ConnectedMasterNames();
    int index = LoadData::FindEntry(masters.items, chosen);
    if (index < 0) {
        ui::ShowMessage(
            "The Primary Master for this Job has been disconnected and the default Quillmark Primary "
            "Master has been selected as the default. You may select  a different Master from the drop "
            "down combo box in the Primary Master box.",
            "Connect Masters", win::MB_OK | win::MB_ICONINFORMATION);
        // If the default master is not connected either, the index stays -1 and the box is emptied
        // below.
        index = LoadData::FindEntry(masters.items, FileIO::GetDefMaster());
    }
    masters.listIndex = index;
    masters.text = index >= 0 ? masters.items[static_cast<std::size_t>(index)] : std::string();
    bOverrideOK = true;
}

}  // namespace Properties
