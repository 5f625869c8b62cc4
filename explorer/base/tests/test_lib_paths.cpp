/*
 * Checks the path, folder, file and disk helpers of Lib on sandbox drives whose type, label, free
 * space and write protection the tests choose. Tables cover the functions that only work on text;
 * the other tests set up files first and then check the result together with what is left on the
 * drive. Where a helper shows a message, its answer is queued before the call, in the order in
 * which the messages will appear. The last fixture turns to the trace lines that some of these
 * helpers write.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/base/tests/trace_fixture.h"
#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/ui.h"
#include "testkit/row_name.h"

namespace {

using fileops_test::FileTest;
namespace fs = std::filesystem;

class LibPaths : public FileTest {};

struct TextRow {
    const char* name;
    std::string input;
    std::string expected;
};

class GetFileExtTable : public LibPaths, public ::testing::WithParamInterface<TextRow> {};

TEST_P(GetFileExtTable, KnowsTheDottedSectionNumbers) {
    EXPECT_EQ(Lib::GetFileExt(GetParam().input), GetParam().expected);
}

// A dot inside a section number does not start an extension: "01 33 00.13" and its sub-level give
// an empty result. The digits alone do not decide this, since "A.B.13" still yields ".13".
INSTANTIATE_TEST_SUITE_P(Names, GetFileExtTable,
                         ::testing::Values(TextRow{"DottedLevel", "01 33 00.13", ""},
                                           TextRow{"DottedLevelWithSubLevel", "01 33 00.13 01", ""},
                                           TextRow{"SectionExtension", "01 33 00.sec", ".sec"},
                                           TextRow{"NumberThatIsNoSection", "A.B.13", ".13"},
                                           TextRow{"NoDot", "readme", ""}, TextRow{"Empty", "", ""}),
                         testkit::RowName());

class GetFileFromPathTable : public LibPaths, public ::testing::WithParamInterface<TextRow> {};

TEST_P(GetFileFromPathTable, WithoutExtension) {
    EXPECT_EQ(Lib::GetFileFromPath(GetParam().input, true), GetParam().expected);
}

// Cutting the extension follows the same rule as GetFileExt, so the level .13 stays on the name
// while .sec goes. A path ending in a backslash has no last element and gives an empty name.
INSTANTIATE_TEST_SUITE_P(Paths, GetFileFromPathTable,
                         ::testing::Values(TextRow{"DottedLevelStays", "C:\\JOBS\\X\\PULLDATA\\01 33 00.13",
                                                   "01 33 00.13"},
                                           TextRow{"ExtensionGoes", "C:\\JOBS\\X\\PULLDATA\\01 33 00.sec", "01 33 00"},
                                           TextRow{"FolderOnly", "C:\\a\\b\\", ""}, TextRow{"Empty", "", ""}),
                         testkit::RowName());

class GetFolderFromPathTable : public LibPaths, public ::testing::WithParamInterface<TextRow> {};

TEST_P(GetFolderFromPathTable, CutsTheLastElement) {
    EXPECT_EQ(Lib::GetFolderFromPath(GetParam().input), GetParam().expected);
}

// The cut takes the last backslash along, so a file at the root gives "C:" and not "C:\", and a
// path that ends in a backslash only loses that character. A name without any backslash gives an
// empty folder.
INSTANTIATE_TEST_SUITE_P(Paths, GetFolderFromPathTable,
                         ::testing::Values(TextRow{"File", "C:\\a\\b\\x.sec", "C:\\a\\b"},
                                           TextRow{"TrailingBackslash", "C:\\a\\b\\", "C:\\a\\b"},
                                           TextRow{"FileAtRoot", "C:\\x.sec", "C:"}, TextRow{"BareName", "x.sec", ""},
                                           TextRow{"Empty", "", ""}),
                         testkit::RowName());

// Both ends are cut here: the drive in front and the file name behind, while the backslashes
// around the folders stay.
TEST_F(LibPaths, GetDirectoryFromPathGivesTheFoldersWithTheirBackslashes) {
    EXPECT_EQ(Lib::GetDirectoryFromPath("C:\\a\\b\\x.sec"), "\\a\\b\\");
}

struct DriveRow {
    const char* name;
    std::string path;
    bool withBackslash;
    std::string expected;
};

class GetDriveFromPathTable : public LibPaths, public ::testing::WithParamInterface<DriveRow> {};

TEST_P(GetDriveFromPathTable, GivesTheLowerCaseDrive) {
    EXPECT_EQ(Lib::GetDriveFromPath(GetParam().path, GetParam().withBackslash), GetParam().expected);
    // Paths without a drive letter must give an empty answer quietly, without a message to the
    // user.
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// The backslash is added only to a drive that was found: the network path asks for it and still
// gets an empty text.
INSTANTIATE_TEST_SUITE_P(Paths, GetDriveFromPathTable,
                         ::testing::Values(DriveRow{"WithBackslash", "C:\\Jobs\\x.sec", true, "c:\\"},
                                           DriveRow{"WithoutBackslash", "C:\\Jobs\\x.sec", false, "c:"},
                                           DriveRow{"NetworkPath", "\\\\server\\share\\x.sec", true, ""},
                                           DriveRow{"RelativePath", "Jobs\\x.sec", false, ""}),
                         testkit::RowName());

struct JoinRow {
    const char* name;
    std::string folder;
    std::string file;
    std::string expected;
};

class CreatePathNameTable : public LibPaths, public ::testing::WithParamInterface<JoinRow> {};

TEST_P(CreatePathNameTable, LooksOnlyAtTheFoldersEnd) {
    EXPECT_EQ(Lib::CreatePathName(GetParam().folder, GetParam().file), GetParam().expected);
}

// The file part is not looked at, so "C:\a" and "\b" join to a double backslash. An empty folder
// has no backslash at its end either and gets one, which turns "b" into "\b".
INSTANTIATE_TEST_SUITE_P(Joins, CreatePathNameTable,
                         ::testing::Values(JoinRow{"FolderWithBackslash", "C:\\a\\", "b", "C:\\a\\b"},
                                           JoinRow{"FolderWithout", "C:\\a", "b", "C:\\a\\b"},
                                           JoinRow{"EmptyFolder", "", "b", "\\b"},
                                           JoinRow{"FileWithBackslash", "C:\\a", "\\b", "C:\\a\\\\b"}),
                         testkit::RowName());

struct TypeRow {
    const char* name;
    std::string ext;
    std::int16_t kind;
    std::string expected;
};

class FileTypeTable : public LibPaths, public ::testing::WithParamInterface<TypeRow> {};

TEST_P(FileTypeTable, NamesTheType) {
    EXPECT_EQ(Lib::GetFileTypeFromExt(GetParam().ext, GetParam().kind), GetParam().expected);
}

// The kind changes the answer for .doc, which is a QM Document for kind 1 and a Word Document for
// kind 5. Extensions are compared with their case, so ".PRN" falls through to "Section", the
// answer for unknown and empty ones.
INSTANTIATE_TEST_SUITE_P(
    Extensions, FileTypeTable,
    ::testing::Values(TypeRow{"Prn", ".prn", 0, "Processed Section"}, TypeRow{"Rpt", ".rpt", 0, "Report"},
                      TypeRow{"Toc", ".toc", 0, "Table of Contents"}, TypeRow{"Scp", ".scp", 2, "Table of Contents"},
                      TypeRow{"Tpl", ".tpl", 0, "QM Document"}, TypeRow{"DocInSections", ".doc", 1, "QM Document"},
                      TypeRow{"DocElsewhere", ".doc", 5, "Word Document"}, TypeRow{"Pdf", ".pdf", 4, "PDF File"},
                      TypeRow{"Other", ".xyz", 1, "Section"}, TypeRow{"UpperCaseComparedExactly", ".PRN", 0, "Section"},
                      TypeRow{"Empty", "", 0, "Section"}),
    testkit::RowName());

struct SupportRow {
    const char* name;
    // The target comes before the source, in the table as in the call; going by the row names, 1
    // is a job and 0 the master.
    std::int32_t target;
    std::int32_t source;
    std::string file;
    std::int16_t expected;
};

class IsSupportedFileTable : public LibPaths, public ::testing::WithParamInterface<SupportRow> {};

TEST_P(IsSupportedFileTable, GivesTheCopyCode) {
    const SupportRow& r = GetParam();
    EXPECT_EQ(Lib::IsSupportedFile(r.target, r.source, r.file), r.expected);
}

// The same file can get three codes: NOTE.DOC gives -1 from the master to a job, 0 from job to job
// and 1 into the master. A.TPL goes the other way round, with 1 for the job and 0 for the master.
INSTANTIATE_TEST_SUITE_P(Files, IsSupportedFileTable,
                         ::testing::Values(SupportRow{"JobFromMasterDoc", 1, 0, "NOTE.DOC", -1},
                                           SupportRow{"JobFromJobDoc", 1, 1, "NOTE.DOC", 0},
                                           SupportRow{"JobTpl", 1, 1, "A.TPL", 1},
                                           SupportRow{"MasterDoc", 0, 1, "NOTE.DOC", 1},
                                           SupportRow{"MasterTpl", 0, 0, "A.TPL", 0}),
                         testkit::RowName());

TEST_F(LibPaths, ExistsTestsTellFilesFromFolders) {
    Write("C:\\w\\a.sec", "a");
    EXPECT_TRUE(Lib::ExistsFile("C:\\w\\a.sec"));
    EXPECT_FALSE(Lib::ExistsFile("C:\\w"));
    EXPECT_FALSE(Lib::ExistsFile(""));
    EXPECT_TRUE(Lib::ExistsFolder("C:\\w"));
    EXPECT_FALSE(Lib::ExistsFolder("C:\\w\\a.sec"));
    EXPECT_FALSE(Lib::ExistsFolder(""));
}

// The probe adds a "y" to its name until it finds one that is free. With xyz.y and xyz.yy taken it
// has to reach xyz.yyy, must remove that file again and may not touch the two others.
TEST_F(LibPaths, ExistsWritableFolderProbesWithTheNextFreeName) {
    Write("C:\\w\\xyz.y", "1");
    Write("C:\\w\\xyz.yy", "2");
    bool exists = false;
    EXPECT_TRUE(Lib::ExistsWritableFolder("C:\\w", exists));
    EXPECT_TRUE(exists);
    EXPECT_FALSE(Exists("C:\\w\\xyz.yyy"));
    EXPECT_EQ(Read("C:\\w\\xyz.y"), "1");
    EXPECT_EQ(Read("C:\\w\\xyz.yy"), "2");
}

TEST_F(LibPaths, ExistsWritableFolderOnAMissingFolder) {
    // Starts as true, so the test fails if the function leaves the flag unset for a missing
    // folder.
    bool exists = true;
    EXPECT_FALSE(Lib::ExistsWritableFolder("C:\\missing", exists));
    EXPECT_FALSE(exists);
}

// Here the two answers part: the folder exists, but the probe file cannot be written, so the
// result is false while the flag becomes true.
TEST_F(LibPaths, ExistsWritableFolderOnAReadOnlyDrive) {
    box.AddDrive('R', {.type = "fixed", .readOnly = true});
    bool exists = false;
    EXPECT_FALSE(Lib::ExistsWritableFolder("R:\\", exists));
    EXPECT_TRUE(exists);
}

TEST_F(LibPaths, FolderIsEmptyWithSubFoldersOnly) {
    MakeFolder("C:\\w\\Sub");
    std::string first = "unchanged";
    // With the last argument true, subfolders do not count, so the folder is empty and the name is
    // cleared. With false the subfolder is found and its name comes back in capitals.
    EXPECT_TRUE(Lib::FolderIsEmpty("C:\\w", "*.*", first, true));
    EXPECT_EQ(first, "");
    EXPECT_FALSE(Lib::FolderIsEmpty("C:\\w", "*.*", first, false));
    EXPECT_EQ(first, "SUB");
}

// A missing folder also counts as empty, but unlike a folder that was searched without a match it
// leaves the caller's text as it was.
TEST_F(LibPaths, FolderIsEmptyOnAMissingFolderKeepsTheName) {
    std::string first = "unchanged";
    EXPECT_TRUE(Lib::FolderIsEmpty("C:\\missing", "*.*", first, false));
    EXPECT_EQ(first, "unchanged");
}

TEST_F(LibPaths, FolderIsEmptyFindsAMatchingFile) {
    Write("C:\\w\\a.dbf", "a");
    std::string first;
    // Only entries that match the pattern count, so a folder holding just a .dbf file is empty for
    // "*.sec". The trailing backslash on the folder is accepted.
    EXPECT_TRUE(Lib::FolderIsEmpty("C:\\w\\", "*.sec", first, true));
    EXPECT_FALSE(Lib::FolderIsEmpty("C:\\w\\", "*.dbf", first, true));
    EXPECT_EQ(first, "A.DBF");
}

TEST_F(LibPaths, MoveFileRenamesAndRefusesAnExistingTarget) {
    Write("C:\\w\\a.sec", "a");
    Write("C:\\w\\c.sec", "c");
    EXPECT_TRUE(Lib::MoveFile("C:\\w\\a.sec", "C:\\w\\b.sec"));
    EXPECT_EQ(Read("C:\\w\\b.sec"), "a");
    // An existing target is refused and not overwritten, so callers have to remove it themselves
    // first.
    EXPECT_FALSE(Lib::MoveFile("C:\\w\\b.sec", "C:\\w\\c.sec"));
    EXPECT_FALSE(Lib::MoveFile("", "C:\\w\\d.sec"));
}

TEST_F(LibPaths, Check16BitPathLimitWithExtraLength39) {
    // The paths are 3 + 79 = 82 and 3 + 80 = 83 characters long. With the extra length of 39 they
    // come to 121, which passes, and 122, which does not. Both files are created because a missing
    // path fails even with no extra length.
    const std::string path82 = "C:\\" + std::string(79, 'a');
    const std::string path83 = "C:\\" + std::string(80, 'b');
    Write(path82, "x");
    Write(path83, "x");
    EXPECT_TRUE(Lib::Check16BitPath(path82, 39));
    EXPECT_FALSE(Lib::Check16BitPath(path83, 39));
    EXPECT_FALSE(Lib::Check16BitPath("C:\\missing", 0));
    EXPECT_FALSE(Lib::Check16BitPath("", 0));
}

TEST_F(LibPaths, MakePathCreatesEveryLevel) {
    EXPECT_TRUE(Lib::MakePath("C:\\a\\b\\c"));
    EXPECT_TRUE(fs::is_directory(Host("C:\\a\\b\\c")));
    // The second call finds every level in place and must still answer true.
    EXPECT_TRUE(Lib::MakePath("C:\\a\\b\\c"));
}

TEST_F(LibPaths, MakePathOnAReadOnlyDriveAnswersFalseWithoutAReport) {
    box.AddDrive('R', {.type = "fixed", .readOnly = true});
    EXPECT_FALSE(Lib::MakePath("R:\\a\\b"));
}

TEST_F(LibPaths, WriteAndReadOneLine) {
    MakeFolder("C:\\w");
    EXPECT_TRUE(Lib::Write1LineToFile("C:\\w\\loc.txt", "C:\\Word"));
    // The text is written without a line end, so the file holds exactly the given characters.
    EXPECT_EQ(Read("C:\\w\\loc.txt"), "C:\\Word");
    EXPECT_EQ(Lib::Read1LineFromFile("C:\\w\\loc.txt"), "C:\\Word");
    EXPECT_TRUE(Lib::Write1LineToFile("C:\\w\\loc.txt", "D:\\Other"));
    EXPECT_EQ(Read("C:\\w\\loc.txt"), "D:\\Other");
}

TEST_F(LibPaths, AFailedOneLineWriteLeavesTheOldFileWhole) {
    MakeFolder("C:\\w");
    ASSERT_TRUE(Lib::Write1LineToFile("C:\\w\\loc.txt", "C:\\Word"));
    // Armed after the first write, so that the failure falls on the second one. The rename is the
    // step that would put the new text in place; when it fails, the old content has to be still
    // there.
    win::fault::Arm("atomic.rename");
    box.Ui().AnswerMessage(win::IDOK, " while writing the data file C:\\w\\loc.txt");
    EXPECT_FALSE(Lib::Write1LineToFile("C:\\w\\loc.txt", "D:\\Other"));
    EXPECT_EQ(Read("C:\\w\\loc.txt"), "C:\\Word");
}

TEST_F(LibPaths, Write1LineToFileInAMissingFolderReportsTheError) {
    // Matching the error number and text as well tells a missing folder (76) from the
    // write-protected drive (70) further down.
    box.Ui().AnswerMessage(win::IDOK,
                           " while writing the data file C:\\none\\loc.txt\r\n\r\nError: 76 - Path not found");
    EXPECT_FALSE(Lib::Write1LineToFile("C:\\none\\loc.txt", "x"));
}

TEST_F(LibPaths, Read1LineFromFileTakesTheFirst260Bytes) {
    // The file has 2 + 298 = 300 bytes. The first 260 hold the two blanks and 258 letters, and the
    // blanks are trimmed away, which leaves 258.
    Write("C:\\w\\long.txt", "  " + std::string(298, 'x'));
    EXPECT_EQ(Lib::Read1LineFromFile("C:\\w\\long.txt"), std::string(258, 'x'));
    Write("C:\\w\\lines.txt", "first\r\nsecond");
    // Despite the function's name, reading does not stop at a line end: both lines come back.
    EXPECT_EQ(Lib::Read1LineFromFile("C:\\w\\lines.txt"), "first\r\nsecond");
    EXPECT_EQ(Lib::Read1LineFromFile("C:\\w\\missing.txt"), "");
}

TEST_F(LibPaths, Write1LineToFileOnAReadOnlyDriveReportsTheError) {
    box.AddDrive('R', {.type = "fixed", .readOnly = true});
    box.Ui().AnswerMessage(win::IDOK, " while writing the data file R:\\loc.txt\r\n\r\nError: 70 - Permission denied");
    EXPECT_FALSE(Lib::Write1LineToFile("R:\\loc.txt", "x"));
}

TEST_F(LibPaths, MyDateTimeInListForm) {
    Write("C:\\w\\a.sec", "a");
    win::SYSTEMTIME t{};
    t.wYear = 2005;
    t.wMonth = 3;
    t.wDay = 7;
    t.wHour = 14;
    t.wMinute = 5;
    win::FILETIME local{}, utc{};
    ASSERT_TRUE(win::SystemTimeToFileTime(&t, &local));
    // The wanted local time is turned into UTC before it becomes the file's time. MyDateTime shows
    // local time, so the expected text holds in whatever time zone the test runs.
    ASSERT_TRUE(win::LocalFileTimeToFileTime(&local, &utc));
    fs::last_write_time(Host("C:\\w\\a.sec"), fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(
                                                  std::chrono::seconds(win::TimespecFromFileTime(utc).tv_sec))));
    // Month, day and hour have no leading zero, the year has two digits and the clock runs to
    // twelve: 14:05 becomes "2:05 pm".
    EXPECT_EQ(Lib::MyDateTime("C:\\w\\a.sec"), "3/7/05 2:05 pm");
    EXPECT_EQ(Lib::MyDateTime("C:\\w\\missing.sec"), "");
}

TEST_F(LibPaths, QuoteIt) {
    Startup::Globals().sQuote = "\"";
    EXPECT_EQ(Lib::QuoteIt("a b"), "\"a b\"");
}

TEST_F(LibPaths, VolumeLabelAndFreeSpaceOfTheDrive) {
    box.AddDrive('E', {.type = "fixed", .label = "SPECS", .free = 1000});
    // The label is asked for with a file path; only its drive matters, as no such file is created.
    EXPECT_EQ(Lib::GetVolLabel("E:\\x.sec"), "SPECS");
    EXPECT_EQ(Lib::QMGetDiskFreeSpace("E:\\"), 1000);
}

// Sets up a 5000 byte source and a removable disk with 100 bytes free, so copying big.sec to A:
// cannot succeed without a new or emptied disk.
class CheckSpace : public LibPaths {
protected:
    void SetUp() override {
        LibPaths::SetUp();
        Write("C:\\s\\big.sec", std::string(5000, 'x'));
        box.AddDrive('A', {.type = "removable", .label = "DISK1", .free = 100});
        Startup::AppTitle() = "Quillmark";
    }
};

TEST_F(CheckSpace, FitsAndCopiesAtOnce) {
    Write("C:\\s\\small.sec", "x");
    // One byte fits, so no message is queued and the result is 1. The delete pattern "*.*" is
    // passed along but is not needed for a copy that fits.
    EXPECT_EQ(Lib::CheckSpaceAndCopy("C:\\s\\small.sec", "A:\\", true, "P", "T", "", "*.*", "", ""), 1);
    EXPECT_TRUE(Exists("A:\\small.sec"));
}

// A fixed drive cannot be exchanged, so no new disk is asked for: one warning appears and the
// result is 0.
TEST_F(CheckSpace, FixedDriveWithoutRoomWarns) {
    box.AddDrive('F', {.type = "fixed", .free = 100});
    box.Ui().AnswerMessage(win::IDOK, "Backup: Insufficient Disk Space.");
    EXPECT_EQ(Lib::CheckSpaceAndCopy("C:\\s\\big.sec", "F:\\", false, "Backup:", "T", "", "", "", ""), 0);
    EXPECT_FALSE(Exists("F:\\big.sec"));
}

TEST_F(CheckSpace, SameDiskIsQuestionedThenCancelGivesZero) {
    // The queue follows the dialogue: the disk is full, OK; the label is still DISK1, so it looks
    // like the same disk, No; a new disk is asked for again, Cancel; then the final warning. The
    // repeated request drops the words about the full disk, as the text of the third prompt shows.
    box.Ui().AnswerMessage(win::IDOK, "The disk in drive a: is full.  Please insert a new disk to continue.  More");
    box.Ui().AnswerMessage(win::IDNO, "appears to be the same one just used.");
    box.Ui().AnswerMessage(win::IDCANCEL, "Please insert a new disk");
    box.Ui().AnswerMessage(win::IDOK, "Backup: Insufficient Disk Space.");
    EXPECT_EQ(Lib::CheckSpaceAndCopy("C:\\s\\big.sec", "A:\\", true, "Backup:", "Disk", "More", "", "", ""), 0);
    ASSERT_EQ(box.Ui().Prompts().size(), 4u);
    EXPECT_EQ(box.Ui().Prompts()[1].title, "Disk Not Changed?");
    EXPECT_EQ(box.Ui().Prompts()[2].text, "Please insert a new disk to continue.  More");
}

TEST_F(CheckSpace, DiskTakenAfterYesIsCleanedAndTakesTheCopy) {
    // The old file's 3000 bytes come off the 6000, which leaves too little for the 5000 of
    // big.sec. Once the pattern *.dbf has removed it there is room, and keep.txt does not have to
    // go.
    box.SetDrive('A', {.type = "removable", .label = "DISK1", .free = 6000});
    Write("A:\\old.dbf", std::string(3000, 'o'));
    Write("A:\\keep.txt", "k");
    box.Ui().AnswerMessage(win::IDOK, "The disk in drive a: is full.");
    box.Ui().AnswerMessage(win::IDYES, "appears to be the same");
    // The result -1 stands for a copy made after a disk change was asked for, in contrast to 1 for
    // a copy that fitted at once.
    EXPECT_EQ(Lib::CheckSpaceAndCopy("C:\\s\\big.sec", "A:\\", true, "P", "T", "", "*.dbf", "", ""), -1);
    EXPECT_FALSE(Exists("A:\\old.dbf"));
    EXPECT_TRUE(Exists("A:\\keep.txt"));
    EXPECT_TRUE(Exists("A:\\big.sec"));
}

// The source is missing, so the report names both paths and no disk is asked for, even though the
// target is removable.
TEST_F(CheckSpace, MissingSourceIsReported) {
    box.Ui().AnswerMessage(win::IDOK, "Error copying file from C:\\s\\none.sec to A:\\: Source file does not exist");
    EXPECT_EQ(Lib::CheckSpaceAndCopy("C:\\s\\none.sec", "A:\\", true, "P", "T", "", "", "", ""), 0);
}

// Builds on the trace fixture instead of FileTest, because only the trace body is compared. Levels
// 3 and 8 together cover the three functions called below.
class LibPathsTrace : public tracetest::TraceTest {
protected:
    void SetUp() override {
        TraceTest::SetUp();
        WriteSettings(tracetest::kAllTypes +
                      "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\nCAPTURE_LEVEL_08=1\n");
        DebugTrace::InitTrace(true);
    }
};

TEST_F(LibPathsTrace, ExistsAndJoinWriteTheirLines) {
    // An empty path gets a line of its own in place of the "exists" line that the folder check
    // writes.
    Lib::ExistsFile("");
    Lib::ExistsFolder("C:\\nowhere");
    Lib::CreatePathName("C:\\a", "b");
    EXPECT_EQ(Body(), tracetest::Lines({"", "BEG: Lib:Function ExistsFile", "     File Path to check is empty",
                                        "END: Lib:Function ExistsFile", "", "BEG: Lib:Function ExistsFolder",
                                        "     Folder: C:\\nowhere exists = False", "END: Lib:Function ExistsFolder", "",
                                        "BEG: Lib:CreatePathName", "     sFolder = C:\\a", "     sFile = b",
                                        "END: Lib:CreatePathName"}));
}

}  // namespace
