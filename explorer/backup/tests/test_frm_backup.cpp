// frmBackup offscreen, driven through its controls on both pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <filesystem>
#include <string>

#include "explorer/backup/forms/frmBackup.h"
#include "explorer/backup/tests/backup_fixture.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/tests/help_calls.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/zip.h"
#include "testkit/program_runner.h"
#include "testkit/qt_environment.h"
#include "testkit/row_name.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] {}));

// An information file of job ABC as the backup writes it, of the size and disk number given.
std::string Info(const std::string& size, int count) {
    // Each key below becomes one META line ended by CR LF under the BACKUP line, so a test varies
    // only the size and the disk number and the rest stays constant.
    std::string text = "<BACKUP NAME=\"ABC\"/>\r\n";
    // LastDisk stays Yes whatever the count. Info("100", 2) therefore describes the second and
    // last disk of a set, which the restore page must refuse as a starting point.
    const std::pair<const char*, std::string> keys[] = {
        {"Name", "ABC"},     {"Type", "J"},        {"Title", "Hospital Wing"}, {"Size", size},
        {"SubType", "0"},    {"Format", "Normal"}, {"Removable", "No"},        {"Count", std::to_string(count)},
        {"LastDisk", "Yes"}, {"Date", "3/7/11"},   {"Time", "2:05:09 PM"},     {"Version", "4.5.0.887"}};
    for (const auto& [key, value] : keys)
        text += "    <META NAME=\"" + std::string(key) + "\" DATA=\"" + value + "\"/>\r\n";
    return text;
}

// Drives one form per test inside the sandbox of the base fixture. Settings that the load reads
// are saved before Form_Load, and each expected message box is given its answer before the action
// that raises it.
class FrmBackup : public backup_test::BackupTest {
protected:
    // Writes under the application name the form reads from. The folder has to be stored before
    // Form_Load, while the mail switch still takes effect when it is changed on a loaded form.
    void Save(const char* section, const char* key, const std::string& value) {
        Tools::QMSaveSetting(Tools::kAppName, section, key, value);
    }
    // A zip backup of job ABC in C:\bk, as the backup writes it.
    void ZipBackup() {
        sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
        // A fatal assertion in a helper returns from the helper only, so after a failed backup the
        // calling test still runs on and fails again at its own checks.
        ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", false)));
    }
    // Picks a file by the exact text of its row, case included, and runs the click handler as a
    // user's click would.
    void Choose(frmBackup& form, const std::string& file) {
        for (int i = 0; i < form.filRestore->count(); ++i)
            if (ui::fromQt(form.filRestore->item(i)->text()) == file) {
                // setCurrentRow moves the selection but is no mouse click, so the handler is
                // called directly. That also makes choosing the same row a second time read the
                // file again.
                form.filRestore->setCurrentRow(i);
                form.filRestore_Click();
                return;
            }
        // This failure is not fatal: the test goes on with whatever the page showed before.
        ADD_FAILURE() << file << " not listed";
    }
    // The restore page of a loaded form showing C:\bk.
    void OpenRestorePage(frmBackup& form) {
        // The folder and the page number must both be in place before Form_Load, which takes its
        // starting folder and its starting page from them. Page 1 is the restore page, page 0 the
        // backup page.
        Save("Settings", "Backup Dir", "C:\\bk\\");
        form.tabBackups = 1;
        form.Form_Load();
    }
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effects can be checked as soon as this returns.
    static void Key(QWidget& to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&to, &event);
    }
    // Shows the form in every run but writes an image only when QM_SCREENSHOTS names a folder.
    void Screenshot(QWidget& form, const std::string& name) {
        form.show();
        // Lets the pending layout and paint events run before the form is grabbed.
        QApplication::processEvents();
        // A path cannot be built from a null pointer, so an unset variable is turned into an empty
        // path, which skips the saving.
        const fs::path folder = fs::path(std::getenv("QM_SCREENSHOTS") ? std::getenv("QM_SCREENSHOTS") : "");
        if (!folder.empty()) form.grab().toImage().save(QString::fromStdString((folder / name).string()));
    }
};

TEST_F(FrmBackup, LoadsItsChoicesFromTheStoredSettings) {
    Save("Settings", "Backup Dir", "C:\\bk\\");
    Save("Settings", "BackupPrnt", "Y");
    Save("Settings", "BackupUseZip", "N");
    frmBackup form;
    form.Form_Load();
    EXPECT_TRUE(form.chkInclude[0]->isChecked());
    EXPECT_FALSE(form.chkInclude[1]->isChecked());
    EXPECT_TRUE(form.optType[0]->isChecked());
    EXPECT_EQ(ui::fromQt(form.txtDir->text()), "C:\\bk\\");
    EXPECT_EQ(form.tabProjects->currentIndex(), 1);
    // This check is fatal because topLevelItem(0) is null on an empty list and the next line reads
    // through it.
    ASSERT_EQ(form.lvProjects->topLevelItemCount(), 1);
    EXPECT_EQ(ui::fromQt(form.lvProjects->topLevelItem(0)->text(0)), "ABC");
    EXPECT_TRUE(form.chkDelAll->isEnabled());
    EXPECT_FALSE(form.chkDelAll->isChecked());
    Screenshot(form, "frmBackup_backup.png");
}

TEST_F(FrmBackup, TheRestorePageReadsAnArchiveAndOffersMailOnlyWhenEnabled) {
    ZipBackup();
    Save("Settings", "Backup Dir", "C:\\bk\\");
    Save("mail", "enabled", "0");
    frmBackup form;
    form.tabBackups = 1;
    form.Form_Load();
    EXPECT_EQ(form.tabBackupsTab->currentIndex(), 1);
    Choose(form, "ABC_J.zip");
    EXPECT_EQ(ui::fromQt(form.lblName->text()), "ABC");
    EXPECT_EQ(ui::fromQt(form.lblType->text()), "Job");
    EXPECT_EQ(ui::fromQt(form.lblFormat->text()), "Zip");
    EXPECT_EQ(ui::fromQt(form.lblTitle->text()), "Hospital Wing");
    EXPECT_TRUE(form.optOver[2]->isEnabled());
    EXPECT_TRUE(form.btnOK->isEnabled());
    Screenshot(form, "frmBackup_restore.png");
    // Checking the button in code is not a click, so its handler is called by hand afterwards. The
    // refusal comes only from OK: its answer is queued after the choice.
    form.optOver[2]->setChecked(true);
    form.optOver_Click(2);
    sandbox_.Ui().AnswerMessage(win::IDOK, "E-mail is not enabled");
    form.btnOK_Click();
    // The refused mail choice falls back to the first option, which is why the third has to be
    // checked again before the second attempt.
    EXPECT_TRUE(form.optOver[0]->isChecked());

    // Changed while the form is open: the next OK must see the new value without another load.
    Save("mail", "enabled", "1");
    std::string mailed;
    // Stands in for the mailing step: it records the path handed over and reports success, so no
    // mail leaves the test.
    form.mailBackup = [&mailed](const std::string& path) {
        mailed = path;
        return true;
    };
    form.optOver[2]->setChecked(true);
    form.btnOK_Click();
    // Compared in folded case, since Windows paths that differ only in case name the same file.
    EXPECT_EQ(win::FoldCase(mailed), "C:\\BK\\ABC_J.ZIP");
}

TEST_F(FrmBackup, ACannedRestoreSelectsItsFileAndSaysSo) {
    ZipBackup();
    frmBackup form;
    // sRestoreFolder holds the full path including the file, sRestoreFile the bare name. With both
    // set, Form_Load alone selects the row and reads the archive; no click follows.
    form.sRestoreFolder = "C:\\bk\\ABC_J.zip";
    form.sRestoreFile = "ABC_J.zip";
    form.Form_Load();
    // With nothing selected currentItem is null; the empty text then fails the comparison instead
    // of crashing the run.
    EXPECT_EQ(ui::fromQt(form.filRestore->currentItem() ? form.filRestore->currentItem()->text() : QString()),
              "ABC_J.zip");
    EXPECT_EQ(ui::fromQt(form.lblInfo->text()), "Select 'OK' to install and connect the latest RVDM Master >>>");
    EXPECT_EQ(ui::fromQt(form.lblName->text()), "ABC");
}

TEST_F(FrmBackup, AnArchiveWithoutItsInformationFileIsNoBackup) {
    // A readable zip whose only member is a section, so the failure comes from the absent
    // information file and not from a damaged archive.
    Put("C:\\bk\\ABC.zip", *win::zip::PackMembers({{"x.sec", "x"}}));
    Save("Settings", "Backup Dir", "C:\\bk\\");
    frmBackup form;
    form.tabBackups = 1;
    form.Form_Load();
    sandbox_.Ui().AnswerMessage(win::IDOK,
                                "Could not obtain required Quillmark backup data from the file C:\\BK\\ABC.ZIP.");
    Choose(form, "ABC.zip");
    EXPECT_FALSE(form.btnOK->isEnabled());
}

// Drive a: without its disk: choosing it on either page says so and goes back to the drive of
// the folder shown.
TEST_F(FrmBackup, ADriveWithoutItsDiskIsNotAvailable) {
    // AddDrive returns the host folder behind the drive. Removing it keeps a: in the drive lists
    // with nothing behind it, like a drive with no disk in it.
    fs::remove_all(sandbox_.AddDrive('A', {.type = "removable"}));
    frmBackup form;
    form.tabBackups = 1;
    form.Form_Load();
    for (DriveListBox* drives : {form.drvRestore, form.drvBackup}) {
        // Noted before the choice, because the change handler runs inside setCurrentIndex and has
        // already gone back by the next line.
        const std::string before = ui::fromQt(drives->currentText());
        sandbox_.Ui().AnswerMessage(win::IDOK, "Error. Drive a: is not available.");
        drives->setCurrentIndex(drives->findText(QStringLiteral("a:")));
        EXPECT_EQ(ui::fromQt(drives->currentText()), before);
    }
    // One box for each of the two lists: going back to the earlier drive must not raise another.
    EXPECT_EQ(sandbox_.Ui().Prompts().size(), 2u);
}

// One choice on the restore page and what it must show. Where the backup is refused outright, the
// shown name and size are empty.
struct PageRow {
    const char* name;
    const char* file;  // in C:\bk: an information file, or an archive holding ABC_J.QMB
    const char* size;
    int count;
    bool eMail;          // "E Mail" chosen before the file
    const char* prompt;  // the box the choice shows, or none
    const char* shownName;
    const char* shownSize;
    // Whether OK is enabled after the choice. It can be false with the fields filled in, as for
    // mailing a Normal backup.
    bool ok;
};

// Joins the form fixture with a table row, so each row runs as a test of its own with a new form.
class RestorePage : public FrmBackup, public ::testing::WithParamInterface<PageRow> {};

TEST_P(RestorePage, ShowsTheChosenBackup) {
    const PageRow& row = GetParam();
    const std::string info = Info(row.size, row.count);
    const std::string file = row.file;
    // The member is called ABC_J.QMB whatever the archive is called. ABCJ.zip therefore holds good
    // data under a name that does not lead to it, and must be refused.
    if (win::EndsWithNoCase(file, ".zip")) Put("C:\\bk\\" + file, *win::zip::PackMembers({{"ABC_J.QMB", info}}));
    else Put("C:\\bk\\" + file, info);
    frmBackup form;
    OpenRestorePage(form);
    // Set before the file is chosen, because choosing the file decides whether OK is enabled for
    // the selected option.
    form.optOver[row.eMail ? 2 : 0]->setChecked(true);
    if (row.prompt != nullptr) sandbox_.Ui().AnswerMessage(win::IDOK, row.prompt);
    Choose(form, file);
    EXPECT_EQ(ui::fromQt(form.lblName->text()), row.shownName);
    EXPECT_EQ(ui::fromQt(form.lblSize->text()), row.shownSize);
    EXPECT_EQ(form.btnOK->isEnabled(), row.ok);
    // Counting the boxes also catches one that a row does not expect.
    EXPECT_EQ(sandbox_.Ui().Prompts().size(), row.prompt != nullptr ? 1u : 0u);
}

// The size rows sit on the edges of the display: 1048576 is exactly 1024 * 1024 and still shown in
// bytes, and one byte more switches to megabytes. 3670016 / 1048576 is 3.5, shown as 4, the even
// neighbour.
INSTANTIATE_TEST_SUITE_P(
    Files, RestorePage,
    ::testing::Values(
        PageRow{"AMegabyteInBytes", "ABC_J.QMB", "1048576", 1, false, nullptr, "ABC", "1048576 bytes", true},
        PageRow{"AByteMoreIsOneMegabyte", "ABC_J.QMB", "1048577", 1, false, nullptr, "ABC", "1 megabytes", true},
        PageRow{"AHalfRoundsToEven", "ABC_J.zip", "3670016", 1, false, nullptr, "ABC", "4 megabytes", true},
        PageRow{"SecondDiskOfASet", "ABC_J.QMB", "100", 2, false,
                "This is not the first disk of this backup.  Please insert the first disk before continuing.", "", "",
                false},
        PageRow{"MailOfANormalFormatBackup", "ABC_J.QMB", "100", 1, true, nullptr, "ABC", "100 bytes", false},
        PageRow{"MailOfAnArchive", "ABC_J.zip", "100", 1, true, nullptr, "ABC", "100 bytes", true},
        PageRow{"AnArchiveNamedWithoutAnUnderscore", "ABCJ.zip", "100", 1, false,
                "Could not obtain required Quillmark backup data from the file C:\\BK\\ABCJ.ZIP.  This file may not "
                "be a Quillmark backup file.",
                "", "", false}),
    testkit::RowName());

// An information file of the archive's name left in the temporary folder: No keeps it and
// reads nothing; Yes replaces it, reads the archive's and deletes it.
TEST_F(FrmBackup, AStaleInformationFileInTheTemporaryFolderIsAskedAbout) {
    Put("C:\\bk\\ABC_J.zip", *win::zip::PackMembers({{"ABC_J.QMB", Info("100", 1)}}));
    // The same name as the archive's member, in the folder where the form unpacks it, so the two
    // collide.
    const fs::path stale = fs::path(std::getenv("TMPDIR")) / "ABC_J.QMB";
    testkit::Sandbox::WriteHost(stale, "    <META NAME=\"Name\" DATA=\"OLD\"/>\r\n");
    frmBackup form;
    OpenRestorePage(form);
    // Answering No leads to a second box: with the old file kept, nothing is read from the
    // archive.
    sandbox_.Ui().AnswerMessage(win::IDNO, "An existing Quillmark backup file (ABC_J.QMB) was found in temporary");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Could not obtain required Quillmark backup data from the file");
    Choose(form, "ABC_J.zip");
    EXPECT_EQ(ui::fromQt(form.lblName->text()), "");
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_TRUE(fs::exists(stale));
    sandbox_.Ui().AnswerMessage(win::IDYES, "An existing Quillmark backup file (ABC_J.QMB)");
    Choose(form, "ABC_J.zip");
    // ABC and not OLD shows that the name came from the archive's member and not from the file
    // left behind.
    EXPECT_EQ(ui::fromQt(form.lblName->text()), "ABC");
    EXPECT_TRUE(form.btnOK->isEnabled());
    EXPECT_FALSE(fs::exists(stale));
}

// A removable disk of an older version, known by its label only: disk 1 fills the page,
// disk 2 leaves it empty without a word.
TEST_F(FrmBackup, AnOldDiskIsKnownByItsLabel) {
    // The label is the name filled up to eight columns, then three characters. The digit before
    // the last N is the disk number: 1 here, 2 in the label set further down.
    const fs::path disk = sandbox_.AddDrive('A', {.type = "removable", .label = "ABC     J1N"});
    Put("C:\\bk\\ABC_J.QMB", Info("100", 1));
    frmBackup form;
    OpenRestorePage(form);
    sandbox_.Ui().AnswerMessage(
        win::IDOK, "The disk in drive a: appears to contain backup data from an older version of Quillmark.");
    form.drvRestore->setCurrentIndex(form.drvRestore->findText(QStringLiteral("a:"), Qt::MatchStartsWith));
    EXPECT_EQ(ui::fromQt(form.lblName->text()), "ABC");
    EXPECT_EQ(ui::fromQt(form.txtName_->text()), "ABC");
    EXPECT_EQ(ui::fromQt(form.lblType->text()), "Job");
    EXPECT_EQ(ui::fromQt(form.lblFormat->text()), "Normal");
    // The label has no room for a title, date or size, so the page shows fixed words in their
    // place.
    EXPECT_EQ(ui::fromQt(form.lblTitle->text()), "Not Available");
    EXPECT_EQ(ui::fromQt(form.lblDate->text()), "N/A");
    EXPECT_EQ(ui::fromQt(form.lblVersion->text()), "Prior to 3.0");
    EXPECT_EQ(ui::fromQt(form.lblSize->text()), "Not Available");
    EXPECT_EQ(ui::fromQt(form.lblMF->text()), "1995");
    EXPECT_TRUE(form.btnOK->isEnabled());

    // A combo box reports no change when its current entry is chosen again, so the list moves to
    // c: while the disk is exchanged and then back to a:.
    form.drvRestore->setCurrentIndex(form.drvRestore->findText(QStringLiteral("c:"), Qt::MatchStartsWith));
    // Passing the same host folder keeps the disk's contents and changes only its label.
    sandbox_.AddDrive('A', {.type = "removable", .label = "ABC     02N"}, disk);
    form.drvRestore->setCurrentIndex(form.drvRestore->findText(QStringLiteral("a:"), Qt::MatchStartsWith));
    EXPECT_EQ(ui::fromQt(form.lblName->text()), "");
    EXPECT_EQ(ui::fromQt(form.lblVersion->text()), "");
    // Still the one box from disk 1: disk 2 is passed over silently.
    EXPECT_EQ(sandbox_.Ui().Prompts().size(), 1u);
}

// The Delete key deletes an information file after a question that says the backup's other
// files stay; the menu's item deletes an archive after the question alone. Both go to the Trash.
TEST_F(FrmBackup, DeletingABackupFileAsksFirst) {
    Put("C:\\bk\\ABC_J.QMB", Info("100", 1));
    Put("C:\\bk\\ABC_J.zip", *win::zip::PackMembers({{"ABC_J.QMB", Info("100", 1)}}));
    frmBackup form;
    OpenRestorePage(form);
    Choose(form, "ABC_J.QMB");
    sandbox_.Ui().AnswerMessage(win::IDNO, "Are you sure you want to delete the file ABC_J.QMB");
    // The list acts on the release of the key, so only a release is sent.
    Key(*form.filRestore, QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_TRUE(Exists("C:\\bk\\ABC_J.QMB"));
    sandbox_.Ui().AnswerMessage(win::IDYES, "Are you sure you want to delete the file ABC_J.QMB");
    Key(*form.filRestore, QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(Exists("C:\\bk\\ABC_J.QMB"));
    // The list is read again after the deletion: two files before, only the archive now.
    EXPECT_EQ(form.filRestore->count(), 1);
    EXPECT_EQ(ui::fromQt(form.lblName->text()), "");
    EXPECT_FALSE(form.btnOK->isEnabled());

    // The deletion emptied the page, so the archive has to be chosen before the menu item has a
    // file to act on.
    Choose(form, "ABC_J.zip");
    sandbox_.Ui().AnswerMessage(win::IDYES, "Are you sure you want to delete the file ABC_J.zip");
    form.mnuRightFilDel_Click();
    EXPECT_FALSE(Exists("C:\\bk\\ABC_J.zip"));
    EXPECT_EQ(form.filRestore->count(), 0);
    const std::vector<ui::Prompt>& prompts = sandbox_.Ui().Prompts();
    // Fatal, since the entries are indexed below: 0 is the question answered No, 1 its repeat
    // answered Yes, 2 the archive's.
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[1].text,
              "Are you sure you want to delete the file ABC_J.QMB (deleting this file will NOT delete other Quillmark "
              "files associated with this backup)?");
    EXPECT_EQ(prompts[2].text, "Are you sure you want to delete the file ABC_J.zip?");
    EXPECT_EQ(prompts[2].title, "Delete Backup File?");
    const auto trash = backup_test::Tree(sandbox_.Root() / "data" / "Trash" / "files");
    EXPECT_EQ(trash.count("ABC_J.zip"), 1u);
    EXPECT_EQ(trash.count("ABC_J.QMB"), 1u);
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the dialog's pages, not the project tabs; Help asks
// for the shown page's topic.
TEST_F(FrmBackup, TabKeysTurnThePagesAndHelpAsksForTheShownPagesTopic) {
    Put("C:\\Program Files\\Quillmark\\WebHelp\\QM4.htm", "<html/>");
    ScopedEnv env;
    // The help library opens the page through the desktop's opener, here a recording one.
    env.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
    env.Set("QM_ECHO_OUT", (sandbox_.Root() / "opened.txt").string());
    frmBackup form;
    form.Form_Load();
    // A tab widget turns its own pages on Ctrl+Tab too, so the project tab is noted to show that
    // the key did not reach it.
    const int projectTab = form.tabProjects->currentIndex();
    // The list of calls is shared, so lines left by an earlier test are dropped first.
    HelpCallLines().clear();
    const DeclareTable::TraceSink previous = DeclareTable::SetTraceSink(&NoteHelpCall);
    form.btnHelp->click();
    Key(form, QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.tabBackupsTab->currentIndex(), 1);
    form.btnHelp->click();
    // From the last of the two pages Ctrl+Tab wraps round to the first.
    Key(form, QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.tabBackupsTab->currentIndex(), 0);
    // Qt reports Shift+Tab as Key_Backtab, not as Key_Tab with Shift. Going back from the first
    // page wraps to the last.
    Key(form, QEvent::KeyPress, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.tabBackupsTab->currentIndex(), 1);
    // Put back before the fatal check below, which would leave the test early and keep the
    // recording sink in place for later tests.
    DeclareTable::SetTraceSink(previous);
    EXPECT_EQ(form.tabProjects->currentIndex(), projectTab);
    // One line for each of the two Help clicks: the first was made on the backup page, topic 3900,
    // the second on the restore page, topic 3800.
    ASSERT_EQ(HelpCallLines().size(), 2u);
    EXPECT_NE(HelpCallLines()[0].find("dwData = [3900]"), std::string::npos) << HelpCallLines()[0];
    EXPECT_NE(HelpCallLines()[1].find("dwData = [3800]"), std::string::npos) << HelpCallLines()[1];
}

}  // namespace
