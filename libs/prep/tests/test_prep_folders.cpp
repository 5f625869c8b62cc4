/*
 * Checks how the prep library lists section files in a folder and deletes files by type, against
 * files made in a sandboxed C: drive. A test first fills C:\P through the fixture, then calls
 * ListSectionFiles, and reads the names back one index at a time with SectionFileAt. That second
 * call gets only an index and the count, so it depends on the listing made just before it. The
 * deletion tests look at the host folder afterwards to see which files are left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/prep/folder_list.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprep;
namespace fs = std::filesystem;

class PrepFolders : public ::testing::Test {
protected:
    // The folder is made first, so it exists even when no names are given. The content is a single
    // letter because listing and deleting are judged here by name alone.
    void Make(const std::vector<std::string>& names) {
        fs::create_directories(sandbox_.HostOf("C:\\P"));
        for (const auto& name : names) testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\P\\" + name), "x");
    }
    // The count goes back in with each index, and each name is copied into a string, so the result
    // does not change when a later call lists again.
    static std::vector<std::string> Listed(bool digitsFirst, const char* ext = "SEC") {
        const int32_t count = ListSectionFiles("C:\\P", ext, digitsFirst);
        std::vector<std::string> names;
        for (int32_t i = 0; i < count; ++i) names.emplace_back(SectionFileAt(i, count));
        return names;
    }
    testkit::Sandbox sandbox_;
};

struct ListCase {
    const char* name;
    std::vector<std::string> files;
    bool digitsFirst;
    std::vector<std::string> listed;
};

class PrepFolderLists : public PrepFolders, public ::testing::WithParamInterface<ListCase> {};

TEST_P(PrepFolderLists, NamesAreListedInByteOrder) {
    Make(GetParam().files);
    EXPECT_EQ(GetParam().listed, Listed(GetParam().digitsFirst));
}

// With the flag set, names starting with a digit move behind the letters, but only if the byte
// order starts with one. 01330, 02000, A1010 becomes A1010, 01330, 02000, while -X, 01330, A1010
// stays as it is because -X sorts first. In the last row a stem of 17 characters is listed and one
// of 18 is left out.
INSTANTIATE_TEST_SUITE_P(
    Table, PrepFolderLists,
    ::testing::Values(ListCase{"LettersBeforeDigits",
                               {"02000.SEC", "A1010.SEC", "01330.SEC"},
                               true,
                               {"A1010.SEC", "01330.SEC", "02000.SEC"}},
                      ListCase{"NoDigitFirstKeepsTheOrder",
                               {"-X.SEC", "01330.SEC", "A1010.SEC"},
                               true,
                               {"-X.SEC", "01330.SEC", "A1010.SEC"}},
                      ListCase{"WithoutTheFlag",
                               {"02000.SEC", "A1010.SEC", "01330.SEC"},
                               false,
                               {"01330.SEC", "02000.SEC", "A1010.SEC"}},
                      ListCase{"OnlyDigits", {"02000.SEC", "01330.SEC"}, true, {"01330.SEC", "02000.SEC"}},
                      ListCase{"LettersAfterTheDigitRunKeepTheirOrder",
                               {"B1.SEC", "01.SEC", "A1.SEC", "~1.SEC"},
                               true,
                               {"A1.SEC", "B1.SEC", "~1.SEC", "01.SEC"}},
                      ListCase{"LongNamesAreLeftOut",
                               {"123456789012345678.SEC", "12345678901234567.SEC"},
                               false,
                               {"12345678901234567.SEC"}}),
    [](const auto& info) { return std::string(info.param.name); });

// SUB.SEC has the right extension but is a folder, so it must not appear. A missing folder and a
// null one both count as zero files.
TEST_F(PrepFolders, FoldersAndOtherExtensionsAreNotListed) {
    Make({"01330.SEC", "01330.TPL"});
    fs::create_directories(sandbox_.HostOf("C:\\P\\SUB.SEC"));
    EXPECT_EQ((std::vector<std::string>{"01330.SEC"}), Listed(false));
    EXPECT_EQ(0, ListSectionFiles("C:\\Missing", "SEC", false));
    EXPECT_EQ(0, ListSectionFiles(nullptr, "SEC", false));
}

// With a count of 1 only index 0 is valid, so the test takes the nearest index on either side and
// expects null.
TEST_F(PrepFolders, AnIndexOutsideTheCountNamesNothing) {
    Make({"01330.SEC"});
    ASSERT_EQ(1, ListSectionFiles("C:\\P", "SEC", false));
    EXPECT_EQ(nullptr, SectionFileAt(1, 1));
    EXPECT_EQ(nullptr, SectionFileAt(-1, 1));
}

// The numbers run from 10000 to 12099, so the 2100 names are all different and equally long.
TEST_F(PrepFolders, AFolderOfMoreThan2000NamesIsListedWhole) {
    std::vector<std::string> names;
    for (int i = 0; i < 2100; ++i) names.push_back(std::to_string(10000 + i) + ".SEC");
    Make(names);
    EXPECT_EQ(2100, ListSectionFiles("C:\\P", "SEC", false));
}

// The file with the 18-character stem survives although its type matches, the same length limit
// that the listing applies.
TEST_F(PrepFolders, DeletingByTypeLeavesLongNamesAndOtherTypes) {
    Make({"01330.RPT", "02000.RPT", "123456789012345678.RPT", "01330.SEC"});
    DeleteFilesOfTypes("C:\\P", {"RPT"});
    EXPECT_FALSE(fs::exists(sandbox_.HostOf("C:\\P\\01330.RPT")));
    EXPECT_FALSE(fs::exists(sandbox_.HostOf("C:\\P\\02000.RPT")));
    EXPECT_TRUE(fs::exists(sandbox_.HostOf("C:\\P\\123456789012345678.RPT")));
    EXPECT_TRUE(fs::exists(sandbox_.HostOf("C:\\P\\01330.SEC")));
}

// Only the part after the last dot counts, and it must match whole: C.TPL.SEC is a SEC file,
// D.TOCX is not a TOC file, and E has no type. The lower-case b.prn still falls under PRN.
TEST_F(PrepFolders, DeletingSeveralTypesTakesEachTypeWithoutCase) {
    Make({"A.TOC", "b.prn", "C.TPL.SEC", "D.TOCX", "E", "F.RPT", "G.TXT"});
    DeleteFilesOfTypes("C:\\P", {"TOC", "PRN", "TPL", "TXT"});
    for (const char* gone : {"A.TOC", "b.prn", "G.TXT"})
        EXPECT_FALSE(fs::exists(sandbox_.HostOf(std::string("C:\\P\\") + gone))) << gone;
    for (const char* kept : {"C.TPL.SEC", "D.TOCX", "E", "F.RPT"})
        EXPECT_TRUE(fs::exists(sandbox_.HostOf(std::string("C:\\P\\") + kept))) << kept;
}

}  // namespace
