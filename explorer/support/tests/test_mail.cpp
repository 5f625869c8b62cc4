// Lib.Send_Mail through the mail component with a recording transport in place of SMTP (no
// test sends mail): the attachments and their names, the large-mail warning, recipients
// that are no address, the account asked once and its password for the run only, and the
// message as the server would receive it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/support/AddressBookDialog.h"
#include "explorer/support/Lib_Mail.h"
#include "platform/mail.h"
#include "platform/ui_password.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using win::mail::Envelope;

constexpr const char* kFolder = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";

// One message as the transport was given it: the envelope for the server and the full text with
// its headers.
struct Sent {
    Envelope envelope;
    std::string message;
};

// Fixture that puts a recording transport in place of the real one. Send runs the whole of
// Send_Mail, the boxes are answered from a queue filled beforehand, and the tests read the outcome
// from sent.
class SupportMail : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        // SetTransport returns the transport it replaces, which is kept for TearDown. The lambda
        // holds this fixture's address, so it must not stay installed after the test.
        previous_ = win::mail::SetTransport([this](const Envelope& envelope, const std::string& message) {
            sent.push_back({envelope, message});
            // The reply is read at each send, so a test can turn a later send into a refusal by
            // changing it.
            return win::mail::SendOutcome{reply, reply == win::mail::SendResult::Sent ? "" : "535 refused"};
        });
        MakeFolder(kFolder);
    }
    void TearDown() override {
        win::mail::SetTransport(previous_);
        FileTest::TearDown();
    }
    // Stores the account so that Send_Mail need not ask for it. The tests that call this leave the
    // user empty and queue no password.
    void Account(const std::string& user = "") {
        Tools::QMSaveSetting(Tools::kAppName, "Mail", "SMTP Server", "smtp://localhost:2525");
        Tools::QMSaveSetting(Tools::kAppName, "Mail", "SMTP User", user);
        Tools::QMSaveSetting(Tools::kAppName, "Mail", "EAddress", "writer@example.test");
    }
    // No list of files means that the single file name counts. Without a list of recipients, the
    // support address is the only receiver named.
    void Send(const Lib::TextList& files, const std::string& fileName = "",
              const Lib::TextList& recipients = std::nullopt) {
        Lib::Send_Mail("A. Writer", "support@example.test", "Sections", "See attached.", kFolder, files, fileName,
                       recipients);
    }
    // Has to be called before Send, because the box comes up while Send is running.
    void ExpectSentBox() { box.Ui().AnswerMessage(win::IDOK, "The message will be sent"); }

    std::vector<Sent> sent;
    win::mail::SendResult reply = win::mail::SendResult::Sent;
    win::mail::Transport previous_;
};

// One way of naming attachments: through the list when single is null, otherwise through the
// single name.
struct AttachRow {
    const char* name;
    std::vector<const char*> files;  // empty with single set: none
    const char* single;
    std::vector<const char*> attached;
};

class SupportMailAttachments : public SupportMail, public ::testing::WithParamInterface<AttachRow> {};

TEST_P(SupportMailAttachments, AttachTheFolderFilesByTheirNames) {
    const AttachRow& row = GetParam();
    // The folder holds both 01330 and 01330.sec, so the name in the message shows which of the two
    // was taken.
    for (const char* name : {"01330.sec", "01330", "notes.txt", "01 33 00.00 10.sec"})
        Write(std::string(kFolder) + "\\" + name, name);
    Account();
    ExpectSentBox();
    Lib::TextList files;
    // An empty list and no list are different requests. For a single name the list stays without a
    // value; for the row without attachments it is present and empty.
    if (row.single == nullptr) files = std::vector<std::string>(row.files.begin(), row.files.end());
    Send(files, row.single != nullptr ? row.single : "");
    ASSERT_EQ(1u, sent.size());
    std::size_t parts = 0;
    for (const char* name : row.attached) {
        EXPECT_NE(std::string::npos, sent[0].message.find("filename=\"" + std::string(name) + "\"\r\n")) << name;
        ++parts;
    }
    std::size_t found = 0;
    // Counts the attachment headers, since the name checks above would not notice an extra one.
    // Moving on by one after each hit keeps the search from finding the same header again.
    for (std::size_t at = 0; (at = sent[0].message.find("Content-Disposition: attachment", at)) != std::string::npos;
         ++at)
        ++found;
    EXPECT_EQ(parts, found);
}

// A listed name without an extension gains .sec, so "01330" attaches 01330.sec, while the same
// text as a single name attaches the file 01330 itself. In "01 33 00.00 10" the part after the dot
// is not taken for an extension, so .sec is added there too.
INSTANTIATE_TEST_SUITE_P(
    Rows, SupportMailAttachments,
    ::testing::Values(
        AttachRow{"ListAddsSecToANameWithoutExtension", {"01330", "notes.txt"}, nullptr, {"01330.sec", "notes.txt"}},
        AttachRow{"SingleNameAsGiven", {}, "01330", {"01330"}},
        AttachRow{"SectionNameOf2004", {"01 33 00.00 10"}, nullptr, {"01 33 00.00 10.sec"}},
        AttachRow{"EmptyListNoAttachment", {}, nullptr, {}}),
    testkit::RowName());

// One attachment size, the answer to the warning it causes, and whether the message leaves.
struct SizeRow {
    const char* name;
    std::size_t bytes;
    int answer;  // 0: no warning
    bool sends;
};

class SupportMailSizes : public SupportMail, public ::testing::WithParamInterface<SizeRow> {};

TEST_P(SupportMailSizes, PastOneMegabyteAfterRoundingTheUserIsWarned) {
    const SizeRow& row = GetParam();
    Write(std::string(kFolder) + "\\big.zip", std::string(row.bytes, 'b'));
    Account();
    // The answers are queued in the order of the boxes: the warning first, if one is due, then the
    // notice that the message will be sent or was not.
    if (row.answer != 0) box.Ui().AnswerMessage(row.answer, "This message will exceed 1 Megabyte");
    if (row.sends) ExpectSentBox();
    else box.Ui().AnswerMessage(win::IDOK, "E-mail has not been sent");
    Send(std::nullopt, "big.zip");
    // Answering No must stop the message before the transport is reached, not merely change the
    // last box.
    EXPECT_EQ(row.sends ? 1u : 0u, sent.size());
    if (row.answer != 0) {
        EXPECT_EQ("Large File Warning", box.Ui().Prompts().at(0).title);
        EXPECT_EQ(
            "Warning! This message will exceed 1 Megabyte in size, which some E-mail servers will not "
            "allow.\r\nAre you sure you want to continue?",
            box.Ui().Prompts().at(0).text);
    }
    if (!row.sends) {
        EXPECT_EQ("E-mail Canceled", box.Ui().Prompts().back().title);
    }
}

// The size is rounded up to a multiple of 512 before it is compared with 1000000. 999500 becomes
// 999936 and passes without a warning; 999937, one byte past that multiple, becomes 1000448 and is
// warned about.
INSTANTIATE_TEST_SUITE_P(Rows, SupportMailSizes,
                         ::testing::Values(SizeRow{"Rounded999936NoWarning", 999500, 0, true},
                                           SizeRow{"Rounded1000448WarnsYesSends", 999937, win::IDYES, true},
                                           SizeRow{"NoSendsNothing", 999937, win::IDNO, false}),
                         testkit::RowName());

TEST_F(SupportMail, TheMessageGoesFromTheAccountWithTheSenderAsItsName) {
    Write(std::string(kFolder) + "\\notes.txt", "abc");
    Account();
    ExpectSentBox();
    // The subject carries a line break followed by a Bcc header, and a byte outside ASCII. The
    // recipients include an empty one, which must be dropped.
    Lib::Send_Mail("me@example.test", "", "Line one\r\nBcc: x@example.test caf\xE9", "Text", kFolder, std::nullopt,
                   "notes.txt", std::vector<std::string>{"a@example.test", "", "b@example.test"});
    ASSERT_EQ(1u, sent.size());
    // The envelope uses the account's address, while the sender given to Send_Mail appears only as
    // the display name and in Reply-To.
    EXPECT_EQ("writer@example.test", sent[0].envelope.from);
    EXPECT_EQ((std::vector<std::string>{"a@example.test", "b@example.test"}), sent[0].envelope.to);
    const std::string& m = sent[0].message;
    // Position 0 means that the message begins with these headers, in this order. The subject goes
    // out as one encoded word on one line.
    EXPECT_EQ(0u, m.find("From: \"me@example.test\" <writer@example.test>\r\nReply-To: <me@example.test>\r\n"
                         "To: a@example.test, b@example.test\r\n"
                         "Subject: =?UTF-8?B?TGluZSBvbmUgIEJjYzogeEBleGFtcGxlLnRlc3QgY2Fmw6k=?=\r\n"))
        << m;
    // The line break in the subject must not start a header of its own, or the text after it would
    // work as a real Bcc.
    EXPECT_EQ(std::string::npos, m.find("\r\nBcc:"));
    EXPECT_NE(std::string::npos, m.find("filename=\"notes.txt\"\r\nContent-Transfer-Encoding: base64\r\n\r\nYWJj\r\n"));
    EXPECT_NE(std::string::npos, m.find("charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\nVGV4dA==\r\n"));
}

TEST_F(SupportMail, ARecipientThatIsNoAddressStopsTheMessage) {
    Write(std::string(kFolder) + "\\notes.txt", "abc");
    Account();
    box.Ui().AnswerMessage(win::IDOK, "\"Jo Bloggs\" is not an e-mail address");
    // The first recipient is a good address, yet nothing is sent to it either: one bad entry stops
    // the whole message.
    Send(std::nullopt, "notes.txt", std::vector<std::string>{"a@example.test", "Jo Bloggs"});
    EXPECT_TRUE(sent.empty());
}

// The file was never written, so the failure comes up while the message is being put together, and
// the transport sees nothing.
TEST_F(SupportMail, AMissingAttachmentIsReportedAndNothingSent) {
    Account();
    box.Ui().AnswerMessage(win::IDOK, "while attempting to send message");
    Send(std::nullopt, "gone.txt");
    EXPECT_TRUE(sent.empty());
}

// The first send asks the server, user and address, then the password in a masked box; the
// next send asks nothing; a refused login is reported and the password asked again.
TEST_F(SupportMail, TheAccountIsAskedOnceAndThePasswordKeptForTheRunOnly) {
    Write(std::string(kFolder) + "\\notes.txt", "abc");
    // The answers stand in the order of the questions: server, user, address, password. The
    // password prompt names the user and the server taken from the earlier answers.
    box.Ui().AnswerInput("smtp://localhost:2525", "mail server");
    box.Ui().AnswerInput("writer", "user name");
    box.Ui().AnswerInput("writer@example.test", "e-mail address");
    box.Ui().AnswerInput("s3cret-Pa55", "The password of writer on smtp://localhost:2525");
    ExpectSentBox();
    Send(std::nullopt, "notes.txt");
    // Only the closing box is queued for the second send, because the account and the password are
    // already known.
    ExpectSentBox();
    Send(std::nullopt, "notes.txt");
    ASSERT_EQ(2u, sent.size());
    // The second envelope is the one checked, which shows that the password was kept from the
    // first send.
    EXPECT_EQ("s3cret-Pa55", sent[1].envelope.password);
    EXPECT_EQ("writer", sent[1].envelope.user);
    // Index 3 is the fourth prompt, after the three about the account.
    const ui::Prompt& password = box.Ui().Prompts().at(3);
    EXPECT_EQ("E-mail Password", password.title);
    EXPECT_EQ(ui::kMaskedInput, password.type);
    EXPECT_EQ("smtp://localhost:2525", Tools::QMGetSetting(Tools::kAppName, "Mail", "SMTP Server", ""));

    // The refused send still uses the kept password, so no input is queued for it, only the error
    // box.
    reply = win::mail::SendResult::LoginRefused;
    box.Ui().AnswerMessage(win::IDOK, "while attempting to send message");
    Send(std::nullopt, "notes.txt");
    reply = win::mail::SendResult::Sent;
    // The refusal made the program forget the password, so this send asks for it again, but not
    // for the server, user or address.
    box.Ui().AnswerInput("n3w-Pa55", "The password of writer");
    ExpectSentBox();
    Send(std::nullopt, "notes.txt");
    EXPECT_EQ("n3w-Pa55", sent.back().envelope.password);

    // Looks through each file in the sandbox for both passwords. The server may be stored, as
    // checked above, but a password written to any file there would fail the test.
    for (const auto& entry : fs::recursive_directory_iterator(box.Root())) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = testkit::Sandbox::ReadHost(entry.path());
        EXPECT_EQ(std::string::npos, bytes.find("s3cret-Pa55")) << entry.path();
        EXPECT_EQ(std::string::npos, bytes.find("n3w-Pa55")) << entry.path();
    }
}

TEST_F(SupportMail, WithoutAnAddressBookNothingIsPicked) {
    // The addresses start with an entry so that the test can see it removed. Both lists come back
    // present and empty, not without a value.
    Lib::TextList addresses = std::vector<std::string>{"kept@example.test"}, names;
    box.Ui().AnswerMessage(win::IDOK, "No address book available");
    Lib::AddressBook(addresses, names);
    EXPECT_EQ(std::vector<std::string>{}, *addresses);
    EXPECT_EQ(std::vector<std::string>{}, *names);
}

// The setting's file: its broken line told by file and line, every card listed, and the
// ticked rows handed back as addresses and names in the list's order.
TEST_F(SupportMail, TheAddressBookHandsBackThePickedAddressesAndNames) {
    // "broken" is the ninth line of the file, which the message must name. Its card is still used,
    // and each EMAIL line gives a row of its own, so the two cards make three rows.
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Cards\\people.vcf"),
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Rita Fenwick\r\nEMAIL:rita@fenwick.example\r\n"
                                "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:4.0\r\nFN:Otto Brackley\r\nbroken\r\n"
                                "EMAIL:otto@brackley.example\r\nEMAIL:o.b@home.example\r\nEND:VCARD\r\n");
    Tools::QMSaveSetting(Tools::kAppName, "Mail", "Address Book", "C:\\Cards\\people.vcf");
    box.Ui().AnswerMessage(win::IDOK, "C:\\Cards\\people.vcf, line 9: the line has no \":\"");
    std::vector<std::string> listed;
    // Plays the user while the dialog is open: notes the rows, ticks the last two and clicks OK.
    // The list is captured by reference and therefore has to outlive the AddressBook call.
    box.Ui().AnswerForm("frmAddressBook", [&listed](ui::ModalForm& form) {
        auto& book = dynamic_cast<Support::AddressBookForm&>(form);
        for (const win::vcard::Entry& entry : book.entries) listed.push_back(Support::AddressBookRow(entry));
        // One flag for each entry, in the order of the entries.
        book.ticked = {false, true, true};
        book.cmdOK_Click();
        return win::IDOK;
    });
    Lib::TextList addresses, names;
    Lib::AddressBook(addresses, names);
    EXPECT_EQ(listed,
              (std::vector<std::string>{"Rita Fenwick <rita@fenwick.example>", "Otto Brackley <otto@brackley.example>",
                                        "Otto Brackley <o.b@home.example>"}));
    EXPECT_EQ(*addresses, (std::vector<std::string>{"otto@brackley.example", "o.b@home.example"}));
    EXPECT_EQ(*names, (std::vector<std::string>{"Otto Brackley", "Otto Brackley"}));
}

}  // namespace
