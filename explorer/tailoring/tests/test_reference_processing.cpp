// The reference processing dialog's model on the built print-preparation and tag libraries:
// the pages a job and a read-only master open with, the list frame shown and hidden, the
// action codes handed to the reconciliation, a missing list offered for generation, the
// two lists generated, kept or restored, and a list edited and printed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "explorer/base/PrinterInfo.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/common/tests/help_calls.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/tailoring/ReferenceProcessing.h"
#include "explorer/tailoring/tests/tailoring_fixture.h"
#include "libs/abi/QmPrep32.h"
#include "testkit/library.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using Tailoring::RefProcForm;

constexpr const char* kSupp = "C:\\QM\\SUPP.REF";
constexpr const char* kMasterRef = "C:\\QM\\Masters\\MAST1\\Master.Ref";
// A list of names, each closed by a null, with two more nulls at its end. The literal is split
// after each name because "\0" directly followed by "05500" would be read as the octal escape
// \005.
constexpr const char* kAllJobSections =
    "03310\0"
    "05500\0"
    "05510\0\0\0";

fs::path Fixtures() { return testkit::SourcePath("libs/prep/tests/fixtures/jobs/sources"); }

// The model without a window: RunModal returns at once, Window gives a fixed number in place of a
// real handle, and FocusList counts its calls so that a test can see the focus being asked for.
class Dialog : public RefProcForm {
public:
    int focused = 0;
    int RunModal() override { return 0; }

protected:
    void FocusList() override { ++focused; }
    win::HWND Window() const override { return 5; }
};

// Gives each test a saved path for the supplemental list, no connected masters and empty printing
// lists. Masters, files and section lists must be in place before OpenJob or OpenMaster, since
// these load the dialog.
class ReferenceProcessing : public tailoring_test::TailoringTest {
protected:
    void SetUp() override {
        TailoringTest::SetUp();
        Tools::QMSaveSetting(Tools::kAppName, "Settings", "Supp Ref Path", kSupp);
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        Printing::Lists() = {};
    }
    // The masters and printing lists outlive the fixture, so they are emptied here before the base
    // class takes its sandbox down.
    void TearDown() override {
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        Printing::Lists() = {};
        TailoringTest::TearDown();
    }
    // MAST1 connected, read-only or not, with a title.
    void Connect(bool readOnly) {
        // The two strings differ in their last flag alone, and y there makes the master read-only.
        ConnectedMasterRef master = Projects::gCnMasters()->Add(
            sections_test::kMasterPath, std::string(sections_test::kMasterPath) + (readOnly ? ",n,n,y" : ",n,n,n"),
            "MAST1");
        master->Title("SAMPLE OFFICE MASTER");
    }
    // The job HOSPITAL (or another job folder) with the fixture's sections and supplemental list.
    void LayOutJob(const std::string& job = sections_test::kJobPath) {
        // Copies the same fixture files into whichever job is named, so two jobs laid out this way
        // start with equal sections. The supplemental list is shared and is simply written again
        // by a second call.
        for (const fs::directory_entry& entry : fs::directory_iterator(Fixtures() / "references"))
            Put(job + "\\pulldata\\" + entry.path().filename().string(), testkit::Sandbox::ReadHost(entry.path()));
        MakeFolder(job + "\\prntdata");
        Put(kSupp, testkit::Sandbox::ReadHost(Fixtures() / "SUPP.REF"));
    }
    // The length is given because a string built from the bare pointer would stop at the first
    // null and hold just 03310. It comes to 6 + 6 + 8 = 20 characters.
    void OpenJob(const std::string& list = std::string(kAllJobSections, 20), bool some = false) {
        Projects::CurProj() = job_;
        Printing::Lists().sSecList = list;
        dialog_.someSect = some;
        dialog_.Load();
    }
    void OpenMaster() {
        Projects::CurProj() = master_;
        // One name of five characters and three nulls make the 8.
        Printing::Lists().sSecList = std::string("03310\0\0\0", 8);
        dialog_.Load();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Tailoring::RefListEntry& entry : dialog_.lvRefList) names.push_back(entry.name);
        return names;
    }
    std::string JobSection(const std::string& job, const char* name) const {
        return Get(job + "\\pulldata\\" + name + ".SEC");
    }
    // The folder is worked out from the current project, so Projects::CurProj must be set before
    // this is called.
    std::string WorkFolder() const {
        std::string path;
        std::int32_t type = 0;
        return Lib::QmWorkDir(Projects::CurProj(), path, type, true);
    }
    Dialog dialog_;
};

TEST_F(ReferenceProcessing, AJobOpensWithoutTheMasterPageAndOnlyTheSupplementalList) {
    Connect(false);
    LayOutJob();
    OpenJob();
    EXPECT_FALSE(dialog_.tabVisible[Tailoring::kMasterPage]);
    EXPECT_EQ(dialog_.tabRefOpt, Tailoring::kReconcilePage);
    EXPECT_EQ(Names(), std::vector<std::string>{"Supplemental Reference List"});
    EXPECT_EQ(dialog_.lvRefList[0].title, "Quillmark Supplemental Reference List");
    EXPECT_EQ(dialog_.lblPath, kSupp);
    // For a job the second and third actions, regenerating and removing all references, are
    // disabled.
    EXPECT_FALSE(dialog_.optAct.enabled[1]);
    EXPECT_FALSE(dialog_.optAct.enabled[2]);
    EXPECT_FALSE(dialog_.optMAct.enabled[0]);
    EXPECT_EQ(dialog_.optSAct.value, 1);
    EXPECT_EQ(dialog_.optMAct.value, 1);
    EXPECT_EQ(dialog_.Caption, "Reference Processing for HOSPITAL");
    EXPECT_EQ(dialog_.frmRefListCaption, "Reference List to Use");
    EXPECT_TRUE(dialog_.frmRefListVisible);
    EXPECT_TRUE(dialog_.cmdFilePathEnabled);
    EXPECT_GT(dialog_.focused, 0);
    // The supplemental page lists the masters after "(none)", and its frame shows only to generate.
    dialog_.SelectPage(Tailoring::kSupplementalPage);
    EXPECT_EQ(Names(), (std::vector<std::string>{"(none)", "MAST1", "Orvex Reference Ledger"}));
    EXPECT_EQ(dialog_.lvRefList[1].title, "SAMPLE OFFICE MASTER");
    // The master is offered with the path its list would have, although no Master.Ref was written
    // in this test.
    EXPECT_EQ(dialog_.lvRefList[1].file, std::string(kMasterRef));
    EXPECT_FALSE(dialog_.frmRefListVisible);
    dialog_.optSAct_Click(0);
    EXPECT_TRUE(dialog_.frmRefListVisible);
    EXPECT_EQ(dialog_.frmRefListCaption, "Master Reference List to Use");
}

TEST_F(ReferenceProcessing, SelectedSectionsAndAMissingSupplementalListShowInTheDialog) {
    // LayOutJob is left out on purpose, so no file exists at the saved supplemental path and the
    // dialog has to explain that.
    OpenJob(std::string("03310\0\0\0", 8), true);
    EXPECT_EQ(dialog_.Caption, "Reference Processing for Selected Sections in HOSPITAL");
    EXPECT_FALSE(dialog_.cmdFilePathEnabled);
    EXPECT_EQ(dialog_.tabToolTip,
              "No Supplemental Reference file found. You must generate this file in order to use it or change its "
              "path.");
}

TEST_F(ReferenceProcessing, AReadOnlyMasterOpensOnTheMasterListPage) {
    Connect(true);
    OpenMaster();
    EXPECT_EQ(dialog_.RefOpt, Tailoring::kMasterPage);
    EXPECT_EQ(dialog_.tabRefOpt, Tailoring::kMasterPage);
    EXPECT_FALSE(dialog_.tabVisible[Tailoring::kReconcilePage]);
    EXPECT_FALSE(dialog_.optMAct.enabled[0]);
    EXPECT_TRUE(dialog_.frameEnabled[Tailoring::kMasterPage]);
    EXPECT_FALSE(dialog_.frameEnabled[Tailoring::kReconcilePage]);
    EXPECT_FALSE(dialog_.frmRefListVisible);
    EXPECT_EQ(dialog_.lblMstPath, kMasterRef);
    // A reconciliation asked for anyway is refused.
    dialog_.SelectPage(Tailoring::kReconcilePage);
    Answer(win::IDOK, "Master MAST1 is on a read-only device, and so cannot be processed.");
    dialog_.btnOK_Click();
    // The caption tells how a click on OK ended: it turns to "Close" after a run that succeeded
    // and stays "Cancel" when the run was refused, declined or failed. Other tests here rely on
    // the same sign.
    EXPECT_EQ(dialog_.btnCancelCaption, "Cancel");
}

TEST_F(ReferenceProcessing, RemovingAllHidesTheListAndShrinksTheDialog) {
    Connect(false);
    OpenMaster();
    // The ledger ships in the program folder.
    EXPECT_EQ(Names(), (std::vector<std::string>{"MAST1", "Supplemental Reference List", "Orvex Reference Ledger"}));
    EXPECT_EQ(dialog_.SelectedItem, 0);
    EXPECT_EQ(dialog_.frmRefListCaption, "Master/Supplemental Reference List to Use");
    EXPECT_EQ(dialog_.lvRefListToolTip,
              "Please select a reference list to use for reconciling references in Master MAST1");
    // Both measures are taken while the list frame still shows, to compare with the shrunken
    // dialog.
    const std::int32_t full = dialog_.Height, top = dialog_.ButtonsTop;
    // The box is checked first so that the check below proves that the remove-all action clears
    // it, and not merely that it was never set.
    dialog_.chkRemUnu_Click(true);
    dialog_.optAct_Click(2);
    EXPECT_FALSE(dialog_.frmRefListVisible);
    EXPECT_FALSE(dialog_.chkRemUnu);
    EXPECT_FALSE(dialog_.chkRemUnuEnabled);
    EXPECT_LT(dialog_.Height, full);
    // The buttons move up by exactly the height the dialog loses, so they keep their distance from
    // its lower edge.
    EXPECT_EQ(full - dialog_.Height, top - dialog_.ButtonsTop);
    dialog_.optAct_Click(1);
    EXPECT_TRUE(dialog_.frmRefListVisible);
    EXPECT_EQ(dialog_.Height, full);
    // Bringing the list back does not bring back the box: it is open for action 0 and disabled for
    // actions 1 and 2.
    EXPECT_FALSE(dialog_.chkRemUnuEnabled);
    dialog_.optAct_Click(0);
    EXPECT_TRUE(dialog_.chkRemUnuEnabled);
}

// Each action reaches the library as its code: the sections end as a direct call leaves them.
struct CodeRow {
    const char* name;
    std::int16_t option;
    bool removeUnused;
    // Action 0 gives code 0, or 1 with removeUnused; action 1 gives 2 and action 2 gives 3. The
    // rows for actions 1 and 2 ask for removeUnused too, and their code stays the same.
    std::int32_t code;
    const char* question;  // the library's own, asked once by each run; null: none
};

class ReferenceCodes : public ReferenceProcessing, public ::testing::WithParamInterface<CodeRow> {};

// Runs the reconciliation twice on equal jobs, once by calling the library directly on COPY with
// the expected code and once through the dialog on HOSPITAL, then compares the sections. A wrong
// code from the dialog shows as a difference between the two.
TEST_P(ReferenceCodes, TheActionReachesTheReconciliationAsItsCode) {
    const CodeRow& row = GetParam();
    LayOutJob();
    LayOutJob("C:\\QM\\Jobs\\COPY");
    Projects::CurProj() = job_;
    const std::string work = WorkFolder();
    if (row.question) {
        // Queued twice because the library asks in both runs, first in the direct call and then in
        // the dialog's.
        Answer(win::IDOK, row.question);
        Answer(win::IDOK, row.question);
    }
    testkit::Library prep("QmPrep32");
    ASSERT_EQ(1, QM_BIND(prep, RefRecJob)(0, "C:\\QM\\Jobs\\COPY", work.c_str(), kAllJobSections, 1, row.code, kSupp));
    OpenJob();
    // The job's list of actions is the master's with two disabled; the model takes any.
    dialog_.optAct_Click(row.option);
    dialog_.chkRemUnu_Click(row.removeUnused);
    Answer(win::IDOK, "Reference processing completed for all Sections in Job HOSPITAL.");
    dialog_.btnOK_Click();
    for (const char* name : {"03310", "05500", "05510"})
        EXPECT_EQ(JobSection(sections_test::kJobPath, name), JobSection("C:\\QM\\Jobs\\COPY", name)) << name;
    // Guards the comparison above, which would also hold if neither run had changed anything.
    EXPECT_NE(JobSection(sections_test::kJobPath, "03310"),
              testkit::Sandbox::ReadHost(Fixtures() / "references" / "03310.SEC"));
    EXPECT_EQ(dialog_.btnCancelCaption, "Close");
    EXPECT_FALSE(dialog_.btnOKEnabled);
    EXPECT_EQ(dialog_.RefOpt, Tailoring::kReconcilePage);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ReferenceCodes,
    ::testing::Values(CodeRow{"Reconcile", 0, false, 0, nullptr}, CodeRow{"RemoveUnused", 0, true, 1, nullptr},
                      CodeRow{"Regenerate", 1, true, 2, "before generating new Reference Articles"},
                      CodeRow{"RemoveAll", 2, true, 3, "will remove all References"}),
    testkit::RowName{});

// The completion names one section, else speaks of the selected or all sections.
struct WordingRow {
    const char* name;
    const char* list;
    // The list contains nulls, so its length cannot be found from the pointer and is carried
    // beside it.
    std::size_t size;
    bool some;
    const char* shown;
};

class ReferenceWording : public ReferenceProcessing, public ::testing::WithParamInterface<WordingRow> {};

TEST_P(ReferenceWording, TheCompletionCountsTheSections) {
    const WordingRow& row = GetParam();
    LayOutJob();
    // The row with the eight-character name needs a section file called that; the text of 05500 is
    // borrowed for it.
    Put("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01 33 00.SEC",
        testkit::Sandbox::ReadHost(Fixtures() / "references" / "05500.SEC"));
    OpenJob(std::string(row.list, row.size), row.some);
    Answer(win::IDOK, std::string("Reference processing completed for ") + row.shown + " in Job HOSPITAL.");
    dialog_.btnOK_Click();
}

// The sizes count the nulls: 5 + 3 = 8, 8 + 3 = 11 and 6 + 8 = 14. The last two rows share one
// list and differ in the some flag, which alone turns "selected Sections" into "all Sections".
INSTANTIATE_TEST_SUITE_P(Lists, ReferenceWording,
                         ::testing::Values(WordingRow{"FiveCharacters", "03310\0\0\0", 8, true, "Section 03310"},
                                           WordingRow{"EightCharacters", "01 33 00\0\0\0", 11, true,
                                                      "Section 01 33 00"},
                                           WordingRow{"TwoSelected",
                                                      "03310\0"
                                                      "05510\0\0\0",
                                                      14, true, "selected Sections"},
                                           WordingRow{"All",
                                                      "03310\0"
                                                      "05510\0\0\0",
                                                      14, false, "all Sections"}),
                         testkit::RowName{});

TEST_F(ReferenceProcessing, AMissingMasterListIsGeneratedWhenAskedAndUsed) {
    Connect(false);
    // The missing list is generated from the master's sections, so there has to be one with
    // references in it.
    Put(MasterSection("03310"), testkit::Sandbox::ReadHost(Fixtures() / "references" / "03310.SEC"));
    OpenMaster();
    ASSERT_EQ(dialog_.lblPath, kMasterRef);
    // Answers are queued in the order the messages come: the offer to generate, then the
    // completion of the reconciliation that goes on with the new list.
    Answer(win::IDYES, "File C:\\QM\\Masters\\MAST1\\Master.Ref does not exist. Do you wish to generate it?");
    Answer(win::IDOK, "Reference processing completed for Section 03310 in Master MAST1.");
    dialog_.btnOK_Click();
    EXPECT_FALSE(Read(kMasterRef).empty());
    EXPECT_EQ(dialog_.btnCancelCaption, "Close");
}

TEST_F(ReferenceProcessing, DecliningToGenerateAMissingListStops) {
    Connect(false);
    Put(MasterSection("03310"), testkit::Sandbox::ReadHost(Fixtures() / "references" / "03310.SEC"));
    OpenMaster();
    Answer(win::IDNO, "does not exist. Do you wish to generate it?");
    Answer(win::IDOK, "Cannot Reconcile References without a valid reference list.");
    dialog_.btnOK_Click();
    EXPECT_TRUE(Read(kMasterRef).empty());
    // The section must be untouched, since declining ends the run before any reconciling.
    EXPECT_EQ(Get(MasterSection("03310")), testkit::Sandbox::ReadHost(Fixtures() / "references" / "03310.SEC"));
    EXPECT_EQ(dialog_.btnCancelCaption, "Cancel");
}

TEST_F(ReferenceProcessing, AMissingSupplementalListSendsTheUserToItsPage) {
    OpenJob();
    // Yes does not generate the list here, unlike for a master. It moves the dialog to the
    // supplemental page with the generate action chosen, and the user has to press OK again, so no
    // completion message is queued.
    Answer(win::IDYES, "File C:\\QM\\SUPP.REF does not exist. Do you wish to generate it?");
    dialog_.btnOK_Click();
    EXPECT_EQ(dialog_.tabRefOpt, Tailoring::kSupplementalPage);
    EXPECT_EQ(dialog_.optSAct.value, 0);
    EXPECT_TRUE(dialog_.frmRefListVisible);
    EXPECT_EQ(dialog_.btnCancelCaption, "Cancel");
}

TEST_F(ReferenceProcessing, TheSupplementalListIsGeneratedEmptyOrFromAMaster) {
    Connect(false);
    const std::string organisations = "<REF><ORG>AMTB INTERNATIONAL (AMTB)</ORG>\r\n<RID>AMTB A 36</RID>\r\n</REF>\r\n";
    Put(kMasterRef, organisations);
    OpenMaster();
    dialog_.SelectPage(Tailoring::kSupplementalPage);
    dialog_.optSAct_Click(0);
    ASSERT_EQ(dialog_.lvRefList[0].name, "(none)");
    dialog_.lvRefList_Click(0);
    const std::string done =
        "Supplemental Reference List  successfully generated.  You will still need to edit this list to add the "
        "necessary Reference Identifier (RID) information.";
    Answer(win::IDOK, done);
    dialog_.btnOK_Click();
    const std::string empty = Get(kSupp);
    // With "(none)" chosen the new list is a byte-for-byte copy of the shipped template.
    EXPECT_EQ(empty, testkit::Sandbox::ReadHost(testkit::BuiltProgramFolder() / "Templates" / "Supp.TPL"));
    EXPECT_TRUE(dialog_.cmdFilePathEnabled);
    EXPECT_EQ(dialog_.btnCancelCaption, "Close");
    EXPECT_FALSE(dialog_.btnOKEnabled);
    // Again, from the master's list, over the first one.
    dialog_.lvRefList_Click(1);
    // The first run left a file behind, so this one asks about overwriting before it reports
    // success.
    Answer(win::IDYES, "File C:\\QM\\SUPP.REF already exists. Do you wish to overwrite it?");
    Answer(win::IDOK, done);
    dialog_.btnOK_Click();
    EXPECT_NE(Get(kSupp), empty);
    // Generating from a master takes over the text of its list unchanged.
    EXPECT_EQ(Get(kSupp), organisations);
    // No working file may be left beside the list after the two runs.
    EXPECT_EQ(Files("C:\\QM"), std::vector<std::string>{"SUPP.REF"});
}

TEST_F(ReferenceProcessing, TheMasterListIsGeneratedFromTheSections) {
    Connect(false);
    Put(MasterSection("03310"), testkit::Sandbox::ReadHost(Fixtures() / "references" / "03310.SEC"));
    OpenMaster();
    dialog_.SelectPage(Tailoring::kMasterPage);
    dialog_.optMAct_Click(0);
    Answer(win::IDOK, "Master Reference List for Master MAST1 successfully generated from Section Reference Articles.");
    dialog_.btnOK_Click();
    // The name comes from the references inside section 03310, which shows that the list was
    // really gathered from the section.
    EXPECT_NE(Read(kMasterRef).find("ALDERICK CONCRETE INSTITUTE"), std::string::npos) << Read(kMasterRef);
    EXPECT_EQ(dialog_.RefOpt, Tailoring::kMasterPage);
    EXPECT_EQ(dialog_.btnCancelCaption, "Close");
}

TEST_F(ReferenceProcessing, DecliningToOverwriteKeepsTheListAndTheCancelButton) {
    // The text is a mark rather than a real list; it only has to be found again unchanged.
    Put(kSupp, "kept");
    OpenJob();
    dialog_.SelectPage(Tailoring::kSupplementalPage);
    dialog_.optSAct_Click(0);
    Answer(win::IDNO, "already exists. Do you wish to overwrite it?");
    // Declining is reported with the same "not generated" message as a failed write, and OK stays
    // enabled for another try.
    Answer(
        win::IDOK,
        "Supplemental Reference List  not generated.  Please ensure that you have write access to C:\\QM\\SUPP.REF.");
    dialog_.btnOK_Click();
    EXPECT_EQ(Get(kSupp), "kept");
    EXPECT_EQ(dialog_.btnCancelCaption, "Cancel");
    EXPECT_TRUE(dialog_.btnOKEnabled);
}

// A generation that fails leaves the old list whole.
TEST_F(ReferenceProcessing, AFailedGenerationKeepsTheOldList) {
    Connect(false);
    Put(kSupp, "kept");
    OpenMaster();
    dialog_.SelectPage(Tailoring::kSupplementalPage);
    dialog_.optSAct_Click(0);
    dialog_.lvRefList_Click(1);  // MAST1, whose list does not exist
    Answer(win::IDYES, "already exists. Do you wish to overwrite it?");
    Answer(win::IDOK, "");  // the library's own report
    Answer(win::IDOK, "Supplemental Reference List  not generated.");
    dialog_.btnOK_Click();
    EXPECT_EQ(Get(kSupp), "kept");
    // A failed run must not leave a half-made file beside the old list either.
    EXPECT_EQ(Files("C:\\QM"), std::vector<std::string>{"SUPP.REF"});
    EXPECT_EQ(dialog_.btnCancelCaption, "Cancel");
}

// The template's copy onto a read-only drive fails: the user is told so, and an old list
// left in place is not taken for the new one.
struct ReadOnlyRow {
    const char* name;
    const char* old;  // the list there before, or null
};

class ReferenceReadOnlyList : public ReferenceProcessing, public ::testing::WithParamInterface<ReadOnlyRow> {};

TEST_P(ReferenceReadOnlyList, AListThatCannotBeWrittenIsReportedAsNotGenerated) {
    const ReadOnlyRow& row = GetParam();
    sandbox_.AddDrive('R', {.readOnly = true});
    // Replaces the path saved by SetUp, and has to come before OpenJob, which loads the dialog.
    Tools::QMSaveSetting(Tools::kAppName, "Settings", "Supp Ref Path", "R:\\SUPP.REF");
    if (row.old) Put("R:\\SUPP.REF", row.old);
    OpenJob();
    dialog_.SelectPage(Tailoring::kSupplementalPage);
    dialog_.optSAct_Click(0);
    if (row.old) Answer(win::IDYES, "File R:\\SUPP.REF already exists. Do you wish to overwrite it?");
    Answer(win::IDOK, "** ERROR: Opening New Template File");  // the library's own report
    Answer(win::IDOK, "not generated.  Please ensure that you have write access to R:\\SUPP.REF.");
    dialog_.btnOK_Click();
    // The file may exist afterwards only if it was there before, so the same line serves both
    // rows.
    EXPECT_EQ(Exists("R:\\SUPP.REF"), row.old != nullptr);
    if (row.old) {
        EXPECT_EQ(Get("R:\\SUPP.REF"), row.old);
    }
    // Changing the path is offered when a list exists, even one the failed run did not make.
    EXPECT_EQ(dialog_.cmdFilePathEnabled, row.old != nullptr);
    EXPECT_EQ(dialog_.btnCancelCaption, "Cancel");
    EXPECT_TRUE(dialog_.btnOKEnabled);
}

INSTANTIATE_TEST_SUITE_P(Lists, ReferenceReadOnlyList,
                         ::testing::Values(ReadOnlyRow{"NoListBefore", nullptr},
                                           ReadOnlyRow{"AnOldList", "the old list"}),
                         testkit::RowName{});

// Help asks for the shown page's topic, the list of reference lists given the focus first.
TEST_F(ReferenceProcessing, HelpAsksForTheShownPagesTopic) {
    Connect(false);
    OpenMaster();
    ScopedEnv env;
    // The help library opens the page through the desktop's opener, here a recording one.
    env.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
    env.Set("QM_ECHO_OUT", (sandbox_.Root() / "opened.txt").string());
    HelpCallLines().clear();
    // The sink notes the help calls as they are made; the one it replaces is kept to be put back.
    const DeclareTable::TraceSink previous = DeclareTable::SetTraceSink(&NoteHelpCall);
    for (std::int16_t page : {Tailoring::kReconcilePage, Tailoring::kSupplementalPage, Tailoring::kMasterPage}) {
        dialog_.SelectPage(page);
        // Counted after SelectPage, so that a focus request made by changing the page is not taken
        // for the one made by Help.
        const int focused = dialog_.focused;
        dialog_.btnHelp_Click();
        EXPECT_EQ(dialog_.focused, focused + 1) << page;
    }
    // Restored before the assertion below, which would leave the test early on failure with the
    // sink still set.
    DeclareTable::SetTraceSink(previous);
    ASSERT_EQ(HelpCallLines().size(), 3u);
    // In the order the loop visits the pages: reconcile, supplemental, master.
    const char* topics[] = {"dwData = [5000]", "dwData = [5100]", "dwData = [5200]"};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(HelpCallLines()[i].find(topics[i]), std::string::npos) << HelpCallLines()[i];
}

TEST_F(ReferenceProcessing, TheListOpensInTheEditor) {
    program_.Put("QMEditor", testkit::TestProgramFolder() / "editor" / "fake_editor");
    const fs::path record = sandbox_.Root() / "editor-record.txt";
    ScopedEnv env;
    env.Set("QM_FAKE_EDITOR_RECORD", record.string());
    Put(kSupp, testkit::Sandbox::ReadHost(Fixtures() / "SUPP.REF"));
    OpenJob();
    dialog_.SelectPage(Tailoring::kSupplementalPage);
    // No action is clicked first: the page opens with action 1 chosen, and that is the one that
    // opens the list in the editor.
    dialog_.btnOK_Click();
    EXPECT_EQ(dialog_.btnCancelCaption, "Close");
    // Opening the editor leaves OK enabled, whereas a successful generation disables it.
    EXPECT_TRUE(dialog_.btnOKEnabled);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string line = testkit::Sandbox::ReadHost(record);
    EXPECT_NE(line.find("C:\\QM\\SUPP.REF"), std::string::npos) << line;
}

TEST_F(ReferenceProcessing, TheMasterListPrintsOnThePdfPrinter) {
    Connect(false);
    Put(kMasterRef, testkit::Sandbox::ReadHost(Fixtures() / "SUPP.REF"));
    MakeFolder(std::string(sections_test::kMasterPath) + "\\prntdata");
    // The printer is chosen before the dialog opens: the queued answer goes to SetUpPrinter, and
    // the later click on OK prints with that choice.
    sandbox_.Ui().AnswerPrint(ui::PrintSetup{.printer = "Quillmark PDF"});
    ASSERT_EQ(Print::SetUpPrinter(0, nullptr, Print::ThePrinterInfo()), "Quillmark PDF");
    OpenMaster();
    dialog_.SelectPage(Tailoring::kMasterPage);
    dialog_.optMAct_Click(2);
    dialog_.btnOK_Click();
    EXPECT_EQ(dialog_.btnCancelCaption, "Close");
    std::vector<fs::path> pdfs;
    // The test does not depend on where the printer puts its file, so the whole sandbox is
    // searched; exactly one PDF must turn up.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sandbox_.Root()))
        if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
    ASSERT_EQ(pdfs.size(), 1u);
    // The final "-" makes pdftotext write the text to its standard output, where it is read from.
    const std::string text = testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdfs[0].string(), "-"}).out;
    for (const char* shown : {"AMTB INTERNATIONAL", "Concrete Aggregates", "Page 1"})
        EXPECT_TRUE(std::regex_search(text, std::regex(shown))) << shown << "\n" << text;
}

}  // namespace
