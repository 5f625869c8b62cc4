/*
 * Checks the trace writer from outside: a test puts a settings file in the sandbox, starts tracing
 * with InitTrace, sends lines through TraceMsg and compares the file that results. The settings
 * must be in place before InitTrace reads them, and the answer to an expected message box must be
 * queued before the call that raises it. Most comparisons are exact, down to empty lines, indents
 * and trailing spaces. The table in the middle covers triggers and filters with one shared test
 * body; the tests around it cover file numbering, the settings echo, buffering, suspending and the
 * toggle.
 */
#include <vector>

#include <gtest/gtest.h>

#include "explorer/base/DebugTrace.h"
#include "explorer/base/Lib.h"
#include "explorer/base/tests/trace_fixture.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

using DebugTrace::BEG;
using DebugTrace::DATA;
using DebugTrace::END;
using DebugTrace::ERR;
using DebugTrace::TraceEntryType;
using DebugTrace::TraceMsg;
using tracetest::kAllTypes;
using tracetest::Lines;
using tracetest::TraceTest;
namespace fs = std::filesystem;

// A type whose text is not written. It still shows in the spacing: a BEG right after it gets an
// empty line in front, which a BEG right after another BEG does not.
const TraceEntryType kTypeFive = static_cast<TraceEntryType>(5);

const std::string kRule(58, '=');
const std::string kBannerMiddle = "=====================  TRACE LINES  ======================";
// Follows the text of the line that started the trace, or of the deepest open BEG when the toggle
// started it. Both outer spaces are part of the expected text.
const char* kTriggered = " (*** This is the line that TRIGGERED the trace ***) ";

// The arguments of one TraceMsg call, so that a whole run of calls can be written as a list.
struct Call {
    std::int16_t level;
    std::string text;
    TraceEntryType type;
};

// Sends the calls in list order. The order matters, since BEG and END lines set the depth at which
// later lines are indented.
void RunCalls(const std::vector<Call>& calls) {
    for (const Call& call : calls) TraceMsg(call.level, call.text, call.type);
}

// ---- the golden trace file ----

TEST_F(TraceTest, GoldenTraceFile) {
    // The settings go to the program folder only, so InitTrace has to make the per-user copy
    // itself; the last check of this test compares that copy byte for byte.
    auto settings = testkit::Sandbox::ReadHost(testkit::SourcePath("explorer/base/tests/fixtures/Trace_Settings.ini"));
    testkit::Sandbox::WriteHost(box.Root() / "program" / "Trace" / "Trace_Settings.ini", settings);
    // True does not mean that tracing is on: the next test gets true from the same call while
    // nothing is traced.
    ASSERT_TRUE(DebugTrace::InitTrace(false));
    RunCalls({{1, "SW:Sub Main()", BEG},
              {3, "SW:Function GetSoftwareExecutableNameAndLocation()", BEG},
              {3, "sExeName = Quillmark32.exe", DATA},
              {3, "SW:Function GetSoftwareExecutableNameAndLocation()", END},
              {3, "sIniFolder = C:\\WINDOWS", DATA},
              {6, "ExternalPrograms_Windows : Sleep_ZZ (kernel32)", BEG},
              {7, "Before Call ==> dwMilliseconds = [500]  Return value = SUBROUTINE - No return value", DATA},
              {7, " After Call ==> dwMilliseconds = [500]  Return value = SUBROUTINE - No return value", DATA},
              {6, "ExternalPrograms_Windows : Sleep_ZZ (kernel32)", END},
              {9, "Print:Function MyTrim", BEG},
              {9, "Print:Function MyTrim", END},
              {3, "odd type", kTypeFive},
              {3, "SW:Sub QMWindowsVersion()", BEG},
              {3, "winType = 2", ERR},
              {3, "SW:Sub QMWindowsVersion()", END},
              {1, "SW:Sub Main()", END}});
    // Suspending puts lines still held in memory on disk, so the file is complete before it is
    // read.
    DebugTrace::SuspendTrace();
    EXPECT_TRUE(
        testkit::MatchesGolden(testkit::SourcePath("explorer/base/tests/fixtures/golden_trace.txt"), MaskedTrace()));
    // The settings file was copied from the program folder into the per-user folder.
    EXPECT_EQ(testkit::Sandbox::ReadHost(SettingsFile()), settings);
}

// ---- the settings file of the program folder ----

// The program folder's settings file keeps tracing off until the command line asks for it;
// then the program's own levels 1 to 10 are written, with every entry type.
TEST_F(TraceTest, ShippedSettingsTraceOnlyWhenAsked) {
    // Read from the built program, not from a fixture, so a change to the shipped settings that
    // breaks these expectations shows up here.
    const std::string shipped =
        testkit::Sandbox::ReadHost(testkit::BuiltProgramFolder() / "Trace" / "Trace_Settings.ini");
    testkit::Sandbox::WriteHost(box.Root() / "program" / "Trace" / "Trace_Settings.ini", shipped);
    ASSERT_TRUE(DebugTrace::InitTrace(false));
    // Tracing is off, so this call must not even create the trace file.
    TraceMsg(3, "not written", DATA);
    EXPECT_FALSE(fs::exists(TraceFile()));
    EXPECT_EQ(testkit::Sandbox::ReadHost(SettingsFile()), shipped);

    // The argument true starts tracing although the file says TURN_TRACE_ON=0, and the settings
    // file is not changed for it: the echo below still shows the 0.
    ASSERT_TRUE(DebugTrace::InitTrace(true));
    // Levels 10 and 11 sit on either side of the limit: the first is written, the second dropped,
    // and CAPTURE_LEVEL_11 is missing from the echo too.
    RunCalls(
        {{1, "SW:Sub Main()", BEG}, {10, "level ten", DATA}, {11, "level eleven", DATA}, {1, "SW:Sub Main()", END}});
    DebugTrace::SuspendTrace();
    EXPECT_EQ(Lines({"", "BEG: SW:Sub Main()", "     level ten", "END: SW:Sub Main()"}), Body());
    const std::string trace = Trace();
    EXPECT_NE(std::string::npos, trace.find("TURN_TRACE_ON=0\r\n"));
    EXPECT_NE(std::string::npos, trace.find("CAPTURE_LEVEL_10=1\r\n"));
    EXPECT_EQ(std::string::npos, trace.find("CAPTURE_LEVEL_11"));
    EXPECT_NE(std::string::npos, trace.find("MAXIMUM_TRACE_NESTING_DEPTH=99\r\n"));
}

// ---- numbered trace files ----

TEST_F(TraceTest, OldTraceGoesToTheNextFreeNumber) {
    // The file leaves tracing off, so both traces below start through the argument alone.
    WriteSettings("[ACTIVATION]\nTURN_TRACE_ON=0\n");
    testkit::Sandbox::WriteHost(TraceFile(), "old trace\r\n");
    testkit::Sandbox::WriteHost(TraceFolder() / "QM_TRACE_0001.TXT", "first\r\n");
    // Numbers 1 and 3 are taken, which leaves a gap at 2. The old trace must fill that gap rather
    // than go to 4, one past the highest.
    testkit::Sandbox::WriteHost(TraceFolder() / "QM_TRACE_0003.TXT", "third\r\n");
    DebugTrace::InitTrace(true);
    EXPECT_EQ(testkit::Sandbox::ReadHost(TraceFolder() / "QM_TRACE_0002.TXT"), "old trace\r\n");
    EXPECT_EQ(testkit::Sandbox::ReadHost(TraceFolder() / "QM_TRACE_0001.TXT"), "first\r\n");
    EXPECT_EQ(Trace().rfind("Start of QM trace session\r\n", 0), 0u);
    // Kept now because the next start moves this trace away. With 1, 2 and 3 then in use, it must
    // turn up unchanged as number 4.
    const std::string second = Trace();
    DebugTrace::InitTrace(true);
    EXPECT_EQ(testkit::Sandbox::ReadHost(TraceFolder() / "QM_TRACE_0004.TXT"), second);
}

// With no earlier trace there is nothing to set aside. The start comes from TURN_TRACE_ON=1 here,
// not from the argument, and InitTrace creates the trace file before any line is sent.
TEST_F(TraceTest, FirstStartMakesNoCopy) {
    WriteSettings("[ACTIVATION]\nTURN_TRACE_ON=1\n");
    DebugTrace::InitTrace(false);
    EXPECT_FALSE(fs::exists(TraceFolder() / "QM_TRACE_0001.TXT"));
    EXPECT_TRUE(fs::exists(TraceFile()));
}

// ---- the table: triggers, deepest nesting, level and type filters ----

struct TraceRow {
    const char* name;
    // The whole text of the settings file. A type key behaves differently when empty and when
    // missing: CAPTURE_BEG_TRACE_TYPE= keeps BEG lines on, while leaving the key out turns them
    // off.
    std::string settings;
    // Passed to InitTrace. Rows about triggers use false, so that the trigger and not the start
    // turns tracing on; the others use true.
    bool requested;
    // Each open BEG indents what follows by five spaces, so a third nested BEG has ten. A BEG of a
    // level that is not captured adds no indent, but one hidden only by its type still does.
    std::vector<Call> calls;
    std::string box;  // a part of the trigger's message box; empty for none
    // Compared whole with Body(), so a missing or additional empty line fails the row as surely as
    // a wrong text.
    std::string body;
};

class TraceTable : public TraceTest, public ::testing::WithParamInterface<TraceRow> {};

TEST_P(TraceTable, WritesTheseLines) {
    const TraceRow& row = GetParam();
    WriteSettings(row.settings);
    // Queued before tracing starts, since the box comes up in the middle of RunCalls. A row
    // without a box queues nothing, as an answer left over would be wrong.
    if (!row.box.empty()) box.Ui().AnswerMessage(win::IDOK, row.box);
    DebugTrace::InitTrace(row.requested);
    RunCalls(row.calls);
    DebugTrace::SuspendTrace();
    EXPECT_EQ(Body(), row.body);
}

// Built from kRule and kBannerMiddle, so it has to stay below them: strings in one source file are
// initialised in the order of their definitions.
const std::string kBanner = "\r\n" + kRule + "\r\n" + kBannerMiddle + "\r\n" + kRule + "\r\n\r\n";
// What a trace started by a trigger holds ahead of its first replayed line. The space before the
// first line break belongs to the text.
const std::string kTriggeredHead = "**** TRACE HAS BEEN TRIGGERED **** \r\n\r\n" + kBanner;
// Labels about as long as a depth keeps in itself, and longer: replayed whole all the same.
const std::string kLabel96 = "Lib:Function " + std::string(83, 'S');
// The prefix "Lib:Function " has 13 characters, so 84 more make 97, one longer than the label
// above; the long one below comes to 313.
const std::string kLabel97 = "Lib:Function " + std::string(84, 'L');
const std::string kLabelLong = "Lib:Function " + std::string(300, 'X');

// A trigger replays the calls still open, not what went by: in LevelTrigger the BEG lines of A and
// B come back but the data line x does not, and in LongLabelsReplayedWhole the finished S is left
// out. An empty trigger key is passed over and later ones still count. Text triggers ignore case:
// "save" matches SaveFile and is reported as SAVE. In DeepestNesting the limit is 2, so C, at
// depth three, is dropped together with its data and its END, while B and A still close normally.
INSTANTIATE_TEST_SUITE_P(
    Rows, TraceTable,
    ::testing::Values(
        TraceRow{"LevelTrigger",
                 kAllTypes + "[ACTIVATION]\nTURN_TRACE_ON=0\n[WHAT_TRACE_LEVELS_TO_CAPTURE]\n"
                             "CAPTURE_LEVEL_03=1\nCAPTURE_LEVEL_11=1\n"
                             "[TRACE_LEVEL_TRIGGERS]\nTRACE_LEVEL_TRIGGER_01=\nTRACE_LEVEL_TRIGGER_02=11\n",
                 false,
                 {{3, "A", BEG},
                  {3, "B", BEG},
                  {3, "x", DATA},
                  {11, "C", BEG},
                  {11, "C", END},
                  {3, "B", END},
                  {3, "A", END}},
                 "Tracing has been automatically triggered by encountering a level 11 trace line",
                 kTriggeredHead + Lines({"", "BEG: A", "     BEG: B", "          BEG: C" + std::string(kTriggered),
                                         "          END: C", "     END: B", "END: A"})},
        TraceRow{
            "LongLabelsReplayedWhole",
            kAllTypes + "[ACTIVATION]\nTURN_TRACE_ON=0\n[WHAT_TRACE_LEVELS_TO_CAPTURE]\n"
                        "CAPTURE_LEVEL_03=1\nCAPTURE_LEVEL_11=1\n"
                        "[TRACE_LEVEL_TRIGGERS]\nTRACE_LEVEL_TRIGGER_01=11\n",
            false,
            {{3, kLabelLong, BEG},
             {3, kLabel97, BEG},
             {3, kLabel96, BEG},
             {3, "S", BEG},
             {3, "S", END},
             {11, "C", BEG},
             {11, "C", END},
             {3, kLabel96, END}},
            "Tracing has been automatically triggered by encountering a level 11 trace line",
            kTriggeredHead + Lines({"", "BEG: " + kLabelLong, "     BEG: " + kLabel97, "          BEG: " + kLabel96,
                                    "               BEG: C" + std::string(kTriggered), "               END: C",
                                    "          END: " + kLabel96})},
        TraceRow{"TextTrigger",
                 kAllTypes + "[ACTIVATION]\nTURN_TRACE_ON=0\n[WHAT_TRACE_LEVELS_TO_CAPTURE]\n"
                             "CAPTURE_LEVEL_03=1\n[TRACE_TEXT_TRIGGERS]\nTRACE_TEXT_TRIGGER_01=\n"
                             "TRACE_TEXT_TRIGGER_02=\nTRACE_TEXT_TRIGGER_03=save\n",
                 false,
                 {{3, "SW:Sub Main()", BEG},
                  {3, "Lib:Function SaveFile", BEG},
                  {3, "Lib:Function SaveFile", END},
                  {3, "SW:Sub Main()", END}},
                 "Tracing has been automatically triggered by encountering a trace line that  "
                 "contained: SAVE",
                 kTriggeredHead +
                     Lines({"", "BEG: SW:Sub Main()", "     BEG: Lib:Function SaveFile" + std::string(kTriggered),
                            "     END: Lib:Function SaveFile", "END: SW:Sub Main()"})},
        TraceRow{
            "DeepestNesting",
            kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n"
                        "[HOW_MUCH_TO_CAPTURE]\nMAXIMUM_TRACE_NESTING_DEPTH=2\n",
            true,
            {{3, "A", BEG}, {3, "B", BEG}, {3, "C", BEG}, {3, "d", DATA}, {3, "C", END}, {3, "B", END}, {3, "A", END}},
            "",
            Lines({"", "BEG: A", "     BEG: B", "     END: B", "END: A"})},
        TraceRow{"LevelFilter",
                 kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\nCAPTURE_LEVEL_09=0\n",
                 true,
                 {{3, "A", BEG}, {9, "h", BEG}, {3, "x", DATA}, {9, "h", END}, {3, "A", END}},
                 "",
                 Lines({"", "BEG: A", "     x", "END: A"})},
        TraceRow{"TypeFilter",
                 "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n"
                 "[WHAT_TRACE_TYPES_TO_CAPTURE]\nCAPTURE_BEG_TRACE_TYPE=1\n"
                 "CAPTURE_END_TRACE_TYPE=1\nCAPTURE_DATA_TRACE_TYPE=0\n"
                 "CAPTURE_ERROR_TRACE_TYPE=1\n",
                 true,
                 {{3, "A", BEG}, {3, "x", DATA}, {3, "e", ERR}, {3, "A", END}},
                 "",
                 Lines({"", "BEG: A", "     ERR: e", "END: A"})},
        TraceRow{"TypeKeyEmptyKeepsItOn",
                 "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n"
                 "[WHAT_TRACE_TYPES_TO_CAPTURE]\nCAPTURE_BEG_TRACE_TYPE=\n"
                 "CAPTURE_END_TRACE_TYPE=1\nCAPTURE_DATA_TRACE_TYPE=1\n"
                 "CAPTURE_ERROR_TRACE_TYPE=1\n",
                 true,
                 {{3, "A", BEG}, {3, "A", END}},
                 "",
                 Lines({"", "BEG: A", "END: A"})},
        TraceRow{"TypeKeyMissingTurnsItOff",
                 "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n"
                 "[WHAT_TRACE_TYPES_TO_CAPTURE]\nCAPTURE_END_TRACE_TYPE=1\n"
                 "CAPTURE_DATA_TRACE_TYPE=1\nCAPTURE_ERROR_TRACE_TYPE=1\n",
                 true,
                 {{3, "A", BEG}, {3, "x", DATA}, {3, "A", END}},
                 "",
                 Lines({"     x", "END: A"})},
        TraceRow{"DataAfterEndGetsEmptyLine",
                 kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n",
                 true,
                 {{3, "A", BEG}, {3, "x", DATA}, {3, "A", END}, {3, "y", DATA}},
                 "",
                 Lines({"", "BEG: A", "     x", "END: A", "", "y"})},
        TraceRow{"TypeFiveWritesNothing",
                 kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n",
                 true,
                 {{3, "A", BEG}, {3, "odd", kTypeFive}, {3, "B", BEG}},
                 "",
                 Lines({"", "BEG: A", "", "     BEG: B"})},
        TraceRow{"LevelOutOfRangeIgnored",
                 kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n",
                 true,
                 {{3, "A", BEG}, {0, "zero", BEG}, {21, "high", BEG}, {3, "A", END}},
                 "",
                 Lines({"", "BEG: A", "END: A"})}),
    testkit::RowName());

// The single call below fits both keys, by its text and by its level, so reading either of them
// would start a trace and create the file.
TEST_F(TraceTest, KeysNumberedAboveTwentyAreNotRead) {
    WriteSettings(
        "[ACTIVATION]\nTURN_TRACE_ON=0\n[TRACE_TEXT_TRIGGERS]\nTRACE_TEXT_TRIGGER_21=foo\n"
        "[TRACE_LEVEL_TRIGGERS]\nTRACE_LEVEL_TRIGGER_21=3\n");
    DebugTrace::InitTrace(false);
    TraceMsg(3, "foo", BEG);  // an unexpected box would fail the test
    EXPECT_FALSE(fs::exists(TraceFile()));
}

// ---- the settings echo ----

TEST_F(TraceTest, EchoHoldsTheKeysThatReadAValue) {
    // Covers the cases the echo tells apart: the empty TURN_TRACE_ON and the level set to 0 are
    // left out, while the nesting depth, turbo mode and flush interval appear with their defaults
    // though the file does not name them. The spaces around Form are trimmed.
    WriteSettings(
        "[ACTIVATION]\nTURN_TRACE_ON=\n[WHAT_TRACE_LEVELS_TO_CAPTURE]\n"
        "CAPTURE_LEVEL_02=1\nCAPTURE_LEVEL_04=0\n[WHAT_TRACE_TYPES_TO_CAPTURE]\n"
        "CAPTURE_END_TRACE_TYPE=1\n[TRACE_TEXT_TRIGGERS]\nTRACE_TEXT_TRIGGER_05= Form \n");
    box.Ui().AnswerMessage(win::IDOK, "contained: FORM");
    DebugTrace::InitTrace(false);
    // BEG lines are switched off here, as their type key is missing, yet the line still sets off
    // the trigger: triggers look at a line before the type filter can drop it.
    TraceMsg(2, "frmMain:Sub Form_Load()", BEG);
    const std::string expected = Lines({"Start of QM trace session", "", "Date: <masked>", "Time: <masked>", "",
                                        "\r\n[WHAT_TRACE_LEVELS_TO_CAPTURE]\r\nCAPTURE_LEVEL_02=1\r\n"
                                        "\r\n[WHAT_TRACE_TYPES_TO_CAPTURE]\r\nCAPTURE_END_TRACE_TYPE=1\r\n"
                                        "\r\n[HOW_MUCH_TO_CAPTURE]\r\nMAXIMUM_TRACE_NESTING_DEPTH=99\r\n"
                                        "\r\n[TRACE_TEXT_TRIGGERS]\r\nTRACE_TEXT_TRIGGER_05=Form\r\n"
                                        "\r\n[TURBO_MODE]\r\nUSE_TURBO_MODE=0\r\n"
                                        "NUMBER_OF_TRACE_LINES_BEFORE_FLUSHING_BUFFERS_TO_DISK=99999\r\n",
                                        "**** TRACE HAS BEEN TRIGGERED **** ", ""});
    DebugTrace::SuspendTrace();
    // Only the front of the file is compared, up to the trigger notice; the banner and the lines
    // after it are left to the table.
    EXPECT_EQ(MaskedTrace().substr(0, expected.size()), expected);
}

// ---- writing: normal mode appends per line, turbo mode keeps the file open ----

TEST_F(TraceTest, NormalModeAppendsEachLine) {
    WriteSettings(kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n");
    DebugTrace::InitTrace(true);
    TraceMsg(3, "first", DATA);
    EXPECT_TRUE(Trace().ends_with("first\r\n"));
    std::string before = Trace();
    // The file is changed between two calls to show that a line goes to the current end of the
    // file, after "outside", and not to a position remembered from the line before.
    testkit::Sandbox::WriteHost(TraceFile(), before + "outside\r\n");
    TraceMsg(3, "second", DATA);
    EXPECT_EQ(Trace(), before + "outside\r\nsecond\r\n");
}

// No flush interval is set, so the default of 99999 lines applies and a single line stays in
// memory until something flushes it.
TEST_F(TraceTest, TurboModeReachesDiskOnFlush) {
    WriteSettings(kAllTypes +
                  "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n"
                  "[TURBO_MODE]\nUSE_TURBO_MODE=1\n");
    DebugTrace::InitTrace(true);
    TraceMsg(3, "buffered", DATA);
    EXPECT_EQ(Trace().find("buffered"), std::string::npos);
    DebugTrace::FlushTraceFile();
    EXPECT_TRUE(Trace().ends_with("buffered\r\n"));
    // Tracing goes on after a flush, and this second line reaches the disk through SuspendTrace
    // instead, without a flush of its own.
    TraceMsg(3, "after flush", DATA);
    DebugTrace::SuspendTrace();
    EXPECT_TRUE(Trace().ends_with("buffered\r\nafter flush\r\n"));
}

// With an interval of 1 the line must be on disk at once, so the file is read without a flush or a
// suspend before it.
TEST_F(TraceTest, TurboModeFlushInterval) {
    WriteSettings(kAllTypes +
                  "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n[TURBO_MODE]\n"
                  "USE_TURBO_MODE=1\nNUMBER_OF_TRACE_LINES_BEFORE_FLUSHING_BUFFERS_TO_DISK=1\n");
    DebugTrace::InitTrace(true);
    TraceMsg(3, "on disk", DATA);
    EXPECT_TRUE(Trace().ends_with("on disk\r\n"));
}

// ---- suspending, changed texts, the caption and the toggle ----

TEST_F(TraceTest, SuspendedCallsAreIgnored) {
    WriteSettings(kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n");
    DebugTrace::InitTrace(true);
    TraceMsg(3, "A", BEG);
    DebugTrace::SuspendTrace();
    // Sent while suspended, this BEG is neither written nor counted as an open call: the END of A
    // comes out without an indent.
    TraceMsg(3, "hidden", BEG);
    DebugTrace::ResumeTrace();
    TraceMsg(3, "A", END);
    EXPECT_EQ(Body(), Lines({"", "BEG: A", "END: A"}));
}

TEST_F(TraceTest, ChangedTextWritesOnlyChanges) {
    // Level 10 is the only one captured, so the three lines expected below also show that both
    // functions write at that level.
    WriteSettings(kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_10=1\n");
    DebugTrace::InitTrace(true);
    DebugTrace::TraceChangedText("Status: ready");
    DebugTrace::TraceChangedText("Status: ready");
    // Goes through Lib but shares the remembered text with TraceChangedText. That is why "Status:
    // ready" is written again afterwards: a text is compared with the last one, not with all seen
    // before.
    Lib::TraceNoteAlt("Status: busy", 3);
    DebugTrace::TraceChangedText("Status: ready");
    EXPECT_EQ(Body(), Lines({"Status: ready", "Lib : Status: busy", "Status: ready"}));
}

// The ending " - TRACING" is taken off while tracing is off and added while it is on. Captions
// that are already right come back unchanged, so repeated calls never add it twice.
TEST_F(TraceTest, CaptionFollowsTracing) {
    WriteSettings("[ACTIVATION]\nTURN_TRACE_ON=0\n");
    DebugTrace::InitTrace(false);
    EXPECT_EQ(DebugTrace::TraceCaption("Quillmark - HOSPITAL - TRACING"), "Quillmark - HOSPITAL");
    EXPECT_EQ(DebugTrace::TraceCaption("Quillmark - HOSPITAL"), "Quillmark - HOSPITAL");
    DebugTrace::InitTrace(true);
    EXPECT_EQ(DebugTrace::TraceCaption("Quillmark - HOSPITAL"), "Quillmark - HOSPITAL - TRACING");
    EXPECT_EQ(DebugTrace::TraceCaption("Quillmark - HOSPITAL - TRACING"), "Quillmark - HOSPITAL - TRACING");
}

TEST_F(TraceTest, ToggleOnReplaysTheCallChainAndOffClosesTheTrace) {
    WriteSettings(kAllTypes + "[ACTIVATION]\nTURN_TRACE_ON=0\n[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n");
    DebugTrace::InitTrace(false);
    // Nothing is written yet, but both calls are remembered as open; the toggle replays them and
    // marks the deeper one as the line that started the trace.
    RunCalls({{3, "frmMain:Sub Form_Load()", BEG}, {3, "frmMain:Sub Form_KeyUp()", BEG}});
    box.Ui().AnswerMessage(win::IDOK, "Tracing has been turned ON");
    DebugTrace::ToggleTrace();
    RunCalls({{3, "frmMain:Sub Form_KeyUp()", END}});
    box.Ui().AnswerMessage(win::IDOK, "Tracing has been turned OFF");
    DebugTrace::ToggleTrace();
    // Sent after the toggle has closed the trace. If it were written, the file would no longer end
    // with the expected closing lines.
    TraceMsg(3, "not written", DATA);
    std::string masked = MaskedTrace();
    // Only the end of the file is compared, because the settings echo stands before it. The banner
    // and the replayed chain must follow the toggle's own notice.
    const std::string tail =
        "**** TRACE HAS TURNED ON BY <CTRL><ALT><SHIFT><F12> **** \r\n" + kBanner +
        Lines({"", "BEG: frmMain:Sub Form_Load()", "     BEG: frmMain:Sub Form_KeyUp()" + std::string(kTriggered),
               "     END: frmMain:Sub Form_KeyUp()", "",
               "**** TRACE HAS BEEN TURNED OFF BY <CTRL><ALT><SHIFT><F12> **** ", "", "Date: <masked>",
               "Time: <masked>", ""});
    // Guards the subtraction below: the sizes are unsigned, so a shorter trace would wrap round to
    // a huge start position and make substr throw.
    ASSERT_GE(masked.size(), tail.size());
    EXPECT_EQ(masked.substr(masked.size() - tail.size()), tail);
}

// ---- failures ----

TEST_F(TraceTest, MissingProgramCopyOfSettingsLeavesTracingOff) {
    // No settings file is put in the program folder here, so the copy to the per-user folder has
    // nothing to read.
    const std::string source = Startup::Globals().sProgramFolder + "\\Trace\\Trace_Settings.ini";
    // The expected part stops after " to ", so the test does not depend on the destination path.
    box.Ui().AnswerMessage(win::IDOK, "Error in copying " + source + " to ");
    DebugTrace::InitTrace(false);
    // An assertion rather than an expectation, since the lines below index the first prompt and
    // must not run on an empty list.
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_EQ(box.Ui().Prompts()[0].title, "Trace settings file");
    EXPECT_EQ(box.Ui().Prompts()[0].type, win::MB_OK | win::MB_ICONEXCLAMATION);
    // The caption serves as the sign of the tracing state: no " - TRACING" is added, so tracing
    // stayed off.
    EXPECT_EQ(DebugTrace::TraceCaption("Quillmark"), "Quillmark");
    EXPECT_TRUE(fs::exists(TraceFolder()));
    EXPECT_FALSE(fs::exists(TraceFile()));
}

}  // namespace
