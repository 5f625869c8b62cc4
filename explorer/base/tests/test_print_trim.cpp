// The name trimming helpers of the Print module.
#include <gtest/gtest.h>

#include "explorer/base/Print_Trim.h"
#include "explorer/base/tests/trace_fixture.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace std::string_literals;

struct TrimRow {
    const char* name;
    std::string text;
    // Numbers used as flags; the rows turn stripping on with 1 and with -1. The cut at a NUL and
    // the trimming of blanks happen with all three at 0.
    std::int16_t stripTrailingCtl, cutAtCtl, cutAtBlank;
    std::string trimmed;
};

class MyTrim : public ::testing::TestWithParam<TrimRow> {};

TEST_P(MyTrim, Cleans) {
    const TrimRow& row = GetParam();
    EXPECT_EQ(Print::MyTrim(row.text, row.stripTrailingCtl, row.cutAtCtl, row.cutAtBlank), row.trimmed);
}

// The order of the steps shows in two rows. The cut at a blank comes before the trimming, so "
// Word" gives an empty text and not "Word". Trailing returns and line feeds go before the blanks,
// so " Name \r\n" does not keep the blank behind the name. Blanks are spaces only, which is why
// tabs stay. The characters 0x1b and 0x1c do not count as control characters here. Their literals
// are split because a hex escape takes in each hex digit that follows, and B and C are such
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, MyTrim,
                         ::testing::Values(TrimRow{"CutAtNul", "ABC\0XYZ"s, 0, 0, 0, "ABC"},
                                           TrimRow{"BlanksOnly", "  A B  ", 0, 0, 0, "A B"},
                                           TrimRow{"NulPadded", "  Name\0\0\0"s, 0, 0, 0, "Name"},
                                           TrimRow{"TabStays", "\tA\t", 0, 0, 0, "\tA\t"},
                                           TrimRow{"CutAtBlank", "Word1 Word2", 0, 0, 1, "Word1"},
                                           TrimRow{"CutAtLeadingBlank", " Word", 0, 0, 1, ""},
                                           TrimRow{"CutAtControl", "Line\trest", 0, 1, 0, "Line"},
                                           TrimRow{"TabIsNoBlank", "Line\trest", 0, 0, 1, "Line\trest"},
                                           TrimRow{"EscapeIsNoControl",
                                                   "A\x1b"
                                                   "B\x1c"
                                                   "C",
                                                   0, 1, 0,
                                                   "A\x1b"
                                                   "B\x1c"
                                                   "C"},
                                           TrimRow{"StripCrLf", "Name\r\n", 1, 0, 0, "Name"},
                                           TrimRow{"StripOnlyReturns", "\r\r\r", 1, 0, 0, ""},
                                           TrimRow{"StripEmpty", "", 1, 0, 0, ""},
                                           TrimRow{"StripKeepsEscape", "Name\x1b", 1, 0, 0, "Name\x1b"},
                                           TrimRow{"StripThenBlanks", " Name \r\n", -1, 0, 0, "Name"},
                                           TrimRow{"NoStripKeepsCrLf", "Name\r\n", 0, 0, 0, "Name\r\n"}),
                         testkit::RowName());

struct PathRow {
    const char* name;
    std::string path;
    // With climb set, a last element named pulldata is passed over in favour of the folder above
    // it; withoutExt drops the extension from the result.
    std::int16_t climb, withoutExt;
    std::string element;
};

// Each case gets its own sandbox, which starts the program-wide values afresh.
class FileNameFromPath : public ::testing::TestWithParam<PathRow> {
protected:
    testkit::Sandbox box;
};

TEST_P(FileNameFromPath, TakesTheLastElement) {
    const PathRow& row = GetParam();
    EXPECT_EQ(Print::FileNameFromPath(row.path, row.climb, row.withoutExt), row.element);
}

// Outer blanks and a trailing backslash are dropped before the last element is taken, so
// "C:\\Jobs\\Job1\\" gives "Job1". A drive alone has no element and gives an empty text. Climbing
// repeats while the last element is pulldata, so two of them in a row still end at Job1. The
// comparison is case-sensitive: PULLDATA is returned as a name even when climbing is asked for.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileNameFromPath,
    ::testing::Values(PathRow{"TrailingBackslash", "C:\\Jobs\\Job1\\", 0, 0, "Job1"},
                      PathRow{"DriveOnly", "C:", 0, 0, ""}, PathRow{"Blanks", "  C:\\Jobs\\a.sec  ", 0, 0, "a.sec"},
                      PathRow{"Unc", "\\\\server\\share\\01330.sec", 0, 0, "01330.sec"},
                      PathRow{"UncWithoutExt", "\\\\server\\share\\01330.sec", 0, 1, "01330"},
                      PathRow{"NoFolder", "Report.doc", 0, 0, "Report.doc"},
                      PathRow{"PulldataClimbed", "C:\\Jobs\\Job1\\pulldata", 1, 0, "Job1"},
                      PathRow{"PulldataKept", "C:\\Jobs\\Job1\\pulldata", 0, 0, "pulldata"},
                      PathRow{"PulldataTwice", "C:\\Jobs\\Job1\\pulldata\\pulldata", 1, 0, "Job1"},
                      PathRow{"UpperPulldata", "C:\\Jobs\\Job1\\PULLDATA", 1, 0, "PULLDATA"},
                      PathRow{"UpperPulldataNoClimb", "C:\\Jobs\\Job1\\PULLDATA", 0, 0, "PULLDATA"}),
    testkit::RowName());

struct ExtRow {
    const char* name;
    std::string text;
    std::string result;
};

class FileNameMinusExt : public ::testing::TestWithParam<ExtRow> {
protected:
    testkit::Sandbox box;
};

TEST_P(FileNameMinusExt, DropsTheExtension) { EXPECT_EQ(Print::FileNameMinusExt(GetParam().text), GetParam().result); }

// Not everything after the last dot is an extension: in "01 33 00.13" the .13 belongs to the
// section number and stays. Only the last part is judged, so "01 33 00.13.SEC" loses .SEC and
// keeps .13, while "01 33 00.doc" loses .doc. A trailing dot goes as an empty extension.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileNameMinusExt,
    ::testing::Values(ExtRow{"Sec", "01330.sec", "01330"}, ExtRow{"Section2004", "01 33 00.13", "01 33 00.13"},
                      ExtRow{"Section2004Sec", "01 33 00.13.SEC", "01 33 00.13"},
                      ExtRow{"Doc", "01 33 00.doc", "01 33 00"}, ExtRow{"TrailingDot", "Report.", "Report"},
                      ExtRow{"NoDot", "Report", "Report"}, ExtRow{"Blanks", "  Report.txt ", "Report"}),
    testkit::RowName());

// The name passes through FileNameFromPath and then FileNameMinusExt, so the rule for section
// numbers holds here too: .sec is dropped but .13 is kept.
TEST(QMSecFromPath, GivesTheSectionName) {
    testkit::Sandbox box;
    EXPECT_EQ(Print::QMSecFromPath("C:\\Jobs\\Job1\\01 33 00.sec"), "01 33 00");
    EXPECT_EQ(Print::QMSecFromPath("C:\\Jobs\\Job1\\01 33 00.13"), "01 33 00.13");
}

class TrimTrace : public tracetest::TraceTest {};

TEST_F(TrimTrace, WritesTheLabels) {
    WriteSettings(tracetest::kAllTypes +
                  "[ACTIVATION]\nTURN_TRACE_ON=1\n[WHAT_TRACE_LEVELS_TO_CAPTURE]\n"
                  "CAPTURE_LEVEL_03=1\nCAPTURE_LEVEL_08=1\nCAPTURE_LEVEL_09=1\n");
    // Stops the test if tracing did not start, as there would be no labels to look for.
    ASSERT_TRUE(DebugTrace::InitTrace(false));
    Print::MyTrim("a", 0, 0, 0);
    // This one call writes three nested blocks, each five spaces further in than its caller's, so
    // the expected lines also fix which helper calls which.
    Print::QMSecFromPath("C:\\a.sec");
    DebugTrace::SuspendTrace();
    const std::string body = Body();
    // The block is searched for as a whole, so the order and indent of its lines must match, while
    // other text around it in the trace does no harm.
    EXPECT_NE(body.find(tracetest::Lines(
                  {"", "BEG: Print:Function MyTrim", "END: Print:Function MyTrim", "",
                   "BEG: Print:Function QMSecFromPath", "     BEG: Print:Function FileNameFromPath",
                   "          BEG: Print:Function FileNameMinusExt", "          END: Print:Function FileNameMinusExt",
                   "     END: Print:Function FileNameFromPath", "END: Print:Function QMSecFromPath"})),
              std::string::npos)
        << body;
}

}  // namespace
