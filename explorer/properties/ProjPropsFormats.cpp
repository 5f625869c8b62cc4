// The submittal register format, the unified-description boxes, the primary-master check
// and the review status.
#include "explorer/base/BlankTrim.h"
#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/properties/ProjProps.h"
#include "platform/cp1252.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace Properties {

namespace {
// The Help button beside OK in a message box.
constexpr win::UINT kHelpButton = 0x4000;
}  // namespace

// Turns an option button's index into the stored format code: 0 gives 1, 1 gives 3, 2 gives 2, and
// 3 falls through to index + 1, which is 4. No choice (-1) also counts as 4. The table in
// LoadExistingJob is the inverse, so the two must change together.
int ProjProps::OptionToSubFmt(int index) {
    static constexpr int kCodes[] = {1, 3, 2};
    if (index == -1) return 4;
    if (index >= 0 && index <= 2) return kCodes[index];
    return index + 1;
}

// Sets both the job and the master group, so callers need not ask which type is shown.
void ProjProps::DefaultSubFormat() {
    Select("optFormat(3)");
    Select("optMformat(3)");
}

// Returns -1 for a new project, which has no sections to look at; callers take that as no finding.
// Otherwise the answer comes from the external check, and `section`, if given, receives the text
// it left in the buffer.
int ProjProps::SectionsFormat(std::string* section) const {
    if (Mode == 0) return -1;
    std::string buffer(15, '\0');
    const std::string folder = Lib::GetSectionsDir(Projects::CurProj(), false);
    const int answer = ExternalPrograms_Quillmark::ChekSubFmtAnySec_ZZ(Projects::CurProj().Name, folder, buffer);
    // The text ends at the first NUL. If all 15 characters are used, find gives npos and substr
    // takes the whole buffer.
    if (section) *section = textutil::TrimBlanks(buffer.substr(0, buffer.find('\0')));
    return answer;
}

void ProjProps::FormatChosen(const char* group, const char* box, int index) {
    if (!Print::SharedClicks().Raised()) VeriSubFmt(1);
    const int sections = SectionsFormat(nullptr);
    // FillJobInfo later stores this tag as the job's SubFmt.
    fraFormatTag = std::to_string(OptionToSubFmt(index));
    Control& unified = C(box);
    auto checkAndEnable = [&](bool checked) {
        unified.enabled = true;
        SetCheck(box, checked);
    };
    switch (index) {
        case 0:
            // A new project gets the box ticked. In an existing one it is cleared, unless the
            // sections answer 1, in which case the box is left as it stands.
            if (Mode == 0) checkAndEnable(true);
            else if (sections != 1) checkAndEnable(false);
            break;
        case 1:
        case 2:
            // A new project passes this test too, as its answer is -1.
            if (sections != 0) checkAndEnable(true);
            break;
        default:
            // Option 3, or no option, forces the box on and locks it.
            SetCheck(box, true);
            unified.enabled = false;
            break;
    }
    (void)group;
}

// Returns true when the master's name contains VORA or RVDM but option 3 is not chosen, after
// telling the user. It changes no control; `kind` picks only the closing sentence, and the caller
// makes the change that kind 2 announces.
bool ProjProps::VeriSubFmt(int kind) {
    const bool job = PType == Projects::kJob;
    const bool rvdm = Checked(job ? "optFormat(3)" : "optMformat(3)");
    const std::string name = win::FoldCase(job ? C("cbMaster").text : C("txtMName").text);
    if (rvdm || (name.find("VORA") == std::string::npos && name.find("RVDM") == std::string::npos)) return false;
    ui::ShowMessage(std::string(job ? "The Primary Master selected " : "This Master ") + "(" + name +
                        ") does not coincide with the Submittal Register Format selected." +
                        (kind == 1 ? "  If this is not correct you may change it by selecting a new Submittal Format."
                                   : "  Quillmark will change the Submittal Format accordingly."),
                    "Submittal Format Selection", win::MB_OK);
    return true;
}

void ProjProps::CheckSubTyp() {
    const int state = Checked("chkUniformat") ? 1 : 0;
    // Nothing is asked while the form is still hidden or the project is new.
    if (!visible || Mode != 1) return;
    std::string section;
    const int sections = SectionsFormat(&section);
    // -1 gives nothing to compare, and an equal answer means that box and sections agree.
    if (sections == -1 || sections == state) return;
    ui::ShowMessage(std::string("WARNING: You have selected ") + (state ? "new" : "old") +
                        " Submittal formatting for this Job, but this disagrees with the contents of Section " +
                        section + " in this Job.  Please select 'Help' for more information.",
                    "Submittal Format Warning", win::MB_OK | kHelpButton);
}

void ProjProps::EnableAmdLev(int status) { C("txtAmdLev").enabled = C("lblAmdLev").enabled = status == 6; }

}  // namespace Properties
