/*
 * Runs CleanupString over a table of texts and, with tracing switched on, checks the trace lines
 * it leaves. The table covers which characters survive, the last test the trace of two calls in a
 * row. Both build on a fixture that starts the trace before the test body runs.
 */
#include <gtest/gtest.h>

#include "explorer/base/tests/trace_fixture.h"
#include "explorer/common/Tools_TextPrompt.h"
#include "testkit/row_name.h"

namespace {

using tracetest::Lines;

class CleanupTest : public tracetest::TraceTest {
protected:
    void SetUp() override {
        TraceTest::SetUp();
        // The settings go in before InitTrace, so the trace starts with them in place.
        WriteSettings(tracetest::kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n");
        DebugTrace::InitTrace(true);
    }
};

struct CleanRow {
    const char* name;
    std::string text;
    std::string clean;
};

class CleanupTable : public CleanupTest, public ::testing::WithParamInterface<CleanRow> {};

TEST_P(CleanupTable, KeepsOnlyPrintableSevenBitCharacters) {
    EXPECT_EQ(Tools::CleanupString(GetParam().text), GetParam().clean);
}

// The kept range runs from blank (0x20) to tilde (0x7E), so 0x7F goes although it is a seven-bit
// code. The explicit length 9 carries the NUL and "tail" into the string; a plain literal would
// end at "head".
INSTANTIATE_TEST_SUITE_P(
    Rows, CleanupTable,
    ::testing::Values(CleanRow{"TabReturnLineFeedDropped", "a\tb\r\nc", "abc"},
                      CleanRow{"AboveTildeDropped", "Caf\xE9 \x93quoted\x94 \x7F~", "Caf quoted ~"},
                      CleanRow{"BlankAndTildeKept", " !~ ", " !~ "},
                      CleanRow{"CutAtTheFirstNul", std::string("head\0tail", 9), "head"},
                      CleanRow{"LowControlsDropped", "\x01x\x1Fy", "xy"}, CleanRow{"EmptyStaysEmpty", "", ""}),
    testkit::RowName());

TEST_F(CleanupTest, TracesTheTextBeforeAndAfter) {
    EXPECT_EQ(Tools::CleanupString(""), "");
    // The literal is split because \xE9b would be read as one hexadecimal escape.
    EXPECT_EQ(Tools::CleanupString("a\xE9"
                                   "b"),
              "ab");
    EXPECT_EQ(Body(), Lines({"", "BEG: Tools:Function CleanupString", "     String Before Cleanup: ",
                             "     String After  Cleanup: ", "END: Tools:Function CleanupString", "",
                             "BEG: Tools:Function CleanupString",
                             "     String Before Cleanup: a\xE9"
                             "b",
                             "     String After  Cleanup: ab", "END: Tools:Function CleanupString"}));
}

}  // namespace
