// Reference checking in the editor as a user works it, offscreen under a script: a section
// of a job checked against its master's reference list and the supplemental list, the
// article corrected, the section and the supplemental list saved; and a start closed
// while a large list still loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "editor/core/library_bindings.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

using editor_shell_test::kIniFolder;
constexpr const char* kSection = "C:\\QMSGML\\Jobs\\ROAD\\pulldata\\03300.sec";
constexpr const char* kReferenceRoadMasterList = "C:\\Masters\\QM\\master.ref";
constexpr const char* kReferenceRoadSupplemental = "C:\\QMSGML\\supp.ref";

class EditorReferenceRoad : public ::testing::Test {
protected:
    void SetUp() override {
        program = testkit::MakeProgramFolder(box.Root() / "program");
        editor_shell_test::InstallSettingsFolder(box, kIniFolder);
        // The default master's list is the checking list; its update check stays off.
        Write(std::string(kIniFolder) + "\\QUILLSGML.INI",
              "[QMEditor]\r\nCHECKFORNEWORXL=0\r\nPreload Reference File=1\r\nPreload Reference Opt=2\r\n");
        editor::CQmTagLibDll tagLib;
        tagLib.WriteRegistryString("FrontEnd", "Masters", "QM", "C:\\Masters\\QM,1");
        tagLib.WriteRegistryString("FrontEnd", "Masters", "Default Master", "QM");
        tagLib.WriteRegistryString("FrontEnd", "Settings", "Supp Ref Path", kReferenceRoadSupplemental);
        Write(kReferenceRoadSupplemental,
              "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC><REF><ORG>Zeta Works (ZW)</ORG>\r\n\r\n<RID>ZW 9</RID>"
              "<RTL>Paint</RTL>\r\n\r\n</REF>\r\n\r\n</DOC>\r\n");
    }
    void Write(const std::string& path, const std::string& bytes) {
        fs::create_directories(box.HostOf(path).parent_path());
        testkit::Sandbox::WriteHost(box.HostOf(path), bytes);
    }
    std::string Read(const std::string& path) const { return testkit::Sandbox::ReadHost(box.HostOf(path)); }
    testkit::RunResult Start(const std::string& answers, const std::string& exitAfter) {
        std::string script;
        for (std::size_t i = 0; i < editor_shell_test::MissingLibraries(program).size(); ++i) script += "OK\n";
        testkit::Sandbox::WriteHost(box.Root() / "ui.txt", script + answers);
        testkit::RunOptions options;
        options.env["QM_UI_SCRIPT"] = (box.Root() / "ui.txt").string();
        options.env["QM_EXIT_AFTER_START"] = exitAfter;
        options.timeout = std::chrono::milliseconds(90000);
        return testkit::RunProgram(program / "QMEditor", {kSection}, options);
    }
    std::string Log() const { return testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log"); }

    testkit::Sandbox box;
    fs::path program;
};

TEST_F(EditorReferenceRoad, CheckReferenceCorrectsTheArticleAndFillsTheSupplementalList) {
    Write(kReferenceRoadMasterList,
          "<REF><ORG>Alpha Board (AB)</ORG><RID>AB 1</RID><RTL>Walls Revised</RTL><RID>AB 2</RID><RTL>Floors</RTL>"
          "<RID>AB 3</RID><RTL>Roofs</RTL></REF>");
    Write(kSection,
          "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><HDR>Road Works</HDR><SCN>SECTION 03300</SCN><STL>CAST-IN-PLACE "
          "CONCRETE</STL><DTE>05/06</DTE><PRT><TTL>PART 1   GENERAL</TTL><SPT><TTL>1.1   "
          "REFERENCES</TTL><REF><ORG>Alpha Board (AB)</ORG><RID>AB 1</RID><RTL>Walls</RTL><RID>AB 3</RID>"
          "<RTL>Roofs</RTL></REF><REF><ORG>Omega Trust (OT)</ORG><RID>OT 4</RID><RTL>Stairs</RTL></REF></SPT>"
          "<SPT><TTL>1.2   USE</TTL><TXT>Lay floors to <RID>AB 2</RID> and stairs to <RID>OT 4</RID>.</TXT></SPT>"
          "</PRT></SEC>");
    const testkit::RunResult run = Start(
        "main: set view caret:AB 2; click cmd34830; set view caret:AB 1; click cmd34830; click cmd57603; "
        "set view caret:OT 4; click cmd34830\n"
        "Yes\n"
        "OK\n"
        "form CRidCheck: click c1\n"
        "OK\n"
        "No\n"  // the save's validation report is not opened
        "Yes\n"
        "OK\n",
        "1500");
    ASSERT_EQ(0, run.exitCode) << run.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("UNEXPECTED")) << Log();
    const std::string section = Read(kSection);
    // The listed identifier joined the article at its sorted place, the title the list gives.
    const std::size_t ab1 = section.find("<RID>AB 1</RID>");
    const std::size_t ab2 = section.find("<RID>AB 2</RID>");
    const std::size_t ab3 = section.find("<RID>AB 3</RID>");
    ASSERT_NE(std::string::npos, ab2) << section;
    EXPECT_LT(ab1, ab2) << section;
    EXPECT_LT(ab2, ab3) << section;
    EXPECT_NE(std::string::npos, section.find("Floors", ab2)) << section;
    EXPECT_LT(section.find("Floors", ab2), ab3) << section;
    EXPECT_NE(std::string::npos, section.find("<RTL>Walls Revised</RTL>")) << section;
    // The reference found in the article only is in the supplemental list now.
    const std::string supplemental = Read(kReferenceRoadSupplemental);
    EXPECT_NE(std::string::npos, supplemental.find("Omega Trust (OT)")) << supplemental;
    EXPECT_NE(std::string::npos, supplemental.find("<RID>OT 4</RID>")) << supplemental;
    EXPECT_NE(std::string::npos, supplemental.find("<RID>ZW 9</RID>")) << supplemental;
}

TEST_F(EditorReferenceRoad, AStartClosedWhileALargeListLoadsEndsCleanly) {
    std::string list;
    for (int org = 0; org < 400; ++org) {
        list += "<REF><ORG>Organization " + std::to_string(org) + "</ORG>";
        for (int id = 0; id < 250; ++id)
            list += "<RID>ORG" + std::to_string(org) + " " + std::to_string(id) + "</RID><RTL>Title of reference " +
                    std::to_string(id) + "</RTL>";
        list += "</REF>";
    }
    Write(kReferenceRoadMasterList, list);
    Write(kSection, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TTL>GENERAL</TTL><TXT>Text.</TXT></PRT></SEC>");
    const testkit::RunResult run = Start("", "0");
    EXPECT_EQ(0, run.exitCode) << run.err << Log();
    EXPECT_EQ(std::string::npos, Log().find("UNEXPECTED")) << Log();
}

// The default master's list is missing and nobody answers the question about it, shown as
// a real box: the close after start still ends the program, answering the box as its
// default button does.
TEST_F(EditorReferenceRoad, TheCloseAfterStartEndsTheProgramWhileTheMissingListBoxShows) {
    Write(kSection, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TTL>GENERAL</TTL><TXT>Text.</TXT></PRT></SEC>");
    testkit::RunOptions options;
    options.env["QM_EXIT_AFTER_START"] = "1500";
    options.timeout = std::chrono::milliseconds(60000);
    const testkit::RunResult run = testkit::RunProgram(program / "QMEditor", {kSection}, options);
    EXPECT_FALSE(run.timedOut) << run.err;
    EXPECT_EQ(0, run.exitCode) << run.err;
}

}  // namespace
