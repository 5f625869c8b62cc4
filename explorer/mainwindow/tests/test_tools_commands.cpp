// The Tools, Help and Setup commands through the command table: the web pages and only
// http and https addresses, Find Files' folder, the RTF editor, the calendar, the working
// directories and connected masters refreshing only after OK, and the options dialog with
// its reset groups; the desktop's opener is the echo helper, the dialogs are stand-ins.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainStartup.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/ToolsCommands.h"
#include "explorer/mainwindow/ToolsForms.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "platform/paths.h"
#include "platform/vb_datetime.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using MainWindowForms::OptionsForm;

class MainWindowToolsCommands : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        // The opener is replaced by a helper that writes its arguments to the file named in
        // QM_ECHO_OUT, so no browser or other desktop program starts and a test can read what
        // would have been opened.
        env_.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
        env_.Set("QM_ECHO_OUT", Echo().string());
    }
    fs::path Echo() const { return box.Root() / "echo.txt"; }
    // ASSERT_TRUE in a helper leaves the helper alone: after an unknown item the failure is
    // recorded with the item's name, but the calling test goes on.
    void Run(const std::string& item) { ASSERT_TRUE(MainWindow::MainCommands().Run(item, state, view)) << item; }
    // The opener's first argument, once it has written it.
    std::string Opened() const {
        std::string text;
        // The opener runs as a process of its own, so its file is polled, for at most 2000 waits
        // of 10 ms, about 20 seconds. The "line" record is awaited so that the argument is not
        // read half written.
        for (int i = 0; i < 2000 && text.find("\nline ") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            text = testkit::Sandbox::ReadHost(Echo());
        }
        const std::size_t at = text.find("\narg ");
        // Skips the five characters of "\narg " and takes the rest of that line. With the match at
        // 10 and the next line end at 40, this is 25 characters from position 15. Without a match
        // the whole text is returned, so a failed comparison shows what was there.
        return at == std::string::npos ? text : text.substr(at + 5, text.find('\n', at + 5) - at - 5);
    }
};

struct PageRow {
    std::string name;
    std::string item;
    std::string address;
};

class MainWindowWebPages : public MainWindowToolsCommands, public ::testing::WithParamInterface<PageRow> {};

TEST_P(MainWindowWebPages, OpenTheirPageOnTheMakersHost) {
    Run(GetParam().item);
    EXPECT_EQ(Opened(), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Items, MainWindowWebPages,
                         ::testing::Values(PageRow{"ProductPage", "mnuHelpSpecWeb", "https://127.0.0.1:1/quillmark/"},
                                           PageRow{"HelpCenter", "mnuHelpHelpCenter",
                                                   "https://127.0.0.1:1/support/users.htm"},
                                           PageRow{"CriteriaRequest", "mnuToolsRVDMChange",
                                                   "https://127.0.0.1:1/qmdownloads/qmversion/qmrvdmccr.htm"}),
                         testkit::RowName());

struct HostRow {
    std::string name;
    std::string host;
    std::string address;
};

class MainWindowWebHost : public MainWindowToolsCommands, public ::testing::WithParamInterface<HostRow> {};

TEST_P(MainWindowWebHost, IsUsedOnlyWhenHttpOrHttps) {
    Setting("Settings", "Web Host", GetParam().host);
    // An empty address is the refusal, so a host of another kind never forms something to open.
    EXPECT_EQ(MainWindow::WebPageAddress("/quillmark/"), GetParam().address);
}

// The scheme is recognised in any case and kept as typed, and a slash at the end of the host does
// not double the one that starts the page. A bare host name is refused, not completed with a
// scheme, and so is a text that a program could take for an option.
INSTANTIATE_TEST_SUITE_P(
    Hosts, MainWindowWebHost,
    ::testing::Values(HostRow{"Http", "http://example.test", "http://example.test/quillmark/"},
                      HostRow{"HttpsWithSlashAnyCase", "HTTPS://example.test/", "HTTPS://example.test/quillmark/"},
                      HostRow{"File", "file:///etc", ""}, HostRow{"Mail", "mailto:someone@example.test", ""},
                      HostRow{"Bare", "www.example.test", ""}, HostRow{"Option", "--help", ""}),
    testkit::RowName());

struct FindRow {
    std::string name;
    ProjRec project;
    std::string folder;
};

class MainWindowFindFiles : public MainWindowToolsCommands, public ::testing::WithParamInterface<FindRow> {};

TEST_P(MainWindowFindFiles, SearchesTheCurrentProjectOrTheDefaultDirectory) {
    // The default directory is set for all rows, so the job and master rows also show that the
    // current project goes before it.
    SetDefaultDir("c:\\qm");
    Projects::CurProj() = GetParam().project;
    EXPECT_EQ(MainWindow::FindFilesFolder(), GetParam().folder);
}

// A job is searched in its pulldata folder, a master in its own folder. The first row has an empty
// project record, which leads to the default directory.
INSTANTIATE_TEST_SUITE_P(
    Projects, MainWindowFindFiles,
    ::testing::Values(FindRow{"NoProject", {}, "c:\\qm"},
                      FindRow{"Job",
                              {.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\HOSPITAL"},
                              "C:\\QM\\Jobs\\HOSPITAL\\pulldata"},
                      FindRow{"Master",
                              {.Name = "DEMO", .PType = Projects::kMaster, .path = "C:\\QM\\Masters\\DEMO"},
                              "C:\\QM\\Masters\\DEMO"}),
    testkit::RowName());

TEST_F(MainWindowToolsCommands, FindFilesOpensTheSearchOnTheFolder) {
    Projects::CurProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\HOSPITAL"};
    Run("mnuToolsFind");
    // The opener is a program of the host, so it has to be given the host's path and not the
    // Windows spelling that the project record holds.
    EXPECT_EQ(Opened(), Host("C:\\QM\\Jobs\\HOSPITAL\\pulldata").string());
}

TEST_F(MainWindowToolsCommands, TheRtfEditorIsTheDesktopsProgramWithANewDocument) {
    Run("mnuToolsRTF");
    // The document's path is the argument passed to the opener. The file has to exist by then and
    // hold a complete, empty RTF document, since an editor would reject a file with no content.
    const std::string document = Opened();
    EXPECT_EQ(fs::path(document).extension(), ".rtf") << document;
    EXPECT_EQ(testkit::Sandbox::ReadHost(document), "{\\rtf1\\ansi\r\n}\r\n");
}

TEST_F(MainWindowToolsCommands, WithoutADesktopProgramTheOwnRtfEditorOpens) {
    const fs::path noPrograms = box.Root() / "no-programs";
    fs::create_directories(noPrograms);
    env_.Set("QM_OPENER", "");
    // Clearing the opener is not enough, because a desktop program could still be found through
    // PATH. It is pointed at an empty folder, which leaves the command its own editor form.
    env_.Set("PATH", noPrograms.string());
    box.Ui().AnswerForm("frmRTF", [](ui::ModalForm&) { return win::IDCANCEL; });
    Run("mnuToolsRTF");
    // The echo file would exist if the opener had been started after all.
    EXPECT_FALSE(fs::exists(Echo()));
}

TEST_F(MainWindowToolsCommands, TheCalendarShowsToday) {
    std::string shown;
    box.Ui().AnswerForm("frmCalendar", [&](ui::ModalForm& form) {
        // The value is copied out while the form is being shown, because the form belongs to the
        // command and is not available to the test afterwards.
        shown = dynamic_cast<MainWindowForms::CalendarForm&>(form).Value;
        return win::IDCANCEL;
    });
    Run("mnuToolsCalendar");
    EXPECT_EQ(shown, vb::DateText());
}

struct TemplatesRow {
    std::string name;
    std::string item;
    std::int16_t tempType;
};

class MainWindowTemplates : public MainWindowToolsCommands, public ::testing::WithParamInterface<TemplatesRow> {};

TEST_P(MainWindowTemplates, OpenTheManagerOfTheirKind) {
    // Zero is no row's expected type, so a manager that never opened would fail the comparison
    // below.
    std::int16_t shown = 0;
    box.Ui().AnswerForm("frmTemplates", [&](ui::ModalForm& form) {
        shown = dynamic_cast<MainWindowForms::TemplatesForm&>(form).TempType;
        return win::IDCANCEL;
    });
    Run(GetParam().item);
    EXPECT_EQ(shown, GetParam().tempType);
}

INSTANTIATE_TEST_SUITE_P(Items, MainWindowTemplates,
                         ::testing::Values(TemplatesRow{"Sections", "mnuToolsSecTemplates", 1},
                                           TemplatesRow{"Documents", "mnuToolsOthTemplates", 2}),
                         testkit::RowName());

struct SetupRow {
    std::string name;
    std::string item;
    std::string form;
    bool ok;
};

class MainWindowSetupDialogs : public MainWindowToolsCommands, public ::testing::WithParamInterface<SetupRow> {};

TEST_P(MainWindowSetupDialogs, RefreshOnlyAfterOK) {
    const bool ok = GetParam().ok;
    box.Ui().AnswerForm(GetParam().form, [ok](ui::ModalForm& form) {
        // One answer serves both dialogs: the pointer cast gives null for the form that is not
        // shown, so just the matching one has its OK set. The flag is set along with the modal
        // result so that the two agree.
        if (auto* dirs = dynamic_cast<MainWindowForms::WorkDirsForm*>(&form)) dirs->OK = ok;
        if (auto* masters = dynamic_cast<MainWindowForms::ConnMastersForm*>(&form)) masters->OK = ok;
        return ok ? win::IDOK : win::IDCANCEL;
    });
    Run(GetParam().item);
    // The whole list of calls is compared: one refresh after OK, and nothing at all after Cancel.
    EXPECT_EQ(view.calls, ok ? std::vector<std::string>{"Refresh"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, MainWindowSetupDialogs,
    ::testing::Values(SetupRow{"WorkingDirectoriesOK", "mnuSetupWorking", "frmWorkDirs", true},
                      SetupRow{"WorkingDirectoriesCancel", "mnuSetupWorking", "frmWorkDirs", false},
                      SetupRow{"ConnectMastersOK", "mnuSetupMasters", "frmConnMasters", true},
                      SetupRow{"ConnectMastersCancel", "mnuSetupMasters", "frmConnMasters", false}),
    testkit::RowName());

struct OptionsRow {
    std::string name;
    std::int16_t resetBits;
    std::vector<std::string> calls;
    bool workDirsReadAgain;
    bool mastersReconnected;
};

class MainWindowOptions : public MainWindowToolsCommands, public ::testing::WithParamInterface<OptionsRow> {};

TEST_P(MainWindowOptions, ApplyTheResetGroupsChosen) {
    const OptionsRow& row = GetParam();
    // The stored directory differs from the one in memory below, so reading the settings again
    // shows as a change from c:\stale to c:\qm. Likewise the connected masters start empty, and a
    // count of 1 can only come from connecting again.
    Setting("Working Directories", "Active0", "c:\\qm");
    // This makes "DragBlocked" the first call in every row. Where the other settings are reset,
    // "DragAllowed" follows it, as the default takes the place of the stored value.
    Setting("Settings", "Allow Drag", "False");
    Projects::gWorkDirs() = {"c:\\stale"};
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    AddJob("HOSPITAL", "C:\\QM\\Jobs\\HOSPITAL");
    Projects::gJobs()[1].LastFound = "TEXT";
    // Starts at -1 so that the zero checked later proves the dialog was shown, and with no reset
    // group chosen beforehand.
    std::int16_t shownResetting = -1;
    box.Ui().AnswerForm("frmOptions", [&](ui::ModalForm& form) {
        auto& options = dynamic_cast<OptionsForm&>(form);
        shownResetting = options.optResetting;
        // The bits are set on the form while it is open, and the command acts on them after the
        // OK.
        options.optResetting = row.resetBits;
        return win::IDOK;
    });
    Run("mnuSetupOptions");
    EXPECT_EQ(shownResetting, 0);
    EXPECT_EQ(view.calls, row.calls);
    EXPECT_EQ(Projects::gWorkDirs(),
              row.workDirsReadAgain ? std::vector<std::string>{"c:\\qm"} : std::vector<std::string>{"c:\\stale"});
    // Reading the directories again also rebuilds the list of jobs, so the stale job added above
    // has to be gone; without that group it stays.
    EXPECT_EQ(Projects::gJobs().empty(), row.workDirsReadAgain);
    EXPECT_EQ(Projects::gCnMasters()->Count(), row.mastersReconnected ? 1 : 0);
}

// The options and the window back at their defaults, then the icon colours.
const std::vector<std::string> kOtherDefaults = {"DragBlocked", "DragAllowed",   "Left 1000",
                                                 "Top 1000",    "Width 6500",    "Height 6500",
                                                 "State 0",     "Splitter 2000", "Refresh"};
// The same order as above with the two button pictures put in before the end. There is one
// Refresh, after all the groups, and not one for each.
const std::vector<std::string> kAllDefaults = {"DragBlocked",        "DragAllowed",        "Left 1000", "Top 1000",
                                               "Width 6500",         "Height 6500",        "State 0",   "Splitter 2000",
                                               "Button 1 picture 6", "Button 2 picture 3", "Refresh"};

// The groups are bits that add up: 10 is 8 + 2, the directories and the masters, and 63 sets all
// six bits from 1 to 32. With no bit set the window is told ViewsChanged and is not refreshed.
INSTANTIATE_TEST_SUITE_P(
    ResetBits, MainWindowOptions,
    ::testing::Values(
        OptionsRow{"Nothing", 0, {"DragBlocked", "ViewsChanged"}, false, false},
        OptionsRow{
            "IconColours", 1, {"DragBlocked", "Button 1 picture 6", "Button 2 picture 3", "Refresh"}, false, false},
        OptionsRow{"Masters", 2, {"DragBlocked", "Refresh"}, false, true},
        OptionsRow{"Specifiers", 4, {"DragBlocked", "Refresh"}, false, false},
        OptionsRow{"WorkingDirectories", 8, {"DragBlocked", "Refresh"}, true, false},
        OptionsRow{"WorkingDirectoriesAndMasters", 10, {"DragBlocked", "Refresh"}, true, true},
        OptionsRow{"OtherSettings", 32, kOtherDefaults, false, false}, OptionsRow{"All", 63, kAllDefaults, true, true}),
    testkit::RowName());

}  // namespace

namespace {

TEST_F(MainWindowToolsCommands, TheChangeRequestEntriesOpenTheFormAndTheArchive) {
    std::vector<bool> archive;
    // The maker stands in for the archive and records its argument: true for the delete entry,
    // false for the print entry. It holds a reference to the local list, so it has to be
    // unregistered before the test returns.
    MainWindowForms::RegisterToolsMakers({.existChgReq = [&](bool deleteForms) { archive.push_back(deleteForms); }});
    box.Ui().AnswerForm("frmSWChange", [](ui::ModalForm&) { return win::IDCANCEL; });
    Run("mnuToolsSWCreateNew");
    Run("mnuToolsDelExisChgReq");
    Run("mnuToolsPrintExisting");
    MainWindowForms::RegisterToolsMakers({});
    EXPECT_EQ(archive, (std::vector<bool>{true, false}));
}

TEST_F(MainWindowToolsCommands, AboutShowsTheAboutBox) {
    box.Ui().AnswerForm("frmAbout", [](ui::ModalForm&) { return win::IDOK; });
    Run("mnuHelpAbout");
}

}  // namespace

namespace {

TEST_F(MainWindowToolsCommands, QmEditorStartsTheEditorWithoutAFile) {
    testkit::OwnProgramFolder program(box.Root() / "program");
    program.Put("QMEditor", testkit::TestProgramFolder() / "editor" / "fake_editor");
    Startup::Globals().sProgramFolder = win::WindowsPath(program.Path());
    const fs::path record = box.Root() / "editor-record.txt";
    env_.Set("QM_FAKE_EDITOR_RECORD", record.string());
    Run("mnuToolsSGML");
    std::string text;
    // The editor is a separate process, so its record is polled until the first line is complete,
    // for about 20 seconds at most.
    for (int i = 0; i < 2000 && text.find('\n') == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = testkit::Sandbox::ReadHost(record);
    }
    // The first line has to equal the switches alone; a file name added to the command would make
    // it longer.
    EXPECT_EQ(text.substr(0, text.find('\n')), Lib::EditorSwitches(0, 0, 0, 0));
}

}  // namespace

namespace {

TEST_F(MainWindowToolsCommands, ResettingTheWorkingDirectoriesWithNoneLeftCanEndTheProgram) {
    box.Ui().AnswerForm("frmOptions", [](ui::ModalForm& form) {
        // The directories' group alone. No Active setting is stored by this test, so reading them
        // again finds none and leads to the question below.
        dynamic_cast<OptionsForm&>(form).optResetting = 8;
        return win::IDOK;
    });
    box.Ui().AnswerMessage(win::IDCANCEL, "You have not set up any Working Directories");
    // The end of the program travels as an exception out of the command, so code between the
    // command and the main loop has to let it pass.
    EXPECT_THROW(MainWindow::MainCommands().Run("mnuSetupOptions", state, view), MainWindow::ProgramEnds);
}

}  // namespace
