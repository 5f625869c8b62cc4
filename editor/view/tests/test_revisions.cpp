// The revision commands: removing DEL marks and ADD elements from a selection or the
// whole document, Execute Revisions, the marking switch and the command states.
#include <gtest/gtest.h>

#include <string>

#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// Exercises the commands that remove revision marks, execute revisions and switch marking on and
// off, and the states of commands that depend on redlined text. Each test shows a small section,
// acts through the view and compares the text as saved or the view's own state. The body helper
// wraps the same tags around input and expected text, so the cases differ only in what lies inside
// TXT. Scripted message boxes must be used up by the end of a test, which the tear-down checks
// before the base class cleans up.
class RevisionTest : public ViewTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    std::string Body(const std::string& text) { return "<SEC><PRT><TXT>" + text + "</TXT></PRT></SEC>"; }
};

// One removal over a selection. The command numbers differ in what they take away: 34118 removes
// ADD elements with their text, 34116 removes DEL tags and keeps the text, and 34120 does both.
struct RemoveCase {
    const char* name;
    std::string text;
    int command;
    std::string from;  // the selection runs from the start of this text
    std::string to;    // to the end of this one
    std::string written;
};

class RemoveRevisionsTest : public RevisionTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveRevisionsTest, ChangesOnlyTheSelection) {
    const RemoveCase& c = GetParam();
    Show(Body(c.text), DisplayOptions{0, 0, 1, 3}, 600, 240);
    // The end is the start of `to` plus its length, so the selection includes `to`: "wer" to "b"
    // takes the last three letters of "newer" and all that follows through "b".
    view->SetSelection(At(c.from), At(c.to) + static_cast<int>(c.to.size()));
    view->RemoveRevisions(c.command);
    EXPECT_EQ(Body(c.written), Written());
    // The selection is dropped even when the command found nothing to remove, as in the last row.
    EXPECT_FALSE(view->SelectionShown());
}

// Marks cut by the selection survive outside it: undeleting "cd" in a deleted "abcdef" leaves two
// DEL elements, "ab" and "ef", around plain "cd". Blanks outside a removed ADD are untouched,
// hence the two blanks in "a  b".
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveRevisionsTest,
    ::testing::Values(
        RemoveCase{"DeleteAddedWhole", "a <ADD>new</ADD> b", 34118, "a", "b", "a  b"},
        RemoveCase{"DeleteAddedFromTheMiddle", "a <ADD>newer</ADD> b", 34118, "wer", "b", "a <ADD>ne</ADD> b"},
        RemoveCase{"DeleteAddedInsideOne", "<ADD>abcdef</ADD>", 34118, "cd", "cd", "<ADD>abef</ADD>"},
        RemoveCase{"DeleteAddedToTheMiddle", "a <ADD>newer</ADD> b", 34118, "a", "ne", "a <ADD>wer</ADD> b"},
        RemoveCase{"UndeleteWhole", "a <DEL>old</DEL> b", 34116, "a", "b", "a old b"},
        RemoveCase{"UndeleteInsideOneLeavesTwo", "<DEL>abcdef</DEL>", 34116, "cd", "cd",
                   "<DEL>ab</DEL>cd<DEL>ef</DEL>"},
        RemoveCase{"UndeleteAcrossTwo", "<DEL>abc</DEL> x <DEL>def</DEL>", 34116, "bc", "de",
                   "<DEL>a</DEL>bc x de<DEL>f</DEL>"},
        RemoveCase{"RemoveAll", "a <ADD>new</ADD> <DEL>old</DEL> b", 34120, "a", "b", "a  old b"},
        RemoveCase{"NothingOfTheKind", "a <ADD>new</ADD> b", 34116, "a", "b", "a <ADD>new</ADD> b"}),
    testkit::RowName());

// With no selection the command covers the whole document, so it asks first, and No must leave the
// text unchanged. Marking is on throughout to show that the removal is not itself recorded as a
// revision and that the switch stays on afterwards.
TEST_F(RevisionTest, WithoutASelectionTheWholeDocumentIsAskedFor) {
    Show(Body("a <ADD>new</ADD> <DEL>old</DEL> b"), DisplayOptions{0, 0, 1, 3}, 600, 240);
    doc->SetRevisionMarking(true);
    box.Ui().AnswerMessage(win::IDNO,
                           "This will remove all revisions from your document, by removing all DEL tags "
                           "and all text within ADD tags.  Do you wish to continue?");
    view->RemoveRevisions(34120);
    EXPECT_EQ(Body("a <ADD>new</ADD> <DEL>old</DEL> b"), Written());
    box.Ui().AnswerMessage(win::IDYES, "undelete all redlined revisions from your document, by removing all DEL tags.");
    view->RemoveRevisions(34116);
    EXPECT_EQ(Body("a <ADD>new</ADD> old b"), Written());
    EXPECT_EQ("Remove Revisions", box.Ui().Prompts().back().title);
    EXPECT_TRUE(doc->RevisionMarking());
}

TEST_F(RevisionTest, ExecuteRevisionsKeepsAdditionsDropsDeletionsAndEmptiesTheUndoStore) {
    Show(Body("a <ADD>new</ADD> <DEL>old</DEL> b"), DisplayOptions{0, 0, 0, 3}, 600, 240);
    view->SetCaretOffset(At(" b"));
    // The typed letter puts an entry in the undo store, without which the later check that the
    // store was emptied would prove nothing.
    view->OnChar('x');
    ASSERT_TRUE(view->CanUndo());
    box.Ui().AnswerMessage(win::IDNO, " This action cannot be reversed with Undo.");
    view->OnEditExecuteRevisions();
    EXPECT_EQ(Body("a <ADD>new</ADD> <DEL>old</DEL>x b"), Written());
    box.Ui().AnswerMessage(win::IDYES);
    view->OnEditExecuteRevisions();
    // The ADD tags go and their text stays, while the deleted "old" goes with its tags; the blank
    // before it and the typed x remain.
    EXPECT_EQ(Body("a new x b"), Written());
    EXPECT_FALSE(view->CanUndo());
    EXPECT_EQ(0, view->CaretOffset());
    EXPECT_EQ(0, view->TopLine());
}

// The Insert key first leaves insert mode, so that turning marking on has something to switch
// back. Turning it off again clears the tag bar button but leaves revisions shown.
TEST_F(RevisionTest, MarkingOnSwitchesToInsertModeAndShowsRevisions) {
    Show(Body("abc"), DisplayOptions{0, 0, 0, 3}, 600, 240);
    view->OnKeyDown(VK_INSERT, 1);
    ASSERT_FALSE(view->InsertMode());
    view->OnEditRevisions();
    EXPECT_TRUE(doc->RevisionMarking());
    EXPECT_TRUE(view->InsertMode());
    EXPECT_EQ(1, view->Options().revisions);
    EXPECT_EQ(1, host->tagBar[34112]);
    view->OnEditRevisions();
    EXPECT_FALSE(doc->RevisionMarking());
    EXPECT_EQ(1, view->Options().revisions);
    EXPECT_EQ(0, host->tagBar[34112]);
}

TEST_F(RevisionTest, CommandStatesFollowTheSelectionAndRedlinedText) {
    Show(Body("abc <DEL>old</DEL> def"), DisplayOptions{0, 0, 1, 3}, 600, 240);
    view->SetCaretOffset(At("abc"));
    EXPECT_FALSE(view->OnUpdateChangeCase());
    EXPECT_TRUE(view->OnUpdateInsertTag());
    EXPECT_TRUE(view->OnUpdateInsertFile());
    EXPECT_FALSE(view->OnUpdateSave());
    view->SetSelection(At("abc"), At("abc") + 3);
    EXPECT_TRUE(view->OnUpdateChangeCase());
    EXPECT_FALSE(view->OnUpdateInsertFile());
    // This selection runs from plain text into the DEL element; touching redlined text is enough
    // to turn off both commands.
    view->SetSelection(At("abc"), At("old") + 1);
    EXPECT_FALSE(view->OnUpdateChangeCase());
    EXPECT_FALSE(view->OnUpdateInsertTag());
    view->ClearSelection();
    view->SetCaretOffset(At("old") + 1);
    EXPECT_FALSE(view->OnUpdateInsertTag());
    EXPECT_FALSE(view->OnUpdateInsertFile());
    // Redlined text blocks tag insertion only while revisions are shown: with the caret unmoved,
    // hiding them makes the command available again.
    view->Options().revisions = 0;
    EXPECT_TRUE(view->OnUpdateInsertTag());
    view->SetLastFound(0);
    EXPECT_FALSE(view->OnUpdateEditNext());
    view->SetLastFound(2);
    EXPECT_TRUE(view->OnUpdateEditNext());
}

}  // namespace
