// Change Case: the five modes over one run, the flags carried across runs and tags, and
// the command on a shown selection with revision marking and redlined text.
#include <gtest/gtest.h>

#include <string>

#include "editor/core/editor_app.h"
#include "editor/view/change_case.h"
#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// The flags word and sentence are the state handed into the call: true means that the next letter
// begins a word or a sentence.
struct CaseRow {
    const char* name;
    int mode;
    std::string text;
    bool word;
    bool sentence;
    std::string changed;
};

class ApplyCaseChangeTest : public ::testing::TestWithParam<CaseRow> {};

TEST_P(ApplyCaseChangeTest, ChangesTheLetters) {
    // The text is copied out of the parameter because ApplyCaseChange changes it in place; only
    // the text is compared afterwards, not the flags.
    std::string text = GetParam().text;
    bool word = GetParam().word;
    bool sentence = GetParam().sentence;
    CQMEditorView::ApplyCaseChange(GetParam().mode, text, word, sentence);
    EXPECT_EQ(GetParam().changed, text);
}

// An apostrophe does not begin a new word, so "don't" becomes "Don't". A digit or the byte E9
// leaves the word flag standing: in "3rd x" the r is still the first letter and is raised. In
// sentence case a full stop, exclamation mark, question mark, colon or the byte 14 makes the next
// letter a capital, and with both flags false "Word Two" is lowered throughout.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyCaseChangeTest,
    ::testing::Values(CaseRow{"Lower", kLowerCase, "AbC dE", false, false, "abc de"},
                      CaseRow{"Upper", kUpperCase, "AbC dE", false, false, "ABC DE"},
                      CaseRow{"Opposite", kOppositeCase, "AbC dE", false, false, "aBc De"},
                      CaseRow{"TitleAfterAnApostrophe", kTitleCase, "don't STOP", true, true, "Don't Stop"},
                      CaseRow{"TitleAfterDigits", kTitleCase, "3rd x", true, false, "3Rd X"},
                      CaseRow{"SentenceAfterEachEnd", kSentenceCase, "a B. c! d? e: f\x14g", true, true,
                              "A b. C! D? E: F\x14G"},
                      CaseRow{"SentenceInTheMiddle", kSentenceCase, "Word Two", false, false, "word two"},
                      CaseRow{"OtherBytesKeepTheFlags", kTitleCase, "\xE9x", true, false, "\xE9X"}),
    testkit::RowName());

class ChangeCaseTest : public ViewTest {
protected:
    // The prompts are checked before the base class takes the fixture down, so a test that queues
    // an answer also has to reach its dialog.
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    // The end is the start plus the number of characters, which fits only text without a tag
    // inside; tests that select across tags give SetSelection both ends themselves.
    void Select(const std::string& text) { view->SetSelection(At(text), At(text) + static_cast<int>(text.size())); }
    void Choose(int mode) {
        // Queues the answer, so it has to be called before the command that opens the dialog. The
        // mode is captured by value because the lambda runs after Choose has returned. The cast to
        // a reference throws if the form is not a CCase.
        box.Ui().AnswerForm("CCase", [mode](ui::ModalForm& form) {
            dynamic_cast<CCase&>(form).mode = mode;
            return win::IDOK;
        });
    }
};

TEST_F(ChangeCaseTest, TitleCaseKeepsAWordWholeAcrossATag) {
    Show("<SEC><PRT><TXT>the wo<HL3>rd</HL3> here</TXT></PRT></SEC>");
    view->SetSelection(At("the"), At(" here") + 5);
    Choose(kTitleCase);
    view->OnFormatChangeCase();
    // "rd" stays small because the word begun by "wo" goes on across the HL3 tag; the word flag is
    // carried from one run to the next.
    EXPECT_EQ("<SEC><PRT><TXT>The Wo<HL3>rd</HL3> Here</TXT></PRT></SEC>", Written());
    // Choosing a mode in the dialog also stores it in the profile, from where the next CCase takes
    // its starting mode.
    EXPECT_EQ("4", editor::CQMEditorApp::GetProfileString("QMEditor", "LAST_CASE_CHANGE", "", 9, "quillsgml.ini"));
    EXPECT_FALSE(view->SelectionShown());
}

TEST_F(ChangeCaseTest, SentenceCaseLooksBackForTheSentenceStart) {
    Show("<SEC><PRT><TXT>Go. NOW here</TXT><TXT>MID there</TXT></PRT></SEC>");
    Select("NOW here");
    // The selection itself does not show whether N begins a sentence, so the text before it
    // decides: "Go. " ends one and N stays a capital. "MID" follows "here", which has no end mark,
    // and is lowered although it opens a new TXT.
    view->ChangeSelectionCase(kSentenceCase);
    view->SetSelection(At("MID"), At("MID") + 3);
    view->ChangeSelectionCase(kSentenceCase);
    EXPECT_EQ("<SEC><PRT><TXT>Go. Now here</TXT><TXT>mid there</TXT></PRT></SEC>", Written());
}

TEST_F(ChangeCaseTest, TheFirstTextOfTheDocumentStartsASentence) {
    Show("<SEC><PRT><TXT>abc</TXT></PRT></SEC>");
    Select("abc");
    // No text comes before "abc", and reaching the start of the document while looking back counts
    // as a sentence start.
    view->ChangeSelectionCase(kSentenceCase);
    EXPECT_EQ("<SEC><PRT><TXT>Abc</TXT></PRT></SEC>", Written());
}

TEST_F(ChangeCaseTest, UnchangedRunsAndRedlinedTextAreNotRewritten) {
    Show("<SEC><PRT><TXT>ABC <HL3>def</HL3> <DEL>ghi</DEL></TXT></PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240);
    // Marking is turned on before the change, so that a rewritten run leaves its old text in DEL
    // and its new text in ADD.
    doc->SetRevisionMarking(true);
    view->SetSelection(At("ABC"), At("ghi") + 3);
    view->ChangeSelectionCase(kUpperCase);
    // "ABC" is already in capitals and gets no marks, "def" is replaced inside its HL3, and "ghi"
    // is left alone because it already stands in a DEL.
    EXPECT_EQ("<SEC><PRT><TXT>ABC <HL3><DEL>def</DEL><ADD>DEF</ADD></HL3> <DEL>ghi</DEL></TXT></PRT></SEC>", Written());
}

struct TagLikeRow {
    const char* name;
    std::string body;
    std::string written;
};

class ChangeCaseOfTagLikeText : public ChangeCaseTest, public ::testing::WithParamInterface<TagLikeRow> {};

// A text that reads as a tag once its letters change stays text: the elements keep their
// mates and no letter of the text is lost.
TEST_P(ChangeCaseOfTagLikeText, StaysText) {
    // In the source &lt; stands for a plain "<", so the view holds the characters of a tag as
    // ordinary text; they have to be written back as &lt; and not as markup.
    Show("<SEC><PRT><TXT>" + GetParam().body + "</TXT></PRT></SEC>");
    view->SetSelection(At("see"), At(" end") + 4);
    Choose(kUpperCase);
    view->OnFormatChangeCase();
    EXPECT_EQ("<SEC><PRT><TXT>" + GetParam().written + "</TXT></PRT></SEC>", Written());
}

// The last row splits the tag-like text over two runs, "<t" before the HL3 and "xt>" inside it, so
// neither run looks like a tag by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeCaseOfTagLikeText,
    ::testing::Values(TagLikeRow{"Begin", "see &lt;txt>x end", "SEE &lt;TXT>X END"},
                      TagLikeRow{"End", "see &lt;/txt>x end", "SEE &lt;/TXT>X END"},
                      TagLikeRow{"Pair", "see &lt;txt>x&lt;/txt> end", "SEE &lt;TXT>X&lt;/TXT> END"},
                      TagLikeRow{"AcrossATag", "see &lt;t<HL3>xt></HL3> end", "SEE &lt;T<HL3>XT></HL3> END"}),
    testkit::RowName());

TEST_F(ChangeCaseTest, TheRememberedModeOpensTheDialog) {
    // CCase takes its mode from the profile while it is constructed, so each value is written
    // before a new CCase is made.
    editor::CQMEditorApp::WriteProfileString("QMEditor", "LAST_CASE_CHANGE", "9", "quillsgml.ini");
    EXPECT_EQ(kOppositeCase, CCase().mode);
    editor::CQMEditorApp::WriteProfileString("QMEditor", "LAST_CASE_CHANGE", "1", "quillsgml.ini");
    EXPECT_EQ(kLowerCase, CCase().mode);
    EXPECT_EQ(54, CCase::ButtonOf(kLowerCase));
}

TEST_F(ChangeCaseTest, CancelChangesNothing) {
    Show("<SEC><PRT><TXT>abc</TXT></PRT></SEC>");
    Select("abc");
    // The selection is there and the dialog does open, so the unchanged text comes from the cancel
    // and not from a command that had nothing to do.
    box.Ui().AnswerForm("CCase", [](ui::ModalForm&) { return win::IDCANCEL; });
    view->OnFormatChangeCase();
    EXPECT_EQ("<SEC><PRT><TXT>abc</TXT></PRT></SEC>", Written());
}

}  // namespace
