#pragma once
// What the boundary's tests share: the trace lines a test's wrappers write, and a program
// folder of the test's own holding the test libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/base/boundary/DeclareTable.h"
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

inline void Capture(std::int16_t level, std::string_view text, DebugTrace::TraceEntryType type) {
    Captured().push_back({level, std::string(text), type});
}

inline void PrintTo(const Line& line, std::ostream* os) {
    *os << line.level << "/" << int(line.type) << " \"" << line.text << "\"";
}

// The test libraries that stand for the libraries not built yet.
inline const std::vector<std::string>& TestLibraries() {
    static const std::vector<std::string> files{"libQmPrint32.so", "libQmPrep32.so", "libQMExtend.so",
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
    void AddTestLibrary(const std::string& file) {
        program_.Put(file, testkit::TestProgramFolder() / "boundary" / file);
    }
    void AddTestLibraries() {
        for (const std::string& file : TestLibraries()) AddTestLibrary(file);
    }

    testkit::Sandbox sandbox_;
    testkit::OwnProgramFolder program_{sandbox_.Root() / "program"};
    const fs::path& programDir_ = program_.Path();
};

}  // namespace boundary_test
