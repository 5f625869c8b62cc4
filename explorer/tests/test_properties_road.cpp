// New Job and New Master in Quillmark32 as a user makes them: the properties dialog filled
// through its controls by a script, then the project's folder and files on disk. A job
// filled with sections, its properties changed, printed and its report printed; and
// Quillmark32 killed while it writes a new job.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/tests/explorer_run.h"

namespace {

namespace fs = std::filesystem;

using ExplorerPropertiesRoad = ExplorerRun;

TEST_F(ExplorerPropertiesRoad, NewJobAndNewMasterAreMade) {
    // The add-sections wizard that follows each is cancelled.
    const testkit::RunResult run =
        Start(FirstStart() +
              "main: click mnuProjectNewJob; click mnuProjectNewMaster\n"
              "form frmProjProps: set txtJName ROAD; set txtJTitle Road Works; set txtContract K-100; "
              "set txtDisc WEB; select tabProps Comments; set txtCmnts Paving first; click btnOK\n"
              "2\n"
              "form frmProjProps: set txtMName ROADM; set txtMTitle Road master; click btnOK\n"
              "2\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log");
    const std::string log = testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log");
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    const fs::path job = box.HostOf("c:\\qmsgml\\Jobs\\ROAD");
    EXPECT_TRUE(fs::is_directory(job / "pulldata")) << log;
    EXPECT_TRUE(fs::exists(job / "pulldata" / "wjob.hdr")) << log;
    const std::string header = testkit::Sandbox::ReadHost(job / "pulldata" / "wjob.hdr");
    EXPECT_EQ(0u, header.find("Road Works")) << header;
    const fs::path master = box.HostOf("c:\\qmsgml\\Masters\\ROADM");
    EXPECT_EQ("*****", testkit::Sandbox::ReadHost(master / "pull.tbl")) << log;
    EXPECT_TRUE(fs::exists(master / "wmaster.hdr"));
}

// New Job filled in as a person fills it: each box entered and typed into key by key (the
// name in small letters, which the box takes as capitals), and the typed texts found in
// the job's header files.
TEST_F(ExplorerPropertiesRoad, NewJobTypedKeyByKeyKeepsWhatWasTyped) {
    const testkit::RunResult run = Start(FirstStart() +
                                         "main: click mnuProjectNewJob\n"
                                         "form frmProjProps: type txtJName lib2026; type txtJTitle North Library Wing; "
                                         "type txtContract K-300 B; type txtLocation Harbour Street 4; click btnOK\n"
                                         "2\n");
    const std::string log = Log();
    ASSERT_EQ(run.exitCode, 0) << run.err << log;
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    const fs::path pulldata = box.HostOf("c:\\qmsgml\\Jobs\\LIB2026\\pulldata");
    ASSERT_TRUE(fs::exists(pulldata / "wjob.hdr")) << log;
    std::string headers;
    for (const fs::directory_entry& file : fs::directory_iterator(pulldata))
        if (file.path().extension() == ".hdr") headers += testkit::Sandbox::ReadHost(file.path());
    for (const char* typed : {"North Library Wing", "K-300 B", "Harbour Street 4"})
        EXPECT_NE(headers.find(typed), std::string::npos) << typed;
}

std::string PdfText(const fs::path& pdf) {
    if (!fs::exists(pdf)) return "(no " + pdf.string() + ")";
    return testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out;
}

// A new job takes the demo master's sections; its properties then get a new title and
// contract, metric units and an amendment level. The report printed from the dialog and
// the job's printed sections carry the new values.
TEST_F(ExplorerPropertiesRoad, AnEditedJobPrintsItsNewTitleAndMetricTexts) {
    const testkit::RunResult run =
        Start(FirstStart() +
              "main: click mnuProjectNewJob; select tvProjects Jobs/ROAD; click mnuProjectProperties; "
              "select tvProjects Jobs/ROAD; click mnuProjectPrint\n"
              "form frmProjProps: set txtJName ROAD; set txtJTitle Road Works; set txtContract K-100; "
              "set txtDisc WEB; click btnOK\n"
              "form frmAdd: select tabAdd Masters; click btnNext; click btnSelect; click btnNext; click btnSelect; "
              "click btnNext; click btnAdd\n"
              "OK\n"
              "OK\n"
              "2\n"
              "form frmProjProps: set txtJTitle Harbour Road Works; set txtContract K-207; select tabProps Options; "
              "click optUnit(2); select tabProps Schedule; click optStatus(6); set txtAmdLev C; click btnPrint; "
              "click btnOK\n"
              "print:printer=Quillmark PDF\n"
              "file:c:\\qmsgml\\report.pdf\n"
              "progress\n"
              "OK\n"
              "form frmPrint: click btnPrint\n"
              "progress\n"
              "progress\n");
    const std::string log = Log();
    ASSERT_EQ(run.exitCode, 0) << run.err << log;
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    EXPECT_NE(log.find("Quillmark printed the Project Properties Report"), std::string::npos) << log;

    const std::string report = PdfText(box.HostOf("c:\\qmsgml\\report.pdf"));
    for (const char* text : {"Harbour Road Works", "K-207", "Metric", "Amendment"})
        EXPECT_NE(report.find(text), std::string::npos) << text << "\n" << report;
    const std::size_t level = report.find("Last Ammendment:");
    ASSERT_NE(level, std::string::npos) << report;
    EXPECT_EQ(report.find_first_not_of(' ', level + 16), report.find('C', level + 16)) << report;
    EXPECT_EQ(report.find("<"), std::string::npos) << report;
    // The report's file is gone once printed.
    const fs::path prntdata = box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\prntdata");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(prntdata))
        EXPECT_NE(entry.path().filename().string().rfind("Prop", 0), 0u) << entry.path();

    const std::string concrete = PdfText(prntdata / "pdf" / "03300.pdf");
    EXPECT_NE(concrete.find("Harbour Road Works"), std::string::npos) << concrete;
    for (const char* metric : {"20 MPa", "100 mm"}) EXPECT_NE(concrete.find(metric), std::string::npos) << concrete;
    for (const char* english : {"3,000 psi", "4 inches"})
        EXPECT_EQ(concrete.find(english), std::string::npos) << english << "\n" << concrete;
}

// Quillmark32 killed at each write of New Job: the job is there whole or not at all, and
// once a run is not killed the job is made under its name.
TEST_F(ExplorerPropertiesRoad, AKilledNewJobLeavesTheJobWholeOrAbsent) {
    ASSERT_EQ(Start(FirstStart()).exitCode, 0) << Log();
    const std::string newJob =
        "main: click mnuProjectNewJob\n"
        "form frmProjProps: set txtJName ROAD; set txtJTitle Road Works; set txtContract K-100; "
        "set txtDisc WEB; click btnOK\n"
        "2\n";
    const fs::path job = box.HostOf("c:\\qmsgml\\Jobs\\ROAD");
    const fs::path jobs = job.parent_path();
    for (const char* point : {"atomic.write", "atomic.rename"}) {
        for (int n = 1; n <= 12 && !fs::exists(job); ++n) {
            SCOPED_TRACE(std::string(point) + ":" + std::to_string(n));
            const testkit::RunResult killed =
                Start(newJob, {{"QM_FAULT", std::string(point) + ":" + std::to_string(n) + ":exit"}});
            // The job's headers are there whole once its folder is.
            if (fs::exists(job)) {
                EXPECT_TRUE(fs::exists(job / "pulldata" / "wjob.drv")) << Log();
                EXPECT_EQ(0u, testkit::Sandbox::ReadHost(job / "pulldata" / "wjob.hdr").find("Road Works")) << Log();
            }
            if (killed.exitCode == 0) break;
        }
        fs::remove_all(job);
    }
    // A run that is not killed makes the job, the folder a killed run built beside it gone.
    const testkit::RunResult run = Start(newJob);
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_TRUE(fs::exists(job / "pulldata" / "wjob.hdr")) << Log();
    for (const fs::directory_entry& entry : fs::directory_iterator(jobs))
        EXPECT_EQ(entry.path().filename().string().find(".~new"), std::string::npos) << entry.path();
}

}  // namespace
