// A cover page drawn on a device: lines in their fonts and alignments, pictures in the text
// flow at their sizes, pages as needed; on the built-in PDF printer the picture is in the PDF.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "explorer/printing/RtfPrint.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"
#include "platform/printers.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

// A PNG file of 4 by 2 blue pixels, in the hexadecimal digits of a picture group.
constexpr const char* kPngHex =
    "89504e470d0a1a0a0000000d4948445200000004000000020802000000f0caea3400000010494441547"
    "8da6350703800470cc81c00701a0901f471bced0000000049454e44ae426082";

std::string Printed(const Rtf::Document& document) {
    std::string drawn;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    EXPECT_TRUE(Rtf::PrintDocument(dc, document, "cover.rtf"));
    win::DeleteDC(dc);
    return drawn;
}

// A picture group of the PNG with the given size words.
std::string Png(const std::string& words) { return "{\\pict\\pngblip" + words + " " + kPngHex + "}"; }

TEST(PrintingRtfPrint, DrawsEachParagraphInItsAlignment) {
    const std::optional<Rtf::Document> document =
        Rtf::Read("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs24 COVER\\par\\pard\\qr right\\par\\pard left}");
    ASSERT_TRUE(document);
    EXPECT_EQ(
        "startdoc \"cover.rtf\" \"\"\nstartpage\n"
        "text (393,96) Arial #000000 \"COVER\"\n"
        "text (690,115) Arial #000000 \"right\"\n"
        "text (96,134) Arial #000000 \"left\"\n"
        "endpage\nenddoc\n",
        Printed(*document));
}

TEST(PrintingRtfPrint, LongTextWrapsAndGoesOnToANewPage) {
    std::string rtf = "{\\rtf1\\fs20 ";
    for (int i = 0; i < 30; ++i)
        rtf +=
            "A paragraph of the cover sheet long enough to be wrapped at the right margin of the page, "
            "going on to its second line. \\par ";
    const std::optional<Rtf::Document> document = Rtf::Read(rtf + "}");
    ASSERT_TRUE(document);
    const std::string drawn = Printed(*document);
    std::size_t pages = 0;
    for (std::size_t at = drawn.find("startpage"); at != std::string::npos; at = drawn.find("startpage", at + 1))
        ++pages;
    EXPECT_EQ(2u, pages);
    EXPECT_NE(std::string::npos, drawn.find("text (96,112) Times New Roman #000000 \"its \""));
}

struct RtfPrintPictureCase {
    const char* name;
    std::string body;   // of the document, after "{\rtf1\fs24 "
    const char* drawn;  // between startpage and the last endpage
};

class PrintingRtfPictures : public ::testing::TestWithParam<RtfPrintPictureCase> {};

// The recording surface has 96 device units to the inch and one-inch margins: the
// printable area runs from (96,96) to (720,960); a 12-point line is 19 units high.
TEST_P(PrintingRtfPictures, StandInTheTextFlow) {
    const std::optional<Rtf::Document> document = Rtf::Read("{\\rtf1\\fs24 " + GetParam().body + "}");
    ASSERT_TRUE(document);
    EXPECT_EQ(std::string("startdoc \"cover.rtf\" \"\"\nstartpage\n") + GetParam().drawn + "endpage\nenddoc\n",
              Printed(*document));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintingRtfPictures,
    ::testing::Values(
        RtfPrintPictureCase{"AtItsGoalSizeWithTextBelow",
                            "Above\\par " + Png("\\picwgoal1440\\pichgoal720") + "\\par Below",
                            "text (96,96) Times New Roman #000000 \"Above\"\n"
                            "picture (96,115)-(192,163) 4x2 \"png\"\n"
                            "text (96,163) Times New Roman #000000 \"Below\"\n"},
        RtfPrintPictureCase{"ScaledByItsPercentages", Png("\\picwgoal1440\\pichgoal720\\picscalex50\\picscaley200"),
                            "picture (96,96)-(144,192) 4x2 \"png\"\n"},
        RtfPrintPictureCase{"AtItsPixelSizeWithoutGoals", Png(""), "picture (96,96)-(100,98) 4x2 \"png\"\n"},
        RtfPrintPictureCase{"BesideTextOnItsBottomLine", "Logo " + Png("\\picwgoal720\\pichgoal720"),
                            "text (96,125) Times New Roman #000000 \"Logo \"\n"
                            "picture (126,96)-(174,144) 4x2 \"png\"\n"},
        RtfPrintPictureCase{"WiderThanThePageScaledIntoIt", "\\qc " + Png("\\picwgoal14400\\pichgoal1440"),
                            "picture (96,96)-(720,158) 4x2 \"png\"\n"},
        RtfPrintPictureCase{"TallerThanThePageScaledIntoIt", Png("\\picwgoal1440\\pichgoal31680"),
                            "picture (96,96)-(135,960) 4x2 \"png\"\n"},
        RtfPrintPictureCase{"NotFittingBelowGoesToANewPage",
                            Png("\\picwgoal1440\\pichgoal8640") + "\\par " + Png("\\picwgoal1440\\pichgoal8640"),
                            "picture (96,96)-(192,672) 4x2 \"png\"\n"
                            "endpage\nstartpage\n"
                            "picture (96,96)-(192,672) 4x2 \"png\"\n"},
        RtfPrintPictureCase{"UnreadableBytesLeftOut", "{\\pict\\pngblip\\picwgoal1440\\pichgoal720 0102}Text",
                            "text (96,96) Times New Roman #000000 \"Text\"\n"}),
    testkit::RowName());

// The yMin of the word's box in pdftotext's -bbox output, -1 when it is not there.
double WordTop(const std::string& boxes, const std::string& word) {
    const std::size_t at = boxes.find(">" + word + "<");
    const std::size_t top = at == std::string::npos ? at : boxes.rfind("yMin=\"", at);
    return top == std::string::npos ? -1 : std::stod(boxes.substr(top + 6));
}

// The columns of the first picture's line of pdfimages -list.
std::vector<std::string> RtfPrintFirstImage(const std::string& list) {
    std::istringstream lines(list);
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(lines, line);
    std::istringstream words(line);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

TEST(PrintingRtfPrint, APictureOnThePdfPrinterIsInThePdfWithTextBelowIt) {
    testkit::Sandbox sandbox;
    const std::optional<Rtf::Document> document =
        Rtf::Read("{\\rtf1\\fs24 Above\\par " + Png("\\picwgoal1440\\pichgoal720") + "\\par Below}");
    ASSERT_TRUE(document);
    const win::HDC dc = win::CreateDC(nullptr, win::kPdfPrinterName, nullptr, nullptr);
    ASSERT_TRUE(Rtf::PrintDocument(dc, *document, "cover.rtf", "C:\\cover.pdf"));
    win::DeleteDC(dc);
    const std::string pdf = sandbox.HostOf("C:\\cover.pdf").string();
    const testkit::RunResult images = testkit::RunProgram("/usr/bin/pdfimages", {"-list", pdf});
    const std::vector<std::string> image = RtfPrintFirstImage(images.out);
    ASSERT_EQ(16u, image.size()) << images.out;
    // 4 by 2 pixels over one inch by half an inch: 4 pixels to the inch both ways.
    EXPECT_EQ("1 0 image 4 2", image[0] + " " + image[1] + " " + image[2] + " " + image[3] + " " + image[4]);
    EXPECT_EQ("4 4", image[12] + " " + image[13]) << images.out;
    const testkit::RunResult boxes = testkit::RunProgram("/usr/bin/pdftotext", {"-bbox", pdf, "-"});
    // "Above" stands at the one-inch margin, the picture below it from 86.4 points (a
    // 12-point line further) to 122.4, and "Below" under the picture.
    EXPECT_NEAR(72, WordTop(boxes.out, "Above"), 0.1) << boxes.out;
    EXPECT_NEAR(122.4, WordTop(boxes.out, "Below"), 0.1) << boxes.out;
}

}  // namespace
