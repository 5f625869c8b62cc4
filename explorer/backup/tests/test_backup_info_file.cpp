/*
 * Checks the backup information file from three sides: the text written for a kind of backup, the
 * creation of the file in a folder, and the reading of its keys. The text tests compare
 * BackupInfoText at a fixed time with stored golden files. The creation tests run in a sandbox
 * whose message boxes are answered from a queue filled beforehand. The last test feeds the
 * writer's text to BackupDataFile::Value, so writer and reader are held to the same format.
 */
#include "explorer/backup/BackupInfoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/base/StartupGlobals.h"
#include "explorer/common/BackupInfo.h"
#include "platform/file_io.h"
#include "platform/ui.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// 3/7/11 2:05:09 PM.
win::SYSTEMTIME TestClock() {
    // A fixed time keeps the text equal to the golden files on every run; fields not set here stay
    // zero.
    win::SYSTEMTIME time{};
    time.wYear = 2011;
    time.wMonth = 3;
    time.wDay = 7;
    time.wHour = 14;
    time.wMinute = 5;
    time.wSecond = 9;
    return time;
}

// golden serves twice: it is the name GetBackFileName must return and the name of the fixture file
// to compare with.
struct GoldenRow {
    const char* name;
    Backup::BackupInfo info;
    const char* golden;
};

class InfoText : public ::testing::TestWithParam<GoldenRow> {};

TEST_P(InfoText, MatchesTheFileOfItsKind) {
    const GoldenRow& row = GetParam();
    EXPECT_EQ(Backup::GetBackFileName(row.info.name, row.info.type), row.golden);
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath(std::string("explorer/backup/tests/fixtures/") + row.golden),
                                       Backup::BackupInfoText(row.info, TestClock())));
}

// Fields a row leaves out take the defaults of BackupInfo, so changing a default changes what
// these rows test. The last test shows two of them: Format reads Normal and Count reads 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InfoText,
    ::testing::Values(
        GoldenRow{"JobZip",
                  {.name = "ABC",
                   .title = "The \"New\" Wing",
                   .type = "J",
                   .size = 3072,
                   .normal = false,
                   .subType = 1,
                   .masterFormat = 0x10000000},
                  "ABC_J.QMB"},
        GoldenRow{"MasterSecondDiskOfASet",
                  {.name = "MAST1",
                   .title = "Office Master",
                   .type = "M",
                   .size = 1536,
                   .removable = true,
                   .disk = 2,
                   .moreDisks = true},
                  "MAST1_M.QMB"},
        GoldenRow{"SupplementalReference",
                  {.name = "SUPP", .title = "Supplemental Reference File", .type = "S", .size = 1024},
                  "SUPP_S.QMB"},
        GoldenRow{"Templates",
                  {.name = "SECTION", .title = "Section Template Files", .type = "T", .size = -512, .normal = false},
                  "SECTION_T.QMB"}),
    testkit::RowName());

// Each carriage return and line feed becomes one space, so the pair after a leaves two. This
// matters because the reader looks for keys at the start of a line.
TEST(InfoText, AValueNeverBeginsALineOfItsOwn) {
    EXPECT_EQ(Backup::Meta("Title", "a\r\nb\nc"), "    <META NAME=\"Title\" DATA=\"a  b c\"/>\r\n");
}

class CreateBckDatFile : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }
    testkit::Sandbox box;
    Backup::BackupInfo info{.name = "ABC", .title = "Wing", .type = "J"};
};

// The last argument decides whether an existing file is asked about. Cancel returns an empty path
// and leaves the old bytes; OK replaces them. The folder may end in a backslash or not, and the
// path comes out the same.
TEST_F(CreateBckDatFile, WritesIntoTheFolderAndAsksBeforeReplacing) {
    std::filesystem::create_directories(box.HostOf("C:\\bk"));
    const std::string path = Backup::CreateBckDatFile(info, "C:\\bk", false);
    EXPECT_EQ(path, "C:\\bk\\ABC_J.QMB");
    ASSERT_TRUE(win::ReadFileBytes(path).has_value());
    win::ReplaceFileBytes(path, "old");

    box.Ui().AnswerMessage(win::IDCANCEL, "Backup file C:\\bk\\ABC_J.QMB already exists, and will be overwritten.");
    EXPECT_EQ(Backup::CreateBckDatFile(info, "C:\\bk\\", true), "");
    EXPECT_EQ(win::ReadFileBytes(path).value_or(""), "old");

    box.Ui().AnswerMessage(win::IDOK, "Select 'OK' to continue.");
    EXPECT_EQ(Backup::CreateBckDatFile(info, "C:\\bk\\", true), path);
    EXPECT_EQ(BackupDataFile::Value(*win::ReadFileBytes(path), "Title"), "Wing");

    // The file exists again, but with false no question is asked, so no answer is queued.
    EXPECT_EQ(Backup::CreateBckDatFile(info, "C:\\bk", false), path);
}

TEST_F(CreateBckDatFile, AReadOnlyDriveGetsNoFileAndAReport) {
    box.AddDrive('R', {.readOnly = true});
    box.Ui().AnswerMessage(win::IDOK, " while attempting to write temporary backup data file");
    EXPECT_EQ(Backup::CreateBckDatFile(info, "R:\\", false), "");
}

// A title carrying a key line of its own decides nothing: keys count where a line begins.
TEST(InfoReader, AnInjectedTitleIsNoKey) {
    // The title holds one key in mid-line and another after a line break, to try both places.
    Backup::BackupInfo zip{.name = "ABC",
                           .title = "x<META NAME=\"Format\" DATA=\"Zip\"/>\r\n<META NAME=\"Count\" DATA=\"9\"/>",
                           .type = "J"};
    const std::string text = Backup::BackupInfoText(zip, TestClock());
    EXPECT_EQ(BackupDataFile::Value(text, "Format"), "Normal");
    EXPECT_EQ(BackupDataFile::Value(text, "Count"), "1");
    // The value ends at the first quote followed by a slash and bracket, not at the first quote,
    // so the title comes back cut after Zip.
    EXPECT_EQ(BackupDataFile::Value(text, "Title"), "x<META NAME=\"Format\" DATA=\"Zip");
}

}  // namespace
