#pragma once
// The dialogs the main window's start-up opens, as headless code sees them: each form's
// public members and its logic over a Qt-free model of its controls, with one maker per
// form. The forms library registers the Qt forms; until a later part of the system
// registers a form, its maker gives a stand-in shown under the form's name, which the
// running program answers with one box and Cancel.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer/backup/BackupForm.h"
#include "explorer/tailoring/TailorProjectDialog.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/win_types.h"

namespace MainWindowForms {

// The text in capitals, as the forms compare folder and master names.
inline std::string Upper(const std::string& text) { return win::FoldCase(text); }

// The stand-in's box naming the dialog.
void ShowNotAvailable(const std::string& title);

// A form whose part of the system is not built yet: its own modal loop says so and cancels.
template <class Form>
class StandIn : public Form {
public:
    int RunModal() override {
        ShowNotAvailable(this->FormTitle());
        return win::IDCANCEL;
    }
};

// The registered maker's form, else the stand-in.
template <class Form>
std::unique_ptr<Form> Make(const std::function<std::unique_ptr<Form>()>& maker) {
    if (maker) return maker();
    return std::make_unique<StandIn<Form>>();
}

// An entry of a list box with check boxes.
struct CheckedEntry {
    std::string text;
    bool checked = false;
    bool operator==(const CheckedEntry&) const = default;
};

// frmWorkDirs, "Working Directories": the user's list of working directories.
class WorkDirsForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmWorkDirs"; }
    std::string FormTitle() const override { return "Working Directories"; }

    bool OK = false;
    bool b2ndActivation = false;

    // The controls' model: lstDirs, its selection (-1 none), lblDefDir, the two buttons.
    std::vector<CheckedEntry> lstDirs;
    int listIndex = -1;
    std::string lblDefDir;
    bool btnRemoveEnabled = false;
    bool btnDefaultEnabled = false;

    void Form_Load();
    void Form_Activate();
    void btnAdd_Click();
    void btnRemove_Click();
    void btnDefault_Click();
    // The check mark of the entry changed (already changed in lstDirs).
    void lstDirs_ItemCheck(int index);
    void btnOK_Click();
    void btnCancel_Click();
    // True when the working directory's connected masters may go (discon false: asks) or
    // went (discon true).
    bool ChkDisMaster(const std::string& workDir, bool discon);

protected:
    // The form shows the model again after a change; it hides after OK or Cancel.
    virtual void ModelChanged() {}
    virtual void Hide() {}

private:
    void SetButtons();
    void SetDefault();
    void SetCheck(int index, bool checked);
    bool bListChanged_ = false;
    std::vector<std::string> removedDirs_;
};

// frmNoMaster, "Connected Master Required": how the user wants to get a master.
class NoMasterForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmNoMaster"; }
    std::string FormTitle() const override { return "Connected Master Required"; }
    bool bOk = false;
    // 1 download, 2 restore a backup, 3 connect an existing master; 0 after Cancel.
    std::int16_t iWhich = 0;
};

// frmConnMasters, "Connect Masters": which masters are connected and which is primary.
class ConnMastersForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmConnMasters"; }
    std::string FormTitle() const override { return caption; }

    bool OK = false;
    bool chk = false;

    // The controls' model.
    std::string caption = "Connect Masters";
    std::vector<CheckedEntry> lstMasters;
    std::vector<std::string> cbDefMaster;  // sorted
    int cbDefMasterIndex = -1;
    bool btnOKEnabled = false;
    bool btnScanEnabled = false;
    std::string btnCancelCaption = "Stop";
    std::string lblTotal;
    bool lblTotalShown = false;
    // The folder a walk is in and the sub folder it is entering; lblSearching and
    // lblSearchDir show from the first scan on.
    std::string lblDir;
    std::string lblSearchDir;
    bool scanLabelsShown = false;
    bool searching = false;

    void Form_Load();
    // The first search (the timer's one tick).
    void Timer1_Timer();
    void btnScan_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void cbDefMaster_Click(int index);
    // The check mark of the entry changed (already changed in lstMasters).
    void lstMasters_ItemCheck(int index);

    // The entry of a master folder; its folder rebuilt from an entry.
    static std::string EntryFor(const std::string& folder);
    static std::string ParseMaster(const std::string& entry);

protected:
    virtual void ModelChanged() {}
    virtual void Hide() {}
    // Lets window messages through during a walk.
    virtual void PumpMessages() {}
    // lblDir or lblSearchDir changed during a walk.
    virtual void SearchFoldersChanged() {}

private:
    void FindPulls(const std::string& folder);
    void AddOne(const std::string& folder);
    void BSort();
    std::string ComboText() const;
    void AddToCombo(const std::string& name);
    void RemoveFromCombo(const std::string& name);
    bool busy_ = false;
    bool stop_ = false;
};

// frmBackup, built with backup and restore.
using BackupForm = Backup::BackupForm;

// frmTailorProject: the tailoring dialog over the listed sections of the current project.
using TailorProjectForm = Tailoring::TailorProjectForm;

struct Makers {
    std::function<std::unique_ptr<WorkDirsForm>()> frmWorkDirs;
    std::function<std::unique_ptr<NoMasterForm>()> frmNoMaster;
    std::function<std::unique_ptr<ConnMastersForm>()> frmConnMasters;
    std::function<std::unique_ptr<BackupForm>()> frmBackup;
    std::function<std::unique_ptr<TailorProjectForm>()> frmTailorProject;
};

// Installs the makers and gives back those installed before; a maker left empty gives the
// stand-in.
Makers RegisterMakers(Makers makers);

std::unique_ptr<WorkDirsForm> NewWorkDirs();
std::unique_ptr<NoMasterForm> NewNoMaster();
std::unique_ptr<ConnMastersForm> NewConnMasters();
std::unique_ptr<BackupForm> NewBackup();
std::unique_ptr<TailorProjectForm> NewTailorProject();

}  // namespace MainWindowForms
