// frmSubmittalRegister offscreen: the controls by their names, the enabling rules on the
// widgets, and a picture kept as an artefact.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <filesystem>

#include "explorer/common/tests/forms_fixture.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/reports/forms/frmSubmittalRegister.h"

namespace {

class FrmSubmittalRegisterTest : public formstest::FormsTest {};

TEST_F(FrmSubmittalRegisterTest, ControlsFollowTheModel) {
    ProjRec job;
    job.Name = "J";
    job.PType = Projects::kJob;
    job.path = "C:\\QM\\Jobs\\J";
    std::filesystem::create_directories(box.HostOf("C:\\QM\\Jobs\\J\\pulldata"));
    JobInfo info;
    info.SubFmt = "4";
    ASSERT_TRUE(FileIO::SetJobInfo(job, info));
    Projects::CurProj() = job;
    auto* form = new ReportsForms::frmSubmittalRegister;
    form->Form_Load();
    ASSERT_TRUE(form->DidSubmittalRegisterFormLoadOK_G);
    form->show();
    QApplication::processEvents();
    for (const char* name :
         {"CreateWebFile_chk", "WebEveryOtherRow_rad", "WebNumberOfRowsPerColor_txt", "CreateExcelFile_chk",
          "ExcelBoldLinesBetweenSections_chk", "CreateCommaDelimitedFile_chk", "txtFileName", "txtLocation",
          "cmdFolder", "chkEmail", "cmdAdBook", "cmdClear", "txtWhoTo", "cmdOk", "cmdCancel", "cmdHelp"})
        EXPECT_NE(nullptr, form->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(form->WebUseColor_chk_->isEnabled());
    form->CreateWebFile_chk_->click();
    EXPECT_TRUE(form->WebUseColor_chk_->isEnabled());
    EXPECT_EQ(1, form->CreateWebFile_chk);
    form->CreateExcelFile_chk_->click();
    form->ExcelUseColor_chk_->click();
    EXPECT_TRUE(form->ExcelBySelectionNumber_rad_->isEnabled());
    form->ExcelEveryOtherRow_rad_->click();
    EXPECT_TRUE(form->ExcelEveryOtherRow_rad);
    EXPECT_TRUE(form->ExcelNumberOfRowsPerColor_txt_->isEnabled());
    EXPECT_EQ(QStringLiteral("C:\\QM\\Jobs\\J\\Exports\\"), form->txtLocation_->text());
    QApplication::processEvents();
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    const QImage picture = form->grab().toImage();
    EXPECT_GT(picture.width(), 500);
    EXPECT_TRUE(picture.save(QString::fromStdString((folder / "frmSubmittalRegister.png").string())));
    delete form;
    Projects::CurProj() = ProjRec{};
}

}  // namespace
