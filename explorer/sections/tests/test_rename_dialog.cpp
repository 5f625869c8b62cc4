// The rename dialog offscreen, driven through its controls: what it shows at load for each
// MasterFormat, the form changes, the rules of OK with their exact messages, the settings
// it keeps, the conversion-table link, and a screenshot.
#include <QTest>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Rename.h"
#include "explorer/sections/forms/SectionFormsQt.h"
#include "explorer/sections/forms/frmRename.h"
#include "explorer/sections/tests/screenshot.h"
#include "platform/qt/qt_text.h"
#include "testkit/row_name.h"

namespace {

using formstest::FormsTest;

constexpr const char* kJobPath = "C:\\QM\\Jobs\\HOSPITAL";

class SectionsRenameDialog : public FormsTest {
protected:
    // The dialog reads the current project for its texts and its MasterFormat, so HOSPITAL is made
    // current here, before a form can be loaded. The real Qt forms are registered too, for the
    // test that reaches the dialog through the rename offer.
    void SetUp() override {
        FormsTest::SetUp();
        SectionFormsQt::RegisterSectionForms();
        std::filesystem::create_directories(box.HostOf(std::string(kJobPath) + "\\pulldata"));
        Projects::CurProj() = {.Name = "HOSPITAL", .PType = Projects::kJob, .path = kJobPath};
    }
    void TearDown() override {
        SectionForms::RegisterMakers({});
        FormsTest::TearDown();
    }
    // The job's MasterFormat: 2010 when true.
    static void UseMF2010(bool mf2010) {
        // Writes the format to the headers of the current project, so it has to run after that
        // project is set and before a form is loaded. A failed ASSERT leaves just this helper, not
        // the test that called it.
        JobOthInfo other;
        other.ViewPrefs = mf2010 ? Lib::kMasterFormat2010 : 0;
        ASSERT_TRUE(FileIO::SetJobOthInfo(Projects::CurProj(), other));
    }
    static std::string Setting(const char* key) {
        // The default "(none)" makes a setting that was never saved distinguishable from one saved
        // with some other value.
        return Tools::QMGetSetting(Tools::kAppName, "Settings", key, std::string("(none)"));
    }
    // A form loaded for the number, as a caller shows it.
    std::unique_ptr<frmRename> Loaded(const std::string& number) {
        // The number is set before Load, because Load derives the caption, the prompt and the
        // number box from it.
        auto form = std::make_unique<frmRename>();
        form->sSection = number;
        form->Load();
        return form;
    }
    // Takes a label or a button, the two kinds with a text used here; the widget must be one of
    // them. An ampersand that marks a shortcut key is part of the returned text, as in "Enter a
    // &new number".
    static std::string Text(const QWidget* w) {
        if (auto* label = qobject_cast<const QLabel*>(w)) return ui::fromQt(label->text());
        return ui::fromQt(qobject_cast<const QAbstractButton*>(w)->text());
    }
};

// In a 1995 job the level list is filled but disabled, since levels belong to the 2010 form. The
// box takes six characters: five digits and an optional letter.
TEST_F(SectionsRenameDialog, LoadInA1995JobShowsTheNumberUnmasked) {
    UseMF2010(false);
    auto form = Loaded("01330");
    EXPECT_EQ(form->FormTitle(), "Rename Section 01330");
    EXPECT_EQ(Text(form->lblPrompt), "Enter a &new number for Section 01330:");
    EXPECT_EQ(Text(form->chkText), "Change section number references throughout Job HOSPITAL");
    EXPECT_EQ(Text(form->lblMFCvtWeb), "View RVDM MasterFormat 1995 to MasterFormat 2004 conversion table");
    EXPECT_TRUE(form->optMF95->isChecked());
    EXPECT_FALSE(form->cbMF2004Lev->isEnabled());
    EXPECT_EQ(form->cbMF2004Lev->count(), 3);
    EXPECT_EQ(ui::fromQt(form->cbMF2004Lev->itemText(2)), "Five Levels (e.g., 08 51 13.00 20)");
    EXPECT_EQ(form->txtName->Text(), "01330");
    EXPECT_EQ(form->txtName->maxLength(), 6);
    EXPECT_TRUE(form->chkHDR->isChecked());
    EXPECT_TRUE(form->chkSCN->isChecked());
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_FALSE(form->chkText->isChecked());
}

// The four pairs of 01 33 00.10 select the second entry of the level list, while the box shows the
// 1995 form, its first five digits 01330. Clicking the 2010 option brings back the full original
// number, which could not be rebuilt from those five digits, so the form has to keep it.
TEST_F(SectionsRenameDialog, A2010NumberInA1995JobSetsTheLevelAndConvertsTo1995) {
    UseMF2010(false);
    auto form = Loaded("01 33 00.10");
    EXPECT_EQ(form->cbMF2004Lev->currentIndex(), 1);
    EXPECT_EQ(form->txtName->Text(), "01330");
    form->optMF04->click();
    EXPECT_TRUE(form->cbMF2004Lev->isEnabled());
    EXPECT_EQ(form->txtName->Mask(), "## ## ##.##");
    EXPECT_EQ(form->txtName->Text(), "01 33 00.10");
}

TEST_F(SectionsRenameDialog, A2010JobTakesTheLastLevelAndMasksTheNumber) {
    UseMF2010(true);
    // Must be saved before the form is loaded. The stored value is the number of levels and the
    // list starts at three, so 4 selects index 1.
    Tools::QMSaveSetting(Tools::kAppName, "Settings", "LastMF04Level", std::string("4"));
    auto form = Loaded("01330");
    EXPECT_TRUE(form->optMF04->isChecked());
    EXPECT_EQ(form->cbMF2004Lev->currentIndex(), 1);
    EXPECT_EQ(form->txtName->Mask(), "## ## ##.##");
    // The five digits fill the mask from the left, and the open places show as underscores.
    EXPECT_EQ(form->txtName->Text(), "01 33 0_.__");
    form->cbMF2004Lev->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // signal is emitted by hand to make the form change its mask.
    emit form->cbMF2004Lev->activated(2);
    EXPECT_EQ(form->txtName->Mask(), "## ## ##.## ##");
    EXPECT_EQ(form->txtName->Text(), "01 33 0_.__ __");
}

// The check follows each change of the text: four digits disable OK and both content options, and
// five digits enable them again.
TEST_F(SectionsRenameDialog, AShortNumberDisablesOkAndTheTwoContentOptions) {
    UseMF2010(false);
    auto form = Loaded("01330");
    form->txtName->SetText("0133");
    EXPECT_FALSE(form->btnOK->isEnabled());
    EXPECT_FALSE(form->chkHDR->isEnabled());
    EXPECT_FALSE(form->chkSCN->isEnabled());
    form->txtName->SetText("01335");
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_TRUE(form->chkSCN->isEnabled());
}

// One press of OK: the job's format, the option clicked, the typed text, the box expected with its
// answer, and the state left behind.
struct RenameDialogOkRow {
    const char* name;
    bool job2010;
    int option;  // the option clicked before typing: 1995, 2010, or 5 for five levels of 2010
    const char* typed;
    const char* message;  // the box shown, or null
    const char* title;
    int answer;
    bool ok;
    bool prompted;
    const char* lastLevel;  // "LastMF04Level" afterwards
};

class SectionsRenameOk : public SectionsRenameDialog, public ::testing::WithParamInterface<RenameDialogOkRow> {};

// The option is clicked before the number is typed, because changing the form rewrites the box and
// its mask. The answer is queued before OK is pressed, as the box appears during the click.
TEST_P(SectionsRenameOk, RulesOfOk) {
    const RenameDialogOkRow& row = GetParam();
    UseMF2010(row.job2010);
    auto form = Loaded("01330");
    if (row.option == 1995) form->optMF95->click();
    if (row.option == 2010) form->optMF04->click();
    if (row.option == 5) {
        form->cbMF2004Lev->setCurrentIndex(2);
        emit form->cbMF2004Lev->activated(2);
    }
    form->txtName->SetText(row.typed);
    if (row.message != nullptr) box.Ui().AnswerMessage(row.answer, row.message);
    form->btnOK->click();
    EXPECT_EQ(form->OK, row.ok);
    EXPECT_EQ(form->bPrompted, row.prompted);
    // Compares the whole text and requires exactly one box, so a second message or a different
    // ending fails the row.
    if (row.message != nullptr) {
        ASSERT_EQ(box.Ui().Prompts().size(), 1u);
        EXPECT_EQ(box.Ui().Prompts()[0].text, row.message);
        EXPECT_EQ(box.Ui().Prompts()[0].title, row.title);
    }
    EXPECT_EQ(Setting("LastMF04Level"), row.lastLevel);
    if (row.ok) {
        EXPECT_EQ(form->sNewSection, std::string(row.typed).substr(0, form->sNewSection.size()));
        EXPECT_TRUE(form->chgHdr);
        // The references option was left unticked, and an accepted OK stores that choice too.
        EXPECT_EQ(Setting("UpdateSRFs"), "False");
    }
}

const char* const kOtherForm1995 =
    "01 33 10 is a valid MasterFormat 2004 Section name, but Job HOSPITAL uses MasterFormat 1995.  Are you sure you "
    "want to continue?";

// The box is refused when it is empty, unchanged or not a valid number for the chosen form. A
// valid number of the other form is a question instead, and prompted stays true even after a No.
// The level is saved only when OK is accepted with a 2010 number: OtherFormYes stores 3 and
// FiveLevelsSaved stores 5, while OtherFormNo and the 1995 number in a 2010 job store nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, SectionsRenameOk,
    ::testing::Values(
        RenameDialogOkRow{"NewNumberAccepted", false, 0, "01335", nullptr, nullptr, 0, true, false, "(none)"},
        RenameDialogOkRow{"EmptyMaskedBox", true, 0, "__ __ __", "You must specify a new Section number",
                          "Rename Section", win::IDOK, false, false, "(none)"},
        RenameDialogOkRow{"UnchangedNumber", false, 0, "01330", "You must specify a new Section number.",
                          "Rename Section", win::IDOK, false, false, "(none)"},
        RenameDialogOkRow{
            "Invalid1995", false, 0, "99999",
            "99999 is not a valid section number. Valid MasterFormat 1995 section numbers must begin with a valid "
            "division number, and must contain exactly five digits, with an optional sixth character letter "
            "designation.",
            "Rename Section", win::IDOK, false, false, "(none)"},
        RenameDialogOkRow{
            "Invalid2010", true, 0, "99 99 99",
            "99 99 99 is not a valid section number.  Valid MasterFormat 2010 Sections must begin with a valid "
            "division number, followed by either two, three, or four additional pairs of digits, separated by "
            "spaces and a period.\r\n\r\nExamples of valid MasterFormat 2010 Section numbers are \r\n03 01 "
            "30\r\n03 01 30.51\r\n03 01 30.51 10",
            "Rename Section", win::IDOK, false, false, "(none)"},
        RenameDialogOkRow{"OtherFormYes", false, 2010, "01 33 10", kOtherForm1995, "Conflicting MasterFormat",
                          win::IDYES, true, true, "3"},
        RenameDialogOkRow{"OtherFormNo", false, 2010, "01 33 10", kOtherForm1995, "Conflicting MasterFormat", win::IDNO,
                          false, true, "(none)"},
        RenameDialogOkRow{
            "A1995NumberInA2010Job", true, 1995, "01335",
            "01335 is a valid MasterFormat 1995 Section name, but Job HOSPITAL uses MasterFormat 2004.  Are you "
            "sure you want to continue?",
            "Conflicting MasterFormat", win::IDYES, true, true, "(none)"},
        RenameDialogOkRow{"FiveLevelsSaved", true, 5, "01 33 10.20 30", nullptr, nullptr, 0, true, false, "5"}),
    testkit::RowName());

// A second form, loaded after the first was accepted, must start with the box ticked. That shows
// the value is read back from the settings and not just written.
TEST_F(SectionsRenameDialog, TheReferencesOptionIsRemembered) {
    UseMF2010(false);
    auto form = Loaded("01330");
    form->chkText->setChecked(true);
    form->txtName->SetText("01335");
    form->btnOK->click();
    EXPECT_TRUE(form->chgTxt);
    EXPECT_EQ(Setting("UpdateSRFs"), "True");
    EXPECT_TRUE(Loaded("01335")->chkText->isChecked());
}

// OK is set to true before each way out, so a false afterwards proves that the button or the close
// handler reset it.
TEST_F(SectionsRenameDialog, CancelAndTheCloseBoxLeaveOkFalse) {
    UseMF2010(false);
    auto form = Loaded("01330");
    form->OK = true;
    form->btnCancel->click();
    EXPECT_FALSE(form->OK);
    // The form is made visible first, so that close acts on an open window, as it would for a
    // user.
    form->show();
    form->OK = true;
    form->close();
    EXPECT_FALSE(form->OK);
}

// The project is cleared after loading, so the check must run when OK is pressed. Without a
// project the user gets the same message as for a read-only device, and no new number has to be
// typed to reach it.
TEST_F(SectionsRenameDialog, NoCurrentProjectRefusesAsReadOnly) {
    UseMF2010(false);
    auto form = Loaded("01330");
    Projects::CurProj() = {};
    form->OK = true;
    box.Ui().AnswerMessage(win::IDOK, "Cannot rename Sections on read-only devices");
    form->btnOK->click();
    EXPECT_FALSE(form->OK);
}

// The new number is valid, so the refusal comes from the master's entry in the list of masters and
// not from the number rules.
TEST_F(SectionsRenameDialog, AReadOnlyMasterRefusesTheRename) {
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    Projects::gCnMasters()->Add("C:\\QM\\Masters\\MAST1", "C:\\QM\\Masters\\MAST1,n,n,y", "MAST1");
    Projects::CurProj() = {.Name = "MAST1", .PType = Projects::kMaster, .path = "C:\\QM\\Masters\\MAST1"};
    auto form = Loaded("01330");
    form->txtName->SetText("01335");
    box.Ui().AnswerMessage(win::IDOK, "Cannot rename Sections on read-only devices");
    form->btnOK->click();
    EXPECT_FALSE(form->OK);
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "Rename Section");
    // The list of masters is global, so an empty one is put back to keep MAST1 out of later tests.
    Projects::gCnMasters() = std::make_shared<CnMasters>();
}

// Runs the whole path from the offer through the real dialog to the renamed file. The form's maker
// comes from the fixture's registration, and the callback works the controls as a user would.
TEST_F(SectionsRenameDialog, TheRenameOfferShowsTheDialog) {
    UseMF2010(false);
    const std::string folder = std::string(kJobPath) + "\\pulldata";
    const std::string section =
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><SCN>01 10 00</SCN><STL>T</STL></SEC>\r\n";
    testkit::Sandbox::WriteHost(box.HostOf(folder + "\\01 10 00.sec"), section);
    testkit::Sandbox::WriteHost(box.HostOf(folder + "\\pull.tbl"), "01 10 00^ \r\n*****\r\n");
    MainWindow::Settings().bConfirmFileOps = false;
    box.Ui().AnswerMessage(win::IDYES, "Would you like to rename the new Section(s) to MasterFormat 1995");
    box.Ui().AnswerForm("frmRename", [](ui::ModalForm& shown) {
        auto& rename = dynamic_cast<frmRename&>(shown);
        // The dialog opens with the 1995 form of the number, the first five digits of 01 10 00.
        EXPECT_EQ(rename.txtName->Text(), "01100");
        rename.txtName->SetText("01110");
        rename.btnOK->click();
        return 0;
    });
    SortCollection list;
    list.Add("01 10 00", 0);
    FileIO::PromptRenameSections(Projects::CurProj(), list);
    // Table and file must both carry the new number, which shows that the dialog's result reached
    // the rename.
    EXPECT_EQ(testkit::Sandbox::ReadHost(box.HostOf(folder + "\\pull.tbl")), "01110^ \r\n*****\r\n");
    EXPECT_TRUE(std::filesystem::exists(box.HostOf(folder + "\\01110.sec")));
}

// A stored address and what the link may open for it. A null setting stands for a user who never
// stored one, and the built-in address is expected then.
struct AddressRow {
    const char* name;
    const char* setting;  // null: not set
    const char* opened;
};

class SectionsConversionTable : public SectionsRenameDialog, public ::testing::WithParamInterface<AddressRow> {};

// The setting is free text, so the scheme decides whether it is used. http and https addresses
// come back exactly as stored, and upper-case schemes are accepted without being changed. Local
// files, programs and scripts are not handed on.
TEST_P(SectionsConversionTable, OnlyWebAddressesOpen) {
    const AddressRow& row = GetParam();
    if (row.setting != nullptr)
        Tools::QMSaveSetting(Tools::kAppName, "Settings", "MFConversionTable", std::string(row.setting));
    EXPECT_EQ(frmRename::ConversionTableAddress(), row.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SectionsConversionTable,
    ::testing::Values(AddressRow{"Default", nullptr, "https://www.quillmark.com/qmdownloads/rvdm/RVDMMF95MF04Conv.htm"},
                      AddressRow{"Http", "http://example.test/t.htm", "http://example.test/t.htm"},
                      AddressRow{"UpperCaseScheme", "HTTPS://example.test/t.htm", "HTTPS://example.test/t.htm"},
                      AddressRow{"LocalFile", "file:///etc/passwd", ""},
                      AddressRow{"Program", "C:\\WINDOWS\\calc.exe", ""},
                      AddressRow{"Script", "javascript:alert(1)", ""}),
    testkit::RowName());

// The 2010 job gives the masked box, and the three pairs of 01 33 00 fill its mask completely. The
// text is checked again after the picture, so drawing the form must not alter it.
TEST_F(SectionsRenameDialog, Screenshot) {
    UseMF2010(true);
    auto form = Loaded("01 33 00");
    EXPECT_TRUE(sections_test::SaveScreenshot(*form, "frmRename"));
    EXPECT_EQ(form->txtName->Text(), "01 33 00");
}

}  // namespace
