// The properties dialog and the date picker offscreen: the widgets drawn from the model, a
// new job made through its controls, and pictures of the pages.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/properties/forms/frmCalendar.h"
#include "explorer/properties/forms/frmProjProps.h"
#include "explorer/properties/tests/properties_fixture.h"
#include "explorer/sections/tests/screenshot.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"
#include "testkit/program_runner.h"
#include "testkit/section_check.h"

namespace properties_test {
namespace {

class PropertiesForm : public PropertiesTest {
protected:
    // Mode and PType are set before Load, so Load already knows whether it fills a new (0) or an
    // existing (1) project and of which type. The click guard lives until the function returns, so
    // it covers Load and the visible flag but not the clicks a test makes afterwards.
    std::unique_ptr<frmProjProps> Loaded(std::int16_t mode, std::int32_t type) {
        auto form = std::make_unique<frmProjProps>();
        form->Mode = mode;
        form->PType = type;
        Print::IgnoreClicks ignore(Print::SharedClicks());
        form->Load();
        form->visible = true;
        return form;
    }
};

// Drives the form without showing it: the fields are set through their widgets, and the saved
// header on disk proves that the OK button reached the save.
TEST_F(PropertiesForm, NewJobThroughItsControls) {
    auto form = Loaded(0, Projects::kJob);
    EXPECT_EQ("Create New Job", ui::fromQt(form->windowTitle()));
    EXPECT_FALSE(form->tabPropsWidget->isTabVisible(0));
    EXPECT_FALSE(form->tabPropsWidget->isTabVisible(2));
    auto* name = qobject_cast<QLineEdit*>(form->Widget("txtJName"));
    auto* title = qobject_cast<QLineEdit*>(form->Widget("txtJTitle"));
    ASSERT_NE(nullptr, name);
    name->setText("HOSP");
    // QLineEdit::setText emits textChanged but not textEdited, so the signal a typing user would
    // cause is sent by hand.
    emit name->textEdited("HOSP");
    title->setText("Clinic");
    emit title->textEdited("Clinic");
    // click() runs the connected slots before it returns, so OK and the file can be checked on the
    // next lines.
    qobject_cast<QPushButton*>(form->Widget("btnOK"))->click();
    EXPECT_TRUE(form->OK);
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSP\\pulldata\\wjob.hdr"));
}

// With sections in the XML form, a new QM cover made by Edit is a document that xmllint
// reads as well-formed: its line break is written as the XML form writes one.
TEST_F(PropertiesForm, ANewQmCoverInTheXmlFormIsWellFormed) {
    MakeJob("HOSP", "Clinic Wing");
    // The flag is process-wide state and is set before the form is made.
    MainWindow::Settings().bUseXMLFormat = true;
    testkit::OwnProgramFolder program(box.Root() / "program");
    program.Put("QMEditor", testkit::TestProgramFolder() / "editor" / "fake_editor");
    Startup::Globals().sProgramFolder = win::WindowsPath(program.Path());
    env_.Set("QM_FAKE_EDITOR_RECORD", (box.Root() / "editor-record.txt").string());
    Lib::EditorContext().bPostFiles = false;
    auto form = Loaded(1, Projects::kJob);
    form->tabPropsWidget->setCurrentIndex(1);
    // The form is shown so that its widgets are laid out; the click below is worked out from the
    // check box's real height.
    form->show();
    auto* qm = qobject_cast<QCheckBox*>(form->Widget("chkSGMLCover"));
    auto* name = qobject_cast<QLineEdit*>(form->Widget("txtCover"));
    auto* edit = qobject_cast<QPushButton*>(form->Widget("btnEdit"));
    ASSERT_NE(nullptr, qm);
    ASSERT_NE(nullptr, name);
    ASSERT_NE(nullptr, edit);
    // A check box takes clicks on its indicator and label, not over its whole width, so the centre
    // of a wide one can miss. The point is near the left edge at half height: a height of 20 gives
    // (8, 10).
    QTest::mouseClick(qm, Qt::LeftButton, {}, QPoint(8, qm->height() / 2));
    ASSERT_TRUE(qm->isChecked());
    QTest::mouseClick(name, Qt::LeftButton);
    // Simulated keys emit textEdited on their own, unlike setText in the test above.
    QTest::keyClicks(name, "cover");
    ASSERT_TRUE(edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    const std::string cover = "C:\\QM\\Jobs\\HOSP\\pulldata\\cover.tpl";
    ASSERT_TRUE(Exists(cover));
    EXPECT_EQ("", testkit::XmlFaults(box.HostOf(cover)));
    const std::string text = Read(cover);
    // The whole text is compared, so anything extra before or after the break fails too.
    EXPECT_EQ(Startup::Globals().sXmlDeclaration + Startup::Globals().sXmlDocRoot + "<BRK/></DOC>\r\n", text);
}

TEST_F(PropertiesForm, Screenshots) {
    MakeJob("HOSP", "Clinic Wing");
    auto job = Loaded(1, Projects::kJob);
    static constexpr const char* kPages[] = {"", "General", "Schedule", "Specifiers", "Options", "Comments"};
    // Starts at 1 because page 0 has no picture; its empty name only keeps kPages lined up with
    // the tab index. A higher kPageCount needs a further name here, or the index runs past the
    // array.
    for (int page = 1; page < Properties::kPageCount; ++page) {
        job->tabPropsWidget->setCurrentIndex(page);
        // Switching the tab widget must also move the model's own page number.
        EXPECT_EQ(page, job->tabProps);
        EXPECT_TRUE(sections_test::SaveScreenshot(*job, std::string("frmProjProps_Job_") + kPages[page]));
    }
    auto master = Loaded(0, Projects::kMaster);
    EXPECT_TRUE(sections_test::SaveScreenshot(*master, "frmProjProps_Master_General"));
    frmCalendar calendar;
    // The text is read month first: "3/7/2006" is month 3, day 7.
    EXPECT_TRUE(calendar.SetValue("3/7/2006"));
    EXPECT_EQ(3, calendar.Month());
    EXPECT_EQ(7, calendar.Day());
    EXPECT_TRUE(sections_test::SaveScreenshot(calendar, "frmCalendar"));
}

}  // namespace
}  // namespace properties_test
