// The editor's search, bracket, tag and revision commands as a user works them on a job's
// section, offscreen under a script, with tags and notes hidden and revisions shown:
// Replace All across text split by a tag, then with confirmations; Bracket Replacement
// choosing an item, then new text for a blank field; a found phrase wrapped by a tags-bar
// button; Remove Tags; Remove All Revisions; the saved bytes against a golden file. Then
// the context menu follows a hyperlink and a section reference.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

using editor_shell_test::kIniFolder;
constexpr const char* kJobFolder = "C:\\QMSGML\\Jobs\\ROAD\\pulldata\\";
constexpr const char* kCase = "editor/shell/tests/cases/commands_road/";

class EditorCommandsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        program = testkit::MakeProgramFolder(box.Root() / "program");
        editor_shell_test::InstallSettingsFolder(box, kIniFolder);
        testkit::Sandbox::WriteHost(box.HostOf(Ini()), "[QMEditor]\r\nCHECKFORNEWORXL=0\r\nUSEXMLFORMAT=0\r\n");
        fs::create_directories(box.HostOf(kJobFolder));
        fs::copy_file(testkit::SourcePath(std::string(kCase) + "input/09900.sec"), box.HostOf(Section()));
    }
    static std::string Ini() { return std::string(kIniFolder) + "\\QUILLSGML.INI"; }
    static std::string Section() { return std::string(kJobFolder) + "09900.sec"; }
    testkit::RunResult Start(const std::string& answers, std::map<std::string, std::string> env = {}) {
        std::string script;
        for (std::size_t i = 0; i < editor_shell_test::MissingLibraries(program).size(); ++i) script += "OK\n";
        testkit::Sandbox::WriteHost(box.Root() / "ui.txt", script + answers);
        testkit::RunOptions options;
        options.env = std::move(env);
        options.env["QM_UI_SCRIPT"] = (box.Root() / "ui.txt").string();
        options.env["QM_EXIT_AFTER_START"] = "300";
        options.timeout = std::chrono::milliseconds(90000);
        return testkit::RunProgram(program / "QMEditor", {Section() + " /f/r/u1/nu"}, options);
    }
    std::string Log() const { return testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log"); }
    std::string Key(const std::string& section, const std::string& key) const {
        const std::string ini = testkit::Sandbox::ReadHost(box.HostOf(Ini()));
        const std::size_t head = ini.find("[" + section + "]");
        const std::size_t at = head == std::string::npos ? head : ini.find("\r\n" + key + "=", head);
        if (at == std::string::npos || ini.find("\r\n[", head + 1) < at) return "(none)";
        const std::size_t value = at + key.size() + 3;
        return ini.substr(value, ini.find("\r\n", value) - value);
    }

    testkit::Sandbox box;
    fs::path program;
};

TEST_F(EditorCommandsRoad, ReplacesBracketsTagsAndRevisionsAndSavesTheGolden) {
    const testkit::RunResult run = Start(
        "main: click cmd57641; click cmd57641; set view caret:Finish with; click cmd34106; click cmd57636; "
        "click tag32794; set view caret:exterior steel; click cmd34110; click cmd34120; click cmd57603\n"
        // Replace All without confirmations: the word split by a tag is replaced, the one in
        // the hidden note is not found, the redlined one is counted.
        "form CReplace: set c70 primer; set c71 sealer; click c1420; click c1435\n"
        "OK\n"
        // Then with confirmations: Yes, the redlined hit passed over, No, Yes.
        "form CReplace: set c70 coat; set c71 layer; click c1420; click c1435\n"
        "form CReplaceMes: click c6\n"
        "form CReplaceMes: click c7\n"
        "form CReplaceMes: click c6\n"
        "OK\n"
        // Three alternatives in one run, one chosen; then the blank field takes new text.
        "form CBracket: select c4001 satin; click c1\n"
        "form CBracket: set c73 two; click c1\n"
        "No\n"
        "form CFind: set c70 acrylic paint; click c1\n"
        "OK\n"    // Remove '<HL2>' tags?
        "Yes\n"   // remove all revisions from the document
        "No\n");  // the save's validation report (a section of one part) is not opened
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    const std::string log = Log();
    EXPECT_EQ(std::string::npos, log.find("UNEXPECTED")) << log;
    for (const char* shown :
         {"There was 1 replacement made.\\nRedlined occurrence was not replaced.",
          "There were 2 replacements made.\\nRedlined occurrence was not replaced.",
          "can not find any more brackets.  Do you wish to start at the beginning of the file?", "Remove '<HL2>' tags?",
          "This will remove all revisions from your document, by removing all DEL tags and all text within ADD tags."})
        EXPECT_NE(std::string::npos, log.find(shown)) << shown << "\n" << log;
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath(std::string(kCase) + "expected/09900.sec"),
                                       testkit::Sandbox::ReadHost(box.HostOf(Section()))));
    // The searches' histories, most recent first, and their options.
    const std::vector<std::pair<const char*, const char*>> keys = {
        {"FIND0", "acrylic paint"}, {"FIND1", "coat"},   {"FIND2", "primer"}, {"FIND3", "(none)"},
        {"REPL0", "layer"},         {"REPL1", "sealer"}, {"REPL2", "(none)"}, {"CONFIRMCHANGES", "1"},
        {"IGNORECASE", "1"},        {"WHOLEWORD", "0"},  {"ENTIREFILE", "1"}, {"FOUNDLAST", "1"}};
    for (const auto& [key, value] : keys) EXPECT_EQ(value, Key("FIND", key)) << key;
}

// The context menu at a hyperlink hands the address to the desktop's opener (a recording
// one here); at a section reference it opens the section of the job's folder in a second
// window.
TEST_F(EditorCommandsRoad, TheContextMenuBrowsesAHyperlinkAndOpensAReferencedSection) {
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kJobFolder) + "09250.sec"),
                                "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><SCN>SECTION 09250</SCN><PRT><TTL>PART 1   "
                                "GENERAL</TTL><TXT>Gypsum board.</TXT></PRT></SEC>\r\n");
    const fs::path snapshot = box.Root() / "snapshot";
    const fs::path opened = box.Root() / "opened.txt";
    const testkit::RunResult run = Start(
        "main: set view caret:colour chart; rclick view; set view caret:09250; rclick view\n"
        "menu:34972\n"
        "menu:34971\n",
        {{"QM_SNAPSHOT", snapshot.string()},
         {"QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string()},
         {"QM_ECHO_OUT", opened.string()}});
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    const std::string log = Log();
    EXPECT_EQ(std::string::npos, log.find("UNEXPECTED")) << log;
    EXPECT_NE(std::string::npos, log.find("Browse to Hyperlink\n")) << log;
    EXPECT_NE(std::string::npos, log.find("Open Referenced Section\n")) << log;
    std::vector<std::string> titles;
    std::istringstream shown(testkit::Sandbox::ReadHost(snapshot.string() + ".txt"));
    for (std::string line; std::getline(shown, line) && titles.size() < 3;) titles.push_back(line);
    const std::string folder = "c:\\qmsgml\\jobs\\road\\pulldata\\";
    EXPECT_EQ(
        (std::vector<std::string>{"QMEditor - [" + folder + "09250.sec]", folder + "09900.sec", folder + "09250.sec"}),
        titles);
    // The opener runs apart from the editor: its record may come a moment later.
    std::string record;
    for (int i = 0; i < 250 && record.find("line ") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (fs::exists(opened)) record = testkit::Sandbox::ReadHost(opened);
    }
    EXPECT_NE(std::string::npos, record.find("arg https://colours.example/chart\n")) << record;
}

}  // namespace
