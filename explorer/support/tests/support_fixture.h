#pragma once
// The support tests' sandbox: a program folder of its own whose download helper is the
// recording echo_args, the local TLS server trusted, and the default working directory
// C:\QMSGML.
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/support/Tools_Downloads.h"
#include "platform/paths.h"
#include "testkit/tls_server.h"

namespace support_test {

namespace fs = std::filesystem;

class SupportTest : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        program_.emplace(box.Root() / "program");
        program_->Put("QMDownload", testkit::TestProgramFolder() / "echo_args");
        env_.Set("QM_ECHO_OUT", (box.Root() / "helper.txt").string());
        env_.Set("QM_CA_FILE", ca_.string());
        Startup::Globals().sProgramFolder = win::WindowsPath(program_->Path());
        Set("Working Directories", "Default Directory", "C:\\QMSGML");
        MakeFolder("C:\\QMSGML");
    }
    void TearDown() override {
        Support::ForgetDownloadHelper();
        program_.reset();
        FileTest::TearDown();
    }
    static void Set(const std::string& section, const std::string& key, const std::string& value) {
        Tools::QMSaveSetting(Tools::kAppName, section, key, value);
    }
    // What the recording helper was handed, once it ended.
    std::string Helper() const {
        for (int i = 0; i < 500 && Support::DownloadHelperState() == Support::HelperState::Running; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(Support::HelperState::Ended, Support::DownloadHelperState());
        return testkit::Sandbox::ReadHost(box.Root() / "helper.txt");
    }

    std::optional<testkit::OwnProgramFolder> program_;
    fs::path ca_ = box.Root() / "ca.pem";
    testkit::TlsServer server_{ca_};
};

}  // namespace support_test
