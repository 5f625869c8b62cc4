// String resources: LoadString over a constexpr table, with short and missing buffers.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "libs/common/string_resources.h"

namespace {

using qmcommon::StringResource;

// The entries stand in ascending order of id, with gaps between them for the rows that look up an
// absent id. Id 300 holds an empty string, which LoadString answers just like an absent id: 0 and
// "".
constexpr StringResource kTable[] = {
    {7, "Seven"},
    {56, "** ERROR: Opening temporary file"},
    {300, ""},
};
static_assert(qmcommon::IdsAscending(kTable));

constexpr StringResource kUnordered[] = {{2, "b"}, {1, "a"}};
static_assert(!qmcommon::IdsAscending(kUnordered));
constexpr StringResource kRepeated[] = {{1, "a"}, {1, "b"}};
// Ascending is meant strictly: an id that occurs twice is refused too.
static_assert(!qmcommon::IdsAscending(kRepeated));

struct LoadCase {
    const char* label;
    int32_t id;
    // The size of the buffer with room for the NUL, while count below leaves the NUL out.
    int32_t size;
    int32_t count;
    const char* text;
};

class CommonLoadString : public ::testing::TestWithParam<LoadCase> {};

// The buffer is filled with "#" first, so the comparison as a C string holds only if LoadString
// ended the text itself. That goes for absent ids as well, which must leave an empty string.
TEST_P(CommonLoadString, CopiesAtMostSizeLessOne) {
    std::array<char, 64> buffer;
    buffer.fill('#');
    EXPECT_EQ(GetParam().count, qmcommon::LoadString(kTable, GetParam().id, buffer.data(), GetParam().size));
    EXPECT_EQ(std::string(GetParam().text), buffer.data());
}

// "Seven" needs size 6. With 5 it is cut to "Seve" and the result is 4, the characters copied and
// not the full length, unlike FormatInto.
INSTANTIATE_TEST_SUITE_P(Table, CommonLoadString,
                         ::testing::Values(LoadCase{"Whole", 7, 64, 5, "Seven"}, LoadCase{"Exact", 7, 6, 5, "Seven"},
                                           LoadCase{"OneShort", 7, 5, 4, "Seve"}, LoadCase{"OnlyNul", 7, 1, 0, ""},
                                           LoadCase{"Longer", 56, 10, 9, "** ERROR:"},
                                           LoadCase{"EmptyString", 300, 64, 0, ""}, LoadCase{"Missing", 8, 64, 0, ""},
                                           LoadCase{"BelowFirst", 1, 64, 0, ""}, LoadCase{"AboveLast", 999, 64, 0, ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// With a size of 0 or below not even the NUL is written, so the three "#" stay. A null buffer
// gives 0.
TEST(CommonLoadString, NoBufferOrNoSizeWritesNothing) {
    char buffer[4] = {'#', '#', '#', '\0'};
    EXPECT_EQ(0, qmcommon::LoadString(kTable, 7, buffer, 0));
    EXPECT_EQ(0, qmcommon::LoadString(kTable, 7, buffer, -3));
    EXPECT_EQ(std::string("###"), buffer);
    EXPECT_EQ(0, qmcommon::LoadString(kTable, 7, nullptr, 10));
}

// FindString tells an absent id by null, which LoadString's 0 cannot do. 57 falls in the gap
// between 56 and 300, and an empty table finds nothing.
TEST(CommonLoadString, FindsTextByNumber) {
    EXPECT_EQ(std::string("Seven"), qmcommon::FindString(kTable, 7));
    EXPECT_EQ(nullptr, qmcommon::FindString(kTable, 57));
    EXPECT_EQ(nullptr, qmcommon::FindString({}, 7));
}

}  // namespace
