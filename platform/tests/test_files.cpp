/*
 * Exercises the Win32-style file, search, drive and handle calls of the platform layer against
 * folders on the host. A test sets up files straight on the host through the Sandbox, calls the
 * API with Windows paths, then checks the return value, the last error and what the host folder
 * now holds. The last error is a single value that later calls may replace, so it is read directly
 * after the call it belongs to. Fixtures build on one another: Files owns the Sandbox, and Find,
 * Refused and Volumes add their own files or drives to it. Rules with many variants are kept as
 * tables of cases that run through one parameterized test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/volumes.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace win;
using testkit::DriveSpec;
using testkit::Sandbox;

// The Win32 codes for a move across drives (17), a seek to before the start of a file (131) and a
// folder call given something that is no folder (267).
constexpr DWORD kErrorNotSameDevice = 17;
constexpr DWORD kErrorNegativeSeek = 131;
constexpr DWORD kErrorDirectory = 267;

// Lists a folder as the host sees it, without the API under test, so the exact case of the names
// on disk shows. The directory iterator promises no order, hence the sort. It compares bytes, so
// capitals come before small letters: Copy.sec, WINDOWS, master.sec.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every name a search lists, in its order; empty when FindFirstFile finds nothing.
std::vector<std::string> Found(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATA data{};
    HANDLE h = FindFirstFile(pattern.c_str(), &data);
    // Returns before any other API call, so a caller can still read the error FindFirstFile left.
    if (h == INVALID_HANDLE_VALUE) return names;
    // FindFirstFile has already filled the record with the first match, so the name is taken
    // before FindNextFile overwrites it.
    do names.emplace_back(data.cFileName);
    while (FindNextFile(h, &data));
    // Tells a search that ran out of names from one that broke off. It must be read before
    // FindClose, which is an API call of its own.
    EXPECT_EQ(ERROR_NO_MORE_FILES, GetLastError());
    EXPECT_EQ(TRUE, FindClose(h));
    return names;
}

// Shares reading only. While such a handle is open, another one that asks for writing is refused,
// so tests that need a reader and a writer at once, or other share modes, call CreateFile
// themselves.
HANDLE Open(const char* path, DWORD access, DWORD disposition) {
    return CreateFile(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, 0);
}

// Reads once from the handle's current position, up to 4096 bytes; anything longer would be cut
// off. At the end of the file the read succeeds with a count of 0 and the result is an empty
// string.
std::string ReadAll(HANDLE h) {
    std::string out(4096, '\0');
    DWORD read = 0;
    EXPECT_EQ(TRUE, ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &read, nullptr));
    out.resize(read);
    return out;
}

// Writes the text in one call and also checks the count: the full length on success, 0 on failure.
// A write that stores part of its bytes and then fails therefore fails the test, even where the
// caller expects FALSE.
BOOL WriteText(HANDLE h, std::string_view text) {
    DWORD written = 0;
    BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    EXPECT_EQ(ok ? text.size() : 0u, written);
    return ok;
}

// gtest builds a new fixture object for each test, so every test starts with its own Sandbox and
// sees no files of another. C() is the host folder behind drive C:, used to prepare and inspect
// files without going through the API.
class Files : public ::testing::Test {
protected:
    fs::path C() const { return box.DriveFolder('C'); }
    Sandbox box;
};

// ---- wildcards ----

struct MatchCase {
    // One pattern, one file name and whether they match. No file is needed, as MatchesPattern is
    // given just the two strings.
    const char* name;
    const char* pattern;
    const char* file;
    bool matches;
};

class Wildcard : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Wildcard, MatchesAsWindowsDoes) {
    EXPECT_EQ(GetParam().matches, MatchesPattern(GetParam().pattern, GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Patterns, Wildcard,
                         ::testing::Values(MatchCase{"StarMatchesAll", "*", "readme", true},
                                           MatchCase{"StarDotStarMatchesNameWithoutDot", "*.*", "readme", true},
                                           MatchCase{"StarDotStarMatchesSeveralDots", "*.*", "a.b.c", true},
                                           MatchCase{"StarDotStarMatchesDot", "*.*", ".", true},
                                           MatchCase{"StarDotStarMatchesDotDot", "*.*", "..", true},
                                           MatchCase{"StarDotMatchesNoExtension", "*.", "readme", true},
                                           MatchCase{"StarDotRefusesExtension", "*.", "read.me", false},
                                           MatchCase{"StarDotRefusesDotName", "*.", ".profile", false},
                                           MatchCase{"ExtensionIgnoresCase", "*.sec", "01330.SEC", true},
                                           MatchCase{"ExtensionAfterLastDot", "*.sec", "a.b.sec", true},
                                           MatchCase{"ExtensionMustEnd", "*.sec", "01330.sect", false},
                                           MatchCase{"StarInTheMiddle", "01*00.sec", "01 33 00.sec", true},
                                           MatchCase{"QuestionIsOneCharacter", "a?c", "abc", true},
                                           MatchCase{"QuestionIsNotNoneInside", "a?c", "ac", false},
                                           MatchCase{"QuestionIsNoneAtTheEnd", "ab?", "ab", true},
                                           MatchCase{"QuestionIsNoneBeforeADot", "ab?.txt", "ab.txt", true},
                                           MatchCase{"QuestionIsNoDot", "a?b", "a.b", false},
                                           MatchCase{"QuestionsTooFew", "??", "abc", false},
                                           MatchCase{"LiteralIgnoresCase", "README.TXT", "ReadMe.txt", true},
                                           MatchCase{"CaseAbove127", "\xC9T\xC9.sec", "\xE9t\xE9.sec", true},
                                           MatchCase{"TrailingDotIsTheEnd", "readme.", "readme", true},
                                           MatchCase{"LiteralDotNeedsADot", "a.b", "ab", false}),
                         testkit::RowName());

// ---- find ----

class Find : public Files {
protected:
    // Each file holds its own name as content, so its size is the byte length of that name;
    // FillsTheRecord relies on gamma having 5 bytes. The accented name is written as the UTF-8
    // bytes C3 A9 on the host, while the searches expect the single byte E9.
    void SetUp() override {
        fs::path list = C() / "list";
        for (const char* name : {"Beta.txt", "alpha.TXT", "gamma", "caf\xC3\xA9.sec"})
            Sandbox::WriteHost(list / name, name);
        fs::create_directories(list / "Sub");
    }
};

TEST_F(Find, ListsWindowsNamesInFoldedOrderWithDotsFirst) {
    // Case is ignored for the order: sorted by bytes, Beta.txt and Sub would come before
    // alpha.TXT. The pattern spells the folder LIST although it is list on disk, so the path is
    // looked up without regard to case too.
    EXPECT_EQ((std::vector<std::string>{".", "..", "alpha.TXT", "Beta.txt", "caf\xE9.sec", "gamma", "Sub"}),
              Found("c:\\LIST\\*"));
}

TEST_F(Find, FillsTheRecord) {
    WIN32_FIND_DATA data;
    // Filled with a non-zero byte so that any field the search leaves unset shows up, rather than
    // passing as a zero that was already there.
    std::memset(&data, 0x55, sizeof data);
    HANDLE h = FindFirstFile("C:\\list\\gam*", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ("gamma", std::string(data.cFileName));
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, data.dwFileAttributes);
    EXPECT_EQ(0u, data.nFileSizeHigh);
    EXPECT_EQ(5u, data.nFileSizeLow);
    // The whole rest of the name buffer must be zero, not just the terminator after "gamma". With
    // MAX_PATH at 260 that is 255 bytes, none of which may still hold 0x55.
    EXPECT_EQ(std::string(MAX_PATH - 5, '\0'), std::string(data.cFileName + 5, MAX_PATH - 5));
    EXPECT_EQ(std::string(14, '\0'), std::string(data.cAlternateFileName, 14));
    WIN32_FILE_ATTRIBUTE_DATA info{};
    // The search record and the attribute call must report the same last write time for the same
    // file.
    ASSERT_EQ(TRUE, GetFileAttributesEx("C:\\list\\gamma", GetFileExInfoStandard, &info));
    EXPECT_EQ(0, CompareFileTime(&info.ftLastWriteTime, &data.ftLastWriteTime));
    // "gam*" matches one name, so the second step already ends the search. Reaching the end does
    // not close the handle; the first FindClose still succeeds and only the second finds it
    // invalid.
    EXPECT_EQ(FALSE, FindNextFile(h, &data));
    EXPECT_EQ(ERROR_NO_MORE_FILES, GetLastError());
    EXPECT_EQ(TRUE, FindClose(h));
    EXPECT_EQ(FALSE, FindClose(h));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
}

// A search pattern and the names it must list, in the order of the search. An empty list means
// that FindFirstFile itself fails.
struct ListCase {
    const char* name;
    const char* pattern;
    std::vector<std::string> found;
};

// Derives from Find so that its SetUp fills C:\list before each case runs.
class FindPattern : public Find, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FindPattern, ListsTheMatches) { EXPECT_EQ(GetParam().found, Found(GetParam().pattern)); }

// The dot entries appear only where a wildcard matches them inside a folder below the root: "*."
// lists them, "C:\*" does not, and naming the folder sub gives just Sub. "CAF?" finds the accented
// name because the letter counts as one character, though it takes two bytes on the host. Names
// come back as spelled on disk, whatever the case of the pattern.
INSTANTIATE_TEST_SUITE_P(Patterns, FindPattern,
                         ::testing::Values(ListCase{"Extension", "C:\\list\\*.txt", {"alpha.TXT", "Beta.txt"}},
                                           ListCase{"NoExtension", "C:\\list\\*.", {".", "..", "gamma", "Sub"}},
                                           ListCase{"QuestionAboveAscii", "C:\\list\\CAF?.SEC", {"caf\xE9.sec"}},
                                           ListCase{
                                               "NameAboveAsciiWithoutCase", "C:\\list\\CAF\xC9.sec", {"caf\xE9.sec"}},
                                           ListCase{"OneNameKeepsItsCaseOnDisk", "C:\\list\\GAMMA", {"gamma"}},
                                           ListCase{"OneFolderWithoutDots", "C:\\list\\sub", {"Sub"}},
                                           ListCase{"SlashesAsBackslashes", "C:/list/b*", {"Beta.txt"}},
                                           ListCase{"DriveRootWithoutDots", "C:\\*", {"list", "WINDOWS"}},
                                           ListCase{"NothingMatches", "C:\\list\\*.zip", {}}),
                         testkit::RowName());

// An existing folder without a match gives ERROR_FILE_NOT_FOUND. A missing folder and a drive
// letter that is not mapped both give ERROR_PATH_NOT_FOUND.
TEST_F(Find, TellsAMissingFolderFromNoMatch) {
    WIN32_FIND_DATA data{};
    EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFile("C:\\list\\*.zip", &data));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFile("C:\\nothere\\*", &data));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
    EXPECT_EQ(INVALID_HANDLE_VALUE, FindFirstFile("Q:\\*", &data));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
}

TEST_F(Find, NamesProgramLibrariesAsDlls) {
    // The pattern differs in case from the expected name, so the spelling QmPlatform.dll has to
    // come from the search and cannot be an echo of the pattern.
    EXPECT_EQ(std::vector<std::string>{"QmPlatform.dll"}, Found(ProgramFolder() + "\\qmplatform.DLL"));
}

TEST_F(Find, CloseHandleEndsASearch) {
    WIN32_FIND_DATA data{};
    HANDLE h = FindFirstFile("C:\\list\\*", &data);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // A search handle can be ended through CloseHandle as well as FindClose. Either way it is
    // invalid from then on, which FindNextFile must report instead of ERROR_NO_MORE_FILES.
    EXPECT_EQ(TRUE, CloseHandle(h));
    EXPECT_EQ(FALSE, FindNextFile(h, &data));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
}

// ---- folders, moves, copies, deletes ----

TEST_F(Files, CreatesAndRemovesFoldersKeepingTheCaseGiven) {
    EXPECT_EQ(TRUE, CreateDirectory("C:\\Jobs", nullptr));
    // The parent is found although its case differs, so Hospital lands in the existing Jobs and no
    // second folder JOBS appears. The new folder itself keeps the case it was given.
    EXPECT_EQ(TRUE, CreateDirectory("c:\\JOBS\\Hospital", nullptr));
    EXPECT_EQ(std::vector<std::string>{"Hospital"}, Entries(C() / "Jobs"));
    EXPECT_EQ(FALSE, CreateDirectory("C:\\jobs", nullptr));
    EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
    EXPECT_EQ(FALSE, CreateDirectory("C:\\none\\deeper", nullptr));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
    // Removal is not recursive: Jobs still holds Hospital, so the inner folder has to go first.
    EXPECT_EQ(FALSE, RemoveDirectory("C:\\Jobs"));
    EXPECT_EQ(ERROR_DIR_NOT_EMPTY, GetLastError());
    EXPECT_EQ(TRUE, RemoveDirectory("C:\\JOBS\\HOSPITAL"));
    EXPECT_EQ(TRUE, RemoveDirectory("C:\\Jobs"));
    // Here only the last part of the path is missing and its parent, the root, exists. That gives
    // ERROR_FILE_NOT_FOUND, unlike the missing parent in the CreateDirectory call above.
    EXPECT_EQ(FALSE, RemoveDirectory("C:\\Jobs"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
}

TEST_F(Files, DeletesFilesOnly) {
    Sandbox::WriteHost(C() / "old.sec", "x");
    // The two delete calls refuse each other's targets with different codes: a file given to
    // RemoveDirectory is error 267, a folder given to DeleteFile is ERROR_ACCESS_DENIED.
    EXPECT_EQ(FALSE, RemoveDirectory("C:\\old.sec"));
    EXPECT_EQ(kErrorDirectory, GetLastError());
    EXPECT_EQ(FALSE, DeleteFile("C:\\WINDOWS"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_EQ(TRUE, DeleteFile("C:\\OLD.SEC"));
    EXPECT_FALSE(fs::exists(C() / "old.sec"));
    EXPECT_EQ(FALSE, DeleteFile("C:\\old.sec"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_EQ(FALSE, DeleteFile("C:\\nothere\\old.sec"));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
}

TEST_F(Files, MovesRenamesAndReplacesOnlyWhenAsked) {
    Sandbox::WriteHost(C() / "a.txt", "first");
    Sandbox::WriteHost(C() / "Jobs" / "keep.txt", "second");
    // The source and the target folder are matched without regard to case, while the new name is
    // stored exactly as given, B.Txt.
    EXPECT_EQ(TRUE, MoveFile("C:\\A.TXT", "C:\\jobs\\B.Txt"));
    EXPECT_EQ((std::vector<std::string>{"B.Txt", "keep.txt"}), Entries(C() / "Jobs"));
    // KEEP.TXT counts as taken because keep.txt is there. A plain MoveFile never replaces it; the
    // next call does so only because of its flag.
    EXPECT_EQ(FALSE, MoveFile("C:\\Jobs\\b.txt", "C:\\Jobs\\KEEP.TXT"));
    EXPECT_EQ(ERROR_ALREADY_EXISTS, GetLastError());
    EXPECT_EQ(TRUE, MoveFileEx("C:\\Jobs\\b.txt", "C:\\Jobs\\KEEP.TXT", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ("first", Sandbox::ReadHost(C() / "Jobs" / "keep.txt"));
    // A rename that changes nothing but the case. The target name already exists when case is
    // ignored, but it is the source itself, so this must not end in ERROR_ALREADY_EXISTS.
    EXPECT_EQ(TRUE, MoveFile("C:\\Jobs\\keep.txt", "C:\\Jobs\\Keep.TXT"));
    EXPECT_EQ(std::vector<std::string>{"Keep.TXT"}, Entries(C() / "Jobs"));
    EXPECT_EQ(TRUE, MoveFile("C:\\Jobs", "C:\\Projects"));
    EXPECT_EQ(std::vector<std::string>{"Keep.TXT"}, Entries(C() / "Projects"));
    // C:\Jobs has become C:\Projects, so it is the folder of the source that is missing, which
    // gives the path error and not the file error.
    EXPECT_EQ(FALSE, MoveFile("C:\\Jobs\\keep.txt", "C:\\x.txt"));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
}

TEST_F(Files, AReplacementTakesTheBytesAndTheReplacedFileKeepsItsBits) {
    Sandbox::WriteHost(C() / "Jobs" / "wjob.hdr", "old");
    Sandbox::WriteHost(C() / "Jobs" / "wjob.hdr.new", "new");
    // The two files get different permissions on purpose. Afterwards the bytes must come from the
    // replacement and the permissions from the file it replaced; with equal bits a mix-up would go
    // unseen.
    fs::permissions(C() / "Jobs" / "wjob.hdr", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::permissions(C() / "Jobs" / "wjob.hdr.new", fs::perms::all);
    EXPECT_EQ(TRUE, ReplaceFile("C:\\JOBS\\WJOB.HDR", "C:\\Jobs\\wjob.hdr.new"));
    EXPECT_EQ("new", Sandbox::ReadHost(C() / "Jobs" / "wjob.hdr"));
    // One entry is left: the replacement was consumed, and the name keeps its spelling on disk
    // although the call said WJOB.HDR.
    EXPECT_EQ(std::vector<std::string>{"wjob.hdr"}, Entries(C() / "Jobs"));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
              fs::status(C() / "Jobs" / "wjob.hdr").permissions());
    Sandbox::WriteHost(C() / "Jobs" / "other.new", "other");
    // Either file missing gives the same error. ReplaceFile does not create a target that was not
    // there, and a missing replacement leaves the existing target with its old content.
    EXPECT_EQ(FALSE, ReplaceFile("C:\\Jobs\\missing.hdr", "C:\\Jobs\\other.new"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_EQ(FALSE, ReplaceFile("C:\\Jobs\\wjob.hdr", "C:\\Jobs\\missing.new"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_EQ("new", Sandbox::ReadHost(C() / "Jobs" / "wjob.hdr"));
}

TEST_F(Files, MovesFilesButNotFoldersToAnotherDrive) {
    fs::path d = box.AddDrive('D', {});
    Sandbox::WriteHost(C() / "a.txt", "moved");
    fs::create_directories(C() / "Folder");
    // MoveFileEx without flags stays within one drive, while MoveFile may carry a file across. A
    // folder is refused even by MoveFile. The refusals come first because the last move needs
    // C:\a.txt still in place.
    EXPECT_EQ(FALSE, MoveFileEx("C:\\a.txt", "D:\\a.txt", 0));
    EXPECT_EQ(kErrorNotSameDevice, GetLastError());
    EXPECT_EQ(FALSE, MoveFile("C:\\Folder", "D:\\Folder"));
    EXPECT_EQ(kErrorNotSameDevice, GetLastError());
    EXPECT_EQ(TRUE, MoveFile("C:\\a.txt", "D:\\A.txt"));
    EXPECT_EQ("moved", Sandbox::ReadHost(d / "A.txt"));
    EXPECT_FALSE(fs::exists(C() / "a.txt"));
}

FILETIME KnownTime() {
    // The fields run year, month, day of week, day. The 0 is thus the day of week, which the
    // conversion ignores, and the day is 3. The milliseconds are 0, so the time survives a host
    // that keeps whole seconds.
    SYSTEMTIME t{2001, 2, 0, 3, 4, 5, 6, 0};
    FILETIME ft{};
    EXPECT_EQ(TRUE, SystemTimeToFileTime(&t, &ft));
    return ft;
}

// Changes just the last write time; the null arguments leave the other two alone. It opens the
// file for writing, so it must run before the file is made read-only. The ASSERT leaves only this
// helper, not the test that called it.
void StampLastWrite(const char* path, const FILETIME& time) {
    HANDLE h = Open(path, GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(TRUE, SetFileTime(h, nullptr, nullptr, &time));
    EXPECT_EQ(TRUE, CloseHandle(h));
}

// Reads the time by path, without opening a handle. If the call fails, the expectation reports it
// and a zero time is returned.
FILETIME LastWrite(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    EXPECT_EQ(TRUE, GetFileAttributesEx(path, GetFileExInfoStandard, &info));
    return info.ftLastWriteTime;
}

TEST_F(Files, CopiesBytesAttributesAndLastWriteTime) {
    Sandbox::WriteHost(C() / "master.sec", "section text");
    StampLastWrite("C:\\master.sec", KnownTime());
    // Must follow the stamp: once the file is read-only, it can no longer be opened for writing to
    // set its time.
    ASSERT_EQ(TRUE, SetFileAttributes("C:\\master.sec", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(TRUE, CopyFile("C:\\MASTER.SEC", "C:\\Copy.sec", TRUE));
    EXPECT_EQ("section text", Sandbox::ReadHost(C() / "Copy.sec"));
    EXPECT_EQ(FileTimeTicks(KnownTime()), FileTimeTicks(LastWrite("C:\\copy.sec")));
    EXPECT_EQ(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, GetFileAttributes("C:\\copy.sec"));
    // Only the master, the copy and the sandbox's own WINDOWS folder may be there, so no temporary
    // file of the copy is left behind. Entries sorts capitals first.
    EXPECT_EQ((std::vector<std::string>{"Copy.sec", "WINDOWS", "master.sec"}), Entries(C()));
}

TEST_F(Files, CopyOverwritesOnlyWhenAllowed) {
    Sandbox::WriteHost(C() / "new.sec", "new");
    Sandbox::WriteHost(C() / "old.sec", "old text");
    // TRUE as the last argument means fail if the target exists. CopyFile reports that as
    // ERROR_FILE_EXISTS, where MoveFile gives ERROR_ALREADY_EXISTS.
    EXPECT_EQ(FALSE, CopyFile("C:\\new.sec", "C:\\OLD.sec", TRUE));
    EXPECT_EQ(ERROR_FILE_EXISTS, GetLastError());
    EXPECT_EQ(TRUE, CopyFile("C:\\new.sec", "C:\\OLD.sec", FALSE));
    EXPECT_EQ("new", Sandbox::ReadHost(C() / "old.sec"));
    EXPECT_EQ(FALSE, CopyFile("C:\\missing.sec", "C:\\x.sec", FALSE));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    // Both paths name the same file when case is ignored. The copy is refused although overwriting
    // is allowed; going ahead would mean writing to the file while it is being read.
    EXPECT_EQ(FALSE, CopyFile("C:\\new.sec", "C:\\NEW.SEC", FALSE));
    EXPECT_EQ(ERROR_SHARING_VIOLATION, GetLastError());
}

// A copy into a scratch folder is written in place, so a failing commit of the atomic
// writer does not touch it; it keeps what any copy keeps and refuses a read-only target.
// Outside the folder, and once the scratch folder has ended, copies are atomic again.
TEST_F(Files, ACopyIntoAScratchFolderIsWrittenInPlace) {
    Sandbox::WriteHost(C() / "master.sec", "section text");
    StampLastWrite("C:\\master.sec", KnownTime());
    ASSERT_EQ(TRUE, SetFileAttributes("C:\\master.sec", FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(TRUE, CreateDirectory("C:\\scratch", nullptr));
    ASSERT_EQ(TRUE, CreateDirectory("C:\\kept", nullptr));
    {
        // The folder counts as scratch for the lifetime of this object, so the closing brace of
        // the block is what ends it.
        const ScratchFolder scratch("C:\\scratch");
        // Armed once before both copies. The first must not reach the commit point at all, and the
        // second, in an ordinary folder, must run into it.
        fault::Arm("atomic.rename");
        EXPECT_EQ(TRUE, CopyFile("C:\\master.sec", "C:\\scratch\\copy.sec", FALSE));
        EXPECT_EQ(FALSE, CopyFile("C:\\master.sec", "C:\\kept\\copy.sec", FALSE)) << "outside it the commit fails";
        fault::Clear();
        EXPECT_EQ("section text", Sandbox::ReadHost(C() / "scratch" / "copy.sec"));
        EXPECT_EQ(FileTimeTicks(KnownTime()), FileTimeTicks(LastWrite("C:\\scratch\\copy.sec")));
        EXPECT_EQ(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, GetFileAttributes("C:\\scratch\\copy.sec"));
        // The earlier copy took over the read-only attribute of the master, so it now refuses to
        // be overwritten even though the last argument allows it.
        EXPECT_EQ(FALSE, CopyFile("C:\\master.sec", "C:\\scratch\\copy.sec", FALSE));
        EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
        EXPECT_EQ(std::vector<std::string>{"copy.sec"}, Entries(C() / "scratch"));
        // A failed commit leaves neither the target nor a temporary file behind.
        EXPECT_EQ(std::vector<std::string>{}, Entries(C() / "kept"));
    }
    fault::Arm("atomic.rename");
    // Uses a new name, so nothing but the armed commit stands in the way. copy.sec would be
    // refused anyway for being read-only and would prove nothing about the scratch folder having
    // ended.
    EXPECT_EQ(FALSE, CopyFile("C:\\master.sec", "C:\\scratch\\again.sec", FALSE));
    fault::Clear();
    EXPECT_EQ(std::vector<std::string>{"copy.sec"}, Entries(C() / "scratch"));
}

// ---- attributes and refusals ----

TEST_F(Files, ReadsAttributes) {
    Sandbox::WriteHost(C() / "plain.sec", "12345");
    // A leading dot in the host name is reported as the hidden attribute, on top of the archive
    // bit that ordinary files carry here.
    Sandbox::WriteHost(C() / ".hidden", "");
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributes("C:\\PLAIN.sec"));
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN, GetFileAttributes("C:\\.hidden"));
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributes("C:\\windows"));
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributes("C:\\"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes("C:\\none.sec"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, GetLastError());
    WIN32_FILE_ATTRIBUTE_DATA info{};
    ASSERT_EQ(TRUE, GetFileAttributesEx("C:\\plain.sec", GetFileExInfoStandard, &info));
    EXPECT_EQ(5u, info.nFileSizeLow);
}

// A missing name's error tells a missing folder from a missing file.
struct MissingName {
    const char* name;
    const char* path;
    DWORD error;
};

class MissingNames : public Files, public testing::WithParamInterface<MissingName> {};

TEST_P(MissingNames, HaveNoAttributes) {
    Sandbox::WriteHost(C() / "plain.sec", "12345");
    fs::create_directories(C() / "Folder");
    // Clears the last error so that a code left by an earlier call cannot pass for the expected
    // one. It is done again before the second call, which must set the error by itself.
    SetLastError(0);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes(GetParam().path));
    EXPECT_EQ(GetParam().error, GetLastError());
    WIN32_FILE_ATTRIBUTE_DATA info{};
    SetLastError(0);
    EXPECT_EQ(FALSE, GetFileAttributesEx(GetParam().path, GetFileExInfoStandard, &info));
    EXPECT_EQ(GetParam().error, GetLastError());
}

// The error depends on the parent. If it is an existing folder, only the file is missing; if it is
// missing, or is itself a file as in C:\plain.sec\none.sec, the path is wrong.
INSTANTIATE_TEST_SUITE_P(Paths, MissingNames,
                         testing::Values(MissingName{"InAFolder", "C:\\folder\\none.sec", ERROR_FILE_NOT_FOUND},
                                         MissingName{"AtTheRoot", "C:\\none.sec", ERROR_FILE_NOT_FOUND},
                                         MissingName{"InAMissingFolder", "C:\\gone\\none.sec", ERROR_PATH_NOT_FOUND},
                                         MissingName{"BelowAFile", "C:\\plain.sec\\none.sec", ERROR_PATH_NOT_FOUND}),
                         testkit::RowName());

TEST_F(Files, ANameMissingOnceIsFoundWhenAnotherProgramWritesIt) {
    fs::create_directories(C() / "Folder");
    for (int i = 0; i < 20; ++i) Sandbox::WriteHost(C() / "Folder" / ("f" + std::to_string(i) + ".sec"), "x");
    // This failed lookup matters: the next line adds the file directly on the host, without the
    // API being told. A remembered miss, or a remembered listing of the folder, would hide the new
    // file.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributes("C:\\folder\\late.sec"));
    Sandbox::WriteHost(C() / "Folder" / "late.sec", "12345");
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributes("C:\\folder\\late.sec"));
    // Stored in capitals and asked for in small letters, so a fresh name must also be found when
    // its case differs and not just by an exact hit.
    Sandbox::WriteHost(C() / "Folder" / "LATER.SEC", "");
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributes("C:\\folder\\later.sec"));
}

TEST_F(Files, ReadOnlyComesAndGoesWithTheWriteBits) {
    Sandbox::WriteHost(C() / "x.sec", "kept");
    ASSERT_EQ(TRUE, SetFileAttributes("C:\\x.sec", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, GetFileAttributes("C:\\x.sec"));
    // Read-only means that no one may write: owner, group and others all have to lose the bit, not
    // just the owner.
    constexpr auto kWriteBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    EXPECT_EQ(fs::perms::none, fs::status(C() / "x.sec").permissions() & kWriteBits);
    EXPECT_EQ(FALSE, DeleteFile("C:\\x.sec"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_EQ(TRUE, MoveFile("C:\\x.sec", "C:\\y.sec")) << "a read-only file may be renamed";
    // FILE_ATTRIBUTE_NORMAL takes read-only away. Reading back gives the archive bit and not
    // NORMAL, and the delete that was refused before now works.
    ASSERT_EQ(TRUE, SetFileAttributes("C:\\y.sec", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributes("C:\\y.sec"));
    EXPECT_EQ(TRUE, DeleteFile("C:\\y.sec"));
}

// One write of each kind on R:\x.ini (or a new name beside it).
struct WriteOp {
    const char* name;
    // Returns what the API call returned. The tests read the last error right after it, so an
    // operation must make no further API call once its write was refused. A plain function pointer
    // is enough because the lambdas below capture nothing.
    BOOL (*run)();
};

// Should the open succeed, the handle is closed and TRUE comes back, which fails the test without
// leaking the handle. If it is refused, FALSE is returned with the error of the open untouched.
BOOL OpenForWrite() {
    HANDLE h = Open("R:\\x.ini", GENERIC_WRITE, OPEN_EXISTING);
    return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
}

BOOL TruncateIt() {
    HANDLE h = Open("R:\\X.INI", GENERIC_READ | GENERIC_WRITE, TRUNCATE_EXISTING);
    return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
}

// Asks for read access only. Creating the file is still a change to the drive, so a drive that
// refuses writes must refuse this as well.
BOOL CreateBeside() {
    HANDLE h = Open("R:\\new.ini", GENERIC_READ, CREATE_NEW);
    return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
}

// Writes that hit the existing x.ini itself. A read-only file has to refuse them just as a
// read-only drive does, so both tests use this table. ReplaceFile takes the file to be replaced
// first, the reverse of the copy and the move.
const WriteOp kFileWrites[] = {
    {"Delete", [] { return DeleteFile("R:\\x.ini"); }},
    {"OpenForWrite", OpenForWrite},
    {"Truncate", TruncateIt},
    {"CopyOnto", [] { return CopyFile("R:\\other.ini", "R:\\x.ini", FALSE); }},
    {"MoveOnto", [] { return MoveFileEx("R:\\other.ini", "R:\\x.ini", MOVEFILE_REPLACE_EXISTING); }},
    {"ReplaceOnto", [] { return ReplaceFile("R:\\x.ini", "R:\\other.ini"); }},
};

// Writes that only the drive can refuse. Rename belongs here because a read-only file may be
// renamed. CopyHere takes its source from C:, so the refusal can only come from the target drive.
const WriteOp kDriveWrites[] = {
    {"CreateFile", CreateBeside},
    {"CreateDirectory", [] { return CreateDirectory("R:\\Folder", nullptr); }},
    {"RemoveDirectory", [] { return RemoveDirectory("R:\\Empty"); }},
    {"Rename", [] { return MoveFile("R:\\x.ini", "R:\\renamed.ini"); }},
    {"SetReadOnly", [] { return SetFileAttributes("R:\\x.ini", FILE_ATTRIBUTE_READONLY); }},
    {"CopyHere", [] { return CopyFile("C:\\source.ini", "R:\\copy.ini", FALSE); }},
    {"RemoveTree", [] { return RemoveTree("R:\\Empty"); }},
};

struct DriveCase {
    const char* name;
    DriveSpec spec;
};

// Two ways for a drive to refuse writes: the flag on an otherwise default drive, and the cdrom
// type, which needs no flag.
const DriveCase kRefusingDrives[] = {
    {"ReadOnlyDrive", {.readOnly = true}},
    {"CdRom", {.type = "cdrom"}},
};

class Refused : public Files {
protected:
    // R:\ holds x.ini ("kept"), other.ini and an empty folder.
    void MakeDrive() {
        // The drive starts out writable, so that a test can still change attributes on it through
        // the API. RefusedOnDrive makes it refuse writes afterwards.
        folder = box.AddDrive('R', {});
        Sandbox::WriteHost(folder / "x.ini", "kept");
        Sandbox::WriteHost(folder / "other.ini", "other");
        Sandbox::WriteHost(C() / "source.ini", "source");
        fs::create_directories(folder / "Empty");
    }
    // Checks the content of x.ini and the full list of names, which catches deletions, renames,
    // new files and leftover temporaries alike. MakeDrive must have run before, as it sets the
    // folder looked at here.
    void ExpectUnchanged() {
        EXPECT_EQ("kept", Sandbox::ReadHost(folder / "x.ini"));
        EXPECT_EQ((std::vector<std::string>{"Empty", "other.ini", "x.ini"}), Entries(folder));
    }
    fs::path folder;
};

class RefusedOnReadOnlyFile : public Refused, public ::testing::WithParamInterface<WriteOp> {};

TEST_P(RefusedOnReadOnlyFile, WithAccessDenied) {
    MakeDrive();
    // Set through the API while the drive itself is writable, so any refusal below stems from the
    // file alone.
    ASSERT_EQ(TRUE, SetFileAttributes("R:\\x.ini", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(FALSE, GetParam().run());
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Writes, RefusedOnReadOnlyFile, ::testing::ValuesIn(kFileWrites), testkit::RowName());

class RefusedOnDrive : public Refused, public ::testing::WithParamInterface<std::tuple<DriveCase, WriteOp>> {};

TEST_P(RefusedOnDrive, WithWriteProtect) {
    const auto& [drive, op] = GetParam();
    MakeDrive();
    // Changes the drive only after it was filled. The same operations that a writable drive would
    // carry out now have to fail with the drive's own code, not with ERROR_ACCESS_DENIED.
    box.SetDrive('R', drive.spec);
    EXPECT_EQ(FALSE, op.run());
    EXPECT_EQ(ERROR_WRITE_PROTECT, GetLastError());
    ExpectUnchanged();
    // Nobody set this attribute on the file: on a drive that refuses writes, files are reported as
    // read-only.
    EXPECT_EQ(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, GetFileAttributes("R:\\x.ini"));
    HANDLE h = Open("R:\\x.ini", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << "reading stays allowed";
    EXPECT_EQ("kept", ReadAll(h));
    EXPECT_EQ(TRUE, CloseHandle(h));
}

// Runs 2 drives times 13 writes, 26 tests. The rows are picked by index, so a row added to either
// table of writes is not run here until it is listed too. The parameter is a tuple, and the lambda
// joins the names of its two parts into one such as CdRom_Delete.
INSTANTIATE_TEST_SUITE_P(
    Writes, RefusedOnDrive,
    ::testing::Combine(::testing::ValuesIn(kRefusingDrives),
                       ::testing::Values(kFileWrites[0], kFileWrites[1], kFileWrites[2], kFileWrites[3], kFileWrites[4],
                                         kFileWrites[5], kDriveWrites[0], kDriveWrites[1], kDriveWrites[2],
                                         kDriveWrites[3], kDriveWrites[4], kDriveWrites[5], kDriveWrites[6])),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name; });

TEST_F(Files, WritesStopAtTheDriveCapacity) {
    fs::path f = box.AddDrive('F', {.free = 1000});
    HANDLE h = Open("F:\\data.bin", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(TRUE, WriteText(h, std::string(600, 'a')));
    // 600 of the 1000 bytes are used and 400 are free, so this write does not fit. It fails as a
    // whole: WriteText expects a count of 0 and the size stays at 600.
    EXPECT_EQ(FALSE, WriteText(h, std::string(600, 'b')));
    EXPECT_EQ(ERROR_DISK_FULL, GetLastError());
    EXPECT_EQ(600u, GetFileSize(h, nullptr));
    // From position 400 the next write covers 200 bytes that exist and adds 400, ending at 1000
    // exactly. Counting all 600 as new space would wrongly refuse it.
    EXPECT_EQ(400u, SetFilePointer(h, 400, nullptr, FILE_BEGIN));
    EXPECT_EQ(TRUE, WriteText(h, std::string(600, 'c'))) << "overwriting takes no new space";
    EXPECT_EQ(TRUE, CloseHandle(h));
    Sandbox::WriteHost(C() / "big.bin", std::string(2000, 'x'));
    EXPECT_EQ(FALSE, CopyFile("C:\\big.bin", "F:\\big.bin", FALSE));
    EXPECT_EQ(ERROR_DISK_FULL, GetLastError());
    // The refused copy must not leave a partial big.bin on the drive.
    EXPECT_EQ(std::vector<std::string>{"data.bin"}, Entries(f));
}

// ---- handles ----

struct DispositionCase {
    const char* name;
    DWORD disposition;
    bool exists;
    bool opens;
    // The last error expected after the open, which also carries news when it succeeds:
    // ERROR_ALREADY_EXISTS says that CREATE_ALWAYS or OPEN_ALWAYS met an existing file.
    DWORD error;
    std::string contentAfter;  // "-" when there is no file
};

class Disposition : public Files, public ::testing::WithParamInterface<DispositionCase> {};

TEST_P(Disposition, OpensCreatesOrTruncatesAsWindowsDoes) {
    const DispositionCase& c = GetParam();
    // Created in small letters and opened in capitals, so every case that finds the file also
    // depends on the lookup ignoring case.
    if (c.exists) Sandbox::WriteHost(C() / "f.txt", "old");
    HANDLE h = Open("C:\\F.TXT", GENERIC_READ | GENERIC_WRITE, c.disposition);
    EXPECT_EQ(c.error, GetLastError());
    EXPECT_EQ(c.opens, h != INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) {
        EXPECT_EQ(TRUE, CloseHandle(h));
    }
    // A file that was there keeps its name f.txt, while a new one is stored as F.TXT, as the open
    // spelled it. On a host that tells case apart, either may be the one to read.
    fs::path host = fs::exists(C() / "f.txt") ? C() / "f.txt" : C() / "F.TXT";
    EXPECT_EQ(c.contentAfter, fs::exists(host) ? Sandbox::ReadHost(host) : "-");
}

// Each disposition is tried with and without the file. CREATE_ALWAYS and TRUNCATE_EXISTING both
// empty an existing file, but only the first reports that it existed, and only the second fails
// when there is none.
INSTANTIATE_TEST_SUITE_P(
    Dispositions, Disposition,
    ::testing::Values(DispositionCase{"CreateNewMissing", CREATE_NEW, false, true, ERROR_SUCCESS, ""},
                      DispositionCase{"CreateNewExisting", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
                      DispositionCase{"CreateAlwaysMissing", CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
                      DispositionCase{"CreateAlwaysExisting", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
                      DispositionCase{"OpenExistingMissing", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
                      DispositionCase{"OpenExistingExisting", OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
                      DispositionCase{"OpenAlwaysMissing", OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
                      DispositionCase{"OpenAlwaysExisting", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
                      DispositionCase{"TruncateMissing", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "-"},
                      DispositionCase{"TruncateExisting", TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""}),
    testkit::RowName());

TEST_F(Files, ReadsWritesAndSeeksThroughAHandle) {
    HANDLE h = Open("C:\\io.txt", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(TRUE, WriteText(h, "hello world"));
    EXPECT_EQ(6u, SetFilePointer(h, 6, nullptr, FILE_BEGIN));
    EXPECT_EQ("world", ReadAll(h));
    EXPECT_EQ("", ReadAll(h)) << "at the end a read succeeds with nothing";
    // The text has 11 bytes, so 20 back from the end would be position -9. The seek is refused and
    // the position stays where it was, at the end.
    EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(h, -20, nullptr, FILE_END));
    EXPECT_EQ(kErrorNegativeSeek, GetLastError());
    LONG high = -1;  // the 64-bit distance -2
    // With a pointer to the high half, both halves form one signed distance: high -1 and low -2
    // make -2, and 11 - 2 is 9. The high half of the new position is returned through the same
    // variable, hence 0.
    EXPECT_EQ(9u, SetFilePointer(h, -2, &high, FILE_END));
    EXPECT_EQ(0, high);
    // Relative to the current position: 9 - 4 is 5. SetEndOfFile then cuts the file there, which
    // leaves "hello".
    EXPECT_EQ(5u, SetFilePointer(h, -4, nullptr, FILE_CURRENT));
    EXPECT_EQ(TRUE, SetEndOfFile(h));
    // Starts at a value that is not the answer, so the check shows that GetFileSize really wrote
    // the high half.
    DWORD sizeHigh = 7;
    EXPECT_EQ(5u, GetFileSize(h, &sizeHigh));
    EXPECT_EQ(0u, sizeHigh);
    EXPECT_EQ(TRUE, FlushFileBuffers(h));
    EXPECT_EQ(TRUE, CloseHandle(h));
    EXPECT_EQ("hello", Sandbox::ReadHost(C() / "io.txt"));
    EXPECT_EQ(FALSE, CloseHandle(h));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
    DWORD read = 0;
    char buf[4];
    EXPECT_EQ(FALSE, ReadFile(h, buf, sizeof buf, &read, nullptr));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
}

TEST_F(Files, HandlesKeepToTheirAccess) {
    Sandbox::WriteHost(C() / "a.txt", "text");
    // Both share reading and writing, so the two handles may be open at once.
    constexpr DWORD kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE reader = CreateFile("C:\\a.txt", GENERIC_READ, kShareBoth, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    HANDLE writer =
        CreateFile("C:\\a.txt", GENERIC_WRITE, kShareBoth, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, reader);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer);
    EXPECT_EQ(FALSE, WriteText(reader, "x"));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    FILETIME t = KnownTime();
    EXPECT_EQ(FALSE, SetFileTime(reader, nullptr, nullptr, &t));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    char buf[4];
    // Starts at 9 to show that a refused read sets the count to 0 instead of leaving it untouched.
    DWORD read = 9;
    EXPECT_EQ(FALSE, ReadFile(writer, buf, sizeof buf, &read, nullptr));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    EXPECT_EQ(0u, read);
    EXPECT_EQ(TRUE, CloseHandle(reader));
    EXPECT_EQ(TRUE, CloseHandle(writer));
    // Opening a folder as if it were a file is refused as an access error, although the folder
    // exists.
    EXPECT_EQ(INVALID_HANDLE_VALUE, Open("C:\\WINDOWS", GENERIC_READ, OPEN_EXISTING));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
}

TEST_F(Files, AWriteFailsAtItsFaultPoint) {
    HANDLE h = Open("C:\\f.txt", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // The number says which pass through the point fails: the first write goes through and the
    // second fails. Nothing of "two" may reach the file.
    fault::Arm("file.write", 2);
    EXPECT_EQ(TRUE, WriteText(h, "one"));
    EXPECT_EQ(FALSE, WriteText(h, "two"));
    EXPECT_EQ(ERROR_WRITE_FAULT, GetLastError());
    EXPECT_EQ(TRUE, CloseHandle(h));
    EXPECT_EQ("one", Sandbox::ReadHost(C() / "f.txt"));
}

TEST_F(Files, APointArmedAlwaysFailsEveryWriteUntilCleared) {
    HANDLE h = Open("C:\\f.txt", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // Unlike a point armed with a number, this one fails each write until it is cleared. The same
    // handle then works again, and since the failed writes did not move its position, the file
    // holds just "three".
    fault::ArmAlways("file.write");
    EXPECT_EQ(FALSE, WriteText(h, "one"));
    EXPECT_EQ(FALSE, WriteText(h, "two"));
    fault::Clear();
    EXPECT_EQ(TRUE, WriteText(h, "three"));
    EXPECT_EQ(TRUE, CloseHandle(h));
    EXPECT_EQ("three", Sandbox::ReadHost(C() / "f.txt"));
}

TEST_F(Files, SetsAndReadsFileTimes) {
    Sandbox::WriteHost(C() / "t.sec", "x");
    FILETIME known = KnownTime();
    HANDLE h = Open("C:\\t.sec", GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_EQ(TRUE, SetFileTime(h, &known, &known, &known));
    FILETIME created{}, accessed{}, written{};
    // The times are read through the same handle, although it was opened for writing only. The
    // last write time is checked again by path after the close, as closing must not stamp the file
    // anew.
    EXPECT_EQ(TRUE, GetFileTime(h, &created, &accessed, &written));
    EXPECT_EQ(TRUE, CloseHandle(h));
    EXPECT_EQ(FileTimeTicks(known), FileTimeTicks(accessed));
    EXPECT_EQ(FileTimeTicks(known), FileTimeTicks(written));
    EXPECT_EQ(FileTimeTicks(known), FileTimeTicks(LastWrite("C:\\T.SEC")));
}

// The clock is read before the file is written, so its stamp must not be earlier. File systems may
// stamp from a coarser clock than the one a program reads, which can lag by a fraction of a tick;
// a single round could miss that by chance, so there are twenty.
TEST_F(Files, AFileWrittenAfterTheClockIsReadIsNeverStampedEarlier) {
    for (int i = 0; i < 20; ++i) {
        FILETIME start{};
        GetSystemTimeAsFileTime(&start);
        HANDLE h = Open("C:\\now.sec", GENERIC_WRITE, CREATE_ALWAYS);
        ASSERT_NE(INVALID_HANDLE_VALUE, h);
        EXPECT_EQ(TRUE, WriteText(h, "saved"));
        FILETIME written{};
        EXPECT_EQ(TRUE, GetFileTime(h, nullptr, nullptr, &written));
        EXPECT_EQ(TRUE, CloseHandle(h));
        EXPECT_LE(CompareFileTime(&start, &written), 0) << "round " << i;
    }
}

// ---- drives and volumes ----

class Volumes : public Files {
protected:
    // Adds three drives beside those the Sandbox brings itself, C: and Z:, which
    // ListsTheLettersOfTheMap also expects. Q: stays unmapped and serves as the missing drive.
    void SetUp() override {
        box.AddDrive('A', {.type = "removable", .label = "BACKUP 1", .serial = 0x1234ABCD});
        box.AddDrive('E', {.type = "cdrom", .label = "DVX2004A", .serial = 77});
        box.AddDrive('N', {.type = "network"});
    }
};

struct TypeCase {
    const char* name;
    const char* root;
    UINT type;
};

class DriveType : public Volumes, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(DriveType, ComesFromTheMap) { EXPECT_EQ(GetParam().type, GetDriveType(GetParam().root)); }

// Case and a missing final backslash make no difference to a root. A path below the root is
// refused with DRIVE_NO_ROOT_DIR even though its drive is mapped, the same answer as for an
// unmapped letter.
INSTANTIATE_TEST_SUITE_P(
    Roots, DriveType,
    ::testing::Values(TypeCase{"Fixed", "C:\\", DRIVE_FIXED}, TypeCase{"WithoutBackslash", "c:", DRIVE_FIXED},
                      TypeCase{"Removable", "A:\\", DRIVE_REMOVABLE}, TypeCase{"CdRom", "e:\\", DRIVE_CDROM},
                      TypeCase{"Network", "N:\\", DRIVE_REMOTE}, TypeCase{"Unmapped", "Q:\\", DRIVE_NO_ROOT_DIR},
                      TypeCase{"NotARoot", "C:\\WINDOWS\\", DRIVE_NO_ROOT_DIR}),
    testkit::RowName());

TEST_F(Volumes, NullRootIsTheCurrentFolderDrive) {
    // Makes E: the current drive, so that the answer for a null root differs from the C: drive's
    // and cannot be a fixed default.
    ASSERT_EQ(TRUE, SetCurrentDirectory("E:\\"));
    EXPECT_EQ(DRIVE_CDROM, GetDriveType(nullptr));
}

TEST_F(Volumes, VolumeInformationComesFromTheMap) {
    char label[30], fsName[10];
    DWORD serial = 0, maxLength = 0, flags = 0;
    ASSERT_EQ(TRUE,
              GetVolumeInformation("A:\\", label, sizeof label, &serial, &maxLength, &flags, fsName, sizeof fsName));
    EXPECT_EQ("BACKUP 1", std::string(label));
    EXPECT_EQ(0x1234ABCDu, serial);
    EXPECT_EQ(255u, maxLength);
    EXPECT_EQ("NTFS", std::string(fsName));
    // The read-only flag must be absent for the removable drive and present for the CD-ROM, whose
    // type alone makes it unwritable.
    EXPECT_EQ(0u, flags & FILE_READ_ONLY_VOLUME);
    ASSERT_EQ(TRUE, GetVolumeInformation("E:\\", label, sizeof label, &serial, nullptr, &flags, fsName, sizeof fsName));
    EXPECT_EQ("DVX2004A", std::string(label));
    EXPECT_EQ(77u, serial);
    EXPECT_EQ("CDFS", std::string(fsName));
    EXPECT_EQ(FILE_READ_ONLY_VOLUME, flags & FILE_READ_ONLY_VOLUME);
    EXPECT_EQ(FALSE, GetVolumeInformation("Q:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
    // "BACKUP 1" needs 9 bytes with its terminator, so a buffer of 5 makes the call fail rather
    // than cut the label.
    EXPECT_EQ(FALSE, GetVolumeInformation("A:\\", label, 5, nullptr, nullptr, nullptr, nullptr, 0));
    // A device that fails as its folder is read is not a drive without its disk.
    fault::Arm("volume.read");
    EXPECT_EQ(FALSE, GetVolumeInformation("A:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(ERROR_IO_DEVICE, GetLastError());
    // Taking away the host folder stands for a drive without its disk. The letter is still mapped,
    // so the error is ERROR_NOT_READY and not the path error of the unmapped Q:.
    fs::remove_all(box.DriveFolder('A'));
    EXPECT_EQ(FALSE, GetVolumeInformation("A:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(ERROR_NOT_READY, GetLastError());
}

std::string LabelOf(const char* root) {
    // Starts as "?" so that a call which succeeds without writing the label is not mistaken for
    // one that reports an empty label.
    char label[40] = "?";
    EXPECT_EQ(TRUE, GetVolumeInformation(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0));
    return label;
}

TEST_F(Volumes, SetVolumeLabelKeepsTheNewLabelInTheMap) {
    // Changing the label must leave the rest of the drive's entry alone, so the type is checked
    // again and C: must still have no label. A null label removes it.
    EXPECT_EQ(TRUE, SetVolumeLabel("A:\\", "QMB 2 OF 3"));
    EXPECT_EQ("QMB 2 OF 3", LabelOf("A:\\"));
    EXPECT_EQ(DRIVE_REMOVABLE, GetDriveType("A:\\"));
    EXPECT_EQ("", LabelOf("C:\\"));
    EXPECT_EQ(TRUE, SetVolumeLabel("A:\\", nullptr));
    EXPECT_EQ("", LabelOf("A:\\"));
    EXPECT_EQ(FALSE, SetVolumeLabel("E:\\", "NEW"));
    EXPECT_EQ(ERROR_WRITE_PROTECT, GetLastError());
    EXPECT_EQ("DVX2004A", LabelOf("E:\\"));
}

TEST_F(Volumes, FreeSpaceOfADriveWithACapacity) {
    // The free field acts as the capacity of the drive: it is reported as the total, and the bytes
    // of the files held are taken off it, 10000 - 2500 = 7500. Asking through a subfolder gives
    // the figures of the whole drive.
    fs::path f = box.AddDrive('F', {.free = 10000});
    Sandbox::WriteHost(f / "Jobs" / "held.bin", std::string(2500, 'x'));
    std::uint64_t toCaller = 0, total = 0, totalFree = 0;
    ASSERT_EQ(TRUE, GetDiskFreeSpaceEx("F:\\Jobs", &toCaller, &total, &totalFree));
    EXPECT_EQ(7500u, toCaller);
    EXPECT_EQ(10000u, total);
    EXPECT_EQ(7500u, totalFree);
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_EQ(TRUE, GetDiskFreeSpace("F:\\", &sectors, &bytes, &freeClusters, &clusters));
    // 8 sectors of 512 bytes make a cluster of 4096. The division rounds down, so 7500 free bytes
    // show as 1 cluster and 10000 in total as 2.
    EXPECT_EQ(8u, sectors);
    EXPECT_EQ(512u, bytes);
    EXPECT_EQ(7500u / 4096, freeClusters);
    EXPECT_EQ(10000u / 4096, clusters);
}

TEST_F(Volumes, UsedSpaceCountsFilesAndLinkedFilesButEntersNoLinkedFolder) {
    fs::path f = box.AddDrive('F', {.free = 10000});
    const fs::path outside = box.Root() / "outside";
    Sandbox::WriteHost(outside / "linked.bin", std::string(300, 'l'));
    Sandbox::WriteHost(outside / "below" / "deep.bin", std::string(4000, 'd'));
    Sandbox::WriteHost(f / "top.bin", std::string(1000, 't'));
    Sandbox::WriteHost(f / "Jobs" / "A" / "pulldata" / "one.sec", std::string(200, 's'));
    fs::create_directories(f / "empty");
    fs::create_symlink(outside / "linked.bin", f / "Jobs" / "file link");
    // This link leads to linked.bin and deep.bin, 4300 bytes in all. Were it entered, 4200 would
    // be left instead of 8500. The dangling link below it must neither count nor make the call
    // fail.
    fs::create_symlink(outside, f / "folder link");
    fs::create_symlink(f / "gone.bin", f / "dangling");
    std::uint64_t toCaller = 0;
    ASSERT_EQ(TRUE, GetDiskFreeSpaceEx("F:\\", &toCaller, nullptr, nullptr));
    EXPECT_EQ(8500u, toCaller) << "10000 less the 1000, 200 and 300 bytes of the files and the linked file";
}

TEST_F(Volumes, TheClassicCallCapsAt2GB) {
    box.AddDrive('F', {.free = 5ull << 30});
    std::uint64_t toCaller = 0;
    ASSERT_EQ(TRUE, GetDiskFreeSpaceEx("F:\\", &toCaller, nullptr, nullptr));
    EXPECT_EQ(5ull << 30, toCaller);
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    ASSERT_EQ(TRUE, GetDiskFreeSpace("F:", &sectors, &bytes, &freeClusters, &clusters));
    // The cap is 2^31 - 1 bytes, which gives 524287 whole clusters for the free and the total
    // figure alike. The Ex call above still reports the full 5 GB.
    EXPECT_EQ(0x7FFFFFFFu / 4096, freeClusters);
    EXPECT_EQ(0x7FFFFFFFu / 4096, clusters);
}

TEST_F(Volumes, FreeSpaceOfOtherDrives) {
    // The two free figures start at 1, so the zeros expected from the CD-ROM must have been
    // written by the call.
    std::uint64_t toCaller = 1, total = 0, totalFree = 1;
    ASSERT_EQ(TRUE, GetDiskFreeSpaceEx("E:\\", &toCaller, &total, &totalFree));
    EXPECT_EQ(0u, toCaller) << "a CD-ROM is full";
    EXPECT_EQ(0u, totalFree);
    ASSERT_EQ(TRUE, GetDiskFreeSpaceEx("C:\\WINDOWS", &toCaller, &total, &totalFree));
    // C: has no set capacity here, so no exact figure can be expected and only the relation
    // between the figures is checked.
    EXPECT_GT(total, 0u);
    EXPECT_LE(toCaller, total);
    EXPECT_EQ(FALSE, GetDiskFreeSpaceEx("Q:\\", &toCaller, nullptr, nullptr));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
    EXPECT_EQ(FALSE, GetDiskFreeSpaceEx("C:\\nothere", &toCaller, nullptr, nullptr));
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, GetLastError());
}

TEST_F(Volumes, ListsTheLettersOfTheMap) {
    // Bit 0 stands for A, bit 1 for B and so on, so C is 4 and Z is bit 25.
    auto bit = [](char letter) { return 1u << (letter - 'A'); };
    EXPECT_EQ(bit('A') | bit('C') | bit('E') | bit('N') | bit('Z'), GetLogicalDrives());
    // Five roots of three characters and a zero each make 20 bytes, and one more zero ends the
    // list. The length is passed because the string would otherwise stop at its first zero.
    const std::string expected("A:\\\0C:\\\0E:\\\0N:\\\0Z:\\\0\0", 21);
    char buf[64];
    // On success the count leaves out the last zero, 20. If the buffer is too small, the result is
    // the size needed with that zero, 21, so a buffer of exactly 20 is not enough.
    EXPECT_EQ(20u, GetLogicalDriveStrings(sizeof buf, buf));
    EXPECT_EQ(expected, std::string(buf, 21));
    EXPECT_EQ(21u, GetLogicalDriveStrings(20, buf));
}

}  // namespace

namespace {

// Access and share mode of two opens of the same file, the first still held during the second, and
// whether the second may succeed.
struct ShareCase {
    const char* name;
    DWORD firstAccess;
    DWORD firstShare;
    DWORD secondAccess;
    DWORD secondShare;
    bool secondOpens;
};

class FileShareModes : public Files, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(FileShareModes, HoldAmongOurOwnHandles) {
    const ShareCase& c = GetParam();
    Sandbox::WriteHost(C() / "held.sec", "text");
    HANDLE first =
        CreateFile("C:\\held.sec", c.firstAccess, c.firstShare, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, first);
    // Where a refusal is expected, the second open uses CREATE_ALWAYS, which would empty the file.
    // The text found intact below shows that sharing is checked before anything is truncated.
    HANDLE second = CreateFile("C:\\held.sec", c.secondAccess, c.secondShare, nullptr,
                               c.secondOpens ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, 0);
    EXPECT_EQ(c.secondOpens, second != INVALID_HANDLE_VALUE);
    if (second == INVALID_HANDLE_VALUE) {
        EXPECT_EQ(ERROR_SHARING_VIOLATION, GetLastError());
        EXPECT_EQ("text", Sandbox::ReadHost(C() / "held.sec"));
    } else {
        CloseHandle(second);
    }
    CloseHandle(first);
    // Asks for full access and shares nothing, so it succeeds only if no earlier handle still
    // counts as open. That covers both the closed handles and a refused open, which must leave no
    // claim behind.
    HANDLE after =
        CreateFile("C:\\held.sec", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0);
    EXPECT_NE(INVALID_HANDLE_VALUE, after);
    CloseHandle(after);
}

constexpr DWORD kRW = GENERIC_READ | GENERIC_WRITE;

// Sharing is checked both ways: the first handle must share what the second wants to do, and the
// second must share what the first is already doing. A reader thus joins a writer only if it
// shares writing itself, although the writer shares reading in both cases. A share mode of 0
// refuses even another reader.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileShareModes,
    ::testing::Values(
        ShareCase{"ReadersShareReading", GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        ShareCase{"WriterRefusesSecondWriter", kRW, FILE_SHARE_READ, kRW, FILE_SHARE_READ, false},
        ShareCase{"WriterLetsReaderIn", kRW, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        ShareCase{"ReaderMustShareTheWriting", kRW, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},
        ShareCase{"ExclusiveRefusesAll", GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        ShareCase{"TruncateRefusedKeepsTheText", GENERIC_READ, FILE_SHARE_READ, kRW, FILE_SHARE_READ, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
