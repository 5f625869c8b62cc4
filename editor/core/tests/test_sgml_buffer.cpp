// The tagged-text buffer: storage growth, writing and deleting with the moves reported,
// markers, tokens, entity decoding, searching and paragraph numbering.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/core/tests/buffer_fixture.h"

namespace {

// Drives a text buffer in which each tag stands as a ten-byte marker among the text bytes, paired
// with an entry in a linked element list. Most tests fill the buffer from tagged text, run one
// operation, then compare the raw bytes, the text rendered back with its tags, or the recorded
// moves, each a pair of byte change and offset. Expected offsets come from the marker width: in
// <SEC>ab the letter a is at 10 and b at 11. Hiding works on the tag looked up last, so a lookup
// has to come before it.
class EditorBufferTest : public editor_test::BufferTest {};

// A request for 0 still allocates the first 4096 bytes. 5000 rounds up to two steps, 8192, for
// 12288 in total, and the next request for 0 gives one step back, leaving 8192. A negative request
// also returns 1.
TEST_F(EditorBufferTest, StorageGrowsInSteps) {
    EXPECT_EQ(0, buffer.Capacity());
    EXPECT_EQ(1, buffer.EnsureCapacity(0));
    EXPECT_EQ(4096, buffer.Capacity());
    EXPECT_EQ(1, buffer.EnsureCapacity(5000));
    EXPECT_EQ(4096 + 8192, buffer.Capacity());
    EXPECT_EQ(1, buffer.EnsureCapacity(0));
    EXPECT_EQ(4096 + 8192 - 4096, buffer.Capacity());
    EXPECT_EQ(1, buffer.EnsureCapacity(-5));
}

// Offset -1 and an offset equal to the length both append, and nothing stands behind the new bytes
// to be moved. Offset 9 lies past the four bytes held, so nothing is written and 0 comes back.
// Inserting at 1 shifts bcd and is recorded as one byte at offset 1.
TEST_F(EditorBufferTest, AppendingReportsNoMove) {
    EXPECT_EQ(1, buffer.PutChar(-1, 'a', false));
    EXPECT_EQ(1, buffer.PutChar(1, 'b', false));
    EXPECT_EQ(2, buffer.InsertString(-1, "cd", true, true, nullptr));
    EXPECT_EQ("abcd", buffer.View());
    EXPECT_TRUE(buffer.moves.empty());
    EXPECT_EQ(0, buffer.PutChar(9, 'x', true));
    EXPECT_EQ(1, buffer.PutChar(1, 'x', true));
    EXPECT_EQ("axbcd", buffer.View());
    ASSERT_EQ(1u, buffer.moves.size());
    EXPECT_EQ(std::make_pair(1, 1), buffer.moves[0]);
}

// Overwriting at 4 replaces e and f and lets the third byte run past the old end, so the length
// goes from 6 to 7. No move is recorded, because no kept byte changes its offset.
TEST_F(EditorBufferTest, OverwriteMovesTheEndAndSavesWhatItReplaced) {
    buffer.InsertString(-1, "abcdef", true, true, nullptr);
    std::string replaced;
    EXPECT_EQ(2, buffer.InsertString(1, "XY", false, true, &replaced));
    EXPECT_EQ("aXYdef", buffer.View());
    EXPECT_EQ("bc", replaced);
    EXPECT_EQ(3, buffer.InsertString(4, "123", false, true, nullptr));
    EXPECT_EQ("aXYd123", buffer.View());
    EXPECT_EQ(7, buffer.Length());
    EXPECT_TRUE(buffer.moves.empty());
    EXPECT_EQ(0, buffer.InsertString(1, "", true, true, nullptr));
}

TEST_F(EditorBufferTest, MarkersAreInsertedEvenInOverwriteMode) {
    Fill("<SEC>ab</SEC>");
    std::string tag = "<TXT>";
    // The call puts the entry in the list and turns the string from <TXT> into its ten marker
    // bytes, which is why the insert below returns 10.
    ASSERT_NE(nullptr, buffer.InsertTagBefore(buffer.Tail(), tag, true));
    EXPECT_EQ(10, buffer.InsertString(11, tag, false, true, nullptr));
    EXPECT_EQ("<SEC>a<TXT>b</SEC>", Shown());
    EXPECT_EQ(std::make_pair(10, 11), buffer.moves.back());
}

// Offset 0 stands on a marker, so the deletion passes over both begin markers and takes the first
// text byte, the a at 20. Cutting a byte out of a marker would break its tie to its entry.
TEST_F(EditorBufferTest, DeleteCharAtLeavesMarkersWhole) {
    Fill("<SEC><TXT>ab</TXT></SEC>");
    EXPECT_EQ(1, buffer.DeleteCharAt(0, true));
    EXPECT_EQ("<SEC><TXT>b</TXT></SEC>", Shown());
    EXPECT_EQ(std::make_pair(-1, 20), buffer.moves.back());
}

// The two offsets may come in either order: 10 and 4 remove bytes 4 to 9, six in all, and the move
// is recorded at the lower offset. Equal offsets remove nothing and return 0.
TEST_F(EditorBufferTest, MoveTextRemovesTheBytesBetweenEitherWay) {
    for (auto [a, b] : {std::pair{10, 4}, std::pair{4, 10}}) {
        // Empties the buffer, so the second pass starts from the same text as the first.
        buffer.MoveText(0, buffer.Length(), false);
        buffer.InsertString(-1, "0123456789abc", true, false, nullptr);
        EXPECT_EQ(1, buffer.MoveText(a, b, true));
        EXPECT_EQ("0123abc", buffer.View());
        EXPECT_EQ(std::make_pair(-6, 4), buffer.moves.back());
    }
    EXPECT_EQ(0, buffer.MoveText(3, 3, true));
}

// The markers stand at 0, 12, 24 and 34. A backward search from 24 gives 12, not the marker it
// starts on, while from 0 it stays at 0.
TEST_F(EditorBufferTest, FindsMarkersBothWays) {
    Fill("<SEC>ab<TXT>cd</TXT></SEC>");
    EXPECT_TRUE(buffer.IsMarkerAt(0));
    EXPECT_FALSE(buffer.IsMarkerAt(10));
    EXPECT_EQ(12, buffer.FindNextMarker(10));
    EXPECT_EQ(12, buffer.FindPrevMarker(24));
    EXPECT_EQ(0, buffer.FindPrevMarker(0));
    editor::StackEntry* txt = buffer.EntryAt(12);
    int at = 0;
    EXPECT_EQ(1, buffer.FindMarker(txt->GetMateMarker(), at, 0));
    EXPECT_EQ(24, at);
    // The offset passed in is where the search starts and also takes the result. From 40, behind
    // the marker wanted, the search still comes back to 12.
    at = 40;
    EXPECT_EQ(1, buffer.FindMarker(txt->GetMarker(), at, 0));
    EXPECT_EQ(12, at);
}

// One cut from the start of a section's text; a bare token leaves off the blank that otherwise
// stays with its word, so "word, " becomes "word,".
struct TokenCase {
    const char* name;
    const char* text;
    bool bare;
    const char* token;
    bool punctuation;
};

class EditorBufferTokenTest : public editor_test::BufferTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(EditorBufferTokenTest, CutsTheNextToken) {
    const TokenCase& c = GetParam();
    Fill(std::string("<SEC>") + c.text + "</SEC>");
    std::string token;
    // The first text byte, just behind the ten bytes of the SEC marker.
    int offset = 10;
    int n = buffer.GetNextToken(token, offset, 210, c.bare, buffer.Head());
    EXPECT_EQ(c.token, token);
    EXPECT_EQ(static_cast<int>(token.size()), n);
    EXPECT_EQ(c.punctuation, buffer.PunctuationFollows());
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorBufferTokenTest,
                         ::testing::Values(TokenCase{"WordCommaBlank", "word, next", false, "word, ", false},
                                           TokenCase{"WordCommaBare", "word, next", true, "word,", false},
                                           TokenCase{"WordLineBreak", "word\x14next", false, "word\x14", false},
                                           TokenCase{"Blanks", "   x", false, "   ", false},
                                           TokenCase{"TableLine", "\x05x", false, "\x05", false},
                                           TokenCase{"TextBeforeTag", "word<HL1>x</HL1>.", false, "word", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The break table answers as find_first_of over the break characters, for every byte.
TEST(EditorWordBreaks, TheTableFindsTheBreaksOfEveryByte) {
    std::string every;
    // Puts each byte from 1 to 255 behind "ab", in groups of three. Stepping by 3 starts each
    // search at a group: from 96 the text begins with ab and byte 33, so a break there is found at
    // 2.
    for (int c = 1; c < 256; ++c) every += std::string("ab") + static_cast<char>(c);
    for (const bool reference : {false, true}) {
        const std::string_view breaks = reference ? editor::kReferenceBreaks : editor::kWordBreaks;
        for (std::size_t from = 0; from < every.size(); from += 3) {
            const std::string_view text = std::string_view(every).substr(from);
            EXPECT_EQ(text.find_first_of(breaks), editor::FindWordBreak(text, reference)) << from;
        }
    }
}

// The word ends at 24 and the full stop stands at 34, behind the closing marker. The token stays
// four bytes long, and the flag alone tells the caller that punctuation follows directly in the
// shown text.
TEST_F(EditorBufferTest, PunctuationAfterMarkersIsFlagged) {
    Fill("<SEC><HL1>word</HL1>.</SEC>");
    std::string token;
    int offset = 20;
    EXPECT_EQ(4, buffer.GetNextToken(token, offset, 210, false, buffer.Head()->next));
    EXPECT_EQ("word", token);
    EXPECT_TRUE(buffer.PunctuationFollows());
}

// With the SRF entry passed as the current element, the blanks inside the number do not end the
// token as they do in ordinary text.
TEST_F(EditorBufferTest, SectionReferenceIsOneToken) {
    Fill("<SEC><SRF>01 10 00</SRF></SEC>");
    std::string token;
    int offset = 20;
    buffer.GetNextToken(token, offset, 210, false, buffer.Head()->next);
    EXPECT_EQ("01 10 00", token);
}

// The lookup makes NTE the current tag, which the hide call then acts on. The whole element, from
// 10 up to 34, is passed over and stands as the single byte 4.
TEST_F(EditorBufferTest, HiddenNoteIsOneHiddenToken) {
    Fill("<SEC><NTE>note</NTE>after</SEC>");
    buffer.FindTagDef("NTE");
    buffer.HideCurrentTag(true);
    std::string token;
    int offset = 10;
    EXPECT_EQ(1, buffer.GetNextToken(token, offset, 210, false, nullptr));
    EXPECT_EQ("\x04", token);
    EXPECT_EQ(34, offset);
}

// The output is not decoded again: &amp;lt; becomes &lt; and stays so. An ampersand that begins no
// known entity is kept.
TEST_F(EditorBufferTest, DecodesEntitiesInOnePass) {
    buffer.InsertString(-1, "&amp;lt; &lt;&gt;&apos;&quot;<BRK/><BRL/>\xA0&x", true, false, nullptr);
    buffer.DecodeEntities();
    EXPECT_EQ("&lt; <>'\"\x14\x05 &x", buffer.View());
}

TEST_F(EditorBufferTest, DecodesEntitiesBetweenRunsOfPlainText) {
    // The literal with \xA0 before an e is split in two, since e is a hex digit and would
    // otherwise be read as part of the escape.
    const struct {
        std::string_view text;
        std::string_view decoded;
    } kCases[] = {
        {"plain text only", "plain text only"},
        {"lead &amp; middle &lt;x&gt; tail", "lead & middle <x> tail"},
        {"&amp;&amp;&amp;", "&&&"},
        {"a < b &c d\xA0"
         "e\xA0",
         "a < b &c d e "},
        {"long run before the one entity at the end &quot;", "long run before the one entity at the end \""},
        {"&apos;starts, then a long run that moves back by five bytes",
         "'starts, then a long run that moves back by five bytes"},
        {"x<BRK/>y<BRL/>z&", "x\x14y\x05z&"},
    };
    for (const auto& c : kCases) {
        editor_test::RecordingBuffer text;
        text.InsertString(-1, c.text, true, false, nullptr);
        text.DecodeEntities();
        EXPECT_EQ(c.decoded, text.View()) << c.text;
        // Decoding shortens the text, so the closing zero has to move to the new end.
        EXPECT_EQ('\0', text.Text()[text.Length()]) << c.text;
    }
}

// Tw starts at 24 and its o stands at 36, behind the end marker, so a hit across tags ends at 37,
// one past the last byte. A result of 0 means no hit.
TEST_F(EditorBufferTest, FindsTextAcrossTagsAndIgnoringCase) {
    Fill("<SEC>one <HL1>Tw</HL1>o three</SEC>");
    int end = 0;
    EXPECT_EQ(0, buffer.FindText("two", 0, &end, 0, nullptr));
    bool deleted = false;
    EXPECT_EQ(24, buffer.FindText("two", 0, &end, editor::kFindAcrossTags | editor::kFindIgnoreCase, &deleted));
    EXPECT_EQ(37, end);
    EXPECT_EQ(0, buffer.FindText("thr", 0, &end, editor::kFindWholeWord, nullptr));
    EXPECT_EQ(38, buffer.FindText("three", 0, &end, editor::kFindWholeWord, nullptr));
}

// A tag's marker is no text: its inner bytes are never a hit, whatever the options.
TEST_F(EditorBufferTest, FindsNoTextInsideATagsMarker) {
    Fill("<SEC>one <HL1>Tw</HL1>o three</SEC>");
    // The HL1 marker starts at 14, so these four bytes lie wholly inside it.
    const std::string inner(buffer.View().substr(15, 4));
    for (const std::uint32_t options :
         {0u, std::uint32_t{editor::kFindIgnoreCase}, std::uint32_t{editor::kFindAcrossTags}})
        EXPECT_EQ(0, buffer.FindText(inner, 0, nullptr, options, nullptr)) << "options " << options;
}

// Text between two markers whose bytes read like a tag's marker is still text: eight
// letters carrying the section's handle, between a begin marker's last byte and the next's first.
TEST_F(EditorBufferTest, FindsTextThatReadsLikeAMarkerBetweenTwoMarkers) {
    Fill("<SEC><PRT><SPT></SPT></PRT></SEC>");
    const std::string marker(buffer.View().substr(0, 10));
    std::string letters;
    // Keeps the low four bits of each inner marker byte and sets 0x40, which gives plain
    // characters from @ to O.
    for (std::size_t i = 1; i < 9; ++i) letters += static_cast<char>(0x40 | (marker[i] & 0x0F));
    buffer.InsertString(20, letters, true, false, nullptr);
    EXPECT_EQ(20, buffer.FindText(letters, 0, nullptr, 0, nullptr));
}

// A number is kept as an attribute with an empty name on both the begin and the end tag, hence the
// " =1.1" shown. Looking up a number gives the offset of the begin marker: the third nested tag,
// 1.1.1, stands at 30.
TEST_F(EditorBufferTest, NumbersSubpartsInDottedStyle) {
    buffer.SetNumberingStyle(2);
    Fill("<SEC><PRT><SPT><SPT></SPT></SPT><SPT></SPT></PRT></SEC>");
    buffer.RenumberParagraphs(false);
    EXPECT_EQ(
        "<SEC><PRT =1><SPT =1.1><SPT =1.1.1></SPT =1.1.1></SPT =1.1><SPT =1.2></SPT =1.2>"
        "</PRT =1></SEC>",
        Shown());
    EXPECT_FALSE(buffer.NumberingRefresh());
    EXPECT_EQ(30, buffer.FindPartByNumber("1.1.1"));
    EXPECT_EQ(10, buffer.FindPartByNumber("1"));
}

TEST_F(EditorBufferTest, NumbersInOutlineStyle) {
    buffer.SetNumberingStyle(12);
    Fill("<SEC><PRT><SPT><SPT><SPT></SPT></SPT></SPT></PRT></SEC>");
    buffer.RenumberParagraphs(false);
    EXPECT_EQ(
        "<SEC><PRT =1><SPT =1.01><SPT =1.01 A.><SPT =1.01 A.1.></SPT =1.01 A.1.>"
        "</SPT =1.01 A.></SPT =1.01></PRT =1></SEC>",
        Shown());
}

// The first SPT has the number 1.1, so the thirtieth has 1 followed by thirty times .1. The two
// levels below it get that same number and no longer one.
TEST_F(EditorBufferTest, SubpartsTooDeepRepeatTheNumberOnce) {
    buffer.SetNumberingStyle(2);
    std::string text = "<SEC><PRT>";
    for (int i = 0; i < 32; ++i) text += "<SPT>";
    for (int i = 0; i < 32; ++i) text += "</SPT>";
    Fill(text + "</PRT></SEC>");
    buffer.RenumberParagraphs(false);
    std::string deepest = "1";
    for (int i = 0; i < 30; ++i) deepest += ".1";
    editor::StackEntry* e = buffer.Head()->next->next;
    for (int i = 0; i < 29; ++i) e = e->next;
    EXPECT_EQ(deepest, e->GetAttribute(""));
    EXPECT_EQ(deepest.substr(0, 60) == deepest ? deepest + " Subparts nested too deeply here." : deepest,
              e->next->GetAttribute(""));
    EXPECT_EQ(e->next->GetAttribute(""), e->next->next->GetAttribute(""));
}

}  // namespace

namespace {

// The result is 1 when the offset ends on a marker, 0 when it ends on text and -1 when it went
// back over a table to its begin tag.
struct BackwardCase {
    const char* name;
    const char* text;
    const char* from;  // the tag whose marker the offset stands on
    int result;
    const char* to;  // the tag whose marker the offset comes to, or "" for the offset of 'a'
};

class EditorSkipBackwardTest : public editor_test::BufferTest, public ::testing::WithParamInterface<BackwardCase> {
protected:
    // Gives the first marker whose tag reads the same; a tag that is not found, such as "", falls
    // through to the offset of the letter a.
    int MarkerOf(const std::string& tag) {
        for (int p = 0; p < buffer.Length(); ++p) {
            const editor::StackEntry* e = buffer.EntryAt(p);
            if (e != nullptr && e->FormatTag(false) == tag) return p;
        }
        return static_cast<int>(buffer.View().find('a'));
    }
};

TEST_P(EditorSkipBackwardTest, StepsBackOverHiddenElementsAndTables) {
    const BackwardCase& c = GetParam();
    Fill(c.text);
    // This lookup also selects NTE for the hide call below, so it must come directly before it.
    ASSERT_GE(buffer.FindTagIndex("NTE"), 0);
    buffer.HideCurrentTag(true);
    int offset = MarkerOf(c.from);
    EXPECT_EQ(c.result, buffer.SkipHiddenBackward(offset));
    EXPECT_EQ(MarkerOf(c.to), offset);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorSkipBackwardTest,
    ::testing::Values(BackwardCase{"ShownElementStays", "<SEC><TXT>a</TXT><TXT>b</TXT></SEC>", "</TXT>", 1, "</TXT>"},
                      BackwardCase{"HiddenNoteAfterAMarker", "<SEC><TXT>a</TXT><NTE>n</NTE></SEC>", "</NTE>", 1,
                                   "</TXT>"},
                      BackwardCase{"HiddenNoteAfterText", "<SEC><TXT>a<NTE>n</NTE></TXT></SEC>", "</NTE>", 0, ""},
                      BackwardCase{"Table", "<SEC><TXT>a</TXT><TAB>x</TAB></SEC>", "</TAB>", -1, "<TAB>"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
