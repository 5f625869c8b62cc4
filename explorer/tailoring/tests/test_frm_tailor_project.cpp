#include <string>

#include <gtest/gtest.h>

#include <QListWidget>

#include "explorer/common/tests/forms_fixture.h"
#include "explorer/sections/tests/screenshot.h"
#include "explorer/tailoring/forms/frmTailorProject.h"
#include "explorer/tailoring/tests/tailoring_fixture.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"

namespace {

using tailoring_test::Section;
using tailoring_test::TailoringTest;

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
        emit form_.lbxOptions_->itemClicked(form_.lbxOptions_->item(row));
    }
    TailoringForms::frmTailorProject form_;
};

TEST_F(TailoringForm, ShowsTheListAndRewritesOnOk) {
    ASSERT_EQ(form_.lbxOptions_->count(), 5);
    EXPECT_EQ(ui::fromQt(form_.lbxOptions_->item(1)->text()), "       A    (1)");
    EXPECT_EQ(ui::fromQt(form_.windowTitle()), "Tailor Sections in Master: MAST1");
    EXPECT_FALSE(form_.btnOK->isEnabled());
    EXPECT_TRUE(sections_test::SaveScreenshot(form_, "frmTailorProject"));
    form_.cbApplyAll_->setChecked(true);
    Uncheck(1);
    EXPECT_EQ(form_.lbxOptions_->item(4)->checkState(), Qt::Unchecked);  // "A" of the other section too
    EXPECT_TRUE(form_.btnOK->isEnabled());
    sandbox_.Ui().AnswerMessage(win::IDOK, "Two Sections Tailored");
    form_.btnOK->click();
    EXPECT_TRUE(form_.TAIdOK);
    EXPECT_EQ(Get(MasterSection("01 10 00")), Section("<PRT>a<TAI OPT=\" B\">x</TAI></PRT>", "SUMMARY"));
    EXPECT_EQ(Get(MasterSection("03 30 00")), Section("<PRT> z</PRT>", "CONCRETE"));
}

TEST_F(TailoringForm, SectionLineClearsItsOptionsAndCancelChangesNothing) {
    Uncheck(0);
    EXPECT_EQ(form_.lbxOptions_->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form_.lbxOptions_->item(2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form_.lbxOptions_->item(4)->checkState(), Qt::Checked);
    form_.btnMarkAll->click();
    EXPECT_EQ(form_.lbxOptions_->item(1)->checkState(), Qt::Checked);
    form_.btnCancel->click();
    EXPECT_FALSE(form_.TAIdOK);
    EXPECT_EQ(Get(MasterSection("03 30 00")), Section("<PRT><TAI OPT=\"A\">y</TAI> z</PRT>", "CONCRETE"));
}

}  // namespace
