// E-mail of the selected items through the command table: switched off by the setting, the
// attachment folder by what is selected, the message handed to the mail service as the
// mail dialog and the settings give it, and nothing sent after Cancel.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/mainwindow/MailCommands.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/ToolsForms.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "testkit/row_name.h"

namespace {

using MainWindowForms::MailForm;
using MainWindowForms::MailMessage;

// Builds the tree by hand instead of reading it from disk and catches outgoing messages in a
// vector, so that a test can tell what was sent, or that nothing was.
class MainWindowMail : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        Projects::CurProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = kJob};
        MainWindow::TreeNode& jobs = state.tree.Add(nullptr, "Jobs", "Jobs", "", 0, 0);
        // Kept as a pointer so that each test can hang its own folder node under the project.
        project = &state.tree.Add(&jobs, kJob, "HOSPITAL", "", 0, 0);
        // The callback holds this fixture's address, so it must be replaced before the fixture is
        // destroyed; TearDown does that by registering empty makers.
        MainWindowForms::RegisterToolsMakers({.sendMail = [this](const MailMessage& m) { sent.push_back(m); }});
    }
    void TearDown() override {
        MainWindowForms::RegisterToolsMakers({});
        ExplorerTest::TearDown();
    }
    // Goes through the command table by the menu item's name, as a menu click would, and fails if
    // the table does not run such a command.
    void Run() { ASSERT_TRUE(MainWindow::MainCommands().Run("mnuSectionsEmail", state, view)); }

    MainWindow::TreeNode* project = nullptr;
    std::vector<MailMessage> sent;
};

// A project, a folder and a selected row are all in place, so the setting alone can be what stops
// the mail. No answer is prepared for the mail dialog.
TEST_F(MainWindowMail, SwitchedOffItShowsOnlyTheDisabledBox) {
    Setting("mail", "enabled", "0");
    Sub(*project, "Sections", "Sections");
    Row("01010", ".sec", true);
    box.Ui().AnswerMessage(win::IDOK, "E-mail is not enabled");
    Run();
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "Disabled");
    EXPECT_EQ(box.Ui().Prompts().at(0).type, win::MB_OK);
    EXPECT_TRUE(sent.empty());
}

TEST_F(MainWindowMail, SendHandsTheMessageOnAsTheDialogAndSettingsGiveIt) {
    // The blanks around the sender are there to be trimmed; the quotes and the semicolon inside
    // must come through unchanged.
    Setting("Change Request", "Email", "  Me <me@example.test>; \"x\"  ");
    Sub(*project, "Sections", "Sections");
    Row("01010", ".sec", true);
    // Not selected, so it must be missing from the attachments.
    Row("01020", ".sec", false);
    Row("HOSPITAL.tpl", ".tpl", true);
    box.Ui().AnswerForm("frmMail", [](ui::ModalForm& form) {
        auto& mail = dynamic_cast<MailForm&>(form);
        // The form's own flag is set as well as the returned IDOK, so that both signs agree on
        // Send.
        mail.isOk = true;
        mail.whoto = "you@example.test";
        mail.addrss = {"a@example.test", "b@example.test"};
        mail.txtSub = "Sections";
        mail.txtMess = "Attached.";
        return win::IDOK;
    });
    Run();
    ASSERT_EQ(sent.size(), 1U);
    const MailMessage& m = sent[0];
    EXPECT_EQ(m.sender, "Me <me@example.test>; \"x\"");
    EXPECT_EQ(m.recipient, "you@example.test");
    EXPECT_EQ(m.subject, "Sections");
    EXPECT_EQ(m.message, "Attached.");
    EXPECT_EQ(m.folder, kJob + "\\pulldata");
    // Attachments are the texts of the selected rows as they stand: 01010 gets no .sec added,
    // though its tag has it, and the folder travels separately.
    EXPECT_EQ(m.attachments, (std::vector<std::string>{"01010", "HOSPITAL.tpl"}));
    EXPECT_EQ(m.singleFile, "");
    EXPECT_EQ(m.addresses, (std::vector<std::string>{"a@example.test", "b@example.test"}));
}

// The dialog is reached this time and returns IDCANCEL with its flag left alone, unlike the
// switched-off case, which stops earlier.
TEST_F(MainWindowMail, CancelSendsNothing) {
    Sub(*project, "Sections", "Sections");
    Row("01010", ".sec", true);
    box.Ui().AnswerForm("frmMail", [](ui::ModalForm&) { return win::IDCANCEL; });
    Run();
    EXPECT_TRUE(sent.empty());
}

// A selection in tree and list, and the folder that should follow from it.
struct FolderRow {
    std::string name;
    std::string node;
    std::string subNode;
    std::string listTag;
    std::string file;
    std::string tag;
    std::string folder;  // after the project folder
};

class MainWindowMailFolder : public MainWindowMail, public ::testing::WithParamInterface<FolderRow> {};

TEST_P(MainWindowMailFolder, FollowsWhatIsSelected) {
    const FolderRow& row = GetParam();
    MainWindow::TreeNode& node = Sub(*project, row.node, row.listTag);
    // A second level is added for the PDF case: Issue 1 below PDF Files must lengthen the path to
    // \prntdata\pdf\Issue 1.
    if (!row.subNode.empty()) Sub(node, row.subNode, row.listTag);
    if (!row.file.empty()) Row(row.file, row.tag, true);
    // An empty folder stands for no folder at all, not for the project folder itself, so the job's
    // path is left off.
    const std::string expected = row.folder.empty() ? "" : kJob + row.folder;
    EXPECT_EQ(MainWindow::MailAttachmentFolder(state), expected);
}

// The last row has the same node as the first but no selected file, and that alone turns \pulldata
// into an empty result.
INSTANTIATE_TEST_SUITE_P(
    Selections, MainWindowMailFolder,
    ::testing::Values(
        FolderRow{"Sections", "Sections", "", "Sections", "01010", ".sec", "\\pulldata"},
        FolderRow{"PrintFiles", "Processed Files", "", "Processed Files", "HOSPITAL.prn", ".prn", "\\prntdata"},
        FolderRow{"PdfFiles", "PDF Files", "", "Files", "HOSPITAL.pdf", ".pdf", "\\prntdata\\pdf"},
        FolderRow{"PdfSubFolder", "PDF Files", "Issue 1", "Files", "HOSPITAL.pdf", ".pdf", "\\prntdata\\pdf\\Issue 1"},
        FolderRow{"WordFiles", "Word Files", "", "Word Files", "01010.doc", ".doc", "\\prntdata\\word"},
        FolderRow{"NothingSelected", "Sections", "", "Sections", "", "", ""}),
    testkit::RowName());

}  // namespace
