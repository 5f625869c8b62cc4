/*
 * Tests golden comparison at two levels: SameBytes on strings in memory, and MatchesGolden on a
 * file, which rewrites the file when an update is requested. The request is state that outlives a
 * single test, so the fixture saves it before the body runs and puts it back in TearDown. The last
 * test covers the environment variable behind the request, which a Sandbox hides while it lives.
 */
#include "testkit/golden.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

struct DiffCase {
    const char* name;
    std::string expected;
    std::string actual;
    // Searched for as a part of the failure message, so a row may give just one side, as LaterLine
    // does. Line ends appear in the message as visible escapes, hence the doubled backslashes.
    const char* message;
};

class GoldenDiffTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(GoldenDiffTest, NamesTheFirstDifferingLineOfEachSide) {
    const DiffCase& c = GetParam();
    ::testing::AssertionResult result = testkit::SameBytes(c.expected, c.actual);
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos) << result.message();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenDiffTest,
    ::testing::Values(DiffCase{"FirstByte", "abc\n", "xbc\n", "expected line 1: abc\\n\n  actual   line 1: xbc\\n"},
                      DiffCase{"EmptySide", "", "abc", "expected line 1: \n  actual   line 1: abc"},
                      DiffCase{"LaterLine", "a\r\nb\r\n", "a\r\nc\r\n", "expected line 2: b\\r\\n"}),
    testkit::RowName());

// The explicit length keeps the zero byte inside the string; without it both sides would stop at
// "a" and the test would compare one byte.
TEST(GoldenTest, EqualBytesMatch) { EXPECT_TRUE(testkit::SameBytes(std::string("a\0b", 3), std::string("a\0b", 3))); }

}  // namespace

namespace {

namespace fs = std::filesystem;

// Golden files in a sandbox; the update request of the run is put back afterwards.
class GoldenUpdateTest : public ::testing::Test {
protected:
    void TearDown() override { testkit::SetGoldenUpdate(runAsked_); }

    fs::path Golden(std::string_view bytes) const {
        const fs::path golden = box_.Root() / "expected" / "out.txt";
        testkit::Sandbox::WriteHost(golden, bytes);
        return golden;
    }

    testkit::Sandbox box_;
    // Googletest builds a new fixture for each test, so this holds the request as it was before
    // the body changed it.
    bool runAsked_ = testkit::GoldenUpdate();
};

TEST_F(GoldenUpdateTest, RequestedUpdateRewritesADifferingFileAndFailsNamingIt) {
    const fs::path golden = Golden("old\n");
    testkit::SetGoldenUpdate(true);
    const ::testing::AssertionResult result = testkit::MatchesGolden(golden, "new\n");
    // The update run fails even though the file now matches, so rewriting can't pass for a
    // successful check.
    EXPECT_FALSE(result);
    EXPECT_EQ(std::string(result.message()), "golden file rewritten (QM_UPDATE_GOLDEN=1): " + golden.string() +
                                                 " (4 bytes); run again without it to check");
    EXPECT_EQ(testkit::Sandbox::ReadHost(golden), "new\n");
}

TEST_F(GoldenUpdateTest, RequestedUpdateOfAMissingFileWritesItAndFails) {
    const fs::path golden = box_.Root() / "expected" / "missing.txt";
    testkit::SetGoldenUpdate(true);
    EXPECT_FALSE(testkit::MatchesGolden(golden, "made\n"));
    EXPECT_EQ(testkit::Sandbox::ReadHost(golden), "made\n");
}

TEST_F(GoldenUpdateTest, RequestedUpdateOfAnEqualFilePasses) {
    const fs::path golden = Golden("same\n");
    testkit::SetGoldenUpdate(true);
    EXPECT_TRUE(testkit::MatchesGolden(golden, "same\n"));
}

TEST_F(GoldenUpdateTest, VariableSetDuringTheRunRewritesNothing) {
    // Turned off explicitly, so the outcome does not depend on how the run itself was started.
    testkit::SetGoldenUpdate(false);
    const fs::path golden = Golden("old\n");
    ::setenv("QM_UPDATE_GOLDEN", "1", 1);
    const ::testing::AssertionResult result = testkit::MatchesGolden(golden, "new\n");
    ::unsetenv("QM_UPDATE_GOLDEN");
    EXPECT_FALSE(result);
    EXPECT_EQ(testkit::Sandbox::ReadHost(golden), "old\n");
}

TEST(GoldenSandbox, ClearsTheUpdateVariableAndPutsItBack) {
    ::setenv("QM_UPDATE_GOLDEN", "1", 1);
    {
        // The inner block ends the sandbox's life before the last check, which needs its
        // destructor to have run.
        testkit::Sandbox box;
        EXPECT_EQ(std::getenv("QM_UPDATE_GOLDEN"), nullptr);
    }
    EXPECT_STREQ(std::getenv("QM_UPDATE_GOLDEN"), "1");
    ::unsetenv("QM_UPDATE_GOLDEN");
}

}  // namespace
