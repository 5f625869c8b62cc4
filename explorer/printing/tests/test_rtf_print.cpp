// A cover page drawn on a device: lines in their fonts and alignments, pages as needed.
#include <gtest/gtest.h>

#include <string>

#include "explorer/printing/RtfPrint.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"

namespace {

std::string Printed(const Rtf::Document& document) {
    std::string drawn;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    EXPECT_TRUE(Rtf::PrintDocument(dc, document, "cover.rtf"));
    win::DeleteDC(dc);
    return drawn;
}

TEST(PrintingRtfPrint, DrawsEachParagraphInItsAlignment) {
    const std::optional<Rtf::Document> document =
        Rtf::Read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs24 COVER\\par\\pard\\qr right\\par\\pard left}");
    ASSERT_TRUE(document);
    EXPECT_EQ("startdoc \"cover.rtf\" \"\"\nstartpage\n"
              "text (393,96) Arial #000000 \"COVER\"\n"
              "text (690,115) Arial #000000 \"right\"\n"
              "text (96,134) Arial #000000 \"left\"\n"
              "endpage\nenddoc\n",
              Printed(*document));
}

TEST(PrintingRtfPrint, LongTextWrapsAndGoesOnToANewPage) {
    std::string rtf = "{\\rtf1\\fs20 ";
    for (int i = 0; i < 30; ++i)
        rtf += "A paragraph of the cover sheet long enough to be wrapped at the right margin of the page, "
               "going on to its second line. \\par ";
    const std::optional<Rtf::Document> document = Rtf::Read(rtf + "}");
    ASSERT_TRUE(document);
    const std::string drawn = Printed(*document);
    std::size_t pages = 0;
    for (std::size_t at = drawn.find("startpage"); at != std::string::npos; at = drawn.find("startpage", at + 1)) ++pages;
    EXPECT_EQ(2u, pages);
    EXPECT_NE(std::string::npos, drawn.find("text (96,112) Times New Roman #000000 \"its \""));
}

}  // namespace
