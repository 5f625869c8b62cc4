#pragma once
// The reference processing dialog's logic without a window: its three pages (reconciling the
// sections' reference articles, the supplemental list, the master's list), the list of
// reference lists to use, the rules that show and enable controls, and the runs of the
// print-preparation and tag libraries on OK. The form draws the model and hands its clicks
// back here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/win_types.h"

namespace Tailoring {

// The pages of the tab control.
enum RefPage : std::int16_t { kReconcilePage = 0, kSupplementalPage = 1, kMasterPage = 2 };

// An entry of the list of reference lists; Tag -1 "(none)", 0 a connected master, 2 the
// supplemental list, 3 the ledger.
struct RefListEntry {
    std::string name, title;
    std::int16_t Tag = 0;
    std::string file;
};

// An option button group's choice with its buttons' enabled states.
struct OptionGroup {
    std::int16_t value = 0;
    bool enabled[3] = {true, true, true};
};

class RefProcDialog {
public:
    virtual ~RefProcDialog() = default;

    bool someSect = false;
    std::int16_t RefOpt = 0;

    // What the form shows.
    std::string Caption;
    std::int16_t tabRefOpt = kReconcilePage;
    bool tabVisible[3] = {true, true, true};
    bool frameEnabled[3] = {true, false, false};
    std::string tabToolTip;
    OptionGroup optAct, optSAct, optMAct;
    bool chkRemUnu = false, chkRemUnuEnabled = true;
    std::string lblSupPath, lblMstPath, lblPath;
    bool cmdFilePathEnabled = true;
    bool frmRefListVisible = true;
    std::string frmRefListCaption, lvRefListToolTip;
    std::vector<RefListEntry> lvRefList;
    std::int32_t SelectedItem = -1;
    bool btnOKEnabled = true;
    std::string btnCancelCaption = "Cancel";
    // Twips: the dialog's height and the buttons' top, as EnableRefList sets them.
    std::int32_t Height = 0, ButtonsTop = 0;

    void Form_Load();
    void EnableRefList(bool enable);
    void EnableSuppRefMove(bool bEnable);
    void SetInitialValues();
    void LoadList(std::int32_t lValue);

    // Makes a page current and runs the page change, as a click on its tab does.
    void SelectPage(std::int16_t page);
    void tabRefOpt_Click();
    void lvRefList_Click(std::int32_t index);
    void optAct_Click(std::int16_t index);
    void optSAct_Click(std::int16_t index);
    void optMAct_Click(std::int16_t index);
    void chkRemUnu_Click(bool checked);
    void btnOK_Click();
    void btnCancel_Click() { HideForm(); }
    void btnHelp_Click();
    void cmdFilePath_Click();

    // The dialog's design measures (twips): its full height, the height of the spacer the
    // list frame stands in, and the top of the buttons with the list shown.
    struct Measures {
        std::int32_t height = 7200, spacer = 3300, okTop = 6300;
    };

protected:
    virtual void ModelChanged() {}
    virtual void HideForm() {}
    virtual win::HWND Window() const { return 0; }
    // Gives the list of reference lists the focus once the current event is done.
    virtual void FocusList() {}
    virtual Measures DesignMeasures() const { return {}; }

private:
    void RefRecTab();
    void RefListTabs();
    bool OfferToGenerate(const RefListEntry& entry);
    bool RunGenerator(const std::string& path);
    void PrintList(const std::string& path);
    void WarnReadOnly(const std::string& master);
    std::string CompletionMessage() const;
    const RefListEntry* Chosen() const;
    bool loading_ = false;
    Measures measures_;
};

// The dialog as its opener sees it: given its members, loaded, shown, unloaded.
class RefProcForm : public ui::ModalForm, public RefProcDialog {
public:
    std::string FormName() const override { return "frmRefProc"; }
    std::string FormTitle() const override { return Caption.empty() ? "Reference Processing" : Caption; }
    virtual void Load() { Form_Load(); }
};

}  // namespace Tailoring
