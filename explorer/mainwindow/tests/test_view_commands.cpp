// The View commands: the explorer and single-project views, their switch both ways, the
// single view's lists and tabs, and the list view modes with their checks and buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "explorer/mainwindow/ViewCommands.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/ProjRec.h"

namespace {

// The tests switch between the explorer view, with its tree and one list, and the single view,
// with a list for each tab. They start in the explorer view and check the state that the commands
// leave behind. The recorded view calls are used where the state alone would not tell whether
// something was done. Leaving a view empties its lists, and the place the user was at has to carry
// over to the other view.
class MainWindowViews : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        MainWindow::mnuViewExplorer_Click(state, view);
    }
    // This relies on DEMO being the first master in the tree and works only while the explorer
    // view is shown, since the single view empties the tree.
    MainWindow::TreeNode& Demo() { return *state.tree.Find("Masters")->children[0]; }
    long Count(const char* call) const { return std::count(view.calls.begin(), view.calls.end(), call); }
};

TEST_F(MainWindowViews, TheExplorerViewShownAgainDoesNothing) {
    EXPECT_TRUE(state.menus.Item("mnuViewExplorer").checked);
    EXPECT_TRUE(state.menus.Button("Explorer").pressed);
    // SetUp has already recorded calls by showing the view, so they are cleared to leave just
    // those of the second click.
    view.calls.clear();
    MainWindow::mnuViewExplorer_Click(state, view);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(MainWindowViews, TheSingleViewListsTheCurrentProjectsSectionsAndProcessedFiles) {
    MainWindow::tvProjects_NodeClick(state, view, Demo());
    // The file is written after the click, so the switch itself has to read the folder for it to
    // appear in the second list.
    Write("C:\\QM\\Masters\\DEMO\\prntdata\\DEMO.prn", "print");
    MainWindow::mnuViewSingle_Click(state, view);
    EXPECT_EQ(state.iProjectView, 1);
    EXPECT_TRUE(state.tree.Empty());
    EXPECT_TRUE(state.list.rows.empty());
    EXPECT_TRUE(state.singleShown);
    EXPECT_EQ(state.single[0].rows.size(), 16u);
    EXPECT_EQ(state.single[0].rows[0].subItems[0], "SUMMARY OF WORK");
    ASSERT_EQ(state.single[1].rows.size(), 1u);
    EXPECT_EQ(state.single[1].rows[0].text, "DEMO.prn");
    EXPECT_TRUE(state.menus.Button("Single").pressed);
    EXPECT_FALSE(state.menus.Button("Explorer").pressed);
    // The calls were not cleared, so this count includes any made since SetUp began.
    EXPECT_EQ(Count("LayOut"), 2);
    // The panel counts the list of the tab in front, whose 16 rows were checked above, and not the
    // processed files.
    EXPECT_EQ(state.panelCount, "16 Files");
    EXPECT_TRUE(state.menus.Item("mnuProjectOpen").enabled);
}

TEST_F(MainWindowViews, TheSingleViewWithoutAProjectHidesItsFrame) {
    // An empty name is what stands for having no project, so the other fields can stay as they
    // are.
    Projects::CurProj().Name.clear();
    MainWindow::mnuViewSingle_Click(state, view);
    EXPECT_FALSE(state.singleShown);
    EXPECT_TRUE(state.single[0].rows.empty());
}

TEST_F(MainWindowViews, ProcessedFilesGoesToTabOneAndComesBackToItsNode) {
    // Starting from the Processed Files node is what makes the single view open on tab 1. On the
    // way back, the tab leads to the same node below DEMO.
    MainWindow::tvProjects_NodeClick(state, view, *Demo().Child("Processed Files"));
    MainWindow::mnuViewSingle_Click(state, view);
    EXPECT_EQ(state.currentTab, 1);
    MainWindow::mnuViewExplorer_Click(state, view);
    EXPECT_EQ(state.iProjectView, 0);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "Processed Files");
    EXPECT_EQ(state.tree.selected->parent->text, "DEMO");
    EXPECT_EQ(state.list.tag, "Processed Files");
    EXPECT_TRUE(state.single[0].rows.empty());
}

TEST_F(MainWindowViews, ATabChosenCountsItsList) {
    MainWindow::tvProjects_NodeClick(state, view, Demo());
    MainWindow::mnuViewSingle_Click(state, view);
    MainWindow::tabSingle_Click(state, view, 1);
    EXPECT_EQ(state.currentTab, 1);
    EXPECT_EQ(state.panelCount, "0 Files");
    // In the single view the tab number given as text takes the place of a node name, so tab 1
    // gives "1".
    EXPECT_EQ(MainWindow::GetSelectedNode(state, state.currentTab), "1");
}

TEST_F(MainWindowViews, AViewModeChecksItsItemAndPressesItsButton) {
    MainWindow::mnuListViewMode_Click(state, 2);
    EXPECT_EQ(state.list.viewMode, 2);
    EXPECT_TRUE(state.menus.Item("mnuListViewMode(2)").checked);
    EXPECT_FALSE(state.menus.Item("mnuListViewMode(3)").checked);
    EXPECT_TRUE(state.menus.Button("ViewList").pressed);
    EXPECT_FALSE(state.menus.Button("ViewDetails").pressed);
    // Mode 7 is not one of the view modes, so the call is ignored and mode 2 stays.
    MainWindow::mnuListViewMode_Click(state, 7);
    EXPECT_EQ(state.list.viewMode, 2);
}

}  // namespace
