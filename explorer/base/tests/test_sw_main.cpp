// The explorer program started for real: the trace of its start-up, its single instance,
// the command-line words that ask for tracing, and the splash window's layout.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "explorer/base/Sw_Main.h"
#include "explorer/base/Sw_Splash.h"
#include "platform/registry.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// A named pipe the program writes "ready" into once its start-up has ended
// (QM_READY_FILE). Both of its ends are held here, so waiting sees no end of file while
// the program has not yet opened it.
class ReadySignal {
public:
    explicit ReadySignal(const fs::path& path) : path_(path) {
        if (::mkfifo(path.c_str(), 0600) == 0) fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~ReadySignal() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadySignal(const ReadySignal&) = delete;
    ReadySignal& operator=(const ReadySignal&) = delete;

    const fs::path& Path() const { return path_; }
    // Waits for the program's line; the minute only bounds a program that died first.
    bool Wait() const {
        pollfd p{fd_, POLLIN, 0};
        char line[16];
        return fd_ >= 0 && ::poll(&p, 1, 60000) == 1 && ::read(fd_, line, sizeof line) > 0;
    }

private:
    fs::path path_;
    int fd_ = -1;
};

constexpr char kTraceSettings[] =
    "[WHAT_TRACE_TYPES_TO_CAPTURE]\nCAPTURE_BEG_TRACE_TYPE=1\nCAPTURE_END_TRACE_TYPE=1\n"
    "CAPTURE_DATA_TRACE_TYPE=1\nCAPTURE_ERROR_TRACE_TYPE=1\n"
    "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_01=1\nCAPTURE_LEVEL_02=1\nCAPTURE_LEVEL_03=1\n";

class SwMainProgram : public ::testing::Test {
protected:
    void SetUp() override {
        folder = testkit::MakeProgramFolder(box.Root() / "program");
        testkit::Sandbox::WriteHost(folder / "QMEditor.exe", "");
        testkit::Sandbox::WriteHost(box.Root() / "ui.txt", "");
        testkit::Sandbox::WriteHost(TraceFolder().parent_path() / "Trace_Settings.ini", kTraceSettings);
    }

    fs::path TraceFolder() const { return box.Root() / "config" / "Quillmark" / "Trace" / "TraceLogFiles"; }
    fs::path TraceFile() const { return TraceFolder() / "QM_TRACE.TXT"; }

    // The answer to the missing print library's report, while that library is not built.
    std::string PrinterReportAnswer() const { return fs::exists(folder / "libQmPrint32.so") ? "" : "OK\n"; }

    // A working directory C:\QM holding the demo master, connected and default, so that a
    // start runs through to the main window.
    void SeedWorkingDirAndDemo() {
        const fs::path work = box.HostOf("C:\\QM");
        for (const char* sub : {"Jobs", "Masters", "Template/wSection", "Template/wFormat"})
            fs::create_directories(work / sub);
        fs::copy(folder / "Masters" / "DEMO", work / "Masters" / "DEMO", fs::copy_options::recursive);
        win::RegReplaceKey(win::HKEY_CURRENT_USER, "Software\\Quillmark\\FrontEnd\\Working Directories",
                           {{"Active0", "c:\\qm"}, {"Default Directory", "c:\\qm"}});
        win::RegReplaceKey(win::HKEY_CURRENT_USER, "Software\\Quillmark\\FrontEnd\\Masters",
                           {{"DEMO", "C:\\QM\\MASTERS\\DEMO,n,n,n"}, {"Default Master", "DEMO"}});
    }

    // Starts the explorer with tracing, with these variables added to its environment.
    testkit::RunResult Start(std::map<std::string, std::string> env) const {
        testkit::RunOptions options;
        options.env = std::move(env);
        // Its own folder is its program folder, so what a start moves out of it stays in the test.
        options.env["QM_PROGRAM_DIR"] = folder.string();
        options.env["QM_UI_SCRIPT"] = (box.Root() / "ui.txt").string();
        return testkit::RunProgram(folder / "Quillmark32", {"t"}, options);
    }

    // The first line of the trace that is not part of its banner.
    std::string FirstEntry() const {
        const std::string trace = testkit::Sandbox::ReadHost(TraceFile());
        const std::size_t at = trace.find("SW:");
        if (at == std::string::npos) return {};
        const std::size_t lineStart = trace.rfind('\n', at);
        const std::size_t lineEnd = trace.find("\r\n", at);
        return trace.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                            lineEnd - (lineStart == std::string::npos ? 0 : lineStart + 1));
    }

    testkit::Sandbox box;
    fs::path folder;
};

TEST_F(SwMainProgram, TracedStartWritesMainFirstAndEndsWhenTheMainWindowCloses) {
    // A fresh start: the missing print library is reported, then Cancel at the question
    // for a working directory ends the program.
    testkit::Sandbox::WriteHost(box.Root() / "ui.txt", PrinterReportAnswer() + "Cancel\n");
    const testkit::RunResult run = Start({{"QM_EXIT_AFTER_START", "0"}});
    EXPECT_EQ(run.exitCode, 0) << run.err << testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log")
                               << testkit::Sandbox::ReadHost(TraceFile());
    EXPECT_FALSE(run.timedOut);
    const std::string log = testkit::Sandbox::ReadHost(box.Root() / "ui.txt.log");
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    EXPECT_NE(log.find("You have not set up any Working Directories"), std::string::npos) << log;
    const std::string first = FirstEntry();
    EXPECT_EQ(first, "BEG: SW:Sub Main()");
    const std::string trace = testkit::Sandbox::ReadHost(TraceFile());
    EXPECT_EQ(trace.find("SW:"), trace.find("SW:Sub Main()"));
    // The platform check, the splash window's load and the exit line follow, in order.
    const std::size_t check = trace.find("BEG: SW:Sub QMWindowsVersion()");
    const std::size_t splash = trace.find("BEG: frmSplash:Sub Form_Load()");
    const std::size_t exit = trace.find("END: SW:Sub Main()");
    EXPECT_LT(check, splash);
    EXPECT_LT(splash, exit);
    EXPECT_NE(exit, std::string::npos);
}

TEST_F(SwMainProgram, SecondStartBringsTheFirstForwardAndEndsWithoutATrace) {
    SeedWorkingDirAndDemo();
    testkit::Sandbox::WriteHost(box.Root() / "ui.txt", PrinterReportAnswer());
    const ReadySignal ready(box.Root() / "ready");
    // The first closes its main window once the second has brought it forward.
    auto first = std::async(std::launch::async, [&] {
        return Start({{"QM_READY_FILE", ready.Path().string()}, {"QM_EXIT_AFTER_FORWARD", "1"}});
    });
    ASSERT_TRUE(ready.Wait()) << first.get().err;
    const std::string traceOfFirst = testkit::Sandbox::ReadHost(TraceFile());
    fs::rename(TraceFile(), TraceFolder() / "first.txt");

    const testkit::RunResult second = Start({{"QM_EXIT_AFTER_START", "0"}});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // What the first traces while it runs on may come back into the file; the second's
    // start traces nothing.
    EXPECT_TRUE(!fs::exists(TraceFile()) ||
                testkit::Sandbox::ReadHost(TraceFile()).find("SW:Sub Main()") == std::string::npos);

    const testkit::RunResult firstRun = first.get();
    EXPECT_EQ(firstRun.exitCode, 0) << firstRun.err;
    EXPECT_NE(traceOfFirst.find("SW:Sub Main()"), std::string::npos);
}

struct TraceWordsRow {
    const char* name;
    const char* commandLine;
    bool requested;
};

class TraceWords : public ::testing::TestWithParam<TraceWordsRow> {};

TEST_P(TraceWords, AskForTracing) { EXPECT_EQ(Sw::TraceRequested(GetParam().commandLine), GetParam().requested); }

INSTANTIATE_TEST_SUITE_P(Rows, TraceWords,
                         ::testing::Values(TraceWordsRow{"SlashXAndUpperT", "/x T", true},
                                           TraceWordsRow{"DashT", "-t", false},
                                           TraceWordsRow{"Tracing", "tracing", false},
                                           TraceWordsRow{"TwoBlanksThenTrace", "  trace", true},
                                           TraceWordsRow{"Empty", "", false}),
                         testkit::RowName());

TEST(SplashLayout, DesignedSizeKeepsItsWidthAndPlacesTheLabels) {
    const Sw::SplashLayout layout = Sw::SplashLayoutFor(Sw::kSplashHeight);
    EXPECT_EQ(layout.width, 7500);
    EXPECT_EQ(layout.height, 3750);
    EXPECT_EQ(layout.titleTop, 1300);
    EXPECT_EQ(layout.copyrightTop, 2040);
}

}  // namespace
