// Tailoring, spelling, draft printing, margins and fonts in the editor as a user works
// them, offscreen under a script: a tailoring option put on a selection, the section
// checked, one word corrected and another added to the user's word list, saved, pages 2
// and 3 printed as a draft to the PDF printer, the page margins and a bold 14-point title
// font stored; at the next start the added word is not asked again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

using editor_shell_test::kIniFolder;
constexpr const char* kSpellingRoadSection = "C:\\QMSGML\\Jobs\\ROAD\\pulldata\\03300.sec";
constexpr const char* kPdf = "C:\\QMSGML\\draft.pdf";

class EditorSpellingRoad : public ::testing::Test {
protected:
    void SetUp() override {
        program = testkit::MakeProgramFolder(box.Root() / "program");
        editor_shell_test::InstallSettingsFolder(box, kIniFolder);
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                    "[QMEditor]\r\nCHECKFORNEWORXL=0\r\n");
        fs::create_directories(box.HostOf(kSpellingRoadSection).parent_path());
        testkit::Sandbox::WriteHost(
            box.HostOf(kSpellingRoadSection),
            "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TTL>GENERAL</TTL><TXT>Pour the concreet slabs.<PGE>"
            "Seal them with Zorbex.<PGE>Cure for seven days.<PGE>Clean the site.</TXT></PRT></SEC>");
    }
    testkit::RunResult Start(const std::string& answers) {
        std::string script;
        for (std::size_t i = 0; i < editor_shell_test::MissingLibraries(program).size(); ++i) script += "OK\n";
        testkit::Sandbox::WriteHost(box.Root() / "ui.txt", script + answers);
        testkit::RunOptions options;
        options.env["QM_UI_SCRIPT"] = (box.Root() / "ui.txt").string();
        options.env["QM_EXIT_AFTER_START"] = "1500";
        options.timeout = std::chrono::milliseconds(90000);
        // Started in the section's folder, which keeps the list of known tailoring options.
        options.workingDir = box.HostOf(kSpellingRoadSection).parent_path();
        return testkit::RunProgram(program / "QMEditor", {kSpellingRoadSection}, options);
    }
    std::string Log() const { return testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log"); }
    std::string Poppler(const char* tool, const std::vector<std::string>& args) {
        return testkit::RunProgram(std::string("/usr/bin/") + tool, args).out;
    }

    testkit::Sandbox box;
    fs::path program;
};

TEST_F(EditorSpellingRoad, CorrectsAddsSavesPrintsAndRemembersTheAddedWord) {
    const testkit::RunResult run = Start(
        "main: set view select:Cure for seven days.; click cmd34511; click cmd34802; click cmd57603; click cmd57607; "
        "click cmd34701; click cmd57696\n"
        "form CAddTailor: set c73 EAST; click c1\n"
        "form CSpell: click c57; click c1\n"
        "form SpellCheckDialog: set changeTo concrete; click change\n"
        "form SpellCheckDialog: click add\n"
        "OK\n"
        "No\n"  // the save's validation report is not opened
        "print:printer=Quillmark PDF,pages=2-3\n"
        "file:" +
        std::string(kPdf) +
        "\n"
        "progress\n"
        "form CFmtMarg: set c4021 1.50; set c4032 0.75; click c1\n"
        "form CFmtFont: select c1580 Title; click c1590; select c1582 14; click c1\n");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("UNEXPECTED")) << Log();
    const std::string saved = testkit::Sandbox::ReadHost(box.HostOf(kSpellingRoadSection));
    EXPECT_NE(std::string::npos, saved.find("Pour the concrete slabs.")) << saved;
    EXPECT_NE(std::string::npos, saved.find("Zorbex")) << saved;
    EXPECT_NE(std::string::npos, saved.find("<TAI OPT=\"EAST\">Cure for seven days.</TAI>")) << saved;
    EXPECT_EQ("EAST\n", testkit::Sandbox::ReadHost(box.HostOf(kSpellingRoadSection).parent_path() / "tailor.tag"));
    // Pages 2 and 3 of the draft, numbered as in the whole document.
    const std::string pdf = box.HostOf(kPdf).string();
    ASSERT_TRUE(fs::exists(pdf)) << Log();
    const std::string info = Poppler("pdfinfo", {pdf});
    EXPECT_NE(std::string::npos, info.find("Pages:           2")) << info;
    const std::string text = Poppler("pdftotext", {"-layout", pdf, "-"});
    for (const char* piece : {"Zorbex", "Cure for seven days.", "Page 2", "Page 3"})
        EXPECT_NE(std::string::npos, text.find(piece)) << piece << "\n" << text;
    for (const char* piece : {"Pour", "Clean the site"}) EXPECT_EQ(std::string::npos, text.find(piece)) << text;
    // The page margins are stored with the section's tag definitions.
    const std::string tags = testkit::Sandbox::ReadHost(box.HostOf(std::string(kIniFolder) + "\\SECTION.INI"));
    EXPECT_NE(std::string::npos, tags.find("TOP=1.50")) << tags;
    EXPECT_NE(std::string::npos, tags.find("BOT=0.75")) << tags;
    const std::size_t fonts = tags.find("[FONTS]");
    ASSERT_NE(std::string::npos, fonts) << tags;
    const std::size_t title = tags.find("\nTTL=", fonts);
    ASSERT_NE(std::string::npos, title) << tags;
    const std::string titleFont = tags.substr(title + 5, tags.find('\r', title) - title - 5);
    EXPECT_EQ("Inherit,14,BOLD,INHERIT", titleFont);

    // The next start checks the saved section: nothing is asked.
    fs::remove(box.Root() / "ui.txt.log");
    const testkit::RunResult again = Start(
        "main: click cmd34802\n"
        "form CTailor: click c2\n"  // the section holds tailoring now: its options are shown first
        "form CSpell: click c57; click c1\n"
        "OK\n");
    ASSERT_EQ(0, again.exitCode) << again.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("SpellCheckDialog")) << Log();
    EXPECT_NE(std::string::npos, Log().find("Spelling Check Complete.")) << Log();
}

}  // namespace
