// frmBackup offscreen, driven through its controls on both pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <string>

#include "explorer/backup/forms/frmBackup.h"
#include "explorer/backup/tests/backup_fixture.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/zip.h"
#include "testkit/qt_environment.h"

namespace {

namespace fs = std::filesystem;

::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] {}));

class FrmBackup : public backup_test::BackupTest {
protected:
    void Save(const char* section, const char* key, const std::string& value) {
        Tools::QMSaveSetting(Tools::kAppName, section, key, value);
    }
    // A zip backup of job ABC in C:\bk, as the backup writes it.
    void ZipBackup() {
        sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
        ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", false)));
    }
    void Choose(frmBackup& form, const std::string& file) {
        for (int i = 0; i < form.filRestore->count(); ++i)
            if (ui::fromQt(form.filRestore->item(i)->text()) == file) {
                form.filRestore->setCurrentRow(i);
                form.filRestore_Click();
                return;
            }
        ADD_FAILURE() << file << " not listed";
    }
    void Screenshot(QWidget& form, const std::string& name) {
        form.show();
        QApplication::processEvents();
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
    form.optOver[2]->setChecked(true);
    form.optOver_Click(2);
    sandbox_.Ui().AnswerMessage(win::IDOK, "E-mail is not enabled");
    form.btnOK_Click();
    EXPECT_TRUE(form.optOver[0]->isChecked());

    Save("mail", "enabled", "1");
    std::string mailed;
    form.mailBackup = [&mailed](const std::string& path) {
        mailed = path;
        return true;
    };
    form.optOver[2]->setChecked(true);
    form.btnOK_Click();
    EXPECT_EQ(win::FoldCase(mailed), "C:\\BK\\ABC_J.ZIP");
}

TEST_F(FrmBackup, ACannedRestoreSelectsItsFileAndSaysSo) {
    ZipBackup();
    frmBackup form;
    form.sRestoreFolder = "C:\\bk\\ABC_J.zip";
    form.sRestoreFile = "ABC_J.zip";
    form.Form_Load();
    EXPECT_EQ(ui::fromQt(form.filRestore->currentItem() ? form.filRestore->currentItem()->text() : QString()),
              "ABC_J.zip");
    EXPECT_EQ(ui::fromQt(form.lblInfo->text()), "Select 'OK' to install and connect the latest RVDM Master >>>");
    EXPECT_EQ(ui::fromQt(form.lblName->text()), "ABC");
}

TEST_F(FrmBackup, AnArchiveWithoutItsInformationFileIsNoBackup) {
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
    fs::remove_all(sandbox_.AddDrive('A', {.type = "removable"}));
    frmBackup form;
    form.tabBackups = 1;
    form.Form_Load();
    for (DriveListBox* drives : {form.drvRestore, form.drvBackup}) {
        const std::string before = ui::fromQt(drives->currentText());
        sandbox_.Ui().AnswerMessage(win::IDOK, "Error. Drive a: is not available.");
        drives->setCurrentIndex(drives->findText(QStringLiteral("a:")));
        EXPECT_EQ(ui::fromQt(drives->currentText()), before);
    }
    EXPECT_EQ(sandbox_.Ui().Prompts().size(), 2u);
}

}  // namespace
