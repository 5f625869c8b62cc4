#pragma once
// frmOptions, "Quillmark Options", as headless code sees it: a Qt-free model of its pages and
// controls, filled from the main window's options, the settings store and the main settings
// file when it loads, and applied only by OK: the options in one settings write, the editor's
// three switches in one rewrite of quillsgml.ini, the reset groups, then the moves of the
// support files to the places chosen.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "explorer/base/Tools_SettingsBatch.h"
#include "platform/ui.h"
#include "platform/win_types.h"

namespace Support {

// The pages of the tab control, by index.
enum OptionsPage : int { kGeneral, kUpdateRestore, kSpecifiersPage, kJobMaster, kFileLocations, kWizards };

struct OptionsPageInfo {
    const char* caption;
    bool shown;
    std::int32_t helpContext;  // 0: none
};
extern const std::array<OptionsPageInfo, 6> kOptionsPages;

// A check box of a page: its name, caption and tool tip; a reset box stands for its bit of
// optResetting.
struct OptionsBox {
    const char* name;
    int page;
    const char* caption;
    const char* toolTip;
    std::int16_t resetBit = 0;
};
std::span<const OptionsBox> OptionsBoxes();

// The three path boxes of the File Locations page.
enum OptionsPath : int { kSupRefPath, kIniPath, kORXLPath };

class OptionsForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmOptions"; }
    std::string FormTitle() const override { return "Quillmark Options"; }
    // The stand-in without a window answers Cancel.
    int RunModal() override { return win::IDCANCEL; }

    // The groups reset by OK, one bit each (the reset boxes' bits); set to 0 by the caller.
    std::int16_t optResetting = 0;

    // The controls' model: every check box by name (chkWiz(i) among them), the hidden
    // Wizards page's option, the specifier list and its selection (-1 none), the path boxes.
    std::map<std::string, bool> checked;
    bool optWizUse = false;
    std::array<std::int32_t, 8> chkWiz{};
    bool chkWizEnabled = false;
    std::vector<std::string> lstSpecifiers;
    int listIndex = -1;
    std::array<std::string, 3> paths;
    int currentPage = kGeneral;

    void Form_Load();
    // Opened from the project properties: the Specifiers page, its list read again.
    void ShowSpecifiersPage();
    // The current page changed (the view already shows it).
    void tabOptions_Click(int page);
    void optWiz_Click(int index);
    void btnAdd_Click();
    void btnEdit_Click();
    void btnRemove_Click();
    void btnChange_Click(OptionsPath which);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    bool SpecifiersChanged() const { return specifiersChanged_; }

protected:
    // The form shows the model again after a change; it hides after OK or Cancel.
    virtual void ModelChanged() {}
    virtual void Hide() {}
    virtual win::HWND Window() const { return 0; }

private:
    void ApplyToMainWindow() const;
    void WriteEditorSwitches() const;
    std::vector<Tools::SettingChange> StoreChanges() const;
    bool AskReset();
    void MoveSupportFiles() const;

    bool specifiersChanged_ = false;
    // The places as they were when the dialog loaded: a box still showing its place moves
    // nothing.
    std::array<std::string, 3> loadedPaths_;
};

void RegisterOptionsForm(std::function<std::unique_ptr<OptionsForm>()> maker);
// A new dialog, loaded.
std::unique_ptr<OptionsForm> NewOptions();

}  // namespace Support
