// Find, Replace and Next on a shown section: what is found with tags, notes and
// revisions shown or hidden, what Replace writes, its confirmations and reports, the
// dialogs' settings and histories, and the confirmation's placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/view/search_dialogs.h"
#include "editor/view/tests/view_fixture.h"
#include "libs/common/format.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// Drives the editor's search through the view, its Find and Replace dialogs and two free helpers,
// with queued answers standing in for a user. A test shows a body, queues the answers and reports
// it expects, and then calls the view, because the dialogs and messages come up inside that call.
// Afterwards it compares the selection, the caret, the prompts and the text that Written gives.
// The FIND section of quillsgml.ini is the state shared with the dialogs: keys are seeded before a
// call and read back after it. The replacement tests also check that tags still pair in the text,
// some of them again after a save and a reopening.
std::string FindKey(const char* key) {
    return editor::CQMEditorApp::GetProfileString("FIND", key, "", 310, "quillsgml.ini");
}

void WriteFindKey(const char* key, const char* value) {
    editor::CQMEditorApp::WriteProfileString("FIND", key, value, "quillsgml.ini");
}

// Common base of the search tests. The parameterized fixtures below derive from it as well, so
// each of them gets the teardown check and the helpers.
class SearchTest : public ViewTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    void ShowWith(const std::string& body, int tags, int notes, int revisions) {
        Show(body, DisplayOptions{tags, notes, revisions, 3}, 600, 240);
    }
    std::string Selected() { return Readable(view->SelectionStart(), view->SelectionEnd()); }
    // The text may be a part of the message: the fuller report "Replace Finished.  There was 1
    // replacement made." is also accepted by tests that pass just its second sentence.
    void ExpectReport(const std::string& text) { box.Ui().AnswerMessage(win::IDOK, text); }
    // Answers the next confirmations in order.
    void Confirm(std::vector<int> answers) {
        // Queues one form answer per entry, used up in the order of the list. The lambda copies
        // the answer because it runs later, inside ReplaceString, when the loop variable is gone.
        for (int answer : answers) box.Ui().AnswerForm("CReplaceMes", [answer](ui::ModalForm&) { return answer; });
    }
};

// One search from a freshly shown body. The result is 0 for no hit, 1 for a plain hit and 3 for a
// hit inside deleted text while revisions are shown. With result 0 the last two fields are not
// looked at and stay empty.
struct FindCase {
    const char* name;
    std::string body;
    int tags;
    int notes;
    int revisions;
    std::string text;
    bool wholeWord;
    bool ignoreCase;
    int result;
    std::string selected;  // the selection as Readable shows it
    std::string before;    // the hit starts right after the first occurrence of this text
};

class FindStringTest : public SearchTest, public ::testing::WithParamInterface<FindCase> {};

// Searches once under the row's display options, then checks where the hit lies and what the view
// remembers of it.
TEST_P(FindStringTest, FindsAsTheViewShowsTheText) {
    const FindCase& c = GetParam();
    ShowWith(c.body, c.tags, c.notes, c.revisions);
    // The sixth argument repeats whether tags are shown, so it has to agree with the options the
    // body was shown with.
    EXPECT_EQ(c.result, view->FindString(c.text, c.wholeWord, c.ignoreCase, true, true, c.tags != 0, false, true));
    if (c.result == 0) return;
    EXPECT_EQ(c.selected, Selected());
    // A hit leaves the caret at the start of the selection, not at its end.
    EXPECT_EQ(view->SelectionStart(), view->CaretOffset());
    // Works out the expected start without using the search. A tag takes kMarkerLength bytes in
    // the text, so a hit right after "<DEL>" starts that many bytes past the tag's place; after
    // plain text such as "cart " it starts at that text's offset plus its 5 characters.
    const int before =
        c.before[0] == '<' ? Place(c.before) + editor::kMarkerLength : At(c.before) + static_cast<int>(c.before.size());
    EXPECT_EQ(before, view->SelectionStart());
    EXPECT_EQ(c.text, view->LastSearchText());
    EXPECT_TRUE(view->SelectionShown());
}

// With tags hidden "foobar" reads as one word, so "obar" is found over the HL3 tag; with tags
// shown the tag parts it and there is no hit.
const std::string kSplit = "<SEC><PRT><TXT>foo<HL3>bar</HL3> end</TXT></PRT></SEC>";
// The word stands first inside the note and again after "the ", so the place of the hit tells
// whether the note was searched.
const std::string kNote = "<SEC><PRT><TXT>a<NTE>word</NTE> the word</TXT></PRT></SEC>";
// The deleted "old" comes before the plain one. With revisions shown the search stops at the first
// and returns 3; with them hidden it passes on to the one after "y " and returns 1.
const std::string kRedlined = "<SEC><PRT><TXT>x <DEL>old</DEL> y old z</TXT></PRT></SEC>";

INSTANTIATE_TEST_SUITE_P(
    Cases, FindStringTest,
    ::testing::Values(
        FindCase{"AcrossATagWithTagsHidden", kSplit, 0, 0, 0, "obar", false, true, 1, "o<HL3>bar", "fo"},
        FindCase{"NotAcrossAShownTag", kSplit, 1, 0, 0, "obar", false, true, 0, "", ""},
        FindCase{"PastAHiddenNote", kNote, 0, 0, 0, "word", false, true, 1, "word", "the "},
        FindCase{"InAShownNote", kNote, 0, 1, 0, "word", false, true, 1, "word", "<NTE>"},
        FindCase{"WholeWordSkipsAPartOfAWord", "<SEC><PRT><TXT>cart art.</TXT></PRT></SEC>", 0, 0, 0, "art", true, true,
                 1, "art", "cart "},
        FindCase{"CaseHeld", "<SEC><PRT><TXT>Foo foo</TXT></PRT></SEC>", 0, 0, 0, "foo", false, false, 1, "foo",
                 "Foo "},
        FindCase{"CaseFoldedForAsciiLetters", "<SEC><PRT><TXT>a FOO</TXT></PRT></SEC>", 0, 0, 0, "foo", false, true, 1,
                 "FOO", "a "},
        FindCase{"RedlinedHitReportedWithRevisionsShown", kRedlined, 0, 0, 1, "old", false, true, 3, "old", "<DEL>"},
        FindCase{"RedlinedHitSkippedWithRevisionsHidden", kRedlined, 0, 0, 0, "old", false, true, 1, "old", "y "},
        FindCase{"NoHit", kSplit, 0, 0, 0, "nowhere", false, true, 0, "", ""}),
    testkit::RowName());

// A failed search from the caret offers to start again, while one from the top of the file just
// says that the text is missing.
TEST_F(SearchTest, NotFoundAsksToStartAgainFromTheCaretAndSaysSoFromTheTop) {
    ShowWith("<SEC><PRT><TXT>one two one</TXT></PRT></SEC>", 0, 0, 0);
    // Nine characters in is between the "o" and the "n" of the last "one", so the sole "two" lies
    // behind the caret and the first search has to miss it.
    view->SetCaretOffset(At("one two") + 9);
    box.Ui().AnswerMessage(win::IDYES,
                           "The QUILLMARK Editor has searched to the end of the file and can not find 'two'.  Do you "
                           "wish to start at the beginning of the file?");
    // Yes gives 2 and moves the caret to 0, but selects nothing yet: the caller has to search
    // again, and the same call then returns 1.
    EXPECT_EQ(2, view->FindString("two", false, true, false, false, false, true, true));
    EXPECT_EQ(0, view->CaretOffset());
    EXPECT_EQ(1, view->FindString("two", false, true, false, false, false, true, true));
    box.Ui().AnswerMessage(win::IDOK, "Cannot find 'three'.");
    const int caret = view->CaretOffset();
    // The fourth argument is now true, which searches from the top. There is nothing left to start
    // again, so the message has just an OK, the result is 0 and the caret stays where the last hit
    // put it.
    EXPECT_EQ(0, view->FindString("three", false, true, true, false, false, true, true));
    EXPECT_EQ(caret, view->CaretOffset());
    EXPECT_EQ("Find", box.Ui().Prompts().back().title);
}

// Calls the question directly with each of its two flags. The first puts the text in bare, for a
// description such as "any brackets"; without it the text stands in single quotes.
TEST_F(SearchTest, TheEndOfFileTextQuotesOnlyWhenAsked) {
    ShowWith("<SEC><PRT><TXT>x</TXT></PRT></SEC>", 0, 0, 0);
    box.Ui().AnswerMessage(win::IDNO, "can not find any brackets.  Do you wish");
    // No gives 0, the same result as a plain miss, so a caller goes on only after a Yes.
    EXPECT_EQ(0, view->AskRestartSearch("any brackets", true, false));
    box.Ui().AnswerMessage(win::IDOK, "can not find 'x'.");
    // With the last flag set the message ends after the text, offers no new start and is an
    // information box with OK alone.
    EXPECT_EQ(0, view->AskRestartSearch("x", false, true));
    EXPECT_EQ(win::MB_OK | win::MB_ICONINFORMATION, box.Ui().Prompts().back().type);
}

// One Replace All without confirmation. The body, and the text expected after it, are given
// without the section and paragraph tags that the test puts around both.
struct ReplaceCase {
    const char* name;
    std::string body;
    int revisions;
    bool marking;
    std::string search;
    std::string replacement;
    std::string written;
    std::string report;
};

// Runs each ReplaceCase through ReplaceString with Change All on and confirmation off.
class ReplaceAllTest : public SearchTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceAllTest, WritesTheReplacementsAndReports) {
    const ReplaceCase& c = GetParam();
    ShowWith("<SEC><PRT><TXT>" + c.body + "</TXT></PRT></SEC>", 0, 0, c.revisions);
    // Set after the section is shown, since the marking belongs to the document that ShowWith
    // opens.
    doc->SetRevisionMarking(c.marking);
    ExpectReport(c.report);
    // The arguments after the replacement are, in order, whole word, ignore case, confirm each
    // hit, a flag these rows leave on, change all and show the report.
    view->ReplaceString(c.search, c.replacement, false, true, false, true, true, true);
    EXPECT_EQ("<SEC><PRT><TXT>" + c.written + "</TXT></PRT></SEC>", Written());
    // Compares the whole report, because the queued answer is also satisfied by a part of it. An
    // unexpected line about redlined occurrences would be missed without this.
    EXPECT_EQ(c.report, box.Ui().Prompts().back().text);
}

// The search goes on after the text just written, not inside it: "foo foo" with "xfoo" ends as
// "xfoo xfoo" after 2 replacements instead of finding its own output again. A hit in deleted text
// is left alone whether revisions are shown or hidden, but it is mentioned in the report only when
// they are shown. One such hit gives "occurrence was", and three give "occurrences were".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllTest,
    ::testing::Values(
        ReplaceCase{"Two", "foo and foo", 0, false, "foo", "bar", "bar and bar",
                    "Replace Finished.  There were 2 replacements made."},
        ReplaceCase{"OneIsSingular", "a foo", 0, false, "foo", "bar", "a bar",
                    "Replace Finished.  There was 1 replacement made."},
        ReplaceCase{"AdjacentHits", "foofoo", 0, false, "foo", "bar", "barbar",
                    "Replace Finished.  There were 2 replacements made."},
        ReplaceCase{"AReplacementHoldingTheText", "foo foo", 0, false, "foo", "xfoo", "xfoo xfoo",
                    "Replace Finished.  There were 2 replacements made."},
        ReplaceCase{"ACarriageReturnIsLeftOut", "a foo b", 0, false, "foo", "b\rr", "a br b",
                    "Replace Finished.  There was 1 replacement made."},
        ReplaceCase{"ANoBreakSpaceIsABlank", "a foo b", 0, false, "foo", "b\xa0r", "a b r b",
                    "Replace Finished.  There was 1 replacement made."},
        ReplaceCase{"NoHit", "abc", 0, false, "foo", "bar", "abc",
                    "Replace Finished.  There were 0 replacements made."},
        ReplaceCase{"MarkingKeepsTheOldTextInDel", "a foo b", 0, true, "foo", "bar", "a <DEL>foo</DEL><ADD>bar</ADD> b",
                    "Replace Finished.  There was 1 replacement made."},
        ReplaceCase{"OneRedlinedHit", "<DEL>foo</DEL> foo", 1, false, "foo", "bar", "<DEL>foo</DEL> bar",
                    "Replace Finished.  There was 1 replacement made.\nRedlined occurrence was not replaced."},
        ReplaceCase{"RedlinedCountStopsAtTwo", "<DEL>foo</DEL> <DEL>foo</DEL> <DEL>foo</DEL> foo", 1, false, "foo",
                    "bar", "<DEL>foo</DEL> <DEL>foo</DEL> <DEL>foo</DEL> bar",
                    "Replace Finished.  There was 1 replacement made.\nRedlined occurrences were not replaced."},
        ReplaceCase{"RedlinedSkippedSilentlyWithRevisionsHidden", "<DEL>foo</DEL> foo", 0, false, "foo", "bar",
                    "<DEL>foo</DEL> bar", "Replace Finished.  There was 1 replacement made."}),
    testkit::RowName());

// A body that is replaced twice, once with confirmations and once without. The hits field counts
// the replaced ones, so a hit in deleted text is not included. It must not be 1, because the
// expected report is built with "There were".
struct TogetherCase {
    const char* name;
    std::string body;
    std::string search;
    std::string replacement;
    bool wholeWord;
    int hits;
};

class ReplaceTogetherTest : public SearchTest, public ::testing::WithParamInterface<TogetherCase> {
protected:
    // The body after Replace All, confirmed hit by hit or not.
    std::string Replaced(bool confirmed) {
        // Shows the body afresh on each call, so the second run does not start from the text the
        // first one left.
        const TogetherCase& c = GetParam();
        ShowWith("<SEC><PRT><TXT>" + c.body + "</TXT></PRT></SEC>", 0, 0, 0);
        // Queues exactly as many Yes answers as there are hits to replace.
        if (confirmed) Confirm(std::vector<int>(static_cast<std::size_t>(c.hits), win::IDYES));
        ExpectReport(qmcommon::Format("There were %d replacements made.", c.hits));
        view->ReplaceString(c.search, c.replacement, c.wholeWord, true, confirmed, true, true, true);
        return Written();
    }
};

// A run that asks nothing per hit replaces its plain hits together: it writes what the
// same run confirmed hit by hit writes, whole words told by the replaced text.
TEST_P(ReplaceTogetherTest, WritesWhatOneHitAfterAnotherWrites) {
    // Both runs also have to report the same number of hits, as Replaced expects c.hits in either
    // mode.
    const std::string together = Replaced(false);
    EXPECT_EQ(Replaced(true), together);
}

// In "-a-a -a" the second "-a" follows an "a" at first, but a "-" once the first hit has become
// "x-". Judged by the replaced text it is a whole word, which gives 3 hits and "x-x- x-". A run
// that collected its hits from the untouched text could count differently, and this row would show
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceTogetherTest,
    ::testing::Values(TogetherCase{"AHitAcrossATag", "foo<HL3>bar</HL3> foobar", "obar", "X", false, 2},
                      TogetherCase{"WholeWordsRightAfterAReplacement", "-a-a -a", "-a", "x-", true, 3},
                      TogetherCase{"WholeWordsAfterAReplacementOfTheSameEdge", "cat cat,cat", "cat", "dog", true, 3},
                      TogetherCase{"AnEmptyReplacement", "foo foo foo", "foo", "", false, 3},
                      TogetherCase{"AHitInDeletedTextBetween", "foo <DEL>foo</DEL> foo", "foo", "bar", false, 2},
                      TogetherCase{"AReplacementWithTags", "foo foo", "foo", "<HL3>b</HL3>", false, 2}),
    testkit::RowName());

// More hits than the undo store keeps steps: Replace All is one step, undone and redone whole.
TEST_F(SearchTest, ReplaceAllIsOneStepOfUndo) {
    std::string body;
    // Gives 400 hits, one in each repetition.
    for (int i = 0; i < 400; ++i) body += "coat of primer, ";
    ShowWith("<SEC><PRT><TXT>" + body + "</TXT></PRT></SEC>", 0, 0, 0);
    const std::string original = Written();
    // Returns 1 although 400 hits are replaced: the result tells that something was replaced, not
    // how much. The last argument is false, so no report comes up and none is queued.
    EXPECT_EQ(1, view->ReplaceString("primer", "enamel", false, true, false, true, true, false));
    const std::string replaced = Written();
    EXPECT_EQ(std::string::npos, replaced.find("primer"));
    // A single undo has to bring back the entire original, and a single redo the entire result.
    view->OnEditUndo();
    EXPECT_EQ(original, Written());
    view->OnEditRedo();
    EXPECT_EQ(replaced, Written());
}

// No passes over the first hit, Yes replaces the second and Cancel stops at the third, so the
// fourth is not asked about. The report still comes after a Cancel and counts the one replacement
// made before it.
TEST_F(SearchTest, NoUnderChangeAllSkipsAHitAndCancelEndsTheRun) {
    ShowWith("<SEC><PRT><TXT>foo foo foo foo</TXT></PRT></SEC>", 0, 0, 0);
    Confirm({win::IDNO, win::IDYES, win::IDCANCEL});
    ExpectReport("There was 1 replacement made.");
    EXPECT_EQ(1, view->ReplaceString("foo", "bar", false, true, true, true, true, true));
    EXPECT_EQ("<SEC><PRT><TXT>foo bar foo foo</TXT></PRT></SEC>", Written());
}

// Every marker byte of the text starts a marker whose entry is known, and every element's
// tag has its mate, whose marker is in the text (a tag that needs no end excepted).
void ExpectWholeTagging(const editor::CQMEditorDoc& doc) {
    for (int p = 0; p < doc.Length(); ++p) {
        if (!editor::IsMarkerByte(doc.Text()[p])) continue;
        const editor::StackEntry* e = doc.EntryAt(p);
        ASSERT_NE(nullptr, e) << "a marker byte without its entry at " << p;
        // Steps to the marker's last byte, and the loop's own step then passes it. The bytes
        // inside a marker are not characters of the text and must not be tested as possible marker
        // starts.
        p += editor::kMarkerLength - 1;
        if (e->IsEmptyTag()) continue;
        ASSERT_NE(nullptr, e->mate) << e->FormatTag(false) << " without its mate at " << p;
        // The link has to hold in both directions; a begin tag whose end points to some other
        // begin fails here.
        EXPECT_EQ(e, e->mate->mate) << e->FormatTag(false);
        int at = 0;
        // An entry can still be linked after its marker has gone from the text, so the pointers
        // alone prove too little and the mate's marker is looked up in the text itself.
        EXPECT_NE(0, doc.FindMarker(e->mate->GetMarker(), at, 1))
            << e->FormatTag(false) << "'s mate is not in the text";
    }
}

// A replacement holding the bytes the text keeps for its markers (here an end marker's
// byte and two NULs), in a section whose tags were repaired at open: the bytes arrive as
// blanks, as they do when a file is read, and the tagging stays whole through a save.
TEST_F(SearchTest, ReplaceAllInsertsReservedBytesAsBlanks) {
    frame.batch = true;
    frame.options.validate = 0;
    ShowWith("<SEC><PRYSTEMT><\xb1XT>foo<HL3>foo</HL3> <DEL>foo</DEL>foofoo</TXT></PRT></SEC>", 0, 0, 0);
    // The length is given because the text holds NULs: built from the pointer alone, the string
    // would end after "ba".
    const std::string replacement("ba\0\0\x03\xe8r", 7);
    EXPECT_EQ(1, view->ReplaceString("foo", replacement, false, true, false, true, true, false));
    ExpectWholeTagging(*doc);
    const std::string written = Written();
    // The two NULs and the \x03 arrive as three blanks, while \xe8 is kept as it is. Four hits are
    // replaced and the one in DEL stays. The tags that did not survive the opening are ordinary
    // text by now, written with "&lt;" for their opening bracket.
    EXPECT_EQ("<SEC>&lt;PRYSTEMT>&lt;\xb1XT>ba   \xe8r<HL3>ba   \xe8r</HL3> <DEL>foo</DEL>ba   \xe8rba   \xe8r</SEC>",
              written);
    ASSERT_EQ(1, doc->OnSaveDocument(nullptr));
    // Closed, so the file is no longer held.
    view.reset();
    // Goes after the view that shows it. From here on the fixture's view and doc are empty, so the
    // checks below use a document of their own.
    doc.reset();
    editor::CQMEditorDoc again;
    ASSERT_EQ(1, again.OpenFile(editor_view_test::kSectionPath));
    ExpectWholeTagging(again);
    std::string reread;
    again.WriteBody(reread, 0, 0);
    // The reopened body is compared from its "<SEC>" on, since other text may come before it. Were
    // "<SEC>" missing, substr would throw and the test would fail there.
    EXPECT_EQ(written, reread.substr(reread.find("<SEC>")));
}

// A body in which "foo" is replaced by text with tags, and the whole section expected afterwards.
struct TaggedReplacementCase {
    const char* name;
    std::string body;
    std::string replacement;
    std::string written;
};

// The section of the fuzz finding, whose tags the repair at open left as "<SEC>" alone,
// and the same words in a whole paragraph; each written with the replacement's result in
// place of "foo".
const std::string kRepairedAtOpen = "<SEC><PRYSTEMT><\xb1XT>foo<HL3>foo</HL3> <DEL>foo</DEL>foofoo</TXT></PRT></SEC>";
// The same five "foo" as in the repaired section, but with all tags whole, so a difference between
// the two comes from the state of the section and not from the words.
const std::string kParagraph = "<SEC><PRT><TXT>foo<HL3>foo</HL3> <DEL>foo</DEL>foofoo</TXT></PRT></SEC>";

// Builds the expected text with r in the four places where "foo" is plain; the deleted "foo"
// stays, as revisions are hidden.
std::string RepairedWith(const std::string& r) {
    return "<SEC>&lt;PRYSTEMT>&lt;\xb1XT>" + r + "<HL3>" + r + "</HL3> <DEL>foo</DEL>" + r + r + "</SEC>";
}

// The counterpart for kParagraph, with the same four places and the paragraph's tags kept.
std::string ParagraphWith(const std::string& r) {
    return "<SEC><PRT><TXT>" + r + "<HL3>" + r + "</HL3> <DEL>foo</DEL>" + r + r + "</TXT></PRT></SEC>";
}

// Adds saving and closing to the search fixture, so that a test can show the saved text again and
// save it a second time.
class TaggedReplacementTest : public SearchTest, public ::testing::WithParamInterface<TaggedReplacementCase> {
protected:
    // The shown document saved and closed; the file's bytes.
    std::string SavedAndClosed() {
        EXPECT_EQ(1, doc->OnSaveDocument(nullptr));
        // The view is dropped before its document. Both are empty after this, and ShowWith has to
        // be called before either is used again.
        view.reset();
        doc.reset();
        return testkit::Sandbox::ReadHost(box.HostOf(editor_view_test::kSectionPath));
    }
};

// Replace All with a replacement holding tags: only the tags that pair within it become
// elements, so the tagging stays whole; the saved file opens to the same text and tags,
// and saved again it is the same file.
TEST_P(TaggedReplacementTest, OnlyTagsPairedInTheReplacementBecomeElements) {
    const TaggedReplacementCase& c = GetParam();
    frame.batch = true;
    frame.options.validate = 0;
    ShowWith(c.body, 0, 0, 0);
    // The return value is 1 even where tags of the replacement are dropped: an unpaired tag does
    // not stop the run.
    EXPECT_EQ(1, view->ReplaceString("foo", c.replacement, false, true, false, true, true, false));
    ExpectWholeTagging(*doc);
    EXPECT_EQ(c.written, Written());
    const std::string first = SavedAndClosed();
    const std::size_t sec = first.find("<SEC>");
    ASSERT_NE(std::string::npos, sec) << first;
    // Shows just the part from "<SEC>" on, because the saved file can hold text before it that a
    // body must not repeat.
    ShowWith(first.substr(sec), 0, 0, 0);
    ExpectWholeTagging(*doc);
    EXPECT_EQ(c.written, Written());
    // Compares the files byte for byte, including what stands before "<SEC>", so a save that
    // changes a little each time is caught.
    EXPECT_EQ(first, SavedAndClosed());
}

// Pairs are looked for within the replacement alone, and a tag without a partner there is dropped
// while its text stays. In "ba</TXT><TXT>ba" the end comes before the begin, so both go and "baba"
// is left. In "<HL3>a<HL3>b</HL3>" the end belongs to the inner begin and the outer one goes. In
// the crossed row HL3 closes first, so HL1, begun inside and ended outside, loses both its tags.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaggedReplacementTest,
    ::testing::Values(TaggedReplacementCase{"AParagraphSplitInARepairedSection", kRepairedAtOpen, "ba</TXT><TXT>ba",
                                            RepairedWith("baba")},
                      TaggedReplacementCase{"AParagraphSplit", kParagraph, "ba</TXT><TXT>ba", ParagraphWith("baba")},
                      TaggedReplacementCase{"AnEndAlone", kParagraph, "</HL3>ba", ParagraphWith("ba")},
                      TaggedReplacementCase{"ABeginAlone", kParagraph, "ba<HL3>", ParagraphWith("ba")},
                      TaggedReplacementCase{"APair", kParagraph, "<HL3>ba</HL3>", ParagraphWith("<HL3>ba</HL3>")},
                      TaggedReplacementCase{"ThePairInsideABeginLeftOpen", kParagraph, "<HL3>a<HL3>b</HL3>",
                                            ParagraphWith("a<HL3>b</HL3>")},
                      TaggedReplacementCase{"ABeginLeftOpenInsideAPair", kParagraph, "<HL3>a<HL1>b</HL3>",
                                            ParagraphWith("<HL3>ab</HL3>")},
                      TaggedReplacementCase{"PairsCrossed", kParagraph, "<HL3>a<HL1>b</HL3>c</HL1>",
                                            ParagraphWith("<HL3>ab</HL3>c")},
                      TaggedReplacementCase{"ATagThatNeedsNoEnd", kParagraph, "a<PGE>b", ParagraphWith("a<PGE>b")}),
    testkit::RowName());

// With Change All off the run ends after one hit, whether it was replaced or refused. No report is
// queued although the last argument asks for one.
TEST_F(SearchTest, OneReplacementWithoutChangeAllStopsAfterTheFirst) {
    ShowWith("<SEC><PRT><TXT>foo foo</TXT></PRT></SEC>", 0, 0, 0);
    EXPECT_EQ(1, view->ReplaceString("foo", "bar", false, true, false, true, false, true));
    EXPECT_EQ("<SEC><PRT><TXT>bar foo</TXT></PRT></SEC>", Written());
    Confirm({win::IDNO});
    // A refused hit gives 0, as nothing was replaced, and leaves the text as it was.
    EXPECT_EQ(0, view->ReplaceString("foo", "bar", false, true, true, false, false, true));
    EXPECT_EQ("<SEC><PRT><TXT>bar foo</TXT></PRT></SEC>", Written());
}

// Goes through a whole Find: the selected word is offered ahead of the stored history, the
// dialog's settings reach the ini file, and Next uses them again.
TEST_F(SearchTest, TheFindDialogSearchesAndKeepsItsSettingsAndHistory) {
    WriteFindKey("FIND0", "older");
    ShowWith("<SEC><PRT><TXT>one two two</TXT></PRT></SEC>", 0, 0, 0);
    view->SetSelection(At("one"), At("one") + 3);
    box.Ui().AnswerForm("CFind", [](ui::ModalForm& form) {
        auto& find = dynamic_cast<CFind&>(form);
        // "one" comes from the selection and "older" from FIND0. The offer is not stored by
        // itself: after the search FIND1 is "older", and "one" is not in between.
        EXPECT_EQ((std::vector<std::string>{"one", "older"}), find.Items());
        find.OnTextChanged("two");
        // Set after the text on purpose, since OnTextChanged can switch whole word off.
        find.wholeWord = true;
        find.OnOK();
        return win::IDOK;
    });
    view->OnEditFind();
    EXPECT_EQ(At("two"), view->SelectionStart());
    EXPECT_EQ(1, view->LastFound());
    EXPECT_EQ("two", FindKey("FIND0"));
    EXPECT_EQ("older", FindKey("FIND1"));
    EXPECT_EQ("1", FindKey("FOUNDLAST"));
    EXPECT_EQ("1", FindKey("WHOLEWORD"));
    view->OnEditNext();
    // The second "two" starts 4 characters after the first, so Next has moved on from the selected
    // hit instead of finding it again.
    EXPECT_EQ(At("two two") + 4, view->SelectionStart());
}

// The dialog reads WHOLEWORD as it is built, so the key is written first. Text with punctuation
// clears the option and disables it; plain text enables it again, and whether it is also ticked
// again is not checked.
TEST_F(SearchTest, PunctuationSwitchesWholeWordOff) {
    WriteFindKey("WHOLEWORD", "1");
    CFind find("");
    EXPECT_TRUE(find.wholeWord);
    find.OnTextChanged("a.b");
    EXPECT_FALSE(find.wholeWord);
    EXPECT_FALSE(find.wholeWordEnabled);
    find.OnTextChanged("ab");
    EXPECT_TRUE(find.wholeWordEnabled);
}

// "foo" is the beginning of the stored "foobar", yet both have to stay as entries of their own.
// The section is shown with revisions on, which makes the dialog show its note about redlined
// text.
TEST_F(SearchTest, TheReplaceDialogKeepsBothHistoriesExactly) {
    WriteFindKey("REPL0", "foobar");
    ShowWith("<SEC><PRT><TXT>a b</TXT></PRT></SEC>", 0, 0, 1);
    box.Ui().AnswerForm("CReplace", [](ui::ModalForm& form) {
        auto& replace = dynamic_cast<CReplace&>(form);
        EXPECT_TRUE(replace.RedlineNoteShown());
        EXPECT_EQ("foobar", replace.replacement);
        replace.OnTextChanged("a");
        replace.replacement = "foo";
        // With confirmation off no CReplaceMes form comes up, so none is queued, and the choice is
        // stored as CONFIRMCHANGES "0".
        replace.confirm = false;
        replace.OnChangeAll();
        return win::IDOK;
    });
    ExpectReport("There was 1 replacement made.");
    view->OnEditReplace();
    EXPECT_EQ("<SEC><PRT><TXT>foo b</TXT></PRT></SEC>", Written());
    EXPECT_EQ("foo", FindKey("REPL0"));
    EXPECT_EQ("foobar", FindKey("REPL1"));
    // Replace leaves 2 here where Find leaves 1; Next goes by this value to repeat the right kind
    // of search.
    EXPECT_EQ("2", FindKey("FOUNDLAST"));
    EXPECT_EQ("0", FindKey("CONFIRMCHANGES"));
    EXPECT_EQ(2, view->LastFound());
}

// A script places the caret before the first match across a hidden tag, or selects it;
// nothing else moves the caret.
TEST_F(SearchTest, AScriptPlacesTheCaretOrSelectsByText) {
    ShowWith("<SEC><PRT><TXT>one Split<HL3>Word</HL3> and splitword</TXT></PRT></SEC>", 0, 0, 0);
    EXPECT_TRUE(view->PlaceAtText("caret:splitword"));
    // The hit is "Split<HL3>Word", ahead of the plain "splitword": the match ignores case and
    // reads over the hidden tag.
    EXPECT_EQ(At("Split"), view->CaretOffset());
    EXPECT_FALSE(view->SelectionShown());
    EXPECT_TRUE(view->PlaceAtText("select:and"));
    EXPECT_TRUE(view->SelectionShown());
    EXPECT_EQ("and", Selected());
    EXPECT_FALSE(view->PlaceAtText("caret:absent"));
    // A word before the colon other than "caret" or "select" is refused even though its text "one"
    // is in the section. Both refused calls leave the caret at "and".
    EXPECT_FALSE(view->PlaceAtText("spot:one"));
    EXPECT_EQ(At("and"), view->CaretOffset());
}

// Next takes its text and settings from the ini file and the kind of search from SetLastFound, so
// no dialog has to be opened first.
TEST_F(SearchTest, NextFollowsTheLastSearchKind) {
    ShowWith("<SEC><PRT><TXT>foo foo foo</TXT></PRT></SEC>", 0, 0, 0);
    WriteFindKey("FIND0", "foo");
    WriteFindKey("REPL0", "bar");
    WriteFindKey("CONFIRMCHANGES", "0");
    // With no earlier search Next does nothing, although FIND0 already holds a text that would be
    // found.
    view->SetLastFound(kSearchNone);
    view->OnEditNext();
    EXPECT_FALSE(view->SelectionShown());
    view->SetLastFound(kSearchFind);
    view->OnEditNext();
    EXPECT_EQ(At("foo foo foo"), view->SelectionStart());
    view->SetLastFound(kSearchReplace);
    view->OnEditNext();
    // The first "foo" is the selected hit of the Find before, and the replacing goes on after it,
    // so the second one changes.
    EXPECT_EQ("<SEC><PRT><TXT>foo bar foo</TXT></PRT></SEC>", Written());
    // Takes the search text away. Next then has nothing to look for and leaves the section alone,
    // although the last kind is still Replace.
    WriteFindKey("FIND0", nullptr);
    view->OnEditNext();
    EXPECT_EQ("<SEC><PRT><TXT>foo bar foo</TXT></PRT></SEC>", Written());
}

// A history list, newest entry first, with a text pushed to it and the list expected afterwards.
struct HistoryCase {
    const char* name;
    std::vector<std::string> list;
    std::string text;
    std::vector<std::string> after;
};

class HistoryTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryTest, PushesTheTextToTheHead) {
    std::vector<std::string> list = GetParam().list;
    PushHistory(list, GetParam().text);
    EXPECT_EQ(GetParam().after, list);
}

// A known text moves to the head instead of standing twice. Entries are compared whole, so "foo"
// does not displace "foobar". The list holds ten: pushing "x" onto "0" to "9" drops "9", the
// oldest.
INSTANTIATE_TEST_SUITE_P(Cases, HistoryTest,
                         ::testing::Values(HistoryCase{"New", {"a", "b"}, "c", {"c", "a", "b"}},
                                           HistoryCase{"Known", {"a", "b", "c"}, "b", {"b", "a", "c"}},
                                           HistoryCase{"APrefixIsAnotherEntry", {"foobar"}, "foo", {"foo", "foobar"}},
                                           HistoryCase{"TheEleventhIsDropped",
                                                       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
                                                       "x",
                                                       {"x", "0", "1", "2", "3", "4", "5", "6", "7", "8"}}),
                         testkit::RowName());

// The confirmation's own rectangle, that of the hit, and where the confirmation should end up, all
// in the same coordinates.
struct PlaceCase {
    const char* name;
    win::RECT own;
    win::RECT hit;
    win::RECT placed;
};

class PlaceBesideHitTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceBesideHitTest, MovesOnlyWhenItCoversTheHit) {
    // The client area is 600 high, so a hit at 100 lies in its upper half and one at 400 in its
    // lower half.
    const win::RECT client{0, 0, 800, 600};
    const win::RECT r = PlaceBesideHit(GetParam().own, GetParam().hit, client);
    const win::RECT& e = GetParam().placed;
    EXPECT_EQ((std::vector<int>{e.left, e.top, e.right, e.bottom}),
              (std::vector<int>{r.left, r.top, r.right, r.bottom}));
}

// A covering dialog keeps its size of 200 by 100. It goes 10 below the hit (112 + 10 = 122) or
// ends 10 above it (400 - 10 = 390), and starts 40 left of it (300 - 40 = 260). For the hit at 700
// that would be 660 to 860, past the right edge of 800, so the dialog is moved back to end at 790.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceBesideHitTest,
    ::testing::Values(
        PlaceCase{"ClearOfTheHit", {0, 0, 200, 100}, {300, 400, 360, 412}, {0, 0, 200, 100}},
        PlaceCase{"BelowAHitInTheUpperHalf", {300, 50, 500, 150}, {300, 100, 360, 112}, {260, 122, 460, 222}},
        PlaceCase{"AboveAHitInTheLowerHalf", {300, 350, 500, 450}, {300, 400, 360, 412}, {260, 290, 460, 390}},
        PlaceCase{"KeptInsideOnTheRight", {600, 50, 800, 150}, {700, 100, 790, 112}, {590, 122, 790, 222}}),
    testkit::RowName());

}  // namespace
