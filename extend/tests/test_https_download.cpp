// The download export against a local https server: a trusted certificate for the name
// asked fetches the file; an untrusted certificate, another name or a missing file on the
// server fetch nothing and write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libs/abi/QMExtend.h"
#include "testkit/library.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"
#include "testkit/tls_server.h"

namespace {

namespace fs = std::filesystem;

class QMExtendHttps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lib_.Loaded());
        ASSERT_TRUE(server_.Running());
        server_.Serve("/orxl/ORXLDate.txt", "20260301\r\n");
        fs::create_directories(sandbox_.HostOf("C:\\dl"));
        env_.Set("QM_CA_FILE", ca_.string());
    }
    int Download(const std::string& url) {
        return QM_BIND(lib_, DownloadURLToFileDialog)(url.c_str(), "C:\\dl\\ORXLDate.txt");
    }
    bool Written() { return fs::exists(sandbox_.HostOf("C:\\dl\\ORXLDate.txt")); }

    testkit::Sandbox sandbox_;
    testkit::Library lib_{"qmextend"};
    fs::path ca_ = sandbox_.Root() / "ca.pem";
    testkit::TlsServer server_{ca_};
    ScopedEnv env_;
};

TEST_F(QMExtendHttps, ATrustedServerGivesTheFile) {
    EXPECT_EQ(1, Download(server_.Url("/orxl/ORXLDate.txt?nocache=17")));
    EXPECT_EQ("20260301\r\n", testkit::Sandbox::ReadHost(sandbox_.HostOf("C:\\dl\\ORXLDate.txt")));
    EXPECT_EQ(std::vector<std::string>{"/orxl/ORXLDate.txt?nocache=17"}, server_.Requests());
    ASSERT_FALSE(sandbox_.Ui().Progresses().empty());
    EXPECT_EQ("Downloading", sandbox_.Ui().Progresses().front().caption);
}

TEST_F(QMExtendHttps, AnUntrustedCertificateFetchesNothing) {
    // Another server's own certificate, which the trusted file does not hold.
    testkit::TlsServer other(sandbox_.Root() / "other.pem");
    other.Serve("/orxl/ORXLDate.txt", "forged");
    EXPECT_EQ(0, Download(other.Url("/orxl/ORXLDate.txt")));
    EXPECT_FALSE(Written());
    EXPECT_TRUE(other.Requests().empty());
}

TEST_F(QMExtendHttps, ANameTheCertificateDoesNotCarryFetchesNothing) {
    EXPECT_EQ(0, Download("https://127.0.0.1:" + std::to_string(server_.Port()) + "/orxl/ORXLDate.txt"));
    EXPECT_FALSE(Written());
    EXPECT_TRUE(server_.Requests().empty());
}

struct CutRow {
    const char* name;
    testkit::Delivery delivery;
    bool whole;
};

class CutConnection : public QMExtendHttps, public ::testing::WithParamInterface<CutRow> {};

// A body whose length is not announced is whole only when its last chunk came or the
// server's TLS close ends it; a connection that simply closes, early or not, fetches nothing
// and leaves an earlier file as it was, and a TLS close does not make cut chunks whole.
TEST_P(CutConnection, FetchesOnlyAWholeBody) {
    const std::string body(100000, 'q');
    server_.Serve("/orxl/ORXLDate.txt", body, GetParam().delivery);
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\dl\\ORXLDate.txt"), "20250101\r\n");
    EXPECT_EQ(GetParam().whole ? 1 : 0, Download(server_.Url("/orxl/ORXLDate.txt")));
    EXPECT_EQ(GetParam().whole ? body : "20250101\r\n",
              testkit::Sandbox::ReadHost(sandbox_.HostOf("C:\\dl\\ORXLDate.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CutConnection,
    ::testing::Values(
        CutRow{"UnannouncedAndClosedByTls", {.announceLength = false}, true},
        CutRow{"UnannouncedAndCut", {.announceLength = false, .sent = 5000, .cleanClose = false}, false},
        CutRow{"UnannouncedAllSentButNoTlsClose", {.announceLength = false, .cleanClose = false}, false},
        CutRow{"AnnouncedAndCut", {.sent = 5000, .cleanClose = false}, false},
        CutRow{"AnnouncedAndMetWithoutTlsClose", {.cleanClose = false}, true},
        CutRow{
            "ChunkedToTheLastWithoutTlsClose", {.announceLength = false, .cleanClose = false, .chunked = true}, true},
        CutRow{"ChunkedAndCut", {.announceLength = false, .sent = 5000, .cleanClose = false, .chunked = true}, false},
        CutRow{"ChunkedAndCutThenClosedByTls", {.announceLength = false, .sent = 5000, .chunked = true}, false}),
    testkit::RowName());

TEST_F(QMExtendHttps, AFileMissingOnTheServerWritesNothing) {
    EXPECT_EQ(0, Download(server_.Url("/orxl/orxl.zip")));
    EXPECT_FALSE(Written());
}

}  // namespace
