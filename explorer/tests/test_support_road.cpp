// Quillmark32 started for the first time on an installation that never counted its user:
// the user-count dialog comes at the start and counts one try; Setup, Options then changes
// options that the settings keep. A change request saved from the Tools menu, opened again
// and saved over, and deleted with its backup from the Comment Archive; one mailed to the
// support desk through a mail server and keyring of the test's own, and deleted; the
// program killed at the writes of a change request and of the options' OK, leaving the old
// or the new files whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "explorer/tests/explorer_run.h"
#include "explorer/tests/stored_settings.h"
#include "platform/cp1252.h"
#include "testkit/keyring_daemon.h"
#include "testkit/mail_server.h"
#include "testkit/user_count.h"

namespace {

using explorer_test::Stored;

namespace fs = std::filesystem;

class ExplorerSupportRoad : public ExplorerRun {
protected:
    // A run whose main window stays a while, so a window shown beside it is worked.
    testkit::RunResult StartAndStay(const std::string& script, std::map<std::string, std::string> env = {}) const {
        env["QM_EXIT_AFTER_START"] = "3000";
        return Start(script, env);
    }
    static std::string Request(const std::string& description, const std::string& replace) {
        return "main: click mnuToolsSWCreateNew\n"
               "form frmSWChange: set txtName Ada Brook; set txtPETitle Pump noise; set txtDesc " +
               description + "; click btnCreate\n" + replace + "OK\n";
    }
    fs::path Archive() const { return box.HostOf("c:\\qmsgml\\Template\\Comment Archive"); }
    // Deletes the request and its backup through Tools, Delete Selected Forms.
    void DeleteFromArchive() const {
        const testkit::RunResult deleted = Start(
            "main: click mnuToolsDelExisChgReq\n"
            "form frmHitSections: select lstSections Pump noise.tpl; click btnOK\n"
            "OK\n");
        ASSERT_EQ(deleted.exitCode, 0) << deleted.err << Log();
        EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
        EXPECT_NE(Log().find("Change Request Forms successfully deleted"), std::string::npos) << Log();
        EXPECT_FALSE(fs::exists(Archive() / "Pump noise.tpl"));
        EXPECT_FALSE(fs::exists(Archive() / "Pump noise.BAK"));
    }
    std::optional<std::string> Read(const fs::path& path) const {
        if (!fs::exists(path)) return std::nullopt;
        return testkit::Sandbox::ReadHost(path);
    }
};

TEST_F(ExplorerSupportRoad, AFirstStartAsksToCountAndOptionsAreKept) {
    testkit::SetUserCounted(false);
    const testkit::RunResult run = Start(FirstStart() +
                                         "form frmUserCount: click CancelButton\n"
                                         "main: click mnuSetupOptions\n"
                                         "form frmOptions: click Check3; select tabOptions Update; click "
                                         "chkUpdates; click cmdOK\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_EQ(Stored("Immutable", "Quillmark Counter"), "");
    EXPECT_EQ(Stored("Immutable", "Quillmark Counter Tries"), " 1");
    EXPECT_EQ(Stored("Settings", "Allow Drag"), "False");
    EXPECT_EQ(Stored("Settings", "Check For New Software"), "0");
}

TEST_F(ExplorerSupportRoad, AChangeRequestIsSavedOpenedAgainAndDeletedWithItsBackup) {
    const testkit::RunResult saved = StartAndStay(FirstStart() + Request("It hums.", "Yes\n"));
    ASSERT_EQ(saved.exitCode, 0) << saved.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    const std::optional<std::string> document = Read(Archive() / "Pump noise.tpl");
    ASSERT_TRUE(document) << Log() << saved.err;
    EXPECT_EQ(document->rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?><DOC ", 0), 0u) << *document;
    for (const char* piece : {"<HL4>Enhancement Request</HL4>", "<STL>Pump noise</STL>", "<LST>It hums.</LST>"})
        EXPECT_NE(document->find(piece), std::string::npos) << piece << "\n" << *document;
    EXPECT_EQ(Stored("Change Request", "Name"), "Ada Brook");

    // Opened again through View Existing and saved with a new description: the first text
    // is kept as the backup.
    const testkit::RunResult updated = StartAndStay(
        "main: click mnuToolsSWCreateNew\n"
        "form frmSWChange: click btnVwExist; set txtDesc It hums louder.; click btnCreate\n"
        "form frmDirBrowse: select File1 Pump noise; click btnOK\n"
        "OK\n"
        "OK\n");
    ASSERT_EQ(updated.exitCode, 0) << updated.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Pump noise.BAK. Operation complete."), std::string::npos) << Log();
    EXPECT_EQ(Read(Archive() / "Pump noise.BAK"), document);
    const std::optional<std::string> update = Read(Archive() / "Pump noise.tpl");
    ASSERT_TRUE(update);
    for (const char* piece : {"<STL>Pump noise</STL>", "<LST>It hums louder.</LST>", "<OAD>FROM:  Ada Brook</OAD>"})
        EXPECT_NE(update->find(piece), std::string::npos) << piece << "\n" << *update;

    DeleteFromArchive();
}

// The first mail asks the account and its password; the server takes the message for the
// support desk with the request attached, and the keyring keeps the password, so the next
// start mails the request again without asking. Then the request leaves the archive.
TEST_F(ExplorerSupportRoad, AChangeRequestIsMailedToSupportAndDeletedFromTheArchive) {
    const testkit::KeyringDaemon keyring(box.Root() / "keyring");
    ASSERT_TRUE(keyring.Ready()) << testkit::Sandbox::ReadHost(box.Root() / "keyring" / "keyring.log");
    const std::string password = "Pa55-word";
    const testkit::LocalMailServer server(box.Root() / "smtp", testkit::MailTls::StartTls, {"ada", password});
    ASSERT_TRUE(server.Running()) << testkit::Sandbox::ReadHost(box.Root() / "smtp" / "server.log");
    std::map<std::string, std::string> trust{{"QM_CA_FILE", server.CaFile().string()}};

    const testkit::RunResult mailed = StartAndStay(
        FirstStart() +
            "main: click mnuToolsSWCreateNew\n"
            "form frmSWChange: set txtName Ada Brook; set txtEmail ada.brook@example.test; set txtPETitle Pump "
            "noise; set txtDesc It hums.; click btnEmail\n"
            "Yes\n" +
            MailAccount(server.Url(), password) + "OK\n",
        trust);
    ASSERT_EQ(mailed.exitCode, 0) << mailed.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    std::vector<testkit::ReceivedMail> received = server.Messages();
    ASSERT_EQ(received.size(), 1u) << Log() << testkit::Sandbox::ReadHost(box.Root() / "smtp" / "server.log");
    EXPECT_EQ(received[0].envelope,
              (std::vector<std::string>{"MAIL FROM:<ada.brook@example.test>", "RCPT TO:<support@quillmark.example>",
                                        "LOGIN:ada", "TLS:yes"}));
    EXPECT_EQ(received[0].headers.at("Subject"), "Software Enhancement");
    EXPECT_EQ(received[0].text, "Here is a change request for your consideration.");
    const std::optional<std::string> document = Read(Archive() / "Pump noise.tpl");
    ASSERT_TRUE(document);
    EXPECT_EQ(received[0].files, (std::map<std::string, std::string>{{"Pump noise.tpl", *document}}));
    EXPECT_NE(document->find("<LST>It hums.</LST>"), std::string::npos) << *document;
    const std::size_t firstRun = Log().size();

    const testkit::RunResult again = StartAndStay(
        "main: click mnuToolsSWCreateNew\n"
        "form frmSWChange: click btnVwExist; click btnEmail\n"
        "form frmDirBrowse: select File1 Pump noise; click btnOK\n"
        "OK\n"
        "OK\n",
        trust);
    ASSERT_EQ(again.exitCode, 0) << again.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    received = server.Messages();
    ASSERT_EQ(received.size(), 2u) << Log();
    EXPECT_EQ(received[1].files.count("Pump noise.tpl"), 1u);
    // The one password box of the three runs was the first mail's.
    const std::string log = Log();
    const std::size_t asked = log.find("InputBox\tE-mail Password");
    EXPECT_EQ(asked, log.rfind("InputBox\tE-mail Password")) << log;
    EXPECT_NE(asked, std::string::npos) << log;
    EXPECT_LT(asked, firstRun);

    DeleteFromArchive();
    // The script that typed it is gone too: no file of the sandbox holds the password.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(box.Root())) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(testkit::Sandbox::ReadHost(entry.path()).find(password), std::string::npos) << entry.path();
    }
}

// Killed at each write and rename of a replaced request: the request is the old one or the
// new one, its backup the old one.
TEST_F(ExplorerSupportRoad, AKilledSaveLeavesTheOldOrTheNewRequestWhole) {
    ASSERT_EQ(StartAndStay(FirstStart() + Request("It hums.", "Yes\n")).exitCode, 0) << Log();
    const fs::path document = Archive() / "Pump noise.tpl";
    const fs::path backup = Archive() / "Pump noise.BAK";
    const std::optional<std::string> old = Read(document);
    ASSERT_TRUE(old) << Log();
    const std::string replace = Request("It hums louder.", "Yes\n");
    std::vector<std::string> seen;
    for (const char* point : {"atomic.write", "atomic.rename"}) {
        for (int n = 1; n <= 30; ++n) {
            SCOPED_TRACE(std::string(point) + ":" + std::to_string(n));
            const testkit::RunResult killed =
                StartAndStay(replace, {{"QM_FAULT", std::string(point) + ":" + std::to_string(n) + ":exit"}});
            const std::optional<std::string> now = Read(document);
            ASSERT_TRUE(now) << Log();
            const bool isOld = *now == *old;
            EXPECT_TRUE(isOld || now->find("It hums louder.") != std::string::npos) << *now;
            const std::optional<std::string> kept = Read(backup);
            EXPECT_TRUE(!kept || *kept == *old);
            if (!isOld) seen.push_back(std::string(point) + ":" + std::to_string(n));
            if (killed.exitCode == 0) break;
            // The next kill replaces the old request again.
            testkit::Sandbox::WriteHost(document, *old);
            fs::remove(backup);
        }
    }
    EXPECT_FALSE(seen.empty());
    for (const fs::directory_entry& entry : fs::directory_iterator(Archive()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// Killed at each file write and rename of the options' OK, quillsgml.ini put back each
// time: the two options kept in the settings always change together, and quillsgml.ini is
// the old or the new file.
TEST_F(ExplorerSupportRoad, AKilledOptionsOKLeavesTheOldOrTheNewOptions) {
    ASSERT_EQ(Start(FirstStart()).exitCode, 0) << Log();
    std::optional<fs::path> ini;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(box.Root()))
        if (win::FoldCase(entry.path().filename().string()) == "QUILLSGML.INI" &&
            entry.path().string().find("program") == std::string::npos)
            ini = entry.path();
    ASSERT_TRUE(ini);
    const std::string oldIni = testkit::Sandbox::ReadHost(*ini);
    // Both options as stored, and whether they stand as a run of OK leaves them.
    const auto options = [] {
        return Stored("Settings", "Allow Drag") + "," + Stored("Settings", "Check For New Software");
    };
    const auto together = [](const std::string& both) { return both == "," || both == "False,0" || both == "True,1"; };
    const std::string script =
        "main: click mnuSetupOptions\n"
        "form frmOptions: click Check3; select tabOptions Update; click chkUpdates; click chkORXL; click cmdOK\n";
    ASSERT_EQ(Start(script).exitCode, 0) << Log();
    const std::string newIni = testkit::Sandbox::ReadHost(*ini);
    ASSERT_NE(newIni, oldIni);
    const auto killedAt = [&](const char* point, int n) {
        testkit::Sandbox::WriteHost(*ini, oldIni);
        return Start(script, {{"QM_FAULT", std::string(point) + ":" + std::to_string(n) + ":exit"}}).exitCode != 0;
    };
    for (const char* point : {"atomic.write", "atomic.rename"}) {
        // The run's hits of the point: the last n that kills it, by doubling and halving.
        int killed = 0, notKilled = 8;
        while (killedAt(point, notKilled)) killed = std::exchange(notKilled, notKilled * 2);
        while (notKilled - killed > 1) {
            const int middle = (killed + notKilled) / 2;
            (killedAt(point, middle) ? killed : notKilled) = middle;
        }
        EXPECT_GT(killed, 0) << point;
        for (int n = 1; n <= killed; ++n) {
            SCOPED_TRACE(std::string(point) + ":" + std::to_string(n));
            ASSERT_TRUE(killedAt(point, n));
            const std::string now = options();
            EXPECT_TRUE(together(now)) << now;
            const std::string nowIni = testkit::Sandbox::ReadHost(*ini);
            EXPECT_TRUE(nowIni == oldIni || nowIni == newIni) << nowIni;
        }
    }
}

}  // namespace
