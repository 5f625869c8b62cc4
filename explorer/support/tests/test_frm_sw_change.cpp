// The change request dialog offscreen: it opens as an enhancement (pictured), a problem on
// this computer greys the system boxes, and what is typed reaches the saved document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>

#include "explorer/sections/tests/screenshot.h"
#include "explorer/support/forms/frmSWChange.h"
#include "explorer/support/tests/qt_forms.h"
#include "explorer/support/tests/support_fixture.h"
#include "platform/qt/qt_text.h"

namespace {

using SupportForms::frmSWChange;

// Fixture for the change request dialog. The form is a plain member, built before SetUp runs and
// destroyed after TearDown, so what it takes from settings and folders has to wait for Form_Load.
class SupportFrmSWChange : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        MakeFolder("C:\\QMSGML\\TEMPLATE\\WFORMAT");
        MakeFolder("C:\\QMSGML\\TEMPLATE\\Comment Archive");
        // Stored before Form_Load, which puts the name into the dialog's name box.
        Set("Change Request", "Name", "Ada Brook");
        form.Form_Load();
        form.show();
    }
    frmSWChange form;
};

TEST_F(SupportFrmSWChange, TypingAndSaveWriteTheDocument) {
    EXPECT_TRUE(form.optType[0]->isChecked());
    EXPECT_FALSE(form.txtSteps->isEnabled());
    EXPECT_EQ(ui::fromQt(form.Box("txtName")->text()), "Ada Brook");
    EXPECT_FALSE(form.btnDel->isVisible());
    EXPECT_TRUE(sections_test::SaveScreenshot(form, "frmSWChange"));
    // The problem type turns the boxes round: the system box is greyed and the steps, closed for
    // an enhancement, open for typing.
    form.optType[1]->click();
    EXPECT_FALSE(form.Box("txtOS")->isEnabled());
    EXPECT_TRUE(form.txtSteps->isEnabled());
    QTest::keyClicks(form.Box("txtPETitle"), QStringLiteral("Pump noise"));
    QTest::keyClicks(form.txtDesc, QStringLiteral("It hums."));
    QTest::keyClicks(form.txtSteps, QStringLiteral("Print."));
    // The fields follow each key as it is typed, before anything is saved.
    EXPECT_EQ(form.fields.title, "Pump noise");
    EXPECT_EQ(form.fields.steps, "Print.");
    // The file takes its name from the title, "Pump noise" plus .tpl, and is read back below from
    // the Comment Archive folder.
    box.Ui().AnswerMessage(win::IDOK, "This Problem Report has been saved to file name: Pump noise.tpl");
    form.btnCreate->click();
    const std::string text = Read("C:\\QMSGML\\TEMPLATE\\Comment Archive\\Pump noise.tpl");
    EXPECT_NE(text.find("<LST>It hums.</LST>"), std::string::npos);
    EXPECT_NE(text.find("<STL>Pump noise</STL>"), std::string::npos);
    // The delete button was hidden when the dialog opened and appears once a document has been
    // saved.
    EXPECT_TRUE(form.btnDel->isVisible());
}

}  // namespace
