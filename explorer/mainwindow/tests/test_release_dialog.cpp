// The Release Processing dialog offscreen, driven through its controls, against the
// print-preparation library as built: a job's greyed master boxes and rebuilt outline, the
// submittal boxes, the conflict question, the library's arguments in their order (read from
// the traced wrappers), a cancelled and a failed run, and a missing library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/base/boundary/DeclareTable.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/mainwindow/forms/frmRelease.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/sections/tests/screenshot.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "testkit/program_runner.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using MainWindowForms::frmRelease;

// Drives the Release Processing dialog through its own check boxes and buttons and checks the
// prompts, the files and the arguments that reach the library. Those arguments are read from trace
// lines: SetUp installs Note as the trace sink, Note appends each line to this list, and Calls
// picks out the lines of one wrapper. The list is static and outlives a test, so it is emptied at
// each start. A project must be made current before Loaded creates the form, because loading sets
// the title and the boxes from it. The help tests at the end search the same trace for the topic
// requested.
std::vector<std::string>& Traced() {
    static std::vector<std::string> lines;
    return lines;
}
// Stores a copy of the text, because a string_view need not stay valid after the call. The number
// and the entry type are not needed by these tests.
void Note(std::int16_t, std::string_view text, DebugTrace::TraceEntryType) { Traced().emplace_back(text); }

class MainWindowReleaseDialog : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        Traced().clear();
        // The earlier sink is kept so that TearDown can put it back; otherwise later tests would
        // go on writing to this list.
        previousSink_ = DeclareTable::SetTraceSink(&Note);
    }
    void TearDown() override {
        // The dialog goes first, while the sink and the base fixture's surroundings are still in
        // place; left to the destructor, it would outlive both.
        form.reset();
        DeclareTable::SetTraceSink(previousSink_);
        ExplorerTest::TearDown();
    }
    // The job with two sections, an outline that still lists a third, and its header.
    void MakeJobProject(std::int16_t subType, std::int32_t viewPrefs) {
        Write(kJobSections + "\\01 10 00.sec", "<SEC><STL>SUMMARY OF WORK</STL></SEC>\r\n");
        Write(kJobSections + "\\02 20 00.sec", "<SEC><STL>ASSESSMENT</STL></SEC>\r\n");
        // This entry has no section file, while the two files above are not in the outline. A
        // rebuilt outline must therefore gain 01 10 00 and 02 20 00 and lose 09900.
        Write(kJobSections + "\\job.otl", " >DEMO    :  09900          GONE\r\n");
        Projects::CurProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = kJob};
        JobOthInfo info;
        info.SubType = subType;
        info.ViewPrefs = viewPrefs;
        // The header is written for the current project, so the record has to be filled in first.
        ASSERT_TRUE(FileIO::SetJobOthInfo(Projects::CurProj(), info));
    }
    void MakeMasterCurrent() { Projects::CurProj() = {.Name = "DEMO", .PType = Projects::kMaster, .path = kMaster}; }
    // The reference stays valid until the form is reset or Loaded is called again. Form_Load is
    // called by hand and comes before show, so the boxes are in their starting state when the
    // dialog appears.
    frmRelease& Loaded() {
        form = std::make_unique<frmRelease>();
        form->Form_Load();
        form->show();
        return *form;
    }
    // The arguments a wrapper was called with: its "Before Call" line.
    static std::vector<std::string> Calls(const std::string& wrapper) {
        std::vector<std::string> calls;
        // A call is traced as a line with the wrapper's name directly followed by its "Before
        // Call" line, so lines are tested in pairs. Writing i + 1 < size() also copes with an
        // empty list, where size() - 1 would wrap round.
        for (std::size_t i = 0; i + 1 < Traced().size(); ++i)
            if (Traced()[i].find(wrapper) != std::string::npos && Traced()[i + 1].rfind("Before Call", 0) == 0)
                calls.push_back(Traced()[i + 1]);
        return calls;
    }
    // One mark for each box in the order listed: x for checked, - for clear, with g added when
    // greyed. Each mark ends in a blank, so the expected strings do too. "x -g -g -g -g -g - - "
    // means the first box is checked, five are greyed and clear, and the two submittal boxes are
    // clear but usable.
    static std::string States(const frmRelease& f) {
        std::string text;
        for (const QCheckBox* box :
             {f.chkPull_, f.chkTOCS_, f.chkTOC_, f.chkMRL_, f.chkRLL_, f.chkSetMF_, f.chkSubNew_, f.chkSubOld_})
            text += std::string(box->isChecked() ? "x" : "-") + (box->isEnabled() ? "" : "g") + " ";
        return text;
    }
    // The library's progress window was owned by the dialog.
    void ProgressOwnedByTheDialog() {
        ASSERT_EQ(box.Ui().Progresses().size(), 1U);
        // Compares the owner with the dialog's own window handle, so a progress window opened
        // without an owner would fail here.
        EXPECT_EQ(box.Ui().Progresses()[0].owner, ui::RegisterWindow(form.get()));
    }

    // Held by the fixture because the dialog only hides when it is done; the tests still read OK
    // and its visibility afterwards.
    std::unique_ptr<frmRelease> form;

private:
    DeclareTable::TraceSink previousSink_ = nullptr;
};

TEST_F(MainWindowReleaseDialog, AJobGreysTheFiveMasterBoxes) {
    MakeJobProject(0, 0);
    frmRelease& f = Loaded();
    EXPECT_EQ(ui::fromQt(f.windowTitle()), "Release Processing for Job: HOSPITAL");
    // The five boxes are cleared as well as greyed, so they cannot pass a flag to the library for
    // a job.
    EXPECT_EQ(States(f), "x -g -g -g -g -g - - ");
    EXPECT_EQ(ui::fromQt(f.Frame1->toolTip()),
              "Table of contents, MasterFormat setting, and reference list options are available only for local "
              "Masters. Use Print processing to generate Job tables of contents.");
    EXPECT_TRUE(f.btnOK->isEnabled());
    EXPECT_EQ(ui::fromQt(f.Frame1->title()), "Select the item(s) to generate or update");
    EXPECT_TRUE(sections_test::SaveScreenshot(f, "frm_release_job"));
}

TEST_F(MainWindowReleaseDialog, AMasterStartsWithEveryBoxButTheSubmittalOnes) {
    MakeMasterCurrent();
    frmRelease& f = Loaded();
    EXPECT_EQ(ui::fromQt(f.windowTitle()), "Release Processing for Master: DEMO");
    EXPECT_EQ(States(f), "x x x x x x - - ");
    EXPECT_EQ(ui::fromQt(f.Frame1->toolTip()), "");
}

TEST_F(MainWindowReleaseDialog, AReadOnlyFolderLeavesTheDesignedDialog) {
    MakeMasterCurrent();
    // Must come before Loaded: the drive's state is noticed while the form loads, which then
    // leaves the title without a project and OK disabled.
    box.SetDrive('C', {.readOnly = true});
    frmRelease& f = Loaded();
    EXPECT_EQ(ui::fromQt(f.windowTitle()), "Release Processing");
    EXPECT_FALSE(f.btnOK->isEnabled());
    EXPECT_EQ(States(f), "x x x x x x - - ");
}

TEST_F(MainWindowReleaseDialog, TheSubmittalBoxesExcludeEachOther) {
    MakeMasterCurrent();
    frmRelease& f = Loaded();
    // The mark is -1 with neither box checked, 1 for the new format and 0 for the old, so 0 is a
    // real choice and must not be read as "none".
    EXPECT_EQ(f.SubmittalMark(), -1);
    f.chkSubNew_->click();
    EXPECT_EQ(States(f), "x x x x x x x - ");
    EXPECT_EQ(f.SubmittalMark(), 1);
    f.chkSubOld_->click();
    EXPECT_EQ(States(f), "x x x x x x - x ");
    EXPECT_EQ(f.SubmittalMark(), 0);
    // Clicking the checked box clears it and does not bring the other back, so unlike radio
    // buttons both can be off.
    f.chkSubOld_->click();
    EXPECT_EQ(States(f), "x x x x x x - - ");
    EXPECT_EQ(f.SubmittalMark(), -1);
}

TEST_F(MainWindowReleaseDialog, DecliningTheConflictLeavesTheDialogOpenAndTheDiskAlone) {
    // Sub type 1 in the job's header disagrees with the old format box, whose mark is 0, and that
    // brings up the question.
    MakeJobProject(1, 0);
    // Read before the dialog exists, so the later comparison covers loading as well as the
    // declined OK.
    const std::string outline = Read(kJobSections + "\\job.otl");
    frmRelease& f = Loaded();
    f.chkSubOld_->click();
    box.Ui().AnswerMessage(win::IDNO, "");
    f.btnOK->click();
    EXPECT_EQ(Prompt(0),
              "You are specifying old Submittal format for the Sections in this Job, but this "
              "disagrees with the Job Submittal format setting. Do you wish to continue?");
    EXPECT_EQ(box.Ui().Prompts()[0].title, "Conflicting Submittal Formats");
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.OK);
    EXPECT_TRUE(Calls("ReleaseProc_ZZ").empty());
    // The question comes before any work on the disk: after No the outline still has its stale
    // entry and no pull table has been written.
    EXPECT_EQ(Read(kJobSections + "\\job.otl"), outline);
    EXPECT_FALSE(Exists(kJobSections + "\\pull.tbl"));
    EXPECT_EQ(States(f), "x -g -g -g -g -g - x ");
}

TEST_F(MainWindowReleaseDialog, AReleasedJobGetsItsOutlineRebuilt) {
    // These view preferences reach the library unchanged as lOpt: 0x10000000 is the 268435456 in
    // the traced call.
    MakeJobProject(1, 0x10000000);
    frmRelease& f = Loaded();
    f.chkSubOld_->click();
    box.Ui().AnswerMessage(win::IDYES, "Do you wish to continue?");
    box.Ui().AnswerMessage(win::IDOK, "");
    f.btnOK->click();
    EXPECT_EQ(Prompt(1), "Release Processing for Job HOSPITAL completed");
    EXPECT_EQ(box.Ui().Prompts()[1].title, "Release Processing");
    EXPECT_TRUE(f.OK);
    EXPECT_FALSE(f.isVisible());
    // The pull table run depends on chkSetMF_, which is greyed and clear for a job.
    EXPECT_TRUE(Calls("GenPullTable_ZZ").empty());
    // Only pullFlg is 1, from the one checked box; the greyed boxes give zeros. The setSubType of
    // 0 is the mark of the old format box, not a missing choice.
    EXPECT_EQ(Calls("ReleaseProc_ZZ"),
              std::vector<std::string>{"Before Call ==> hWnd = [Non-Zero]  path = [" + kJobSections +
                                       "]  Master = [HOSPITAL]  tocFlg = [0]  scpFlg = [0]  pullFlg = [1]  "
                                       "mstrRef = [0]  revRef = [0]  lOpt = [268435456]  isMaster = [0]  "
                                       "setSubType = [0]  Return value = 0"});
    ProgressOwnedByTheDialog();
    const std::string outline = Read(kJobSections + "\\job.otl");
    EXPECT_NE(outline.find("01 10 00"), std::string::npos) << outline;
    EXPECT_NE(outline.find("02 20 00"), std::string::npos) << outline;
    EXPECT_EQ(outline.find("09900"), std::string::npos) << outline;
}

TEST_F(MainWindowReleaseDialog, AMasterVotesOnItsFormatThenReleasesWithTheArgumentsInOrder) {
    MakeMasterCurrent();
    frmRelease& f = Loaded();
    // Sets the mark to 1, which appears as setSubType in the release call; the six boxes checked
    // from the start supply the five flags of 1 there and the pull table call.
    f.chkSubNew_->click();
    box.Ui().AnswerMessage(win::IDOK, "Release Processing for Master DEMO completed");
    f.btnOK->click();
    EXPECT_EQ(Calls("GenPullTable_ZZ"),
              std::vector<std::string>{"Before Call ==> SrcDir = [" + kMaster + "]  DstDir = [" + kMaster +
                                       "]  updAbrDlg = [0]  isMaster = [1]  lOpt = [201326592]  "
                                       "Return value = SUBROUTINE - No return value"});
    EXPECT_EQ(Calls("ReleaseProc_ZZ"),
              std::vector<std::string>{"Before Call ==> hWnd = [Non-Zero]  path = [" + kMaster +
                                       "]  Master = [DEMO]  tocFlg = [1]  scpFlg = [1]  pullFlg = [1]  "
                                       "mstrRef = [1]  revRef = [1]  lOpt = [0]  isMaster = [1]  "
                                       "setSubType = [1]  Return value = 0"});
    ProgressOwnedByTheDialog();
    EXPECT_TRUE(f.OK);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(MainWindowReleaseDialog, ACancelledLibraryRunStillCompletes) {
    MakeMasterCurrent();
    frmRelease& f = Loaded();
    // Clearing this box drops the pull table call, so the cancel below falls in the release
    // itself.
    f.chkSetMF_->click();
    // A cancelled run is not treated as a failure: the usual completion message follows and OK is
    // set.
    box.Ui().CancelProgressAt(1);
    box.Ui().AnswerMessage(win::IDOK, "Release Processing for Master DEMO completed");
    f.btnOK->click();
    EXPECT_TRUE(Calls("GenPullTable_ZZ").empty());
    ASSERT_EQ(box.Ui().Progresses().size(), 1U);
    EXPECT_TRUE(box.Ui().Progresses()[0].cancelPressed);
    EXPECT_TRUE(f.OK);
}

TEST_F(MainWindowReleaseDialog, AFailedReleaseGivesTheErrorBox) {
    MakeMasterCurrent();
    frmRelease& f = Loaded();
    f.chkSetMF_->click();
    // Set only after loading, because a drive that is read-only from the start would leave the OK
    // button disabled and the release could not be tried.
    box.SetDrive('C', {.readOnly = true});
    box.Ui().AnswerMessage(win::IDOK, "Cannot write to master directory.");
    // The second box is the dialog's own; the first, about the master directory, comes up before
    // it, which is why the wording is checked with Prompt(1).
    box.Ui().AnswerMessage(win::IDOK, "");
    f.btnOK->click();
    EXPECT_EQ(Prompt(1), "Unable to perform Release Processing. Please contact Quillmark support.");
    EXPECT_EQ(box.Ui().Prompts()[1].title, "Release Processing Error");
    // OK is true and the dialog hides even though the release failed, so the flag tells a caller
    // that the run was attempted, not that it succeeded.
    EXPECT_TRUE(f.OK);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(MainWindowReleaseDialog, CancelHidesWithoutRelease) {
    MakeMasterCurrent();
    frmRelease& f = Loaded();
    f.btnCancel->click();
    EXPECT_FALSE(f.isVisible());
    // Stays false only because no run was started; compare the failed release, where it is true.
    EXPECT_FALSE(f.OK);
    EXPECT_TRUE(Calls("ReleaseProc_ZZ").empty());
}

TEST_F(MainWindowReleaseDialog, AMissingLibraryIsReportedAsTheReleaseFailing) {
    testkit::OwnProgramFolder program(box.Root() / "program");
    // Taken away before OK is clicked, since the library is needed only when the release starts.
    program.Remove("libQmPrep32.so");
    MakeJobProject(0, 0);
    frmRelease& f = Loaded();
    box.Ui().AnswerMessage(win::IDOK, "");
    f.btnOK->click();
    // Calling rfind with position 0 tests for a prefix. The rest of the message may vary, so only
    // the library's name is looked for in it.
    EXPECT_EQ(Prompt(0).rfind("The following error occurred  while attempting to perform Release Processing for "
                              "HOSPITAL",
                              0),
              0U)
        << Prompt(0);
    EXPECT_NE(Prompt(0).find("QmPrep32"), std::string::npos) << Prompt(0);
    // Unlike a release that ran and failed, a library that cannot be loaded leaves the dialog
    // open.
    EXPECT_TRUE(f.isVisible());
}

}  // namespace

namespace {

// The program's help file, which the help library opens through the desktop's opener, here
// a recording one.
class MainWindowReleaseHelp : public MainWindowReleaseDialog {
protected:
    void SetUp() override {
        MainWindowReleaseDialog::SetUp();
        // The help file has to exist, because the last test counts prompts and a message about
        // missing help would add one.
        Write(Startup::Globals().sProgramFolder + "\\WebHelp\\QM4.htm", "<html/>");
        opener.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
        opener.Set("QM_ECHO_OUT", (box.Root() / "opened.txt").string());
    }
    ScopedEnv opener;
};

TEST_F(MainWindowReleaseHelp, HelpOpensItsTopic) {
    MakeMasterCurrent();
    frmRelease& f = Loaded();
    f.btnHelp->click();
    bool asked = false;
    // Any traced line may carry the topic number, so the whole trace is searched, not just one
    // wrapper's calls.
    for (const std::string& line : Traced()) asked = asked || line.find("dwData = [7100]") != std::string::npos;
    EXPECT_TRUE(asked);
    EXPECT_TRUE(f.isVisible());
}

// The conflict question has Yes, No and Help; its Help, which names no topic of its own,
// opens the help's contents.
TEST_F(MainWindowReleaseHelp, TheConflictQuestionsHelpOpensTheContents) {
    MakeJobProject(1, 0);
    frmRelease& f = Loaded();
    f.chkSubOld_->click();
    box.Ui().AnswerMessage(win::IDNO, "");
    f.btnOK->click();
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    // A copy, so that it stays valid if calling its help adds another prompt to the list.
    const ui::Prompt question = box.Ui().Prompts()[0];
    EXPECT_EQ(question.type, win::MB_YESNO | win::MB_ICONQUESTION | win::MB_HELP);
    ASSERT_TRUE(question.help);
    // Emptied so that only lines written by the question's own help can satisfy the search.
    Traced().clear();
    question.help();
    bool contents = false;
    // Looks for the help call's name with its arguments on the very next line; command 1 there
    // asks for the contents, not for a topic.
    for (std::size_t i = 0; i + 1 < Traced().size(); ++i)
        contents = contents || (Traced()[i].find("HtmlHelp") != std::string::npos &&
                                Traced()[i + 1].find("uCommand = [1]") != std::string::npos);
    EXPECT_TRUE(contents);
    EXPECT_EQ(box.Ui().Prompts().size(), 1u) << "the help file was found";
}

}  // namespace
