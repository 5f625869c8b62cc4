// Pieces of texts and Windows paths: trimming, leaf and folder, trailing backslashes.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp1252.h"
#include "platform/text.h"

namespace {

// Each row holds one path and the expected results of five cuts or joins on it, so the functions
// are checked against each other on the same input.
struct PathCase {
    const char* label;
    const char* path;
    const char* leaf;
    const char* parent;
    const char* withBackslash;
    const char* withoutBackslash;
    const char* joined;  // with "x.sec"
};

class TextPathPieces : public ::testing::TestWithParam<PathCase> {};

TEST_P(TextPathPieces, CutsAtBackslashes) {
    const PathCase& c = GetParam();
    EXPECT_EQ(c.leaf, win::LeafName(c.path));
    EXPECT_EQ(c.parent, win::ParentFolder(c.path));
    EXPECT_EQ(c.withBackslash, win::WithTrailingBackslash(c.path));
    EXPECT_EQ(c.withoutBackslash, win::NoTrailingBackslash(c.path));
    EXPECT_EQ(c.joined, win::JoinPath(c.path, "x.sec"));
}

// A parent keeps its backslash only at the root: "C:\Jobs" gives "C:\", but "C:\Jobs\" gives
// "C:\Jobs" and an empty leaf. NoTrailingBackslash has no such exception and cuts "C:\" down to
// "C:". A path without a backslash is its own parent, and an empty path gains none, so joining
// gives plain "x.sec".
INSTANTIATE_TEST_SUITE_P(
    Table, TextPathPieces,
    ::testing::Values(PathCase{"File", "C:\\Jobs\\a.sec", "a.sec", "C:\\Jobs", "C:\\Jobs\\a.sec\\", "C:\\Jobs\\a.sec",
                               "C:\\Jobs\\a.sec\\x.sec"},
                      PathCase{"Folder", "C:\\Jobs\\", "", "C:\\Jobs", "C:\\Jobs\\", "C:\\Jobs", "C:\\Jobs\\x.sec"},
                      PathCase{"BelowRoot", "C:\\Jobs", "Jobs", "C:\\", "C:\\Jobs\\", "C:\\Jobs", "C:\\Jobs\\x.sec"},
                      PathCase{"Root", "C:\\", "", "C:\\", "C:\\", "C:", "C:\\x.sec"},
                      PathCase{"BareName", "a.sec", "a.sec", "a.sec", "a.sec\\", "a.sec", "a.sec\\x.sec"},
                      PathCase{"Empty", "", "", "", "", "", "x.sec"}),
    [](const auto& info) { return std::string(info.param.label); });

struct TrimCase {
    const char* label;
    const char* text;
    const char* set;
    const char* trimmed;
};

class TextTrimChars : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TextTrimChars, RemovesSetAtBothEnds) {
    EXPECT_EQ(GetParam().trimmed, std::string(win::TrimChars(GetParam().text, GetParam().set)));
}

// The set is a list of single characters, not a substring. Trimming stops at the first character
// outside it, so "\ta " cut with " " keeps its tab, and "a b" keeps its inner blank.
INSTANTIATE_TEST_SUITE_P(Table, TextTrimChars,
                         ::testing::Values(TrimCase{"Blanks", "  a b  ", " ", "a b"},
                                           TrimCase{"TabKeptByBlanks", "\ta ", " ", "\ta"},
                                           TrimCase{"TabsAndBlanks", "\t a \t", " \t", "a"},
                                           TrimCase{"LineEnds", "a\r\n", " \t\r\n", "a"},
                                           TrimCase{"OnlySet", "   ", " ", ""}, TrimCase{"Empty", "", " ", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// The fold reaches beyond ASCII: \xE9 matches \xC9, the small and capital e acute of Windows-1252.
// A tail longer than the text never matches, an empty one does.
TEST(TextEndsWithNoCase, ComparesTailAfterFold) {
    EXPECT_TRUE(win::EndsWithNoCase("QMEDITOR.EXE", ".exe"));
    EXPECT_TRUE(win::EndsWithNoCase("r\xE9sum\xE9", "SUM\xC9"));
    EXPECT_FALSE(win::EndsWithNoCase("exe", ".exe"));
    EXPECT_FALSE(win::EndsWithNoCase("a.dll", ".exe"));
    EXPECT_TRUE(win::EndsWithNoCase("a", ""));
}

}  // namespace
