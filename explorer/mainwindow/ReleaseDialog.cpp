/*
 * Runs the Release Processing dialog for the current project. Form_Load sets up the options, the
 * two submittal boxes exclude each other through their click handlers, and btnOK_Click wraps
 * Release, which reads the project's header, may ask about a conflict and then hands everything to
 * one external call. OK tells the caller that processing was started, and the form is hidden
 * rather than destroyed so that it can still be read.
 */
#include "explorer/mainwindow/ReleaseDialog.h"

#include <vector>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace MainWindowForms {

namespace {

constexpr std::int32_t kHelpContext = 7100;
// Serves both as the bit tested in the header's ViewPrefs and as the flag passed on to
// ReleaseProc_ZZ.
constexpr std::int32_t kMasterFormat2010 = 0x10000000;
// GenPullTable leaves the pull table alone and votes on the MasterFormat 2004 marker.
constexpr std::int32_t kVoteMasterFormatOnly = 0x0C000000;

std::function<std::unique_ptr<ReleaseForm>()>& Maker() {
    static std::function<std::unique_ptr<ReleaseForm>()> maker;
    return maker;
}

std::int32_t Flag(const ReleaseOption& option) { return option.checked ? 1 : 0; }

// The format flags from the project's header: its MasterFormat 2010 bit.
std::int32_t FormatFlags(const ProjRec& proj, std::int16_t& jobSubType) {
    std::int32_t viewPrefs = 0;
    if (proj.PType == Projects::kJob) {
        JobOthInfo info;
        FileIO::GetJobOthInfo(proj, info, "");
        viewPrefs = info.ViewPrefs;
        jobSubType = info.SubType;
    } else {
        MasterInfo info{};
        FileIO::GetMasterInfo(proj, info, "");
        viewPrefs = info.ViewPrefs;
    }
    return Print::IsBitSet(viewPrefs, kMasterFormat2010) ? kMasterFormat2010 : 0;
}

// The question's Help names no topic of its own: it opens the help's contents.
bool ContinueDespiteConflict(std::int32_t mark, win::HWND owner) {
    // Called with 1 or 0 only, since Release leaves out -1, the case where neither box is ticked.
    const std::string format = mark == 1 ? "unified" : "old";
    return ui::ShowMessage("You are specifying " + format + " Submittal format for the Sections in this Job, " +
                               "but this disagrees with the Job Submittal format setting. Do you wish to continue?",
                           "Conflicting Submittal Formats", win::MB_YESNO | win::MB_ICONQUESTION | win::MB_HELP,
                           [owner] { QMHelp::DisplayHelp(owner, QMHelp::kContentsId); }) == win::IDYES;
}

// A job's outline rebuilt from its new pull table; a warning when the tables cannot be read.
void RebuildOutline(const ProjRec& proj) {
    SortCollection pull;
    SortCollection outline;
    // Zero means failure here. Only a successful read goes on to write the outline.
    if (FileIO::GetPullTableAndOutlineCollections(proj, pull, &outline, true) != 0) {
        std::vector<JobOtlEntry> entries;
        std::string master;
        FileIO::SetJobOutline(proj, entries, &outline, master, false);
        return;
    }
    ui::ShowMessage("Unable to create new outline for Job " + proj.Name +
                        ". This may adversely affect older versions of the Quillmark software (prior to version 3.0).",
                    "Unable to modify Job Outline", win::MB_OK | win::MB_ICONEXCLAMATION);
}

}  // namespace

void ReleaseForm::Form_Load() {
    TraceScope trace(3, "frmRelease:Sub Form_Load()");
    const ProjRec& proj = Projects::CurProj();
    bool exists = false;
    // Leaving here skips the line that enables OK further down, so a project without a name or a
    // writable sections folder does not get that far.
    if (!Lib::ExistsWritableFolder(Lib::GetSectionsDir(proj, false), exists) || proj.Name.empty()) return;
    caption = "Release Processing for " + Lib::ProjType(proj, false) + ": " + proj.Name;
    guard_ = false;
    if (proj.PType == Projects::kJob) {
        // These five options apply to masters only, so for a job both fields of each are set to
        // false.
        for (ReleaseOption* option : {&chkSetMF, &chkTOC, &chkTOCS, &chkMRL, &chkRLL}) *option = {false, false};
        frameToolTip =
            "Table of contents, MasterFormat setting, and reference list options are available only "
            "for local Masters. Use Print processing to generate Job tables of contents.";
    }
    btnOKEnabled = true;
    OK = false;
    ModelChanged();
}

void ReleaseForm::ClearOtherSubmittalBox(ReleaseOption& other) {
    // While the guard is up, a click handler triggered by ModelChanged does not clear a box in
    // turn. It is lowered only after the view has been updated.
    guard_ = true;
    other.checked = false;
    ModelChanged();
    guard_ = false;
}

void ReleaseForm::chkSubNew_Click() {
    TraceScope trace(3, "frmRelease:Sub chkSubNew_Click()");
    // Only ticking clears the other box; unticking leaves it alone, so both can be empty.
    if (chkSubNew.checked && !guard_) ClearOtherSubmittalBox(chkSubOld);
}

void ReleaseForm::chkSubOld_Click() {
    TraceScope trace(3, "frmRelease:Sub chkSubOld_Click()");
    if (chkSubOld.checked && !guard_) ClearOtherSubmittalBox(chkSubNew);
}

// Gives 1 for the new format, 0 for the old one and -1 for no choice.
std::int32_t ReleaseForm::SubmittalMark() const {
    if (chkSubNew.checked) return 1;
    return chkSubOld.checked ? 0 : -1;
}

void ReleaseForm::btnOK_Click() {
    TraceScope trace(3, "frmRelease:Sub btnOK_Click()");
    try {
        // An error thrown in Release skips its Hide, so the dialog stays open after the report.
        Release();
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to perform Release Processing for " + Projects::CurProj().Name);
        vb::Err().Clear();
    }
}

void ReleaseForm::Release() {
    namespace Q = ExternalPrograms_Quillmark;
    const ProjRec& proj = Projects::CurProj();
    const std::string folder = Lib::GetSectionsDir(proj, false);
    const bool master = proj.PType == Projects::kMaster;
    // Done before the header is read below, and for masters only.
    if (chkSetMF.checked && master) Q::GenPullTable_ZZ(folder, folder, 0, 1, kVoteMasterFormatOnly);
    const std::int32_t mark = SubmittalMark();
    std::int16_t jobSubType = 0;
    const std::int32_t formatFlags = FormatFlags(proj, jobSubType);
    // Example: a job with SubType 0 and the new format ticked gives mark 1, so the question
    // appears. Without a tick, mark is -1 and nothing is asked. Declining returns before OK is set
    // and before Hide, so the user can change the options.
    if (!master && mark >= 0 && mark != jobSubType && !ContinueDespiteConflict(mark, Window())) return;
    // Set before the call, so it stays true even when processing reports failure.
    OK = true;
    const std::int32_t done = Q::ReleaseProc_ZZ(Window(), folder, proj.Name, Flag(chkTOC), Flag(chkTOCS), Flag(chkPull),
                                                Flag(chkMRL), Flag(chkRLL), formatFlags, master ? 1 : 0, mark);
    // Nonzero is success. A job's outline is rebuilt only when its pull table was requested,
    // because it is derived from that table.
    if (done != 0) {
        if (chkPull.checked && !master) RebuildOutline(proj);
        ui::ShowMessage("Release Processing for " + Lib::ProjType(proj, true) + proj.Name + " completed",
                        "Release Processing", win::MB_OK | win::MB_ICONINFORMATION);
    } else {
        ui::ShowMessage("Unable to perform Release Processing. Please contact Quillmark support.",
                        "Release Processing Error", win::MB_OK | win::MB_ICONSTOP);
    }
    Hide();
}

void ReleaseForm::btnCancel_Click() {
    TraceScope trace(3, "frmRelease:Sub btnCancel_Click()");
    Hide();
}

void ReleaseForm::btnHelp_Click() {
    TraceScope trace(3, "frmRelease:Sub btnHelp_Click()");
    QMHelp::DisplayHelp(Window(), kHelpContext);
}

void RegisterReleaseForm(std::function<std::unique_ptr<ReleaseForm>()> maker) { Maker() = std::move(maker); }

std::unique_ptr<ReleaseForm> NewRelease() { return Make(Maker()); }

}  // namespace MainWindowForms
