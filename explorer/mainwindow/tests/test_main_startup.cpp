// The main window's load and close: working directories and masters at start, the first
// run through the dialogs, the options and the writes of the close.
#include <gtest/gtest.h>

#include <filesystem>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/mainwindow/MainStartup.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "platform/profile.h"
#include "testkit/row_name.h"
#include "testkit/user_count.h"

namespace {

using MainWindowForms::ConnMastersForm;
using MainWindowForms::NoMasterForm;
using MainWindowForms::WorkDirsForm;

constexpr const char* kNoWorkDirs = "You have not set up any Working Directories";
constexpr const char* kPrinterReport = " while reading main window settings from Registry";

// Load runs the whole start, while most tests call one of its steps directly. Dialog answers have
// to be queued before the call, since the boxes come up inside it.
class MainWindowStartup : public ExplorerTest {
protected:
    // The report appears just where the print library is not beside the built programs, so its
    // answer is queued under the same condition. Tests of the full load call this first.
    void ExpectPrinterReport() {
        if (!std::filesystem::exists(testkit::BuiltProgramFolder() / "libQmPrint32.so"))
            box.Ui().AnswerMessage(win::IDOK, kPrinterReport);
    }
    // True means that the window may open, false that the program ends.
    bool Load() { return MainWindow::Form_Load(MainWindow::Settings(), state, view); }
    static WorkDirsForm& AsWorkDirs(ui::ModalForm& form) { return dynamic_cast<WorkDirsForm&>(form); }
};

// With no settings at all, each dialog's result feeds the next: a working directory is chosen and
// created, then the lack of a master leads to the choice of connecting one, and the scan finds the
// demo.
TEST_F(MainWindowStartup, FirstRunGoesThroughTheDialogsToTheDemoMaster) {
    CopyDemo("C:\\Program Files\\Quillmark\\Masters\\DEMO");
    // Used up in order: the first answer is the new working directory, the second the folder to be
    // scanned for masters.
    browserAnswers = {"c:\\qmsgml", "C:\\Program Files\\Quillmark"};
    ExpectPrinterReport();
    box.Ui().AnswerMessage(win::IDOK, kNoWorkDirs);
    box.Ui().AnswerForm("frmWorkDirs", [](ui::ModalForm& form) {
        auto& dirs = AsWorkDirs(form);
        dirs.Form_Activate();
        dirs.btnOK_Click();
        return 1;
    });
    box.Ui().AnswerMessage(win::IDYES, "Do you want to create it?");
    box.Ui().AnswerForm("frmNoMaster", [](ui::ModalForm& form) {
        auto& prompt = dynamic_cast<NoMasterForm&>(form);
        prompt.bOk = true;
        // Choice 3 leads on to the dialog for connecting masters, answered next.
        prompt.iWhich = 3;
        return 1;
    });
    box.Ui().AnswerForm("frmConnMasters", [](ui::ModalForm& form) {
        auto& connect = dynamic_cast<ConnMastersForm&>(form);
        // No real timer runs here, so its tick is given by hand before the scan.
        connect.Timer1_Timer();
        connect.btnScan_Click();
        EXPECT_EQ(connect.lstMasters.size(), 1u);
        connect.lstMasters[0].checked = true;
        // Setting the check mark does not tell the form anything; the handler has to be called
        // before the OK button can be enabled.
        connect.lstMasters_ItemCheck(0);
        EXPECT_TRUE(connect.btnOKEnabled);
        connect.btnOK_Click();
        EXPECT_TRUE(connect.OK);
        return 1;
    });
    EXPECT_TRUE(Load());
    EXPECT_EQ(browsed.front(), "Specify New Working Directory||c:\\qmsgml");
    EXPECT_EQ(GetSetting("Working Directories", "Active0"), "c:\\qmsgml");
    // The key is the path in capitals, though the folder was made in mixed case.
    EXPECT_EQ(GetSetting("Working Directories", "Default Directory"), "c:\\qmsgml");
    // The demo master holds a submittal procedures and a references section.
    EXPECT_EQ(GetSetting("Masters", "DEMO"), "C:\\PROGRAM FILES\\QUILLMARK\\MASTERS\\DEMO,y,y,n");
    EXPECT_EQ(GetSetting("Masters", "Default Master"), "DEMO");
    EXPECT_EQ(Projects::sDefMaster(), "DEMO");
    EXPECT_NE(state.tree.Find("C:\\PROGRAM FILES\\QUILLMARK\\MASTERS\\DEMO"), nullptr);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "Jobs");
}

// "<unset>" is what the fixture gives for a value that was never written, which sets it apart from
// an empty one.
TEST_F(MainWindowStartup, CancelAtTheFirstQuestionEndsTheProgramWritingNothing) {
    ExpectPrinterReport();
    box.Ui().AnswerMessage(win::IDCANCEL, kNoWorkDirs);
    EXPECT_FALSE(Load());
    EXPECT_EQ(GetSetting("Working Directories", "Active0"), "<unset>");
    EXPECT_EQ(GetSetting("Masters", "Default Master"), "<unset>");
}

// Active1 is missing, so reading stops there and C:\C is passed over although its folder exists.
// The result is 1, and the directory is kept in small letters.
TEST_F(MainWindowStartup, OnlyTheActiveEntriesWithoutGapAreRead) {
    MakeFolder("C:\\A");
    MakeFolder("C:\\C");
    Setting("Working Directories", "Active0", "C:\\A");
    Setting("Working Directories", "Active2", "C:\\C");
    // Starts as true so that the check below proves the call clears it when a stored directory is
    // usable.
    bool forced = true;
    EXPECT_EQ(MainWindow::InitWorkingDirs(forced, 2, view), 1);
    EXPECT_FALSE(forced);
    EXPECT_EQ(Projects::gWorkDirs(), (std::vector<std::string>{"c:\\a"}));
}

// Neither the directory nor its parent exists; the call must make the whole path and the two
// folders within it, without asking.
TEST_F(MainWindowStartup, AMissingActiveDirectoryIsCreatedWithItsFolders) {
    Setting("Working Directories", "Active0", "C:\\New\\Specs");
    bool forced = true;
    EXPECT_EQ(MainWindow::InitWorkingDirs(forced, 2, view), 1);
    EXPECT_TRUE(Exists("C:\\New\\Specs\\Jobs"));
    EXPECT_TRUE(Exists("C:\\New\\Specs\\Masters"));
}

// No Active entry is stored, so the directory comes from the old INI file. The result is the count
// with its sign turned: one directory gives -1, which lets a caller tell a takeover from the plain
// 1. It is also stored as an active and as the default directory.
TEST_F(MainWindowStartup, AnOlderVersionsDirectoryIsTakenOverNegated) {
    box.AddDrive('D', {});
    MakeFolder("D:\\Specs\\Jobs");
    Write("C:\\INI\\QUILLSGML.INI", "[C:\\OLD]\r\nQMWORK=D:\\Specs\r\n");
    box.Ui().AnswerMessage(win::IDOK, "read from the previous version");
    bool forced = true;
    EXPECT_EQ(MainWindow::InitWorkingDirs(forced, 2, view), -1);
    EXPECT_EQ(GetSetting("Working Directories", "Active0"), "d:\\specs");
    EXPECT_EQ(GetSetting("Working Directories", "Default Directory"), "d:\\specs");
}

// The answers follow one path: the directory is refused, the user is told there is none, the
// dialog is left with 2 (Cancel), the question returns, and Cancel there ends the program by an
// exception.
TEST_F(MainWindowStartup, AReadOnlyDirectoryIsRefusedAndTheDialogOpens) {
    AddReadOnlyDrive('R');
    MakeFolder("R:\\Specs");
    Setting("Working Directories", "Active0", "R:\\Specs");
    box.Ui().AnswerMessage(win::IDOK, "R:\\Specs, because this directory  cannot be written to.");
    box.Ui().AnswerMessage(win::IDOK, kNoWorkDirs);
    box.Ui().AnswerForm("frmWorkDirs", [](ui::ModalForm&) { return 2; });
    box.Ui().AnswerMessage(win::IDCANCEL, kNoWorkDirs);
    // The opposite start to the tests above: here the call has to set it to true.
    bool forced = false;
    EXPECT_THROW(MainWindow::InitWorkingDirs(forced, 2, view), MainWindow::ProgramEnds);
    EXPECT_TRUE(forced);
}

// Called directly, the step ends the program by throwing ProgramEnds. The dialog's result 2 is
// Cancel, and the message comes with one beep.
TEST_F(MainWindowStartup, NoMasterAndCancelEndsWithTheCannotContinueMessage) {
    box.Ui().AnswerForm("frmNoMaster", [](ui::ModalForm&) { return 2; });
    box.Ui().AnswerMessage(win::IDOK, "Quillmark cannot continue without a connected Master.");
    EXPECT_THROW(MainWindow::InitMasters(view), MainWindow::ProgramEnds);
    EXPECT_EQ(box.Ui().Beeps(), 1);
}

TEST_F(MainWindowStartup, ConnectedMastersWithoutDefaultWarnOnce) {
    MakeWorkDir();
    // The work folder comes with a connected master and a default; removing just the default
    // leaves the state the warning is meant for.
    Tools::QMDeleteSetting(Tools::kAppName, "Masters", "Default Master");
    box.Ui().AnswerMessage(win::IDOK, "A Default Master has not been chosen.  Select 'Setup | Connect Masters'.");
    MainWindow::InitMasters(view);
    EXPECT_EQ(Projects::gCnMasters()->Count(), 1);
}

// A stored text and the switch it must be read as.
struct OptionsCase {
    const char* name;
    const char* connectedOnly;  // nullptr: unset
    bool flag;
};

class MainWindowConnectedOnly : public ExplorerTest, public ::testing::WithParamInterface<OptionsCase> {};

// The text "False" still leaves the switch on; it takes "ReallyFalse" to turn it off. The tree
// confirms the effect: OTHER is not a connected master, so it is found there exactly when the
// switch is off.
TEST_P(MainWindowConnectedOnly, OnlyReallyFalseShowsAllMasters) {
    MakeWorkDir();
    if (GetParam().connectedOnly) Setting("Settings", "Connected Masters Only", GetParam().connectedOnly);
    MainWindow::InitOptions(MainWindow::Settings(), state, view);
    EXPECT_EQ(MainWindow::Settings().bConnectedMastersOnly, GetParam().flag);
    EXPECT_EQ(state.tree.Find("C:\\QM\\MASTERS\\OTHER") != nullptr, !GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowConnectedOnly,
                         ::testing::Values(OptionsCase{"Unset", nullptr, true}, OptionsCase{"TextFalse", "False", true},
                                           OptionsCase{"ReallyFalse", "ReallyFalse", false}),
                         testkit::RowName());

// Both halves load a stored project path. DEMO is in the tree and gets selected with its sections
// listed; GONE is not, so the selection falls back to Jobs.
TEST_F(MainWindowStartup, ReOpenLastSelectsTheLastProjectElseJobs) {
    MakeWorkDir();
    Setting("Settings", "Last-Used Project", "C:\\QM\\MASTERS\\DEMO");
    MainWindow::InitOptions(MainWindow::Settings(), state, view);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "DEMO");
    EXPECT_EQ(state.list.tag, "Sections");
    // Empties the shared explorer between the two loads, so that the second does not build on the
    // nodes of the first.
    MainWindow::Explorer() = MainWindow::ExplorerState{};
    Setting("Settings", "Last-Used Project", "C:\\QM\\MASTERS\\GONE");
    MainWindow::InitOptions(MainWindow::Settings(), state, view);
    EXPECT_EQ(state.tree.selected->text, "Jobs");
    EXPECT_EQ(state.list.tag, "Jobs");
}

// Window state 0 is normal, 1 minimised and 2 maximised.
struct CloseCase {
    const char* name;
    std::int16_t windowState;
    const char* mainState;  // "<unset>" when not written
    const char* mainLeft;
};

class MainWindowClose : public ExplorerTest, public ::testing::WithParamInterface<CloseCase> {};

// The same measures go in for each case, so the differences come from the state alone. Normal
// writes state and position, maximised writes the state but not the left edge, and minimised
// writes neither, so an earlier normal position is not overwritten by one that means nothing.
TEST_P(MainWindowClose, WritesTheGeometryOfTheWindowState) {
    MainWindow::CloseState window{
        .windowState = GetParam().windowState, .left = 120, .top = 90, .width = 9000, .height = 7000, .splitter = 2500};
    MainWindow::Form_Unload(MainWindow::Settings(), state, window);
    EXPECT_EQ(GetSetting("Settings", "MainState"), GetParam().mainState);
    EXPECT_EQ(GetSetting("Settings", "MainLeft"), GetParam().mainLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowClose,
                         ::testing::Values(CloseCase{"Normal", 0, "0", "120"},
                                           CloseCase{"Minimised", 1, "<unset>", "<unset>"},
                                           CloseCase{"Maximised", 2, "2", "<unset>"}),
                         testkit::RowName());

TEST_F(MainWindowStartup, CloseKeepsReallyFalseTheProjectAndTheEditorSwitches) {
    MakeWorkDir();
    // Must be stored as "ReallyFalse", the text that the options test reads back as off; a plain
    // "False" would come back as on.
    MainWindow::Settings().bConnectedMastersOnly = false;
    MainWindow::Settings().bUseXMLFormat = false;
    MainWindow::mnuViewRefresh_Click(state, view);
    // The refresh has to come first, as the result of Find is dereferenced unchecked. The click
    // makes DEMO the project that the close stores as last used.
    MainWindow::tvProjects_NodeClick(state, view, *state.tree.Find("C:\\QM\\MASTERS\\DEMO"));
    MainWindow::Form_Unload(MainWindow::Settings(), state, {});
    EXPECT_EQ(GetSetting("Settings", "Connected Masters Only"), "ReallyFalse");
    EXPECT_EQ(GetSetting("Settings", "Last-Used Project"), "C:\\QM\\MASTERS\\DEMO");
    EXPECT_EQ(GetSetting("Settings", "ProjectView"), "0");
    EXPECT_EQ(GetSetting("IconColors", "JobFolders"), "12");
    // Compares the whole file, so an extra or missing entry fails as well.
    EXPECT_EQ(Read("C:\\INI\\quillsgml.ini"), "[QMEditor]\r\nUSEXMLFORMAT=0\r\nCONVERTHEX14FORXML=0\r\n");
    // The close also empties the shared collection of connected masters.
    EXPECT_EQ(Projects::gCnMasters()->Count(), 0);
}

// The last project is written as an empty text rather than left out, which would read "<unset>",
// so a project from an earlier session is not opened again.
TEST_F(MainWindowStartup, CloseWithoutProjectWritesAnEmptyLastProject) {
    MainWindow::Form_Unload(MainWindow::Settings(), state, {});
    EXPECT_EQ(GetSetting("Settings", "Last-Used Project"), "");
    EXPECT_EQ(GetSetting("Settings", "Connected Masters Only"), "True");
}

// The stored number of tries before and after one start, and whether that start asks.
struct CountRow {
    const char* name;
    const char* triesBefore;  // nullptr: never tried
    bool shown;
    const char* triesAfter;
};

class MainWindowUserCount : public MainWindowStartup, public ::testing::WithParamInterface<CountRow> {};

// An uncounted installation asks at eleven starts at most, each counting one more try.
TEST_P(MainWindowUserCount, AnUncountedStartShowsTheDialog) {
    const CountRow& row = GetParam();
    // The sandbox counts as registered unless told otherwise, as the last test shows, so the
    // dialog has to be made possible first.
    testkit::SetUserCounted(false);
    if (row.triesBefore != nullptr)
        Tools::QMSaveSetting(Tools::kAppName, "Immutable", "Quillmark Counter Tries", row.triesBefore);
    int shown = 0;
    // The answer is prepared just where the dialog is due, and the counter proves that it was
    // really shown and not merely allowed for.
    if (row.shown) {
        box.Ui().AnswerForm("frmUserCount", [&](ui::ModalForm&) {
            ++shown;
            return win::IDCANCEL;
        });
    }
    MainWindow::InitSupportFiles(1, false, state, view);
    EXPECT_EQ(shown, row.shown ? 1 : 0);
    EXPECT_EQ(GetSetting("Immutable", "Quillmark Counter Tries"), row.triesAfter);
}

// Missing and unreadable texts count as 0, so "x" ends as 1. For " 2.5" the leading blank is
// skipped and the half does not round up: 2 and one more gives 3, not 4. At 10 the dialog still
// shows and stores 11; at 11 it stays away and the number is left alone.
INSTANTIATE_TEST_SUITE_P(Rows, MainWindowUserCount,
                         ::testing::Values(CountRow{"FirstStart", nullptr, true, "1"},
                                           CountRow{"TenthTry", "10", true, "11"},
                                           CountRow{"BlankAndHalf", " 2.5", true, "3"},
                                           CountRow{"NoNumber", "x", true, "1"},
                                           CountRow{"EleventhTryWasTheLast", "11", false, "11"}),
                         testkit::RowName());

// Nothing is changed before the call, so the installation is a counted one: no dialog is answered,
// and the number of tries is not even created.
TEST_F(MainWindowStartup, ACountedStartAsksNothing) {
    MainWindow::InitSupportFiles(1, false, state, view);
    EXPECT_EQ(GetSetting("Immutable", "Quillmark Counter Tries"), "<unset>");
}

}  // namespace
