/*
 * Runs whole backups through Backup::BackupAll in a sandbox and checks what they leave on the
 * destination. A test queues the answers to the expected messages in the order they will come,
 * starts the backup, and then reads the archive, the loose files, the information files or the
 * disk labels. The failing runs check that nothing is left behind or lost. The table at the end
 * tests a separate rule: which destinations may be offered for emptying before a backup.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "explorer/backup/BackupDestination.h"
#include "explorer/backup/BackupProject.h"
#include "explorer/backup/tests/backup_fixture.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/BackupInfo.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using backup_test::BackupTest;
using backup_test::Members;
using backup_test::Tree;
using backup_test::UnzipTestPasses;

class BackupRun : public BackupTest {
protected:
    // A file that cannot be read counts as empty text, so a missing information file shows up as a
    // wrong value in the comparison.
    std::string Info(const std::string& winPath, const std::string& key) const {
        return BackupDataFile::Value(win::ReadFileBytes(winPath).value_or(""), key);
    }
    // Queues the OK for the closing message. BackupAll shows it after its other messages, on
    // failure too, so it is queued last.
    void ExpectDone(const std::string& text) { sandbox_.Ui().AnswerMessage(win::IDOK, text); }
};

TEST_F(BackupRun, AZipHoldsTheJobUnderItsLayoutHiddenFilesIncluded) {
    ExpectDone("Backup to zip file ABC_J.ZIP completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk\\", false)));
    const fs::path archive = Host("C:\\bk\\ABC_J.zip");
    // The order is that of Members, capitals first within a folder. Folders have entries of their
    // own, ending in a slash. PDF files are taken from the pdf folder and the folders directly in
    // it: A/a.pdf is here, while A\B\b.pdf, one level deeper, is not.
    const std::vector<std::string> expected = {"ABC_J.QMB",
                                               "prntdata/",
                                               "prntdata/pdf/",
                                               "prntdata/pdf/A/",
                                               "prntdata/pdf/A/a.pdf",
                                               "prntdata/pdf/top.pdf",
                                               "prntdata/print.ps",
                                               "prntdata/word/",
                                               "prntdata/word/01 10 00.doc",
                                               "pulldata/",
                                               "pulldata/.notes",
                                               "pulldata/01 10 00.sec",
                                               "pulldata/01 20 00.sec",
                                               "pulldata/01 30 00.sec",
                                               "pulldata/Wjob2.hdr",
                                               "pulldata/job.otl",
                                               "pulldata/pull.tbl",
                                               "pulldata/wjob.hdr"};
    std::vector<std::string> members = Members(archive);
    EXPECT_EQ(members, expected);
    // Members reads just the names; unzip also unpacks the data and checks it.
    EXPECT_TRUE(UnzipTestPasses(archive));
    // The run has also stored its folder and format as settings, which the backup page reads as
    // its next choices.
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Settings", Backup::kBackupDir, ""), "C:\\bk\\");
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Settings", Backup::kBackupUseZip, ""), "Y");
}

TEST_F(BackupRun, ANormalFormatBackupPutsTheSectionsAtTheRoot) {
    // The destination does not exist yet; Yes lets the run create it and go on.
    sandbox_.Ui().AnswerMessage(win::IDYES, "The folder C:\\bk\\n does not exist.  Do you wish to create it?");
    ExpectDone("Backup completed.  You may restore this backup by selecting the file ABC_J.QMB");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk\\n", true)));
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Tree(Host("C:\\bk\\n"))) names.push_back(name);
    // The files of pulldata lie at the root beside the information file, while prntdata keeps its
    // folders. The PDF file two folders deep is left out here as well.
    const std::vector<std::string> expected = {".notes",
                                               "01 10 00.sec",
                                               "01 20 00.sec",
                                               "01 30 00.sec",
                                               "ABC_J.QMB",
                                               "Wjob2.hdr",
                                               "job.otl",
                                               "prntdata/pdf/A/a.pdf",
                                               "prntdata/pdf/top.pdf",
                                               "prntdata/print.ps",
                                               "prntdata/word/01 10 00.doc",
                                               "pull.tbl",
                                               "wjob.hdr"};
    EXPECT_EQ(names, expected);
    // The title comes from the job header that SetUp wrote, not from the request.
    EXPECT_EQ(Info("C:\\bk\\n\\ABC_J.QMB", "Title"), "Hospital Wing");
    EXPECT_EQ(Info("C:\\bk\\n\\ABC_J.QMB", "LastDisk"), "Yes");
}

TEST_F(BackupRun, AWordFolderThatIsTheSectionsFolderGivesOnlySectionDocuments) {
    Put(std::string(backup_test::kJob) + "\\pulldata\\01 20 00.doc", "doc");
    Put(std::string(backup_test::kJob) + "\\pulldata\\notes.doc", "notes");
    // Writing the sections folder into this file makes it the job's Word folder, so documents and
    // sections now share one place.
    Lib::Write1LineToFile(Lib::QMWQUILLFile(job), Lib::GetSectionsDir(job, false));
    Backup::Request request = JobBackup("C:\\bk", false);
    request.selection.processed = request.selection.pdf = false;
    // This size is taken with Word files switched on. Switching them off below must not change it:
    // in a shared folder the Word choice adds nothing to the estimate.
    const std::int64_t without = Backup::GetBackSize(request.selection);
    request.selection.word = false;
    EXPECT_EQ(Backup::GetBackSize(request.selection), without);
    request.selection.word = true;
    ExpectDone("completed");
    ASSERT_TRUE(Backup::BackupAll(session, request));
    std::vector<std::string> word;
    // A match at position 0 means the member begins with the prefix. The comparison minds case,
    // and in this layout the folder is spelt Word, not word as in the ordinary one.
    for (const std::string& member : Members(Host("C:\\bk\\ABC_J.zip")))
        if (member.rfind("prntdata/Word/", 0) == 0) word.push_back(member);
    // 01 20 00.doc bears the number of a section and is taken; notes.doc does not and is left out.
    EXPECT_EQ(word, (std::vector<std::string>{"prntdata/Word/", "prntdata/Word/01 20 00.doc"}));
}

// No means keep the old archive and take the next free name, so ABC_J.zip keeps its bytes and the
// backup goes to ABC_J1.zip. The number belongs to the archive alone: the information file inside
// is still ABC_J.QMB, first in the sorted list because capitals precede small letters.
TEST_F(BackupRun, ATakenArchiveNameIsNumberedAfterNo) {
    Put("C:\\bk\\ABC_J.zip", "old");
    sandbox_.Ui().AnswerMessage(win::IDNO, "A backup file named ABC_J.zip already exists in folder C:\\bk\\.");
    ExpectDone("Backup to zip file ABC_J1.ZIP completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", false)));
    EXPECT_EQ(Get("C:\\bk\\ABC_J.zip"), "old");
    EXPECT_EQ(Members(Host("C:\\bk\\ABC_J1.zip")).front(), "ABC_J.QMB");
}

// The request names the kind Templates but no files. The cause is reported first, then the usual
// closing message.
TEST_F(BackupRun, NoSelectionIsReported) {
    Backup::Request request{.destination = "C:\\bk", .normal = false};
    request.selection.kind = Backup::Selection::Kind::Templates;
    sandbox_.Ui().AnswerMessage(win::IDOK, "Error: No files selected for backup.");
    ExpectDone("Backup not completed.");
    EXPECT_FALSE(Backup::BackupAll(session, request));
}

// A full drive refuses the archive: nothing under the backup's name, no temporary folder.
TEST_F(BackupRun, AFullDriveLeavesNoArchiveAndNoTemporaryFolder) {
    // Free space between a half and a sixth of the estimate: the zip asks, and then does not fit.
    const std::int64_t size = Backup::GetBackSize(JobBackup("F:\\bk", false).selection);
    // With an estimate of 600,000 bytes the drive gets 120,001 free: below the half, 300,000, so
    // the question comes, and above the sixth, 100,000, so the backup is not refused outright.
    sandbox_.AddDrive('F', {.free = static_cast<std::uint64_t>(size / 5 + 1)});
    MakeFolder("F:\\bk");
    // Yes takes the run past the space check, so the failure happens while the archive is being
    // written.
    sandbox_.Ui().AnswerMessage(win::IDYES, "You might run out of disk space");
    ExpectDone("Backup not completed.");
    EXPECT_FALSE(Backup::BackupAll(session, JobBackup("F:\\bk", false)));
    EXPECT_TRUE(Tree(Host("F:\\bk")).empty());
    EXPECT_TRUE(Tree(std::getenv("TMPDIR")).empty());
}

TEST_F(BackupRun, CancelWhileCopyingIsReportedOnce) {
    // The callback runs when the program pumps its messages, which puts the cancel in the middle
    // of the work, as a click on Cancel would.
    sandbox_.Ui().OnPump([this] { session.bCancel = true; });
    sandbox_.Ui().AnswerMessage(win::IDOK, "Backup cancelled by request.");
    ExpectDone("Backup not completed.");
    EXPECT_FALSE(Backup::BackupAll(session, JobBackup("C:\\bk", false)));
    EXPECT_FALSE(fs::exists(Host("C:\\bk\\ABC_J.zip")));
}

// A disk set on a 1,457,664-byte removable A:, the next disk being a new folder.
TEST_F(BackupRun, ADiskSetGetsLabelsAndInformationFilesPerDisk) {
    // One section of a million bytes fits on a disk of 1,457,664 and two do not, so three sections
    // need three disks.
    const std::string big(1000000, 'x');
    Put(std::string(backup_test::kJob) + "\\pulldata\\01 10 00.sec", big);
    Put(std::string(backup_test::kJob) + "\\pulldata\\01 20 00.sec", big);
    Put(std::string(backup_test::kJob) + "\\pulldata\\01 30 00.sec", big);
    const fs::path disk1 = sandbox_.AddDrive('A', {.type = "removable", .free = 1457664});
    Backup::Request request = JobBackup("A:\\", true);
    // Without the extras, the small files of pulldata are all that is added to the three large
    // ones.
    request.selection.processed = request.selection.pdf = request.selection.word = false;
    std::vector<fs::path> disks = {disk1};
    std::vector<std::string> labels;
    // Plays the user changing disks. The label of the full disk must be read before AddDrive puts
    // another folder behind the same letter. The folder number follows the count: with one disk
    // known, the next is disk2.
    auto swap = [this, &disks, &labels](const std::string& label) {
        labels.push_back(Lib::GetVolLabel("A:\\"));
        disks.push_back(sandbox_.Root() / ("disk" + std::to_string(disks.size() + 1)));
        fs::create_directories(disks.back());
        sandbox_.AddDrive('A', {.type = "removable", .label = label, .free = 1457664}, disks.back());
    };
    sandbox_.Ui().AnswerMessage(win::IDOK, "approximately 3 floppy disks");
    // The swap is tied to the message, so the new disk is in the drive when the backup goes on.
    // Its label NEW2 shows later whether the run wrote its own.
    sandbox_.Ui().AnswerMessageAfter(win::IDOK, "The disk in drive a: is full.", [&] { swap("NEW2"); });
    sandbox_.Ui().AnswerMessageAfter(win::IDOK, "The disk in drive a: is full.", [&] { swap("NEW3"); });
    ExpectDone("Backup completed.");
    ASSERT_TRUE(Backup::BackupAll(session, request));
    ASSERT_EQ(disks.size(), 3u);
    // The last disk is never swapped out, so its label is read after the run.
    labels.push_back(Lib::GetVolLabel("A:\\"));
    // Disk 1 carries the type letter, later disks two digits; Y marks the last.
    EXPECT_EQ(labels, (std::vector<std::string>{"ABC     J1N", "ABC     02N", "ABC     03Y"}));
    const std::vector<std::string> counts = {"1", "2", "3"};
    const std::vector<std::string> last = {"No", "No", "Yes"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Drive A: now shows the third disk alone, so the earlier ones are read through their host
        // folders.
        const std::string info = testkit::Sandbox::ReadHost(disks[i] / "ABC_J.QMB");
        EXPECT_EQ(BackupDataFile::Value(info, "Count"), counts[i]) << i;
        EXPECT_EQ(BackupDataFile::Value(info, "LastDisk"), last[i]) << i;
        EXPECT_EQ(BackupDataFile::Value(info, "Removable"), "Yes") << i;
    }
}

// A name of nine characters cannot be labelled: the disk is neither emptied nor labelled.
TEST_F(BackupRun, ANameThatCannotBeLabelledDeletesNothing) {
    const fs::path disk = sandbox_.AddDrive('A', {.type = "removable", .label = "KEEP", .free = 1457664});
    testkit::Sandbox::WriteHost(disk / "keep.txt", "mine");
    Backup::Request request = JobBackup("A:\\", true);
    // The name changes but the path does not, so the job's files are still found and the label is
    // the thing that fails.
    request.selection.project.Name = "ABCDEFGHI";
    // The user agrees to empty the disk, yet the file and the label must survive. This holds as
    // long as the new label is built before anything is deleted; the other order would lose the
    // contents for a backup that cannot be made.
    sandbox_.Ui().AnswerMessage(win::IDYES, "The disk in drive a:\\ is not empty, and ALL existing files on this disk");
    sandbox_.Ui().AnswerMessage(win::IDOK, "floppy disk");
    sandbox_.Ui().AnswerMessage(win::IDOK, " while performing backup operations.");
    ExpectDone("Backup not completed.");
    EXPECT_FALSE(Backup::BackupAll(session, request));
    EXPECT_EQ(testkit::Sandbox::ReadHost(disk / "keep.txt"), "mine");
    EXPECT_EQ(Lib::GetVolLabel("A:\\"), "KEEP");
}

// box is the expected state of the delete-all choice. Both flags false means the folder is guarded
// and the choice is not offered.
struct DeleteRow {
    const char* name;
    std::string destination;
    bool normal;
    bool keep16;
    Backup::DeleteAllBox box;
};

// BackupTest already brings the test base class, so the parameter comes through the interface
// class; TestWithParam would add a second base.
class DeleteAllRule : public BackupTest, public ::testing::WithParamInterface<DeleteRow> {};

TEST_P(DeleteAllRule, GuardsEveryFolderThatHoldsWork) {
    sandbox_.AddDrive('A', {.type = "removable", .free = 1457664});
    Startup::Globals().sWindowsFolder = "C:\\WINDOWS";
    MakeFolder("C:\\WINDOWS\\system");
    MakeFolder("C:\\bk\\old");
    const DeleteRow& row = GetParam();
    // The home folder is known only at run time, so the table holds a placeholder that is replaced
    // here by its Windows path.
    const std::string destination =
        row.destination == "<home>" ? win::WindowsPath(std::getenv("HOME")) : row.destination;
    EXPECT_EQ(Backup::CheckDelFilesEnabled(destination, row.normal, row.keep16), row.box);
}

// Guarded are a fixed root, the Windows folder, the working directory, its jobs and the home
// folder, and also folders inside them, whatever the case of the letters: c:\windows\system
// matches C:\WINDOWS. The first flag is true in one row, a removable root in normal format with
// the option on; the zip row with the same option gets the second flag instead. A folder not yet
// made is treated like a plain one.
INSTANTIATE_TEST_SUITE_P(
    Table, DeleteAllRule,
    ::testing::Values(DeleteRow{"RemovableRootWithTheOption", "A:\\", true, true, {true, false}},
                      DeleteRow{"RemovableRootWithoutTheOption", "A:\\", true, false, {false, true}},
                      DeleteRow{"RemovableRootZip", "A:", false, true, {false, true}},
                      DeleteRow{"FixedRoot", "C:\\", true, true, {false, false}},
                      DeleteRow{"WindowsFolder", "C:\\WINDOWS", true, false, {false, false}},
                      DeleteRow{"InsideWindowsFolder", "c:\\windows\\system", true, false, {false, false}},
                      DeleteRow{"WorkingDirectory", "C:\\QM", true, false, {false, false}},
                      DeleteRow{"ItsJobsFolder", "C:\\QM\\Jobs", true, false, {false, false}},
                      DeleteRow{"AJobFolder", "C:\\QM\\Jobs\\ABC", true, false, {false, false}},
                      DeleteRow{"InsideAJob", "C:\\QM\\Jobs\\ABC\\prntdata", true, false, {false, false}},
                      DeleteRow{"HomeFolder", "<home>", true, false, {false, false}},
                      DeleteRow{"APlainFolder", "C:\\bk\\old", true, false, {false, true}},
                      DeleteRow{"ANewFolder", "C:\\bk\\new", false, false, {false, true}}),
    testkit::RowName());

}  // namespace
