// The pass-through pdfmark texts read into marks: every text the printing library sends,
// and bytes that are not marks.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/pdf_marks.h"

namespace {

using win::gdi::ParsePdfMarks;
using win::gdi::PdfMark;

// Values come back without their PostScript marks: "/SECTION_01000" reads as "SECTION_01000", and
// the four numbers between the brackets become doubles in the order sent. With no /Action key,
// action stays empty, which tells a link inside the file from the two kinds in the next test.
TEST(GdiPdfMarks, LinkInsideTheFile) {
    const auto marks = ParsePdfMarks(
        "[/Rect [ 595 1200 4500 1300 ] \n /Border [ 0 0 0 ] \n /Dest /SECTION_01000 \n /Subtype /Link \n /ANN pdfmark");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(int(marks[0].type), int(PdfMark::Type::Link));
    EXPECT_EQ(marks[0].rect, (std::vector<double>{595, 1200, 4500, 1300}));
    EXPECT_EQ(marks[0].dest, "SECTION_01000");
    EXPECT_EQ(marks[0].action, "");
}

TEST(GdiPdfMarks, LinkIntoAnotherFileAndLaunch) {
    // The adjacent literals join with no byte between them, so the first mark's closing "pdfmark"
    // runs straight into the "[" of the second. The reader has to end the word at the bracket to
    // find two marks.
    const auto marks = ParsePdfMarks(
        "[/Rect [ 1 2 3 4 ] \n /Dest /SECTION_02000 \n /Border [ 0 0 0 ] \n /Action /GoToR \n /File (Publish.pdf) \n "
        "/Subtype /Link \n/ANN pdfmark"
        "[/Rect [ 1 2 3 4 ] \n /Border [ 0 0 0 ] \n /Action /Launch \n /File (01 000.pdf) \n /Subtype /Link \n/ANN "
        "pdfmark");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].action, "GoToR");
    EXPECT_EQ(marks[0].file, "Publish.pdf");
    EXPECT_EQ(marks[0].dest, "SECTION_02000");
    EXPECT_EQ(marks[1].action, "Launch");
    // A string in parentheses keeps its inner space, where a name would have ended.
    EXPECT_EQ(marks[1].file, "01 000.pdf");
}

TEST(GdiPdfMarks, DestinationDocViewAndOutline) {
    // The title covers the string escapes: "\(" and "\)" give plain parentheses that don't end the
    // string, and octal \351 is 3*64 + 5*8 + 1 = 233, the single byte 0xE9. A null in /XYZ leaves
    // the coordinate without a value instead of making it 0.
    const auto marks = ParsePdfMarks(
        "[/Dest /SECTION_01000 \n /View [/XYZ null null null] \n /DEST pdfmark"
        "[/PageMode /UseOutlines /Page 1 /View [/XYZ null null null] /DOCVIEW pdfmark "
        "[/Count -3 /Page 12 /View [/XYZ 72 700 null] /Title (01000 - Summary \\(of\\) Work \\351) /OUT pdfmark\n");
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(int(marks[0].type), int(PdfMark::Type::Destination));
    EXPECT_FALSE(marks[0].viewX.has_value());
    EXPECT_EQ(marks[1].pageMode, "UseOutlines");
    EXPECT_EQ(marks[1].page, 1);
    EXPECT_EQ(int(marks[2].type), int(PdfMark::Type::Outline));
    EXPECT_EQ(marks[2].count, -3);
    EXPECT_EQ(marks[2].page, 12);
    EXPECT_EQ(marks[2].viewX, 72.0);
    EXPECT_EQ(marks[2].viewY, 700.0);
    EXPECT_EQ(marks[2].title, "01000 - Summary (of) Work \xE9");
}

struct Broken {
    const char* label;
    // A std::string and not a char pointer, because one row holds NUL bytes that would cut a C
    // string short.
    std::string bytes;
    std::size_t marks;
};

class GdiPdfMarksBroken : public ::testing::TestWithParam<Broken> {};

TEST_P(GdiPdfMarksBroken, GiveOnlyWholeMarks) { EXPECT_EQ(ParsePdfMarks(GetParam().bytes).size(), GetParam().marks); }

// The unclosed rows give 0 because the open string or array swallows the operator after it; in
// DeepArrays the 200 open brackets take the whole second mark along. NulAndHighBytes passes its
// length, 26, since the text starts with a NUL. RectOfThree still counts as one mark, and only the
// count is checked here. The labels become test names, so they need to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Bytes, GdiPdfMarksBroken,
    ::testing::Values(Broken{"Empty", "", 0}, Broken{"NoPdfmarkWord", "[/Dest /A /DEST", 0},
                      Broken{"UnknownKind", "[/Dest /A /PAGE pdfmark", 0},
                      Broken{"UnclosedString", "[/Title (abc /OUT pdfmark", 0},
                      Broken{"UnclosedArray", "[/Rect [ 1 2 /ANN pdfmark", 0},
                      Broken{"DeepArrays", "[/Rect " + std::string(200, '[') + " /ANN pdfmark [/Dest /B /DEST pdfmark",
                             0},
                      Broken{"NulAndHighBytes", std::string("\0\xFF[/Dest /A\0 /DEST pdfmark", 26), 1},
                      Broken{"GarbageBeforeAMark", "%comment\n)))]]] 12 [/Dest /A /DEST pdfmark", 1},
                      Broken{"RectOfThree", "[/Rect [ 1 2 3 ] /Dest /A /ANN pdfmark", 1}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
