// Section-name rules of libQmTagLib.so, through the exports of the built library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/tagutil/tests/taglib_binding.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using tagutil_test::TagLib;

// One row for either validity suite. A row passes when the export returns code for name and leaves
// the passed text unchanged.
struct NameCase {
    const char* label;
    const char* name;
    // In the rows below, 0 is a refused name, 1 five digits, 2 a letter and four digits, 3 digit
    // pairs set apart by blanks, and 4 the same pairs with a letter in first place.
    int32_t code;
};

class ValidSectionName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ValidSectionName, GivesCode) {
    // The sandbox is declared before the library, so it is destroyed after it. Keep this order in
    // each test here.
    testkit::Sandbox box;
    TagLib lib;
    auto* isValid = QM_BIND(lib, IsValidSectionName);
    ASSERT_NE(nullptr, isValid);
    // The name is copied so that the row's literal stays as a reference. If the call cut the text
    // at the dot of "01330.SEC", the string would keep its nine characters with a zero among them,
    // and the last comparison would fail.
    std::string text = GetParam().name;
    EXPECT_EQ(GetParam().code, isValid(text.c_str()));
    EXPECT_EQ(GetParam().name, text);
}

// Neighbouring rows mark the limits: 16999 passes and 17000 does not, and a sixth character may be
// a letter (01330a) but not a digit (013301). The extension passes in capitals, while .txt is
// refused. The last two rows show that this export also knows the blank-separated names and gives
// them codes of their own.
INSTANTIATE_TEST_SUITE_P(Names, ValidSectionName,
                         ::testing::Values(NameCase{"Older01330", "01330", 1},
                                           NameCase{"WithSecExtension", "01330.SEC", 1},
                                           NameCase{"Division16", "16999", 1}, NameCase{"SixthLetter", "01330a", 1},
                                           NameCase{"Division17", "17000", 0}, NameCase{"LetterA", "A1234", 2},
                                           NameCase{"LowerZ", "z1234", 2}, NameCase{"SixthDigit", "013301", 0},
                                           NameCase{"FourChars", "0133", 0}, NameCase{"LetterH", "H1234", 0},
                                           NameCase{"OtherExtension", "01330.txt", 0}, NameCase{"Empty", "", 0},
                                           NameCase{"Numbering2004", "01 33 00", 3},
                                           NameCase{"Lettered2004", "A1 33 00", 4}),
                         testkit::RowName());

class Valid2004SectionName : public ::testing::TestWithParam<NameCase> {};

TEST_P(Valid2004SectionName, GivesCodeAndLeavesTextAsItWas) {
    testkit::Sandbox box;
    TagLib lib;
    auto* isValid = QM_BIND(lib, IsValid2004SectionName);
    ASSERT_NE(nullptr, isValid);
    std::string text = GetParam().name;
    EXPECT_EQ(GetParam().code, isValid(text.c_str()));
    EXPECT_EQ(GetParam().name, text);
}

// A suffix needs two digits after the dot, so ".13" passes and ".1" does not. "01330000" has the
// right length but no blanks, and "52 33 00" has the right shape but a division that is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, Valid2004SectionName,
    ::testing::Values(NameCase{"Plain", "01 33 00", 3}, NameCase{"SecExtension", "01 33 00.sec", 3},
                      NameCase{"UpperSecExtension", "01 33 00.SEC", 3}, NameCase{"DotSuffix", "01 33 00.13", 3},
                      NameCase{"DotAndPairSuffix", "01 33 00.13 01", 3}, NameCase{"Division52", "52 33 00", 0},
                      NameCase{"ShortSuffix", "01 33 00.1", 0}, NameCase{"TxtExtension", "01 33 00.txt", 0},
                      NameCase{"Lettered", "Z1 33 00", 4}, NameCase{"LowerLettered", "b1 33 00", 4},
                      NameCase{"LetterH", "H1 33 00", 0}, NameCase{"SevenChars", "01 33 0", 0},
                      NameCase{"NoBlanks", "01330000", 0}, NameCase{"Empty", "", 0}),
    testkit::RowName());

TEST(SectionNames, MissingNameGivesZeroEverywhere) {
    testkit::Sandbox box;
    TagLib lib;
    EXPECT_EQ(0, QM_BIND(lib, IsValidSectionName)(nullptr));
    EXPECT_EQ(0, QM_BIND(lib, IsValid2004SectionName)(nullptr));
    EXPECT_EQ(0, QM_BIND(lib, IsSubSec)(nullptr));
    EXPECT_EQ(0, QM_BIND(lib, IsAddSec)(nullptr));
}

struct SpecialCase {
    const char* label;
    const char* number;
    int32_t submittal;
    int32_t references;
};

// Each number is put to both exports, so a submittal number must also be denied by IsAddSec, and a
// references number by IsSubSec.
class SpecialSectionNumber : public ::testing::TestWithParam<SpecialCase> {};

TEST_P(SpecialSectionNumber, IsKnown) {
    testkit::Sandbox box;
    TagLib lib;
    EXPECT_EQ(GetParam().submittal, QM_BIND(lib, IsSubSec)(GetParam().number));
    EXPECT_EQ(GetParam().references, QM_BIND(lib, IsAddSec)(GetParam().number));
}

// The whole text must be the number: "01330.sec" gives 0 from both, although IsValidSectionName
// accepts a name with that extension.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SpecialSectionNumber,
    ::testing::Values(SpecialCase{"Submittal2004", "01 33 00", 1, 0}, SpecialCase{"Submittal01330", "01330", 1, 0},
                      SpecialCase{"Submittal01300", "01300", 1, 0}, SpecialCase{"References2004", "01 42 00", 0, 1},
                      SpecialCase{"References01420", "01420", 0, 1}, SpecialCase{"References01090", "01090", 0, 1},
                      SpecialCase{"Other", "01400", 0, 0}, SpecialCase{"WithExtension", "01330.sec", 0, 0}),
    testkit::RowName());

enum class Special { Submittal, References };

struct FolderCase {
    const char* label;
    Special section;
    std::vector<std::string> files;
    int32_t found;
    // The text expected in the caller's buffer. "unset" means the call must not have written to
    // it.
    const char* number;
};

class SpecialSectionInFolder : public ::testing::TestWithParam<FolderCase> {};

constexpr char kFolder[] = "C:\\Jobs\\HOSPITAL\\pulldata";

TEST_P(SpecialSectionInFolder, ReportsFirstCandidate) {
    testkit::Sandbox sandbox;
    std::filesystem::create_directories(sandbox.HostOf(kFolder));
    // The content is a single letter, so a find can rest only on the file's name.
    for (const auto& file : GetParam().files)
        testkit::Sandbox::WriteHost(sandbox.HostOf(std::string(kFolder) + "\\" + file), "x");
    TagLib lib;
    auto* has = GetParam().section == Special::Submittal ? QM_BIND(lib, HasSubSec) : QM_BIND(lib, HasAddSec);
    // Nine characters hold the longest number, "01 33 00", and its terminating zero. The starting
    // text shows whether the call wrote anything.
    char number[9] = "unset";
    EXPECT_EQ(GetParam().found, has("HOSPITAL", kFolder, number));
    EXPECT_STREQ(GetParam().number, number);
    // The number buffer is optional, and so is the first argument: with both null the result must
    // stay the same.
    EXPECT_EQ(GetParam().found, has(nullptr, kFolder, nullptr));
}

// The candidates have a fixed rank that the order of the files does not change: 01330, then 01 33
// 00, then 01300, and likewise 01420, 01 42 00, 01090. With 01300.sec and 01 33 00.sec present the
// answer is therefore "01 33 00", and adding 01330.sec makes it "01330".
INSTANTIATE_TEST_SUITE_P(
    Folders, SpecialSectionInFolder,
    ::testing::Values(
        FolderCase{"SubOlderAnd2004", Special::Submittal, {"01300.sec", "01 33 00.sec"}, 1, "01 33 00"},
        FolderCase{"SubAllThree", Special::Submittal, {"01300.sec", "01 33 00.sec", "01330.sec"}, 1, "01330"},
        FolderCase{"SubOnly01300", Special::Submittal, {"01300.sec"}, 1, "01300"},
        FolderCase{"SubFileNameCase", Special::Submittal, {"01330.SEC"}, 1, "01330"},
        FolderCase{"SubNone", Special::Submittal, {"01400.sec", "01330.txt"}, 0, "unset"},
        FolderCase{"AddOlderAnd2004", Special::References, {"01090.sec", "01 42 00.sec"}, 1, "01 42 00"},
        FolderCase{"AddAllThree", Special::References, {"01090.sec", "01 42 00.sec", "01420.sec"}, 1, "01420"},
        FolderCase{"AddNone", Special::References, {"01330.sec"}, 0, "unset"}),
    testkit::RowName());

// One buffer serves all three calls, so the check at the end covers a write by any of them.
TEST(SpecialSectionInFolder, MissingOrEmptyFolderGivesZero) {
    testkit::Sandbox sandbox;
    TagLib lib;
    char number[9] = "unset";
    EXPECT_EQ(0, QM_BIND(lib, HasSubSec)(nullptr, nullptr, number));
    EXPECT_EQ(0, QM_BIND(lib, HasSubSec)(nullptr, "", number));
    EXPECT_EQ(0, QM_BIND(lib, HasAddSec)(nullptr, "C:\\NoSuchFolder", number));
    EXPECT_STREQ("unset", number);
}

// The name matches a candidate exactly, so only the check that the entry is a file, not a folder,
// can give 0 here.
TEST(SpecialSectionInFolder, FolderNamedLikeTheSectionIsNoFile) {
    testkit::Sandbox sandbox;
    std::filesystem::create_directories(sandbox.HostOf(std::string(kFolder) + "\\01330.sec"));
    TagLib lib;
    EXPECT_EQ(0, QM_BIND(lib, HasSubSec)(nullptr, kFolder, nullptr));
}

}  // namespace
