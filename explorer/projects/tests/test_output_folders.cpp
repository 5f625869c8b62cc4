// Output folders: the lookups with and without location files, the location files byte
// for byte, changing a folder (conflicts, moves, a failed write), adopting old Word
// folders, outside folders and duplicating a project.
#include <gtest/gtest.h>

#include "explorer/base/PrinterInfo.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/tests/workdirs_fixture.h"
#include "libs/abi/records.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using workdirs_test::ProjectFolderTest;

// Change passes the same folder in capitals, so the folder tests also show that upper and lower
// case name the same folder.
constexpr const char* kJob = "C:\\QM\\Jobs\\HOSPITAL";

// Starts each test from a job with both of its data folders but no location files and no Word or
// PDF folder, so the default folders apply until a test writes something else.
class OutputFolderTest : public ProjectFolderTest {
protected:
    void SetUp() override {
        ProjectFolderTest::SetUp();
        MakeFolder(std::string(kJob) + "\\pulldata");
        MakeFolder(std::string(kJob) + "\\prntdata");
        // Change hands over no project record, so the job that a folder change applies to has to
        // be the current project.
        Projects::CurProj() = job;
    }
    // Changes the current job's folder of that kind as the project commands do.
    bool Change(const std::string& oldFolder, const std::string& newFolder, bool isPDF) {
        bool own = false, changed = false;
        Lib::UpdateProjFolder(oldFolder, newFolder, isPDF, own, isPDF ? "PDF" : "Word", "C:\\QM\\JOBS\\HOSPITAL",
                              changed);
        return changed;
    }
    std::string Title(std::size_t index) { return box.Ui().Prompts().at(index).title; }
    // The second argument is 1 for a job and 0 for a master, and that decides where the location
    // files lie. SetUp makes no folders for the master; its lookups work without them.
    const ProjRec job = Project("HOSPITAL", 1, kJob);
    const ProjRec master = Project("SPEC", 0, "C:\\QM\\Masters\\SPEC");
};

// Lookups ----------------------------------------------------------------------------------

TEST_F(OutputFolderTest, ProjectsWithoutLocationFilesHaveTheDefaultFolders) {
    // A job keeps its location files in pulldata, a master keeps them directly in its own folder.
    // The default Word folder ends in a backslash and the PDF folder does not, so code that
    // appends a file name has to handle both.
    EXPECT_EQ(Lib::QMWQUILLFile(job), "C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmWQLDir.hdr");
    EXPECT_EQ(Lib::QMPDFFile(job), "C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr");
    EXPECT_EQ(Lib::QmWQUILLDir(job), "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word\\");
    EXPECT_EQ(Lib::QmPDFDir(job), "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf");
    EXPECT_EQ(Lib::QMWQLQMFile(job), "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\Word\\WQLQmDir.hdr");
    EXPECT_EQ(Lib::QMWQUILLFile(master), "C:\\QM\\Masters\\SPEC\\QmWQLDir.hdr");
    EXPECT_EQ(Lib::QMPDFFile(master), "C:\\QM\\Masters\\SPEC\\QmPDFDir.hdr");
    EXPECT_EQ(Lib::QmPDFDir(master), "C:\\QM\\Masters\\SPEC\\prntdata\\pdf");
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word"));
}

// One text for a location file and what the three lookups make of it.
struct LocationRow {
    const char* name;
    // A std::string, not a char pointer, because one row holds a NUL byte inside the text.
    std::string content;
    bool folderExists;
    const char* wordFolder;
    const char* pdfFolder;
    const char* reverseFile;
};

class LocationFileContent : public OutputFolderTest, public ::testing::WithParamInterface<LocationRow> {};

TEST_P(LocationFileContent, NamesTheFolderOnlyWhenItExists) {
    const LocationRow& row = GetParam();
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmWQLDir.hdr", row.content);
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr", row.content);
    if (row.folderExists) MakeFolder("C:\\Out");
    EXPECT_EQ(Lib::QmWQUILLDir(job), row.wordFolder);
    EXPECT_EQ(Lib::QmPDFDir(job), row.pdfFolder);
    // This lookup does not ask whether the named folder exists: in the row Gone the two folders
    // fall back to their defaults while the reverse file is still placed in C:\Out.
    EXPECT_EQ(Lib::QMWQLQMFile(job), row.reverseFile);
}

// The length 14 counts two blanks, six characters of path, one blank, the NUL and the four letters
// of junk; without it the string would stop at the NUL. The blanks around the path and everything
// from the NUL on are dropped. A text of blanks alone counts as no entry, so even the reverse file
// goes to the default folder.
INSTANTIATE_TEST_SUITE_P(
    Contents, LocationFileContent,
    ::testing::Values(LocationRow{"Existing", "C:\\Out", true, "C:\\Out", "C:\\Out", "C:\\Out\\WQLQmDir.hdr"},
                      LocationRow{"BlanksAndNulTail", std::string("  C:\\Out \0junk", 14), true, "C:\\Out", "C:\\Out",
                                  "C:\\Out\\WQLQmDir.hdr"},
                      LocationRow{"Gone", "C:\\Out", false, "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word\\",
                                  "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf", "C:\\Out\\WQLQmDir.hdr"},
                      LocationRow{"OnlyBlanks", "   ", true, "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word\\",
                                  "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf",
                                  "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\Word\\WQLQmDir.hdr"}),
    testkit::RowName());

TEST_F(OutputFolderTest, AReadOnlyMastersLocationFilesLieInItsShadowFolder) {
    box.AddDrive('R', {.readOnly = true});
    MakeFolder("R:\\SPEC");
    // The master is connected with its real folder on R: and a shadow folder on C:. The last flag
    // is y here, where the writable master of the adoption test has n.
    Connect("SPEC", "R:\\SPEC", "C:\\QM\\Masters\\SPEC", ",n,n,y");
    const ProjRec readOnly = Project("SPEC", 0, "R:\\SPEC");
    EXPECT_EQ(Lib::QMPDFFile(readOnly), "C:\\QM\\Masters\\SPEC\\QmPDFDir.hdr");
    EXPECT_EQ(Lib::QmPDFDir(readOnly), "C:\\QM\\Masters\\SPEC\\prntdata\\pdf");
    EXPECT_EQ(Lib::QmWQUILLDir(readOnly), "C:\\QM\\Masters\\SPEC\\prntdata\\word\\");
}

// Changing a folder ------------------------------------------------------------------------

TEST_F(OutputFolderTest, ChangingTheWordFolderMovesTheFilesAndWritesBothFiles) {
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word\\01 10 00.doc", "s");
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word\\memo.doc", "m");
    // A reverse file left from before. It must neither travel to the new folder, where a fresh one
    // is written, nor keep the old folder from being deleted.
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word\\WQLQmDir.hdr", "old");
    MakeFolder("C:\\Out\\Word");
    // Answers are queued before the call and used in order, each paired with a part of the text
    // its box must show.
    box.Ui().AnswerMessage(win::IDYES, "move the existing Word files to the new folder");
    box.Ui().AnswerMessage(win::IDOK, "Folder for Word files changed to C:\\OUT\\WORD.");
    EXPECT_TRUE(Change("C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA\\WORD", "C:\\OUT\\WORD", false));
    EXPECT_EQ(Title(0), "Move Existing Word Files?");
    EXPECT_EQ(Title(1), "Word Folder Changed");
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmWQLDir.hdr"), "C:\\OUT\\WORD");
    EXPECT_EQ(Read("C:\\Out\\Word\\WQLQmDir.hdr"), "C:\\QM\\Jobs\\HOSPITAL\\prntdata");
    EXPECT_EQ(Read("C:\\Out\\Word\\01 10 00.doc"), "s");
    EXPECT_EQ(Read("C:\\Out\\Word\\memo.doc"), "m");
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\word"));
    // The lookup accepts the name in capitals although the folder was made in mixed case.
    EXPECT_EQ(Lib::QmWQUILLDir(job), "C:\\OUT\\WORD");
}

TEST_F(OutputFolderTest, MovingPdfFilesOutOfThePrintFolderLeavesEverythingElse) {
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\a.pdf", "a");
    // The print file and the set folder have to survive, and because they do, the old folder
    // cannot be deleted. That gives the extra box between the question and the final one, but the
    // change still counts as done.
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01 10 00.prn", "p");
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\SET1\\b.pdf", "b");
    MakeFolder("C:\\Out\\Pdf");
    box.Ui().AnswerMessage(win::IDYES, "move the existing PDF files");
    box.Ui().AnswerMessage(win::IDOK,
                           "Could not delete old folder C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA.\n\r"
                           "Some PDF files files may not have been moved, or this folder "
                           "may have contained non-PDF files.");
    box.Ui().AnswerMessage(win::IDOK, "Folder for PDF files changed to C:\\OUT\\PDF.");
    EXPECT_TRUE(Change("C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA", "C:\\OUT\\PDF", true));
    EXPECT_EQ(Read("C:\\Out\\Pdf\\a.pdf"), "a");
    EXPECT_FALSE(Exists("C:\\Out\\Pdf\\SET1"));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\SET1\\b.pdf"));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01 10 00.prn"));
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr"), "C:\\OUT\\PDF");
    // A PDF folder gets no reverse file; the Word folder does.
    EXPECT_FALSE(Exists("C:\\Out\\Pdf\\WQLQmDir.hdr"));
}

TEST_F(OutputFolderTest, MovingWordFilesOutOfAProjectFolderTakesOnlySectionDocuments) {
    // pulldata is a project folder, so only a document named like a section is taken. The same
    // memo.doc does move in the test that starts from the plain Word folder.
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01 10 00.doc", "s");
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\memo.doc", "m");
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01 10 00.sec", "<SEC>");
    MakeFolder("C:\\Out\\Word");
    box.Ui().AnswerMessage(win::IDYES, "move the existing Word files");
    box.Ui().AnswerMessage(win::IDOK, "Could not delete old folder C:\\QM\\JOBS\\HOSPITAL\\PULLDATA.");
    box.Ui().AnswerMessage(win::IDOK, "Folder for Word files changed to C:\\OUT\\WORD.");
    EXPECT_TRUE(Change("C:\\QM\\JOBS\\HOSPITAL\\PULLDATA", "C:\\OUT\\WORD", false));
    EXPECT_EQ(Read("C:\\Out\\Word\\01 10 00.doc"), "s");
    EXPECT_FALSE(Exists("C:\\Out\\Word\\memo.doc"));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\memo.doc"));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01 10 00.sec"));
}

TEST_F(OutputFolderTest, ANewFolderInsideTheOldOneLeavesItAndTellsOfTheSubfolders) {
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\a.pdf", "a");
    MakeFolder("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\SET1");
    box.Ui().AnswerMessage(win::IDYES, "move the existing PDF files");
    box.Ui().AnswerMessage(win::IDYES, "Folder C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA\\OUT does not exist.");
    // With the new folder inside the old one, no box about deleting the old folder comes up; the
    // user is told of SET1 instead.
    box.Ui().AnswerMessage(win::IDOK,
                           "PDF subfolders could not be moved from C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA "
                           "to C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA\\OUT. Use Windows Explorer to "
                           "move these subfolders.");
    box.Ui().AnswerMessage(win::IDOK, "Folder for PDF files changed");
    EXPECT_TRUE(Change("C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA", "C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA\\OUT", true));
    EXPECT_EQ(Title(2), "SubFolders Not Moved");
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\OUT\\a.pdf"), "a");
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\SET1"));
}

TEST_F(OutputFolderTest, ANewFolderInsideTheOldOneIsNoSubfolderLeftBehind) {
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\a.pdf", "a");
    MakeFolder("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\OUT");
    box.Ui().AnswerMessage(win::IDYES, "move the existing PDF files");
    box.Ui().AnswerMessage(win::IDOK, "Folder for PDF files changed");
    EXPECT_TRUE(Change("C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA", "C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA\\OUT", true));
    // Two boxes and not three: OUT itself is a subfolder of the old folder, but as the target of
    // the move it must not be reported as left behind. As it exists already, its creation is not
    // asked either.
    EXPECT_EQ(box.Ui().Prompts().size(), 2u);
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\OUT\\a.pdf"), "a");
}

TEST_F(OutputFolderTest, AnEmptyOldFolderIsRemovedWithoutAQuestion) {
    MakeFolder("C:\\Old\\Pdf");
    // C:\NEW does not exist, yet with no files to move nobody is asked to create it.
    box.Ui().AnswerMessage(win::IDOK, "Folder for PDF files changed to C:\\NEW.");
    EXPECT_TRUE(Change("C:\\OLD\\PDF", "C:\\NEW", true));
    EXPECT_FALSE(Exists("C:\\Old\\Pdf"));
    // The name is stored even so. Until the folder exists, the lookups answer with the default, as
    // the row Gone above shows.
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr"), "C:\\NEW");
}

TEST_F(OutputFolderTest, DecliningToMoveStillChangesTheFolder) {
    Write("C:\\Old\\Pdf\\a.pdf", "a");
    // No is an answer about the files, not about the change: the location file is still rewritten
    // and the old folder is left with its contents.
    box.Ui().AnswerMessage(win::IDNO, "Do you want to move these files?");
    box.Ui().AnswerMessage(win::IDOK, "PDF files for Job HOSPITAL will be unavailable to Quillmark.");
    box.Ui().AnswerMessage(win::IDOK, "Folder for PDF files changed to C:\\NEW.");
    EXPECT_TRUE(Change("C:\\OLD\\PDF", "C:\\NEW", true));
    EXPECT_EQ(Title(1), "PDF Files Not Moved");
    EXPECT_TRUE(Exists("C:\\Old\\Pdf\\a.pdf"));
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr"), "C:\\NEW");
}

struct ConflictRow {
    const char* name;
    const char* newFolder;
};

class ConflictingFolder : public OutputFolderTest, public ::testing::WithParamInterface<ConflictRow> {};

TEST_P(ConflictingFolder, IsQuestionedAndCancelChangesNothing) {
    // An empty old folder would be removed by a change that goes through, so finding it afterwards
    // proves that Cancel stopped everything before that step.
    MakeFolder("C:\\Old\\Pdf");
    box.Ui().AnswerMessage(win::IDCANCEL, std::string("Using this folder (") + GetParam().newFolder +
                                              ") may cause conflicts with other Quillmark files.");
    EXPECT_FALSE(Change("C:\\OLD\\PDF", GetParam().newFolder, true));
    EXPECT_EQ(Title(0), "Conflicting PDF Folder");
    EXPECT_EQ(box.Ui().Prompts().at(0).type, win::MB_ICONINFORMATION | win::MB_OKCANCEL);
    EXPECT_TRUE(Exists("C:\\Old\\Pdf"));
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr"));
}

INSTANTIATE_TEST_SUITE_P(Folders, ConflictingFolder,
                         ::testing::Values(ConflictRow{"WorkFolder", "C:\\QM\\JOBS\\HOSPITAL"},
                                           ConflictRow{"Sections", "C:\\QM\\JOBS\\HOSPITAL\\PULLDATA"},
                                           ConflictRow{"Print", "C:\\QM\\JOBS\\HOSPITAL\\PRNTDATA"},
                                           ConflictRow{"Above", "C:\\QM\\JOBS"}),
                         testkit::RowName());

TEST_F(OutputFolderTest, AFolderThatOnlySharesAPrefixIsNoConflict) {
    // C:\QM\JOBS\HOSP is the beginning of C:\QM\JOBS\HOSPITAL as text but a different folder, so
    // paths have to be compared name by name. The one queued answer is for the final box; a
    // conflict question would come before it.
    box.Ui().AnswerMessage(win::IDOK, "Folder for PDF files changed to C:\\QM\\JOBS\\HOSP.");
    EXPECT_TRUE(Change("C:\\OLD\\PDF", "C:\\QM\\JOBS\\HOSP", true));
}

struct FaultRow {
    const char* name;
    const char* point;
};

class FailedLocationWrite : public OutputFolderTest, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(FailedLocationWrite, LeavesTheOldFileWholeAndIsReported) {
    const std::string file = "C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr";
    Write(file, "C:\\OLD\\PDF");
    // The failed write is reported by the box for the data file first, then by the one for the
    // folder change.
    box.Ui().AnswerMessage(win::IDOK, " while writing the data file " + file);
    box.Ui().AnswerMessage(win::IDOK, "Error changing folder for PDF files to C:\\NEW\\PDF.");
    // Armed after the old file is in place, so the failure meets the location file written by the
    // change.
    win::fault::Arm(GetParam().point);
    EXPECT_FALSE(Change("C:\\OLD\\PDF", "C:\\NEW\\PDF", true));
    EXPECT_EQ(Title(1), "PDF Folder Changed");
    EXPECT_EQ(box.Ui().Prompts().at(1).type, win::MB_ICONEXCLAMATION | win::MB_OK);
    EXPECT_EQ(Read(file), "C:\\OLD\\PDF");
    std::size_t entries = 0;  // no temporary file left behind
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Host("C:\\QM\\Jobs\\HOSPITAL\\pulldata")))
        ++entries;
    // The one entry is QmPDFDir.hdr; SetUp leaves pulldata empty, so anything more would come from
    // the failed write.
    EXPECT_EQ(entries, 1u);
}

// The first row fails while the new content is written, the second when it is about to take the
// old file's name. Either way the old content must still be there.
INSTANTIATE_TEST_SUITE_P(Points, FailedLocationWrite,
                         ::testing::Values(FaultRow{"Write", "atomic.write"}, FaultRow{"Rename", "atomic.rename"}),
                         testkit::RowName());

TEST_F(OutputFolderTest, AFailedReverseFileIsWarnedAboutButTheChangeStands) {
    box.AddDrive('R', {.readOnly = true});
    MakeFolder("R:\\Word");
    // The change is announced before the reverse file is tried, hence the success box comes first
    // and the two about the failure follow.
    box.Ui().AnswerMessage(win::IDOK, "Folder for Word files changed to R:\\WORD.");
    box.Ui().AnswerMessage(win::IDOK, " while writing the data file R:\\WORD\\WQLQmDir.hdr");
    box.Ui().AnswerMessage(win::IDOK,
                           "Error writing file R:\\WORD\\WQLQmDir.hdr.  Some Section files "
                           "will be unavailable from WordQuill.");
    // The location file on C: is what makes the change; the reverse file is an extra, so its
    // failure does not turn the result to false.
    EXPECT_TRUE(Change("C:\\OLD\\WORD", "R:\\WORD", false));
    EXPECT_EQ(Title(2), "WordQuill File Error");
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmWQLDir.hdr"), "R:\\WORD");
}

// Old Word folders -----------------------------------------------------------------------------

TEST_F(OutputFolderTest, Write2WQLLinesWritesBothFilesExactly) {
    MakeFolder("C:\\Out\\Word");
    LoadData::Write2WQLLines("C:\\Out\\Word", "C:\\QM\\Jobs\\HOSPITAL\\prntdata", "C:\\QM\\Jobs\\HOSPITAL\\pulldata");
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmWQLDir.hdr"), "C:\\Out\\Word");
    EXPECT_EQ(Read("C:\\Out\\Word\\WQLQmDir.hdr"), "C:\\QM\\Jobs\\HOSPITAL\\prntdata");
}

struct WarningRow {
    const char* name;
    const char* wordFolder;
    const char* locationFolder;
    const char* failedFile;
    const char* warning;
};

class Write2WQLLinesFailure : public OutputFolderTest, public ::testing::WithParamInterface<WarningRow> {};

TEST_P(Write2WQLLinesFailure, WarnsAndGoesOn) {
    // In each row one of the two folders lies on the read-only drive, so exactly one file fails.
    box.AddDrive('R', {.readOnly = true});
    const WarningRow& row = GetParam();
    MakeFolder(row.wordFolder);
    MakeFolder(row.locationFolder);
    box.Ui().AnswerMessage(win::IDOK, std::string(" while writing the data file ") + row.failedFile);
    box.Ui().AnswerMessage(win::IDOK, row.warning);
    LoadData::Write2WQLLines(row.wordFolder, "C:\\QM\\Jobs\\HOSPITAL\\prntdata", row.locationFolder);
    EXPECT_EQ(Title(1), "Word Location File Error");
    EXPECT_EQ(box.Ui().Prompts().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Write2WQLLinesFailure,
    ::testing::Values(WarningRow{"LocationFile", "C:\\Out\\Word", "R:\\Loc", "R:\\Loc\\QmWQLDir.hdr",
                                 "Error writing file R:\\Loc\\QmWQLDir.hdr.  Some existing Word files will be "
                                 "unavailable from Quillmark."},
                      WarningRow{"ReverseFile", "R:\\Word", "C:\\Loc", "R:\\Word\\WQLQmDir.hdr",
                                 "Error writing file R:\\Word\\WQLQmDir.hdr.  Word output file creation may not "
                                 "work correctly for some Quillmark Jobs or Masters."}),
    testkit::RowName());

TEST_F(OutputFolderTest, OldWordFoldersWithSectionDocumentsAreAdopted) {
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\WordQuill\\01 10 00.doc", "s");
    // letter.doc is not named like a section, so this folder is no sign of old Word output and
    // LETTERS is left alone.
    Write("C:\\QM\\Jobs\\LETTERS\\pulldata\\WordQuill\\letter.doc", "l");
    Write("C:\\QM\\Jobs\\DONE\\pulldata\\WordQuill\\01 10 00.doc", "s");
    // DONE has a section document like HOSPITAL; the Word folder already present under prntdata is
    // the one thing that keeps it from being adopted.
    MakeFolder("C:\\QM\\Jobs\\DONE\\prntdata\\word");
    Write("C:\\M\\SPEC\\WordQuill\\01330.doc", "s");
    Connect("SPEC", "C:\\M\\SPEC", "C:\\M\\SPEC", ",n,n,n");
    for (const char* name : {"HOSPITAL", "LETTERS", "DONE"}) AddJob(name, std::string("C:\\QM\\Jobs\\") + name);
    // Counts HOSPITAL and the master SPEC.
    EXPECT_EQ(LoadData::LookForOldWordQuillFiles(), 2);
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmWQLDir.hdr"), "C:\\QM\\Jobs\\HOSPITAL\\pulldata\\WordQuill");
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\WordQuill\\WQLQmDir.hdr"), "C:\\QM\\Jobs\\HOSPITAL\\prntdata");
    EXPECT_EQ(Read("C:\\M\\SPEC\\QmWQLDir.hdr"), "C:\\M\\SPEC\\WordQuill");
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\LETTERS\\pulldata\\QmWQLDir.hdr"));
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\DONE\\pulldata\\QmWQLDir.hdr"));
    EXPECT_EQ(LoadData::LookForOldWordQuillFiles(), 0);
}

// Outside folders and duplication ----------------------------------------------------------

TEST_F(OutputFolderTest, CheckAltDirLeavesFoldersInsideTheWorkFolderAlone) {
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf\\a.pdf", "a");
    // No answer is queued, since a folder inside the work folder goes with the project and needs
    // no question. The result is true here as it is after No and after Yes, so it does not tell
    // whether a folder was deleted.
    EXPECT_TRUE(FileIO::CheckAltDir(job, FileIO::kPdfFolder, FileIO::kAltDelete, ""));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\pdf\\a.pdf"));
}

TEST_F(OutputFolderTest, CheckAltDirDeletesAnOutsideFolderOnlyOnYes) {
    // HOSPITAL2 begins with HOSPITAL, so a plain text comparison would take this folder for one
    // inside the work folder.
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr", "C:\\QM\\Jobs\\HOSPITAL2\\pdf");
    Write("C:\\QM\\Jobs\\HOSPITAL2\\pdf\\a.pdf", "a");
    const std::string question =
        "The PDF folder for Job HOSPITAL is C:\\QM\\Jobs\\HOSPITAL2\\pdf, which is not contained in "
        "the working directory for this Job.  Do you wish to delete this folder?";
    box.Ui().AnswerMessage(win::IDNO, question);
    EXPECT_TRUE(FileIO::CheckAltDir(job, FileIO::kPdfFolder, FileIO::kAltDelete, ""));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL2\\pdf\\a.pdf"));
    box.Ui().AnswerMessage(win::IDYES, question);
    EXPECT_TRUE(FileIO::CheckAltDir(job, FileIO::kPdfFolder, FileIO::kAltDelete, ""));
    EXPECT_EQ(Title(1), "Delete PDF Folder?");
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL2\\pdf"));
}

TEST_F(OutputFolderTest, CheckAltDirOffersNoFolderThatHoldsAWorkingDirectory) {
    Projects::gWorkDirs() = {"C:\\QM"};
    // The named folder C:\QM is outside the job's work folder, but deleting it would take the job
    // and the working directory with it. So it is passed over without a question.
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr", "C:\\QM");
    EXPECT_TRUE(FileIO::CheckAltDir(job, FileIO::kPdfFolder, FileIO::kAltDelete, ""));
    EXPECT_TRUE(box.Ui().Prompts().empty());
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata"));
}

// A print configuration record as the utility library stores it.
std::string PrintConfig(const char* name, std::int16_t type) {
    // Zeroed first, so that the bytes not set below are the same in each record and the two names
    // stay terminated: strncpy copies at most one character less than the field holds.
    PrintFormat format{};
    format.SizeOf = sizeof(PrintFormat);
    std::memcpy(format.Version, "V4.50", 5);
    std::strncpy(format.ShortName, name, sizeof format.ShortName - 1);
    std::strncpy(format.Name, name, sizeof format.Name - 1);
    format.Type = type;
    return std::string(reinterpret_cast<const char*>(&format), sizeof format);
}

std::string StoredName(const std::string& bytes) {
    PrintFormat format{};
    // Copies no more than either side has, so a short or empty file leaves zeroes instead of being
    // read past its end. strnlen then copes with a name that fills its field.
    std::memcpy(&format, bytes.data(), std::min(bytes.size(), sizeof format));
    return std::string(format.Name, strnlen(format.Name, sizeof format.Name));
}

TEST_F(OutputFolderTest, DuplicatingAJobCopiesItsFilesButNotItsLocationFiles) {
    JobHdrInfo header{};
    SetField(header.Title, "Hospital Wing", ' ');
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\wjob.hdr", HeaderBytes::Encode(header));
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01 10 00.sec", "<SEC>");
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\wjob.dft", PrintConfig("HOSPITAL", 1));
    Write("C:\\QM\\Jobs\\HOSPITAL\\prntdata\\01 10 00.prn", "p");
    // Both output folders lie outside the job, so their contents have to be fetched from there; a
    // copy of the job's folder alone would miss them.
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr", "C:\\Out\\Pdf");
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmWQLDir.hdr", "C:\\Out\\Word");
    Write("C:\\Out\\Pdf\\a.pdf", "a");
    Write("C:\\Out\\Pdf\\SET1\\b.pdf", "b");
    Write("C:\\Out\\Word\\01 10 00.doc", "s");
    Write("C:\\Out\\Word\\letter.doc", "l");
    const ProjRec copy = Project("CLINIC", 1, "C:\\QM\\Jobs\\CLINIC");

    EXPECT_TRUE(FileIO::DuplicateProject(job, copy));

    const std::string to = "C:\\QM\\Jobs\\CLINIC";
    EXPECT_EQ(Read(to + "\\pulldata\\01 10 00.sec"), "<SEC>");
    EXPECT_EQ(Read(to + "\\prntdata\\01 10 00.prn"), "p");
    EXPECT_EQ(Read(to + "\\pulldata\\wjob.hdr"), HeaderBytes::Encode(header));
    // With these files copied, the new job would share its output folders with the old one.
    // Leaving them out gives it the default folders, and the files land there.
    EXPECT_FALSE(Exists(to + "\\pulldata\\QmPDFDir.hdr"));
    EXPECT_FALSE(Exists(to + "\\pulldata\\QmWQLDir.hdr"));
    EXPECT_EQ(Read(to + "\\prntdata\\pdf\\a.pdf"), "a");
    EXPECT_EQ(Read(to + "\\prntdata\\pdf\\SET1\\b.pdf"), "b");
    // Word documents are taken by name as in a move out of a project folder: the section document
    // is copied, letter.doc is not. PDF files come along whole, subfolders included.
    EXPECT_EQ(Read(to + "\\prntdata\\word\\01 10 00.doc"), "s");
    EXPECT_FALSE(Exists(to + "\\prntdata\\word\\letter.doc"));
    // The stored print configuration must carry the new job's name, or it would still speak of
    // HOSPITAL.
    EXPECT_EQ(StoredName(Read(to + "\\pulldata\\wjob.dft")), "CLINIC");
    const PrintFormat& current = Print::ThePFormat();
    EXPECT_EQ(std::string(current.Name, strnlen(current.Name, sizeof current.Name)), "CLINIC");
    EXPECT_EQ(StoredName(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\wjob.dft")), "HOSPITAL");
    EXPECT_EQ(Read("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\QmPDFDir.hdr"), "C:\\Out\\Pdf");
    EXPECT_EQ(Lib::QmPDFDir(copy), "C:\\QM\\Jobs\\CLINIC\\prntdata\\pdf");
}

TEST_F(OutputFolderTest, DuplicatingOntoAReadOnlyDriveIsReportedAndFails) {
    box.AddDrive('R', {.readOnly = true});
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01 10 00.sec", "<SEC>");
    box.Ui().AnswerMessage(win::IDOK, " while attempting to duplicate Job.");
    EXPECT_FALSE(FileIO::DuplicateProject(job, Project("CLINIC", 1, "R:\\QM\\Jobs\\CLINIC")));
    EXPECT_FALSE(Exists("R:\\QM\\Jobs\\CLINIC"));
}

TEST_F(OutputFolderTest, DuplicatingAMasterRenamesItsPrintConfiguration) {
    Write("C:\\QM\\Masters\\SPEC\\01 10 00.sec", "<SEC>");
    // A master keeps its print configuration in prntdata, a job in pulldata.
    Write("C:\\QM\\Masters\\SPEC\\prntdata\\wmaster.dft", PrintConfig("SPEC", 0));
    const ProjRec copy = Project("SPEC2", 0, "C:\\QM\\Masters\\SPEC2");
    EXPECT_TRUE(FileIO::DuplicateProject(master, copy));
    EXPECT_EQ(Read("C:\\QM\\Masters\\SPEC2\\01 10 00.sec"), "<SEC>");
    EXPECT_EQ(StoredName(Read("C:\\QM\\Masters\\SPEC2\\prntdata\\wmaster.dft")), "SPEC2");
    EXPECT_FALSE(Exists("C:\\QM\\Masters\\SPEC2\\pulldata"));
}

}  // namespace
