/*
 * Declares a modal-style Qt dialog whose opener configures it through public fields and reads the
 * outcome back from them. The page, the list level and the row vectors are shared state: the click
 * handlers and the private fill and show methods work on the same members, so a change to one has
 * to keep the others in step. Widgets hold no link to the vectors, so altered rows appear only
 * after the matching list is filled again.
 */
#pragma once
// The add-sections wizard on Qt: four pages (Masters, Jobs, Templates, Browse) that lead to
// chosen sections, documents, templates or files, the project's contents with the pending
// actions beside them, and OK, which carries them out. The lists keep their rows as fields
// in the model vectors; the widgets show them.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "explorer/addsections/AddContents.h"
#include "explorer/addsections/AddSourceLists.h"
#include "explorer/addsections/AddTransfers.h"
#include "platform/ui.h"

// Pointers are all this header needs of these types; code that calls their members must include
// their full definitions.
class DirListBox;
class DriveListBox;
class FileListBox;
class SectionNumberEdit;

// The dialogs of other parts the wizard opens, given by its opener.
struct AddCalls {
    // An empty std::function throws std::bad_function_call when called, so each member must be set
    // or tested before use.
    std::function<bool()> connMasters;        // frmConnMasters: its OK
    std::function<bool()> workDirs;           // frmWorkDirs: its OK
    // Returns nothing, so the caller cannot tell from it whether templates were changed.
    std::function<void(int kind)> templates;  // the template manager of that kind
};

class frmAdd : public QDialog {
public:
    // Takes no arguments, so the constructor runs before the opener can assign its members. Work
    // that depends on them has to wait until after that.
    frmAdd();

    // The opener's members.
    bool AddingSections = false;
    bool AddingOthDocs = false;
    // Separate from QDialog's own result code; setting one does not set the other.
    bool OK = false;
    AddCalls calls;

    // The values 0 to 3 match the valid indices of frames, so a further page needs a larger array
    // too.
    enum Page { kMasters = 0, kJobs = 1, kTemplates = 2, kBrowse = 3 };
    enum State { kProjects = 0, kDivisions = 1, kItems = 2 };

    QGroupBox* frameAdd;
    QTabWidget* tabAdd;
    std::array<QFrame*, 4> frames{};
    // Valid indices are 0 to 2: kBrowse (3) fits frames but would run past the end here, as
    // operator[] does not check.
    std::array<QTreeWidget*, 3> lvAdd{};
    QPushButton* btnBack;
    QPushButton* btnSelect;
    QPushButton* btnNext;
    QPushButton* btnConnect;
    QPushButton* btnWDirs;
    QLabel* lblMTInstrc;
    QLabel* lblJTInstrc;
    std::array<QLabel*, 2> lblAstrikInfo{};
    QLabel* lblTTInstrc;
    SectionNumberEdit* txtSection;
    QLabel* lblMF;
    QRadioButton* optMF95;
    QRadioButton* optMF04;
    QComboBox* cbMF2004Lev;
    QPushButton* btnTemps;
    QLabel* lblChsTemplate;
    QTreeWidget* lvTemplates;
    DriveListBox* driveBrowse;
    DirListBox* dirBrowse;
    FileListBox* fileBrowse;
    QLabel* lblBTSections;
    QLabel* lblBTDrive;
    QLabel* lblBTDirectories;
    QGroupBox* frameContents;
    QTreeWidget* lvOutline;
    QPushButton* btnAdd;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    QMenu* mnuRight_lvAdd;
    QMenu* mnuRight_lvOutline;
    QAction* mnuUndoOutlineAction;
    // Null until assigned, unlike the uninitialised pointers above, so these three can be tested
    // before use.
    QAction* mnuViewScope = nullptr;
    QAction* mnuViewOutline = nullptr;
    QAction* mnuViewSection = nullptr;

    // The model.
    AddSecs::ContentsList contents;
    std::vector<AddSecs::ProjectRow> projects;
    std::vector<AddSecs::DivisionRow> divisions;
    std::vector<AddSecs::ItemRow> items;
    std::vector<AddSecs::TemplateRow> templates;
    State state = kProjects;

    // The class has no Q_OBJECT, so these handlers are ordinary methods: Qt runs them only through
    // pointer or lambda connections or direct calls, not by name.
    void Form_Load();
    void tabAdd_Click();
    void btnNext_Click();
    void btnBack_Click();
    void btnSelect_Click();
    void btnAdd_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void btnConnect_Click();
    void btnWDirs_Click();
    void btnTemps_Click();
    void optMF95_Click();
    void optMF04_Click();
    void cbMF2004Lev_Click();
    void txtSection_Change();
    void txtSection_LostFocus();
    void mnuUndoOutlineAction_Click();
    void mnuViewOutline_Click();
    void mnuViewScope_Click();
    void mnuViewSection_Click();
    void driveBrowse_Change();
    void lvOutline_ColumnClick(int column);
    void lvTemplates_ColumnClick(int column);
    std::int32_t HelpContext() const;

protected:
    // Overrides QDialog's handling, where Escape rejects the dialog and Enter presses the default
    // button; keys not dealt with here need passing to the base.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildPages();
    void BuildItemListMenu();
    std::string FocusedItemFile() const;
    void BuildTemplatesPage(QWidget* page);
    void BuildBrowsePage(QWidget* page);
    void SetUpPage(int page);
    void ShowList(int index);
    void ShowOutline();
    void FillProjects();
    void PreselectJobsMasters();
    void ShowProjects();
    void ReloadProjects(std::int32_t pType);
    void FillDivisions();
    void FillItems();
    void ReadSelection();
    void CheckEnableOK();
    void ChekTPLEnable();
    void OpenNumberEntry();
    void NextFromLists();
    void EnableNextFromList(int index);
    void SaveDefaultTab();
    void SelectDropSource(const std::string& name);
    // Reads the public flag afresh on each call and ignores AddingOthDocs, so with both flags true
    // it still returns true.
    bool SectionsMode() const { return AddingSections; }
    int Visible() const;
    AddSecs::TransferTarget Target() const;

    ProjRec proj_;
    std::string lastDrive_;
    bool templatesDescending_ = false;
    std::string primaryMaster_;
    std::int32_t subType_ = 0;
    bool pageReady_ = false;
    bool numberReady_ = false;
    bool preselect_ = true;
};
