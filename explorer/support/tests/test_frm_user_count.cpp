// The user count dialog offscreen, against the local TLS server as the web host: the answer
// read from the controls (an option and the prior count, the hidden access-code box), the
// support desk's contact in its text, Cancel counting nothing, and the count's purpose.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

#include "explorer/sections/tests/screenshot.h"
#include "explorer/support/SupportContact.h"
#include "explorer/support/forms/frmUserCount.h"
#include "explorer/support/tests/qt_forms.h"
#include "explorer/support/tests/support_fixture.h"
#include "platform/qt/qt_text.h"
#include "testkit/user_count.h"

namespace {

using SupportForms::frmUserCount;

// Fixture that opens the user count dialog for a user not yet counted, with the local TLS server
// as web host. A test can then tell from the server's requests and the stored counter whether a
// count was sent and recorded.
class SupportFrmUserCount : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        // A finished count is recorded as this version, which is what Counter is compared with.
        Startup::Globals().sVersion = "4.1.0.610";
        testkit::SetUserCounted(false);
        // Without this setting the count would not go to the local server, and its list of
        // requests would say nothing.
        Set("Settings", "Web Host", "https://localhost:" + std::to_string(server_.Port()));
        server_.Serve("/qmdownloads/QMCount/QMCount.asp", "<html>counted</html>");
        form = std::make_unique<frmUserCount>();
        form->Form_Load();
        form->show();
    }
    void TearDown() override {
        form.reset();
        SupportTest::TearDown();
    }
    // An empty answer means that no count has been recorded.
    static std::string Counter() { return Tools::QMGetSetting(Tools::kAppName, "Immutable", "Quillmark Counter", ""); }

    std::unique_ptr<frmUserCount> form;
};

TEST_F(SupportFrmUserCount, OkReportsTheOptionsPicked) {
    // No option is preset, so the words in the query below come from the clicks alone.
    EXPECT_FALSE(form->optGov->isChecked() || form->optCom->isChecked() || form->chkPrior->isChecked());
    const std::string label = ui::fromQt(form->Label2_->text());
    EXPECT_NE(std::string::npos, label.find(" at " + Support::SupportValue("Phone") + " for further assistance."));
    EXPECT_NE(std::string::npos, label.find("e-mail us at " + Support::SupportValue("EMail") + "."));
    EXPECT_TRUE(sections_test::SaveScreenshot(*form, "frmUserCount"));
    form->optCom->click();
    form->chkPrior->click();
    box.Ui().AnswerMessage(win::IDOK, "Thank you for allowing us to count you!");
    form->OKButton->click();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(1u, server_.Requests().size());
    // The commercial option gives quillmarkuser=commercial and the prior count gives duplicate=1.
    // Exactly one request may arrive.
    EXPECT_EQ("/qmdownloads/QMCount/QMCount.asp?quillmarkuser=commercial&duplicate=1", server_.Requests()[0]);
    EXPECT_EQ("4.1.0.610", Counter());
}

// The code typed into the hidden box records the version like a normal count, but with no request
// to the server and with a shorter thank-you.
TEST_F(SupportFrmUserCount, TheHiddenBoxTakesTheAccessCode) {
    form->txtInput->setText(QStringLiteral("5216k3058"));
    box.Ui().AnswerMessage(win::IDOK, "Thank you.");
    form->OKButton->click();
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ("4.1.0.610", Counter());
}

TEST_F(SupportFrmUserCount, CancelCountsNothingAndTheButtonTellsWhy) {
    box.Ui().AnswerMessage(win::IDOK, "You do not need to provide us with any information about yourself");
    form->Command1->click();
    // The latest box is the one the button brought up. It only informs, and the dialog stays open
    // for Cancel.
    EXPECT_EQ("Quillmark User Counting Information", box.Ui().Prompts().back().title);
    form->CancelButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(server_.Requests().empty());
    // Cancel leaves the counter empty, so the user still stands as not counted.
    EXPECT_EQ("", Counter());
}

}  // namespace
