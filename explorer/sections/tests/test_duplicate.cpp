// The duplication dialog offscreen, driven through its controls: its texts for a job and a
// master, the key filter, the checks of OK with their messages, the questions, the copy and
// the connection of a master's copy, and a screenshot.
#include <QTest>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "explorer/common/tests/forms_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/sections/forms/frmDuplicate.h"
#include "explorer/sections/tests/screenshot.h"
#include "platform/qt/qt_text.h"
#include "testkit/row_name.h"

namespace {

using formstest::FormsTest;

// Every test starts from the same process-wide project lists and a job as the source. A test that
// wants a master calls Source(true) before Loaded(), because Form_Load fills the title, labels and
// directory from the source of that moment. Scripted answers go in before the key or click that
// raises the message, since the handlers run inside that call.
class SectionsDuplicateDialog : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        // Two directories, with the job under the first and the master under the second, so the
        // tests can tell a preselection that follows the source from one that just takes the first
        // entry.
        Projects::gWorkDirs() = {"c:\\qm", "c:\\other"};
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        // The blank record takes index 0 and CLINIC index 1. No folder is laid out for CLINIC
        // here, so the NameInUse row rests on this list and not on the disk.
        Projects::gJobs() = {ProjRec{},
                             ProjRec{.Name = "CLINIC", .PType = Projects::kJob, .path = "c:\\qm\\Jobs\\CLINIC"}};
        // Each source folder holds just a pull table, the file the copy tests look for in the new
        // folder.
        Put("c:\\qm\\Jobs\\HOSPITAL\\pulldata\\pull.tbl", "*****\r\n");
        Put("c:\\other\\Masters\\MAST1\\pull.tbl", "*****\r\n");
        Source(false);
    }
    void TearDown() override {
        // These lists outlive the fixture, so they are emptied to keep one test's projects out of
        // the next.
        Projects::gWorkDirs().clear();
        Projects::gJobs().clear();
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        FormsTest::TearDown();
    }
    static void Source(bool master) {
        Projects::SourceProj() =
            master ? ProjRec{.Name = "MAST1", .PType = Projects::kMaster, .path = "c:\\other\\Masters\\MAST1"}
                   : ProjRec{.Name = "HOSPITAL", .PType = Projects::kJob, .path = "c:\\qm\\Jobs\\HOSPITAL"};
    }
    void Put(const std::string& winPath, const std::string& bytes) {
        std::filesystem::create_directories(box.HostOf(winPath).parent_path());
        testkit::Sandbox::WriteHost(box.HostOf(winPath), bytes);
    }
    bool Exists(const std::string& winPath) const { return std::filesystem::exists(box.HostOf(winPath)); }
    // Runs Form_Load by hand, as the form is never shown here; only the screenshot test shows it.
    std::unique_ptr<frmDuplicate> Loaded() {
        auto form = std::make_unique<frmDuplicate>();
        form->Form_Load();
        return form;
    }
    // The widget must be a QLabel or a QLineEdit: the second cast's result is used without a
    // check.
    static std::string Text(const QWidget* w) {
        if (auto* label = qobject_cast<const QLabel*>(w)) return ui::fromQt(label->text());
        return ui::fromQt(qobject_cast<const QLineEdit*>(w)->text());
    }
};

TEST_F(SectionsDuplicateDialog, AJobShowsItsTypeAndWorkingDirectory) {
    auto form = Loaded();
    EXPECT_EQ(form->FormTitle(), "Duplicate Job: HOSPITAL");
    EXPECT_EQ(ui::fromQt(form->frameEnter->title()), "Enter New Job Information");
    EXPECT_EQ(Text(form->lblNPName), "New Job Name:");
    // QLabel::text() returns the mnemonic's ampersand as it was set, so it belongs to the expected
    // text.
    EXPECT_EQ(Text(form->lblNPDirectory), "Working &Directory:");
    // isHidden() tells whether the box itself was hidden. isVisible() would be false for every
    // control here, because the form is not on screen.
    EXPECT_TRUE(form->ckbConnect->isHidden());
    EXPECT_EQ(form->cmbWDirs->count(), 2);
    // The source's path c:\qm\Jobs\HOSPITAL lies under this entry.
    EXPECT_EQ(ui::fromQt(form->cmbWDirs->currentText()), "c:\\qm");
    EXPECT_FALSE(form->btnOK->isEnabled());
    EXPECT_FALSE(form->OK);
}

TEST_F(SectionsDuplicateDialog, AMasterOffersToConnectItsCopy) {
    Source(true);
    auto form = Loaded();
    EXPECT_EQ(form->FormTitle(), "Duplicate Master: MAST1");
    EXPECT_EQ(Text(form->lblNPName), "New Master Name:");
    EXPECT_FALSE(form->ckbConnect->isHidden());
    EXPECT_TRUE(form->ckbConnect->isChecked());
    // MAST1 lies under c:\other, so the second entry is selected although c:\qm comes first.
    EXPECT_EQ(ui::fromQt(form->cmbWDirs->currentText()), "c:\\other");
}

TEST_F(SectionsDuplicateDialog, KeysAreUpperCasedAndOthersRefused) {
    auto form = Loaded();
    // keyClicks sends real key events, which pass through the key filter; setText, used by the
    // other tests, does not.
    QTest::keyClicks(form->txtName, "new1");
    EXPECT_EQ(Text(form->txtName), "NEW1");
    EXPECT_TRUE(form->btnOK->isEnabled());
    box.Ui().AnswerMessage(win::IDOK, "Project Names may only contain letters and numbers and can not contain spaces.");
    QTest::keyClicks(form->txtName, " ");
    EXPECT_EQ(Text(form->txtName), "NEW1");
    // Seventeen more letters follow the four of NEW1, but the name stops at 16 characters, so
    // twelve of them are taken.
    QTest::keyClicks(form->txtName, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(Text(form->txtName).size(), 16u);
}

// One press of OK: the name typed, the message it must raise, the button that answers it and the
// value OK must have afterwards.
struct OkRow {
    const char* name;
    const char* typed;
    const char* message;
    int answer;
    bool ok;
};

class SectionsDuplicateOk : public SectionsDuplicateDialog, public ::testing::WithParamInterface<OkRow> {};

TEST_P(SectionsDuplicateOk, ChecksOfOk) {
    const OkRow& row = GetParam();
    // The header file brings the folder TAKEN into being for the FolderExists row; the job list
    // does not know that name.
    Put("c:\\qm\\Jobs\\TAKEN\\job.hdr", "");
    auto form = Loaded();
    form->txtName->setText(QString::fromLatin1(row.typed));
    box.Ui().AnswerMessage(row.answer, row.message);
    form->btnOK->click();
    // The first prompt must be the row's message word for word, which also shows that no earlier
    // check spoke up.
    EXPECT_EQ(box.Ui().Prompts().at(0).text, row.message);
    EXPECT_EQ(form->OK, row.ok);
    // The target's path is expected in every row, even where the name is refused or the question
    // is answered no.
    EXPECT_EQ(Projects::TargetProj().path, "c:\\qm\\Jobs\\" + std::string(row.typed));
}

// The first three rows are refusals that IDOK merely dismisses: a name that is not allowed, one in
// the job list and one whose folder exists. NEWJOB passes all three checks and reaches the
// question, where only IDYES sets OK.
INSTANTIATE_TEST_SUITE_P(
    Rows, SectionsDuplicateOk,
    ::testing::Values(
        OkRow{"InvalidName", "JOBS",
              "JOBS is not a valid Job name.\r\n\r\nPlease enter a new name. Click Help for rules on valid names.",
              win::IDOK, false},
        OkRow{"NameInUse", "CLINIC", "CLINIC is already being used.\r\n\r\nPlease enter a new Job name.", win::IDOK,
              false},
        OkRow{"FolderExists", "TAKEN",
              "Job TAKEN already exists in C:\\QM.\r\n\r\nPlease choose a new Project Name or Working Directory.",
              win::IDOK, false},
        OkRow{"AnsweredNo", "NEWJOB", "Duplicate HOSPITAL as NEWJOB?", win::IDNO, false},
        OkRow{"AnsweredYes", "NEWJOB", "Duplicate HOSPITAL as NEWJOB?", win::IDYES, true}),
    testkit::RowName());

// The connect box keeps its checked default, so OK both copies the folder and records MAST2. The
// copy is finished when click() returns, and the recorded directory comes back in lower case.
TEST_F(SectionsDuplicateDialog, AMastersCopyIsConnected) {
    Source(true);
    auto form = Loaded();
    form->txtName->setText(QStringLiteral("MAST2"));
    box.Ui().AnswerMessage(win::IDYES, "Duplicate MAST1 as MAST2?");
    form->btnOK->click();
    EXPECT_TRUE(form->OK);
    EXPECT_TRUE(Exists("c:\\other\\Masters\\MAST2\\pull.tbl"));
    EXPECT_EQ(Lib::GetMasterDir("MAST2", false), "c:\\other\\masters\\mast2");
}

// A folder with no pull table leads to a question rather than a refusal. After a yes the folder's
// old content is gone, not mixed with the copy: stale.txt disappears and pull.tbl arrives.
TEST_F(SectionsDuplicateDialog, AMasterFolderWithoutPullTableIsOfferedForOverwriting) {
    Source(true);
    Put("c:\\other\\Masters\\MAST2\\stale.txt", "old");
    auto form = Loaded();
    // Unchecked, the copy is made but not recorded, so GetMasterDir below finds nothing for MAST2.
    form->ckbConnect->setChecked(false);
    form->txtName->setText(QStringLiteral("MAST2"));
    box.Ui().AnswerMessage(
        win::IDYES,
        "Folder c:\\other\\Masters\\MAST2 already exists.  Any existing files will be deleted. Do you "
        "still want to duplicate MAST1 as MAST2 in this folder?");
    form->btnOK->click();
    EXPECT_TRUE(form->OK);
    EXPECT_FALSE(Exists("c:\\other\\Masters\\MAST2\\stale.txt"));
    EXPECT_TRUE(Exists("c:\\other\\Masters\\MAST2\\pull.tbl"));
    EXPECT_EQ(Lib::GetMasterDir("MAST2", false), "");
}

// The name is one that OK would accept, so the missing folder is due to Cancel alone.
TEST_F(SectionsDuplicateDialog, CancelLeavesOkFalse) {
    auto form = Loaded();
    form->txtName->setText(QStringLiteral("NEWJOB"));
    form->btnCancel->click();
    EXPECT_FALSE(form->OK);
    EXPECT_FALSE(Exists("c:\\qm\\Jobs\\NEWJOB"));
}

TEST_F(SectionsDuplicateDialog, Screenshot) {
    // A master is used so that the connect box is in the picture.
    Source(true);
    auto form = Loaded();
    form->txtName->setText(QStringLiteral("MAST2"));
    EXPECT_TRUE(sections_test::SaveScreenshot(*form, "frmDuplicate"));
}

}  // namespace
