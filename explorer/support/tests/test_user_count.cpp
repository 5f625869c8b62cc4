// The user count against the local TLS server as the web host: the counter page's query
// by the answer, the access code of Support.ini, and a failed request.
#include <gtest/gtest.h>

#include <string>

#include "explorer/support/SupportContact.h"
#include "explorer/support/UserCount.h"
#include "explorer/support/tests/support_fixture.h"
#include "testkit/row_name.h"
#include "testkit/user_count.h"

namespace {

class SupportUserCount : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        Startup::Globals().sVersion = "4.1.0.610";
        // Each test starts with a user who has not been counted, whatever ran before it.
        testkit::SetUserCounted(false);
        Set("Settings", "Web Host", "https://localhost:" + std::to_string(server_.Port()));
        // A stored number of tries lets the tests tell success, which clears it, from failure,
        // which leaves it at 3.
        Set("Immutable", "Quillmark Counter Tries", "3");
        server_.Serve("/qmdownloads/QMCount/QMCount.asp", "<html>counted</html>");
    }
    std::string Counter() const { return Tools::QMGetSetting(Tools::kAppName, "Immutable", "Quillmark Counter", ""); }
    std::string Tries() const {
        return Tools::QMGetSetting(Tools::kAppName, "Immutable", "Quillmark Counter Tries", "");
    }
};

struct QueryRow {
    const char* name;
    bool gov, com, prior;
    // The exact text after the question mark; the test compares the whole request, so an extra
    // parameter would fail it.
    const char* query;
};

class SupportUserCountQuery : public SupportUserCount, public ::testing::WithParamInterface<QueryRow> {};

TEST_P(SupportUserCountQuery, ReportsTheClassAndCounts) {
    const QueryRow& row = GetParam();
    box.Ui().AnswerMessage(win::IDOK, "Thank you for allowing us to count you!");
    // The first member is the access code. It is empty here, so the count has to go through the
    // web host.
    EXPECT_TRUE(Support::CountUser({"", row.gov, row.com, row.prior}));
    ASSERT_EQ(1u, server_.Requests().size());
    EXPECT_EQ(std::string("/qmdownloads/QMCount/QMCount.asp?") + row.query, server_.Requests()[0]);
    // Success is recorded by storing the running version as the counter, and the remaining tries
    // are removed.
    EXPECT_EQ("4.1.0.610", Counter());
    EXPECT_EQ("", Tries());
}

// The class is sent even when neither box applies, as an empty value, and an earlier count adds
// "&duplicate=1".
INSTANTIATE_TEST_SUITE_P(Rows, SupportUserCountQuery,
                         ::testing::Values(QueryRow{"Neither", false, false, false, "quillmarkuser="},
                                           QueryRow{"Government", true, false, false, "quillmarkuser=government"},
                                           QueryRow{"CommercialCountedBefore", false, true, true,
                                                    "quillmarkuser=commercial&duplicate=1"}),
                         testkit::RowName());

TEST_F(SupportUserCount, TheAccessCodeCountsWithoutARequestInEitherCase) {
    EXPECT_EQ("5216K3058", Support::SupportValue("AccessCode"));
    for (const char* code : {"5216K3058", "5216k3058"}) {
        // The first pass stores the version, so the counter is emptied again; otherwise the second
        // pass could succeed without counting anything.
        Set("Immutable", "Quillmark Counter", "");
        box.Ui().AnswerMessage(win::IDOK, "Thank you.");
        EXPECT_TRUE(Support::CountUser({code}));
        EXPECT_EQ("4.1.0.610", Counter());
    }
    // The code is settled on this computer: the user counts as counted, but the server hears
    // nothing.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(SupportUserCount, TheCodeMatchesOnlyAsItStands) {
    EXPECT_FALSE(Support::IsAccessCode("5216K3058 ", "5216K3058"));
    EXPECT_FALSE(Support::IsAccessCode("5216K3059", "5216K3058"));
    // An empty entry does not match even when the expected code is empty too, so a missing code in
    // the support file cannot count anyone.
    EXPECT_FALSE(Support::IsAccessCode("", ""));
    EXPECT_TRUE(Support::IsAccessCode("5216k3058", "5216K3058"));
}

TEST_F(SupportUserCount, ACodeWithATrailingBlankIsReportedAsAnyText) {
    box.Ui().AnswerMessage(win::IDOK, "Thank you for allowing us to count you!");
    // The blank is not trimmed, so the text is no access code and the count goes out as an
    // ordinary request.
    EXPECT_TRUE(Support::CountUser({"5216K3058 "}));
    EXPECT_EQ(1u, server_.Requests().size());
}

TEST_F(SupportUserCount, AFailedRequestLeavesTheUserUncounted) {
    Set("Settings", "Web Host", "https://127.0.0.1:1");
    box.Ui().AnswerMessage(win::IDOK, "Please contact the Quillmark support desk at 555-0142 for assistance.");
    EXPECT_FALSE(Support::CountUser({}));
    EXPECT_EQ("", Counter());
    // The tries keep the value from SetUp, and the empty counter leaves the user open to being
    // counted later.
    EXPECT_EQ("3", Tries());
    EXPECT_EQ("Not Counted", box.Ui().Prompts().at(0).title);
}

}  // namespace
