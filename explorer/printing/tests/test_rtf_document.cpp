// The cover sheet's rich text: what the reader takes from a file, what marks a document as
// not fully kept, pictures and their sizes, and documents written and read back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "explorer/printing/RtfDocument.h"
#include "explorer/printing/RtfPicture.h"
#include "testkit/row_name.h"

namespace {

// Feeds small RTF texts to the reader and compares the paragraphs, runs and pictures that come
// out, then does the reverse by writing a document and reading it back. Reading yields no document
// at all for text that is not RTF, so the tests assert the result before looking inside. Content
// that the document model cannot hold sets its partial flag and leaves the rest readable. Picture
// sizes are tested in two stages: the pixels found in the image's own header, and the size in
// twips, which falls back on those pixels where the picture states none.
Rtf::CharFormat Format(const char* font, int halfPoints) {
    Rtf::CharFormat format;
    format.font = font;
    format.halfPoints = halfPoints;
    return format;
}

TEST(PrintingRtfRead, TakesFontsColoursFormatsAndAlignments) {
    const std::optional<Rtf::Document> document = Rtf::Read(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Writer 5;}{\\info{\\title Hidden}}\\viewkind4\\uc1"
        "\\pard\\qc\\f0\\fs28\\b Cover\\b0\\par\r\n\\pard\\f1\\fs20 Caf\\'e9 \\cf1\\i\\ul\\strike red\\cf0\\i0\\ulnone"
        "\\strike0\\tab x\\line y\\u8364?\\{\\}\\\\\\par}");
    ASSERT_TRUE(document);
    ASSERT_EQ(3u, document->paragraphs.size());
    Rtf::CharFormat cover = Format("Arial", 28);
    cover.bold = true;
    EXPECT_EQ((Rtf::Paragraph{Rtf::Align::Centre, {{"Cover", cover, std::nullopt}}}), document->paragraphs[0]);
    Rtf::CharFormat red = Format("Times New Roman", 20);
    red.italic = red.underline = red.strike = true;
    // Colours are held in the Windows order with red in the lowest byte, so \red255 gives 0x0000FF
    // and not 0xFF0000.
    red.colour = 0x0000FF;
    EXPECT_EQ((Rtf::Paragraph{Rtf::Align::Left,
                              {{"Caf\xE9 ", Format("Times New Roman", 20), std::nullopt},
                               {"red", red, std::nullopt},
                               {"\tx\ny\x80{}\\", Format("Times New Roman", 20), std::nullopt}}}),
              document->paragraphs[1]);
    // The last \par ends the second paragraph and opens a third, which stays empty. It still adds
    // its own line end to the plain text below.
    EXPECT_TRUE(document->paragraphs[2].runs.empty());
    // Skipping the generator and the title does not count as a loss.
    EXPECT_FALSE(document->partial);
    EXPECT_EQ("Cover\r\nCaf\xE9 red\tx\ny\x80{}\\\r\n\r\n", Rtf::PlainText(*document));
}

struct PartialCase {
    const char* name;
    const char* rtf;
    bool partial;
    const char* text;
};

class PrintingRtfPartial : public ::testing::TestWithParam<PartialCase> {};

TEST_P(PrintingRtfPartial, OtherContentMarksTheDocument) {
    const std::optional<Rtf::Document> document = Rtf::Read(GetParam().rtf);
    ASSERT_TRUE(document);
    EXPECT_EQ(GetParam().partial, document->partial);
    EXPECT_EQ(GetParam().text, Rtf::PlainText(*document));
}

// A table, field, object or metafile marks the document, but readable text in it is kept. An
// unknown group opened with \* may be skipped without a mark, and so may \nonshppict, the
// alternative to a picture already read. In the binary row \bin3 takes the three bytes "{}}" as
// data, so the next brace closes the picture and "x" is text. Counting those bytes as braces would
// end the document before the "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintingRtfPartial,
    ::testing::Values(
        PartialCase{"Table", "{\\rtf1\\trowd\\cellx1000 a\\intbl\\cell\\row}", true, "a\r\n"},
        PartialCase{"FieldKeepsItsResult", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}}", true,
                    "shown\r\n"},
        PartialCase{"Object", "{\\rtf1{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}}}", true, "\r\n"},
        PartialCase{"MetafilePicture", "{\\rtf1{\\pict\\wmetafile8\\picw10 0102}}", true, "\r\n"},
        PartialCase{"IgnorableDestinationSkipped", "{\\rtf1 a{\\*\\unknown hidden}b}", false, "ab\r\n"},
        PartialCase{"ShapePictureKept",
                    "{\\rtf1{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict\\wmetafile8 01}}}", false,
                    "\r\n"},
        PartialCase{"UnclosedGroups", "{\\rtf1 a{\\b b", false, "ab\r\n"},
        PartialCase{"BinaryData", "{\\rtf1{\\pict\\pngblip\\bin3 {}}}x}", true, "x\r\n"}),
    testkit::RowName());

// The opening "{\rtf" alone is enough; neither a version number nor a closing brace is required.
TEST(PrintingRtfRead, OnlyRichTextIsRead) {
    EXPECT_FALSE(Rtf::Read("plain text"));
    EXPECT_FALSE(Rtf::Read(""));
    EXPECT_TRUE(Rtf::Read("{\\rtf"));
}

// Five thousand open groups would put a reader that calls itself for each group at risk of
// exhausting the stack. The text at the innermost level must still arrive.
TEST(PrintingRtfRead, DeepNestingIsSurvived) {
    const std::string deep = "{\\rtf1" + std::string(5000, '{') + "x" + std::string(5000, '}') + "}";
    const std::optional<Rtf::Document> document = Rtf::Read(deep);
    ASSERT_TRUE(document);
    EXPECT_EQ("x\r\n", Rtf::PlainText(*document));
}

// The line breaks among the hex digits are not data, so "ffd8" and "ffe0" join into four bytes.
// The size comes from the goals, 1440 by 720 twips or one inch by half an inch, and not from \picw
// and \pich.
TEST(PrintingRtfRead, APictureKeepsItsBytesAndSize) {
    const std::optional<Rtf::Document> document =
        Rtf::Read("{\\rtf1{\\pict\\jpegblip\\picw5\\pich5\\picwgoal1440\\pichgoal720\nffd8\nffe0}}");
    ASSERT_TRUE(document);
    ASSERT_EQ(1u, document->paragraphs.at(0).runs.size());
    const std::optional<Rtf::Picture>& picture = document->paragraphs[0].runs[0].picture;
    ASSERT_TRUE(picture);
    EXPECT_EQ((Rtf::Picture{"jpeg", "\xFF\xD8\xFF\xE0", 1440, 720}), *picture);
}

struct PictureCase {
    const char* name;
    const char* rtf;
    Rtf::Picture picture;
};

class PrintingRtfPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PrintingRtfPicture, IsReadSafely) {
    const std::optional<Rtf::Document> document = Rtf::Read(GetParam().rtf);
    ASSERT_TRUE(document);
    ASSERT_EQ(1u, document->paragraphs.at(0).runs.size());
    ASSERT_TRUE(document->paragraphs[0].runs[0].picture);
    EXPECT_EQ(GetParam().picture, *document->paragraphs[0].runs[0].picture);
}

// Percentages scale the goals: 2000 at 50 gives 1000, and 1000 at 150 gives 1500. Of the digits
// 89504 the last has no partner and is dropped. In the huge row 40000 times 1000000 is 40000000000
// before the division by 100, more than 32 bits hold, and the result must still end at the limit.
// Negative goals count as none, and the "zz" among the digits is passed over.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintingRtfPicture,
    ::testing::Values(PictureCase{"ScaledByItsPercentages",
                                  "{\\rtf1{\\pict\\pngblip\\picwgoal2000\\pichgoal1000\\picscalex50\\picscaley150 89}}",
                                  {"png", "\x89", 1000, 1500}},
                      PictureCase{"OddDigitDropped", "{\\rtf1{\\pict\\pngblip 89504}}", {"png", "\x89P", 0, 0}},
                      PictureCase{"HugePixelSizeIgnored",
                                  "{\\rtf1{\\pict\\pngblip\\picw999999999\\pich999999999 89}}",
                                  {"png", "\x89", 0, 0}},
                      PictureCase{"HugeGoalsAtTheLargestPicture",
                                  "{\\rtf1{\\pict\\jpegblip\\picwgoal999999999\\pichgoal40000\\picscaley1000000 ff}}",
                                  {"jpeg", "\xFF", Rtf::kMaxPictureTwips, Rtf::kMaxPictureTwips}},
                      PictureCase{"NegativeGoalsNone",
                                  "{\\rtf1{\\pict\\pngblip\\picwgoal-1440\\pichgoal-5\\picscalex-50 89}}",
                                  {"png", "\x89", 0, 0}},
                      PictureCase{"BadImageBytesKept",
                                  "{\\rtf1{\\pict\\pngblip\\picwgoal15\\pichgoal15 0001zz02}}",
                                  {"png", std::string("\0\x01\x02", 3), 15, 15}}),
    testkit::RowName());

// A PNG header of 300 by 2 pixels, and a JPEG whose frame of 16 by 640 comes after an
// application segment and fill bytes.
const std::string kPngHeader = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x01\x2C\0\0\0\x02", 24);
// The length is given because the bytes contain zeros. The first segment's length of 4 counts its
// own two bytes, so "xx" is all its content. One extra FF precedes the C2 marker. After the length
// 000B and the precision 08 comes the height, 0280 or 640, and only then the width, 0010 or 16.
const std::string kJpegHeader = std::string("\xFF\xD8\xFF\xE0\0\x04xx\xFF\xFF\xC2\0\x0B\x08\x02\x80\0\x10", 18);

struct SizeCase {
    const char* name;
    const char* kind;
    std::string bytes;
    std::optional<std::pair<int, int>> pixels;
};

class PrintingRtfPixelSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PrintingRtfPixelSize, ComesFromTheFilesHeader) {
    const std::optional<win::SIZE> size = Rtf::PixelSize(GetParam().kind, GetParam().bytes);
    std::optional<std::pair<int, int>> pixels;
    if (size) pixels = std::make_pair(int(size->cx), int(size->cy));
    EXPECT_EQ(GetParam().pixels, pixels);
}

// The two cut rows lack just the last byte of a dimension, which must give no size rather than a
// wrong one. A segment claiming 0xFFF0 bytes in a file of six must not be followed past the end.
// The kind chooses how the header is read, so PNG bytes named "jpeg" give nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintingRtfPixelSize,
    ::testing::Values(SizeCase{"Png", "png", kPngHeader, std::make_pair(300, 2)},
                      SizeCase{"CutPng", "png", kPngHeader.substr(0, 23), std::nullopt},
                      SizeCase{"PngOfNoPixels", "png", kPngHeader.substr(0, 16) + std::string(8, '\0'), std::nullopt},
                      SizeCase{"PngNamedJpeg", "jpeg", kPngHeader, std::nullopt},
                      SizeCase{"Jpeg", "jpeg", kJpegHeader, std::make_pair(16, 640)},
                      SizeCase{"CutJpeg", "jpeg", kJpegHeader.substr(0, 17), std::nullopt},
                      SizeCase{"JpegSegmentPastTheEnd", "jpeg", std::string("\xFF\xD8\xFF\xE1\xFF\xF0", 6),
                               std::nullopt},
                      SizeCase{"JpegDataBeforeAFrame", "jpeg", std::string("\xFF\xD8\xFF\xDA\0\x02", 6), std::nullopt},
                      SizeCase{"JpegOfNoMarker", "jpeg", std::string("\xFF\xD8\x00\x01\x02\x03", 6), std::nullopt},
                      SizeCase{"OtherKind", "wmf", kPngHeader, std::nullopt}),
    testkit::RowName());

// The picture's size on the page in twips, (-1, -1) for none.
std::pair<int, int> Twips(const Rtf::Picture& picture) {
    const std::optional<win::SIZE> size = Rtf::SizeTwips(picture);
    return size ? std::make_pair(int(size->cx), int(size->cy)) : std::make_pair(-1, -1);
}

// A missing goal is taken from the pixels at 96 to the inch, 15 twips each: 300 by 2 pixels become
// 4500 by 30. Each side falls back alone, so the JPEG keeps its width of 1440 and gets 640 times
// 15, or 9600, as its height; the proportions are not kept. With both goals given, the image bytes
// need not be readable.
TEST(PrintingRtfPicture, SizeOnThePageFallsBackToPixels) {
    EXPECT_EQ(std::make_pair(1440, 720), Twips({"png", kPngHeader, 1440, 720}));
    EXPECT_EQ(std::make_pair(4500, 30), Twips({"png", kPngHeader, 0, 0}));
    EXPECT_EQ(std::make_pair(1440, 9600), Twips({"jpeg", kJpegHeader, 1440, 0}));
    EXPECT_EQ(std::make_pair(-1, -1), Twips({"png", "not a picture", 0, 720}));
    EXPECT_EQ(std::make_pair(1440, 720), Twips({"png", "not a picture", 1440, 720}));
}

// The text holds braces, a backslash, a tab, a line feed and a byte above 127, which the writer
// must escape for the reader to return them. The three bytes of the colour differ, so a swap of
// red and blue would show. The empty last paragraph checks that writing neither drops one nor adds
// one.
TEST(PrintingRtfWrite, ADocumentReadsBackUnchanged) {
    Rtf::Document document;
    Rtf::CharFormat bold = Format("Arial", 32);
    bold.bold = true;
    Rtf::CharFormat coloured = Format("Courier New", 18);
    coloured.italic = coloured.underline = coloured.strike = true;
    coloured.colour = 0x123456;
    document.paragraphs = {
        {Rtf::Align::Centre, {{"PROJECT {COVER} \\ 100%", bold, std::nullopt}}},
        {Rtf::Align::Right,
         {{"Caf\xE9\ttab\nline", coloured, std::nullopt}, {"plain", Format("Arial", 20), std::nullopt}}},
        {Rtf::Align::Left,
         {{"", Format("Arial", 20), Rtf::Picture{"png", std::string("\x89PNG\0\x01", 6), 2880, 1440}}}},
        {Rtf::Align::Left, {}}};
    const std::string rtf = Rtf::Write(document);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(0u, rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}", 0));
    EXPECT_EQ(document, Rtf::Read(rtf));
}

}  // namespace
