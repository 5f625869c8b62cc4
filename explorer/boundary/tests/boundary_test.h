#pragma once
// What the boundary's tests share: the trace lines a test's wrappers write, and a program
// folder of the test's own holding the test libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "explorer/boundary/DeclareTable.h"
#include "platform/state.h"
#include "testkit/scoped_env.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace boundary_test {

namespace fs = std::filesystem;

struct Line {
    std::int16_t level;
    std::string text;
    DebugTrace::TraceEntryType type;
    bool operator==(const Line&) const = default;
};

inline std::vector<Line>& Captured() {
    static std::vector<Line> lines;
    return lines;
}

inline void Capture(std::int16_t level, const std::string& text, DebugTrace::TraceEntryType type) {
    Captured().push_back({level, text, type});
}

inline void PrintTo(const Line& line, std::ostream* os) {
    *os << line.level << "/" << int(line.type) << " \"" << line.text << "\"";
}

// The test libraries that stand for the libraries not built yet.
inline const std::vector<std::string>& TestLibraries() {
    static const std::vector<std::string> files{"libQmPrint32.so", "libQmPrep32.so",
                                                "libQMExtend.so", "libQmGrid.so",
                                                "libQmHtmHlp.so"};
    return files;
}

// Captures the trace lines of the test.
class TracedTest : public ::testing::Test {
protected:
    void SetUp() override {
        Captured().clear();
        previous_ = DeclareTable::SetTraceSink(&Capture);
    }
    void TearDown() override { DeclareTable::SetTraceSink(previous_); }
    static const std::vector<Line>& Lines() { return Captured(); }

private:
    DeclareTable::TraceSink previous_ = nullptr;
};

// A sandbox and a program folder of the test's own: the built program folder with the
// test libraries beside it (all of them unless told otherwise).
class ProgramFolderTest : public TracedTest {
protected:
    void SetUp() override {
        TracedTest::SetUp();
        programDir_ = testkit::MakeProgramFolder(sandbox_.Root() / "program");
        env_.Set("QM_PROGRAM_DIR", programDir_.string());
        win::ResetPlatformState();
    }
    void AddTestLibrary(const std::string& file) {
        // The folder's binaries are hard links to the build: unlink, never write through.
        fs::remove(programDir_ / file);
        fs::copy_file(testkit::TestProgramFolder() / "boundary" / file, programDir_ / file);
    }
    void AddTestLibraries() {
        for (const std::string& file : TestLibraries()) AddTestLibrary(file);
    }

    testkit::Sandbox sandbox_;
    ScopedEnv env_;  // restored before the sandbox resets the platform state
    fs::path programDir_;
};

}  // namespace boundary_test
