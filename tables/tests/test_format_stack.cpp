/*
 * Checks how nested tag elements combine into one font, justification and text colour. The cases
 * build TagFormat records from short font and margin strings, push them on a FormatStack from the
 * outermost element inwards, and ask the free functions for the result. A pushed tag text may
 * carry attributes, which count beside the record. The stack is given addresses of the records, so
 * these live in the test as long as the stack does.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tables/tag_format.h"

namespace {

// A null font leaves the record without a font of its own, for the cases that deal with
// justification, colours or depth.
tables::TagFormat Record(const char* name, const char* font, uint32_t loadOptions = 0) {
    tables::TagFormat f{};
    tables::SetTagKindFlags(name, "", f, loadOptions);
    if (font != nullptr) tables::ParseTagFont(font, f, false, 0);
    return f;
}

TEST(TablesFormatStack, AnInheritingBoldElementKeepsTheEnclosingFaceAndSizeAndAddsBold) {
    const tables::TagFormat doc = Record("DOC", "Courier New,10,ITALIC");
    const tables::TagFormat hl3 = Record("HL3", "Inherit,0,BOLD,INHERIT");
    tables::FormatStack stack;
    stack.Push("DOC", &doc);
    stack.Push("HL3", &hl3);
    // Size 0 with the face Inherit takes both from DOC. Its italic survives because HL3 also lists
    // INHERIT; the next case shows it dropped without that word.
    const win::LOGFONTA lf = tables::ComposeLogFont(stack, win::LOGFONTA{});
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(doc.font.lfFaceName));
    EXPECT_EQ(lf.lfHeight, -10);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
}

TEST(TablesFormatStack, APlainElementDropsTheStylesOfTheOnesOutsideButPersistStays) {
    const tables::TagFormat doc = Record("DOC", "Courier New,10,ITALIC");
    const tables::TagFormat add = Record("ADD", "Inherit,0,UNDERLINE,PERSIST");
    const tables::TagFormat txt = Record("TXT", "Inherit,12");
    tables::FormatStack stack;
    stack.Push("DOC", &doc);
    stack.Push("ADD", &add);
    stack.Push("TXT STYLE=\"BOLD\"", &txt);
    // The last argument scales in percent: 12 x 50 / 100 gives the height of -6. Underline comes
    // from ADD through PERSIST, and bold from the STYLE attribute, since the TXT record has no
    // style.
    const win::LOGFONTA lf = tables::ComposeLogFont(stack, win::LOGFONTA{}, 50);
    EXPECT_EQ(lf.lfHeight, -6);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfWeight, 700);
}

TEST(TablesFormatStack, WithoutAFaceOfItsOwnThePreviousFontStays) {
    win::LOGFONTA previous{};
    previous.lfHeight = -9;
    std::strcpy(previous.lfFaceName, "Arial");
    tables::FormatStack stack;
    // With an empty stack there is nothing to compose, so the face and height of the font passed
    // in come back.
    EXPECT_EQ(std::string(tables::ComposeLogFont(stack, previous).lfFaceName), "Arial");
    EXPECT_EQ(tables::ComposeLogFont(stack, previous).lfHeight, -9);
}

TEST(TablesFormatStack, OnlyCentreAndRightOverrideTheJustificationOutside) {
    tables::TagFormat dte = Record("DTE", nullptr);
    tables::ParseTagMargins("0,0,CENTER", dte);
    const tables::TagFormat txt = Record("TXT", nullptr);
    tables::FormatStack stack;
    stack.Push("DTE", &dte);
    stack.Push("TXT JUSTIFY=\"LEFT\"", &txt);
    EXPECT_EQ(tables::CurrentJustification(stack), 1);
    stack.Push("TXT JUSTIFY=\"RIGHT\"", &txt);
    EXPECT_EQ(tables::CurrentJustification(stack), 2);
    // Two TXT entries are on the stack and the inner one goes. Had the LEFT one been taken, RIGHT
    // would still give 2 instead of 1.
    EXPECT_TRUE(stack.Remove(&txt));
    EXPECT_EQ(stack.depth, 2);
    EXPECT_EQ(tables::CurrentJustification(stack), 1);
}

TEST(TablesFormatStack, ElementAttributesGiveIndentStyleAndJustification) {
    tables::FormatStackEntry entry;
    tables::InitStackEntry(entry, "TXT INDENT=\"-0.25\" STYLE=\"ITALIC UNDERLINE\" JUSTIFY=\"CENTER\"", nullptr);
    EXPECT_FLOAT_EQ(entry.indent, -0.25f);
    EXPECT_EQ(entry.flags, 0x2000u | 0x100u | 0x2u | 0x4u | 0x4000u);
    // The same entry is used again, so initialising it must clear the flags of the tag before.
    tables::InitStackEntry(entry, "TXT", nullptr);
    EXPECT_EQ(entry.flags, 0u);
}

TEST(TablesFormatStack, TheStackHoldsTwentyNineElements) {
    const tables::TagFormat txt = Record("TXT", nullptr);
    const tables::TagFormat lst = Record("LST", nullptr);
    tables::FormatStack stack;
    for (int i = 0; i < 29; ++i) EXPECT_TRUE(stack.Push("TXT", &txt));
    // The thirtieth push is refused. Removing an element that is not on the stack fails too, and
    // both leave the depth at 29.
    EXPECT_FALSE(stack.Push("TXT", &txt));
    EXPECT_FALSE(stack.Remove(&lst));
    EXPECT_EQ(stack.depth, 29);
}

TEST(TablesFormatStack, RevisionColoursComeFirstThenTheElementsColours) {
    tables::TagFormat add = Record("ADD", nullptr);
    add.kindFlags |= tables::kKindColours;
    add.foreground = 0x112233;
    tables::TagFormat srf = Record("SRF", nullptr);
    srf.kindFlags |= tables::kKindColours;
    srf.foreground = 0x7F007F;
    const tables::TagFormat txt = Record("TXT", nullptr);
    tables::TagFormatTable table;
    table.formats[0] = add;
    table.count = 1;
    // The table holds a coloured ADD and no deletion record, so the added colour comes from the
    // table and the deleted one stays at the default, 0x0000FF.
    const tables::RevisionColours revisions = tables::TakeRevisionColours(table, tables::kPrintRevisionDefaults);
    EXPECT_EQ(revisions.added, 0x112233u);
    EXPECT_EQ(revisions.deleted, 0x0000FFu);
    tables::FormatStack stack;
    stack.Push("TXT", &txt);
    EXPECT_EQ(tables::CurrentTextColour(stack, &txt, revisions), 0u);
    stack.Push("SRF", &srf);
    EXPECT_EQ(tables::CurrentTextColour(stack, nullptr, revisions), 0x7F007Fu);
    stack.Push("ADD", &add);
    // The colour of the enclosing ADD wins even though the element passed in, SRF, has its own.
    EXPECT_EQ(tables::CurrentTextColour(stack, &srf, revisions), 0x112233u);
}

TEST(TablesFormatStack, PlainTagsDoNotChangeTheDrawing) {
    tables::TagFormat txt = Record("TXT", nullptr);
    // Colours in the record count when the third argument is true. Flags such as 0x100 count
    // without it, and so do the kinds of PRT and URL.
    EXPECT_FALSE(tables::ChangesFormat(txt, 0, true));
    EXPECT_TRUE(tables::ChangesFormat(txt, 0x100, false));
    txt.kindFlags |= tables::kKindColours;
    EXPECT_FALSE(tables::ChangesFormat(txt, 0, false));
    EXPECT_TRUE(tables::ChangesFormat(txt, 0, true));
    EXPECT_TRUE(tables::ChangesFormat(Record("PRT", nullptr), 0, false));
    EXPECT_TRUE(tables::ChangesFormat(Record("URL", nullptr), 0, false));
}

}  // namespace
