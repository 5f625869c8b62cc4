/*
 * Checks the Qt dialogs, window handles and text conversion behind the ui functions against the
 * Windows constants and byte values their callers expect. A modal call blocks its test, so the
 * answer is queued first with WhenModal. Once the dialog's loop runs, the callback copies what is
 * shown into the test's locals, makes a choice and closes the dialog, and those locals are
 * compared after the call returns. Message boxes are also built and pressed without a loop. The
 * ui::Ask functions and ui::ShowMessage go through a shared current handler, so a test sets that
 * handler before it calls them.
 */
#include <gtest/gtest.h>

#include "platform/tests/qt_fixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace win;
using testkit::Sandbox;
using ui::Prompt;
using ui::PromptKind;

// GoogleTest makes a new fixture object for each test, so each test has a Sandbox of its own,
// built before its body and destroyed after it.
class QtUiTest : public ::testing::Test {
protected:
    Sandbox sandbox;
};

// Runs `answer` on the modal dialog once its loop has started.
template <class Dialog>
void WhenModal(std::function<void(Dialog&)> answer) {
    // A zero timer fires only when an event loop runs, so this must be called before the blocking
    // call, on the same thread. The lambda copies `answer` because WhenModal has returned by then;
    // what `answer` itself captures by reference must live until the modal call ends.
    QTimer::singleShot(0, [answer] {
        // The cast gives null both when nothing is modal and when the modal window is of another
        // class, so one check covers both.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog of the kind expected";
            QCoreApplication::exit();  // ends the modal loop that waits
            return;
        }
        answer(*dialog);
    });
}

// The text must match exactly, mnemonic ampersand included: "&No" finds the button, "No" does not.
// The result is null when no label matches, and buttons() lists only the buttons that belong to
// the box itself.
QPushButton* ButtonLabelled(QMessageBox& box, const QString& label) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == label) return qobject_cast<QPushButton*>(b);
    return nullptr;
}

// The labels of the box's buttons from left to right, as laid out on screen.
std::vector<std::string> LabelsLeftToRight(QMessageBox& box) {
    // The buttons get their final places from the layout once the box is shown and its pending
    // events have run; measured earlier, the x positions would mean nothing.
    box.show();
    QApplication::processEvents();
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : box.buttons()) buttons.push_back(b);
    // The buttons sit in a container inside the box, so their positions are mapped to the box's
    // own coordinates before they are compared.
    auto x = [&](QAbstractButton* b) { return b->mapTo(&box, QPoint(0, 0)).x(); };
    // The order of buttons() is not the order on screen, which is what the test is about.
    std::sort(buttons.begin(), buttons.end(), [&](auto* a, auto* b) { return x(a) < x(b); });
    std::vector<std::string> labels;
    for (QAbstractButton* b : buttons) labels.push_back(b->text().toStdString());
    return labels;
}

// --- The box built for each type ---

struct BoxCase {
    const char* name;
    // One word of MB_ flags that chooses the button set, the icon and the default button together.
    UINT type;
    std::vector<std::pair<std::string, int>> buttons;  // label and ID, left to right
    QMessageBox::Icon icon;
    // Written with its ampersand, as the button's text holds it.
    std::string defaultLabel;
    int escapeAnswer;  // 0: Escape and the close box do nothing
};

// Each test runs once for each BoxCase row. The box is built from the row's flags and examined
// directly, without a modal loop.
class QtMessageBoxTest : public ::testing::TestWithParam<BoxCase> {
protected:
    std::unique_ptr<QMessageBox> Build() const {
        // The text mixes a CR LF pair with a lone CR so that both kinds of Windows line break are
        // converted.
        return ui::BuildMessageBox(Prompt{.kind = PromptKind::MessageBox,
                                          .title = "Quillmark",
                                          .text = "Line one\r\nLine two\rthree",
                                          .type = GetParam().type});
    }
    Sandbox sandbox;
};

TEST_P(QtMessageBoxTest, HasTitleTextIconButtonsAndDefault) {
    const BoxCase& c = GetParam();
    std::unique_ptr<QMessageBox> box = Build();
    EXPECT_EQ(box->windowTitle().toStdString(), "Quillmark");
    // The pair becomes one break, not two, and the lone CR becomes one as well: three lines with
    // no empty line between them.
    EXPECT_EQ(box->text().toStdString(), "Line one\nLine two\nthree");
    EXPECT_EQ(box->icon(), c.icon);
    std::vector<std::string> labels;
    for (const auto& [label, id] : c.buttons) labels.push_back(label);
    // This call also shows the box, so the checks after it see the box as laid out.
    EXPECT_EQ(LabelsLeftToRight(*box), labels);
    // An assertion, since the next line would follow a null pointer.
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text().toStdString(), c.defaultLabel);
}

TEST_P(QtMessageBoxTest, EachButtonAnswersItsId) {
    for (const auto& [label, id] : GetParam().buttons) {
        // A new box for each button, because a click finishes the box and leaves its clicked
        // button set.
        std::unique_ptr<QMessageBox> box = Build();
        QPushButton* button = ButtonLabelled(*box, QString::fromStdString(label));
        ASSERT_NE(button, nullptr) << label;
        button->click();
        // The click alone settles the answer; exec() was not called.
        EXPECT_EQ(ui::AnswerOf(*box), id) << label;
    }
}

TEST_P(QtMessageBoxTest, EscapeAndCloseBoxGiveTheEscapeAnswer) {
    const std::map<std::string, std::function<void(QMessageBox&)>> dismissals{
        {"Escape",
         [](QMessageBox& box) {
             // sendEvent delivers the key before it returns, so the outcome can be read at once
             // without running the event loop.
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&box, &escape);
         }},
        {"CloseBox", [](QMessageBox& box) { box.close(); }}};
    for (const auto& [how, dismiss] : dismissals) {
        std::unique_ptr<QMessageBox> box = Build();
        // The box must be visible first, or the visibility check below could not tell a refused
        // dismissal from one that worked.
        box->show();
        dismiss(*box);
        // If the dismissal was refused, no button counts as clicked, and 0 stands for that, as in
        // the table.
        int answer = box->clickedButton() != nullptr ? ui::AnswerOf(*box) : 0;
        EXPECT_EQ(answer, GetParam().escapeAnswer) << how;
        // The box stays open exactly where the table says 0. For MB_YESNO, Escape leaves it
        // visible; for MB_OKCANCEL it closes with IDCANCEL.
        EXPECT_EQ(box->isVisible(), GetParam().escapeAnswer == 0) << how;
    }
}

// One row for each button set. The default counts from the left, so MB_DEFBUTTON2 on Abort, Retry,
// Ignore gives "&Retry", and without such a flag it is the first button. Escape answers IDCANCEL
// where there is a Cancel button and IDOK for a lone OK. Abort/Retry/Ignore and Yes/No have
// neither, so their answer is 0.
INSTANTIATE_TEST_SUITE_P(Types, QtMessageBoxTest,
                         ::testing::Values(BoxCase{"Ok", MB_OK, {{"OK", IDOK}}, QMessageBox::NoIcon, "OK", IDOK},
                                           BoxCase{"OkCancelHand",
                                                   MB_OKCANCEL | MB_ICONHAND,
                                                   {{"OK", IDOK}, {"Cancel", IDCANCEL}},
                                                   QMessageBox::Critical,
                                                   "OK",
                                                   IDCANCEL},
                                           BoxCase{"AbortRetryIgnoreQuestionDefault2",
                                                   MB_ABORTRETRYIGNORE | MB_ICONQUESTION | MB_DEFBUTTON2,
                                                   {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}},
                                                   QMessageBox::Question,
                                                   "&Retry",
                                                   0},
                                           BoxCase{"YesNoCancelExclamationDefault3",
                                                   MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON3,
                                                   {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}},
                                                   QMessageBox::Warning,
                                                   "Cancel",
                                                   IDCANCEL},
                                           BoxCase{"YesNoAsteriskDefault2",
                                                   MB_YESNO | MB_ICONASTERISK | MB_DEFBUTTON2,
                                                   {{"&Yes", IDYES}, {"&No", IDNO}},
                                                   QMessageBox::Information,
                                                   "&No",
                                                   0},
                                           BoxCase{"RetryCancel",
                                                   MB_RETRYCANCEL,
                                                   {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}},
                                                   QMessageBox::NoIcon,
                                                   "&Retry",
                                                   IDCANCEL}),
                         testkit::RowName());

// --- The handler ---

TEST_F(QtUiTest, MessageBoxRunsOverItsOwnerAndAnswersTheButtonClicked) {
    QWidget owner;
    owner.show();
    // The prompt names its owner by window handle, so the widget has to be registered to get one.
    Prompt prompt{.kind = PromptKind::MessageBox,
                  .title = "Quillmark",
                  .text = "Overwrite?",
                  .type = MB_YESNO | MB_ICONQUESTION,
                  .owner = ui::RegisterWindow(&owner)};
    QWidget* parent = nullptr;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        // Read while the box is open; the pointer kept is the owner's, which outlives the box.
        parent = box.parentWidget();
        ButtonLabelled(box, "&No")->click();
    });
    // A handler made on the spot is called directly, so the current handler plays no part here.
    EXPECT_EQ(ui::QtUiHandler().MessageBox(prompt), IDNO);
    EXPECT_EQ(parent, &owner);
}

// Help sits after the box's own buttons; pressing it runs the caller's help and the box
// stays open until a button of its own answers.
TEST_F(QtUiTest, HelpButtonRunsTheHelpAndTheBoxStays) {
    int helped = 0;
    Prompt prompt{.kind = PromptKind::MessageBox,
                  .title = "Conflicting Submittal Formats",
                  .text = "Do you wish to continue?",
                  .type = MB_YESNO | MB_ICONQUESTION | MB_HELP,
                  .help = [&helped] { ++helped; }};
    std::vector<std::string> labels;
    bool stayed = false;
    WhenModal<QMessageBox>([&](QMessageBox& box) {
        // Every push button of the box as laid out, the Help button with the box's own.
        std::vector<QPushButton*> buttons;
        // findChildren walks the whole box and so takes in the Help button wherever it is placed.
        for (QPushButton* b : box.findChildren<QPushButton*>()) buttons.push_back(b);
        std::sort(buttons.begin(), buttons.end(), [&](QPushButton* a, QPushButton* b) {
            return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
        });
        for (QPushButton* b : buttons) labels.push_back(b->text().toStdString());
        // The last button by position is Help; click() runs its slots before it returns.
        buttons.back()->click();
        // Sampled between the two clicks, since the "&No" click below closes the box.
        stayed = box.isVisible() && helped == 1;
        ButtonLabelled(box, "&No")->click();
    });
    EXPECT_EQ(ui::QtUiHandler().MessageBox(prompt), IDNO);
    EXPECT_EQ(labels, (std::vector<std::string>{"&Yes", "&No", "Help"}));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(helped, 1);
}

TEST_F(QtUiTest, InputBoxShowsPromptAndDefaultAndAnswersTheText) {
    Prompt prompt{.kind = PromptKind::InputBox, .title = "New job", .text = "Job name:", .defaultText = "HOSPITAL"};
    std::string label, shownDefault;
    WhenModal<QInputDialog>([&](QInputDialog& dialog) {
        label = ui::fromQt(dialog.labelText());
        shownDefault = ui::fromQt(dialog.textValue());
        // The é goes in as UTF-8, two bytes for one character, and has to come out as the single
        // Windows-1252 byte 0xE9 checked below.
        dialog.setTextValue(QString::fromUtf8("Caf\xC3\xA9"));
        dialog.accept();
    });
    EXPECT_EQ(ui::QtUiHandler().InputBox(prompt), std::optional<std::string>("Caf\xE9"));
    EXPECT_EQ(label, "Job name:");
    EXPECT_EQ(shownDefault, "HOSPITAL");
}

TEST_F(QtUiTest, CancelledInputBoxAnswersNothing) {
    std::unique_ptr<QInputDialog> dialog =
        ui::BuildInputBox(Prompt{.kind = PromptKind::InputBox, .text = "Job name:", .defaultText = "x"});
    // The dialog is dismissed without having been run. The answer is then no value at all, which a
    // caller can tell apart from an empty text.
    dialog->reject();
    EXPECT_EQ(ui::AnswerOf(*dialog), std::nullopt);
}

TEST_F(QtUiTest, ShowModalRunsTheFormsOwnLoop) {
    struct Form : ui::ModalForm {
        std::string FormName() const override { return "frmOkAll"; }
        std::string FormTitle() const override { return "Submittal Format Conflict"; }
        // Returning the run count lets the answer of 1 show that the form's own result is passed
        // on.
        int RunModal() override { return ++runs; }
        int runs = 0;
    } form;
    EXPECT_EQ(ui::QtUiHandler().ShowModal(form), 1);
    // Checked apart from the answer, to catch a second run whose result was dropped.
    EXPECT_EQ(form.runs, 1);
}

TEST_F(QtUiTest, InstallQtUiTakesTheScriptWhenOneIsSet) {
    ui::InstallQtUi();
    EXPECT_NE(dynamic_cast<ui::QtUiHandler*>(&ui::CurrentHandler()), nullptr);
    // The variable is looked at when InstallQtUi is called, so it is set first and the install is
    // then repeated.
    const std::string script = (sandbox.Root() / "answers.txt").string();
    Sandbox::WriteHost(script, "No\n");
    ::setenv("QM_UI_SCRIPT", script.c_str(), 1);
    ui::InstallQtUi();
    EXPECT_EQ(dynamic_cast<ui::QtUiHandler*>(&ui::CurrentHandler()), nullptr);
    // No dialog answer is queued here: the script's "No" line answers the box, and the label is
    // turned into its ID.
    EXPECT_EQ(ui::ShowMessage("Delete?", "Quillmark", MB_YESNO), IDNO);
}

// --- Window handles ---

TEST_F(QtUiTest, RegisteredWindowKeepsItsHandleUntilDestroyed) {
    // Held by pointer so that the window can be destroyed halfway through the test.
    auto window = std::make_unique<QWidget>();
    EXPECT_EQ(ui::HandleOf(window.get()), 0u);
    HWND hwnd = ui::RegisterWindow(window.get());
    EXPECT_NE(hwnd, 0u);
    // Registering again gives the same handle, not a second one for the same window.
    EXPECT_EQ(ui::RegisterWindow(window.get()), hwnd);
    EXPECT_EQ(ui::HandleOf(window.get()), hwnd);
    EXPECT_EQ(ui::WindowOf(hwnd), window.get());
    window.reset();
    // A handle kept past its window's life finds nothing, rather than a pointer to a deleted
    // widget.
    EXPECT_EQ(ui::WindowOf(hwnd), nullptr);
    EXPECT_EQ(ui::WindowOf(0), nullptr);
}

TEST_F(QtUiTest, ShownTopLevelWindowsGetHandlesOnceInstalled) {
    ui::InstallQtUi();
    QWidget window;
    // A child is shown along with its parent but is not a top-level window, so it must end up
    // without a handle.
    QWidget child(&window);
    window.show();
    // Nothing registered the window by hand; showing it after the install was enough.
    HWND hwnd = ui::HandleOf(&window);
    EXPECT_NE(hwnd, 0u);
    EXPECT_EQ(ui::WindowOf(hwnd), &window);
    EXPECT_EQ(ui::HandleOf(&child), 0u);
}

// --- Common dialogs ---

class QtUiDialogTest : public QtUiTest {
protected:
    // The open dialog needs a file that exists, because its request carries OFN_FILEMUSTEXIST. The
    // handler is set here because the ui::Ask functions have no handler argument.
    void SetUp() override {
        Sandbox::WriteHost(sandbox.HostOf("C:\\JOBS\\A.SEC"), "a");
        Sandbox::WriteHost(sandbox.HostOf("C:\\JOBS\\B.SEC"), "b");
        ui::SetHandler(std::make_shared<ui::QtUiHandler>());
    }
    // Qt's file dialog works with paths of the host system, so Windows paths are mapped before
    // they are given to it or compared with what it shows.
    static QString Host(const std::string& winPath) { return QString::fromStdString(win::HostPath(winPath).string()); }
};

TEST_F(QtUiDialogTest, OpenDialogShowsTheFiltersAndGivesTheWindowsPath) {
    QString title, directory;
    QStringList filters;
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        directory = dialog.directory().absolutePath();
        dialog.selectNameFilter(filters[1]);
        dialog.selectFile(Host("C:\\JOBS\\B.SEC"));
        static_cast<QDialog&>(dialog).accept();  // QFileDialog's own accept, protected there
    });
    // The filter string is a list of label and pattern pairs split by bars, with semicolons
    // between patterns. No title is given, which is why "Open" is expected below.
    std::optional<ui::FileChoice> choice =
        ui::AskOpenFile(ui::FileRequest{.filter = "QM Section Files (*.sec,*.prn)|*.sec;*.prn|All Files (*.*)|*.*|",
                                        .initialFolder = "C:\\JOBS",
                                        .flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY});
    ASSERT_TRUE(choice);
    // The host path picked in the dialog comes back as a Windows path.
    EXPECT_EQ(choice->paths, std::vector<std::string>{"C:\\JOBS\\B.SEC"});
    // Windows counts filters from 1, so filters[1], the second, is reported as 2.
    EXPECT_EQ(choice->filterIndex, 2);
    EXPECT_EQ(title.toStdString(), "Open");
    // Qt takes the patterns from the last parentheses, split by spaces, so "*.sec;*.prn" becomes
    // "(*.sec *.prn)" after the label, whose own parentheses stay.
    EXPECT_EQ(filters, (QStringList{"QM Section Files (*.sec,*.prn) (*.sec *.prn)", "All Files (*.*) (*.*)"}));
    EXPECT_EQ(directory, Host("C:\\JOBS"));
}

TEST_F(QtUiDialogTest, CancelledSaveDialogGivesNothing) {
    WhenModal<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.reject();
    });
    EXPECT_EQ(ui::AskSaveFile(ui::FileRequest{.title = "Specify a File Name"}), std::nullopt);
}

TEST_F(QtUiDialogTest, FolderDialogGivesTheFolderChosen) {
    WhenModal<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        dialog.setDirectory(Host("C:\\JOBS"));
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(ui::AskFolder(ui::FolderRequest{.title = "Select Word folder", .initialFolder = "C:\\"}), "C:\\JOBS");
}

TEST_F(QtUiDialogTest, FontDialogStartsOnTheFontAndGivesTheChoice) {
    double shownSize = 0;
    WhenModal<QFontDialog>([&](QFontDialog& dialog) {
        shownSize = dialog.currentFont().pointSizeF();
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSizeF(12);
        font.setBold(true);
        font.setItalic(true);
        dialog.setCurrentFont(font);
        dialog.accept();
    });
    // Sizes are in tenths of a point: 110 is shown as 11.0, and the 12 chosen above comes back as
    // 120.
    std::optional<ui::FontChoice> font =
        ui::AskFont(ui::FontRequest{.font = {.face = "Arial", .pointSize = 110, .color = 0xFF}});
    ASSERT_TRUE(font);
    EXPECT_EQ(shownSize, 11.0);
    EXPECT_EQ(font->face, "Liberation Serif");
    EXPECT_EQ(font->pointSize, 120);
    // Bold is reported as the Windows weight 700, not as a flag.
    EXPECT_EQ(font->weight, 700);
    EXPECT_TRUE(font->italic);
    // The callback picks no colour, so the one in the request has to come back unchanged.
    EXPECT_EQ(font->color, 0xFFu);
}

TEST_F(QtUiDialogTest, ColorDialogKeepsTheSixteenCustomColours) {
    ui::CustomColors custom{};
    // Each slot gets its own index as colour. A COLORREF keeps red in its low byte, so slot 3 is
    // shown as QColor(3, 0, 0).
    for (std::size_t i = 0; i < custom.size(); ++i) custom[i] = static_cast<COLORREF>(i);
    QColor shown, customShown;
    WhenModal<QColorDialog>([&](QColorDialog& dialog) {
        shown = dialog.currentColor();
        customShown = QColorDialog::customColor(3);
        // The custom colours are static in QColorDialog, shared by its dialogs, so they are read
        // and set through the class.
        QColorDialog::setCustomColor(15, QColor(0x12, 0x34, 0x56));
        dialog.setCurrentColor(QColor(0, 255, 0));
        dialog.accept();
    });
    std::optional<ui::ColorChoice> choice = ui::AskColor(ui::ColorRequest{.color = 0x0000FF, .custom = custom});
    ASSERT_TRUE(choice);
    EXPECT_EQ(shown, QColor(255, 0, 0));
    EXPECT_EQ(customShown, QColor(3, 0, 0));
    EXPECT_EQ(choice->color, 0x00FF00u);
    EXPECT_EQ(choice->custom[0], 0u);
    // Red 0x12, green 0x34 and blue 0x56 are stored with red lowest, which gives 0x563412.
    EXPECT_EQ(choice->custom[15], 0x563412u);
}

TEST_F(QtUiDialogTest, PrintSetupDialogOffersWinIniPrinters) {
    // Printers are listed in the "devices" section of the Windows profile, so the entry must be
    // written before the dialog fills its list.
    ASSERT_TRUE(WriteProfileString("devices", "Office", "winspool,CUPS:"));
    QStringList printers;
    WhenModal<QDialog>([&](QDialog& dialog) {
        // The dialog is a plain QDialog whose controls are found by object name, so those names
        // are part of what this test relies on.
        auto* printer = dialog.findChild<QComboBox*>("printer");
        for (int i = 0; i < printer->count(); ++i) printers << printer->itemText(i);
        printer->setCurrentText("Office");
        dialog.findChild<QRadioButton*>("landscape")->setChecked(true);
        dialog.findChild<QComboBox*>("paper")->setCurrentText("A4");
        dialog.accept();
    });
    std::optional<ui::PrintSetup> setup = ui::AskPrintSetup(ui::PrintRequest{});
    ASSERT_TRUE(setup);
    // The PDF printer is offered after the one from the profile, without an entry of its own
    // there.
    EXPECT_EQ(printers, (QStringList{"Office", kPdfPrinterName}));
    EXPECT_EQ(setup->printer, "Office");
    EXPECT_EQ(setup->orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(setup->paper, DMPAPER_A4);
}

TEST_F(QtUiDialogTest, PrintDialogOffersNoSelectionWhenAskedSo) {
    // Starts as true, so the check below fails if the callback did not run.
    bool selectionOffered = true;
    WhenModal<QDialog>([&](QDialog& dialog) {
        selectionOffered = dialog.findChild<QRadioButton*>("selection")->isEnabled();
        dialog.findChild<QSpinBox*>("copies")->setValue(3);
        dialog.accept();
    });
    std::optional<ui::PrintSetup> setup = ui::AskPrintSetup(ui::PrintRequest{.flags = PD_RETURNDC | PD_NOSELECTION});
    ASSERT_TRUE(setup);
    EXPECT_FALSE(selectionOffered);
    EXPECT_EQ(setup->copies, 3);
    // This test writes no printer to the profile and picks none, so the PDF printer is the answer.
    EXPECT_EQ(setup->printer, kPdfPrinterName);
}

// A prompt of a worker thread is shown by the GUI thread, which answers it.
TEST_F(QtUiDialogTest, PromptOfAWorkerThreadIsAnsweredOnTheGuiThread) {
    QEventLoop loop;
    QTimer answerer;
    bool shownOnGuiThread = false;
    // The box appears whenever the worker gets that far, so a repeating timer looks for it on each
    // pass and ignores the passes with no box. A single WhenModal shot could fire too early.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        shownOnGuiThread = box->thread() == QApplication::instance()->thread();
        ButtonLabelled(*box, "&No")->click();
    });
    answerer.start(0);
    int answer = 0;
    std::thread worker([&] {
        answer = ui::ShowMessage("Replace?", "Quillmark", MB_YESNO);
        // The loop belongs to the GUI thread, so quit is queued to run there rather than called
        // from the worker.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The loop must run before the join: the worker waits in ShowMessage for the GUI thread to
    // answer, and joining first would leave each waiting for the other.
    loop.exec();
    worker.join();
    // Read after the join, so the worker's write to `answer` is complete.
    EXPECT_EQ(answer, IDNO);
    EXPECT_TRUE(shownOnGuiThread);
}

// --- The progress window ---

QDialog* ShownProgressWindow() {
    // The progress window is not handed out by ProgressDialog here, so it is found by object name.
    // Hidden windows are skipped, which makes null mean that none is on screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qmProgress" && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

struct ProgressCase {
    const char* name;
    ui::ProgressLayout layout;
    // Field ID and the text to set in it; the IDs must be among those of the layout.
    std::vector<std::pair<int, std::string>> fields;
};

// Joins the sandbox fixture with the parameter interface, since TestWithParam would bring a second
// Test base.
class QtUiProgressTest : public QtUiTest, public ::testing::WithParamInterface<ProgressCase> {};

// Drawn from the library's own description, with the owner disabled; a picture of it is
// written beside the test for a look.
TEST_P(QtUiProgressTest, DrawsTheFieldsAndCancels) {
    ui::SetHandler(std::make_shared<ui::QtUiHandler>());
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    ui::ProgressDialog progress(GetParam().layout);
    // Open returns while the window stays up, so the test goes on working with it, as a long task
    // would. Disabling the owner is what keeps the user out of it meanwhile.
    progress.Open(ui::RegisterWindow(&owner), nullptr);
    for (const auto& [id, text] : GetParam().fields) progress.SetText(id, text);
    EXPECT_FALSE(progress.CheckCancel());
    QDialog* window = ShownProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(owner.isEnabled());
    EXPECT_EQ(window->windowTitle().toStdString(), GetParam().layout.caption);
    // Each label's object name is "field" and its ID, so 102 is looked up as "field102".
    for (const auto& [id, text] : GetParam().fields)
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("field%1").arg(id))->text().toStdString(), text);
    QString picture = QCoreApplication::applicationDirPath() + QStringLiteral("/progress_%1.png").arg(GetParam().name);
    ASSERT_TRUE(window->grab().save(picture));
    EXPECT_FALSE(QImage(picture).isNull());
    auto* cancel = window->findChild<QPushButton*>("cancel");
    EXPECT_TRUE(cancel->isDefault());
    cancel->click();
    // The click is only noted; the caller learns of it by asking and then closes the window
    // itself.
    EXPECT_TRUE(progress.CheckCancel());
    EXPECT_TRUE(progress.Close());
    // Closing gives the owner back its input and takes the window off the screen.
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(ShownProgressWindow(), nullptr);
}

// The rows differ in their IDs, which start at 102 and at 101, and only the first sets a point
// size and bold. The texts set in the test replace those in the layout.
INSTANTIATE_TEST_SUITE_P(
    Libraries, QtUiProgressTest,
    ::testing::Values(
        ProgressCase{"Preparation",
                     {.caption = "Processing",
                      .fields = {{102, "Action"}, {103, "File"}, {104, "Report"}},
                      .pointSize = 10,
                      .bold = true},
                     {{102, "Processing Sections"}, {103, "010000.SEC"}, {104, "Table of Contents"}}},
        ProgressCase{"Printing",
                     {.caption = "Printing", .fields = {{101, ""}, {102, "Printing"}, {103, "Page"}, {104, "To"}}},
                     {{101, "Job Name: HOSPITAL"}, {102, "010000.SEC"}, {103, "3"}, {104, "Quillmark PDF On PDF:"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Text crossing ---

TEST(QtText, Cp1252RoundTripsThroughQString) {
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it shows
    // which of the two conversions is used.
    const std::string text = "Caf\xE9 co\xFBts \x80 5";
    QString shown = ui::toQt(text);
    EXPECT_EQ(shown, QString::fromUtf8("Caf\xC3\xA9 co\xC3\xBBts \xE2\x82\xAC 5"));
    EXPECT_EQ(ui::fromQt(shown), text);
}

TEST(QtText, CharacterOutside1252BecomesQuestionMark) {
    // The omega is two bytes in UTF-8 but one character, so it gives one question mark, and the
    // text after it is kept.
    EXPECT_EQ(ui::fromQt(QString::fromUtf8("\xCE\xA9 ok")), "? ok");
}

}  // namespace
