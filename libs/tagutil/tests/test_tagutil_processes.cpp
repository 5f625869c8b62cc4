/*
 * Tests the library's process functions against a real child program, and some smaller system
 * queries on the same fixture. A test sets environment variables that steer echo_args, starts it
 * through LaunchAndWait and reads what it wrote to echo.txt. Where timing matters, the child is
 * held until a release file appears, and a second thread either writes that file or makes the
 * blocking launch. The variables must be set before the launch, because the child reads them from
 * its environment.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "libs/tagutil/tests/taglib_binding.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// A program folder of its own holding the built libraries and echo_args, which reports its
// working folder and arguments to QM_ECHO_OUT, waits for QM_ECHO_HOLD and exits with
// QM_ECHO_EXIT.
class TagLibProcesses : public ::testing::Test {
protected:
    // The program folder and the output variable are ready before the library is created, and a
    // library that did not load stops the test here, before its body uses lib_.
    void SetUp() override {
        program_.Put("echo_args", testkit::TestProgramFolder() / "echo_args");
        Set("QM_ECHO_OUT", (sandbox_.Root() / "echo.txt").string());
        lib_ = std::make_unique<tagutil_test::TagLib>();
        ASSERT_TRUE(lib_->Loaded());
    }
    // Releases the library while the sandbox, the program folder and the environment still exist.
    void TearDown() override { lib_.reset(); }
    void Set(const std::string& name, const std::string& value) { env_.Set(name, value); }
    std::string Echo() const { return testkit::Sandbox::ReadHost(sandbox_.Root() / "echo.txt"); }
    // The program path is quoted so that a space in the folder name cannot split it; rest follows
    // as the arguments, unquoted.
    static std::string EchoCommand(const std::string& rest) {
        return "\"" + win::ProgramFolder() + "\\echo_args.exe\" " + rest;
    }

    // Must stay ahead of program_, whose initialiser asks it for its root.
    testkit::Sandbox sandbox_;
    testkit::OwnProgramFolder program_{sandbox_.Root() / "program"};
    ScopedEnv env_;
    std::unique_ptr<tagutil_test::TagLib> lib_;
};

struct ShowCase {
    const char* name;
    // A signed 16-bit number, so a state with the high bit set arrives as a negative value: 0x8000
    // is -32768.
    int16_t show;
    int started;  // the show command the program was started with
};

class LaunchShowState : public TagLibProcesses, public ::testing::WithParamInterface<ShowCase> {};

// The program starts in the working folder with the show command the state gives it.
TEST_P(LaunchShowState, StartsTheProgramInTheWorkingFolderWithItsShowState) {
    // The working folder has to exist, since a launch into a missing one gives 0.
    fs::create_directories(sandbox_.DriveFolder('C') / "work");
    EXPECT_NE(0, QM_BIND(*lib_, LaunchAndWait)(EchoCommand("C:\\a.sec -x").c_str(), "C:\\work", GetParam().show));
    const std::string echo = Echo();
    // The line break in each searched text pins the end of the value, so "show 3" would not be
    // satisfied by "show 30".
    EXPECT_NE(std::string::npos, echo.find("cwd " + (sandbox_.DriveFolder('C') / "work").string() + "\n")) << echo;
    EXPECT_NE(std::string::npos, echo.find("line C:\\a.sec -x\n")) << echo;
    EXPECT_NE(std::string::npos, echo.find("show " + std::to_string(GetParam().started) + "\n")) << echo;
}

// The high bit wins over the command in the low bits: 0x8001 carries command 1 and still starts
// the program with 0. Without that bit the state passes through, as 0, 1 and 3 show.
INSTANTIATE_TEST_SUITE_P(Rows, LaunchShowState,
                         ::testing::Values(ShowCase{"HighBitHides", static_cast<int16_t>(0x8000), 0},
                                           ShowCase{"HighBitWithACommandHides", static_cast<int16_t>(0x8001), 0},
                                           ShowCase{"ZeroHides", 0, 0}, ShowCase{"Normal", 1, 1},
                                           ShowCase{"Maximized", 3, 3}),
                         testkit::RowName());

// The result tells only whether the program started, so an exit code of 3 still gives a value
// other than zero.
TEST_F(TagLibProcesses, LaunchAndWaitReportsTheStartWhateverTheExitCode) {
    Set("QM_ECHO_EXIT", "3");
    EXPECT_NE(0, QM_BIND(*lib_, LaunchAndWait)(EchoCommand("x").c_str(), nullptr, 1));
}

// The child cannot end before the releaser writes the file, so a return that came without waiting
// would show as a short time. The process list is asked afterwards to see that the child is gone.
TEST_F(TagLibProcesses, LaunchAndWaitReturnsOnlyAfterTheProgramEnded) {
    const fs::path release = sandbox_.Root() / "release";
    Set("QM_ECHO_HOLD", release.string());
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        testkit::Sandbox::WriteHost(release, "");
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(0, QM_BIND(*lib_, LaunchAndWait)(EchoCommand("x").c_str(), nullptr, 1));
    const auto waited = std::chrono::steady_clock::now() - start;
    releaser.join();
    EXPECT_GE(waited, std::chrono::milliseconds(400));
    EXPECT_EQ(0, QM_BIND(*lib_, IsAppRunning)("echo_args.exe"));
}

// The second call names a program that exists, so only the missing folder can make it give 0.
TEST_F(TagLibProcesses, LaunchAndWaitOfAMissingProgramOrFolderGivesZeroAtOnce) {
    EXPECT_EQ(0, QM_BIND(*lib_, LaunchAndWait)("C:\\nowhere\\missing.exe arg", nullptr, 1));
    EXPECT_EQ(0, QM_BIND(*lib_, LaunchAndWait)(EchoCommand("x").c_str(), "C:\\no such folder", 1));
    EXPECT_EQ(0, QM_BIND(*lib_, LaunchAndWait)(nullptr, nullptr, 1));
}

struct RunningCase {
    const char* name;
    const char* appname;
    int32_t expected;
};

class AppRunning : public TagLibProcesses, public ::testing::WithParamInterface<RunningCase> {};

// LaunchAndWait blocks until the child ends, so it runs on a thread of its own while this one asks
// the process list. The checks use EXPECT, which lets the test go on to the release and the join;
// leaving earlier would destroy a thread that is still joinable and end the whole test program.
TEST_P(AppRunning, AnswersFromTheProcessList) {
    const fs::path release = sandbox_.Root() / "release";
    Set("QM_ECHO_HOLD", release.string());
    std::thread launcher([&] { QM_BIND(*lib_, LaunchAndWait)(EchoCommand("x").c_str(), nullptr, 1); });
    // The echo file shows that the child is running. The wait gives up after 500 rounds of 10 ms,
    // about 5 seconds, so a failed launch cannot hang the test.
    for (int i = 0; i < 500 && !fs::exists(sandbox_.Root() / "echo.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(GetParam().expected, QM_BIND(*lib_, IsAppRunning)(GetParam().appname));
    testkit::Sandbox::WriteHost(release, "");
    launcher.join();
}

// The name must be the whole file name with its extension, in upper or lower case. A null name
// gives -1, apart from the 0 for a program that is not running.
INSTANTIATE_TEST_SUITE_P(Rows, AppRunning,
                         ::testing::Values(RunningCase{"WholeFileName", "echo_args.exe", 1},
                                           RunningCase{"AnyCase", "ECHO_Args.EXE", 1},
                                           RunningCase{"NotRunning", "QMEditor.exe", 0},
                                           RunningCase{"WithoutExeNeverMatches", "echo_args", 0},
                                           RunningCase{"MissingName", nullptr, -1}),
                         testkit::RowName());

// Both pointers may be null. The variables start at -1 so that a minor version of 0 is seen to
// have been written.
TEST_F(TagLibProcesses, GetWindowsPlatformAnswersAsACurrentNtWindows) {
    auto* platform = QM_BIND(*lib_, GetWindowsPlatform);
    EXPECT_EQ(2, platform(nullptr, nullptr));
    int32_t major = -1, minor = -1;
    EXPECT_EQ(2, platform(&major, &minor));
    EXPECT_EQ(10, major);
    EXPECT_EQ(0, minor);
}

TEST_F(TagLibProcesses, CheckWinPrimitiveFindsTheShellTreeDeletion) {
    EXPECT_EQ(0, QM_BIND(*lib_, CheckWinPrimitive)());
}

// The reasons 0 to 3 are process detach, process attach, thread attach and thread detach.
TEST_F(TagLibProcesses, DllMainReturnsTrueForEveryReason) {
    auto* dllMain = QM_BIND(*lib_, DllMain);
    for (uint32_t reason : {0u, 1u, 2u, 3u}) EXPECT_EQ(1, dllMain(0x1234, reason, nullptr)) << reason;
}

// A third argument of 0 measures the whole text, and 3 cuts "Section" to "Sec". Widths are only
// compared with each other, so the test does not depend on the metrics of a font.
TEST_F(TagLibProcesses, TextWidthsGrowWithTheTextAndIlenCutsIt) {
    auto* width = QM_BIND(*lib_, GetLogicalTextWidth);
    EXPECT_EQ(0, width(0, "", 0));
    EXPECT_EQ(0, width(0, nullptr, 0));
    const int32_t whole = width(0, "Section", 0);
    const int32_t three = width(0, "Section", 3);
    EXPECT_GT(three, 0);
    EXPECT_GT(whole, three);
    EXPECT_EQ(width(0, "Sec", 0), three);
}

TEST_F(TagLibProcesses, QMCallHelpWithoutTheHelpEntryGivesZero) {
    EXPECT_EQ(0, QM_BIND(*lib_, QMCallHelp)(1, 2, 3, 4));
}

}  // namespace
