/*
 * Checks the translation between Windows paths and host paths in both directions, and the calls
 * built on it: full paths, drives, special folders, temporary names and module file names. Lookups
 * ignore case, so an expected host path is spelled as on the disk where a file exists and as
 * requested where none does. Sandbox::WriteHost and the std::filesystem calls change folders
 * behind the layer's back, while win:: calls go through it; the tests of kept folder listings
 * depend on that difference. Settle margins, the current folder and the drive map are state of the
 * whole process, so tests that change them have to mind the order of their steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/state.h"
#include "testkit/guarded_buffer.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"
#include "testkit/settled_stamps.h"

namespace {

namespace fs = std::filesystem;

class Paths : public ::testing::Test {
protected:
    testkit::Sandbox box;
};

TEST_F(Paths, FindsAFileWhateverTheCaseOfEachComponent) {
    fs::path file = box.DriveFolder('C') / "QMSGML/Jobs/HOSPITAL/pulldata/01 10 00.sec";
    testkit::Sandbox::WriteHost(file, "x");
    // Each folder on the way differs in case from the disk or may do so, so matching has to go
    // component by component, and the answer takes the disk's spelling throughout.
    EXPECT_EQ(file, win::HostPath("c:\\qmsgml\\JOBS\\hospital\\PULLDATA\\01 10 00.SEC"));
    EXPECT_EQ("C:\\QMSGML\\Jobs\\HOSPITAL\\pulldata\\01 10 00.sec", win::WindowsPath(file));
}

TEST_F(Paths, SameFileFollowsCaseAndLinksAndComparesMissingNamesAsText) {
    const fs::path file = box.DriveFolder('C') / "Jobs/a.sec";
    testkit::Sandbox::WriteHost(file, "x");
    fs::create_symlink(file, box.DriveFolder('C') / "Jobs/link.sec");
    testkit::Sandbox::WriteHost(box.DriveFolder('C') / "Jobs/b.sec", "x");
    EXPECT_TRUE(win::IsSameFile("C:\\Jobs\\a.sec", "c:\\JOBS\\A.SEC"));
    EXPECT_TRUE(win::IsSameFile("C:\\Jobs\\link.sec", "C:\\Jobs\\a.sec"));
    EXPECT_FALSE(win::IsSameFile("C:\\Jobs\\a.sec", "C:\\Jobs\\b.sec"));
    // Nothing exists here to be identified, so the two names are compared as text without regard
    // to case.
    EXPECT_TRUE(win::IsSameFile("C:\\Missing\\x.sec", "c:\\missing\\X.SEC"));
    EXPECT_FALSE(win::IsSameFile("C:\\Missing\\x.sec", "C:\\Missing\\y.sec"));
}

TEST_F(Paths, ANewNameKeepsTheCaseGivenBelowTheMatchedPart) {
    fs::create_directories(box.DriveFolder('C') / "QMSGML");
    // QMSGML exists and takes the disk's spelling; from the first missing component on, the
    // request is the only source for the letters and is kept as given.
    EXPECT_EQ(box.DriveFolder('C') / "QMSGML/NewJob/Pull.tbl", win::HostPath("C:\\qmsgml\\NewJob\\Pull.tbl"));
}

TEST_F(Paths, SeveralCaseMatchesTakeTheLowestInByteOrder) {
    testkit::Sandbox::WriteHost(box.DriveFolder('C') / "b.TXT", "1");
    testkit::Sandbox::WriteHost(box.DriveFolder('C') / "B.txt", "2");
    // Both files match when case is ignored and neither matches exactly. 'B' (0x42) sorts before
    // 'b' (0x62), so B.txt wins whatever order the host lists them in.
    EXPECT_EQ(box.DriveFolder('C') / "B.txt", win::HostPath("C:\\B.TXT"));
    EXPECT_EQ(box.DriveFolder('C') / "b.TXT", win::HostPath("C:\\b.TXT"));  // exact first
}

TEST_F(Paths, AKeptListingGivesWayToNamesMadeAndRemovedThroughTheLayer) {
    testkit::StampsSettledAtOnce kept;
    const fs::path folder = box.DriveFolder('C') / "Cases";
    testkit::Sandbox::WriteHost(folder / "b.TXT", "1");
    EXPECT_EQ(folder / "b.TXT", win::HostPath("C:\\CASES\\B.TXT"));
    // Asked before the file exists: the missing name comes back as given, and a kept listing now
    // lacks it. The creation below has to correct that listing, or the later lookup would still
    // answer A.TXT.
    EXPECT_EQ(folder / "A.TXT", win::HostPath("C:\\CASES\\A.TXT"));
    win::HANDLE made = win::CreateFile("C:\\Cases\\a.txt", win::GENERIC_WRITE, 0, nullptr, win::CREATE_NEW,
                                       win::FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(win::INVALID_HANDLE_VALUE, made);
    win::CloseHandle(made);
    EXPECT_EQ(folder / "a.txt", win::HostPath("C:\\CASES\\A.TXT"));
    ASSERT_EQ(win::TRUE, win::DeleteFile("C:\\Cases\\a.txt"));
    EXPECT_EQ(folder / "A.TXT", win::HostPath("C:\\CASES\\A.TXT"));
    ASSERT_EQ(win::TRUE, win::MoveFile("C:\\Cases\\b.TXT", "C:\\Cases\\c.txt"));
    EXPECT_EQ(folder / "c.txt", win::HostPath("C:\\CASES\\C.TXT"));
    // The old name no longer matches a file, so the capitals of the request come back; b.TXT here
    // would mean a stale entry.
    EXPECT_EQ(folder / "B.TXT", win::HostPath("C:\\CASES\\B.TXT"));
    ASSERT_EQ(win::TRUE, win::CreateDirectory("C:\\Cases\\sub", nullptr));
    EXPECT_EQ(folder / "sub", win::HostPath("C:\\CASES\\SUB"));
}

TEST_F(Paths, AFolderChangedOutsideTheLayerIsListedAgain) {
    const fs::path folder = box.DriveFolder('C') / "Outside";
    testkit::Sandbox::WriteHost(folder / "one.txt", "1");
    EXPECT_EQ(folder / "one.txt", win::HostPath("C:\\OUTSIDE\\ONE.TXT"));
    // This write may fall within the same clock tick as the first, leaving the folder's time stamp
    // unchanged. An equal stamp alone is therefore no proof that a fresh listing is still current.
    testkit::Sandbox::WriteHost(folder / "Two.txt", "2");
    EXPECT_EQ(folder / "Two.txt", win::HostPath("C:\\OUTSIDE\\TWO.TXT"));
}

// No stamp counts as settled while one lives, so only listings the layer keeps up to date
// with its own changes are used again.
class NothingSettles {
public:
    // The 64-bit factor matters: the product, 3,600,000,000,000, does not fit a 32-bit int. The
    // setter hands back the margin it replaces, which the destructor restores.
    NothingSettles() : previous_(win::SetSettleMargin(std::int64_t{3600} * 1'000'000'000)) {}
    ~NothingSettles() { win::SetSettleMargin(previous_); }
    // A copy would restore the margin a second time, possibly over a value set in between.
    NothingSettles(const NothingSettles&) = delete;
    NothingSettles& operator=(const NothingSettles&) = delete;

private:
    std::int64_t previous_;
};

// CREATE_NEW makes this fail, and return false, when the file already exists. The handle is closed
// at once, so the file is not held open during the renames and deletes that follow.
bool MakeFile(const char* path) {
    win::HANDLE made =
        win::CreateFile(path, win::GENERIC_WRITE, 0, nullptr, win::CREATE_NEW, win::FILE_ATTRIBUTE_NORMAL, 0);
    if (made == win::INVALID_HANDLE_VALUE) return false;
    win::CloseHandle(made);
    return true;
}

// Moves a folder's change time a second on, as the clock would show a later change.
void StampLater(const fs::path& folder) {
    // Setting the time by hand makes the change visible without waiting for the clock, whose step
    // may be too coarse to separate two quick changes.
    fs::last_write_time(folder, fs::last_write_time(folder) + std::chrono::seconds(1));
}

TEST_F(Paths, AListingKeptThroughOwnChangesFollowsCreatesRenamesAndRemoves) {
    NothingSettles busy;
    const fs::path folder = box.DriveFolder('C') / "Print";
    ASSERT_EQ(win::TRUE, win::CreateDirectory("C:\\Print", nullptr));
    testkit::Sandbox::WriteHost(folder / "x.TXT", "1");
    testkit::Sandbox::WriteHost(folder / "X.txt", "2");
    // 'X' (0x58) sorts before 'x' (0x78), so X.txt is taken while both files exist.
    EXPECT_EQ(folder / "X.txt", win::HostPath("C:\\PRINT\\X.TXT"));
    // Once the winner is gone the other spelling has to surface, so a kept listing must remember
    // every name that folds to the same text, not just the one it answered with.
    ASSERT_EQ(win::TRUE, win::DeleteFile("C:\\Print\\X.txt"));
    EXPECT_EQ(folder / "x.TXT", win::HostPath("C:\\PRINT\\X.TXT"));
    ASSERT_TRUE(win::ReplaceFileBytes("C:\\Print\\Made.Sec", "body"));
    EXPECT_EQ(folder / "Made.Sec", win::HostPath("C:\\print\\MADE.SEC"));
    ASSERT_EQ(win::TRUE, win::MoveFile("C:\\PRINT\\made.sec", "C:\\Print\\Moved.SEC"));
    EXPECT_EQ(folder / "Moved.SEC", win::HostPath("C:\\PRINT\\moved.sec"));
    EXPECT_EQ(folder / "MADE.SEC", win::HostPath("C:\\PRINT\\MADE.SEC"));
    // Written under another spelling, this must replace Moved.SEC rather than add a second file
    // beside it.
    ASSERT_TRUE(win::ReplaceFileBytes("C:\\PRINT\\MOVED.sec", "again"));
    EXPECT_EQ(folder / "Moved.SEC", win::HostPath("C:\\PRINT\\moved.sec"));
    // Reads the folder straight from the host, so a leftover temporary file or a second spelling
    // would show up. Directory order is unspecified, hence the sort; 'M' comes before 'x'. The
    // outer parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::string>{"Moved.SEC", "x.TXT"}), [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }());
}

TEST_F(Paths, AFolderRemovedOrRenamedThroughTheLayerForgetsTheListingsBelowIt) {
    NothingSettles busy;
    const fs::path drive = box.DriveFolder('C');
    ASSERT_EQ(win::TRUE, win::CreateDirectory("C:\\Job", nullptr));
    ASSERT_EQ(win::TRUE, win::CreateDirectory("C:\\Job\\Sub", nullptr));
    ASSERT_TRUE(MakeFile("C:\\JOB\\SUB\\a.txt"));
    // This lookup walks through Job and Sub, so listings of both may be kept when the parent is
    // renamed on the next line.
    EXPECT_EQ(drive / "Job/Sub/a.txt", win::HostPath("C:\\job\\sub\\A.TXT"));
    ASSERT_EQ(win::TRUE, win::MoveFile("C:\\JOB", "C:\\Done"));
    EXPECT_EQ(drive / "Done/Sub/a.txt", win::HostPath("C:\\DONE\\SUB\\A.TXT"));
    // Nothing has this name after the move, so it comes back as typed rather than as "Job".
    EXPECT_EQ(drive / "JOB", win::HostPath("C:\\JOB"));
    // A folder has to be empty before it can be removed, so its last file goes first.
    ASSERT_EQ(win::TRUE, win::DeleteFile("C:\\Done\\Sub\\A.TXT"));
    ASSERT_EQ(win::TRUE, win::RemoveDirectory("C:\\DONE\\SUB"));
    // The same folder name returns in another case. A listing kept for the old Sub would give the
    // wrong spelling and could still offer its deleted file.
    ASSERT_EQ(win::TRUE, win::CreateDirectory("C:\\Done\\sub", nullptr));
    ASSERT_TRUE(MakeFile("C:\\DONE\\SUB\\B.txt"));
    EXPECT_EQ(drive / "Done/sub/B.txt", win::HostPath("C:\\done\\SUB\\b.TXT"));
    // The deleted a.txt must not be matched, and the path takes the new folder's spelling, "sub".
    EXPECT_EQ(drive / "Done/sub/a.txt", win::HostPath("C:\\done\\SUB\\a.txt"));
}

TEST_F(Paths, AFileMadeOutsideTheLayerInAFolderItWritesIsStillSeen) {
    NothingSettles busy;
    const fs::path folder = box.DriveFolder('C') / "Shared";
    ASSERT_EQ(win::TRUE, win::CreateDirectory("C:\\Shared", nullptr));
    ASSERT_TRUE(MakeFile("C:\\Shared\\own.txt"));
    EXPECT_EQ(folder / "own.txt", win::HostPath("C:\\SHARED\\OWN.TXT"));
    testkit::Sandbox::WriteHost(folder / "Theirs.txt", "x");
    // The layer did not make this change, so the moved time stamp is what tells it that its
    // listing is out of date.
    StampLater(folder);
    EXPECT_EQ(folder / "Theirs.txt", win::HostPath("C:\\SHARED\\THEIRS.TXT"));
    // A change through the layer directly before one outside it: updating the listing for more.txt
    // must not hide that own.txt is removed next.
    ASSERT_TRUE(MakeFile("C:\\Shared\\more.txt"));
    fs::remove(folder / "own.txt");
    StampLater(folder);
    // The file is gone, so the request's own capitals come back; "own.txt" would show that the old
    // listing was still in use.
    EXPECT_EQ(folder / "OWN.TXT", win::HostPath("C:\\SHARED\\OWN.TXT"));
    EXPECT_EQ(folder / "more.txt", win::HostPath("C:\\SHARED\\MORE.TXT"));
}

TEST_F(Paths, ANameAbove127RoundTripsThroughTheHost) {
    // Windows names are in code page 1252, where E9 is an accented e and 80 the euro sign. The
    // literal is split before "cs" because a hex escape takes in every hex digit that follows, and
    // 'c' is one.
    const std::string name =
        "C:\\Caf\xE9 Sp\xE9"
        "cs\\\x80 r\xE9sum\xE9.sec";
    fs::create_directories(
        win::HostPath("C:\\Caf\xE9 Sp\xE9"
                      "cs"));
    ASSERT_TRUE(win::ReplaceFileBytes(name, "body"));
    // The same name in UTF-8, as the host stores it: E9 becomes C3 A9 and 80 becomes E2 82 AC.
    fs::path host = box.DriveFolder('C') /
                    "Caf\xC3\xA9 Sp\xC3\xA9"
                    "cs" /
                    "\xE2\x82\xAC r\xC3\xA9sum\xC3\xA9.sec";
    EXPECT_TRUE(fs::exists(host));
    EXPECT_EQ(name, win::WindowsPath(host));
    // C9 is the capital of E9, so ignoring case has to cover letters above 127 as well as ASCII.
    EXPECT_EQ(host, win::HostPath("c:\\CAF\xC9 SP\xC9"
                                  "CS\\\x80 R\xC9SUM\xC9.SEC"));
}

struct FullPathCase {
    const char* name;
    const char* cwd;  // Windows current folder
    const char* in;
    // Empty when the path cannot be placed on a drive, as for a network share.
    const char* out;
};

class FullPath : public Paths, public ::testing::WithParamInterface<FullPathCase> {};

TEST_P(FullPath, Normalises) {
    const auto& c = GetParam();
    // The folder has to exist before it can become the current one; the paths under test are only
    // worked out as text and need not exist.
    fs::create_directories(box.HostOf(c.cwd));
    ASSERT_TRUE(win::SetCurrentDirectory(c.cwd));
    EXPECT_EQ(c.out, win::FullWindowsPath(c.in));
}

// In "C:\a\.\b\..\c" the dot drops out and the double dot takes b with it, giving "C:\a\c". "\x"
// borrows only the current drive, while "C:x" borrows its current folder too and becomes
// "C:\Jobs\x". A root keeps its final backslash and other paths lose theirs. Dots and blanks are
// dropped only at the end of a component, so "01 10 00.10.sec" stays whole.
INSTANTIATE_TEST_SUITE_P(Rules, FullPath,
                         ::testing::Values(FullPathCase{"Absolute", "C:\\", "C:\\a\\b", "C:\\a\\b"},
                                           FullPathCase{"LowerDrive", "C:\\", "c:\\a", "C:\\a"},
                                           FullPathCase{"Root", "C:\\Jobs", "d:\\", "D:\\"},
                                           FullPathCase{"TrailingBackslash", "C:\\", "C:\\a\\b\\", "C:\\a\\b"},
                                           FullPathCase{"DotOfADeepPart", "C:\\", "C:\\a\\b\\.", "C:\\a\\b"},
                                           FullPathCase{"SlashesAreSeparators", "C:\\", "C:/a/b", "C:\\a\\b"},
                                           FullPathCase{"DotsResolved", "C:\\", "C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
                                           FullPathCase{"DotDotStopsAtRoot", "C:\\", "C:\\..\\..\\a", "C:\\a"},
                                           FullPathCase{"Relative", "C:\\Jobs", "HOSP\\x.sec", "C:\\Jobs\\HOSP\\x.sec"},
                                           FullPathCase{"RootOfCurrentDrive", "C:\\Jobs", "\\x", "C:\\x"},
                                           FullPathCase{"DriveRelative", "C:\\Jobs", "C:x", "C:\\Jobs\\x"},
                                           FullPathCase{"TrailingDotAndBlankDropped", "C:\\", "C:\\a. \\b.",
                                                        "C:\\a\\b"},
                                           FullPathCase{"DoubleSeparators", "C:\\", "C:\\\\a\\\\b\\", "C:\\a\\b"},
                                           FullPathCase{"UncIsNotMapped", "C:\\", "\\\\server\\share", ""},
                                           FullPathCase{"SectionNameWithPoints", "C:\\", "C:\\p\\01 10 00.10.sec",
                                                        "C:\\p\\01 10 00.10.sec"}),
                         testkit::RowName());

TEST_F(Paths, AnUnmappedDriveHasNoHostPath) {
    EXPECT_TRUE(win::HostPath("Q:\\x").empty());
    // Z: covers the host's root, so a host file that lies under no other drive's folder still has
    // a Windows path.
    EXPECT_EQ("Z:\\etc\\hostname", win::WindowsPath("/etc/hostname"));
}

TEST_F(Paths, AMapWithAnEmptyFolderForCRemovesTheDriveAndMakesNothing) {
    const fs::path cwd = fs::current_path();
    const fs::path scratch = box.Root() / "cwd";
    fs::create_directories(scratch);
    // Moves to an empty folder first: if the empty setting were taken as a relative path, whatever
    // the layer made for C would land here, where the last check looks for it.
    fs::current_path(scratch);
    testkit::Sandbox::WriteHost(box.Root() / "config" / "Quillmark" / "drives.ini", "[C]\nfolder=\n");
    // The map is read again only after a reset, so the file has to be written before this line.
    win::ResetPlatformState();
    const auto drives = win::AllDrives();
    // Put back after the drives have been read, since reading them is the step that could create
    // folders.
    fs::current_path(cwd);
    EXPECT_TRUE(std::none_of(drives.begin(), drives.end(), [](const win::Drive& d) { return d.letter == 'C'; }));
    EXPECT_FALSE(fs::exists(scratch / "WINDOWS"));
}

// The current folder's Windows path is kept with its host path: a new current folder, set
// outside the layer too, and a new drive map are both seen at the next relative path.
TEST_F(Paths, ARelativePathFollowsTheCurrentFolderAndTheDriveMap) {
    const fs::path cwd = fs::current_path();
    fs::create_directories(box.DriveFolder('C') / "Jobs");
    fs::create_directories(box.DriveFolder('C') / "Other");
    ASSERT_TRUE(win::SetCurrentDirectory("C:\\Jobs"));
    const std::string first = win::FullWindowsPath("x.sec");
    // Changes the folder directly on the host, without telling the layer, so a kept Windows path
    // has to be checked against the real current folder.
    fs::current_path(box.DriveFolder('C') / "Other");
    const std::string moved = win::FullWindowsPath("x.sec");
    // The current folder does not move here, yet its name does: J: is mapped to Other itself,
    // which is a longer match than C's folder above it.
    box.AddDrive('J', {}, box.DriveFolder('C') / "Other");
    const std::string remapped = win::FullWindowsPath("x.sec");
    // Restored before the comparisons, which is why the three results were stored first.
    fs::current_path(cwd);
    EXPECT_EQ("C:\\Jobs\\x.sec", first);
    EXPECT_EQ("C:\\Other\\x.sec", moved);
    EXPECT_EQ("J:\\x.sec", remapped);
}

TEST_F(Paths, TheLongestDriveFolderWins) {
    fs::path d = box.AddDrive('D', {});
    // Z: covers the whole host, so this file has a path there as well; the drive with the more
    // specific folder must be chosen.
    EXPECT_EQ("D:\\a", win::WindowsPath(d / "a"));
    EXPECT_EQ("C:\\a", win::WindowsPath(box.DriveFolder('C') / "a"));
}

TEST_F(Paths, WindowsFolderAndSpecialFolders) {
    char buf[win::MAX_PATH];
    // "C:\WINDOWS" has 10 characters. Success returns that length without the terminator, while a
    // buffer of 10 is one short and gets 11, the size with it.
    EXPECT_EQ(10u, win::GetWindowsDirectory(buf, sizeof buf));
    EXPECT_STREQ("C:\\WINDOWS", buf);
    EXPECT_EQ(11u, win::GetWindowsDirectory(buf, 10));  // too small: size needed
    EXPECT_TRUE(fs::is_directory(box.DriveFolder('C') / "WINDOWS"));

    ASSERT_EQ(win::S_OK, win::SHGetFolderPath(0, win::CSIDL_APPDATA | win::CSIDL_FLAG_CREATE, 0, 0, buf));
    EXPECT_EQ(win::WindowsPath(box.Root() / "config"), buf);
    // The configuration folder lies outside C's folder, so its path can only be given through the
    // drive for the host's root.
    EXPECT_EQ('Z', buf[0]);

    ASSERT_GT(win::GetTempPath(sizeof buf, buf), 0u);
    EXPECT_EQ(win::WindowsPath(box.Root() / "tmp") + "\\", buf);
}

TEST_F(Paths, TempFileNamesAreNewFiles) {
    char name1[win::MAX_PATH], name2[win::MAX_PATH];
    // Number 0 asks the call to pick a free number and create the file, which is why a second
    // identical call must return another name.
    ASSERT_NE(0u, win::GetTempFileName("C:\\", "qmx", 0, name1));
    ASSERT_NE(0u, win::GetTempFileName("C:\\", "qmx", 0, name2));
    EXPECT_STRNE(name1, name2);
    EXPECT_TRUE(fs::exists(win::HostPath(name1)));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(0, std::string(name1).rfind("C:\\qmx", 0));
    EXPECT_EQ(".TMP", std::string(name1).substr(std::string(name1).size() - 4));
    // A number other than 0 is used as it is and returned, and the name is only composed. The
    // prefix is cut to three characters and the number written in hex: "abcd" and 0x1A give
    // "abc1A.TMP".
    EXPECT_EQ(0x1Au, win::GetTempFileName("C:\\t", "abcd", 0x1A, name1));
    EXPECT_STREQ("C:\\t\\abc1A.TMP", name1);
}

// A folder of that many characters: "C:" and components of up to 50 letters.
std::string FolderOfLength(std::size_t length) {
    std::string folder = "C:";
    // Adds a backslash and up to 50 letters while there is room for at least one letter. For 246
    // the size goes 2, 53, 104, 155, 206, and a last part of 39 letters ends it at 246.
    while (folder.size() + 1 < length)
        folder += "\\" + std::string(std::min<std::size_t>(50, length - folder.size() - 1), 'f');
    // A single missing character cannot be a component of its own, as it would be a bare
    // backslash, so it lengthens the last one: for 258 the loop stops at 257.
    if (folder.size() < length) folder += 'f';
    return folder;
}

struct TempNameRow {
    const char* name;
    std::size_t folderLength;
    bool made;
};

class PathsTempName : public ::testing::TestWithParam<TempNameRow> {
protected:
    testkit::Sandbox box;
};

// Windows takes folders of up to MAX_PATH - 14 characters, so the name fits MAX_PATH.
TEST_P(PathsTempName, AFolderBeyondTheLimitIsRefusedAndNothingWritten) {
    const TempNameRow& row = GetParam();
    const std::string folder = FolderOfLength(row.folderLength);
    // The rows differ by one character, so a helper that was off by one would put them on the
    // wrong side of the limit.
    ASSERT_EQ(row.folderLength, folder.size());
    testkit::GuardedBuffer name(win::MAX_PATH);
    win::SetLastError(0);
    // A fixed number keeps the disk out of it: neither the folder nor the file has to exist.
    const win::UINT got = win::GetTempFileName(folder.c_str(), "qmt", 0xABCD, name.Data());
    EXPECT_TRUE(name.Intact());
    if (row.made) {
        EXPECT_EQ(0xABCDu, got);
        // At the limit, 246 characters and the 12 of "\qmtABCD.TMP" make 258, which with the
        // terminator is within MAX_PATH, 260.
        EXPECT_EQ(folder + "\\qmtABCD.TMP", name.Text());
    } else {
        EXPECT_EQ(0u, got);
        EXPECT_EQ(win::ERROR_BUFFER_OVERFLOW, win::GetLastError());
        // A refusal leaves the buffer as it was, without even an empty string written to it.
        EXPECT_TRUE(name.Untouched());
    }
}

// GoogleTest does not accept blanks or punctuation in these names, so the rows are named in joined
// words.
INSTANTIATE_TEST_SUITE_P(Rows, PathsTempName,
                         ::testing::Values(TempNameRow{"OneUnderTheLimit", 245, true},
                                           TempNameRow{"AtTheLimit", 246, true}, TempNameRow{"OneOver", 247, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FolderPathRow {
    const char* name;
    std::size_t length;
    bool given;
};

class PathsFolderPath : public ::testing::TestWithParam<FolderPathRow> {
protected:
    testkit::Sandbox box;
    // Declared after the sandbox and so destroyed first: HOME is restored while the sandbox still
    // exists.
    ScopedEnv env;
};

// The documents folder is $HOME; its Windows path must fit the MAX_PATH bytes of the buffer.
TEST_P(PathsFolderPath, AFolderPathBeyondMaxPathFailsWithTheBufferEmpty) {
    const FolderPathRow& row = GetParam();
    const std::string folder = FolderOfLength(row.length);
    env.Set("HOME", box.HostOf(folder).string());
    testkit::GuardedBuffer path(win::MAX_PATH);
    const win::LONG got = win::SHGetFolderPath(0, win::CSIDL_PERSONAL, 0, 0, path.Data());
    EXPECT_TRUE(path.Intact());
    EXPECT_EQ(row.given ? win::S_OK : win::E_FAIL, got);
    // 259 characters and the terminator fill the 260 bytes exactly; 260 characters leave no room
    // for it. Unlike a refused temporary name, a failure here does write to the buffer: it leaves
    // an empty string.
    EXPECT_EQ(row.given ? folder : "", path.Text());
}

INSTANTIATE_TEST_SUITE_P(Rows, PathsFolderPath,
                         ::testing::Values(FolderPathRow{"OneUnderTheLimit", 258, true},
                                           FolderPathRow{"AtTheLimit", 259, true},
                                           FolderPathRow{"OneOver", 260, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Paths, ProgramFilesAreExeAndDllNames) {
    fs::path prog = win::ProgramHostFolder();
    // An empty folder would turn the expected paths below into relative ones, so the test stops
    // here.
    ASSERT_FALSE(prog.empty());
    std::string folder = win::ProgramFolder();
    EXPECT_EQ(prog / "libQmPlatform.so", win::HostPath(folder + "\\QmPlatform.dll"));
    EXPECT_EQ(prog / "libQmPlatform.so", win::HostPath(folder + "\\qmplatform.DLL"));
    // The way back turns "lib" and ".so" into the DLL name, so programs see the same name they
    // would ask for.
    EXPECT_EQ(folder + "\\QmPlatform.dll", win::WindowsPath(prog / "libQmPlatform.so"));
}

// A link to the program folder is the program folder by its identity, listed or not.
TEST_F(Paths, ProgramFilesAreExeAndDllNamesThroughALinkToTheProgramFolder) {
    const fs::path link = box.DriveFolder('C') / "Program";
    // The link's path shares no text with the real program folder, so comparing paths would not
    // recognise it. The results still go through the link instead of being replaced by its target.
    fs::create_directory_symlink(win::ProgramHostFolder(), link);
    EXPECT_EQ(link / "libQmPlatform.so", win::HostPath("C:\\Program\\QmPlatform.dll"));
    EXPECT_EQ(link / "libQmPlatform.so", win::HostPath("C:\\program\\qmplatform.DLL"));
    EXPECT_EQ("C:\\Program\\QmPlatform.dll", win::WindowsPath(link / "libQmPlatform.so"));
}

TEST_F(Paths, ModuleFileNameOfTheProgram) {
    char buf[win::MAX_PATH];
    win::DWORD n = win::GetModuleFileName(0, buf, sizeof buf);
    ASSERT_GT(n, 0u);
    // When the path fits, the result is its length without the terminator.
    EXPECT_EQ(n, std::string(buf).size());
    EXPECT_EQ(std::string::npos, std::string(buf).find('/'));
    char small[5];
    // Too small a buffer gets a cut path that is still terminated: 4 characters and the zero byte.
    // The result is then the buffer's size, 5, and the last error tells this apart from a fit.
    EXPECT_EQ(5u, win::GetModuleFileName(0, small, sizeof small));
    EXPECT_EQ(win::ERROR_INSUFFICIENT_BUFFER, win::GetLastError());
    EXPECT_EQ(4u, std::string(small).size());
}

}  // namespace
