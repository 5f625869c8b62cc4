// frmPrint offscreen on the demo master and a job: its pages, the number checks, the header
// and footer variables, the printer combo, the units warning, Save Settings, and a picture of
// each page kept as an artefact. The QApplication is the one of the forms fixture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>
#include <string>

#include "explorer/base/PrinterInfo.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/common/tests/help_calls.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/printing/WordPublisher.h"
#include "explorer/printing/forms/frmPrint.h"
#include "explorer/printing/tests/current_project.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/tests/demo_workdir_fixture.h"
#include "platform/profile.h"
#include "platform/qt/qt_text.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"

namespace {

// Drives a real print form by its own widgets and checks what follows in the widgets, in the
// shared print format, printer and lists, in the recorded prompts and on disk. SetUp builds the
// project folders and puts the shared state back to a known start; a test then calls Open, picks a
// tab page and works the controls there. A message the form will raise has its answer queued
// before the step that raises it. Table-driven classes reuse the same fixture for the number boxes
// and for inserting variables.
class FrmPrintTest : public DemoWorkDirTest {
protected:
    void SetUp() override {
        DemoWorkDirTest::SetUp();
        MakeWorkDir();
        // The print folders the main window makes when a project is chosen.
        MakeFolder("C:\\QM\\Masters\\DEMO\\prntdata");
        MakeFolder("C:\\QM\\Jobs\\HOSPITAL\\prntdata");
        // These objects are shared by the whole process, so choices left by an earlier test would
        // otherwise show up in the next form.
        Printing::Lists() = Printing::PrintLists{};
        Print::ThePFormat() = ::PrintFormat{};
        Print::ThePrinterInfo() = Print::PrinterInfo{};
        // Each entry pairs a printer name with its driver and port. Two are installed so that a
        // test can watch the form move from a plain printer to the PDF one.
        win::WriteProfileString("devices", "Office Laser", "winspool,Ne01:");
        win::WriteProfileString("devices", "Quillmark PDF", "winspool,Ne02:");
        // Must follow the reset of the printer info above, which would wipe the device name again.
        Print::SetPrinterText(Print::ThePrinterInfo().Device, "Office Laser");
    }
    void TearDown() override {
        // The form goes before the lists and the work folder, so that it is never alive without
        // them.
        form.reset();
        Printing::Lists() = Printing::PrintLists{};
        DemoWorkDirTest::TearDown();
    }
    // Makes the project current before building the form, since Load fills the pages from it. May
    // be called twice in one test: the new form is constructed while the old one still exists, and
    // the assignment then destroys the old one before Load runs.
    void Open(bool job) {
        MakeCurrent(job);
        form = std::make_unique<frmPrint>();
        form->Load();
        form->show();
        // Delivers the pending show and focus events, so that the checks see a settled form.
        QApplication::processEvents();
    }
    // Reads a line edit or a label. Whatever is not a QLineEdit is cast to QLabel unchecked, so
    // pass no other kind of widget and no null.
    std::string Text(QWidget* widget) const {
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) return ui::fromQt(edit->text());
        return ui::fromQt(static_cast<QLabel*>(widget)->text());
    }
    void Key(int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        // Sent straight to the tab widget and handled before sendEvent returns, so it does not
        // matter which control has the focus.
        QApplication::sendEvent(form->tabPrint, &press);
    }
    // Imitates typing. The focus comes first because the variable buttons work on the line that
    // had it last.
    void Type(const std::string& box, const std::string& text) {
        QLineEdit* edit = form->Edit(box);
        edit->setFocus();
        edit->setText(ui::toQt(text));
        // Qt emits textEdited for user input only, not for setText, so it is raised by hand to
        // make the form notice the change.
        emit edit->textEdited(edit->text());
    }
    std::unique_ptr<frmPrint> form;
};

TEST_F(FrmPrintTest, AMasterOpensOnItsSectionsWithItsCaptionAndPages) {
    Open(false);
    EXPECT_EQ(ui::fromQt(form->windowTitle()), "Print Processing for Master DEMO");
    EXPECT_EQ(form->tabPrint->currentIndex(), 0);
    // Builds one string with + for a visible tab and - for a hidden one, in index order. It also
    // documents the indexes the other tests use: 2 is Other Documents, 3 Options, 4 Header/Footer,
    // 5 PDF/Publish and 6 Word Publish.
    std::string pages;
    for (int i = 0; i < form->tabPrint->count(); ++i)
        pages += (form->tabPrint->isTabVisible(i) ? "+" : "-") + ui::fromQt(form->tabPrint->tabText(i)) + ";";
    EXPECT_EQ(pages, "+Sections;+Reports;-Other Documents;+Options;+Header/Footer;+PDF/Publish;-Word Publish;");
    EXPECT_EQ(ui::fromQt(form->frPTOC->title()), "Master Table of Contents");
    ASSERT_GT(form->lbDivSec->count(), 1);
    // Compares just the nine characters of the prefix, so the division's number and title are left
    // open.
    EXPECT_EQ(ui::fromQt(form->lbDivSec->item(0)->text()).substr(0, 9), "Division ");
    EXPECT_EQ(ui::fromQt(form->cbPrinter->currentText()), "Office Laser");
    EXPECT_EQ(ui::fromQt(form->lbCurLin->text()), "1st Header Line");
}

// In a master pages 2 and 6 are hidden: forward from 1 lands on 3, forward from 5 wraps past 6 to
// 0, and backward from 0 wraps past 6 to 5.
TEST_F(FrmPrintTest, CtrlTabSkipsHiddenPagesBothWays) {
    Open(false);
    form->tabPrint->setCurrentIndex(1);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->tabPrint->currentIndex(), 3);
    form->tabPrint->setCurrentIndex(5);
    Key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->tabPrint->currentIndex(), 0);
    // Qt reports Tab with Shift held as Key_Backtab, so a plain Key_Tab with the Shift modifier
    // would not be the same key press.
    Key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->tabPrint->currentIndex(), 5);
}

TEST_F(FrmPrintTest, OnlyTheShownPagesFrameIsEnabledAndHeaderFooterFocusesTheFirstLine) {
    Open(true);
    form->tabPrint->setCurrentIndex(4);
    QApplication::processEvents();
    EXPECT_TRUE(form->findChild<QWidget*>("Header_Footer_frame")->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget*>("Sections_Frame")->isEnabled());
    EXPECT_EQ(ui::fromQt(form->lbCurLin->text()), "1st Header Line");
    // The current-line label follows the focus, so moving to the second footer box has to change
    // its text.
    form->Edit("tbFtr2")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ui::fromQt(form->lbCurLin->text()), "2nd Footer Line");
}

TEST_F(FrmPrintTest, F1AndHelpAskForTheTopicOfTheShownPage) {
    Write("C:\\Program Files\\Quillmark\\WebHelp\\QM4.htm", "<html/>");
    Open(true);
    // The help library opens the page through the desktop's opener, here a recording one.
    env_.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
    env_.Set("QM_ECHO_OUT", (box.Root() / "opened.txt").string());
    // The recorded calls outlive a test, so they are emptied before counting.
    HelpCallLines().clear();
    const DeclareTable::TraceSink previous = DeclareTable::SetTraceSink(&NoteHelpCall);
    form->tabPrint->setCurrentIndex(3);
    Key(Qt::Key_F1, Qt::NoModifier);
    form->tabPrint->setCurrentIndex(4);
    form->Button("btnHelp")->click();
    // Restored before the first ASSERT, which would leave the test at once and keep the sink
    // installed for later tests.
    DeclareTable::SetTraceSink(previous);
    ASSERT_EQ(HelpCallLines().size(), 2u);
    // The topic number depends on the page shown, not on how help was asked for: 4200 for Options
    // by F1, 4400 for Header/Footer by the button.
    EXPECT_NE(HelpCallLines()[0].find("dwData = [4200]"), std::string::npos) << HelpCallLines()[0];
    EXPECT_NE(HelpCallLines()[1].find("dwData = [4400]"), std::string::npos) << HelpCallLines()[1];
}

TEST_F(FrmPrintTest, TheFontLabelsMoveTheSlider) {
    Open(true);
    form->tabPrint->setCurrentIndex(3);
    // The default label stands last, so its 0 has to be reached from 10; placed first, it could
    // pass without the slider moving.
    const std::pair<const char*, int> labels[] = {
        {"lblSmallTabFont", -10}, {"lblLargeTabFont", 10}, {"lblDefaultTabFont", 0}};
    for (const auto& [name, value] : labels) {
        auto* label = form->findChild<QLabel*>(QString::fromLatin1(name));
        // A release alone, without a press, is enough to work the label.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label, &release);
        EXPECT_EQ(form->sldTableFontInc->value(), value) << name;
        // The value has to arrive in the session's model as well as on the slider.
        EXPECT_EQ(form->Session().Model().TableFontInc(), value) << name;
    }
}

struct NumberCase {
    const char* name;
    const char* box;
    const char* text;
    const char* message;  // empty: accepted
};

class FrmPrintNumbers : public FrmPrintTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(FrmPrintNumbers, ValidateRefusesWithItsMessage) {
    Open(true);
    // The third letter of the box name chooses the page: tbHdrLinNum and tbFtrLinNum go to
    // Header/Footer (4), tbStrtPgNum and the tbPg boxes to Options (3).
    form->tabPrint->setCurrentIndex(GetParam().box[2] == 'H' || GetParam().box[2] == 'F' ? 4 : 3);
    // The two range boxes belong to the page range option, so it is chosen before typing in them.
    if (std::string(GetParam().box).starts_with("tbPg")) form->Button("optPrintRng")->click();
    Type(GetParam().box, GetParam().text);
    const std::string message = GetParam().message;
    if (!message.empty()) box.Ui().AnswerMessage(win::IDOK, message);
    // Validate returns true when it refuses the number, hence the negation: an accepted number
    // gives false and no prompt.
    EXPECT_EQ(form->Validate(GetParam().box), !message.empty());
    if (!message.empty()) {
        ASSERT_EQ(box.Ui().Prompts().size(), 1u);
        EXPECT_EQ(box.Ui().Prompts()[0].title, "Invalid Number");
        EXPECT_EQ(box.Ui().Prompts()[0].text, message);
    } else {
        EXPECT_TRUE(box.Ui().Prompts().empty());
    }
}

const char* const kLineMessage =
    "The value you entered is not a valid line number.  Acceptable values can range from 1 to 99.";
const char* const kPageMessage =
    "The value you entered is not a valid page number.  Acceptable values can range from 1 to 32767.";

// The rows sit on the edges of the two ranges: 0 and 100 fall just outside 1 to 99, and 32768 is
// one past the last page. A fraction such as 2.4 is accepted, while an empty box or a lone minus
// is refused like a number out of range.
INSTANTIATE_TEST_SUITE_P(Rows, FrmPrintNumbers,
                         ::testing::Values(NumberCase{"EmptyStartPage", "tbStrtPgNum", "", kPageMessage},
                                           NumberCase{"HeaderLineZero", "tbHdrLinNum", "0", kLineMessage},
                                           NumberCase{"FooterLine100", "tbFtrLinNum", "100", kLineMessage},
                                           NumberCase{"HeaderLine99", "tbHdrLinNum", "99", ""},
                                           NumberCase{"FractionPage", "tbStrtPgNum", "2.4", ""},
                                           NumberCase{"MinusAlone", "tbPgFrm", "-", kPageMessage},
                                           NumberCase{"RangeEnd", "tbPgTo", "32768", kPageMessage}),
                         testkit::RowName());

struct VariableCase {
    const char* name;
    const char* box;
    // Number of characters already in the line before the variable is added.
    int length;
    bool inserted;
};

class FrmPrintAddVariable : public FrmPrintTest, public ::testing::WithParamInterface<VariableCase> {};

// The line with the six characters of {page} must stay below its maximum, 127 for a first line and
// 126 for a second. So 120 + 6 = 126 fits tbHdr1 but not tbHdr2, where 119 is the longest that
// still takes it.
TEST_P(FrmPrintAddVariable, FitsBelowTheLinesMaximum) {
    Open(true);
    form->tabPrint->setCurrentIndex(4);
    const std::string line(static_cast<std::size_t>(GetParam().length), 'x');
    Type(GetParam().box, line);
    form->Edit(GetParam().box)->setCursorPosition(3);
    // In a job {section} ends the list and {page} stands just before it, hence the count less two.
    // The label check below catches a change in that order.
    form->lbHdrFtrVars->setCurrentRow(form->lbHdrFtrVars->count() - 2);
    EXPECT_EQ(ui::fromQt(form->lbCurVar->text()), "{page}");
    // click() does not move the focus as a mouse would, so it is moved first. The form must then
    // still know which line was left and where its caret stood.
    form->Button("btnAddVar")->setFocus();
    form->Button("btnAddVar")->click();
    const std::string expected = GetParam().inserted ? line.substr(0, 3) + "{page}" + line.substr(3) : line;
    EXPECT_EQ(Text(form->Edit(GetParam().box)), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FrmPrintAddVariable,
                         ::testing::Values(VariableCase{"FirstHeader120", "tbHdr1", 120, true},
                                           VariableCase{"FirstHeader121", "tbHdr1", 121, false},
                                           VariableCase{"SecondHeader119", "tbHdr2", 119, true},
                                           VariableCase{"SecondHeader120", "tbHdr2", 120, false},
                                           VariableCase{"FirstFooter120", "tbFtr1", 120, true}),
                         testkit::RowName());

TEST_F(FrmPrintTest, RemoveVariableTakesTheFirstOccurrenceOfTheLastFocusedLine) {
    Open(true);
    form->tabPrint->setCurrentIndex(4);
    Type("tbFtr1", "  {page} | {page} ");
    form->lbHdrFtrVars->setCurrentRow(form->lbHdrFtrVars->count() - 2);
    form->Button("btnRemVar")->setFocus();
    form->Button("btnRemVar")->click();
    // The line is trimmed before the removal but not after it, which is why the blank in front of
    // the bar survives.
    EXPECT_EQ(Text(form->Edit("tbFtr1")), " | {page}");
    // The first header must still match the shared format, whose field is read as 128 characters
    // and then trimmed; the removal touched the footer alone.
    EXPECT_EQ(Text(form->Edit("tbHdr1")), Print::MyTrim(std::string(Print::ThePFormat().Header1, 128)));
}

TEST_F(FrmPrintTest, APrinterNotInstalledIsRefusedAndThePreviousOneShown) {
    Open(true);
    box.Ui().AnswerMessage(win::IDOK, "is not valid");
    form->cbPrinter->setFocus();
    form->cbPrinter->setEditText(QStringLiteral("Nowhere Printer"));
    // Leaving the combo sets off the printer check, so the focus has to go to another control.
    form->Button("btnCancel")->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_EQ(box.Ui().Prompts()[0].title, "Invalid Printer");
    EXPECT_EQ(box.Ui().Prompts()[0].text, "Printer Nowhere Printer is not valid. Please select another printer.");
    EXPECT_EQ(ui::fromQt(form->cbPrinter->currentText()), "Office Laser");
}

TEST_F(FrmPrintTest, UncheckingDocumentsUnselectsEveryDocument) {
    // Written before Open, so that the form finds both templates when it loads.
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\COVER.tpl", "<DOC>\r\n");
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\NOTICE.tpl", "<DOC>\r\n");
    Open(true);
    form->tabPrint->setCurrentIndex(2);
    // A click toggles, so it is made only when the box is still unchecked.
    if (!form->Button("chkPrtTpl")->isChecked()) form->Button("chkPrtTpl")->click();
    ASSERT_EQ(form->lvPrtTpl->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) form->lvPrtTpl->topLevelItem(i)->setSelected(true);
    ASSERT_EQ(form->Session().documents.size(), 2u);
    EXPECT_TRUE(form->Session().documents[1].second);
    form->Button("chkPrtTpl")->click();
    EXPECT_TRUE(form->lvPrtTpl->selectedItems().isEmpty());
    // The session keeps its own selected flag for each document, so clearing the tree's selection
    // alone would not be enough.
    for (const auto& [name, selected] : form->Session().documents) EXPECT_FALSE(selected) << name;
    EXPECT_FALSE(form->lvPrtTpl->isEnabled());
    EXPECT_EQ(ui::fromQt(form->cbPrinter->toolTip()), "Please select a printer from the list provided.");
}

TEST_F(FrmPrintTest, PublishOnAPlainPrinterSwitchesToThePdfPrinter) {
    Open(true);
    form->tabPrint->setCurrentIndex(5);
    form->Button("chkPublish")->click();
    EXPECT_EQ(box.Ui().Beeps(), 1);
    EXPECT_EQ(ui::fromQt(form->cbPrinter->currentText()), "Quillmark PDF");
    // The switch must reach the shared printer info too, not just the combo's text.
    EXPECT_EQ(Print::PrinterTextOf(Print::ThePrinterInfo().Device), "Quillmark PDF");
    EXPECT_TRUE(form->Button("chkPublish")->isChecked());
    EXPECT_NE(Print::ThePFormat().Format & 0x4000u, 0u);
}

TEST_F(FrmPrintTest, BothUnitsWarnInAJobEveryTimeAndSilentlyInAMaster) {
    Open(true);
    form->tabPrint->setCurrentIndex(3);
    for (int i = 0; i < 2; ++i) {
        // Going back to English first makes the next click on both units a real change, so each
        // round has to raise its own prompt.
        form->Button("optEng")->click();
        box.Ui().AnswerMessage(win::IDOK, "Displaying both English and Metric");
        form->Button("optBoth")->click();
    }
    ASSERT_EQ(box.Ui().Prompts().size(), 2u);
    EXPECT_EQ(box.Ui().Prompts()[1].title, "Incompatible Units of Measure");
    EXPECT_EQ(Print::ThePFormat().Format & 0x6u, 0u);
    EXPECT_FALSE(form->Button("optEng")->isChecked());
    // The prompt list keeps growing through the test, so a count still at 2 shows that the master
    // raised none.
    Open(false);
    form->Button("optBoth")->click();
    EXPECT_EQ(box.Ui().Prompts().size(), 2u);
}

TEST_F(FrmPrintTest, SaveSettingsWritesTheMastersDefaultNeverTheLastRun) {
    Open(false);
    form->tabPrint->setCurrentIndex(4);
    Type("tbHdr1", "SAVED HEADER");
    box.Ui().AnswerMessage(win::IDOK, "are now saved as your default selections");
    form->Button("btnSaveSett")->click();
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
    EXPECT_EQ(box.Ui().Prompts()[0].title, "Defaults Saved");
    const std::string saved = testkit::Sandbox::ReadHost(Host("C:\\QM\\Masters\\DEMO\\prntdata\\wmaster.dft"));
    // The layout of the file is left open; the typed header just has to appear somewhere in it.
    EXPECT_NE(saved.find("SAVED HEADER"), std::string::npos);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Host("C:\\QM")))
        EXPECT_NE(entry.path().filename().string(), "LASTPRNT.DFT");
}

TEST_F(FrmPrintTest, APictureOfEachPageIsKept) {
    // A document and a publisher show the Documents and Word pages too.
    Write("C:\\QM\\Jobs\\HOSPITAL\\pulldata\\COVER.tpl", "<DOC>\r\n");
    // The factory hands back no application at all; having one set while the form loads is enough
    // for the Word page to show. The previous one returns right after Open, before a failing check
    // could leave the test.
    const WordPublishing::PublisherFactory previous =
        WordPublishing::SetPublisher([] { return std::unique_ptr<WordPublishing::Application>(); });
    Open(true);
    WordPublishing::SetPublisher(previous);
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    int kept = 0;
    std::filesystem::create_directories(folder);
    for (int i = 0; i < form->tabPrint->count(); ++i) {
        if (!form->tabPrint->isTabVisible(i)) continue;
        form->tabPrint->setCurrentIndex(i);
        QApplication::processEvents();
        const QImage picture = form->grab().toImage();
        EXPECT_GT(picture.width(), 400);
        // Named after the tab index, so a later run replaces the same files.
        const std::filesystem::path file = folder / ("frm_print_page" + std::to_string(i) + ".png");
        ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
        ++kept;
    }
    // All seven tabs must be visible here, so a page that stays hidden fails the test instead of
    // silently losing its picture.
    EXPECT_EQ(kept, 7);
}

}  // namespace
