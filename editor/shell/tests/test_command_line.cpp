// The command line: the path before the first "/" and the switches found anywhere after it.
#include <gtest/gtest.h>

#include "editor/shell/command_line.h"
#include "testkit/row_name.h"

namespace {

// Runs each command line of a table through ParseCommandLine and CommandLinePath and compares the
// resulting path and flags with the values in its row. A SwitchRow holds the line together with
// the expected state, including the flags that must stay off, so a switch that sets too much fails
// as well. The rows cover combined switches, look-alike switches and the values that apply when a
// switch is absent.
struct SwitchRow {
    const char* name;
    const char* line;
    const char* path;
    // 0 without /f or /fu, 1 with /f and 2 with /fu.
    int mode;
    bool tags, notes, revisions, mark;
    // /u1, /u2 and /u3 give their own digit; a line without any of them gives 1, as the SearchOnly
    // row expects.
    int units;
    // /aa gives 12 and /nu gives 2, which is also the value for an empty line.
    int numbering;
    // batchRun is expected with /y or /z. /z brings batchSave along, while /y leaves it off unless
    // /s is given too, as SearchOnly and SaveAndSearch show.
    bool readOnly, noNew, batchRun, batchSave, batchSearch, batchReplace;
};

class EditorShellCommandLine : public ::testing::TestWithParam<SwitchRow> {};

TEST_P(EditorShellCommandLine, SetsTheFrameFlags) {
    const SwitchRow& r = GetParam();
    editor::FrameSwitches f;
    // Both flags start out true so that the last two checks prove the parser clears them, rather
    // than finding them false by default.
    f.m_bForceShowTags = true;
    f.m_bCursorOutsideView = true;
    editor::ParseCommandLine(r.line, f);
    EXPECT_EQ(r.path, editor::CommandLinePath(r.line));
    EXPECT_EQ(r.mode, f.m_nViewSwitchMode);
    EXPECT_EQ(r.tags, f.m_bShowTagsSwitch);
    EXPECT_EQ(r.notes, f.m_bShowNotesSwitch);
    EXPECT_EQ(r.revisions, f.m_bShowRevisionsSwitch);
    EXPECT_EQ(r.mark, f.m_bMarkRevisionsSwitch);
    EXPECT_EQ(r.units, f.m_nUnitsSwitch);
    EXPECT_EQ(r.numbering, f.m_nNumberingStyle);
    EXPECT_EQ(r.readOnly, f.m_bOpenReadOnly);
    EXPECT_EQ(r.noNew, f.m_bNoNewOrSaveAs);
    EXPECT_EQ(r.batchRun, f.m_bBatchRun);
    EXPECT_EQ(r.batchSave, f.m_bBatchSave);
    EXPECT_EQ(r.batchSearch, f.m_bBatchSearch);
    EXPECT_EQ(r.batchReplace, f.m_bBatchReplace);
    EXPECT_FALSE(f.m_bForceShowTags);
    EXPECT_FALSE(f.m_bCursorOutsideView);
}

// The path holds several blanks, so a parser that cut it at the first blank would fail the first
// row.
constexpr const char* kPath = "C:\\Jobs\\New Hospital\\01 10 00 General.sec";

// Some rows pin down switches that could be confused: /nu must not count as /n, and under /fu the
// switches /t and /n have no effect. In ReadOnlyAndNoNew the three blanks before the first slash
// are not part of the path.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditorShellCommandLine,
    ::testing::Values(SwitchRow{"PathWithBlanksTagsRevisionsEnglishAutomatic",
                                "C:\\Jobs\\New Hospital\\01 10 00 General.sec /f/r/t/u1/aa", kPath, 1, true, false,
                                true, false, 1, 12, false, false, false, false, false, false},
                      SwitchRow{"TagsNotesMetricStyleTwo", "C:\\a.sec /f/t/n/u2/nu", "C:\\a.sec", 1, true, true, false,
                                false, 2, 2, false, false, false, false, false, false},
                      SwitchRow{"NuIsNoNotesSwitch", "C:\\a.sec /f/t/u1/nu", "C:\\a.sec", 1, true, false, false, false,
                                1, 2, false, false, false, false, false, false},
                      SwitchRow{"ModeTwoMarksAndIgnoresTagsAndNotes", "C:\\a.sec /fu/x/t/n/u3/nu", "C:\\a.sec", 2,
                                false, false, false, true, 3, 2, false, false, false, false, false, false},
                      SwitchRow{"SaveAndSearch", "C:\\a.sec /f/t/u1/aa/s/y", "C:\\a.sec", 1, true, false, false, false,
                                1, 12, false, false, true, true, true, false},
                      SwitchRow{"SearchOnly", "C:\\a.sec /aa/y", "C:\\a.sec", 0, false, false, false, false, 1, 12,
                                false, false, true, false, true, false},
                      SwitchRow{"ReplaceSaves", "C:\\a.sec /nu/z", "C:\\a.sec", 0, false, false, false, false, 1, 2,
                                false, false, true, true, false, true},
                      SwitchRow{"ReadOnlyAndNoNew", "C:\\a.sec   /v/e/aa", "C:\\a.sec", 0, false, false, false, false,
                                1, 12, true, true, false, false, false, false},
                      SwitchRow{"OnlySwitchesNameNoFile", "/f/t/aa/y", "", 1, true, false, false, false, 1, 12, false,
                                false, true, false, true, false},
                      SwitchRow{"EmptyLineClearsAll", "", "", 0, false, false, false, false, 1, 2, false, false, false,
                                false, false, false}),
    testkit::RowName());

}  // namespace
