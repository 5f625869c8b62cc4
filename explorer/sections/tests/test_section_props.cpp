// The section properties dialog offscreen, driven through its controls: what it shows of a
// job's and a master's sections, the save question and its answers, the saved title and
// scope (upper case, escaped in the XML form, one line end), missing tags, a read-only
// master, and a screenshot.
#include <QTest>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/sections/SectionForms.h"
#include "explorer/sections/forms/SectionFormsQt.h"
#include "explorer/sections/forms/frmRename.h"
#include "explorer/sections/forms/frmSecProps.h"
#include "explorer/sections/tests/screenshot.h"
#include "platform/qt/qt_text.h"

namespace {

using formstest::FormsTest;

// Works the section properties dialog through its widgets and compares labels, boxes and file
// bytes with what is expected. SetUp makes a job of two sections the current project; a test may
// replace files or the project, but does so before Loaded(), because Form_Load reads them. Edits
// are then typed into the fields, and Pick or a button click sets off the save or the rename.
// Answers to boxes and modal forms are queued before that action, since they are used up while it
// runs.
constexpr const char* kSectionPropsJobPath = "C:\\QM\\Jobs\\HOSPITAL";
constexpr const char* kSectionPropsJobDir = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";
// Opens the SEC element without closing it, so a text built on it has to add the end tag itself.
const std::string kSectionPropsHead = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC>";

std::string PathIn(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// Holds the sandboxed job and the helpers that create the form. The form takes its project from
// the global CurProj, not from an argument.
class SectionsPropsDialog : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        // The XML test builds its section from the declaration and root kept in these globals, so
        // they are filled before any test body runs.
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
        // The Rename button gets its dialog through the registered makers; TearDown clears them
        // again so that they do not leak into other tests.
        SectionFormsQt::RegisterSectionForms();
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        Projects::CurProj() = {
            .Name = "HOSPITAL", .PType = Projects::kJob, .Title = "City Hospital", .path = kSectionPropsJobPath};
        Put(PathIn(kSectionPropsJobDir, "01010.sec"),
            kSectionPropsHead + "<SCN>01010</SCN><STL>SUMMARY</STL><SCP>Work covered</SCP></SEC>\r\n");
        // This section differs from the first on purpose: its scope contains an agency name, and
        // the outline below has no row for it.
        Put(PathIn(kSectionPropsJobDir, "02200.sec"),
            kSectionPropsHead + "<SCN>02200</SCN><STL>EARTH</STL><SCP>RVDM scope</SCP></SEC>\r\n");
        Put(PathIn(kSectionPropsJobDir, "pull.tbl"), "01010^ \r\n02200^ \r\n*****\r\n");
        Put(PathIn(kSectionPropsJobDir, "job.otl"), "  MAST1   :  01010          SUMMARY\r\n");
    }
    // The registered makers and the master list are globals, so they are reset before the base
    // fixture is taken down.
    void TearDown() override {
        SectionForms::RegisterMakers({});
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        FormsTest::TearDown();
    }
    void Put(const std::string& winPath, const std::string& bytes) {
        // Writing needs the parent folder to exist, and a test may name a master's folder that has
        // not been made yet.
        std::filesystem::create_directories(box.HostOf(winPath).parent_path());
        testkit::Sandbox::WriteHost(box.HostOf(winPath), bytes);
    }
    std::string Get(const std::string& winPath) const { return testkit::Sandbox::ReadHost(box.HostOf(winPath)); }
    std::unique_ptr<frmSecProps> Loaded(const std::string& first = "") {
        auto form = std::make_unique<frmSecProps>();
        // DefSection is set before Form_Load, which picks the section to show from it; an empty
        // one leads to the first in the list.
        form->DefSection = first;
        form->Form_Load();
        return form;
    }
    static void Pick(frmSecProps& form, int index) {
        form.cbSections->setCurrentIndex(index);
        // A combo box emits activated only when the user chooses an entry, not when code sets the
        // index, so the signal is sent by hand to reach the form's handler.
        emit form.cbSections->activated(index);
    }
    static std::string Shown(const QLabel* label) { return ui::fromQt(label->text()); }
};

TEST_F(SectionsPropsDialog, AJobShowsItsFirstSection) {
    auto form = Loaded();
    EXPECT_EQ(ui::fromQt(form->fraProjInfo->title()), "Job Information");
    EXPECT_EQ(Shown(form->lblName), "HOSPITAL");
    EXPECT_EQ(ui::fromQt(form->txtProjTitle->toPlainText()), "City Hospital");
    EXPECT_EQ(Shown(form->lblVersionCaption), "Source");
    EXPECT_EQ(Shown(form->lblSourceCaption), "Job Source:");
    EXPECT_EQ(form->cbSections->count(), 2);
    EXPECT_EQ(ui::fromQt(form->cbSections->currentText()), "01010");
    EXPECT_EQ(ui::fromQt(form->txtSecTitle->text()), "SUMMARY");
    EXPECT_EQ(ui::fromQt(form->txtScope->toPlainText()), "Work covered");
    EXPECT_EQ(Shown(form->lblPath), "C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01010.sec");
    // The source comes from the outline row of 01010, and like the fallback texts below it is
    // shown with a leading blank.
    EXPECT_EQ(Shown(form->lblVersion), " MAST1");
    EXPECT_EQ(Shown(form->lblMaster), " (Unknown)");
    EXPECT_EQ(Shown(form->lblDocDate), " (N/A)");
    EXPECT_EQ(Shown(form->lblDivSpecif), " (No Division Specifier Named)");
    // Only its presence is checked, as the section text contains no date to compare it with.
    EXPECT_FALSE(Shown(form->lblSecDate).empty());
}

TEST_F(SectionsPropsDialog, ASectionNotInTheOutlineShowsAnUnknownSource) {
    auto form = Loaded("02200");
    EXPECT_EQ(ui::fromQt(form->cbSections->currentText()), "02200");
    // This fallback ends in a blank as well, unlike the one shown for the agency, so the two texts
    // are not interchangeable.
    EXPECT_EQ(Shown(form->lblVersion), " (Unknown) ");
    // The agency is found in the scope text, so it is known even though the source is not.
    EXPECT_EQ(Shown(form->lblMaster), " RVDM");
}

TEST_F(SectionsPropsDialog, PickingAnotherSectionAsksAndSavesTheTitleInUpperCase) {
    auto form = Loaded();
    form->txtSecTitle->setText(QStringLiteral("Summary of work"));
    // The question names only the field that changed, here the title, and the section being left,
    // not the one being picked.
    box.Ui().AnswerMessage(win::IDYES, "Do you wish to save the changes you made to the title of Section 01010?");
    Pick(*form, 1);
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "Save Changes to Section 01010?");
    // The save goes to 01010 although the combo box already points to 02200, and the scope that
    // was not edited stays as it was.
    EXPECT_EQ(Get(PathIn(kSectionPropsJobDir, "01010.sec")),
              kSectionPropsHead + "<SCN>01010</SCN><STL>SUMMARY OF WORK</STL><SCP>Work covered</SCP></SEC>\r\n");
    EXPECT_EQ(ui::fromQt(form->txtSecTitle->text()), "EARTH");
}

TEST_F(SectionsPropsDialog, AnsweringNoPutsTheShownTextsBack) {
    auto form = Loaded();
    form->txtSecTitle->setText(QStringLiteral("X"));
    form->txtScope->setPlainText(QStringLiteral("Y"));
    // With both fields changed the question names both.
    box.Ui().AnswerMessage(win::IDNO, "the changes you made to the title and scope of Section 01010?");
    Pick(*form, 1);
    // Neither X nor Y may reach the file, which still has the bytes that SetUp wrote.
    EXPECT_EQ(Get(PathIn(kSectionPropsJobDir, "01010.sec")),
              kSectionPropsHead + "<SCN>01010</SCN><STL>SUMMARY</STL><SCP>Work covered</SCP></SEC>\r\n");
}

TEST_F(SectionsPropsDialog, AnEmptyScopeIsStillAskedAbout) {
    // The scope tags are there but empty, and the file has no line end, which the save is expected
    // to add.
    Put(PathIn(kSectionPropsJobDir, "01010.sec"), kSectionPropsHead + "<STL>SUMMARY</STL><SCP></SCP></SEC>");
    auto form = Loaded();
    form->txtScope->setPlainText(QStringLiteral("Now scoped"));
    // An old scope of no characters is still a value to compare with, so typing into it counts as
    // a change.
    box.Ui().AnswerMessage(win::IDYES, "the changes you made to the scope of Section 01010?");
    Pick(*form, 1);
    EXPECT_EQ(Get(PathIn(kSectionPropsJobDir, "01010.sec")),
              kSectionPropsHead + "<STL>SUMMARY</STL><SCP>Now scoped</SCP></SEC>\r\n");
}

TEST_F(SectionsPropsDialog, OkSavesOnceWithOneLineEndAndTheOldTextInTheTrash) {
    auto form = Loaded();
    // In upper case this equals the stored title, yet OK goes through with a save, and without a
    // question.
    form->txtSecTitle->setText(QStringLiteral("summary"));
    form->btnOK->click();
    // The text already ended in a line end, and the save must not add a second one.
    EXPECT_EQ(Get(PathIn(kSectionPropsJobDir, "01010.sec")),
              kSectionPropsHead + "<SCN>01010</SCN><STL>SUMMARY</STL><SCP>Work covered</SCP></SEC>\r\n");
    // Only a rename reports a number back through DefSection; a plain OK leaves it empty.
    EXPECT_TRUE(form->DefSection.empty());
    EXPECT_FALSE(std::filesystem::exists(box.HostOf(PathIn(kSectionPropsJobDir, "01010.BAK"))));
    // One file in the recycle bin means one save: a second would have put another old text there.
    // The default directory iterator serves as the end.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.Root() / "data" / "Trash" / "files"), {}), 1);
}

TEST_F(SectionsPropsDialog, TheXmlFormGetsTheTypedTextEscaped) {
    // The XML declaration and root in place of the DOCTYPE line are what mark this section as the
    // XML form.
    Put(PathIn(kSectionPropsJobDir, "01010.sec"), Startup::Globals().sXmlDeclaration + "\r\n" +
                                                      Startup::Globals().sXmlSecRoot +
                                                      "<STL>OLD</STL><SCP>Old</SCP></SEC>");
    auto form = Loaded();
    form->txtSecTitle->setText(QStringLiteral("Doors & Frames"));
    form->txtScope->setPlainText(QStringLiteral("a < b"));
    form->btnOK->click();
    const std::string saved = Get(PathIn(kSectionPropsJobDir, "01010.sec"));
    // Upper case has to come before escaping, or the entity for the ampersand would be turned into
    // capitals too. The scope is escaped but keeps its case.
    EXPECT_EQ(saved.substr(saved.find("<STL>")), "<STL>DOORS &amp; FRAMES</STL><SCP>a &lt; b</SCP></SEC>\r\n");
}

TEST_F(SectionsPropsDialog, MissingTitleTagsLeaveTheFile) {
    // The title has no end tag, so there is no telling where it stops, and the save has to refuse
    // instead of cutting into the scope.
    Put(PathIn(kSectionPropsJobDir, "01010.sec"), kSectionPropsHead + "<STL>SUMMARY<SCP>Work</SCP></SEC>\r\n");
    auto form = Loaded();
    form->txtSecTitle->setText(QStringLiteral("OTHER"));
    box.Ui().AnswerMessage(win::IDOK, "Unable to update Section because Section Title (STL) tags not found.");
    form->btnOK->click();
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "Section Not Updated");
    EXPECT_EQ(Get(PathIn(kSectionPropsJobDir, "01010.sec")),
              kSectionPropsHead + "<STL>SUMMARY<SCP>Work</SCP></SEC>\r\n");
}

TEST_F(SectionsPropsDialog, AReadOnlyMasterIsLockedAndHidesItsSource) {
    const std::string master = "C:\\QM\\Masters\\MAST1";
    // The y in the last place marks the master as read-only.
    Projects::gCnMasters()->Add(master, master + ",n,n,y", "MAST1");
    Projects::CurProj() = {.Name = "MAST1", .PType = Projects::kMaster, .path = master};
    // A master's sections lie directly in its folder, without the pulldata level of a job.
    Put(PathIn(master, "01010.sec"), kSectionPropsHead + "<STL>SUMMARY</STL></SEC>\r\n");
    Put(PathIn(master, "pull.tbl"), "01010^ SUMMARY\r\n*****\r\n");
    auto form = Loaded();
    EXPECT_EQ(ui::fromQt(form->fraProjInfo->title()), "Master Information");
    EXPECT_FALSE(form->txtSecTitle->isEnabled());
    EXPECT_FALSE(form->txtScope->isEnabled());
    // The form is never shown, so isVisible would be false for every label; isHidden tells whether
    // this one was hidden explicitly.
    EXPECT_TRUE(form->lblSourceCaption->isHidden());
    EXPECT_EQ(ui::fromQt(form->txtSecTitle->text()), "SUMMARY");
}

TEST_F(SectionsPropsDialog, RenameShowsTheSectionUnderItsNewNumber) {
    // Starts from default settings, so that the refresh flag checked at the end can be put down to
    // the rename.
    MainWindow::Settings() = {};
    auto form = Loaded();
    // Runs while the click on Rename is still in progress, standing in for the user at the modal
    // dialog, so it has to be queued first.
    box.Ui().AnswerForm("frmRename", [](ui::ModalForm& shown) {
        auto& rename = dynamic_cast<frmRename&>(shown);
        // The dialog opens with the present number filled in.
        EXPECT_EQ(rename.txtName->Text(), "01010");
        rename.txtName->SetText("01015");
        rename.btnOK->click();
        return 0;
    });
    box.Ui().AnswerMessage(win::IDYES, "Are you sure you want to rename Section 01010 to 01015?");
    box.Ui().AnswerMessage(win::IDOK, "Section 01010 renamed to 01015.");
    form->btnRename->click();
    // The new number is left in DefSection, and the list and path follow it, so the form does not
    // go on pointing at a file that is gone.
    EXPECT_EQ(form->DefSection, "01015");
    EXPECT_EQ(ui::fromQt(form->cbSections->currentText()), "01015");
    EXPECT_EQ(Shown(form->lblPath), "C:\\QM\\Jobs\\HOSPITAL\\pulldata\\01015.sec");
    // Tells the main window to refresh its list once the dialog is closed, since a number in it
    // has changed.
    EXPECT_TRUE(MainWindow::Settings().bRefreshAfterProps);
}

TEST_F(SectionsPropsDialog, RenameToAnInvalidNumberIsRefused) {
    auto form = Loaded();
    box.Ui().AnswerForm("frmRename", [](ui::ModalForm& shown) {
        // The result fields are set through the base class, past the dialog's own controls, so
        // that the bad number reaches the check made by the properties form.
        auto& rename = dynamic_cast<SectionForms::RenameForm&>(shown);
        rename.sNewSection = "X";
        rename.OK = true;
        return 0;
    });
    box.Ui().AnswerMessage(win::IDOK, "To rename a section, you must first specify a valid Section.");
    form->btnRename->click();
    EXPECT_EQ(box.Ui().Prompts().back().title, "Section Not Renamed");
    // After the refusal the form still shows the section under its old number.
    EXPECT_EQ(ui::fromQt(form->cbSections->currentText()), "01010");
}

TEST_F(SectionsPropsDialog, Screenshot) {
    // Loading the job first gives the picture filled fields instead of an empty form.
    auto form = Loaded();
    EXPECT_TRUE(sections_test::SaveScreenshot(*form, "frmSecProps"));
}

}  // namespace
