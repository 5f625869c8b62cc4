// The commands on a whole project: deleting a job or a master (the only master, the default
// master, a read-only drive), the properties dialog, executing revisions and removing
// change or highlight tags.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainDownloads.h"
#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/TreeProjectCommands.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/ProjRec.h"

namespace {

namespace fs = std::filesystem;

// The node key of DEMO is its path in upper case. It serves for tree lookups and also as the path
// of a current project that is set by hand.
const std::string kDemoKey = "C:\\QM\\MASTERS\\DEMO";

// The tests run project commands by their menu name through Run, or call the command function
// directly when it takes a section list or is reached by a key. The usual order is to click a
// project, queue the answers to the expected prompts, run the command and then compare prompts,
// disk, tree and connected masters. Prompt titles are compared as whole lists where the order or
// number of questions matters.
class TreeProjectCommandsTest : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        // The download calls are shared by the whole program, so they are saved before a test can
        // put a stub in their place.
        saved_ = MainWindow::Downloads();
        MainWindow::mnuViewRefresh_Click(state, view);
    }
    void TearDown() override {
        // Stubs capture test locals or the fixture by reference, so they have to be replaced
        // before another test could call them.
        MainWindow::Downloads() = saved_;
        ExplorerTest::TearDown();
    }
    // The node must already be in the tree, because the pointer from Find is dereferenced without
    // a check. A project added after SetUp needs a refresh first, as in ConnectOther.
    void Click(const std::string& key) { MainWindow::tvProjects_NodeClick(state, view, *state.tree.Find(key)); }
    // A failed ASSERT leaves this helper only, so the calling test goes on to its own checks. The
    // item name is printed to show which command was not run.
    void Run(const std::string& item) { ASSERT_TRUE(MainWindow::MainCommands().Run(item, state, view)) << item; }
    // The order matters: the setting is written, ReadMasters takes the connection from it, and the
    // refresh then gives OTHER a node that can be clicked.
    void ConnectOther() {
        Setting("Masters", "OTHER", "C:\\QM\\Masters\\OTHER,n,n,n");
        LoadData::ReadMasters();
        MainWindow::mnuViewRefresh_Click(state, view);
    }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const ui::Prompt& prompt : box.Ui().Prompts()) titles.push_back(prompt.title);
        return titles;
    }
    // The box keeps its trash below its own data folder, with deleted items under "files" as in
    // the freedesktop.org trash layout.
    fs::path Trash() { return box.Root() / "data" / "Trash" / "files"; }
    // The result is returned as a shared reference because the commands take the caller's variable
    // by reference and set it to null when they are done.
    static SortCollectionRef Sections(const std::vector<std::string>& names) {
        auto list = std::make_shared<SortCollection>();
        for (const std::string& name : names) list->Add(name, 0);
        return list;
    }

private:
    MainWindow::DownloadCalls saved_;
};

TEST_F(TreeProjectCommandsTest, DeleteWithoutAProjectSaysSo) {
    // SetUp clicks no node, so no project is current when the command runs.
    box.Ui().AnswerMessage(win::IDOK, "There is no project currently selected to delete.");
    Run("mnuProjectDelete");
    EXPECT_EQ(Titles(), std::vector<std::string>{"Quillmark"});
}

TEST_F(TreeProjectCommandsTest, AJobGoesToTheTrashAndLeavesTheTree) {
    Click(kJobKey);
    box.Ui().AnswerMessage(win::IDYES,
                           "Are you sure you want to delete the Job \"HOSPITAL\" and all files contained "
                           "within?");
    Run("mnuProjectsRightDelete");
    EXPECT_EQ(Titles(), std::vector<std::string>{"Delete Job HOSPITAL?"});
    EXPECT_FALSE(Exists(kJob));
    // A file two levels down is checked, which shows that the folder went to the trash with its
    // contents.
    EXPECT_TRUE(fs::exists(Trash() / "HOSPITAL" / "pulldata" / "wjob.hdr"));
    EXPECT_EQ(state.tree.Find(kJobKey), nullptr);
    EXPECT_EQ(Projects::CurProj().Name, "");
    ASSERT_NE(state.tree.selected, nullptr);
    // With its node gone, the selection falls back to the group that held the job.
    EXPECT_EQ(state.tree.selected->text, "Jobs");
}

TEST_F(TreeProjectCommandsTest, NoKeepsTheJob) {
    Click(kJobKey);
    box.Ui().AnswerMessage(win::IDNO, "Are you sure");
    Run("mnuProjectDelete");
    EXPECT_TRUE(Exists(kJob));
    EXPECT_EQ(Projects::CurProj().Name, "HOSPITAL");
}

TEST_F(TreeProjectCommandsTest, TheOnlyRvdmMasterCannotBeDeleted) {
    CopyDemo("C:\\QM\\Masters\\RVDM");
    // RVDM was copied after the refresh in SetUp and has no node to click, so it is made current
    // by hand.
    Projects::CurProj() = {.Name = "RVDM", .PType = Projects::kMaster, .path = "C:\\QM\\MASTERS\\RVDM"};
    // A fresh collection drops the masters connected so far, which leaves RVDM as the only one
    // after Connect.
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    Connect("RVDM", "C:\\QM\\MASTERS\\RVDM", "C:\\QM\\MASTERS\\RVDM", ",n,n,n");
    // RVDM gets a plain message with an OK button. The offer to fetch a master, which DEMO gets in
    // the next test, would be for RVDM itself.
    box.Ui().AnswerMessage(win::IDOK,
                           "RVDM is your primary Master, and you have no other Masters connected.  You "
                           "must connect at least one additional Master before deleting RVDM.");
    Run("mnuProjectDelete");
    EXPECT_EQ(Titles(), std::vector<std::string>{"Cannot Delete Only Master"});
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\RVDM"));
}

TEST_F(TreeProjectCommandsTest, TheOnlyMasterAnsweredNoStays) {
    Click(kDemoKey);
    // No turns down the download, and with it the delete, so no second question is queued.
    box.Ui().AnswerMessage(win::IDNO,
                           "DEMO is your primary Master, and you have no other Masters connected.  You "
                           "must connect at least one additional Master before deleting DEMO.\r\n\r\nWould "
                           "you like Quillmark to try to obtain the latest version of the Ravendel Guide "
                           "Masters (RVDM) Master for you?");
    Run("mnuProjectDelete");
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\DEMO"));
}

TEST_F(TreeProjectCommandsTest, TheOnlyMasterStaysWhenNoSecondMasterArrives) {
    Click(kDemoKey);
    bool asked = false;
    MainWindow::Downloads().CheckSoftwareVersion = [&asked](win::HWND, bool, bool, bool) {
        // The comma expression sets the flag and then returns false.
        return asked = true, false;
    };
    box.Ui().AnswerMessage(win::IDYES, "Would you like Quillmark to try to obtain");
    Run("mnuProjectDelete");
    EXPECT_TRUE(asked);
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\DEMO"));
    // One prompt in all means that the delete confirmation was never reached, since DEMO is still
    // the only master.
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
}

TEST_F(TreeProjectCommandsTest, TheOnlyMasterGoesOnceTheDownloadedOneIsPrimary) {
    Click(kDemoKey);
    // The stub plays a successful download: it creates the folder, writes the setting, reads the
    // masters again and makes RVDM current.
    MainWindow::Downloads().CheckSoftwareVersion = [this](win::HWND, bool, bool, bool) {
        CopyDemo("C:\\QM\\Masters\\RVDM");
        Setting("Masters", "RVDM", "C:\\QM\\Masters\\RVDM,n,n,n");
        LoadData::ReadMasters();
        // The current project changes in the middle of the command, yet DEMO is the one to be
        // deleted. The command therefore has to hold on to the project it started with and cannot
        // read CurProj again after the download.
        Projects::CurProj() = {.Name = "RVDM", .PType = Projects::kMaster, .path = "C:\\QM\\MASTERS\\RVDM"};
        // The result is false here too, as in the test before, where DEMO stayed. What lets the
        // delete go on is the second connected master, not this value.
        return false;
    };
    box.Ui().AnswerMessage(win::IDYES, "Would you like Quillmark to try to obtain");
    box.Ui().AnswerMessage(win::IDOK,
                           "Quillmark selected RVDM as your primary Master.  You may change this by "
                           "selecting the 'Connect Masters' menu option on the 'Setup' menu.");
    box.Ui().AnswerMessage(win::IDYES, "Are you sure you want to delete the Master \"DEMO\"");
    Run("mnuProjectDelete");
    // The order is part of the check: the offer comes first, then the notice about the new primary
    // master, and the delete is confirmed last.
    EXPECT_EQ(Titles(),
              (std::vector<std::string>{"Quillmark", "Selected RVDM as Primary Master", "Delete Master DEMO?"}));
    EXPECT_EQ(GetSetting("Masters", "Default Master"), "RVDM");
    EXPECT_FALSE(Exists("C:\\QM\\Masters\\DEMO"));
    EXPECT_FALSE(Lib::IsConnected("DEMO"));
    EXPECT_TRUE(Lib::IsConnected("RVDM"));
}

TEST_F(TreeProjectCommandsTest, TheDefaultMasterDeletedOpensConnectMasters) {
    // With a second master connected the only-master message does not apply, and the delete goes
    // straight to its confirmation.
    ConnectOther();
    Click(kDemoKey);
    box.Ui().AnswerMessage(win::IDYES, "Are you sure you want to delete the Master \"DEMO\"");
    box.Ui().AnswerMessage(win::IDOK,
                           "DEMO was your primary Master.  You will need to specify another primary Master.");
    bool opened = false;
    // The lambda stands in for the dialog and records that it was opened. It picks no new master,
    // so the test does not check the default afterwards.
    box.Ui().AnswerForm("frmConnMasters", [&opened](ui::ModalForm&) { return opened = true, win::IDOK; });
    Run("mnuProjectDelete");
    EXPECT_TRUE(opened);
    // Index 1 is the second prompt, which follows the delete confirmation.
    EXPECT_EQ(Titles()[1], "Select New Primary Master");
    EXPECT_FALSE(Exists("C:\\QM\\Masters\\DEMO"));
    EXPECT_EQ(state.tree.Find(kDemoKey), nullptr);
}

TEST_F(TreeProjectCommandsTest, AnotherMasterLeavesTheConnectedMasters) {
    ConnectOther();
    Click("C:\\QM\\MASTERS\\OTHER");
    box.Ui().AnswerMessage(win::IDYES, "Are you sure you want to delete the Master \"OTHER\"");
    Run("mnuProjectDelete");
    EXPECT_FALSE(Lib::IsConnected("OTHER"));
    // GetSetting answers "<unset>" for an entry that does not exist, so the connection was removed
    // from the settings and not just from memory.
    EXPECT_EQ(GetSetting("Masters", "OTHER"), "<unset>");
    // OTHER was not the default master, so the default stays and no form answer had to be queued.
    EXPECT_EQ(GetSetting("Masters", "Default Master"), "DEMO");
}

TEST_F(TreeProjectCommandsTest, AReadOnlyDriveKeepsTheProjectTreeAndMasters) {
    AddReadOnlyDrive('R');
    Write("R:\\Jobs\\LOCKED\\pulldata\\wjob.hdr", std::string(16, '\0'));
    ConnectOther();
    Click(kJobKey);
    // LOCKED has no node in the tree, so it replaces the clicked job as the current project by
    // hand.
    Projects::CurProj() = {.Name = "LOCKED", .PType = Projects::kJob, .path = "R:\\JOBS\\LOCKED"};
    // The snapshot is taken after all the preparation, so any difference found later comes from
    // the delete command.
    const std::string before = MainWindow::SnapshotText(state);
    box.Ui().AnswerMessage(win::IDYES, "Are you sure you want to delete the Job \"LOCKED\"");
    // The shell reports its own failure first, as it does without FOF_NOERRORUI.
    box.Ui().AnswerMessage(win::IDOK, "Cannot delete LOCKED: The media is write protected.");
    box.Ui().AnswerMessage(
        win::IDOK,
        "Quillmark encountered an error while attempting to delete the Job \"LOCKED\".\r\nQuillmark was unable to "
        "delete some or all of the project.\r\n\r\nPossible causes are:\r\n     The project is on a read-only "
        "device.\r\n     You do not have the rights necessary to delete files and directories.\r\n     One or more "
        "of the files is in use by another user or process.");
    Run("mnuProjectDelete");
    // The last prompt is the program's own message. The shell's message comes before it, and its
    // title is left unchecked.
    EXPECT_EQ(Titles().back(), "Quillmark");
    EXPECT_EQ(box.Ui().Prompts().back().type, win::MB_OK | win::MB_ICONSTOP);
    EXPECT_TRUE(Exists("R:\\Jobs\\LOCKED\\pulldata\\wjob.hdr"));
    EXPECT_EQ(MainWindow::SnapshotText(state), before);
    // DEMO and OTHER make the two, so the failed delete disconnected neither.
    EXPECT_EQ(Projects::gCnMasters()->Count(), 2);
    EXPECT_EQ(Projects::CurProj().Name, "LOCKED");
}

TEST_F(TreeProjectCommandsTest, TheDeleteKeyBeepsOnAReadOnlyMaster) {
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    // The last of the three flags is "y" for DEMO and "n" for OTHER, and it marks the master as
    // read-only.
    Connect("DEMO", "C:\\QM\\Masters\\DEMO", "C:\\QM\\DEMO", ",n,n,y");
    // OTHER is connected so that DEMO is not the only master, which leaves the read-only flag as
    // the reason for the beep.
    Connect("OTHER", "C:\\QM\\Masters\\OTHER", "C:\\QM\\Masters\\OTHER", ",n,n,n");
    Projects::CurProj() = {.Name = "DEMO", .PType = Projects::kMaster, .path = kDemoKey};
    MainWindow::CheckAndDeleteProj(state, view);
    EXPECT_EQ(box.Ui().Beeps(), 1);
    EXPECT_TRUE(box.Ui().Prompts().empty());
    // With no current project the key does nothing at all, so the beep count stays at the one from
    // the first call.
    Projects::CurProj() = {};
    MainWindow::CheckAndDeleteProj(state, view);
    EXPECT_EQ(box.Ui().Beeps(), 1);
}

// Properties -------------------------------------------------------------------------------

TEST_F(TreeProjectCommandsTest, PropertiesThatRenamedTheProjectShowItsNewNode) {
    Click(kJobKey);
    // The callback does what the dialog would have done before closing: it renames the folder on
    // disk, changes the current project to match and sets OK. The command then has to find the
    // node under the new path.
    box.Ui().AnswerForm("frmProjProps", [this](ui::ModalForm& form) {
        // A cast to a reference throws if the form is of another type, so a wrong dialog cannot
        // pass unnoticed.
        auto& props = dynamic_cast<ProjectForms::ProjPropsForm&>(form);
        EXPECT_EQ(props.Mode, 1);
        // The drive paths exist only inside the box, so std::filesystem needs the real paths that
        // Host gives.
        fs::rename(Host(kJob), Host("C:\\QM\\Jobs\\CLINIC"));
        Projects::CurProj().Name = "CLINIC";
        Projects::CurProj().path = "C:\\QM\\JOBS\\CLINIC";
        props.OK = true;
        return win::IDOK;
    });
    Run("mnuProjectsRightProjProps");
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->key, "C:\\QM\\JOBS\\CLINIC");
    EXPECT_EQ(state.caption, "Quillmark - CLINIC");
}

TEST_F(TreeProjectCommandsTest, PropertiesCancelledChangeNothing) {
    Click(kJobKey);
    const std::string before = MainWindow::SnapshotText(state);
    // The form is closed with IDCANCEL and its OK member is left alone, and the whole state must
    // read the same as before.
    box.Ui().AnswerForm("frmProjProps", [](ui::ModalForm&) { return win::IDCANCEL; });
    Run("mnuProjectProperties");
    EXPECT_EQ(MainWindow::SnapshotText(state), before);
}

// Revisions and tags -----------------------------------------------------------------------

TEST_F(TreeProjectCommandsTest, RevisedSectionsGetARevisedFilesNodeOfTheirOwn) {
    Click(kJobKey);
    Write(kJob + "\\pulldata\\01010.sec", kSgml + "<SEC><TXT>a<ADD>b</ADD></TXT></SEC>\r\n");
    // This section has no revision tags, so it must be left out of the revised files, which is why
    // the count below is 1 for two sections given.
    Write(kJob + "\\pulldata\\01020.sec", kSgml + "<SEC><TXT>plain</TXT></SEC>\r\n");
    SortCollectionRef sections = Sections({"01010", "01020"});
    MainWindow::ExecuteRevisions(state, view, sections, "", false);
    EXPECT_EQ(sections, nullptr);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "Revised Files");
    EXPECT_EQ(state.tree.selected->parent->key, kJobKey);
    ASSERT_NE(Projects::CurProj().RevisedFiles, nullptr);
    EXPECT_EQ(Projects::CurProj().RevisedFiles->Count(), 1);
    // The references are compared, not the contents, so the entry in the job list and the current
    // project must share one collection.
    EXPECT_EQ(Projects::gJobs().at(1).RevisedFiles, Projects::CurProj().RevisedFiles);
    // The added text is kept and its tags go: "a<ADD>b</ADD>" becomes "ab".
    EXPECT_EQ(Read(kJob + "\\pulldata\\01010.sec"), kSgml + "<SEC><TXT>ab</TXT></SEC>\r\n");
}

TEST_F(TreeProjectCommandsTest, NoRevisionMarksKeepThePreviousRevisedFiles) {
    Click(kJobKey);
    Write(kJob + "\\pulldata\\01020.sec", kSgml + "<SEC><TXT>plain</TXT></SEC>\r\n");
    const SortCollectionRef previous = Sections({"01010"});
    Projects::CurProj().RevisedFiles = previous;
    SortCollectionRef sections = Sections({"01020"});
    box.Ui().AnswerMessage(win::IDOK, "No Section files found containing <ADD> or <DEL> tags.");
    MainWindow::ExecuteRevisions(state, view, sections, "", false);
    EXPECT_EQ(Titles(), std::vector<std::string>{"No Files Found"});
    // This must still be the very same collection. A run that finds nothing may not replace it
    // with an empty one.
    EXPECT_EQ(Projects::CurProj().RevisedFiles, previous);
}

TEST_F(TreeProjectCommandsTest, HighlightTagsNoneFoundAreReported) {
    Click(kJobKey);
    Write(kJob + "\\pulldata\\01020.sec", kSgml + "<SEC><TXT>plain</TXT></SEC>\r\n");
    SortCollectionRef sections = Sections({"01020"});
    box.Ui().AnswerMessage(win::IDOK, "No Section files found containing text <HLS>.");
    // The number chooses the tags: 2 looks for highlight tags, as the message with <HLS> shows,
    // and 1 in the next test removes change tags.
    MainWindow::RemoveChangeNotices(state, view, sections, 2, false);
    EXPECT_EQ(Titles(), std::vector<std::string>{"No Files Found"});
    // The list is released even though nothing was found.
    EXPECT_EQ(sections, nullptr);
}

TEST_F(TreeProjectCommandsTest, ChangeTagsAreRemoved) {
    Click(kJobKey);
    Write(kJob + "\\pulldata\\01010.sec", kSgml + "<SEC><CHG>a</CHG>b</SEC>");
    SortCollectionRef sections = Sections({"01010"});
    box.Ui().AnswerMessage(win::IDOK, "Change tags have been successfully removed from the selected section files.");
    MainWindow::RemoveChangeNotices(state, view, sections, 1, false);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Remove Change Tags"});
    // The tags alone are removed, and the text between them stays, so "<CHG>a</CHG>b" becomes
    // "ab".
    EXPECT_EQ(Read(kJob + "\\pulldata\\01010.sec"), kSgml + "<SEC>ab</SEC>");
}

TEST_F(TreeProjectCommandsTest, AReadOnlyMastersSectionsAreNeitherRevisedNorUntagged) {
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    // DEMO is connected again as read-only before the click, so the flag already holds when it
    // becomes the current project.
    Connect("DEMO", "C:\\QM\\Masters\\DEMO", "C:\\QM\\DEMO", ",n,n,y");
    Click(kDemoKey);
    const std::string section = "C:\\QM\\Masters\\DEMO\\01999.sec";
    // The text holds both a change tag and a revision tag, so each command would have something to
    // alter. An unchanged file therefore shows that both held back.
    const std::string text = kSgml + "<SEC><CHG>a</CHG><ADD>b</ADD></SEC>";
    Write(section, text);
    SortCollectionRef revise = Sections({"01999"});
    SortCollectionRef untag = Sections({"01999"});
    MainWindow::ExecuteRevisions(state, view, revise, "", false);
    MainWindow::RemoveChangeNotices(state, view, untag, 1, false);
    EXPECT_TRUE(box.Ui().Prompts().empty());
    EXPECT_EQ(Read(section), text);
    // A refused command still sets the caller's list to null, so the list cannot be used again
    // after either call.
    EXPECT_EQ(revise, nullptr);
    EXPECT_EQ(untag, nullptr);
}

}  // namespace
