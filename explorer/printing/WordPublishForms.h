#pragma once
// The three small dialogs of Word publishing and the cover-sheet editor as headless code
// sees them: each form's public members (and the dialogs' logic over a model of their
// controls), with one maker per form. The forms library registers the Qt forms; without
// them a stand-in answers Cancel.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui.h"

namespace WordPublishing {

// frmWordPublishWarning, the warning before the Word files are combined.
class CombineWarningForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmWordPublishWarning"; }
    std::string FormTitle() const override { return "Warning About Combining Sections"; }
    bool GoAhead = false;
    bool chkDontShowAgain = false;
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    virtual void Hide() {}
};

// frmSecurityWarning, the warning about the word processor's macro security level.
class SecurityWarningForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmSecurityWarning"; }
    std::string FormTitle() const override { return "Security Warning"; }
    bool m_bContinue = false;
    bool chkAsk = false;
    // False only when the stored choice, cut at its first NUL and trimmed, is "1".
    static bool CanShowDialog();
    // Stores the check box; a failed write raises its error.
    void SaveCheckValue();
    // Index 0 Ok, 1 Cancel: the answer, the check box stored, the form unloaded.
    void cmdOk_Click(int index);
    void cmdHelp_Click();

protected:
    virtual void Unload() {}
};

// frmWquillOpts, the choice of units; the caller sets caption and instruction.
class UnitsForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmWquillOpts"; }
    std::string FormTitle() const override { return caption; }
    std::string caption;
    std::string lblInstructs;
    bool optEng = true;
    bool optMet = false;
    bool optBoth = false;
    std::string lblNote = EnglishNote();
    bool oOK = false;
    // The note of whichever option is chosen.
    void Note();
    // Chooses option 0 English Only, 1 Metric Only or 2 Both, as its Click does.
    void ChooseOption(int index);
    void cmdOK_Click();
    static std::string EnglishNote();

protected:
    virtual void ModelChanged() {}
    virtual void Hide() {}
};

// frmRTF, the cover-sheet editor: the caller may name the file of the project's pulldata
// folder to open.
class RtfEditorForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmRTF"; }
    std::string FormTitle() const override { return "RTF Editor"; }
    std::string fName;
    std::string fPath;
};

struct Makers {
    std::function<std::unique_ptr<CombineWarningForm>()> frmWordPublishWarning;
    std::function<std::unique_ptr<SecurityWarningForm>()> frmSecurityWarning;
    std::function<std::unique_ptr<UnitsForm>()> frmWquillOpts;
    std::function<std::unique_ptr<RtfEditorForm>()> frmRTF;
};

// Installs the makers; a maker left empty gives the stand-in.
void RegisterMakers(Makers makers);

std::unique_ptr<CombineWarningForm> NewCombineWarning();
std::unique_ptr<SecurityWarningForm> NewSecurityWarning();
std::unique_ptr<UnitsForm> NewUnits();
std::unique_ptr<RtfEditorForm> NewRtfEditor();

}  // namespace WordPublishing
