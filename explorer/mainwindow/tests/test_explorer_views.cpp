// The explorer's tree and list: the refresh that rebuilds the tree, the node click that
// fills the list, the loads of projects, sections and files, and the status bar.
#include <algorithm>

#include <gtest/gtest.h>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/SortCollection.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/ProjRec.h"
#include "testkit/row_name.h"

namespace {

using MainWindow::ExplorerList;
using MainWindow::ExplorerTree;

// Adds two helpers to ExplorerTest for reading back what a handler did: a node found by its key,
// and the list's rows as plain strings. The tests call the MainWindow and LoadData functions
// directly, then read the tree, list and captions from state and the window calls, in order, from
// view.calls.
class MainWindowExplorer : public ExplorerTest {
protected:
    // The key must be in the tree. A missing one is reported by name through EXPECT, since an
    // ASSERT may return only from a void function and this one returns a reference.
    MainWindow::TreeNode& Node(const std::string& key) {
        MainWindow::TreeNode* node = state.tree.Find(key);
        EXPECT_NE(node, nullptr) << key;
        return *node;
    }
    // The rows as "name|first column".
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        // A row without sub-items ends in a bare bar, such as "ROW0|", so the first element of an
        // empty vector is never read.
        for (const auto& row : state.list.rows)
            rows.push_back(row.text + "|" + (row.subItems.empty() ? "" : row.subItems[0]));
        return rows;
    }
};

TEST_F(MainWindowExplorer, RefreshBuildsJobsAboveMastersAndSelectsTheFirstNode) {
    MakeWorkDir();
    MainWindow::mnuViewRefresh_Click(state, view);
    // The star marks the selected node and each level is indented by two blanks. In the list's row
    // two empty columns stand between the name and the date. The date is read from the folder
    // while the test runs, because it depends on when the folder was made.
    EXPECT_EQ(MainWindow::SnapshotText(state),
              "* Jobs\n"
              "  HOSPITAL\n"
              "    Processed Files\n"
              "Masters\n"
              "  DEMO\n"
              "    Processed Files\n"
              "list Jobs\n"
              "HOSPITAL\t\t\t" +
                  Lib::MyDateTime("C:\\QM\\JOBS\\HOSPITAL") + "\tC:\\QM\n");
    EXPECT_EQ(state.listCaption, "Contents of 'Jobs'");
    EXPECT_EQ(state.caption, "Quillmark");
}

TEST_F(MainWindowExplorer, UnconnectedMastersJoinTheTreeOnlyWhenAllMastersAreShown) {
    MakeWorkDir();
    // Has to be cleared before the refresh, which is the step that builds the tree from it.
    MainWindow::Settings().bConnectedMastersOnly = false;
    MainWindow::mnuViewRefresh_Click(state, view);
    const MainWindow::TreeNode& masters = Node("Masters");
    ASSERT_EQ(masters.children.size(), 2u);
    EXPECT_EQ(masters.children[0]->text, "DEMO");
    // The images tell the two kinds apart: 3 for the connected DEMO, 21 for the unconnected OTHER.
    // The key of OTHER is its folder's path in capitals.
    EXPECT_EQ(masters.children[0]->image, 3);
    EXPECT_EQ(masters.children[1]->text, "OTHER");
    EXPECT_EQ(masters.children[1]->image, 21);
    EXPECT_EQ(masters.children[1]->key, "C:\\QM\\MASTERS\\OTHER");
}

TEST_F(MainWindowExplorer, ClickOnAMasterListsItsPullTableAndMakesItCurrent) {
    MakeWorkDir();
    MainWindow::mnuViewRefresh_Click(state, view);
    // One click does three things checked below: it fills the list, makes the master the current
    // project and sets the captions that name it.
    MainWindow::tvProjects_NodeClick(state, view, *Node("Masters").children[0]);
    EXPECT_EQ(state.list.tag, "Sections");
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "01010|SUMMARY OF WORK", "01330|SUBMITTAL PROCEDURES", "01420|REFERENCES",
                          "01500|TEMPORARY FACILITIES AND CONTROLS", "01770|CLOSEOUT PROCEDURES",
                          "03300|CAST-IN-PLACE CONCRETE", "04200|UNIT MASONRY", "05120|STRUCTURAL STEEL",
                          "06100|ROUGH CARPENTRY", "07210|BUILDING INSULATION", "07620|SHEET METAL FLASHING AND TRIM",
                          "08110|STEEL DOORS AND FRAMES", "08710|DOOR HARDWARE", "09250|GYPSUM BOARD", "09900|PAINTING",
                          "16050|BASIC ELECTRICAL MATERIALS AND METHODS"}));
    // One more than the 16 sections loaded.
    EXPECT_EQ(state.list.reserved, 17);
    EXPECT_EQ(state.list.rows[0].tag, ".sec");
    EXPECT_EQ(state.list.rows[0].icon, 26);
    EXPECT_EQ(Projects::CurProj().Name, "DEMO");
    EXPECT_EQ(Projects::CurProj().SecCount, 16);
    EXPECT_EQ(state.caption, "Quillmark - DEMO");
    EXPECT_EQ(state.panelTitle, "Demonstration Master");
    EXPECT_EQ(state.listCaption, "Contents of 'DEMO - Demonstration Master'");
    EXPECT_EQ(state.folderColorCaption, "Masters &Icon Color");
    // Checks the order as well as the call: the notice to the views comes after the click's other
    // calls to the window.
    EXPECT_EQ(view.calls.back(), "ViewsChanged");
}

TEST_F(MainWindowExplorer, AClickOnTheNodeClickedLastDoesNothing) {
    MakeWorkDir();
    MainWindow::mnuViewRefresh_Click(state, view);
    MainWindow::TreeNode& demo = *Node("Masters").children[0];
    MainWindow::tvProjects_NodeClick(state, view, demo);
    const std::size_t calls = view.calls.size();
    // The rows are emptied by hand so that a second load would show twice: as new rows here and as
    // further calls to the view.
    state.list.rows.clear();
    MainWindow::tvProjects_NodeClick(state, view, demo);
    EXPECT_EQ(view.calls.size(), calls);
    EXPECT_TRUE(state.list.rows.empty());
}

TEST_F(MainWindowExplorer, RefreshReselectsTheCurrentProjectsSubNode) {
    MakeWorkDir();
    MainWindow::mnuViewRefresh_Click(state, view);
    MainWindow::TreeNode& processed = *Node("Masters").children[0]->Child("Processed Files");
    MainWindow::tvProjects_NodeClick(state, view, processed);
    EXPECT_EQ(state.list.tag, "Processed Files");
    EXPECT_EQ(state.listCaption, "Contents of 'DEMO: Processed Files'");
    EXPECT_EQ(state.folderColorCaption, "Processed Folder &Icon Color");
    EXPECT_EQ(state.folderColorCode, 3);  // the default colour takes the master's
    // The refresh rebuilds the tree, so the reference to the old node must not be used after it.
    // The checks go through state.tree.selected instead.
    MainWindow::mnuViewRefresh_Click(state, view);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "Processed Files");
    EXPECT_EQ(state.tree.selected->parent->text, "DEMO");
    // The parent has to be open, or the reselected sub-node would be hidden beneath it.
    EXPECT_TRUE(state.tree.selected->parent->expanded);
}

TEST_F(MainWindowExplorer, PdfSubFoldersAreListedUpperCaseUnderPdfFiles) {
    MakeWorkDir();
    MakeFolder("C:\\QM\\Masters\\DEMO\\prntdata\\pdf\\Issue1");
    // The blank before the extension belongs to the file's name and is gone from the row's text
    // below. The folder must exist before the refresh, which turns it into a node.
    Write("C:\\QM\\Masters\\DEMO\\prntdata\\pdf\\Issue1\\03300 .pdf", "%PDF");
    MainWindow::mnuViewRefresh_Click(state, view);
    MainWindow::TreeNode& pdf = *Node("Masters").children[0]->Child("PDF Files");
    ASSERT_EQ(pdf.children.size(), 1u);
    EXPECT_EQ(pdf.children[0]->text, "ISSUE1");
    EXPECT_EQ(pdf.children[0]->tag, pdf.tag + "\\ISSUE1");
    // Three nodes stand above it: Masters, DEMO and PDF Files.
    EXPECT_EQ(MainWindow::GetNodeLevel(*pdf.children[0]), 3);
    MainWindow::tvProjects_NodeClick(state, view, *pdf.children[0]);
    EXPECT_EQ(state.list.tag, "Files");
    ASSERT_EQ(state.list.rows.size(), 1u);
    EXPECT_EQ(state.list.rows[0].text, "03300");
    EXPECT_EQ(state.list.rows[0].tag, ".pdf");
    EXPECT_EQ(state.listCaption, "Contents of 'DEMO: ISSUE1'");
}

TEST_F(MainWindowExplorer, WordFilesListOldAndPublishedDocumentsOfSectionsAndTheCombinedFile) {
    MakeWorkDir();
    const ProjRec demo{.Name = "DEMO", .PType = Projects::kMaster, .path = "C:\\QM\\Masters\\DEMO"};
    const std::string folder = Lib::QmWQUILLDir(demo);
    for (const char* name : {"03300.doc", "09900.docx", "DEMOJF.docx", "notes.docx", "DEMOJF.doc"})
        Write(folder + "\\" + name, "x");
    ExplorerList list;
    // Five files are written and four count. notes.docx is neither named after a section nor the
    // combined file, whose name here is the project's followed by JF.
    EXPECT_EQ(LoadData::LoadWQUILLData(demo, list, ""), 4);
    std::vector<std::string> rows;
    for (const auto& row : list.rows) rows.push_back(row.text + "|" + row.tag);
    // Sorting frees the comparison from the order in which the files were loaded.
    std::sort(rows.begin(), rows.end());
    // The text keeps the extension that the tag repeats. DEMOJF.docx sorts ahead of DEMOJF.doc
    // because 'x' comes before the '|' that follows the shorter name.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"03300.doc|.doc", "09900.docx|.docx", "DEMOJF.docx|.docx", "DEMOJF.doc|.doc"}));
}

// One row of the job load test. The result tells a scan folder with nothing in it, -1, from one
// that has entries but no job, 0; otherwise it is the number of jobs.
struct LoadCase {
    const char* name;
    std::vector<std::string> folders;  // created under C:\QM\Jobs
    std::vector<std::string> files;
    std::int32_t result;
};

class MainWindowJobLoad : public ExplorerTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(MainWindowJobLoad, CountsTheJobsOfTheScanFolders) {
    MakeFolder("C:\\QM\\Jobs");
    for (const auto& folder : GetParam().folders) MakeJob("C:\\QM\\Jobs\\" + folder);
    for (const auto& file : GetParam().files) Write("C:\\QM\\Jobs\\" + file, "x");
    // Written in lower case although the folder was made as C:\QM, so the load must find it
    // whatever the case.
    Projects::gWorkDirs() = {"c:\\qm"};
    ExplorerTree tree;
    EXPECT_EQ(LoadData::LoadProjects(Projects::kJob, {.tree = &tree}), GetParam().result);
    // The collection holds one element more than the jobs loaded: TwoJobs returns 2 and leaves 3,
    // and the two cases without jobs leave 1.
    EXPECT_EQ(Projects::gJobs().size(), 1u + GetParam().folders.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowJobLoad,
                         ::testing::Values(LoadCase{"EmptyScanFolder", {}, {}, -1},
                                           LoadCase{"OnlyAPlainFile", {}, {"readme.txt"}, 0},
                                           LoadCase{"TwoJobs", {"ALPHA", "BETA"}, {}, 2}),
                         testkit::RowName());

TEST_F(MainWindowExplorer, AFolderWithoutTheJobHeaderIsNotAJob) {
    // A pulldata folder alone does not make a job. The result is 0 and not -1 because the scan
    // folder does have an entry.
    MakeFolder("C:\\QM\\Jobs\\NOTAJOB\\pulldata");
    Projects::gWorkDirs() = {"c:\\qm"};
    ExplorerList list;
    EXPECT_EQ(LoadData::LoadProjects(Projects::kJob, {.list = &list}), 0);
    EXPECT_TRUE(list.rows.empty());
}

TEST_F(MainWindowExplorer, AConnectedMasterOutsideAMastersFolderShowsItsParentAsPath) {
    CopyDemo("C:\\Elsewhere\\DEMO");
    // The setting must be written before ReadMasters, which takes the connected masters from it;
    // LoadMasters then lists what was read.
    Setting("Masters", "DEMO", "C:\\Elsewhere\\DEMO,n,n,n");
    LoadData::ReadMasters();
    ExplorerList list;
    // The layout decides the sub-items: Name becomes the row's text, and the two columns after it
    // become subItems 0 and 1.
    list.columns = Lib::ParseColumnLayout("Name,100,Path to Project,100,Master Title,100");
    EXPECT_EQ(LoadData::LoadMasters({.list = &list}), 1);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].subItems, (std::vector<std::string>{"C:\\Elsewhere", "Demonstration Master"}));
    // Loading the list also leaves the master's title marked as checked.
    EXPECT_TRUE(Projects::gCnMasters()->Item(1)->CheckedTitle());
}

TEST_F(MainWindowExplorer, SectionNamesWithoutAViewEndInNuls) {
    MakeWorkDir();
    const ProjRec demo{.Name = "DEMO", .PType = Projects::kMaster, .path = "C:\\QM\\Masters\\DEMO"};
    std::string text;
    SortCollection filter;
    filter.Add("03300", 0);
    filter.Add("09900", 0);
    // The filter limits the text, not the count: 16 sections are returned while two names are
    // written. The null list shows that the load works without a view.
    EXPECT_EQ(LoadData::LoadSections(demo, nullptr, 0, false, &text, &filter), 16);
    // Each name ends in a NUL and two more close the text: 6 + 6 + 2 = 14. The length is passed
    // because the constructor would otherwise stop at the first NUL. The literal is split because
    // "\0" directly before "09900" would take the next 0 into its octal escape and lose a digit.
    EXPECT_EQ(text, std::string("03300\0"
                                "09900\0\0\0",
                                14));
}

TEST_F(MainWindowExplorer, IndentedSectionsGetOneHeadingPerDivision) {
    // The line of asterisks ends the table, so the entry after it must not be loaded.
    MakeMaster("C:\\QM\\Masters\\M", "01010^ A\r\n01500^ B\r\n03300^ C\r\n*****\r\nignored^ x\r\n");
    const ProjRec m{.Name = "M", .PType = Projects::kMaster, .path = "C:\\QM\\Masters\\M"};
    ExplorerList list;
    list.columns = Lib::ParseColumnLayout("Name,100,Title,300");
    // Each section is indented by 4 blanks. The result counts the 3 sections and leaves out the 2
    // headings, though the list has 5 rows. 01010 and 01500 share the heading of division 01,
    // taken from their first two digits.
    EXPECT_EQ(LoadData::LoadSections(m, &list, 4, false, nullptr, nullptr), 3);
    std::vector<std::string> rows;
    for (const auto& row : list.rows) rows.push_back(row.text + "|" + row.subItems[0]);
    EXPECT_EQ(rows, (std::vector<std::string>{"Division 01|All Division 01 Sections", "    01010|A", "    01500|B",
                                              "Division 03|All Division 03 Sections", "    03300|C"}));
}

TEST_F(MainWindowExplorer, StatusBarWithoutProjectClearsThePanels) {
    Projects::CurProj() = ProjRec{.Name = "JOB1", .Title = "A Job"};
    MainWindow::UpdateSB(state, view);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"Panel name JOB1", "Panel title A Job", "Panel count 0 Files",
                                                    "Caption Quillmark - JOB1"}));
    Projects::CurProj() = ProjRec{};
    // Calls accumulate in the view, so those of the first update are dropped before the second is
    // compared. Without a name the caption also loses its " - ".
    view.calls.clear();
    MainWindow::UpdateSB(state, view);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"Panel name ", "Panel title ", "Panel count 0 Files", "Caption Quillmark"}));
}

// One row of the status bar test. An empty project means that none is current, an empty
// selectedRoot that no node is selected, and view chooses which list is filled.
struct CountCase {
    const char* name;
    const char* project;
    const char* listTag;
    const char* selectedRoot;
    int rows;
    std::int16_t view;
    const char* panelName;
    const char* panelCount;
};

class MainWindowStatusCount : public MainWindowExplorer, public testing::WithParamInterface<CountCase> {};

TEST_P(MainWindowStatusCount, CountsTheListsItems) {
    const CountCase& c = GetParam();
    Projects::CurProj() = ProjRec{.Name = c.project};
    state.iProjectView = c.view;
    // View 1 fills the first single view's list and view 0 the main one. The other list stays
    // empty, so counting the wrong one would give 0.
    MainWindow::ExplorerList& list = c.view == 1 ? state.single[0] : state.list;
    list.tag = c.listTag;
    for (int i = 0; i < c.rows; ++i) list.Add("ROW" + std::to_string(i), "", "", 0);
    // A null parent makes the node a root of the tree.
    if (*c.selectedRoot) state.tree.selected = &state.tree.Add(nullptr, c.selectedRoot, c.selectedRoot, "", 0, 0);
    MainWindow::UpdateSB(state, view);
    EXPECT_EQ(state.panelName, c.panelName);
    EXPECT_EQ(state.panelCount, c.panelCount);
}

// With a project the name panel shows its name and the count panel the files. Without one the name
// panel carries the count, as "12 Jobs", and the count panel is empty. One item takes the
// singular, none the plural.
INSTANTIATE_TEST_SUITE_P(Lists, MainWindowStatusCount,
                         testing::Values(CountCase{"OneSection", "JOB1", "Sections", "", 1, 0, "JOB1", "1 File"},
                                         CountCase{"EmptyList", "JOB1", "Sections", "", 0, 0, "JOB1", "0 Files"},
                                         CountCase{"TwelveJobs", "", "Jobs", "Jobs", 12, 0, "12 Jobs", ""},
                                         CountCase{"OneMaster", "", "Masters", "Masters", 1, 0, "1 Master", ""},
                                         CountCase{"SingleViewTab", "JOB1", "Sections", "", 3, 1, "JOB1", "3 Files"}),
                         testkit::RowName());

}  // namespace
