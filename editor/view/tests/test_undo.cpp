// The undo store under the view's keys and commands: runs that merge, the ring of 300
// groups, the redo stack, where layout restarts, and blocks of any size.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/view/tests/view_fixture.h"

namespace {

using editor::UndoManager;
using namespace editor::view;

// These tests edit a small document through the view's key and command handlers, undo and redo the
// edits, and compare the whole document text with a copy taken at the start. ShowText loads the
// text and keeps that copy, and Keys repeats one character code. Some tests also look into the
// UndoManager itself, at the records of its newest group or the positions it reported for layout.
class EditorViewUndoTest : public editor_view_test::ViewTest {
protected:
    void ShowText(const std::string& text) {
        Show("<SEC><PRT><TXT>" + text + "</TXT></PRT></SEC>");
        // A copy of its own, so that later edits cannot change what the tests compare with.
        original = std::string(doc->View());
    }
    void Keys(int code, int times) {
        for (int i = 0; i < times; ++i) view->OnChar(code);
    }
    std::string original;
};

using Records = std::vector<std::pair<int, std::uint32_t>>;

TEST_F(EditorViewUndoTest, BackspacesMakeRunsOfAHundred) {
    ShowText(std::string(160, 'b'));
    const int end = At("bbb") + 160;
    view->SetCaretOffset(end);
    Keys(8, 150);
    // The second number of a record is the length of its run: 150 backspaces fill one run of 100
    // and leave 50 in the newest group, so two undos bring everything back.
    EXPECT_EQ((Records{{7, 50}}), view->Undo().NewestGroup());
    view->OnEditUndo();
    EXPECT_EQ((Records{{7, 100}}), view->Undo().NewestGroup());
    view->OnEditUndo();
    EXPECT_EQ(original, std::string(doc->View()));
    EXPECT_EQ(end, view->CaretOffset());
}

TEST_F(EditorViewUndoTest, OverwriteRunsRestoreAndRedo) {
    ShowText(std::string(120, 'o'));
    view->SetCaretOffset(At("ooo"));
    view->OnKeyDown(VK_INSERT, 1);
    Keys('x', 101);
    const std::string typed(doc->View());
    // Overwriting breaks its runs at 100 as well, so the 101st key stands alone in the newest
    // group and two undos and two redos cover all the typing.
    EXPECT_EQ((Records{{8, 1}}), view->Undo().NewestGroup());
    view->OnEditUndo();
    view->OnEditUndo();
    EXPECT_EQ(original, std::string(doc->View()));
    view->OnEditRedo();
    view->OnEditRedo();
    EXPECT_EQ(typed, std::string(doc->View()));
}

TEST_F(EditorViewUndoTest, TypingUndoesInOneStepToWhereItBegan) {
    ShowText("abc def");
    const int at = At("def");
    view->SetCaretOffset(at);
    Keys('x', 3);
    view->OnEditUndo();
    EXPECT_EQ(original, std::string(doc->View()));
    EXPECT_EQ(at, view->CaretOffset());
    EXPECT_FALSE(view->CanUndo());
}

TEST_F(EditorViewUndoTest, TheThreeHundredAndFirstGroupDropsTheOldest) {
    ShowText("abc");
    view->SetCaretOffset(At("abc"));
    Keys('\r', 301);
    int undone = 0;
    while (view->CanUndo()) {
        view->OnEditUndo();
        ++undone;
    }
    // Each Enter is a group of its own. Of the 301 the first was dropped, so 300 undos leave
    // exactly one line break before "abc".
    EXPECT_EQ(UndoManager::kGroups, undone);
    EXPECT_EQ(0, doc->Undo());
    EXPECT_EQ(std::string(1, editor::kLineBreak) + "abc", std::string(doc->View().substr(At("abc") - 1, 4)));
}

TEST_F(EditorViewUndoTest, ANewRecordAfterUndoEmptiesTheRedoStack) {
    ShowText("abc def");
    view->SetCaretOffset(At("def"));
    Keys('x', 1);
    view->OnEditUndo();
    EXPECT_TRUE(view->CanRedo());
    Keys('y', 1);
    EXPECT_FALSE(view->CanRedo());
    EXPECT_EQ(0, doc->Redo());
}

TEST_F(EditorViewUndoTest, LayoutRestartsOnlyAtLowerPositions) {
    ShowText(std::string(600, 'p'));
    UndoManager& undo = view->Undo();
    // The first AddString opens a group and the flag is then cleared, so all three records are
    // undone by one call.
    undo.SetNewGroup(true);
    for (int position : {300, 120, 500}) {
        undo.AddString(position, "p");
        undo.SetNewGroup(false);
    }
    view->OnEditUndo();
    // Undo takes the records newest first: 500 is reported, 120 is lower and reported too, and 300
    // is not lower than 120, so it adds nothing.
    EXPECT_EQ((std::vector<std::uint32_t>{500, 120}), undo.Invalidated());
}

TEST_F(EditorViewUndoTest, ABlockAboveSixtyFiveThousandBytesUndoesWhole) {
    std::string text;
    while (text.size() < 70000) text += "word word word<BRK/>";
    ShowText(text);
    const int start = At("word");
    view->SetSelection(start, doc->Length() - 40);
    // The answer has to be waiting before the delete, which asks this question while it runs.
    box.Ui().AnswerMessage(win::IDYES, "Deleting large blocks can take a long time. Continue?");
    EXPECT_EQ(1, view->OnEditDelete());
    view->OnEditUndo();
    EXPECT_EQ(original, std::string(doc->View()));
}

TEST_F(EditorViewUndoTest, ASavedDocumentHasNothingToUndo) {
    ShowText("abc def");
    view->SetCaretOffset(At("def"));
    Keys('x', 3);
    ASSERT_TRUE(view->Undo().CanUndo());
    // Saving also validates, and the test's text has errors, so the offer to show the log needs an
    // answer.
    box.Ui().AnswerMessage(win::IDNO,
                           "Validation errors found.  Please view the file C:\\Jobs\\validationlog_VIEW.log to see "
                           "the errors.\n\nWould you like to see this file?");
    ASSERT_EQ(1, doc->OnSaveDocument(editor_view_test::kSectionPath));
    EXPECT_FALSE(view->Undo().CanUndo());
    // Read after the save, so the comparison shows only what the last undo call does.
    const std::string saved(doc->View());
    view->OnEditUndo();
    EXPECT_EQ(saved, std::string(doc->View()));
}

}  // namespace
