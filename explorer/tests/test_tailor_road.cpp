// Quillmark32 tailoring a writable master the way a user does: the master chosen in the tree,
// Tailor..., the options printed on the PDF printer and exported as a web page and a
// comma-delimited file, a section line and an option unchecked (the option in every section
// at once), OK. The sections then hold the kept options only, the master's Exports folder the
// exported files, the settings the export's choices and the printed report the options. A
// later run reconciles the master's references, generating its missing list when asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "explorer/tests/explorer_run.h"
#include "explorer/tests/stored_settings.h"
#include "testkit/golden.h"

namespace {

namespace fs = std::filesystem;

using Sections = std::vector<std::pair<std::string, std::string>>;  // number, text

std::string Section(const std::string& body) {
    return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><STL>TITLE</STL>\r\n" + body + "</SEC>\r\n";
}

class ExplorerTailorRoad : public ExplorerRun {
protected:
    // The demonstration master of the program folder, which a first start connects.
    fs::path Master() const { return folder / "Masters" / "DEMO"; }
    // The master holding the sections alone, each listed in its pull table.
    void Stock(const Sections& sections) const {
        for (const fs::directory_entry& entry : fs::directory_iterator(Master()))
            if (entry.path().extension() == ".sec") fs::remove(entry.path());
        std::string pull;
        for (const auto& [number, text] : sections) {
            testkit::Sandbox::WriteHost(Master() / (number + ".sec"), text);
            pull += number + "^ TITLE\r\n";
        }
        testkit::Sandbox::WriteHost(Master() / "pull.tbl", pull + "*****\r\n");
        fs::create_directories(Master() / "prntdata");
    }
    std::string Read(const std::string& name) const { return testkit::Sandbox::ReadHost(Master() / name); }
    testkit::RunResult StartAndWait(const std::string& script) const {
        testkit::Sandbox::WriteHost(box.Root() / "ui.txt", script);
        testkit::RunOptions options;
        options.env["QM_PROGRAM_DIR"] = folder.string();
        options.env["QM_UI_SCRIPT"] = (box.Root() / "ui.txt").string();
        options.env["QM_EXIT_AFTER_START"] = "6000";
        options.timeout = std::chrono::milliseconds(90000);
        return testkit::RunProgram(folder / "Quillmark32", {}, options);
    }
    // The one file of that name under the sandbox, empty when there is none.
    fs::path Found(const std::string& name) const {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(box.Root()))
            if (entry.path().filename() == name) return entry.path();
        return {};
    }
};

TEST_F(ExplorerTailorRoad, UncheckedOptionsLeaveTheSections) {
    Stock({{"01100", Section("<PRT><TAI OPT=\"A, B\">x</TAI><TAI OPT=\"C\">c</TAI></PRT>")},
           {"03300", Section("<PRT><TAI OPT=\"A\">y</TAI> z</PRT>")},
           {"04400", Section("<PRT><TAI OPT=D>d</TAI>e</PRT>")}});
    const testkit::RunResult run =
        StartAndWait(FirstStart() +
                     "main: select tvProjects Masters/DEMO; click mnuProjectTailorSec\n"
                     "form frmTailorProject: click Print_cmd; click ExportToWeb_cmd; uncheck lbxOptions 04400; "
                     "click cbApplyAll; uncheck lbxOptions A; click btnOK\n"
                     "print:printer=Quillmark PDF\n"
                     "file:c:\\qmsgml\\tailor.pdf\n"
                     "progress\n"
                     "OK\n"
                     "form frmExportTailoringOptions: click CreateWebFile_chk; click WebUseColor_chk; "
                     "click WebBySelectionNumber_rad; click CreateCommaDelimitedFile_chk; click cmdOk\n"
                     "OK\n"
                     "OK\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Three Sections Tailored"), std::string::npos) << Log();
    const fs::path pdf = box.HostOf("c:\\qmsgml\\tailor.pdf");
    ASSERT_TRUE(fs::exists(pdf)) << Log();
    const std::string printed = testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out;
    for (const char* shown : {"TAILORING OPTIONS", "01100", "Page 1"})
        EXPECT_NE(printed.find(shown), std::string::npos) << shown << "\n" << printed;
    EXPECT_EQ(Read("01100.sec"), Section("<PRT><TAI OPT=\" B\">x</TAI><TAI OPT=\"C\">c</TAI></PRT>"));
    EXPECT_EQ(Read("03300.sec"), Section("<PRT> z</PRT>"));
    EXPECT_EQ(Read("04400.sec"), Section("<PRT>e</PRT>"));
    EXPECT_NE(Log().find("Created Web file TailoringOptionData.htm"), std::string::npos) << Log();
    const fs::path exports = Master() / "Exports";
    const std::string data = testkit::Sandbox::ReadHost(exports / "TailoringOptionData.txt");
    EXPECT_EQ(data.rfind("\"01100\",\"TITLE\",\"A\",1\r\n", 0), 0u) << data;
    EXPECT_NE(data.find("\"04400\",\"TITLE\",\"D\",1\r\n"), std::string::npos) << data;
    const std::string page = testkit::Sandbox::ReadHost(exports / "TailoringOptionData.htm");
    EXPECT_NE(page.find("<tr class=\"DataRow_2_A\">"), std::string::npos) << page;
    // The export's choices, stored in their order once it completed.
    const std::vector<std::pair<std::string, std::string>> stored = {
        {"Create Web File", "1"},
        {"Create Comma Delimited File", "1"},
        {"Use Color For Web", "1"},
        {"Do Not Color Rows For Web", "False"},
        {"Color Rows by Section Number For Web", "True"},
        {"Color Every Other Row For Web", "False"},
        {"Output File Name Without Extension", "TailoringOptionData"},
        {"LastMail", ""},
        {"Number Of rows Per Color For Web", "3"}};
    EXPECT_EQ(explorer_test::StoredSection("Export Tailoring Options"), stored);
}

// A later run reconciles the master's references on the first page: its missing list is
// generated from its sections when asked, then the unused references leave them. The
// supplemental list then moves to a folder chosen in the folder browser.
TEST_F(ExplorerTailorRoad, ALaterRunGeneratesTheMissingListAndReconciles) {
    const fs::path sources = testkit::SourcePath("libs/prep/tests/fixtures/jobs/sources/references");
    Sections sections;
    for (const char* number : {"03310", "05500", "05510"})
        sections.emplace_back(number, testkit::Sandbox::ReadHost(sources / (std::string(number) + ".SEC")));
    Stock(sections);
    ASSERT_EQ(StartAndWait(FirstStart()).exitCode, 0) << Log();
    const fs::path list = Found("supp.ref");
    ASSERT_FALSE(list.empty()) << "a first start puts the user's first supplemental list in place";
    const testkit::RunResult run = StartAndWait(
        "main: select tvProjects Masters/DEMO; click mnuProcRefProc\n"
        "form frmRefProc: click chkRemUnu; click btnOK; select tabRefOpt Supplemental Reference List; "
        "click cmdFilePath; click btnCancel\n"
        "Yes\n"
        "progress\n"
        "OK\n"
        "form frmDirBrowse: set txtPath c:\\qmsgml\\refs; click btnOK\n"
        "Yes\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Master.Ref does not exist. Do you wish to generate it?"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Reference processing completed for all Sections in Master DEMO."), std::string::npos)
        << Log();
    const std::string masterList = Read("MASTER.REF");
    EXPECT_NE(masterList.find("ALDERICK CONCRETE INSTITUTE"), std::string::npos) << masterList;
    const std::string reconciled = Read("03310.sec");
    EXPECT_NE(reconciled, sections[0].second);
    EXPECT_NE(reconciled.find("ALDERICK CONCRETE INSTITUTE"), std::string::npos) << reconciled;
    EXPECT_EQ(reconciled.find("UNCITED SOCIETY"), std::string::npos) << reconciled;
    // The supplemental list moved, and its new place is the one stored.
    EXPECT_FALSE(fs::exists(list));
    EXPECT_TRUE(fs::exists(box.HostOf("c:\\qmsgml\\refs\\SUPP.REF"))) << Log();
    EXPECT_EQ(explorer_test::Stored("Settings", "Supp Ref Path"), "C:\\QMSGML\\REFS\\SUPP.REF");
}

}  // namespace
