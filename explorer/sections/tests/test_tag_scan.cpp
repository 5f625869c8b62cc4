/*
 * Checks the tag scanner of Lib on short texts: the tag map and its DEL and ADD regions, mates of
 * tags, whole words, revisions, entities and the stripping of ADD tags. Positions count from 1
 * throughout, and 0 stands for nothing found. CreateTagMap leaves its result in the shared
 * Lib::Maps(), so a test has to build the map before it reads one. Most checks are tables of rows
 * run by one parameterized test. The file cases work in the fixture's sandbox, where expected
 * message boxes are queued before the call that raises them.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/sections/tests/sections_fixture.h"
#include "platform/ui.h"
#include "testkit/row_name.h"

namespace {

using sections_test::SectionsTest;
namespace fs = std::filesystem;

class SectionsTagScan : public SectionsTest {
protected:
    // Writes the regions as "(start,end)" pairs in map order, so one string comparison covers
    // count, order and bounds. UpperIndex serves as the number of entries here, and an empty map
    // gives an empty string.
    static std::string Regions(const std::vector<Lib::TagMapEntry>& map) {
        std::string out;
        for (std::int32_t i = 0; i < Lib::UpperIndex(map); ++i)
            out += "(" + std::to_string(map[i].StartPos) + "," + std::to_string(map[i].EndPos) + ")";
        return out;
    }
    // Joins each tag as written with its start position, so a tag left out of the map, a changed
    // order and a shifted position all show in one comparison.
    static std::string Tags(const std::vector<Lib::TagMapEntry>& map) {
        std::string out;
        for (std::int32_t i = 0; i < Lib::UpperIndex(map); ++i) out += map[i].Tag + std::to_string(map[i].StartPos);
        return out;
    }
    // The files the Trash holds, by name, with their bytes.
    std::vector<std::string> Trash() const {
        std::vector<std::string> files;
        const fs::path folder = sandbox_.Root() / "data" / "Trash" / "files";
        // No folder means that nothing was thrown away. Without this test the iterator below would
        // throw on the missing folder.
        if (!fs::exists(folder)) return files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            files.push_back(testkit::Sandbox::ReadHost(entry.path()));
        // A directory iterator promises no order, so the contents are sorted to make the
        // comparison repeatable.
        std::sort(files.begin(), files.end());
        return files;
    }
};

// One text with its expected maps, in the notation of Tags and Regions. An empty string expects an
// empty map.
struct MapRow {
    const char* name;
    std::string text;
    std::string tags;
    std::string dels;
    std::string adds;
};

class SectionsTagMapTable : public SectionsTagScan, public ::testing::WithParamInterface<MapRow> {};

// The empty path makes CreateTagMap work on the text itself. The text is copied first because the
// parameter is const and the call takes a string it may fill.
TEST_P(SectionsTagMapTable, MapsTagsAndRegions) {
    std::string text = GetParam().text;
    Lib::CreateTagMap("", text);
    EXPECT_EQ(Tags(Lib::Maps().TagMap), GetParam().tags);
    EXPECT_EQ(Regions(Lib::Maps().DelMap), GetParam().dels);
    EXPECT_EQ(Regions(Lib::Maps().AddMap), GetParam().adds);
}

// A region runs from the start of the opening tag to the start of its closing tag. In
// DoubleBracket the first bracket is plain text, so DEL starts at 2 and its end tag at 8, giving
// (2,8). Nested regions come in the order of their opening tags, the outer (1,20) before the inner
// (7,13). An unclosed region keeps the end 0, a surplus end tag adds no region, and a DEL with an
// attribute is listed as a tag but opens no region.
INSTANTIATE_TEST_SUITE_P(
    Texts, SectionsTagMapTable,
    ::testing::Values(MapRow{"DoubleBracket", "<<DEL>x</DEL>", "<DEL>2</DEL>8", "(2,8)", ""},
                      MapRow{"Nested", "<DEL>a<DEL>b</DEL>c</DEL>", "<DEL>1<DEL>7</DEL>13</DEL>20", "(1,20)(7,13)", ""},
                      MapRow{"Unclosed", "<DEL>a", "<DEL>1", "(1,0)", ""},
                      MapRow{"ExtraEnd", "<ADD>a</ADD></ADD>", "<ADD>1</ADD>7</ADD>13", "", "(1,7)"},
                      MapRow{"AttributesOnlyInTheTagMap", "<DEL X>a</DEL>", "<DEL X>1</DEL>9", "", ""},
                      MapRow{"EmptyAndUnknownTagsLeftOut", "<PGE><TXT>a<ZZZ></TXT>", "<TXT>6</TXT>17", "", ""},
                      MapRow{"NoTags", "plain", "", "", ""}),
    testkit::RowName());

// With an empty text and a path, the text is read from the file and handed back through the
// argument, so the caller has both the map and the text it describes.
TEST_F(SectionsTagScan, MapReadsAnEmptyTextFromItsFile) {
    Put("C:\\w\\f.sec", "<TXT>a</TXT>");
    std::string text;
    Lib::CreateTagMap("C:\\w\\f.sec", text);
    EXPECT_EQ(text, "<TXT>a</TXT>");
    EXPECT_EQ(Lib::UpperIndex(Lib::Maps().TagMap), 2);
    EXPECT_EQ(Lib::UpperIndex(Lib::Maps().DelMap), 0);
}

// The closed DEL region runs from 1 to 9 and both bounds lie outside it: 2 and 8 are embedded, 1
// and 9 are not. Position 2 is still within the opening tag, yet counts. Position 31 follows a DEL
// that is never closed, so it is not embedded either.
TEST_F(SectionsTagScan, EmbeddedOnlyStrictlyInsideAClosedRegion) {
    std::string text = "<DEL>abc</DEL> <TXT x=1>y<DEL>open";
    Lib::CreateTagMap("", text);
    std::string inside;
    for (std::int32_t p : {1, 2, 8, 9, 10, 31}) inside += Lib::EmbeddedInTag("<DEL>", p, "", text) ? "1" : "0";
    EXPECT_EQ(inside,
              "01100"
              "0");
    EXPECT_FALSE(Lib::EmbeddedInTag("<ADD>", 7, "", text));
    EXPECT_FALSE(Lib::EmbeddedInTag("<PGE>", 7, "", text));
    std::string inTag;
    // The tag "<>" asks whether a position lies within the brackets of some tag. The TXT tag with
    // its attribute spans 16 to 24: position 24, its closing bracket, counts as inside, while
    // position 1, an opening bracket, does not.
    for (std::int32_t p : {1, 3, 7, 20, 24, 25}) inTag += Lib::EmbeddedInTag("<>", p, "", text) ? "1" : "0";
    EXPECT_EQ(inTag, "010110");
}

// The position is where the opening tag starts, and mate is where its closing tag starts, or 0
// when there is none.
struct MateRow {
    const char* name;
    std::string text;
    std::int32_t position;
    std::int32_t mate;
};

class SectionsFindMateTable : public SectionsTagScan, public ::testing::WithParamInterface<MateRow> {};

TEST_P(SectionsFindMateTable, FindsTheClosingTag) {
    EXPECT_EQ(Lib::FindMate(GetParam().position, GetParam().text), GetParam().mate);
}

// Depth decides the mate: from 1 in Nested the end tag at 13 belongs to the inner ADD, so the
// answer is 20. In NestedUnclosed the only end tag is used up by the inner ADD, which leaves the
// outer one with 0. ZZZ gets 0 although an end tag for it is there.
INSTANTIATE_TEST_SUITE_P(Texts, SectionsFindMateTable,
                         ::testing::Values(MateRow{"Nested", "<ADD>a<ADD>b</ADD>c</ADD>", 1, 20},
                                           MateRow{"Inner", "<ADD>a<ADD>b</ADD>c</ADD>", 7, 13},
                                           MateRow{"Simple", "<TXT>abc</TXT><TXT>", 1, 9},
                                           MateRow{"Missing", "<ADD>a<ADD>b", 1, 0},
                                           MateRow{"NestedUnclosed", "<ADD>a<ADD>b</ADD>", 1, 0},
                                           MateRow{"UnknownTag", "<ZZZ>a</ZZZ>", 1, 0}),
                         testkit::RowName());

struct WholeWordRow {
    const char* name;
    std::string text;
    std::string word;
    bool matchCase;
    std::int32_t position;
};

class SectionsWholeWordTable : public SectionsTagScan, public ::testing::WithParamInterface<WholeWordRow> {};

// The search starts at the first character, so the expected position is that of the first whole
// word in the text.
TEST_P(SectionsWholeWordTable, FindsWholeWords) {
    EXPECT_EQ(Lib::LocateWholeWord(1, GetParam().text, GetParam().word, GetParam().matchCase), GetParam().position);
}

// In AfterAPartHit the hit at 4 inside "concatenate" is passed over and the search goes on to 13.
// A digit next to the hit joins the word, while an underscore or an accented letter separates. The
// accented text is written as two literals because the hexadecimal escape would otherwise take in
// the "ca" that follows.
INSTANTIATE_TEST_SUITE_P(Texts, SectionsWholeWordTable,
                         ::testing::Values(WholeWordRow{"AfterAPartHit", "concatenate cat", "cat", true, 13},
                                           WholeWordRow{"DigitJoins", "cat5", "cat", true, 0},
                                           WholeWordRow{"UnderscoreDoesNot", "_cat", "cat", true, 2},
                                           WholeWordRow{"AccentDoesNot",
                                                        "\xE9"
                                                        "cat",
                                                        "cat", true, 2},
                                           WholeWordRow{"CaseIgnored", "The CAT", "cat", false, 5},
                                           WholeWordRow{"CaseKept", "The CAT", "cat", true, 0}),
                         testkit::RowName());

TEST_F(SectionsTagScan, TagWordsAreInsideTagsOrTagNames) {
    // The shared list of known tags is set before the calls, so the answers rest on these four
    // names.
    Startup::Globals().sKnownTags = "<ADD><SEC><TXT><STL>";
    const std::string closing = "a</SEC>";
    const std::string text = "<TXT>SEC</TXT>";
    const std::string attribute = "<TXT ID=SEC>";
    EXPECT_TRUE(Lib::IsATagWord("SEC", 4, closing));
    // The same word SEC counts at 4 within an end tag and at 9 as an attribute value, but not at
    // 6, where it stands between two tags.
    EXPECT_FALSE(Lib::IsATagWord("SEC", 6, text));
    EXPECT_TRUE(Lib::IsATagWord("TXT", 2, text));
    EXPECT_TRUE(Lib::IsATagWord("SEC", 9, attribute));
    // A known tag name without brackets around it is plain text.
    EXPECT_FALSE(Lib::IsATagWord("TXT", 1, "TXT"));
}

struct RevisionRow {
    const char* name;
    std::string text;
    std::string result;
};

class SectionsXRevisionsTable : public SectionsTagScan, public ::testing::WithParamInterface<RevisionRow> {};

// XRevisions changes its argument and also returns the result, so both have to agree.
TEST_P(SectionsXRevisionsTable, ExecutesTheRevisions) {
    std::string text = GetParam().text;
    EXPECT_EQ(Lib::XRevisions(text), GetParam().result);
    EXPECT_EQ(text, GetParam().result);
}

// A closed DEL goes with its content, a closed ADD loses only its tags. In InnerClosedOuterOpen
// just the inner pair is complete, so "b" goes and the outer opening tag stays. Tags without a
// partner and tags in lower case are left as they are.
INSTANTIATE_TEST_SUITE_P(Texts, SectionsXRevisionsTable,
                         ::testing::Values(RevisionRow{"DeletedAndAdded", "a<DEL>b</DEL>c<ADD>d</ADD>e", "acde"},
                                           RevisionRow{"UnclosedStays", "a<DEL>b", "a<DEL>b"},
                                           RevisionRow{"NestedByDepth", "<DEL>a<DEL>b</DEL>c</DEL>d", "d"},
                                           RevisionRow{"InnerClosedOuterOpen", "<DEL>a<DEL>b</DEL>c", "<DEL>ac"},
                                           RevisionRow{"StrayEnd", "a</DEL>b", "a</DEL>b"},
                                           RevisionRow{"LowerCaseKept", "<del>a</del><add>b</add>",
                                                       "<del>a</del><add>b</add>"}),
                         testkit::RowName());

struct EntityRow {
    const char* name;
    std::string text;
    std::string result;
};

// Combine runs each row under both Prep values, so the two must give the same result for the same
// text.
class SectionsEntitiesTable : public SectionsTagScan,
                              public ::testing::WithParamInterface<std::tuple<EntityRow, sections_test::Prep>> {};

TEST_P(SectionsEntitiesTable, EscapesForXml) {
    const auto& [row, prep] = GetParam();
    // The choice has to be made before the call it is meant to affect.
    UsePrep(prep);
    EXPECT_EQ(Lib::QMCreateXMLEntities(row.text), row.result);
}

// An ampersand that already begins an entity is not escaped again. Brackets around TXT stay
// markup, while those around "b" become entities.
INSTANTIATE_TEST_SUITE_P(Texts, SectionsEntitiesTable,
                         ::testing::Combine(::testing::Values(EntityRow{"EndBlanksKept", " a&b ", " a&amp;b "},
                                                              EntityRow{"EntityKept", "a&amp;b", "a&amp;b"},
                                                              EntityRow{"TagsKept", "<TXT>a<b>c</TXT>",
                                                                        "<TXT>a&lt;b&gt;c</TXT>"},
                                                              EntityRow{"Empty", "", ""}),
                                            ::testing::Values(sections_test::Prep::StandIn, sections_test::Prep::Real)),
                         sections_test::RowOnPrepName());

// An empty replacement is refused and a character that does not occur gives false. The last check
// shows that neither failed call touched the text.
TEST_F(SectionsTagScan, ReplaceCharNeedsAllThree) {
    std::string text = "a-b-c";
    EXPECT_TRUE(Lib::ReplaceChar(text, "-", "+"));
    EXPECT_EQ(text, "a+b+c");
    EXPECT_FALSE(Lib::ReplaceChar(text, "-", ""));
    EXPECT_FALSE(Lib::ReplaceChar(text, "x", "y"));
    EXPECT_EQ(text, "a+b+c");
}

// Only the tags go, their content stays. Given a path and an empty text, the call reads the file,
// hands back the stripped text and writes it to the same file, whose earlier bytes end up in the
// Trash.
TEST_F(SectionsTagScan, StripAddTagsOfATextOrAFile) {
    std::string text = "a<ADD>b</ADD>c";
    EXPECT_TRUE(Lib::StripAddTags("", "", text));
    EXPECT_EQ(text, "abc");
    Put("C:\\w\\f.sec", "x<ADD>y</ADD>z");
    std::string fromFile;
    EXPECT_TRUE(Lib::StripAddTags("C:\\w\\f.sec", "", fromFile));
    EXPECT_EQ(fromFile, "xyz");
    EXPECT_EQ(Get("C:\\w\\f.sec"), "xyz");
    EXPECT_EQ(Trash(), std::vector<std::string>{"x<ADD>y</ADD>z"});
}

TEST_F(SectionsTagScan, StripAddTagsWithNothingToWorkOnSaysSo) {
    // The answer is queued first because the message comes up during the call.
    sandbox_.Ui().AnswerMessage(win::IDOK, "Invalid file path or text buffer passed to StripAddTags function");
    std::string text;
    EXPECT_FALSE(Lib::StripAddTags("", "", text));
    EXPECT_EQ(sandbox_.Ui().Prompts().at(0).title, "Strip Add Tags");
    EXPECT_EQ(text, "");
}

TEST_F(SectionsTagScan, StripAddTagsOnAReadOnlyDriveChangesNothing) {
    Put("C:\\w\\f.sec", "x<ADD>y</ADD>z");
    // The drive becomes read-only after the file is in place, so reading still works and the
    // failure falls on writing back.
    sandbox_.SetDrive('C', {.type = "fixed", .readOnly = true});
    // Two messages follow each other, first from the write and then from StripAddTags. The file
    // keeps its tags and nothing goes to the Trash.
    sandbox_.Ui().AnswerMessage(win::IDOK, "while attempting to write to file C:\\w\\f.sec");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Failed to save text buffer to C:\\w\\f.sec after stripping <ADD> tags");
    std::string text;
    EXPECT_FALSE(Lib::StripAddTags("C:\\w\\f.sec", "", text));
    EXPECT_EQ(Get("C:\\w\\f.sec"), "x<ADD>y</ADD>z");
    EXPECT_EQ(Trash(), std::vector<std::string>{});
}

}  // namespace
