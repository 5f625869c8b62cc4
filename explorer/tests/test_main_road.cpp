// Quillmark32 on a fresh machine, the way a user goes: the start-up's questions set up a
// working directory and connect the demo master, the master is chosen in the tree, and
// Process and Print prints it on the built-in PDF printer. The PDF files hold the
// sections laid out as specifications are (centred number and title, parts, articles,
// indented paragraphs), the reports list their findings, and the master's node shows the
// files afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/tests/explorer_run.h"
#include "platform/zip.h"
#include "testkit/golden.h"

namespace {

namespace fs = std::filesystem;

class ExplorerMainRoad : public ExplorerRun {
protected:
    std::string PdfText(const std::string& name) const {
        const fs::path pdf = folder / "Masters" / "DEMO" / "prntdata" / "pdf" / name;
        if (!fs::exists(pdf)) return "(no " + pdf.string() + ")";
        return testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out;
    }
    // The pages of a printed file as the PDF reader counts them (0 when it cannot).
    int PdfPages(const std::string& name) const {
        const fs::path pdf = folder / "Masters" / "DEMO" / "prntdata" / "pdf" / name;
        const std::string info = testkit::RunProgram("/usr/bin/pdfinfo", {pdf.string()}).out;
        const std::size_t pages = info.find("\nPages:");
        return pages == std::string::npos ? 0 : std::atoi(info.c_str() + pages + 7);
    }
    // A fresh start that processes the demo master and prints it on the PDF printer.
    testkit::RunResult PrintTheDemoMaster() const {
        return Start(FirstStart() +
                     "main: select tvProjects Masters/DEMO; click mnuProjectPrint\n"
                     "form frmPrint: click btnPrint\n"
                     "progress\n"
                     "progress\n");
    }
};

// A published section's word/document.xml.
std::string WordDocument(const fs::path& docx) {
    std::ifstream in(docx, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return win::zip::ReadMember(bytes, "word/document.xml").value_or("");
}

// The page number a published section starts its numbering with (0 when it sets none).
int StartPageOf(const fs::path& docx) {
    const std::string document = WordDocument(docx);
    constexpr std::string_view kStart = "<w:pgNumType w:start=\"";
    const std::size_t start = document.find(kStart);
    return start == std::string::npos ? 0 : std::atoi(document.c_str() + start + kStart.size());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Trimmed(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// Where the line that holds exactly `text` is centred, in columns (-1 when no such line).
double CentreOf(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (Trimmed(line) == text) return line.find_first_not_of(' ') + text.size() / 2.0;
    return -1;
}

// The line's words with one blank between them.
std::string Words(const std::string& line) {
    std::istringstream in(line);
    std::string words;
    for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
    return words;
}

// Whether a line holds these words (one blank between them in `words`), starting at the
// left margin or indented.
bool HasLine(const std::vector<std::string>& lines, const std::string& words, bool indented) {
    for (const std::string& line : lines)
        if (!line.empty() && (line[0] == ' ') == indented && Words(line).rfind(words, 0) == 0 &&
            (indented || Words(line) == words))
            return true;
    return false;
}

// A printed section's layout: its number and title on lines of their own, centred as the
// page footer is (the last line of the page); its
// parts starting lines; an article title on a line of its own; paragraphs indented.
void ExpectSectionLayout(const std::string& text, const std::string& number, const std::string& title,
                         const std::string& article) {
    SCOPED_TRACE(number);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GT(lines.size(), 10u) << text;
    std::string footer;
    for (const std::string& line : lines)
        if (line.find("Page 1") != std::string::npos) footer = Trimmed(line);
    const double middle = CentreOf(lines, footer);
    EXPECT_GT(middle, 30) << text;
    EXPECT_NEAR(middle, CentreOf(lines, "SECTION " + number), 1.5) << text;
    EXPECT_NEAR(middle, CentreOf(lines, title), 1.5) << text;
    for (const char* part : {"PART 1 GENERAL", "PART 2 PRODUCTS", "PART 3 EXECUTION"})
        EXPECT_TRUE(HasLine(lines, part, false)) << part << "\n" << text;
    EXPECT_TRUE(HasLine(lines, article, false)) << article << "\n" << text;
    EXPECT_TRUE(HasLine(lines, "A. ", true)) << text;
    EXPECT_EQ(text.find("<"), std::string::npos) << text;
}

TEST_F(ExplorerMainRoad, TheDemoMasterIsProcessedAndPrintedToPdfFromAFreshStart) {
    // The demo master ships as a master is made: with its print folder.
    ASSERT_TRUE(fs::is_directory(folder / "Masters" / "DEMO" / "prntdata"));
    const testkit::RunResult run = PrintTheDemoMaster();
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Form\tPrint Processing for Master DEMO\t\tfrmPrint"), std::string::npos) << Log();

    ExpectSectionLayout(PdfText("01010.pdf"), "01010", "SUMMARY OF WORK", "1.1 SUMMARY");
    ExpectSectionLayout(PdfText("03300.pdf"), "03300", "CAST-IN-PLACE CONCRETE", "1.2 REFERENCES");
    ExpectSectionLayout(PdfText("08710.pdf"), "08710", "DOOR HARDWARE", "2.2 HARDWARE SETS");
    ExpectSectionLayout(PdfText("09900.pdf"), "09900", "PAINTING", "3.2 APPLICATION");
    // The painting section's table of paint systems prints its cells, header row first.
    const std::string painting = PdfText("09900.pdf");
    for (const char* cell : {"Surface", "Finish coats", "Exposed steel", "after cleaning", "Touch up the shop"})
        EXPECT_NE(painting.find(cell), std::string::npos) << cell << "\n" << painting;
    EXPECT_LT(painting.find("Finish coats"), painting.find("Exposed steel")) << painting;
    EXPECT_EQ(Log().find("Error encountered during print."), std::string::npos) << Log();

    // A page kept beside the tests to be looked at, made again with the goldens.
    if (testkit::GoldenUpdate()) {
        const fs::path pdf = folder / "Masters" / "DEMO" / "prntdata" / "pdf" / "03300.pdf";
        const fs::path png = testkit::SourcePath("explorer/tests/demo_03300_page1");
        testkit::RunProgram("/usr/bin/pdftoppm",
                            {"-r", "60", "-png", "-f", "1", "-l", "1", "-singlefile", pdf.string(), png.string()});
    }

    // Each report lists what the master's sections leave to be checked.
    struct ReportRow {
        const char* pdf;
        const char* title;
        const char* row;
    };
    for (const ReportRow& report : {
             ReportRow{"SECTVER.pdf", "SECTION VERIFICATION REPORT", "01010 1.1 02200"},
             ReportRow{"REFVER.pdf", "REFERENCE VERIFICATION REPORT", "05120 2.2 BSFG 360"},
             ReportRow{"ADDRVER.pdf", "ADDRESS VERIFICATION REPORT", "07210 PELLINGHAM INSULATION INSTITUTE (PII)"},
             ReportRow{"BRKTVER.pdf", "BRACKET VERIFICATION REPORT", "16050 2.1 Missing end bracket"},
             ReportRow{"TTLDIFFS.pdf", "REFERENCE TITLE REPORT", "05120 TMTB S 104 Steel Bars for Reinforcing"},
             ReportRow{"SUBMVER.pdf", "SUBMITTAL VERIFICATION REPORT", "03300 1.3 Reinforcement Placing Drawings"},
         }) {
        const std::string text = PdfText(report.pdf);
        EXPECT_NE(text.find(report.title), std::string::npos) << text;
        EXPECT_TRUE(HasLine(Lines(text), report.row, true)) << report.row << "\n" << text;
        EXPECT_EQ(text.find("<"), std::string::npos) << text;
    }

    // The window as it closed, kept to be looked at: toolbar and tree pictures.
    fs::create_directories(QM_SCREENSHOT_DIR);
    fs::copy_file(box.Root() / "shot.png", fs::path(QM_SCREENSHOT_DIR) / "explorer-demo-master.png",
                  fs::copy_options::overwrite_existing);

    // The run's end chose the master's PDF Files node, which lists what was printed.
    const std::string shot = Shot();
    EXPECT_NE(shot.find("  DEMO\n    Processed Files\n    * PDF Files\nlist Files\n"), std::string::npos) << shot;
    for (const char* row : {"01010.pdf\t*SUMMARY OF WORK*\t", "09900.pdf\t*PAINTING*\t"})
        EXPECT_NE(shot.find(row), std::string::npos) << row << "\n" << shot;
}

// With the Word box checked a later print publishes each section to Word: the painting
// section's .docx holds its table of paint systems as a Word table, no spreadsheet file of
// the tables stays beside the print files, the page numbers run on across the table's
// pages, and the office suite reads the document.
TEST_F(ExplorerMainRoad, WithTheWordBoxTheDemoMasterIsPublishedWithItsTable) {
    // First printed, so that the PDF printer's pages of the painting section are known.
    const testkit::RunResult printed = PrintTheDemoMaster();
    ASSERT_EQ(printed.exitCode, 0) << printed.err << Log();
    // Its table takes it onto a second page.
    const int paintingPages = PdfPages("09900.pdf");
    ASSERT_GT(paintingPages, 1);
    const testkit::RunResult run = Start(
        "main: select tvProjects Masters/DEMO; click mnuProjectPrint\n"
        "form frmPrint: select tabPrint Options; click chkRestPgNum; select tabPrint Word Publish; "
        "click chkConvertToWord; click btnPrint\n"
        "progress\n"
        "progress\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    const fs::path print = folder / "Masters" / "DEMO" / "prntdata";
    const fs::path word = print / "word";
    ASSERT_TRUE(fs::exists(word / "09900.docx")) << Log();
    for (const auto& entry : fs::recursive_directory_iterator(print))
        EXPECT_FALSE(entry.path().filename().string().find("_T") != std::string::npos &&
                     entry.path().extension() == ".xml")
            << entry.path();
    // Numbered on from section to section, the painting section's pages, its table's
    // among them, are those the PDF printer printed.
    EXPECT_GT(StartPageOf(word / "09900.docx"), 1);
    EXPECT_EQ(StartPageOf(word / "16050.docx") - StartPageOf(word / "09900.docx"), paintingPages);
    // The table is a Word table, its header row repeated on each page and its cells in order.
    const std::string document = WordDocument(word / "09900.docx");
    const std::size_t table = document.find("<w:tbl>");
    ASSERT_NE(table, std::string::npos) << document;
    EXPECT_NE(document.find("<w:tblHeader/>", table), std::string::npos) << document;
    std::size_t at = table;
    for (const char* cell : {">Surface<", ">Finish coats<", ">Exposed steel<", ">Two coats of alkyd enamel<"}) {
        at = document.find(cell, at);
        EXPECT_NE(at, std::string::npos) << cell << "\n" << document;
    }

    // The office suite reads the document, the table's cells with its text.
    if (!fs::exists("/usr/bin/soffice")) GTEST_SKIP() << "no office suite installed";
    testkit::RunOptions options;
    options.timeout = std::chrono::minutes(3);
    const fs::path out = box.Root() / "office";
    const testkit::RunResult converted =
        testkit::RunProgram("/usr/bin/soffice",
                            {"-env:UserInstallation=file://" + (box.Root() / "office-profile").string(), "--headless",
                             "--convert-to", "txt:Text", "--outdir", out.string(), (word / "09900.docx").string()},
                            options);
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    std::ifstream in(out / "09900.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* words : {"SECTION 09900", "PAINTING", "Surface", "Exposed steel", "Touch up the shop primer"})
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
}

}  // namespace
