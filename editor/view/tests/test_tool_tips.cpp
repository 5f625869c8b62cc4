// Tool tips under a resting pointer: the texts of hyperlinks, tailoring options, reference
// identifiers and part titles, the link cursor, and the tip's end by its timer or a move.
#include <gtest/gtest.h>

#include <string>

#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;

// These tests send the view mouse moves at chosen tick counts and read back what the host
// received: tip text, cursor and timers. ShowCase builds a document from one case and works out a
// point inside the chosen character, then MoveAt puts the pointer there. A table covers the tip
// texts, and separate tests cover how a tip ends, hints switched off and direct calls of
// DescribeReference. ShowCase has to come before MoveAt, since it creates the view and sets the
// point.
struct TipCase {
    const char* name;
    std::string body;     // the TXT element's content, or a whole PRT's when it starts with <TTL>
    std::string pointAt;  // the pointer rests on the second character of this text
    std::string tip;
    bool linkCursor;
};

class EditorViewToolTipTest : public editor_view_test::ViewTest, public ::testing::WithParamInterface<TipCase> {
protected:
    // The point is taken from the caret, set before the second character: one unit right and five
    // down lies inside that character's 6 by 12 glyph.
    void ShowCase(const TipCase& c) {
        const bool title = c.body.rfind("<TTL>", 0) == 0;
        Show("<SEC><PRT>" + (title ? c.body : "<TXT>" + c.body + "</TXT>") + "</PRT></SEC>");
        view->SetCaretOffset(At(c.pointAt) + 1);
        view->EnsureCaretVisible(true);
        x = view->CaretX() + 1;
        y = view->CaretY() + 5;
    }
    // Moves the pointer to the point at a tick count.
    void MoveAt(win::DWORD ticks) {
        host->ticks = ticks;
        view->OnMouseMove(x, y);
    }
    int x = 0;
    int y = 0;
};

// The rest must last more than 100 ticks: the move at 1000 starts it, 1100 is exactly 100 later
// and shows nothing, 1101 shows the tip. The link cursor does not wait for the rest.
TEST_P(EditorViewToolTipTest, ShowsTheTipAfterTheRest) {
    const TipCase& c = GetParam();
    ShowCase(c);
    MoveAt(1000);
    MoveAt(1100);
    EXPECT_EQ("", host->toolTip);
    EXPECT_FALSE(view->TipShown());
    EXPECT_EQ(c.linkCursor ? ViewCursor::Note : ViewCursor::IBeam, host->cursor);
    MoveAt(1101);
    EXPECT_EQ(c.tip, host->toolTip);
    EXPECT_EQ(!c.tip.empty(), view->TipShown());
}

// Without an HREF the tip uses the link's text from the pointed character on, so the i of "site"
// gives "ite".
const TipCase kTipCases[] = {
    {"Hyperlink", "see <URL HREF=\"http://a.b/c\">site</URL> now", "site", "Hyperlink: http://a.b/c", true},
    {"HyperlinkWithoutAddress", "see <URL>site</URL> now", "site", "Hyperlink: ite", true},
    {"TailoringOption", "a <TAI OPT=\"Steel\">beams</TAI> b", "beams", "Tailoring Option: Steel", false},
    {"ReferenceIdentifier", "per <RID>AMTB A36</RID> now", "AMTB", "Reference = NOT FOUND", false},
    {"PartTitle", "<TTL>General</TTL><TXT>x</TXT>", "General", "Part: 1", false},
    {"SectionReferenceHasNoTip", "see <SRF>05 12 00</SRF> now", "05 12", "", true},
};
INSTANTIATE_TEST_SUITE_P(Cases, EditorViewToolTipTest, ::testing::ValuesIn(kTipCases), testkit::RowName());

TEST_F(EditorViewToolTipTest, TheTimerOrAMoveOffTheTargetEndsTheTip) {
    ShowCase({"", "a <TAI OPT=\"Steel\">beams</TAI> b<BRK/>plain", "beams", "", false});
    MoveAt(0);
    MoveAt(200);
    ASSERT_EQ("Tailoring Option: Steel", host->toolTip);
    // The timer's id is the base plus the hint kind, which is 4 for a tailoring option alone.
    ASSERT_EQ(1u, host->timers.count(kTipTimerBase + 4));
    EXPECT_EQ(15000, host->timers[kTipTimerBase + 4]);
    view->OnTimer(kTipTimerBase + 4);
    EXPECT_EQ("", host->toolTip);
    EXPECT_EQ(0u, host->timers.count(kTipTimerBase + 4));
    // The ended tip left no target, so 300 starts a new rest and 500 is past it.
    MoveAt(300);
    MoveAt(500);
    ASSERT_EQ("Tailoring Option: Steel", host->toolTip);
    // One glyph height down is the line after the break, where no element gives a hint.
    y += 12;
    MoveAt(600);
    EXPECT_EQ("", host->toolTip);
    EXPECT_FALSE(view->TipShown());
}

TEST_F(EditorViewToolTipTest, MouseHintsOffShowNoTip) {
    frame.options.displayMouseHints = 0;
    ViewFrameValues values;
    values.displayMouseHints = 0;
    ShowCase({"", "a <TAI OPT=\"Steel\">beams</TAI> b", "beams", "", false});
    // The settings follow ShowCase because Show replaces the view.
    view->SetFrame(&values);
    view->LoadDisplaySettings(1);
    MoveAt(0);
    MoveAt(500);
    EXPECT_EQ("", host->toolTip);
}

TEST_F(EditorViewToolTipTest, DescribeReferenceNeedsAnIdentifierAndRoom) {
    Show("<SEC><PRT><TXT>x</TXT></PRT></SEC>");
    std::string text = "kept";
    EXPECT_FALSE(view->DescribeReference("", text, 100));
    EXPECT_FALSE(view->DescribeReference("AMTB A36", text, 40));
    EXPECT_EQ("kept", text);
    // 41 is the smallest size accepted. The result stays false without a match, but the text is
    // now written.
    EXPECT_FALSE(view->DescribeReference("AMTB A36", text, 41));
    EXPECT_EQ("Reference = NOT FOUND", text);
}

TEST_F(EditorViewToolTipTest, DescribeReferenceFindsTheSectionsOwnReferences) {
    Show(
        "<SEC><PRT><SPT><REF><ORG>Zeta Society (ZS)</ORG><RID>Z 2</RID><RTL>Zinc</RTL><RID>A 1</RID></REF>"
        "<REF><ORG>alpha (A)</ORG><RID>A 1</RID></REF></SPT></PRT><PRT><TXT>x</TXT></PRT></SEC>");
    std::string text;
    // The lower-case z still finds "Z 2".
    EXPECT_TRUE(view->DescribeReference("z 2", text, 350));
    EXPECT_EQ("Current Section Reference [ORG: " + doc->GetArticleReferences(false, true)->Organizations()[1].name +
                  "] = Zinc",
              text);
    // Both organizations list "A 1", hence the count of 2; the tip names alpha although Zeta comes
    // first in the document.
    EXPECT_TRUE(view->DescribeReference("A 1", text, 350));
    EXPECT_EQ("Current Section Reference (2 matching RIDs; only first shown) [ORG: alpha (A)] = ", text);
    EXPECT_FALSE(view->DescribeReference("B 7", text, 350));
    EXPECT_EQ("Reference = NOT FOUND", text);
}

}  // namespace
