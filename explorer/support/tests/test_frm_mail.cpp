// The Send To dialog offscreen, driven through its controls: product support as it opens,
// one typed recipient or a typed list (empty pieces dropped), no recipient refused, the
// address book that is not there, Clear Names and Cancel.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "explorer/sections/tests/screenshot.h"
#include "explorer/support/SupportContact.h"
#include "explorer/support/forms/frmMail.h"
#include "explorer/support/tests/qt_forms.h"
#include "explorer/support/tests/support_fixture.h"
#include "platform/qt/qt_text.h"
#include "testkit/row_name.h"

namespace {

using SupportForms::frmMail;

// Fixture that opens the Send To dialog for each test. The controls are driven by click() and
// setText(), which need no exposed window, so SetUp does not wait for one.
class SupportFrmMail : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        form = std::make_unique<frmMail>();
        form->Form_Load();
        form->show();
    }
    void TearDown() override {
        form.reset();
        SupportTest::TearDown();
    }
    // The default "unset" tells a setting that was not stored from one stored empty.
    static std::string LastMail() { return Tools::QMGetSetting(Tools::kAppName, "Mail", "LastMail", "unset"); }
    // Other has to be picked first, because the recipient box is disabled while product support is
    // chosen. The new text replaces the old.
    void Type(const char* recipients) {
        form->optOther->click();
        form->txtWhoTo_->setText(QString::fromLatin1(recipients));
    }

    std::unique_ptr<frmMail> form;
};

TEST_F(SupportFrmMail, ItOpensOnProductSupport) {
    EXPECT_TRUE(form->optQM_->isChecked());
    // The three are joined by "or" inside EXPECT_FALSE, so a single enabled control fails the
    // check.
    EXPECT_FALSE(form->txtWhoTo_->isEnabled() || form->cmdAdBook->isEnabled() || form->cmdClear->isEnabled());
    EXPECT_TRUE(sections_test::SaveScreenshot(*form, "frmMail"));
    form->txtSub_->setText(QStringLiteral("Pump noise"));
    form->txtMess_->setPlainText(QStringLiteral("See the attached section."));
    form->cmdOk->click();
    EXPECT_TRUE(form->isOk);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Support::SupportValue("EMail"), form->whoto);
    EXPECT_TRUE(form->addrss.empty());
    EXPECT_EQ("Pump noise", form->txtSub);
    EXPECT_EQ("See the attached section.", form->txtMess);
    // Mail to product support does not count as a typed recipient, so the last-mail setting stays
    // untouched.
    EXPECT_EQ("unset", LastMail());
}

// The result of one typed text. A single recipient lands in whoto with addrss empty; several land
// in addrss with whoto empty.
struct TypedRow {
    const char* name;
    const char* typed;
    const char* whoto;
    std::vector<std::string> addrss;
};

class SupportFrmMailTyped : public SupportFrmMail, public ::testing::WithParamInterface<TypedRow> {};

TEST_P(SupportFrmMailTyped, OkSplitsTheTypedRecipients) {
    const TypedRow& row = GetParam();
    Type(row.typed);
    // Typing a recipient switches the address book button off, although picking Other had switched
    // it on.
    EXPECT_FALSE(form->cmdAdBook->isEnabled());
    form->cmdOk->click();
    EXPECT_TRUE(form->isOk);
    EXPECT_EQ(row.whoto, form->whoto);
    EXPECT_EQ(row.addrss, form->addrss);
    // The settings store keeps the box's text without its outer blanks.
    const std::string typed = row.typed;
    EXPECT_EQ(
        typed.substr(typed.find_first_not_of(' '), typed.find_last_not_of(' ') - typed.find_first_not_of(' ') + 1),
        LastMail());
}

// The last row splits into four pieces at its semicolons. The blank second piece and the empty one
// after the final semicolon are dropped, which leaves two recipients.
INSTANTIATE_TEST_SUITE_P(
    Rows, SupportFrmMailTyped,
    ::testing::Values(
        TypedRow{"One", "  ann@example.test ", "ann@example.test", {}},
        TypedRow{"List", "ann@example.test; bo@example.test", "", {"ann@example.test", "bo@example.test"}},
        TypedRow{
            "EmptyPiecesDropped", "ann@example.test; ;bo@example.test;", "", {"ann@example.test", "bo@example.test"}}),
    testkit::RowName());

TEST_F(SupportFrmMail, OtherWithoutRecipientsStaysOpen) {
    form->optOther->click();
    EXPECT_TRUE(form->txtWhoTo_->isEnabled() && form->cmdAdBook->isEnabled() && form->cmdClear->isEnabled());
    // Picking Other empties whoto, which held the support address when the dialog opened.
    EXPECT_EQ("", form->whoto);
    box.Ui().AnswerMessage(win::IDOK, "Please select a recipient");
    form->cmdOk->click();
    EXPECT_FALSE(form->isOk);
    // The refusal leaves the dialog open, so the same form can go on to be cancelled below.
    EXPECT_TRUE(form->isVisible());
    form->cmdCancel->click();
    EXPECT_FALSE(form->isOk);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SupportFrmMail, TheAddressBookPicksNothingAndClearNamesTypesAgain) {
    form->optOther->click();
    // One click on the address book button brings two boxes, so both answers are queued
    // beforehand, in the order they appear.
    box.Ui().AnswerMessage(win::IDOK, "No address book available");
    box.Ui().AnswerMessage(win::IDOK, "You did not select any names.");
    form->cmdAdBook->click();
    EXPECT_TRUE(form->txtWhoTo_->isEnabled());
    EXPECT_TRUE(form->addrss.empty());
    Type("ann@example.test");
    // Clear Names empties the text and gives back the address book button that typing had switched
    // off, while Other stays picked.
    form->cmdClear->click();
    EXPECT_EQ("", form->txtWhoTo_->text().toStdString());
    EXPECT_TRUE(form->optOther->isChecked());
    EXPECT_TRUE(form->cmdAdBook->isEnabled());
    form->optQM_->click();
    EXPECT_FALSE(form->txtWhoTo_->isEnabled());
    // Going back to product support restores the support address in whoto.
    EXPECT_EQ(Support::SupportValue("EMail"), form->whoto);
}

}  // namespace
