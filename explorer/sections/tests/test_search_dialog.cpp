/*
 * Drives the search dialog through its own controls and checks when it accepts a replacement,
 * warns, refuses or locks the field. Each test gets a fresh form with a job as the current
 * project. Answers to messages and to the warning form must be prepared before the click or text
 * change that brings them up. Afterwards the tests read the form's result fields, the stored
 * settings and the recorded prompts.
 */
#include <QTest>
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/common/forms/frmInput.h"
#include "explorer/common/forms/frmSearchReplaceWarning.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "testkit/row_name.h"

namespace {

using formstest::FormsTest;

class SectionsSearchDialog : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        Projects::CurProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\HOSPITAL"};
    }
    // Sets the whole text in one step without key events, so tests about the Enter key type
    // through QTest instead.
    static void Type(QPlainTextEdit* field, const char* text) { field->setPlainText(QString::fromLatin1(text)); }
    // The warning answered through its controls: 1 go ahead, 0 go back, -1 its close box.
    void AnswerWarning(int answer, bool never = false) {
        // Only registers the handler, which runs once the warning opens. If some other form
        // arrived, the cast to a reference would throw instead of going on with a wrong type.
        box.Ui().AnswerForm("frmSearchReplaceWarning", [=](ui::ModalForm& f) {
            auto& warning = dynamic_cast<frmSearchReplaceWarning&>(f);
            EXPECT_EQ(ui::fromQt(warning.lblWarning->text()).substr(0, 28), "There could be instances whe");
            // Ticked before a button is pressed, because the button ends the form.
            if (never) warning.chkAgain->click();
            if (answer == 1) warning.cmdOK->click();
            else if (answer == 0) warning.cmdCancel->click();
            else warning.close();
            return 0;
        });
    }
    frmInput form;
};

TEST_F(SectionsSearchDialog, TagsInTheSearchTextRefuseAReplacement) {
    // Tags are refused from both sides: first a replacement is typed while the search text holds a
    // tag, later a bracket enters the search text while a replacement stands. The first case
    // empties the replacement, the second leaves the "x" in place.
    Type(form.txtInp, "<TXT>");
    box.Ui().AnswerMessage(win::IDOK, "Tags cannot be replaced at this time.  Clear any tags and '<' '>' characters");
    Type(form.txtReplace, "x");
    EXPECT_EQ(form.ReplaceText(), "");
    EXPECT_FALSE(form.lblReplace->isEnabled());
    Type(form.txtInp, "a");
    Type(form.txtReplace, "x");
    EXPECT_TRUE(form.lblReplace->isEnabled());
    EXPECT_TRUE(form.Timer1->isActive());
    box.Ui().AnswerMessage(win::IDOK, "Tags cannot be replaced at this time.");
    Type(form.txtInp, "a<");
    EXPECT_EQ(form.ReplaceText(), "x");
    // Compared in full because the first message starts with the same sentence; this shows that
    // the shorter one came up the second time.
    EXPECT_EQ(box.Ui().Prompts().at(1).text, "Tags cannot be replaced at this time.");
}

struct ReplaceRuleRow {
    const char* name;
    const char* search;
    const char* replacement;
    bool wholeWord;
    int warning;  // the answer to the warning, or -2 when it must not show
    // The refusal expected on the click, or null when there should be none.
    const char* message;
    // Holds for both result fields: an accepted replacement sets OK and bWithReplacement, a
    // refused one leaves both false.
    bool accepted;
};

class SectionsReplaceRules : public SectionsSearchDialog, public ::testing::WithParamInterface<ReplaceRuleRow> {};

TEST_P(SectionsReplaceRules, DecideWhetherTheDialogCloses) {
    const ReplaceRuleRow& row = GetParam();
    Type(form.txtInp, row.search);
    Type(form.txtReplace, row.replacement);
    form.chkWholeWord->setChecked(row.wholeWord);
    if (row.warning != -2) AnswerWarning(row.warning);
    if (row.message != nullptr) box.Ui().AnswerMessage(win::IDOK, row.message);
    form.btnReplace->click();
    EXPECT_EQ(form.OK, row.accepted);
    EXPECT_EQ(form.bWithReplacement, row.accepted);
}

// An empty replacement brings up the warning, and its close box counts as going back. A search
// text with a leading blank skips the warning, but together with the whole word option it is
// refused outright.
INSTANTIATE_TEST_SUITE_P(
    Rules, SectionsReplaceRules,
    ::testing::Values(
        ReplaceRuleRow{"Different", "word", "other", false, -2, nullptr, true},
        ReplaceRuleRow{"SameText", "word", "word", false, -2,
                       "Please select a replacement text that is different from the original text.", false},
        ReplaceRuleRow{"EmptyGoAhead", "word", "", false, 1, nullptr, true},
        ReplaceRuleRow{"EmptyGoBack", "word", "", false, 0, nullptr, false},
        ReplaceRuleRow{"EmptyCloseBoxGoesBack", "word", "", false, -1, nullptr, false},
        ReplaceRuleRow{"LeadingBlankNoWarning", " word", "", false, -2, nullptr, true},
        ReplaceRuleRow{"LeadingBlankWholeWord", " word", "", true, -2,
                       "You may not use spaces at either end of the string to be searched along with the\r\n"
                       "'Search Whole Word' option being selected.  Please unselect the option first.",
                       false}),
    testkit::RowName());

TEST_F(SectionsSearchDialog, WarningNotShownAgainOnceAskedSo) {
    Type(form.txtInp, "word");
    // Set as if an earlier warning had been accepted; going back now must still win over it.
    form.mbUserWantsToGoAhead = true;
    AnswerWarning(0, true);
    form.btnReplace->click();
    EXPECT_FALSE(form.OK);
    // The wish is stored even though the warning itself was answered with going back.
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Settings", "Display Warning Message", ""), "1");
    // No answer is prepared for this click: the stored setting keeps the warning away and the
    // empty replacement is accepted.
    form.btnReplace->click();
    EXPECT_TRUE(form.OK);
}

TEST_F(SectionsSearchDialog, EnterCancelsWhileAReplacementIsTyped) {
    Type(form.txtInp, "word");
    QTest::keyClicks(form.txtReplace, "x");
    // Return presses the default button, and a single typed character moves that role from Find to
    // Cancel. Deleting it gives the role back, so the next Return starts a plain search.
    EXPECT_TRUE(form.btnCancel->isDefault());
    QTest::keyClick(form.txtReplace, Qt::Key_Return);
    EXPECT_FALSE(form.OK);
    QTest::keyClick(form.txtReplace, Qt::Key_Backspace);
    EXPECT_TRUE(form.btnFind->isDefault());
    QTest::keyClick(form.txtReplace, Qt::Key_Return);
    EXPECT_TRUE(form.OK);
    EXPECT_FALSE(form.bWithReplacement);
}

TEST_F(SectionsSearchDialog, ReplacementLockedForAReadOnlyMaster) {
    Projects::gCnMasters()->Add("R:\\MAST1", "R:\\MAST1,n,n,y", "MAST1");
    Projects::CurProj() = {.Name = "MAST1", .PType = Projects::kMaster, .path = "R:\\MAST1"};
    // The lock is worked out on activation, so the handler is called again after each change of
    // the current project.
    form.Form_Activate();
    EXPECT_FALSE(form.txtReplace->isEnabled());
    Projects::CurProj() = {.Name = "MAST2", .PType = Projects::kMaster, .path = "C:\\MAST2"};
    form.Form_Activate();
    EXPECT_TRUE(form.txtReplace->isEnabled());
    // The list of masters is shared by all tests, so a fresh one keeps MAST1 from reaching later
    // tests.
    Projects::gCnMasters() = std::make_shared<CnMasters>();
}

TEST_F(SectionsSearchDialog, ReminderBlinksAndBackupOpensOverTheDialog) {
    // The handler is called directly, so no real time has to pass. The calls alternate: the
    // reminder shows with an interval of 500 ms, then the bar is blank for 100 ms.
    form.Timer1_Timer();
    EXPECT_EQ(form.sb1->currentMessage(), QStringLiteral("Please consider backing up first!"));
    EXPECT_EQ(form.Timer1->interval(), 500);
    form.Timer1_Timer();
    EXPECT_EQ(form.sb1->currentMessage(), QString());
    EXPECT_EQ(form.Timer1->interval(), 100);
    win::HWND owner = 0;
    MainWindowCalls::SetShowBackup([&](win::HWND hwnd) { owner = hwnd; });
    const win::HWND self = ui::RegisterWindow(&form);
    form.cmdBackup->click();
    // The callback refers to the local owner variable, so it must be taken out before the test
    // returns.
    MainWindowCalls::SetShowBackup(nullptr);
    // The backup window receives this dialog's handle as its owner, which is what makes it open
    // over the dialog.
    EXPECT_EQ(owner, self);
    EXPECT_EQ(form.cmdBackup->text(), QStringLiteral("Backup "));
}

}  // namespace
