// The element model and the element list: pairing, parents, attributes and their size
// limit, tag texts, indents, tailoring filters and numbering from the meta tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/main_frame_values.h"
#include "editor/core/sgml_stack.h"
#include "editor/core/tests/editor_fixture.h"

namespace {

using editor::StackEntry;
using editor::TSGMLStack;

// Drives TSGMLStack, a list of tags whose entries point at their partner, their enclosing element
// and their neighbours. Push() feeds tag texts to PushTag, usually followed by LinkMates, and the
// tests read links, attributes and texts from the returned entries, where e[i] belongs to the i-th
// text. Attributes are held by the entries, while the XML form and the tailoring filter are set on
// the list and change how its entries print or whether they are hidden.
class EditorElementListTest : public editor_test::EditorSandboxTest {
protected:
    void SetUp() override {
        EditorSandboxTest::SetUp();
        InstallTagFiles();
        list.Load("SECTION.INI");
    }
    // Pushes each tag text in turn and pairs the list.
    std::vector<StackEntry*> Push(const std::vector<std::string>& tags, bool link = true) {
        std::vector<StackEntry*> entries;
        for (std::string tag : tags) {
            entries.push_back(list.PushTag(tag));
            EXPECT_NE(nullptr, entries.back()) << tag;
        }
        if (link) list.LinkMates();
        return entries;
    }
    TSGMLStack list;
};

// A start tag and its end tag share one parent, the element around them; the end tag is not a
// child of its start tag.
TEST_F(EditorElementListTest, PairsTextInsideTheRoot) {
    auto e = Push({"<SEC>", "<TXT>", "</TXT>", "</SEC>"});
    EXPECT_EQ(e[2], e[1]->mate);
    EXPECT_EQ(e[1], e[2]->mate);
    EXPECT_EQ(e[0], e[1]->parent);
    EXPECT_EQ(e[0], e[2]->parent);
    EXPECT_EQ(nullptr, e[0]->parent);
    EXPECT_EQ(e[3], e[0]->mate);
}

TEST_F(EditorElementListTest, EmptyElementsLieInsideTheOpenElement) {
    auto e = Push({"<SEC>", "<MTA NAME=SUBFORMAT CONTENT=NEW>", "<PRT>", "<PGE>", "</PRT>", "<&END>", "</SEC>"});
    EXPECT_EQ(e[0], e[1]->parent);
    EXPECT_EQ(e[2], e[3]->parent);
    // The end of PRT has closed that element, so the innermost open one is SEC again.
    EXPECT_EQ(e[0], e[5]->parent);
    EXPECT_EQ(nullptr, e[1]->mate);
    EXPECT_EQ(e[4], e[2]->mate);
}

// The end of PRT comes while TXT is still on top. It takes PRT from below and leaves TXT open, so
// the later end of TXT finds its partner too.
TEST_F(EditorElementListTest, MisnestedEndMatesBelowTheTop) {
    auto e = Push({"<SEC>", "<PRT>", "<TXT>", "</PRT>", "</TXT>", "</SEC>"});
    EXPECT_EQ(e[1], e[3]->mate);
    EXPECT_EQ(e[2], e[4]->mate);
}

// SEC is the bottom element and PRT is still open above it, so the end of SEC does not reach down
// as the misnested end of PRT does in the test before.
TEST_F(EditorElementListTest, EndOfTheBottomElementStaysUnpairedWhileOthersAreOpen) {
    auto e = Push({"<SEC>", "<PRT>", "</SEC>"});
    EXPECT_EQ(nullptr, e[2]->mate);
    EXPECT_EQ(nullptr, e[0]->mate);
}

TEST_F(EditorElementListTest, FindMatePairsNestedElementsOfOneTag) {
    // Without LinkMates the pairs come from PushTag itself, which links as it goes: the first end
    // takes the inner SPT, the second the outer.
    auto e = Push({"<SEC>", "<SPT>", "<SPT>", "</SPT>", "</SPT>", "</SEC>"}, false);
    EXPECT_EQ(e[3], e[2]->mate);
    EXPECT_EQ(e[1], e[4]->mate);
    EXPECT_EQ(e[4], e[1]->mate);
    EXPECT_EQ(e[1], e[2]->parent);
    // A lower-case name is not accepted as a tag: PushTag returns null and leaves the text as it
    // was.
    std::string lower = "<txt>";
    EXPECT_EQ(nullptr, list.PushTag(lower));
    EXPECT_EQ("<txt>", lower);
}

// A reader's appends are left unlinked for the LinkMates after them; pushes after the read
// link as they go again.
TEST_F(EditorElementListTest, AppendsOfAReadAreLinkedByTheLinkMatesAfterThem) {
    std::vector<StackEntry*> read;
    {
        // While this guard lives, PushTag only appends. The block ends its life before LinkMates
        // pairs the list and before the root's end tag is pushed.
        const TSGMLStack::UnlinkedAppends unlinked(list);
        read = Push({"<SEC>", "<SPT>", "<TXT>", "</TXT>", "</SPT>"}, false);
        for (StackEntry* e : read) {
            EXPECT_EQ(nullptr, e->mate);
            EXPECT_EQ(nullptr, e->parent);
        }
    }
    list.LinkMates();
    EXPECT_EQ(read[4], read[1]->mate);
    EXPECT_EQ(read[1], read[2]->parent);
    std::string end = "</SEC>";
    StackEntry* rootEnd = list.PushTag(end);
    EXPECT_EQ(read[0], rootEnd->mate);
    EXPECT_EQ(rootEnd, read[0]->mate);
}

TEST_F(EditorElementListTest, MarkersNameTheirEntriesWithoutZeroBytes) {
    auto e = Push({"<SEC>", "</SEC>"});
    std::string marker = e[1]->GetMarker();
    // A marker is 10 bytes: 0x03, eight bytes from 0xF0 up, and 0x03 again. None is zero, so it
    // stays whole as the C string handed to DecodeMarker.
    ASSERT_EQ(10u, marker.size());
    EXPECT_EQ('\x03', marker[0]);
    EXPECT_EQ('\x03', marker[9]);
    for (int i = 1; i < 9; ++i) EXPECT_GE(static_cast<unsigned char>(marker[i]), 0xF0u);
    EXPECT_EQ(e[1], editor::DecodeMarker(marker.c_str()));
    EXPECT_EQ(e[0]->GetMarker(), e[1]->GetMateMarker());
}

TEST_F(EditorElementListTest, AttributesAreParsedAndFormatted) {
    auto e = Push({"<SEC>", "<TXT INDENT=0.5 STYLE=\"Bold,Italic\">", "</TXT>", "<TAI OPT=\"Option one,B\">", "</TAI>",
                   "</SEC>"});
    EXPECT_EQ("0.5", e[1]->GetAttribute("INDENT"));
    EXPECT_TRUE(e[1]->AttributeHasValue("STYLE", "BOLD"));
    // The end tag has no attributes in its own text; it answers for its partner, and values
    // compare without regard to case.
    EXPECT_TRUE(e[2]->AttributeHasValue("STYLE", "italic"));
    EXPECT_TRUE(e[1]->HasOwnFont());
    EXPECT_EQ("<TXT INDENT=0.5 STYLE=Bold,Italic>", e[1]->FormatTag(false));
    EXPECT_EQ("[/TXT]", e[2]->FormatTag(true));
    EXPECT_EQ("Option one,B", e[3]->GetAttribute("OPT"));
}

struct ValueCase {
    const char* name;
    const char* start;
    const char* value;
    bool add;
    const char* expected;  // null: the attribute is gone
};

class EditorAttributeValueTest : public EditorElementListTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(EditorAttributeValueTest, ChangesWholeCommaItems) {
    const ValueCase& c = GetParam();
    auto e = Push({"<SEC>", std::string("<TXT STYLE=") + c.start + ">", "</TXT>", "</SEC>"});
    if (c.add) e[1]->AddAttributeValue("STYLE", c.value);
    else e[1]->RemoveAttributeValue("STYLE", c.value);
    // Removing the only item removes the attribute itself, so its presence is checked before its
    // text.
    EXPECT_EQ(c.expected != nullptr, e[1]->HasAttribute("STYLE"));
    if (c.expected != nullptr) {
        EXPECT_EQ(c.expected, e[1]->GetAttribute("STYLE"));
    }
}

// Items match as wholes and without regard to case. Adding a to AB,A changes nothing, but A is
// added to AB because AB is another item; removing A from AB,A leaves AB.
INSTANTIATE_TEST_SUITE_P(Cases, EditorAttributeValueTest,
                         ::testing::Values(ValueCase{"AddPresent", "AB,A", "a", true, "AB,A"},
                                           ValueCase{"AddPartOfAnother", "AB", "A", true, "AB,A"},
                                           ValueCase{"AddNew", "BOLD", "ITALIC", true, "BOLD,ITALIC"},
                                           ValueCase{"RemoveMiddle", "A,B,C", "B", false, "A,C"},
                                           ValueCase{"RemoveOnly", "A", "A", false, nullptr},
                                           ValueCase{"RemoveWholeItemOnly", "AB,A", "A", false, "AB"},
                                           ValueCase{"RemoveMissing", "AB", "A", false, "AB"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorElementListTest, TagSizeLimitRefusesWithTheBox) {
    auto e = Push({"<SEC>", "<TXT INDENT=1>", "</TXT>", "</SEC>"});
    box.Ui().AnswerMessage(win::IDOK, "maximum tag size reached");
    // Written out, the tag would have 211 characters with 190 letters and is refused; with 150
    // letters it has 171 and is accepted. The refused attribute is not left behind in part.
    EXPECT_FALSE(e[1]->SetAttribute("STYLE", std::string(190, 'X')));
    EXPECT_EQ("Error Adding Attribute", box.Ui().Prompts().back().title);
    EXPECT_FALSE(e[1]->HasAttribute("STYLE"));
    EXPECT_TRUE(e[1]->SetAttribute("STYLE", std::string(150, 'X')));
}

TEST_F(EditorElementListTest, AdjustIndentAddsToTheNumberWithinFourInches) {
    auto e = Push({"<SEC>", "<TXT INDENT=1.00>", "</TXT>", "</SEC>"});
    EXPECT_EQ(1, e[1]->AdjustIndent(0.5, "INDENT"));
    EXPECT_EQ("1.50", e[1]->GetAttribute("INDENT"));
    // The upper bound is 4.0 - 0.16 = 3.84. Adding 2.34 to 1.50 lands on it and is taken; 0.01
    // more, or 4.1 less, which would give -0.26, returns 0 and changes nothing.
    EXPECT_EQ(1, e[1]->AdjustIndent(4.0 - 0.16 - 1.5, "INDENT"));
    EXPECT_EQ("3.84", e[1]->GetAttribute("INDENT"));
    EXPECT_EQ(0, e[1]->AdjustIndent(0.01, "INDENT"));
    EXPECT_EQ(0, e[1]->AdjustIndent(-4.1, "INDENT"));
    EXPECT_EQ("3.84", e[1]->GetAttribute("INDENT"));
}

// Widths 0 and 150 both give 100, and 60 is kept; SEC, which is no table, gives -1.
TEST_F(EditorElementListTest, TableWidthFallsBackToAHundred) {
    auto e =
        Push({"<SEC>", "<TAB WIDTH=0>", "</TAB>", "<TAB WIDTH=150>", "</TAB>", "<TAB WIDTH=60>", "</TAB>", "</SEC>"});
    EXPECT_EQ(100, e[1]->GetTableWidth());
    EXPECT_EQ(100, e[3]->GetTableWidth());
    EXPECT_EQ(60, e[5]->GetTableWidth());
    EXPECT_EQ(-1, e[0]->GetTableWidth());
}

TEST_F(EditorElementListTest, UnmatchedTagsCloseInTheXmlForm) {
    auto e = Push({"<SEC>", "<TXT>", "<&AST>", "</SEC>"});
    list.SetXmlForm(true);
    EXPECT_EQ("<TXT/>", e[1]->FormatTag(false));
    EXPECT_EQ("<&AST/>", e[2]->FormatTag(false));
    list.SetXmlForm(false);
    EXPECT_EQ("<TXT>", e[1]->FormatTag(false));
}

// "</TXT/>" would read back as no tag at all: an end tag keeps its one form.
TEST_F(EditorElementListTest, UnmatchedEndTagStaysAnEndTagInTheXmlForm) {
    auto e = Push({"<SEC>", "<PRT>", "</TXT>", "</PRT>", "</SEC>"});
    ASSERT_TRUE(e[2]->IsEnd());
    ASSERT_EQ(nullptr, e[2]->mate);
    list.SetXmlForm(true);
    EXPECT_EQ("</TXT>", e[2]->FormatTag(false));
    EXPECT_EQ("[/TXT]", e[2]->FormatTag(true));
    list.SetXmlForm(false);
    EXPECT_EQ("</TXT>", e[2]->FormatTag(false));
}

TEST_F(EditorElementListTest, EndSubpartTakesTheEnclosingNumber) {
    auto e = Push({"<SEC>", "<SPT>", "<SPT>", "</SPT>", "</SPT>", "</SEC>"});
    e[1]->SetAttribute("", "1.2");
    e[2]->SetAttribute("", "1.2.1");
    EXPECT_EQ("<SPT =1.2>", e[1]->FormatTag(false));
    // e[3] ends the inner SPT, numbered 1.2.1, yet gives 1.2, the number of the subpart that goes
    // on after it.
    EXPECT_EQ("1.2", e[3]->GetOutlineNumber());
    EXPECT_EQ("1.2.1", e[2]->GetOutlineNumber());
}

TEST_F(EditorElementListTest, DeletingAPairReparentsItsChildren) {
    auto e = Push({"<SEC>", "<PRT>", "<TXT>", "</TXT>", "</PRT>", "</SEC>"});
    // Both tags of the pair go and the entry before the start tag is returned. The next and
    // previous links then close over the two gaps.
    EXPECT_EQ(e[0], editor::DeleteStackEntry(e[1], true));
    EXPECT_EQ(e[0], e[2]->parent);
    EXPECT_EQ(e[0], e[3]->parent);
    EXPECT_EQ(e[2], e[0]->next);
    EXPECT_EQ(e[3], e[5]->previous);
    EXPECT_FALSE(list.ContainsEntry(e[1]));
}

TEST_F(EditorElementListTest, TailoringFilterHidesUnselectedOptions) {
    auto e = Push({"<SEC>", "<TAI OPT=\"A,B\">", "</TAI>", "</SEC>"});
    // B is selected and A is not. One selected option is enough to keep the element visible, and
    // only selected names enter the filter text.
    std::vector<editor::TailoringOptionEntry> options{{"A", 0}, {"B", 1}};
    list.FilterTailoringElements(options, true);
    EXPECT_FALSE(e[1]->IsHidden());
    EXPECT_EQ("B|", list.OptionFilter());
    EXPECT_TRUE(list.HasUnselectedOptions());
    options[1].selected = 0;
    list.FilterTailoringElements(options, false);
    EXPECT_TRUE(e[1]->IsHidden());
    EXPECT_TRUE(e[2]->IsHidden());
}

TEST_F(EditorElementListTest, FilterTextTakesTheFirst150Options) {
    std::vector<editor::TailoringOptionEntry> options;
    // The names run from O0 to O150, so O149 is the 150th and last one taken.
    for (int i = 0; i < 151; ++i) options.push_back({"O" + std::to_string(i), 1});
    list.SetTailoringFilter(&options);
    EXPECT_EQ(std::string::npos, list.OptionFilter().find("O150|"));
    EXPECT_NE(std::string::npos, list.OptionFilter().find("O149|"));
}

TEST_F(EditorElementListTest, CollectsDistinctOptions) {
    Push({"<SEC>", "<TAI OPT=\"A,B\">", "</TAI>", "<TAI OPT=\"B,C\">", "</TAI>", "</SEC>"});
    std::string names;
    EXPECT_EQ(1, list.CollectTailoringOptions(names, 100));
    // Each name ends in a zero and one more zero ends the list. The length 7 is given because the
    // literal holds zeros. B, present in both elements, is listed once; a limit of 3 is too small
    // and gives 0.
    EXPECT_EQ(std::string("A\0B\0C\0\0", 7), names);
    EXPECT_EQ(0, list.CollectTailoringOptions(names, 3));
}

TEST_F(EditorElementListTest, NumberingStyleFromTheMetaTag) {
    editor::MainFrameValues frame;
    frame.numberingStyle = 12;
    editor::SetMainFrame(&frame);
    auto e = Push({"<SEC>", "<MTA NAME=AUTONUMBER CONTENT=TRUE>", "<MTA NAME=AUTONUMBER CONTENT=FALSE>", "</SEC>"});
    list.SetNumberingFromMeta(e[1], false);
    // TRUE takes the style from the main frame, while FALSE sets 1 whatever the frame holds.
    EXPECT_EQ(12, list.NumberingStyle());
    list.SetNumberingFromMeta(e[2], false);
    EXPECT_EQ(1, list.NumberingStyle());
    EXPECT_TRUE(list.NumberingRefresh());
    // The frame is a local, so the pointer set above must be taken back before it goes out of
    // scope.
    editor::SetMainFrame(nullptr);
}

}  // namespace
