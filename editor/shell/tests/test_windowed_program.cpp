// The editor started for real with its window, offscreen: the program file the explorer
// looks for, the window on a section file (its titles, panes and a screenshot), and the
// exception guard of its event loop.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/core/library_bindings.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/paths.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

using editor_shell_test::kIniFolder;
constexpr const char* kWindowedProgramFile = "C:\\Jobs\\New Hospital\\01 10 00 General.sec";

class EditorShellWindowed : public ::testing::Test {
protected:
    void SetUp() override {
        program = testkit::MakeProgramFolder(box.Root() / "program");
        fs::create_directories(box.HostOf("C:\\Jobs\\New Hospital"));
        editor_shell_test::InstallSettingsFolder(box, kIniFolder);
        testkit::Sandbox::WriteHost(box.HostOf(kWindowedProgramFile),
                                    "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TTL>GENERAL</TTL><TXT>Cast "
                                    "concrete in place.</TXT></PRT></SEC>");
    }
    // Starts the editor with the answers given after those to the missing libraries' boxes.
    testkit::RunResult Start(const std::string& commandLine, std::map<std::string, std::string> env,
                             const std::string& answers) {
        std::string script;
        for (std::size_t i = 0; i < editor_shell_test::MissingLibraries(program).size(); ++i) script += "OK\n";
        testkit::Sandbox::WriteHost(Script(), script + answers);
        testkit::RunOptions options;
        options.env = std::move(env);
        options.env["QM_UI_SCRIPT"] = Script().string();
        // The editor's program folder is the copy it is started from, not the built one the
        // test process names.
        options.env["QM_PROGRAM_DIR"] = program.string();
        return testkit::RunProgram(program / "QMEditor", {commandLine}, options);
    }
    fs::path Script() const { return box.Root() / "ui.txt"; }
    void TurnOffListUpdates() {
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                    "[QMEditor]\r\nCHECKFORNEWORXL=0\r\n");
    }
    std::string Log() const { return testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log"); }

    testkit::Sandbox box;
    fs::path program;
};

TEST_F(EditorShellWindowed, TheExplorerFindsTheEditorInTheProgramFolder) {
    testkit::OwnProgramFolder own(box.Root() / "own");
    const win::DWORD attributes = win::GetFileAttributes((win::ProgramFolder() + "\\QMEditor.exe").c_str());
    ASSERT_NE(win::INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_EQ(0u, attributes & win::FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(EditorShellWindowed, ShowsTheSectionInItsMaximisedWindow) {
    // The agencies' list is preloaded at the first idle moment; its update check would
    // download, so it stays off here.
    TurnOffListUpdates();
    const fs::path snapshot = box.Root() / "snapshot";
    const testkit::RunResult run = Start(std::string(kWindowedProgramFile) + " /f/t/u1/aa",
                                         {{"QM_EXIT_AFTER_START", "700"}, {"QM_SNAPSHOT", snapshot.string()}}, "");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    // The program folder holds the agencies' reference list, so a first start finds one.
    EXPECT_EQ(std::string::npos, Log().find("Reference List Not Found")) << Log();
    // The window's title, the document window's title, then panes 1 to 6 (the open tags at
    // the caret in 1, the view's caret place in 2, the clock in 3).
    std::vector<std::string> lines;
    std::istringstream text(testkit::Sandbox::ReadHost(snapshot.string() + ".txt"));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    const std::string title = "c:\\jobs\\new hospital\\01 10 00 general.sec";
    ASSERT_EQ(8u, lines.size());
    EXPECT_EQ("QMEditor - [" + title + "]", lines[0]);
    EXPECT_EQ(title, lines[1]);
    EXPECT_EQ((std::vector<std::string>{"SEC", "Pg:1 Rw:1 Cl:2"}),
              std::vector<std::string>(lines.begin() + 2, lines.begin() + 4));
    EXPECT_TRUE(lines[4].ends_with(" am") || lines[4].ends_with(" pm")) << lines[4];
    // Caps Lock and Num Lock are off.
    EXPECT_EQ((std::vector<std::string>{"", "", ""}), std::vector<std::string>(lines.begin() + 5, lines.end()));

    const QImage shot(QString::fromStdString(snapshot.string() + ".png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 700);
    EXPECT_GE(shot.height(), 480);
    const fs::path kept = testkit::BuiltProgramFolder().parent_path() / "screenshots";
    fs::create_directories(kept);
    fs::copy_file(snapshot.string() + ".png", kept / "editor-section-open.png", fs::copy_options::overwrite_existing);
}

// The finishes section's table lies below the first screen at the default window size:
// the view's top-left corner, where a grid window that was never placed would sit, shows
// only the view's white margin.
TEST_F(EditorShellWindowed, ATableBelowTheFirstScreenShowsNothingOfItsGridAtTheTop) {
    TurnOffListUpdates();
    const std::string file = "C:\\Jobs\\New Hospital\\09900.sec";
    testkit::Sandbox::WriteHost(box.HostOf(file),
                                testkit::Sandbox::ReadHost(testkit::SourcePath("data/Masters/DEMO/09900.sec")));
    const fs::path snapshot = box.Root() / "snapshot";
    const testkit::RunResult run =
        Start(file + " /aa", {{"QM_EXIT_AFTER_START", "700"}, {"QM_SNAPSHOT", snapshot.string()}}, "");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    const QImage shot(QString::fromStdString(snapshot.string() + ".png"));
    ASSERT_FALSE(shot.isNull());
    const fs::path kept = testkit::BuiltProgramFolder().parent_path() / "screenshots";
    fs::create_directories(kept);
    fs::copy_file(snapshot.string() + ".png", kept / "editor-09900-default-size.png",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(750, shot.width());
    // The view's top: up its right margin from the middle of the window to the bars.
    const auto white = [&](int x, int y) { return shot.pixelColor(x, y).lightness() >= 245; };
    const int margin = shot.width() - 60;
    int top = shot.height() / 2;
    while (top > 0 && white(margin, top - 1)) --top;
    ASSERT_GT(top, 20);
    int marked = 0;
    for (int y = top; y < top + 36; ++y)
        for (int x = 4; x < 130; ++x) marked += white(x, y) ? 0 : 1;
    EXPECT_EQ(0, marked) << "pixels not white in the view's top-left corner, from row " << top;
}

// A program folder without the agencies' list leaves nothing to preload: the first start
// asks about the missing list, and No keeps the second start from asking again.
TEST_F(EditorShellWindowed, WithoutTheAgenciesListNoIsRememberedAtTheNextStart) {
    TurnOffListUpdates();
    fs::remove_all(program / "ORXL");
    const testkit::RunResult first = Start(kWindowedProgramFile, {{"QM_EXIT_AFTER_START", "700"}}, "No\n");
    ASSERT_EQ(0, first.exitCode) << first.err << Log();
    const std::size_t asked = Log().find("Reference List Not Found");
    ASSERT_NE(std::string::npos, asked) << Log();
    const testkit::RunResult second = Start(kWindowedProgramFile, {{"QM_EXIT_AFTER_START", "700"}}, "");
    ASSERT_EQ(0, second.exitCode) << second.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("Reference List Not Found", asked + 1)) << Log();
}

// The options sheet's pages share control ids: a script's name means the shown page's
// control, and `show` logs what that control shows before and after its click; OK is c1.
TEST_F(EditorShellWindowed, AScriptWorksTheShownPageOfTheOptionsSheet) {
    TurnOffListUpdates();
    const testkit::RunResult run =
        Start("", {{"QM_EXIT_AFTER_START", "0"}},
              "main: click cmd34813\n"
              "form COptionsSheet: select pages References; show c4012; click c4012; show c4012; click c1\n");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    const std::string log = Log();
    EXPECT_EQ(std::string::npos, log.find("UNEXPECTED")) << log;
    const std::string shown =
        "Shown\tCOptionsSheet.c4012\tEnable Reference checking using Master Reference list below:\t";
    EXPECT_NE(std::string::npos, log.find(shown + "enabled\tchecked\n" + shown + "enabled\tunchecked\n")) << log;
    const std::string ini = testkit::Sandbox::ReadHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"));
    EXPECT_NE(std::string::npos, ini.find("Preload Reference File=0")) << ini;
}

// Go To Page's window is made by its runner; a script still works it by its controls' names.
TEST_F(EditorShellWindowed, AScriptWorksTheGoToPageWindow) {
    TurnOffListUpdates();
    const testkit::RunResult run =
        Start(std::string(kWindowedProgramFile) + " /f/t/u1/aa", {{"QM_EXIT_AFTER_START", "0"}},
              "main: click cmd34122\n"
              "form CGoTo: show c73; set c73 1; click c1\n");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("UNEXPECTED")) << Log();
    EXPECT_NE(std::string::npos, Log().find("Shown\tCGoTo.c73\t1\tenabled\tunchecked\n")) << Log();
}

// Help Topics (34900) opens the editor's topic (context 34902) in the help window, or with
// "IEHELPOPTIONS" 0 the redirect page in the desktop's browser.
TEST_F(EditorShellWindowed, HelpTopicsShowsTheEditorTopic) {
    TurnOffListUpdates();
    // The web engine shows the page after the step: the program stays until it has.
    const testkit::RunResult run = Start("", {{"QM_EXIT_AFTER_START", "10000"}}, "main: click cmd34900\n");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("File Unavailable")) << Log();
    EXPECT_EQ(std::string::npos, Log().find("UNEXPECTED")) << Log();
    const std::size_t line = Log().find("Help\tQMEditor - Help\t");
    ASSERT_NE(std::string::npos, line) << Log();
    const std::string shown = Log().substr(line, Log().find('\n', line) - line);
    EXPECT_NE(std::string::npos, shown.find("\\WebHelp\\editor.htm\t")) << shown;
}

TEST_F(EditorShellWindowed, HelpTopicsWithoutTheHelpWindowOpensTheRedirectPage) {
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                "[QMEditor]\r\nCHECKFORNEWORXL=0\r\nIEHELPOPTIONS=0\r\n");
    const fs::path opened = box.Root() / "opened.txt";
    const testkit::RunResult run = Start("",
                                         {{"QM_EXIT_AFTER_START", "0"},
                                          {"QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string()},
                                          {"QM_ECHO_OUT", opened.string()}},
                                         "main: click cmd34900\n");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("\nHelp\t")) << Log();
    std::string text;
    for (int i = 0; i < 250 && text.find("line ") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (fs::exists(opened)) text = testkit::Sandbox::ReadHost(opened);
    }
    const std::size_t arg = text.find("arg ");
    ASSERT_NE(std::string::npos, arg) << text;
    const std::string page = text.substr(arg + 4, text.find('\n', arg) - arg - 4);
    EXPECT_NE(std::string::npos, testkit::Sandbox::ReadHost(page).find("#<id=34902")) << page;
}

struct GuardRow {
    const char* name;
    const char* fault;
    const char* text;
};

class EditorShellGuard : public EditorShellWindowed, public ::testing::WithParamInterface<GuardRow> {};

TEST_P(EditorShellGuard, ShowsTheExceptionAndEndsWithZero) {
    const testkit::RunResult run = Start("", {{"QM_FAULT", GetParam().fault}}, "OK\n");
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_FALSE(run.timedOut);
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("Quillmark Editor Exception\t" + std::string(GetParam().text))) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EditorShellGuard,
    ::testing::Values(GuardRow{"Text", "editor.idle.text", "Fault injected at the idle step."},
                      GuardRow{"Other", "editor.idle",
                               "The Quillmark Editor encountered an unexpected condition, and will terminate. If "
                               "this condition persists, please contact Quillmark support."}),
    testkit::RowName());

// An exception the editor cannot handle (memory exhausted while a typed change is unsaved,
// at the idle step after a new window opens) first writes the document's automatic backup
// copy; the next start on the file offers it.
TEST_F(EditorShellWindowed, AnUnhandledExceptionLeavesBackupCopiesTheNextStartOffers) {
    TurnOffListUpdates();
    const testkit::RunResult ended =
        Start(kWindowedProgramFile, {{"QM_FAULT", "editor.idle.modified"}},
              "main: set view caret:concrete; type view Unsaved ; click cmd57600\n1\nOK\n");
    EXPECT_EQ(0, ended.exitCode) << ended.err << Log();
    EXPECT_NE(std::string::npos, Log().find("Quillmark Editor Exception\t")) << Log();
    const std::string copy = testkit::Sandbox::ReadHost(box.HostOf("C:\\Jobs\\New Hospital\\01 10 00 General.se$"));
    EXPECT_NE(std::string::npos, copy.find("Cast Unsaved")) << copy << Log();
    EXPECT_EQ(std::string::npos, testkit::Sandbox::ReadHost(box.HostOf(kWindowedProgramFile)).find("Unsaved"));
    const testkit::RunResult again = Start(kWindowedProgramFile, {{"QM_EXIT_AFTER_START", "700"}}, "Yes\nNo\n");
    EXPECT_EQ(0, again.exitCode) << again.err << Log();
    EXPECT_NE(std::string::npos, Log().find("Load the backup copy?")) << Log();
}

// The user's road through the demonstration master's concrete section: Bold from the
// context menu's Attributes submenu on a paragraph, then its reference to the formwork
// section followed from the context menu into a second window; closing saves the first.
TEST_F(EditorShellWindowed, TheContextMenuSetsAStyleAndFollowsAReference) {
    testkit::Sandbox::WriteHost(
        box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
        "[QMEditor]\r\nCHECKFORNEWORXL=0\r\nVALIDATE=0\r\nUSEXMLFORMAT=0\r\nSHOWTAILORDIALOGONEDIT=0\r\n");
    const std::string folder = "C:\\Jobs\\Demo\\";
    fs::create_directories(box.HostOf("C:\\Jobs\\Demo"));
    for (const char* name : {"03300.sec", "04200.sec"}) {
        fs::copy_file(testkit::SourcePath(std::string("data/Masters/DEMO/") + name), box.HostOf(folder + name));
    }
    const fs::path snapshot = box.Root() / "snapshot";
    const testkit::RunResult run =
        Start(folder + "03300.sec /f/u1", {{"QM_EXIT_AFTER_START", "300"}, {"QM_SNAPSHOT", snapshot.string()}},
              "main: set view caret:placed in forms; rclick view; set view caret:04200; rclick view\n"
              "menu:34960\nmenu:34971\nYes\n");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("PopupMenu\n")) << log;
    EXPECT_NE(std::string::npos, log.find("\t&Style\n\t\t&Bold")) << log;
    EXPECT_NE(std::string::npos, log.find("Open Referenced Section")) << log;
    const std::string saved = testkit::Sandbox::ReadHost(box.HostOf(folder + "03300.sec"));
    const std::size_t text = saved.find("This section covers concrete placed in forms");
    ASSERT_NE(std::string::npos, text) << saved;
    const std::size_t tag = saved.rfind("<TXT", text);
    EXPECT_NE(std::string::npos, saved.substr(tag, text - tag).find("STYLE=")) << saved.substr(tag, 200);
    EXPECT_NE(std::string::npos, saved.substr(tag, text - tag).find("BOLD")) << saved.substr(tag, 200);
    const std::string shown = testkit::Sandbox::ReadHost(snapshot.string() + ".txt");
    EXPECT_EQ(0u, shown.find("QMEditor - [c:\\jobs\\demo\\04200.sec]")) << shown;
}

// A table of 2 x 2 cells as the markup holds it.
std::string TableOf(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    const auto cell = [](const std::string& text) {
        return "         <CEL>\r\n            <DTA TYPE=\"STRING\">" + text + "</DTA>\r\n         </CEL>\r\n";
    };
    return "<TAB>\r\n<WBK>\r\n   <STS/>\r\n   <TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"2\">\r\n      <ROW>\r\n" + cell(a) +
           cell(b) + "      </ROW>\r\n      <ROW>\r\n" + cell(c) + cell(d) + "      </ROW>\r\n   </TDA>\r\n</WBK>\r\n" +
           "\x05\x05\x05\x05\x05</TAB>\x14\r\n";
}

// A section of two tables as the markup holds them, text between them.
std::string TwoTableSection() {
    return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><SCN>SECTION 09900</SCN>\x14\r\n" +
           TableOf("System", "Coats", "Walls &amp; ceilings", "Two") + "<TXT>Primers:</TXT>\x14\r\n" +
           TableOf("Primer", "Use", "Alkyd", "Wood") + "<&END>\x14</SEC>\r\n";
}

// Two tables in a section: a cell clicked and typed into, a row added below it from the
// Table menu and Ctrl+S save what the window shows; the other table and the text stay.
TEST_F(EditorShellWindowed, ACellTypedAndARowAddedAreSaved) {
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                "[QMEditor]\r\nCHECKFORNEWORXL=0\r\n");
    const std::string path = "C:\\Jobs\\New Hospital\\09 90 00 Painting.sec";
    testkit::Sandbox::WriteHost(box.HostOf(path), TwoTableSection());
    const testkit::RunResult run =
        Start(path + " /f/t/u1/aa", {{"QM_EXIT_AFTER_START", "0"}},
              "main: cell grid7777 0 1; type cellEdit7777 and floors; click cmd36011; key grid7777 Ctrl+S\nNo\n");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("UNEXPECTED")) << Log();
    const std::string saved = testkit::Sandbox::ReadHost(box.HostOf(path));
    EXPECT_NE(std::string::npos, saved.find(">Walls &amp; ceilingsand floors</DTA>")) << saved;
    EXPECT_NE(std::string::npos, saved.find("ROWCOUNT=\"3\"")) << saved;
    EXPECT_NE(std::string::npos, saved.find("<TXT>Primers:</TXT>")) << saved;
    EXPECT_NE(std::string::npos, saved.find(">Wood</DTA>")) << "the other table keeps its cells";
}

// Down from the first table's last row leaves it; F5 inserts a table of two by two there,
// its first cell open for typing; Ctrl+S saves it between the first table and the text,
// and the next start shows the three tables as saved.
TEST_F(EditorShellWindowed, ATableInsertedAfterLeavingAnotherIsTypedIntoAndSaved) {
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                "[QMEditor]\r\nCHECKFORNEWORXL=0\r\n");
    const std::string path = "C:\\Jobs\\New Hospital\\09 90 00 Painting.sec";
    // The tables stand in a subpart, where the rules let a table stand.
    testkit::Sandbox::WriteHost(
        box.HostOf(path),
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><SCN>SECTION 09900</SCN>\x14\r\n<PRT><TTL>PAINTING"
        "</TTL>\x14\r\n<SPT><TTL>Systems</TTL>\x14\r\n" +
            TableOf("System", "Coats", "Walls &amp; ceilings", "Two") + "<TXT>Primers:</TXT>\x14\r\n" +
            TableOf("Primer", "Use", "Alkyd", "Wood") + "</SPT></PRT><&END>\x14</SEC>\r\n");
    const testkit::RunResult run =
        Start(path + " /f/t/u1/aa", {{"QM_EXIT_AFTER_START", "0"}},
              "main: cell grid7777 1 1; key cellEdit7777 Down; key view F5; type cellEdit7779 Sealer; "
              "key cellEdit7779 Ctrl+S\n"
              "form CTable: set c4020 2; set c4021 2; click c1\nNo\n");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("UNEXPECTED")) << Log();
    const std::string saved = testkit::Sandbox::ReadHost(box.HostOf(path));
    const std::size_t first = saved.find("</TAB>");
    const std::size_t added = saved.find("<TAB", first);
    const std::size_t text = saved.find("<TXT>Primers:</TXT>");
    ASSERT_NE(std::string::npos, added) << saved;
    ASSERT_NE(std::string::npos, text) << saved;
    EXPECT_LT(added, text) << "the new table stands where the caret left the first";
    const std::string table = saved.substr(added, saved.find("</TAB>", added) - added);
    EXPECT_NE(std::string::npos, table.find("COLUMNCOUNT=\"2\" ROWCOUNT=\"2\"")) << table;
    EXPECT_NE(std::string::npos, table.find(">Sealer</DTA>")) << table;
    EXPECT_NE(std::string::npos, saved.find(">Walls &amp; ceilings</DTA>")) << "the first table keeps its cells";
    EXPECT_NE(std::string::npos, saved.find(">Wood</DTA>")) << "the last table keeps its cells";

    const fs::path snapshot = box.Root() / "snapshot";
    const testkit::RunResult again =
        Start(path + " /f/t/u1/aa", {{"QM_EXIT_AFTER_START", "0"}, {"QM_SNAPSHOT", snapshot.string()}}, "");
    ASSERT_EQ(0, again.exitCode) << again.err << Log();
    const std::string shown = testkit::Sandbox::ReadHost(snapshot.string() + ".txt");
    EXPECT_NE(std::string::npos, shown.find("grid grid7777 2x2\nSystem\tCoats\nWalls &amp; ceilings\tTwo\n"
                                            "grid grid7778 2x2\nSealer\t\n\t\n"
                                            "grid grid7779 2x2\nPrimer\tUse\nAlkyd\tWood\n"))
        << shown;
}

struct ExportKill {
    const char* name;
    const char* point;
};

class EditorShellExportKill : public EditorShellWindowed, public ::testing::WithParamInterface<ExportKill> {
protected:
    // Exports the first table over the spreadsheet file from the Table menu. The settings
    // hold what the editor would write at its start (the reference list, the tags bar), so
    // the export is the run's first file written.
    testkit::RunResult Export(std::map<std::string, std::string> env, const std::string& answers) {
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                    "[QMEditor]\r\nCHECKFORNEWORXL=0\r\nPreload Reference Opt=1\r\n"
                                    "Master Reference File To Load=Orvex Reference Ledger\r\n[TAGSBAR]\r\n32798=3\r\n");
        env["QM_EXIT_AFTER_START"] = "0";
        return Start(std::string(kSection) + " /f/t/u1/aa", std::move(env),
                     "main: cell grid7777 0 0; click cmd36047\nfile:" + std::string(kSheet) + "\nYes\n" + answers);
    }
    static constexpr const char* kSection = "C:\\Jobs\\New Hospital\\09 90 00 Painting.sec";
    static constexpr const char* kSheet = "C:\\Jobs\\New Hospital\\paint.xml";
    static constexpr const char* kOld = "<?xml version=\"1.0\"?>\n<Workbook>old</Workbook>\n";
};

// The editor ended at a fault point while it exports a table over a spreadsheet file: the
// old file stays whole and no temporary file shows; the next export writes the table.
TEST_P(EditorShellExportKill, AKilledExportLeavesTheOldFileWhole) {
    testkit::Sandbox::WriteHost(box.HostOf(kSection), TwoTableSection());
    testkit::Sandbox::WriteHost(box.HostOf(kSheet), kOld);
    const testkit::RunResult killed = Export({{"QM_FAULT", std::string(GetParam().point) + ":1:exit"}}, "");
    EXPECT_NE(0, killed.exitCode) << killed.err << Log();
    EXPECT_NE(std::string::npos, Log().find("Specify a File Name")) << "killed in the export: " << Log();
    EXPECT_EQ(std::string::npos, Log().find("Table saved in Excel XML")) << Log();
    EXPECT_EQ(kOld, testkit::Sandbox::ReadHost(box.HostOf(kSheet)));
    win::WIN32_FIND_DATA data{};
    const win::HANDLE search = win::FindFirstFile("C:\\Jobs\\New Hospital\\*", &data);
    ASSERT_NE(win::INVALID_HANDLE_VALUE, search);
    std::vector<std::string> names;
    do names.emplace_back(data.cFileName);
    while (win::FindNextFile(search, &data));
    win::FindClose(search);
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{".", "..", "01 10 00 General.sec", "09 90 00 Painting.sec", "paint.xml"}),
              names);

    const testkit::RunResult exported = Export({}, "OK\n");
    ASSERT_EQ(0, exported.exitCode) << exported.err << Log();
    EXPECT_NE(std::string::npos, Log().find("Table saved in Excel XML spreadsheet format as file")) << Log();
    const std::string now = testkit::Sandbox::ReadHost(box.HostOf(kSheet));
    EXPECT_NE(std::string::npos, now.find("Walls &amp; ceilings")) << now;
    EXPECT_EQ(std::string::npos, now.find("Primer")) << "only the exported table";
}

INSTANTIATE_TEST_SUITE_P(Points, EditorShellExportKill,
                         ::testing::Values(ExportKill{"Write", "atomic.write"}, ExportKill{"Rename", "atomic.rename"}),
                         testkit::RowName());

// Replace's Change All from the Edit menu replaces in the text and in the cells of both
// tables; the save holds every replacement and the count says so.
TEST_F(EditorShellWindowed, ChangeAllReplacesInTheTablesCells) {
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                "[QMEditor]\r\nCHECKFORNEWORXL=0\r\n[FIND]\r\nCONFIRMCHANGES=0\r\n");
    const std::string path = "C:\\Jobs\\New Hospital\\09 90 00 Painting.sec";
    testkit::Sandbox::WriteHost(box.HostOf(path), TwoTableSection());
    const testkit::RunResult run = Start(path + " /f/t/u1/aa", {{"QM_EXIT_AFTER_START", "0"}},
                                         "main: click cmd57641; key grid7777 Ctrl+S\n"
                                         "form CReplace: set c70 Primer; set c71 Sealer; click c1435\n"
                                         "OK\nNo\n");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    const std::string log = Log();
    EXPECT_EQ(std::string::npos, log.find("UNEXPECTED")) << log;
    EXPECT_NE(std::string::npos, log.find("There were 2 replacements made.")) << log;
    const std::string saved = testkit::Sandbox::ReadHost(box.HostOf(path));
    EXPECT_NE(std::string::npos, saved.find("<TXT>Sealers:</TXT>")) << saved;
    EXPECT_NE(std::string::npos, saved.find(">Sealer</DTA>")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("Primer")) << saved;
    EXPECT_NE(std::string::npos, saved.find(">Walls &amp; ceilings</DTA>")) << "the other cells stay";
}

}  // namespace
