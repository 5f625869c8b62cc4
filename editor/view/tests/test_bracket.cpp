// Bracket Replacement: runs of adjacent fields, the four modes, the tidying around a
// removed field, the end of the text, pausing, Undo Last, the new text's limit, and the
// dialog's placement and remembered position.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/view/bracket_dialog.h"
#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// Drives Bracket Replacement with scripted dialogs and compares the text written afterwards. Start
// shows a text with the caret at its beginning; each Answer serves one dialog and records its
// items, so `shown` lists the runs in the order they were found. A scan that reaches the end of
// the text asks whether to go on from the beginning, and NoMore queues the No for that. Placement
// and the remembered position are tested by calling their functions with a state set up by hand.
std::string BracketKey(const char* key) {
    return editor::CQMEditorApp::GetProfileString("BRACKETS", key, "", 32, "quillsgml.ini");
}

class BracketTest : public ViewTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    std::string Body(const std::string& text) { return "<SEC><PRT><TXT>" + text + "</TXT></PRT></SEC>"; }
    void Start(const std::string& text) {
        Show(Body(text));
        view->SetCaretOffset(0);
    }
    // Works the next dialog: the items it shows are kept, then `work` answers it.
    void Answer(std::function<void(CBracket&)> work) {
        // `work` is copied into the handler because it runs later, inside the command. The items
        // are recorded before `work` can change or close the dialog.
        box.Ui().AnswerForm("CBracket", [this, work](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<CBracket&>(form);
            shown.push_back(dialog.Items());
            work(dialog);
            return win::IDOK;
        });
    }
    void Choose(std::vector<bool> chosen) {
        Answer([chosen](CBracket& d) {
            d.Choose(chosen);
            d.OnReplace();
        });
    }
    void Close() {
        Answer([](CBracket& d) { d.OnClose(); });
    }
    // The wording depends on whether the scan had met a bracket before it reached the end, so
    // `found` has to match the test's text.
    void NoMore(bool found) {
        box.Ui().AnswerMessage(win::IDNO, found ? "can not find any more brackets." : "can not find any brackets.");
    }
    std::vector<std::vector<std::string>> shown;
};

// Only a blank parts red from blue, and nothing parts one from two, so two dialogs open. Choosing
// the second item keeps blue, and the first keeps one. The stored count is 4 because it counts
// fields, not runs.
TEST_F(BracketTest, FieldsSeparatedByBlanksAreOneRunAndTheChosenItemStays) {
    Start("Use [red] [blue] paint, [one][two] coats.");
    Choose({false, true});
    Choose({true, false});
    NoMore(true);
    view->OnEditBracketReplacement();
    EXPECT_EQ(Body("Use blue paint, one coats."), Written());
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"red", "blue"}, {"one", "two"}}), shown);
    EXPECT_EQ("4", editor::CQMEditorApp::GetProfileString("FIND", "FOUNDLAST", "", 9, "quillsgml.ini"));
    EXPECT_EQ(4, view->LastFound());
}

// The word between the fields splits them. Ignore leaves [a] and moves on to [b], and Close ends
// the scan with no message about the end of the text.
TEST_F(BracketTest, FieldsWithTextBetweenThemAreTwoRuns) {
    Start("[a] and [b]");
    Answer([](CBracket& d) { d.OnIgnore(); });
    Close();
    view->OnEditBracketReplacement();
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"a"}, {"b"}}), shown);
}

// The 21 fields are parted by blanks alone and would form one run, but a dialog takes 20. Fields 0
// to 19 fill the first and field 20 opens a second.
TEST_F(BracketTest, TwentyFieldsFillOneDialog) {
    std::string text;
    for (int i = 0; i < 21; ++i) text += "[" + std::to_string(i) + "] ";
    Start(text);
    Answer([](CBracket& d) { d.OnIgnore(); });
    Close();
    view->OnEditBracketReplacement();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(20u, shown[0].size());
    EXPECT_EQ((std::vector<std::string>{"20"}), shown[1]);
}

// A field of underscores offers nothing to pick, so the dialog opens in new-text mode with its
// details shown. Nothing has been replaced yet, so Undo is off.
TEST_F(BracketTest, ABlankFieldOpensForNewText) {
    Start("Paint [____] coats.");
    Answer([](CBracket& d) {
        EXPECT_EQ(kModeNewText, d.State().mode);
        EXPECT_EQ(1, d.State().detailsShown);
        EXPECT_EQ("&Cancel", d.CloseCaption());
        EXPECT_FALSE(d.UndoEnabled());
        d.newText = "two";
        d.OnReplace();
    });
    NoMore(true);
    view->OnEditBracketReplacement();
    EXPECT_EQ(Body("Paint two coats."), Written());
}

struct ModeCase {
    const char* name;
    std::string text;
    int mode;
    std::string written;
};

class BracketModeTest : public BracketTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BracketModeTest, ReplacesTheRunAndTidiesAroundIt) {
    const ModeCase& c = GetParam();
    Start(c.text);
    Answer([&c](CBracket& d) {
        d.SetMode(c.mode);
        d.OnReplace();
    });
    NoMore(true);
    view->OnEditBracketReplacement();
    EXPECT_EQ(Body(c.written), Written());
}

// With no item chosen, kModeSelected removes the run and tidies up: a blank before the full stop
// goes, several blanks become one, and a line left empty gives up one break, so three breaks
// become two. kModeNoText and an empty new text take out just the field, so the blanks on both
// sides stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, BracketModeTest,
    ::testing::Values(ModeCase{"ExistingText", "Use [red] [blue] paint.", kModeExisting, "Use red blue paint."},
                      ModeCase{"RemovedLeavesTheFullStopAfterTheWord", "A word [red] .", kModeSelected, "A word."},
                      ModeCase{"RemovedCollapsesTheBlanks", "A [red]   word.", kModeSelected, "A word."},
                      ModeCase{"AFieldAloneOnItsLineTakesTheLineBreak", "one<BRK/>[red]<BRK/>two.", kModeSelected,
                               "one\x14\r\ntwo."},
                      ModeCase{"ABlankLineGivesUpOneMark", "one<BRK/><BRK/>[red]<BRK/>two.", kModeSelected,
                               "one\x14\r\n\x14\r\ntwo."},
                      ModeCase{"NoTextKeepsTheBlanks", "A [red] word.", kModeNoText, "A  word."},
                      ModeCase{"NewTextEmpty", "A [red] word.", kModeNewText, "A  word."}),
    testkit::RowName());

// The first closing bracket belongs to the inner pair, so the field runs to the second one and
// keeps the inner brackets in its text.
TEST_F(BracketTest, ABracketInsideAFieldIsPartOfIt) {
    Start("Use [red [dark] tone].");
    Answer([](CBracket& d) {
        EXPECT_EQ((std::vector<std::string>{"red [dark] tone"}), d.Items());
        d.OnClose();
    });
    view->OnEditBracketReplacement();
}

// No dialog opens. The message appears and the selection starts at the open bracket, which shows
// where the text has to be corrected.
TEST_F(BracketTest, AnUnmatchedBracketEndsTheRun) {
    Start("Use [red paint.");
    box.Ui().AnswerMessage(win::IDOK, "Unmatched bracket detected. Please correct this condition and then try again.");
    view->OnEditBracketReplacement();
    EXPECT_EQ(At("[red"), view->SelectionStart());
    EXPECT_EQ(win::MB_OK | win::MB_ICONERROR, box.Ui().Prompts().back().type);
}

// The caret stands behind [a], so the scan meets the end first. Yes restarts it at the beginning,
// where it finds [a]; the second end brings no further question.
TEST_F(BracketTest, TheSecondEndOfTheTextEndsSilently) {
    Start("[a] x");
    view->SetCaretOffset(At("x"));
    box.Ui().AnswerMessage(win::IDYES, "can not find any brackets.  Do you wish to start at the beginning");
    Answer([](CBracket& d) { d.OnIgnore(); });
    view->OnEditBracketReplacement();
    EXPECT_EQ(1u, shown.size());
}

// With pause set, the first replacement stops the scan and leaves [b] alone. The setting is saved
// to the profile, and OnEditNext picks up the scan at the next field.
TEST_F(BracketTest, PauseStopsAfterTheReplacementAndNextGoesOn) {
    Start("[a] x [b] y");
    Answer([](CBracket& d) {
        d.State().pause = 1;
        d.Choose({true});
        d.OnReplace();
    });
    box.Ui().AnswerMessage(win::IDOK,
                           "The QUILLMARK Editor will pause after each replacement.\nTo continue, please "
                           "press the F3 key.");
    view->OnEditBracketReplacement();
    EXPECT_EQ(Body("a x [b] y"), Written());
    EXPECT_EQ("1", BracketKey("EDITANDPAUSE"));
    Choose({true});
    view->OnEditNext();
    EXPECT_EQ(Body("a x b y"), Written());
}

// The second dialog counts two found and one edited. Undo Last returns to the first run, puts its
// brackets back and sets the counters to one and zero.
TEST_F(BracketTest, UndoLastRestoresTheRunAndKeepsTheCounters) {
    Start("[a] x [b] y");
    Choose({true});
    Answer([](CBracket& d) {
        EXPECT_EQ("Found: 0002", d.CounterText(CBracket::kFound));
        EXPECT_EQ("Edited: 0001", d.CounterText(CBracket::kEdited));
        EXPECT_TRUE(d.UndoEnabled());
        d.OnUndoLast();
    });
    Answer([](CBracket& d) {
        EXPECT_EQ((std::vector<std::string>{"a"}), d.Items());
        EXPECT_EQ("Found: 0001", d.CounterText(CBracket::kFound));
        EXPECT_EQ("Edited: 0000", d.CounterText(CBracket::kEdited));
        d.OnClose();
    });
    view->OnEditBracketReplacement();
    EXPECT_EQ(Body("[a] x [b] y"), Written());
}

// Items are joined by blanks, without their brackets. 600 letters, a blank and b make 602
// characters; a further blank and 600 letters would make 1203, so the third item is left out
// whole. The next choice builds the text anew.
TEST_F(BracketTest, TheNewTextStaysUnderItsLimit) {
    BracketScanState state;
    CBracket dialog(state, {std::string(600, 'a'), "[b]", std::string(600, 'c')}, false);
    dialog.SetMode(kModeNewText);
    box.Ui().AnswerMessage(win::IDOK, "Replacement text truncated to less than 1000 characters");
    dialog.Choose({true, true, true});
    EXPECT_EQ(std::string(600, 'a') + " b", dialog.newText);
    dialog.Choose({false, true, false});
    EXPECT_EQ("b", dialog.newText);
}

struct PlaceRow {
    const char* name;
    int dontMove;
    int detailsShown;
    win::RECT own;  // screen
    win::RECT placed;
};

class PlaceBracketDialogTest : public ::testing::TestWithParam<PlaceRow> {};

TEST_P(PlaceBracketDialogTest, PlacesBesideTheRunOnTheScreen) {
    BracketScanState state;
    state.dontMove = GetParam().dontMove;
    state.detailsShown = GetParam().detailsShown;
    state.lastX = 1900;
    state.lastY = 50;
    state.hitRect = {100, 100, 160, 112};
    const win::RECT client{0, 0, 800, 600};
    // {100, 50} is the client area's corner on the screen, so the run at 100 to 160 across and 100
    // to 112 down lies at 200 to 260 and 150 to 162 there. 300 and 200 are the heights with and
    // without details.
    const win::RECT r = PlaceBracketDialog(state, GetParam().own, client, {100, 50}, 1280, 1024, 300, 200);
    const win::RECT& e = GetParam().placed;
    EXPECT_EQ((std::vector<int>{e.left, e.top, e.right, e.bottom}),
              (std::vector<int>{r.left, r.top, r.right, r.bottom}));
}

// In the first row the dialog covers the run, so it moves 10 below 162, to 172, and is centred on
// the client area: 500 less half of 400 gives 300. The second is clear of the run and only shrinks
// to 200. The third is pulled back to end at 1280 and 1024. The fourth starts from the remembered
// 1900, which becomes 880.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceBracketDialogTest,
    ::testing::Values(PlaceRow{"BelowTheRunCentred", 0, 1, {150, 100, 550, 400}, {300, 172, 700, 472}},
                      PlaceRow{"ClearOfTheRunItStaysShort", 0, 0, {150, 600, 550, 900}, {150, 600, 550, 800}},
                      PlaceRow{"KeptOnTheScreen", 0, 1, {1100, 900, 1500, 1200}, {880, 724, 1280, 1024}},
                      PlaceRow{"TheLastPositionPulledBack", 1, 1, {0, 0, 400, 300}, {880, 50, 1280, 350}}),
    testkit::RowName());

// A right edge at -1 puts the whole dialog off the screen, so lastX keeps its 0. From -100 to 300
// a part is visible, so the negative position is kept and written to the profile.
TEST_F(BracketTest, TheDialogPositionIsKeptOnlyWhenPartlyOnTheScreen) {
    BracketScanState state;
    state.dontMove = 1;
    SaveBracketDialogPosition(state, {-500, 10, -1, 100}, 1280, 1024);
    EXPECT_EQ(0, state.lastX);
    SaveBracketDialogPosition(state, {-100, 10, 300, 100}, 1280, 1024);
    EXPECT_EQ(-100, state.lastX);
    EXPECT_EQ(10, state.lastY);
    EXPECT_EQ("-100", BracketKey("LAST_BRACKET_X"));
}

}  // namespace
