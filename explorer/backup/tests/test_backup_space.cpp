/*
 * Tests the arithmetic that decides whether a backup fits: the number of floppies, the size in
 * words, the check against free space with its questions, and the size of a folder. The first two
 * are plain tables. The space check runs against sandbox drives with a set amount of free space
 * and queued answers, and TearDown fails a test that leaves an answer unused.
 */
#include "explorer/backup/BackupSpace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

struct DiskRow {
    const char* name;
    std::int64_t size;
    bool zip;
    int disks;
};

class DiskCount : public ::testing::TestWithParam<DiskRow> {};

TEST_P(DiskCount, CountsFloppiesOfTheSize) {
    EXPECT_EQ(Backup::DiskCount(GetParam().size, GetParam().zip), GetParam().disks);
}

// A disk holds 1,457,664 bytes and a part of one counts as a whole. 3,000,000 bytes need 3 disks;
// as a zip they count as half, 1,500,000, and need 2. Nothing still takes one disk, and the count
// stops at 100, which stands for more than 99.
INSTANTIATE_TEST_SUITE_P(Cases, DiskCount,
                         ::testing::Values(DiskRow{"Nothing", 0, false, 1},
                                           DiskRow{"ThreeMillionNormal", 3000000, false, 3},
                                           DiskRow{"ThreeMillionZip", 3000000, true, 2},
                                           DiskRow{"ExactlyOneDisk", 1457664, false, 1},
                                           DiskRow{"NinetyNineDisks", 99 * 1457664LL, false, 99},
                                           DiskRow{"BeyondNinetyNine", 99 * 1457664LL + 1, false, 100},
                                           DiskRow{"BeyondTwoGigabytes", 5000000000LL, false, 100}),
                         testkit::RowName());

struct WordsRow {
    const char* name;
    std::string size;
    std::string words;
};

class SizeInWords : public ::testing::TestWithParam<WordsRow> {};

TEST_P(SizeInWords, RoundsMegabytesHalfToEven) { EXPECT_EQ(Backup::SizeInWords(GetParam().size), GetParam().words); }

INSTANTIATE_TEST_SUITE_P(Cases, SizeInWords,
                         ::testing::Values(WordsRow{"OneMegabyteInBytes", "1048576", "1048576 bytes"},
                                           WordsRow{"OneByteMore", "1048577", "1 megabytes"},
                                           WordsRow{"ThreeAndAHalfToEven", "3670016", "4 megabytes"},
                                           WordsRow{"TwoAndAHalfToEven", "2621440", "2 megabytes"},
                                           WordsRow{"BeyondTwoGigabytes", "3221225472", "3072 megabytes"},
                                           WordsRow{"NoNumber", "12 kB", "12 kB"}, WordsRow{"Empty", "", ""}),
                         testkit::RowName());

class SpaceCheck : public ::testing::Test {
protected:
    void SetUp() override {
        box.AddDrive('F', {.free = 1000000});
        box.AddDrive('A', {.type = "removable", .free = 1457664});
    }
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }
    testkit::Sandbox box;
};

// F: has 1,000,000 bytes free. A normal backup of 1,500,000 is refused, but as a zip it passes,
// its half being 750,000. A zip of 4,000,000 may or may not fit, since half is too much and a
// sixth is not, so the user decides. At 6,000,000 even a sixth does not fit below the free space.
TEST_F(SpaceCheck, ComparesTheSizeWithTheFreeSpace) {
    box.Ui().AnswerMessage(win::IDOK,
                           "Insufficient disk space on drive f: to complete this backup.  No files backed up");
    EXPECT_FALSE(Backup::CheckDiskSpace("F:\\bk", false, true, 1500000));
    EXPECT_TRUE(Backup::CheckDiskSpace("F:\\bk", false, false, 1500000));
    box.Ui().AnswerMessage(win::IDYES, "You might run out of disk space");
    EXPECT_TRUE(Backup::CheckDiskSpace("F:\\bk", false, false, 4000000));
    // No is followed by the same refusal as a backup that cannot fit, hence two answers.
    box.Ui().AnswerMessage(win::IDNO, "You might run out of disk space");
    box.Ui().AnswerMessage(win::IDOK, "Insufficient disk space on drive f:");
    EXPECT_FALSE(Backup::CheckDiskSpace("F:\\bk", false, false, 4000000));
    box.Ui().AnswerMessage(win::IDOK, "Insufficient disk space on drive f:");
    EXPECT_FALSE(Backup::CheckDiskSpace("F:\\bk", false, false, 6000000));
    EXPECT_TRUE(Backup::CheckDiskSpace("F:\\bk", false, true, 900000));
}

// Sizes above one disk pass here because more disks can follow; Cancel alone stops the backup.
// 200,000,000 bytes would take 138 disks but are shown as 100.
TEST_F(SpaceCheck, ARemovableDestinationShowsTheDisks) {
    box.Ui().AnswerMessage(win::IDOK, "This backup will require approximately 3 floppy disks (1.4 MB capacity).");
    EXPECT_TRUE(Backup::CheckDiskSpace("A:\\", true, true, 3000000));
    box.Ui().AnswerMessage(win::IDCANCEL, "approximately 2 floppy disks");
    EXPECT_FALSE(Backup::CheckDiskSpace("A:\\", true, false, 3000000));
    box.Ui().AnswerMessage(win::IDOK, "approximately 1 floppy disk (1.4 MB capacity)");
    EXPECT_TRUE(Backup::CheckDiskSpace("A:\\", true, true, 0));
    box.Ui().AnswerMessage(win::IDOK, "approximately 100 floppy disks");
    EXPECT_TRUE(Backup::CheckDiskSpace("A:\\", true, true, 200000000));
}

TEST_F(SpaceCheck, FolderSizesCountInSixtyFourBits) {
    const fs::path folder = box.HostOf("C:\\p");
    fs::create_directories(folder / "sub");
    testkit::Sandbox::WriteHost(folder / "a.sec", std::string(10, 'x'));
    testkit::Sandbox::WriteHost(folder / ".hidden", std::string(513, 'x'));
    testkit::Sandbox::WriteHost(folder / "sub" / "b.pdf", std::string(512, 'x'));
    { std::ofstream sparse(folder / "print.ps", std::ios::binary); }
    // The block above has closed the stream, so the empty file can be resized by its path.
    fs::resize_file(folder / "print.ps", 3LL << 30);  // sparse: 3 GB without the bytes
    // Each file is rounded up to 512 bytes: 10 becomes 512 and the hidden file's 513 become 1024.
    // With true the 512 bytes in sub are added. The 3 GB exceed a signed 32-bit number, so a
    // narrower sum would fail here.
    EXPECT_EQ(Backup::FolderSize("C:\\p", false), 512 + 1024 + (3LL << 30));
    EXPECT_EQ(Backup::FolderSize("C:\\p", true), 512 + 1024 + 512 + (3LL << 30));
    EXPECT_EQ(Backup::FolderSize("C:\\none", true), 0);
}

}  // namespace
