// A cell's text between its stored and editing forms, and the tag geometry the in-cell
// editor works on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/table/cell_editor.h"
#include "editor/table/cell_text.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace editor::table;

// The tags of a small table: ADD, DEL, B, BRK, TAI, SRF, URL and a name of 50 letters.
const std::string kLongName(50, 'N');
// Drops one leading slash, then cuts the name at the first space, slash or ">", so "/ADD", "BRK/"
// and "TAI OPT=..." are all judged by their bare names. Letter case counts: "d" is unknown here,
// which the "<d>" of a later test relies on.
bool Known(std::string_view tag) {
    if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
    const std::string_view name = tag.substr(0, tag.find_first_of(" />"));
    for (const char* known : {"ADD", "DEL", "B", "BRK", "TAI", "SRF", "URL"}) {
        if (name == known) return true;
    }
    // Only the full 50 letters count as known; a name cut to its first 48 does not.
    return name == kLongName;
}

// Each row is checked in two directions by the suite below, so the stored text has to be a form
// that conversion leaves alone. A row whose stored text still held two neighbouring ADD elements
// would fail the second test.
struct StoredRow {
    const char* name;
    const char* editing;
    const char* stored;
};

class CellStoredForm : public ::testing::TestWithParam<StoredRow> {};

TEST_P(CellStoredForm, EditingTextIsStoredSo) { EXPECT_EQ(GetParam().stored, ToStoredText(GetParam().editing, Known)); }

// What is stored shows in the editor as a text that is stored the same again.
TEST_P(CellStoredForm, StoredTextReadsBackAsItself) {
    // Goes the opposite way from the first test, starting from the expected stored text instead of
    // the typed one. "b &amp; c" shows as "b & c" and has to gain its entity again, without
    // becoming "&amp;amp;".
    EXPECT_EQ(GetParam().stored, ToStoredText(ToEditingText(GetParam().stored), Known));
}

// A "<" starts a tag only if no other "<" or "&" comes before its ">" and the name is known;
// otherwise it is escaped. The last two rows show why one joining pass is not enough: taking
// "</ADD><ADD>" out of "<B<</ADD><ADD>/ADD><ADD>/>" leaves "<B</ADD><ADD>/>", which holds a new
// pair, and taking that out leaves "<B/>".
INSTANTIATE_TEST_SUITE_P(
    Rows, CellStoredForm,
    ::testing::Values(StoredRow{"BreakAndAmpersand", "a\r\nb & c", "a<BRK/>b &amp; c"},
                      StoredRow{"NeighbouringAddsJoin", "<ADD>a</ADD><ADD>b</ADD>", "<ADD>ab</ADD>"},
                      StoredRow{"NeighbouringDelsJoin", "<DEL>a</DEL><DEL>b</DEL>", "<DEL>ab</DEL>"},
                      StoredRow{"EmptyElementGoes", "<B></B>x", "x"},
                      StoredRow{"NestedEmptyElementsGo", "<ADD><B></B></ADD>x", "x"},
                      StoredRow{"BreakInsideAddStays", "<ADD>a<BRK/></ADD>", "<ADD>a<BRK/></ADD>"},
                      StoredRow{"UnknownTagIsText", "a<ZZQ>b", "a&lt;ZZQ&gt;b"},
                      StoredRow{"ShortTailIsText", "x<B>", "x&lt;B&gt;"}, StoredRow{"LoneCrStays", "a\rb", "a\rb"},
                      StoredRow{"AngleWithoutEnd", "1 < 2 > 0", "1 &lt; 2 &gt; 0"},
                      StoredRow{"TypedEntityIsEscapedAgain", "&amp;", "&amp;amp;"},
                      StoredRow{"TagHoldingAnAngleIsText", "<B/<B>x", "&lt;B/<B>x"},
                      StoredRow{"TagHoldingAnAmpersandIsText", "<B &gt;>x", "&lt;B &amp;gt;&gt;x"},
                      // The join leaves "&lt;" before "/ADD&gt;", which the editor shows as a tag.
                      StoredRow{"JoinThatMakesATagOfTextKeepsTheTag", "a<</ADD><ADD>/ADD>b", "a</ADD>b"},
                      StoredRow{"JoinsThatMakeTagsOfTextAgainAndAgain", "<B<</ADD><ADD>/ADD><ADD>/>", "<B/>"}),
    testkit::RowName());

// "&lt;d&gt;" shows as a plain "<d>", which looks just like a tag in the editor. It finds its way
// back to entities only because Known refuses the name d, while the ADD around e is accepted and
// stays a tag.
TEST(CellEditingForm, StoredTextShowsAndGoesBackUnchanged) {
    const std::string stored = "a<BRK/>b &amp; c &lt;d&gt;<ADD>e</ADD>";
    const std::string editing = ToEditingText(stored);
    EXPECT_EQ("a\r\nb & c <d><ADD>e</ADD>", editing);
    EXPECT_EQ("a<BRK/>b &amp; c &lt;d&gt;<ADD>e</ADD>", ToStoredText(editing, Known));
}

// Both numbers are character offsets into the text: position is the one asked about and edge is
// the one expected back.
struct SpanRow {
    const char* name;
    const char* text;
    std::size_t position;
    std::size_t edge;
};

class CellTagSpan : public ::testing::TestWithParam<SpanRow> {};

// A caret must not rest within a tag, or typing would split it. A position that is in plain text
// or already at a tag's edge comes back unchanged.
TEST_P(CellTagSpan, PositionInsideATagGoesToItsNearerEdge) {
    EXPECT_EQ(GetParam().edge, TagSpanAt(GetParam().text, GetParam().position, Known));
}

// In "x<ADD>y" the tag runs from 1 to 6: position 2 is one step from 1, and position 5 is one step
// from 6. In "x<BRK/>y" the tag runs from 1 to 7, so position 4 is three steps from both ends and
// the tie goes to the start. "<ZZ>" is not a known tag, so position 2 within it stays where it is.
INSTANTIATE_TEST_SUITE_P(Rows, CellTagSpan,
                         ::testing::Values(SpanRow{"NearStart", "x<ADD>y", 2, 1}, SpanRow{"NearEnd", "x<ADD>y", 5, 6},
                                           SpanRow{"MiddleGoesToStart", "x<BRK/>y", 4, 1},
                                           SpanRow{"PlainText", "x<ADD>y", 6, 6}, SpanRow{"UnknownTag", "x<ZZ>y", 2, 2},
                                           SpanRow{"StartOfText", "<B>", 0, 0}),
                         testkit::RowName());

// The result keeps the tags whole and in text order. DEL closes within the first text and drops
// out, and the self-closed BRK in the second needs no partner. With a name as second argument only
// tags of that name are reported, so the open B is passed over in the third.
TEST(CellTagGeometry, UnmatchedTagsAreTheOnesOpenOrClosedOutside) {
    EXPECT_EQ("<ADD><B>", UnmatchedTags("<ADD>a<B>b<DEL>c</DEL>"));
    EXPECT_EQ("</B><ADD>", UnmatchedTags("x</B>y<ADD>z<BRK/>"));
    EXPECT_EQ("<ADD>", UnmatchedTags("<ADD>a<B>b", "ADD"));
    EXPECT_EQ("", UnmatchedTags("<B>a</B>"));
}

// Offsets in the text are 0 for the outer begin, 4 for the inner begin, 8 for the inner end and 13
// for the outer end. From 0 the search has to count the inner B in and out again, or it would stop
// at 8. From an end tag it runs backwards.
TEST(CellTagGeometry, MatchingTagsPassOverNestedElementsOfTheName) {
    const std::string text = "<B>a<B>b</B>c</B>";
    EXPECT_EQ(13u, FindMatchingTag(text, 0));
    EXPECT_EQ(0u, FindMatchingTag(text, 13));
    EXPECT_EQ(8u, FindMatchingTag(text, 4));
    EXPECT_EQ(std::string::npos, FindMatchingTag("<B>open", 0));
    // Names longer than 48 letters match on their first 48.
    const std::string longer = "<" + kLongName + ">x</" + kLongName.substr(0, 48) + "Q>";
    // The end tag's name is 48 N's and a Q, so it differs from the begin tag only at the 49th
    // letter and still matches. It starts at 53: one "<", fifty letters, one ">" and the x come
    // before it.
    EXPECT_EQ(kLongName.size() + 3, FindMatchingTag(longer, 0));
}

// Keys in the in-cell editor: typed characters, "\b" for Backspace and "\x7f" for Delete.
struct KeyRow {
    const char* name;
    const char* text;
    // Offsets count the characters of the tags too. Equal values make a caret, different ones a
    // selection.
    std::size_t selStart;
    std::size_t selEnd;
    bool marking;
    const char* keys;
    const char* result;
};

class CellEditorKeys : public ::testing::TestWithParam<KeyRow> {};

// The text is set first because the offsets refer to it. The marking has to be on before the first
// key, since it decides whether a deleted character vanishes or moves into a DEL element.
TEST_P(CellEditorKeys, KeysChangeTheTextSo) {
    const KeyRow& row = GetParam();
    QMCUGEdit edit(Known);
    edit.SetText(row.text);
    edit.SetRevisionMarking(row.marking);
    edit.SetSel(row.selStart, row.selEnd);
    for (const char* key = row.keys; *key != '\0'; ++key) {
        // Delete has a handler of its own; Backspace arrives as an ordinary character through
        // OnChar.
        if (*key == '\x7f') edit.OnDelete();
        else edit.OnChar(*key);
    }
    EXPECT_EQ(row.result, edit.Text());
}

// Under marking the caret stays inside the new ADD, so "xy" gives one element, not two. In
// "a</DEL>bc" the caret at 7 is just behind the end tag, and Delete moves b in front of it rather
// than opening a second DEL. Selection 1 to 5 of "a<B>bc</B>d" is "<B>b": the end tag is outside,
// so the begin tag stays and only b goes. Text inside ADD was never part of the unrevised text, so
// deleting it under marking leaves no DEL.
INSTANTIATE_TEST_SUITE_P(
    Rows, CellEditorKeys,
    ::testing::Values(
        KeyRow{"TypingIsAddedText", "", 0, 0, true, "xy", "<ADD>xy</ADD>"},
        KeyRow{"TypingAfterLeavingAnAddStartsANewOne", "<ADD>x</ADD>", 12, 12, true, "z", "<ADD>x</ADD><ADD>z</ADD>"},
        KeyRow{"TypingWithoutMarking", "ab", 1, 1, false, "x", "axb"},
        KeyRow{"DeleteExtendsADeletionBefore", "a</DEL>bc", 7, 7, true, "\x7f", "ab</DEL>c"},
        KeyRow{"BackspaceExtendsADeletionAfter", "ab<DEL>c", 2, 2, true, "\b", "a<DEL>bc"},
        KeyRow{"DeleteMarksAPlainCharacter", "abc", 1, 1, true, "\x7f", "a<DEL>b</DEL>c"},
        KeyRow{"DeleteAtATagTakesItsPartnerToo", "x<B>y</B>z", 1, 1, false, "\x7f", "xyz"},
        KeyRow{"DeleteAtAnEndTagTakesItsBeginToo", "x<B>y</B>z", 5, 5, false, "\x7f", "xyz"},
        KeyRow{"DeletePlainCharacter", "abc", 1, 1, false, "\x7f", "ac"},
        KeyRow{"BackspaceAtTheStartChangesNothing", "abc", 0, 0, true, "\b", "abc"},
        KeyRow{"BackspaceOverATagWithoutMarking", "x<B>y</B>", 4, 4, false, "\b", "xy"},
        KeyRow{"TypingInsideDeletedTextIsIgnored", "<DEL>abc</DEL>", 6, 6, true, "x", "<DEL>abc</DEL>"},
        KeyRow{"SelectionWithoutMarkingKeepsItsUnmatchedTags", "a<B>bc</B>d", 1, 5, false, "\x7f", "a<B>c</B>d"},
        KeyRow{"SelectionWithMarkingIsMarkedDeleted", "abcd", 1, 3, true, "\x7f", "a<DEL>bc</DEL>d"},
        KeyRow{"AddedTextInASelectionGoesForGood", "a<ADD>b</ADD>c", 0, 14, true, "\x7f", "<DEL>ac</DEL>"}),
    testkit::RowName());

// Selection 0 to 5 is "a<B>b", with the B's end tag outside. One ADD around it would overlap the
// B, so the ADD closes before "<B>" and opens again behind it. In the second case the selection
// already holds a DEL around a; its tags are absorbed and one element covers both letters. An
// empty tag name is refused.
TEST(CellEditorTags, TagGoesAroundTheSelectionClosedAtTagsWhosePartnerIsOutside) {
    QMCUGEdit edit(Known);
    edit.SetText("a<B>bc</B>d");
    edit.SetSel(0, 5);
    ASSERT_TRUE(edit.InsertTag("<ADD>", false));
    EXPECT_EQ("<ADD>a</ADD><B><ADD>b</ADD>c</B>d", edit.Text());
    edit.SetText("<DEL>a</DEL>b");
    edit.SetSel(0, 13);
    ASSERT_TRUE(edit.InsertTag("<DEL>", true));
    EXPECT_EQ("<DEL>ab</DEL>", edit.Text());
    EXPECT_FALSE(edit.InsertTag("<>", false));
}

// The result is a bit pair: 1 for the tag being open at the selection's start, 2 at its end. For 6
// to 30 the start is in the ADD and the end is in the DEL, so each tag gives one bit. The tag may
// be passed with or without its ">".
TEST(CellEditorTags, OpenTagsAreSeenAtBothEndsOfTheSelection) {
    QMCUGEdit edit(Known);
    edit.SetText("<ADD>abc</ADD> plain <DEL>xyz</DEL>");
    edit.SetSel(6, 6);
    EXPECT_EQ(3, edit.IsInsideTag("<ADD>")) << "a short selection has the tags of its start at its end";
    edit.SetSel(6, 30);
    EXPECT_EQ(1, edit.IsInsideTag("<ADD"));
    EXPECT_EQ(2, edit.IsInsideTag("<DEL>"));
    edit.SetSel(2, 2);
    EXPECT_EQ(0, edit.IsInsideTag("<ADD")) << "nothing is open before the fifth character";
}

// Pasted text: tabs and line ends made the cell's own, a tag whose partner is not pasted
// left out, a "<" that starts no tag kept; under revision marking the text goes into an
// ADD element.
TEST(CellEditorServices, PastedTextIsMadeTheCellsOwn) {
    // The predicate gets the text behind the "<", including the ">", so it can test for a prefix.
    // It accepts B alone, although the editor itself knows ADD as well; that is why the pasted ADD
    // tags are dropped while their y stays.
    const KnownTag cellTags = [](std::string_view tag) { return tag.rfind("B>", 0) == 0 || tag.rfind("/B>", 0) == 0; };
    struct Row {
        const char* pasted;
        bool marking;
        const char* text;
    };
    // A tab becomes three spaces, a lone line feed becomes CR LF, and the control character is
    // dropped. "<B>" in "p<B>q" has no partner in the pasted text and would leave the cell
    // unbalanced.
    for (const Row& row :
         {Row{"p<B>q", false, "[pq]"}, Row{"1 < 2", false, "[1 < 2]"}, Row{"a\tb\nc\x01", false, "[a   b\r\nc]"},
          Row{"<B>x</B><ADD>y</ADD>", false, "[<B>x</B>y]"}, Row{"new", true, "[<ADD>new</ADD>]"}}) {
        QMCUGEdit edit(Known);
        edit.SetText("[old]");
        // Selects "old" and leaves the brackets outside, so the result shows that nothing around
        // the selection was touched.
        edit.SetSel(1, 4);
        edit.SetRevisionMarking(row.marking);
        edit.InsertText(row.pasted, cellTags);
        // Under marking the replaced selection is not lost: it stays as a DEL element behind the
        // ADD that holds the new text.
        const std::string expected = row.marking ? "[<ADD>new</ADD><DEL>old</DEL>]" : row.text;
        EXPECT_EQ(expected, edit.Text()) << row.pasted;
    }
}

// Selection 0 to 21 is the whole text. The deleted y is left out of both copies; the argument true
// strips the tags as well, giving "xz". Selection 13 to 17 is "<B>z", and pasting an unclosed B
// would upset the target cell. A bare caret copies nothing.
TEST(CellEditorServices, CopyLeavesOutTagsWhosePartnerIsNotCopiedAndDeletedText) {
    QMCUGEdit edit(Known);
    edit.SetText("x<DEL>y</DEL><B>z</B>");
    edit.SetSel(0, 21);
    EXPECT_EQ("x<B>z</B>", edit.CopySelection(false));
    EXPECT_EQ("xz", edit.CopySelection(true));
    edit.SetSel(13, 17);
    EXPECT_EQ("z", edit.CopySelection(false)) << "the B's end tag is not copied";
    edit.SetSel(3, 3);
    EXPECT_EQ("", edit.CopySelection(false));
}

// Removing options can raise message boxes, so these tests need the sandbox to answer them.
class CellEditorTailoring : public ::testing::Test {
protected:
    testkit::Sandbox box;
};

// The caret at 25 stands before "ANSI". Adding ",C" to the attribute lengthens the text before it
// by two, which gives 27. Options are matched inside the OPT value alone, so neither the A in
// "TAI" nor the one in "ANSI" is touched when A is removed. The steps build on one another and
// have to keep their order.
TEST_F(CellEditorTailoring, OptionsAreAddedAndRemovedInTheOpenTailoringTag) {
    QMCUGEdit edit(Known);
    edit.SetText("Paint <TAI OPT=\"A,B\">the ANSI wall</TAI> now");
    edit.SetSel(25, 25);
    ASSERT_TRUE(edit.AddTailoringOption("C", false, true));
    EXPECT_EQ("Paint <TAI OPT=\"A,B,C\">the ANSI wall</TAI> now", edit.Text());
    EXPECT_EQ(27u, edit.SelStart()) << "the caret stays with its text";
    EXPECT_EQ("A,B,C", edit.GetTailoringOptions(false, true));
    ASSERT_TRUE(edit.RemoveTailoringOption("A", false, true));
    EXPECT_EQ("Paint <TAI OPT=\"B,C\">the ANSI wall</TAI> now", edit.Text()) << "the tag's own A stays";
    // The answer has to be in place before the call that raises the message. An option that is not
    // there costs a message, yet the call still returns true and the list is unchanged.
    box.Ui().AnswerMessage(win::IDOK, "Could not remove all specified tailoring options. ");
    ASSERT_TRUE(edit.RemoveTailoringOption("X", false, true));
    EXPECT_EQ("B,C", edit.GetTailoringOptions(false, true));
    box.Ui().AnswerMessage(win::IDOK, "Removing all the options in this tailoring tag removed the entire tag.");
    // Several options can go in one call as a comma list. With none left the tag pair is removed
    // and its text stays.
    ASSERT_TRUE(edit.RemoveTailoringOption("B,C", false, true));
    EXPECT_EQ("Paint the ANSI wall now", edit.Text());
    EXPECT_FALSE(edit.AddTailoringOption("D", false, true)) << "no tailoring tag is open";
    EXPECT_TRUE(box.Ui().Done());
}

TEST(CellEditorServices, TheElementTextIsTheOneOpenAtTheCaret) {
    QMCUGEdit edit(Known);
    edit.SetText("See <SRF>09900</SRF> and <SRF> 09910<B>x</B> </SRF>.");
    // Offset 33 falls within "09910" in the second SRF, so the first one, already closed, must not
    // be picked. The inner B tags and the spaces at both ends are stripped from the result.
    edit.SetSel(33, 33);
    const auto [text, tag] = edit.GetElementText("SRF");
    EXPECT_EQ("09910x", text);
    EXPECT_EQ("<SRF>", tag);
    edit.SetSel(22, 22);
    EXPECT_EQ("", edit.GetElementText("SRF").first) << "between the elements";
}

}  // namespace

// The revision commands on a selection: only the selected text's marks are carried out
// or taken back; an element open at an end is closed or opened again around it.
struct RevisionRow {
    const char* name;
    const char* text;
    std::size_t selStart;
    std::size_t selEnd;
    // In the rows below, 34118 takes out added text, 34116 turns deleted text back into plain
    // text, and 34120 does both.
    int command;
    const char* result;
};

class CellEditorRevisions : public ::testing::TestWithParam<RevisionRow> {};

TEST_P(CellEditorRevisions, TheCommandChangesTheSelectionSo) {
    const RevisionRow& row = GetParam();
    QMCUGEdit edit(Known);
    edit.SetText(row.text);
    edit.SetSel(row.selStart, row.selEnd);
    // The command has to report whether it changed anything, so the expected value comes from
    // comparing the row's two texts. The std::string is needed: two const char pointers would be
    // compared by address.
    EXPECT_EQ(std::string(row.text) != row.result, edit.RevisionCommand(row.command));
    EXPECT_EQ(row.result, edit.Text());
}

// In "x<ADD>abcd</ADD>y" offsets 7 to 9 are "bc"; only they go, and the ADD around "ad" stays one
// element. In "<DEL>abcdef</DEL>" offsets 7 to 9 are "cd"; they become plain text, so the DEL has
// to close before them and open again after. A bare caret changes nothing even inside an ADD.
INSTANTIATE_TEST_SUITE_P(
    Rows, CellEditorRevisions,
    ::testing::Values(
        RevisionRow{"AllRevisionsOfAWholeSelection", "a<ADD>new</ADD><DEL>old</DEL>z", 0, 30, 34120, "aoldz"},
        RevisionRow{"AddedOnly", "a<ADD>new</ADD><DEL>old</DEL>z", 0, 30, 34118, "a<DEL>old</DEL>z"},
        RevisionRow{"DeletedOnly", "a<ADD>new</ADD><DEL>old</DEL>z", 0, 30, 34116, "a<ADD>new</ADD>oldz"},
        RevisionRow{"InsideAddedTextOnlyTheSelectedGoes", "x<ADD>abcd</ADD>y", 7, 9, 34118, "x<ADD>ad</ADD>y"},
        RevisionRow{"AnAddOpenAtTheStartEndsThere", "x<ADD>abcd</ADD>yz", 8, 18, 34118, "x<ADD>ab</ADD>yz"},
        RevisionRow{"AnAddOpenAtTheEndBeginsAgainAfter", "xy<ADD>abcd</ADD>", 0, 9, 34118, "xy<ADD>cd</ADD>"},
        RevisionRow{"ADeletionOpenAtBothEndsIsSplit", "<DEL>abcdef</DEL>", 7, 9, 34116, "<DEL>ab</DEL>cd<DEL>ef</DEL>"},
        RevisionRow{"NothingToCarryOut", "plain text", 0, 10, 34120, "plain text"},
        RevisionRow{"WithoutASelectionNothing", "a<ADD>b</ADD>", 7, 7, 34120, "a<ADD>b</ADD>"}),
    testkit::RowName());

// Change Case in a cell, run by run between tags: deleted runs stay, and under revision
// marking a changed run outside added text becomes the new run added and the old deleted.
struct CaseRow {
    const char* name;
    const char* text;
    std::size_t selStart;
    std::size_t selEnd;
    // The rows use 2 for upper case, 3 for opposite case, 4 for title case and 5 for sentence
    // case.
    int mode;
    bool marking;
    const char* result;
};

class CellEditorCase : public ::testing::TestWithParam<CaseRow> {};

TEST_P(CellEditorCase, TheSelectionChangesSo) {
    const CaseRow& row = GetParam();
    QMCUGEdit edit(Known);
    edit.SetText(row.text);
    edit.SetRevisionMarking(row.marking);
    edit.SetSel(row.selStart, row.selEnd);
    ASSERT_TRUE(edit.ChangeCase(row.mode));
    EXPECT_EQ(row.result, edit.Text());
    // The start offset holds even when marking adds tags and a second copy of the text behind it.
    EXPECT_EQ(row.selStart, edit.SelStart()) << "the caret goes to the selection start";
}

// Words and sentences are followed beyond the run at hand. In "one t<B>w</B>o" the tags split one
// word, so only its t is raised. Sentence case looks at the text before the selection: "and "
// means the middle of a sentence and "then" stays low, while "end. " makes "next" start with a
// capital. A run already in the wanted case, such as "AB", gets no ADD and DEL.
INSTANTIATE_TEST_SUITE_P(
    Rows, CellEditorCase,
    ::testing::Values(CaseRow{"UpperMarkedAsARevision", "ab", 0, 2, 2, true, "<ADD>AB</ADD><DEL>ab</DEL>"},
                      CaseRow{"UpperInsideAddedText", "<ADD>ab</ADD>", 0, 13, 2, true, "<ADD>AB</ADD>"},
                      CaseRow{"DeletedTextKeepsItsCase", "ab<DEL>cd</DEL>ef", 0, 17, 2, false, "AB<DEL>cd</DEL>EF"},
                      CaseRow{"UnchangedRunsGainNoMarks", "AB<B>cd</B>", 0, 11, 2, true,
                              "AB<B><ADD>CD</ADD><DEL>cd</DEL></B>"},
                      CaseRow{"TitleCaseKeepsTheWordAcrossATag", "one t<B>w</B>o", 0, 14, 4, false, "One T<B>w</B>o"},
                      CaseRow{"TitleCaseAfterAnApostrophe", "don't stop", 0, 10, 4, false, "Don't Stop"},
                      CaseRow{"SentenceCaseAfterALineBreak", "one.\r\ntwo THREE", 0, 15, 5, false, "One.\r\nTwo three"},
                      CaseRow{"SentenceCaseInTheMiddleOfASentence", "and then More", 4, 13, 5, false, "and then more"},
                      CaseRow{"SentenceCaseAfterAFullStopBeforeTheSelection", "end. next", 5, 9, 5, false, "end. Next"},
                      CaseRow{"OppositeCase", "aBc", 0, 3, 3, false, "AbC"}),
    testkit::RowName());

// There is one step of undo, and it swaps the present text with the kept one, so a second call
// brings the typing back.
TEST(CellEditorUndo, TheLastChangeIsTakenBackAndASecondUndoRedoesIt) {
    QMCUGEdit edit(Known);
    edit.SetText("ab");
    EXPECT_FALSE(edit.CanUndo()) << "a new text has nothing to undo";
    edit.SetSel(2, 2);
    for (char c : std::string("cde")) edit.OnChar(c);
    ASSERT_TRUE(edit.CanUndo());
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ("ab", edit.Text()) << "typing in a row is one step";
    EXPECT_EQ(2u, edit.SelStart());
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ("abcde", edit.Text()) << "the undo works both ways";
    // A caret move ends the typing: what is typed after it is a step of its own.
    edit.OnLeft(false);
    edit.OnChar('x');
    edit.Undo();
    EXPECT_EQ("abcde", edit.Text());
    // Under revision marking a deletion is taken back whole, its DEL tags with it.
    edit.SetRevisionMarking(true);
    // One key press here writes two tags around the a; undo must not stop halfway and leave a tag
    // behind.
    edit.SetSel(0, 0);
    edit.OnDelete();
    EXPECT_EQ("<DEL>a</DEL>bcde", edit.Text());
    edit.Undo();
    EXPECT_EQ("abcde", edit.Text());
}

TEST(CellEditorServices, AttributesAndOpenTagsAreReadFromTheText) {
    EXPECT_EQ("https://paint.example", QMCUGEdit::GetAttributeValue("<URL HREF=\"https://paint.example\">", "HREF"));
    EXPECT_EQ("", QMCUGEdit::GetAttributeValue("<URL>", "HREF"));
    QMCUGEdit edit(Known);
    edit.SetText("x<TAI OPT=\"A\"><B>y<SRF>z</SRF></B></TAI>");
    // Offset 18 is just before "<SRF>", so SRF is not open yet. The names come without attributes:
    // the TAI is listed as "TAI" only.
    edit.SetSel(18, 18);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ((std::vector<std::string>{"B", "TAI"}), edit.OpenTagNames()) << "innermost first";
}
