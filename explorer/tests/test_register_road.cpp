// Quillmark32 exporting a job's submittal register the way a user does: the job chosen in
// the tree, Export Submittal Register..., all three formats with colours and a file name,
// OK. The Exports folder then holds the page, the workbook and the data file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "explorer/tests/explorer_run.h"

namespace {

namespace fs = std::filesystem;

class ExplorerRegisterRoad : public ExplorerRun {
protected:
    static constexpr const char* kOneItem =
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TTL>PART 1   GENERAL</TTL><SPT><TTL>1.1   "
        "SUBMITTALS</TTL><TXT><SUB>SD-02 Shop Drawings</SUB><SUB>Frames</SUB><SUB>G</SUB></TXT></SPT>"
        "</PRT></SEC>";
    // A job with the register format "2", its print folder and one section of the text given.
    void MakeJob(const std::string& section = kOneItem) const {
        const fs::path pulldata = box.DriveFolder('C') / "qmsgml" / "Jobs" / "REG" / "pulldata";
        fs::create_directories(pulldata);
        fs::create_directories(pulldata.parent_path() / "prntdata");
        testkit::Sandbox::WriteHost(pulldata / "wjob.hdr", std::string(16, '\0'));
        std::string drv(17, '\0');
        drv[15] = '2';
        testkit::Sandbox::WriteHost(pulldata / "wjob.drv", drv);
        testkit::Sandbox::WriteHost(pulldata / "pull.tbl", "05120^ STRUCTURAL STEEL\r\n*****\r\n");
        testkit::Sandbox::WriteHost(pulldata / "05120.sec", section);
    }
    // Export Submittal Register... with the dialog's controls clicked as given, named Register.
    // The working directory exists already: its folder is not offered to be made.
    void Export(const std::string& clicks) const {
        std::string start = FirstStart();
        start.erase(start.find("Yes\n"), 4);
        const testkit::RunResult run = StartAndWait(start +
                                                    "main: select tvProjects Jobs/REG; click mnuProcRegister\n"
                                                    "form frmSubmittalRegister: " +
                                                    clicks +
                                                    "; set txtFileName Register; click cmdOk\n"
                                                    "progress\n"
                                                    "progress\n"
                                                    "OK\n");
        ASSERT_EQ(run.exitCode, 0) << run.err << Log();
        EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    }
    fs::path Exports() const { return box.DriveFolder('C') / "qmsgml" / "Jobs" / "REG" / "Exports"; }
    // The workbook's values as the office suite writes them to comma-delimited text.
    std::string WorkbookValues() const {
        const fs::path csv = box.Root() / "csv";
        testkit::RunOptions office;
        office.timeout = std::chrono::minutes(3);
        testkit::RunProgram("/usr/bin/soffice",
                            {"-env:UserInstallation=file://" + (box.Root() / "office-profile").string(), "--headless",
                             "--convert-to", "csv", "--outdir", csv.string(), (Exports() / "Register.xlsx").string()},
                            office);
        return testkit::Sandbox::ReadHost(csv / "Register.csv");
    }
    testkit::RunResult StartAndWait(const std::string& script) const {
        testkit::Sandbox::WriteHost(box.Root() / "ui.txt", script);
        testkit::RunOptions options;
        options.env["QM_PROGRAM_DIR"] = folder.string();
        options.env["QM_UI_SCRIPT"] = (box.Root() / "ui.txt").string();
        // The dialog is worked while the main window stays; it closes a while later.
        options.env["QM_EXIT_AFTER_START"] = "6000";
        options.timeout = std::chrono::milliseconds(90000);
        return testkit::RunProgram(folder / "Quillmark32", {}, options);
    }
};

TEST_F(ExplorerRegisterRoad, AllThreeFormatsLandInTheExportsFolder) {
    MakeJob();
    Export(
        "click CreateWebFile_chk; click CreateExcelFile_chk; click CreateCommaDelimitedFile_chk; "
        "click WebUseColor_chk; click ExcelUseColor_chk; click ExcelBySelectionNumber_rad");
    const fs::path exports = Exports();
    for (const char* name : {"Register.htm", "Register.xlsx", "Register.txt"})
        EXPECT_TRUE(fs::exists(exports / name)) << name << "\n" << Log();
    const std::string data = testkit::Sandbox::ReadHost(exports / "Register.txt");
    EXPECT_NE(data.find("\"Frames\",02,G"), std::string::npos) << data;
    const std::string page = testkit::Sandbox::ReadHost(exports / "Register.htm");
    EXPECT_NE(page.find("<td> Frames </td>"), std::string::npos) << page;
    const std::string values = WorkbookValues();
    EXPECT_NE(values.find("Shop Drawings"), std::string::npos) << values;
    EXPECT_NE(values.find("SUBMITTAL REGISTER"), std::string::npos) << values;
}

// Job processing leaves out of the register what a section deletes, its notes and the
// other system of units (a job keeps the metric text); an added item stays.
struct KeptItem {
    const char* item;
    bool kept;
};

constexpr KeptItem kKeptItems[] = {{"Frames", true},  {"Railings", false}, {"Gratings", false},
                                   {"Ladders", true}, {"Lintels", false},  {"Anchors", true}};

std::vector<std::string> ItemsIn(const std::string& text) {
    std::vector<std::string> found;
    for (const KeptItem& row : kKeptItems)
        if (text.find(row.item) != std::string::npos) found.emplace_back(row.item);
    return found;
}

TEST_F(ExplorerRegisterRoad, PageAndWorkbookHoldExactlyTheItemsTheSectionKeeps) {
    MakeJob(
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TTL>PART 1   GENERAL</TTL><SPT><TTL>1.1   "
        "SUBMITTALS</TTL><TXT><SUB>SD-02 Shop Drawings</SUB></TXT>"
        "<TXT><SUB>Frames</SUB><SUB>G</SUB></TXT>"
        "<DEL><TXT><SUB>Railings</SUB><SUB>G</SUB></TXT></DEL>"
        "<NTE><TXT><SUB>Gratings</SUB><SUB>G</SUB></TXT></NTE>"
        "<ADD><TXT><SUB>Ladders</SUB><SUB>G</SUB></TXT></ADD>"
        "<ENG><TXT><SUB>Lintels</SUB><SUB>G</SUB></TXT></ENG>"
        "<MET><TXT><SUB>Anchors</SUB><SUB>G</SUB></TXT></MET>"
        "</SPT></PRT></SEC>");
    Export("click CreateWebFile_chk; click CreateExcelFile_chk");
    std::vector<std::string> kept;
    for (const KeptItem& row : kKeptItems)
        if (row.kept) kept.emplace_back(row.item);
    testkit::RunOptions reader;
    reader.timeout = std::chrono::minutes(1);
    const testkit::RunResult cells = testkit::RunProgram(
        "/usr/bin/xmllint", {"--html", "--xpath", "//td", (Exports() / "Register.htm").string()}, reader);
    EXPECT_EQ(kept, ItemsIn(cells.out)) << cells.out << cells.err << Log();
    const std::string values = WorkbookValues();
    EXPECT_EQ(kept, ItemsIn(values)) << values;
}

}  // namespace
