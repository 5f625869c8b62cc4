// A job backup mailed from Quillmark32 to two people picked in the address book: the job
// backed up into a zip, then on the Restore / Manage page E Mail, Other and the address
// book button; a find typed twice narrows the user's contacts (a .vcf file of the setting)
// and one person is ticked each time. The test's mail server receives the message with
// both picked addresses on its To line and the backup attached.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "explorer/tests/explorer_run.h"
#include "platform/registry.h"
#include "testkit/keyring_daemon.h"
#include "testkit/mail_server.h"

namespace {

namespace fs = std::filesystem;

using ExplorerAddressBookRoad = ExplorerRun;

constexpr const char* kContacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Rita Fenwick\r\nEMAIL;TYPE=INTERNET:rita@fenwick.example\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Otto Brack\r\n ley\r\nEMAIL;TYPE=work:otto@brackley.example\r\n"
    "EMAIL;TYPE=home:o.b@home.example\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Jun Tolley\r\nEMAIL:jun@tolley.example\r\nEND:VCARD\r\n";

// A value of the explorer's settings store, as the options would have kept it.
void StoreSetting(const std::string& section, const char* key, const std::string& value) {
    win::HKEY handle = 0;
    ASSERT_EQ(win::RegCreateKey(win::HKEY_CURRENT_USER, ("Software\\Quillmark\\FrontEnd\\" + section).c_str(), &handle),
              win::ERROR_SUCCESS);
    win::RegSetValueEx(handle, key, 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(value.c_str()),
                       static_cast<win::DWORD>(value.size() + 1));
    win::RegCloseKey(handle);
}

TEST_F(ExplorerAddressBookRoad, ABackupIsMailedToTwoPeoplePickedInTheAddressBook) {
    const testkit::KeyringDaemon keyring(box.Root() / "keyring");
    ASSERT_TRUE(keyring.Ready()) << testkit::Sandbox::ReadHost(box.Root() / "keyring" / "keyring.log");
    const std::string password = "Pa55-word";
    const testkit::LocalMailServer server(box.Root() / "smtp", testkit::MailTls::StartTls, {"ada", password});
    ASSERT_TRUE(server.Running()) << testkit::Sandbox::ReadHost(box.Root() / "smtp" / "server.log");
    testkit::Sandbox::WriteHost(box.HostOf("c:\\Contacts\\people.vcf"), kContacts);
    StoreSetting("Mail", "Address Book", "c:\\Contacts\\people.vcf");

    const testkit::RunResult run = Start(
        FirstStart() + BackedUpJob() +
            "form frmBackup: select tabBackups Restore; select filRestore ROAD_J.zip; click optOver(2); click btnOK\n"
            "form frmMail: click optOther; click cmdAdBook; set txtSub Paving backup; set txtMess Here it is.; click "
            "cmdOk\n"
            "form frmAddressBook: type txtFind fen; check lstNames Rita Fenwick; key txtFind "
            "Backspace,Backspace,Backspace; type txtFind OTTO; check lstNames Otto Brackley <otto; click "
            "cmdOK\n" +
            MailAccount(server.Url(), password) + "OK\n",
        {{"QM_CA_FILE", server.CaFile().string()}});
    const std::string log = Log();
    ASSERT_EQ(run.exitCode, 0) << run.err << log;
    EXPECT_EQ(log.find("UNEXPECTED"), std::string::npos) << log;
    const std::vector<testkit::ReceivedMail> received = server.Messages();
    ASSERT_EQ(received.size(), 1u) << log << testkit::Sandbox::ReadHost(box.Root() / "smtp" / "server.log");
    EXPECT_EQ(received[0].envelope[1], "RCPT TO:<rita@fenwick.example>");
    EXPECT_EQ(received[0].envelope[2], "RCPT TO:<otto@brackley.example>");
    EXPECT_EQ(received[0].headers.at("To"), "rita@fenwick.example, otto@brackley.example");
    EXPECT_EQ(received[0].headers.at("Subject"), "Paving backup");
    EXPECT_EQ(received[0].text, "Here it is.");
    EXPECT_EQ(received[0].files.at("ROAD_J.zip"), testkit::Sandbox::ReadHost(box.HostOf("c:\\qmsgml\\bk\\ROAD_J.zip")));
}

}  // namespace
