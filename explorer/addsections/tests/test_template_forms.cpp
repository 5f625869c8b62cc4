// The template manager and its dialogs offscreen: the kind's texts and buttons, a new
// template from the default dialog, the Parts kept a leading run, a document template, a
// copy, the manager's list after New, the size that springs back, and pictures of each.
#include <QTreeWidget>

#include "explorer/addsections/forms/frmTemplateCopy.h"
#include "explorer/addsections/forms/frmTemplateNew.h"
#include "explorer/addsections/forms/frmTemplates.h"
#include "explorer/addsections/tests/addsections_fixture.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/sections/tests/screenshot.h"
#include "platform/qt/qt_text.h"

namespace {

using addsections_test::AddSectionsTest;

// Written in mixed case because it is used for creating and reading files; the manager shows the
// same folder in upper case, so the expected texts below spell it out separately.
constexpr const char* kWd1Sections = "C:\\WD1\\Template\\wSection";

// Two working directories with the second as the stored default, and one section template, DOORS,
// in the first. A dialog that starts from the default therefore writes to C:\WD2 and cannot touch
// the source in C:\WD1.
class TemplateForms : public AddSectionsTest {
protected:
    void SetUp() override {
        AddSectionsTest::SetUp();
        Projects::gWorkDirs() = {"C:\\WD1", "C:\\WD2"};
        const auto& key = WorkDirSettings::kDefaultDirectory;
        Tools::QMSaveSetting(Startup::AppTitle(), key.section, key.key, "C:\\WD2");
        Put(std::string(kWd1Sections) + "\\DOORS.tpl",
            "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><STL>DOORS</STL></SEC>");
    }
    // Setting the text from code does not make Qt emit editingFinished, which normally comes with
    // Enter or the loss of focus. It is emitted by hand so that the handlers for leaving the box
    // run as they would for a user.
    static void Type(QLineEdit* box, const char* text) {
        box->setText(QString::fromLatin1(text));
        emit box->editingFinished();
    }
};

TEST_F(TemplateForms, TheManagerShowsItsKindAndEnablesButtonsForAChosenRow) {
    frmTemplates form;
    // Kind 2 goes first because the fixture holds no document template: the zero rows, followed by
    // one row for kind 1 on the same form, show that the list is rebuilt with each change of kind.
    form.SetUpKind(2);
    EXPECT_EQ(ui::fromQt(form.windowTitle()), "QM Document Templates");
    EXPECT_EQ(ui::fromQt(form.btnCopy->toolTip()), "Copy the selected QM Document Template");
    EXPECT_EQ(form.lvTemplate->topLevelItemCount(), 0);
    form.SetUpKind(1);
    EXPECT_EQ(ui::fromQt(form.windowTitle()), "Section Templates");
    ASSERT_EQ(form.lvTemplate->topLevelItemCount(), 1);
    EXPECT_EQ(ui::fromQt(form.lvTemplate->topLevelItem(0)->text(3)), "C:\\WD1\\TEMPLATE\\WSECTION");
    EXPECT_FALSE(form.btnEdit->isEnabled());
    form.lvTemplate->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(form.btnDelete->isEnabled());
    EXPECT_TRUE(sections_test::SaveScreenshot(form, "frmTemplates"));
    // The reply has to be set before the click, since the question comes up inside it. The
    // question names the row's folder and template without the .tpl extension.
    Answer(win::IDYES, "Delete Template C:\\WD1\\TEMPLATE\\WSECTION\\DOORS?");
    form.btnDelete->click();
    EXPECT_EQ(form.lvTemplate->topLevelItemCount(), 0);
    // With its only row deleted the list has no selection left, so the three buttons that need a
    // row must be off again.
    for (const QPushButton* button : {form.btnEdit, form.btnCopy, form.btnDelete}) EXPECT_FALSE(button->isEnabled());
}

TEST_F(TemplateForms, AWindowMadeTooSmallSpringsBack) {
    frmTemplates form;
    form.SetUpKind(1);
    // Qt holds back the resize event of a hidden widget, so the form has to be shown before the
    // resize below can reach its size check.
    form.show();
    form.resize(20, 20);
    // At 96 dpi a pixel is 15 twips, so 20 pixels make 300 twips, far below both minimums; passing
    // means the form enlarged itself.
    EXPECT_GE(Twips::FromPixels(form.width()), 1825);
    EXPECT_GE(Twips::FromPixels(form.height()), 3795);
    // The Help button follows the right border: its left edge stands 1380 twips inside the form's
    // width, so at exactly 1825 twips it would be at 445.
    EXPECT_EQ(Twips::TwipsOf(form.btnHelp).x(), Twips::FromPixels(form.width()) - 1380);
}

TEST_F(TemplateForms, TheDefaultDialogWritesTheRvdmTemplateWithThreeParts) {
    frmTemplateNew form;
    form.Form_Load();
    EXPECT_EQ(ui::fromQt(form.cbWDirs->currentText()), "C:\\WD2");
    EXPECT_EQ(ui::fromQt(form.cbHeader->currentText()), "RVDM");
    EXPECT_FALSE(form.btnOK->isEnabled());
    EXPECT_TRUE(sections_test::SaveScreenshot(form, "frmTemplateNew_Section"));
    Type(form.txtTemplateName, "ab");
    EXPECT_EQ(ui::fromQt(form.txtTemplateName->text()), "AB");
    form.btnOK->click();
    EXPECT_TRUE(form.OK);
    // The expected text comes from TemplateText itself, so this checks that the dialog's fields
    // reach the right parts of the spec and the right folder, not the wording of the template.
    EXPECT_EQ(Get("C:\\WD2\\Template\\wSection\\AB.tpl"), AddSecs::TemplateText({AddSecs::kSectionTemplate,
                                                                                 AddSecs::HeaderStyle::Rvdm,
                                                                                 "",
                                                                                 "",
                                                                                 {"GENERAL", "PRODUCTS", "EXECUTION"},
                                                                                 true}));
}

TEST_F(TemplateForms, ThePartsStayALeadingRun) {
    frmTemplateNew form;
    form.Form_Load();
    // Indexes count from 0, so this unticks the second Part. The third must then lose its tick and
    // be disabled, or the spec would hold a gap between GENERAL and EXECUTION.
    form.chkPart[1]->click();
    EXPECT_FALSE(form.chkPart[2]->isChecked());
    EXPECT_FALSE(form.chkPart[2]->isEnabled());
    EXPECT_FALSE(form.txtPTitle[1]->isEnabled());
    EXPECT_EQ(form.Spec().parts, std::vector<std::string>{"GENERAL"});
    // Ticking the second Part again only makes the third available. It stays unticked with its
    // title box disabled, which is why the next spec has two Parts and not three.
    form.chkPart[1]->click();
    EXPECT_TRUE(form.chkPart[2]->isEnabled());
    EXPECT_FALSE(form.txtPTitle[2]->isEnabled());
    Type(form.txtPTitle[1], "  materials ");
    EXPECT_EQ(form.Spec().parts, (std::vector<std::string>{"GENERAL", "MATERIALS"}));
    form.chkPart[0]->click();
    EXPECT_TRUE(form.Spec().parts.empty());
}

TEST_F(TemplateForms, ANameInUseKeepsTheDialogOpenAndABlankIsRefused) {
    Put("C:\\WD2\\Template\\wSection\\AB.tpl", "old");
    frmTemplateNew form;
    form.Form_Load();
    // Shown so that isVisible further down can tell a dialog left open from one that was never on
    // screen.
    form.show();
    // The message comes up while the text is being entered, so the reply is set first. The blank
    // is then dropped and the rest capitalised: "a b" becomes "AB", which is the name already
    // taken in C:\WD2.
    Answer(win::IDOK, "A Template Name can not contain spaces");
    Type(form.txtTemplateName, "a b");
    EXPECT_EQ(ui::fromQt(form.txtTemplateName->text()), "AB");
    Answer(win::IDOK, "A Template named AB already exists at C:\\WD2.");
    form.btnOK->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.OK);
    EXPECT_EQ(Get("C:\\WD2\\Template\\wSection\\AB.tpl"), "old");
}

TEST_F(TemplateForms, ADocumentTemplateHasOnlyItsTitle) {
    frmTemplateNew form;
    // The kind is set before Form_Load, and ReduceToDocument comes after it, working on a form
    // already filled.
    form.mgTempType = AddSecs::kDocumentTemplate;
    form.setWindowTitle(QStringLiteral("Create New QM Document Template"));
    form.Form_Load();
    form.ReduceToDocument();
    // The form has not been shown, so isVisible would be false for every control; isVisibleTo asks
    // whether the frame would appear if the form did.
    EXPECT_FALSE(form.frameParts->isVisibleTo(&form));
    EXPECT_TRUE(sections_test::SaveScreenshot(form, "frmTemplateNew_Document"));
    Type(form.txtTemplateName, "memo");
    Type(form.txtTitle, "x");
    form.btnOK->click();
    EXPECT_EQ(Get("C:\\WD2\\Template\\wFormat\\MEMO.tpl"),
              AddSecs::TemplateText({AddSecs::kDocumentTemplate, AddSecs::HeaderStyle::Rvdm, "X", "", {}, true}));
}

TEST_F(TemplateForms, TheCopyDialogCopiesTheSourceUnderTheNewName) {
    frmTemplateCopy form;
    form.Form_Load({"DOORS", "DOORS", kWd1Sections});
    EXPECT_EQ(ui::fromQt(form.windowTitle()), "Copy Template: DOORS");
    EXPECT_TRUE(sections_test::SaveScreenshot(form, "frmTemplateCopy"));
    Type(form.txtNewTemplateName, "gates");
    form.btnOK->click();
    EXPECT_TRUE(form.OK);
    // The copy lands in C:\WD2, the default directory, while the source is in C:\WD1; equal
    // contents show that the file is taken over unchanged.
    EXPECT_EQ(Get("C:\\WD2\\Template\\wSection\\GATES.tpl"), Get(std::string(kWd1Sections) + "\\DOORS.tpl"));
}

TEST_F(TemplateForms, TheManagerListsATemplateMadeThroughNew) {
    frmTemplates form;
    form.SetUpKind(1);
    int help = 0;
    // The handler stands in for the user while the manager's modal dialog is up. A dialog of
    // another type makes the reference cast throw, and if the handler never runs, help stays 0 and
    // the check for 8020 fails.
    sandbox_.Ui().AnswerForm("frmTemplateNew", [&](ui::ModalForm& shown) {
        auto& dialog = dynamic_cast<frmTemplateNew&>(shown);
        help = dialog.HelpID;
        Type(dialog.txtTemplateName, "roof");
        dialog.btnOK_Click();
        return win::IDOK;
    });
    form.btnNew->click();
    EXPECT_EQ(help, 8020);
    EXPECT_EQ(form.lvTemplate->topLevelItemCount(), 2);
}

}  // namespace
