// Documents printed to the built-in PDF printer, read back with poppler's tools: pages,
// text, fonts, pictures, outline, destinations, links and page mode; failures leave an
// older file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/fault.h"
#include "platform/find.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/measuring_surface.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/tests/picture_files.h"
#include "platform/last_error.h"
#include "platform/printers.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// What a command prints on its standard output.
std::string Output(const std::string& command) {
    // Error output is merged into the result, which lets the tests look for a tool's complaints in
    // the same string. If the command cannot be started the pipe is null, the loop is skipped and
    // the result is empty.
    std::string out;
    // The pointer closes the pipe with pclose, which also waits for the command to end.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::array<char, 4096> chunk{};
    for (std::size_t n; pipe && (n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0;)
        out.append(chunk.data(), n);
    return out;
}

// Quotes a path for the shell, so blanks in it do no harm; the path itself must not contain a
// single quote.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// A counted byte string for PASSTHROUGH.
int Pass(win::HDC dc, const std::string& mark) {
    // The data begins with its length in two bytes, low byte first: 300 becomes 0x2C, 0x01. A mark
    // can therefore have at most 65535 bytes.
    std::string data(2, '\0');
    data[0] = char(mark.size() & 0xFF);
    data[1] = char(mark.size() >> 8);
    data += mark;
    // The size passed covers the two length bytes as well, so it is the mark's size plus 2.
    return win::Escape(dc, win::PASSTHROUGH, int(data.size()), data.data(), nullptr);
}

// Owns a context on the PDF printer with a 12 point Arial selected in it. It can print several
// documents one after the other, as the context lives as long as the object.
class PdfPrinter {
public:
    // The call in the body is to the private method below, not to a type; it needs the context,
    // which the initialiser has already made.
    PdfPrinter() : dc_(win::CreateDC(nullptr, win::kPdfPrinterName, nullptr, nullptr)) { LOGFONT(); }
    // The context goes first because the font is still selected in it, and GDI does not delete an
    // object in use.
    ~PdfPrinter() {
        win::DeleteDC(dc_);
        win::DeleteObject(font_);
    }
    win::HDC Dc() const { return dc_; }
    // Returns StartDoc's result without judging it, since some tests expect a refusal. A null
    // output is passed on as it is.
    int Start(const char* output, const char* name = "Test document") {
        win::DOCINFOA doc{20, name, output, nullptr, 0};
        return win::StartDoc(dc_, &doc);
    }
    // Prints one page with a single line, one inch from the left and the top at 600 units to the
    // inch. The assertions leave only this method when they fail; the calling test goes on.
    void Page(const std::string& text) {
        ASSERT_GT(win::StartPage(dc_), 0);
        win::TextOut(dc_, 600, 600, text.c_str(), int(text.size()));
        ASSERT_GT(win::EndPage(dc_), 0);
    }

private:
    // Makes the font, keeps its handle for the destructor and selects it, so text drawn later uses
    // it without further setup.
    void LOGFONT() {
        win::LOGFONTA lf{};
        lf.lfHeight = -100;  // 12 points at 600 DPI
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
        font_ = win::CreateFontIndirect(&lf);
        win::SelectObject(dc_, font_);
    }
    win::HDC dc_;
    win::HFONT font_ = 0;
};

// Gives each test its own sandbox with an existing C:\out folder, so files counted there were made
// by that test alone.
class GdiPdf : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(Host("C:\\out")); }
    testkit::Sandbox sandbox;
    // The host path behind a Windows path, for checks that go round the emulated file calls.
    fs::path Host(const char* win) { return sandbox.HostOf(win); }
};

TEST_F(GdiPdf, PrinterContextHasPaperCapabilities) {
    PdfPrinter printer;
    EXPECT_EQ(win::GetDeviceCaps(printer.Dc(), win::LOGPIXELSX), 600);
    // Letter paper at 600 units to the inch: 8.5 * 600 = 5100 wide and 11 * 600 = 6600 high.
    EXPECT_EQ(win::GetDeviceCaps(printer.Dc(), win::PHYSICALWIDTH), 5100);
    EXPECT_EQ(win::GetDeviceCaps(printer.Dc(), win::PHYSICALHEIGHT), 6600);
    // No offset means that drawing coordinates start at the corner of the paper itself.
    EXPECT_EQ(win::GetDeviceCaps(printer.Dc(), win::PHYSICALOFFSETX), 0);
    EXPECT_EQ(win::GetDeviceCaps(printer.Dc(), win::NUMCOLORS), -1);
    EXPECT_EQ(win::GetDeviceCaps(printer.Dc(), win::TECHNOLOGY), 2);
}

// A measuring context answers as the PDF printer does, so a layout on it breaks lines and
// pages where the printed one does; its documents write nothing.
TEST_F(GdiPdf, AMeasuringContextMeasuresAsThePrinterAndWritesNothing) {
    PdfPrinter printer;
    // A default page setup must describe the same paper and resolution as a printer opened without
    // any settings; the loop below compares the two capability by capability.
    const win::HDC measure = win::CreateSurfaceDC(win::gdi::MakeMeasuringSurface(win::gdi::PageSetup{}));
    for (const int cap : {win::LOGPIXELSX, win::LOGPIXELSY, win::PHYSICALWIDTH, win::PHYSICALHEIGHT, win::HORZRES,
                          win::VERTRES, win::NUMCOLORS, win::TECHNOLOGY})
        EXPECT_EQ(win::GetDeviceCaps(printer.Dc(), cap), win::GetDeviceCaps(measure, cap)) << cap;
    // The text mixes digits, punctuation and the single byte 0xE9 for an accented letter, so
    // characters beyond ASCII are measured too.
    const std::string text = "Section 01 23 45 \xE9t\xE9 - Wall & Floor Finishes";
    // The last name matches no font, which checks that both contexts fall back to the same
    // substitute.
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "No Such Face"}) {
        // A negative height asks for the height of the characters, a positive one for that of the
        // whole cell, so both ways of choosing a size are compared. The middle one is also bold.
        for (const int height : {-100, -42, 120}) {
            win::LOGFONTA lf{};
            lf.lfHeight = height;
            lf.lfWeight = height == -42 ? 700 : 400;
            std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
            const win::HFONT font = win::CreateFontIndirect(&lf);
            // Keeps the font the printer had before, to be put back at the end of each round.
            const win::HGDIOBJ old = win::SelectObject(printer.Dc(), font);
            win::SelectObject(measure, font);
            win::SIZE printed{}, measured{};
            win::TEXTMETRICA printedMetrics{}, measuredMetrics{};
            win::GetTextExtentPoint32(printer.Dc(), text.c_str(), int(text.size()), &printed);
            win::GetTextExtentPoint32(measure, text.c_str(), int(text.size()), &measured);
            win::GetTextMetrics(printer.Dc(), &printedMetrics);
            win::GetTextMetrics(measure, &measuredMetrics);
            EXPECT_EQ(printed.cx, measured.cx) << face << " " << height;
            EXPECT_EQ(printed.cy, measured.cy) << face << " " << height;
            EXPECT_EQ(printedMetrics.tmAscent, measuredMetrics.tmAscent) << face << " " << height;
            EXPECT_EQ(printedMetrics.tmExternalLeading, measuredMetrics.tmExternalLeading) << face << " " << height;
            // Both contexts must let go of the font before it is deleted. The printer's earlier
            // font is put into the measuring context too, which is enough to free the new one
            // there.
            win::SelectObject(printer.Dc(), old);
            win::SelectObject(measure, old);
            win::DeleteObject(font);
        }
    }
    // The document calls must succeed on the measuring context, so that a layout can run its
    // normal printing code, and yet no file may appear under the name given.
    win::DOCINFOA doc{20, "Measured", "C:\\out\\measured.pdf", nullptr, 0};
    EXPECT_GT(win::StartDoc(measure, &doc), 0);
    EXPECT_GT(win::StartPage(measure), 0);
    win::TextOut(measure, 600, 600, text.c_str(), int(text.size()));
    EXPECT_GT(win::EndPage(measure), 0);
    EXPECT_GT(win::EndDoc(measure), 0);
    EXPECT_FALSE(fs::exists(Host("C:\\out\\measured.pdf")));
    win::DeleteDC(measure);
}

TEST_F(GdiPdf, PagesTextAndEmbeddedFonts) {
    PdfPrinter printer;
    ASSERT_GT(printer.Start("C:\\out\\doc.pdf"), 0);
    // The accented letter goes in as the single byte 0xE9 and comes back from pdftotext as UTF-8.
    for (const char* text : {"First page text", "Second page caf\xE9", "Third page"}) printer.Page(text);
    ASSERT_GT(win::EndDoc(printer.Dc()), 0);
    const fs::path pdf = Host("C:\\out\\doc.pdf");
    const std::string info = Output("pdfinfo " + Quote(pdf));
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    // The page's 5100 by 6600 units at 600 to the inch are 612 by 792 points at 72 to the inch.
    EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           Test document"), std::string::npos) << info;
    // Compared as a whole, so an error message from the tool would fail it as well; the form feed
    // ends the page.
    EXPECT_EQ(Output("pdftotext -f 2 -l 2 " + Quote(pdf) + " -"), "Second page café\n\n\f");
    const std::string fonts = Output("pdffonts " + Quote(pdf));
    // The font asked for was Arial, and the file holds Liberation Sans in its place.
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("yes yes"), std::string::npos) << fonts;  // embedded, subset
}

TEST_F(GdiPdf, MarksGiveOutlineDestinationsLinksAndPageMode) {
    PdfPrinter printer;
    ASSERT_GT(printer.Start("C:\\out\\marks.pdf"), 0);
    ASSERT_GT(win::StartPage(printer.Dc()), 0);
    // Each line of text lies inside one of the link rectangles below, which use the same
    // coordinates as the text. This lets pdftohtml report the link around the word.
    for (int y : {1200, 1400, 1600}) win::TextOut(printer.Dc(), 600, y, "Linked", 6);
    EXPECT_GT(Pass(printer.Dc(), "[/PageMode /UseOutlines /Page 1 /View [/XYZ null null null] /DOCVIEW pdfmark "), 0);
    // This link names a destination that is defined only on page 2, so it cannot be resolved until
    // later.
    EXPECT_GT(Pass(printer.Dc(),
                   "[/Rect [ 595 1200 4500 1300 ] \n /Border [ 0 0 0 ] \n /Dest /SECTION_01000 \n /Subtype /Link \n "
                   "/ANN pdfmark"),
              0);
    // A link into another file, by the name of a destination there.
    EXPECT_GT(Pass(printer.Dc(),
                   "[/Rect [ 595 1400 4500 1500 ] \n /Dest /SECTION_02000 \n /Border [ 0 0 0 ] \n /Action /GoToR \n "
                   "/File (Publish.pdf) \n /Subtype /Link \n/ANN pdfmark"),
              0);
    // A launch of a PDF without a destination; it is expected in the output as a jump to that
    // file's first page.
    EXPECT_GT(Pass(printer.Dc(),
                   "[/Rect [ 595 1600 4500 1700 ] \n /Border [ 0 0 0 ] \n /Action /Launch \n /File (03000.pdf) \n "
                   "/Subtype /Link \n/ANN pdfmark"),
              0);
    ASSERT_GT(win::EndPage(printer.Dc()), 0);
    ASSERT_GT(win::StartPage(printer.Dc()), 0);
    EXPECT_GT(Pass(printer.Dc(), "[/Dest /SECTION_01000 \n /View [/XYZ null null null] \n /DEST pdfmark"), 0);
    ASSERT_GT(win::EndPage(printer.Dc()), 0);
    // The outline marks come after the last page and so name their pages themselves. Count gives
    // the number of direct children whatever its sign: DIVISION 1 takes the entry 01000, which has
    // one child of its own, and 01100, and Index is back at the top. The backslashes keep the
    // brackets inside the title from ending it.
    for (const char* mark :
         {"[/Count -2 /Page 1 /View [/XYZ 72 792 null] /Title (DIVISION 1) /OUT pdfmark\n",
          "[/Count 1 /Page 2 /View [/XYZ 72 792 null] /Title (01000 - Summary \\(of\\) Work) /OUT pdfmark\n",
          "[/Page 2 /View [/XYZ 72 700 null] /Title (Part 1 General) /OUT pdfmark\n",
          "[/Page 2 /View [/XYZ 72 600 null] /Title (01100 - Alternates) /OUT pdfmark\n",
          "[/Page 1 /View [/XYZ 72 792 null] /Title (Index) /OUT pdfmark\n"})
        EXPECT_GT(Pass(printer.Dc(), mark), 0) << mark;
    ASSERT_GT(win::EndDoc(printer.Dc()), 0);
    const fs::path pdf = Host("C:\\out\\marks.pdf");
    const std::string info = Output("pdfinfo " + Quote(pdf));
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    // Without its first letter the word matches both Error and error; Output includes the tool's
    // error stream, so a complaint would be seen here.
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
    const std::string dests = Output("pdfinfo -dests " + Quote(pdf));
    EXPECT_NE(dests.find("2 [ XYZ null null null      ] \"SECTION_01000\""), std::string::npos) << dests;
    const std::string xml = Output("pdftohtml -xml -i -stdout -q " + Quote(pdf));
    // The nesting must follow from the counts alone, as the marks came as a flat list.
    EXPECT_NE(xml.find("<outline>\n<item page=\"1\">DIVISION 1</item>\n<outline>\n<item page=\"2\">01000 - Summary "
                       "(of) Work</item>\n<outline>\n<item page=\"2\">Part 1 General</item>\n</outline>\n<item "
                       "page=\"2\">01100 - Alternates</item>\n</outline>\n<item page=\"1\">Index</item>\n</outline>"),
              std::string::npos)
        << xml;
    // Some entries are looked up in the raw file, which works because they are written there as
    // plain text.
    const std::string bytes = testkit::Sandbox::ReadHost(pdf);
    EXPECT_NE(bytes.find("/Title (DIVISION 1)\n   /Parent"), std::string::npos);
    EXPECT_NE(bytes.find("/PageMode /UseOutlines"), std::string::npos);
    // The link inside the file reaches the destination's page; the others name their files.
    EXPECT_NE(xml.find("<a href=\"marks.html#2\">Linked</a>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<a href=\"Publish.pdf\">Linked</a>"), std::string::npos) << xml;
    EXPECT_NE(bytes.find("/A << /S /GoToR /F (Publish.pdf) /D (SECTION_02000) >>"), std::string::npos);
    // The launch has become a jump to page index 0, the first, fitted to the window.
    EXPECT_NE(bytes.find("/A << /S /GoToR /F (03000.pdf) /D [0 /Fit] >>"), std::string::npos);
}

// The pages of a document, each "page N:" and the targets of the links on it, as poppler
// reads them.
std::string LinksByPage(const fs::path& pdf) {
    const std::string xml = Output("pdftohtml -xml -i -stdout -q " + Quote(pdf));
    std::string out;
    // Cuts the XML into one piece for each page, from one page tag to the next. On the last page
    // next is npos, so the piece runs to the end of the text and the loop stops.
    for (std::size_t at = xml.find("<page number=\""); at != std::string::npos;) {
        const std::size_t next = xml.find("<page number=\"", at + 1);
        const std::string page = xml.substr(at, next - at);
        // The opening text of the page tag is 14 characters long, so the number starts there and
        // ends at the next quote; in the same way a link's target starts 9 characters after its
        // tag begins.
        out += "page " + page.substr(14, page.find('"', 14) - 14) + ":";
        for (std::size_t a = page.find("<a href=\""); a != std::string::npos; a = page.find("<a href=\"", a + 1))
            out += " " + page.substr(a + 9, page.find('"', a + 9) - a - 9);
        out += "\n";
        at = next;
    }
    return out;
}

// A long document's links land on their own pages, a link given between two pages on the
// page just ended; the pages without links are written once, as cairo wrote them.
TEST_F(GdiPdf, LinksOnScatteredPagesOfALongDocumentLandOnTheirPages) {
    // Builds a link mark whose rectangle is 100 units high from the given y, enough to cover a
    // line of text drawn at that y.
    const auto link = [](int y, const char* target) {
        return "[/Rect [ 595 " + std::to_string(y) + " 4500 " + std::to_string(y + 100) +
               " ] \n /Border [ 0 0 0 ] \n " + target + " \n /Subtype /Link \n/ANN pdfmark";
    };
    // The marks given on a page, and one given after its end.
    const std::map<int, std::string> during = {
        {1, link(1200, "/Dest /SECTION_09000")},
        {6, link(1200, "/Dest /SECTION_09000")},
        {9, "[/Dest /SECTION_09000 \n /View [/XYZ null null null] \n /DEST pdfmark"},
        {12, link(1200, "/Action /GoToR \n /File (Other.pdf) \n /Dest /SECTION_01000")}};
    const std::map<int, std::string> after = {{3, link(1200, "/Action /Launch \n /File (03000.pdf)")}};
    PdfPrinter printer;
    ASSERT_GT(printer.Start("C:\\out\\long.pdf"), 0);
    for (int page = 1; page <= 12; ++page) {
        ASSERT_GT(win::StartPage(printer.Dc()), 0);
        // The same word stands on all twelve pages, so a link put on the wrong page would also
        // find text there and show up in the list.
        win::TextOut(printer.Dc(), 600, 1200, "Linked", 6);
        if (during.contains(page)) {
            EXPECT_GT(Pass(printer.Dc(), during.at(page)), 0) << page;
        }
        ASSERT_GT(win::EndPage(printer.Dc()), 0);
        // At this point page 3 has ended and page 4 has not begun; the mark must go to page 3.
        if (after.contains(page)) {
            EXPECT_GT(Pass(printer.Dc(), after.at(page)), 0) << page;
        }
    }
    ASSERT_GT(win::EndDoc(printer.Dc()), 0);
    const fs::path pdf = Host("C:\\out\\long.pdf");
    EXPECT_EQ(LinksByPage(pdf),
              "page 1: long.html#9\npage 2:\npage 3: 03000.pdf\npage 4:\npage 5:\npage 6: long.html#9\npage 7:\n"
              "page 8:\npage 9:\npage 10:\npage 11:\npage 12: Other.pdf\n");
    const std::string bytes = testkit::Sandbox::ReadHost(pdf);
    std::size_t pageObjects = 0;
    // The blank after Page keeps the page tree's Pages objects out of the count.
    for (std::size_t at = bytes.find("<< /Type /Page "); at != std::string::npos;
         at = bytes.find("<< /Type /Page ", at + 1))
        ++pageObjects;
    // Pages 1, 3, 6 and 12 carry links and appear twice, so 12 becomes 16; page 9, with only a
    // destination, adds nothing.
    EXPECT_EQ(pageObjects, 12u + 4u);  // the four linked pages written again in the update
    EXPECT_EQ(Output("pdfinfo " + Quote(pdf)).find("rror"), std::string::npos);
}

TEST_F(GdiPdf, ReadOnlyDriveRefusesAndKeepsTheOlderFile) {
    const fs::path folder = sandbox.AddDrive('R', {});
    testkit::Sandbox::WriteHost(folder / "old.pdf", "older");
    // The drive is made read-only once the older file is on it.
    sandbox.SetDrive('R', {.readOnly = true});
    PdfPrinter printer;
    // The refusal comes from StartDoc already, before a page is printed, and the error code tells
    // a write-protected drive from other failures.
    EXPECT_EQ(printer.Start("R:\\old.pdf"), win::SP_ERROR);
    EXPECT_EQ(win::GetLastError(), win::ERROR_WRITE_PROTECT);
    EXPECT_EQ(testkit::Sandbox::ReadHost(folder / "old.pdf"), "older");
}

TEST_F(GdiPdf, FullDriveFailsTheDocumentAndKeepsTheOlderFile) {
    const fs::path folder = sandbox.AddDrive('F', {.free = 2000});
    testkit::Sandbox::WriteHost(folder / "old.pdf", "older");
    PdfPrinter printer;
    // A nearly full drive does not stop the document from starting, and the pages succeed too; the
    // shortage is reported by EndDoc, when the file has to be stored.
    ASSERT_GT(printer.Start("F:\\old.pdf"), 0);
    for (int i = 0; i < 3; ++i) printer.Page("A page that does not fit on the drive");
    EXPECT_EQ(win::EndDoc(printer.Dc()), win::SP_OUTOFDISK);
    EXPECT_EQ(testkit::Sandbox::ReadHost(folder / "old.pdf"), "older");
}

TEST_F(GdiPdf, FailedRenameKeepsTheOlderFile) {
    testkit::Sandbox::WriteHost(Host("C:\\out") / "old.pdf", "older");
    PdfPrinter printer;
    ASSERT_GT(printer.Start("C:\\out\\old.pdf"), 0);
    printer.Page("never seen");
    // Armed only after the page is done, so the failure strikes in EndDoc, as the finished file is
    // about to take the older one's place.
    win::fault::Arm("atomic.rename");
    EXPECT_EQ(win::EndDoc(printer.Dc()), win::SP_ERROR);
    // Disarmed at once, so that the fault cannot reach later tests.
    win::fault::Clear();
    EXPECT_EQ(testkit::Sandbox::ReadHost(Host("C:\\out") / "old.pdf"), "older");
    // Only old.pdf may be left: the failed attempt has to remove its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("C:\\out")), fs::directory_iterator()), 1);
}

TEST_F(GdiPdf, PostScriptOutputCarriesThePassThroughBytesInItsPage) {
    PdfPrinter printer;
    // The same printer writes PostScript here; what differs from the other tests is the ending of
    // the output name.
    ASSERT_GT(printer.Start("C:\\out\\01000scp.ps", "Section 01000"), 0);
    printer.Page("First page");
    ASSERT_GT(win::StartPage(printer.Dc()), 0);
    const std::string mark = "[ /Dest /SEC01000 /DEST pdfmark";
    // The result counts the mark's own 31 bytes, without the two length bytes sent ahead of them.
    EXPECT_EQ(Pass(printer.Dc(), mark), int(mark.size()));
    ASSERT_GT(win::EndPage(printer.Dc()), 0);
    ASSERT_GT(win::EndDoc(printer.Dc()), 0);
    const std::string ps = testkit::Sandbox::ReadHost(Host("C:\\out\\01000scp.ps"));
    // Searching backwards from position 0 can match only at the start, so this checks how the file
    // begins.
    EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_NE(ps.find("%%Pages: 2\n"), std::string::npos);
    EXPECT_NE(ps.find("%%Title: Section 01000\n"), std::string::npos);
    const std::size_t second = ps.find("%%Page: 2 2");
    // The scale 0.12 is 72 / 600, from device units to points. With the origin moved up to 792 and
    // y turned round, the device point 600, 600 lands at 72, 720, so marks can use the same
    // coordinates as drawing calls.
    const std::size_t placed = ps.find("gsave 0 792 translate 0.12 -0.12 scale\n" + mark + "\ngrestore\nshowpage\n");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(placed, std::string::npos);
    EXPECT_GT(placed, second);
    // The lines before the mark take 39 characters. The first place the mark is found must be this
    // one, so it is not on page 1 either.
    EXPECT_EQ(ps.find(mark), placed + 39);  // only on its own page
}

// A PNG and a JPEG picture on a page: the PDF holds the PNG's pixels and the JPEG file as
// it is, each at the size it was placed at (600 device units to the inch).
TEST_F(GdiPdf, PicturesKeepTheirPixelsAtThePlacedSize) {
    PdfPrinter printer;
    ASSERT_GT(printer.Start("C:\\out\\pictures.pdf"), 0);
    ASSERT_GT(win::StartPage(printer.Dc()), 0);
    // A gradient that differs from pixel to pixel; the largest values, 29 * 8 = 232 and 19 * 8 =
    // 152, still fit in a byte.
    const auto grey = [](int x, int y) { return win::RGB(x * 8, y * 8, 128); };
    const std::string png = picturetest::Png(30, 20, grey);
    const std::string jpeg = picturetest::Jpeg(16, 16, grey);
    const win::BITMAPINFO pngInfo = picturetest::InfoOf(png, win::BI_PNG, 30, 20);
    const win::BITMAPINFO jpegInfo = picturetest::InfoOf(jpeg, win::BI_JPEG, 16, 16);
    // As on a screen surface, the result is the number of source rows, not the 800 units painted.
    EXPECT_EQ(win::StretchDIBits(printer.Dc(), 600, 600, 1200, 800, 0, 0, 30, 20, png.data(), &pngInfo,
                                 win::DIB_RGB_COLORS, win::SRCCOPY),
              20);
    EXPECT_EQ(win::StretchDIBits(printer.Dc(), 600, 2000, 300, 300, 0, 0, 16, 16, jpeg.data(), &jpegInfo,
                                 win::DIB_RGB_COLORS, win::SRCCOPY),
              16);
    ASSERT_GT(win::EndPage(printer.Dc()), 0);
    ASSERT_GT(win::EndDoc(printer.Dc()), 0);
    // The encoding column tells the two apart: the PNG's pixels are listed as a plain image, while
    // jpeg shows that the second picture was not turned into pixels first. The sizes are those of
    // the sources, not of the placed areas.
    const std::string list = Output("pdfimages -list " + Quote(Host("C:\\out\\pictures.pdf")));
    EXPECT_NE(list.find("1     0 image      30    20  rgb     3   8  image  yes"), std::string::npos) << list;
    EXPECT_NE(list.find("1     1 image      16    16  rgb     3   8  jpeg   yes"), std::string::npos) << list;
    EXPECT_NE(list.find("  15    15 "), std::string::npos) << list;  // 30 pixels over two inches
    EXPECT_NE(list.find("  32    32 "), std::string::npos) << list;  // 16 pixels over half an inch
}

// The IHDR width and height of a PNG file, or {0, 0}.
std::pair<int, int> PngSize(const std::string& png) {
    // Height ends at byte 24, so a shorter file, or one that is missing and read as empty, gives
    // {0, 0} instead of a read past the end.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return {0, 0};
    const auto number = [&](std::size_t at) {
        int n = 0;
        // The high byte comes first: 0, 0, 3, 82 is 3 * 256 + 82 = 850. The cast keeps bytes above
        // 127 from counting as negative.
        for (std::size_t i = at; i < at + 4; ++i) n = n * 256 + static_cast<unsigned char>(png[i]);
        return n;
    };
    return {number(16), number(20)};
}

TEST_F(GdiPdf, PngOutputWritesEachPageAtThePrinterResolution) {
    win::DEVMODEA dm{};
    // The fields mask says which members are set; here it is only the resolution, 100 units to the
    // inch.
    dm.dmFields = win::DM_PRINTQUALITY;
    dm.dmPrintQuality = 100;
    const win::HDC dc = win::CreateDC(nullptr, win::kPdfPrinterName, nullptr, &dm);
    testkit::Sandbox::WriteHost(Host("C:\\out") / "page.png", "older");
    win::DOCINFOA doc{20, "Pictures", "C:\\out\\page.png", nullptr, 0};
    // The aborted round has to run first, because it checks that the older file is still there and
    // the second round replaces it.
    for (const bool abort : {true, false}) {
        ASSERT_GT(win::StartDoc(dc, &doc), 0);
        for (const char* text : {"One", "Two"}) {
            ASSERT_GT(win::StartPage(dc), 0);
            win::TextOut(dc, 100, 100, text, 3);
            ASSERT_GT(win::EndPage(dc), 0);
        }
        if (abort) {
            EXPECT_EQ(win::AbortDoc(dc), 1);
            EXPECT_EQ(testkit::Sandbox::ReadHost(Host("C:\\out") / "page.png"), "older");
            // The first page alone would not show this: the second page's file must not appear
            // either when the document is aborted.
            EXPECT_FALSE(fs::exists(Host("C:\\out") / "page-2.png"));
        } else {
            ASSERT_GT(win::EndDoc(dc), 0);
        }
    }
    // The first page takes the name as given; the next gets its number before the extension.
    const std::string first = testkit::Sandbox::ReadHost(Host("C:\\out") / "page.png");
    const std::string second = testkit::Sandbox::ReadHost(Host("C:\\out") / "page-2.png");
    // Letter paper at the resolution asked for: 8.5 * 100 by 11 * 100 pixels.
    EXPECT_EQ(PngSize(first), std::make_pair(850, 1100));
    EXPECT_EQ(PngSize(second), std::make_pair(850, 1100));
    // The pages differ only in their word, so equal files would mean that one page was written
    // twice.
    EXPECT_NE(first, second);
    // Just the two pages are left, with nothing over from the aborted round.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("C:\\out")), fs::directory_iterator()), 2);

    sandbox.AddDrive('R', {.readOnly = true});
    win::DOCINFOA refused{20, "Pictures", "R:\\page.png", nullptr, 0};
    EXPECT_EQ(win::StartDoc(dc, &refused), win::SP_ERROR);
    EXPECT_EQ(win::GetLastError(), win::ERROR_WRITE_PROTECT);
    win::DeleteDC(dc);
}

// A printing process killed as it puts its PDF in place leaves the older PDF whole; its
// temporary file is never listed and the next document printed there removes it.
TEST_F(GdiPdf, ChildKilledAtRenameKeepsTheOlderPdf) {
    const fs::path printed = Host("C:\\out\\doc.pdf");
    {
        // The printer lives in a block of its own, so its context is gone before the child process
        // prints to the same file.
        PdfPrinter printer;
        ASSERT_GT(printer.Start("C:\\out\\doc.pdf"), 0);
        printer.Page("The older document");
        ASSERT_GT(win::EndDoc(printer.Dc()), 0);
    }
    const std::string older = testkit::Sandbox::ReadHost(printed);
    const fs::path child = testkit::TestProgramFolder() / "print_pdf";
    // The environment variable arms the fault in the child alone, at the same rename that the test
    // of a failed rename uses. The child ends there and has no chance to clean up.
    const testkit::RunResult killed =
        testkit::RunProgram(child, {"C:\\out\\doc.pdf", "3"}, {.env = {{"QM_FAULT", "atomic.rename:1:exit"}}});
    EXPECT_NE(killed.exitCode, 0);
    EXPECT_EQ(testkit::Sandbox::ReadHost(printed), older);
    EXPECT_NE(Output("pdfinfo " + Quote(printed)).find("Pages:           1\n"), std::string::npos);
    // The host folder really holds two files, the older PDF and the temporary one left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("C:\\out")), fs::directory_iterator()), 2);
    win::WIN32_FIND_DATA found{};
    // The broad pattern would also catch a temporary name built around doc, yet the emulated
    // search must return doc.pdf and nothing after it.
    const win::HANDLE search = win::FindFirstFile("C:\\out\\*doc*", &found);
    ASSERT_NE(search, win::INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, "doc.pdf");
    EXPECT_EQ(win::FindNextFile(search, &found), win::FALSE);
    win::FindClose(search);

    // The same program without the fault: it replaces the PDF with one of two pages, and the
    // leftover is gone, so the folder is back to one file.
    EXPECT_EQ(testkit::RunProgram(child, {"C:\\out\\doc.pdf", "2"}).exitCode, 0);
    EXPECT_NE(Output("pdfinfo " + Quote(printed)).find("Pages:           2\n"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(Host("C:\\out")), fs::directory_iterator()), 1);
}

TEST_F(GdiPdf, AbortDocWritesNothingAndAbortProcStopsBetweenPages) {
    testkit::Sandbox::WriteHost(Host("C:\\out") / "old.pdf", "older");
    PdfPrinter printer;
    ASSERT_GT(printer.Start("C:\\out\\old.pdf"), 0);
    printer.Page("dropped");
    EXPECT_EQ(win::AbortDoc(printer.Dc()), 1);
    EXPECT_EQ(testkit::Sandbox::ReadHost(Host("C:\\out") / "old.pdf"), "older");
    // The abort has ended the document, so there is none left for EndDoc to finish.
    EXPECT_EQ(win::EndDoc(printer.Dc()), win::SP_ERROR);

    // Static because the callback is a plain function pointer: a lambda that captured a local
    // variable could not be converted to one.
    static int asked = 0;
    // Answers yes the first time and no the second. It is asked once at the end of each page, so
    // page one goes through and the second EndPage reports the abort.
    win::SetAbortProc(printer.Dc(), [](win::HDC, int) -> win::BOOL { return ++asked < 2; });
    ASSERT_GT(printer.Start("C:\\out\\old.pdf"), 0);
    printer.Page("one");
    ASSERT_GT(win::StartPage(printer.Dc()), 0);
    EXPECT_EQ(win::EndPage(printer.Dc()), win::SP_APPABORT);
    EXPECT_EQ(asked, 2);
    // The refusal ended the whole document and not just the page, so no further page can start.
    EXPECT_EQ(win::StartPage(printer.Dc()), win::SP_ERROR);
    EXPECT_EQ(testkit::Sandbox::ReadHost(Host("C:\\out") / "old.pdf"), "older");
}

TEST_F(GdiPdf, DocumentCallsOutOfOrderFail) {
    PdfPrinter printer;
    // No document has been started, so neither the page calls nor a mark have anything to work on.
    EXPECT_EQ(win::StartPage(printer.Dc()), win::SP_ERROR);
    EXPECT_EQ(win::EndPage(printer.Dc()), win::SP_ERROR);
    EXPECT_EQ(Pass(printer.Dc(), "[/Dest /X /DEST pdfmark"), win::SP_ERROR);
    EXPECT_EQ(printer.Start(nullptr), win::SP_ERROR);
    EXPECT_EQ(win::StartDoc(0, nullptr), win::SP_ERROR);
    // This query takes the number of the escape in question as its input data. PASSTHROUGH is
    // reported as supported even though no document is open.
    int query = win::PASSTHROUGH;
    EXPECT_EQ(
        win::Escape(printer.Dc(), win::QUERYESCSUPPORT, sizeof query, reinterpret_cast<const char*>(&query), nullptr),
        1);
    // An escape that is not known gives 0, which differs from the negative result of a known one
    // that fails.
    EXPECT_EQ(win::Escape(printer.Dc(), 4096, 0, nullptr, nullptr), 0);
    EXPECT_EQ(win::CreateDC(nullptr, "No such printer", nullptr, nullptr), 0u);
}

}  // namespace
