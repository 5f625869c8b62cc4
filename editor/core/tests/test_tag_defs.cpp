// Tag definitions: the defaults written into an empty file, loading the file, the flags,
// fonts, colours, margins, attributes and rules of a definition, and table lookups.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "editor/core/tag_table.h"
#include "editor/core/tests/editor_fixture.h"
#include "platform/read_cache.h"
#include "testkit/golden.h"

namespace {

using editor::TagDef;
using editor::TSGMLArray;
using editor_test::EditorSandboxTest;

// Loads tag definition tables from INI files in a sandbox and checks the definitions they give,
// the lookups and what is written back. Loading an empty file fills it with the default table,
// which has to match the shipped file byte for byte. The other tests mostly write a small
// TEST.INI, load it into the fixture's table and read one definition. A lookup also sets the
// table's current index, which the calls on the current tag depend on.
class EditorTagDefaultsTest : public EditorSandboxTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EditorTagDefaultsTest, LoadOfEmptyFileWritesTheShippedFile) {
    const std::string name = GetParam();
    testkit::Sandbox::WriteHost(IniHost(name), "");
    TSGMLArray table;
    table.Load(name);
    // The count and the shipped files are tied to the built-in defaults, so a tag added there has
    // to be added in all three files and here.
    EXPECT_EQ(56, table.Count());
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("data/IniFiles/" + name),
                                       testkit::Sandbox::ReadHost(IniHost(name))));
}

INSTANTIATE_TEST_SUITE_P(Files, EditorTagDefaultsTest, ::testing::Values("SECTION.INI", "DOCUMENT.INI", "OTHER.INI"),
                         [](const auto& info) {
                             // Test names cannot hold a dot, so SECTION.INI becomes SECTION.
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

class EditorTagDefsTest : public EditorSandboxTest {
protected:
    // Replaces the whole file and loads it into the same table, so a second call in one test also
    // shows that nothing of the earlier load remains.
    void Write(const std::string& text) {
        testkit::Sandbox::WriteHost(IniHost("TEST.INI"), text);
        table.Load("TEST.INI");
    }
    TSGMLArray table;
};

TEST_F(EditorTagDefsTest, SectionDefaultsGiveFlagsFontsAndMargins) {
    table.Load("SECTION.INI");
    TagDef* add = table.FindTagDef("ADD");
    ASSERT_NE(nullptr, add);
    EXPECT_TRUE(add->Kind(tagformat::kDefTransparent));
    EXPECT_TRUE(add->Kind(tagformat::kDefAdd | tagformat::kDefRevisionMark));
    EXPECT_TRUE(add->Font(editor::kFontPersist));
    EXPECT_TRUE(add->Font(editor::kFontUnderline));
    EXPECT_EQ(editor::MakeRgb(0, 127, 0), add->Foreground().value());
    TagDef* end = table.FindTagDef("&END");
    ASSERT_NE(nullptr, end);
    EXPECT_EQ("-- End of Section --", end->EntityText());
    EXPECT_TRUE(end->Kind(tagformat::kDefEntity | tagformat::kDefEmpty));
    TagDef* txt = table.FindTagDef("TXT");
    ASSERT_NE(nullptr, txt);
    EXPECT_EQ(0.16, txt->FirstMargin());
    EXPECT_TRUE(txt->HasAttributeName("INDENT"));
    EXPECT_TRUE(txt->AllowsChild("SRF"));
    EXPECT_FALSE(txt->AllowsChild("PRT"));
    EXPECT_EQ(-0.85, table.GetMaxIndent());
}

// Flags are read only behind a comma; without one, EMPTY is simply part of the description.
TEST_F(EditorTagDefsTest, CodesFlagsNeedTheComma) {
    Write("[CODES]\r\nAAA=Desc,TRANSPARENT,EMPTY\r\nBBB=Desc EMPTY\r\n");
    EXPECT_TRUE(table.FindTagDef("AAA")->Kind(tagformat::kDefTransparent | tagformat::kDefEmpty));
    // Compares the masked bits themselves, so both flags have to be set, whatever a test with a
    // combined mask accepts.
    EXPECT_EQ(tagformat::kDefTransparent | tagformat::kDefEmpty,
              table.FindTagDef("AAA")->KindFlags() & (tagformat::kDefTransparent | tagformat::kDefEmpty));
    EXPECT_EQ(0u, table.FindTagDef("BBB")->KindFlags() & (tagformat::kDefTransparent | tagformat::kDefEmpty));
    EXPECT_EQ("Desc EMPTY", table.FindTagDef("BBB")->Description());
}

// The colour bit does not follow from the resulting colours: unknown names fall back to black on
// white and still set it, while black and white given by name clear it.
TEST_F(EditorTagDefsTest, UnknownColourNamesGiveBlackOnWhiteWithTheColourBit) {
    Write("[CODES]\r\nAAA=A\r\n[COLORS]\r\nAAA=PUCE,TAUPE\r\n");
    TagDef* def = table.FindTagDef("AAA");
    EXPECT_TRUE(def->Kind(tagformat::kDefColors));
    EXPECT_EQ(editor::MakeRgb(0, 0, 0), def->Foreground().value());
    EXPECT_EQ(editor::MakeRgb(255, 255, 255), def->Background().value());
    def->SetColors("black,white");
    EXPECT_FALSE(def->Kind(tagformat::kDefColors));
}

// A failed lookup sets the current index to the count, here 2, which points at no definition.
// Hiding the current tag then changes nothing, and the current tag counts as transparent.
TEST_F(EditorTagDefsTest, LookupIsExactAndLeavesTheIndexAtTheCount) {
    Write("[CODES]\r\nTXT=Text\r\nSEC=Section\r\n");
    EXPECT_EQ(nullptr, table.FindTagDef("txt"));
    EXPECT_EQ(table.Count(), table.CurrentIndex());
    table.HideCurrentTag(true);
    EXPECT_TRUE(table.IsCurrentTransparent());
    // This lookup succeeds and moves the index, so the checks on the missing tag have to stand
    // before it.
    EXPECT_FALSE(table.FindTagDef("TXT")->Font(editor::kFontHidden));
    // The slash, the brackets and any attributes are left out of the name that is looked up.
    EXPECT_EQ(table.FindTagDef("SEC"), table.FindTagDefInText("</SEC>"));
    EXPECT_EQ(table.FindTagDef("TXT"), table.FindTagDefInText("<TXT INDENT=1>"));
}

// A miss returns -1 while the current index becomes the count, 2. AAA moves from index 0 to 1 with
// the second file, so an index kept from an earlier load no longer fits.
TEST_F(EditorTagDefsTest, LookupFollowsTheFileLoadedLast) {
    Write("[CODES]\r\nAAA=First\r\nBBB=Other\r\n");
    EXPECT_EQ(1, table.FindTagIndex("BBB"));
    EXPECT_EQ(1, table.CurrentIndex());
    Write("[CODES]\r\nCCC=Third\r\nAAA=Again\r\n");
    EXPECT_EQ(-1, table.FindTagIndex("BBB"));
    EXPECT_EQ(2, table.CurrentIndex());
    EXPECT_EQ(1, table.FindTagIndex("AAA"));
    EXPECT_EQ("Again", table.FindTagDef("AAA")->Description());
    EXPECT_EQ(-1, table.FindTagIndex(""));
}

// Tables loaded from one unchanged file (one read run trusts it) are copies: a display
// filter set in one leaves the others as the file gives them, and a change made to the file
// is in the next table loaded.
TEST_F(EditorTagDefsTest, TablesOfOneFileAreCopiesThatFollowItsChanges) {
    // Has to live until the end of the test, so that all three loads fall within one read run.
    const win::ReadRun reads;
    TSGMLArray first;
    first.Load("SECTION.INI");
    first.FindTagDef("TXT")->SetFontBit(editor::kFontHidden, true);
    TSGMLArray second;
    second.Load("SECTION.INI");
    ASSERT_NE(nullptr, second.FindTagDef("TXT"));
    EXPECT_NE(first.FindTagDef("TXT"), second.FindTagDef("TXT"));
    EXPECT_FALSE(second.FindTagDef("TXT")->Font(editor::kFontHidden));
    EXPECT_EQ(first.Count(), second.Count());
    // Written while the read run is still open: the third table must see the new key all the same,
    // while the second keeps what it loaded.
    editor::CQMEditorApp::WriteProfileString("CODES", "ZZZ", "Added", "SECTION.INI");
    TSGMLArray third;
    third.Load("SECTION.INI");
    EXPECT_EQ(first.Count() + 1, third.Count());
    ASSERT_NE(nullptr, third.FindTagDef("ZZZ"));
    EXPECT_EQ("Added", third.FindTagDef("ZZZ")->Description());
    EXPECT_EQ(nullptr, second.FindTagDef("ZZZ"));
}

// Both sections are emptied, but only the codes are counted. The DTE rule shows that the rules
// were written again too; otherwise the lookup would give its empty default.
TEST_F(EditorTagDefsTest, EmptiedCodesRewriteTheWholeDefaultTable) {
    table.Load("SECTION.INI");
    std::string full = testkit::Sandbox::ReadHost(IniHost("SECTION.INI"));
    editor::CQMEditorApp::WriteProfileSection("CODES", nullptr, "SECTION.INI");
    editor::CQMEditorApp::WriteProfileSection("RULES", nullptr, "SECTION.INI");
    TSGMLArray again;
    again.Load("SECTION.INI");
    EXPECT_EQ(56, again.Count());
    EXPECT_EQ("PCDATA", editor::CQMEditorApp::GetProfileString("RULES", "DTE", "", 255, "SECTION.INI"));
}

// Tables of an unchanged file are copies of one another: what a document changes in its own
// table stays there; a change of the file reaches the next table loaded.
TEST_F(EditorTagDefsTest, TablesOfOneFileAreIndependentAndFollowItsChanges) {
    // The call returns the margin it replaces, which is kept to be put back as the last step.
    const std::int64_t margin = win::SetSettleMargin(0);
    Write("[CODES]\r\nTXT=Text\r\n[FONTS]\r\nTXT=Inherit,0,BOLD\r\n");
    table.FindTagDef("TXT")->SetFontBit(editor::kFontHidden, true);
    TSGMLArray same;
    same.Load("TEST.INI");
    ASSERT_NE(nullptr, same.FindTagDef("TXT"));
    EXPECT_FALSE(same.FindTagDef("TXT")->Font(editor::kFontHidden));
    EXPECT_TRUE(table.FindTagDef("TXT")->Font(editor::kFontHidden));
    editor::CQMEditorApp::WriteProfileString("CODES", "SEC", "Section", "TEST.INI");
    TSGMLArray changed;
    changed.Load("TEST.INI");
    EXPECT_EQ(2, changed.Count());
    EXPECT_NE(nullptr, changed.FindTagDef("SEC"));
    win::SetSettleMargin(margin);
}

// The face name Inherit and the size 0 are read as inherited and are written back in those same
// words.
TEST_F(EditorTagDefsTest, FontSavesBackAsRead) {
    Write("[CODES]\r\nHDR=Header\r\n[FONTS]\r\nHDR=Inherit,0,BOLD\r\n");
    TagDef* def = table.FindTagDef("HDR");
    EXPECT_TRUE(def->Font(editor::kFontFaceInherited | editor::kFontSizeInherited));
    EXPECT_TRUE(def->Font(editor::kFontBold));
    // Removes the key first, so the value read afterwards can only come from SaveFont.
    editor::CQMEditorApp::WriteProfileString("FONTS", "HDR", nullptr, "TEST.INI");
    def->SaveFont("TEST.INI");
    EXPECT_EQ("Inherit,0,BOLD", editor::CQMEditorApp::GetProfileString("FONTS", "HDR", "", 160, "TEST.INI"));
    def->ClearFont();
    // Clearing does not give zero: of the lowest nine bits, bits 5 to 7 are set afterwards.
    EXPECT_EQ(0xE0u, def->FontFlags() & 0x1FFu);
}

TEST_F(EditorTagDefsTest, MarginsFromText) {
    Write("[CODES]\r\nSTL=Title\r\n[MARGINS]\r\nSTL=0.5,0.25,CENTER\r\n");
    double first = 0, second = 0;
    bool centred = false;
    table.FindTagDef("STL")->GetMarginValues(first, second, centred);
    EXPECT_EQ(0.5, first);
    EXPECT_EQ(0.25, second);
    EXPECT_TRUE(centred);
    int a = 0, b = 0;
    // The last argument is the number of units to the inch of margin: 0.5 times 72 gives 36 and
    // 0.25 times 72 gives 18.
    table.FindTagDef("STL")->GetScaledMargins(a, b, centred, 72);
    EXPECT_EQ(36, a);
    EXPECT_EQ(18, b);
}

// Blanks around a plain value are lost when an INI file is read, so the writer puts quotes around
// such a value and the reader takes them off again.
TEST_F(EditorTagDefsTest, ProfileWriterQuotesOuterBlanks) {
    editor::CQMEditorApp::WriteProfileString("X", "K", " padded ", "TEST.INI");
    EXPECT_EQ("[X]\r\nK=\" padded \"\r\n", testkit::Sandbox::ReadHost(IniHost("TEST.INI")));
    EXPECT_EQ(" padded ", editor::CQMEditorApp::GetProfileString("X", "K", "", 50, "TEST.INI"));
}

}  // namespace
