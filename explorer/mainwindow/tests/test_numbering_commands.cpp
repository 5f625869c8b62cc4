/*
 * Runs the commands that save sections in the chosen file format, convert them to automatic
 * numbering and renumber them, all by their menu item names on the demo master. Each test first
 * prepares the list selection, the settings file and the answers to the expected prompts, then
 * runs the item. Afterwards it reads the message boxes, the recorded editor runs, the settings
 * keys and the calls made on the view. The answers must be queued before the command runs, because
 * the command asks its questions while it is running. Some tests use the built library itself, and
 * the last one goes through the real window.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "explorer/common/Tools_BackupPrompt.h"
#include "explorer/common/forms/frmWarning.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/NumberingCommands.h"
#include "explorer/mainwindow/forms/frmMain.h"
#include "explorer/mainwindow/tests/batch_fixture.h"
#include "platform/profile.h"
#include "platform/vb_error.h"
#include "testkit/row_name.h"

namespace {

const std::string kDemoPrint = kDemo + "\\prntdata";
// The same folder as the sandbox's host-side helpers must name it (they fold no case).
const std::string kDemoPrintFolder = kDemoFolder + "\\prntdata";
// EditorKeys lists the keys in this order, so the expected texts in the tests depend on it.
constexpr const char* kKeys[] = {"USEXMLFORMAT", "CONVERTHEX14FORXML", "CONVERTBLSPACES"};

// The demo master open in the explorer, its backup recommendations silenced.
class NumberingTest : public BatchTest {
protected:
    // The backup prompts are switched off before the master is opened, so that no test meets a
    // form it has not prepared an answer for. The test of the backup recommendation turns one of
    // them on again.
    void SetUp() override {
        BatchTest::SetUp();
        Setting("Settings", Tools::kBackupPromptSaveAll, "False");
        Setting("Settings", Tools::kBackupPromptConvert, "False");
        Open(kDemo);
    }
    // The demo master's print folder there or not (the demo ships with it).
    void HavePrintFolder(bool present) {
        // The demo may already have the folder, so both cases are brought about explicitly.
        // remove_all takes the contents along and does not mind a folder that is missing.
        if (present) MakeFolder(kDemoPrintFolder);
        else std::filesystem::remove_all(Host(kDemoPrintFolder));
    }
    // The three editor keys of the main settings file, "absent" for a missing one.
    static std::string EditorKeys() {
        // Gives one line such as "USEXMLFORMAT=0 CONVERTHEX14FORXML=absent CONVERTBLSPACES=1". The
        // default "absent" comes back only when the key is missing, so a key that was removed can
        // be told from one that was set to 0.
        std::string text;
        for (const char* key : kKeys) {
            char value[32] = {};
            win::GetPrivateProfileString("QMEditor", key, "absent", value, sizeof value,
                                         WorkDirSettings::MainIniFile().c_str());
            text += std::string(text.empty() ? "" : " ") + key + "=" + value;
        }
        return text;
    }
    static void SetEditorKey(const char* key, const char* value) {
        win::WritePrivateProfileString("QMEditor", key, value, WorkDirSettings::MainIniFile().c_str());
    }
    // ASSERT_TRUE leaves only this helper, not the calling test. An unknown item is reported here,
    // and the checks that follow in the test still run.
    void Run(const char* item) { ASSERT_TRUE(MainWindow::MainCommands().Run(item, state, view)); }
    std::string SaveSwitches() const { return Lib::EditorSwitches(0, 0, 0, 0) + "/s"; }
};

// Covers the whole course of a save: the question, one editor run per section, the report and the
// restored keys. Two of the three sections succeed.
TEST_F(NumberingTest, SaveOfThreeSectionsWithOneFailingNamesItOnItsOwnLine) {
    SetEditorKey("USEXMLFORMAT", "0");
    // The value is written with blanks around it, yet it reads as 1 after the run.
    SetEditorKey("CONVERTBLSPACES", " 1 ");
    env_.Set("QM_FAKE_EDITOR_FAIL", "01500");
    Choose({"01010", "01500", "03300"});
    AnswerConfirmation(true);
    box.Ui().AnswerMessage(win::IDOK);
    Run("mnuSectionsSaveAll");
    EXPECT_EQ(confirmPrompt,
              "Are you sure you want to save the Sections listed below?  All updated Sections will "
              "use the Quillmark file format specified below.\r\nPLEASE NOTE: Quillmark versions "
              "prior to 4.2 cannot use the current XML file format.");
    EXPECT_EQ(confirmHelpId, MainWindow::kSaveSelectedHelpId);
    EXPECT_TRUE(confirmFirstChecked);
    // What the editor saw in the settings file while it ran. All three keys are 1 although the
    // file held 0, nothing and 1 beforehand, so the keys have to be written before the first
    // editor run starts.
    const std::string seen = "\tUSEXMLFORMAT=1; CONVERTHEX14FORXML=1; CONVERTBLSPACES=1";
    const std::string folder = kDemo + "\\";
    // The sections are run from the end of the list to its start, 03300 before 01500 before 01010.
    // A failure in the middle does not stop the rest.
    EXPECT_EQ(EditorRuns(), (std::vector<std::string>{folder + "03300.sec" + SaveSwitches() + seen,
                                                      folder + "01500.sec" + SaveSwitches() + seen,
                                                      folder + "01010.sec" + SaveSwitches() + seen}));
    const std::vector<ui::Prompt> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The text is compared exactly, including its line breaks, which are \n\r here but \r\n in the
    // confirmation prompt. One failed section gives the singular wording.
    EXPECT_EQ(boxes[0].text,
              "Two Sections updated, but the following Section could not be updated: \n\r01500"
              "\n\r\n\rThe Section may have been moved, or you may not have sufficient privileges "
              "to update this Section.");
    EXPECT_EQ(boxes[0].title, "Sections Updated");
    EXPECT_EQ(boxes[0].type, win::MB_OK | win::MB_ICONEXCLAMATION);
    // Each key is put back by itself: the 0 returns, and the key that did not exist is removed
    // rather than left at the value used for the run.
    EXPECT_EQ(EditorKeys(), "USEXMLFORMAT=0 CONVERTHEX14FORXML=absent CONVERTBLSPACES=1");
    // The last call on the view clears the panel title, so no progress text remains after the
    // command.
    EXPECT_EQ(view.calls.back(), "Panel title ");
}

// The setting decides which format is offered first, and with it off all three keys are 0 during
// the run. The project's item saves all 16 sections without any being selected.
TEST_F(NumberingTest, SgmlChosenWritesZeroForTheRunAndAbsentKeysAreRemovedAgain) {
    MainWindow::Settings().bUseXMLFormat = false;
    AnswerConfirmation(true);
    box.Ui().AnswerMessage(win::IDOK);
    Run("mnuProjectSaveAll");
    EXPECT_FALSE(confirmFirstChecked);
    EXPECT_EQ(confirmHelpId, MainWindow::kSaveAllHelpId);
    const std::vector<std::string> runs = EditorRuns();
    // Stops here if the number is wrong and prints the runs, since the loop below would pass on an
    // empty list.
    ASSERT_EQ(runs.size(), 16u) << testing::PrintToString(runs);
    for (const std::string& run : runs)
        EXPECT_NE(run.find("\tUSEXMLFORMAT=0; CONVERTHEX14FORXML=0; CONVERTBLSPACES=0"), std::string::npos) << run;
    EXPECT_EQ(Boxes().at(0).text, "Sixteen Sections updated.  \n\r\n\r");
    EXPECT_EQ(Boxes().at(0).type, win::MB_OK | win::MB_ICONINFORMATION);
    EXPECT_EQ(EditorKeys(), "USEXMLFORMAT=absent CONVERTHEX14FORXML=absent CONVERTBLSPACES=absent");
}

// A failure in the middle of the run (here while window messages run before the first
// section) is reported, and the keys are put back all the same.
TEST_F(NumberingTest, AFailureDuringTheRunStillPutsTheKeysBack) {
    SetEditorKey("CONVERTHEX14FORXML", "0");
    Choose({"01010"});
    AnswerConfirmation(true);
    // The error is thrown while the command lets window messages run, which it does after it has
    // set the panel title and before it starts the editor. That is why the title for 01010 is seen
    // but no editor run is recorded.
    box.Ui().OnPump([] { throw vb::Error(7); });
    box.Ui().AnswerMessage(win::IDOK, " while attempting to update Sections");
    Run("mnuSectionsSaveAll");
    // Clears the global error object, so the error raised on purpose does not remain set for later
    // tests.
    vb::Err().Clear();
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "Panel title Updating Section 01010"), view.calls.end());
    EXPECT_TRUE(EditorRuns().empty());
    // The keys must return to their earlier state on the error path too: the 0 written above is
    // back, and the two others are absent again.
    EXPECT_EQ(EditorKeys(), "USEXMLFORMAT=absent CONVERTHEX14FORXML=0 CONVERTBLSPACES=absent");
    EXPECT_EQ(view.calls.back(), "Panel title ");
}

struct MessageRow {
    const char* name;
    std::int32_t updated;
    std::vector<std::string> failed;
    std::string text;
};

class SaveAllMessageTable : public ::testing::TestWithParam<MessageRow> {};

// Tests the wording alone, with no sandbox or editor, so cases that would be laborious to bring
// about by a real run can be listed as rows.
TEST_P(SaveAllMessageTable, SaysWhatWasUpdatedAndWhatNot) {
    EXPECT_EQ(MainWindow::SaveAllMessage(GetParam().updated, GetParam().failed), GetParam().text);
}

// Which of these two endings is used depends on the number of failed sections, not on the number
// updated: two failures after three updates give the plural text.
const std::string kOneMoved =
    "The Section may have been moved, or you may not have sufficient privileges to update this Section.";
const std::string kManyMoved =
    "The Sections may have been moved, or you may not have sufficient privileges to update these Sections.";

// Two failed names get a line each, while twelve are joined into one sentence with "and" before
// the last. With nothing updated the sentence changes from "but the following" to a semicolon, and
// with no failures at all the name list and the reason are left out.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaveAllMessageTable,
    ::testing::Values(
        MessageRow{"OneUpdated", 1, {}, "One Section updated.  \n\r\n\r"},
        MessageRow{
            "TwoFailuresOneALine",
            3,
            {"A", "B"},
            "Three Sections updated, but the following Sections could not be updated: \n\rA\n\rB\n\r\n\r" + kManyMoved},
        MessageRow{"TwelveFailuresInOneLine",
                   1,
                   {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"},
                   "One Section updated, but the following Sections could not be updated: A, B, C, D, E, F, G, "
                   "H, I, J, K, and L.\n\r\n\r" +
                       kManyMoved},
        MessageRow{"NoneUpdatedStillNamesTheFailed",
                   0,
                   {"01010"},
                   "No Sections updated; the following Section could not be updated: \n\r01010\n\r\n\r" + kOneMoved},
        MessageRow{"NothingAtAll", 0, {}, "No Sections updated.  \n\r\n\r"}),
    testkit::RowName());

TEST_F(NumberingTest, TwelveMissingSectionsAndOneSavedAreListedInOneLine) {
    std::vector<std::string> chosen = {"01010"};
    // Makes the names 099901 to 099912: i = 7 gives "0999" + "0" + "7", and i = 12 gives "0999" +
    // "12". They are added to the list only, so no file stands behind them.
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "0999" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        state.list.Add(name, "", ".sec", 0);
        chosen.push_back(name);
    }
    Choose(chosen);
    AnswerConfirmation(true);
    box.Ui().AnswerMessage(win::IDOK,
                           "One Section updated, but the following Sections could not be updated: "
                           "099901, 099902, 099903,");
    Run("mnuSectionsRightSaveAll");
    // Sections without a file count as failed without an editor being started for them, so only
    // 01010 gives a run.
    EXPECT_EQ(EditorRuns().size(), 1u);
    EXPECT_EQ(Boxes().at(0).title, "Section Updated");
}

// The title follows the number saved: "Sections Not Updated" for none, "Section Updated" for one
// and "Sections Updated" for two, as the tests above expect.
TEST_F(NumberingTest, NoSectionSavedGivesTheNotUpdatedTitle) {
    env_.Set("QM_FAKE_EDITOR_FAIL", ".sec");
    Choose({"01010"});
    AnswerConfirmation(true);
    box.Ui().AnswerMessage(win::IDOK, "No Sections updated; the following Section could not be updated: \n\r01010");
    Run("mnuSectionsSaveAll");
    EXPECT_EQ(Boxes().at(0).title, "Sections Not Updated");
}

struct RefusalRow {
    const char* name;
    const char* item;
    std::string text;
};

class NumberingRefusals : public NumberingTest, public ::testing::WithParamInterface<RefusalRow> {};

// A master on a read-only drive is connected read-only: both commands refuse it unasked.
TEST_P(NumberingRefusals, AReadOnlyMasterIsRefusedAfterABeep) {
    box.AddDrive('R', {.readOnly = true});
    Write("R:\\RO\\pull.tbl", "01010^ SUMMARY\r\n*****\r\n");
    Connect("RO", "R:\\RO", "R:\\", "");
    // The current project is set directly instead of through Open, so the command must work out
    // from the connection that this master is read-only.
    Projects::CurProj() = {.Name = "RO", .PType = Projects::kMaster, .path = "R:\\RO"};
    box.Ui().AnswerMessage(win::IDOK, GetParam().text);
    Run(GetParam().item);
    EXPECT_EQ(box.Ui().Beeps(), 1);
    // The refusal is the only box, so neither the backup recommendation nor a confirmation comes
    // before it.
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(EditorRuns().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, NumberingRefusals,
    ::testing::Values(RefusalRow{"SaveAll", "mnuProjectSaveAll",
                                 "To save all Sections, you must first select a Job or a local Master, and then "
                                 "select the Sections to be updated"},
                      RefusalRow{"Convert", "mnuProcConvertToAutoNumbering",
                                 "To convert to use automatic numbering, you must first select a Job or a local "
                                 "Master"}),
    testkit::RowName());

TEST_F(NumberingTest, SaveWithNothingSelectedSaysSoAndAsksNothing) {
    Choose({});
    box.Ui().AnswerMessage(win::IDOK, "No Sections selected");
    Run("mnuSectionsSaveAll");
    EXPECT_EQ(box.Ui().Beeps(), 1);
    // Prompts counts every question shown, so the message about the selection is the only one.
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
}

// The format keys may be written only after the confirmation. Otherwise the two absent keys would
// appear here or the existing 1 would have changed.
TEST_F(NumberingTest, CancelledConfirmationWritesNothing) {
    SetEditorKey("USEXMLFORMAT", "1");
    AnswerConfirmation(false);
    Run("mnuProjectSaveAll");
    EXPECT_TRUE(EditorRuns().empty());
    EXPECT_EQ(EditorKeys(), "USEXMLFORMAT=1 CONVERTHEX14FORXML=absent CONVERTBLSPACES=absent");
}

TEST_F(NumberingTest, CancelledBackupRecommendationEndsBeforeAnythingIsAsked) {
    Setting("Settings", Tools::kBackupPromptSaveAll, "True");
    // The form is cancelled through its own button, as a user would do it. The cast to a reference
    // throws if a different form comes up, so a wrong form cannot go unnoticed.
    box.Ui().AnswerForm("frmWarning", [](ui::ModalForm& f) {
        dynamic_cast<frmWarning&>(f).btnCancel->click();
        return 0;
    });
    Run("mnuProjectSaveAll");
    // The one prompt is the warning form itself, so the save confirmation was never reached.
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_TRUE(EditorRuns().empty());
}

// Conversion through the stand-in library, which converts the listed sections it finds
// and cannot write its log without the print folder.
struct ConvertRow {
    const char* name;
    bool printFolder;
    std::vector<std::string> missing;  // listed sections without a file
    std::string text;
    win::UINT icon;
    bool refreshed;
};

class ConvertTable : public NumberingTest, public ::testing::WithParamInterface<ConvertRow> {};

// Brings about each result of the library by the state of the files and the print folder. The
// question is box 0 and the report box 1.
TEST_P(ConvertTable, TheLibrarysResultGivesItsText) {
    const ConvertRow& row = GetParam();
    HavePrintFolder(row.printFolder);
    // Keeps the first three sections of the demo, so the expected count is 3 and not 16. Missing
    // names are appended after this, or they would be cut off with the rest.
    state.list.rows.erase(state.list.rows.begin() + 3, state.list.rows.end());
    for (const std::string& name : row.missing) state.list.Add(name, "", ".sec", 0);
    // Three missing names mean that nothing is to be converted. The list has grown from 3 to 6
    // rows, and removing the first three leaves only the names without a file.
    if (row.missing.size() == 3) state.list.rows.erase(state.list.rows.begin(), state.list.rows.begin() + 3);
    box.Ui().AnswerMessage(win::IDYES,
                           "Do you want to convert all the Sections in Master DEMO to use the automatic "
                           "numbering format?");
    box.Ui().AnswerMessage(win::IDOK, row.text);
    // Drops the calls made while the master was being opened, so a ViewsChanged found later can
    // come only from the conversion.
    view.calls.clear();
    Run("mnuProcConvertToAutoNumbering");
    EXPECT_EQ(Boxes().at(1).text, row.text);
    EXPECT_EQ(Boxes().at(1).type, win::MB_OK | row.icon);
    // The views are refreshed only if at least one section was converted. A run that converts
    // none, or that fails on its log, leaves them alone.
    EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "ViewsChanged") > 0, row.refreshed);
    if (row.printFolder) {
        EXPECT_TRUE(Lib::ExistsFile(kDemoPrint + "\\QMAutoConvert.Log"));
        // The program finds the log under the name in its message, with ".Log", whereas Read needs
        // the exact spelling on disk, ".log".
        EXPECT_NE(Read(kDemoPrintFolder + "\\QMAutoConvert.log").find("Folder: " + kDemo + "\r\n"), std::string::npos);
    }
}

const std::string kSeeLog = "See " + kDemoPrint + "\\QMAutoConvert.Log for more information.";

INSTANTIATE_TEST_SUITE_P(
    Results, ConvertTable,
    ::testing::Values(ConvertRow{"AllConverted",
                                 true,
                                 {},
                                 "3 Sections converted to use automatic numbering.",
                                 win::MB_ICONINFORMATION,
                                 true},
                      ConvertRow{
                          "SomeNotConverted",
                          true,
                          {"09999"},
                          "3 Sections converted to use automatic numbering.\r\n\r\n1 Section could not be converted to "
                          "use automatic numbering.  \r\n\r\n" +
                              kSeeLog,
                          win::MB_ICONINFORMATION,
                          true},
                      ConvertRow{"NoneConverted",
                                 true,
                                 {"09997", "09998", "09999"},
                                 "No Sections converted to use automatic numbering.  \r\n\r\n" + kSeeLog,
                                 win::MB_ICONINFORMATION,
                                 false},
                      ConvertRow{"LogNotCreated",
                                 false,
                                 {},
                                 "Error converting Sections to use automatic numbering format.",
                                 win::MB_ICONSTOP,
                                 false}),
    testkit::RowName());

// In Found Files the question counts the listed sections, 2, although neither is selected.
// Answering No ends the command, but the section list is already filled by then, so it can be
// checked without converting anything.
TEST_F(NumberingTest, ConvertFromFoundFilesCountsTheListedSections) {
    MainWindow::TreeNode& project = *state.tree.Find(kDemo);
    Sub(project, "Found Files", "Sections");
    state.list.rows.clear();
    Row("01010", ".sec", false);
    Row("01500", ".sec", false);
    box.Ui().AnswerMessage(win::IDNO,
                           "Do you want to convert the 2 found Sections in Master DEMO to use the "
                           "automatic numbering format?");
    Run("mnuProcConvertToAutoNumbering");
    EXPECT_EQ(state.SectionNameList, std::string("01010\0"
                                                 "01500\0\0\0",
                                                 14));
}

// Renumbering through the stand-in library.
struct RenumberRow {
    const char* name;
    bool printFolder;
    std::vector<std::string> chosen;
    std::vector<std::string> missing;  // chosen sections without a file
    std::string question;
    std::string text;
    win::UINT icon;
};

class RenumberTable : public NumberingTest, public ::testing::WithParamInterface<RenumberRow> {};

// The rows differ in what is selected and in whether the library can write its log. A missing
// section has to be added to the list before Choose can select it.
TEST_P(RenumberTable, AsksAndReportsTheLibrarysResult) {
    const RenumberRow& row = GetParam();
    HavePrintFolder(row.printFolder);
    for (const std::string& name : row.missing) state.list.Add(name, "", ".sec", 0);
    Choose(row.chosen);
    box.Ui().AnswerMessage(win::IDYES, row.question);
    box.Ui().AnswerMessage(win::IDOK, row.text);
    Run("mnuSectionsRenumber");
    // Stops if the number of boxes is wrong, because the lines below index both of them.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, row.question);
    EXPECT_EQ(Boxes()[1].text, row.text);
    EXPECT_EQ(Boxes()[1].title, "Renumber Sections");
    EXPECT_EQ(Boxes()[1].type, win::MB_OK | row.icon);
}

// An empty selection means all 16 sections. A selection is counted in the question with the
// missing ones included, so three chosen give "3 selected Sections" but only 2 renumbered. One
// chosen gives the singular form. Without the print folder the library renumbers nothing and the
// icon changes to the stop sign.
INSTANTIATE_TEST_SUITE_P(
    Results, RenumberTable,
    ::testing::Values(RenumberRow{"NothingSelectedRenumbersAll",
                                  true,
                                  {},
                                  {},
                                  "Do you want to renumber all the Sections in Master DEMO?",
                                  "16 Sections renumbered.",
                                  win::MB_ICONINFORMATION},
                      RenumberRow{"TwoOfThreeRenumbered",
                                  true,
                                  {"01010", "01500", "09999"},
                                  {"09999"},
                                  "Do you want to renumber the 3 selected Sections in Master DEMO?",
                                  "2 Sections renumbered.  Some Sections could not be renumbered. See " + kDemoPrint +
                                      "\\Renum.Log for more information.",
                                  win::MB_ICONINFORMATION},
                      RenumberRow{"NoneRenumbered",
                                  true,
                                  {"09999"},
                                  {"09999"},
                                  "Do you want to renumber the 1 selected Section in Master DEMO?",
                                  "No Sections renumbered.",
                                  win::MB_ICONINFORMATION},
                      RenumberRow{"LogNotCreated",
                                  false,
                                  {"01010"},
                                  {},
                                  "Do you want to renumber the 1 selected Section in Master DEMO?",
                                  "Could not create error log in directory " + kDemoPrint + ". No Sections renumbered.",
                                  win::MB_ICONSTOP}),
    testkit::RowName());

TEST_F(NumberingTest, RenumberLogIsFoundUnderTheNameTheMessageGives) {
    MakeFolder(kDemoPrintFolder);
    Choose({"01010"});
    box.Ui().AnswerMessage(win::IDYES);
    box.Ui().AnswerMessage(win::IDOK, "1 Section renumbered.");
    Run("mnuSectionsRightRenumber");
    EXPECT_TRUE(Lib::ExistsFile(kDemoPrint + "\\Renum.Log"));
}

// The list holds a single print file, yet the report counts 16, so the sections come from the
// project and not from the list. The question differs as well, since print files themselves cannot
// be renumbered.
TEST_F(NumberingTest, RenumberFromTheProcessedFilesTakesEverySectionOfTheProject) {
    MakeFolder(kDemoPrintFolder);
    Sub(*state.tree.Find(kDemo), "Processed Files", "Processed Files");
    state.list.rows.clear();
    Row("01010.prn", ".prn", true);
    box.Ui().AnswerMessage(win::IDYES,
                           "Existing print files cannot be renumbered. Do you want to renumber all the "
                           "Sections in this Master?");
    box.Ui().AnswerMessage(win::IDOK, "16 Sections renumbered.");
    Run("mnuSectionsRenumber");
    EXPECT_EQ(Boxes()[0].title, "Renumber Sections");
}

// The two refusals come one after the other in the same test, so the second one is box 1. The
// project is cleared only after the first run, which needs a current project to reach the check
// for files.
TEST_F(NumberingTest, RenumberRefusesFilesAndAMissingProject) {
    Sub(*state.tree.Find(kDemo), "Word Files", "Word Files");
    state.list.rows.clear();
    Row("01010.doc", ".doc", true);
    box.Ui().AnswerMessage(win::IDOK, "Only Sections can be renumbered");
    Run("mnuSectionsRenumber");
    Projects::CurProj() = {};
    box.Ui().AnswerMessage(win::IDOK, "You must select a Job or Master before renumbering Sections.");
    Run("mnuSectionsRenumber");
    EXPECT_EQ(Boxes()[1].type, win::MB_OK | win::MB_ICONEXCLAMATION);
}

// The built library renumbers the demo master's sections with fixed numbering.
TEST_F(NumberingTest, TheBuiltLibraryRenumbersTheDemoMaster) {
    // Puts the built library in the program folder before the command runs, so the work is done by
    // the real code and the result can be read from its log.
    program_->Put("libQmPrep32.so", builtProgram_ / "libQmPrep32.so");
    MakeFolder(kDemoPrintFolder);
    Choose({"01010", "03300"});
    box.Ui().AnswerMessage(win::IDYES);
    box.Ui().AnswerMessage(win::IDOK, "2 Sections renumbered.");
    Run("mnuSectionsRenumber");
    EXPECT_NE(Read(kDemoPrintFolder + "\\renum.log").find("Renumber Master Sections Status Log"), std::string::npos);
}

TEST_F(NumberingTest, TheBuiltLibraryConvertsTheDemoMaster) {
    program_->Put("libQmPrep32.so", builtProgram_ / "libQmPrep32.so");
    MakeFolder(kDemoPrintFolder);
    // Leaves two sections in the list, which the report must then count.
    state.list.rows.erase(state.list.rows.begin() + 2, state.list.rows.end());
    box.Ui().AnswerMessage(win::IDYES);
    box.Ui().AnswerMessage(win::IDOK, "2 Sections converted to use automatic numbering.");
    Run("mnuProcConvertToAutoNumbering");
    EXPECT_TRUE(Lib::ExistsFile(kDemoPrint + "\\QMAutoConvert.Log"));
    // Looks into the section file itself, since the message and the log alone would not show that
    // the text was changed.
    EXPECT_NE(Read(kDemoFolder + "\\01010.sec").find("AUTONUMBER"), std::string::npos);
}

// The window's Sections menu reaches the command through the command table.
TEST_F(NumberingTest, TheMainWindowsMenuItemRunsRenumber) {
    // The item is enabled only after the window has been shown and refreshed and the project's
    // node has been clicked, because the click brings the menus up to date. The window also serves
    // as the view for that click.
    frmMain window;
    window.show();
    window.Refresh();
    MainWindow::tvProjects_NodeClick(state, window, *state.tree.Find(kDemo));
    QAction* renumber = window.findChild<QAction*>("mnuSectionsRenumber");
    // Both checks stop the test: a null pointer could not be used below, and triggering a disabled
    // action does nothing, which would otherwise show up only as a missing box.
    ASSERT_NE(renumber, nullptr);
    ASSERT_TRUE(renumber->isEnabled());
    // No is the answer, so the one question proves that the menu item reached the command, and no
    // section is renumbered.
    box.Ui().AnswerMessage(win::IDNO, "Do you want to renumber all the Sections in Master DEMO?");
    renumber->trigger();
    EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
