/*
 * Checks what becomes of a pending download when the explorer looks for it: whether the user is
 * asked, whether the backup dialog opens, and what is left in the download folder, the trash, the
 * settings and the explorer's state. A test writes the files it needs, sets the pending paths with
 * Pending and prepares the answers to the dialogs it expects; only then does it call
 * CheckForDownload, because the dialogs are answered during that call. The table covers the
 * ordinary outcomes. The single tests after it cover the tree selection, paths outside the
 * download folder, a digest that does not match, a helper that leaves no file, and the same dialog
 * opened from the menu.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "explorer/base/StartupGlobals.h"
#include "explorer/mainwindow/DownloadHandOff.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/tests/download_fixture.h"
#include "explorer/support/Tools_Downloads.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;

// Both files lie in the folder the fixture creates. The place matters: pending paths that lead
// elsewhere are not used, as the tests further down show.
const std::string kArchive = "C:\\QM\\Downloads\\RVDM_M.zip";
const std::string kErrorFile = "C:\\QM\\Downloads\\RVDM_M_ERR.txt";
// The digest of the archive bytes "PK\x03\x04" of these tests.
const std::string kArchiveDigest = "8dcc7e601606217f3b754766511182a916b17e9a26a94c9d887104eba92e9bb2";
// The table also compares prompts with this text to tell the question from the error box, so it
// must match the message to the letter.
const std::string kReady =
    "Quillmark successfully downloaded the latest RVDM master.  Do you want to install and connect this master "
    "now?\r\n\r\nSelect 'Yes' to install and connect the RVDM Master now.\r\nIf you select 'No,' you will be "
    "prompted to install and connect this RVDM master the next time you use Quillmark.\r\nSelect 'Cancel' to "
    "delete the downloaded Master without using it.";

// A working directory whose download folder may hold the archive and its error file; the
// backup dialog is the stand-in, answered by the test.
class DownloadTest : public DownloadFolderTest {
protected:
    // The tests that expect an installation rest on this entry: with another digest the archive
    // goes to the trash and the dialog stays closed.
    void SetUp() override {
        DownloadFolderTest::SetUp();
        // The digest the update check recorded for the archive of these tests.
        Setting("Settings", "DownloadFileSHA256", kArchiveDigest);
    }
    // The backup dialog: its members noted, then a restore of the name when one is given.
    void AnswerBackup(std::optional<std::string> restored) {
        // The lambda runs later, when the dialog opens, so it holds its own copy of restored. The
        // cast to a reference throws if another kind of form arrives under this name.
        box.Ui().AnswerForm("frmBackup", [this, restored](ui::ModalForm& f) {
            auto& form = dynamic_cast<MainWindowForms::BackupForm&>(f);
            // Folder, file and mode joined by bars. An unattended install gives
            // "C:\QM\Downloads\RVDM_M.zip|RVDM_M.zip|click", so the folder member carries the
            // archive's full path; a dialog opened from the menu gives "||ask".
            backupSeen = form.sRestoreFolder + "|" + form.sRestoreFile + "|" + (form.bClickOK ? "click" : "ask");
            // Without a value the dialog plays one that was closed with nothing restored. With a
            // value it only reports that name; no project is really unpacked.
            form.bRefresh = restored.has_value();
            if (restored) form.txtName = *restored;
            return 0;
        });
    }
    // Sets the state only and creates no file. A test that needs the archive or the error file
    // must write it as well.
    void Pending(const std::string& file = kArchive, const std::string& errorFile = kErrorFile) {
        state.sDownloadFilePath = file;
        state.sDownloadErrorPath = errorFile;
    }
    // A trash folder that does not exist yet counts as empty. The order of a directory listing is
    // not fixed, so compare whole lists only where at most one name is expected.
    std::vector<std::string> Trash() const {
        std::vector<std::string> names;
        const fs::path folder = box.Root() / "data" / "Trash" / "files";
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        return names;
    }
    // Both entries joined by a bar, so "|" means that both are empty.
    std::string Settings() const {
        return GetSetting("Settings", "DownloadFile") + "|" + GetSetting("Settings", "DownloadFileErr");
    }

    // Stays empty until the dialog opens, so comparing it with "" also proves that the dialog did
    // not show.
    std::string backupSeen;
};

struct HandOffRow {
    const char* name;
    bool archive, errorFile;
    bool prompt;
    int answer;                           // to the question, when one is asked
    std::optional<std::string> restored;  // the backup dialog's restore, when it shows
    // The expected return value of CheckForDownload; false means that the download is still
    // awaited.
    bool handled;
    std::string backup;  // what the backup dialog was given, empty when it did not show
    bool archiveLeft;
    std::vector<std::string> trash;
    // Written in the form Settings() gives, the archive's entry before the error file's.
    std::string settings;
    std::string pendingAfter;
};

// GoogleTest builds a new fixture object for each row, so backupSeen starts empty every time.
class HandOffTable : public DownloadTest, public ::testing::WithParamInterface<HandOffRow> {};

TEST_P(HandOffTable, HandlesThePendingDownload) {
    const HandOffRow& row = GetParam();
    if (row.archive) Write(kArchive, "PK\x03\x04");
    if (row.errorFile) Write(kErrorFile, "The server did not answer.\r\n");
    // A starting value that is neither empty nor a path lets a row tell three outcomes apart:
    // "kept|kept" is untouched, "|" is cleared, and the two paths mean the download was put off to
    // the next start.
    Setting("Settings", "DownloadFile", "kept");
    Setting("Settings", "DownloadFileErr", "kept");
    Pending();
    // Answers are prepared just for the dialogs the row expects: the question needs both an
    // archive and prompting, and the error box appears only when the archive is missing.
    if (row.archive && row.prompt) box.Ui().AnswerMessage(row.answer, kReady);
    if (!row.backup.empty()) AnswerBackup(row.restored);
    if (!row.archive && row.errorFile) box.Ui().AnswerMessage(win::IDOK, "The server did not answer.\r\n");
    EXPECT_EQ(MainWindow::CheckForDownload(state, view, row.prompt), row.handled);
    EXPECT_EQ(backupSeen, row.backup);
    EXPECT_EQ(Exists(kArchive), row.archiveLeft);
    EXPECT_EQ(Trash(), row.trash);
    EXPECT_EQ(Settings(), row.settings);
    EXPECT_EQ(state.sDownloadFilePath, row.pendingAfter);
    // Forms are among the recorded prompts too, so they are skipped. A message box that is not the
    // question has to be the error box, with its own title and icon.
    for (const ui::Prompt& prompt : box.Ui().Prompts()) {
        if (prompt.kind != ui::PromptKind::MessageBox) continue;
        EXPECT_EQ(prompt.title, prompt.text == kReady ? "RVDM Master Ready" : "Unable to Download File");
        EXPECT_EQ(prompt.type, prompt.text == kReady ? win::MB_YESNOCANCEL | win::MB_ICONQUESTION
                                                     : win::MB_OK | win::MB_ICONEXCLAMATION);
    }
}

// The bar at the end leaves room for the last part, "click" or "ask".
const std::string kCanned = kArchive + "|RVDM_M.zip|";

// After Yes, the archive is trashed if nothing was restored but deleted outright if something was.
// No keeps it and moves both paths into the settings, while the state's path is cleared; that row
// also has an error file, which is not shown because the archive exists. With neither file there,
// settings and state stay as they were.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandOffTable,
    ::testing::Values(
        HandOffRow{"YesWithoutARestoreToTheTrash",
                   true,
                   false,
                   true,
                   win::IDYES,
                   std::nullopt,
                   true,
                   kCanned + "ask",
                   false,
                   {"RVDM_M.zip"},
                   "|",
                   ""},
        HandOffRow{"YesRestoredDeletesOutright",
                   true,
                   false,
                   true,
                   win::IDYES,
                   "DEMO",
                   true,
                   kCanned + "ask",
                   false,
                   {},
                   "|",
                   ""},
        HandOffRow{"NoKeepsItForTheNextStart",
                   true,
                   true,
                   true,
                   win::IDNO,
                   std::nullopt,
                   true,
                   "",
                   true,
                   {},
                   kArchive + "|" + kErrorFile,
                   ""},
        HandOffRow{"CancelToTheTrash",
                   true,
                   false,
                   true,
                   win::IDCANCEL,
                   std::nullopt,
                   true,
                   "",
                   false,
                   {"RVDM_M.zip"},
                   "|",
                   ""},
        HandOffRow{
            "NoPromptRestoresUnattended", true, false, false, 0, "DEMO", true, kCanned + "click", false, {}, "|", ""},
        HandOffRow{"OnlyTheErrorFileIsShown", false, true, true, 0, std::nullopt, true, "", false, {}, "|", ""},
        HandOffRow{"NothingYetStaysPending",
                   false,
                   false,
                   true,
                   0,
                   std::nullopt,
                   false,
                   "",
                   false,
                   {},
                   "kept|kept",
                   kArchive}),
    testkit::RowName());

// The dialog's answer merely names HOSPITAL, which the tree already holds. The selected node alone
// would not prove a click, so the current project is checked too, and bSkipNodeClick must be false
// again once the call is over.
TEST_F(DownloadTest, ARestoredProjectsNodeIsClickedAfterTheRefresh) {
    Write(kArchive, "PK\x03\x04");
    Pending();
    AnswerBackup("HOSPITAL");
    EXPECT_TRUE(MainWindow::CheckForDownload(state, view, false));
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "HOSPITAL");
    EXPECT_EQ(Projects::CurProj().Name, "HOSPITAL");
    EXPECT_FALSE(state.bSkipNodeClick);
}

TEST_F(DownloadTest, ARestoreTheTreeDoesNotShowLeavesTheSelection) {
    MainWindow::TreeNode* before = state.tree.selected;
    // The key is copied before the call because a refresh may replace the nodes and leave the
    // pointer dangling. No selection counts as an empty key both before and after.
    const std::string key = before ? before->key : "";
    AnswerBackup("NOT LISTED");
    EXPECT_TRUE(MainWindow::QMBackup(state, view, "", false));
    EXPECT_EQ(backupSeen, "||ask");
    EXPECT_EQ(state.tree.selected ? state.tree.selected->key : "", key);
}

// A pending path from the settings that is not the download folder's archive is dropped
// unused: nothing asked, the file left alone.
TEST_F(DownloadTest, APathOutsideTheDownloadFolderIsIgnored) {
    Write("C:\\QM\\Other\\RVDM_M.zip", "PK\x03\x04");
    Write("C:\\QM\\Other\\RVDM_M_ERR.txt", "secret");
    // The second path starts with the download folder's own text but climbs out of it through
    // "..", so comparing only the beginning of the path would let it pass. Both count as handled,
    // and both pending paths are cleared.
    for (const std::string& path :
         {std::string("C:\\QM\\Other\\RVDM_M.zip"), std::string("C:\\QM\\Downloads\\..\\Other\\RVDM_M.zip")}) {
        Pending(path, "C:\\QM\\Other\\RVDM_M_ERR.txt");
        EXPECT_TRUE(MainWindow::CheckForDownload(state, view, true));
        EXPECT_EQ(state.sDownloadFilePath, "");
        EXPECT_EQ(state.sDownloadErrorPath, "");
    }
    EXPECT_TRUE(Exists("C:\\QM\\Other\\RVDM_M.zip"));
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// The archive's path is a proper one but its file has not arrived. The error file elsewhere is
// treated as if it were not there, so the call returns false and the download stays pending.
TEST_F(DownloadTest, AnErrorFileOutsideTheDownloadFolderIsNotShown) {
    Write("C:\\QM\\Other\\RVDM_M_ERR.txt", "secret");
    Pending(kArchive, "C:\\QM\\Other\\RVDM_M_ERR.txt");
    EXPECT_FALSE(MainWindow::CheckForDownload(state, view, true));
    EXPECT_EQ(state.sDownloadFilePath, kArchive);
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// An archive other than the announced one is trashed, never installed; so is one without a
// recorded digest.
TEST_F(DownloadTest, AnArchiveOfAnotherDigestIsNotInstalled) {
    for (const char* digest : {"0000000000000000000000000000000000000000000000000000000000000000", ""}) {
        // Written again in each pass, since the pass before moved it to the trash; the digest is
        // set again too, because the call clears it.
        Write(kArchive, "PK\x03\x04");
        Setting("Settings", "DownloadFileSHA256", digest);
        Pending();
        box.Ui().AnswerMessage(win::IDOK, "The downloaded file " + kArchive +
                                              " is not the file announced by the Quillmark web site.  It was not "
                                              "installed.");
        EXPECT_TRUE(MainWindow::CheckForDownload(state, view, true));
        EXPECT_FALSE(Exists(kArchive));
        EXPECT_EQ(backupSeen, "");
        EXPECT_EQ(state.sDownloadFilePath, "");
        EXPECT_EQ(GetSetting("Settings", "DownloadFileSHA256"), "");
    }
    // Both passes trash a file of the same name, and the second must not replace the first.
    EXPECT_EQ(Trash().size(), 2u);
}

// The helper ended leaving neither file: the download failed, and nothing is pending.
TEST_F(DownloadTest, AHelperThatEndedWithoutAResultIsAFailedDownload) {
    // A small test program takes the place of QMDownload. It runs and ends without writing the
    // archive or the error file, and the program folder is set so that the start finds it there.
    testkit::OwnProgramFolder program(box.Root() / "program");
    program.Put("QMDownload", testkit::TestProgramFolder() / "echo_args");
    Startup::Globals().sProgramFolder = win::WindowsPath(program.Path());
    const std::string url = "https://localhost:1/m.zip";
    ASSERT_TRUE(Tools::StartAsynchDownload(url, "RVDM_M.zip", "RVDM_M_ERR.txt", 1, false));
    Pending();
    // Waits at most 500 times 10 ms, about five seconds, and stops as soon as the helper is no
    // longer running. The check has to come after its end, as a running helper might still deliver
    // a file.
    for (int i = 0; i < 500 && Support::DownloadHelperState() == Support::HelperState::Running; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    box.Ui().AnswerMessage(win::IDOK, "The download of " + url + " ended without a result.");
    EXPECT_TRUE(MainWindow::CheckForDownload(state, view, true));
    EXPECT_EQ(state.sDownloadFilePath, "");
    // The ended helper is forgotten along with the pending path, so the failure is not left to be
    // found again.
    EXPECT_EQ(Support::DownloadHelperState(), Support::HelperState::None);
}

TEST_F(DownloadTest, NothingPendingIsNothingToHandle) { EXPECT_FALSE(MainWindow::CheckForDownload(state, view, true)); }

// The menu command opens the same dialog as a download does, but with folder and file empty and
// without OK being run for the user.
TEST_F(DownloadTest, BackupRestoreManageOpensTheDialogUnpreset) {
    AnswerBackup(std::nullopt);
    EXPECT_TRUE(MainWindow::MainCommands().Run("mnuProjectBackup", state, view));
    EXPECT_EQ(backupSeen, "||ask");
}

}  // namespace
