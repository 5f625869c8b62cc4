#pragma once
// frmRelease, the Release Processing dialog, as headless code sees it: the options of the
// current project's release (pull table, tables of contents, reference lists, MasterFormat
// vote, submittal marks) over a Qt-free model of its check boxes, and the run of the
// print-preparation library in its fixed order when OK is pressed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui.h"
#include "platform/win_types.h"

namespace MainWindowForms {

// A check box of the dialog.
struct ReleaseOption {
    bool checked = true;
    bool enabled = true;
};

class ReleaseForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmRelease"; }
    std::string FormTitle() const override { return caption; }

    // Set once release processing was started; read by the opener after the dialog hides.
    bool OK = false;

    // The controls' model, in the frame's order.
    std::string caption = "Release Processing";
    std::string frameToolTip;
    ReleaseOption chkPull, chkTOCS, chkTOC, chkMRL, chkRLL, chkSetMF;
    ReleaseOption chkSubNew{false}, chkSubOld{false};
    bool btnOKEnabled = false;

    void Form_Load();
    // A submittal box was clicked (its new state already in the model).
    void chkSubNew_Click();
    void chkSubOld_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();

    // The submittal mark the options ask for: 1 unified, 0 old, -1 none.
    std::int32_t SubmittalMark() const;

protected:
    // The form shows the model again after a change; it hides after a release or Cancel.
    virtual void ModelChanged() {}
    virtual void Hide() {}
    // The window that owns the library's progress window and the help.
    virtual win::HWND Window() const { return 0; }

private:
    void Release();
    void ClearOtherSubmittalBox(ReleaseOption& other);
    bool guard_ = false;
};

// Installs the form's maker (the Qt form); none installed gives the stand-in.
void RegisterReleaseForm(std::function<std::unique_ptr<ReleaseForm>()> maker);
std::unique_ptr<ReleaseForm> NewRelease();

}  // namespace MainWindowForms
