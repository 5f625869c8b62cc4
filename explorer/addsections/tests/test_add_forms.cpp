// The add-sections wizard offscreen: a job filled from a master through the dialog's
// controls, the steps' captions and states, Cancel with pending rows, and pictures of the
// pages.
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "explorer/addsections/forms/frmAdd.h"
#include "explorer/addsections/tests/addsections_fixture.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/sections/forms/SectionNumberEdit.h"
#include "explorer/sections/tests/screenshot.h"
#include "platform/qt/qt_text.h"

namespace {

using addsections_test::AddSectionsTest;

// Runs the wizard without showing it. MAST1 holds three sections and the job only 01200, so a test
// has both sections that are new to the job and one it already holds.
class AddForm : public AddSectionsTest {
protected:
    void SetUp() override {
        AddSectionsTest::SetUp();
        Lay(sections_test::kMasterPath, {{"01100", "SUMMARY"}, {"01200", "PRICES"}, {"03300", "CONCRETE"}});
        Lay(sections_test::kJobSections, {{"01200", "PRICES"}});
        Connect();
        // The wizard fills the project in CurProj, so this must be set before a form is loaded.
        Projects::CurProj() = job_;
    }
    // Exactly one of the two mode flags is set, and before Form_Load, which sets up the pages for
    // that mode.
    std::unique_ptr<frmAdd> Loaded(bool sections = true) {
        auto form = std::make_unique<frmAdd>();
        (sections ? form->AddingSections : form->AddingOthDocs) = true;
        form->Form_Load();
        return form;
    }
    // The widget must be a QPushButton, since the cast yields null for any other kind.
    static std::string Text(const QWidget* w) { return ui::fromQt(qobject_cast<const QPushButton*>(w)->text()); }
};

TEST_F(AddForm, AJobIsFilledFromItsPrimaryMaster) {
    auto form = Loaded();
    EXPECT_EQ(ui::fromQt(form->windowTitle()), "Add Sections to Job: HOSPITAL");
    EXPECT_EQ(ui::fromQt(form->lblMTInstrc->text()), "Choose Master(s) from list");
    ASSERT_NE(form->lvAdd[0]->currentItem(), nullptr);
    EXPECT_EQ(ui::fromQt(form->lvAdd[0]->currentItem()->text(0)), "MAST1");
    EXPECT_FALSE(form->btnAdd->isEnabled());
    form->btnNext->click();
    EXPECT_EQ(Text(form->btnBack), "<<< &Masters");
    // Three sections make two divisions: 01100 and 01200 fall under 01, and 03300 under 03.
    EXPECT_EQ(form->lvAdd[1]->topLevelItemCount(), 2);
    form->btnSelect->click();
    EXPECT_EQ(Text(form->btnSelect), "Select None");
    form->btnNext->click();
    EXPECT_EQ(Text(form->btnNext), "Add &Sections >");
    ASSERT_EQ(form->lvAdd[2]->topLevelItemCount(), 3);
    // Row 1 is 01200. The star marks a section the job already holds; row 0, 01100, gets one only
    // after it is added below.
    EXPECT_EQ(ui::fromQt(form->lvAdd[2]->topLevelItem(1)->text(2)), "*");
    form->btnSelect->click();
    // The overwrite question comes up during the click, so its answer has to be queued first.
    AnswerOverwrite(ConfirmOverwrite::kYes);
    form->btnNext->click();
    EXPECT_EQ(ui::fromQt(form->lvAdd[2]->topLevelItem(0)->text(2)), "*");
    EXPECT_TRUE(form->btnAdd->isEnabled());
    // The job's own 01200 is of unknown source, so the master's replaces it.
    EXPECT_EQ(Actions(form->contents),
              (std::vector<std::string>{"Delete|Unknown|01200", "Add Section|MAST1|01100", "Add Section|MAST1|01200",
                                        "Add Section|MAST1|03300"}));
    form->btnAdd->click();
    EXPECT_TRUE(form->OK);
    for (const char* number : {"01100", "01200", "03300"})
        EXPECT_TRUE(Exists(std::string(sections_test::kJobSections) + "\\" + number + ".sec")) << number;
    // The page in use is remembered at OK; 0 is the Masters page.
    EXPECT_EQ(Tools::QMGetSetting(Tools::kAppName, "Add Sections", "Default Tab", ""), "0");
}

TEST_F(AddForm, CancelWithPendingRowsAsksFirst) {
    auto form = Loaded();
    // The row goes straight into the list, past the controls, so the test enables OK by hand to
    // match.
    form->contents.SaveItem("Add Section", "MAST1", "01100", "SUMMARY", sections_test::kMasterPath);
    form->btnAdd->setEnabled(true);
    Answer(win::IDNO, "Actions are pending.\r\n\r\nAre you sure you want to exit?");
    form->btnCancel->click();
    // The two rows are the job's own 01200 and the pending addition; answering No must lose
    // neither.
    EXPECT_EQ(form->contents.rows.size(), 2u);
    Answer(win::IDYES, "Actions are pending.");
    form->btnCancel->click();
    EXPECT_FALSE(form->OK);
}

TEST_F(AddForm, DocumentsModeOpensTheJobsPage) {
    // The remembered page is Masters, which documents mode hides, so the wizard has to open on
    // Jobs instead.
    Tools::QMSaveSetting(Tools::kAppName, "Add Sections", "Default Tab", "0");
    auto form = Loaded(false);
    EXPECT_EQ(form->tabAdd->currentIndex(), frmAdd::kJobs);
    EXPECT_FALSE(form->tabAdd->isTabVisible(frmAdd::kMasters));
    EXPECT_EQ(form->HelpContext(), 2400);
    // Jobs is the first visible page here, so going back wraps round to Browse, and going forward
    // from there returns to Jobs, passing over the hidden Masters page both times.
    QTest::keyClick(form.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->tabAdd->currentIndex(), frmAdd::kBrowse);
    QTest::keyClick(form.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->tabAdd->currentIndex(), frmAdd::kJobs);
}

TEST_F(AddForm, TheNumberBoxFollowsTheNumberingAndItsLevels) {
    SetJobHeaders(Lib::kMasterFormat2010, 1);
    // Set again because the job's headers were changed after SetUp had made it the current
    // project.
    Projects::CurProj() = job_;
    auto form = Loaded();
    EXPECT_TRUE(form->optMF04->isChecked());
    EXPECT_EQ(form->txtSection->Mask(), "## ## ##");
    form->tabAdd->setCurrentIndex(frmAdd::kTemplates);
    form->txtSection->SetText("03 30 10");
    form->cbMF2004Lev->setCurrentIndex(2);
    // The handler is called directly, as changing the index from code is not the same as a user's
    // choice in the box.
    form->cbMF2004Lev_Click();
    // The deeper level keeps the six digits and opens four blank places after them; going back to
    // the first level drops those places again.
    EXPECT_EQ(form->txtSection->Text(), "03 30 10.__ __");
    form->cbMF2004Lev->setCurrentIndex(0);
    form->cbMF2004Lev_Click();
    EXPECT_EQ(form->txtSection->Text(), "03 30 10");
    form->optMF95->click();
    // The older numbering has five digits: 03 30 10 becomes 03301, its first five.
    EXPECT_EQ(form->txtSection->Text(), "03301");
    EXPECT_FALSE(form->cbMF2004Lev->isEnabled());
}

TEST_F(AddForm, ADocumentNameRefusesBlanksAndSectionNumbers) {
    auto form = Loaded(false);
    EXPECT_FALSE(form->optMF95->isEnabled());
    EXPECT_FALSE(form->lblMF->isEnabled());
    Answer(win::IDOK, "Names for QM Documents must not contain spaces\r\nor the following characters: \\ / :");
    // The blank is refused with a box and taken out, while the letters around it stay.
    form->txtSection->setText(QStringLiteral("a b"));
    EXPECT_EQ(ui::fromQt(form->txtSection->text()), "ab");
    Answer(win::IDOK, "Names for QM Documents cannot be valid Section Numbers.");
    form->txtSection->setText(QStringLiteral("01010"));
    // Setting the text from code does not emit editingFinished, so the test emits it to run the
    // check made when the user leaves the box.
    emit form->txtSection->editingFinished();
    EXPECT_FALSE(form->lvTemplates->isEnabled());
}

TEST_F(AddForm, ADroppedProjectIsSelectedOnItsPageOrSaidToBeMissing) {
    Projects::gDropSourceName() = "MAST2";
    Projects::gDropSourceType() = Projects::kMaster;
    auto form = Loaded();
    EXPECT_EQ(form->tabAdd->currentIndex(), frmAdd::kMasters);
    ASSERT_EQ(form->lvAdd[0]->selectedItems().size(), 1);
    EXPECT_EQ(ui::fromQt(form->lvAdd[0]->selectedItems().front()->text(0)), "MAST2");
    EXPECT_TRUE(form->btnNext->isEnabled());
    // Only the name changes; the type is still a master, so the wizard looks for GONE among the
    // masters and selects nothing.
    Projects::gDropSourceName() = "GONE";
    Answer(win::IDOK, "The project you are attempting to pull sections from, GONE, is not currently available.");
    auto missing = Loaded();
    EXPECT_TRUE(missing->lvAdd[0]->selectedItems().isEmpty());
    // The drop source is shared by all forms, and a name left in it would make the next wizard
    // loaded look for that project.
    Projects::gDropSourceName().clear();
}

TEST_F(AddForm, Screenshots) {
    auto form = Loaded();
    // The names follow the order of the tabs, since the page index picks the name: page 2 is saved
    // as frmAdd_Templates.
    static constexpr const char* kPages[] = {"Masters", "Jobs", "Templates", "Browse"};
    for (int page = 0; page < 4; ++page) {
        form->tabAdd->setCurrentIndex(page);
        EXPECT_TRUE(sections_test::SaveScreenshot(*form, std::string("frmAdd_") + kPages[page]));
    }
}

}  // namespace
