// The pattern that every wrapper shares: argument renderings, the two argument lines and
// their departures, the levels and entry types of the four lines.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "explorer/base/boundary/DeclareTable.h"
#include "explorer/base/boundary/tests/boundary_test.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "testkit/row_name.h"

namespace {

using namespace DeclareTable;
using boundary_test::Line;

// The rendering is kept as a function so that it runs inside the test body, not while the list of
// cases is being built.
struct RenderCase {
    const char* name;
    std::function<std::string()> render;
    std::string expected;
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

// Trace adds to the line it is given, so starting from an empty one leaves exactly this argument's
// entry.
template <class K>
std::string Traced(K kind) {
    std::string line;
    kind.Trace(line);
    return line;
}

class Renders : public ::testing::TestWithParam<RenderCase> {};

TEST_P(Renders, TheEntryOfItsKind) { EXPECT_EQ(GetParam().render(), GetParam().expected); }

// The length is passed because the literal holds zero bytes; without it the string would stop
// after "ab". The case then proves that a buffer is traced whole, zeros and blanks included.
std::string fill("ab\0\0  ", 6);

// An entry closes with two blanks so that entries can be joined without a separator, and an
// untraced argument adds nothing at all. Null and empty texts render alike.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Renders,
    ::testing::Values(
        RenderCase{"NumberPlainDecimal", [] { return Traced(Number<"dwMilliseconds">{500}); },
                   "dwMilliseconds = [500]  "},
        RenderCase{"NumberAllBitsSet", [] { return Traced(Number<"n">{static_cast<std::int32_t>(0xFFFFFFFFu)}); },
                   "n = [-1]  "},
        RenderCase{"ShortLowest", [] { return Traced(Short<"PType">{-32768}); }, "PType = [-32768]  "},
        RenderCase{"ShortHighest", [] { return Traced(Short<"PType">{32767}); }, "PType = [32767]  "},
        RenderCase{"HandleZero", [] { return Traced(Handle<"hWnd">{0}); }, "hWnd = [Zero]  "},
        RenderCase{"HandleOne", [] { return Traced(Handle<"hWnd">{1}); }, "hWnd = [Non-Zero]  "},
        RenderCase{"HandleNegative", [] { return Traced(Handle<"hWnd">{0x80000001u}); }, "hWnd = [Non-Zero]  "},
        RenderCase{"LabelWithTwoBlanks", [] { return Traced(Handle<"hKey ">{7}); }, "hKey  = [Non-Zero]  "},
        RenderCase{"Text", [] { return Traced(Text<"lpFileName">{"C:\\a b.ini"}); }, "lpFileName = [C:\\a b.ini]  "},
        RenderCase{"EmptyText", [] { return Traced(Text<"pv">{""}); }, "pv = []  "},
        RenderCase{"NullText", [] { return Traced(Text<"pv">{nullptr}); }, "pv = []  "},
        RenderCase{"BufferWhole", [] { return Traced(Buffer<"lpBuf">{fill}); }, "lpBuf = [" + fill + "]  "},
        RenderCase{"NullBuffer", [] { return Traced(Buffer<"secNam">{nullptr}); }, "secNam = []  "},
        RenderCase{"ReservedAsNumber", [] { return Traced(Reserved<"lpRes">{0}); }, "lpRes = [0]  "},
        RenderCase{"UntracedNothing", [] { return Traced(Untraced<Number<"wFormat">>{{13}}); }, ""},
        RenderCase{"FileTimeHighFirst",
                   [] {
                       // The record's members are low half first, so 5 is the low part, while the
                       // trace prints the high part first. 0x80000000 read as a signed number is
                       // -2147483648.
                       return Traced(FileTime<"lpFT1">{win::FILETIME{5, 0x80000000u}});
                   },
                   "lpFT1.dwHighDateTime = [-2147483648]  lpFT1.dwLowDateTime = [5]  "},
        RenderCase{"ZeroOrNonZeroOfZero", [] { return ZeroOrNonZero(0); }, "Zero"},
        RenderCase{"ZeroOrNonZeroOfNegative", [] { return ZeroOrNonZero(-5); }, "Non-Zero"}),
    testkit::RowName());

// What an argument kind may cross as: a row whose kinds do not fit the exported function's
// declared parameters does not compile.
static_assert(CrossesAs<char*, const char*>, "a text as a const text");
static_assert(!CrossesAs<const char*, char*>, "a const text never as a text the function may write");
// A change of sign is allowed because both integers have the same width, so the function writes
// exactly the bytes of the variable.
static_assert(CrossesAs<std::int32_t*, std::uint32_t*>, "a Long variable as an unsigned one");
// Through a 16-bit address the function would fill just half of the 32-bit variable and leave the
// other half stale.
static_assert(!CrossesAs<std::int32_t*, std::int16_t*>, "never as a narrower integer's address");
static_assert(!CrossesAs<std::int32_t*, char*>, "never as a text");
static_assert(!CrossesAs<std::int32_t, char*>, "a number never as an address");
// SendMessageString_ZZ depends on this to pass a text as lParam.
static_assert(CrossesAs<char*, std::intptr_t>, "a text as a message's pointer-wide number");
// An address wider than 32 bits would lose its upper part.
static_assert(!CrossesAs<char*, std::int32_t>, "never as a narrower number");

// The trace shows [] for both, so the difference has to be checked on the crossing value. Windows
// functions often read null as "not given" and an empty text as a real value.
TEST(Crossing, NullTextCrossesAsNullAddressAndEmptyTextAsEmptyText) {
    Text<"a"> null{nullptr};
    Text<"a"> empty{""};
    EXPECT_EQ(null.Cross(), nullptr);
    ASSERT_NE(empty.Cross(), nullptr);
    EXPECT_EQ(*empty.Cross(), '\0');
    EXPECT_EQ(Buffer<"b">{nullptr}.Cross(), nullptr);
    EXPECT_EQ(Reserved<"r">{0}.Cross(), nullptr);
}

// Unlike RenderCase, the line here is already built when the case is made; the test body just
// compares it.
struct LineCase {
    const char* name;
    std::string line;
    std::string expected;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class ArgumentLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ArgumentLine, IsBuiltAsTheRowSays) { EXPECT_EQ(GetParam().line, GetParam().expected); }

// Named constants, because AfterLine takes the result by address and uses null to mean that there
// is none.
const std::int32_t kFive = 5;
const std::int32_t kMinusOne = -1;

// No result exists yet at this point, so a flag tells whether the row is a procedure.
std::string Before(std::string_view entries, bool procedure, const Style& style) {
    std::string line;
    BeforeLine(line, entries, procedure, style);
    return line;
}

// A null result marks a procedure and selects the SUBROUTINE ending.
std::string After(std::string_view entries, const std::int32_t* result, const Style& style) {
    std::string line;
    AfterLine(line, entries, result, style);
    return line;
}

// With bracketedResult the line before the call drops the result and the two blanks after the last
// entry, and the line after it writes "Return Value = [5]" with a capital V. afterStart replaces
// the whole opening, including its leading blank.
INSTANTIATE_TEST_SUITE_P(
    Lines, ArgumentLine,
    ::testing::Values(LineCase{"BeforeWithoutArguments", Before("", false, {}), "Before Call ==> Return value = 0"},
                      LineCase{"BeforeOfProcedure", Before("a = [1]  ", true, {}),
                               "Before Call ==> a = [1]  Return value = SUBROUTINE - No return value"},
                      LineCase{"AfterOfProcedure", After("a = [1]  ", nullptr, {}),
                               " After Call ==> a = [1]  Return value = SUBROUTINE - No return value"},
                      LineCase{"AfterWithResult", After("", &kMinusOne, {}), " After Call ==> Return value = -1"},
                      LineCase{"AfterCallWithoutBlank", After("", &kFive, {.afterStart = " AfterCall ==> "}),
                               " AfterCall ==> Return value = 5"},
                      LineCase{"AfterWithoutLeadingBlank", After("", &kFive, {.afterStart = "After Call ==> "}),
                               "After Call ==> Return value = 5"},
                      LineCase{"BeforeBracketedResult", Before("n = [0]  m = [0]  ", false, {.bracketedResult = true}),
                               "Before Call ==> n = [0]  m = [0]"},
                      LineCase{"AfterBracketedResult", After("n = [3]  ", &kFive, {.bracketedResult = true}),
                               " After Call ==> n = [3]  Return Value = [5]"}),
    testkit::RowName());

// A line built while another is being built (a trace line written from inside a wrapped
// call) takes a text of its own; the outer text stays as it was.
TEST(LineBuffer, NestedBuffersKeepTheirOwnTexts) {
    LineBuffer outer;
    outer.Text() = "outer line";
    {
        LineBuffer inner;
        EXPECT_TRUE(inner.Text().empty());
        inner.Text() = "inner line";
        // Different addresses prove that the inner text is not the outer one cleared and used
        // again.
        EXPECT_NE(&inner.Text(), &outer.Text());
    }
    EXPECT_EQ(outer.Text(), "outer line");
    // Taken after the inner buffer is gone, so it must not show what was left in "inner line".
    LineBuffer again;
    EXPECT_TRUE(again.Text().empty());
}

struct TestModule {
    static constexpr const char* prefix = "Test : ";
};

// GetPrivateProfileIntA gives back its default for a missing file: a known result.
using ProfileInt = Wrapper<TestModule, Long(Text<"app">, Text<"key">, Number<"def">, Text<"file">),
                           decltype(&win::GetPrivateProfileInt)>;

// The sandbox is a member, so it exists before SetUp swaps the trace sink and until after TearDown
// has put it back.
class TracedCall : public boundary_test::TracedTest {
protected:
    testkit::Sandbox sandbox_;
};

TEST_F(TracedCall, WritesEntryBeforeAfterAndExitLines) {
    ProfileInt wrapper{"ProfileInt_ZZ (kernel32)", "kernel32", "GetPrivateProfileIntA"};
    // The file is missing, so the default -7 comes back; a negative value also shows that the sign
    // survives the return.
    EXPECT_EQ(wrapper("S", "K", -7, "C:\\missing.ini"), -7);
    const std::string args = "app = [S]  key = [K]  def = [-7]  file = [C:\\missing.ini]  ";
    // Comparing the whole list fixes the number and order of the lines as well as their texts,
    // levels and types.
    EXPECT_EQ(Lines(), (std::vector<Line>{
                           {6, "Test : ProfileInt_ZZ (kernel32)", DebugTrace::BEG},
                           {7, "Before Call ==> " + args + "Return value = 0", DebugTrace::DATA},
                           {7, " After Call ==> " + args + "Return value = -7", DebugTrace::DATA},
                           {6, "Test : ProfileInt_ZZ (kernel32)", DebugTrace::END},
                       }));
}

// One expected level covers the entry and exit lines, the other both argument lines.
struct LevelCase {
    const char* name;
    Style style;
    std::int16_t entry;
    std::int16_t args;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

// TracedCall already derives from GoogleTest's Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class Levels : public TracedCall, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Levels, OfTheFourLines) {
    ProfileInt wrapper{"P", "kernel32", "GetPrivateProfileIntA", GetParam().style};
    wrapper("S", "K", 1, "C:\\missing.ini");
    // Stops the test here on a wrong count, since the indexing below would run past the end of the
    // list.
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Lines()[0].level, GetParam().entry);
    EXPECT_EQ(Lines()[1].level, GetParam().args);
    EXPECT_EQ(Lines()[2].level, GetParam().args);
    EXPECT_EQ(Lines()[3].level, GetParam().entry);
}

// A style that sets just argLevel keeps the entry level at its default of 6.
INSTANTIATE_TEST_SUITE_P(Rows, Levels,
                         ::testing::Values(LevelCase{"Pattern", {}, 6, 7},
                                           LevelCase{"ArgumentLinesAt11", {.argLevel = 11}, 6, 11},
                                           LevelCase{"AllAt12", {.entryLevel = 12, .argLevel = 12}, 12, 12}),
                         testkit::RowName());

// The first argument line is written before the call, when the result is still unknown, so it
// carries 0 even though 99 comes back.
TEST_F(TracedCall, BeforeLineOfAFunctionEndsWithZeroWhateverItReturns) {
    ProfileInt wrapper{"P", "kernel32", "GetPrivateProfileIntA"};
    wrapper("S", "K", 99, "C:\\missing.ini");
    // "Return value = 0" is 16 characters long; the two digits of 99 make the next one 17.
    EXPECT_EQ(Lines()[1].text.substr(Lines()[1].text.size() - 16), "Return value = 0");
    EXPECT_EQ(Lines()[2].text.substr(Lines()[2].text.size() - 17), "Return value = 99");
}

// GetWindowsDirectoryA writes "C:\WINDOWS" into whatever it is handed, trusting the size.
using WindowsDirIntoText =
    Wrapper<TestModule, Long(Text<"lpbuffer">, Number<"nSize">), decltype(&win::GetWindowsDirectory)>;
using WindowsDirIntoBuffer =
    Wrapper<TestModule, Long(Buffer<"lpbuffer">, Number<"nSize">), decltype(&win::GetWindowsDirectory)>;

// The path has 10 characters. With a size of 11 its closing zero lands on the zero byte that ends
// the text anyway, so this is the tightest fit that passes.
TEST_F(TracedCall, AFunctionWritingWithinTheTextItWasHandedPasses) {
    WindowsDirIntoBuffer wrapper{"W", "kernel32", "GetWindowsDirectoryA"};
    std::string buffer(10, ' ');
    EXPECT_EQ(wrapper(buffer, 11), 10);
    EXPECT_EQ(buffer, "C:\\WINDOWS");
    // With room to spare, the text keeps its length of 20: 10 characters, the zero and 9 untouched
    // blanks. The caller has to cut it to the returned length.
    std::string room(20, ' ');
    EXPECT_EQ(wrapper(room, 20), 10);
    EXPECT_EQ(room, std::string("C:\\WINDOWS\0", 11) + std::string(9, ' '));
}

// Four characters are handed over with a claimed size of 260, so the 11 bytes written run past the
// end. Both kinds are tried, since a function can overrun a Text as well as a Buffer.
TEST_F(TracedCall, AFunctionWritingPastTheTextItWasHandedStopsTheRun) {
    // Without the guard nothing would notice the overrun, so the test is skipped in other builds.
    if (GuardedText::kGuard == 0) GTEST_SKIP() << "the guard is built into the sanitizer build only";
    WindowsDirIntoText intoText{"W", "kernel32", "GetWindowsDirectoryA"};
    WindowsDirIntoBuffer intoBuffer{"W", "kernel32", "GetWindowsDirectoryA"};
    std::string shortBuffer(4, ' ');
    // The death runs in a child process, so the second check still takes place. The message names
    // the export and the argument's label, not the wrapper's name "W".
    EXPECT_DEATH(intoText("abcd", 260), "GetWindowsDirectoryA wrote past the end of its argument lpbuffer");
    EXPECT_DEATH(intoBuffer(shortBuffer, 260), "GetWindowsDirectoryA wrote past the end of its argument lpbuffer");
}

// Each call returns the sink it replaces, so the last one reveals what null had installed and also
// restores the sink found at the start.
TEST(TraceSink, NullPutsTheTraceFacilityBack) {
    TraceSink first = SetTraceSink(&boundary_test::Capture);
    EXPECT_EQ(SetTraceSink(nullptr), &boundary_test::Capture);
    EXPECT_EQ(SetTraceSink(first), &DebugTrace::TraceMsg);
}

}  // namespace
