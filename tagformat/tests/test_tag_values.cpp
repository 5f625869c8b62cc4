// The value rules of the per-tag sections: for each value, what the editor reads and what
// the table cells and printing read, side by side.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "libs/common/string_resources.h"
#include "tagformat/tag_values.h"
#include "testkit/row_name.h"

namespace {

using tagformat::BackgroundPiece;
using tagformat::CodesScope;
using tagformat::MarginPieces;

// Only the table cells and printing take their colour names from this table; the editor's
// ColorFromName is called without one.
constexpr qmcommon::StringResource kTagValuesStrings[] = {
    {320,
     "BLACK,BLUE,GREEN,RED,ORANGE,CYAN,MAGENTA,YELLOW,GRAY,LIGHTGRAY,LIGHTBLUE,LIGHTRED,LIGHTCYAN,"
     "LIGHTMAGENTA,LIGHTYELLOW,WHITE"},
};

// EMPTY and TRANSPARENT as a word pair: "ET" both, "E-" empty only, "--" neither.
std::string Flags(const tagformat::TagCodes& codes) {
    return std::string(codes.empty ? "E" : "-") + (codes.transparent ? "T" : "-");
}

// One value with one expected description, shared by both readers, and the flags each reader
// finds, written in the form Flags gives.
struct CodesRow {
    const char* label;
    const char* value;
    const char* description;
    const char* editor;
    const char* format;
};

class TagCodesRules : public ::testing::TestWithParam<CodesRow> {};

// Both scopes parse the same text, so a row whose last two columns differ marks a value that the
// editor and the formats read differently.
TEST_P(TagCodesRules, TheEditorCountsTheFlagsAfterTheDescriptionTheFormatsAnywhere) {
    const CodesRow& row = GetParam();
    const tagformat::TagCodes editor = tagformat::ParseTagCodes(row.value, CodesScope::kAfterDescription);
    const tagformat::TagCodes format = tagformat::ParseTagCodes(row.value, CodesScope::kWholeValue);
    EXPECT_EQ(editor.description, row.description);
    EXPECT_EQ(Flags(editor), row.editor);
    EXPECT_EQ(Flags(format), row.format);
}

// The description ends at the first comma. "Desc EMPTY" has none, so the editor sees only a
// description and no flag, while the formats find the word in the whole value. In "EMPTY box,x"
// the editor looks at "x" alone; the formats count the EMPTY inside the description. Both want
// capitals.
INSTANTIATE_TEST_SUITE_P(Rows, TagCodesRules,
                         ::testing::Values(CodesRow{"both_after_comma", "Desc,TRANSPARENT,EMPTY", "Desc", "ET", "ET"},
                                           CodesRow{"blank_before_flag", "Desc EMPTY", "Desc EMPTY", "--", "E-"},
                                           CodesRow{"flag_in_description", "EMPTY box,x", "EMPTY box", "--", "E-"},
                                           CodesRow{"lower_case", "Desc,empty,transparent", "Desc", "--", "--"},
                                           CodesRow{"no_value", "", "", "--", "--"}),
                         testkit::RowName());

TEST(TagEndOfSection, ShowsFourBlanksBeforeTheTextInAnyCase) {
    // The match ignores case, but the result has a fixed spelling, so lower-case input comes back
    // with capitals.
    EXPECT_EQ(tagformat::ShownEndOfSection("-- end of section --"), "    -- End of Section --");
    EXPECT_EQ(tagformat::ShownEndOfSection("-- End of Document --"), "-- End of Document --");
    // The whole text has to match: one leading blank is enough to leave it unchanged, so a text
    // that already has its four blanks does not gain more.
    EXPECT_EQ(tagformat::ShownEndOfSection(" -- End of Section --"), " -- End of Section --");
}

// styles is a bit mask: 0x1 is BOLD, 0x4 UNDERLINE, and the four style words together make 0xF.
// The remaining words have a bool each.
struct FontRow {
    const char* label;
    const char* value;
    const char* face;
    bool sized;
    int size;
    uint32_t styles;
    bool persist, inherit, superscript, subscript;
};

class TagFontValue : public ::testing::TestWithParam<FontRow> {};

TEST_P(TagFontValue, SplitsFaceSizeAndWords) {
    const FontRow& row = GetParam();
    const tagformat::FontValue font = tagformat::ParseFontValue(row.value);
    EXPECT_EQ(font.face, row.face);
    // sized tells a written size of 0 from no size at all; size is 0 in both cases.
    EXPECT_EQ(font.sized, row.sized);
    EXPECT_EQ(font.size, row.size);
    EXPECT_EQ(font.styles, row.styles);
    EXPECT_EQ(font.persist, row.persist);
    EXPECT_EQ(font.inherit, row.inherit);
    EXPECT_EQ(font.superscript, row.superscript);
    EXPECT_EQ(font.subscript, row.subscript);
}

// A word counts only in capitals and after a comma: in "Arial,10BOLD" the number ends at the B and
// gives 10, and BOLD is lost. The face Inherit does not set the inherit flag; that takes the
// separate word INHERIT, as the subscript row shows.
INSTANTIATE_TEST_SUITE_P(
    Rows, TagFontValue,
    ::testing::Values(
        FontRow{"inherit_persist", "Inherit,0,UNDERLINE,PERSIST", "Inherit", true, 0, 0x4, true, false, false, false},
        FontRow{"every_style", "Arial,12,BOLD,ITALIC,UNDERLINE,STRIKEOUT", "Arial", true, 12, 0xF, false, false, false,
                false},
        FontRow{"subscript", "Inherit,8,SUBSCRIPT,INHERIT", "Inherit", true, 8, 0, false, true, false, true},
        FontRow{"superscript", "Inherit,8,SUPERSCRIPT", "Inherit", true, 8, 0, false, false, true, false},
        FontRow{"word_without_comma", "Arial,10BOLD", "Arial", true, 10, 0, false, false, false, false},
        FontRow{"lower_case_word", "Arial,10,bold", "Arial", true, 10, 0, false, false, false, false},
        FontRow{"no_comma", "Courier New", "Courier New", false, 0, 0, false, false, false, false}),
    testkit::RowName());

struct ComposedFontRow {
    const char* label;
    tagformat::FontValue font;
    const char* value;
};

class TagFontComposition : public ::testing::TestWithParam<ComposedFontRow> {};

// The composed text is parsed again and compared field by field, so a word written by one function
// and not known to the other fails here.
TEST_P(TagFontComposition, WritesTheWordsInOrderAndReadsBackTheSameFont) {
    const ComposedFontRow& row = GetParam();
    const std::string value = tagformat::ComposeFontValue(row.font);
    EXPECT_EQ(value, row.value);
    const tagformat::FontValue back = tagformat::ParseFontValue(value);
    EXPECT_EQ(back.face, row.font.face);
    // The expected value is true and not the row's field, because the composed text contains a
    // size even when it is 0, as in "Inherit,0".
    EXPECT_EQ(back.sized, true);
    EXPECT_EQ(back.size, row.font.size);
    EXPECT_EQ(back.styles, row.font.styles);
    EXPECT_EQ(back.persist, row.font.persist);
    EXPECT_EQ(back.inherit, row.font.inherit);
    EXPECT_EQ(back.superscript, row.font.superscript);
    EXPECT_EQ(back.subscript, row.font.subscript);
}

// The fonts are filled by position: face, sized, size, styles, then four flags, of which the first
// is persist and the last subscript. A new or moved field in FontValue would shift these values,
// and between bools the compiler would not object. The words are written in a fixed order, with
// INHERIT before PERSIST.
INSTANTIATE_TEST_SUITE_P(
    Rows, TagFontComposition,
    ::testing::Values(
        ComposedFontRow{"face_and_size", {"Times New Roman", true, 10}, "Times New Roman,10"},
        ComposedFontRow{"inherited_size", {"Inherit", true, 0, 0x4, true}, "Inherit,0,UNDERLINE,PERSIST"},
        ComposedFontRow{"bold_subscript", {"Arial", true, 8, 0x1, false, false, false, true}, "Arial,8,BOLD,SUBSCRIPT"},
        ComposedFontRow{"every_word",
                        {"Arial", true, 12, 0xF, true, true, true, true},
                        "Arial,12,BOLD,ITALIC,UNDERLINE,STRIKEOUT,INHERIT,PERSIST,SUPERSCRIPT,SUBSCRIPT"}),
    testkit::RowName());

TEST(TagFontValue, TheInheritedFaceIgnoresCase) {
    EXPECT_TRUE(tagformat::IsInheritedFace("INHERIT"));
    // The face has to be the whole word; a longer name that starts with it is an ordinary face.
    EXPECT_FALSE(tagformat::IsInheritedFace("Inherited"));
}

// The optionals keep a margin that was not given apart from a margin of 0, which is where the two
// readers part.
struct MarginRow {
    const char* label;
    const char* value;
    bool centred;
    std::optional<double> editorFirst, editorSecond;
    std::optional<double> formatFirst, formatSecond;
};

class TagMarginRules : public ::testing::TestWithParam<MarginRow> {};

// kNonEmpty counts only the pieces that hold something, while kEvery keeps each piece in its place
// and reads an empty one as 0. CENTER is found alike by both.
TEST_P(TagMarginRules, TheEditorTakesTheNumbersGivenTheFormatsThePiecesInPlace) {
    const MarginRow& row = GetParam();
    const tagformat::MarginValue editor = tagformat::ParseMarginValue(row.value, MarginPieces::kNonEmpty);
    const tagformat::MarginValue format = tagformat::ParseMarginValue(row.value, MarginPieces::kEvery);
    EXPECT_EQ(editor.centred, row.centred);
    EXPECT_EQ(format.centred, row.centred);
    EXPECT_EQ(editor.first, row.editorFirst);
    EXPECT_EQ(editor.second, row.editorSecond);
    EXPECT_EQ(format.first, row.formatFirst);
    EXPECT_EQ(format.second, row.formatSecond);
}

// "0.5,,0.2" has the pieces 0.5, nothing and 0.2: the editor skips the gap and gets 0.5 and 0.2,
// the formats take the first two places and get 0.5 and 0. With ",0.5" the editor's first number
// is 0.5, but the formats have 0 there and 0.5 second. A single number leaves the second margin
// unset for both.
INSTANTIATE_TEST_SUITE_P(Rows, TagMarginRules,
                         ::testing::Values(MarginRow{"two_numbers", "0.85,0.25", false, 0.85, 0.25, 0.85, 0.25},
                                           MarginRow{"centred", "0,0,CENTER", true, 0, 0, 0, 0},
                                           MarginRow{"one_number", "2.7", false, 2.7, {}, 2.7, {}},
                                           MarginRow{"first_missing", ",0.5", false, 0.5, {}, 0, 0.5},
                                           MarginRow{"gap", "0.5,,0.2", false, 0.5, 0.2, 0.5, 0},
                                           MarginRow{"commas_only", ",,", false, {}, {}, 0, 0}),
                         testkit::RowName());

// An empty optional means that the value has no background piece; a background that is present but
// empty still yields a colour.
struct TagValuesColourRow {
    const char* label;
    const char* value;
    win::COLORREF editorText;
    std::optional<win::COLORREF> editorBackground;
    win::COLORREF formatText;
    std::optional<win::COLORREF> formatBackground;
};

class TagColourRules : public ::testing::TestWithParam<TagValuesColourRow> {};

TEST_P(TagColourRules, BothLookUpTheSixteenNamesWithTheirOwnBackgroundAndEmptyNameRules) {
    const TagValuesColourRow& row = GetParam();
    const tagformat::ColourValue editor = tagformat::ParseColourValue(row.value, BackgroundPiece::kRestOfValue);
    const tagformat::ColourValue format = tagformat::ParseColourValue(row.value, BackgroundPiece::kSecond);
    EXPECT_EQ(tagformat::ColorFromName(editor.text, "BLACK"), row.editorText);
    // The name is looked up only when the parser returned a background. Looking up an empty name
    // instead would turn "no background" into white.
    EXPECT_EQ(editor.background ? std::optional(tagformat::ColorFromName(*editor.background, "WHITE")) : std::nullopt,
              row.editorBackground);
    EXPECT_EQ(tagformat::TagColorFromName(kTagValuesStrings, format.text, "BLACK"), row.formatText);
    EXPECT_EQ(format.background
                  ? std::optional(tagformat::TagColorFromName(kTagValuesStrings, *format.background, "WHITE"))
                  : std::nullopt,
              row.formatBackground);
}

// "RED," has an empty background: the editor falls back to white, the formats read an empty name
// as black. In "RED,BLUE,GREEN" the editor takes all after the first comma, "BLUE,GREEN", which is
// no known name and gives white; the formats take the second piece, BLUE, and get 0x7F0000.
// Without a comma neither has a background.
INSTANTIATE_TEST_SUITE_P(
    Rows, TagColourRules,
    ::testing::Values(TagValuesColourRow{"pair", "GREEN,WHITE", 0x007F00, 0xFFFFFF, 0x007F00, 0xFFFFFF},
                      TagValuesColourRow{"any_case", "orange,lightgray", 0x004FEC, 0xC0C0C0, 0x004FEC, 0xC0C0C0},
                      TagValuesColourRow{"unknown_names", "PUCE,TEAL", 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF},
                      TagValuesColourRow{"text_only", "RED", 0x00007F, {}, 0x00007F, {}},
                      TagValuesColourRow{"empty_background", "RED,", 0x00007F, 0xFFFFFF, 0x00007F, 0x000000},
                      TagValuesColourRow{"three_names", "RED,BLUE,GREEN", 0x00007F, 0xFFFFFF, 0x00007F, 0x7F0000}),
    testkit::RowName());

// The colours read back are listed apart from those put in, because a colour without a name does
// not survive the trip through text.
struct ComposedColourRow {
    const char* label;
    win::COLORREF text, background;
    const char* value;
    win::COLORREF readText, readBackground;
    bool plain;
};

class TagColourComposition : public ::testing::TestWithParam<ComposedColourRow> {};

TEST_P(TagColourComposition, NamesTheColoursAndTheEditorReadsThemBack) {
    const ComposedColourRow& row = GetParam();
    const std::string value = tagformat::ComposeColourValue(row.text, row.background);
    EXPECT_EQ(value, row.value);
    // Whether a value is plain is decided from the composed text, so two unnamed colours that
    // became "BLACK,WHITE" count as plain too.
    EXPECT_EQ(tagformat::IsPlainColourValue(value), row.plain);
    const tagformat::ColourValue back = tagformat::ParseColourValue(value, BackgroundPiece::kRestOfValue);
    EXPECT_EQ(tagformat::ColorFromName(back.text, "BLACK"), row.readText);
    // If the background were lost, the empty name would read as white here and hide it in the rows
    // on white; the white_on_blue row would still show it.
    EXPECT_EQ(tagformat::ColorFromName(back.background.value_or(""), "WHITE"), row.readBackground);
}

// 0x123456 and 0x654321 match no name exactly: the text becomes BLACK and the background WHITE,
// not the nearest colour, and the values read back are 0x000000 and 0xFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Rows, TagColourComposition,
    ::testing::Values(ComposedColourRow{"green_on_white", 0x007F00, 0xFFFFFF, "GREEN,WHITE", 0x007F00, 0xFFFFFF, false},
                      ComposedColourRow{"black_on_white", 0x000000, 0xFFFFFF, "BLACK,WHITE", 0x000000, 0xFFFFFF, true},
                      ComposedColourRow{"last_names", 0x00FFFF, 0xFFFFFF, "LIGHTYELLOW,WHITE", 0x00FFFF, 0xFFFFFF,
                                        false},
                      ComposedColourRow{"unnamed_colours", 0x123456, 0x654321, "BLACK,WHITE", 0x000000, 0xFFFFFF, true},
                      ComposedColourRow{"white_on_blue", 0xFFFFFF, 0x7F0000, "WHITE,BLUE", 0xFFFFFF, 0x7F0000, false}),
    testkit::RowName());

// The text must be exactly the two names: black alone leaves the background open, and a third name
// makes it a different value.
TEST(TagColourComposition, BlackOnWhiteIsPlainInAnyCaseAndOnlyAsAPair) {
    EXPECT_EQ(tagformat::IsPlainColourValue("black,White"), true);
    EXPECT_EQ(tagformat::IsPlainColourValue("BLACK"), false);
    EXPECT_EQ(tagformat::IsPlainColourValue("BLACK,WHITE,RED"), false);
}

TEST(TagColourRules, WithoutStringThreeHundredTwentyTheFormatsReadBlack) {
    // Without the names the formats give black even though the fallback is WHITE.
    EXPECT_EQ(tagformat::TagColorFromName({}, "RED", "WHITE"), 0u);
    // The editor's lookup does not depend on the string table, so RED keeps its colour here.
    EXPECT_EQ(tagformat::ColorFromName("RED", "WHITE"), 0x00007Fu);
}

}  // namespace
