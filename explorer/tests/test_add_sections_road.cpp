// A new job filled by the add-sections wizard in Quillmark32 as a new user fills it: New Job
// with the dialog's defaults, then every section of the demo master taken on the Masters
// page (the two it proposes itself reported as chosen already) and OK, the tailoring
// dialog that follows cancelled; the job's section files, pull table and outline on disk afterwards.
// And the same OK over more than 200 sections with the program ended halfway, then started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "explorer/tests/explorer_run.h"
#include "testkit/golden.h"

namespace {

namespace fs = std::filesystem;

using ExplorerAddSectionsRoad = ExplorerRun;

// A file of the folder by its name in any case, as the program finds it; "" when missing.
std::string ReadNoCase(const fs::path& folder, const std::string& lowerName) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == lowerName) return testkit::Sandbox::ReadHost(entry.path());
    }
    return {};
}

// The section numbers of the folder's section files, in lower case as the copies are named.
std::set<std::string> SectionFiles(const fs::path& folder) {
    std::set<std::string> numbers;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 9 && name.substr(5) == ".sec") numbers.insert(name.substr(0, 5));
    }
    return numbers;
}

// The section numbers of a list's rows, as `number` reads each row ("" for a row of none).
template <class Number>
std::set<std::string> RowNumbers(const std::string& text, Number number) {
    std::set<std::string> numbers;
    std::istringstream rows(text);
    for (std::string row; std::getline(rows, row);)
        if (const std::string found = number(row); !found.empty()) numbers.insert(found);
    return numbers;
}

// A pull table's row "NNNNN^ Title".
std::string PullRow(const std::string& row) { return row.size() > 5 && row[5] == '^' ? row.substr(0, 5) : ""; }

// A job outline's section row " >Source : NNNNN  Title"; its division rows start with "<".
std::string OutlineRow(const std::string& row) {
    const std::size_t colon = row.find(':');
    if (row.size() < 2 || row[1] != '>' || colon == std::string::npos) return "";
    const std::size_t number = row.find_first_not_of(' ', colon + 1);
    return number == std::string::npos ? "" : row.substr(number, 5);
}

TEST_F(ExplorerAddSectionsRoad, ANewJobTakesTheDemoMastersSections) {
    const testkit::RunResult run =
        Start(FirstStart() +
              "main: click mnuProjectNewJob\n"
              "form frmProjProps: set txtJName ROAD; set txtJTitle Road Works; click btnOK\n"
              "form frmAdd: select tabAdd Masters; click btnNext; click btnSelect; click btnNext; click btnSelect; "
              "click btnNext; click btnAdd\n"
              "OK\n"
              "OK\n"
              "2\n");
    const std::string log = Log();
    ASSERT_EQ(run.exitCode, 0) << run.err << log;
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    const fs::path pulldata = box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\pulldata");
    for (const char* number : {"01010", "01330", "01420", "03300", "16050"})
        EXPECT_TRUE(fs::exists(pulldata / (std::string(number) + ".sec"))) << number << log;
    const std::string pull = ReadNoCase(pulldata, "pull.tbl");
    EXPECT_NE(pull.find("03300"), std::string::npos) << pull << log;
    const std::string outline = ReadNoCase(pulldata, "job.otl");
    EXPECT_NE(outline.find("DEMO"), std::string::npos) << outline;
    EXPECT_FALSE(fs::exists(box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\ADDSECS.PND")));
}

// The whole road of a new job: a template made in the manager, then New Job taking the demo
// master's sections, a section file of the user's own from the Browse page and a section from
// that template; then the job's properties get a new title and metric units, and its printed
// sections show them.
TEST_F(ExplorerAddSectionsRoad, ANewJobFromAMasterAFileAndATemplatePrintsItsMetricTexts) {
    const fs::path own = box.HostOf("c:\\own");
    fs::create_directories(own);
    const std::string section =
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><MTA NAME=SUBFORMAT CONTENT=NEW><SCN>SECTION 02770</SCN>\x14\r\n"
        "<STL>KERBS AND GUTTERS</STL>\x14\r\n\x14\r\n<PRT><TTL>PART 1   GENERAL</TTL>\x14\r\n\x14\r\n"
        "<TXT>A.   Set kerbs in lengths of <ENG>6 feet</ENG><MET>1.8 m</MET> on a bed <ENG>4 inches</ENG><MET>100 "
        "mm</MET> deep.</TXT>\x14\r\n</PRT></SEC>\r\n";
    testkit::Sandbox::WriteHost(own / "02770.sec", section);
    const testkit::RunResult run =
        Start(FirstStart() +
              "main: click mnuToolsSecTemplates; click mnuProjectNewJob; select tvProjects Jobs/ROAD; "
              "click mnuProjectProperties; select tvProjects Jobs/ROAD; click mnuProjectPrint\n"
              "form frmTemplates: click btnNew; click btnClose\n"
              "form frmTemplateNew: set txtTemplateName ROADT; set txtTitle ROAD MARKINGS; click btnOK\n"
              "form frmProjProps: set txtJName ROAD; set txtJTitle Road Works; click btnOK\n"
              "form frmAdd: select tabAdd Masters; click btnNext; click btnSelect; click btnNext; click btnSelect; "
              "click btnNext; select tabAdd Templates; set txtSection 02760; select lvTemplates ROADT; click btnNext; "
              "select tabAdd Browse; select driveBrowse c:; set dirBrowse c:\\own; select fileBrowse 02770.sec; click "
              "btnNext; click btnAdd\n"
              "OK\n"
              "OK\n"
              "2\n"
              "form frmProjProps: set txtJTitle Harbour Road Works; select tabProps Options; click optUnit(2); "
              "click btnOK\n"
              "form frmPrint: click btnPrint\n"
              "progress\n"
              "progress\n");
    const std::string log = Log();
    ASSERT_EQ(run.exitCode, 0) << run.err << log;
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    const fs::path pulldata = box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\pulldata");
    // Each copy holds every byte of its source, its last line end included.
    for (const auto& [copy, source] : std::map<std::string, fs::path>{
             {"02770.sec", own / "02770.sec"}, {"03300.sec", folder / "Masters" / "DEMO" / "03300.sec"}}) {
        EXPECT_EQ(testkit::Sandbox::ReadHost(pulldata / copy), testkit::Sandbox::ReadHost(source)) << copy;
    }
    const std::string made = ReadNoCase(pulldata, "02760.sec");
    EXPECT_NE(made.find("02760"), std::string::npos) << made;
    EXPECT_NE(made.find("ROAD MARKINGS"), std::string::npos) << made;
    EXPECT_EQ(made.find("?????"), std::string::npos) << made;
    const fs::path cases = testkit::SourcePath("explorer/tests/cases/add_road");
    EXPECT_TRUE(testkit::MatchesGolden(cases / "pull.tbl", ReadNoCase(pulldata, "pull.tbl")));
    EXPECT_TRUE(testkit::MatchesGolden(cases / "job.otl", ReadNoCase(pulldata, "job.otl")));

    const fs::path pdf = box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\prntdata\\pdf\\02770.pdf");
    const std::string printed = testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out;
    EXPECT_NE(printed.find("Harbour Road Works"), std::string::npos) << printed;
    for (const char* metric : {"1.8 m", "100 mm"}) EXPECT_NE(printed.find(metric), std::string::npos) << printed;
    for (const char* english : {"6 feet", "4 inches"})
        EXPECT_EQ(printed.find(english), std::string::npos) << english << "\n" << printed;
}

// Quillmark32 itself ended in the middle of an OK that adds more than 200 sections, at the
// atomic writer's fault points: every section copied is whole, no temporary file is left, and
// the next start reports the interruption and lists exactly the sections the job holds.
class ExplorerAddSectionsKilled : public ExplorerRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExplorerAddSectionsKilled, AnOkEndedHalfwayLosesNothingAtTheNextStart) {
    const fs::path demo = folder / "Masters" / "DEMO";
    std::string table = testkit::Sandbox::ReadHost(demo / "pull.tbl");
    table.erase(table.find("*****"));
    for (int i = 1; i <= 200; ++i) {
        const std::string number = "0" + std::to_string(2100 + i);
        const std::string title = "GENERATED WORK " + number;
        testkit::Sandbox::WriteHost(demo / (number + ".sec"),
                                    "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><MTA NAME=SUBFORMAT CONTENT=NEW><SCN>"
                                    "SECTION " +
                                        number + "</SCN>\x14\r\n<STL>" + title +
                                        "</STL>\x14\r\n<PRT><TTL>PART 1   GENERAL</TTL>\x14\r\n</PRT></SEC>\r\n");
        table += number + "^ " + title + "\r\n";
    }
    testkit::Sandbox::WriteHost(demo / "pull.tbl", table + "*****\r\n");

    const testkit::RunResult killed =
        Start(FirstStart() +
                  "main: click mnuProjectNewJob\n"
                  "form frmProjProps: set txtJName ROAD; set txtJTitle Road Works; click btnOK\n"
                  "form frmAdd: select tabAdd Masters; click btnNext; click btnSelect; click btnNext; click btnSelect; "
                  "click btnNext; click btnAdd\n"
                  "OK\n"
                  "OK\n"
                  "2\n",
              {{"QM_FAULT", GetParam()}});
    const std::string killedLog = Log();
    ASSERT_NE(killed.exitCode, 0) << killedLog;
    const fs::path pulldata = box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\pulldata");
    const std::set<std::string> copied = SectionFiles(pulldata);
    ASSERT_GT(copied.size(), 10u) << killedLog;
    ASSERT_LT(copied.size(), 200u) << killedLog;
    ASSERT_TRUE(fs::exists(box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\ADDSECS.PND")));
    for (const std::string& number : copied) {
        // Every byte of the source, its last line end included.
        EXPECT_EQ(testkit::Sandbox::ReadHost(pulldata / (number + ".sec")),
                  testkit::Sandbox::ReadHost(demo / (number + ".sec")))
            << number;
    }

    // The job left half-filled is found as it becomes current.
    const testkit::RunResult next = Start("main: select tvProjects Jobs/ROAD\nOK\n");
    const std::string log = Log();
    ASSERT_EQ(next.exitCode, 0) << next.err << log;
    EXPECT_NE(log.find("Adding Sections to Job ROAD was interrupted."), std::string::npos) << log;
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    EXPECT_EQ(SectionFiles(pulldata), copied);
    EXPECT_EQ(RowNumbers(ReadNoCase(pulldata, "pull.tbl"), PullRow), copied);
    EXPECT_EQ(RowNumbers(ReadNoCase(pulldata, "job.otl"), OutlineRow), copied);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(box.HostOf("c:\\qmsgml\\Jobs\\ROAD")))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    EXPECT_FALSE(fs::exists(box.HostOf("c:\\qmsgml\\Jobs\\ROAD\\ADDSECS.PND")));
}

INSTANTIATE_TEST_SUITE_P(Points, ExplorerAddSectionsKilled,
                         ::testing::Values("atomic.write:150:exit", "atomic.rename:90:exit"), [](const auto& info) {
                             return std::string(info.param).substr(7, 5) == "write" ? "Write" : "Rename";
                         });

}  // namespace
