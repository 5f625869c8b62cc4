/*
 * Keeps the rules of the version dialog's boxes apart from any window. NewVerInfo creates the
 * form, the caller fills in the message and flags, and Form_Activate turns the flags into ticked
 * boxes. The click methods then keep the boxes consistent, and OK copies them back into the same
 * flags, while Cancel clears them.
 */
#include "explorer/support/VerInfoDialog.h"

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/support/UpdateCheck.h"

using DebugTrace::TraceScope;

namespace Support {

namespace {

constexpr std::int32_t kHelpContext = 9680;

std::function<std::unique_ptr<VerInfoForm>()>& Maker() {
    static std::function<std::unique_ptr<VerInfoForm>()> maker;
    return maker;
}

// Why a master download cannot be asked for, empty when it can.
std::string DownloadRefusal() {
    const MasterCheck master = CheckRvdmMaster();
    // Both other results allow the download: 0, with no master connected, and 1, with one that can
    // be replaced.
    if (master.result != -1) return "";
    if (master.isJob)
        return "Quillmark cannot install the latest RVDM Master while you have a Job named 'RVDM.'  Please rename "
               "this Job, and then try again.";
    return "Quillmark cannot install the latest RVDM Master because you cannot write over your current RVDM Master. "
           "It may be on a read-only device, such as a CD-ROM, or you may not have permission to write to this "
           "Master, located in the folder " +
           master.folder +
           ".  If you want to obtain a new RVDM master, please disconnect your current RVDM Master, and then try "
           "again.";
}

}  // namespace

int VerInfoForm::RunModal() {
    ui::ShowMessage(sVerStr, FormTitle(), win::MB_OK | win::MB_ICONINFORMATION);
    return win::IDCANCEL;
}

void VerInfoForm::Form_Load() {
    TraceScope trace(3, "frmVerInfo:Sub Form_Load()");
    iAdjustLines = 0;
}

void VerInfoForm::Form_Activate() {
    TraceScope trace(3, "frmVerInfo:Sub Form_Activate()");
    // Stays false while the presets run, so that chkRVDM_Click unticks a refused box without
    // showing a message before the user has clicked anything.
    bActivated = false;
    lblInfo = sVerStr;
    // Each preset runs its box's rule, as a click would.
    const struct {
        VerInfoBox& box;
        bool flag;
        void (VerInfoForm::*click)();
    } presets[] = {{chkRel, bReadme, nullptr},
                   {chkWeb, bWeb, &VerInfoForm::chkWeb_Click},
                   {chkRVDM, bGetRVDM, &VerInfoForm::chkRVDM_Click},
                   {chkKELDOR, bKELDOR, &VerInfoForm::chkKELDOR_Click}};
    // The order decides when bWeb and bKELDOR are both set: chkWeb is ticked first, then chkKELDOR
    // is ticked and its click clears chkWeb, so chkKELDOR wins.
    for (const auto& preset : presets) {
        preset.box.checked = preset.flag;
        if (preset.click != nullptr) (this->*preset.click)();
    }
    chkCheckNewer.checked = Tools::ReadSwitch(UpdateSettings::kCheckSoftware);
    ModelChanged();
    bActivated = true;
}

void VerInfoForm::chkWeb_Click() {
    // Only ticking clears the other box, so both may be off. Changing the model directly does not
    // run the other box's click method.
    if (chkWeb.checked) chkKELDOR.checked = false;
    ModelChanged();
}

void VerInfoForm::chkKELDOR_Click() {
    if (chkKELDOR.checked) chkWeb.checked = false;
    ModelChanged();
}

void VerInfoForm::chkRVDM_Click() {
    TraceScope trace(3, "frmVerInfo:Sub chkRVDM_Click()");
    // Unticking needs no check of the master, and only a refusal changes the model any further.
    if (!chkRVDM.checked) return;
    const std::string refusal = DownloadRefusal();
    if (refusal.empty()) return;
    if (bActivated) ui::ShowMessage(refusal, "Updating RVDM", win::MB_OK | win::MB_ICONEXCLAMATION);
    chkRVDM.checked = false;
    ModelChanged();
}

void VerInfoForm::OKButton_Click() {
    TraceScope trace(3, "frmVerInfo:Sub OKButton_Click()");
    // The flags must be filled before Hide, because the caller reads them once the dialog is gone.
    // The newer-software box goes to the settings instead, so Cancel leaves that setting alone.
    bReadme = chkRel.checked;
    bWeb = chkWeb.checked;
    bKELDOR = chkKELDOR.checked;
    bGetRVDM = chkRVDM.checked;
    Tools::WriteSwitch(UpdateSettings::kCheckSoftware, chkCheckNewer.checked);
    Hide();
}

void VerInfoForm::CancelButton_Click() {
    TraceScope trace(3, "frmVerInfo:Sub CancelButton_Click()");
    bReadme = bWeb = bKELDOR = bGetRVDM = false;
    Hide();
}

void VerInfoForm::cmdHelp_Click() { QMHelp::DisplayHelp(Window(), kHelpContext); }

void RegisterVerInfoForm(std::function<std::unique_ptr<VerInfoForm>()> maker) { Maker() = std::move(maker); }

std::unique_ptr<VerInfoForm> NewVerInfo() {
    // Form_Load sets iAdjustLines to 0, so a caller has to set its own value after this returns.
    std::unique_ptr<VerInfoForm> form = Maker() ? Maker()() : std::make_unique<VerInfoForm>();
    form->Form_Load();
    return form;
}

}  // namespace Support
