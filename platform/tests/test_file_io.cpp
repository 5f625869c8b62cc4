/*
 * Tests reading, replacing and opening files by Windows paths on sandboxed drives that map to host
 * folders. The tests work through the Windows path and then look at the host file, so they see
 * both the reported result and what is really on disk. A replacement has to be whole or not
 * happen: after a fault, a refusal or a full drive the old bytes must still be there. Faults are
 * armed by name just before the call that should meet them.
 */
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fault.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/sync_batch.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Sorted, because a directory is listed in no particular order.
std::vector<std::string> EntriesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileIo : public ::testing::Test {
protected:
    testkit::Sandbox box;
};

TEST_F(FileIo, ReplaceKeepsPermissionBitsAndLeavesNoTemporaryFile) {
    fs::path host = box.DriveFolder('C') / "wjob.hdr";
    testkit::Sandbox::WriteHost(host, "old");
    // Bits that differ from those a new file usually gets, so a replacement that did not carry
    // them over would show.
    fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(win::ReplaceFileBytes("C:\\WJOB.HDR", "new bytes"));
    EXPECT_EQ("new bytes", testkit::Sandbox::ReadHost(host));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, fs::status(host).permissions());
    // The whole folder is compared, so a temporary file left behind is noticed whatever its name.
    // The lower-case name also shows that the existing spelling was kept.
    EXPECT_EQ((std::vector<std::string>{"WINDOWS", "wjob.hdr"}), EntriesIn(box.DriveFolder('C')));
}

struct FaultCase {
    const char* name;
    const char* point;
};

class FailedRewrite : public FileIo, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FailedRewrite, LeavesTheOldFileWhole) {
    fs::path host = box.DriveFolder('C') / "pull.tbl";
    testkit::Sandbox::WriteHost(host, "the old table");
    // Armed after the old file is in place, so that the fault meets the rewrite under test.
    win::fault::Arm(GetParam().point);
    EXPECT_FALSE(win::ReplaceFileBytes("C:\\pull.tbl", "a new table"));
    EXPECT_EQ(win::ERROR_WRITE_FAULT, win::GetLastError());
    EXPECT_EQ("the old table", testkit::Sandbox::ReadHost(host));
    EXPECT_EQ((std::vector<std::string>{"WINDOWS", "pull.tbl"}), EntriesIn(box.DriveFolder('C')));
}

// The two points lie at different stages, the write and the rename, and both must leave the same
// result: the old bytes and no extra file.
INSTANTIATE_TEST_SUITE_P(Points, FailedRewrite,
                         ::testing::Values(FaultCase{"Write", "atomic.write"}, FaultCase{"Rename", "atomic.rename"}),
                         testkit::RowName());

struct RefusalCase {
    const char* name;
    testkit::DriveSpec spec;
    bool fileReadOnly;
    win::DWORD error;
};

class RefusedWrite : public FileIo, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedWrite, RefusesAndKeepsTheFile) {
    const auto& c = GetParam();
    // The drive starts out writable so that the file can be put there; its restrictions follow
    // with SetDrive.
    fs::path folder = box.AddDrive('R', {});
    testkit::Sandbox::WriteHost(folder / "x.ini", "kept");
    if (c.fileReadOnly) fs::permissions(folder / "x.ini", fs::perms::owner_read);
    box.SetDrive('R', c.spec);
    EXPECT_FALSE(win::ReplaceFileBytes("R:\\x.ini", "changed"));
    EXPECT_EQ(c.error, win::GetLastError());
    // Opening for append is refused as well, not just the replacement.
    EXPECT_EQ(nullptr, win::OpenFile("R:\\x.ini", "ab"));
    EXPECT_EQ("kept", testkit::Sandbox::ReadHost(folder / "x.ini"));
    std::FILE* read = win::OpenFile("R:\\x.ini", "rb");
    EXPECT_NE(nullptr, read) << "reading stays allowed";
    if (read != nullptr) std::fclose(read);
}

// The first two rows are refused because of the drive and report write protection. The third has
// an ordinary drive and a read-only file, which gives the other error.
INSTANTIATE_TEST_SUITE_P(
    Drives, RefusedWrite,
    ::testing::Values(RefusalCase{"ReadOnlyDrive", {.readOnly = true}, false, win::ERROR_WRITE_PROTECT},
                      RefusalCase{"CdRom", {.type = "cdrom"}, false, win::ERROR_WRITE_PROTECT},
                      RefusalCase{"ReadOnlyFile", {}, true, win::ERROR_ACCESS_DENIED}),
    testkit::RowName());

// Files committed below a batch are in place at once, as any commit puts them; the batch's
// sync passes over one removed since and says when the disk refused.
TEST_F(FileIo, ABatchsFilesAreInPlaceAtTheirCommitAndItsSyncTellsTheOutcome) {
    const fs::path stage = box.DriveFolder('C') / "stage";
    fs::create_directories(stage / "pulldata");
    testkit::Sandbox::WriteHost(stage / "pulldata" / "pull.tbl", "old table");
    // The batch must exist before the replacements it is to cover, those below its folder.
    win::SyncBatch batch("C:\\stage");
    ASSERT_TRUE(win::ReplaceFileBytes("C:\\stage\\pulldata\\01 10 00.sec", "section"));
    // Replaces the "pull.tbl" written above: names match without regard to case, and the listing
    // below still shows two files with the old spelling.
    ASSERT_TRUE(win::ReplaceFileBytes("C:\\stage\\pulldata\\PULL.TBL", "new table"));
    ASSERT_TRUE(win::ReplaceFileBytes("C:\\stage\\gone.txt", "removed before the sync"));
    ASSERT_TRUE(win::ReplaceFileBytes("C:\\outside.txt", "synced at its commit"));
    // Takes away a file the batch has already noted; its sync must not count that as a failure.
    fs::remove(stage / "gone.txt");
    EXPECT_EQ("section", testkit::Sandbox::ReadHost(stage / "pulldata" / "01 10 00.sec"));
    EXPECT_EQ("new table", testkit::Sandbox::ReadHost(stage / "pulldata" / "pull.tbl"));
    EXPECT_EQ((std::vector<std::string>{"01 10 00.sec", "pull.tbl"}), EntriesIn(stage / "pulldata"));
    EXPECT_TRUE(batch.Sync());

    // Gives the batch something new to sync, since it goes on after a first sync.
    ASSERT_TRUE(win::ReplaceFileBytes("C:\\stage\\later.txt", "after the first sync"));
    win::fault::Arm("batch.sync");
    EXPECT_FALSE(batch.Sync());
    EXPECT_EQ(win::ERROR_WRITE_FAULT, win::GetLastError());
    // A failed sync does not undo the commit: the file stays in place and the error tells that the
    // disk may not hold it yet.
    EXPECT_EQ("after the first sync", testkit::Sandbox::ReadHost(stage / "later.txt"));
}

TEST_F(FileIo, AFullDriveStopsWritesAtItsCapacity) {
    fs::path folder = box.AddDrive('F', {.free = 100});
    testkit::Sandbox::WriteHost(folder / "old.txt", std::string(40, 'o'));
    // Of the 100 bytes the old file takes 40, so growth by 60 just fits and by 61 does not.
    EXPECT_TRUE(win::MayGrow("F:\\a", 60));
    EXPECT_FALSE(win::MayGrow("F:\\a", 61));
    EXPECT_EQ(win::ERROR_DISK_FULL, win::GetLastError());

    EXPECT_FALSE(win::ReplaceFileBytes("F:\\new.txt", std::string(61, 'n')));
    EXPECT_FALSE(fs::exists(folder / "new.txt"));
    // Replacing 40 bytes with 100 adds 60, exactly what is left.
    EXPECT_TRUE(win::ReplaceFileBytes("F:\\old.txt", std::string(100, 'r')))
        << "the old content is given back when replaced";

    std::FILE* f = win::OpenFile("F:\\old.txt", "ab");
    ASSERT_NE(nullptr, f);
    std::fputc('x', f);
    // fputc merely fills the stream's buffer, so the full drive is reported at the flush.
    EXPECT_NE(0, std::fflush(f));
    std::fclose(f);
    EXPECT_EQ(100u, fs::file_size(folder / "old.txt"));
}

TEST_F(FileIo, ReadsWholeFilesOrTheirHead) {
    // The explicit length keeps the text beyond the NUL, and the CRLF must come back unchanged.
    const std::string whole("a\0b\r\n", 5);
    testkit::Sandbox::WriteHost(box.DriveFolder('C') / "A.txt", whole);
    EXPECT_EQ(whole, win::ReadFileBytes("c:\\a.TXT").value());
    EXPECT_EQ(std::string("a\0b", 3), win::ReadFileBytes("c:\\a.TXT", 3).value());
    // A limit above the file's size gives the whole file and is no error.
    EXPECT_EQ(whole, win::ReadFileBytes("c:\\a.TXT", 100).value());
    EXPECT_FALSE(win::ReadFileBytes("C:\\missing.txt").has_value());
}

// A stream in each C library mode on a file holding "old text": what it reads from its
// start, what it writes, the file after and the size a seek to its end finds.
struct StreamCase {
    const char* name;
    const char* mode;
    const char* reads;
    const char* writes;
    const char* after;
};

class Streams : public FileIo, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(Streams, KeepTheModesOfTheCLibrary) {
    const StreamCase& c = GetParam();
    const fs::path host = box.DriveFolder('C') / "stream.txt";
    testkit::Sandbox::WriteHost(host, "old text");
    std::FILE* f = win::OpenFile("C:\\STREAM.TXT", c.mode);
    ASSERT_NE(nullptr, f);
    // Zeroed, so what is read is terminated; the texts in the table have to stay below 16
    // characters.
    char read[16] = {};
    EXPECT_EQ(std::strlen(c.reads), std::fread(read, 1, std::strlen(c.reads), f));
    EXPECT_STREQ(c.reads, read);
    // C asks for a repositioning between reading and writing on one stream. In the append modes
    // the write still goes to the end.
    std::rewind(f);
    EXPECT_EQ(std::strlen(c.writes), std::fwrite(c.writes, 1, std::strlen(c.writes), f));
    // The seek also writes out the buffer, so the position counts the new bytes.
    ASSERT_EQ(0, std::fseek(f, 0, SEEK_END));
    EXPECT_EQ(static_cast<long>(std::strlen(c.after)), std::ftell(f));
    EXPECT_EQ(0, std::fclose(f));
    EXPECT_EQ(c.after, testkit::Sandbox::ReadHost(host));
}

// An empty text means that nothing is read or written in that mode. Update writes "NEW" over the
// first three bytes and leaves the rest, giving "NEW text", whereas AppendAndRead starts from the
// same rewind and gives "old text+2".
INSTANTIATE_TEST_SUITE_P(Modes, Streams,
                         ::testing::Values(StreamCase{"Read", "rb", "old", "", "old text"},
                                           StreamCase{"Write", "wb", "", "new", "new"},
                                           StreamCase{"Append", "a", "", "+1", "old text+1"},
                                           StreamCase{"AppendAndRead", "a+", "old", "+2", "old text+2"},
                                           StreamCase{"Update", "r+b", "old", "NEW", "NEW text"}),
                         testkit::RowName());

TEST_F(FileIo, AnAppendingStreamTellsTheEndFirst) {
    testkit::Sandbox::WriteHost(box.DriveFolder('C') / "log.txt", "old text");
    std::FILE* f = win::OpenFile("C:\\LOG.TXT", "a");
    ASSERT_NE(nullptr, f);
    // 8 is the length of "old text". C leaves the first position of an appending stream to the
    // library, so it is fixed here before anything is written.
    EXPECT_EQ(8, std::ftell(f));
    EXPECT_EQ(0, std::fclose(f));
}

TEST_F(FileIo, AModeTheCLibraryRefusesOpensNothing) {
    // The file exists, so the failure can come from the mode alone.
    testkit::Sandbox::WriteHost(box.DriveFolder('C') / "x.txt", "x");
    EXPECT_EQ(nullptr, win::OpenFile("C:\\x.txt", "q"));
    EXPECT_EQ(EINVAL, errno);
}

}  // namespace
