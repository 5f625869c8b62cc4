// The text read item by item for draft printing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/display_item.h"
#include "editor/core/tests/edit_fixture.h"

namespace {

// Fixture that turns a whole scan into a list of strings, so that a test can compare the order,
// text and flags of the items in one step.
class EditorDisplayScanTest : public editor_test::EditorDocumentEditTest {
protected:
    // Every item from the start: its text in brackets, then the flags that are set and
    // the element's tag when there is one.
    std::vector<std::string> Items(bool showTags) {
        std::vector<std::string> out;
        // One item serves the whole loop, so a flag has to be cleared by the scan itself: in the
        // first test "[end]" follows "[] break" without the word break.
        editor::DisplayItem item;
        item.tabText = "~~";
        // Each call returns the offset where the next one starts, and a negative value ends the
        // loop.
        for (int at = 0; (at = doc->ScanDisplayItem(at, item, showTags, false)) >= 0;) {
            std::string line = "[" + item.text + "]";
            if (item.lineBreak != 0) line += " break";
            if (item.inTable != 0) line += " table";
            if (item.inReference != 0) line += " ref";
            if (item.element != nullptr) line += " " + item.element->FormatTag(false);
            out.push_back(line);
        }
        return out;
    }
};

// Blanks stay with the word before them, so "two" keeps its three. The \x13 character ends "three"
// and comes out as the tabText given by the caller, as an item of its own.
TEST_F(EditorDisplayScanTest, WordsBlanksBreaksAndTabs) {
    Open("<SEC><PRT><TXT>one two   three\x13x<BRK/>end</TXT></PRT></SEC>", false);
    const std::vector<std::string> expected = {"[] <SEC>",  "[]",   "[] <TXT>", "[one ]",   "[two   ]",
                                               "[three]",   "[~~]", "[x]",      "[] break", "[end]",
                                               "[] </TXT>", "[]",   "[] </SEC>"};
    EXPECT_EQ(expected, Items(false));
}

TEST_F(EditorDisplayScanTest, TagsShownAndHiddenElementsPassedOver) {
    Open("<SEC><PRT><TXT>a<NTE>note</NTE>b</TXT></PRT></SEC>", false);
    // This is more than a check: FindTagIndex makes NTE the current tag, which is the one
    // HideCurrentTag acts on.
    ASSERT_GE(doc->FindTagIndex("NTE"), 0);
    doc->HideCurrentTag(true);
    const std::vector<std::string> expected = {"[<SEC>] <SEC>",   "[<PRT =1>]",  "[<TXT>] <TXT>",  "[a]", "[]", "[b]",
                                               "[</TXT>] </TXT>", "[</PRT =1>]", "[</SEC>] </SEC>"};
    EXPECT_EQ(expected, Items(true));
}

// The head range runs from just after the THD marker up to its end marker, so it covers the text
// "head" alone. Inside the SRF element "x y" comes as a single item, not cut at its blank as
// ordinary words are.
TEST_F(EditorDisplayScanTest, TableHeadAndReferenceFlags) {
    Open("<SEC><PRT><TXT><TBL><THD>head</THD>a b</TBL><SRF>x y</SRF></TXT></PRT></SEC>", false);
    editor::DisplayItem item;
    int at = doc->ScanDisplayItem(Pos("<TBL>"), item, false, false);
    EXPECT_EQ(1, item.inTable);
    at = doc->ScanDisplayItem(at, item, false, false);
    EXPECT_EQ(Pos("<THD>>"), item.headStart);
    EXPECT_EQ(Pos("</THD>"), item.headEnd);
    at = doc->ScanDisplayItem(Pos("<SRF>"), item, false, false);
    EXPECT_EQ(1, item.inReference);
    at = doc->ScanDisplayItem(at, item, false, false);
    EXPECT_EQ("x y", item.text);
    EXPECT_EQ(-1, doc->ScanDisplayItem(doc->Length(), item, false, false));
}

}  // namespace
