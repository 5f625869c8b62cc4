// Lib.Send_Mail through SMTP to a mail server of the test's own (aiosmtpd on loopback,
// STARTTLS required, the localhost certificate trusted through QM_CA_FILE): what arrives
// and what the client refuses to send. The password: asked in a masked box, kept in the
// desktop keyring (one of the test's own) once the server took it, else for the run only,
// and never in a file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/support/Lib_Mail.h"
#include "platform/cp1252.h"
#include "platform/keyring.h"
#include "platform/state.h"
#include "testkit/keyring_daemon.h"
#include "testkit/localhost_certificate.h"
#include "testkit/mail_server.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using testkit::MailTls;

constexpr const char* kMailFolder = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";
constexpr const char* kUser = "writer";
// As typed (Windows-1252); the server takes its UTF-8 form.
const std::string kPassword = "caf\xE9-Pa55";

// Every byte value, so the attachment's encoding is checked whole.
std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

class SupportMailServer : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        Write(std::string(kMailFolder) + "\\01330.sec", AllBytes());
        Write(std::string(kMailFolder) + "\\notes.txt", "abc");
    }
    void StartServer(MailTls tls) {
        server.emplace(box.Root() / "smtp", tls, testkit::MailLogin{kUser, win::Cp1252ToUtf8(kPassword)});
        ASSERT_TRUE(server->Running()) << testkit::Sandbox::ReadHost(box.Root() / "smtp" / "server.log");
        env_.Set("QM_CA_FILE", server->CaFile().string());
        Account(server->Url());
    }
    static void Account(const std::string& url) {
        Tools::QMSaveSetting(Tools::kAppName, "Mail", "SMTP Server", url);
        Tools::QMSaveSetting(Tools::kAppName, "Mail", "SMTP User", kUser);
        Tools::QMSaveSetting(Tools::kAppName, "Mail", "EAddress", "writer@example.test");
    }
    void AnswerPassword(const std::string& typed) { box.Ui().AnswerInput(typed, "The password of writer on"); }
    void Send() {
        Lib::Send_Mail("Ada Brook", "", "Pump noise caf\xE9", "It hums.\r\nLoudly.", kMailFolder,
                       std::vector<std::string>{"01330", "notes.txt"}, "",
                       std::vector<std::string>{"support@quillmark.example", "desk@example.test"});
    }
    void SendAndExpect(const char* outcome) {
        box.Ui().AnswerMessage(win::IDOK, outcome);
        Send();
    }
    // How many password boxes the user saw.
    std::size_t PasswordBoxes() {
        std::size_t boxes = 0;
        for (const ui::Prompt& prompt : box.Ui().Prompts()) boxes += prompt.title == "E-mail Password" ? 1 : 0;
        return boxes;
    }
    // No file of the sandbox (the keyring's, the server's and the settings included) holds
    // the secret, as typed or as UTF-8.
    void ExpectInNoFile(const std::string& secret) const {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(box.Root())) {
            if (!entry.is_regular_file()) continue;
            const std::string bytes = testkit::Sandbox::ReadHost(entry.path());
            EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
            EXPECT_EQ(bytes.find(win::Cp1252ToUtf8(secret)), std::string::npos) << entry.path();
        }
    }

    std::optional<testkit::LocalMailServer> server;
};

struct ArrivalRow {
    const char* name;
    MailTls tls;
};

class SupportMailArrival : public SupportMailServer, public ::testing::WithParamInterface<ArrivalRow> {};

TEST_P(SupportMailArrival, TheMessageArrivesWithItsEnvelopeHeadersAndAttachments) {
    StartServer(GetParam().tls);
    AnswerPassword(kPassword);
    SendAndExpect("The message will be sent");
    const std::vector<testkit::ReceivedMail> received = server->Messages();
    ASSERT_EQ(received.size(), 1u) << testkit::Sandbox::ReadHost(box.Root() / "smtp" / "server.log");
    const testkit::ReceivedMail& mail = received[0];
    EXPECT_EQ(mail.envelope,
              (std::vector<std::string>{"MAIL FROM:<writer@example.test>", "RCPT TO:<support@quillmark.example>",
                                        "RCPT TO:<desk@example.test>", "LOGIN:writer", "TLS:yes"}));
    EXPECT_EQ(mail.headers.at("From"), "Ada Brook <writer@example.test>");
    EXPECT_EQ(mail.headers.count("Reply-To"), 0u);
    EXPECT_EQ(mail.headers.at("To"), "support@quillmark.example, desk@example.test");
    EXPECT_EQ(mail.headers.at("Subject"), "Pump noise caf\xC3\xA9");
    EXPECT_EQ(mail.headers.count("Date"), 1u);
    EXPECT_EQ(mail.text, "It hums.\r\nLoudly.");
    EXPECT_EQ(mail.files, (std::map<std::string, std::string>{{"01330.sec", AllBytes()}, {"notes.txt", "abc"}}));
    ASSERT_EQ(server->Logins().size(), 1u);
    EXPECT_NE(server->Logins()[0].find(" writer accepted tls=yes"), std::string::npos) << server->Logins()[0];
    EXPECT_EQ(PasswordBoxes(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, SupportMailArrival,
                         ::testing::Values(ArrivalRow{"StartTls", MailTls::StartTls},
                                           ArrivalRow{"ImplicitTls", MailTls::Implicit}),
                         testkit::RowName());

// What the client refuses: a server without STARTTLS, a certificate it does not trust, a
// certificate for another name; and what the server refuses: a wrong password. Nothing
// is sent, and the login never crosses unprotected.
struct MailRefusalRow {
    const char* name;
    MailTls tls;
    const char* password;
    bool otherCertificate;
    const char* host;   // in place of localhost
    const char* login;  // the server's record of the login try, empty for none
};

class SupportMailRefusal : public SupportMailServer, public ::testing::WithParamInterface<MailRefusalRow> {};

TEST_P(SupportMailRefusal, NothingIsSent) {
    const MailRefusalRow& row = GetParam();
    StartServer(row.tls);
    if (row.otherCertificate) {
        const fs::path other = box.Root() / "other.pem";
        ASSERT_TRUE(testkit::LocalhostCertificate().WriteCertificate(other));
        env_.Set("QM_CA_FILE", other.string());
    }
    if (*row.host != '\0') Account("smtp://" + std::string(row.host) + ":" + std::to_string(server->Port()));
    AnswerPassword(row.password);
    SendAndExpect("while attempting to send message");
    EXPECT_TRUE(server->Messages().empty());
    const std::vector<std::string> logins = server->Logins();
    if (*row.login == '\0') {
        EXPECT_TRUE(logins.empty()) << logins.at(0);
    } else {
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_NE(logins[0].find(row.login), std::string::npos) << logins[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SupportMailRefusal,
    ::testing::Values(
        MailRefusalRow{"ServerWithoutStartTls", MailTls::None, "caf\xE9-Pa55", false, "", ""},
        MailRefusalRow{"UntrustedCertificate", MailTls::StartTls, "caf\xE9-Pa55", true, "", ""},
        MailRefusalRow{"CertificateForAnotherName", MailTls::StartTls, "caf\xE9-Pa55", false, "127.0.0.1", ""},
        MailRefusalRow{"WrongPassword", MailTls::StartTls, "wrong-Pa55", false, "", " writer refused tls=yes"}),
    testkit::RowName());

// Without a keyring the password taken is kept for the run only: the next send of the run
// asks nothing, the first send of the next run asks again.
TEST_F(SupportMailServer, WithoutAKeyringThePasswordIsAskedAgainInTheNextRun) {
    StartServer(MailTls::StartTls);
    AnswerPassword(kPassword);
    SendAndExpect("The message will be sent");
    SendAndExpect("The message will be sent");
    EXPECT_EQ(PasswordBoxes(), 1u);
    win::ResetModuleState();
    AnswerPassword(kPassword);
    SendAndExpect("The message will be sent");
    EXPECT_EQ(PasswordBoxes(), 2u);
    EXPECT_EQ(server->Messages().size(), 3u);
    ExpectInNoFile(kPassword);
}

// With a keyring: a kept password the server refuses is dropped from it, the password the
// server took is kept there, and the next run asks nothing.
class SupportMailKeyring : public SupportMailServer {};

TEST_F(SupportMailKeyring, ThePasswordTheServerTookIsKeptInTheKeyring) {
    const testkit::KeyringDaemon keyring(box.Root() / "keyring");
    ASSERT_TRUE(keyring.Ready()) << testkit::Sandbox::ReadHost(box.Root() / "keyring" / "keyring.log");
    StartServer(MailTls::StartTls);
    ASSERT_TRUE(win::keyring::StoreMailPassword(server->Url(), kUser, "old-Pa55"));

    SendAndExpect("while attempting to send message");
    EXPECT_EQ(PasswordBoxes(), 0u);
    EXPECT_EQ(win::keyring::LookupMailPassword(server->Url(), kUser), std::nullopt);

    AnswerPassword(kPassword);
    SendAndExpect("The message will be sent");
    EXPECT_EQ(win::keyring::LookupMailPassword(server->Url(), kUser), kPassword);
    win::ResetModuleState();
    SendAndExpect("The message will be sent");
    EXPECT_EQ(PasswordBoxes(), 1u);
    EXPECT_EQ(server->Messages().size(), 2u);
    ExpectInNoFile(kPassword);
    ExpectInNoFile("old-Pa55");
}

}  // namespace
