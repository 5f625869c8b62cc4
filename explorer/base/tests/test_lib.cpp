/*
 * Checks the error box of Lib::MyErr, the enter and exit lines of the trace helpers and scopes,
 * and the labels of traced properties. The fixtures write trace settings, start the trace and then
 * compare the whole trace body, so an extra or missing line fails a test. The pending error in
 * vb::Err() is state shared between tests, which is why the fixture clears it at the end.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "explorer/base/Lib.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/TracedProperty.h"
#include "explorer/base/tests/trace_fixture.h"
#include "platform/vb_error.h"
#include "testkit/row_name.h"

namespace {

using tracetest::Lines;
using tracetest::TraceTest;
namespace fs = std::filesystem;

class LibTest : public TraceTest {
protected:
    void SetUp() override {
        TraceTest::SetUp();
        // The settings have to be on disk before InitTrace runs. Levels 3 and 4 are the ones the
        // scopes and helpers below are called with.
        WriteSettings(tracetest::kAllTypes +
                      "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\nCAPTURE_LEVEL_04=1\n");
        DebugTrace::InitTrace(true);
    }
    void TearDown() override {
        vb::Err().Clear();
        TraceTest::TearDown();
    }
};

struct MyErrRow {
    const char* name;
    std::int32_t number;
    std::string description;
    std::string phrase;
    std::string box;
};

class MyErrTable : public LibTest, public ::testing::WithParamInterface<MyErrRow> {};

TEST_P(MyErrTable, ShowsTheStandardBoxAndTracesIt) {
    const MyErrRow& row = GetParam();
    // Number 0 stands for no pending error, so that row leaves vb::Err() untouched and expects a
    // box with "Error: 0 - " and no description.
    if (row.number != 0) vb::Err().SetFrom(vb::Error(row.number, row.description));
    box.Ui().AnswerMessage(win::IDOK, "The following error occurred ");
    Lib::MyErr(row.phrase);
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    const ui::Prompt& prompt = box.Ui().Prompts()[0];
    EXPECT_EQ(prompt.text, row.box);
    EXPECT_EQ(prompt.title, "Quillmark");
    EXPECT_EQ(prompt.type, win::MB_OK | win::MB_ICONEXCLAMATION);
    EXPECT_EQ(box.Ui().Beeps(), 1);
    EXPECT_EQ(Body(),
              Lines({"", "BEG: Lib:MyErr", "     sMsg = " + row.phrase, "     Err = " + std::to_string(row.number),
                     "     Err.Description = " + row.description, "END: Lib:MyErr"}));
    // The report leaves the pending error as it was.
    EXPECT_EQ(vb::Err().Number, row.number);
    EXPECT_EQ(vb::Err().Description, row.description);
}

// The fixed opening ends in a blank and some phrases begin with one, hence the double blank in the
// expected text. The component error is an unsigned code shown as a signed number: 0x80040154 is
// 2147746132, and less 4294967296 that gives -2147221164.
INSTANTIATE_TEST_SUITE_P(
    Rows, MyErrTable,
    ::testing::Values(MyErrRow{"FileNotFound", 53, "File not found", " while attempting to write to file C:\\x.sec",
                               "The following error occurred  while attempting to write to file C:\\x.sec"
                               "\r\n\r\nError: 53 - File not found"},
                      MyErrRow{"OutsideComponent", static_cast<std::int32_t>(0x80040154u), "Class not registered",
                               "while attempting to display address book.",
                               "The following error occurred while attempting to display address book."
                               "\r\n\r\nError: -2147221164 - Class not registered"},
                      MyErrRow{"EmptyPhrase", 5, "Invalid procedure call or argument", "",
                               "The following error occurred \r\n\r\nError: 5 - Invalid procedure call or argument"},
                      MyErrRow{"NoErrorPending", 0, "", " while initializing Quillmark",
                               "The following error occurred  while initializing Quillmark\r\n\r\nError: 0 - "}),
    testkit::RowName());

// These helpers write "Lib : " with blanks around the colon, unlike the "Lib:" that callers put
// into scope labels themselves.
TEST_F(LibTest, TraceHelpersPutTheModulePrefixFirst) {
    Lib::TraceEnter("ExistsFile", 4);
    Lib::TraceExit("ExistsFile", 4);
    EXPECT_EQ(Body(), Lines({"", "BEG: Lib : ExistsFile", "END: Lib : ExistsFile"}));
}

// A scope is destroyed during unwinding as well, so its end must tell an exception from a normal
// return: the raising block leaves a BEG line without an END line.
TEST_F(LibTest, ScopeWritesExitOnNormalReturnOnly) {
    { DebugTrace::TraceScope outer(3, "Lib:Function Returns"); }
    try {
        DebugTrace::TraceScope scope(3, "Lib:Function Raises");
        throw vb::Error(53);
    } catch (const vb::Error&) {
    }
    EXPECT_EQ(Body(),
              Lines({"", "BEG: Lib:Function Returns", "END: Lib:Function Returns", "", "BEG: Lib:Function Raises"}));
}

// A label composed at run time is the scope's own: its exit line shows the label as it was
// given, whatever becomes of the caller's text (short labels sit inside the text itself).
TEST_F(LibTest, ScopeKeepsAComposedLabelAsGiven) {
    // The loop variable is a copy that the body may overwrite. One label has 9 characters and the
    // other 30, so both a short text and one too long for the usual in-place storage are covered.
    for (std::string label : {std::string("Lib:Sub A"), std::string("Lib:Function ") + "ComposedAtRunTime"}) {
        const std::string given = label;
        {
            DebugTrace::TraceScope scope(3, label);
            label = "changed meanwhile";
        }
        { DebugTrace::TraceScope scope(3, std::string(given)); }
    }
    EXPECT_EQ(Body(), Lines({"", "BEG: Lib:Sub A", "END: Lib:Sub A", "", "BEG: Lib:Sub A", "END: Lib:Sub A", "",
                             "BEG: Lib:Function ComposedAtRunTime", "END: Lib:Function ComposedAtRunTime", "",
                             "BEG: Lib:Function ComposedAtRunTime", "END: Lib:Function ComposedAtRunTime"}));
}

// A property's trace label names the class and the property whole, however long they are.
TEST_F(TraceTest, PropertyLabelsNameClassAndPropertyWhole) {
    WriteSettings(tracetest::kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_05=1\n");
    DebugTrace::InitTrace(true);
    // Makes a class name of 11 + 70 = 81 characters, long enough to show a label cut by a small
    // fixed buffer.
    const std::string longClass = "SOJobOutRec" + std::string(70, 'C');
    int member = 1;
    for (const std::string& className : {std::string("SOJobOutRec"), longClass}) {
        Projects::TracedLet(className.c_str(), "Status", member, 2);
        EXPECT_EQ(Projects::TracedGet(className.c_str(), "Status", member), 2);
    }
    EXPECT_EQ(Body(), Lines({"", "BEG: SOJobOutRec:Let Status", "END: SOJobOutRec:Let Status", "",
                             "BEG: SOJobOutRec:Get Status", "END: SOJobOutRec:Get Status", "",
                             "BEG: " + longClass + ":Let Status", "END: " + longClass + ":Let Status", "",
                             "BEG: " + longClass + ":Get Status", "END: " + longClass + ":Get Status"}));
}

}  // namespace
