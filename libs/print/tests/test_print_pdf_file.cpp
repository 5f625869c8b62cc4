/*
 * Prints real PDF files through the built-in printer and reads them back with the command line
 * tools pdfinfo and pdftohtml, which must be installed. The fixture sets up a device context in
 * points and passes the PDF output's marks to the printer, and the tests play the part of the
 * layout by starting pages, drawing lines and keeping the page number and file base up to date.
 * Links and bookmarks gather in the job state along the way, and the outline is written from them
 * just before the document ends.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "libs/print/pdf_output.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/print_job.h"
#include "platform/printers.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Error output is joined to the normal output, so a tool that is missing or fails shows its
// message in the test's failure text. If the pipe cannot be opened the loop does not run and the
// result is empty.
std::string CommandOutput(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    std::array<char, 4096> chunk{};
    for (std::size_t n; pipe && (n = std::fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0;)
        out.append(chunk.data(), n);
    return out;
}

int32_t ValidSection(const char* name) { return std::string(name).size() >= 5 ? 1 : 0; }
// Reads the first two characters as digits, so "07000" gives 0 * 10 + 7 = 7. The name must have at
// least two.
int32_t DivisionOf(const char* name) { return (name[0] - '0') * 10 + (name[1] - '0'); }
// Gives every division an empty name, which makes the outline fall back to titles such as
// "DIVISION 7".
char* NoDivisionName(int32_t, char* buffer, int32_t, int32_t, int32_t) {
    buffer[0] = '\0';
    return buffer;
}

// Prints lines through the built-in PDF printer in points, as the layout does, with the
// PDF output's marks on the printer's PASSTHROUGH.
class PrintPdfFile : public ::testing::Test {
protected:
    PrintPdfFile() : dc_(win::CreateDC(nullptr, win::kPdfPrinterName, nullptr, nullptr)) {
        fs::create_directories(sandbox_.HostOf("C:\\out"));
        // The mapping mode comes first because the extents have no effect in the fixed modes, and
        // in the isotropic mode the window extent has to be set before the viewport. The result is
        // 72 units to the inch: on a printer of 600 dots per inch, 72 units cover 600 dots.
        win::SetMapMode(dc_, win::MM_ISOTROPIC);
        win::SetWindowExtEx(dc_, 72, 72, nullptr);
        win::SetViewportExtEx(dc_, win::GetDeviceCaps(dc_, win::LOGPIXELSX), win::GetDeviceCaps(dc_, win::LOGPIXELSY),
                              nullptr);
        win::LOGFONTA lf{};
        // A negative height asks for the height of the characters without the leading, here 12
        // points.
        lf.lfHeight = -12;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
        font_ = win::CreateFontIndirect(&lf);
        win::SelectObject(dc_, font_);
        pdf_.bindings.isValidSectionName = ValidSection;
        // PASSTHROUGH data begins with its length in two bytes, low byte first, so a mark of 300
        // bytes starts with 0x2C 0x01. A mark may be at most 65535 bytes long.
        pdf_.send = [this](const std::string& mark) {
            std::string data(2, '\0');
            data[0] = char(mark.size() & 0xFF);
            data[1] = char(mark.size() >> 8);
            data += mark;
            return win::Escape(dc_, win::PASSTHROUGH, int(data.size()), data.data(), nullptr) > 0;
        };
    }
    ~PrintPdfFile() override {
        // The context goes first because the font is still selected into it, and a font must not
        // be deleted while selected.
        win::DeleteDC(dc_);
        win::DeleteObject(font_);
    }
    void Start(const char* output) {
        win::DOCINFOA doc{20, "Published", output, nullptr, 0};
        ASSERT_GT(win::StartDoc(dc_, &doc), 0);
    }
    // Draws the text and then hands the same line to the PDF output, as one run an inch from the
    // left edge. The nesting is -1 for a section title, 0 for a part and 1 for other text; title
    // wins if both are set.
    void Line(const std::string& text, int32_t top, bool ready = false, bool title = false, bool part = false) {
        win::TextOut(dc_, 72, top, text.c_str(), int(text.size()));
        tagformat::TextLine runs(1);
        runs[0].text = text;
        runs[0].x = 72;
        runs[0].height = 14;
        runs[0].nesting = title ? -1 : part ? 0 : 1;
        qmprint::WritePdfLink(pdf_, dc_, qmprint::LayoutLine{runs, top, 14, ready, part, title});
    }
    // Quoted for the shell, as the path goes into a command line.
    std::string Host(const char* win) { return "'" + sandbox_.HostOf(win).string() + "'"; }

    testkit::Sandbox sandbox_;
    win::HDC dc_;
    win::HFONT font_ = 0;
    qmprint::PdfJobState pdf_;
};

// The contents page has to come first: its links fill linkTargets, and a section gets a
// destination only if its number is found there. As the contents are page 1, the two sections are
// expected on pages 2 and 3.
TEST_F(PrintPdfFile, TocLinksReachTheDestinationsOfTheCombinedFileAndTheOutlineNests) {
    pdf_.publishMode = pdf_.bookmarkMode = true;
    pdf_.format = 0x20000 | 0x10000;
    Start("C:\\out\\PUBLISH.pdf");
    ASSERT_GT(win::StartPage(dc_), 0);
    pdf_.pdfPage = 1;
    pdf_.tocLinkMode = true;
    Line("01000   Summary of Work", 100);
    Line("02000   Site Work", 300);
    pdf_.tocLinkMode = false;
    ASSERT_GT(win::EndPage(dc_), 0);
    for (const char* base : {"01000", "02000"}) {
        ASSERT_GT(win::StartPage(dc_), 0);
        ++pdf_.pdfPage;
        pdf_.currentFileBase = pdf_.fileBase = base;
        // Set anew for each section, so that its first line carries the destination the contents
        // link points to.
        pdf_.destinationPending = qmprint::IsLinkTarget(pdf_.linkTargets, base);
        Line(std::string("SECTION ") + base, 0, true, true);
        ASSERT_GT(win::EndPage(dc_), 0);
    }
    // Written after the last page but before EndDoc, because the marks travel through the open
    // document.
    qmprint::WritePdfOutline(pdf_, false);
    ASSERT_GT(win::EndDoc(dc_), 0);
    const std::string pdf = Host("C:\\out\\PUBLISH.pdf");
    const std::string dests = CommandOutput("pdfinfo -dests " + pdf);
    EXPECT_NE(dests.find("2 [ XYZ null null null      ] \"SECTION_01000\""), std::string::npos) << dests;
    EXPECT_NE(dests.find("3 [ XYZ null null null      ] \"SECTION_02000\""), std::string::npos) << dests;
    const std::string xml = CommandOutput("pdftohtml -xml -i -stdout -q " + pdf);
    EXPECT_NE(xml.find("<a href=\"PUBLISH.html#2\">01000   Summary of Work</a>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<a href=\"PUBLISH.html#3\">02000   Site Work</a>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<outline>\n<item page=\"2\">01000 - SECTION 01000</item>\n"
                       "<item page=\"3\">02000 - SECTION 02000</item>\n</outline>"),
              std::string::npos)
        << xml;
    EXPECT_NE(CommandOutput("pdfinfo " + pdf).find("Pages:           3"), std::string::npos);
}

// The contents are printed to PROJECT.pdf, yet the link has to name PUBLISH.pdf, the file that
// holds the sections.
TEST_F(PrintPdfFile, ASeparateTocLinksIntoThePublishedFileByName) {
    pdf_.publishMode = pdf_.separateDocument = pdf_.tocLinkMode = true;
    Start("C:\\out\\PROJECT.pdf");
    ASSERT_GT(win::StartPage(dc_), 0);
    Line("01000   Summary of Work", 100);
    ASSERT_GT(win::EndPage(dc_), 0);
    ASSERT_GT(win::EndDoc(dc_), 0);
    const std::string xml = CommandOutput("pdftohtml -xml -i -stdout -q " + Host("C:\\out\\PROJECT.pdf"));
    EXPECT_NE(xml.find("<a href=\"PUBLISH.pdf\">01000   Summary of Work</a>"), std::string::npos) << xml;
}

// 800 sections of one page each, a part in each, in divisions 1 to 8 without names.
TEST_F(PrintPdfFile, EightHundredSectionsGiveAFlatOutlineOfDivisionsByNumber) {
    pdf_.publishMode = pdf_.bookmarkMode = true;
    pdf_.bindings.getDivisionNumber = DivisionOf;
    pdf_.bindings.getDivision = NoDivisionName;
    Start("C:\\out\\PUBLISH.pdf");
    for (int i = 0; i < 800; ++i) {
        char base[24];
        // Gives 100 sections to each division: 0 becomes "01000", 123 becomes "02023" and 600
        // becomes "07000", which is printed on page 601.
        std::snprintf(base, sizeof base, "%02d%03d", 1 + i / 100, i % 100);
        ASSERT_GT(win::StartPage(dc_), 0);
        pdf_.pdfPage = i + 1;
        pdf_.currentFileBase = pdf_.fileBase = base;
        Line(std::string("SECTION ") + base, 0, true, true);
        Line("1.1 Part", 200, true, false, true);
        ASSERT_GT(win::EndPage(dc_), 0);
    }
    qmprint::WritePdfOutline(pdf_, true);
    ASSERT_GT(win::EndDoc(dc_), 0);
    const std::string pdf = Host("C:\\out\\PUBLISH.pdf");
    EXPECT_NE(CommandOutput("pdfinfo " + pdf).find("Pages:           800"), std::string::npos);
    const std::string xml = CommandOutput("pdftohtml -xml -i -stdout -q " + pdf);
    const std::size_t at = xml.find("<outline>");
    ASSERT_NE(at, std::string::npos) << xml.substr(0, 2000);
    // Searches for the last closing tag because outlines are nested; 10 is the length of
    // "</outline>".
    const std::string outline = xml.substr(at, xml.rfind("</outline>") + 10 - at);
    std::size_t items = 0;
    for (std::size_t p = outline.find("<item"); p != std::string::npos; p = outline.find("<item", p + 1)) ++items;
    // 800 sections and 8 divisions. The parts were sent as bookmarks too, but a flat outline
    // leaves them out.
    EXPECT_EQ(items, 808u);
    EXPECT_EQ(outline.find("1.1 Part"), std::string::npos);
    EXPECT_NE(outline.find("<item page=\"601\">DIVISION 7</item>\n<outline>\n<item page=\"601\">SECTION 07000</item>"),
              std::string::npos)
        << outline.substr(0, 3000);
}

}  // namespace
