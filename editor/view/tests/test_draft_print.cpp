// Print Draft: the pages the view lays out for paper, printed on the built-in PDF printer
// and read back by poppler, and laid out on the recording surface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "editor/view/tests/view_fixture.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/recording_surface.h"
#include "platform/printers.h"
#include "testkit/program_runner.h"

namespace {

using namespace editor_view_test;

constexpr const char* kFourPages =
    "<SEC><PRT><TXT>alpha page<PGE>bravo page<PGE>charlie page<PGE>delta page</TXT></PRT></SEC>";

ui::PrintSetup PdfPages(int from, int to) {
    ui::PrintSetup setup;
    setup.printer = win::kPdfPrinterName;
    setup.pageRange = from > 0;
    setup.fromPage = from;
    setup.toPage = to;
    return setup;
}

std::string Poppler(const char* tool, const std::vector<std::string>& args) {
    return testkit::RunProgram(std::string("/usr/bin/") + tool, args).out;
}

class DraftPrintTest : public ViewTest {
protected:
    // The page's text as pdftotext reads it.
    std::string PageText(const std::string& pdf, int page) {
        const std::string n = std::to_string(page);
        return Poppler("pdftotext", {"-f", n, "-l", n, "-layout", pdf, "-"});
    }
    // Lays the document out on the recording surface; the drawing's text lines.
    std::string Record(editor::view::CPrintInfo& info) {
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
    const std::string pdf = box.HostOf("C:\\Jobs\\VIEW.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string info = Poppler("pdfinfo", {pdf});
    const std::size_t pages = info.find("Pages:");
    ASSERT_NE(std::string::npos, pages) << info;
    EXPECT_EQ(2, std::atoi(info.c_str() + pages + 6)) << info;
    const std::string second = PageText(pdf, 1);
    EXPECT_NE(std::string::npos, second.find("bravo page")) << second;
    EXPECT_NE(std::string::npos, second.find("Page 2")) << second;
    EXPECT_EQ(std::string::npos, second.find("alpha")) << second;
    const std::string third = PageText(pdf, 2);
    EXPECT_NE(std::string::npos, third.find("charlie page")) << third;
    EXPECT_NE(std::string::npos, third.find("Page 3")) << third;
    EXPECT_EQ(std::string::npos, third.find("delta")) << third;
    // The faces drawn are embedded.
    EXPECT_EQ(std::string::npos, Poppler("pdffonts", {pdf}).find(" no  "));
}

TEST_F(DraftPrintTest, CancelInThePrintDialogPrintsNothing) {
    Show(kFourPages);
    box.Ui().AnswerPrint(std::nullopt);
    view->OnFilePrint();
    EXPECT_FALSE(std::filesystem::exists(box.HostOf("C:\\Jobs\\VIEW.pdf")));
}

TEST_F(DraftPrintTest, TagsShownPrintAsTextAndLongTextWrapsWithinThePage) {
    std::string words;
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
    for (int i = 0; i < 70; ++i) lines += "line" + std::to_string(i) + "<BRK/>";
    Show("<SEC><PRT><TXT>" + lines + "</TXT><TXT><NED>kept one<BRK/>kept two<BRK/>kept three</TXT></PRT></SEC>");
    editor::view::CPrintInfo info;
    const std::string printed = Record(info);
    const std::size_t second = printed.find("Page 2");
    ASSERT_NE(std::string::npos, second) << printed;
    EXPECT_LT(printed.find("line69"), printed.find("Page 1"));
    EXPECT_GT(printed.find("kept one"), printed.find("Page 1"));
    EXPECT_GT(printed.find("kept three"), printed.find("Page 1"));
}

TEST_F(DraftPrintTest, APreviewPageIsLaidOutFromTheStartAsPrinted) {
    Show(kFourPages);
    std::string shown;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(shown));
    EXPECT_EQ(0, view->PreviewPage(dc, 2));
    EXPECT_NE(std::string::npos, shown.find("bravo page")) << shown;
    EXPECT_NE(std::string::npos, shown.find("Page 2")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("alpha")) << shown;
    shown.clear();
    EXPECT_EQ(4, view->PreviewPage(dc, 4));
    EXPECT_NE(std::string::npos, shown.find("delta page")) << shown;
    win::DeleteDC(dc);
}

}  // namespace
