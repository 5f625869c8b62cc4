// Spell checking on the real engine: its settings, the walk over the words, the
// engine's answers and their replacements, and a missing engine.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/core/library_bindings.h"
#include "editor/core/spell_engine.h"
#include "editor/view/spell_check.h"
#include "editor/view/tests/spell_engine_fixture.h"
#include "editor/view/tests/view_fixture.h"
#include "platform/fault.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// The check dialog's answers when it is not run.
constexpr int kCancel = 2;
constexpr int kIgnore = 3;
constexpr int kIgnoreAll = 4;
// Takes the engine's first suggestion, such as "the" for "teh".
constexpr int kFirstSuggestion = 5;
constexpr int kChangeAll = 6;
constexpr int kAdd = 7;

// Runs the view's spell check against an engine loaded from a program folder made for the test. A
// test calls Start, shows a body, queues the range, one answer for each word it expects to be
// asked about and the closing message, and then calls OnSpellCheck, in which all of them are used
// up.
class SpellCheckTest : public ViewTest, protected editor_view_test::SpellEngineBinding {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Made before a test calls Start, so that a test can still take a file out of the folder
        // first.
        program = std::make_unique<testkit::OwnProgramFolder>(box.Root() / "program");
    }
    void TearDown() override {
        // The engine is stopped before the folder that holds its library is removed.
        Stop();
        program.reset();
        // Takes back a fault that a test armed, so that it cannot strike in a later one.
        win::fault::Clear();
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    // Chooses the range by calling the dialog's own handlers. The settings dialog comes up once
    // per check, ahead of the questions about words.
    void AnswerRange(int range) {
        box.Ui().AnswerForm("CSpell", [range](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<CSpell&>(form);
            if (range == kRangeWord) dialog.OnWord();
            if (range == kRangeSelection) dialog.OnSelection();
            if (range == kRangeEntire) dialog.OnEntireDocument();
            return win::IDOK;
        });
    }
    // Answers one question about one word; call it once for each question expected, in the order
    // of the words.
    void AnswerWord(int answer) {
        box.Ui().AnswerForm("SpellCheckDialog", [answer](ui::ModalForm&) { return answer; });
    }
    void ExpectComplete() { box.Ui().AnswerMessage(win::IDOK, "Spelling Check Complete."); }
    // The user lexicon folder the first check writes.
    std::string UserLex() {
        char appData[win::MAX_PATH + 1] = {};
        // The buffer starts zeroed, so it is a proper empty string even if the call writes nothing
        // to it.
        win::SHGetFolderPath(0, win::CSIDL_APPDATA, 0, 0, appData);
        return std::string(appData) + "\\Quillmark\\lex";
    }
    // Counts message boxes alone. Forms are recorded among the prompts too and must not be counted
    // with them.
    int MessagesTitled(const std::string& title) {
        int n = 0;
        for (const ui::Prompt& p : box.Ui().Prompts())
            n += p.kind == ui::PromptKind::MessageBox && p.title == title ? 1 : 0;
        return n;
    }
    // Counts over the whole test and not per check: two checks with one question each give 2.
    int WordsAsked() { return SpellEngineBinding::WordsAsked(box); }

    std::unique_ptr<testkit::OwnProgramFolder> program;
};

TEST_F(SpellCheckTest, AMissingEngineReportsNoSessionAndChangesNothing) {
    // Has to come before Start, so that the engine finds its library gone.
    program->Remove("libSSCE5332.so");
    Start();
    Show("<SEC><PRT>Teh part</PRT></SEC>");
    AnswerRange(kRangeEntire);
    box.Ui().AnswerMessage(win::IDOK,
                           "Error (-24) during spelling session. Could not initiate spelling session. "
                           "Please contact Quillmark support.");
    const std::string before = Written();
    view->OnSpellCheck();
    EXPECT_EQ(before, Written());
    // The engine object still exists and answers a direct call with an error code of its own.
    EXPECT_EQ(-12, engine->OptionsDlg(0));
}

// Nothing is set up beforehand: the check itself writes the lexicon path and file names to the
// registry and creates the files. The one changed word is then taken back with a single undo.
TEST_F(SpellCheckTest, TheFirstCheckWritesTheSettingsAndAChangedWordIsReplaced) {
    Start();
    Show("<SEC><PRT>The wall is teh best.</PRT></SEC>");
    AnswerRange(kRangeEntire);
    AnswerWord(kFirstSuggestion);
    ExpectComplete();
    view->OnSpellCheck();
    EXPECT_NE(std::string::npos, Written().find("<PRT>The wall is the best.</PRT>")) << Written();
    char value[300] = {};
    tagLib->ReadRegistryString("QMEditor", "SSCE", "UserLexPath", value, sizeof value);
    EXPECT_EQ(UserLex(), value);
    tagLib->ReadRegistryString("QMEditor", "SSCE", "MainLexFiles", value, sizeof value);
    EXPECT_STREQ("en_US", value);
    tagLib->ReadRegistryString("QMEditor", "SSCE", "UserLexFiles", value, sizeof value);
    EXPECT_STREQ("userdic.tlx,correct.tlx,engineer.tlx", value);
    EXPECT_TRUE(testkit::Sandbox::ReadHost(box.HostOf(UserLex() + "\\engineer.tlx")).find("firestopping") !=
                std::string::npos);
    view->OnEditUndo();
    EXPECT_NE(std::string::npos, Written().find("is teh best")) << Written();
}

TEST_F(SpellCheckTest, UnderRevisionMarkingTheOldWordIsDeletedAndTheNewAdded) {
    Start();
    Show("<SEC><PRT>Set teh wall.</PRT></SEC>");
    doc->SetRevisionMarking(true);
    view->Options().revisions = 1;
    AnswerRange(kRangeEntire);
    AnswerWord(kFirstSuggestion);
    ExpectComplete();
    view->OnSpellCheck();
    EXPECT_NE(std::string::npos, Written().find("Set <DEL>teh</DEL><ADD>the</ADD> wall.")) << Written();
    // The check went on after both words: nothing else was asked.
    EXPECT_EQ(1, WordsAsked());
}

// Both words are unknown to the engine, yet no answer is queued: the first is 81 letters long and
// the second lies in deleted text.
TEST_F(SpellCheckTest, LongWordsAndDeletedWordsAreNeverAsked) {
    Start();
    Show("<SEC><PRT>" + std::string(81, 'q') + " and <DEL>zzxq</DEL> fine</PRT></SEC>");
    AnswerRange(kRangeEntire);
    ExpectComplete();
    view->OnSpellCheck();
    EXPECT_EQ(0, WordsAsked());
}

// Two unknown words but one answer: Cancel at the first means that "qqxz" is not asked about. The
// caret stays at the start of the word that was cancelled.
TEST_F(SpellCheckTest, CancelEndsTheCheckWithoutTheCompletionMessage) {
    Start();
    Show("<SEC><PRT>One zzxq two qqxz.</PRT></SEC>");
    AnswerRange(kRangeEntire);
    AnswerWord(kCancel);
    view->OnSpellCheck();
    EXPECT_EQ(0, MessagesTitled("Spelling Check"));
    EXPECT_EQ(At("zzxq"), view->CaretOffset());
    EXPECT_NE(std::string::npos, Written().find("One zzxq two qqxz.")) << Written();
}

// Four unknown words and just two answers. The third and fourth repeat the first two and are
// settled by the earlier answers: "zzxq" is left and "teh" becomes "the" both times.
TEST_F(SpellCheckTest, IgnoreAllAndChangeAllLastForTheCheck) {
    Start();
    Show("<SEC><PRT>zzxq teh zzxq teh</PRT></SEC>");
    AnswerRange(kRangeEntire);
    AnswerWord(kIgnoreAll);
    AnswerWord(kChangeAll);
    ExpectComplete();
    view->OnSpellCheck();
    EXPECT_NE(std::string::npos, Written().find("zzxq the zzxq the")) << Written();
}

TEST_F(SpellCheckTest, RangeWordChecksOnlyTheWordAtTheCaret) {
    Start();
    Show("<SEC><PRT>Good zzxq qqxz</PRT></SEC>");
    // Two characters into "zzxq", so the check has to find the start of the word itself. "qqxz" is
    // outside the range and would raise the count to 2.
    view->SetCaretOffset(At("zzxq") + 2);
    AnswerRange(kRangeWord);
    AnswerWord(kIgnore);
    ExpectComplete();
    view->OnSpellCheck();
    EXPECT_EQ(1, WordsAsked());
}

// "zzxq" follows the selected part and must not be asked about, although the correction before it
// shifts the selection's end.
TEST_F(SpellCheckTest, RangeSelectionStopsAtItsEndAndKeepsItWithTheLengthChange) {
    Start();
    Show("<SEC><PRT>We acommodate wall zzxq now</PRT></SEC>");
    const int from = At("acommodate");
    const int to = At("wall") + 4;
    view->SetSelection(from, to);
    view->SetCaretOffset(to);
    // No range button is pressed here: with a selection the dialog starts on that range by itself
    // and does not offer the single word.
    box.Ui().AnswerForm("CSpell", [](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CSpell&>(form);
        EXPECT_FALSE(dialog.WordEnabled());
        EXPECT_EQ(kRangeSelection, dialog.Range());
        return win::IDOK;
    });
    box.Ui().AnswerForm("SpellCheckDialog", [](ui::ModalForm&) { return kFirstSuggestion; });
    ExpectComplete();
    view->OnSpellCheck();
    EXPECT_NE(std::string::npos, Written().find("We accommodate wall zzxq now")) << Written();
    EXPECT_EQ(1, WordsAsked());
    EXPECT_EQ(from, view->SelectionStart());
    // "acommodate" has 10 letters and "accommodate" 11, so the end moves by 1 while the start
    // stays.
    EXPECT_EQ(to + 1, view->SelectionEnd());
    EXPECT_TRUE(view->SelectionShown());
}

TEST_F(SpellCheckTest, AnAddedWordIsNotAskedAgainAndAFailedAddKeepsTheLexiconWhole) {
    Start();
    Show("<SEC><PRT>The zzxq wall.</PRT></SEC>");
    AnswerRange(kRangeEntire);
    AnswerWord(kAdd);
    ExpectComplete();
    view->OnSpellCheck();
    const std::string lexicon = testkit::Sandbox::ReadHost(box.HostOf(UserLex() + "\\userdic.tlx"));
    // One word to a line, ended by a carriage return and a line feed.
    EXPECT_EQ("zzxq\r\n", lexicon);
    // Holds the word just added and a new one. Only "qqxz" is asked about, which shows that the
    // lexicon is used by the next check.
    Show("<SEC><PRT>The zzxq wall qqxz.</PRT></SEC>");
    AnswerRange(kRangeEntire);
    AnswerWord(kAdd);
    box.Ui().AnswerMessage(win::IDOK, "Error (-8) during spelling session. Error encountered while checking spelling.");
    ExpectComplete();
    // Armed after the first check, whose own writes have to succeed. The failed rename is reported
    // and the check still runs to its end, with the lexicon file as it was before.
    win::fault::Arm("atomic.rename");
    view->OnSpellCheck();
    EXPECT_EQ(lexicon, testkit::Sandbox::ReadHost(box.HostOf(UserLex() + "\\userdic.tlx")));
    EXPECT_EQ(2, WordsAsked());
}

TEST_F(SpellCheckTest, TheChangeLexiconReplacesWithoutAsking) {
    Start();
    Show("<SEC><PRT>Fix recieve now.</PRT></SEC>");
    AnswerRange(kRangeEntire);
    AnswerWord(kIgnore);  // answers the first check, which writes the settings
    ExpectComplete();
    view->OnSpellCheck();
    // Written between the checks, since the first one creates the folder. Each line holds the
    // wrong word, a tab and the right one; the second check picks the pair up and replaces the
    // word without a question.
    testkit::Sandbox::WriteHost(box.HostOf(UserLex() + "\\correct.tlx"), "recieve\treceive\r\n");
    AnswerRange(kRangeEntire);
    ExpectComplete();
    view->OnSpellCheck();
    EXPECT_NE(std::string::npos, Written().find("Fix receive now.")) << Written();
}

TEST_F(SpellCheckTest, AUserLexiconFolderThatIsGoneIsWrittenAgain) {
    Start();
    // Points the stored path at a folder that does not exist. Configuring the engine has to notice
    // this and store the default folder again instead of keeping the dead path.
    tagLib->WriteRegistryString("QMEditor", "SSCE", "UserLexPath", "C:\\Gone\\lex");
    Show("<SEC><PRT>Fine.</PRT></SEC>");
    view->ConfigureSpellEngine();
    char value[300] = {};
    tagLib->ReadRegistryString("QMEditor", "SSCE", "UserLexPath", value, sizeof value);
    EXPECT_EQ(UserLex(), value);
}

}  // namespace
