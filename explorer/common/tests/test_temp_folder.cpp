#include "explorer/common/Lib_TempFolder.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "platform/cp1252.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

class TempFolder : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        Projects::gWorkDirs().clear();
    }
    void TearDown() override {
        Projects::gWorkDirs().clear();
        FileTest::TearDown();
    }
    // The system's temporary folder as the system reports it.
    static std::string SystemTemp() {
        char buffer[261] = {};
        win::GetTempPath(sizeof buffer, buffer);
        return buffer;
    }
    // Puts the system's temporary folder on a drive of its own with that capacity.
    void TempDriveHolds(std::uint64_t capacity) { box.AddDrive('T', {.free = capacity}, box.Root() / "tmp"); }
    // "qmt", one to four hexadecimal digits, ".tmp" in any case.
    static bool LooksLikeATempName(const std::string& path) {
        const std::string name = win::FoldCase(path.substr(path.find_last_of('\\') + 1));
        if (name.size() < 9 || name.size() > 12 || name.rfind("QMT", 0) != 0) return false;
        if (name.substr(name.size() - 4) != ".TMP") return false;
        const std::string digits = name.substr(3, name.size() - 7);
        return std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); });
    }
};

TEST_F(TempFolder, TwoUniqueCallsGiveTwoNewEmptyFolders) {
    const std::string first = Tools::QMTempDir(10000, true);
    const std::string second = Tools::QMTempDir(10000, true);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    for (const std::string& folder : {first, second}) {
        EXPECT_EQ(folder.rfind(SystemTemp(), 0), 0u) << folder;
        EXPECT_TRUE(LooksLikeATempName(folder)) << folder;
        EXPECT_TRUE(fs::is_directory(Host(folder))) << folder;
        EXPECT_TRUE(fs::is_empty(Host(folder))) << folder;
    }
}

TEST_F(TempFolder, WithoutUniqueTheSystemFolderItselfIsTheAnswer) {
    EXPECT_EQ(Tools::QMTempDir(100000, false), SystemTemp());
    EXPECT_EQ(SystemTemp().back(), '\\');
}

TEST_F(TempFolder, ASizeTheDiskCannotGiveGivesTheEmptyAnswer) {
    TempDriveHolds(50000);
    EXPECT_EQ(Tools::QMTempDir(16000000, true), "");
    EXPECT_EQ(Tools::QMTempDir(16000000, false), "");
    // The fresh folder made in vain is gone again.
    EXPECT_TRUE(fs::is_empty(box.Root() / "tmp"));
    // A minimum of 0 asks for no free space at all.
    EXPECT_EQ(Tools::QMTempDir(0, false), SystemTemp());
}

TEST_F(TempFolder, AFullTempDriveFallsBackToTheFirstWorkingDirectoryWithRoom) {
    TempDriveHolds(1000);
    box.AddDrive('D', {.free = 1000});
    box.AddDrive('E', {.free = 50000000});
    MakeFolder("D:\\qm");
    MakeFolder("D:\\kept\\temp");
    MakeFolder("E:\\qm");
    Projects::gWorkDirs() = {"d:\\qm", "d:\\kept", "e:\\qm"};

    const std::string folder = Tools::QMTempDir(100000, true);
    EXPECT_EQ(folder.rfind("e:\\qm\\temp\\", 0), 0u) << folder;
    EXPECT_TRUE(LooksLikeATempName(folder)) << folder;
    EXPECT_TRUE(fs::is_empty(Host(folder)));
    // The "temp" folder made for the full drive is removed again; the one that was there stays.
    EXPECT_FALSE(Exists("D:\\qm\\temp"));
    EXPECT_TRUE(Exists("D:\\kept\\temp"));

    EXPECT_EQ(Tools::QMTempDir(100000, false), "e:\\qm\\temp\\");
}

TEST_F(TempFolder, NoCandidateThatQualifiesGivesTheEmptyAnswer) {
    TempDriveHolds(1000);
    box.AddDrive('D', {.free = 1000});
    MakeFolder("D:\\qm");
    Projects::gWorkDirs() = {"d:\\qm"};
    EXPECT_EQ(Tools::QMTempDir(100000, true), "");
    EXPECT_FALSE(Exists("D:\\qm\\temp"));
}

TEST_F(TempFolder, CheckingAFolderThatIsNotThereGivesNothing) {
    EXPECT_EQ(Tools::QMCheckTempDir("C:\\missing\\", 0, false), "");
    EXPECT_EQ(Tools::QMCheckTempDir("C:\\missing\\", 0, true), "");
    EXPECT_FALSE(Exists("C:\\missing"));
}

TEST_F(TempFolder, ACandidateUsedDirectlyStaysWhenItsDriveIsTooFull) {
    box.AddDrive('D', {.free = 1000});
    MakeFolder("D:\\scratch");
    EXPECT_EQ(Tools::QMCheckTempDir("D:\\scratch\\", 100000, false), "");
    EXPECT_TRUE(Exists("D:\\scratch"));
    EXPECT_EQ(Tools::QMCheckTempDir("D:\\scratch\\", 500, false), "D:\\scratch\\");
}

TEST_F(TempFolder, AFolderTooLongForATempNameGivesNoUniqueFolder) {
    // A working directory of 245 characters and its "temp" folder, 251 in all: the name
    // made there would not fit the 260 bytes the explorer hands over.
    std::string workDir = "C:";
    while (workDir.size() < 245) workDir += "\\" + std::string(59, 'w');
    const std::string folder = workDir.substr(0, 245) + "\\temp\\";
    ASSERT_EQ(251u, folder.size());
    MakeFolder(folder);
    EXPECT_EQ(Tools::QMCheckTempDir(folder, 0, true), "");
    EXPECT_TRUE(fs::is_empty(Host(folder)));
    // Used directly, the same folder serves.
    EXPECT_EQ(Tools::QMCheckTempDir(folder, 0, false), folder);
}

TEST_F(TempFolder, AReadOnlyCandidateGivesNoUniqueFolder) {
    box.AddDrive('R', {.readOnly = true});
    MakeFolder("R:\\scratch");
    EXPECT_EQ(Tools::QMCheckTempDir("R:\\scratch\\", 0, true), "");
    EXPECT_TRUE(fs::is_empty(Host("R:\\scratch")));
}

}  // namespace
