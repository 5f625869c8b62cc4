/*
 * Tests that a restore over a changed job is all or nothing. One suite runs the restore in a
 * separate worker process, once undisturbed to learn the restored tree and once killed at a chosen
 * point, then compares the whole job folder with both states. The other suite arms a fault in the
 * test's own process, calls the restore directly and expects it to report failure with the job
 * untouched. Both end by checking that the jobs folder holds nothing but the job itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "explorer/backup/RestoreProject.h"
#include "explorer/backup/tests/backup_fixture.h"
#include "platform/fault.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using backup_test::BackupTest;
using backup_test::Tree;

// The names in a host folder.
std::vector<std::string> Names(const fs::path& folder) {
    // Directory iteration has no fixed order, so a comparison with a list is reliable here because
    // the expected list has a single name.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// One kill case: zip picks both the format of the backup and the worker's format argument, and
// overwrite picks overwrite or merge.
struct KillRow {
    const char* name;
    bool zip;
    bool overwrite;
    const char* fault;  // the point and its hit, ended by ":exit"
};

// A restore of ABC's backup over ABC, which has changed since: a section added, one
// rewritten, one removed. A kill at any point of the restore leaves the job as it was or as
// restored.
class RestoreKill : public BackupTest, public ::testing::WithParamInterface<KillRow> {
protected:
    // Backs up the job first and changes it afterwards, so that the job and its backup differ. The
    // message answer is queued before the backup that needs it.
    void SetUp() override {
        BackupTest::SetUp();
        const std::string sections = std::string(backup_test::kJob) + "\\pulldata\\";
        Put(sections + "pull.tbl",
            "01 10 00^Title 01 10 00\r\n01 20 00^Title 01 20 00\r\n01 30 00^Title 01 30 00\r\n*****\r\n");
        sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
        ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", !GetParam().zip)));
        Put(sections + "01 40 00.sec", SectionText("Added later"));
        Put(sections + "01 10 00.sec", SectionText("Rewritten later"));
        fs::remove(Host(sections + "01 30 00.sec"));
    }
    // Runs the restore as its own process, because the kill would otherwise end the test program
    // too. An empty env gives an undisturbed restore.
    testkit::RunResult Worker(const std::map<std::string, std::string>& env) {
        const std::vector<std::string> args{win::WindowsPath(programDir_), GetParam().zip ? "Zip" : "Normal",
                                            GetParam().overwrite ? "overwrite" : "merge"};
        return testkit::RunProgram(testkit::TestProgramFolder() / "backup" / "restore_worker", args, {.env = env});
    }
    std::map<std::string, std::string> Job() const { return Tree(Host(backup_test::kJob)); }
    // The job folder is removed first: fs::copy without an overwrite option fails on files that
    // exist, and sections the restore added would stay behind.
    void PutBack(const fs::path& kept) const {
        fs::remove_all(Host(backup_test::kJob));
        fs::copy(kept, Host(backup_test::kJob), fs::copy_options::recursive);
    }
};

TEST_P(RestoreKill, LeavesTheOldJobOrTheRestoredOneWhole) {
    const fs::path kept = sandbox_.Root() / "kept";
    fs::copy(Host(backup_test::kJob), kept, fs::copy_options::recursive);
    const auto before = Job();
    // The undisturbed run supplies the second accepted state. If it equalled the first, the check
    // after the kill would prove little.
    ASSERT_EQ(Worker({}).exitCode, 0);
    const auto restored = Job();
    ASSERT_NE(restored, before);
    PutBack(kept);

    // For example, "atomic.rename:3" is passed on as "atomic.rename:3:exit".
    const testkit::RunResult killed = Worker({{"QM_FAULT", std::string(GetParam().fault) + ":exit"}});
    // 137 is the usual status for a process ended by signal 9. Without this check, a hit number
    // beyond the last hit would let the restore finish and the tree check pass with no kill.
    EXPECT_EQ(killed.exitCode, 128 + 9) << "the point was not reached: " << killed.err;
    const auto after = Job();
    EXPECT_TRUE(after == before || after == restored) << "neither the old job nor the restored one";
    // The next start removes what the killed restore left beside the job.
    Backup::RemoveStaleStaging();
    EXPECT_EQ(Names(Host("C:\\QM\\Jobs")), std::vector<std::string>{"ABC"});
    // The cleanup may remove leftovers but must not alter the job, whichever state the kill left.
    EXPECT_EQ(Job(), after);
}

// The hit numbers depend on how many files the restore handles, so a change to the fixture's
// sections or to the restore's steps can move a kill to another stage or past the end.
INSTANTIATE_TEST_SUITE_P(Points, RestoreKill,
                         ::testing::Values(KillRow{"ZipOverwriteFirstFile", true, true, "atomic.write:1"},
                                           KillRow{"ZipOverwriteThirdRename", true, true, "atomic.rename:3"},
                                           KillRow{"ZipOverwriteAtTheSync", true, true, "batch.sync:1"},
                                           KillRow{"ZipOverwriteAtTheSwap", true, true, "folder.exchange:1"},
                                           KillRow{"ZipOverwriteOldToTheTrash", true, true, "trash.rename:1"},
                                           KillRow{"ZipMergeStagingCopy", true, false, "atomic.write:2"},
                                           KillRow{"ZipMergeExtract", true, false, "atomic.rename:12"},
                                           KillRow{"ZipMergeAtTheSwap", true, false, "folder.exchange:1"},
                                           KillRow{"NormalOverwriteCopy", false, true, "atomic.write:2"},
                                           KillRow{"NormalOverwriteAtTheSwap", false, true, "folder.exchange:1"},
                                           KillRow{"NormalMergeSection", false, false, "atomic.rename:10"},
                                           KillRow{"NormalMergeAtTheSync", false, false, "batch.sync:1"},
                                           KillRow{"NormalMergeOldToTheTrash", false, false, "trash.rename:1"}),
                         testkit::RowName());

struct FailRow {
    const char* name;
    const char* point;
};

class RestoreFailure : public BackupTest, public ::testing::WithParamInterface<FailRow> {
protected:
    // Runs even when an ASSERT ends the body early, so an armed fault does not carry over into the
    // next test.
    void TearDown() override {
        win::fault::Clear();
        BackupTest::TearDown();
    }
};

// A restore that cannot make its staged files durable, or exchange the names, leaves the job
// whole and no staging folder.
TEST_P(RestoreFailure, LeavesTheJobAndNoStaging) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", false)));
    Put(std::string(backup_test::kJob) + "\\pulldata\\01 40 00.sec", SectionText("Added later"));
    const auto before = Tree(Host(backup_test::kJob));
    // Armed after the backup, so that the fault strikes the restore and not the setup.
    win::fault::Arm(GetParam().point);
    sandbox_.Ui().AnswerMessage(win::IDOK, " while attempting to restore Job ABC");
    Backup::RestoreRequest request{.name = "ABC",
                                   .backupName = "ABC",
                                   .kind = "Job",
                                   .workDir = "C:\\QM",
                                   .folder = "C:\\bk",
                                   .file = "ABC_J.zip",
                                   .format = "Zip"};
    bool overwrite = true;
    EXPECT_EQ(Backup::RestoreJMData(session, request, overwrite), Backup::kNotRestored);
    EXPECT_EQ(Tree(Host(backup_test::kJob)), before);
    EXPECT_EQ(Names(Host("C:\\QM\\Jobs")), std::vector<std::string>{"ABC"});
}

INSTANTIATE_TEST_SUITE_P(Points, RestoreFailure,
                         ::testing::Values(FailRow{"Swap", "folder.exchange"}, FailRow{"Sync", "batch.sync"}),
                         testkit::RowName());

}  // namespace
