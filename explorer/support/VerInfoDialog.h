#pragma once
// frmVerInfo, "Quillmark Version Information", as headless code sees it: the check's message
// over a Qt-free model of the dialog's five boxes, the boxes' rules (the two web pages
// exclude each other, a master download is refused where the RVDM master cannot be
// replaced) and the flags the update check reads after it hid.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui.h"
#include "platform/win_types.h"

namespace Support {

// A check box of the dialog.
struct VerInfoBox {
    bool checked = false;
    bool enabled = true;
};

class VerInfoForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmVerInfo"; }
    std::string FormTitle() const override { return "Quillmark Version Information"; }
    // The stand-in without a window shows the message in a box and answers Cancel.
    int RunModal() override;

    // Set by the update check before the dialog shows, read after it hid.
    std::string sVerStr;
    bool bReadme = false;
    bool bWeb = false;
    bool bKELDOR = false;
    bool bGetRVDM = false;
    std::int16_t iAdjustLines = 0;

    // The controls' model.
    std::string lblInfo = "Your Quillmark software is current";
    VerInfoBox chkRel, chkWeb, chkKELDOR, chkRVDM, chkCheckNewer;

    void Form_Load();
    // Presets the boxes from the flags and the setting as the dialog first shows.
    void Form_Activate();
    // A box was clicked (its new state already in the model).
    void chkWeb_Click();
    void chkKELDOR_Click();
    void chkRVDM_Click();
    void OKButton_Click();
    void CancelButton_Click();
    void cmdHelp_Click();

protected:
    // The form shows the model again after a change; it hides after OK or Cancel.
    virtual void ModelChanged() {}
    virtual void Hide() {}
    virtual win::HWND Window() const { return 0; }

private:
    bool bActivated = false;
};

void RegisterVerInfoForm(std::function<std::unique_ptr<VerInfoForm>()> maker);
std::unique_ptr<VerInfoForm> NewVerInfo();

}  // namespace Support
