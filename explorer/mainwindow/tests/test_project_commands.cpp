// The project commands: new jobs and masters over the properties dialog and the add wizard,
// adding, duplicating and renaming the current project, its PDF and Word folders, a PDF
// sub folder deleted, a master connected, and the selection of a project's sub nodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "explorer/base/Print_OptionBits.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/ProjectCommands.h"
#include "explorer/mainwindow/ProjectForms.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/ProjRec.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using MainWindow::TreeNode;

// Runs the main window's project commands by their menu item names and checks what they leave in
// the tree, the settings, the Projects records and the folders on disk. Answers to dialogs, input
// boxes and messages are queued on box.Ui() before a command runs, because the command opens them
// while it executes. The form answers also act as probes: they copy what the command handed to the
// dialog into propsSeen and addSeen, which a test compares once Run has returned. The current,
// source and target projects are shared with the code under test, so the order of clicking, direct
// assignment and Run decides what a command sees.
class ProjectCommandsTest : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        // Has to be set before the refresh that fills the tree: the tests of the unconnected
        // master OTHER look up its node and dereference it unchecked.
        MainWindow::Settings().bConnectedMastersOnly = false;
        MainWindow::mnuViewRefresh_Click(state, view);
    }
    // The key must already be in the tree, since the result of Find is dereferenced without a
    // check. Clicking a project node is also how the tests make that project the current one.
    void Click(const std::string& key) { MainWindow::tvProjects_NodeClick(state, view, *state.tree.Find(key)); }
    // A failed ASSERT in a helper leaves only the helper, so the test body goes on after a command
    // that returned false; the streamed item name tells which one it was.
    void Run(const std::string& item) { ASSERT_TRUE(MainWindow::MainCommands().Run(item, state, view)) << item; }

    // The properties dialog answers: on OK it made the project it names current.
    void AnswerProps(bool ok, bool overrideOK, const std::string& made = {}) {
        // The answer runs later, inside the command, so the arguments are captured by copy;
        // references to them would dangle by then.
        box.Ui().AnswerForm("frmProjProps", [=, this](ui::ModalForm& form) {
            auto& props = dynamic_cast<ProjectForms::ProjPropsForm&>(form);
            // Mode, then project type, then whether the shared clicks flag is raised while the
            // dialog is open. A new job gives "0 1 ignoring", a new master "0 0".
            propsSeen = std::to_string(props.Mode) + " " + std::to_string(props.PType) +
                        (Print::SharedClicks().Raised() ? " ignoring" : "");
            props.OK = ok;
            props.bOverrideOK = overrideOK;
            // The command expects the dialog itself to have created the project, so the answer
            // makes the job and puts it in the current record. For "C:\QM\Jobs\CLINIC" the name is
            // what follows the last backslash, CLINIC, and the path becomes "C:\QM\JOBS\CLINIC",
            // spelled like the tree's keys.
            if (!made.empty()) {
                MakeJob(made);
                const std::string name = made.substr(made.rfind('\\') + 1);
                Projects::CurProj() = {.Name = name, .PType = Projects::kJob, .path = "C:\\QM\\JOBS\\" + name};
            }
            return ok ? win::IDOK : win::IDCANCEL;
        });
    }
    // The add wizard answers OK or Cancel, noting its mode and the projects it was given.
    void AnswerAdd(bool ok) {
        box.Ui().AnswerForm("frmAdd", [=, this](ui::ModalForm& form) {
            auto& wizard = dynamic_cast<ProjectForms::AddForm&>(form);
            // Has to be read while the wizard is open, as the command empties the target
            // afterwards. A new job CLINIC with no source gives "sections into CLINIC from ''".
            addSeen = std::string(wizard.AddingSections ? "sections" : "") + (wizard.AddingOthDocs ? "documents" : "") +
                      " into " + Projects::TargetProj().Name + " from '" + Projects::SourceProj().Name + "'";
            wizard.OK = ok;
            return ok ? win::IDOK : win::IDCANCEL;
        });
    }
    // Titles in the order the prompts appeared, so one comparison checks both which boxes came up
    // and that no others did.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const ui::Prompt& prompt : box.Ui().Prompts()) titles.push_back(prompt.title);
        return titles;
    }
    // Deleted folders arrive here under their own name, following the freedesktop trash layout.
    fs::path Trash() { return box.Root() / "data" / "Trash" / "files"; }

    std::string propsSeen;
    std::string addSeen;
};

// One way of closing the properties dialog, and whether the add wizard has to follow it.
struct NewJobRow {
    const char* name;
    bool ok;
    bool overrideOK;
    bool wizard;
};

class ProjectCommandsNewJob : public ProjectCommandsTest, public ::testing::WithParamInterface<NewJobRow> {};

TEST_P(ProjectCommandsNewJob, OpensTheWizardOnlyAfterAPlainOK) {
    const NewJobRow& row = GetParam();
    // On Cancel no project is made, so the current record stays as it was and the later search for
    // CLINIC in the tree must find nothing.
    AnswerProps(row.ok, row.overrideOK, row.ok ? "C:\\QM\\Jobs\\CLINIC" : "");
    // Queued only for the row that expects the wizard; in the other rows addSeen stays empty,
    // which shows that it never opened.
    if (row.wizard) AnswerAdd(true);
    Run("mnuProjectNewJob");
    EXPECT_EQ(propsSeen, "0 1 ignoring");
    // The flag was up while the dialog was open and must be down again on each way out, Cancel
    // included.
    EXPECT_FALSE(Print::SharedClicks().Raised());
    EXPECT_EQ(addSeen, row.wizard ? "sections into CLINIC from ''" : "");
    EXPECT_EQ(state.tree.Find("C:\\QM\\JOBS\\CLINIC") != nullptr, row.ok);
    // The wizard empties the target when it closes; without it the new job stays the target.
    EXPECT_EQ(Projects::TargetProj().Name, row.ok && !row.wizard ? "CLINIC" : "");
}

INSTANTIATE_TEST_SUITE_P(Answers, ProjectCommandsNewJob,
                         ::testing::Values(NewJobRow{"OkAddsSections", true, false, true},
                                           NewJobRow{"OkAfterChangedSettingsAddsNothing", true, true, false},
                                           NewJobRow{"CancelDoesNothing", false, false, false}),
                         testkit::RowName());

TEST_F(ProjectCommandsTest, TheStandInPropertiesDialogSaysSoAndCancels) {
    const std::unique_ptr<ProjectForms::ProjPropsForm> props = ProjectForms::NewProjProps();
    // The message is queued first because RunModal shows it. The dialog then returns Cancel with
    // OK still false, so a caller treats it like one the user cancelled.
    box.Ui().AnswerMessage(win::IDOK, "The dialog \"Project Properties\" is not available yet.");
    EXPECT_EQ(props->RunModal(), win::IDCANCEL);
    EXPECT_FALSE(props->OK);
    EXPECT_EQ(ProjectForms::NewAdd()->FormName(), "frmAdd");
}

TEST_F(ProjectCommandsTest, NewMasterOpensTheWizardWhateverTheDialogChanged) {
    // For a new job this override would keep the wizard away; for a master it must not. No project
    // is made here, so the clicked DEMO stays current and becomes the wizard's target.
    AnswerProps(true, true);
    AnswerAdd(false);
    Click("C:\\QM\\MASTERS\\DEMO");
    Run("mnuProjectNewMaster");
    EXPECT_EQ(propsSeen, "0 0");
    EXPECT_EQ(addSeen, "sections into DEMO from ''");
}

TEST_F(ProjectCommandsTest, AddDocumentsGivesTheWizardTheCurrentProjectAndNoSource) {
    Click(kJobKey);
    // Planted so that the empty source in addSeen proves that the command clears a leftover one
    // instead of passing it on.
    Projects::SourceProj() = {.Name = "DEMO"};
    AnswerAdd(true);
    Run("mnuProjectAddOth");
    EXPECT_EQ(addSeen, "documents into HOSPITAL from ''");
    EXPECT_EQ(Projects::TargetProj().Name, "");
}

TEST_F(ProjectCommandsTest, AddSectionsWithoutAProjectDoesNothing) {
    // Nothing was clicked, so there is no current project. Unlike duplicating, this command gives
    // no message, and an empty prompt list rules out both a message and the wizard.
    Run("mnuProjectAddSec");
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(ProjectCommandsTest, DuplicateWithoutAProjectSaysSo) {
    box.Ui().AnswerMessage(win::IDOK,
                           "Before you can duplicate a project, you must first select it by clicking on "
                           "it with your left mouse button");
    Run("mnuProjectsRightDuplicate");
}

TEST_F(ProjectCommandsTest, DuplicateHandsTheProjectOverAsSourceAndEmptiesItAfter) {
    Click(kJobKey);
    std::string source;
    // The source is readable only while the dialog is open, since the command empties it
    // afterwards. Making COPY inside the answer means that its node can appear only if the command
    // refreshes the tree after the dialog closes.
    box.Ui().AnswerForm("frmDuplicate", [&](ui::ModalForm& form) {
        source = Projects::SourceProj().path;
        MakeJob("C:\\QM\\Jobs\\COPY");
        dynamic_cast<ProjectForms::DuplicateForm&>(form).OK = true;
        return win::IDOK;
    });
    Run("mnuProjectDuplicate");
    EXPECT_EQ(source, kJobKey);
    EXPECT_EQ(Projects::SourceProj().Name, "");
    EXPECT_NE(state.tree.Find("C:\\QM\\JOBS\\COPY"), nullptr);
}

TEST_F(ProjectCommandsTest, DuplicateInTheSingleViewOnlyUpdatesTheStatusBar) {
    Click(kJobKey);
    state.iProjectView = 1;
    // The tree is emptied after the click, which needed the node. A command that refilled it in
    // the single view would then be caught by the check that it is still empty.
    state.tree.Clear();
    box.Ui().AnswerForm("frmDuplicate", [](ui::ModalForm& form) {
        dynamic_cast<ProjectForms::DuplicateForm&>(form).OK = true;
        return win::IDOK;
    });
    Run("mnuProjectDuplicate");
    EXPECT_TRUE(state.tree.Empty());
    EXPECT_EQ(state.panelName, "HOSPITAL");
}

// Rename -----------------------------------------------------------------------------------

class ProjectCommandsRename : public ProjectCommandsTest {
protected:
    // The input box's answer, then the answers to the boxes that follow it.
    void Rename(const std::string& key, std::optional<std::string> answer,
                const std::vector<std::pair<int, std::string>>& then = {}) {
        // The click makes the project current, which is what the command renames. The input answer
        // and the following messages are queued in the order in which the command asks for them.
        Click(key);
        box.Ui().AnswerInput(std::move(answer), "Please specify a new name for the ");
        for (const auto& [id, text] : then) box.Ui().AnswerMessage(id, text);
        Run("mnuProjectRename");
    }
};

TEST_F(ProjectCommandsRename, TheQuestionNamesTheProjectAndItsRules) {
    // An answer of nullopt cancels the input box, so the wording can be checked without anything
    // being renamed.
    Rename(kJobKey, std::nullopt);
    const ui::Prompt& prompt = box.Ui().Prompts().at(0);
    EXPECT_EQ(prompt.title, "Rename Job");
    EXPECT_EQ(prompt.text,
              "Please specify a new name for the Job \"HOSPITAL\".  Valid names may contain up to "
              "sixteen letters and numbers with no spaces.");
    EXPECT_TRUE(Exists(kJob));
}

// A new name that must be turned down, with the warning, or the start of it, that it brings up.
struct RefusedRename {
    const char* name;
    const char* answer;
    const char* warning;
};

class ProjectCommandsRenameRefused : public ProjectCommandsRename,
                                     public ::testing::WithParamInterface<RefusedRename> {};

TEST_P(ProjectCommandsRenameRefused, WarnsAndKeepsTheProject) {
    Rename(kJobKey, GetParam().answer, {{win::IDOK, GetParam().warning}});
    // The header file is looked for inside the old folder, so a rename that moved the contents and
    // left an empty folder behind would be noticed too.
    EXPECT_TRUE(Exists(kJob + "\\pulldata\\wjob.hdr"));
    EXPECT_EQ(Projects::CurProj().Name, "HOSPITAL");
}

// The rows show how a typed name is prepared before it is judged: outer blanks are dropped and
// letters raised, so " hospital " is reported as HOSPITAL and "Demo" as DEMO. A blank inside the
// name is kept and makes "NEW JOB" invalid. The project's own name counts as already taken.
INSTANTIATE_TEST_SUITE_P(
    Names, ProjectCommandsRenameRefused,
    ::testing::Values(
        RefusedRename{"ItsOwnNameInOtherCase", " hospital ",
                      "The name \"HOSPITAL\" is already is use as a Job or connected Master name.  HOSPITAL not "
                      "renamed."},
        RefusedRename{"AConnectedMaster", "Demo", "The name \"DEMO\" is already is use as a Job or connected Master"},
        RefusedRename{"Reserved", "masters",
                      "\"MASTERS\" is not a valid Job name.  HOSPITAL not renamed.\r\n\r\nPlease see the Quillmark "
                      "Help for rules on valid names."},
        RefusedRename{"WithABlank", "NEW JOB", "\"NEW JOB\" is not a valid Job name."}),
    testkit::RowName());

TEST_F(ProjectCommandsRename, AJobWithPrintSettingsIsAskedAboutThem) {
    // The presence of this file is what brings up the question about print settings; the next test
    // leaves it out and gets no question.
    Write(kJob + "\\pulldata\\wjob.dft", "settings");
    Rename(kJobKey, "clinic",
           {{win::IDYES, "Do you want to restore the Quillmark default print settings for Job CLINIC?"}});
    EXPECT_EQ(Titles().back(), "Return to Default Print Settings?");
    // Yes removes the settings file, and it is looked for under the new name because the folder
    // has already moved.
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\CLINIC\\pulldata\\wjob.dft"));
    EXPECT_EQ(Projects::CurProj().path, "C:\\QM\\JOBS\\CLINIC");
    // The renamed project must be selected again under its new key. ASSERT is used because the
    // next line dereferences the pointer.
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->key, "C:\\QM\\JOBS\\CLINIC");
}

TEST_F(ProjectCommandsRename, AJobWithoutPrintSettingsIsAskedNothing) {
    Rename(kJobKey, "CLINIC");
    // The one prompt is the input box itself; a question about print settings would be the second.
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\CLINIC\\pulldata\\wjob.hdr"));
}

TEST_F(ProjectCommandsRename, LocationFilesInsideTheOldFolderFollowItAndOthersStay) {
    Write("C:\\Out\\Word\\keep.txt", "");
    // This path lies inside the job folder, so its front part is replaced by the new project path
    // while the rest keeps its case: "C:\QM\Jobs\HOSPITAL\Output\PDF" becomes
    // "C:\QM\JOBS\CLINIC\Output\PDF".
    Write(kJob + "\\pulldata\\QmPDFDir.hdr", "C:\\QM\\Jobs\\HOSPITAL\\Output\\PDF");
    // Points outside the job folder and must come through the rename unchanged.
    Write(kJob + "\\pulldata\\QmWQLDir.hdr", "C:\\Out\\Word");
    // The reverse case: the file lies outside the job but names a folder inside it, so it has to
    // follow. It spells JOBS where the PDF file has Jobs, so the comparison with the old folder
    // must ignore case.
    Write("C:\\Out\\Word\\WQLQmDir.hdr", "C:\\QM\\JOBS\\HOSPITAL\\prntdata");
    Rename(kJobKey, "CLINIC");
    EXPECT_EQ(Read("C:\\QM\\Jobs\\CLINIC\\pulldata\\QmPDFDir.hdr"), "C:\\QM\\JOBS\\CLINIC\\Output\\PDF");
    EXPECT_EQ(Read("C:\\QM\\Jobs\\CLINIC\\pulldata\\QmWQLDir.hdr"), "C:\\Out\\Word");
    EXPECT_EQ(Read("C:\\Out\\Word\\WQLQmDir.hdr"), "C:\\QM\\JOBS\\CLINIC\\prntdata");
}

TEST_F(ProjectCommandsRename, TheDefaultMasterStaysDefaultUnderItsNewName) {
    Rename("C:\\QM\\MASTERS\\DEMO", "SAMPLE");
    // Three things have to move together: the name of the default master, the master's own entry
    // in the settings, and its connection. One left behind would still refer to DEMO, which no
    // longer exists.
    EXPECT_EQ(GetSetting("Masters", "Default Master"), "SAMPLE");
    EXPECT_EQ(GetSetting("Masters", "DEMO"), "<unset>");
    EXPECT_TRUE(Lib::IsConnected("SAMPLE"));
    EXPECT_FALSE(Lib::IsConnected("DEMO"));
}

TEST_F(ProjectCommandsRename, AnUnconnectedMasterIsConnectedUnderItsNewName) {
    Rename("C:\\QM\\MASTERS\\OTHER", "SECOND");
    // OTHER is not connected beforehand, so the rename does more than carry a state over: it
    // connects the master. The default stays DEMO, because a different master was renamed.
    EXPECT_TRUE(Lib::IsConnected("SECOND"));
    EXPECT_EQ(GetSetting("Masters", "Default Master"), "DEMO");
    EXPECT_NE(state.tree.Find("C:\\QM\\MASTERS\\SECOND"), nullptr);
}

// Output folders ---------------------------------------------------------------------------

class ProjectCommandsFolders : public ProjectCommandsTest {
protected:
    void SetUp() override {
        ProjectCommandsTest::SetUp();
        // These tests call ChangeProjFolder directly, without a menu item, so the job must already
        // be current.
        Click(kJobKey);
    }
};

TEST_F(ProjectCommandsFolders, NoProjectSaysSo) {
    Projects::CurProj() = {};
    box.Ui().AnswerMessage(win::IDOK, "You must select a Job or Master before you can specify this option.");
    // The last argument chooses the folder: true for PDF, false for Word.
    EXPECT_FALSE(MainWindow::ChangeProjFolder(state, view, true));
}

TEST_F(ProjectCommandsFolders, CancelAfterTheDefaultFolderWasMadeShowsIt) {
    EXPECT_EQ(state.tree.Find(kJobKey)->Child("Word Files"), nullptr);
    // No browser answer is queued, so the browser is cancelled. The default folder was made before
    // it opened, though, so the tree must gain its Word Files node even though the call returns
    // false.
    EXPECT_FALSE(MainWindow::ChangeProjFolder(state, view, false));
    EXPECT_EQ(browsed,
              std::vector<std::string>{"Select Word folder for Job HOSPITAL|C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA\\WORD|"});
    EXPECT_TRUE(Exists(kJob + "\\PRNTDATA\\WORD"));
    EXPECT_NE(state.tree.Find(kJobKey)->Child("Word Files"), nullptr);
}

TEST_F(ProjectCommandsFolders, CancelWithAnExistingFolderChangesNothing) {
    MakeFolder(kJob + "\\prntdata\\pdf");
    // With the children removed, any refresh of the project would bring some back. That they stay
    // away shows that a plain cancel does not touch the tree.
    state.tree.Find(kJobKey)->children.clear();
    EXPECT_FALSE(MainWindow::ChangeProjFolder(state, view, true));
    EXPECT_TRUE(state.tree.Find(kJobKey)->children.empty());
}

TEST_F(ProjectCommandsFolders, TheCurrentFolderAgainIsUnchanged) {
    // Differs from the current folder only in case and the closing backslash. Both are evened out
    // before the comparison, so the choice counts as no change.
    browserAnswers = {"c:\\qm\\jobs\\hospital\\prntdata\\word\\"};
    box.Ui().AnswerMessage(win::IDOK,
                           "Folder C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA\\WORD is already the Word folder for "
                           "Job HOSPITAL.");
    EXPECT_FALSE(MainWindow::ChangeProjFolder(state, view, false));
    EXPECT_EQ(Titles(), std::vector<std::string>{"Word Folder Unchanged"});
}

TEST_F(ProjectCommandsFolders, APdfFolderWithOtherSubFoldersIsRefusedAndTheBrowserOpensAgain) {
    MakeFolder("C:\\Out\\A");
    MakeFolder("C:\\Out\\B");
    MakeFolder("C:\\One\\X");
    // C:\Out holds two sub folders and C:\One a single one; both are refused, so one foreign sub
    // folder is enough. Each refusal opens the browser again, and only the nullopt ends the loop,
    // which gives three openings.
    browserAnswers = {"C:\\Out", "C:\\One", std::nullopt};
    const char* refused = "Quillmark PDF folders cannot contain existing subfolders. Please select another folder.";
    box.Ui().AnswerMessage(win::IDOK, refused);
    box.Ui().AnswerMessage(win::IDOK, refused);
    EXPECT_FALSE(MainWindow::ChangeProjFolder(state, view, true));
    EXPECT_EQ(browsed.size(), 3u);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Folder Not Empty", "Folder Not Empty"}));
}

TEST_F(ProjectCommandsFolders, APdfFolderWhoseOneSubFolderIsTheCurrentOneIsTaken) {
    Write("C:\\Out\\PDF\\a.pdf", "a");
    // Makes the only sub folder of C:\Out the job's present PDF folder. That is the exception to
    // the refusal above, so choosing the parent C:\Out is accepted.
    Write(kJob + "\\pulldata\\QmPDFDir.hdr", "C:\\Out\\PDF");
    browserAnswers = {"C:\\Out"};
    box.Ui().AnswerMessage(win::IDYES, "Do you want to move these files?");
    box.Ui().AnswerMessage(win::IDOK, "Folder for PDF files changed to C:\\OUT.");
    EXPECT_TRUE(MainWindow::ChangeProjFolder(state, view, true));
    // The new location is stored in upper case, whatever case the browser returned.
    EXPECT_EQ(Read(kJob + "\\pulldata\\QmPDFDir.hdr"), "C:\\OUT");
}

TEST_F(ProjectCommandsFolders, AWordFolderMayHoldSubFolders) {
    // Two sub folders would rule this folder out for PDF files; for Word files no such check
    // applies.
    MakeFolder("C:\\Docs\\A");
    MakeFolder("C:\\Docs\\B");
    browserAnswers = {"C:\\Docs"};
    box.Ui().AnswerMessage(win::IDOK, "Folder for Word files changed to C:\\DOCS.");
    EXPECT_TRUE(MainWindow::ChangeProjFolder(state, view, false));
    EXPECT_EQ(Read(kJob + "\\pulldata\\QmWQLDir.hdr"), "C:\\DOCS");
}

// PDF sub folders, connecting, sub nodes -------------------------------------------------------

class ProjectCommandsPdfSub : public ProjectCommandsTest {
protected:
    void SetUp() override {
        ProjectCommandsTest::SetUp();
        // The file must be on disk before the refresh, which builds the nodes from the folders.
        // The click comes last so that it works on the refreshed tree.
        Write(kJob + "\\prntdata\\pdf\\1\\a.pdf", "a");
        MainWindow::mnuViewRefresh_Click(state, view);
        Click(kJobKey);
    }
    // Looked up anew on each call, because a command may rebuild the nodes and leave an older
    // reference dangling. Each level must exist, as none is checked for null.
    TreeNode& SubFolder() { return *state.tree.Find(kJobKey)->Child("PDF Files")->Child("1"); }
};

TEST_F(ProjectCommandsPdfSub, YesSendsTheFolderToTheTrash) {
    // The command deletes what is selected in the tree, so the selection is set directly; the
    // current project only supplies the job named in the question.
    state.tree.selected = &SubFolder();
    box.Ui().AnswerMessage(win::IDYES,
                           "Are you sure you want to delete PDF subfolder C:\\QM\\Jobs\\HOSPITAL\\prntdata"
                           "\\pdf\\1 for Job HOSPITAL?");
    Run("mnuProjectsRightPDFDelSub");
    EXPECT_EQ(Titles(), std::vector<std::string>{"Delete PDF Subfolder?"});
    EXPECT_FALSE(Exists(kJob + "\\prntdata\\pdf\\1"));
    EXPECT_TRUE(fs::exists(Trash() / "1" / "a.pdf"));
    // Only the sub folder's node goes: PDF Files must still be there, or this line would
    // dereference null.
    EXPECT_EQ(state.tree.Find(kJobKey)->Child("PDF Files")->Child("1"), nullptr);
}

TEST_F(ProjectCommandsPdfSub, NoKeepsIt) {
    state.tree.selected = &SubFolder();
    box.Ui().AnswerMessage(win::IDNO, "Are you sure");
    Run("mnuProjectsRightPDFDelSub");
    EXPECT_TRUE(Exists(kJob + "\\prntdata\\pdf\\1\\a.pdf"));
}

TEST_F(ProjectCommandsPdfSub, ANodeTaggedWithAWorkingDirectoryIsNotOffered) {
    // The tag now names the folder that holds the jobs. If the command took it as the folder to
    // delete, the projects would go with it, so it must stop before it even asks.
    SubFolder().tag = "C:\\QM";
    state.tree.selected = &SubFolder();
    Run("mnuProjectsRightPDFDelSub");
    EXPECT_TRUE(box.Ui().Prompts().empty());
    EXPECT_TRUE(Exists("C:\\QM\\Jobs"));
}

TEST_F(ProjectCommandsPdfSub, OtherNodesAndMastersAreLeftAlone) {
    // Two separate reasons to do nothing are tried in turn: first a node that is no PDF sub
    // folder, then a proper sub folder while the current record claims to be a master.
    state.tree.selected = state.tree.Find(kJobKey)->Child("Processed Files");
    Run("mnuProjectsRightPDFDelSub");
    state.tree.selected = &SubFolder();
    Projects::CurProj().PType = Projects::kMaster;
    Run("mnuProjectsRightPDFDelSub");
    EXPECT_TRUE(box.Ui().Prompts().empty());
    EXPECT_TRUE(Exists(kJob + "\\prntdata\\pdf\\1\\a.pdf"));
}

TEST_F(ProjectCommandsTest, ConnectThisMasterConnectsAndStoresItWithTheMasterPictures) {
    // The reference is used again after the command has run, so connecting has to change this node
    // in place and not rebuild the tree.
    TreeNode& other = *state.tree.Find("C:\\QM\\MASTERS\\OTHER");
    state.tree.selected = &other;
    Run("mnuProjectsRightConnect");
    EXPECT_TRUE(Lib::IsConnected("OTHER"));
    // Only the first 19 characters, the length of "C:\QM\MASTERS\OTHER", are compared, as the
    // stored value may continue after the path.
    EXPECT_EQ(GetSetting("Masters", "OTHER").substr(0, 19), "C:\\QM\\MASTERS\\OTHER");
    EXPECT_EQ(other.image, MainWindow::Settings().colors.MasterFolders);
    EXPECT_EQ(other.selectedImage, MainWindow::Settings().colors.MasterFolders + 1);
    const std::int32_t count = Projects::gCnMasters()->Count();
    // Connecting a master a second time must neither add a duplicate nor bring up a message.
    Run("mnuProjectsRightConnect");
    EXPECT_EQ(Projects::gCnMasters()->Count(), count);
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// One call that moves the selection, with its expected result. The std::function lets a row hold
// either a lambda or one of the MainWindow functions that take just the state and the view.
struct SubNodeRow {
    const char* name;
    std::function<bool(MainWindow::ExplorerState&, MainWindow::MainWindowView&)> run;
    bool result;
    const char* selected;  // the selected node's text after
};

class ProjectCommandsSubNode : public ProjectCommandsPdfSub, public ::testing::WithParamInterface<SubNodeRow> {};

TEST_P(ProjectCommandsSubNode, SelectsAndClicksTheNode) {
    // All rows start from this node, so a call that finds nothing and leaves the selection alone
    // is recognised by "Processed Files" still being selected.
    state.tree.selected = state.tree.Find(kJobKey)->Child("Processed Files");
    EXPECT_EQ(GetParam().run(state, view), GetParam().result);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, GetParam().selected);
}

using MainWindow::ExplorerState;
using MainWindow::MainWindowView;

// A false result does not always mean that the selection stayed put. Looking for "PDF Files" below
// Processed Files finds nothing and moves nothing, but SetToPDF with the missing "2" returns false
// after it has already moved to PDF Files.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ProjectCommandsSubNode,
    ::testing::Values(
        SubNodeRow{"EmptyTextFromTheProjectIsTheProjectNode",
                   [](ExplorerState& s, MainWindowView& v) { return MainWindow::SetToSubNode(s, v, "", true); }, true,
                   "HOSPITAL"},
        SubNodeRow{
            "NotFromTheProjectSearchesTheSelectedNode",
            [](ExplorerState& s, MainWindowView& v) { return MainWindow::SetToSubNode(s, v, "PDF Files", false); },
            false, "Processed Files"},
        SubNodeRow{"PdfSubFolder", [](ExplorerState& s, MainWindowView& v) { return MainWindow::SetToPDF(s, v, "1"); },
                   true, "1"},
        SubNodeRow{"PdfSubFolderGoneSelectsPdfFiles",
                   [](ExplorerState& s, MainWindowView& v) { return MainWindow::SetToPDF(s, v, "2"); }, false,
                   "PDF Files"},
        SubNodeRow{"NoticesRemovedNeverFound", MainWindow::SetToNoticesRemoved, false, "Processed Files"},
        SubNodeRow{"Processed", MainWindow::SetToProcessed, true, "Processed Files"}),
    testkit::RowName());

TEST_F(ProjectCommandsPdfSub, TheSingleViewShowsTheProcessedTabOnly) {
    state.iProjectView = 1;
    EXPECT_FALSE(MainWindow::SetToProcessed(state, view));
    // The tab changes although the call returned false: in the single view the result says that no
    // node was selected, not that nothing happened.
    EXPECT_EQ(state.currentTab, 1);
    EXPECT_FALSE(MainWindow::SetToPDF(state, view, ""));
    EXPECT_FALSE(MainWindow::SetToWQUILL(state, view));
}

}  // namespace
