// The selection of the main window and the menu update that follows it: a table of
// selections giving each item's enabled state and caption, and the selection readers.
#include <gtest/gtest.h>

#include <functional>

#include "explorer/base/SortCollection.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/ProjRec.h"
#include "testkit/row_name.h"

namespace {

using MainWindow::TreeNode;

// Builds a selection by hand: the tree's project and sub nodes, the current project and the
// list's rows.
class MenuStateTest : public ExplorerTest {
public:
    using ExplorerTest::Row;
    using ExplorerTest::Sub;

    // The base fixture is set up first and the work directory is made on top of it. TearDown goes
    // the other way round.
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
    }
    // The Word state is reached through a global accessor and outlives the test object. Rows that
    // set bWordExists would otherwise leave it on for later tests, and the row that expects Word
    // to be missing would depend on the order of the run.
    void TearDown() override {
        Lib::TheWordState() = Lib::WordState{};
        ExplorerTest::TearDown();
    }

    // Makes a project node under its root, makes it the current project and selects it, as if the
    // user had clicked it with its sections listed. Project(kJob, "HOSPITAL") gives the key
    // C:\QM\Jobs\HOSPITAL and the tag "1", a master the tag "0". The returned node is the parent
    // that Sub needs for folders below the project. Calling it again replaces the current project
    // and moves the selection, but leaves the earlier node in the tree.
    TreeNode& Project(std::int32_t type, const std::string& name) {
        const std::string root = type == Projects::kJob ? "Jobs" : "Masters";
        TreeNode* top = state.tree.Find(root);
        // The root is added only when it is not there yet, so a second project of the same kind
        // hangs under the same root instead of adding its key twice.
        if (top == nullptr) top = &state.tree.Add(nullptr, root, root, "", 0, 0);
        const std::string key = "C:\\QM\\" + root + "\\" + name;
        TreeNode& node = state.tree.Add(top, key, name, type == Projects::kJob ? "1" : "0", 0, 0);
        ProjRec& proj = Projects::CurProj();
        // Resets the whole record before filling it, so no field of an earlier project survives
        // into this one.
        proj = ProjRec{};
        proj.Name = name;
        proj.path = key;
        proj.PType = type;
        state.tree.selected = &node;
        state.list.tag = "Sections";
        return node;
    }
    // Goes through Project first so that the current project keeps its type while its name is
    // emptied. The type left behind still matters: after a job the disabled search item reads
    // "Search/Replace...", after a master "Search...". The selection then moves up to a root node
    // and the list shows projects instead of sections.
    void NoProject(std::int32_t lastType) {
        Project(lastType, "LAST");
        Projects::CurProj().Name.clear();
        state.tree.selected = state.tree.Roots().front().get();
        state.list.tag = lastType == Projects::kJob ? "Jobs" : "Masters";
    }
    // Marks the connected master records of that name as read-only. A name without a record
    // changes nothing and reports nothing, so a misspelt name shows up only as wrong menu states.
    // It has to run before SetMenus.
    static void ReadOnly(const std::string& master) {
        for (const ConnectedMasterRef& record : *Projects::gCnMasters())
            if (record->Master() == master) record->Flags(ConnectedMaster::kReadOnly);
    }

    // "on " or "off " and the caption; a toolbar button "on" or "off".
    std::string Item(const std::string& name) const {
        // rfind with position 0 can only match at the start, so this is a prefix test. "tb:Print"
        // is looked up as the button "Print", because substr(3) drops the prefix.
        if (name.rfind("tb:", 0) == 0) return state.menus.Button(name.substr(3)).enabled ? "on" : "off";
        const MainWindow::MenuItemState& item = state.menus.Item(name);
        return (item.enabled ? "on " : "off ") + item.caption;
    }
};

// The selection is a function and not data because it needs the fixture's tree and list, which
// exist only once the test runs. The items pair a menu item, or a button with "tb:", with the text
// that Item returns for it.
struct MenuStateMenuCase {
    const char* name;
    std::function<void(MenuStateTest&)> select;
    std::vector<std::pair<std::string, std::string>> items;
};
// googletest finds this overload by argument-dependent lookup and prints the row's name. Otherwise
// it would dump the bytes of the struct, as it cannot print a std::function.
void PrintTo(const MenuStateMenuCase& row, std::ostream* out) { *out << row.name; }

class MenuStateTable : public MenuStateTest, public testing::WithParamInterface<MenuStateMenuCase> {};

// The selection must be complete before SetMenus, which is called once and on which every
// expectation relies. The items of a row are checked one after another without stopping, so one
// run shows all the wrong ones.
TEST_P(MenuStateTable, ItemsFollowTheSelection) {
    GetParam().select(*this);
    MainWindow::SetMenus(state);
    for (const auto& [name, expected] : GetParam().items) EXPECT_EQ(Item(name), expected) << name;
}

// Hospital and Demo are free functions so that they can serve both as the select function of a row
// and as a plain call with *this in the tests further down.
void Hospital(MenuStateTest& t) { t.Project(Projects::kJob, "HOSPITAL"); }
void Demo(MenuStateTest& t) { t.Project(Projects::kMaster, "DEMO"); }

// Captions are compared in full, with their ampersands, since these mark the access keys. Most
// disabled items fall back to a caption without the project's name: "on &Rename Job HOSPITAL..."
// against "off &Rename...". A new row needs only the items that set its selection apart from the
// others.
INSTANTIATE_TEST_SUITE_P(
    Selections, MenuStateTable,
    testing::Values(
        MenuStateMenuCase{"NoProjectAfterAJob",
                          [](MenuStateTest& t) { t.NoProject(Projects::kJob); },
                          {{"mnuProjectAddSec", "off &Add Sections..."},
                           {"mnuProjectTailorSec", "off &Tailor..."},
                           {"mnuProjectSearchSec", "off Search/Replace..."},
                           {"mnuProjectSaveAll", "off Save to XM&L/SGML Format..."},
                           {"mnuProjectRename", "off &Rename..."},
                           {"mnuProjectDuplicate", "off D&uplicate..."},
                           {"mnuProjectDelete", "off &Delete..."},
                           {"mnuProjectPrint", "off &Process and Print/Publish..."},
                           {"mnuProjectProperties", "off Propert&ies..."},
                           {"mnuSectionsSelAll", "off &Select All"},
                           {"mnuProcRefProc", "off &Reference Processing..."},
                           {"mnuProcRegister", "off &Export Submittal Register..."},
                           {"tb:AddSections", "off"},
                           {"tb:ProjProperties", "off"},
                           {"tb:Print", "off"},
                           {"tb:Edit", "off"}}},
        MenuStateMenuCase{"NoProjectAfterAMaster",
                          [](MenuStateTest& t) { t.NoProject(Projects::kMaster); },
                          {{"mnuProjectSearchSec", "off Search..."}, {"mnuProjectsRightSearchSec", "off Search..."}}},
        MenuStateMenuCase{"JobWithItsSections",
                          Hospital,
                          {{"mnuProjectAddSec", "on &Add Sections..."},
                           {"mnuProjectTailorSec", "on &Tailor Job HOSPITAL..."},
                           {"mnuProjectSearchSec", "on Search/Replace Job HOSPITAL..."},
                           {"mnuProjectSaveAll", "on Save Job HOSPITAL to XM&L/SGML Format..."},
                           {"mnuProjectRename", "on &Rename Job HOSPITAL..."},
                           {"mnuProjectDuplicate", "on D&uplicate Job HOSPITAL..."},
                           {"mnuProjectDelete", "on &Delete Job HOSPITAL..."},
                           {"mnuProjectAddOth", "on Add QM D&ocuments..."},
                           {"mnuProjectsRightTailorSec", "on &Tailor Job HOSPITAL..."},
                           {"mnuProjectsRightSaveAll", "on Save Job HOSPITAL to XM&L/SGML Format..."},
                           {"mnuProcConvertToAutoNumbering", "on Convert Job HOSPITAL to Automatic Numbering..."},
                           {"mnuProcRegister", "on &Export Submittal Register..."},
                           {"mnuProcRefProc", "on &Reference Processing for Job HOSPITAL..."},
                           {"mnuSectionsRenumber", "off Re&number..."},
                           {"mnuSectionsRightRename", "off &Rename..."},
                           {"mnuSectionsRightDelete", "on &Delete..."},
                           {"mnuSectionsDelete", "off &Delete..."},
                           {"mnuProjectsRightPDFDelSub", "off Delete PDF &Sub Folder"},
                           {"tb:AddSections", "on"},
                           {"tb:Print", "on"}}},
        MenuStateMenuCase{"ReadOnlyMaster",
                          [](MenuStateTest& t) {
                              // The flag goes on the connected master's record, not on the
                              // project, so it can be set before the project node exists. Commands
                              // that change the master go off, while duplicating, printing and the
                              // properties stay on. The search caption loses its "Replace" but the
                              // item stays enabled.
                              t.ReadOnly("DEMO");
                              Demo(t);
                          },
                          {{"mnuProjectAddSec", "off &Add Sections..."},
                           {"mnuProjectTailorSec", "off &Tailor..."},
                           {"mnuProjectRevisionsSec", "off &Execute Revisions..."},
                           {"mnuProjectChangeNoticesSec", "off Remove &Change/Highlight Tags..."},
                           {"mnuProjectSaveAll", "off Save to XM&L/SGML Format..."},
                           {"mnuProjectRename", "off &Rename..."},
                           {"mnuProjectDelete", "off &Delete..."},
                           {"mnuProcRelease", "off Release &Processing..."},
                           {"mnuProjectsRightRelease", "off R&elease Processing..."},
                           {"mnuSectionsRenumber", "off Re&number..."},
                           {"mnuProjectDuplicate", "on D&uplicate Master DEMO..."},
                           {"mnuProjectPrint", "on &Process and Print/Publish..."},
                           {"mnuProjectProperties", "on Propert&ies..."},
                           {"mnuProjectSearchSec", "on Search Master DEMO..."},
                           {"mnuProcConvertToAutoNumbering", "off Convert to Automatic Numbering..."},
                           {"tb:AddSections", "off"},
                           {"tb:ProjProperties", "on"}}},
        MenuStateMenuCase{"WritableMaster",
                          Demo,
                          {{"mnuSectionsRenumber", "on Re&number..."},
                           {"mnuSectionsRightRenumber", "on Re&number..."},
                           {"mnuProjectAddOth", "off Add QM D&ocuments..."},
                           {"mnuProcRegister", "off &Export Submittal Register..."},
                           {"mnuProjectSearchSec", "on Search/Replace Master DEMO..."}}},
        MenuStateMenuCase{
            "FoundFilesOfAJob",
            [](MenuStateTest& t) { t.Sub(t.Project(Projects::kJob, "HOSPITAL"), "Found Files", "Sections"); },
            {{"mnuProjectSearchSec", "on Search/Replace Again..."},
             {"mnuProjectsRightSearchSec", "on Search/Replace Again..."}}},
        MenuStateMenuCase{"FoundFilesOfAReadOnlyMaster",
                          [](MenuStateTest& t) {
                              // Three conditions meet here: the read-only record, the Found Files
                              // node and a selected section. The first turns "Search/Replace" into
                              // "Search", the second adds "Again".
                              t.ReadOnly("DEMO");
                              t.Sub(t.Project(Projects::kMaster, "DEMO"), "Found Files", "Sections");
                              t.Row("01010", ".sec", true);
                          },
                          {{"mnuProjectSearchSec", "on Search Again..."}, {"mnuSectionsSearch", "on Search Again..."}}},
        MenuStateMenuCase{"ProcessedFileChosen",
                          [](MenuStateTest& t) {
                              // With a print file selected, the commands that work on section text
                              // go off, while edit, delete, e-mail and print stay on. The print
                              // captions drop the word "Process", and the edit caption shows the
                              // name with its extension, HOSPITAL.prn.
                              t.Sub(t.Project(Projects::kJob, "HOSPITAL"), "Processed Files", "Processed Files");
                              t.Row("HOSPITAL.prn", ".prn", true);
                          },
                          {{"mnuSectionsSearch", "off Search/Replace..."},
                           {"mnuSectionsTailor", "off &Tailor..."},
                           {"mnuSectionsRevisions", "off E&xecute Revisions..."},
                           {"mnuSectionsChangeNotices", "off Remove &Change/Highlight Tags..."},
                           {"mnuSectionsSaveAll", "off Save to XM&L/SGML format..."},
                           {"mnuSectionsRenumber", "off Re&number..."},
                           {"mnuSectionsOverwrite", "off &Overwrite..."},
                           {"mnuSectionsProperties", "off Propert&ies..."},
                           {"mnuSectionsEdit", "on &Edit HOSPITAL.prn"},
                           {"mnuSectionsDelete", "on &Delete..."},
                           {"mnuSectionsEmail", "on E-&mail..."},
                           {"mnuProjectPrint", "on Print/Publish..."},
                           {"mnuProjectsRightPrint", "on &Print/Publish..."},
                           {"mnuSectionsPrint", "on &Print/Publish..."},
                           {"mnuSectionsRightPrint", "on &Print/Publish..."},
                           {"tb:Edit", "on"},
                           {"tb:SecProperties", "off"}}},
        MenuStateMenuCase{"PdfFileChosen",
                          [](MenuStateTest& t) {
                              // For a PDF file all four print items get the shorter caption
                              // "&Print", in the project menu as well as in the section menus.
                              t.Sub(t.Project(Projects::kJob, "HOSPITAL"), "PDF Files", "Files");
                              t.Row("HOSPITAL.pdf", ".pdf", true);
                          },
                          {{"mnuProjectPrint", "on &Print"},
                           {"mnuProjectsRightPrint", "on &Print"},
                           {"mnuSectionsPrint", "on &Print"},
                           {"mnuSectionsRightPrint", "on &Print"}}},
        MenuStateMenuCase{
            "WordSectionOfAMaster",
            [](MenuStateTest& t) {
                // Word has to be marked as present by hand, or the edit item would be off as in
                // WordFilesWithoutWord. TearDown clears the mark again.
                Lib::TheWordState().bWordExists = true;
                t.Sub(t.Project(Projects::kMaster, "DEMO"), "Word Files", "Word Files");
                t.Row("01010", ".doc", true);
            },
            {{"mnuSectionsPrint", "on &Print"}, {"mnuSectionsRightEditAsWQuill", "on Edit 01010 as &Word Document"}}},
        MenuStateMenuCase{
            "PublishedWordSectionOfAMaster",
            [](MenuStateTest& t) {
                // The same expectations as for .doc, so the newer extension must be recognised as
                // a Word file too.
                Lib::TheWordState().bWordExists = true;
                t.Sub(t.Project(Projects::kMaster, "DEMO"), "Word Files", "Word Files");
                t.Row("01010", ".docx", true);
            },
            {{"mnuSectionsPrint", "on &Print"}, {"mnuSectionsRightEditAsWQuill", "on Edit 01010 as &Word Document"}}},
        MenuStateMenuCase{"WordFilesWithoutWord",
                          [](MenuStateTest& t) {
                              // Nothing sets bWordExists here, so this row relies on the state
                              // that TearDown leaves behind. Without Word the section print item
                              // goes back to its processing caption, and editing as a Word
                              // document is off with no file name in the caption.
                              t.Sub(t.Project(Projects::kMaster, "DEMO"), "Word Files", "Word Files");
                              t.Row("NOTES", ".doc", true);
                          },
                          {{"mnuSectionsPrint", "on &Process && Print/Publish..."},
                           {"mnuSectionsRightEditAsWQuill", "off Edit as &Word Document"}}},
        MenuStateMenuCase{"PdfSubFolderOfAJob",
                          [](MenuStateTest& t) {
                              // Two levels are needed: the project's PDF Files node and a folder
                              // below it. The PDF Files node itself cannot be deleted as a sub
                              // folder, and the plain job row expects the item off as well.
                              TreeNode& pdf = t.Sub(t.Project(Projects::kJob, "HOSPITAL"), "PDF Files", "Files");
                              t.Sub(pdf, "PHASE1", "Files");
                          },
                          {{"mnuProjectsRightPDFDelSub", "on Delete PDF &Sub Folder"}}},
        MenuStateMenuCase{"PdfSubFolderOfAMaster",
                          [](MenuStateTest& t) {
                              // The same tree as in the row before but under a master, so the
                              // project's type alone decides the difference.
                              TreeNode& pdf = t.Sub(t.Project(Projects::kMaster, "DEMO"), "PDF Files", "Files");
                              t.Sub(pdf, "PHASE1", "Files");
                          },
                          {{"mnuProjectsRightPDFDelSub", "off Delete PDF &Sub Folder"}}},
        MenuStateMenuCase{"OtherFilesNothingChosen",
                          [](MenuStateTest& t) {
                              // The row is in the list but not selected. The popup's delete item
                              // is on all the same, while the one in the Sections menu needs a
                              // selection.
                              t.Sub(t.Project(Projects::kJob, "HOSPITAL"), "Documents", "Files");
                              t.Row("SPEC.tpl", ".tpl", false);
                          },
                          {{"mnuSectionsRightDelete", "on &Delete..."}, {"mnuSectionsDelete", "off &Delete..."}}},
        MenuStateMenuCase{"SectionOfAJobChosen",
                          [](MenuStateTest& t) {
                              // The project node stays selected and a section is chosen in the
                              // list, so both menus are in use. Reference processing then refers
                              // to the selected sections and no longer to the job.
                              Hospital(t);
                              t.Row("01010", ".sec", true);
                          },
                          {{"mnuSectionsEdit", "on &Edit 01010"},
                           {"mnuSectionsRightOpen", "on &Edit 01010"},
                           {"mnuSectionsSearch", "on Search/Replace Sec 01010"},
                           {"mnuSectionsRightSearch", "on Search/Replace Sec 01010"},
                           {"mnuSectionsRename", "on &Rename 01010..."},
                           {"mnuSectionsRightRename", "on &Rename 01010..."},
                           {"mnuSectionsOverwrite", "on &Overwrite..."},
                           {"mnuSectionsTailor", "on &Tailor..."},
                           {"mnuSectionsProperties", "on Propert&ies..."},
                           {"mnuSectionsPrint", "on &Process && Print/Publish..."},
                           {"mnuProcRefProc", "on &Reference Processing for Selected Section(s)..."},
                           {"tb:SecProperties", "on"}}}),
    testkit::RowName());

// The selection stays the same and only the setting changes between the two SetMenus calls.
// Connect is switched by its enabled state, Show by its visibility, so the two need different
// checks.
TEST_F(MenuStateTest, ConnectAndShowFollowTheConnectedMastersOnlyFlag) {
    Hospital(*this);
    MainWindow::SetMenus(state);
    EXPECT_EQ(Item("mnuProjectsRightConnect"), "off &Connect This Master");
    EXPECT_FALSE(state.menus.Item("mnuProjectsRightShow").visible);
    MainWindow::Settings().bConnectedMastersOnly = false;
    MainWindow::SetMenus(state);
    EXPECT_EQ(Item("mnuProjectsRightConnect"), "on &Connect This Master");
    EXPECT_TRUE(state.menus.Item("mnuProjectsRightShow").visible);
}

// With both settings off, a job that would otherwise enable the two commands gets them disabled,
// with captions that do not name it.
TEST_F(MenuStateTest, SaveAllAndConvertOnlyWhenTheSettingsOfferThem) {
    MainWindow::Settings().bEnableSaveAll = false;
    MainWindow::Settings().bEnableConvertToAutomaticNumbering = false;
    Hospital(*this);
    MainWindow::SetMenus(state);
    EXPECT_EQ(Item("mnuProjectSaveAll"), "off Save to XM&L/SGML Format...");
    EXPECT_EQ(Item("mnuProcConvertToAutoNumbering"), "off Convert to Automatic Numbering...");
    // The setting disables the conversion items but does not hide them, in the menu or in the
    // reference bar.
    EXPECT_TRUE(state.menus.Item("mnuProcConvertToAutoNumbering").visible);
    EXPECT_TRUE(state.menus.Item("mnuRefBarConvertToAutoNumbering").visible);
}

// Captions must be built afresh on each update. If a name were inserted into the caption already
// shown, the second project would give a text with both names or keep HOSPITAL.
TEST_F(MenuStateTest, ASecondProjectRenamesEveryCaption) {
    Hospital(*this);
    MainWindow::SetMenus(state);
    Project(Projects::kJob, "CLINIC");
    MainWindow::SetMenus(state);
    EXPECT_EQ(Item("mnuProjectTailorSec"), "on &Tailor Job CLINIC...");
    EXPECT_EQ(Item("mnuProjectDelete"), "on &Delete Job CLINIC...");
    EXPECT_EQ(Item("mnuProcConvertToAutoNumbering"), "on Convert Job CLINIC to Automatic Numbering...");
    EXPECT_EQ(Item("mnuProcRefProc"), "on &Reference Processing for Job CLINIC...");
}

// Clearing the selection disables the items, but not each caption is reset. Edit and Rename in the
// Sections menu keep the last name, 01010, whereas the popup's Rename returns to its plain text.
// Code that rebuilds all captions on every update would change this.
TEST_F(MenuStateTest, UnchangedCaptionsKeepTheLastEnabledRun) {
    Hospital(*this);
    Row("01010", ".sec", true);
    MainWindow::SetMenus(state);
    // Only the selected mark is cleared. The row stays in the list, so the second update differs
    // from the first by the selection alone.
    state.list.rows.front().selected = false;
    MainWindow::SetMenus(state);
    EXPECT_EQ(Item("mnuSectionsEdit"), "off &Edit 01010");
    EXPECT_EQ(Item("mnuSectionsRename"), "off &Rename 01010...");
    EXPECT_EQ(Item("mnuSectionsRightRename"), "off &Rename...");
}

// Outside the single project view Open is both disabled and hidden, and the toolbar button follows
// its enabled state. The tree selection stays the same throughout, so iProjectView is the only
// cause of the change.
TEST_F(MenuStateTest, OpenBelongsToTheSingleProjectView) {
    Hospital(*this);
    MainWindow::SetMenus(state);
    EXPECT_EQ(Item("mnuProjectOpen"), "off &Open");
    EXPECT_FALSE(state.menus.Item("mnuProjectOpen").visible);
    EXPECT_EQ(Item("tb:Open"), "off");
    state.iProjectView = 1;
    MainWindow::SetMenus(state);
    EXPECT_EQ(Item("mnuProjectOpen"), "on &Open");
    EXPECT_TRUE(state.menus.Item("mnuProjectOpen").visible);
    EXPECT_EQ(Item("tb:Open"), "on");
}

// The help contexts are set by SetMenus and depend on the selection: the properties item has 1250
// for a job and 1050 for a master. They can differ from the fixed id table, which gives 4000 for
// mnuSectionsRightPrint where a job gives 4050 here.
TEST_F(MenuStateTest, HelpContextsFollowTheProjectKind) {
    Hospital(*this);
    MainWindow::SetMenus(state);
    EXPECT_EQ(state.menus.Item("mnuProjectProperties").helpContextId, 1250);
    EXPECT_EQ(state.menus.Item("mnuSectionsRightPrint").helpContextId, 4050);
    Demo(*this);
    MainWindow::SetMenus(state);
    EXPECT_EQ(state.menus.Item("mnuProjectProperties").helpContextId, 1050);
}

// Both a checked and an unchecked colour are tested, since an update that ticked every colour
// would pass the first check alone.
TEST_F(MenuStateTest, TheFileColourMenuFollowsTheChosenItem) {
    Hospital(*this);
    Row("01010", ".sec", true);
    MainWindow::SetMenus(state);
    EXPECT_EQ(state.menus.Item("mnuSectionsRightSecClr").caption, "Icon Color for Section Files");
    EXPECT_TRUE(state.menus.Item("mnuSectionsRightSecClrTur").checked);
    EXPECT_FALSE(state.menus.Item("mnuSectionsRightSecClrMag").checked);
}

// A .sec row sets the section flag and none of the file kind flags. The name is returned without
// its extension, as the list holds it.
TEST_F(MenuStateTest, GetSelectedReadsASectionOfTheExplorerList) {
    Hospital(*this);
    Row("01010", ".sec", true);
    const MainWindow::Selection s = MainWindow::GetSelected(state);
    EXPECT_TRUE(s.bSelProj);
    EXPECT_TRUE(s.bSelSec);
    EXPECT_FALSE(s.bPrn);
    EXPECT_FALSE(s.bNonSec);
    EXPECT_FALSE(s.bPDF);
    EXPECT_FALSE(s.bWQuill);
    EXPECT_EQ(s.sSelFile, "01010");
}

// The file has the extension .txt on purpose. It counts as a PDF because of the folder it lies in,
// below PDF Files, so the extension alone must not decide.
TEST_F(MenuStateTest, GetSelectedCallsAFileUnderAPdfSubFolderAPdf) {
    TreeNode& pdf = Sub(Project(Projects::kJob, "HOSPITAL"), "PDF Files", "Files");
    Sub(pdf, "PHASE1", "Files");
    Row("COVER", ".txt", true);
    const MainWindow::Selection s = MainWindow::GetSelected(state);
    EXPECT_TRUE(s.bNonSec);
    EXPECT_TRUE(s.bPDF);
}

// In the single project view the selection comes from the list of the current tab and not from the
// explorer list, which is left empty here.
TEST_F(MenuStateTest, GetSelectedInTheSingleViewReadsTheCurrentTab) {
    Hospital(*this);
    state.iProjectView = 1;
    state.currentTab = 1;
    // The row is marked as selected and also made the tab's selected item in the next line. These
    // are separate fields, so the test sets both to describe one clicked row.
    state.single[1].Add("HOSPITAL.prn", "", ".prn", 0).selected = true;
    state.single[1].selectedItem = 0;
    const MainWindow::Selection s = MainWindow::GetSelected(state);
    EXPECT_TRUE(s.bSelSec);
    EXPECT_TRUE(s.bPrn);
    EXPECT_TRUE(s.bNonSec);
    EXPECT_EQ(s.sSelFile, "HOSPITAL.prn");
}

// The name is put back after NoProject, so there is a current project while the list still shows
// projects. The selected row is then a project, not a section, and neither its flag nor its name
// may be reported.
TEST_F(MenuStateTest, GetSelectedOverProjectsReadsNoItem) {
    NoProject(Projects::kJob);
    Projects::CurProj().Name = "HOSPITAL";
    Row("HOSPITAL", "", true);
    const MainWindow::Selection s = MainWindow::GetSelected(state);
    EXPECT_TRUE(s.bSelProj);
    EXPECT_FALSE(s.bSelSec);
    EXPECT_EQ(s.sSelFile, "");
}

// An empty result is still a terminated list of two NULs and not an empty string. The expected
// value is built with a length because a plain literal would end at its first NUL.
TEST_F(MenuStateTest, GetSectionListWithNothingChosenIsTwoNuls) {
    Hospital(*this);
    Row("01010", ".sec", false);
    EXPECT_EQ(MainWindow::GetSectionList(state, 1), 0);
    EXPECT_EQ(state.SectionNameList, std::string(2, '\0'));
}

// The second argument picks the rows: 1 takes the selected sections, 0 takes all of them.
// NOTES.tpl is left out both times although it is selected, as it is not a section. That gives one
// name for 1 and two names for 0.
TEST_F(MenuStateTest, GetSectionListNamesTheSectionsInListOrder) {
    Hospital(*this);
    Row("01010", ".sec", true);
    Row("NOTES.tpl", ".tpl", true);
    Row("01020", ".sec", false);
    EXPECT_EQ(MainWindow::GetSectionList(state, 1), 1);
    // The list is one NUL after each name and two more at its end, so a single name of five
    // characters takes 5 + 1 + 2 = 8.
    EXPECT_EQ(state.SectionNameList, std::string("01010\0\0\0", 8));
    EXPECT_EQ(MainWindow::GetSectionList(state, 0), 2);
    // Two names take 6 + 6 + 2 = 14 characters. The literal is split after the first NUL because
    // "\0" followed directly by the digits 01 would be read as one octal escape.
    EXPECT_EQ(state.SectionNameList, std::string("01010\0"
                                                 "01020\0\0\0",
                                                 14));
}

// Output arguments that are null are simply not wanted. The folder is given a value beforehand to
// show that a call filling only the sorted collection does not write to it.
TEST_F(MenuStateTest, GetSelectionsIntoASortCollectionLeavesTheFolder) {
    Hospital(*this);
    Row("01020", ".sec", true);
    Row("01010", ".sec", true);
    SortCollection sorted;
    std::string folder = "untouched";
    EXPECT_TRUE(MainWindow::GetSelections(state, nullptr, &sorted, nullptr, folder, false));
    EXPECT_EQ(sorted.Count(), 2);
    EXPECT_EQ(folder, "untouched");
    SortCollection none;
    // With no row selected and the last argument false, nothing is collected and the result is
    // false. A fresh collection is used so that the two entries from before play no part.
    state.list.rows[0].selected = state.list.rows[1].selected = false;
    EXPECT_FALSE(MainWindow::GetSelections(state, nullptr, &none, nullptr, folder, false));
}

// The last argument true takes every row, selected or not. Other files are returned with their
// extension exactly once: "SPEC" becomes "SPEC.tpl", while "NOTES.tpl" already has it and stays as
// it is. Sections keep their bare name.
TEST_F(MenuStateTest, GetSelectionsSplitsSectionsFromOtherFiles) {
    Hospital(*this);
    Row("01010", ".sec", false);
    Row("SPEC", ".tpl", true);
    Row("NOTES.tpl", ".tpl", false);
    std::vector<std::string> sections, others;
    std::string folder;
    EXPECT_TRUE(MainWindow::GetSelections(state, &sections, nullptr, &others, folder, true));
    EXPECT_EQ(sections, std::vector<std::string>{"01010"});
    EXPECT_EQ(others, (std::vector<std::string>{"SPEC.tpl", "NOTES.tpl"}));
    EXPECT_EQ(folder, Lib::GetSectionsDir(Projects::CurProj(), false));
}

// The folder must be that of the selected sub node, the project's PDF folder plus \PHASE1, and not
// the PDF folder itself.
TEST_F(MenuStateTest, GetSelectionsOfAPdfSubFolderNamesItsFolder) {
    TreeNode& pdf = Sub(Project(Projects::kJob, "HOSPITAL"), "PDF Files", "Files");
    Sub(pdf, "PHASE1", "Files");
    Row("COVER.pdf", ".pdf", true);
    std::vector<std::string> others;
    std::string folder;
    EXPECT_TRUE(MainWindow::GetSelections(state, nullptr, nullptr, &others, folder, false));
    EXPECT_EQ(folder, Lib::QmPDFDir(Projects::CurProj()) + "\\PHASE1");
}

struct ToolbarCase {
    const char* name;
    const char* key;
    const char* command;
};

class MenuStateToolbar : public testing::TestWithParam<ToolbarCase> {};

// The command is compared by its text. An empty text stands for a key that runs nothing, so an
// unknown key gives the same result as Open and raises no error.
TEST_P(MenuStateToolbar, KeysRunTheirCommands) {
    EXPECT_EQ(MainWindow::ToolbarCommand(GetParam().key), GetParam().command);
}

// The keys are matched with their case: "Help" has a command, "help" has none. A command text may
// include an argument, as in mnuListViewMode(2).
INSTANTIATE_TEST_SUITE_P(Keys, MenuStateToolbar,
                         testing::Values(ToolbarCase{"Job", "Job", "mnuProjectNewJob"},
                                         ToolbarCase{"OpenDoesNothing", "Open", ""},
                                         ToolbarCase{"ViewList", "ViewList", "mnuListViewMode(2)"},
                                         ToolbarCase{"Help", "Help", "mnuHelpContents"},
                                         ToolbarCase{"CaseCounts", "help", ""}),
                         testkit::RowName());

// No fixture and no SetMenus here: these are the states that the design gives a newly built set of
// menus. The print caption still differs from those that a menu update puts in its place.
TEST(MainWindowMenus, EveryButtonAndNamedItemOfTheDesignIsThere) {
    const MainWindow::MainMenus menus;
    EXPECT_EQ(menus.Buttons().size(), 16u);
    EXPECT_EQ(menus.Button("Print").toolTip, "Process & Print/Publish");
    EXPECT_EQ(menus.Item("mnuSectionsPrint").caption, "Process and &Print\\Publish...");
    EXPECT_FALSE(menus.Item("mnuProjectDuplicate").enabled);
    EXPECT_FALSE(menus.Item("mnuEdit").visible);
    EXPECT_TRUE(menus.Item("mnuViewToolbar").checked);
    EXPECT_TRUE(menus.Item("mnuSectionsRightSecClrTur").checked);
    // Looking up an unknown item throws, unlike MenuHelpIndex, which gives -1. A misspelt name in
    // the tables above therefore fails loudly.
    EXPECT_THROW(menus.Item("mnuNoSuchItem"), std::out_of_range);
}

}  // namespace
