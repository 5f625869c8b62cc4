#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "libs/help/server_probe.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"
#include "testkit/tls_server.h"

namespace {

class Probe : public ::testing::Test {
protected:
    void SetUp() override { env_.Set("QM_NETWORK", "online"); }
    testkit::Sandbox sandbox_;
    ScopedEnv env_;
};

struct ReplyCase {
    const char* name;
    const char* status;
    std::size_t headerBytes;
    int answer;
};

class ProbeReply : public Probe, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(ProbeReply, AnswersOneOnlyForAWholeOkStatus) {
    testkit::TlsServer server(testkit::PlainReply{GetParam().status, 0, GetParam().headerBytes});
    EXPECT_EQ(GetParam().answer, qmhelp::ProbeHelpServer(server.Url("/robo/server.exe?prj=qm")));
}

INSTANTIATE_TEST_SUITE_P(Rows, ProbeReply,
                         ::testing::Values(ReplyCase{"Ok", "200 OK", 0, 1}, ReplyCase{"Redirect", "302 Found", 0, 0},
                                           ReplyCase{"Missing", "404 Not Found", 0, 0},
                                           ReplyCase{"Authentication", "401 Unauthorized", 0, 0},
                                           ReplyCase{"HeadersOver1024Bytes", "200 OK", 1100, 0}),
                         testkit::RowName());

TEST_F(Probe, AsksForTheVersionOnTheAddressesPortWithoutCredentials) {
    testkit::TlsServer server(testkit::PlainReply{});
    const std::string address = "http://user:secret@localhost:" + std::to_string(server.Port()) + "/robo/s.exe";
    EXPECT_EQ(1, qmhelp::ProbeHelpServer(address));
    ASSERT_EQ(1u, server.Requests().size());
    const std::string request = server.Requests().front();
    EXPECT_EQ(0u, request.find("GET /robo/bin/robo.dll?mgr=sys&cmd=ver HTTP/1.1\r\n")) << request;
    EXPECT_EQ(std::string::npos, request.find("Authorization")) << request;
    EXPECT_NE(std::string::npos, request.find("Mozilla/4.0 (compatible; MSIE 5.5; Windows NT 4.0)")) << request;
}

TEST_F(Probe, AServerSlowerThanThreeSecondsCountsAsAbsent) {
    testkit::TlsServer server(testkit::PlainReply{"200 OK", 4000, 0});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, qmhelp::ProbeHelpServer(server.Url("/robo/s.exe")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
}

TEST_F(Probe, HttpsAndAnAddressWithoutPathSendNothing) {
    testkit::TlsServer server(testkit::PlainReply{});
    const std::string port = std::to_string(server.Port());
    EXPECT_EQ(1, qmhelp::ProbeHelpServer("https://localhost:" + port + "/robo/s.exe"));
    EXPECT_EQ(0, qmhelp::ProbeHelpServer("http://localhost:" + port));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Probe, OfflineStartsNoRequest) {
    testkit::TlsServer server(testkit::PlainReply{});
    env_.Set("QM_NETWORK", "offline");
    EXPECT_EQ(0, qmhelp::ProbeHelpServer(server.Url("/robo/s.exe")));
    EXPECT_EQ(0, qmhelp::ProbeHelpServer("https://localhost/robo/s.exe"));
    EXPECT_TRUE(server.Requests().empty());
}

TEST(ProbeRequest, TakesSchemeAndHostOfTheAddress) {
    EXPECT_EQ("http://h:8080/robo/bin/robo.dll?mgr=sys&cmd=ver", qmhelp::ProbeRequestUrl("http://h:8080/a/b?c"));
    EXPECT_EQ("", qmhelp::ProbeRequestUrl("http://h"));
    EXPECT_EQ("", qmhelp::ProbeRequestUrl("server.exe"));
}

}  // namespace
