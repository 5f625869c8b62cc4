// Editing ranges of a document: inserting tagged strings, deleting blocks with and
// without revision marking, wrapping ranges in tag pairs, the tagged text of a range and
// the entries the undo store moves in and out; each edit is shown by the section writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/edit_fixture.h"

namespace {

using editor_test::EditorDocumentEditTest;

// The tests open a small document, turn named places in it into positions, make one edit and
// compare the text the section writer gives back. In the document's view each tag takes a marker
// of ten characters and each text character takes one, so <SEC><PRT><TXT> fills positions 0 to 29
// and the first letter sits at 30. Positions go stale after an edit that shifts the text, so they
// are looked up afresh or taken from the arguments the edit updates. Where undo matters, the log
// in records shows which pieces were recorded and where.
struct InsertCase {
    const char* name;
    const char* body;
    const char* at;
    const char* text;
    bool revisions;
    int result;
    const char* written;
};

class EditorInsertStringTest : public EditorDocumentEditTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(EditorInsertStringTest, InsertsTextAndKnownTags) {
    const InsertCase& c = GetParam();
    Open(c.body, c.revisions);
    // The result is the length added to the view, with a known tag counted as its marker:
    // <HL1>b</HL1> gives 10 + 1 + 10 = 21.
    EXPECT_EQ(c.result, doc->InsertString(Pos(c.at), c.text, true, true));
    EXPECT_EQ(c.written, Written());
    // A refused insertion returns 0 and must also leave the document unmodified.
    EXPECT_EQ(c.result != 0, doc->IsModified());
}

// An unknown tag goes in as plain characters, so <ZZZ> counts 5 and its opening bracket is escaped
// on writing. With revisions on, the result counts the inserted text but not the ADD pair put
// around it: "bb" gives 2. A place ending in an extra >, such as "</ADD>>", means the position
// just after that item; text put there joins the ADD element before it instead of starting a
// second one.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorInsertStringTest,
    ::testing::Values(InsertCase{"PlainText", "<SEC><PRT><TXT>ac</TXT></PRT></SEC>", "c", "bb", false, 2,
                                 "<SEC><PRT><TXT>abbc</TXT></PRT></SEC>"},
                      InsertCase{"KnownTagsBecomeElements", "<SEC><PRT><TXT>ac</TXT></PRT></SEC>", "c", "<HL1>b</HL1>",
                                 false, 21, "<SEC><PRT><TXT>a<HL1>b</HL1>c</TXT></PRT></SEC>"},
                      InsertCase{"UnknownTagStaysText", "<SEC><PRT><TXT>ac</TXT></PRT></SEC>", "c", "<ZZZ>", false, 5,
                                 "<SEC><PRT><TXT>a&lt;ZZZ>c</TXT></PRT></SEC>"},
                      InsertCase{"RevisionsPutItIntoAnAddedElement", "<SEC><PRT><TXT>ac</TXT></PRT></SEC>", "c", "bb",
                                 true, 2, "<SEC><PRT><TXT>a<ADD>bb</ADD>c</TXT></PRT></SEC>"},
                      InsertCase{"RevisionsExtendTheAddedElementJustBefore",
                                 "<SEC><PRT><TXT>a<ADD>b</ADD>c</TXT></PRT></SEC>", "</ADD>>", "x", true, 1,
                                 "<SEC><PRT><TXT>a<ADD>bx</ADD>c</TXT></PRT></SEC>"},
                      InsertCase{"RefusedInsideDeletedText", "<SEC><PRT><TXT>a<DEL>bc</DEL></TXT></PRT></SEC>", "c",
                                 "x", true, 0, "<SEC><PRT><TXT>a<DEL>bc</DEL></TXT></PRT></SEC>"}),
    [](const auto& info) { return std::string(info.param.name); });

// The string is split at its tags and each piece is recorded at the position it gets once the
// earlier pieces are in. With c at 31, x goes to 31, the begin tag to 32, b to 32 + 10 = 42 and
// the end tag to 43.
TEST_F(EditorDocumentEditTest, InsertedStringIsRecordedPieceByPiece) {
    Open("<SEC><PRT><TXT>ac</TXT></PRT></SEC>", false);
    const int p = At('c');
    doc->InsertString(p, "x<HL1>b</HL1>", true, true);
    EXPECT_EQ((std::vector<std::string>{"AddString 31 x", "AddTag 32 <HL1>", "AddString 42 b", "AddTag 43 </HL1>"}),
              records.log);
    // Tags inserted from one string must be linked as a pair, because wrapping, copying and
    // deleting depend on which tags belong together.
    EXPECT_EQ(doc->EntryAt(Pos("<HL1>"))->mate, doc->EntryAt(Pos("</HL1>")));
}

// The inserted string closes the open elements before it opens new ones, so its tags pair up with
// tags already in the document: the old <PRT> gets the new end and the new <PRT> gets the old one.
// The paragraph that was number 1 becomes numbers 1 and 2.
TEST_F(EditorDocumentEditTest, InsertingAPartEndRenumbersTheParagraphs) {
    Open("<SEC><PRT><TXT>ab</TXT></PRT></SEC>", false);
    doc->InsertString(At('b'), "</TXT></PRT><PRT><TXT>", true, true);
    EXPECT_EQ("<SEC><PRT><TXT>a</TXT></PRT><PRT><TXT>b</TXT></PRT></SEC>", Written());
    EXPECT_FALSE(doc->NumberingRefresh());
    std::vector<std::string> numbers;
    // Walks the linked entries from the head in document order, so the numbers must come out
    // ascending.
    for (const editor::StackEntry* e = doc->Head(); e != nullptr; e = e->next) {
        if (e->IsPart() && e->IsBegin()) numbers.push_back(e->FormatTag(false));
    }
    EXPECT_EQ((std::vector<std::string>{"<PRT =1>", "<PRT =2>"}), numbers);
}

// The workbook inside the table is kept as a block, so its <Row> tags come back unescaped. The
// line break before <WBK> stays and the one after </WBK> is dropped.
TEST_F(EditorDocumentEditTest, InsertedTableTakesItsWorkbookBlock) {
    Open("<SEC><PRT><TXT>a</TXT></PRT></SEC>", false);
    doc->InsertString(Pos("</TXT>>"), "<TAB>\r\n<WBK><Row>1</Row></WBK>\r\nx</TAB>", true, true);
    EXPECT_EQ("<SEC><PRT><TXT>a</TXT><TAB>\r\n<WBK><Row>1</Row></WBK>x</TAB></PRT></SEC>", Written());
}

// The two places may be given in either order. With revisions set, the result is 1 both when text
// is marked as deleted and when it is really removed, so the written text tells the two apart.
struct DeleteCase {
    const char* name;
    const char* body;
    const char* from;
    const char* to;
    bool revisions;
    int result;
    const char* written;
};

class EditorDeleteBlockTest : public EditorDocumentEditTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(EditorDeleteBlockTest, DeletesOrMarksTheRange) {
    const DeleteCase& c = GetParam();
    Open(c.body, c.revisions);
    // Plain variables rather than constants, because DeleteBlock changes its position arguments.
    int from = Pos(c.from);
    int to = Pos(c.to);
    EXPECT_EQ(c.result, doc->DeleteBlock(from, to, true, true, true));
    EXPECT_EQ(c.written, Written());
}

// A tag goes only if its mate is in the range too: from after a to c the range holds </TXT>, <TXT>
// and b, and just b disappears. With revisions on, ordinary text gets a DEL element, text already
// deleted is absorbed into it, and added text is removed for good, so ab<ADD>c</ADD>de from b to e
// leaves a<DEL>bd</DEL>e. A range wholly inside an ADD element is really deleted. One that starts
// in an ADD element and ends outside it, or that ends in deleted text, is refused with 0 and
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorDeleteBlockTest,
    ::testing::Values(DeleteCase{"WholeElementLosesItsTags", "<SEC><PRT><TXT>a</TXT><TXT>bc</TXT></PRT></SEC>",
                                 "<TXT>2", "</TXT>2>", false, 1, "<SEC><PRT><TXT>a</TXT></PRT></SEC>"},
                      DeleteCase{"LoneBeginTagStays", "<SEC><PRT><TXT>a</TXT><TXT>bc</TXT></PRT></SEC>", "a>", "c",
                                 false, 1, "<SEC><PRT><TXT>a</TXT><TXT>c</TXT></PRT></SEC>"},
                      DeleteCase{"EndsPutInOrder", "<SEC><PRT><TXT>abcd</TXT></PRT></SEC>", "d", "b", false, 1,
                                 "<SEC><PRT><TXT>ad</TXT></PRT></SEC>"},
                      DeleteCase{"RevisionsMakeOneDeletedElementOverAnOldOne",
                                 "<SEC><PRT><TXT>ab<DEL>c</DEL>de</TXT></PRT></SEC>", "b", "e", true, 1,
                                 "<SEC><PRT><TXT>a<DEL>bcd</DEL>e</TXT></PRT></SEC>"},
                      DeleteCase{"RevisionsRemoveAddedText", "<SEC><PRT><TXT>ab<ADD>c</ADD>de</TXT></PRT></SEC>", "b",
                                 "e", true, 1, "<SEC><PRT><TXT>a<DEL>bd</DEL>e</TXT></PRT></SEC>"},
                      DeleteCase{"InsideAddedTextIsReallyDeleted", "<SEC><PRT><TXT>a<ADD>bcd</ADD>e</TXT></PRT></SEC>",
                                 "c", "d", true, 1, "<SEC><PRT><TXT>a<ADD>bd</ADD>e</TXT></PRT></SEC>"},
                      DeleteCase{"PartlyAddedTextIsRefused", "<SEC><PRT><TXT>a<ADD>bc</ADD>de</TXT></PRT></SEC>", "c",
                                 "e", true, 0, "<SEC><PRT><TXT>a<ADD>bc</ADD>de</TXT></PRT></SEC>"},
                      DeleteCase{"EndInDeletedTextIsRefused", "<SEC><PRT><TXT>ab<DEL>cd</DEL></TXT></PRT></SEC>", "a",
                                 "d", true, 0, "<SEC><PRT><TXT>ab<DEL>cd</DEL></TXT></PRT></SEC>"},
                      DeleteCase{"RevisionsAcrossElementsMarkEachPiece",
                                 "<SEC><PRT><TXT>ab</TXT><TXT>cd</TXT></PRT></SEC>", "b", "d", true, 1,
                                 "<SEC><PRT><TXT>a<DEL>b</DEL></TXT><TXT><DEL>c</DEL>d</TXT></PRT></SEC>"}),
    [](const auto& info) { return std::string(info.param.name); });

// After the deletion the end position equals the start, so a caller can go on using both. The two
// removed characters are logged as one piece at 31, the place where b stood.
TEST_F(EditorDocumentEditTest, DeletedTextIsRecordedAndTheEndComesToTheStart) {
    Open("<SEC><PRT><TXT>abcd</TXT></PRT></SEC>", false);
    int from = At('b');
    int to = At('d');
    EXPECT_EQ(1, doc->DeleteBlock(from, to, true, true, false));
    EXPECT_EQ(from, to);
    EXPECT_EQ((std::vector<std::string>{"DelString 31 bc"}), records.log);
}

// When asked is false the answer is unused and the row expects no prompt at all.
struct LargeBlockCase {
    const char* name;
    int length;
    bool asked;
    int answer;
    int result;
};

class EditorLargeDeleteTest : public EditorDocumentEditTest, public ::testing::WithParamInterface<LargeBlockCase> {};

TEST_P(EditorLargeDeleteTest, AsksFromFiftyThousandAndOneCharacters) {
    const LargeBlockCase& c = GetParam();
    Open("<SEC><PRT><TXT>" + std::string(60000, 'x') + "</TXT></PRT></SEC>", false);
    // Set up only for rows that expect the question; the prompt count below then proves whether it
    // appeared.
    if (c.asked) box.Ui().AnswerMessage(c.answer, "Deleting large blocks can take a long time. Continue?");
    int from = At('x');
    int to = from + c.length;
    EXPECT_EQ(c.result, doc->DeleteBlock(from, to, false, true, false));
    EXPECT_EQ(c.asked ? 1u : 0u, box.Ui().Prompts().size());
    // Counts the x characters left in the view: 60000 - 50001 = 9999 after a yes, and the full
    // 60000 after a no.
    EXPECT_EQ(c.result == 1 ? 60000 - c.length : 60000,
              static_cast<int>(std::count(doc->View().begin(), doc->View().end(), 'x')));
    // The progress display belongs to a deletion that was asked about and confirmed. At exactly
    // 50000 characters the block goes without question or progress, and after a no there is
    // nothing to show.
    ASSERT_EQ(c.asked && c.result == 1 ? 1u : 0u, box.Ui().Progresses().size());
    if (c.asked && c.result == 1) {
        EXPECT_EQ("Block Delete", box.Ui().Progresses()[0].caption);
        EXPECT_EQ("Deleting: 100 % completed ", box.Ui().Progresses()[0].fields.back().second);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorLargeDeleteTest,
                         ::testing::Values(LargeBlockCase{"FiftyThousandNotAsked", 50000, false, 0, 1},
                                           LargeBlockCase{"AskedAndYes", 50001, true, win::IDYES, 1},
                                           LargeBlockCase{"AskedAndNo", 50001, true, win::IDNO, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A result of 0 means the wrap was refused with a message and the text stays as it was.
struct WrapCase {
    const char* name;
    const char* body;
    const char* tag;
    const char* from;
    const char* to;
    int result;
    const char* written;
};

class EditorWrapRangeTest : public EditorDocumentEditTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(EditorWrapRangeTest, WrapsTheRangeKeepingElementsNested) {
    const WrapCase& c = GetParam();
    Open(c.body, false);
    // The expected message names TXT, so a further refused row has to wrap in that tag or this
    // text must vary with the row.
    if (c.result == 0) {
        box.Ui().AnswerMessage(win::IDOK,
                               "You are attempting to enclose one or more unpaired tags "
                               "within TXT tags. This is not permitted.");
    }
    int from = Pos(c.from);
    int to = Pos(c.to);
    EXPECT_EQ(c.result, doc->WrapRangeInTag(c.tag, from, to, true, true));
    EXPECT_EQ(c.written, Written());
}

// HL1 may be split, so a range across two TXT elements gets one pair in each. TXT may not, and is
// refused when the range holds an end tag and a begin tag without their mates. Existing pairs of
// the same tag that touch or lie in the range are merged into one: wrapping from b to after c in
// <HL1>ab</HL1>cd gives <HL1>abc</HL1>d, which still begins at a, before the range. Tags with
// different options count as different, so OPT=B goes around OPT=A and both remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorWrapRangeTest,
    ::testing::Values(WrapCase{"TransparentTagOnePairPerElement", "<SEC><PRT><TXT>ab</TXT><TXT>cd</TXT></PRT></SEC>",
                               "<HL1>", "b", "d", 1,
                               "<SEC><PRT><TXT>a<HL1>b</HL1></TXT><TXT><HL1>c</HL1>d</TXT></PRT></SEC>"},
                      WrapCase{"OtherTagMustEncloseWholeElements", "<SEC><PRT><TXT>ab</TXT><TXT>cd</TXT></PRT></SEC>",
                               "<TXT>", "b", "d", 0, "<SEC><PRT><TXT>ab</TXT><TXT>cd</TXT></PRT></SEC>"},
                      WrapCase{"TailoringTagAroundAnElement", "<SEC><PRT><TXT>ab</TXT></PRT></SEC>", "<TAI OPT=A>",
                               "<TXT>", "</TXT>>", 1, "<SEC><PRT><TAI OPT=\"A\"><TXT>ab</TXT></TAI></PRT></SEC>"},
                      WrapCase{"PairAtTheStartIsMerged", "<SEC><PRT><TXT>a<HL1>bc</HL1>de</TXT></PRT></SEC>", "<HL1>",
                               "b", "d>", 1, "<SEC><PRT><TXT>a<HL1>bcd</HL1>e</TXT></PRT></SEC>"},
                      WrapCase{"PairAtTheEndIsMerged", "<SEC><PRT><TXT>ab<HL1>cd</HL1>e</TXT></PRT></SEC>", "<HL1>",
                               "b", "c", 1, "<SEC><PRT><TXT>a<HL1>bcd</HL1>e</TXT></PRT></SEC>"},
                      WrapCase{"PairsInsideAreMerged", "<SEC><PRT><TXT>a<HL1>b</HL1>c<HL1>d</HL1>e</TXT></PRT></SEC>",
                               "<HL1>", "a", "e>", 1, "<SEC><PRT><TXT><HL1>abcde</HL1></TXT></PRT></SEC>"},
                      WrapCase{"PairBeginningBeforeTheRangeKeepsItsText",
                               "<SEC><PRT><TXT><HL1>ab</HL1>cd</TXT></PRT></SEC>", "<HL1>", "b", "c>", 1,
                               "<SEC><PRT><TXT><HL1>abc</HL1>d</TXT></PRT></SEC>"},
                      WrapCase{"OtherOptionListIsNotMerged", "<SEC><PRT><TAI OPT=A><TXT>ab</TXT></TAI></PRT></SEC>",
                               "<TAI OPT=B>", "<TAI OPT=A>", "</TAI>>", 1,
                               "<SEC><PRT><TAI OPT=\"B\"><TAI OPT=\"A\"><TXT>ab</TXT></TAI></TAI></PRT></SEC>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorDocumentEditTest, UnwrappingRemovesEveryPairOfTheTagAndKeepsTheText) {
    Open("<SEC><PRT><TXT>a<HL1>b</HL1>c<HL1>d</HL1>e</TXT></PRT></SEC>", false);
    int from = At('a');
    int to = At('e');
    EXPECT_EQ(1, doc->UnwrapTagInRange("<HL1>", from, to, true, false));
    EXPECT_EQ("<SEC><PRT><TXT>abcde</TXT></PRT></SEC>", Written());
    // The end position has followed its letter: e stood at 74 and, with four markers of ten
    // characters gone, stands at 34.
    EXPECT_EQ(At('e'), to);
    int none = At('a');
    // With no HL1 pair left the call reports 0, which tells a caller that nothing changed.
    EXPECT_EQ(0, doc->UnwrapTagInRange("<HL1>", none, to, true, false));
}

// The copied range ends just after d, so the second <HL1> is dropped because its end tag lies
// outside. The ADD tags go but their text stays, while the DEL element goes together with its x.
TEST_F(EditorDocumentEditTest, ClipboardTextKeepsTheTagsWhoseMatesAreCopiedToo) {
    Open("<SEC><PRT><TXT>a<HL1>b</HL1><ADD>c</ADD><DEL>x</DEL><HL1>d</HL1>e</TXT></PRT></SEC>", false);
    char out[200];
    const int n = doc->GetClipboardText(out, sizeof out, At('a'), At('d') + 1, true);
    EXPECT_EQ("a<HL1>b</HL1>cd", std::string(out));
    // The length is that of the written text, not of the view: 1 + 5 + 1 + 6 + 2 = 15, without the
    // terminating null.
    EXPECT_EQ(15, n);
    // Eight bytes hold seven characters and the null, so the copy stops after b and its begin tag
    // is left without an end.
    char small[8];
    doc->GetClipboardText(small, sizeof small, At('a'), At('e'), true);
    EXPECT_EQ("a<HL1>b", std::string(small));
}

TEST_F(EditorDocumentEditTest, EntriesGoOutAndComeBackWithTheirMarkers) {
    Open("<SEC><PRT><TXT>a<HL1>b</HL1>c</TXT></PRT></SEC>", false);
    const int at = Pos("<HL1>");
    const std::string marker = doc->View().substr(at, editor::kMarkerLength).data();
    editor::StackEntry* begin = doc->EntryAt(at);
    // The marker passed in must match the one in the text. A wrong one of the right length gives
    // null and takes nothing out, as the next call still finds the entry there.
    EXPECT_EQ(nullptr, doc->RemoveEntryAt(at, editor::kMarkerLength, "\x02wrong----"));
    EXPECT_EQ(begin, doc->RemoveEntryAt(at, editor::kMarkerLength, marker.c_str()));
    EXPECT_EQ("<SEC><PRT><TXT>ab</HL1>c</TXT></PRT></SEC>", Written());
    // The entry taken out above is the same object that goes back in, so it must stay alive in
    // between. The result is the length its marker adds to the view.
    EXPECT_EQ(editor::kMarkerLength, doc->InsertEntryAt(at, begin));
    EXPECT_EQ("<SEC><PRT><TXT>a<HL1>b</HL1>c</TXT></PRT></SEC>", Written());
}

// PutString replaces as many characters as it is given, so later positions do not move, and swaps
// the old ones into the caller's string: xy goes in and bc comes out.
TEST_F(EditorDocumentEditTest, PutStringOverwritesAndHandsBackTheOldText) {
    Open("<SEC><PRT><TXT>abcd</TXT></PRT></SEC>", false);
    std::string text = "xy";
    doc->PutString(At('b'), text, false);
    EXPECT_EQ("bc", text);
    doc->RemoveText(At('x'), 1);
    EXPECT_EQ("<SEC><PRT><TXT>ayd</TXT></PRT></SEC>", Written());
    // Neither PutString nor RemoveText writes an undo record here, so a caller that needs undo
    // must keep the old text itself.
    EXPECT_TRUE(records.log.empty());
}

}  // namespace
