// Find Tags: the tags offered, the next begin or end tag from the caret or the top, the
// view options switched to show the tag and put back when it is not found, and Next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/view/find_tags.h"
#include "editor/view/search_dialogs.h"
#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// Shared by the plain tests and the two table-driven fixtures below, so the check in TearDown
// covers them all.
class FindTagsTest : public ViewTest {
protected:
    void TearDown() override {
        // Fails a test whose queued answer was never asked for, which catches a message or dialog
        // that did not appear.
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    // Wraps the body in the root and PRT, so callers give only the inner tags. The options are
    // tags, notes, revisions and units, in that order; the default hides the first three and shows
    // English units.
    void ShowIn(const std::string& body, const DisplayOptions& options = DisplayOptions{0, 0, 0, 1}) {
        Show("<SEC><PRT>" + body + "</PRT></SEC>", options, 600, 240);
    }
    // Reads from the FIND section that the dialog writes on OK, so a test can see what was stored
    // without asking the dialog.
    std::string Setting(const char* key) {
        return editor::CQMEditorApp::GetProfileString("FIND", key, "", 64, "quillsgml.ini");
    }
};

TEST_F(FindTagsTest, TheListLeavesOutTheRootsAndAmpersandNames) {
    ShowIn("<TXT>w</TXT>");
    CFindTags dialog(*doc);
    const std::vector<std::string>& items = dialog.Items();
    for (const char* absent : {"Document File", "Section File", "Other File"}) {
        EXPECT_EQ(items.end(), std::find(items.begin(), items.end(), absent)) << absent;
    }
    // An exact count, so a name listed twice fails just as a missing one does.
    EXPECT_EQ(1, std::count(items.begin(), items.end(), "Asterisk"));
    EXPECT_FALSE(dialog.OkEnabled());
    // Selection goes by the name shown in the list, while Name gives the tag itself. OK stays
    // disabled until something is selected.
    dialog.OnSelectTag("Text");
    EXPECT_EQ("TXT", dialog.Name());
    EXPECT_TRUE(dialog.OkEnabled());
    dialog.settings.tagType = kEndTags;
    dialog.settings.entireFile = 0;
    dialog.OnOK();
    // One comparison covers all four stored values. The tag is stored with its angle brackets, end
    // tags as 2, and FOUNDLAST comes out as 3 though the test sets nothing for it.
    EXPECT_EQ("<TXT>|2|0|3",
              Setting("FINDTAG") + "|" + Setting("TAGTYPE") + "|" + Setting("ENTIREFILE") + "|" + Setting("FOUNDLAST"));
}

struct KindCase {
    const char* name;
    // Given in its begin form even when end tags are sought: "<TXT>" with kEndTags finds "</TXT>".
    std::string tag;
    int kind;
    std::string found;  // the tag text whose marker the caret lands on
};

class FindTagKindTest : public FindTagsTest, public ::testing::WithParamInterface<KindCase> {};

// From inside "one" the nearest </TXT> is the one that closes it. For <LST> the begin tag comes
// first, so asking for both kinds gives the same place as asking for begin tags.
TEST_P(FindTagKindTest, FindsTheNextTagOfTheKindFromTheCaret) {
    ShowIn("<TXT>one</TXT><LST>two</LST><TXT>three</TXT>");
    view->SetCaretOffset(At("one"));
    EXPECT_EQ(1, view->FindTag(GetParam().tag, false, GetParam().kind));
    EXPECT_EQ(Place(GetParam().found), view->CaretOffset());
    // ShowIn started with tags hidden, so the search itself must have switched them on.
    EXPECT_EQ(1, view->Options().tags);
    EXPECT_EQ(GetParam().tag, view->LastSearchText());
}

INSTANTIATE_TEST_SUITE_P(Cases, FindTagKindTest,
                         ::testing::Values(KindCase{"BeginTags", "<LST>", kBeginTags, "<LST>"},
                                           KindCase{"EndTags", "<TXT>", kEndTags, "</TXT>"},
                                           KindCase{"Both", "<LST>", kBothTags, "<LST>"}),
                         testkit::RowName());

struct OptionCase {
    const char* name;
    std::string body;
    std::string tag;
    DisplayOptions before;
    DisplayOptions after;
};

class FindTagOptionsTest : public FindTagsTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(FindTagOptionsTest, ShowsWhatWouldHideTheTag) {
    const OptionCase& c = GetParam();
    ShowIn(c.body, c.before);
    // Searches from the top, so the caret needs no placing first.
    EXPECT_EQ(1, view->FindTag(c.tag, true, kBothTags));
    const DisplayOptions& o = view->Options();
    EXPECT_EQ(c.after.tags, o.tags);
    EXPECT_EQ(c.after.notes, o.notes);
    EXPECT_EQ(c.after.revisions, o.revisions);
    EXPECT_EQ(c.after.units, o.units);
    EXPECT_EQ(Place(c.tag), view->CaretOffset());
}

const char* kUnits = "<TXT>a <ENG>5 ft</ENG> <MET>2 m</MET></TXT>";

// Units are 1 for English, 2 for metric and 3 for both. They change only when they would hide the
// tag: ENG under 3 stays 3, but under 2 it becomes 1. NPR lies inside a note, so notes must be
// shown to reach it. Tags end up on in every row.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTagOptionsTest,
    ::testing::Values(
        OptionCase{"EnglishWhileBothKeepsBoth", kUnits, "<ENG>", {0, 0, 0, 3}, {1, 0, 0, 3}},
        OptionCase{"EnglishWhileMetricSwitches", kUnits, "<ENG>", {0, 0, 0, 2}, {1, 0, 0, 1}},
        OptionCase{"MetricWhileEnglishSwitches", kUnits, "<MET>", {0, 0, 0, 1}, {1, 0, 0, 2}},
        OptionCase{
            "NoteParagraphShowsNotes", "<NTE><NPR>hint</NPR></NTE><TXT>w</TXT>", "<NPR>", {0, 0, 0, 1}, {1, 1, 0, 1}},
        OptionCase{"DeletionShowsRevisions", "<TXT>a <DEL>old</DEL> b</TXT>", "<DEL>", {0, 0, 0, 1}, {1, 0, 1, 1}}),
    testkit::RowName());

TEST_F(FindTagsTest, NotFoundFromTheCaretAsksAndPutsTheOptionsBack) {
    ShowIn("<TXT>one</TXT><TXT>two</TXT>");
    // Past the last begin TXT, so the search forward from here finds nothing.
    view->SetCaretOffset(At("two"));
    box.Ui().AnswerMessage(win::IDNO, "can not find <TXT>.  Do you wish to start at the beginning of the file?");
    EXPECT_EQ(0, view->FindTag("<TXT>", false, kBeginTags));
    EXPECT_EQ(0, view->Options().tags);
    box.Ui().AnswerMessage(win::IDYES, "can not find <TXT>.");
    // Answering Yes gives 2, not 1: the caret has gone to the top, but no tag has been found yet
    // and the caller has to search again.
    EXPECT_EQ(2, view->FindTag("<TXT>", false, kBeginTags));
    EXPECT_EQ(0, view->CaretOffset());
}

// A search that already began at the top has nowhere to start over, so it gives a notice with OK
// instead of the question.
TEST_F(FindTagsTest, NotFoundFromTheTopSaysSoOnce) {
    ShowIn("<TXT>one</TXT>");
    box.Ui().AnswerMessage(win::IDOK, "Cannot find '<SPT>'.");
    EXPECT_EQ(0, view->FindTag("<SPT>", true, kBothTags));
    EXPECT_EQ("Find", box.Ui().Prompts().back().title);
}

TEST_F(FindTagsTest, TheDialogsSearchThenNextRepeatsIt) {
    ShowIn("<TXT>one</TXT><TXT>two</TXT><TXT>three</TXT>");
    view->SetCaretOffset(At("one"));
    // Queued before the command because the dialog is modal: OnEditFindTags returns only after
    // this has run. The cast to a reference throws if another form is opened.
    box.Ui().AnswerForm("CFindTags", [](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CFindTags&>(form);
        dialog.OnSelectTag("Text");
        dialog.settings.tagType = kBeginTags;
        dialog.settings.entireFile = 0;
        dialog.OnOK();
        return win::IDOK;
    });
    view->OnEditFindTags();
    const int second = view->CaretOffset();
    // Between "one" and "two" stands the second begin TXT. The next search has to move on from
    // there to the third, not find the same one again.
    EXPECT_LT(At("one"), second);
    EXPECT_GT(At("two"), second);
    EXPECT_TRUE(view->OnUpdateEditNext());
    view->OnEditNext();
    EXPECT_LT(At("two"), view->CaretOffset());
    EXPECT_GT(At("three"), view->CaretOffset());
}

TEST_F(FindTagsTest, NextAfterTheLastTagPutsTheCaretBack) {
    ShowIn("<TXT>one</TXT><TXT>two</TXT>");
    // Next takes its tag from the stored settings, so writing them and the kind of the last search
    // stands in for using the dialog.
    editor::CQMEditorApp::WriteProfileString("FIND", "FINDTAG", "<LST>", "quillsgml.ini");
    view->SetLastFound(kSearchTags);
    view->SetCaretOffset(At("two"));
    // Yes restarts the search at the top, where <LST> is missing too, so the question comes a
    // second time. No then ends it, and both the caret and the hidden tags must be as they were
    // before Next.
    box.Ui().AnswerMessage(win::IDYES, "can not find <LST>.");
    box.Ui().AnswerMessage(win::IDNO, "can not find <LST>.");
    view->OnEditNext();
    EXPECT_EQ(At("two"), view->CaretOffset());
    EXPECT_EQ(0, view->Options().tags);
}

}  // namespace
