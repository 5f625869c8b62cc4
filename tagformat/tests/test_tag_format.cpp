/*
 * Style files written into a sandbox are loaded into a table of tag formats, and the tests read
 * back fonts, flag bits, colours, margins and entity texts. The fixture's Load writes the file and
 * fills the table, and Format looks a record up in it; the parameterised fixtures derive from it
 * to share that path. Tab text and font names are kept outside the table and read through free
 * functions, so a test has to load before it asks. The last tests cover path lookup, the font
 * callback and entity decoding on their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/abi/QmTagLib.h"
#include "libs/common/string_resources.h"
#include "tagformat/tag_format.h"
#include "testkit/library.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

// The colour names come to the loader as one string under the number 320. A table without that
// entry makes even RED black, as the TagColour test shows.
constexpr qmcommon::StringResource kStrings[] = {
    {320,
     "BLACK,BLUE,GREEN,RED,ORANGE,CYAN,MAGENTA,YELLOW,GRAY,LIGHTGRAY,LIGHTBLUE,LIGHTRED,LIGHTCYAN,"
     "LIGHTMAGENTA,LIGHTYELLOW,WHITE"},
};

class TagFormatLoad : public ::testing::Test {
protected:
    // The path comes from LocateIniFile, the lookup that also serves the settings files, so the
    // bytes land where a load by the same name finds them.
    void WriteStyleFile(const std::string& name, const std::string& bytes) {
        testkit::Sandbox::WriteHost(sandbox_.HostOf(tagformat::LocateIniFile(name)), bytes);
    }
    // The defaults are the neutral case: options 0 hides nothing and scale 0 leaves point sizes as
    // written. A second call in one test overwrites OTHER.INI and loads into the same table_.
    void Load(const std::string& bytes, uint32_t options = 0, double scale = 0) {
        WriteStyleFile("OTHER.INI", bytes);
        tagformat::LoadTagFormats(kStrings, "OTHER.INI", options, scale, table_);
    }
    const tagformat::TagFormat& Format(const char* tag) {
        const tagformat::TagFormat* f = tagformat::FindTagFormat(tag, table_);
        EXPECT_NE(f, nullptr) << tag;
        // Stands in for a missing record, so a failed lookup is reported with its tag and the test
        // goes on without following a null pointer. It is static because the method returns a
        // reference.
        static const tagformat::TagFormat none{};
        return f ? *f : none;
    }

    testkit::Sandbox sandbox_;
    tagformat::TagFormatTable table_;
};

struct FindRow {
    const char* label;
    const char* text;
    bool found;
};

class TagFormatFind : public TagFormatLoad, public ::testing::WithParamInterface<FindRow> {};

TEST_P(TagFormatFind, FindsTheRecordOfTheTagName) {
    // ADD is the second record on purpose: a lookup that merely returned the first one would give
    // DEL and fail the name check.
    Load("[CODES]\r\nDEL=Deleted\r\nADD=Added\r\n");
    const tagformat::TagFormat* f = tagformat::FindTagFormat(GetParam().text, table_);
    EXPECT_EQ(f != nullptr, GetParam().found);
    if (f != nullptr) {
        EXPECT_EQ(std::string(f->name), "ADD");
    }
}

// The lookup takes tag text as well as bare names: a leading slash is passed over, and the name
// ends at a blank, "/" or ">". What is left must match in full and in case, so "ADDX" and "add"
// find nothing.
INSTANTIATE_TEST_SUITE_P(Rows, TagFormatFind,
                         ::testing::Values(FindRow{"alone", "ADD", true}, FindRow{"end_tag", "/ADD", true},
                                           FindRow{"attributes", "ADD STYLE=\"BOLD\"", true},
                                           FindRow{"empty_element", "ADD/>", true},
                                           FindRow{"more_text", "ADD>words", true}, FindRow{"lower_case", "add", false},
                                           FindRow{"longer_name", "ADDX", false}),
                         testkit::RowName());

TEST_F(TagFormatLoad, AnInheritedFontKeepsFaceAndSizeOfTheEnclosingElement) {
    Load("[CODES]\r\nADD=Added\r\n[FONTS]\r\nADD=Inherit,0,UNDERLINE,PERSIST\r\n");
    const tagformat::TagFormat& add = Format("ADD");
    EXPECT_EQ(std::string(add.font.lfFaceName), "Inherit");
    // Size 0 stays height 0 and the face stays the word Inherit; the record itself does not hold
    // the enclosing element's font.
    EXPECT_EQ(add.font.lfHeight, 0);
    EXPECT_EQ(add.font.lfUnderline, 1);
    EXPECT_EQ(add.font.lfWeight, 400);
    // The whole mask is compared, so an extra bit, such as the 0x400 that marks hidden text, fails
    // the test as much as a missing one.
    EXPECT_EQ(add.formatFlags, 0x40u | 0x80u | 0x100u | 0x10u);
}

struct ScaleRow {
    const char* label;
    double scale;
    int height;
};

class TagFormatScale : public TagFormatLoad, public ::testing::WithParamInterface<ScaleRow> {};

TEST_P(TagFormatScale, ScalesThePointSizeWhenTheScaleIsInRange) {
    Load("[CODES]\r\nSTL=Title\r\n[FONTS]\r\nSTL=Arial,10,BOLD\r\n", 0, GetParam().scale);
    // In a Windows LOGFONT a negative height asks for a character height, a positive one for a
    // cell height. Size 10 at scale 1.31 gives 13.1, stored as -13.
    EXPECT_EQ(Format("STL").font.lfHeight, GetParam().height);
    EXPECT_EQ(Format("STL").font.lfWeight, 700);
}

// 100 and 0 both leave the size at -10: a scale outside the accepted range is ignored, not clamped
// to its limit.
INSTANTIATE_TEST_SUITE_P(Rows, TagFormatScale,
                         ::testing::Values(ScaleRow{"editor_scale", 1.31, -13}, ScaleRow{"out_of_range", 100, -10},
                                           ScaleRow{"printing", 0, -10}),
                         testkit::RowName());

TEST_F(TagFormatLoad, ANegativeSizeStillGivesACharacterHeight) {
    Load("[CODES]\r\nSTL=Title\r\n[FONTS]\r\nSTL=Arial,-12,ITALIC,STRIKEOUT,SUPERSCRIPT\r\n");
    const tagformat::TagFormat& stl = Format("STL");
    // The sign in the file is not applied twice: 12 and -12 both end as a negative height. A
    // flipped sign would give +12, which Windows takes as a cell height.
    EXPECT_EQ(stl.font.lfHeight, -12);
    EXPECT_EQ(stl.font.lfItalic, 1);
    EXPECT_EQ(stl.font.lfStrikeOut, 1);
    // The mask covers two bits so that the check also proves 0x2 clear for a superscript tag.
    EXPECT_EQ(stl.kindFlags & 0x3u, 0x1u);
}

TEST_F(TagFormatLoad, HiddenRevisionsHideDeletedTextAndTakeTheRevisionFonts) {
    const std::string file =
        "[CODES]\r\nADD=Added\r\nDEL=Deleted\r\n[FONTS]\r\nADD=Inherit,0,UNDERLINE\r\n"
        "DEL=Inherit,0,STRIKEOUT\r\n";
    // Option 0x8 sets the hidden bit 0x400 on DEL and clears 0x100 on both revision tags, though
    // only DEL is hidden.
    Load(file, 0x8);
    EXPECT_EQ(Format("DEL").formatFlags & 0x400u, 0x400u);
    EXPECT_EQ(Format("DEL").formatFlags & 0x100u, 0u);
    EXPECT_EQ(Format("ADD").formatFlags & 0x100u, 0u);
    // The same file is loaded again because the options act during the load: the flags are stored
    // in the records, and a changed option shows only after a reload.
    Load(file, 0);
    // Mask 0x500 checks two bits at once: 0x100 must be set again and 0x400 must be gone.
    EXPECT_EQ(Format("DEL").formatFlags & 0x500u, 0x100u);
    EXPECT_EQ(Format("ADD").formatFlags & 0x100u, 0x100u);
}

struct HideRow {
    const char* label;
    const char* tag;
    uint32_t option;
};

class TagFormatHide : public TagFormatLoad, public ::testing::WithParamInterface<HideRow> {};

TEST_P(TagFormatHide, TheLoadOptionHidesItsElement) {
    const std::string file =
        "[CODES]\r\nNTE=Note\r\nHDR=Header\r\nMET=Metric\r\nENG=English\r\nDTE=Date\r\nDEL=Del\r\n";
    Load(file, GetParam().option);
    // All six tags are checked for each option, so an option that hid a tag too many would fail as
    // well.
    for (const char* tag : {"NTE", "HDR", "MET", "ENG", "DTE", "DEL"}) {
        const bool hidden = (Format(tag).formatFlags & 0x400u) != 0;
        // Option 0x1 is the one that hides two elements, NTE and HDR. A row names a single tag, so
        // HDR is added here.
        const bool wanted =
            std::string(tag) == GetParam().tag || (GetParam().option == 0x1 && std::string(tag) == "HDR");
        EXPECT_EQ(hidden, wanted) << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TagFormatHide,
                         ::testing::Values(HideRow{"notes", "NTE", 0x1}, HideRow{"english_only", "MET", 0x2},
                                           HideRow{"metric_only", "ENG", 0x4}, HideRow{"revisions", "DEL", 0x8},
                                           HideRow{"dates", "DTE", 0x10}),
                         testkit::RowName());

TEST_F(TagFormatLoad, KindBitsComeFromTheNameAndTheCodes) {
    Load("[CODES]\r\nINC=Include,EMPTY\r\n&INC=Include\r\nURL=Link,TRANSPARENT\r\nTXT=Text\r\n");
    // 0x10 is the bit FormatKindsOfName gives for INC; 0x10000000 is added by the load.
    EXPECT_EQ(Format("INC").kindFlags, 0x10u | 0x10000000u);
    EXPECT_EQ(Format("INC").formatFlags, 0x10000u);
    EXPECT_EQ(Format("&INC").formatFlags, 0u);
    // Only 0x200000 belongs to the name URL in the table of kinds; the two higher bits are added
    // by the load.
    EXPECT_EQ(Format("URL").kindFlags, 0x200000u | 0x4000000u | 0x20000000u);
    EXPECT_EQ(Format("TXT").kindFlags, 0x2000000u);
}

TEST_F(TagFormatLoad, TheEndOfSectionEntityGetsFourLeadingBlanks) {
    Load("[CODES]\r\nEND=End\r\nAST=Stars\r\n[ENTITIES]\r\nEND=-- end of section --\r\nAST=***\r\n");
    // The file has the text in lower case and without blanks; the record gets the fixed spelling
    // with four blanks in front. Other entity texts, like the stars of AST, are kept as written.
    EXPECT_EQ(std::string(Format("END").entityText), "    -- End of Section --");
    EXPECT_EQ(std::string(Format("AST").entityText), "***");
    EXPECT_EQ(Format("AST").kindFlags & 0x8000000u, 0x8000000u);
}

struct ColourRow {
    const char* label;
    const char* value;
    win::COLORREF foreground;
    win::COLORREF background;
};

class TagFormatColours : public TagFormatLoad, public ::testing::WithParamInterface<ColourRow> {};

TEST_P(TagFormatColours, ReadsTextAndBackgroundColours) {
    Load(std::string("[CODES]\r\nSRF=Reference\r\n[COLORS]\r\nSRF=") + GetParam().value + "\r\n");
    EXPECT_EQ(Format("SRF").foreground, GetParam().foreground);
    EXPECT_EQ(Format("SRF").background, GetParam().background);
    // Bit 0x8 is set in each row, also for unknown names, so it tells that a COLORS value was
    // given, not that its names were recognised.
    EXPECT_EQ(Format("SRF").kindFlags & 0x8u, 0x8u);
}

// A COLORREF holds blue, green, red from the high byte down, so 0x0000FF is full red. Unknown
// names fall back to black text on a white background, but a value without a comma leaves the
// background at 0.
INSTANTIATE_TEST_SUITE_P(Rows, TagFormatColours,
                         ::testing::Values(ColourRow{"two_unknown", "PUCE,TEAL", 0x000000, 0xFFFFFF},
                                           ColourRow{"one_name", "RED", 0x00007F, 0},
                                           ColourRow{"any_case", "orange,lightgray", 0x004FEC, 0xC0C0C0},
                                           ColourRow{"light_red", "LIGHTRED,WHITE", 0x0000FF, 0xFFFFFF}),
                         testkit::RowName());

TEST(TagColour, AModuleWithoutColourNamesGivesBlack) {
    EXPECT_EQ(tagformat::TagColorFromName({}, "RED", "WHITE"), 0u);
    // An empty name gives black, not the fallback passed in; the fallback WHITE serves names that
    // are given but unknown.
    EXPECT_EQ(tagformat::TagColorFromName(kStrings, "", "WHITE"), 0u);
}

TEST_F(TagFormatLoad, MarginsGiveIndentsAndCentring) {
    Load("[CODES]\r\nDTE=Date\r\nITM=Item\r\n[MARGINS]\r\nDTE=0,0,CENTER\r\nITM=0.85,0.25\r\n");
    EXPECT_EQ(Format("DTE").formatFlags, 0x2000u | 0x4000u);
    // The margins are stored as float, so they are compared with float literals; 0.85 as a double
    // would not be equal.
    EXPECT_FLOAT_EQ(Format("ITM").leftMargin, 0.85f);
    EXPECT_FLOAT_EQ(Format("ITM").rightMargin, 0.25f);
}

struct TabRow {
    const char* label;
    const char* desktop;
    std::size_t blanks;
};

class TagFormatTabs : public TagFormatLoad, public ::testing::WithParamInterface<TabRow> {};

TEST_P(TagFormatTabs, TheTabTextIsTabsBlanks) {
    Load(std::string(GetParam().desktop) + "[CODES]\r\nTXT=Text\r\n");
    // TabText takes no table: the last load leaves the blanks in shared state, and each row has to
    // load before it asks.
    EXPECT_EQ(tagformat::TabText(), std::string(GetParam().blanks, ' '));
}

// A missing TABS gives 3 blanks but an explicit 0 gives none, so zero is a real setting. 40 is cut
// to the limit of 19.
INSTANTIATE_TEST_SUITE_P(Rows, TagFormatTabs,
                         ::testing::Values(TabRow{"missing", "", 3}, TabRow{"zero", "[DESKTOP]\r\nTABS=0\r\n", 0},
                                           TabRow{"eight", "[DESKTOP]\r\nTABS=8\r\n", 8},
                                           TabRow{"over_nineteen", "[DESKTOP]\r\nTABS=40\r\n", 19}),
                         testkit::RowName());

TEST_F(TagFormatLoad, AFileWithoutCodesKeepsThePreviousTable) {
    Load("[CODES]\r\nTXT=Text\r\nLST=List\r\n");
    Load("[FONTS]\r\nTXT=Arial,10\r\n");
    // The second file has no CODES section, so the two records of the first load stay; the count
    // does not drop to 0.
    EXPECT_EQ(table_.count, 2);
}

TEST_F(TagFormatLoad, TheTableHoldsAtMost65TagsAndNoNameOverEightCharacters) {
    std::string file = "[CODES]\r\nLONGNAMES=Long\r\n";
    // With LONGNAMES the file lists 71 tags. The nine-character name is skipped without using a
    // place, so T0 is first and T64 fills the 65th and last; T65 to T69 are dropped.
    for (int i = 0; i < 70; ++i) file += "T" + std::to_string(i) + "=Tag\r\n";
    Load(file);
    EXPECT_EQ(table_.count, 65);
    EXPECT_EQ(std::string(table_.formats[0].name), "T0");
    EXPECT_EQ(std::string(table_.formats[64].name), "T64");
}

TEST_F(TagFormatLoad, TheInstalledFontsServeTheFacesOfTheStyleFiles) {
    WriteStyleFile("OTHER.INI", "[CODES]\r\nSTL=Title\r\n[FONTS]\r\nSTL=Times New Roman,12\r\n");
    tagformat::LoadFontNames(0);
    EXPECT_EQ(tagformat::LoadedFontCount(), 3);
    // The search ignores case but returns the font's own spelling.
    EXPECT_EQ(std::string(tagformat::FindLoadedFont("times new roman").lfFaceName), "Times New Roman");
    const std::string first = tagformat::FindLoadedFont("Arial").lfFaceName;
    // An unknown face falls back to a loaded font. Comparing with the result for Arial keeps the
    // test from naming which font that is.
    EXPECT_EQ(std::string(tagformat::FindLoadedFont("No Such Face").lfFaceName), first);
    Load("[CODES]\r\nSTL=Title\r\n[FONTS]\r\nSTL=Courier New,10\r\n");
    EXPECT_EQ(std::string(Format("STL").font.lfFaceName), "Courier New");
}

// A scope finds each settings file once: a moved INI folder is seen by the names not yet
// found and, after the scope, by all of them.
TEST(IniFilesLocatedOnce, KeepsEachFoundPathUntilTheScopeEnds) {
    testkit::Sandbox sandbox;
    testkit::Library tagLib("QmTagLib");
    auto* store = QM_BIND(tagLib, WriteRegistryString);
    ASSERT_NE(0, store("FrontEnd", "Settings", "Ini Files Path", "C:\\First"));
    {
        const tagformat::IniFilesLocatedOnce located;
        EXPECT_EQ("C:\\First\\SECTION.INI", tagformat::LocateIniFile("SECTION.INI"));
        // The setting moves while the scope is open. SECTION.INI was already looked up and keeps
        // its old folder; OTHER.INI is first asked for below and gets the new one.
        ASSERT_NE(0, store("FrontEnd", "Settings", "Ini Files Path", "C:\\Second"));
        {
            const tagformat::IniFilesLocatedOnce inner;
            EXPECT_EQ("C:\\First\\SECTION.INI", tagformat::LocateIniFile("SECTION.INI"));
        }
        // The end of the inner scope must not drop the paths found by the outer one, or this would
        // already give C:\\Second.
        EXPECT_EQ("C:\\First\\SECTION.INI", tagformat::LocateIniFile("SECTION.INI"));
        EXPECT_EQ("C:\\Second\\OTHER.INI", tagformat::LocateIniFile("OTHER.INI"));
    }
    EXPECT_EQ("C:\\Second\\SECTION.INI", tagformat::LocateIniFile("SECTION.INI"));
}

TEST(FontNames, TheCallbackPassesOverFontsThatAreNotTrueType) {
    testkit::Sandbox sandbox;
    tagformat::LoadFontNames(0);
    const int loaded = tagformat::LoadedFontCount();
    win::LOGFONTA lf{};
    win::TEXTMETRICA tm{};
    // Font type 1 is a raster font, not TrueType. In Windows a result of 0 from this callback ends
    // the enumeration.
    EXPECT_EQ(tagformat::EnumFontFamProc(&lf, &tm, 1, 0), 0);  // nothing is wanted after loading
    EXPECT_EQ(tagformat::LoadedFontCount(), loaded);
}

TEST(Entities, DecodesTheFiveEntitiesAndTheNoBreakSpaceInOnePass) {
    // The first literal is split after \xA0 because a hex escape takes all hex digits that follow,
    // and the "e" would become part of it. The doubled cases prove the single pass: "&amp;amp;"
    // gives "&amp;", and decoding that again would wrongly give "&". Unknown names and an entity
    // without its semicolon stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"b &lt;c&gt; &apos;d&quot;\xA0"
         "e",
         "b <c> 'd\" e"},
        {"a&amp;lt;b", "a&lt;b"},  // a decoded "&" is text: the writer's "&lt;" typed as such
        {"&amp;amp;", "&amp;"},
        {"&am&amp;p;", "&am&p;"},
        {"&unknown; & &", "&unknown; & &"},
        {"plain", "plain"},
        {"&quot", "&quot"},
    };
    for (const auto& [encoded, plain] : cases) EXPECT_EQ(tagformat::DecodeEntities(encoded), plain) << encoded;
}

}  // namespace
