/*
 * Exercises the library's file helpers against a sandbox whose Windows drives are folders on the
 * host. A test usually plants bytes straight on the host, calls the function bound through QM_BIND
 * with a Windows path, then checks the return value and the bytes left on the host. Setup and
 * checking therefore mostly bypass the code under test. Table-driven groups pair a row struct with
 * a fixture derived from the common one, and the row's name labels the case. Failure values differ
 * between functions (-1, 0, an empty string), so each group pins its own.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "libs/tagutil/tests/taglib_binding.h"
#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Common fixture for the whole file. Members are built in declaration order, so the sandbox exists
// before the library object and is destroyed after it.
class FileFunctions : public ::testing::Test {
protected:
    testkit::Sandbox sandbox_;
    tagutil_test::TagLib lib_;

    // Writes a file below C: by its Windows path, bypassing the platform.
    void Put(const std::string& winPath, std::string_view bytes) {
        // Tests name files in folders they never create, so they rely on this write making the
        // parent folders too.
        sandbox_.WriteHost(sandbox_.HostOf(winPath), bytes);
    }
    std::string Get(const std::string& winPath) { return sandbox_.ReadHost(sandbox_.HostOf(winPath)); }
    bool HostExists(const std::string& winPath) { return fs::exists(sandbox_.HostOf(winPath)); }
    // A read-only drive R: holding one file.
    void ReadOnlyDriveWith(const char* name, std::string_view bytes) {
        // The drive starts writable, receives its file, and only then becomes read-only. Tests can
        // so start from a file that the library may read but not change.
        fs::path folder = sandbox_.AddDrive('R', {});
        sandbox_.WriteHost(folder / name, bytes);
        sandbox_.SetDrive('R', {.readOnly = true});
    }
    // A local-heap copy of a text, as SaveFile takes it.
    static char* LocalText(const char* text) {
        // One byte more than the text holds the terminator. The copy goes to SaveFile and no test
        // frees it afterwards.
        char* copy = static_cast<char*>(win::LocalAlloc(win::LPTR, std::strlen(text) + 1));
        std::strcpy(copy, text);
        return copy;
    }
};

// ---- Sizes in 512-byte units ---------------------------------------------------------

struct SizeCase {
    const char* name;
    std::size_t bytes;
    // Despite the name this is a byte count rounded up to a multiple of 512, not a number of
    // blocks: 513 bytes give 1024, not 2.
    int32_t units;
};

class FileSizeRounding : public FileFunctions, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FileSizeRounding, RoundsUpTo512) {
    Put("C:\\s\\f.txt", std::string(GetParam().bytes, 'x'));
    EXPECT_EQ(GetParam().units, QM_BIND(lib_, QMFileSize)("C:\\s\\f.txt"));
    // The same file also goes through QMFileLength, which must report the exact count, so the
    // rounding belongs to QMFileSize alone.
    EXPECT_EQ(static_cast<int32_t>(GetParam().bytes), QM_BIND(lib_, QMFileLength)("C:\\s\\f.txt"));
}

// The rows sit on both sides of each step: 0 stays 0, 1 rises to 512, 512 is not pushed up, and
// 513 takes a second block.
INSTANTIATE_TEST_SUITE_P(Table, FileSizeRounding,
                         ::testing::Values(SizeCase{"Empty", 0, 0}, SizeCase{"OneByte", 1, 512},
                                           SizeCase{"Exactly512", 512, 512}, SizeCase{"Byte513", 513, 1024}),
                         testkit::RowName());

// A path without a file gives -1, which keeps it apart from an existing empty file, whose size is
// 0.
TEST_F(FileFunctions, SizeAndLengthOfMissingOrEmptyPathAreMinusOne) {
    auto* size = QM_BIND(lib_, QMFileSize);
    auto* length = QM_BIND(lib_, QMFileLength);
    EXPECT_EQ(-1, size(nullptr));
    EXPECT_EQ(-1, size(""));
    EXPECT_EQ(-1, size("C:\\nothing.txt"));
    EXPECT_EQ(-1, length(nullptr));
    EXPECT_EQ(-1, length("C:\\nothing.txt"));
}

TEST_F(FileFunctions, DirSizeCountsSubFoldersOnlyWhenAsked) {
    Put("C:\\d\\ten.txt", std::string(10, 'x'));
    Put("C:\\d\\sub\\a.txt", std::string(600, 'x'));
    Put("C:\\d\\sub\\deeper\\b.txt", "b");
    auto* dirSize = QM_BIND(lib_, QMDirSize);
    // Only ten.txt counts here; its 10 bytes round up to 512.
    EXPECT_EQ(512, dirSize("C:\\d", 0));
    // Each file is rounded before adding: 10 gives 512, 600 gives 1024 and 1 gives 512, so 2048 in
    // all. Rounding the plain sum of 611 bytes would give only 1024.
    EXPECT_EQ(512 + 1024 + 512, dirSize("C:\\d", 1));
    // A missing folder counts as 0 here, unlike the -1 that QMFileSize gives for a missing file.
    EXPECT_EQ(0, dirSize("C:\\missing", 1));
}

TEST_F(FileFunctions, HasSubDirCountsFoldersNotBeginningWithADot) {
    for (const char* sub : {"A", "B", ".hidden"}) fs::create_directories(sandbox_.HostOf(std::string("C:\\h\\") + sub));
    Put("C:\\h\\file.txt", "x");
    auto* hasSubDir = QM_BIND(lib_, HasSubDir);
    // A and B count; .hidden is skipped for its leading dot and file.txt because it is no folder.
    EXPECT_EQ(2, hasSubDir("C:\\h"));
    EXPECT_EQ(0, hasSubDir("C:\\h\\A"));
    // The result separates a folder without subfolders (0) from a path that can't be searched
    // (-1).
    EXPECT_EQ(-1, hasSubDir("C:\\missing"));
    EXPECT_EQ(-1, hasSubDir(""));
    // This path is 263 characters long, three for the root and 260 for the name, and must be
    // refused like a missing one.
    EXPECT_EQ(-1, hasSubDir(("C:\\" + std::string(260, 'a')).c_str()));
}

// ---- SplitPath ----------------------------------------------------------------------

struct SplitCase {
    const char* name;
    const char* path;
    // 0 for an empty path, 1 as soon as there is something to split, even if most parts come out
    // empty.
    int32_t result;
    const char* drive;
    const char* dir;
    const char* fName;
    const char* ext;
};

class SplitPathTable : public FileFunctions, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitPathTable, SplitsIntoDriveFolderNameAndExtension) {
    const SplitCase& c = GetParam();
    // The "?" filler proves that a part missing from the path is written as an empty string rather
    // than left alone. Three bytes hold a drive letter, its colon and the terminator.
    char drive[3] = "?", dir[256] = "?", fName[256] = "?", ext[256] = "?";
    EXPECT_EQ(c.result, QM_BIND(lib_, SplitPath)(c.path, drive, dir, fName, ext));
    EXPECT_STREQ(c.drive, drive);
    EXPECT_STREQ(c.dir, dir);
    EXPECT_STREQ(c.fName, fName);
    EXPECT_STREQ(c.ext, ext);
}

// The last dot starts the extension, so "b.c.d" splits into "b.c" and ".d". A dot before the last
// separator belongs to the folder, which leaves "name" without an extension. The folder part keeps
// its closing separator, and a forward slash counts as one too.
INSTANTIATE_TEST_SUITE_P(Table, SplitPathTable,
                         ::testing::Values(SplitCase{"Empty", "", 0, "", "", "", ""},
                                           SplitCase{"BareExtension", ".txt", 1, "", "", "", ".txt"},
                                           SplitCase{"Full", "C:\\QMSGML\\Jobs\\01 10 00.sec", 1,
                                                     "C:", "\\QMSGML\\Jobs\\", "01 10 00", ".sec"},
                                           SplitCase{"SlashAndTwoDots", "a/b.c.d", 1, "", "a/", "b.c", ".d"},
                                           SplitCase{"DotInFolderOnly", "D:\\x.y\\name", 1, "D:", "\\x.y\\", "name",
                                                     ""},
                                           SplitCase{"DriveOnly", "Q:", 1, "Q:", "", "", ""}),
                         testkit::RowName());

// Callers may pass null for the parts they don't want; the remaining ones are still filled. A null
// path returns 0, as an empty one does.
TEST_F(FileFunctions, SplitPathTakesNullBuffersAndAMissingPath) {
    auto* split = QM_BIND(lib_, SplitPath);
    char dir[256] = {};
    EXPECT_EQ(1, split("C:\\a\\b.c", nullptr, dir, nullptr, nullptr));
    EXPECT_STREQ("\\a\\", dir);
    EXPECT_EQ(0, split(nullptr, nullptr, nullptr, nullptr, nullptr));
}

// ---- QMMakePath ---------------------------------------------------------------------

TEST_F(FileFunctions, MakePathCreatesEveryMissingParent) {
    auto* makePath = QM_BIND(lib_, QMMakePath);
    EXPECT_EQ(1, makePath("C:\\one\\two\\three"));
    EXPECT_TRUE(fs::is_directory(sandbox_.HostOf("C:\\one\\two\\three")));
    // Asking for a folder that already exists is a success, so callers need not check first.
    EXPECT_EQ(1, makePath("C:\\one\\two\\three"));
    // A lower-case drive letter and a closing backslash lead to the same tree, here with one and
    // two already present.
    EXPECT_EQ(1, makePath("c:\\one\\two\\four\\"));
    EXPECT_TRUE(fs::is_directory(sandbox_.HostOf("C:\\one\\two\\four")));
}

TEST_F(FileFunctions, MakePathOnAnUnknownDriveReturnsOneAndCreatesNothing) {
    // Counts every entry below the sandbox root, so that a folder created in any unexpected place
    // would show up in the second count.
    const std::size_t before =
        std::distance(fs::recursive_directory_iterator(sandbox_.Root()), fs::recursive_directory_iterator());
    // A return of 1 doesn't prove that the folder exists: an unknown drive and a network path give
    // it as well.
    EXPECT_EQ(1, QM_BIND(lib_, QMMakePath)("q:\\nowhere\\at all"));
    EXPECT_EQ(1, QM_BIND(lib_, QMMakePath)("\\\\server\\share\\x"));
    EXPECT_EQ(before, static_cast<std::size_t>(std::distance(fs::recursive_directory_iterator(sandbox_.Root()),
                                                             fs::recursive_directory_iterator())));
}

TEST_F(FileFunctions, MakePathOnAReadOnlyDriveFails) {
    ReadOnlyDriveWith("x.txt", "x");
    // On a known drive that refuses the write the result is 0, in contrast to the 1 for an unknown
    // drive.
    EXPECT_EQ(0, QM_BIND(lib_, QMMakePath)("R:\\new\\folder"));
    EXPECT_FALSE(fs::exists(sandbox_.DriveFolder('R') / "new"));
}

// ---- Project header fields ------------------------------------------------------------

TEST_F(FileFunctions, JobDefaultMasterReadsTheNineByteField) {
    auto* master = QM_BIND(lib_, QMJobDefaultMaster);
    char buf[32] = "stale";
    // The field follows the first six bytes and is nine long. The closing "xy" must stay out of
    // the result, which shows that reading stops at the field's end.
    Put("C:\\job\\pulldata\\wjob.drv", std::string("123456") + "ABCDEFGHI" + "xy");
    EXPECT_EQ(buf, master(buf, "C:\\job\\pulldata"));
    EXPECT_STREQ("ABCDEFGHI", buf);
    // The explicit length of 17 keeps the embedded zeros: 6 bytes before the field, 4 letters, 5
    // zeros of padding and 2 after it. The padding ends the name early, at "MAST".
    Put("C:\\job\\pulldata\\wjob.drv", std::string("123456MAST\0\0\0\0\0xy", 17));
    EXPECT_STREQ("MAST", master(buf, "C:\\job\\pulldata\\"));
    // With no file to read the old content is cleared, so "MAST" from the previous call can't pass
    // for an answer.
    EXPECT_STREQ("", master(buf, "C:\\nojob"));
    std::strcpy(buf, "kept");
    EXPECT_EQ(nullptr, master(nullptr, "C:\\job"));
    // A null folder is different from a missing file: the buffer keeps its text.
    EXPECT_STREQ("kept", master(buf, nullptr));
}

TEST_F(FileFunctions, ProjectViewPrefsComeFromTheHeaderOfTheKind) {
    std::string job(865, '\0');
    // Kind 1 reads four bytes at offset 310 of wjob2.hdr, lowest byte first, so 78 56 34 12
    // becomes 0x12345678.
    job.replace(310, 4, "\x78\x56\x34\x12", 4);
    Put("C:\\p\\wjob2.hdr", job);
    std::string master(2692, '\0');
    // Kind 0 reads wmaster.hdr instead, at offset 1698: 01 02 00 00 becomes 0x0201.
    master.replace(1698, 4, "\x01\x02\x00\x00", 4);
    Put("C:\\p\\wmaster.hdr", master);
    auto* prefs = QM_BIND(lib_, GetProjectViewPrefs);
    EXPECT_EQ(0x12345678, prefs("C:\\p", 1));
    EXPECT_EQ(0x0201, prefs("C:\\p\\", 0));
    // 312 bytes end inside the field that starts at 310, with two of its four bytes present. The
    // result must be 0 and not a value built from the half that was read.
    Put("C:\\short\\wjob2.hdr", std::string(312, '\x7f'));
    EXPECT_EQ(0, prefs("C:\\short", 1));
    EXPECT_EQ(0, prefs("", 1));
    EXPECT_EQ(0, prefs("C:\\none", 0));
}

// ---- FileSwapFirst --------------------------------------------------------------------

TEST_F(FileFunctions, SwapFirstOverwritesOnlyAMatchingHead) {
    auto* swap = QM_BIND(lib_, FileSwapFirst);
    Put("C:\\s.sec", "01330 rest of file");
    // A count of 0 takes the length of the old text, here five bytes.
    EXPECT_EQ(1, swap("C:\\s.sec", "01330", "01 33", 0));
    EXPECT_EQ("01 33 rest of file", Get("C:\\s.sec"));
    // The head is now "01 33", so "01330" no longer matches and nothing is written.
    EXPECT_EQ(0, swap("C:\\s.sec", "01330", "99999", 0));
    EXPECT_EQ("01 33 rest of file", Get("C:\\s.sec"));
    // A count of 2 limits both the comparison and the write: "01" matches and "AB" replaces it,
    // while the rest of the old text is ignored.
    EXPECT_EQ(1, swap("C:\\s.sec", "01 33 XX", "AB", 2));
    EXPECT_EQ("AB 33 rest of file", Get("C:\\s.sec"));
    EXPECT_EQ(0, swap("C:\\missing.sec", "a", "b", 0));
    // An empty old text is refused instead of matching every file.
    EXPECT_EQ(0, swap("C:\\s.sec", "", "b", 0));
}

TEST_F(FileFunctions, SwapFirstOnAShortFileComparesOnlyTheFileBytes) {
    auto* swap = QM_BIND(lib_, FileSwapFirst);
    Put("C:\\short.txt", "abc");
    // The file has three bytes, so only "abc" is compared and only "XYZ" written; the swap doesn't
    // lengthen the file.
    EXPECT_EQ(1, swap("C:\\short.txt", "abcdef", "XYZUVW", 0));
    EXPECT_EQ("XYZ", Get("C:\\short.txt"));
    Put("C:\\empty.txt", "");
    // With no bytes to compare the head counts as matching, so the call reports 1 although it
    // changes nothing.
    EXPECT_EQ(1, swap("C:\\empty.txt", "abc", "XYZ", 0));
    EXPECT_EQ("", Get("C:\\empty.txt"));
}

// A new text shorter than the count would be read past its end: refused.
TEST_F(FileFunctions, SwapFirstRefusesTextsShorterThanTheCount) {
    Put("C:\\f.txt", "abcdef");
    EXPECT_EQ(0, QM_BIND(lib_, FileSwapFirst)("C:\\f.txt", "abcdef", "XY", 0));
    // Here the old text is the short one: three characters against a count of 5.
    EXPECT_EQ(0, QM_BIND(lib_, FileSwapFirst)("C:\\f.txt", "abc", "XYZUVW", 5));
    EXPECT_EQ("abcdef", Get("C:\\f.txt"));
}

TEST_F(FileFunctions, SwapFirstOnAReadOnlyDriveKeepsTheFile) {
    ReadOnlyDriveWith("f.txt", "abcdef");
    // The head matches, so the 0 comes from the failed write; the return value alone doesn't tell
    // it from a mismatch.
    EXPECT_EQ(0, QM_BIND(lib_, FileSwapFirst)("R:\\f.txt", "abc", "XYZ", 0));
    EXPECT_EQ("abcdef", sandbox_.ReadHost(sandbox_.DriveFolder('R') / "f.txt"));
}

// ---- SaveFile -------------------------------------------------------------------------

struct SaveCase {
    const char* name;
    // Null means that the file doesn't exist before the call.
    const char* old;
    const char* text;
    // Nonzero ends the file after the new text; 0 keeps old bytes beyond it.
    int32_t truncate;
    const char* result;
};

class SaveFileTable : public FileFunctions, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveFileTable, WritesOverTheStart) {
    const SaveCase& c = GetParam();
    // Rows without an old file never call Put, so the folder is made here; SaveFile fails when it
    // is missing.
    fs::create_directories(sandbox_.HostOf("C:\\jobs"));
    if (c.old != nullptr) Put("C:\\jobs\\01330.sec", c.old);
    // The format joins the two parts that follow it, giving C:\jobs\01330.sec.
    EXPECT_EQ(0, QM_BIND(lib_, SaveFile)(LocalText(c.text), "%s\\%s.sec", "C:\\jobs", "01330", c.truncate));
    EXPECT_EQ(c.result, Get("C:\\jobs\\01330.sec"));
}

// Without truncation "abc" covers three of ten bytes and "3456789" stays. For a new file the line
// end is two bytes, CR and LF; "X" covers the CR and the LF remains, which gives "X\n". Truncation
// removes that remainder.
INSTANTIATE_TEST_SUITE_P(Table, SaveFileTable,
                         ::testing::Values(SaveCase{"ShortTextKeepsTheOldTail", "0123456789", "abc", 0, "abc3456789"},
                                           SaveCase{"TruncateEndsAfterTheText", "0123456789", "abc", 1, "abc"},
                                           SaveCase{"LongerTextReplacesAll", "012", "abcdef", 0, "abcdef"},
                                           // A missing file is made with one text-mode line end first.
                                           SaveCase{"MissingFileGetsCrLfFirst", nullptr, "X", 0, "X\n"},
                                           SaveCase{"MissingFileTruncated", nullptr, "X", 1, "X"}),
                         testkit::RowName());

TEST_F(FileFunctions, SaveFileOnAReadOnlyDriveShowsTheTemporaryFileMessage) {
    sandbox_.AddDrive('R', {.readOnly = true});
    // The answer is set up before the call because the message appears during it.
    sandbox_.Ui().AnswerMessage(win::IDOK, "** ERROR: Opening temporary file");
    EXPECT_EQ(-1, QM_BIND(lib_, SaveFile)(LocalText("abc"), "%s\\%s", "R:", "new.sec", 1));
    ASSERT_EQ(1u, sandbox_.Ui().Prompts().size());
    EXPECT_EQ("ERROR", sandbox_.Ui().Prompts()[0].title);
    EXPECT_EQ(win::MB_OK | win::MB_ICONERROR, sandbox_.Ui().Prompts()[0].type);
    EXPECT_FALSE(fs::exists(sandbox_.DriveFolder('R') / "new.sec"));
}

// The open failure of a missing folder shows the message of its id through the UI seam.
TEST_F(FileFunctions, SaveFileIntoAMissingFolderShowsTheMessage) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "** ERROR: Opening temporary file");
    EXPECT_EQ(-1, QM_BIND(lib_, SaveFile)(LocalText("abc"), "C:\\%s\\%s", "nofolder", "x.sec", 0));
    EXPECT_TRUE(sandbox_.Ui().Done());
}

TEST_F(FileFunctions, SaveFileOverAReadOnlyFileFailsWithoutAMessage) {
    Put("C:\\ro.sec", "0123456789");
    // The file exists but its attribute forbids writing. This also gives -1, yet without the
    // message shown when a new file can't be opened.
    ASSERT_TRUE(win::SetFileAttributes("C:\\ro.sec", win::FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(-1, QM_BIND(lib_, SaveFile)(LocalText("abc"), "C:\\%s%s", "ro", ".sec", 1));
    EXPECT_EQ("0123456789", Get("C:\\ro.sec"));
    EXPECT_TRUE(sandbox_.Ui().Prompts().empty());
}

TEST_F(FileFunctions, SaveFileThatCannotWriteLeavesTheFileWhole) {
    ReadOnlyDriveWith("old.sec", "0123456789");
    // Truncation is requested, so a file emptied before the write failed would show up as lost
    // content.
    EXPECT_EQ(-1, QM_BIND(lib_, SaveFile)(LocalText("abc"), "R:\\%s%s", "old", ".sec", 1));
    EXPECT_EQ("0123456789", sandbox_.ReadHost(sandbox_.DriveFolder('R') / "old.sec"));

    Put("C:\\f.sec", "0123456789");
    // Makes the step named "atomic.rename" fail on a writable drive. The old bytes must survive a
    // failure there too.
    win::fault::Arm("atomic.rename");
    EXPECT_EQ(-1, QM_BIND(lib_, SaveFile)(LocalText("abc"), "C:\\%s%s", "f", ".sec", 1));
    // Disarmed before the check so that the fault stays confined to the one call.
    win::fault::Clear();
    EXPECT_EQ("0123456789", Get("C:\\f.sec"));
}

// ---- Free space ------------------------------------------------------------------------

TEST_F(FileFunctions, FreeSpaceIsCappedAt2GB) {
    // 5 GiB is 5368709120 bytes, more than a signed 32-bit result can hold, so the answer stops at
    // 2147483647.
    sandbox_.AddDrive('D', {.free = 5ull << 30});
    sandbox_.AddDrive('E', {.free = 100000});
    auto* freeSpace = QM_BIND(lib_, QMGetFreeSpaceAsLong);
    EXPECT_EQ(2147483647, freeSpace("D:\\any\\file.txt"));
    EXPECT_EQ(100000, freeSpace("E:"));
    EXPECT_EQ(-1, freeSpace("Q:\\"));
    // Starts at a value neither call should produce, which shows that the function really stores
    // its answer.
    int32_t result = -5;
    // Drives are numbered from A as 1, so 5 is E and 17 is Q. The return value is 0 for both; the
    // unknown drive shows only in the stored -1.
    EXPECT_EQ(0, QM_BIND(lib_, QMGetDiskFreeSpace)(5, &result));
    EXPECT_EQ(100000, result);
    EXPECT_EQ(0, QM_BIND(lib_, QMGetDiskFreeSpace)(17, &result));
    EXPECT_EQ(-1, result);
}

TEST_F(FileFunctions, Check4SpaceComparesFreeSpaceWithTheFileLength) {
    sandbox_.AddDrive('E', {.free = 1000});
    sandbox_.AddDrive('F', {.free = 10});
    Put("C:\\big.txt", std::string(500, 'x'));
    auto* check = QM_BIND(lib_, Check4Space);
    // 500 bytes fit into 1000 free ones but not into the 10 of drive F.
    EXPECT_EQ(1, check("E:\\target", "C:\\big.txt"));
    EXPECT_EQ(0, check("F:\\target", "C:\\big.txt"));
    // A missing file has length -1, which is below any free space; it must still be answered with
    // 0.
    EXPECT_EQ(0, check("E:\\target", "C:\\missing.txt"));
    EXPECT_EQ(0, check("Q:\\", "C:\\big.txt"));
}

// ---- Reading a file ---------------------------------------------------------------------

TEST_F(FileFunctions, GetFileDropsLineEndsAndTerminatesOnlyWhenItDropped) {
    Put("C:\\g.txt", "line one\r\nline two");
    auto* getFile = QM_BIND(lib_, QMGetFile);
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    // The 18 bytes are 8, a CR LF pair and 8 again. Dropping the pair leaves 16, and the freed
    // room takes the terminator.
    EXPECT_EQ(16, getFile("C:\\g.txt", buf, 18, 1));
    EXPECT_STREQ("line oneline two", buf);
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(18, getFile("C:\\g.txt", buf, 64, 0));
    // With the flag at 0 all bytes are kept and the "#" after them survives, so callers must not
    // treat the buffer as a string.
    EXPECT_EQ(std::string("line one\r\nline two#"), std::string(buf, 19));
    Put("C:\\plain.txt", "abc");
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(3, getFile("C:\\plain.txt", buf, 10, 1));
    // Even with the flag set no terminator is added when there was no line end to drop; the
    // returned count is what marks the end.
    EXPECT_EQ('#', buf[3]);
    EXPECT_EQ(-1, getFile("C:\\plain.txt", buf, -1, 0));
    EXPECT_EQ(-1, getFile("C:\\missing.txt", buf, 10, 0));
}

// ---- CRC-32 -----------------------------------------------------------------------------

TEST_F(FileFunctions, Crc32HasTheStandardCheckValue) {
    const char* check = "123456789";
    // A count of 0 means up to the terminator here, so all nine digits are used.
    EXPECT_EQ(0xCBF43926u, QM_BIND(lib_, GetCRC32Char)(check, 0));
    EXPECT_EQ(0xCBF43926u, QM_BIND(lib_, GetCRC32Byte)(reinterpret_cast<const uint8_t*>(check), 9));
    // A nonzero count cuts the text, so the first five digits give the same value as "12345"
    // alone.
    EXPECT_EQ(QM_BIND(lib_, GetCRC32Char)("12345", 0), QM_BIND(lib_, GetCRC32Char)(check, 5));
    Put("C:\\crc.bin", check);
    EXPECT_EQ(0xCBF43926u, QM_BIND(lib_, GetCRC32File)("C:\\crc.bin"));
}

TEST_F(FileFunctions, Crc32OfNothingIsZero) {
    EXPECT_EQ(0u, QM_BIND(lib_, GetCRC32Char)("", 0));
    EXPECT_EQ(0u, QM_BIND(lib_, GetCRC32Char)(nullptr, 3));
    EXPECT_EQ(0u, QM_BIND(lib_, GetCRC32Byte)(nullptr, 3));
    // For the byte variant a length of 0 really means no data, unlike the 0 of GetCRC32Char.
    EXPECT_EQ(0u, QM_BIND(lib_, GetCRC32Byte)(reinterpret_cast<const uint8_t*>("a"), 0));
    Put("C:\\empty.bin", "");
    EXPECT_EQ(0u, QM_BIND(lib_, GetCRC32File)("C:\\empty.bin"));
    // A missing file gives the same 0 as an empty one, so the result can't be used to test for
    // existence.
    EXPECT_EQ(0u, QM_BIND(lib_, GetCRC32File)("C:\\missing.bin"));
    EXPECT_EQ(0u, QM_BIND(lib_, GetCRC32File)(""));
}

// ---- Time stamps ------------------------------------------------------------------------

class FileTimes : public FileFunctions {
protected:
    // Sets a file's last-access and last-write times on the host (seconds since 1970).
    void Stamp(const std::string& winPath, time_t access, time_t write) {
        // utimensat expects the access time first and the write time second.
        const timespec times[2] = {{access, 0}, {write, 0}};
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(0, ::utimensat(AT_FDCWD, sandbox_.HostOf(winPath).c_str(), times, 0));
    }
};

struct DateCase {
    const char* name;
    // 1 compares access times and 2 write times; the rows with 3 and -1 expect a refusal.
    int32_t kind;
    time_t firstWrite;
    // 0 for equal stamps, 1 when the first file is later, 2 when the second is, and -1 for a
    // refused kind.
    int32_t result;
};

class FileLateDateTable : public FileTimes, public ::testing::WithParamInterface<DateCase> {};

TEST_P(FileLateDateTable, ComparesTheStampOfTheKind) {
    Put("C:\\a.txt", "a");
    Put("C:\\b.txt", "b");
    // Access times are the same for both files, so only the write time of the first one varies
    // between rows.
    Stamp("C:\\a.txt", 1000000000, GetParam().firstWrite);
    Stamp("C:\\b.txt", 1000000000, 1200000000);
    EXPECT_EQ(GetParam().result, QM_BIND(lib_, FileLateDateCheck)("C:\\a.txt", "C:\\b.txt", GetParam().kind));
}

// EqualAccess has write times of 1100000000 and 1200000000 and still expects 0, which proves that
// kind 1 looks at the access times.
INSTANTIATE_TEST_SUITE_P(
    Table, FileLateDateTable,
    ::testing::Values(DateCase{"FirstEarlier", 2, 1100000000, 2}, DateCase{"FirstLater", 2, 1300000000, 1},
                      DateCase{"Equal", 2, 1200000000, 0}, DateCase{"EqualAccess", 1, 1100000000, 0},
                      DateCase{"KindThree", 3, 1100000000, -1}, DateCase{"KindNegative", -1, 1100000000, -1}),
    testkit::RowName());

TEST_F(FileTimes, LateDateCheckOfAMissingFileIsMinusOne) {
    Put("C:\\a.txt", "a");
    EXPECT_EQ(-1, QM_BIND(lib_, FileLateDateCheck)("C:\\a.txt", "C:\\missing.txt", 2));
    EXPECT_EQ(-1, QM_BIND(lib_, FileLateDateCheck)(nullptr, "C:\\a.txt", 2));
}

TEST_F(FileTimes, SetSameFileTimeCopiesAccessAndWriteTimes) {
    Put("C:\\change.txt", "c");
    Put("C:\\model.txt", "m");
    Stamp("C:\\model.txt", 1100000000, 1200000000);
    // The first path is the file to change, the second the one whose times are copied.
    EXPECT_NE(0, QM_BIND(lib_, QMSetSameFileTime)("C:\\change.txt", "C:\\model.txt"));
    win::FILETIME accessed{}, modified{};
    // The creation time isn't wanted, and null is accepted in its place.
    EXPECT_NE(0, QM_BIND(lib_, QMGetFileTime)("C:\\change.txt", nullptr, &accessed, &modified));
    EXPECT_EQ(win::FileTimeTicks(win::FileTimeFromUnix(1100000000, 0)), win::FileTimeTicks(accessed));
    EXPECT_EQ(win::FileTimeTicks(win::FileTimeFromUnix(1200000000, 0)), win::FileTimeTicks(modified));
    EXPECT_EQ(0, QM_BIND(lib_, QMSetSameFileTime)("C:\\change.txt", "C:\\missing.txt"));
    EXPECT_EQ(0, QM_BIND(lib_, QMSetSameFileTime)("", "C:\\model.txt"));
    EXPECT_EQ(0, QM_BIND(lib_, QMGetFileTime)("C:\\missing.txt", nullptr, nullptr, &modified));
}

TEST_F(FileTimes, SetSameFileTimeOnAReadOnlyDriveFails) {
    ReadOnlyDriveWith("f.txt", "f");
    Put("C:\\model.txt", "m");
    EXPECT_EQ(0, QM_BIND(lib_, QMSetSameFileTime)("R:\\f.txt", "C:\\model.txt"));
}

// ---- MakeReadWrite ----------------------------------------------------------------------

TEST_F(FileFunctions, MakeReadWriteRemovesTheReadOnlyAttribute) {
    Put("C:\\ro.txt", "x");
    ASSERT_TRUE(win::SetFileAttributes("C:\\ro.txt", win::FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(1, QM_BIND(lib_, MakeReadWrite)("C:\\ro.txt"));
    // Only the read-only bit is tested, since other attributes may be set.
    EXPECT_EQ(0u, win::GetFileAttributes("C:\\ro.txt") & win::FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(0, QM_BIND(lib_, MakeReadWrite)("C:\\missing.txt"));
    EXPECT_EQ(0, QM_BIND(lib_, MakeReadWrite)(""));
}

}  // namespace
