/*
 * Tests the grid library through its exported functions, fetched by name from the loaded library.
 * Printing goes to a recording surface that writes into drawn_, so a test can check a page by
 * counting cell texts in it. PrintAll takes a block through create, print and destroy; the
 * spreadsheet tests write markup into a sandbox and read back the saved files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "libs/abi/QmGrid.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"
#include "testkit/library.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// A workbook block of `rows` rows of two cells, "r<n>a" and "r<n>b", the first row a header.
std::string Block(int rows) {
    std::string block = "<WBK>\r\n<STS/>\r\n<TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"" + std::to_string(rows) + "\">\r\n";
    for (int r = 1; r <= rows; ++r)
        block += "<ROW><CEL><DTA TYPE=\"STRING\">r" + std::to_string(r) + "a</DTA></CEL><CEL><DTA TYPE=\"STRING\">r" +
                 std::to_string(r) + "b</DTA></CEL></ROW>\r\n";
    return block + "</TDA>\r\n</WBK>";
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class GridExports : public ::testing::Test {
protected:
    GridExports() : grid_("QmGrid") {}
    void SetUp() override {
        // A failed assertion here keeps the test body from running, so no test calls through a
        // null function pointer. TearDown still runs, with dc_ at 0.
        ASSERT_TRUE(grid_.Loaded());
        create_ = grid_.Get<decltype(CreateGridFromBuffer)>("CreateGridFromBuffer");
        print_ = grid_.Get<decltype(PrintQMGrid)>("PrintQMGrid");
        destroy_ = grid_.Get<decltype(DestroyQMGrid)>("DestroyQMGrid");
        save_ = grid_.Get<decltype(SaveTablesToXMLSpreadSheet)>("SaveTablesToXMLSpreadSheet");
        // The surface keeps writing to drawn_, so TearDown deletes the context while that string
        // still exists.
        dc_ = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn_));
    }
    void TearDown() override { win::DeleteDC(dc_); }
    // Prints the block on the recording letter page, a page after another: the pages.
    std::vector<std::string> PrintAll(const std::string& block, uint32_t format = 0, int headerRows = 1) {
        GridTableState state{};
        state.headerRows = headerRows;
        state.borders = 3;
        // The 300 and 720 passed here are the limits the short table test holds its last result
        // against.
        void* grid = create_(0, 1, dc_, block.c_str(), format, 72, 72, 72, 72, 720, 300, 540, &state);
        EXPECT_NE(nullptr, grid);
        std::vector<std::string> pages;
        // A result of 0 asks for another page. The limit of 49 pages ends the loop even if no page
        // gives another result, and lastResult_ then stays 0.
        for (int page = 1; page < 50; ++page) {
            // Cleared before each page, so that an entry in the list holds one page's drawing
            // only.
            drawn_.clear();
            int32_t flag = 0;
            const int32_t result = print_(grid, page, &flag);
            // Stored before the result is looked at, since the page that ends the table has
            // drawing of its own.
            pages.push_back(drawn_);
            if (result != 0) {
                lastResult_ = result;
                break;
            }
        }
        EXPECT_EQ(0, destroy_(grid));
        return pages;
    }

    testkit::Sandbox sandbox_;
    testkit::Library grid_;
    decltype(&CreateGridFromBuffer) create_ = nullptr;
    decltype(&PrintQMGrid) print_ = nullptr;
    decltype(&DestroyQMGrid) destroy_ = nullptr;
    decltype(&SaveTablesToXMLSpreadSheet) save_ = nullptr;
    std::string drawn_;
    win::HDC dc_ = 0;
    int32_t lastResult_ = 0;
};

TEST_F(GridExports, EveryExportIsThere) {
    // The lookup uses the plain names, so an export that is absent or has a decorated name fails
    // here.
    for (const char* name : {"CreateGridFromBuffer", "CreateGridFromFile", "SetUpGrid", "PrintQMGrid", "DestroyQMGrid",
                             "SaveTablesToXMLSpreadSheet", "CreateGridsSaveSpreadSheets", "EnumFontFamProc"})
        EXPECT_NE(nullptr, win::GetProcAddress(grid_.Module(), name)) << name;
}

TEST_F(GridExports, MissingGridsAndPagesGiveMinusOne) {
    EXPECT_EQ(-1, destroy_(nullptr));
    EXPECT_EQ(-1, print_(nullptr, 1, nullptr));
    GridTableState state{};
    const std::string block = Block(2);
    void* grid = create_(0, 1, dc_, block.c_str(), 0, 72, 72, 72, 72, 720, 100, 540, &state);
    ASSERT_NE(nullptr, grid);
    // Pages are numbered from 1, so page 0 is refused even on a good grid.
    EXPECT_EQ(-1, print_(grid, 0, nullptr));
    EXPECT_EQ(0, destroy_(grid));
    const std::string empty = "<WBK><STS/></WBK>";
    // A block without cells still gives a grid: destroying it returns 0, where a null one returns
    // -1. Only printing fails.
    grid = create_(0, 1, dc_, empty.c_str(), 0, 72, 72, 72, 72, 720, 100, 540, &state);
    EXPECT_EQ(-1, print_(grid, 1, nullptr)) << "no rows or columns";
    EXPECT_EQ(0, destroy_(grid));
    // The second argument is the parent. Creation succeeds with 0 as well, and the failure shows
    // up at the first print.
    grid = create_(0, 0, dc_, block.c_str(), 0, 72, 72, 72, 72, 720, 100, 540, &state);
    EXPECT_EQ(-1, print_(grid, 1, nullptr)) << "a parent of 0 holds no grid window";
    EXPECT_EQ(0, destroy_(grid));
}

TEST_F(GridExports, ShortTableEndsOnItsFirstPageBelowWhereItBegan) {
    const auto pages = PrintAll(Block(3));
    ASSERT_EQ(1u, pages.size());
    // The result on the last page is a position: past the start at 300 and short of 720.
    EXPECT_GT(lastResult_, 300);
    EXPECT_LT(lastResult_, 720);
    for (const char* text : {"\"r1a\"", "\"r2b\"", "\"r3a\""}) EXPECT_EQ(1, Count(pages[0], text)) << pages[0];
}

TEST_F(GridExports, LongTablePrintsEachRowOnceAndTheHeaderOnEveryPage) {
    const auto pages = PrintAll(Block(120));
    ASSERT_GT(pages.size(), 2u);
    std::string all;
    for (const std::string& page : pages) {
        // Row 1 is the header row, so it is expected once on each page rather than once overall.
        EXPECT_EQ(1, Count(page, "\"r1a\"")) << "the header row on every page";
        all += page;
    }
    // Counting over all pages joined shows that no row is lost or repeated at a page break. Row 1
    // is left out because it recurs.
    for (int r = 2; r <= 120; ++r) EXPECT_EQ(1, Count(all, "\"r" + std::to_string(r) + "b\"")) << r;
}

TEST_F(GridExports, ThreeTablesGiveThreeSpreadsheetFiles) {
    const std::string table = "<TAB BORDERS=\"2\">\r\n" + Block(2) + "\r\n<BRL/></TAB>\r\n";
    // The three tables are placed both with text between them and back to back, so the numbering
    // cannot depend on what separates them.
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\job\\SEC.sec"), table + "text" + table + table);
    fs::create_directories(sandbox_.HostOf("C:\\out"));
    EXPECT_EQ(3, save_(1, "SEC", "C:\\job\\SEC.sec", "C:\\out"));
    for (const char* name : {"SEC_T001_00002_00002.xml", "SEC_T002_00002_00002.xml", "SEC_T003_00002_00002.xml"}) {
        // Stops the test if the file is missing, so the checks below read a real file.
        const fs::path file = sandbox_.HostOf(std::string("C:\\out\\") + name);
        ASSERT_TRUE(fs::exists(file)) << name;
        const std::string bytes = testkit::Sandbox::ReadHost(file);
        EXPECT_NE(std::string::npos, bytes.find("<Data ss:Type=\"String\">r2b</Data>"));
        EXPECT_NE(std::string::npos, bytes.find("<Borders>")) << "BORDERS 2 is saved with lines";
        // With --noout the tool prints no document; its exit code of 0 says the file is
        // well-formed XML.
        const auto lint = testkit::RunProgram("/usr/bin/xmllint", {"--noout", file.string()});
        EXPECT_EQ(0, lint.exitCode) << lint.err;
    }
    // A name with a folder in it and a source file that is not there both count no tables.
    EXPECT_EQ(0, save_(1, "..\\SEC", "C:\\job\\SEC.sec", "C:\\out"));
    EXPECT_EQ(0, save_(1, "SEC", "C:\\job\\none.sec", "C:\\out"));
}

TEST_F(GridExports, ReadOnlyFolderSavesNothingAndKeepsTheOldFile) {
    const fs::path folder = sandbox_.AddDrive('R', {.readOnly = true});
    // Written through the host path, so it gets in although the drive is read-only to the library.
    // The name is the one table 1 with two rows and two columns would be saved under, so a save
    // that replaced it would show.
    testkit::Sandbox::WriteHost(folder / "SEC_T001_00002_00002.xml", "old");
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\SEC.sec"), "<TAB>" + Block(2) + "</TAB>");
    auto saveOne = grid_.Get<decltype(CreateGridsSaveSpreadSheets)>("CreateGridsSaveSpreadSheets");
    GridTableState state{};
    const std::string block = Block(2);
    EXPECT_EQ(0, saveOne(1, 1, &state, block.c_str(), "SEC", "R:"));
    // On C: the call also gives 0 when the first argument is 0, so this failure does not come from
    // the read-only folder.
    EXPECT_EQ(0, saveOne(0, 1, &state, block.c_str(), "SEC", "C:"));
    EXPECT_EQ("old", testkit::Sandbox::ReadHost(folder / "SEC_T001_00002_00002.xml"));
    // The return value counts tables found, not files written, so it is 1 although the save
    // failed.
    EXPECT_EQ(1, save_(1, "SEC", "C:\\SEC.sec", "R:")) << "the table is counted";
}

}  // namespace
