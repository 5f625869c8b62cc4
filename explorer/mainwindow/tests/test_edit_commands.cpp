/*
 * Runs the main window's edit commands on a hand-built window state and checks which program they
 * start and with what command line. Most tests set the current project, write the file to be
 * opened, select a row and then call the click handler. The editor and the opener run as separate
 * processes, so their results come back through files in the sandbox that the fixture polls. The
 * current project, program folder, editor context and print format are global, so the fixture or
 * the test sets them before the click. The last group works on the tree and list of a real working
 * directory instead, where opening a listed project moves the tree's selection.
 */
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/mainwindow/EditCommands.h"
#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;

// The main window's state with one current project and one selected row in the file list
// (or in the current tab's list of the single view); the editor is the stand-in, which
// writes its command line to a record file.
class EditCommandsTest : public workdirs_test::ProjectFolderTest {
protected:
    void SetUp() override {
        ProjectFolderTest::SetUp();
        program_.emplace(box.Root() / "program");
        program_->Put("QMEditor", testkit::TestProgramFolder() / "editor" / "fake_editor");
        Startup::Globals().sProgramFolder = win::WindowsPath(program_->Path());
        // Set before any click, because a started process gets its environment at its start.
        env_.Set("QM_FAKE_EDITOR_RECORD", RecordFile().string());
        // These globals outlive a single test. Without the reset, a print format or
        // default-preferences flag left by one case could decide the switches in the next.
        Lib::EditorContext() = {};
        Lib::EditorContext().bPostFiles = false;
        Print::ThePFormat() = PrintFormat{};
        Projects::bDefaultViewPrefs() = false;
        state_ = MainWindow::ExplorerState{};
    }
    void TearDown() override {
        // Released before the base fixture is torn down, since the folder lies under that
        // fixture's sandbox root.
        program_.reset();
        ProjectFolderTest::TearDown();
    }

    fs::path RecordFile() const { return box.Root() / "editor-record.txt"; }
    // The stand-in's command line, waiting for it to be written.
    std::string CommandLine() const {
        // The limit is generous because the loop ends as soon as the record exists; only a run
        // where no editor starts takes the full 20 seconds.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(RecordFile()) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string text = testkit::Sandbox::ReadHost(RecordFile());
        // Only the first line is compared. If there is no line break, find gives npos and substr
        // returns the whole text.
        return text.substr(0, text.find('\n'));
    }
    // The arguments the desktop's opener stand-in was started with, waiting for them.
    std::string OpenerArgs() {
        const fs::path echo = box.Root() / "echo.txt";
        // Both variables must be in place before the click below, which starts the opener.
        env_.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
        env_.Set("QM_ECHO_OUT", echo.string());
        MainWindow::mnuSectionsEdit_Click(state_);
        std::string text;
        // Polls up to 500 times at 10 ms, about 5 seconds, until a row beginning with "line " has
        // appeared after an earlier row. On running out it returns whatever was read, and the
        // caller's check then fails and prints it.
        for (int i = 0; i < 500 && text.find("\nline ") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            text = testkit::Sandbox::ReadHost(echo);
        }
        return text;
    }
    void NoEditorStarted() const {
        // An absent start cannot be waited for, so an editor started by mistake gets 200 ms to
        // leave its record. Call this after the click, or it proves nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_FALSE(fs::exists(RecordFile()));
    }

    void Current(const std::string& name, std::int32_t type, const std::string& path, std::int32_t viewPrefs = 0) {
        // Replaces the whole record, so fields not named here go back to their defaults.
        Projects::CurProj() = {.Name = name, .PType = type, .path = path, .ViewPrefs = viewPrefs};
    }
    // The wanted row is at index 1 behind a decoy with the same tag, so a command that simply took
    // the first row would open "other" and fail. With selected false the index still points at the
    // row and only its mark is missing.
    void Select(const std::string& listTag, const std::string& text, const std::string& tag, bool selected = true) {
        state_.list.tag = listTag;
        state_.list.rows = {MainWindow::ListRow{.text = "other", .tag = tag},
                            MainWindow::ListRow{.text = text, .tag = tag, .selected = selected}};
        state_.list.selectedItem = 1;
    }

    MainWindow::ExplorerState state_;
    std::optional<testkit::OwnProgramFolder> program_;
};

struct SectionRow {
    const char* name;
    std::int32_t type;
    // Stored in the current project. It is also the expected switch value unless desktopDefaults
    // is set.
    std::int32_t viewPrefs;
    bool headerWithoutViewPrefs;  // the master's header held no view preferences
    bool desktopDefaults;         // the switches carry the editor's desktop defaults
};

class EditSectionTable : public EditCommandsTest, public ::testing::WithParamInterface<SectionRow> {};

TEST_P(EditSectionTable, OpensTheSectionFromItsFolderWithItsSwitches) {
    const SectionRow& row = GetParam();
    const bool job = row.type == Projects::kJob;
    // A job's sections lie in its pulldata folder, a master's directly in the master folder.
    const std::string folder = job ? kJob + "\\pulldata" : kMaster;
    Current(job ? "HOSPITAL" : "DEMO", row.type, job ? kJob : kMaster, row.viewPrefs);
    Projects::bDefaultViewPrefs() = row.headerWithoutViewPrefs;
    Write(folder + "\\01 10 00.sec", "<SEC>\r\n");
    Select("Sections", "01 10 00", ".sec");
    // Works out the expected preferences apart from the command. A job with 0x2A keeps 0x2A, and a
    // job with 0 gets the desktop defaults. The last master row stores 0x21 but still expects the
    // defaults, because its header flag is set.
    std::int32_t prefs = row.viewPrefs;
    if (row.desktopDefaults) Lib::GetEditorDefaults(prefs);
    MainWindow::mnuSectionsEdit_Click(state_);
    // The first switch argument is 1 for a job and 0 for a master; the -1 is the same for both
    // kinds of project.
    EXPECT_EQ(CommandLine(), folder + "\\01 10 00.sec" + Lib::EditorSwitches(job ? 1 : 0, -1, prefs, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Projects, EditSectionTable,
    ::testing::Values(SectionRow{"JobFromPulldataWithItsOwnSwitches", Projects::kJob, 0x2A, false, false},
                      SectionRow{"JobWithoutViewPrefsTakesTheDesktopDefaults", Projects::kJob, 0, false, true},
                      SectionRow{"MasterFromItsFolderWithoutTheJobSwitch", Projects::kMaster, 0x21, false, false},
                      SectionRow{"MasterWithoutStoredViewPrefsTakesTheDefaults", Projects::kMaster, 0x21, true, true}),
    testkit::RowName());

TEST_F(EditCommandsTest, SingleViewOpensTheCurrentTabsItem) {
    Current("DEMO", Projects::kMaster, kMaster, 0x21);
    Write(kMaster + "\\01 10 00.sec", "<SEC>\r\n");
    // The explorer list stays empty here, so the file name can only come from the tab's own rows.
    state_.iProjectView = 1;
    state_.currentTab = 0;
    state_.single[0].rows = {MainWindow::ListRow{.text = "01 10 00", .tag = ".sec"}};
    state_.single[0].selectedItem = 0;
    MainWindow::mnuSectionsEdit_Click(state_);
    EXPECT_EQ(CommandLine(), kMaster + "\\01 10 00.sec" + Lib::EditorSwitches(0, -1, 0x21, 0));
}

TEST_F(EditCommandsTest, ReportOpensFromThePrintFolderWithoutSwitches) {
    Current("HOSPITAL", Projects::kJob, kJob, 0x2A);
    Write(Lib::QmPrintDir(Projects::CurProj(), false) + "\\HOSPITAL.rpt", "report\r\n");
    Select("Processed Files", "HOSPITAL.rpt", ".rpt");
    MainWindow::mnuSectionsEdit_Click(state_);
    // The project's 0x2A must not reach the command line: a report gets zeros there, unlike a
    // section.
    EXPECT_EQ(CommandLine(),
              Lib::QmPrintDir(Projects::CurProj(), false) + "\\HOSPITAL.rpt" + Lib::EditorSwitches(1, 0, 0, 0));
}

class EditPrintFileTable : public EditCommandsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditPrintFileTable, OpensWithTheLastPrintSettingsWhichStayInThePrintFormat) {
    Current("HOSPITAL", Projects::kJob, kJob, 0x2A);
    const ProjRec& proj = Projects::CurProj();
    std::string path;
    std::int32_t pType = proj.PType;
    const std::string work = Lib::QmWorkDir(proj, path, pType, true);
    PrintFormat saved{};
    // Differs from the project's 0x2A on purpose, so the checks below can tell the saved print
    // settings from the project's view preferences.
    saved.Format = 0x21;
    saved.Type = 1;
    MakeFolder(kJob + "\\pulldata");
    Write(Lib::QmPrintDir(proj, false) + "\\01 10 00" + GetParam(), "print\r\n");
    // Must be saved before the click. SetUp left the global print format at its defaults, so the
    // 0x21 found there afterwards was loaded from this file.
    ExternalPrograms_Quillmark::SavePrntCnfg_ZZ(proj.Name, work, saved, "LASTPRNT.DFT");
    const std::string file = std::string("01 10 00") + GetParam();
    Select("Processed Files", file, GetParam());
    MainWindow::mnuSectionsEdit_Click(state_);
    EXPECT_EQ(Print::ThePFormat().Format, 0x21u);
    EXPECT_EQ(CommandLine(), Lib::QmPrintDir(proj, false) + "\\" + file + Lib::EditorSwitches(1, 1, 0x21, 0));
}

// Test names may hold only letters, digits and underscores, so the leading dot is skipped: ".prn"
// becomes "prn".
INSTANTIATE_TEST_SUITE_P(Kinds, EditPrintFileTable, ::testing::Values(".prn", ".toc"),
                         [](const auto& info) { return std::string(info.param + 1); });

TEST_F(EditCommandsTest, MastersDocumentOpensFromItsWorkFolder) {
    Current("DEMO", Projects::kMaster, kMaster, 0x21);
    std::string path;
    std::int32_t pType = Projects::kMaster;
    // The file name ends in a space, as does the row's text, and the expected command line keeps
    // it.
    Write(Lib::QmWorkDir(Projects::CurProj(), path, pType, true) + "\\DEMO.doc ", "doc\r\n");
    Select("Processed Files", "DEMO.doc ", ".doc");
    MainWindow::mnuSectionsEdit_Click(state_);
    EXPECT_EQ(CommandLine(),
              Lib::QmWorkDir(Projects::CurProj(), path, pType, true) + "\\DEMO.doc " + Lib::EditorSwitches(0, 0, 0, 0));
}

TEST_F(EditCommandsTest, MissingSectionIsReportedAndStartsNoEditor) {
    Current("HOSPITAL", Projects::kJob, kJob, 0x2A);
    Select("Sections", "01 99 00", ".sec");
    // The answer is queued before the click, which brings up the box. No section file is written,
    // and the name in the message is the row's text plus its tag: "01 99 00" and ".sec".
    box.Ui().AnswerMessage(win::IDOK, "Missing Section File");
    MainWindow::mnuSectionsEdit_Click(state_);
    // An assertion, not an expectation, because Prompt(0) below needs an entry to read.
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_NE(Prompt(0).find(" while attempting to use Quillmark Editor to edit file 01 99 00.sec"), std::string::npos)
        << Prompt(0);
    NoEditorStarted();
}

struct NothingRow {
    const char* name;
    std::int16_t view;
    bool selected;
    // An index into the list's rows; -1 means that none is selected.
    std::int32_t selectedItem;
};

class EditNothingTable : public EditCommandsTest, public ::testing::WithParamInterface<NothingRow> {};

TEST_P(EditNothingTable, DoesNothingAndShowsNothing) {
    Current("DEMO", Projects::kMaster, kMaster, 0x21);
    // The section does exist, so if nothing opens it is because of the selection and not because a
    // file is missing.
    Write(kMaster + "\\01 10 00.sec", "<SEC>\r\n");
    Select("Sections", "01 10 00", ".sec", GetParam().selected);
    // Has to follow Select, which sets the index to 1.
    state_.list.selectedItem = GetParam().selectedItem;
    state_.iProjectView = GetParam().view;
    MainWindow::mnuSectionsEdit_Click(state_);
    EXPECT_TRUE(box.Ui().Prompts().empty());
    NoEditorStarted();
}

INSTANTIATE_TEST_SUITE_P(Cases, EditNothingTable,
                         ::testing::Values(NothingRow{"ExplorerNoSelectedItem", 0, true, -1},
                                           NothingRow{"ExplorerItemNotMarkedSelected", 0, false, 1},
                                           NothingRow{"SingleViewNoSelectedItem", 1, true, 1}),
                         testkit::RowName());

TEST_F(EditCommandsTest, PdfOpensThroughTheShellFromTheSelectedSubFolder) {
    Current("HOSPITAL", Projects::kJob, kJob, 0x2A);
    const std::string pdfFolder = Lib::QmPDFDir(Projects::CurProj());
    Write(pdfFolder + "\\Issue 1\\HOSPITAL.pdf", "%PDF-1.4\n");
    // Builds the path Jobs, HOSPITAL, PDF Files, Issue 1. The selected node's key ends in "|Issue
    // 1", and the file is expected in that subfolder and not in the PDF folder itself.
    MainWindow::TreeNode& root = state_.tree.Add(nullptr, "Jobs", "Jobs", "", 0, 0);
    MainWindow::TreeNode& job = state_.tree.Add(&root, kJob, "HOSPITAL", "", 0, 0);
    MainWindow::TreeNode& pdf = state_.tree.Add(&job, kJob + "|PDF", "PDF Files", "", 0, 0);
    state_.tree.selected = &state_.tree.Add(&pdf, kJob + "|PDF|Issue 1", "Issue 1", "", 0, 0);
    Select("Files", "HOSPITAL.pdf", ".pdf");
    const std::string text = OpenerArgs();
    // The opener receives the host's form of the path. The closing line break makes the match
    // cover the end of the argument, so a longer path would not pass.
    EXPECT_NE(text.find("arg " + Host(pdfFolder + "\\Issue 1\\HOSPITAL.pdf").string() + "\n"), std::string::npos)
        << text;
    NoEditorStarted();
}

TEST_F(EditCommandsTest, PublishedWordDocumentOpensThroughTheShell) {
    Current("HOSPITAL", Projects::kJob, kJob, 0x2A);
    const std::string wordFolder = Lib::QmWQUILLDir(Projects::CurProj());
    Write(wordFolder + "\\01010.docx", "PK");
    // The .docx tag sends the file to the desktop's opener; the .doc tag in the next test takes
    // another way and ends in a message.
    Select("Word Files", "01010.docx", ".docx");
    const std::string text = OpenerArgs();
    EXPECT_NE(text.find("arg " + Host(wordFolder + "\\01010.docx").string() + "\n"), std::string::npos) << text;
    NoEditorStarted();
}

TEST_F(EditCommandsTest, OldWordDocumentNeedsWordWhichIsNotThere) {
    Current("HOSPITAL", Projects::kJob, kJob, 0x2A);
    Select("Word Files", "01010.doc", ".doc");
    box.Ui().AnswerMessage(win::IDOK);
    MainWindow::mnuSectionsEdit_Click(state_);
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_NE(Prompt(0).find("429"), std::string::npos) << Prompt(0);
    EXPECT_NE(Prompt(0).find(" while attempting edit Word document"), std::string::npos) << Prompt(0);
    NoEditorStarted();
}

TEST_F(EditCommandsTest, EditLogFileOpensTheJobsRevisionLog) {
    Current("HOSPITAL", Projects::kJob, kJob, 0x2A);
    Write(kJob + "\\pulldata\\HOSPITAL.log", "log\r\n");
    // Takes no window state: the log is found from the current project alone, so no row is
    // selected.
    MainWindow::mnuSectionsEditLogFile_Click();
    EXPECT_EQ(CommandLine(), kJob + "\\pulldata\\HOSPITAL.log" + Lib::EditorSwitches(1, 0, 0, 0));
}

TEST_F(EditCommandsTest, EditLogFileOfAMasterLiesInTheMasterFolder) {
    Current("DEMO", Projects::kMaster, kMaster, 0x21);
    Write(kMaster + "\\DEMO.log", "log\r\n");
    MainWindow::mnuSectionsEditLogFile_Click();
    EXPECT_EQ(CommandLine(), kMaster + "\\DEMO.log" + Lib::EditorSwitches(0, 0, 0, 0));
}

// The tree and list of a working directory: a double click on a listed project opens its node.
class EditListOpen : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        // The refresh has to come first, since the next line dereferences the "Jobs" node that it
        // puts in the tree.
        MainWindow::mnuViewRefresh_Click(state, view);
        MainWindow::tvProjects_NodeClick(state, view, *state.tree.Find("Jobs"));
    }
    // Marks the rows with this text and clears the others. With several matches the index ends on
    // the last one; with none the marks are cleared but the old index stays.
    void SelectRow(const std::string& text) {
        for (std::size_t i = 0; i < state.list.rows.size(); ++i) {
            state.list.rows[i].selected = state.list.rows[i].text == text;
            if (state.list.rows[i].selected) state.list.selectedItem = static_cast<int>(i);
        }
    }
};

TEST_F(EditListOpen, DoubleClickOnAListedProjectSelectsAndOpensItsNode) {
    SelectRow("HOSPITAL");
    ASSERT_GE(state.list.selectedItem, 0);
    MainWindow::lvDetails_DblClick(state, view);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "HOSPITAL");
    EXPECT_TRUE(state.tree.Find("Jobs")->expanded);
    EXPECT_EQ(Projects::CurProj().Name, "HOSPITAL");
    // The list has moved on from the projects to the opened job's sections.
    EXPECT_EQ(state.list.tag, "Sections");
}

TEST_F(EditListOpen, PopupEditActsAsTheDoubleClick) {
    SelectRow("HOSPITAL");
    MainWindow::mnuSectionsRightOpen_Click(state, view);
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "HOSPITAL");
}

TEST_F(EditListOpen, ItemNotMarkedSelectedOpensNothing) {
    SelectRow("HOSPITAL");
    // Clears only the mark and keeps the index, so the row is current but not chosen. The tree
    // must then stay on "Jobs", where SetUp left it.
    state.list.rows[static_cast<std::size_t>(state.list.selectedItem)].selected = false;
    MainWindow::lvDetails_DblClick(state, view);
    EXPECT_EQ(state.tree.selected->text, "Jobs");
}

}  // namespace
