// Quillmark32 tailoring a job the way a user does: the job chosen in the tree, Tailor...,
// the options printed on the PDF printer and exported as a web page and a comma-delimited file, a section line and an
// option unchecked (the option in every section at once), OK. The sections then hold the
// kept options only, the job's Exports folder the exported files and the printed report
// the options. A later run reconciles the job's references.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/tests/explorer_run.h"

namespace {

namespace fs = std::filesystem;

std::string Section(const std::string& body) {
    return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><STL>TITLE</STL>\r\n" + body + "</SEC>\r\n";
}

class ExplorerTailorRoad : public ExplorerRun {
protected:
    fs::path Pulldata() const { return box.DriveFolder('C') / "qmsgml" / "Jobs" / "TAIL" / "pulldata"; }
    void MakeJob() const {
        fs::create_directories(Pulldata());
        fs::create_directories(Pulldata().parent_path() / "prntdata");
        testkit::Sandbox::WriteHost(Pulldata() / "wjob.hdr", std::string(16, '\0'));
        testkit::Sandbox::WriteHost(Pulldata() / "wjob.drv", std::string(17, '\0'));
        testkit::Sandbox::WriteHost(Pulldata() / "pull.tbl",
                                    "01100^ SUMMARY\r\n03300^ CONCRETE\r\n04400^ MASONRY\r\n*****\r\n");
        testkit::Sandbox::WriteHost(Pulldata() / "01100.sec",
                                    Section("<PRT><TAI OPT=\"A, B\">x</TAI><TAI OPT=\"C\">c</TAI></PRT>"));
        testkit::Sandbox::WriteHost(Pulldata() / "03300.sec", Section("<PRT><TAI OPT=\"A\">y</TAI> z</PRT>"));
        testkit::Sandbox::WriteHost(Pulldata() / "04400.sec", Section("<PRT><TAI OPT=\"D\">d</TAI>e</PRT>"));
    }
    std::string Read(const char* name) const { return testkit::Sandbox::ReadHost(Pulldata() / name); }
    testkit::RunResult StartAndWait(const std::string& script) const {
        testkit::Sandbox::WriteHost(box.Root() / "ui.txt", script);
        testkit::RunOptions options;
        options.env["QM_PROGRAM_DIR"] = folder.string();
        options.env["QM_UI_SCRIPT"] = (box.Root() / "ui.txt").string();
        options.env["QM_EXIT_AFTER_START"] = "6000";
        options.timeout = std::chrono::milliseconds(90000);
        return testkit::RunProgram(folder / "Quillmark32", {}, options);
    }
};

TEST_F(ExplorerTailorRoad, UncheckedOptionsLeaveTheSections) {
    MakeJob();
    std::string start = FirstStart();
    start.erase(start.find("Yes\n"), 4);
    const testkit::RunResult run =
        StartAndWait(start +
                     "main: select tvProjects Jobs/TAIL; click mnuProjectTailorSec\n"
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
    const fs::path exports = Pulldata().parent_path() / "Exports";
    const std::string data = testkit::Sandbox::ReadHost(exports / "TailoringOptionData.txt");
    EXPECT_EQ(data.rfind("\"01100\",\"TITLE\",\"A\",1\r\n", 0), 0u) << data;
    EXPECT_NE(data.find("\"04400\",\"TITLE\",\"D\",1\r\n"), std::string::npos) << data;
    const std::string page = testkit::Sandbox::ReadHost(exports / "TailoringOptionData.htm");
    EXPECT_NE(page.find("<tr class=\"DataRow_2_A\">"), std::string::npos) << page;
}

// A later run reconciles the job's references: the missing supplemental list is generated
// when asked, then the reconciliation runs over all sections.
TEST_F(ExplorerTailorRoad, ALaterRunGeneratesTheMissingListAndReconciles) {
    MakeJob();
    std::string start = FirstStart();
    start.erase(start.find("Yes\n"), 4);
    ASSERT_EQ(StartAndWait(start).exitCode, 0) << Log();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(box.Root()))
        if (entry.path().filename() == "supp.ref") fs::remove(entry.path());
    const std::string before = Read("01100.sec");
    const testkit::RunResult run = StartAndWait(
        "main: select tvProjects Jobs/TAIL; click mnuProcRefProc\n"
        "form frmRefProc: click btnOK; click btnOK; select tabRefOpt Reconciliation; click btnOK; click btnCancel\n"
        "Yes\n"
        "OK\n"
        "progress\n"
        "OK\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_NE(Log().find("does not exist. Do you wish to generate it?"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Supplemental Reference List  successfully generated."), std::string::npos) << Log();
    EXPECT_NE(Log().find("Reference processing completed for all Sections in Job TAIL."), std::string::npos) << Log();
    bool listed = false;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(box.Root()))
        listed = listed || entry.path().filename() == "supp.ref";
    EXPECT_TRUE(listed);
    // A section without a reference article keeps its text (the library writes it back
    // without its last line end).
    const std::string text = before.substr(0, before.rfind("</SEC>") + 6);
    EXPECT_EQ(Read("01100.sec").substr(0, text.size()), text);
}

}  // namespace
