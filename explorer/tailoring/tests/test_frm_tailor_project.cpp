/*
 * Drives the tailoring, export and reference processing dialogs as real Qt widgets and checks that
 * widgets and model stay in step both ways. The fixture writes two master sections, names them in
 * the dialog and loads it, so a test starts from a filled check list. Tests then click widgets or
 * send them events, and read back the widgets, the model's members or the section files on disk.
 * An answer to a message box has to be queued before the click that raises it. Tests that need
 * connected masters fill the shared collection and put an empty one back at their end.
 */
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/sections/tests/screenshot.h"
#include "explorer/tailoring/forms/frmExportTailoringOptions.h"
#include "explorer/tailoring/forms/frmRefProc.h"
#include "explorer/tailoring/forms/frmTailorProject.h"
#include "explorer/tailoring/tests/tailoring_fixture.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"

namespace {

using tailoring_test::Section;
using tailoring_test::TailoringTest;

// The loaded list has five rows that the tests address by number: 0 is section 01 10 00 with its
// options A and B on rows 1 and 2, and 3 is section 03 30 00 with its option A on row 4.
class TailoringForm : public TailoringTest {
protected:
    void SetUp() override {
        TailoringTest::SetUp();
        Put(MasterSection("01 10 00"), Section("<PRT>a<TAI OPT=\"A, B\">x</TAI></PRT>", "SUMMARY"));
        Put(MasterSection("03 30 00"), Section("<PRT><TAI OPT=\"A\">y</TAI> z</PRT>", "CONCRETE"));
        form_.Sections.Add("01 10 00", 0);
        form_.Sections.Add("03 30 00", 0);
        form_.Load();
    }
    // Unchecks a line as a click on its box does: the check, then the click.
    void Uncheck(int row) {
        form_.lbxOptions_->setCurrentRow(row);
        form_.lbxOptions_->item(row)->setCheckState(Qt::Unchecked);
        // setCheckState makes Qt emit itemChanged but not itemClicked, so the click signal is
        // emitted by hand.
        emit form_.lbxOptions_->itemClicked(form_.lbxOptions_->item(row));
    }
    TailoringForms::frmTailorProject form_;
};

TEST_F(TailoringForm, ShowsTheListAndRewritesOnOk) {
    // Asserted because item(row) returns null for a row that is not there, and the lines below
    // dereference it.
    ASSERT_EQ(form_.lbxOptions_->count(), 5);
    EXPECT_EQ(ui::fromQt(form_.lbxOptions_->item(1)->text()), "       A    (1)");
    EXPECT_EQ(ui::fromQt(form_.windowTitle()), "Tailor Sections in Master: MAST1");
    EXPECT_FALSE(form_.btnOK->isEnabled());
    EXPECT_TRUE(sections_test::SaveScreenshot(form_, "frmTailorProject"));
    // A click on the check box's caption checks the box.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // A QLabel has no clicked signal, so the mouse release itself is sent. sendEvent returns once
    // the event is handled, which lets the next line read the model's flag.
    QApplication::sendEvent(form_.lblApplyAll_, &release);
    EXPECT_TRUE(form_.cbApplyAll);
    Uncheck(1);
    EXPECT_EQ(form_.lbxOptions_->item(4)->checkState(), Qt::Unchecked);  // "A" of the other section too
    EXPECT_TRUE(form_.btnOK->isEnabled());
    // The click on OK rewrites the sections and shows its closing message before it returns, so
    // the answer must already be waiting.
    sandbox_.Ui().AnswerMessage(win::IDOK, "Two Sections Tailored");
    form_.btnOK->click();
    EXPECT_TRUE(form_.TAIdOK);
    // Dropping A from "A, B" takes the name and its comma and leaves " B", so the text x stays. In
    // the other section A was the sole option, so the whole TAI element goes, its text y included.
    EXPECT_EQ(Get(MasterSection("01 10 00")), Section("<PRT>a<TAI OPT=\" B\">x</TAI></PRT>", "SUMMARY"));
    EXPECT_EQ(Get(MasterSection("03 30 00")), Section("<PRT> z</PRT>", "CONCRETE"));
}

TEST_F(TailoringForm, SectionLineClearsItsOptionsAndCancelChangesNothing) {
    Uncheck(0);
    EXPECT_EQ(form_.lbxOptions_->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form_.lbxOptions_->item(2)->checkState(), Qt::Unchecked);
    // The apply-all box is not checked in this test, so clearing A under the first section leaves
    // the A of the second alone.
    EXPECT_EQ(form_.lbxOptions_->item(4)->checkState(), Qt::Checked);
    form_.btnMarkAll->click();
    EXPECT_EQ(form_.lbxOptions_->item(1)->checkState(), Qt::Checked);
    form_.btnCancel->click();
    EXPECT_FALSE(form_.TAIdOK);
    EXPECT_EQ(Get(MasterSection("03 30 00")), Section("<PRT><TAI OPT=\"A\">y</TAI> z</PRT>", "CONCRETE"));
}

// The two buttons pressed by the mouse: Clear All unchecks every line and, a line now being
// unchecked, enables OK; Mark All checks them again and disables it.
TEST_F(TailoringForm, ClearAllUnchecksEveryLineAndEnablesOkMarkAllDisablesIt) {
    // mouseClick aims at the middle of the button, so the dialog is shown first to have its
    // widgets laid out.
    form_.show();
    ASSERT_FALSE(form_.btnOK->isEnabled());
    QTest::mouseClick(form_.btnClearAll, Qt::LeftButton);
    for (int row = 0; row < form_.lbxOptions_->count(); ++row)
        EXPECT_EQ(form_.lbxOptions_->item(row)->checkState(), Qt::Unchecked) << row;
    EXPECT_TRUE(form_.btnOK->isEnabled());
    QTest::mouseClick(form_.btnMarkAll, Qt::LeftButton);
    for (int row = 0; row < form_.lbxOptions_->count(); ++row)
        EXPECT_EQ(form_.lbxOptions_->item(row)->checkState(), Qt::Checked) << row;
    EXPECT_FALSE(form_.btnOK->isEnabled());
}

TEST_F(TailoringForm, NewSectionsOnlyOffersContinue) {
    // The new-sections flag is set before Load, and form_ was already loaded without it, so this
    // test builds a dialog of its own.
    TailoringForms::frmTailorProject f;
    f.bNewSectsOnly = true;
    f.Sections.Add("03 30 00", 0);
    f.Load();
    EXPECT_EQ(ui::fromQt(f.windowTitle()), "Tailor New Sections in Master: MAST1");
    EXPECT_EQ(ui::fromQt(f.btnCancel->text()), "Continue");
    EXPECT_TRUE(sections_test::SaveScreenshot(f, "frmTailorProject_NewSections"));
}

// The export dialog draws its model and hands its clicks back: the web rule follows the boxes.
TEST_F(TailoringForm, ExportDialogShowsItsSettingsAndRules) {
    Projects::CurProj() = job_;
    TailoringForms::frmExportTailoringOptions e;
    e.Form_Load();
    EXPECT_EQ(ui::fromQt(e.windowTitle()), "Export Tailoring Options");
    EXPECT_EQ(ui::fromQt(e.file.txtFileName->text()), "TailoringOptionData");
    EXPECT_TRUE(e.file.txtLocation->isReadOnly());
    EXPECT_FALSE(e.web.WebUseColor_chk->isEnabled());
    EXPECT_FALSE(e.mail.txtWhoTo->isEnabled());
    e.web.CreateWebFile_chk->setChecked(true);
    EXPECT_EQ(1, e.CreateWebFile_chk);
    EXPECT_TRUE(e.web.WebUseColor_chk->isEnabled());
    EXPECT_FALSE(e.web.WebEveryOtherRow_rad->isEnabled());
    // setChecked also works on a disabled button, so the row rule can be tried without turning
    // colour on first.
    e.web.WebEveryOtherRow_rad->setChecked(true);
    EXPECT_TRUE(e.WebEveryOtherRow_rad);
    EXPECT_FALSE(e.WebDoNotColorRows_rad);
    EXPECT_TRUE(e.web.WebNumberOfRowsPerColor_txt->isEnabled());
    e.mail.chkEmail->setChecked(true);
    EXPECT_TRUE(e.mail.txtWhoTo->isEnabled() && e.mail.cmdAdBook->isEnabled() && e.mail.cmdClear->isEnabled());
    EXPECT_TRUE(sections_test::SaveScreenshot(e, "frmExportTailoringOptions"));
}

// The reference processing dialog follows its model: pages, the list frame and its entries.
TEST_F(TailoringForm, ReferenceProcessingShowsItsPagesAndList) {
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    Projects::gCnMasters()
        ->Add(sections_test::kMasterPath, std::string(sections_test::kMasterPath) + ",n,n,n", "MAST1")
        ->Title("SAMPLE OFFICE MASTER");
    Tools::QMSaveSetting(Tools::kAppName, "Settings", "Supp Ref Path", "C:\\QM\\SUPP.REF");
    TailoringForms::frmRefProc f;
    f.Load();
    EXPECT_EQ(ui::fromQt(f.windowTitle()), "Reference Processing for MAST1");
    // The rows are MAST1's own list, the supplemental list and the ledger; column 0 holds the name
    // and column 1 the title.
    ASSERT_EQ(f.lvRefList_->topLevelItemCount(), 3);  // with the shipped ledger
    EXPECT_EQ(ui::fromQt(f.lvRefList_->topLevelItem(0)->text(1)), "SAMPLE OFFICE MASTER");
    EXPECT_EQ(ui::fromQt(f.lblPath_->text()), "C:\\QM\\Masters\\MAST1\\Master.Ref");
    EXPECT_FALSE(f.cmdFilePath->isEnabled());
    EXPECT_TRUE(sections_test::SaveScreenshot(f, "frmRefProc"));
    const int full = f.height();
    f.optAct_[2]->click();
    // The dialog is never shown here, so isVisible would be false for the frame in either state;
    // isHidden tells whether the frame itself was hidden.
    EXPECT_TRUE(f.frmRefList->isHidden());
    EXPECT_LT(f.height(), full);
    EXPECT_FALSE(f.chkRemUnu_->isEnabled());
    f.tabRefOpt_->setCurrentIndex(1);
    EXPECT_EQ(f.tabRefOpt, Tailoring::kSupplementalPage);
    EXPECT_TRUE(f.frames_[1]->isEnabled());
    EXPECT_FALSE(f.frames_[0]->isEnabled());
    // Choosing to generate brings back the frame that the remove-all choice had hidden, now with
    // "(none)" as its first row.
    f.optSAct_[0]->click();
    EXPECT_FALSE(f.frmRefList->isHidden());
    EXPECT_EQ(ui::fromQt(f.lvRefList_->topLevelItem(0)->text(0)), "(none)");
    EXPECT_TRUE(sections_test::SaveScreenshot(f, "frmRefProc_Supplemental"));
    f.tabRefOpt_->setCurrentIndex(2);
    EXPECT_TRUE(f.frmRefList->isHidden());
    EXPECT_TRUE(sections_test::SaveScreenshot(f, "frmRefProc_Master"));
    Projects::gCnMasters() = std::make_shared<CnMasters>();
}

// After a run the dialog stays with OK disabled and Cancel reading "Close", until the user
// ends it: a click on Close, or Escape, hides it and its modal loop returns, so the main
// window takes clicks again.
class RunRefProc : public TailoringForms::frmRefProc {
public:
    // Puts the model into the state a finished run leaves and redraws the widgets, without
    // processing a section.
    void AsAfterARun() {
        btnCancelCaption = "Close";
        btnOKEnabled = false;
        ModelChanged();
    }
};

TEST_F(TailoringForm, AfterARunCloseOrEscapeEndsTheReferenceProcessingDialog) {
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    Projects::gCnMasters()
        ->Add(sections_test::kMasterPath, std::string(sections_test::kMasterPath) + ",n,n,n", "MAST1")
        ->Title("SAMPLE OFFICE MASTER");
    for (const bool escape : {false, true}) {
        RunRefProc f;
        f.Load();
        f.AsAfterARun();
        // RunModal blocks, so the checks and the click are queued beforehand and run once its
        // event loop turns.
        QTimer::singleShot(0, &f, [&f, escape] {
            EXPECT_EQ("Close", ui::fromQt(f.btnCancel->text()));
            EXPECT_FALSE(f.btnOK->isEnabled());
            if (escape) QTest::keyClick(&f, Qt::Key_Escape);
            else QTest::mouseClick(f.btnCancel, Qt::LeftButton);
        });
        // Ends the loop after five seconds if the click or key did not, so a failure shows as -1
        // instead of a hanging test. With f as its context the timer dies with the dialog.
        QTimer::singleShot(5000, &f, [&f] { f.done(-1); });
        EXPECT_NE(-1, f.RunModal()) << (escape ? "Escape" : "Close");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(nullptr, QApplication::activeModalWidget());
    }
    Projects::gCnMasters() = std::make_shared<CnMasters>();
}

}  // namespace
