/*
 * Checks how nested elements combine into a font, a justification and a text colour, and how the
 * element stack fills and empties. Records are built through the module's own parsers, then pushed
 * on a stack that keeps pointers to them, so each record is declared before the stack and outlives
 * its use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tagformat/tag_format.h"

namespace {

// Builds a record from a tag name with empty CODES. Scale 0 keeps one point at one unit, so a size
// of 10 shows up as height -10; a null font leaves the zeroed font fields alone.
tagformat::TagFormat Record(const char* name, const char* font, uint32_t loadOptions = 0) {
    tagformat::TagFormat f{};
    tagformat::SetTagKindFlags(name, "", f, loadOptions);
    if (font != nullptr) tagformat::ParseTagFont(font, f, false, 0);
    return f;
}

TEST(FormatStack, AnInheritingBoldElementKeepsTheEnclosingFaceAndSizeAndAddsBold) {
    const tagformat::TagFormat doc = Record("DOC", "Courier New,10,ITALIC");
    const tagformat::TagFormat hl3 = Record("HL3", "Inherit,0,BOLD,INHERIT");
    tagformat::FormatStack stack;
    stack.Push("DOC", &doc);
    stack.Push("HL3", &hl3);
    const win::LOGFONTA lf = tagformat::ComposeLogFont(stack, win::LOGFONTA{});
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(doc.font.lfFaceName));
    // The height comes from DOC, since HL3 inherits its face and gives size 0. Italic survives
    // because HL3 carries INHERIT; bold is its own.
    EXPECT_EQ(lf.lfHeight, -10);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
}

TEST(FormatStack, APlainElementDropsTheStylesOfTheOnesOutsideButPersistStays) {
    const tagformat::TagFormat doc = Record("DOC", "Courier New,10,ITALIC");
    const tagformat::TagFormat add = Record("ADD", "Inherit,0,UNDERLINE,PERSIST");
    const tagformat::TagFormat txt = Record("TXT", "Inherit,12");
    tagformat::FormatStack stack;
    stack.Push("DOC", &doc);
    stack.Push("ADD", &add);
    stack.Push("TXT STYLE=\"BOLD\"", &txt);
    // TXT's 12 points at 50 percent give -6. DOC's italic is lost because TXT lacks INHERIT, ADD's
    // underline stays through PERSIST, and the bold comes from the STYLE attribute.
    const win::LOGFONTA lf = tagformat::ComposeLogFont(stack, win::LOGFONTA{}, 50);
    EXPECT_EQ(lf.lfHeight, -6);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfWeight, 700);
}

TEST(FormatStack, WithoutAFaceOfItsOwnThePreviousFontStays) {
    win::LOGFONTA previous{};
    previous.lfHeight = -9;
    std::strcpy(previous.lfFaceName, "Arial");
    tagformat::FormatStack stack;
    EXPECT_EQ(std::string(tagformat::ComposeLogFont(stack, previous).lfFaceName), "Arial");
    EXPECT_EQ(tagformat::ComposeLogFont(stack, previous).lfHeight, -9);
}

TEST(FormatStack, OnlyCentreAndRightOverrideTheJustificationOutside) {
    tagformat::TagFormat dte = Record("DTE", nullptr);
    tagformat::ParseTagMargins("0,0,CENTER", dte);
    const tagformat::TagFormat txt = Record("TXT", nullptr);
    tagformat::FormatStack stack;
    stack.Push("DTE", &dte);
    stack.Push("TXT JUSTIFY=\"LEFT\"", &txt);
    EXPECT_EQ(tagformat::CurrentJustification(stack), 1);
    stack.Push("TXT JUSTIFY=\"RIGHT\"", &txt);
    EXPECT_EQ(tagformat::CurrentJustification(stack), 2);
    // Both TXT entries share one format; the innermost, right-justified one goes, so DTE's
    // centring shows again.
    EXPECT_TRUE(stack.Remove(&txt));
    EXPECT_EQ(stack.depth, 2);
    EXPECT_EQ(tagformat::CurrentJustification(stack), 1);
}

TEST(FormatStack, ElementAttributesGiveIndentStyleAndJustification) {
    tagformat::FormatStackEntry entry;
    tagformat::InitStackEntry(entry, "TXT INDENT=\"-0.25\" STYLE=\"ITALIC UNDERLINE\" JUSTIFY=\"CENTER\"", nullptr);
    EXPECT_FLOAT_EQ(entry.indent, -0.25f);
    // The bits are INDENT given, STYLE given, italic, underline and centred, in that order.
    EXPECT_EQ(entry.flags, 0x2000u | 0x100u | 0x2u | 0x4u | 0x4000u);
    // The same entry is used again to show that flags of an earlier tag are cleared rather than
    // added to.
    tagformat::InitStackEntry(entry, "TXT", nullptr);
    EXPECT_EQ(entry.flags, 0u);
}

TEST(FormatStack, TheStackHoldsTwentyNineElements) {
    const tagformat::TagFormat txt = Record("TXT", nullptr);
    const tagformat::TagFormat lst = Record("LST", nullptr);
    tagformat::FormatStack stack;
    // Equal formats are stacked as separate entries, so one record is enough to fill all 29
    // places.
    for (int i = 0; i < 29; ++i) EXPECT_TRUE(stack.Push("TXT", &txt));
    EXPECT_FALSE(stack.Push("TXT", &txt));
    EXPECT_FALSE(stack.Remove(&lst));
    EXPECT_EQ(stack.depth, 29);
}

TEST(FormatStack, RevisionColoursComeFirstThenTheElementsColours) {
    tagformat::TagFormat add = Record("ADD", nullptr);
    add.kindFlags |= tagformat::kKindColours;
    add.foreground = 0x112233;
    tagformat::TagFormat srf = Record("SRF", nullptr);
    srf.kindFlags |= tagformat::kKindColours;
    srf.foreground = 0x7F007F;
    const tagformat::TagFormat txt = Record("TXT", nullptr);
    tagformat::TagFormatTable table;
    table.formats[0] = add;
    table.count = 1;
    // The table has no DEL record, so the deleted colour is the print default. The colours are
    // taken once per process, so another test in this binary that asks first with a different
    // table would change what is seen here.
    const tagformat::RevisionColours revisions =
        tagformat::TakeRevisionColours(table, tagformat::kPrintRevisionDefaults);
    EXPECT_EQ(revisions.added, 0x112233u);
    EXPECT_EQ(revisions.deleted, 0x0000FFu);
    tagformat::FormatStack stack;
    stack.Push("TXT", &txt);
    EXPECT_EQ(tagformat::CurrentTextColour(stack, &txt, revisions), 0u);
    stack.Push("SRF", &srf);
    EXPECT_EQ(tagformat::CurrentTextColour(stack, nullptr, revisions), 0x7F007Fu);
    stack.Push("ADD", &add);
    // SRF is passed as the element just opened and has colours, yet the open ADD decides.
    EXPECT_EQ(tagformat::CurrentTextColour(stack, &srf, revisions), 0x112233u);
}

TEST(FormatStack, PlainTagsDoNotChangeTheDrawing) {
    tagformat::TagFormat txt = Record("TXT", nullptr);
    EXPECT_FALSE(tagformat::ChangesFormat(txt, 0, true));
    // 0x100 is kFormatOwnFont, the entry's STYLE flag, which counts even with colours off.
    EXPECT_TRUE(tagformat::ChangesFormat(txt, 0x100, false));
    txt.kindFlags |= tagformat::kKindColours;
    EXPECT_FALSE(tagformat::ChangesFormat(txt, 0, false));
    EXPECT_TRUE(tagformat::ChangesFormat(txt, 0, true));
    // PRT and URL count by their names alone: these records have no font, margins or colours.
    EXPECT_TRUE(tagformat::ChangesFormat(Record("PRT", nullptr), 0, false));
    EXPECT_TRUE(tagformat::ChangesFormat(Record("URL", nullptr), 0, false));
}

}  // namespace
