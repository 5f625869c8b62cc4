#pragma once
// The project properties dialog without its window: every control is a plain state in a
// table by its name ("txtJName", "optFormat(2)", "cbSpec(17)"), the pages of the two tab
// controls and the cycle grid are members, and the handlers do what a click, a key or a
// change of focus does on the dialog. Setting a box or option from code runs its Click
// reaction as the user's choice would; bIgnoreOptionClick (the shared click guard) and
// bSettingControls silence the reactions that test them. The Qt form mirrors the states.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/win_types.h"

namespace Properties {

// The states every control has; the fields a kind of control does not use stay at rest.
struct Control {
    std::string caption;
    std::string text;
    std::string toolTip;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool locked = false;
    bool red = false;  // the text shows in red (a project name in use)
    std::vector<std::string> items;
    int listIndex = -1;
    int maxLength = 0;  // 0: no limit
};

// A date picked in the calendar; month and day 0 when none is selected.
struct DatePick {
    int month = 0;
    int day = 0;
    int year = 0;
};

// What the cover's "Select/C&opy..." browser is set to.
struct CoverBrowse {
    std::string caption;
    std::string drive;
    std::string folder;
    std::string pattern;
    std::int32_t helpId = 0;
};

// The dialogs of other parts that the properties dialog opens, given by its opener.
struct Calls {
    // frmWorkDirs: its OK.
    std::function<bool()> workDirs;
    // frmConnMasters from the dialog, sCurJobMaster in master: its OK, master its choice.
    std::function<bool(std::string& master)> connMasters;
    // frmOptions on its specifiers page.
    std::function<void()> options;
    // frmCalendar on today's date: the pick after "OK", nothing after "Cancel".
    std::function<std::optional<DatePick>()> calendar;
    // frmDirBrowse as a file picker: the chosen file's folder and name.
    std::function<std::optional<std::pair<std::string, std::string>>(const CoverBrowse&)> browseCover;
};

constexpr int kPageCount = 6;
constexpr int kDivisions = 50;
constexpr int kGridRows = 6;  // the header row and five cycle rows
constexpr int kGridCols = 6;

class ProjProps {
public:
    ProjProps();
    virtual ~ProjProps() = default;

    // The opener's members.
    std::int16_t Mode = 0;
    std::int32_t PType = 0;
    bool OK = false;
    bool bOverrideOK = false;
    Calls calls;
    win::HWND hWnd = 0;  // the dialog's window, owner of its boxes
    // The dialog is shown (the sections check warns only then); hidden after OK or Cancel.
    bool visible = false;
    bool hidden = false;

    // A control by its name; an unknown name is a fault of the caller (std::out_of_range).
    Control& C(const std::string& name);
    const Control& C(const std::string& name) const;
    static std::string Indexed(const char* name, int index);
    // In no particular order.
    const std::unordered_map<std::string, Control>& Controls() const { return controls_; }

    // The tab control tabProps: the current page, each page's caption and visibility, and
    // the enabled state of each page's frame.
    int tabProps = 0;
    std::array<std::string, kPageCount> pageCaption;
    std::array<bool, kPageCount> pageVisible{};
    std::array<bool, kPageCount> frameEnabled{};
    // tabDivSpecs: the current page and its three pages' enabled states.
    int tabDivSpecs = 0;
    std::array<bool, 3> divPageEnabled{true, true, true};
    // grdCycle: the cells (row 0 the titles), their green marks and the current cell.
    std::array<std::array<std::string, kGridCols>, kGridRows> grid{};
    std::array<std::array<bool, kGridCols>, kGridRows> green{};
    int gridRow = 1;
    int gridCol = 0;
    // The control that has the focus as the dialog put it there ("" none named).
    std::string focus;
    // The caption of the window.
    std::string caption = "Project Properties";

    // The load and the buttons.
    void Form_Load();
    void btnOK_Click();
    void btnCancel_Click();
    void btnPrint_Click();
    void Command3_Click();
    bool VeriSource();

    // Pages.
    void tabProps_Click(int page);
    void Form_Click();
    // Ctrl+Tab (backwards with shift); true when the key was taken.
    bool Form_KeyDown(bool ctrl, bool shift, bool tab);
    void tabDivSpecs_Click(int page);
    std::int32_t HelpContext() const;

    // A user's click on a check box (its value flips) or an option (it becomes chosen).
    void Click(const std::string& name);
    // Setting from code: runs the reaction when the value changes.
    void SetCheck(const std::string& name, bool checked);
    void Select(const std::string& option);
    bool Checked(const std::string& name) const { return C(name).checked; }

    // Combo and list choices (an index of the control's items).
    void Choose(const std::string& combo, int index);
    void cbMaster_Click();
    void cbJDirs_Click();
    void cbMDirs_Click();
    void cmdJWorkingDirs_Click();
    void cmdMWorkingDirs_Click();
    void cmdMasterList_Click();

    // View preferences.
    void LoadProjectViewPrefs(std::int32_t& word, char kind);
    bool SetProjectViewPrefs(std::int32_t& word, std::int32_t& printWord, char kind);

    // Submittal format, MasterFormat, units, review status.
    static int OptionToSubFmt(int index);
    void DefaultSubFormat();
    bool VeriSubFmt(int kind);
    void CheckSubTyp();
    void EnableAmdLev(int status);
    std::string fraFormatTag;
    std::string fraStatusTag = "0";

    // The schedule.
    void grdCycle_Click(int row, int col);
    void grdCycle_DblClick(int row, int col);
    void grdCycle_KeyPress();
    void btnAdd_Click();
    void cmd1Ok_Click();
    void cmdCanDate_Click();
    void btnCalendar_Click();
    void medDate_GotFocus();
    bool ValTheDate(const std::string& text);
    void ClearGrid();
    int DateTarget = 0;
    int EditRow = -1;
    int EditCol = -1;
    bool entryOpen = false;

    // The cover page.
    void chkCoverLtr(bool used);
    void CheckCover(const std::string& kind, bool chosen);
    void checkChecks();
    void CreateCvrIfMissing(const std::string& path);
    void btnEdit_Click();
    void btnCopy_Click();
    std::string storedCover;  // the loaded cover name, its last path element

    // The specifiers.
    void ListSpecifiersOnForm(int mode);
    void cbSpec_GotFocus(int index);
    void cbSpec_Change(int index);
    void btnSpAdd_Click();
    void btnMod_Click();
    int SpecBoxIndex = 0;

    // Field rules: focus, typed characters (0 when dropped, else the character to insert),
    // a change of text, leaving a box, a click in a comments box.
    void GotFocus(const std::string& box);
    int KeyPress(const std::string& box, int key);
    void Changed(const std::string& box);
    void LostFocus(const std::string& box);
    void CommentsClick(const std::string& box);
    // The caret and selection the dialog set in a box (Lib.SetSel or after the stamp).
    struct Selection {
        std::string box;
        int start = 0;
        int length = 0;
    };
    Selection selection;
    bool NameRecheck = false;

    // The state that the neighbouring procedures share.
    JobInfo curJobInfo;
    MasterInfo curMasterInfo{};
    std::int32_t lViewPrefs = 0;
    std::string sOrigWorkDir;
    bool bChangeWorkDir = false;
    bool bSettingControls = false;
    bool bDefaultViewPrefs = false;
    bool StampArmed = true;

    // The properties report's text as "Print..." writes it, with today's date.
    std::string ReportText(const std::string& date) const;

protected:
    // The view shows the model again (after a change made outside an event of the view).
    virtual void Redraw() {}

private:
    using Handler = std::function<void()>;
    void AddControls();
    void AddOptionGroup(const char* name, int first, int last);
    void AddToGroup(const std::string& option, const std::string& group);
    void RunClick(const std::string& name);
    std::string GroupOf(const std::string& name) const;
    int ChosenIndex(const char* group, int first, int last) const;
    bool NewJob() const { return Mode == 0 && PType == Projects::kJob; }

    // The load's steps.
    void LoadJob();
    void LoadExistingJob();
    void LoadNewJob();
    void LoadMaster();
    void LoadExistingMaster();
    void LoadNewMaster();
    void LoadCommonEnd();
    void ShowFormatAndNumbering(std::int32_t masterWord);
    int MatchWorkDir(const std::vector<std::string>& dirs, const std::string& folder) const;
    void FillWorkDirs(const char* combo, bool selectDefault);

    // The formats' reactions.
    void FormatChosen(const char* group, const char* box, int index);
    int SectionsFormat(std::string* section) const;

    // Saving.
    bool CheckNewProject();
    void SaveJob();
    void SaveMaster();
    bool NameFree(const std::string& name, const char* wording);
    bool FolderFree(const ProjRec& proj, const char* dirs, const char* nameBox);
    bool ConfirmMasterFormat();
    void FillJobInfo();
    void UpdateSpecifierList();
    std::string CoverFileOnSave();
    void FillMasterInfo();
    std::string PackSpecifiers(int first, int last) const;
    // printConfigStored: the OK's print configuration went in with the job's files.
    void AfterWrite(const ProjRec& proj, const std::string& title, bool printConfigStored = false);
    void MoveProject(ProjRec& proj);
    void RewriteLocationFiles(const ProjRec& moved, const std::string& oldDir, const std::string& newDir);
    void StorePrintConfig(std::int32_t printWord);
    // The project's stored print configuration with the OK's print options, in `format`;
    // its file is what the library names for `file` (empty: the project's own).
    void PrintConfigOnSave(const ProjRec& proj, const JobHdrInfo& header, std::int32_t printWord,
                           const std::string& file);
    bool CreateNewJob(const ProjRec& proj);
    // The job's three files and its print configuration replaced as one set.
    bool SaveJobFiles(const ProjRec& proj);
    bool CreateNewMaster(const ProjRec& proj);
    void CheckUnusedDivSpecs();
    std::int32_t printWord_ = 0;

    // The schedule's entry.
    void OpenEntry(int maxLength);
    void CloseEntry();
    void PickDateInto(int row, int col);
    void WriteShortDate(int row, int col, const DatePick& date);
    void InvalidDate();

    // The cover and the specifiers.
    std::string PullDataFolder() const;
    void RefillSpecifiers();
    std::vector<std::string> specifiers_;  // the frequently used specifiers at load

    void NameChanged(const char* nameBox, const char* titleBox);
    std::string SpecText(int division) const;

    // Looked up by name at every step of the dialog: hashed, not ordered.
    std::unordered_map<std::string, Control> controls_;
    std::map<std::string, Handler> clicks_;
    std::map<std::string, std::string> groupOf_;
    // Each option group's options, by the group's name.
    std::map<std::string, std::vector<std::string>> membersOf_;
    std::string entryBox_;  // txtInputDate's text is C("txtInputDate").text
};

// "Job" or "Master", the project type as the dialog's captions and messages name it.
inline std::string TypeWord(std::int32_t pType) { return pType == Projects::kJob ? "Job" : "Master"; }

// The head of a new document file in the form the explorer writes new files in: the SGML
// document type and "<DOC>", or the XML declaration and the DOC root.
std::string NewDocumentHead();

// The connected masters' names (their folder names in capitals), in order.
std::vector<std::string> ConnectedMasterNames();

// Division titles of the edition (0 or MasterFormat 2010): empty when the division has
// none, also for the library's "unknown division" answers.
std::string UsedDivisionTitle(int division, std::int32_t edition);

}  // namespace Properties
