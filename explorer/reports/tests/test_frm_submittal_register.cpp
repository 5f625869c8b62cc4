// frmSubmittalRegister and frmProgress offscreen: the controls by their names, the enabling
// rules on the widgets, and pictures kept as artefacts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QProgressBar>
#include <QRadioButton>
#include <filesystem>

#include "explorer/common/tests/forms_fixture.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/reports/ReportOutputs.h"
#include "explorer/reports/forms/frmProgress.h"
#include "explorer/reports/forms/frmSubmittalRegister.h"
#include "platform/qt/qt_ui.h"

namespace {

// Adds nothing to FormsTest and gives these tests a suite name of their own; the sandbox box comes
// from the base.
class FrmSubmittalRegisterTest : public formstest::FormsTest {};

TEST_F(FrmSubmittalRegisterTest, ControlsFollowTheModel) {
    ProjRec job;
    job.Name = "J";
    job.PType = Projects::kJob;
    job.path = "C:\\QM\\Jobs\\J";
    std::filesystem::create_directories(box.HostOf("C:\\QM\\Jobs\\J\\pulldata"));
    JobInfo info;
    // Form_Load refuses some register format codes. "4" is one that loads, and the widget checks
    // below need a loaded form.
    info.SubFmt = "4";
    ASSERT_TRUE(FileIO::SetJobInfo(job, info));
    // The current project is shared by the whole process: the form finds its job here, and the
    // test blanks it again at the end.
    Projects::CurProj() = job;
    auto* form = new ReportsForms::frmSubmittalRegister;
    form->Form_Load();
    ASSERT_TRUE(form->DidSubmittalRegisterFormLoadOK_G);
    form->show();
    QApplication::processEvents();
    // findChild looks widgets up by object name, so a control renamed in the form fails here with
    // the old name in the message.
    for (const char* name :
         {"CreateWebFile_chk", "WebEveryOtherRow_rad", "WebNumberOfRowsPerColor_txt", "CreateExcelFile_chk",
          "ExcelBoldLinesBetweenSections_chk", "CreateCommaDelimitedFile_chk", "txtFileName", "txtLocation",
          "cmdFolder", "chkEmail", "cmdAdBook", "cmdClear", "txtWhoTo", "cmdOk", "cmdCancel", "cmdHelp"})
        EXPECT_NE(nullptr, form->findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(form->WebUseColor_chk_->isEnabled());
    // Names ending in an underscore are the widgets, those without it the model's fields. A click
    // has to reach both: the field turns 1 and the colour box becomes enabled.
    form->CreateWebFile_chk_->click();
    EXPECT_TRUE(form->WebUseColor_chk_->isEnabled());
    EXPECT_EQ(1, form->CreateWebFile_chk);
    // The order matters because Qt ignores click() on a disabled button: the workbook is asked for
    // first, then its colours, then the every-other-row choice that opens the row count.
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

// frmProgress at both heights, the report's progress drawn on its bars: the message and the
// first bar, and with a workbook the finishing label and the second bar in view.
TEST_F(FrmSubmittalRegisterTest, ProgressFormShowsTheBarsAtBothHeights) {
    // SetHandler and RegisterProgressForm return what was registered before. Both are put back
    // after the loop, so later tests find their own handler and maker.
    const auto handler = ui::SetHandler(std::make_shared<ui::QtUiHandler>());
    const auto maker = Reports::RegisterProgressForm(ReportsForms::OpenProgressForm);
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    int shortHeight = 0;
    // The pass without a workbook comes first because its height is what the second pass has to
    // exceed.
    for (bool withWorkbook : {false, true}) {
        Reports::ReportProgress progress(0, "Processing Submittal Register Rows...", withWorkbook, 1000);
        progress.Bar1(400);
        // The second bar is fed in both passes; without a workbook it has to stay out of view all
        // the same.
        progress.Bar2Maximum(20);
        progress.AddBar2(5);
        QApplication::processEvents();
        // The test holds just the ReportProgress, so it looks for the form among the application's
        // top-level windows. The cast gives null for a missing window as well as for one of
        // another class.
        auto* form = dynamic_cast<ReportsForms::frmProgress*>([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmProgress") && w->isVisible()) return w;
            return static_cast<QWidget*>(nullptr);
        }());
        ASSERT_NE(nullptr, form);
        EXPECT_EQ(QStringLiteral("Writing Submittal Register Information"), form->windowTitle());
        EXPECT_EQ(QStringLiteral("Processing Submittal Register Rows..."), form->Label1->text());
        EXPECT_EQ(400, form->ProgressBar1->value());
        EXPECT_EQ(1000, form->ProgressBar1->maximum());
        if (withWorkbook) {
            EXPECT_EQ(QStringLiteral("Finalizing Excel spreadsheet..."), form->FinalizingExcel_lbl->text());
            EXPECT_EQ(5, form->FinalizingExcel_progress->value());
            EXPECT_EQ(20, form->FinalizingExcel_progress->maximum());
            EXPECT_GT(form->height(), shortHeight);
            EXPECT_TRUE(form->FinalizingExcel_progress->isVisibleTo(form));
            // The taller form has to hold the second bar whole, not cut it off at its bottom edge.
            EXPECT_LE(form->FinalizingExcel_progress->geometry().bottom(), form->height());
        } else {
            shortHeight = form->height();
            EXPECT_FALSE(form->FinalizingExcel_lbl->isVisibleTo(form));
            EXPECT_FALSE(form->FinalizingExcel_progress->isVisibleTo(form));
        }
        const std::filesystem::path picture = folder / (withWorkbook ? "frmProgress_workbook.png" : "frmProgress.png");
        EXPECT_TRUE(form->grab().save(QString::fromStdString(picture.string())));
    }
    Reports::RegisterProgressForm(maker);
    ui::SetHandler(handler);
}

}  // namespace
