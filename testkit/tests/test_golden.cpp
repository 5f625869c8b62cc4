#include "testkit/golden.h"

#include <gtest/gtest.h>

namespace {

struct DiffCase {
    const char* name;
    std::string expected;
    std::string actual;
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
    ::testing::Values(
        DiffCase{"FirstByte", "abc\n", "xbc\n", "expected line 1: abc\\n\n  actual   line 1: xbc\\n"},
        DiffCase{"EmptySide", "", "abc", "expected line 1: \n  actual   line 1: abc"},
        DiffCase{"LaterLine", "a\r\nb\r\n", "a\r\nc\r\n", "expected line 2: b\\r\\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GoldenTest, EqualBytesMatch) { EXPECT_TRUE(testkit::SameBytes(std::string("a\0b", 3), std::string("a\0b", 3))); }

}  // namespace
