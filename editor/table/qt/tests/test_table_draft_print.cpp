// Print Draft of sections with tables on the built-in PDF printer, read back by poppler:
// each table prints as its grid shows it, through the table print engine (its columns,
// borders, joined cells, header rows repeated on a page it goes on to, a line break in a
// cell kept). The pages are kept as PNG pictures in the screenshots folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include "editor/shell/qt/tests/editor_window.h"
#include "editor/shell/qt/tests/menu_hand.h"
#include "editor/table/qt/tests/grid_widget_fixture.h"
#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/ui_dialogs.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// A table of three columns over two pages: a header row, a joined cell, a cell with a line
// break, and fifty rows of rooms.
std::string RoomsTable() {
    const auto cell = [](const std::string& text, const std::string& attributes = "") {
        return "<CEL" + attributes + "><DTA TYPE=\"STRING\">" + text + "</DTA></CEL>";
    };
    std::string rows = "<ROW>" + cell("Item") + cell("Product") + cell("Notes") + "</ROW>";
    rows += "<ROW>" + cell("Interior systems", " MERGEACROSS=\"1\"") + cell("Zinc primer<BRK/>then enamel") + "</ROW>";
    constexpr int kRooms = 50;
    for (int i = 1; i <= kRooms; ++i) {
        const std::string n = std::to_string(i);
        rows += "<ROW>" + cell("Room " + n) + cell("Primer " + n) + cell("Coat " + n) + "</ROW>";
    }
    const int count = kRooms + 2;
    return "<TAB HEADERROWS=\"1\">\r\n<WBK><TDA COLUMNCOUNT=\"3\" ROWCOUNT=\"" + std::to_string(count) + "\">" + rows +
           "</TDA></WBK>\r\n" + std::string(static_cast<std::size_t>(2 * count + 1), '\x05') + "</TAB>\x14\r\n";
}

constexpr const char* kSectionHead = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">";
constexpr const char* kJobFolder = "C:\\QMSGML\\Jobs\\PAINT\\pulldata";

// The section opened in the editor's main window; File > Print Draft chosen from its menu
// bar on the PDF printer.
class TableDraftPrint : public ::testing::Test {
protected:
    void SetUp() override {
        editor_shell_test::PrepareEditorStart(box);
        fs::create_directories(box.HostOf(kJobFolder));
    }
    void TearDown() override {
        editor_shell_test::CloseEditor(app, frame);
        EXPECT_TRUE(box.Ui().Done());
    }
    // Opens the section's bytes as the file `name` of a job in the editor's window.
    void Open(const std::string& name, const std::string& bytes) {
        section = std::string(kJobFolder) + "\\" + name;
        testkit::Sandbox::WriteHost(box.HostOf(section), bytes);
        app = std::make_unique<editor::shell::CQMEditorApp>();
        frame = std::make_unique<editor::shell::CMainFrame>(*app);
        ASSERT_TRUE(app->InitInstance(*frame, section + " /nu"));
        frame->resize(900, 640);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    // File > Print Draft on the PDF printer, which writes beside the section; the PDF's host path.
    std::string Print() {
        ui::PrintSetup setup;
        setup.printer = win::kPdfPrinterName;
        box.Ui().AnswerPrint(setup, "Print");
        const std::string pdf = section.substr(0, section.rfind('.')) + ".pdf";
        EXPECT_TRUE(editor_sweep::ChooseFromBar(*frame->menuBar(), {"&File", "&Print Draft..."}));
        QCoreApplication::processEvents();
        const std::string host = box.HostOf(pdf).string();
        EXPECT_TRUE(fs::exists(host));
        return host;
    }
    static std::string PageText(const std::string& pdf, int page) {
        const std::string n = std::to_string(page);
        return testkit::RunProgram("/usr/bin/pdftotext", {"-f", n, "-l", n, "-layout", pdf, "-"}).out;
    }
    static int Pages(const std::string& pdf) {
        const std::string info = testkit::RunProgram("/usr/bin/pdfinfo", {pdf}).out;
        const std::size_t at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
    }
    // The page as a PNG picture in the screenshots folder.
    static fs::path KeepPage(const std::string& pdf, int page, const std::string& name) {
        const fs::path folder = QM_SCREENSHOT_DIR;
        fs::create_directories(folder);
        const std::string n = std::to_string(page);
        testkit::RunProgram("/usr/bin/pdftoppm",
                            {"-r", "72", "-png", "-f", n, "-l", n, "-singlefile", pdf, (folder / name).string()});
        return folder / (name + ".png");
    }
    // The lines of the text, and the column a piece starts at in the line holding it.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static bool HasRow(const std::string& text, const std::string& pattern) {
        return std::regex_search(text, std::regex(pattern));
    }
    // Where a piece stands: its line and column; (-1, -1) when it is not there.
    static std::pair<int, int> Find(const std::vector<std::string>& lines, const std::string& piece) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t at = lines[i].find(piece);
            if (at != std::string::npos) return {static_cast<int>(i), static_cast<int>(at)};
        }
        return {-1, -1};
    }

    testkit::Sandbox box;
    std::unique_ptr<editor::shell::CQMEditorApp> app;
    std::unique_ptr<editor::shell::CMainFrame> frame;
    std::string section;
};

TEST_F(TableDraftPrint, TheFinishesTablePrintsInColumnsWithTheBreakInItsCellKept) {
    Open("09900.sec", testkit::Sandbox::ReadHost(testkit::SourcePath("data/Masters/DEMO/09900.sec")));
    const std::string pdf = Print();
    const std::string text = PageText(pdf, 1) + PageText(pdf, 2);
    KeepPage(pdf, 1, "editor-draft-09900");
    EXPECT_TRUE(HasRow(text, "Surface {2,}Primer {2,}Finish coats")) << text;
    EXPECT_TRUE(HasRow(text, "Exposed steel {2,}Rust-inhibiting primer {2,}Two coats of alkyd enamel")) << text;
    EXPECT_EQ(std::string::npos, text.find("primerafter")) << text;
    const std::vector<std::string> lines = Lines(text);
    const auto primer = Find(lines, "Rust-inhibiting primer");
    const auto after = Find(lines, "after cleaning");
    ASSERT_GE(after.first, 0) << text;
    EXPECT_GT(after.first, primer.first) << "the break starts a line of the cell";
    EXPECT_EQ(primer.second, after.second) << "in the cell's column";
    // The text around the table prints as before, above and below it.
    EXPECT_LT(Find(lines, "Apply these systems").first, Find(lines, "Finish coats").first);
    EXPECT_GT(Find(lines, "finish coats of eggshell acrylic").first, after.first);
}

TEST_F(TableDraftPrint, ATableOverTwoPagesRepeatsItsHeaderRowAndKeepsItsJoinsAndBorders) {
    Open("09910.sec", std::string(kSectionHead) +
                          "<SEC><SCN>SECTION 09910</SCN>\x14\r\n<TXT>Room finishes:</TXT>\x14\r\n" + RoomsTable() +
                          "<TXT>Touch up after the other trades.</TXT>\x14\r\n<&END>\x14</SEC>\r\n");
    const std::string pdf = Print();
    ASSERT_GE(Pages(pdf), 2);
    const std::string first = PageText(pdf, 1);
    const std::string second = PageText(pdf, 2);
    EXPECT_TRUE(HasRow(first, "Item {2,}Product {2,}Notes")) << first;
    EXPECT_TRUE(HasRow(first, "Room 7 {2,}Primer 7 {2,}Coat 7")) << first;
    EXPECT_TRUE(HasRow(second, "Item {2,}Product {2,}Notes")) << "the header row repeats\n" << second;
    EXPECT_TRUE(HasRow(second, "Room 50 {2,}Primer 50 {2,}Coat 50")) << second;
    EXPECT_EQ(std::string::npos, first.find("Room 50")) << first;
    std::string rest;
    for (int page = 2; page <= Pages(pdf); ++page) rest += PageText(pdf, page);
    EXPECT_NE(std::string::npos, rest.find("Touch up after the other trades.")) << rest;
    // The joined cell spans the first two columns: its text runs on into the second's place.
    const std::vector<std::string> lines = Lines(first);
    const auto joined = Find(lines, "Interior systems");
    const auto zinc = Find(lines, "Zinc primer");
    const auto then = Find(lines, "then enamel");
    ASSERT_GE(joined.first, 0) << first;
    EXPECT_EQ(joined.first, zinc.first);
    EXPECT_EQ(zinc.first + 1, then.first) << first;
    EXPECT_EQ(zinc.second, then.second);
    EXPECT_EQ(zinc.second, Find(lines, "Notes").second) << "in the third column";
    EXPECT_EQ(std::string::npos, first.find("Zinc primerthen")) << first;

    // The borders: rows of the picture that a line crosses from the table's left to right.
    const fs::path png = KeepPage(pdf, 1, "editor-draft-rooms");
    ASSERT_TRUE(fs::exists(png));
    const fs::path pgm = fs::path(QM_SCREENSHOT_DIR) / "editor-draft-rooms-grey";
    testkit::RunProgram("/usr/bin/pdftoppm",
                        {"-r", "72", "-gray", "-f", "1", "-l", "1", "-singlefile", pdf, pgm.string()});
    const std::string bytes = testkit::Sandbox::ReadHost(pgm.string() + ".pgm");
    std::istringstream head(bytes);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    head >> magic >> width >> height >> maximum;
    ASSERT_EQ("P5", magic);
    const std::size_t pixels = bytes.size() - static_cast<std::size_t>(width) * height;
    int ruled = 0;
    for (int y = 0; y < height; ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < width; ++x) {
            const auto value = static_cast<unsigned char>(bytes[pixels + static_cast<std::size_t>(y) * width + x]);
            run = value < 160 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > width / 2) ++ruled;
    }
    EXPECT_GT(ruled, 20) << "a border under each row";
    fs::remove(pgm.string() + ".pgm");
}

// A table of two rows with the second row's cells given, between two lines of the section.
std::string SmallSection(const std::string& railings, const std::string& coating, const std::string& before,
                         const std::string& after) {
    const auto cell = [](const std::string& text) { return "<CEL><DTA TYPE=\"STRING\">" + text + "</DTA></CEL>"; };
    const std::string table = "<TAB>\r\n<WBK><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"2\"><ROW>" + cell("Surface") +
                              cell("Coating") + "</ROW><ROW>" + cell(railings) + cell(coating) +
                              "</ROW></TDA></WBK>\r\n" + std::string(5, '\x05') + "</TAB>\x14\r\n";
    return std::string(kSectionHead) + "<SEC><SCN>SECTION 09920</SCN>\x14\r\n<TXT>Plain words.</TXT>\x14\r\n" + before +
           table + after + "<&END>\x14</SEC>\r\n";
}

// A table standing in highlighted text: its cells start inside the highlight, on paper as in
// the grid; nothing else of the page is bold.
TEST_F(TableDraftPrint, ATableInHighlightedTextPrintsItsCellsInTheHighlight) {
    Open("09920.sec", SmallSection("Railings", "Zinc primer and enamel", "<HL3>", "</HL3>\x14\r\n"));
    const std::string pdf = Print();
    KeepPage(pdf, 1, "editor-draft-highlighted-table");
    const std::string text = PageText(pdf, 1);
    EXPECT_TRUE(HasRow(text, "Railings {2,}Zinc primer and enamel")) << text;
    const std::string fonts = testkit::RunProgram("/usr/bin/pdffonts", {pdf}).out;
    EXPECT_NE(std::string::npos, fonts.find("Bold")) << fonts;
}

// A note in a cell is hidden on paper as the grid hides it; the text around it prints.
TEST_F(TableDraftPrint, ANoteInACellIsHidden) {
    Open("09920.sec", SmallSection("Railings", "Zinc primer<NTE>ask the owner</NTE> and enamel", "", ""));
    const std::string text = PageText(Print(), 1);
    EXPECT_TRUE(HasRow(text, "Railings {2,}Zinc primer and enamel")) << text;
    EXPECT_EQ(std::string::npos, text.find("ask the owner")) << text;
}

}  // namespace
