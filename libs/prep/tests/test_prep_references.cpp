// References: the trees read from reference blocks, the lookup that marks a cited
// identifier, the line breaks of an article put in order, and a supplemental identifier
// that finds no place in the article.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/prep/reference_reconcile.h"
#include "libs/prep/references.h"
#include "libs/prep/shared/global_buffer.h"
#include "platform/ui.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprep;

// The trees belong to the process and not to the fixture, so they are emptied after each test.
// Entries left behind would be found by the next test's lookups.
class PrepReferences : public ::testing::Test {
protected:
    ~PrepReferences() override { ClearReferenceTrees(); }
    testkit::Sandbox sandbox_;
};

// The spaces around AMTB are dropped, the repeated AMTB A 36 with an equal title gives one entry,
// the empty identifier gives none, and the block without an organisation is left out whole. Two
// organisations remain, with three identifiers under AMTB.
TEST_F(PrepReferences, BlocksAreReadByOrganisationWithWholeIdentifiersAndTitles) {
    const std::string longIdentifier = "AMTB " + std::string(40, 'X');
    std::string text =
        "<REF><ORG> AMTB </ORG><RID>AMTB A 36</RID><RTL>Steel</RTL><RID>AMTB A 36</RID><RTL>Steel</RTL>"
        "<RID>AMTB A 36</RID><RTL>STEEL</RTL><RID>" +
        longIdentifier +
        "</RID><RID></RID></REF>"
        "<REF><RID>NO ORG</RID><RTL>x</RTL></REF><REF><ORG>ACN</ORG><RID>ACN 301</RID></REF>";
    LoadReferenceArticles(text.data(), ReferenceTarget::Section, "03300");
    const ReferenceTree& tree = SectionReferences();
    ASSERT_EQ(2u, tree.size());
    EXPECT_EQ("ACN", tree.begin()->first);
    const auto& amtb = tree.at("AMTB").identifiers;
    ASSERT_EQ(3u, amtb.size());
    auto at = amtb.begin();
    // Identifier and title together form the key, in byte order, so STEEL comes before Steel. The
    // 45-character identifier is kept whole and, having no title, gets the fixed text.
    EXPECT_EQ(std::make_pair(std::string("AMTB A 36"), std::string("STEEL")), (at++)->first);
    EXPECT_EQ(std::make_pair(std::string("AMTB A 36"), std::string("Steel")), (at++)->first);
    EXPECT_EQ(std::make_pair(longIdentifier, std::string("-- Title Not Found --")), at->first);
    EXPECT_EQ(1u, tree.at("ACN").identifiers.count({"ACN 301", "-- Title Not Found --"}));
}

// B comes first in the text, but the tree is ordered by organisation, so the search for X 1 meets
// A first and stops there. The two long identifiers are equal in their first five characters only,
// and marking the second must leave the first alone.
TEST_F(PrepReferences, OnlyTheFirstEqualIdentifierIsMarkedAndLongOnesStayApart) {
    const std::string first = "AMTB " + std::string(40, 'A');
    const std::string second = "AMTB " + std::string(40, 'B');
    std::string text =
        "<REF><ORG>B</ORG><RID>X 1</RID><RTL>t</RTL></REF><REF><ORG>A</ORG><RID>X 1</RID><RTL>t</RTL>"
        "<RID>" +
        first + "</RID><RTL>a</RTL><RID>" + second + "</RID><RTL>b</RTL></REF>";
    LoadReferenceArticles(text.data(), ReferenceTarget::Supplemental, nullptr);
    ReferenceTree& tree = SupplementalReferences();
    EXPECT_TRUE(FindAndMarkReference(tree, "X 1"));
    EXPECT_TRUE(tree.at("A").mark);
    EXPECT_FALSE(tree.at("B").mark);
    EXPECT_TRUE(FindAndMarkReference(tree, second));
    EXPECT_FALSE(tree.at("A").identifiers.at({first, "a"}));
    EXPECT_TRUE(tree.at("A").identifiers.at({second, "b"}));
    EXPECT_FALSE(FindAndMarkReference(tree, "X 2"));
    // This clears the marks of the identifiers as well as those of the organisations.
    ClearOrganizationMarks();
    EXPECT_FALSE(tree.at("A").mark);
    EXPECT_FALSE(tree.at("A").identifiers.at({second, "b"}));
}

struct BreakCase {
    const char* name;
    const char* text;
    const char* expected;
};

class PrepReferenceBreaks : public PrepReferences, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(PrepReferenceBreaks, EveryBlockAndEntryFollowsExactlyTwoBreaks) {
    std::string text = GetParam().text;
    NormalizeArticleBreaks(text, 0);
    EXPECT_EQ(std::string(GetParam().expected), text);
}

// A \x14 counts as a break with or without a line end behind it, so two bare ones are enough.
// Missing breaks are added as \x14\r\n and surplus ones removed. Brackets and spaces do not
// interrupt a run: in BracketsAreNotText the third marker goes and the space before it stays. An
// entry inside a block and a subpart after a closed one need their own two breaks.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepReferenceBreaks,
    ::testing::Values(
        BreakCase{"NoBreakGetsTwo", "<TTL>R</TTL><REF><ORG>A</ORG></REF>",
                  "<TTL>R</TTL>\x14\r\n\x14\r\n<REF><ORG>A</ORG></REF>"},
        BreakCase{"OneBreakGetsOneMore", "<TTL>R</TTL>\x14\r\n<REF></REF>", "<TTL>R</TTL>\x14\r\n\x14\r\n<REF></REF>"},
        BreakCase{"ThirdMarkerGoes", "<TTL>R</TTL>\x14\r\n\x14\r\n\x14\r\n<REF></REF>",
                  "<TTL>R</TTL>\x14\r\n\x14\r\n<REF></REF>"},
        BreakCase{"BracketsAreNotText", "<TTL>R</TTL>\x14[]\x14 \x14<REF></REF>", "<TTL>R</TTL>\x14[]\x14 <REF></REF>"},
        BreakCase{"EntriesAndTheNextSubpart", "<TTL>R</TTL>\x14\x14<REF><RID>A</RID></REF></SPT><SPT>x",
                  "<TTL>R</TTL>\x14\x14<REF>\x14\r\n\x14\r\n<RID>A</RID></REF></SPT>\x14\r\n\x14\r\n<SPT>x"},
        BreakCase{"UnknownTagsGetNothing", "<TTL>R</TTL><QQQ>x", "<TTL>R</TTL><QQQ>x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrepReferences, AnIdentifierWithoutAPlaceIsAnnouncedAndLeftOut) {
    std::string supplemental = "<REF><ORG>ZED</ORG><RID>Z 1</RID><RTL>Zed</RTL></REF>";
    LoadReferenceArticles(supplemental.data(), ReferenceTarget::Supplemental, nullptr);
    ASSERT_TRUE(FindAndMarkReference(SupplementalReferences(), "Z 1"));
    // A block without its end: the identifier has nowhere to go.
    const std::string text = "<SPT><TTL>1.1   SOURCES</TTL><REF><ORG>ZED</ORG>";
    SectionBuffer section;
    section.size = static_cast<int32_t>(text.size());
    // The size counts the characters without the closing null, which needs one byte more.
    section.text = AllocGlobalBuffer(text.size() + 1);
    std::memcpy(section.text, text.c_str(), text.size() + 1);
    SubpartIndex index;
    PrintFormat record{};
    record.Option = 0x10000020;
    sandbox_.Ui().AnswerMessage(win::IDOK,
                                "Could not determine the correct location to insert Reference Z 1, titled Zed.");
    ReconcileReferenceArticle(section, 5, index, true, record);
    // The breaks before the block are put in order even though the identifier found no place.
    EXPECT_EQ("<SPT><TTL>1.1   SOURCES</TTL>\x14\r\n\x14\r\n<REF><ORG>ZED</ORG>", std::string(section.text));
    EXPECT_FALSE(SupplementalReferences().at("ZED").mark);
    EXPECT_TRUE(sandbox_.Ui().Done());
    // The text grew by six characters, so the buffer may have been replaced. What section.text
    // holds now is freed, not the block allocated above.
    FreeGlobalBuffer(section.text);
}

}  // namespace
