#pragma once
// frmSWChange, "Quillmark Software Change Request", as headless code sees it: the request's
// fields and the dialog's state over a Qt-free model, the sender's address kept in the
// settings, and Save, E-mail and Delete Form on the request's document in the Comment
// Archive. Save, Print, E-mail and Delete Form all name the document alike.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/support/ChangeRequest.h"
#include "platform/ui.h"
#include "platform/win_types.h"

namespace Support {

// The sender's address of the change requests, which mail from the explorer is sent from.
inline constexpr Tools::SettingDescriptor kSenderEmail{"Change Request", "EMail"};

// The entries of the state list, in their order.
std::span<const char* const> StateNames();

class SWChangeForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmSWChange"; }
    std::string FormTitle() const override { return "Quillmark Software Change Request"; }
    // The stand-in without a window answers Cancel.
    int RunModal() override { return win::IDCANCEL; }

    // Shows the form without waiting, owned by the window; the form is deleted once it
    // closes. A form without a window is worked as a modal one and then deleted.
    static void ShowModeless(std::unique_ptr<SWChangeForm> form, win::HWND owner);

    // The controls' model; state is the position of the chosen state (-1 none).
    ChangeRequestFields fields;
    int state = -1;
    bool emailEnabled = true;
    bool delVisible = false;
    bool vwExistEnabled = true;
    bool saveIsDefault = false;
    std::string btnCreateTag = "Create";
    std::string vwExistCaption = "V&iew Existing";

    // The dialog's state.
    ChangeRequestReadBack readBack;
    std::string sArchiveFolder;
    std::string sFileName;
    std::string sRequestKind;
    std::string sLastTitle;
    bool bChanged = false;
    bool bSaveCancelled = false;

    void Form_Load();
    void optType_Click(int type);
    void txtPETitle_LostFocus();
    // The title, steps or recommendation edited.
    void TextChanged();
    void txtDesc_Change();
    void btnCreate_Click();
    void btnEmail_Click();
    void btnPrint_Click();
    void btnVwExist_Click();
    void btnDel_Click();
    void btnCancel_Click();
    // Reads the document at the path into the dialog.
    void Read1620(const std::string& path);

    bool SaveForm();

protected:
    virtual void Show(win::HWND owner, std::unique_ptr<SWChangeForm> self);
    virtual void ModelChanged() {}
    virtual void Unload() {}
    virtual win::HWND Window() const { return 0; }

private:
    void DoTheRegistry() const;
    void TAGForm();
    void GetFileName();
    bool Checked();
};

}  // namespace Support
