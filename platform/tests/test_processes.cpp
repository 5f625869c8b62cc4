/*
 * Starts real child processes from copies of a helper program and checks what reached them:
 * arguments, joined command line, working folder, show command and exit code. A test starts the
 * helper through StartProgram or CreateProcess, then Finish waits for it, closes the handle and
 * parses the report it wrote. The report file and the environment are shared by the starts of a
 * test, so one start is finished before the next. Tests that need a program still running use a
 * holder copy that waits for a release file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/state.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// What echo_args wrote: its working folder, its arguments, its joined command line and the
// show command it was started with.
struct Echo {
    std::string cwd;
    // One element for each argument the program received, so a wrongly split or merged argument
    // shows in the count.
    std::vector<std::string> args;
    std::string line;
    std::string show;
};

// Each test gets a program folder of its own holding echo_args, and tells echo_args where
// to report through the environment it passes on.
class Processes : public ::testing::Test {
protected:
    // The variables are set before the platform state is reset, so that what is looked up
    // afterwards comes from this test's folders. The started programs inherit the same variables,
    // which is how echo_args learns where to report.
    void SetUp() override {
        programDir_ = sandbox_.Root() / "program";
        fs::create_directories(programDir_);
        PlaceHelper(programDir_ / "echo_args");
        echoFile_ = sandbox_.Root() / "echo.txt";
        env_.Set("QM_PROGRAM_DIR", programDir_.string());
        env_.Set("QM_ECHO_OUT", echoFile_.string());
        win::ResetPlatformState();
    }

    // Makes the parent folders first. The copy throws when the target already exists, so a test
    // can place each path only once.
    static void PlaceHelper(const fs::path& as) {
        fs::create_directories(as.parent_path());
        fs::copy_file(testkit::TestProgramFolder() / "echo_args", as);
    }

    // The Windows path ends in .exe although the host file is plain echo_args; starting it relies
    // on the extension being dropped in the lookup.
    static std::string EchoPath() { return win::ProgramFolder() + "\\echo_args.exe"; }

    // Waits for the program to end, closes its handle and reads its report.
    Echo Finish(win::HANDLE process) {
        // The wait has to come before the read: the report is complete only once the program has
        // ended. The handle is used up here, so a caller must not wait on it or close it again.
        EXPECT_EQ(win::WaitForSingleObject(process, win::INFINITE), win::WAIT_OBJECT_0);
        EXPECT_EQ(win::CloseProcessHandle(process), win::TRUE);
        Echo echo;
        std::istringstream in(testkit::Sandbox::ReadHost(echoFile_));
        for (std::string l; std::getline(in, l);) {
            // The tag ends at the first blank and the rest is the value, blanks included: "arg two
            // words " gives "arg" and "two  words ". A line that is only "arg" has no position 4,
            // so the minimum starts the value at 3 and it comes out empty instead of throwing.
            std::string tag = l.substr(0, l.find(' ')), value = l.substr(std::min(l.size(), tag.size() + 1));
            if (tag == "cwd") echo.cwd = value;
            else if (tag == "arg") echo.args.push_back(value);
            else if (tag == "line") echo.line = value;
            else if (tag == "show") echo.show = value;
        }
        return echo;
    }

    // A copy of echo_args under a name of its own in the program folder, which waits until
    // the file Release() makes exists; returns its Windows file name.
    std::string PlaceHolder() {
        // The process id in the name keeps this holder apart from those of other test runs on the
        // same machine, since the running-program checks look programs up by name.
        std::string name = "holder_" + std::to_string(::getpid());
        PlaceHelper(programDir_ / name);
        // Must be set before the program is started, as the child gets its environment at the
        // start.
        env_.Set("QM_ECHO_HOLD", (sandbox_.Root() / "release").string());
        return name + ".exe";
    }
    // Has to be called before an endless wait on a holder, unless the holder is terminated;
    // otherwise the wait would not return.
    void Release() { testkit::Sandbox::WriteHost(sandbox_.Root() / "release", ""); }

    testkit::Sandbox sandbox_;
    ScopedEnv env_;  // restored before the sandbox resets the platform state
    fs::path programDir_;
    fs::path echoFile_;
};

struct ArgCase {
    const char* label;
    const char* arg;
};
// GoogleTest finds this overload through the argument's type and prints the label in failure
// messages instead of the raw bytes of the row.
void PrintTo(const ArgCase& c, std::ostream* os) { *os << c.label; }

// Processes is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ArgumentVector : public Processes, public ::testing::WithParamInterface<ArgCase> {};

// The second argument shows that the border after the first one holds. The joined line adds no
// quotes, so an empty first argument gives " second", with the blank in front.
TEST_P(ArgumentVector, ArrivesUntouched) {
    std::string arg = GetParam().arg;
    Echo echo = Finish(win::StartProgram(EchoPath(), {arg, "second"}));
    EXPECT_EQ(echo.args, (std::vector<std::string>{arg, "second"}));
    EXPECT_EQ(echo.line, arg + " second");
}

// Nearly all of these values would change if a shell stood between the two programs: "*.sec" could
// expand, "$(x)" would run and the doubled blank would shrink to one. They have to arrive byte for
// byte.
INSTANTIATE_TEST_SUITE_P(Args, ArgumentVector,
                         ::testing::Values(ArgCase{"Blanks", "two  words "}, ArgCase{"Quotes", "say \"hi\" 'there'"},
                                           ArgCase{"Semicolon", "a; rm -rf x"},
                                           ArgCase{"CommandSubstitution", "$(x) ${HOME}"}, ArgCase{"Backticks", "`id`"},
                                           ArgCase{"Glob", "*.sec"}, ArgCase{"Redirection", "> out.txt | cat &"},
                                           ArgCase{"Empty", ""}, ArgCase{"Backslashes", "C:\\QMSGML\\Jobs\\"}),
                         testkit::RowName());

// Windows-1252 has é as the one byte E9, UTF-8 as the two bytes C3 A9. The host argument carries
// the UTF-8 form, and joining the command line turns it back into the single byte.
TEST_F(Processes, ArgumentsCrossAsUtf8AndJoinBackToWindows1252) {
    Echo echo = Finish(win::StartProgram(EchoPath(), {"caf\xE9"}));
    EXPECT_EQ(echo.args, (std::vector<std::string>{"caf\xC3\xA9"}));
    EXPECT_EQ(echo.line, "caf\xE9");
}

TEST_F(Processes, WorkingFolder) {
    fs::create_directories(sandbox_.HostOf("C:\\Work"));
    // The folder is asked for as c:\work but exists as Work, so the child must end up in the
    // folder as it is spelled on the host.
    EXPECT_EQ(Finish(win::StartProgram(EchoPath(), {}, "c:\\work")).cwd, sandbox_.HostOf("C:\\Work").string());
    // Without a folder the child inherits the current one of the test process.
    EXPECT_EQ(Finish(win::StartProgram(EchoPath(), {})).cwd, fs::current_path().string());
}

struct CommandLineCase {
    const char* label;
    const char* commandLine;  // "{P}" stands for echo_args's Windows path
    std::vector<std::string> args;
};
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.label; }

class CommandLine : public Processes, public ::testing::WithParamInterface<CommandLineCase> {};

// The head of the line picks the program, and what follows is handed over as one argument without
// being split at blanks.
TEST_P(CommandLine, HeadIsTheProgramAndTheRestOneArgument) {
    std::string line = GetParam().commandLine;
    // Puts the real path in place of the three characters "{P}"; rows with a bare program name
    // have no such mark and stay as they are.
    if (auto at = line.find("{P}"); at != std::string::npos) line.replace(at, 3, EchoPath());
    win::HANDLE process = win::CreateProcess(nullptr, line.c_str(), nullptr);
    ASSERT_NE(process, 0u) << win::GetLastError();
    EXPECT_EQ(Finish(process).args, GetParam().args);
}

// Blanks and tabs between head and rest are dropped but those at the end stay: "{P} \t  rest  "
// gives "rest  ". Quotes are taken off the head only. A head alone gives no argument, not an empty
// one. Bare names are found in the program folder without extension and without regard to case.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLine,
                         ::testing::Values(CommandLineCase{"QuotedHead", "\"{P}\" a  b", {"a  b"}},
                                           CommandLineCase{"UnquotedHead", "{P} a b", {"a b"}},
                                           CommandLineCase{"BlanksAfterHeadDropped", "{P} \t  rest  ", {"rest  "}},
                                           CommandLineCase{"QuotesInTheRestKept", "{P} \"x y\" z", {"\"x y\" z"}},
                                           CommandLineCase{"HeadOnly", "{P}", {}},
                                           CommandLineCase{"BareNameFromProgramFolder",
                                                           "echo_args -f \"C:\\a b.sec\"",
                                                           {"-f \"C:\\a b.sec\""}},
                                           CommandLineCase{"NameWithoutExtension", "ECHO_ARGS x", {"x"}}),
                         testkit::RowName());

// Quotes are what keep a program path with a blank in one piece; the rest, "x y", is still one
// argument.
TEST_F(Processes, QuotedProgramPathWithBlanks) {
    PlaceHelper(sandbox_.HostOf("C:\\My Tools\\echo_args"));
    win::HANDLE process = win::CreateProcess(nullptr, "\"C:\\My Tools\\echo_args.exe\" x y", nullptr);
    ASSERT_NE(process, 0u) << win::GetLastError();
    EXPECT_EQ(Finish(process).args, (std::vector<std::string>{"x y"}));
}

// With an application name given, the first word of the command line no longer chooses the program
// but is still skipped, so "echo_args.exe -x" leaves "-x". A null command line gives no arguments.
TEST_F(Processes, ApplicationNameGivenTakesTheRestOfTheCommandLine) {
    fs::create_directories(sandbox_.HostOf("C:\\Work"));
    Echo echo = Finish(win::CreateProcess(EchoPath().c_str(), "echo_args.exe -x", "C:\\Work"));
    EXPECT_EQ(echo.args, (std::vector<std::string>{"-x"}));
    EXPECT_EQ(echo.cwd, sandbox_.HostOf("C:\\Work").string());
    EXPECT_EQ(Finish(win::CreateProcess(EchoPath().c_str(), nullptr, nullptr)).args, std::vector<std::string>{});
}

// The show command reaches the started program; a start without one gives the default,
// whatever this process was started with.
TEST_F(Processes, TheShowCommandReachesTheStartedProgramOnly) {
    EXPECT_EQ(Finish(win::CreateProcess(EchoPath().c_str(), nullptr, nullptr, win::SW_HIDE)).show, "0");
    EXPECT_EQ(Finish(win::CreateProcess(EchoPath().c_str(), nullptr, nullptr, win::SW_SHOWNORMAL)).show, "1");
    EXPECT_EQ(win::StartupShowCommand(), win::SW_SHOWDEFAULT);
    // Makes this process look as if it had been started hidden. The child started next without a
    // show command must report 10, the default, and not the 0 of its parent.
    env_.Set("QM_SHOW_WINDOW", "0");
    EXPECT_EQ(win::StartupShowCommand(), win::SW_HIDE);
    EXPECT_EQ(Finish(win::CreateProcess(EchoPath().c_str(), nullptr, nullptr)).show, "10");
    // A value that is not a number counts as no show command.
    env_.Set("QM_SHOW_WINDOW", "hidden");
    EXPECT_EQ(win::StartupShowCommand(), win::SW_SHOWDEFAULT);
}

// The first PATH entry does not exist and must be passed over, not end the search. The process id
// in the name makes a clash with an installed program unlikely.
TEST_F(Processes, BareNameIsSearchedAlongPath) {
    std::string name = "pathtool_" + std::to_string(::getpid());
    PlaceHelper(sandbox_.Root() / "bin" / name);
    env_.Set("PATH", (sandbox_.Root() / "nothing").string() + ":" + (sandbox_.Root() / "bin").string());
    EXPECT_EQ(Finish(win::StartProgram(name, {"a"})).args, (std::vector<std::string>{"a"}));
}

// Each PATH entry before the last holds a "tool" that must not be taken: the empty entry and "rel"
// are relative, dir/tool is a folder and plain/tool has no execute permission. That leaves
// bin/tool.
TEST_F(Processes, HostProgramIsTheFirstExecutableFileAlongPath) {
    const fs::path root = sandbox_.Root();
    fs::create_directories(root / "dir/tool");
    testkit::Sandbox::WriteHost(root / "plain/tool", "not a program");
    fs::permissions(root / "plain/tool", fs::perms::owner_read | fs::perms::owner_write);
    PlaceHelper(root / "bin/tool");
    fs::current_path(root);  // the relative entries below would find these
    PlaceHelper(root / "tool");
    PlaceHelper(root / "rel/tool");
    env_.Set("PATH",
             ":rel:" + (root / "dir").string() + ":" + (root / "plain").string() + ":" + (root / "bin").string());
    EXPECT_EQ(win::FindHostProgram("tool"), root / "bin/tool");
    // A name with a slash is not searched for, even though bin/tool exists below the current
    // folder.
    EXPECT_EQ(win::FindHostProgram("bin/tool"), fs::path());
    EXPECT_EQ(win::FindHostProgram(""), fs::path());
    EXPECT_EQ(win::FindHostProgram("missing"), fs::path());
}

struct StartFailureCase {
    const char* label;
    // Joined to the program folder with a backslash, so it may name a subfolder as well.
    const char* program;  // below the program folder
    const char* workingDir;
    win::DWORD error;
};
void PrintTo(const StartFailureCase& c, std::ostream* os) { *os << c.label; }

class StartFailure : public Processes, public ::testing::WithParamInterface<StartFailureCase> {};

// The error is read straight after the failed start, before another call can replace it.
TEST_P(StartFailure, GivesZeroAndTheError) {
    const StartFailureCase& c = GetParam();
    EXPECT_EQ(win::StartProgram(win::ProgramFolder() + "\\" + c.program, {}, c.workingDir), 0u);
    EXPECT_EQ(win::GetLastError(), c.error);
}

// A missing file in an existing folder and a missing folder give different errors. In the last row
// the program itself exists, so ERROR_DIRECTORY can only come from the working folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailure,
    ::testing::Values(StartFailureCase{"MissingProgram", "nothing.exe", "", win::ERROR_FILE_NOT_FOUND},
                      StartFailureCase{"MissingFolder", "nowhere\\echo_args.exe", "", win::ERROR_PATH_NOT_FOUND},
                      StartFailureCase{"MissingWorkingFolder", "echo_args.exe", "C:\\NoSuchFolder",
                                       win::ERROR_DIRECTORY}),
    testkit::RowName());

// A command line of blanks has no head and so names no program.
TEST_F(Processes, CreateProcessWithoutProgramIsRefused) {
    EXPECT_EQ(win::CreateProcess(nullptr, "   ", nullptr), 0u);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PARAMETER);
}

TEST_F(Processes, ExitCode) {
    env_.Set("QM_ECHO_EXIT", "42");
    win::HANDLE process = win::StartProgram(EchoPath(), {});
    ASSERT_NE(process, 0u);
    EXPECT_EQ(win::WaitForSingleObject(process, win::INFINITE), win::WAIT_OBJECT_0);
    // A wait of 0 only polls; it succeeds because waiting does not use up the signalled state.
    EXPECT_EQ(win::WaitForSingleObject(process, 0), win::WAIT_OBJECT_0) << "an ended process stays signalled";
    win::DWORD code = 0;
    EXPECT_EQ(win::GetExitCodeProcess(process, &code), win::TRUE);
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(win::CloseProcessHandle(process), win::TRUE);
    // Once closed, the handle is unknown: waiting fails with an error of its own and a second
    // close gives FALSE.
    EXPECT_EQ(win::WaitForSingleObject(process, 0), win::WAIT_FAILED);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);
    EXPECT_EQ(win::CloseProcessHandle(process), win::FALSE);
}

TEST_F(Processes, RunningProgramTimesOutIsListedAndEnds) {
    std::string name = PlaceHolder();
    win::HANDLE process = win::StartProgram(win::ProgramFolder() + "\\" + name, {});
    ASSERT_NE(process, 0u);
    // The holder cannot end before its release file exists, so these 50 milliseconds run out
    // however fast the machine is.
    EXPECT_EQ(win::WaitForSingleObject(process, 50), win::WAIT_TIMEOUT);
    win::DWORD code = 0;
    EXPECT_EQ(win::GetExitCodeProcess(process, &code), win::TRUE);
    EXPECT_EQ(code, win::STILL_ACTIVE);

    EXPECT_TRUE(win::IsProgramRunning(name));
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_TRUE(win::IsProgramRunning(upper)) << "names compare without case";
    auto list = win::RunningProcesses();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
    ASSERT_NE(it, list.end());
    // The list gives the name with .exe but the host path without it; cutting the last four
    // characters turns "holder_7.exe" into "holder_7".
    EXPECT_EQ(it->exe, programDir_ / name.substr(0, name.size() - 4));
    EXPECT_EQ(it->runtimeDir, (sandbox_.Root() / "run").string());

    Release();
    EXPECT_EQ(win::WaitForSingleObject(process, win::INFINITE), win::WAIT_OBJECT_0);
    EXPECT_EQ(win::GetExitCodeProcess(process, &code), win::TRUE);
    EXPECT_EQ(code, 0u);
    // Asked while the handle is still open: a program that has ended no longer counts as running,
    // even though its exit code can still be read.
    EXPECT_FALSE(win::IsProgramRunning(name));
    EXPECT_EQ(win::CloseProcessHandle(process), win::TRUE);
}

// The holder is not released, so only the termination can end it. The exit code is the one the
// caller gave, and a second attempt on the ended process is refused while its handle is still
// valid.
TEST_F(Processes, TerminateGivesItsExitCode) {
    win::HANDLE process = win::StartProgram(win::ProgramFolder() + "\\" + PlaceHolder(), {});
    ASSERT_NE(process, 0u);
    EXPECT_EQ(win::TerminateProcess(process, 9), win::TRUE);
    EXPECT_EQ(win::WaitForSingleObject(process, win::INFINITE), win::WAIT_OBJECT_0);
    win::DWORD code = 0;
    EXPECT_EQ(win::GetExitCodeProcess(process, &code), win::TRUE);
    EXPECT_EQ(code, 9u);
    EXPECT_EQ(win::TerminateProcess(process, 1), win::FALSE);
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    EXPECT_EQ(win::CloseProcessHandle(process), win::TRUE);
}

TEST_F(Processes, ClosedWhileRunningIsReapedWhenItEnds) {
    std::string name = PlaceHolder();
    win::HANDLE process = win::StartProgram(win::ProgramFolder() + "\\" + name, {});
    ASSERT_NE(process, 0u);
    auto list = win::RunningProcesses();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
    ASSERT_NE(it, list.end());
    // The process id is taken while the holder runs, since after the handle is closed and the
    // program ended there is nothing left here to ask for it.
    fs::path procEntry = "/proc/" + std::to_string(it->pid);
    EXPECT_EQ(win::CloseProcessHandle(process), win::TRUE);
    EXPECT_TRUE(win::IsProgramRunning(name)) << "closing the handle does not end the program";

    // The program ends some time after its release and there is no handle left to wait on, so the
    // loop polls for at most 3000 times 10 milliseconds, 30 seconds, and the check then fails
    // instead of hanging.
    Release();
    // A zombie keeps its /proc entry; only reaping removes it.
    for (int i = 0; i < 3000 && fs::exists(procEntry); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(fs::exists(procEntry));
}

TEST_F(Processes, CurrentProcessId) { EXPECT_EQ(win::GetCurrentProcessId(), static_cast<win::DWORD>(::getpid())); }

struct JoinCase {
    const char* label;
    std::vector<std::string> argv;
    std::string line;
};
void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.label; }

class Joined : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Joined, ArgumentsAfterTheProgramJoinedWithBlanks) {
    std::vector<std::string> words = GetParam().argv;
    std::vector<char*> argv;
    // argv needs writable pointers, so they point into the local copy of the words, which must not
    // change size while they are in use.
    for (std::string& w : words) argv.push_back(w.data());
    EXPECT_EQ(win::JoinedCommandLine(static_cast<int>(argv.size()), argv.data()), GetParam().line);
}

// The first word is the program and is left out, so "prog" alone gives an empty line. No quotes
// are added around arguments with blanks, and UTF-8 comes back as Windows-1252.
INSTANTIATE_TEST_SUITE_P(Lines, Joined,
                         ::testing::Values(JoinCase{"NoArguments", {"prog"}, ""},
                                           JoinCase{"OneArgumentWithBlanks", {"prog", "a  b "}, "a  b "},
                                           JoinCase{"Several", {"prog", "-f", "C:\\x y.sec"}, "-f C:\\x y.sec"},
                                           JoinCase{"Utf8ToWindows1252", {"prog", "caf\xC3\xA9"}, "caf\xE9"}),
                         testkit::RowName());

}  // namespace
