// The one reading of the desktop's application files: the groups of a desktop file, an
// Exec line split into arguments and its field codes expanded.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_entry.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using Args = std::vector<std::string>;

// One Exec line with its split form and both expansions, which start from the split form and not
// from the line.
struct ExecRow {
    const char* label;
    const char* exec;
    Args split;
    Args withFile;     // expanded for the file "/w/a b.docx"
    Args withoutFile;  // expanded without a file
};

class DesktopExec : public ::testing::TestWithParam<ExecRow> {};

TEST_P(DesktopExec, SplitsTheLineAndPutsTheFileForItsCodes) {
    const ExecRow& row = GetParam();
    // Splitting comes before expanding, so the blank in "/w/a b.docx" cannot break the path into
    // two arguments.
    const Args split = win::SplitExec(row.exec);
    EXPECT_EQ(split, row.split);
    EXPECT_EQ(win::ExpandExec(split, "/w/a b.docx"), row.withFile);
    EXPECT_EQ(win::ExpandExec(split, std::nullopt), row.withoutFile);
}

// A code that makes up a whole argument takes the argument with it when it has no value, while
// inside a longer one it leaves the rest, as in "--file=". Empty quotes, in contrast, stay as an
// empty argument. "%%f" becomes "%f" and is not expanded again. In string_escapes the \s turns
// into a blank before the split, so it separates two arguments; in escape_in_quotes the doubled
// backslash becomes one, which then escapes the quote.
INSTANTIATE_TEST_SUITE_P(
    Rows, DesktopExec,
    ::testing::Values(
        ExecRow{"plain",
                "writer --view %f",
                {"writer", "--view", "%f"},
                {"writer", "--view", "/w/a b.docx"},
                {"writer", "--view"}},
        ExecRow{"quoted_program",
                "\"/opt/Some Tool/run\" %U",
                {"/opt/Some Tool/run", "%U"},
                {"/opt/Some Tool/run", "/w/a b.docx"},
                {"/opt/Some Tool/run"}},
        ExecRow{"code_inside_an_argument",
                "tool --file=%u",
                {"tool", "--file=%u"},
                {"tool", "--file=/w/a b.docx"},
                {"tool", "--file="}},
        ExecRow{"other_codes_left_out",
                "tool %i %c %k %F",
                {"tool", "%i", "%c", "%k", "%F"},
                {"tool", "/w/a b.docx"},
                {"tool"}},
        ExecRow{"only_codes_in_one_argument", "tool %i%c", {"tool", "%i%c"}, {"tool"}, {"tool"}},
        ExecRow{
            "percent_sign", "tool 100%% %%f", {"tool", "100%%", "%%f"}, {"tool", "100%", "%f"}, {"tool", "100%", "%f"}},
        ExecRow{"string_escapes",
                "tool\\sone two\\\\three",
                {"tool", "one", "two\\three"},
                {"tool", "one", "two\\three"},
                {"tool", "one", "two\\three"}},
        ExecRow{"escape_in_quotes",
                "tool \"say \\\\\"hi\\\\\"\"",
                {"tool", "say \"hi\""},
                {"tool", "say \"hi\""},
                {"tool", "say \"hi\""}},
        ExecRow{"empty_quotes", "tool \"\" x", {"tool", "", "x"}, {"tool", "", "x"}, {"tool", "", "x"}},
        ExecRow{"doubled_blanks", "tool   x", {"tool", "x"}, {"tool", "x"}, {"tool", "x"}},
        ExecRow{"nothing", "", {}, {}, {}}),
    testkit::RowName());

TEST(DesktopFile, GroupsKeysWithoutBlanksAndTheFirstValueHolds) {
    testkit::Sandbox sandbox;
    const auto file = sandbox.Root() / "a.desktop";
    // The text brings together CRLF line ends, blanks around an equals sign, a repeated key and an
    // empty list item. A carriage return left on a value would fail the comparisons below.
    testkit::Sandbox::WriteHost(file,
                                "# a comment\r\n[Desktop Entry]\r\nName = First\r\nName=Second\r\nExec=run\r\n"
                                "Categories=System;;Monitor;\r\n[Desktop Action New]\r\nExec=run --new\r\n");
    win::DesktopGroups groups = win::ReadDesktopFile(file);
    // The comment ahead of the first header does not make a group of its own.
    EXPECT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups["Desktop Entry"]["Name"], "First");
    EXPECT_EQ(groups["Desktop Entry"]["Exec"], "run");
    // The same key in two groups keeps two values.
    EXPECT_EQ(groups["Desktop Action New"]["Exec"], "run --new");
    // "System;;Monitor;" gives two items: neither the empty one in the middle nor the end after
    // the last semicolon counts.
    EXPECT_EQ(win::SplitDesktopList(groups["Desktop Entry"]["Categories"]), (Args{"System", "Monitor"}));
    // A file that does not exist reads as one without groups.
    EXPECT_EQ(win::ReadDesktopFile(sandbox.Root() / "missing.desktop").size(), 0u);
}

}  // namespace
