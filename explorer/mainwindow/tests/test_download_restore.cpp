// The downloaded master set installed through the backup dialog itself: the announced
// archive in the download folder opens the dialog on its file with the hint, OK is run for
// the user, the master is restored and chosen in the tree, and the archive is deleted.
#include <gtest/gtest.h>

#include <string>

#include "explorer/backup/forms/frmBackup.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/mainwindow/DownloadHandOff.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/tests/download_fixture.h"
#include "platform/file_digest.h"
#include "platform/qt/qt_text.h"
#include "platform/zip.h"

namespace {

const std::string kDownloadRestoreArchive = "C:\\QM\\Downloads\\RVDM_M.zip";

// The information file of the master set's archive, as a zip backup writes it.
std::string MasterInfo() {
    std::string text = "<BACKUP NAME=\"RVDM\"/>\r\n";
    const std::pair<const char*, const char*> keys[] = {
        {"Name", "RVDM"},    {"Type", "M"},      {"Title", "Reference Master"}, {"Size", "2048"},
        {"SubType", "0"},    {"Format", "Zip"},  {"Removable", "No"},           {"Count", "1"},
        {"LastDisk", "Yes"}, {"Date", "3/7/11"}, {"Time", "2:05:09 PM"},        {"Version", "4.5.0.887"}};
    for (const auto& [key, value] : keys)
        text += "    <META NAME=\"" + std::string(key) + "\" DATA=\"" + value + "\"/>\r\n";
    return text;
}

class DownloadRestore : public DownloadFolderTest {
protected:
    void SetUp() override {
        DownloadFolderTest::SetUp();
        MainWindowForms::Makers makers;
        makers.frmBackup = [] { return BackupForms::NewFrmBackup(nullptr); };
        previous_ = MainWindowForms::RegisterMakers(std::move(makers));
    }
    void TearDown() override {
        MainWindowForms::RegisterMakers(std::move(previous_));
        DownloadFolderTest::TearDown();
    }

    MainWindowForms::Makers previous_;
};

TEST_F(DownloadRestore, TheAnnouncedArchiveIsRestoredUnattendedAndDeleted) {
    Write(kDownloadRestoreArchive,
          *win::zip::PackMembers({{"RVDM_M.QMB", MasterInfo()},
                                  {"01 10 00.sec", "<SEC><SCN>SECTION 01 10 00</SCN></SEC>\r\n"},
                                  {"pull.tbl", "01 10 00^Summary\r\n*****\r\n"}}));
    Setting("Settings", "DownloadFileSHA256", *win::FileSha256(kDownloadRestoreArchive));
    state.sDownloadFilePath = kDownloadRestoreArchive;
    std::string hint;
    box.Ui().AnswerForm("frmBackup", [&hint](ui::ModalForm& modal) {
        auto& form = dynamic_cast<frmBackup&>(modal);
        EXPECT_TRUE(form.bClickOK);
        form.Form_Load();
        hint = ui::fromQt(form.lblInfo->text());
        // What the shown dialog does at once for the unattended install.
        form.btnOK_Click();
        return form.result();
    });
    box.Ui().AnswerMessage(win::IDOK, "Master \"RVDM\" successfully restored to working directory c:\\qm.");
    EXPECT_TRUE(MainWindow::CheckForDownload(state, view, false));
    EXPECT_EQ(hint, "Select 'OK' to install and connect the latest RVDM Master >>>");
    EXPECT_FALSE(Exists(kDownloadRestoreArchive));
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\RVDM\\01 10 00.sec"));
    ASSERT_NE(state.tree.selected, nullptr);
    EXPECT_EQ(state.tree.selected->text, "RVDM");
    EXPECT_EQ(GetSetting("Settings", "DownloadFile"), "");
}

}  // namespace
