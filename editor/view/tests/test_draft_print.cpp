// Print Draft: the pages the view lays out for paper, printed on the built-in PDF printer
// and on a print queue and read back by poppler, laid out on the recording surface, and
// previewed on an image compared with the printed page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

#include "editor/core/table_grid.h"
#include "editor/view/tests/view_fixture.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/recording_surface.h"
#include "platform/gdi/surfaces.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/ipp_printer.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

using namespace editor_view_test;

// Three PGE tags make four pages, and each page has a word of its own, so a test can tell from the
// text alone which pages were printed.
constexpr const char* kFourPages =
    "<SEC><PRT><TXT>alpha page<PGE>bravo page<PGE>charlie page<PGE>delta page</TXT></PRT></SEC>";

// A from of 0 leaves pageRange off, so the whole document is printed, as with PdfPages(0, 0).
ui::PrintSetup PdfPages(int from, int to) {
    ui::PrintSetup setup;
    setup.printer = win::kPdfPrinterName;
    setup.pageRange = from > 0;
    setup.fromPage = from;
    setup.toPage = to;
    return setup;
}

// Returns only what the tool prints, so a tool that fails shows up in the caller as text that is
// not found.
std::string Poppler(const char* tool, const std::vector<std::string>& args) {
    return testkit::RunProgram(std::string("/usr/bin/") + tool, args).out;
}

class DraftPrintTest : public ViewTest {
protected:
    // The page's text as pdftotext reads it.
    std::string PageText(const std::string& pdf, int page) {
        // The same number as first and last page picks out one page, and the "-" at the end sends
        // the text to standard output. The number counts the pages of the PDF: after printing
        // pages 2 to 3, PDF page 1 is the document's page 2.
        const std::string n = std::to_string(page);
        return Poppler("pdftotext", {"-f", n, "-l", n, "-layout", pdf, "-"});
    }
    // Lays the document out on the recording surface; the drawing's text lines.
    std::string Record(editor::view::CPrintInfo& info) {
        // The surface writes into this string while the job runs, so the string has to outlive the
        // device context. The info belongs to the caller, who can set fromPage before the call and
        // read maxPage after it. Preparing comes before the job that uses the info.
        std::string printed;
        const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(printed));
        EXPECT_TRUE(view->OnPreparePrinting(info));
        view->RunPrintJob(dc, "Recorder", info);
        win::DeleteDC(dc);
        return printed;
    }
};

TEST_F(DraftPrintTest, PagesTwoToThreeOnThePdfPrinterCountFromOne) {
    Show(kFourPages);
    box.Ui().AnswerPrint(PdfPages(2, 3));
    view->OnFilePrint();
    // The PDF printer asks for no file name here: the output takes the document's folder and name
    // with the ending pdf.
    const std::string pdf = box.HostOf("C:\\Jobs\\VIEW.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string info = Poppler("pdfinfo", {pdf});
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(std::string::npos, pages) << info;
    // The 6 steps over "Pages:", and atoi skips the blanks in front of the number.
    EXPECT_EQ(2, std::atoi(info.c_str() + pages + 6)) << info;
    const std::string second = PageText(pdf, 1);
    EXPECT_NE(std::string::npos, second.find("bravo page")) << second;
    // The printed number is that of the document, so the first sheet says "Page 2" although the
    // PDF counts it as 1.
    EXPECT_NE(std::string::npos, second.find("Page 2")) << second;
    EXPECT_EQ(std::string::npos, second.find("alpha")) << second;
    const std::string third = PageText(pdf, 2);
    EXPECT_NE(std::string::npos, third.find("charlie page")) << third;
    EXPECT_NE(std::string::npos, third.find("Page 3")) << third;
    // Together with the missing "alpha" above, this shows that the range is cut at both ends.
    EXPECT_EQ(std::string::npos, third.find("delta")) << third;
    // The faces drawn are embedded.
    EXPECT_EQ(std::string::npos, Poppler("pdffonts", {pdf}).find(" no  "));
}

TEST_F(DraftPrintTest, ADraftOnAPrintQueueReachesThePrinterWithEveryPage) {
    // Declared before the printer and so destroyed after it; the variable stays set for as long as
    // the printer exists.
    ScopedEnv env;
    env.Set("QM_CUPS", "on");
    testkit::IppPrinter printer(box.Root());
    ASSERT_TRUE(printer.Ready()) << "ippeveprinter did not start; see " << box.Root() / "printer.log";
    constexpr const char* kQueue = "Test IPP";
    // An entry of the devices section pairs a printer name with its driver and port. Here the port
    // is the address of the test printer, so choosing the name in the dialog is enough to reach
    // it.
    ASSERT_TRUE(win::WriteProfileString("devices", kQueue, ("winspool," + printer.Url()).c_str()));
    Show(kFourPages);
    ui::PrintSetup setup;
    setup.printer = kQueue;
    box.Ui().AnswerPrint(setup);
    view->OnFilePrint();
    // The job is looked for by the document's title, so the print command has to name its job that
    // way.
    const testkit::IppJob job = printer.JobReaching(doc->GetTitle(), IPP_JSTATE_COMPLETED);
    ASSERT_EQ(IPP_JSTATE_COMPLETED, job.state) << doc->GetTitle();
    const std::vector<std::filesystem::path> files = printer.Received(job.id);
    // The whole draft has to arrive as a single file, in which the text of all four pages is then
    // looked for.
    ASSERT_EQ(1u, files.size());
    const std::string text = Poppler("pdftotext", {"-layout", files[0].string(), "-"});
    for (const char* piece : {"alpha page", "bravo page", "charlie page", "delta page", "Page 4"})
        EXPECT_NE(std::string::npos, text.find(piece)) << piece << "\n" << text;
    // A print queue must not leave a PDF beside the document as the built-in printer does.
    EXPECT_FALSE(std::filesystem::exists(box.HostOf("C:\\Jobs\\VIEW.pdf")));
}

TEST_F(DraftPrintTest, CancelInThePrintDialogPrintsNothing) {
    Show(kFourPages);
    // The empty optional stands for Cancel in the dialog.
    box.Ui().AnswerPrint(std::nullopt);
    view->OnFilePrint();
    EXPECT_FALSE(std::filesystem::exists(box.HostOf("C:\\Jobs\\VIEW.pdf")));
}

TEST_F(DraftPrintTest, TagsShownPrintAsTextAndLongTextWrapsWithinThePage) {
    std::string words;
    // Gives 60 + 630 + 160 = 850 characters in one paragraph: too many for a line but few enough
    // for a page. The last word, word119, shows that the wrapped text was drawn to its end.
    for (int i = 0; i < 120; ++i) words += "word" + std::to_string(i) + " ";
    Show("<SEC><PRT><TXT>" + words + "</TXT></PRT></SEC>", true);
    editor::view::CPrintInfo info;
    const std::string printed = Record(info);
    EXPECT_NE(std::string::npos, printed.find("<TXT>")) << printed;
    EXPECT_NE(std::string::npos, printed.find("word119")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Page 1")) << printed;
    EXPECT_EQ(std::string::npos, printed.find("Page 2")) << printed;
    EXPECT_EQ(1, info.maxPage);
}

TEST_F(DraftPrintTest, ANeedTagMovesWhatDoesNotFitToTheNextPage) {
    std::string lines;
    // Seventy lines nearly fill the first page, so the three short lines behind the NED no longer
    // fit on it together.
    for (int i = 0; i < 70; ++i) lines += "line" + std::to_string(i) + "<BRK/>";
    Show("<SEC><PRT><TXT>" + lines + "</TXT><TXT><NED>kept one<BRK/>kept two<BRK/>kept three</TXT></PRT></SEC>");
    editor::view::CPrintInfo info;
    const std::string printed = Record(info);
    const std::size_t second = printed.find("Page 2");
    ASSERT_NE(std::string::npos, second) << printed;
    // "Page 1" is drawn after the text of its page, so the order in the recording tells the pages
    // apart: what stands before it is on page 1, what stands behind it is on a later one.
    EXPECT_LT(printed.find("line69"), printed.find("Page 1"));
    EXPECT_GT(printed.find("kept one"), printed.find("Page 1"));
    EXPECT_GT(printed.find("kept three"), printed.find("Page 1"));
}

TEST_F(DraftPrintTest, APreviewPageIsLaidOutFromTheStartAsPrinted) {
    Show(kFourPages);
    std::string shown;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(shown));
    // The result is 0 while more pages follow; asked for the last page, 4, the call returns 4. The
    // page number printed comes from laying out the pages before it too, though their text is not
    // drawn.
    EXPECT_EQ(0, view->PreviewPage(dc, 2));
    EXPECT_NE(std::string::npos, shown.find("bravo page")) << shown;
    EXPECT_NE(std::string::npos, shown.find("Page 2")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("alpha")) << shown;
    // The surface keeps adding to the same string, so the drawing of page 2 is removed before page
    // 4 is looked at.
    shown.clear();
    EXPECT_EQ(4, view->PreviewPage(dc, 4));
    EXPECT_NE(std::string::npos, shown.find("delta page")) << shown;
    win::DeleteDC(dc);
}

// The tag files with seventeen elements F01..F17, each with a face of its own.
void AddSeventeenFaces(const std::filesystem::path& sectionIni) {
    // Reads the file, builds the lines for both sections and puts them in. It has to run before
    // the document is opened for the new elements to be known.
    std::string ini = testkit::Sandbox::ReadHost(sectionIni);
    std::string codes, fonts;
    for (int i = 1; i <= 17; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "F%02d", i);
        // For i = 1 the two lines are "F01=Face 1,TRANSPARENT" and "F01=Face1,10"; the different
        // face names keep any two elements from sharing a font.
        codes += std::string(name) + "=Face " + std::to_string(i) + ",TRANSPARENT\r\n";
        fonts += std::string(name) + "=Face" + std::to_string(i) + ",10\r\n";
    }
    for (auto [header, lines] : {std::pair<const char*, std::string*>{"[CODES]", &codes}, {"[FONTS]", &fonts}}) {
        // Finds the header, then the end of its line, and inserts at the start of the next line,
        // so the new entries come first in their section. The place is searched again for the
        // second header because the first insertion has moved it. Both headers have to be in the
        // file.
        const std::size_t at = ini.find('\n', ini.find(header)) + 1;
        ini.insert(at, *lines);
    }
    testkit::Sandbox::WriteHost(sectionIni, ini);
}

std::string SeventeenFaces() {
    std::string text;
    for (int i = 1; i <= 17; ++i) {
        // The names have to match those written by AddSeventeenFaces; the first piece is "<F01>w1
        // </F01>".
        char name[8];
        std::snprintf(name, sizeof name, "F%02d", i);
        text += std::string("<") + name + ">w" + std::to_string(i) + " </" + name + ">";
    }
    return text;
}

// The name serves twice: for the test case and for the folder that holds its expected drawing.
struct RecordCase {
    const char* name;
    std::string body;
    bool tags;
    int fromPage;  // 0: from the first
};

class DraftPrintRecordTest : public DraftPrintTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(DraftPrintRecordTest, DrawsAsTheGolden) {
    const RecordCase& c = GetParam();
    // Only a row that uses these elements gets them, and they are added before Show opens the
    // document, which reads the tag definitions.
    if (c.body.find("<F01>") != std::string::npos) AddSeventeenFaces(IniHost("SECTION.INI"));
    Show(c.body, c.tags);
    editor::view::CPrintInfo info;
    // Set only when a row asks for it; otherwise the default of CPrintInfo stands and printing
    // starts at the first page.
    if (c.fromPage > 0) info.fromPage = c.fromPage;
    const std::string printed = Record(info);
    // For the first row the path is
    // editor/view/tests/cases/draft_from_page_three/expected/printed.log.
    EXPECT_TRUE(testkit::MatchesGolden(
        testkit::SourcePath(std::string("editor/view/tests/cases/draft_") + c.name + "/expected/printed.log"),
        printed));
}

// The overhang row is built around 100 characters: 97 x, a blank and "yy" make 100, so the comma
// is the 101st, while 98 z and a blank put the full stop at the 100th. Changing a count moves the
// mark away from that place. The last row uses its seventeen faces in two paragraphs, so every
// face is needed again after all the others.
const RecordCase kRecordCases[] = {
    {"from_page_three", kFourPages, false, 3},
    {"comma_overhangs",
     "<SEC><PRT><TXT>" + std::string(97, 'x') + " yy, and " + std::string(98, 'z') + " .end</TXT></PRT></SEC>", false,
     0},
    {"tags_shown", "<SEC><PRT><TTL>GENERAL</TTL><TXT>Cast <B>in</B> place.</TXT></PRT></SEC>", true, 0},
    {"hidden_note_and_units",
     "<SEC><PRT><TXT>before<NTE><TXT>a note</TXT></NTE> <ENG>4 in.</ENG><MET>100 mm</MET> after</TXT></PRT></SEC>",
     false, 0},
    {"seventeen_faces", "<SEC><PRT><TXT>" + SeventeenFaces() + "</TXT><TXT>" + SeventeenFaces() + "</TXT></PRT></SEC>",
     false, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, DraftPrintRecordTest, ::testing::ValuesIn(kRecordCases), testkit::RowName());

// Which blocks of a page hold ink: a grid of kBlock-pixel squares, true where a pixel is
// darker than mid-grey.
constexpr int kBlock = 12;
using InkMap = std::vector<std::vector<bool>>;

// The sizes are rounded up, so a partial block at the right or lower edge has its own cell: 612
// pixels give 51 blocks and 613 give 52. Without this, the last pixels would index past the end.
InkMap InkOf(int width, int height, const std::function<bool(int, int)>& dark) {
    InkMap map(static_cast<std::size_t>((height + kBlock - 1) / kBlock),
               std::vector<bool>(static_cast<std::size_t>((width + kBlock - 1) / kBlock)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (dark(x, y)) map[static_cast<std::size_t>(y / kBlock)][static_cast<std::size_t>(x / kBlock)] = true;
    return map;
}

// A binary greyscale PGM as pdftoppm writes it.
InkMap InkOfPgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Takes the single whitespace character that ends the header; the pixels begin right after it,
    // and skipping more could swallow a pixel whose value looks like a blank.
    in.get();
    // One byte for each pixel, which is the layout for grey values up to 255. If the file cannot
    // be read, width and height stay 0 and the map is empty, which the caller checks.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height));
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    EXPECT_EQ("P5", magic);
    return InkOf(width, height, [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)] < 128; });
}

InkMap InkOfImage(cairo_surface_t* image) {
    // Cairo may still hold drawing back; the flush has to come before the pixels are read
    // directly.
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    // Rows may be padded, so a row is found by the stride and not by the width times 4.
    const int stride = cairo_image_surface_get_stride(image);
    return InkOf(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image), [&](int x, int y) {
        // Copies the pixel out as one 32-bit value, with alpha in the top byte, without assuming
        // that the bytes are aligned for it.
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, data + y * stride + x * 4, 4);
        const unsigned alpha = pixel >> 24, green = (pixel >> 8) & 0xFF;
        // A pixel that was never painted is transparent with a colour of 0 and would pass for
        // black, so alpha is tested too. Green alone stands for the brightness.
        return alpha > 128 && green < 128;
    });
}

// The inked blocks of `a` that have no ink in `b` at the same place or next to it.
int Unmatched(const InkMap& a, const InkMap& b) {
    int missing = 0;
    for (std::size_t r = 0; r < a.size(); ++r)
        for (std::size_t c = 0; c < a[r].size(); ++c) {
            if (!a[r][c]) continue;
            bool near = false;
            // Looks at the block and its eight neighbours, so a shift of one block is accepted.
            // The index is unsigned, so row and column 0 start at 0 instead of subtracting 1 and
            // wrapping round; for block (0, 0) rows 0 to 1 and columns 0 to 1 are searched.
            for (std::size_t rr = r > 0 ? r - 1 : 0; rr <= r + 1 && rr < b.size(); ++rr)
                for (std::size_t cc = c > 0 ? c - 1 : 0; cc <= c + 1 && cc < b[rr].size(); ++cc)
                    near = near || b[rr][cc];
            missing += near ? 0 : 1;
        }
    return missing;
}

int Inked(const InkMap& map) {
    int count = 0;
    for (const auto& row : map) count += static_cast<int>(std::count(row.begin(), row.end(), true));
    return count;
}

TEST_F(DraftPrintTest, APreviewPageLooksLikeThePrintedPage) {
    // Pages whose lines differ in number and length, so another page would not pass.
    Show(
        "<SEC><PRT><TXT>first<PGE>second page, line one<BRK/>and two<BRK/>and a third line with more words in "
        "it<PGE>third</TXT></PRT></SEC>");
    // The whole document is printed, so page 2 of the PDF is also page 2 of the document.
    box.Ui().AnswerPrint(PdfPages(0, 0));
    view->OnFilePrint();
    const std::string pdf = box.HostOf("C:\\Jobs\\VIEW.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The printed second page at 72 dots per inch, one pixel a point.
    const std::string stem = (box.Root() / "printed").string();
    // With -singlefile the output is named after the stem alone, without a page number, which is
    // the name read in the next line.
    testkit::RunProgram("/usr/bin/pdftoppm", {"-r", "72", "-gray", "-f", "2", "-l", "2", "-singlefile", pdf, stem});
    const InkMap printed = InkOfPgm(stem + ".pgm");
    ASSERT_FALSE(printed.empty());
    // The preview of that page on an image of the same size and resolution.
    const int width = static_cast<int>(printed[0].size()) * kBlock, height = static_cast<int>(printed.size()) * kBlock;
    // The line reads like "Page size: 612 x 792 pts": the 10 steps over "Page size:", and the
    // ignore(3) below steps over " x " between the two numbers.
    std::istringstream sizes(Poppler("pdfinfo", {pdf}).substr(Poppler("pdfinfo", {pdf}).find("Page size:") + 10));
    double points[2] = {};
    sizes >> points[0];
    sizes.ignore(3);
    sizes >> points[1];
    // The width was rebuilt from whole blocks and so may be rounded up by part of one; within that
    // margin it has to agree with the paper size.
    ASSERT_NEAR(width, points[0], kBlock);
    ASSERT_NEAR(height, points[1], kBlock);
    // Adding 0.5 rounds to the nearest pixel. At 72 dots per inch one point is one pixel, as in
    // the printed page, so blocks with the same index cover the same part of the paper.
    auto image = win::gdi::MakeImageSurface(static_cast<int>(points[0] + 0.5), static_cast<int>(points[1] + 0.5), 72);
    const win::HDC dc = win::CreateSurfaceDC(image);
    EXPECT_EQ(0, view->PreviewPage(dc, 2));
    win::DeleteDC(dc);
    const InkMap shown = InkOfImage(image->Image());
    // Two blank pages would match perfectly, so both have to hold some ink before they are
    // compared.
    EXPECT_GT(Inked(printed), 5);
    EXPECT_GT(Inked(shown), 5);
    // Unmatched only looks for ink of its first map in the second, so it is called both ways: this
    // call finds what the preview lacks, the next what it shows in addition.
    EXPECT_EQ(0, Unmatched(printed, shown)) << Inked(printed) << " printed blocks, " << Inked(shown) << " shown";
    EXPECT_EQ(0, Unmatched(shown, printed)) << Inked(printed) << " printed blocks, " << Inked(shown) << " shown";
}

}  // namespace
