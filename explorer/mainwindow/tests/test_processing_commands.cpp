// The main window's other processing commands on a fake main window: reference processing's
// section list, the register export's checks and modeless dialog, the parts not built yet,
// and the separate register program's start and download page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/mainwindow/ProcessAndPrint.h"
#include "explorer/mainwindow/ProcessingCommands.h"
#include "explorer/mainwindow/ReleaseDialog.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/printing/tests/current_project.h"
#include "explorer/projects/ProjRec.h"
#include "testkit/row_name.h"

namespace {

namespace Q = ExternalPrograms_Quillmark;

// RefOpt starts at -1, so a test that expects 0 also proves that the form ran and that the value
// came from it.
struct Opened {
    int count = 0;
    bool someSect = false;
    std::int16_t RefOpt = -1;
};

// Copies its fields when it is run, since the command must have filled them by then. The form
// itself belongs to the command, so the results go to the fixture's Opened.
class RecordingRefProc : public MainWindow::RefProcForm {
public:
    explicit RecordingRefProc(Opened& opened) : opened_(opened) {}
    int RunModal() override {
        ++opened_.count;
        opened_.someSect = someSect;
        opened_.RefOpt = RefOpt;
        return 0;
    }

private:
    Opened& opened_;
};

class RecordingRegister : public MainWindow::SubmittalRegisterForm {
public:
    RecordingRegister(std::vector<std::string>& log, bool loads) : log_(log), loads_(loads) {}
    void Load() override {
        log_.push_back("Load");
        // The command learns from this flag whether loading worked, so it must be set before Load
        // returns. With loads_ false, ShowModeless should not be called.
        DidSubmittalRegisterFormLoadOK_G = loads_;
    }
    void ShowModeless() override {
        log_.push_back("Show");
        // A modeless form outlives the call that shows it, so it frees itself. The caller must
        // have given up its unique_ptr by then, or the form would be deleted twice.
        delete this;
    }

private:
    std::vector<std::string>& log_;
    bool loads_;
};

class ProcessingCommandsTest : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        Printing::Lists() = Printing::PrintLists{};
        // Registering an empty set leaves each test without any forms until it registers its own,
        // which is the state the not-built cases rely on. The earlier set is returned and put back
        // in TearDown.
        previous_ = MainWindow::RegisterProcessingForms({});
    }
    void TearDown() override {
        MainWindow::RegisterProcessingForms(previous_);
        Printing::Lists() = Printing::PrintLists{};
        ExplorerTest::TearDown();
    }
    // An item the command table does not run fails here with its name. ASSERT_TRUE leaves only
    // this helper, so the calling test still goes on to its next line.
    void Run(const char* item) { ASSERT_TRUE(MainWindow::MainCommands().Run(item, state, view)) << item; }
    // Both halves are needed: the registration lets the command build the form, and the scripted
    // answer passes the prompt on to its RunModal, where the fields are recorded.
    void OpenRefProc() {
        box.Ui().AnswerForm("frmRefProc", [](ui::ModalForm& form) { return form.RunModal(); });
        MainWindow::RegisterProcessingForms(
            {.frmRefProc = [this] { return std::make_unique<RecordingRefProc>(opened); }});
    }
    // Makes the nulls visible for comparison and for readable failures: 01500 and 04200, each with
    // its null, plus the two closing ones become 01500|04200|||.
    static std::string Entries(const std::string& list) {
        std::string shown;
        for (char c : list) shown += c == '\0' ? '|' : c;
        return shown;
    }
    Opened opened;
    MainWindow::ProcessingForms previous_;
};

TEST_F(ProcessingCommandsTest, ReferenceProcessingWithNothingSelectedTakesThePullTable) {
    MakeCurrent(false);
    OpenRefProc();
    Run("mnuProcRefProc");
    EXPECT_EQ(opened.count, 1);
    EXPECT_FALSE(opened.someSect);
    EXPECT_EQ(opened.RefOpt, 0);
    // With no rows selected the list is filled from the project itself: sixteen sections in
    // ascending order, then the two closing marks.
    EXPECT_EQ(Entries(Printing::Lists().sSecList),
              "01010|01330|01420|01500|01770|03300|04200|05120|06100|07210|07620|08110|08710|09250|09900|16050|||");
}

TEST_F(ProcessingCommandsTest, ReferenceProcessingTakesTheSelectedSections) {
    MakeCurrent(false);
    OpenRefProc();
    state.list.tag = "Sections";
    Row("04200", ".sec", true);
    Row("01500", ".sec", true);
    Row("06100", ".sec", false);
    Run("mnuProcRefProc");
    EXPECT_TRUE(opened.someSect);
    // The rows were added as 04200 then 01500 but are expected in ascending order, so the list
    // does not follow the order of the rows. The unselected 06100 is left out.
    EXPECT_EQ(Entries(Printing::Lists().sSecList), "01500|04200|||");
}

TEST_F(ProcessingCommandsTest, ReferenceProcessingWithoutAProjectDoesNothing) {
    // The form is registered but no answer is scripted for it, because neither the form nor a
    // message should appear without a current project.
    MainWindow::RegisterProcessingForms({.frmRefProc = [this] { return std::make_unique<RecordingRefProc>(opened); }});
    Run("mnuProcRefProc");
    EXPECT_EQ(opened.count, 0);
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(ProcessingCommandsTest, ReleaseProcessingOnAReadOnlyMasterWarns) {
    const std::filesystem::path cd = box.AddDrive('R', {.readOnly = true});
    // The folder is created through the host path that AddDrive returned, while the project below
    // names it by its drive letter.
    std::filesystem::create_directories(cd / "SHARED");
    ProjRec& proj = Projects::CurProj();
    proj.Name = "SHARED";
    proj.path = "R:\\SHARED";
    proj.PType = Projects::kMaster;
    box.Ui().AnswerMessage(win::IDOK, "You must select a Job or local Master before performing Release Processing");
    Run("mnuProcRelease");
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_EQ(box.Ui().Prompts()[0].title, "Select Local Master");
}

TEST_F(ProcessingCommandsTest, ReleaseProcessingOnAJobOpensTheLoadedDialogFromEitherMenu) {
    MakeCurrent(true);
    for (const char* item : {"mnuProcRelease", "mnuProjectsRightRelease"}) {
        // A job's dialog opens with the master-only boxes greyed.
        box.Ui().AnswerForm("frmRelease", [](ui::ModalForm& form) {
            // Casting to a reference throws if another kind of form was opened, so the wrong
            // dialog cannot pass unnoticed.
            EXPECT_FALSE(dynamic_cast<MainWindowForms::ReleaseForm&>(form).chkSetMF.enabled);
            return 0;
        });
        Run(item);
    }
    // Prompts add up over both passes, so two entries show that each menu item opened one dialog.
    ASSERT_EQ(box.Ui().Prompts().size(), 2u);
    EXPECT_EQ(box.Ui().Prompts()[1].formName, "frmRelease");
}

struct NotBuiltCase {
    const char* name;
    const char* item;
    bool job;
    const char* text;
};

// The fixture is an ordinary one, so the parameter support is mixed in through WithParamInterface
// instead of TestWithParam.
class ProcessingCommandsNotBuilt : public ProcessingCommandsTest, public ::testing::WithParamInterface<NotBuiltCase> {};

TEST_P(ProcessingCommandsNotBuilt, SaysSo) {
    MakeCurrent(GetParam().job);
    // This item asks for a target folder, so an answer is laid ready; without one the browser
    // would count as cancelled.
    if (std::string(GetParam().item) == "mnuProcTXRCreateFile") browserAnswers = {"C:\\QM"};
    box.Ui().AnswerMessage(win::IDOK, GetParam().text);
    Run(GetParam().item);
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_EQ(box.Ui().Prompts()[0].text, GetParam().text);
}

// No forms are registered in these cases. The rows on a master still expect the message about
// selecting a Job, which shows that the project type is checked before the missing part is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Items, ProcessingCommandsNotBuilt,
    ::testing::Values(
        NotBuiltCase{"ReferenceProcessing", "mnuProcRefProc", false, "Reference processing is not built yet."},
        NotBuiltCase{"RegisterExport", "mnuProcRegister", true, "The submittal register export is not built yet."},
        NotBuiltCase{"RegisterExportOnAMaster", "mnuProcRegister", false,
                     "You must select a Job before you can create a submittal register program."},
        NotBuiltCase{"RegisterDataFile", "mnuProcTXRCreateFile", true,
                     "The submittal register data file is not built yet."},
        NotBuiltCase{"RegisterDataFileOnAMaster", "mnuProcTXRCreateFile", false,
                     "You must select a Job before you can create a submittal register program."}),
    testkit::RowName());

TEST_F(ProcessingCommandsTest, TheRegisterExportIsShownWithoutWaitingOnceItLoaded) {
    MakeCurrent(true);
    std::vector<std::string> log;
    for (bool loads : {true, false}) {
        // Each pass registers a new factory, because the lambda holds its own copy of loads. The
        // log lives outside the loop and collects both passes: Load and Show when loading works,
        // then Load alone.
        MainWindow::RegisterProcessingForms(
            {.frmSubmittalRegister = [&log, loads] { return std::make_unique<RecordingRegister>(log, loads); }});
        Run("mnuProcRegister");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Load", "Show", "Load"}));
}

TEST_F(ProcessingCommandsTest, TheDataFileGoesToTheChosenFolder) {
    MakeCurrent(true);
    std::vector<std::string> calls;
    MainWindow::RegisterProcessingForms({.MakeSubmittalProgram = [&calls](win::HWND owner, const std::string& project,
                                                                          const std::string& folder, bool separate) {
        // All four arguments are joined into one string, so a single comparison checks them
        // together. The window handle appears in decimal: 4660 is 0x1234.
        calls.push_back(std::to_string(owner) + " " + project + " " + folder + (separate ? " separate" : ""));
        return true;
    }});
    browserAnswers = {"C:\\QM\\Out"};
    Run("mnuProcTXRCreateFile");
    EXPECT_EQ(calls, std::vector<std::string>{"4660 HOSPITAL C:\\QM\\Out separate"});
    ASSERT_EQ(browsed.size(), 1u);
    // Only the text before the first bar is compared, which is the browser's title.
    EXPECT_EQ(browsed[0].substr(0, browsed[0].find('|')), "Select Folder for writing Trovex Register data file.");
}

TEST_F(ProcessingCommandsTest, AMissingProgramOffersTheDownloadPageEvenAfterTheBrowserWasCancelled) {
    MakeCurrent(true);
    // No folder answer is queued, so the browser is cancelled and the command must still go on to
    // the start step. The stored location contains control characters and names a program this
    // test never creates. The escape \x01 ends where it does because r is not a hex digit.
    Q::WriteRegistryString_ZZ("Trovex Register", "", "InstallLocation", "C:\\Tools\\tx\x01reg.exe\x07");
    box.Ui().AnswerMessage(win::IDNO, "The Quillmark Trovex Register program is not installed on this computer");
    Run("mnuProcTXRCreateFileAndRun");
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_EQ(box.Ui().Prompts()[0].title, "Submittal Register Program Not Installed");
    EXPECT_EQ(box.Ui().Prompts()[0].text,
              "The Quillmark Trovex Register program is not installed on this computer, but it is available for "
              "downloading from the Quillmark web site on the internet.\r\n\r\nWould you like to go to the "
              "Quillmark web site now?");
    std::string stamp(32, '\0');
    // The test never writes this value itself, so finding it shows that the command stored it,
    // even though the offer was answered with No. The length passed matches the size the buffer
    // was given.
    EXPECT_NE(Q::ReadRegistryString_ZZ("Trovex Register", "", "DateTimeStamp", stamp, 32), 0);
    EXPECT_FALSE(stamp.empty());
}

TEST_F(ProcessingCommandsTest, AFolderOrAPlainFileIsNeverStarted) {
    Write("C:\\Tools\\notes.txt", "not a program");
    // Neither location may count as an installed program, although the text file does exist. Each
    // pass queues its own No, and the total of two prompts shows that both were turned down.
    for (const char* location : {"C:\\QM", "C:\\Tools\\notes.txt"}) {
        Q::WriteRegistryString_ZZ("Trovex Register", "", "InstallLocation", location);
        box.Ui().AnswerMessage(win::IDNO, "is not installed on this computer");
        Run("mnuProcTXRRun");
    }
    EXPECT_EQ(box.Ui().Prompts().size(), 2u);
}

struct AddressCase {
    const char* name;
    const char* setting;
    const char* address;
};

class ProcessingCommandsAddress : public ProcessingCommandsTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(ProcessingCommandsAddress, OnlyWebAddressesAreOpened) {
    Setting("Settings", "RegisterDownloadPage", GetParam().setting);
    EXPECT_EQ(MainWindow::RegisterDownloadAddress(), GetParam().address);
}

// The scheme is matched in any case, but the address comes back spelled as it was set, so HTTP
// stays in capitals. A local path and a file address are both refused.
INSTANTIATE_TEST_SUITE_P(Settings, ProcessingCommandsAddress,
                         ::testing::Values(AddressCase{"Https", "https://example.org/tx", "https://example.org/tx"},
                                           AddressCase{"HttpAnyCase", "HTTP://example.org", "HTTP://example.org"},
                                           AddressCase{"LocalFile", "C:\\Tools\\setup.exe", ""},
                                           AddressCase{"OtherScheme", "file:///etc/passwd", ""}),
                         testkit::RowName());

}  // namespace
