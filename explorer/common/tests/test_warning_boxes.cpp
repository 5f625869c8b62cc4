/*
 * Tests the warning box, the OK to All box and the backup prompt through their real forms. A
 * handler queued with AnswerForm runs while the form is open, checks what it shows and presses a
 * button; the call under test then returns, and its answer, the stored setting and the side
 * effects are checked. The answers travel through the settings store: what the warning box saves
 * under its key decides whether the backup prompt asks next time.
 */
#include <gtest/gtest.h>

#include <optional>

#include "explorer/base/CommonForms.h"
#include "explorer/base/Tools_OkAll.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/common/Tools_BackupPrompt.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/common/forms/frmOkAll.h"
#include "explorer/common/forms/frmWarning.h"
#include "explorer/common/tests/forms_fixture.h"
#include "platform/fault.h"
#include "testkit/row_name.h"

namespace {

using formstest::FormsTest;

// A stored value, or nothing when the key is missing.
std::optional<std::string> StoredWarningSetting(const std::string& section, const std::string& key) {
    // Passed as the default, so a missing key comes back as this text while a stored empty value
    // still counts as stored.
    const std::string missing = "<missing>";
    std::string value = Tools::QMGetSetting("Quillmark", section, key, missing);
    return value == missing ? std::nullopt : std::optional<std::string>(value);
}

enum class Press { OK, No, Cancel, CloseBox };

void Click(frmWarning& box, Press press) {
    switch (press) {
        case Press::OK:
            box.btnOK->click();
            break;
        case Press::No:
            box.btnNo->click();
            break;
        case Press::Cancel:
            box.btnCancel->click();
            break;
        case Press::CloseBox:
            // Closes the window without any button's click, as its frame would.
            box.close();
            break;
    }
}

struct AnswerRow {
    const char* name;
    bool checkIsTrue;
    bool ticked;
    Press press;
    std::string regKey;
    // Nothing here means that the key must still be missing after the box has closed.
    std::optional<std::string> stored;
    bool okPressed, cancelPressed;
};

class WarningAnswers : public FormsTest, public ::testing::WithParamInterface<AnswerRow> {};

TEST_P(WarningAnswers, StoreTheCheckBoxByTheRuleOfTheSense) {
    const AnswerRow& row = GetParam();
    auto warning = CommonForms::NewWarning();
    warning->SetCaption("Question");
    warning->SetMessage("Go on?");
    warning->SetNoVisible(true);
    warning->SetCancelVisible(true);
    warning->RegKey = row.regKey;
    warning->bCheckIsTrue = row.checkIsTrue;
    // Queued before Show, which does not return until the form has been answered.
    box.Ui().AnswerForm("frmWarning", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmWarning&>(f);
        form.chkDontShowAgain->setChecked(row.ticked);
        Click(form, row.press);
        return 0;
    });
    warning->Show(0);
    // The test never sets the section, so this is the value the box has by default.
    EXPECT_EQ(warning->RegSection, "Settings");
    EXPECT_EQ(StoredWarningSetting("Settings", "Warn Me"), row.stored);
    EXPECT_EQ(warning->bOKPressed, row.okPressed);
    EXPECT_EQ(warning->bCancelPressed, row.cancelPressed);
}

// OK and No both store, Cancel and the close box do not. With bCheckIsTrue false the stored text
// is the inverse of the tick, so ticked gives "False"; with true it follows the tick, so ticked
// gives "True". An empty key stores nothing even on OK. The close box sets neither flag, which
// tells it from Cancel.
INSTANTIATE_TEST_SUITE_P(
    Rows, WarningAnswers,
    ::testing::Values(
        AnswerRow{"StillWantedTickedOk", false, true, Press::OK, "Warn Me", "False", true, false},
        AnswerRow{"StillWantedUntickedOk", false, false, Press::OK, "Warn Me", "True", true, false},
        AnswerRow{"StillWantedTickedNo", false, true, Press::No, "Warn Me", "False", false, false},
        AnswerRow{"CancelStoresNothing", false, true, Press::Cancel, "Warn Me", std::nullopt, false, true},
        AnswerRow{"CloseBoxStoresNothing", false, true, Press::CloseBox, "Warn Me", std::nullopt, false, false},
        AnswerRow{"NoLongerWantedTickedOk", true, true, Press::OK, "Warn Me", "True", true, false},
        AnswerRow{"NoLongerWantedUntickedNo", true, false, Press::No, "Warn Me", "False", false, false},
        AnswerRow{"EmptyKeyStoresNothing", false, true, Press::OK, "", std::nullopt, true, false}),
    testkit::RowName());

// A failed write of the answer is reported, and the box still answers.
TEST_F(FormsTest, AnAnswerThatCannotBeStoredIsReported) {
    auto warning = CommonForms::NewWarning();
    warning->RegKey = "Warn Me";
    box.Ui().AnswerForm("frmWarning", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmWarning&>(f);
        form.chkDontShowAgain->setChecked(true);
        // Armed only now, just before the click, so that the failure hits the write of the answer
        // and no earlier one.
        win::fault::Arm("registry.write");
        form.btnOK->click();
        return 0;
    });
    // The error message appears while Show is still running, so its answer has to be queued
    // beforehand.
    box.Ui().AnswerMessage(win::IDOK, " while saving the setting Warn Me");
    warning->Show(0);
    // Disarmed before anything else uses the store, as the fault setting is not tied to this
    // test's objects.
    win::fault::Clear();
    EXPECT_TRUE(warning->bOKPressed);
    EXPECT_EQ(StoredWarningSetting("Settings", "Warn Me"), std::nullopt);
}

struct GeometryRow {
    const char* name;
    std::string message;
    CommonForms::WarningIcon icon;
    bool no, cancel;
    QRect ok;  // twips
    QString okText;
    int clientWidth, clientHeight;  // twips
};

class WarningGeometry : public FormsTest, public ::testing::WithParamInterface<GeometryRow> {};

TEST_P(WarningGeometry, TheFormTakesTheLayoutOfItsContents) {
    const GeometryRow& row = GetParam();
    auto warning = CommonForms::NewWarning();
    warning->SetMessage(row.message);
    warning->SetNoVisible(row.no);
    warning->SetCancelVisible(row.cancel);
    warning->ShowIcon(row.icon);
    box.Ui().AnswerForm("frmWarning", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmWarning&>(f);
        EXPECT_EQ(Twips::TwipsOf(form.btnOK), row.ok);
        EXPECT_EQ(form.btnOK->text(), row.okText);
        // Form sizes are compared in pixels, so the twips of the row are converted first; the
        // button's rectangle is converted the other way, to twips.
        EXPECT_EQ(form.width(), Twips::Pixels(row.clientWidth));
        EXPECT_EQ(form.height(), Twips::Pixels(row.clientHeight));
        // isHidden reports the icon's own state, whether or not the form around it is on screen.
        EXPECT_EQ(form.imgExclam->isHidden(), row.icon != CommonForms::WarningIcon::Exclamation);
        EXPECT_TRUE(form.imgQuest->isHidden());
        form.btnOK->click();
        return 0;
    });
    warning->Show(0);
}

// Two more lines of text move OK down by 420 twips, from 1440 to 1860, and make the form 420
// taller, from 2010 to 2430: 210 for a line. Without the icon the form is 960 narrower. OK alone
// sits in the middle, 3360 + 1095 + 3360 = 7815. Beside a second button its left margin leaves
// 2355 for the pair at both widths: 7815 - 2 * 2730 and 6855 - 2 * 2250. OK reads "Yes" when No is
// shown with it.
INSTANTIATE_TEST_SUITE_P(
    Rows, WarningGeometry,
    ::testing::Values(GeometryRow{"OneLineYesNo", "One line.", CommonForms::WarningIcon::Exclamation, true, false,
                                  QRect(2730, 1440, 1095, 375), QStringLiteral("Yes"), 7815, 2010},
                      GeometryRow{"ThreeLinesOkAlone", "First.\nSecond.\nThird.", CommonForms::WarningIcon::Exclamation,
                                  false, false, QRect(3360, 1860, 1095, 375), QStringLiteral("OK"), 7815, 2430},
                      GeometryRow{"NoIconOkCancel", "One line.", CommonForms::WarningIcon::None, false, true,
                                  QRect(2250, 1440, 1095, 375), QStringLiteral("OK"), 6855, 2010}),
    testkit::RowName());

struct OkAllRow {
    const char* name;
    int press;  // 0 OK, 1 OK to All, 2 the close box
    // The return value of OkAll: 1 for OK, 2 for OK to All and 0 when the box is just closed.
    std::int16_t answer;
};

class OkAllAnswers : public FormsTest, public ::testing::WithParamInterface<OkAllRow> {};

TEST_P(OkAllAnswers, ReturnTheChoice) {
    const OkAllRow& row = GetParam();
    box.Ui().AnswerForm("frmOkAll", [&](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmOkAll&>(f);
        EXPECT_EQ(form.lblMessage->text(), QStringLiteral("Section 01 10 00 conflicts."));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Submittal Format Conflict"));
        // The choice starts at 0, which is why closing the box without a button answers 0.
        EXPECT_EQ(form.choice, 0);
        if (row.press == 0) form.btnOk->click();
        if (row.press == 1) form.btnOkAll->click();
        if (row.press == 2) form.close();
        return 0;
    });
    EXPECT_EQ(Tools::OkAll("Section 01 10 00 conflicts.", 7), row.answer);
    EXPECT_EQ(box.Ui().Beeps(), 1);
    // The arrow hourglass is in place after the call, whichever way the box was closed.
    EXPECT_EQ(Screen::MousePointer(), Screen::vbArrowHourglass);
}

INSTANTIATE_TEST_SUITE_P(Rows, OkAllAnswers,
                         ::testing::Values(OkAllRow{"Ok", 0, 1}, OkAllRow{"OkToAll", 1, 2},
                                           OkAllRow{"ClosedByFrame", 2, 0}),
                         testkit::RowName());

// The backup prompt's decision paths.
struct WarningBoxesPromptRow {
    const char* name;
    std::optional<std::string> before;  // the do-not-ask setting before the call
    std::optional<Press> press;         // nothing: the box must not appear
    bool ticked;
    std::int16_t answer;
    // The setting after the call; it equals before wherever the box was skipped or cancelled.
    std::optional<std::string> after;
    int backups;
};

class BackupPrompt : public FormsTest, public ::testing::WithParamInterface<WarningBoxesPromptRow> {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        Projects::CurProj().Name = "ABC";
        Projects::CurProj().PType = Projects::kMaster;
        // Takes the place of the main window's backup: it counts the calls and checks that the
        // prompt passes no restore name and no automatic OK.
        MainWindowCalls::SetQMBackup([this](const std::string& restore, bool clickOK) {
            EXPECT_EQ(restore, "");
            EXPECT_FALSE(clickOK);
            ++backups;
            return true;
        });
    }
    void TearDown() override {
        // The function holds a pointer to this fixture, so it has to go before the fixture does.
        MainWindowCalls::SetQMBackup(nullptr);
        FormsTest::TearDown();
    }
    int backups = 0;
};

TEST_P(BackupPrompt, AsksOnlyWhenWantedAndStoresTheAnswer) {
    const WarningBoxesPromptRow& row = GetParam();
    // Without a value the key stays missing, which is a case of its own: the prompt then asks.
    if (row.before) Tools::QMSaveSetting("Quillmark", "Settings", Tools::kBackupPromptSaveAll, *row.before);
    // No handler is queued for the rows in which the box must not appear.
    if (row.press) {
        box.Ui().AnswerForm("frmWarning", [&](ui::ModalForm& f) {
            auto& form = dynamic_cast<frmWarning&>(f);
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Backup Master ABC?"));
            EXPECT_EQ(form.Message->text(), QStringLiteral("We strongly recommend that you back up the files in this "
                                                           "Master before continuing.  Would you like to back up "
                                                           "Master ABC now?"));
            EXPECT_TRUE(form.lblSubTitle->isHidden());
            EXPECT_FALSE(form.imgQuest->isHidden());
            EXPECT_FALSE(form.chkDontShowAgain->isHidden());
            // The prompt offers No as well, so the OK button carries the text "Yes".
            EXPECT_EQ(form.btnOK->text(), QStringLiteral("Yes"));
            form.chkDontShowAgain->setChecked(row.ticked);
            Click(form, *row.press);
            return 0;
        });
    }
    EXPECT_EQ(Tools::QMPromptBackup(Tools::kBackupPromptSaveAll, "Settings", 0), row.answer);
    EXPECT_EQ(StoredWarningSetting("Settings", Tools::kBackupPromptSaveAll), row.after);
    EXPECT_EQ(backups, row.backups);
}

// The box appears for "True" or a missing key; any other text, such as "0", skips it and is left
// as it was. The answer is 1 for Yes, 0 for No or a skipped box and -1 for Cancel, and only Yes
// runs the backup. A Yes without the tick stores "True", so the prompt will ask again, while a
// ticked Cancel changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, BackupPrompt,
    ::testing::Values(WarningBoxesPromptRow{"DoNotAskSkipsTheBox", "False", std::nullopt, false, 0, "False", 0},
                      WarningBoxesPromptRow{"AnotherValueSkipsTheBox", "0", std::nullopt, false, 0, "0", 0},
                      WarningBoxesPromptRow{"YesRunsTheBackup", "True", Press::OK, false, 1, "True", 1},
                      WarningBoxesPromptRow{"NothingStoredAsks", std::nullopt, Press::OK, false, 1, "True", 1},
                      WarningBoxesPromptRow{"TickedNoStoresFalse", std::nullopt, Press::No, true, 0, "False", 0},
                      WarningBoxesPromptRow{"TickedCancelStoresNothing", "True", Press::Cancel, true, -1, "True", 0}),
    testkit::RowName());

// No project is set and no handler queued; the prompt answers 0, as if the user had said No, and
// the caller goes on.
TEST_F(FormsTest, BackupPromptWithoutACurrentProjectAsksNothing) {
    EXPECT_EQ(Tools::QMPromptBackup(Tools::kBackupPromptConvert, "Settings", 0), 0);
}

TEST_F(FormsTest, BackupPromptNamesAJob) {
    Projects::CurProj().Name = "HOSPITAL";
    // The project type picks the word in the title: "Job" here, "Master" in the table above.
    Projects::CurProj().PType = Projects::kJob;
    box.Ui().AnswerForm("frmWarning", [](ui::ModalForm& f) {
        auto& form = dynamic_cast<frmWarning&>(f);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Backup Job HOSPITAL?"));
        form.btnNo->click();
        return 0;
    });
    EXPECT_EQ(Tools::QMPromptBackup(Tools::kBackupPromptConvert, "Settings", 0), 0);
}

}  // namespace
