// Tag insertion and removal: the texts the tags insert and where the caret goes, the
// content rules, wrapping a selection, revision marking, Insert Tags' list, Remove Tags,
// Page Break and the open tags shown at idle time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/view/ref_wizard.h"
#include "editor/view/tag_dialog.h"
#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// Adds two views of the text to the common fixture: Tagged shows the document as it is held, while
// AtCaret shows what follows the caret, which tells on which side of a tag it stands.
class TagTest : public ViewTest {
protected:
    void TearDown() override {
        // An answer still queued means that an expected box or form did not open, so each test
        // here also fails when a prompt is missing. The check comes before the base class takes
        // the fixture down.
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    std::string Body(const std::string& text) { return "<SEC><PRT><TXT>" + text + "</TXT></PRT></SEC>"; }
    // The whole text as Readable shows it (a writer leaves empty pairs out).
    std::string Tagged() { return Readable(0, doc->Length()); }
    // The text right after the caret, as Readable shows it.
    std::string AtCaret(int length) { return Readable(view->CaretOffset(), view->CaretOffset() + length); }
};

// One InsertTag call. Both the text and the place of the caret are compared, because a tag can be
// inserted correctly and still leave the caret outside its pair.
struct TagsInsertCase {
    const char* name;
    std::string body;
    std::string caretAt;
    std::string tag;
    bool marking;
    std::string written;
    std::string atCaret;  // the text right after the caret
};

class InsertTagTest : public TagTest, public ::testing::WithParamInterface<TagsInsertCase> {};

TEST_P(InsertTagTest, InsertsTheTextAndPlacesTheCaret) {
    const TagsInsertCase& c = GetParam();
    Show(c.body);
    doc->SetRevisionMarking(c.marking);
    // A caretAt that begins with an angle bracket is looked up as a tag by Place, and other text
    // by At.
    view->SetCaretOffset(c.caretAt[0] == '<' ? Place(c.caretAt) : At(c.caretAt));
    view->InsertTag(c.tag);
    EXPECT_EQ(c.written, Tagged());
    // The piece read is as long as the expected text, up to 12, the length of "Table Header". It
    // is then cut to the expected size, because a marker's length in the document differs from the
    // length it is shown with.
    EXPECT_EQ(c.atCaret,
              AtCaret(static_cast<int>(c.atCaret.size() > 12 ? 12 : c.atCaret.size())).substr(0, c.atCaret.size()));
}

// With marking on, the new pair gets an ADD around it, but next to an existing ADD it goes inside
// that one and no second pair appears. An empty tag such as PGE has no inside, so the caret goes
// after it. The doubled backslashes are meant literally: the table's line breaks are shown as a
// backslash and an n.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertTagTest,
    ::testing::Values(
        TagsInsertCase{"APairBetweenItsTags", "<SEC><PRT =1><TXT>ab</TXT></PRT =1></SEC>", "b", "<ENG>", false,
                       "<SEC><PRT =1><TXT>a<ENG></ENG>b</TXT></PRT =1></SEC>", "</ENG>"},
        TagsInsertCase{"MarkedInAdd", "<SEC><PRT =1><TXT>ab</TXT></PRT =1></SEC>", "b", "<ENG>", true,
                       "<SEC><PRT =1><TXT>a<ADD><ENG></ENG></ADD>b</TXT></PRT =1></SEC>", "</ENG>"},
        TagsInsertCase{"JoiningTheAddBefore", "<SEC><PRT =1><TXT>a<ADD>x</ADD>b</TXT></PRT =1></SEC>", "b", "<ENG>",
                       true, "<SEC><PRT =1><TXT>a<ADD>x<ENG></ENG></ADD>b</TXT></PRT =1></SEC>", "</ENG>"},
        TagsInsertCase{"AnEmptyTagAlone", "<SEC><PRT =1><TXT>ab</TXT></PRT =1></SEC>", "b", "<PGE>", false,
                       "<SEC><PRT =1><TXT>a<PGE>b</TXT></PRT =1></SEC>", "b"},
        TagsInsertCase{
            "ATableTemplate", "<SEC><PRT =1><TXT>ab</TXT></PRT =1></SEC>", "b", "<TBL>", false,
            "<SEC><PRT =1><TXT>a<TBL>\\n<THD>Table Header</THD>\\n\\nTable Text\\n</TBL>b</TXT></PRT =1></SEC>",
            "Table Header"}),
    testkit::RowName());

TEST_F(TagTest, ARefusedTagNamesTheGoverningTag) {
    Show(Body("ab"));
    view->SetCaretOffset(At("b"));
    // The message names the tag that governs the caret, here TXT, and not the outer ones. The text
    // has to stay as it was after the refusal.
    box.Ui().AnswerMessage(win::IDOK, "'PRT' tags cannot be contained within 'TXT' tags.");
    view->InsertTag("<PRT>");
    EXPECT_EQ(Body("ab"), Written());
    EXPECT_EQ("Rules Violation", box.Ui().Prompts().back().title);
    // MTA has a rule of its own about its place, with its own message. That the box appeared is
    // confirmed by the check in TearDown.
    box.Ui().AnswerMessage(win::IDOK, "Meta data tags (<MTA>) must immediately follow the <SEC>, <DOC>, or <OTH> tag");
    view->InsertTag("<MTA>");
}

TEST_F(TagTest, ASelectionIsWrapped) {
    Show(Body("one two"));
    // The end offset lies after the last letter, so the 3 is the length of "two".
    view->SetSelection(At("two"), At("two") + 3);
    view->InsertTag("<HL3>");
    EXPECT_EQ(Body("one <HL3>two</HL3>"), Written());
    EXPECT_FALSE(view->SelectionShown());
}

TEST_F(TagTest, APartUnderTypedNumbersGetsItsNumber) {
    Show("<SEC><PRT><TTL>PART 1 ONE</TTL></PRT></SEC>");
    // One marker back from the end is the place between the end tag of the part and that of the
    // section, where a new part may stand.
    view->SetCaretOffset(doc->Length() - editor::kMarkerLength);
    view->InsertTag("<PRT>");
    const std::string written = Tagged();
    // The existing title has a typed number 1, so the template's part becomes 2 and its first
    // subpart 2.1.
    EXPECT_NE(std::string::npos, written.find("<TTL>PART 2   TITLE</TTL>")) << written;
    EXPECT_NE(std::string::npos, written.find("<TTL>2.1   Sub Title</TTL>")) << written;
    // A single undo takes back the template and its numbers together.
    view->OnEditUndo();
    EXPECT_EQ("<SEC><PRT><TTL>PART 1 ONE</TTL></PRT></SEC>", Written());
}

TEST_F(TagTest, InsertTagsListsTheTagsOfTheForm) {
    Show(Body("ab"));
    CTag sgml(*doc, false);
    CTag xml(*doc, true);
    // The list holds descriptions and not tag names, so the name is first turned into its
    // description. The definition is used without a check, so the name must be one the document
    // knows.
    auto listed = [this](const CTag& dialog, const char* name) {
        const std::string& description = doc->FindTagDef(name)->Description();
        return std::find(dialog.Items().begin(), dialog.Items().end(), description) != dialog.Items().end();
    };
    for (const char* never : {"DOC", "SEC", "OTH", "ADD", "DEL", "PGE", "TAI", "INC"}) {
        EXPECT_FALSE(listed(sgml, never)) << never;
        EXPECT_FALSE(listed(xml, never)) << never;
    }
    // The dialog made with true offers the plain AST, and the one made with false the form with
    // the ampersand. TagText then adds the angle brackets that InsertTag expects.
    xml.OnSelectTag(doc->FindTagDef("AST")->Description());
    EXPECT_EQ("<AST>", xml.TagText());
    sgml.OnSelectTag(doc->FindTagDef("&AST")->Description());
    EXPECT_EQ("<&AST>", sgml.TagText());
    // The function runs when OnInsertTags opens the form, so it must be queued first. The cast to
    // a reference throws if a different form appears.
    box.Ui().AnswerForm("CTag", [](ui::ModalForm& form) {
        dynamic_cast<CTag&>(form).OnSelectTag("Metric Units");
        return win::IDOK;
    });
    view->SetCaretOffset(At("b"));
    view->OnInsertTags();
    EXPECT_EQ("<SEC><PRT =1><TXT>a<MET></MET>b</TXT></PRT =1></SEC>", Tagged());
}

TEST_F(TagTest, RemoveTagsAsksAndKeepsTheText) {
    Show(Body("a<HL3>bold</HL3> c"));
    view->SetCaretOffset(At(" c"));
    const int caret = view->CaretOffset();
    // Cancel comes first, so the same document and caret can then be used for the accepted
    // removal.
    box.Ui().AnswerMessage(win::IDCANCEL, "Remove '<HL3>' tags?");
    view->OnRemoveTags();
    EXPECT_EQ(Body("a<HL3>bold</HL3> c"), Written());
    box.Ui().AnswerMessage(win::IDOK, "Remove '<HL3>' tags?");
    view->OnRemoveTags();
    EXPECT_EQ(Body("abold c"), Written());
    // Both markers of the pair stood before the caret and each takes 10 places, so the caret moves
    // back by 20 to stay at the same letter.
    EXPECT_EQ(caret - 20, view->CaretOffset());
    // With a selection the command shows its message and does not ask about a tag.
    view->SetSelection(At("bold"), At("bold") + 2);
    box.Ui().AnswerMessage(win::IDOK, "This feature is unavailable when you have highlighted any text.");
    view->OnRemoveTags();
}

TEST_F(TagTest, RemoveTagsInsideAnElementMovesBackOneMarker) {
    Show(Body("a<HL3>bold</HL3> c"));
    view->SetCaretOffset(At("old"));
    const int caret = view->CaretOffset();
    box.Ui().AnswerMessage(win::IDOK, "Remove '<HL3>' tags?");
    view->OnRemoveTags();
    EXPECT_EQ(Body("abold c"), Written());
    // Here the caret stands between the tags, so the begin marker alone lay before it and the
    // offset drops by 10.
    EXPECT_EQ(caret - 10, view->CaretOffset());
}

TEST_F(TagTest, APageBreakStartsItsOwnLine) {
    Show(Body("ab"));
    view->SetCaretOffset(At("b"));
    view->OnPageBreak();
    // The break puts the character 0x14 and a line end in front of the tag, so the tag begins a
    // new line and "b" follows it directly.
    EXPECT_EQ(Body("a\x14\r\n<PGE>b"), Written());
}

TEST_F(TagTest, TheIdleStepShowsTheOpenTagsAndOverwrite) {
    Show(Body("ab"));
    view->SetCaretOffset(At("b"));
    // The step returns 1 when it had something to show and 0 on the next call, when nothing new is
    // waiting.
    EXPECT_EQ(1, view->OnIdleUpdate());
    EXPECT_EQ("SEC, PRT, TXT", host->status[1]);
    EXPECT_EQ("", host->status[6]);
    EXPECT_EQ(0, view->OnIdleUpdate());
    view->OnKeyDown(VK_INSERT, 1);
    // Asks for another idle step, after which the changed overwrite state is shown in its own
    // status field.
    view->SetIdleUpdate();
    EXPECT_EQ(1, view->OnIdleUpdate());
    EXPECT_EQ("OVR", host->status[6]);
}

// A reference tag filled by the Reference Wizard while the option asks for it.
struct WizardCase {
    const char* name;
    int option;  // the reference dialog option before
    int result;  // the wizard's answer
    // In these cases 0 takes the wizard's markup, 1 asks for the template instead, and 2 takes the
    // markup and turns the option off.
    int flags;
    const char* inserted;  // found in the text afterwards; none: the text as it was
    int calls;
    int optionAfter;
};

class WizardTagTest : public TagTest, public ::testing::WithParamInterface<WizardCase> {
protected:
    void TearDown() override {
        // The runner holds references to the locals of the test body, so it must be removed before
        // another test could call it.
        SetRefWizardRunner(nullptr);
        TagTest::TearDown();
    }
};

TEST_P(WizardTagTest, TheWizardGivesTheTextOrTheTemplate) {
    const WizardCase& c = GetParam();
    Show("<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><TXT>x</TXT></SPT></PRT></SEC>");
    frame.options.useRefDlg = c.option;
    int calls = 0;
    // Stands in for the dialog and counts its calls. It fills in the markup whatever the result
    // is, so the cancel case shows that the markup is ignored then.
    SetRefWizardRunner([&](RefWizard&, std::string& markup, int& flags) {
        ++calls;
        markup = "<REF><ORG>Gamma Society</ORG><RID>GS 3</RID><RTL>Doors</RTL></REF>";
        flags = c.flags;
        return c.result;
    });
    // Taken after Show and before the insertion, so the cancel case compares like with like.
    const std::string before = Tagged();
    view->SetCaretOffset(Place("<TXT>"));
    view->InsertTag("<REF>");
    if (c.inserted == nullptr) {
        EXPECT_EQ(before, Tagged());
    } else {
        EXPECT_NE(std::string::npos, Tagged().find(c.inserted)) << Tagged();
    }
    EXPECT_EQ(c.calls, calls);
    EXPECT_EQ(c.optionAfter, frame.options.useRefDlg);
}

// With the option off the wizard is not called at all and the template goes in. Flag 1 also gives
// the template, but after one call, which the count of calls tells apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardTagTest,
    ::testing::Values(WizardCase{"OptionOffGivesTheTemplate", 0, win::IDOK, 0, "<ORG>Org</ORG>", 0, 0},
                      WizardCase{"TheWizardsMarkup", 1, win::IDOK, 0, "<ORG>Gamma Society</ORG><RID>GS 3</RID>", 1, 1},
                      WizardCase{"EmptyTagsGiveTheTemplate", 1, win::IDOK, 1, "<ORG>Org</ORG>", 1, 1},
                      WizardCase{"CancelInsertsNothing", 1, win::IDCANCEL, 0, nullptr, 1, 1},
                      WizardCase{"NotAgainTurnsTheOptionOff", 1, win::IDOK, 2, "<ORG>Gamma Society</ORG>", 1, 0}),
    testkit::RowName());

TEST(TagBar, ButtonsInsertTheirTags) {
    EXPECT_STREQ("<PRT>", TagBarTagText(32767));
    EXPECT_STREQ("<HL3>", TagBarTagText(32794));
    EXPECT_STREQ("<TAB>", TagBarTagText(32798));
    // The id right after that of TAB has no tag, and the caller gets a null pointer and not an
    // empty text.
    EXPECT_EQ(nullptr, TagBarTagText(32799));
}

}  // namespace
