/*
 * Checks the text helpers against literal strings and the stream helpers against temporary files
 * with known bytes. The table-driven suites copy each row into a local buffer or hand the helper
 * an output buffer, call it once, then compare both the result and the buffer. The stream tests
 * also compare file positions, because the helpers differ in where they leave the stream: a failed
 * search puts it back, GetTagTextFromStream leaves it alone even on success, and
 * ReadTagTextAcrossLines moves it past the closing tag.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "libs/prep/shared/replace_first.h"
#include "libs/prep/stream_text.h"
#include "libs/prep/text_search.h"

namespace {

using namespace qmprep;

// A stream holding the bytes, at its start.
class Stream {
public:
    // tmpfile opens in binary update mode, so positions count exact bytes. The rewind puts reading
    // at offset 0 and is also required by the C library between writing and reading the same
    // stream.
    explicit Stream(const std::string& bytes) : file_(std::tmpfile()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::rewind(file_);
    }
    ~Stream() { std::fclose(file_); }
    // The destructor closes the file, so a copy would close it a second time.
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    std::FILE* get() const { return file_; }
    long Position() const { return std::ftell(file_); }

private:
    std::FILE* file_;
};

struct ReplaceCase {
    // Becomes the last part of the test's name, so it must be unique in its table and hold only
    // letters, digits or underscores.
    const char* name;
    const char* text;
    const char* search;
    const char* replacement;
    // The buffer size told to ReplaceFirst, terminator included. It may be smaller than the real
    // array of 64 to force a cut, but must not be larger.
    std::size_t size;
    int result;
    const char* after;
};

class PrepReplaceFirst : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(PrepReplaceFirst, ReplacesTheFirstOccurrenceWithinTheBuffer) {
    const ReplaceCase& c = GetParam();
    char text[64] = {};
    std::strcpy(text, c.text);
    EXPECT_EQ(c.result, ReplaceFirst(text, c.size, c.search, c.replacement));
    EXPECT_STREQ(c.after, text);
}

// In CutToTheBuffer the full result would be aXXXXXXXXc, ten characters. Six bytes hold five and
// the terminator, so aXXXX remains, the c is lost and the result is still 1. An empty search
// counts as not found.
INSTANTIATE_TEST_SUITE_P(Table, PrepReplaceFirst,
                         ::testing::Values(ReplaceCase{"CommaBlank", "SD-01, Preconstruction", ", ", " ", 64, 1,
                                                       "SD-01 Preconstruction"},
                                           ReplaceCase{"OnlyTheFirst", "a-b-c", "-", "+", 64, 1, "a+b-c"},
                                           ReplaceCase{"Absent", "abc", "x", "y", 64, 0, "abc"},
                                           ReplaceCase{"EmptySearch", "abc", "", "y", 64, 0, "abc"},
                                           ReplaceCase{"CutToTheBuffer", "abc", "b", "XXXXXXXX", 6, 1, "aXXXX"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrepTextSearch, CompareAlphanumericIgnoresCaseAndOtherCharacters) {
    EXPECT_EQ(0, CompareAlphanumeric("A.M.T.B.", "amtb"));
    // The shorter text sorts first when it is a prefix of the other. Null equals null but sorts
    // before an empty text, while "--" has no letters or digits and so equals the empty one.
    EXPECT_EQ(-1, CompareAlphanumeric("AMTB", "AMTB Intl"));
    EXPECT_EQ(0, CompareAlphanumeric(nullptr, nullptr));
    EXPECT_EQ(-1, CompareAlphanumeric(nullptr, ""));
    EXPECT_EQ(0, CompareAlphanumeric("--", ""));
}

TEST(PrepTextSearch, FindLastAndFindLastBefore) {
    const char* text = "ab ab ab";
    EXPECT_EQ(text + 6, FindLast(text, "ab"));
    // An empty search gives the start of the text, not its end.
    EXPECT_EQ(text, FindLast(text, ""));
    EXPECT_EQ(nullptr, FindLast(text, "x"));
    EXPECT_EQ(nullptr, FindLast("", "ab"));
    EXPECT_EQ(nullptr, FindLast(nullptr, "ab"));
    // The limit bounds the end of a match, not its start. The occurrence at 6 ends at 8, past 7,
    // so the one at 3 is taken; with limit 5 that one ends exactly on the limit and still counts;
    // with limit 1 even the first, ending at 2, is too long.
    EXPECT_EQ(text + 3, FindLastBefore(text, "ab", text + 7));
    EXPECT_EQ(text + 3, FindLastBefore(text, "ab", text + 5));
    EXPECT_EQ(nullptr, FindLastBefore(text, "ab", text + 1));
    EXPECT_EQ(text + 2, SkipChars(text + 2, 'x'));
    // A text made up only of the skipped character ends the skip at its terminator.
    const char* blanks = "   ";
    EXPECT_EQ(blanks + 3, SkipChars(blanks, ' '));
}

struct RevisionCase {
    const char* name;
    const char* text;
    const char* after;
};

class PrepRevisionMarks : public ::testing::TestWithParam<RevisionCase> {};

TEST_P(PrepRevisionMarks, DeletedTextGoesAndAddedTextStays) {
    char text[128] = {};
    std::strcpy(text, GetParam().text);
    RemoveDelAndAddTags(text);
    EXPECT_STREQ(GetParam().after, text);
}

// Deleted text goes together with its tags, while added text loses only the tags. A delete mark
// without its end removes everything after it, and add tags without a partner are simply dropped.
INSTANTIATE_TEST_SUITE_P(Table, PrepRevisionMarks,
                         ::testing::Values(RevisionCase{"Both", "a<DEL>old</DEL>b<ADD>new</ADD>c", "abnewc"},
                                           RevisionCase{"UnclosedDeleteCutsTheText", "keep<DEL>rest", "keep"},
                                           RevisionCase{"StrayAddTags", "</ADD>x<ADD>", "x"},
                                           RevisionCase{"TwoDeletes", "<DEL>1</DEL>2<DEL>3</DEL>", "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TagTextCase {
    const char* name;
    const char* text;
    const char* stop;
    std::size_t maxLength;
    bool dropCr;
    int at;  // offset of the opening tag, -1 for none
    const char* out;
};

class PrepFindTagText : public ::testing::TestWithParam<TagTextCase> {};

TEST_P(PrepFindTagText, CopiesTheTextBetweenTheTags) {
    const TagTextCase& c = GetParam();
    // Filled beforehand, so the rows expecting an empty text prove that a failed search clears the
    // output.
    char out[64] = "untouched";
    const char* found = FindTagText(c.text, out, "<TTL>", "</TTL>", c.stop, c.maxLength, c.dropCr);
    EXPECT_EQ(c.at < 0 ? nullptr : c.text + c.at, found);
    EXPECT_STREQ(c.out, out);
}

// The maximum is exclusive: with 4, abcd fails and abc passes. A stop text before the opening tag,
// a missing closing tag or a second opening tag before the closing one all give null.
INSTANTIATE_TEST_SUITE_P(Table, PrepFindTagText,
                         ::testing::Values(TagTextCase{"Found", "x<TTL>Title</TTL>", "<PRT>", 64, false, 1, "Title"},
                                           TagTextCase{"DropCr", "<TTL>a\r\nb</TTL>", nullptr, 64, true, 0, "a\nb"},
                                           TagTextCase{"KeepCr", "<TTL>a\r\nb</TTL>", nullptr, 64, false, 0, "a\r\nb"},
                                           TagTextCase{"StopFirst", "<PRT><TTL>a</TTL>", "<PRT>", 64, false, -1, ""},
                                           TagTextCase{"Unclosed", "<TTL>a", nullptr, 64, false, -1, ""},
                                           TagTextCase{"OpenedAgain", "<TTL>a<TTL>b</TTL>", nullptr, 64, false, -1, ""},
                                           TagTextCase{"MaximumLength", "<TTL>abcd</TTL>", nullptr, 4, false, -1, ""},
                                           TagTextCase{"BelowMaximum", "<TTL>abc</TTL>", nullptr, 4, false, 0, "abc"},
                                           TagTextCase{"Missing", "text", nullptr, 64, false, -1, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrepStreamText, FindInStreamStopsAtTheStopTextAndPutsTheStreamBack) {
    Stream s("one\n<SCN>here\n<PRT>\n");
    char line[256] = {};
    char* found = FindInStream(s.get(), line, sizeof line, "<SCN>", "<PRT>");
    ASSERT_NE(nullptr, found);
    EXPECT_STREQ("<SCN>here\n", found);
    EXPECT_EQ(14, s.Position());
    EXPECT_EQ(nullptr, FindInStream(s.get(), line, sizeof line, "<SCN>", "<PRT>"));
    EXPECT_EQ(14, s.Position());
    EXPECT_EQ(nullptr, FindInStream(s.get(), line, sizeof line, "<END>", nullptr));
    EXPECT_EQ(14, s.Position());
}

TEST(PrepStreamText, TagTextOnOneLineEndsAfterTheClosingTag) {
    Stream s("");
    // The literal is split because the c after \x14 is a hex digit and would be read as part of
    // the escape. The copy ends at that byte, yet the returned pointer still stands after the
    // closing tag.
    const char* line =
        "<TTL>Con\x14"
        "crete</TTL> rest\n";
    char out[64] = {};
    const char* after = GetTagTextFromStream(s.get(), line, "<TTL>", "</TTL>", out, sizeof out);
    EXPECT_STREQ(" rest\n", after);
    EXPECT_STREQ("Con", out);
}

TEST(PrepStreamText, TagTextRunsOnIntoTheNextTwoLinesAndTheStreamStays) {
    Stream s("  second\nthird</TTL>\nfourth\n");
    const char* line = "<TTL>first\n";
    char out[64] = {};
    const char* after = GetTagTextFromStream(s.get(), line, "<TTL>", "</TTL>", out, sizeof out);
    // The closing tag lies in the stream, so nothing of the passed line is left and the result
    // points at its terminator. Each line break, with the blanks after it, becomes one blank.
    EXPECT_EQ(line + std::strlen(line), after);
    EXPECT_STREQ("first second third", out);
    EXPECT_EQ(0, s.Position());
}

TEST(PrepStreamText, TagTextNotClosedWithinTwoLinesIsNotFound) {
    // The closing tag is on the third line after the opening one, one line beyond the reach of the
    // search.
    Stream s("second\nthird\nfourth</TTL>\n");
    char out[64] = "x";
    EXPECT_EQ(nullptr, GetTagTextFromStream(s.get(), "<TTL>first\n", "<TTL>", "</TTL>", out, sizeof out));
    EXPECT_STREQ("", out);
    EXPECT_EQ(nullptr, GetTagTextFromStream(s.get(), "no tag\n", "<TTL>", "</TTL>", out, sizeof out));
}

TEST(PrepStreamText, TextAcrossLinesIsJoinedAndTheStreamStandsAfterTheClosingTag) {
    Stream s("<RID>AMTB\n   C 150</RID><RTL>next\n");
    char line[256] = {};
    // The caller has already read the line with the opening tag; the function goes on from that
    // buffer and then overwrites it with the joined text.
    ASSERT_NE(nullptr, std::fgets(line, sizeof line, s.get()));
    ASSERT_EQ(1, ReadTagTextAcrossLines(s.get(), line, sizeof line, "<RID>", "</RID>", "</REF>", 100, true));
    EXPECT_STREQ("AMTB C 150", line);
    char rest[64] = {};
    ASSERT_NE(nullptr, std::fgets(rest, sizeof rest, s.get()));
    EXPECT_STREQ("<RTL>next\n", rest);
}

// Both calls read the same bytes and differ only in the maximum length: 600 keeps the \x14 and the
// line break, 100 cuts at the first of them.
TEST(PrepStreamText, LongTextsKeepTheirBreaksAndShortOnesAreCutAtTheFirst) {
    const std::string bytes =
        "<RTL>a\x14"
        "b\nc</RTL>\n";
    Stream longText(bytes);
    char line[1024] = {};
    ASSERT_EQ(1, ReadTagTextAcrossLines(longText.get(), line, sizeof line, "<RTL>", "</RTL>", nullptr, 600, false));
    EXPECT_STREQ(
        "a\x14"
        "b\nc",
        line);
    Stream shortText(bytes);
    // The buffer still holds the first result; emptying it makes the search begin with the stream.
    line[0] = '\0';
    ASSERT_EQ(1, ReadTagTextAcrossLines(shortText.get(), line, sizeof line, "<RTL>", "</RTL>", nullptr, 100, false));
    EXPECT_STREQ("a", line);
}

TEST(PrepStreamText, TextNotFoundPutsTheStreamBackAndRereadsTheLine) {
    Stream s("first\n<REF>\n</REF>\n");
    char line[256] = {};
    ASSERT_NE(nullptr, std::fgets(line, sizeof line, s.get()));
    // The stop text ends the search before any opening tag is seen. The stream returns to 6, just
    // after the first line, and the buffer holds that line again.
    EXPECT_EQ(0, ReadTagTextAcrossLines(s.get(), line, sizeof line, "<RID>", "</RID>", "</REF>", 100, true));
    EXPECT_STREQ("first\n", line);
    EXPECT_EQ(6, s.Position());
}

TEST(PrepStreamText, TextPassingTheMaximumLengthIsNotFound) {
    Stream s("<RID>" + std::string(50, 'x') + "\n" + std::string(50, 'y') + "</RID>\n");
    char line[256] = {};
    // The 50 x fit within 60, but the y on the next line pass it before the closing tag is
    // reached.
    EXPECT_EQ(0, ReadTagTextAcrossLines(s.get(), line, sizeof line, "<RID>", "</RID>", nullptr, 60, false));
    EXPECT_EQ("<RID>" + std::string(50, 'x') + "\n", line);  // the empty line began at the start
}

}  // namespace
