// The logic of the Working Directories and Connect Masters dialogs over their control
// models: adding, removing, checking, the default, OK's one-step rewrite of the settings,
// the search for masters, its sort and merge, and the primary master.
#include <gtest/gtest.h>

#include <filesystem>

#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "testkit/row_name.h"

namespace {

using MainWindowForms::CheckedEntry;
using MainWindowForms::ConnMastersForm;
using MainWindowForms::WorkDirsForm;

// The dialogs' models with no window.
class TestWorkDirs : public WorkDirsForm {
public:
    // Returns at once, so a test plays the user by changing the model's fields and calling the
    // event handlers directly.
    int RunModal() override { return 0; }
};
class TestConnMasters : public ConnMastersForm {
public:
    int RunModal() override { return 0; }
};

using DialogTest = ExplorerTest;

class WorkDirsDialog : public DialogTest {
protected:
    // A dialog listing the folders (all made, with their Jobs folders), all checked.
    void Open(const std::vector<std::string>& folders) {
        for (const auto& folder : folders) MakeFolder(folder + "\\Jobs");
        // Form_Load fills the list from this global, so it has to be set first. The stored
        // settings are not touched here, which lets a test keep a different old set in the
        // registry while the dialog shows the new one.
        Projects::gWorkDirs() = folders;
        form.Form_Load();
    }
    void Add(const std::string& folder) {
        // The assignment replaces whatever was still queued, so the folder browser opened by
        // btnAdd_Click gets exactly this one answer.
        browserAnswers = {folder};
        form.btnAdd_Click();
    }
    // The list as plain strings, with the check mark as a suffix: a checked c:\data becomes
    // "c:\data+", an unchecked one "c:\data-". One comparison then covers text, order and checks.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& e : form.lstDirs) texts.push_back(e.text + (e.checked ? "+" : "-"));
        return texts;
    }
    TestWorkDirs form;
};

TEST_F(WorkDirsDialog, FirstActivationWithAnEmptyListAsksForAFolder) {
    form.Form_Load();
    // nullopt stands for a browser closed without a choice. The queue being empty afterwards is
    // the proof that Form_Activate really asked.
    browserAnswers = {std::nullopt};
    form.Form_Activate();
    EXPECT_TRUE(browserAnswers.empty());
    EXPECT_TRUE(form.lstDirs.empty());
    EXPECT_FALSE(form.btnRemoveEnabled);
}

TEST_F(WorkDirsDialog, AddingTheSameFolderInAnotherCaseShowsNothing) {
    Open({"c:\\data"});
    // No message answer is queued, because the duplicate is expected to be passed over silently.
    // The entry keeps the spelling it had first.
    Add("C:\\DATA");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"c:\\data+"}));
}

struct NestCase {
    const char* name;
    const char* existing;
    bool existingChecked;
    const char* added;
    const char* refusal;  // nullptr: accepted
};

class WorkDirsNesting : public WorkDirsDialog, public ::testing::WithParamInterface<NestCase> {};

TEST_P(WorkDirsNesting, RefusesFoldersInsideOrAroundACheckedEntry) {
    Open({GetParam().existing});
    // Open leaves the entry checked, so the row's own state is set afterwards. Nesting counts
    // against checked entries alone: the same inner folder is refused under a checked c:\data and
    // accepted under an unchecked one.
    form.lstDirs[0].checked = GetParam().existingChecked;
    MakeFolder(std::string(GetParam().added) + "\\Jobs");
    // The answer is queued for refused rows only; the accepted rows expect no message.
    if (GetParam().refusal) box.Ui().AnswerMessage(win::IDOK, GetParam().refusal);
    Add(GetParam().added);
    EXPECT_EQ(form.lstDirs.size(), GetParam().refusal ? 1u : 2u);
}

// SameStart guards against a bare prefix comparison: c:\data2 begins with the text c:\data but
// lies beside it, so it has to be accepted and the list grows to two entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkDirsNesting,
    ::testing::Values(NestCase{"Inside", "c:\\data", true, "c:\\data\\specs",
                               "('c:\\data\\specs') is contained within the existing Working Directory 'c:\\data'."},
                      NestCase{"Around", "c:\\data\\specs", true, "c:\\data",
                               "('c:\\data') contains the existing Working Directory 'c:\\data\\specs'."},
                      NestCase{"SameStart", "c:\\data", true, "c:\\data2", nullptr},
                      NestCase{"InsideUnchecked", "c:\\data", false, "c:\\data\\specs", nullptr}),
    testkit::RowName());

TEST_F(WorkDirsDialog, AFolderWithoutDriveLetterIsRefused) {
    Open({});
    box.Ui().AnswerMessage(win::IDOK, "because it does not contain a drive letter.");
    Add("\\\\server\\share");
    EXPECT_TRUE(form.lstDirs.empty());
}

TEST_F(WorkDirsDialog, UncheckingTheDefaultMovesItAndTheLastWarns) {
    Open({"c:\\a", "c:\\b"});
    form.lblDefDir = "c:\\a";
    // The check is changed before the handler is called, since lstDirs_ItemCheck works from the
    // state already in the list. The other tests of checking keep the same order.
    form.lstDirs[0].checked = false;
    form.lstDirs_ItemCheck(0);
    // With c:\a unchecked, the default passes to the entry that is still checked. Once c:\b is
    // unchecked too there is no candidate left, so the label is emptied and the warning comes.
    EXPECT_EQ(form.lblDefDir, "c:\\b");
    box.Ui().AnswerMessage(win::IDOK, "You no longer have any Working Directories connected.");
    form.lstDirs[1].checked = false;
    form.lstDirs_ItemCheck(1);
    EXPECT_EQ(form.lblDefDir, "");
}

TEST_F(WorkDirsDialog, UncheckingADirectoryOfTwoMastersAsksInThePluralAndNoKeepsIt) {
    Open({"c:\\qm"});
    // The masters' paths are in upper case and the directory in lower case, so the search for
    // masters that need the directory has to ignore case.
    Connect("ONE", "C:\\QM\\Masters\\ONE", "C:\\QM\\Masters\\ONE", ",n,n,n");
    Connect("TWO", "C:\\QM\\Masters\\TWO", "C:\\QM\\Masters\\TWO", ",n,n,n");
    // The whole text is spelled out, including the plural wording, one indented line per master
    // and the line ends in the order \n\r. A change to any of these in the dialog has to be
    // repeated here.
    box.Ui().AnswerMessage(win::IDNO,
                           "Working Directory c:\\qm is needed for the following connected Masters:\n\r"
                           "          ONE\n\r          TWO\n\rDisconnecting this Working Directory "
                           "will also disconnect these Masters.\n\r\n\rDo you still want to continue?");
    form.lstDirs[0].checked = false;
    form.lstDirs_ItemCheck(0);
    // The entry was unchecked before the question, so answering No means that the handler has to
    // set the check again.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"c:\\qm+"}));
}

TEST_F(WorkDirsDialog, RemovingThePrimaryMastersDirectoryPutsItBackOnOk) {
    Open({"c:\\qm", "c:\\other"});
    Connect("ONE", "C:\\QM\\Masters\\ONE", "C:\\QM\\Masters\\ONE", ",n,n,n");
    Setting("Masters", "Default Master", "ONE");
    form.listIndex = 0;
    // One dependent master gives the singular "Master:". Yes takes the directory out of the list,
    // but the master itself is not dealt with until OK.
    box.Ui().AnswerMessage(win::IDYES, "needed for the following connected Master:");
    form.btnRemove_Click();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"c:\\other+"}));
    // OK cannot disconnect ONE while it is the primary master, so it reports first the reason and
    // then the directory concerned, and puts the directory back into the list.
    box.Ui().AnswerMessage(win::IDOK, "because it is used by your Primary Master, ONE.");
    box.Ui().AnswerMessage(win::IDOK, "Unable to disconnect Masters associated with Working Directory c:\\qm.");
    form.btnOK_Click();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"c:\\other+", "c:\\qm+"}));
    // The directory returns at the end of the list, behind c:\other, and is stored under that new
    // position: Active1, although it was the first entry when the dialog opened.
    EXPECT_EQ(GetSetting("Working Directories", "Active1"), "c:\\qm");
}

TEST_F(WorkDirsDialog, OkAfterOnlyChoosingACheckedDefaultWritesAndReportsOk) {
    Open({"c:\\a", "c:\\b"});
    form.listIndex = 1;
    // btnDefault_Click works on the entry at listIndex, here c:\b. Choosing a default does not
    // reorder the directories, as the unchanged gWorkDirs below shows.
    form.btnDefault_Click();
    form.btnOK_Click();
    EXPECT_TRUE(form.OK);
    EXPECT_EQ(GetSetting("Working Directories", "Default Directory"), "c:\\b");
    EXPECT_EQ(Projects::gWorkDirs(), (std::vector<std::string>{"c:\\a", "c:\\b"}));
}

TEST_F(WorkDirsDialog, OkKeepsTheJobsOfTheAcceptedDirectories) {
    MakeJob("c:\\a\\Jobs\\ALPHA");
    Open({"c:\\a"});
    form.btnOK_Click();
    // Jobs are counted from index 1, so a single job gives a size of two. The ASSERT stops the
    // test before index 1 is read from a list that is too short.
    ASSERT_EQ(Projects::gJobs().size(), 2u);
    EXPECT_EQ(Projects::gJobs()[1].Name, "ALPHA");
}

TEST_F(WorkDirsDialog, ADirectoryWithAJobsComponentIsDroppedOnOk) {
    Open({"c:\\a"});
    MakeFolder("C:\\jobs\\x\\Jobs");
    // Pushed straight into the list, past btnAdd_Click, so that the check made by OK itself is
    // tested. The component is "jobs" in lower case, and OK drops this entry while still storing
    // c:\a.
    form.lstDirs.push_back({"c:\\jobs\\x", true});
    box.Ui().AnswerMessage(win::IDOK, "should contain neither a Jobs nor a Masters");
    form.btnOK_Click();
    EXPECT_EQ(GetSetting("Working Directories", "Active0"), "c:\\a");
    EXPECT_EQ(GetSetting("Working Directories", "Active1"), "<unset>");
}

TEST_F(WorkDirsDialog, AFailedWriteOnOkLeavesTheOldSetWhole) {
    // The stored set differs from the dialog's in every value checked below: Active0 would change,
    // Active1 would be added and Inactive0 would go. A rewrite that stopped halfway would
    // therefore show.
    Setting("Working Directories", "Active0", "c:\\old");
    Setting("Working Directories", "Inactive0", "c:\\spare");
    Open({"c:\\a", "c:\\b"});
    win::fault::Arm("registry.write");
    EXPECT_THROW(form.btnOK_Click(), vb::Error);
    // Disarmed before the settings are read back, so that the fault cannot reach the checks or the
    // teardown.
    win::fault::Clear();
    EXPECT_EQ(GetSetting("Working Directories", "Active0"), "c:\\old");
    EXPECT_EQ(GetSetting("Working Directories", "Inactive0"), "c:\\spare");
    EXPECT_EQ(GetSetting("Working Directories", "Active1"), "<unset>");
}

class ConnMastersDialog : public DialogTest {
protected:
    // The search needs both calls: the load prepares the dialog and the timer's tick, which a
    // shown window would deliver, is made by hand. Tests queue the messages they expect from the
    // search before calling this.
    void Search() {
        form.Form_Load();
        form.Timer1_Timer();
    }
    std::vector<std::string> Folders() const {
        std::vector<std::string> folders;
        for (const auto& e : form.lstMasters)
            folders.push_back(ConnMastersForm::ParseMaster(e.text) + (e.checked ? "+" : "-"));
        return folders;
    }
    TestConnMasters form;
};

TEST_F(ConnMastersDialog, AShortNameGetsTwoTabsAndItsFolderComesBack) {
    const std::string entry = ConnMastersForm::EntryFor("C:\\QM\\Masters\\ABC");
    // The entry is laid out with tabs: the name, two tabs, the parent folder in upper case, then
    // seven tabs. ParseMaster joins folder and name again, so the folder comes back as
    // C:\QM\MASTERS\ABC and not in its first spelling.
    EXPECT_EQ(entry, "ABC\t\tC:\\QM\\MASTERS" + std::string(5, '\t') + "\t\t");
    EXPECT_EQ(ConnMastersForm::ParseMaster(entry), "C:\\QM\\MASTERS\\ABC");
    // A folder whose parent is not named Masters gives an empty entry.
    EXPECT_EQ(ConnMastersForm::EntryFor("C:\\QM\\Other\\ABC"), "");
}

TEST_F(ConnMastersDialog, TheFirstSearchListsWorkDirMastersAndChecksTheConnectedOne) {
    MakeWorkDir();
    // A master made inside DEMO's own folder. It must not be listed, so the total stays at two.
    MakeMaster("C:\\QM\\Masters\\DEMO\\SUB", "01010^ X\r\n*****\r\n");
    Projects::sDefMaster() = "DEMO";
    Search();
    EXPECT_EQ(Folders(), (std::vector<std::string>{"C:\\QM\\MASTERS\\DEMO+", "C:\\QM\\MASTERS\\OTHER-"}));
    // The choice of primary master offers the checked entries alone; OTHER is listed but
    // unchecked, so it is missing here.
    EXPECT_EQ(form.cbDefMaster, (std::vector<std::string>{"DEMO"}));
    EXPECT_EQ(form.cbDefMasterIndex, 0);
    EXPECT_TRUE(form.btnOKEnabled);
    EXPECT_EQ(form.btnCancelCaption, "Cancel");
    // The time in the middle varies from run to run, so just the start of the label and its end
    // with the count are compared.
    EXPECT_EQ(form.lblTotal.find("Search Time: "), 0u);
    EXPECT_NE(form.lblTotal.find(" seconds         Total Found: 2"), std::string::npos);
}

TEST_F(ConnMastersDialog, AConnectedMasterWithoutPullTableIsNotOfferedAndDisconnectedOnOk) {
    MakeWorkDir();
    MakeFolder("C:\\QM\\Masters\\GONE");
    Setting("Masters", "GONE", "C:\\QM\\Masters\\GONE,n,n,n");
    // GONE has to be read in as a connected master before the search; its folder exists but is
    // empty. The search then leaves it out, and OK, which stores what is checked, removes its
    // setting.
    LoadData::ReadMasters();
    Projects::sDefMaster() = "DEMO";
    Search();
    EXPECT_EQ(form.cbDefMaster, (std::vector<std::string>{"DEMO"}));
    form.btnOK_Click();
    EXPECT_TRUE(form.OK);
    EXPECT_EQ(GetSetting("Masters", "GONE"), "<unset>");
    // OK writes the folder as the list spells it, in upper case, and with other flags than the
    // n,n,n stored before. Other tests use this difference to tell whether OK has written.
    EXPECT_EQ(GetSetting("Masters", "DEMO"), "C:\\QM\\MASTERS\\DEMO,y,y,n");
    EXPECT_EQ(Projects::gCnMasters()->Count(), 1);
}

TEST_F(ConnMastersDialog, AStoredDefaultInAnotherCaseIsNotFound) {
    MakeWorkDir();
    Projects::sDefMaster() = "demo";
    box.Ui().AnswerMessage(win::IDOK, "The Primary Master 'demo' is not currently connected.");
    Search();
    // The stored name is compared with case, so "demo" does not match the connected DEMO. No
    // primary master is chosen, and OK stays disabled until there is one.
    EXPECT_EQ(form.cbDefMasterIndex, -1);
    EXPECT_FALSE(form.btnOKEnabled);
}

TEST_F(ConnMastersDialog, AScanOfTheSameFolderMergesToOneCheckedEntry) {
    MakeWorkDir();
    Projects::sDefMaster() = "DEMO";
    Search();
    browserAnswers = {"C:\\QM\\Masters"};
    form.btnScan_Click();
    // The first scan has used up its answer, so the queue is filled again. By now both masters
    // have been found three times, and the merge has to keep one entry of each as well as DEMO's
    // check.
    browserAnswers = {"C:\\QM\\Masters"};
    form.btnScan_Click();
    EXPECT_EQ(Folders(), (std::vector<std::string>{"C:\\QM\\MASTERS\\DEMO+", "C:\\QM\\MASTERS\\OTHER-"}));
}

// A scan of a whole drive never follows a link to a folder (it may lead back up the tree)
// and never walks the kernel's own folders.
TEST_F(ConnMastersDialog, AScanFollowsNoLinkToAFolder) {
    MakeWorkDir();
    MakeMaster("C:\\Scan\\Masters\\REAL", "01010^ X\r\n*****\r\n");
    // Following this link would list DEMO and OTHER a second time under C:\SCAN\ELSEWHERE. The
    // next link leads from inside REAL back to the start of the scan, so following it would never
    // come to an end.
    std::filesystem::create_directory_symlink(Host("C:\\QM"), Host("C:\\Scan\\Elsewhere"));
    std::filesystem::create_directory_symlink(Host("C:\\Scan"), Host("C:\\Scan\\Masters\\REAL\\Loop"));
    Projects::sDefMaster() = "DEMO";
    Search();
    browserAnswers = {"C:\\Scan"};
    form.btnScan_Click();
    EXPECT_EQ(Folders(), (std::vector<std::string>{"C:\\QM\\MASTERS\\DEMO+", "C:\\QM\\MASTERS\\OTHER-",
                                                   "C:\\SCAN\\MASTERS\\REAL-"}));
    // Both attributes have to be set, so the masked value is compared with the whole mask; a test
    // for non-zero would pass with just one of them.
    for (const char* kernel : {"Z:\\proc", "Z:\\sys"})
        EXPECT_EQ(win::GetFileAttributes(kernel) & (win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM),
                  win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_SYSTEM)
            << kernel;
}

TEST_F(ConnMastersDialog, ASecondCheckedMasterOfOneNameIsRefused) {
    MakeWorkDir();
    CopyDemo("C:\\Two\\Masters\\DEMO");
    Projects::sDefMaster() = "DEMO";
    Search();
    browserAnswers = {"C:\\Two\\Masters"};
    form.btnScan_Click();
    ASSERT_EQ(form.lstMasters.size(), 3u);
    // The sort goes by name before folder, which puts the second DEMO between the first one and
    // OTHER. It arrives unchecked because the connected DEMO is in another folder.
    EXPECT_EQ(Folders()[1], "C:\\TWO\\MASTERS\\DEMO-");
    box.Ui().AnswerMessage(win::IDOK, "You cannot select more than one Master with the same name.");
    form.lstMasters[1].checked = true;
    form.lstMasters_ItemCheck(1);
    // The handler takes the new check back after the message, so the choice of primary master
    // still holds a single DEMO.
    EXPECT_FALSE(form.lstMasters[1].checked);
    EXPECT_EQ(form.cbDefMaster, (std::vector<std::string>{"DEMO"}));
}

TEST_F(ConnMastersDialog, UncheckingThePrimaryMasterEmptiesTheChoice) {
    MakeWorkDir();
    Projects::sDefMaster() = "DEMO";
    Search();
    box.Ui().AnswerMessage(win::IDOK, "You are disconnecting your Primary Master.");
    form.lstMasters[0].checked = false;
    form.lstMasters_ItemCheck(0);
    // The handler does not move the choice to another master: it is left empty, and OK is disabled
    // with it.
    EXPECT_EQ(form.cbDefMasterIndex, -1);
    EXPECT_FALSE(form.btnOKEnabled);
}

TEST_F(ConnMastersDialog, AMasterNamedLikeAJobIsRefusedAndTheDialogStaysOpen) {
    MakeWorkDir();
    MakeJob("C:\\QM\\Jobs\\OTHER");
    Lib::InUseWDJobs("c:\\qm\\Jobs", true, false, false);
    Projects::sDefMaster() = "DEMO";
    Search();
    form.lstMasters[1].checked = true;
    form.lstMasters_ItemCheck(1);
    // OTHER is made the primary master as well, so refusing it also has to move that choice. The
    // message names DEMO, the checked master that remains.
    form.cbDefMaster_Click(1);
    ASSERT_EQ(form.cbDefMaster[1], "OTHER");
    box.Ui().AnswerMessage(win::IDOK,
                           "Master name OTHER conflicts with an existing Job name, and so "
                           "cannot be connected.  DEMO is now selected as your Default Master.");
    form.btnOK_Click();
    EXPECT_FALSE(form.OK);
    EXPECT_EQ(GetSetting("Masters", "OTHER"), "<unset>");
    // The refusal comes before anything is stored: OTHER gets no setting and the default is still
    // the old one.
    EXPECT_EQ(GetSetting("Masters", "Default Master"), "DEMO");
}

TEST_F(ConnMastersDialog, StopMarksTheCaptionAndOkAsksFirst) {
    MakeWorkDir();
    Projects::sDefMaster() = "DEMO";
    form.Form_Load();
    // Pressed between the load and the tick, while the search is still outstanding, the Cancel
    // button stops the search. The mark in the caption goes with the question that OK asks later.
    form.btnCancel_Click();
    EXPECT_EQ(form.caption, "Connect Masters - Interrupted");
    form.Timer1_Timer();
    box.Ui().AnswerMessage(win::IDNO, "The initial search for Connected and Available Masters was interrupted");
    form.btnOK_Click();
    EXPECT_FALSE(form.OK);
    // The old spelling and flags show that No left the settings alone; a completed OK would have
    // written the folder in upper case.
    EXPECT_EQ(GetSetting("Masters", "DEMO"), "C:\\QM\\Masters\\DEMO,n,n,n");
}

TEST_F(ConnMastersDialog, AFailedWriteOnOkLeavesTheOldMastersWhole) {
    MakeWorkDir();
    Projects::sDefMaster() = "DEMO";
    Search();
    // Checking OTHER gives OK a new value to add beside the rewrite of DEMO, so a partly made
    // change would show in one of the settings below.
    form.lstMasters[1].checked = true;
    form.lstMasters_ItemCheck(1);
    win::fault::Arm("registry.write");
    EXPECT_THROW(form.btnOK_Click(), vb::Error);
    win::fault::Clear();
    EXPECT_EQ(GetSetting("Masters", "DEMO"), "C:\\QM\\Masters\\DEMO,n,n,n");
    EXPECT_EQ(GetSetting("Masters", "OTHER"), "<unset>");
    EXPECT_EQ(GetSetting("Masters", "Default Master"), "DEMO");
}

}  // namespace
