#pragma once
// frmMail, "Send To", as headless code sees it: the recipients of one message (product
// support, typed, or picked from an address book) with its subject and text, over a Qt-free
// model of the dialog's controls. The dialog sends nothing; its caller reads the results.
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/win_types.h"

namespace Support {

class MailForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmMail"; }
    std::string FormTitle() const override { return "Send To"; }

    // Read by the caller after the dialog hid; empty lists stand for none.
    bool isOk = false;
    std::string whoto;
    std::vector<std::string> addrss;
    std::vector<std::string> recipname;
    std::string txtSub;
    std::string txtMess;

    // The recipients part of the model.
    bool optQM = true;
    std::string txtWhoTo;
    bool txtWhoToEnabled = false;
    bool cmdAdBookEnabled = false;
    bool cmdClearEnabled = false;

    void Form_Load();
    void optQM_Click();
    void optOther_Click();
    // The recipients box's text changed (the new text already in the model).
    void txtWhoTo_Change();
    void cmdAdBook_Click();
    void cmdClear_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    // The form shows the model again after a change; it hides after OK or Cancel; the
    // recipients box takes the focus with its text selected.
    virtual void ModelChanged() {}
    virtual void Hide() {}
    virtual void FocusRecipients() {}
    virtual win::HWND Window() const { return 0; }
};

}  // namespace Support
