/*
 * Exercises the scanner that cuts tagged text into print tokens. Load installs the fixture styles
 * and a fresh state, and Scan then calls NextTagToken until it reports no further position,
 * writing each result in a short notation. The state and the bookmark flags carry over from one
 * Scan to the next, so a test can feed a document in pieces and look at stacks, flags and
 * numbering in between. Load has to come before the first scan.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/print/print_error.h"
#include "libs/print/tag_scanner.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprint;

// The fixture style file in the sandbox's INI folder, loaded with the Format word.
class PrintTagScanner : public ::testing::Test {
protected:
    // The table's count is cleared first so that styles are loaded into an empty table. The format
    // word matters at load time: with 0x1 the notes are hidden.
    void Load(uint32_t format = 0) {
        testkit::Sandbox::WriteHost(
            sandbox_.HostOf(tagformat::LocateIniFile("SECTION.INI")),
            testkit::Sandbox::ReadHost(testkit::SourcePath("libs/print/tests/fixtures/layout/SECTION.INI")));
        table_.count = 0;
        tagformat::LoadTagFormats(PrintStrings(), "SECTION.INI", format, 0, table_);
        state_ = TagScanState{};
        // The fresh state has lost its pointers, so the formats and both numbering records must be
        // attached again.
        state_.UseFormats(table_);
        state_.numbering = &numbering_;
        state_.saved = &saved_;
        numbering_ = {};
        numbering_.mode = qmprep::kAutoNumberDecimal;
    }

    // Every token of the text: "+TAG" and "-TAG" for events, "|" for a line break, the
    // token text in quotes.
    std::string Scan(std::string text, ScanOptions options = {}) {
        // An empty text still gets one call, because the position starts at 0. One call can yield
        // a tag and text together, as a shown tag does, and the order here is tag, break, text.
        std::string out;
        for (std::size_t p = 0; p != kNoPosition;) {
            p = NextTagToken(text, p, state_, options, &bookmarks_);
            if (state_.tag != nullptr) out += std::string(state_.closing ? "-" : "+") + state_.tag->name + " ";
            if (state_.lineBreak) out += "| ";
            if (!state_.token.empty()) out += "\"" + state_.token + "\" ";
        }
        return out;
    }

    testkit::Sandbox sandbox_;
    tagformat::TagFormatTable table_;
    TagScanState state_;
    BookmarkOutputs bookmarks_;
    qmprep::OutlineNumberState numbering_{};
    qmprep::OutlineNumberState saved_{};
};

// The format word goes to Load and showTags to the scan options; expected is written in the
// notation of Scan.
struct ScanRow {
    const char* label;
    const char* text;
    bool showTags;
    uint32_t format;
    const char* expected;
};

// Adds parameters to the existing fixture, so the rows run through the same Load and Scan as the
// single tests.
class PrintTagScannerRows : public PrintTagScanner, public ::testing::WithParamInterface<ScanRow> {};

TEST_P(PrintTagScannerRows, GivesTheTokensOfTheText) {
    Load(GetParam().format);
    ScanOptions options;
    options.showTags = GetParam().showTags;
    EXPECT_EQ(GetParam().expected, Scan(GetParam().text, options));
}

// The literals with \x14 and \x13 are split because a following c or b is a hex digit and would be
// read as part of the escape. In the nested notes row the first end tag closes the inner note, so
// hiding lasts until the second and "d" is dropped as well. A hidden note without an end tag is
// printed, which keeps the rest of the text from vanishing.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrintTagScannerRows,
    ::testing::Values(ScanRow{"WordsKeepTheirBlanks", "Two  words", false, 0, "\"Two  \" \"words\" "},
                      ScanRow{"BreakTagAndMarkerAreLineBreaks",
                              "a<BRK/>b\x14"
                              "c",
                              false, 0, "\"a\" | \"b\" | \"c\" "},
                      ScanRow{"TabIsTheTabText",
                              "a\x13"
                              "b",
                              false, 0, "\"a\" \"    \" \"b\" "},
                      ScanRow{"LineEndsAreNoText", "a\r\nb", false, 0, "\"a\" \"b\" "},
                      ScanRow{"EntitiesDecoded", "&lt;x&gt;&amp;&quot;", false, 0, "\"<x>&\"\" "},
                      ScanRow{"ShownTagLosesItsQuotes", "<TXT INDENT=\"0.5\">x</TXT>", true, 0,
                              "+TXT \"<TXT INDENT=0.5>\" \"x\" -TXT \"</TXT>\" "},
                      ScanRow{"HiddenTagsPrintNothing", "<TXT>x</TXT>", false, 0, "+TXT \"x\" -TXT "},
                      ScanRow{"EntityTextPrints", "a<END>", false, 0, "\"a\" \"    -- End of Section --\" "},
                      ScanRow{"UnknownTagIsText", "<XYZ>a", false, 0, "\"<XYZ>a\" "},
                      ScanRow{"TagWithASecondOpenIsText", "<TXT<b", false, 0, "\"<TXT\" \"<b\" "},
                      ScanRow{"PlainTagHasNoEvent", "<SRF>x</SRF>", false, 0, "\"x\" "},
                      ScanRow{"ReferenceKeepsItsBlanks", "<RID>AMTB A 36</RID> next", false, 0,
                              "+RID \"AMTB A 36\" -RID \" \" \"next\" "},
                      ScanRow{"NotesHiddenSkipNestedNotes", "a<NTE>b<NTE>c</NTE>d</NTE>e", false, 0x1, "\"a\" \"e\" "},
                      ScanRow{"NotesShown", "<NTE>b</NTE>", false, 0, "+NTE \"b\" -NTE "},
                      ScanRow{"UnclosedHiddenElementPrints", "<NTE>b", false, 0x1, "+NTE \"b\" "},
                      ScanRow{"EndTagWithoutStartChangesNothing", "</TXT>a", false, 0, "\"a\" "},
                      ScanRow{"SectionEndCutsTheText", "<SEC>a</SEC>after", false, 0, "+SEC \"a\" -SEC "}),
    testkit::RowName());

// A token holds at most 200 characters. The 250 blanks come out as 200 and 50, the 230 letters as
// 200 and 30, with the returned position carrying the scan on.
TEST_F(PrintTagScanner, ALongRunOfBlanksOrALongWordContinuesInTheNextToken) {
    Load();
    std::string blanks(250, ' ');
    std::size_t p = NextTagToken(blanks, 0, state_, {}, &bookmarks_);
    EXPECT_EQ(200u, state_.token.size());
    p = NextTagToken(blanks, p, state_, {}, &bookmarks_);
    EXPECT_EQ(50u, state_.token.size());
    EXPECT_EQ(kNoPosition, NextTagToken(blanks, p, state_, {}, &bookmarks_));
    std::string word(230, 'w');
    p = NextTagToken(word, 0, state_, {}, &bookmarks_);
    EXPECT_EQ(200u, state_.token.size());
    NextTagToken(word, p, state_, {}, &bookmarks_);
    EXPECT_EQ(std::string(30, 'w'), state_.token);
}

// One TXT and 30 LST make 31 open elements, of which the stack takes 29 and the overflow 2. The
// end tag in the text and the one after it use up the overflow; the third is the first to pop the
// stack, to 28. Without that count, end tags of elements that were not stacked would close the
// wrong ones.
TEST_F(PrintTagScanner, ElementsPastTheStacksDepthAreCountedSoTheirEndTagsPopNothing) {
    Load();
    std::string text = "<TXT>";
    for (int i = 0; i < 30; ++i) text += "<LST>";
    text += "x</LST>";
    Scan(text);
    EXPECT_EQ(29, state_.stack.depth);
    EXPECT_EQ(1u, state_.overflow.size());
    Scan("</LST>");
    EXPECT_EQ(29, state_.stack.depth);
    EXPECT_EQ(0u, state_.overflow.size());
    Scan("</LST>");
    EXPECT_EQ(28, state_.stack.depth);
}

TEST_F(PrintTagScanner, SetsTheFlagsOfPagesTablesAndTitles) {
    Load();
    std::string text = "<TBL><THD>h</THD>";
    Scan(text);
    EXPECT_TRUE(state_.tableOpen);
    EXPECT_TRUE(state_.tableHeadSeen);
    // The two start tags are 5 characters each, so the heading starts at 10, just after the THD
    // tag, and it ends after its end tag, at the length of the text.
    EXPECT_EQ(10u, state_.headStart);
    EXPECT_EQ(text.size(), state_.headEnd);
    // The open table is remembered from the scan before, and closing it also forgets where its
    // heading started. The second title stays open, hence 2 opened and 1 closed.
    Scan("</TBL><PGE><NED><TTL>t</TTL><TTL>");
    EXPECT_FALSE(state_.tableOpen);
    EXPECT_EQ(kNoPosition, state_.headStart);
    EXPECT_TRUE(state_.pageBreak);
    EXPECT_TRUE(state_.need);
    EXPECT_EQ(2, state_.titlesOpened);
    EXPECT_EQ(1, state_.titlesClosed);
}

TEST_F(PrintTagScanner, TitlesAndPartsStartBookmarksOutsideDeletedText) {
    Load();
    Scan("<STL>");
    EXPECT_TRUE(bookmarks_.title);
    EXPECT_TRUE(bookmarks_.start);
    // The flags are cleared by hand, since a later scan would otherwise still show the earlier
    // title.
    bookmarks_ = {};
    // A part inside deleted text starts no bookmark and leaves nesting at -1, its value outside
    // parts. The live part and subpart that follow raise it to 1, one step each.
    Scan("<DEL><PRT></PRT></DEL>");
    EXPECT_FALSE(bookmarks_.part);
    EXPECT_EQ(-1, state_.nesting);
    Scan("<PRT><SPT>");
    EXPECT_TRUE(bookmarks_.part);
    EXPECT_EQ(1, state_.nesting);
    bookmarks_ = {};
    ScanOptions measure;
    // A measuring pass must not start bookmarks, or the same title could be entered again when it
    // is printed.
    measure.measureOnly = true;
    Scan("<STL>", measure);
    EXPECT_FALSE(bookmarks_.title);
}

TEST_F(PrintTagScanner, NumberingSavedInsideADeletionComesBackAfterIt) {
    Load();
    Scan("<MTA NAME=\"AUTONUMBER\" CONTENT=\"TRUE\"/>");
    EXPECT_TRUE(state_.numberingOn);
    EXPECT_EQ(1u, numbering_.enabled);
    // The counter is set by hand to give a known value to return to: 4 is saved when the subpart
    // opens inside the deletion, 5 is written over it, and the next subpart outside finds 4 again
    // with the saved flag cleared.
    numbering_.counters[1] = 4;
    Scan("<DEL><SPT>");
    EXPECT_TRUE(state_.savedFlag);
    numbering_.counters[1] = 5;
    Scan("</SPT></DEL><SPT>");
    EXPECT_FALSE(state_.savedFlag);
    EXPECT_EQ(4, numbering_.counters[1]);
}

}  // namespace
