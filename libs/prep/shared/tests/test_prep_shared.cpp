/*
 * Checks the two helpers that the text readers build on: the bounded string copy and the line
 * reader. Lines runs ReadSgmlLine over an in-memory stream until it returns null, so a test can
 * compare the whole split at once.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "libs/prep/shared/bounded_copy.h"
#include "libs/prep/shared/sgml_line.h"
#include "testkit/row_name.h"

namespace {

struct CopyCase {
    const char* name;
    const char* src;
    size_t size;
    const char* result;
};

class BoundedCopyTable : public ::testing::TestWithParam<CopyCase> {};

TEST_P(BoundedCopyTable, CopiesAtMostSizeLessOneAndTerminates) {
    // The earlier content shows whether anything was written: size 0 must leave it, while a null
    // source with room must empty it.
    char dst[16] = "untouched";
    EXPECT_EQ(dst, qmprep::BoundedCopy(dst, GetParam().src, GetParam().size));
    EXPECT_STREQ(GetParam().result, dst);
}

INSTANTIATE_TEST_SUITE_P(Table, BoundedCopyTable,
                         ::testing::Values(CopyCase{"Cut", "ABCDEF", 4, "ABC"}, CopyCase{"Fits", "ABC", 4, "ABC"},
                                           CopyCase{"SizeOne", "ABC", 1, ""}, CopyCase{"NullSource", nullptr, 8, ""},
                                           CopyCase{"EmptySource", "", 8, ""},
                                           // Size 0 leaves no room: nothing is written.
                                           CopyCase{"SizeZero", "ABC", 0, "untouched"}),
                         testkit::RowName());

TEST(BoundedCopy, NullDestinationGivesNull) { EXPECT_EQ(nullptr, qmprep::BoundedCopy(nullptr, "ABC", 4)); }

// All lines ReadSgmlLine cuts from the bytes, with a buffer of `size`.
std::vector<std::string> Lines(const std::string& bytes, int size) {
    // The stream reads the string's own bytes, so the string must outlive it; the mode is
    // read-only, which makes the const_cast harmless.
    std::FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(size));
    while (qmprep::ReadSgmlLine(buffer.data(), size, stream) != nullptr) lines.emplace_back(buffer.data());
    std::fclose(stream);
    return lines;
}

using Lines_t = std::vector<std::string>;

TEST(ReadSgmlLine, EndsAfterLineFeedMarkerAndCompleteBrk) {
    EXPECT_EQ((Lines_t{"ab<BRK/>", "cd"}), Lines("ab<BRK/>cd", 256));
    EXPECT_EQ((Lines_t{"a\n", "b\x14", "c"}), Lines("a\nb\x14"
                                                    "c",
                                                    256));
    // A "<BRK/>" right after another "<" is not matched: that "<" starts no match.
    EXPECT_EQ((Lines_t{"x<<BRK/>y"}), Lines("x<<BRK/>y", 256));
    // A buffer of 4 holds three characters and the terminator, so a longer line comes in pieces.
    EXPECT_EQ((Lines_t{"abc", "def", "g"}), Lines("abcdefg", 4));
}

TEST(ReadSgmlLine, EveryByteIsDataAndEndOfFileGivesNull) {
    // Byte 0xff arrives from fgetc as 255, which differs from the negative EOF.
    EXPECT_EQ((Lines_t{"\xff\xfe\n"}), Lines("\xff\xfe\n", 256));
    char buffer[8] = "kept";
    // A stream of length 0 ends at the first read, so out must keep its text.
    std::FILE* stream = fmemopen(buffer, 0, "rb");
    char out[8] = "kept";
    EXPECT_EQ(nullptr, qmprep::ReadSgmlLine(out, 8, stream));
    EXPECT_STREQ("kept", out);
    std::fclose(stream);
}

}  // namespace
