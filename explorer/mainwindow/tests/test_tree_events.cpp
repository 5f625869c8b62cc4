// The project tree's own events: the in-place rename of a project with its checks, and
// the collapse that takes over the selection.
#include <gtest/gtest.h>

#include "explorer/mainwindow/MainDownloads.h"
#include "explorer/mainwindow/TreeEvents.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/ProjRec.h"
#include "testkit/row_name.h"

namespace {

// The fixture builds the project tree over the work directory and makes the HOSPITAL job current,
// so the rename tests have a project to act on. A test queues its answers on box.Ui() first,
// because the event handler asks while it runs, and afterwards compares the disk, the current
// project, the tree and the caption. In the rename tests a true result from
// tvProjects_AfterLabelEdit goes with the old name being kept, and false with a rename that went
// through.
class MainWindowTreeEvents : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        MainWindow::mnuViewRefresh_Click(state, view);
        // The click needs the refresh above: Find returns a pointer that is dereferenced at once,
        // so the node must be in the tree by now. The key is the path in upper case, while the
        // disk checks spell the folder Jobs.
        MainWindow::tvProjects_NodeClick(state, view, *state.tree.Find("C:\\QM\\JOBS\\HOSPITAL"));
    }
    std::vector<std::string> PromptTexts() {
        std::vector<std::string> texts;
        for (const ui::Prompt& prompt : box.Ui().Prompts()) texts.push_back(prompt.text);
        return texts;
    }
};

TEST_F(MainWindowTreeEvents, TheSameNameInOtherCaseRenamesNothingAndAsksNothing) {
    // No answer is queued here, and "hospital" differs from HOSPITAL in case alone, so the handler
    // has to return before its confirmation.
    EXPECT_TRUE(MainWindow::tvProjects_AfterLabelEdit(state, view, "hospital"));
    EXPECT_TRUE(PromptTexts().empty());
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL"));
}

TEST_F(MainWindowTreeEvents, NoKeepsTheOldName) {
    box.Ui().AnswerMessage(win::IDNO, "Are you sure you want to rename this Job from \"HOSPITAL\" to \"CLINIC\"?");
    EXPECT_TRUE(MainWindow::tvProjects_AfterLabelEdit(state, view, "CLINIC"));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL"));
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\CLINIC"));
}

// text is what is typed into the label. warning may be just a part of the message, which lets the
// seventeen-letter row leave out the name it quotes.
struct RefusedName {
    const char* name;
    const char* text;
    const char* warning;
};

class MainWindowTreeRename : public MainWindowTreeEvents, public testing::WithParamInterface<RefusedName> {};

TEST_P(MainWindowTreeRename, ARefusedNameIsWarnedAndKeepsTheOldText) {
    // Answering Yes rules out a declined confirmation as the reason why the old name stays.
    box.Ui().AnswerMessage(win::IDYES, "Are you sure");
    box.Ui().AnswerMessage(win::IDOK, GetParam().warning);
    EXPECT_TRUE(MainWindow::tvProjects_AfterLabelEdit(state, view, GetParam().text));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL"));
    EXPECT_EQ(Projects::CurProj().Name, "HOSPITAL");
}

// The typed text is judged without regard to case: "Jobs" and "demo" are refused, and the warnings
// quote them as JOBS and DEMO. The letters A to Q make a name of 17 characters.
INSTANTIATE_TEST_SUITE_P(
    Names, MainWindowTreeRename,
    testing::Values(RefusedName{"Reserved", "Jobs",
                                "\"JOBS\" is not a valid Job name.  HOSPITAL not renamed.\r\n\r\n"
                                "Please see the Quillmark Help for rules on valid names."},
                    RefusedName{"Blank", "NEW JOB", "\"NEW JOB\" is not a valid Job name."},
                    RefusedName{"SeventeenCharacters", "ABCDEFGHIJKLMNOPQ", "is not a valid Job name."},
                    RefusedName{"AConnectedMaster", "demo",
                                "The name \"DEMO\" is already is use as a Job or connected Master name.  "
                                "HOSPITAL not renamed."}),
    testkit::RowName());

TEST_F(MainWindowTreeEvents, YesRenamesTheFolderAndShowsTheNewNameSelected) {
    box.Ui().AnswerMessage(win::IDYES, "to \"clinic\"?");
    // The confirmation quotes the name as typed, "clinic", but the folder, the project, the node
    // and the caption all end up with CLINIC.
    EXPECT_FALSE(MainWindow::tvProjects_AfterLabelEdit(state, view, "clinic"));
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL"));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\CLINIC"));
    EXPECT_EQ(Projects::CurProj().Name, "CLINIC");
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "CLINIC");
    EXPECT_EQ(state.caption, "Quillmark - CLINIC");
}

TEST_F(MainWindowTreeEvents, AFailedFolderRenameKeepsTheOldText) {
    box.Ui().AnswerMessage(win::IDYES, "Are you sure");
    box.Ui().AnswerMessage(win::IDOK, "");
    // A plain file that already has the new folder's name makes the rename on disk fail after the
    // name itself has passed the checks.
    Write("C:\\QM\\Jobs\\CLINIC", "a file in the way");
    EXPECT_TRUE(MainWindow::tvProjects_AfterLabelEdit(state, view, "CLINIC"));
    // Looking for a file inside the folder shows that the contents stayed along with the folder.
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\wjob.hdr"));
    EXPECT_EQ(Projects::CurProj().Name, "HOSPITAL");
}

TEST_F(MainWindowTreeEvents, ACollapsedNodeThatTookTheSelectionIsClicked) {
    MainWindow::TreeNode& jobs = *state.tree.Find("Jobs");
    jobs.expanded = true;
    // The selection is put on the node before the event, as if the collapse had already moved it
    // there. The handler must then act as for a click, so the list turns to Jobs and the caption
    // loses the project name.
    state.tree.selected = &jobs;
    MainWindow::tvProjects_Collapse(state, view, jobs);
    EXPECT_FALSE(jobs.expanded);
    EXPECT_EQ(state.list.tag, "Jobs");
    EXPECT_EQ(state.caption, "Quillmark");
}

TEST_F(MainWindowTreeEvents, TheToolTipIsTheProjectsTitle) {
    MainWindow::TreeNode& demo = *state.tree.Find("Masters")->children[0];
    EXPECT_EQ(MainWindow::GetNodeToolTip(&demo), "Demonstration Master");
    // A node below a project answers with the project's title, while a group node and a null
    // pointer give an empty text.
    EXPECT_EQ(MainWindow::GetNodeToolTip(demo.Child("Processed Files")), "Demonstration Master");
    EXPECT_EQ(MainWindow::GetNodeToolTip(state.tree.Find("Jobs")), "");
    EXPECT_EQ(MainWindow::GetNodeToolTip(nullptr), "");
}

TEST_F(MainWindowTreeEvents, AMouseMoveOffersAPendingDownload) {
    // Downloads() hands out shared calls that outlive the test, so a copy is kept and put back at
    // the end. The stub below holds a reference to the local prompts and must not stay installed
    // after it.
    const MainWindow::DownloadCalls saved = MainWindow::Downloads();
    std::vector<bool> prompts;
    MainWindow::Downloads().CheckForDownload = [&prompts](bool bPrompt) {
        prompts.push_back(bPrompt);
        return true;
    };
    MainWindow::tvProjects_MouseMove(state, nullptr);
    EXPECT_TRUE(prompts.empty());
    // The pending path is what switches the check on: the move before it made no call, and this
    // one makes a single call with bPrompt true.
    state.sDownloadFilePath = "C:\\Downloads\\masters.zip";
    EXPECT_EQ(MainWindow::tvProjects_MouseMove(state, state.tree.Find("Jobs")), "");
    EXPECT_EQ(prompts, std::vector<bool>{true});
    MainWindow::Downloads() = saved;
}

TEST_F(MainWindowTreeEvents, F1OpensTheHelpContentsAndReportsAMissingHelpFile) {
    box.Ui().AnswerMessage(win::IDOK, "could not load the help file");
    MainWindow::Form_KeyUp(state, view, 112, 0);
    // Key code 112 is F1. The following code, 113, must add no message, so the count stays at one.
    MainWindow::Form_KeyUp(state, view, 113, 0);
    EXPECT_EQ(PromptTexts().size(), 1u);
}

}  // namespace
