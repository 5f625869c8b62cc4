// The main frame offscreen: what it writes to the settings file at its first start and
// at its close, its placement on the screen, the tags bar's customisation, the clock's
// timer, and the timed backup of an open document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <utility>

#include "editor/core/library_bindings.h"
#include "editor/shell/commands.h"
#include "editor/shell/qt/child_frame.h"
#include "editor/shell/qt/convert_dialog_qt.h"
#include "editor/shell/qt/cust_tool.h"
#include "editor/shell/qt/main_frame.h"
#include "editor/shell/qt/new_type_dialog.h"
#include "editor/shell/qt/options_sheet.h"
#include "editor/shell/qt/tests/table_hand.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "editor/table/qm_cug_grid.h"
#include "editor/table/qt/grid_widget.h"
#include "editor/view/find_tags.h"
#include "editor/view/qt/editor_view_widget.h"
#include "editor/view/table_properties.h"
#include "platform/fault.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/qt/qt_window.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/qt_environment.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using namespace editor::shell;

::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] { ui::InstallQtEventLoop(); }));

using editor_shell_test::kIniFolder;
// The spaces in the name matter: the path goes unquoted onto the command line, with switches after
// it, and must still be read as one file.
constexpr const char* kFile = "C:\\Jobs\\HOSPITAL\\01 10 00.sec";

// Gives each test a sandbox with a settings folder and one short section on disk. A test prepares
// files and settings first, calls Start, scripts the answer to a prompt before the step that
// raises it, and ends with Stop. A test may Start again after Stop to see what the settings file
// carried over.
class EditorShellMainFrame : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(box.HostOf("C:\\Jobs\\HOSPITAL"));
        editor_shell_test::InstallSettingsFolder(box, kIniFolder);
        // The section is too short for the validation rules, so a test that saves it has to script
        // an answer to "Validation errors found."
        testkit::Sandbox::WriteHost(
            box.HostOf(kFile), "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>Cast in place.</TXT></PRT></SEC>");
    }
    // A scripted Ui that is not done at the end fails the test, so an answer must not be queued
    // for a prompt that may not come.
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }

    // Starts the application and its frame on a command line.
    void Start(const std::string& commandLine = "") {
        // One answer is queued for each library missing from the program's folder, before
        // InitInstance raises the messages. With none missing, nothing is queued, so the tests run
        // the same either way.
        for (std::size_t i = 0; i < editor_shell_test::MissingLibraries(win::ProgramHostFolder()).size(); ++i) {
            box.Ui().AnswerMessage(win::IDOK, "Unable to load Quillmark file");
        }
        // The application comes first because the frame is built on a reference to it.
        app = std::make_unique<CQMEditorApp>();
        frame = std::make_unique<CMainFrame>(*app);
        ASSERT_TRUE(app->InitInstance(*frame, commandLine));
    }
    // Events may run the idle step: a start without a reference list to preload asks nothing.
    void NoPreload() {
        // Must come before Start, which reads the settings. It writes the settings file with this
        // one section, so a test that needs other keys writes its own file instead.
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                    "[QMEditor]\r\nPreload Reference File=0\r\n");
    }
    // Closing comes first, while both objects live, because it writes the settings and may ask
    // about unsaved changes; a test with a modified document queues that answer beforehand. The
    // frame is then destroyed before the application it refers to.
    void Stop() {
        frame->close();
        frame.reset();
        app.reset();
    }
    // Reads a key back from the settings file on disk. The default "?" tells a missing key from
    // one written as empty or 0. The buffer holds 39 characters and the terminator, so longer
    // values come back cut.
    std::string Ini(const char* section, const char* key) {
        char value[40] = {};
        win::GetPrivateProfileString(section, key, "?", value, sizeof value,
                                     (std::string(kIniFolder) + "\\QUILLSGML.INI").c_str());
        return value;
    }

    // The order of these members matters when a failed ASSERT leaves a test before Stop: they are
    // destroyed from the last to the first, so the frame goes before the application and the
    // sandbox goes after both.
    testkit::Sandbox box;
    std::unique_ptr<CQMEditorApp> app;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(EditorShellMainFrame, FirstStartWritesTheTagsBarAndClosingWritesThePlacement) {
    Start();
    // A button's value is 0 when hidden, 1 when shown and 3 when shown with a separator before it.
    EXPECT_EQ("3", Ini("TAGSBAR", "32798"));
    EXPECT_EQ("0", Ini("TAGSBAR", "32778"));
    // Four different numbers, so that a value stored under the wrong key is noticed.
    frame->move(40, 30);
    frame->resize(700, 500);
    Stop();
    EXPECT_EQ("40", Ini("SPECEDIT", "EDITOR-X"));
    EXPECT_EQ("30", Ini("SPECEDIT", "EDITOR-Y"));
    EXPECT_EQ("700", Ini("SPECEDIT", "EDITOR-W"));
    EXPECT_EQ("500", Ini("SPECEDIT", "EDITOR-H"));
    EXPECT_EQ("0", Ini("SPECEDIT", "MAXIMIZE"));
}

// Started hidden (as the explorer's waiting starts do), the frame shows no window; a box it
// asks for still comes.
TEST_F(EditorShellMainFrame, StartedHiddenTheFrameShowsNoWindow) {
    NoPreload();
    {
        // The variable has to be set before Start and is scoped to this block, so that the second
        // start below runs without it.
        ScopedEnv hidden;
        hidden.Set("QM_SHOW_WINDOW", "0");
        Start(kFile);
        // Lets a show that was merely posted take effect, so that the check does not pass just
        // because it came too early.
        QApplication::processEvents();
        EXPECT_FALSE(frame->isVisible());
        box.Ui().AnswerMessage(win::IDOK, "Shown");
        EXPECT_EQ(win::IDOK, ui::ShowMessage("Shown", "QMEditor", win::MB_OK));
        Stop();
    }
    Start(kFile);
    EXPECT_TRUE(frame->isVisible()) << "the default show";
    Stop();
}

TEST_F(EditorShellMainFrame, AFarOffPositionIsPulledOntoTheScreen) {
    // Each value is off in its own way: X lies past the right edge, Y above the top, and the width
    // is negative.
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                "[SPECEDIT]\r\nEDITOR-X=9000\r\nEDITOR-Y=-7000\r\nEDITOR-W=-640\r\nEDITOR-H=480\r\n");
    Start();
    // The expected place is worked out from the real screen. The frame's right edge is pulled to
    // the area's right edge: on an area 800 wide starting at 0, x becomes 0 + 800 - 640 = 160. The
    // negative width is taken as 640.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(area.x() + area.width() - 640, frame->frameGeometry().x());
    EXPECT_EQ(area.y(), frame->frameGeometry().y());
    EXPECT_EQ(640, frame->width());
    EXPECT_EQ(480, frame->height());
    Stop();
}

TEST_F(EditorShellMainFrame, CustomisedButtonsAndSeparatorsComeBackAtTheNextStart) {
    Start();
    // This pointer belongs to the first frame and dies in Stop; the second half of the test asks
    // the new frame for its bar.
    CCustTool* bar = frame->TagsBar();
    EXPECT_TRUE(bar->ButtonAction(32767)->isVisible());
    // Built without a parent, the menu has no Qt owner, so the test holds it in a unique_ptr.
    std::unique_ptr<QMenu> menu(bar->BuildCustomizeMenu(nullptr));
    ASSERT_EQ(2, menu->actions().size());
    EXPECT_EQ(QStringLiteral("Add or Remove &Buttons"), menu->actions()[0]->text());
    EXPECT_EQ(QStringLiteral("Add or Remove Button &Separators"), menu->actions()[1]->text());
    // The customise menu's commands are the button's number plus an offset: 1000 turns the button
    // on or off, 2000 the separator before it. Each call flips the present state, so the results
    // below depend on the defaults of a first start.
    bar->OnCustomizeCommand(32767 + 1000);  // hide "Part"
    bar->OnCustomizeCommand(32778 + 1000);  // show "Reference Organization"
    bar->OnCustomizeCommand(32768 + 2000);  // a separator before "Subpart"
    bar->OnCustomizeCommand(32770 + 2000);  // none before "Text"
    bar->OnCustomizeCommand(32767 + 2000);  // never one before the first button
    Stop();
    EXPECT_EQ("0", Ini("TAGSBAR", "32767"));
    Start();
    const TagsBarLayout layout = frame->TagsBar()->Layout();
    // The index is the button's number less 32767: 32768 is at 1, 32770 at 3 and 32778 at 11. The
    // first value stays 0 because the button was hidden and its separator command was ignored.
    EXPECT_EQ(0, layout.values[0]);
    EXPECT_EQ(3, layout.values[1]);
    EXPECT_EQ(1, layout.values[3]);
    EXPECT_EQ(1, layout.values[11]);
    EXPECT_FALSE(frame->TagsBar()->ButtonAction(32767)->isVisible());
    EXPECT_TRUE(frame->TagsBar()->ButtonAction(32778)->isVisible());
    Stop();
}

TEST_F(EditorShellMainFrame, ShowsTheSevenPanesTheClockAndTheMenusOfTheCommands) {
    Start();
    EXPECT_EQ(7, frame->statusBar()->findChildren<QWidget*>(QRegularExpression("^pane[0-6]$")).size());
    const std::string clock = frame->StatusText(3);
    // Eight characters are five of time and three of suffix, as in "09:05 am", so a one-digit hour
    // has to be padded.
    ASSERT_EQ(8u, clock.size()) << clock;
    EXPECT_TRUE(clock.ends_with(" am") || clock.ends_with(" pm")) << clock;
    // Checked as a range of 2 to 61 seconds, since the test may start at any moment of the minute.
    EXPECT_GE(frame->ClockInterval(), 2000);
    EXPECT_LE(frame->ClockInterval(), 61000);
    EXPECT_EQ("", frame->StatusText(1));
    EXPECT_EQ("", frame->StatusText(4));  // Caps Lock is off
    EXPECT_TRUE(frame->Action(57601)->isEnabled());
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+O")), frame->Action(57601)->shortcut());
    EXPECT_FALSE(frame->Action(57636)->isEnabled());  // Find needs a document window
    Stop();
}

// The lock panes follow the lock keys, whichever control has the focus.
TEST_F(EditorShellMainFrame, TheLockPanesShowTheLockKeysStates) {
    NoPreload();
    Start();
    frame->resize(700, 500);
    frame->show();
    // Reads both panes afresh at each call and compares them together, so a key that changes the
    // wrong pane fails too.
    auto states = [this] { return std::vector<std::string>{frame->StatusText(4), frame->StatusText(5)}; };
    EXPECT_EQ((std::vector<std::string>{"", ""}), states());
    QTest::keyClick(frame.get(), Qt::Key_CapsLock);
    QTest::keyClick(frame.get(), Qt::Key_NumLock);
    QCoreApplication::processEvents();
    EXPECT_EQ((std::vector<std::string>{"CAP", "NUM"}), states());
    // Saving a picture does not create its folder, so the folder is made first.
    fs::create_directories(QM_SCREENSHOT_DIR);
    EXPECT_TRUE(frame->statusBar()->grab().save(QStringLiteral(QM_SCREENSHOT_DIR "/editor_status_bar_locks.png")));
    // Caps Lock is released while Num Lock stays on, to show that each pane follows its own key.
    QTest::keyClick(frame.get(), Qt::Key_CapsLock);
    QCoreApplication::processEvents();
    EXPECT_EQ((std::vector<std::string>{"", "NUM"}), states());
    QTest::keyClick(frame.get(), Qt::Key_NumLock);
    QCoreApplication::processEvents();
    EXPECT_EQ((std::vector<std::string>{"", ""}), states());
    Stop();
}

TEST_F(EditorShellMainFrame, NoNewSwitchDisablesNewAndSaveAs) {
    // The /e switch is what counts here: with /aa alone, New stays enabled, as the File New test
    // relies on.
    Start("/e/aa");
    EXPECT_FALSE(frame->Action(57600)->isEnabled());
    EXPECT_FALSE(frame->Action(57604)->isEnabled());
    Stop();
}

TEST_F(EditorShellMainFrame, MainToolbarButtonsShowPicturesWithTheirNamesAsTips) {
    Start("/aa");
    auto* toolbar = frame->findChild<QToolBar*>(QStringLiteral("mainToolbar"));
    ASSERT_NE(nullptr, toolbar);
    int buttons = 0;
    // A toolbar's separators are actions as well; they have no picture or tip and would spoil the
    // count.
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator()) continue;
        ++buttons;
        // Puts the button's tip into the failure message, as the loop otherwise gives no hint
        // which button failed.
        SCOPED_TRACE(action->toolTip().toStdString());
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_FALSE(action->toolTip().isEmpty());
        auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
        ASSERT_NE(nullptr, button);
        EXPECT_EQ(Qt::ToolButtonIconOnly, button->toolButtonStyle());
    }
    // A command added to or taken from the main toolbar changes this number.
    EXPECT_EQ(26, buttons);
    EXPECT_EQ(QStringLiteral("Validate"), frame->Action(kToolsValidate)->toolTip());
    Stop();
}

// A close that fails part way says so and leaves the document open in its window.
TEST_F(EditorShellMainFrame, AFailedCloseIsReportedAndTheDocumentStaysOpen) {
    NoPreload();
    Start(std::string(kFile) + " /aa");
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kFile);
    ASSERT_NE(nullptr, doc);
    // Armed after the file is open, so that the close triggered below meets the fault. A single
    // answer is scripted, so the close in Stop has to go through without a message.
    win::fault::Arm("editor.close");
    // The answer is matched by a part of the text; the full wording, title and icon are compared
    // afterwards from the recorded prompt.
    box.Ui().AnswerMessage(win::IDOK, "Unable to close file ");
    frame->Action(kFileClose)->trigger();
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("Unable to close file " + doc->GetPathName() + ".", box.Ui().Prompts().back().text);
    EXPECT_EQ("Closing File", box.Ui().Prompts().back().title);
    EXPECT_EQ(static_cast<win::UINT>(win::MB_OK | win::MB_ICONINFORMATION), box.Ui().Prompts().back().type);
    // The same pointer shows that the document was kept, not closed and loaded again.
    EXPECT_EQ(doc, app->FindOpenDocument(kFile));
    EXPECT_EQ(1, frame->MdiArea()->subWindowList().size());
    Stop();
}

// Table, Properties during a cell edit: the typing waits under the dialog, not stored, and
// the edit goes on after it with its selection.
TEST_F(EditorShellMainFrame, TablePropertiesKeepsTheOpenCellEditAndItsSelection) {
    NoPreload();
    // Not used by name, but it has to live until the test ends; do not remove it as unused or move
    // it into a smaller scope.
    const editor_sweep::GridWindows windows;
    // A two by two table whose first cell holds "Walls", the text that the edit below extends.
    testkit::Sandbox::WriteHost(
        box.HostOf(kFile),
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>Paint:</TXT>\x14\r\n<TAB>\r\n"
        "<WBK><TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"2\"><ROW><CEL><DTA>Walls</DTA></CEL><CEL><DTA>Two "
        "coats</DTA></CEL></ROW><ROW><CEL><DTA>Doors</DTA></CEL><CEL><DTA>Enamel</DTA></CEL>"
        "</ROW></TDA></WBK>\r\n\x05\x05\x05\x05\x05</TAB>\x14\r\n</PRT></SEC>");
    Start(std::string(kFile) + " /aa");
    frame->resize(800, 600);
    frame->show();
    // The cell's rectangle is used for a click, so the window has to be up and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kFile);
    ASSERT_NE(nullptr, doc);
    // Follows the document's entries from the head to the first one that opens a table and has a
    // QMCugGrid. The cast gives null for another kind of grid, and the walk then goes on.
    editor::table::QMCugGrid* grid = nullptr;
    for (const editor::StackEntry* e = doc->Head(); e != nullptr && grid == nullptr; e = e->next)
        if (e->IsTable() && e->IsBegin()) grid = dynamic_cast<editor::table::QMCugGrid*>(doc->GridOf(e));
    ASSERT_NE(nullptr, grid);
    // The grid's widget is found by its object name, "grid" followed by the control id.
    QWidget* window = frame->findChild<QWidget*>(QStringLiteral("grid%1").arg(grid->ControlId()));
    ASSERT_NE(nullptr, window);
    QApplication::processEvents();
    // The rectangle is taken in the grid window's own coordinates, so its middle can be clicked
    // directly; the click opens the cell's editor.
    const win::RECT cell = grid->CellRect(0, 0);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    auto* editor = window->findChild<QPlainTextEdit*>();
    ASSERT_NE(nullptr, editor);
    ASSERT_TRUE(editor->isVisible());
    // End puts the caret behind "Walls", so the typing extends the text instead of replacing or
    // splitting it.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, " and ceilings");
    QTextCursor cursor = editor->textCursor();
    // Selects positions 2 to 9, "lls and" in "Walls and ceilings". A part from the middle is used
    // because a restored caret, or a select-all on return, would not match it.
    cursor.setPosition(2);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    std::string underTheDialog;
    // Stands in for the dialog: it reads the stored cell text while the dialog would be open, sets
    // a width and answers OK. It captures locals of this test by reference, so it is taken out
    // again right after the command.
    editor::view::SetTablePropertiesRunner([&](editor::view::COptTablePage& page) {
        underTheDialog = grid->CellText(0, 0);
        page.width = 80;
        return win::IDOK;
    });
    QAction* properties = frame->Action(kTableProperties);
    ASSERT_TRUE(properties->isEnabled());
    properties->trigger();
    editor::view::SetTablePropertiesRunner(nullptr);
    // The stored text is still the old one, so the dialog did not commit the typing.
    EXPECT_EQ("Walls", underTheDialog);
    // The width shows that OK was applied to the table even though the cell edit stayed open.
    EXPECT_EQ("80", grid->entry->GetAttribute("WIDTH"));
    ASSERT_TRUE(grid->Editing());
    EXPECT_EQ("Walls and ceilings", editor->toPlainText().toStdString());
    EXPECT_EQ(2, editor->textCursor().selectionStart());
    EXPECT_EQ(9, editor->textCursor().selectionEnd());
    // Tab leaves the cell, which is what finally stores the typed text.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ("Walls and ceilings", grid->CellText(0, 0));
    box.Ui().AnswerMessage(win::IDNO, "Save changes to");
    Stop();
}

TEST_F(EditorShellMainFrame, OpensTheFileMaximisedAndClosingRemovesTheTimedBackup) {
    Start(std::string(kFile) + " /f/t/u1/aa");
    ASSERT_EQ(1, frame->MdiArea()->subWindowList().size());
    QMdiSubWindow* child = frame->MdiArea()->subWindowList().front();
    EXPECT_TRUE(child->isMaximized());
    // A maximised document puts its path in brackets into the frame's title, and the path is shown
    // in lower case.
    EXPECT_EQ(QStringLiteral("QMEditor - [c:\\jobs\\hospital\\01 10 00.sec]"), frame->windowTitle());
    EXPECT_EQ(1, app->m_nChildFrames);
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kFile);
    ASSERT_NE(nullptr, doc);
    doc->PutChar(doc->View().find("in"), 'x', true);
    // Sets the last backup's time to 0, so that the backup is due at once and the test need not
    // wait for the interval.
    doc->SetLastBackup(0);
    frame->AutoBackupDocuments();
    // The backup lies beside the file, with the last letter of its name replaced: .sec becomes
    // .se$.
    const fs::path backup = box.HostOf("C:\\Jobs\\HOSPITAL\\01 10 00.se$");
    EXPECT_TRUE(fs::exists(backup));
    // The inserted letter is not saved; No discards it, and closing then has to remove the backup
    // as well.
    box.Ui().AnswerMessage(win::IDNO, "01 10 00.sec");
    Stop();
    EXPECT_FALSE(fs::exists(backup));
}

TEST_F(EditorShellMainFrame, TypedTextIsSavedAndUndoneThroughTheDocumentWindow) {
    Start(std::string(kFile) + " /aa");
    ASSERT_EQ(1, frame->MdiArea()->subWindowList().size());
    auto* view = frame->MdiArea()->subWindowList().front()->findChild<editor::view::EditorViewWidget*>("view");
    ASSERT_NE(nullptr, view);
    view->setFocus();
    // The arrow keys bring the caret onto the first text, before "Cast".
    QTest::keyClick(view, Qt::Key_Right);
    // Right and then Left go through the view's own caret movement, which settles on a place where
    // text can be typed.
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClicks(view, QStringLiteral("Zq"));
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kFile);
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(doc->IsModified());
    // The short section lacks what the rules ask of a whole one: each save reports it.
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    frame->Action(57603)->trigger();
    EXPECT_FALSE(doc->IsModified());
    const std::string typed = testkit::Sandbox::ReadHost(box.HostOf(kFile));
    // The typed letters and the old sentence are looked for separately: the first shows the edit
    // was saved, the second that it did not split or overwrite the text.
    EXPECT_NE(std::string::npos, typed.find("Zq")) << typed;
    EXPECT_NE(std::string::npos, typed.find("Cast in place.")) << typed;

    // A save empties the undo store: Ctrl+Z then undoes only what was typed after it.
    QTest::keyClicks(view, QStringLiteral("Wy"));
    // Two letters were typed since the save, but undo is pressed three times: the extra press must
    // find nothing and leave the saved "Zq" in place.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    frame->Action(57603)->trigger();
    const std::string undone = testkit::Sandbox::ReadHost(box.HostOf(kFile));
    // One capital W is enough to look for, as neither the section nor the earlier typing contains
    // one.
    EXPECT_EQ(std::string::npos, undone.find('W')) << undone;
    EXPECT_NE(std::string::npos, undone.find("Zq")) << undone;

    // The Edit menu's Redo works on the active window's view.
    QTest::keyClicks(view, QStringLiteral("Wy"));
    // One undo and one redo cancel out whether a step covers one letter or both, so the test does
    // not depend on how typing is grouped.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    frame->Action(57644)->trigger();
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    frame->Action(57603)->trigger();
    const std::string redone = testkit::Sandbox::ReadHost(box.HostOf(kFile));
    EXPECT_NE(std::string::npos, redone.find("ZqWy")) << redone;
    Stop();
}

// Types the search and replacement texts into the Replace dialog once it shows, clicks
// Confirm Changes off and Change All, and answers the report that follows with Enter.
void ReplaceAllThroughTheDialog(const QString& search, const QString& replacement) {
    (void)QTest::qWaitFor(
        [] {
            // The helper may start before the dialog is up, so it waits up to three seconds for
            // it. The result of the wait is dropped because the checks below fail in the same
            // case, with a clearer message.
            QWidget* modal = QApplication::activeModalWidget();
            return modal != nullptr && modal->objectName() == "CReplace" && modal->isVisible();
        },
        3000);
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(nullptr, dialog);
    ASSERT_EQ(QStringLiteral("CReplace"), dialog->objectName());
    for (const auto& [name, text] : {std::pair{"c70", search}, std::pair{"c71", replacement}}) {
        auto* combo = dialog->findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(nullptr, combo) << name;
        QLineEdit* box = combo->lineEdit();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        // Selecting everything first makes the typing replace whatever the box already held.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    auto* confirm = dialog->findChild<QCheckBox*>(QStringLiteral("c1420"));
    ASSERT_NE(nullptr, confirm);
    // Clicks only if the box is ticked, so it ends unticked from either state. The click goes near
    // the left edge, onto the box itself, because the widget may be wider than the part that
    // reacts.
    if (confirm->isChecked()) QTest::mouseClick(confirm, Qt::LeftButton, {}, QPoint(4, confirm->height() / 2));
    EXPECT_FALSE(confirm->isChecked());
    auto* all = dialog->findChild<QPushButton*>(QStringLiteral("c1435"));
    ASSERT_NE(nullptr, all);
    // Queued before the click on Change All, because the report's modal loop can hold that click
    // until the report is closed. The timer then runs inside that loop, waits for a modal window
    // other than CReplace and presses Enter in it.
    QTimer::singleShot(0, [] {
        (void)QTest::qWaitFor(
            [] {
                QWidget* modal = QApplication::activeModalWidget();
                return modal != nullptr && modal->objectName() != "CReplace" && modal->isVisible();
            },
            5000);
        if (QWidget* report = QApplication::activeModalWidget()) QTest::keyClick(report, Qt::Key_Return);
    });
    QTest::mouseClick(all, Qt::LeftButton);
}

// Replace All as a person runs it, over more hits than the undo store keeps steps: Ctrl+H,
// both texts typed, Confirm Changes off, Change All, the report's OK; then one Ctrl+Z
// takes the whole replacement back and Ctrl+Y puts it back.
TEST_F(EditorShellMainFrame, ReplaceAllFromTheDialogIsUndoneByOneCtrlZ) {
    NoPreload();
    std::string body;
    // 320 copies of one sentence give 320 hits for "place".
    for (int i = 0; i < 320; ++i) body += "Cast in place. ";
    testkit::Sandbox::WriteHost(box.HostOf(kFile),
                                "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>" + body + "</TXT></PRT></SEC>");
    Start(kFile);
    frame->show();
    // Keyboard focus and the modal dialog both need an active window, so the test does not go on
    // without one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    auto* view = frame->MdiArea()->subWindowList().front()->findChild<editor::view::EditorViewWidget*>("view");
    ASSERT_NE(nullptr, view);
    // Clicking into the text gives the view the focus and a caret, as a user would before pressing
    // Ctrl+H.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, 20));
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kFile);
    ASSERT_NE(nullptr, doc);
    // Copied into a string, because the document's text changes underneath in the steps that
    // follow.
    const std::string original(doc->View());
    // Replaces the scripted answers with the real Qt windows, so that the dialog can be worked by
    // mouse and keys. The earlier handler is kept, as the prompt in Stop is scripted again.
    const std::shared_ptr<ui::Handler> previous = ui::SetHandler(std::make_shared<ui::QtUiHandler>());
    // Queued before the key press, so that it can run in the dialog's own event loop while
    // keyClick has not yet returned.
    QTimer::singleShot(0, [] { ReplaceAllThroughTheDialog(QStringLiteral("place"), QStringLiteral("situ")); });
    QTest::keyClick(view, Qt::Key_H, Qt::ControlModifier);
    (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000);
    // Has to be put back before Stop; otherwise the save question would open a real window that
    // nobody answers.
    ui::SetHandler(previous);
    view->setFocus();
    const std::string replaced(doc->View());
    EXPECT_EQ(std::string::npos, replaced.find("place"));
    EXPECT_NE(std::string::npos, replaced.find("Cast in situ. Cast in situ."));
    // A single undo has to bring back all 320 places, so the whole text is compared and not just
    // one hit.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(original, std::string(doc->View()));
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(replaced, std::string(doc->View()));
    box.Ui().AnswerMessage(win::IDNO, "Save changes to");
    Stop();
}

TEST_F(EditorShellMainFrame, TheViewInsertAndGoToCommandsWorkOnTheActiveDocument) {
    Start("/aa");
    // Without a document these commands have nothing to work on and must be disabled; they are
    // looked at again once a file is open.
    for (int command : {kViewTags, kViewNotes, kViewZoomIn, kInsertFile, kEditGoToPage}) {
        EXPECT_FALSE(frame->Action(command)->isEnabled()) << command;
    }
    app->OpenDocumentFile(kFile);
    auto* widget = frame->MdiArea()->activeSubWindow()->findChild<editor::view::EditorViewWidget*>("view");
    ASSERT_NE(nullptr, widget);
    editor::view::CQMEditorView& view = widget->View();
    EXPECT_TRUE(frame->Action(kViewTags)->isEnabled());
    EXPECT_FALSE(frame->Action(kViewTags)->isChecked());
    EXPECT_EQ(QKeySequence(QStringLiteral("Alt+S")), frame->Action(kViewTags)->shortcut());
    frame->Action(kViewTags)->trigger();
    EXPECT_EQ(1, view.Options().tags);
    EXPECT_TRUE(frame->Action(kViewTags)->isChecked());
    // Notes go on while tags are on, and then tags go off: the two options and their check marks
    // must not affect each other.
    frame->Action(kViewNotes)->trigger();
    frame->Action(kViewTags)->trigger();
    EXPECT_EQ(0, view.Options().tags);
    EXPECT_EQ(1, view.Options().notes);
    EXPECT_FALSE(frame->Action(kViewTags)->isChecked());
    EXPECT_TRUE(frame->Action(kViewNotes)->isChecked());
    const int zoom = view.Zoom();
    frame->Action(kViewZoomIn)->trigger();
    // One zoom step is 12, and zooming out must return exactly to the value before it.
    EXPECT_EQ(zoom + 12, view.Zoom());
    frame->Action(kViewZoomOut)->trigger();
    EXPECT_EQ(zoom, view.Zoom());

    // The form is cancelled, so this checks that the command opens it, not that the caret moves.
    box.Ui().AnswerForm("CGoTo", [](ui::ModalForm&) { return win::IDCANCEL; });
    frame->Action(kEditGoToPage)->trigger();
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\HOSPITAL\\part.txt"), "Cure for seven days.");
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\HOSPITAL\\part.txt"});
    frame->Action(kInsertFile)->trigger();
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kFile);
    ASSERT_NE(nullptr, doc);
    // The file's text has to arrive in the document, which makes it modified; hence the save
    // question answered below.
    EXPECT_NE(std::string::npos, doc->View().find("Cure for seven days.")) << doc->View();
    box.Ui().AnswerMessage(win::IDNO, "Save changes to");
    Stop();
}

// Find Tags (Ctrl+I) and Toggle Indentation (Ctrl+N, which File New gives up) run on the
// active view; Toggle Indentation is offered where the caret's tag takes an indentation.
TEST_F(EditorShellMainFrame, FindTagsAndToggleIndentationWorkOnTheActiveDocument) {
    NoPreload();
    testkit::Sandbox::WriteHost(box.HostOf(kFile),
                                "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><LST>Cast in place.</LST></PRT></SEC>");
    Start("/aa");
    // The shortcuts belong to the frame's commands and can be checked before a document is open.
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+I")), frame->Action(kEditFindTags)->shortcut());
    EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+N")), frame->Action(kToolsToggleIndentation)->shortcut());
    EXPECT_TRUE(frame->Action(kFileNew)->shortcut().isEmpty());
    app->OpenDocumentFile(kFile);
    auto* widget = frame->MdiArea()->activeSubWindow()->findChild<editor::view::EditorViewWidget*>("view");
    ASSERT_NE(nullptr, widget);
    editor::view::CQMEditorView& view = widget->View();
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kFile);
    ASSERT_NE(nullptr, doc);
    // Plays the user in the Find Tags form: picks the tag by its caption "List" and confirms. The
    // document knows the same tag as LST, as the check below shows.
    box.Ui().AnswerForm("CFindTags", [](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<editor::view::CFindTags&>(form);
        dialog.OnSelectTag("List");
        dialog.OnOK();
        return win::IDOK;
    });
    frame->Action(kEditFindTags)->trigger();
    // The search leaves the caret on the tag it found, so the entry at the caret must be the list.
    editor::StackEntry* list = doc->EntryAt(view.CaretOffset());
    ASSERT_NE(nullptr, list);
    EXPECT_EQ("LST", list->GetTagName());
    // Finding a tag also switches the display of tags on.
    EXPECT_EQ(1, view.Options().tags);
    // Moves the caret off the tag and into the list's text, where the indentation command has to
    // be offered too.
    view.SetCaretOffset(static_cast<int>(doc->View().find("place")));
    frame->Action(kViewZoomIn)->trigger();  // the command states follow the caret
    ASSERT_TRUE(frame->Action(kToolsToggleIndentation)->isEnabled());
    frame->Action(kToolsToggleIndentation)->trigger();
    EXPECT_EQ("-0.33", list->GetAttribute("INDENT"));
    box.Ui().AnswerMessage(win::IDNO, "Save changes to");
    Stop();
}

TEST_F(EditorShellMainFrame, TheDocumentWindowsScrollBarsMoveTheView) {
    NoPreload();
    std::string text;
    // Eighty short lines, each ended by a break, are more than a 600 high window shows, so the
    // vertical bar has a range to move in.
    for (int i = 1; i <= 80; ++i) text += "line " + std::to_string(i) + "<BRK/>";
    testkit::Sandbox::WriteHost(box.HostOf(kFile),
                                "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>" + text + "</TXT></PRT></SEC>");
    Start(std::string(kFile) + " /aa");
    frame->resize(800, 600);
    auto* child = dynamic_cast<CChildFrame*>(frame->MdiArea()->activeSubWindow());
    ASSERT_NE(nullptr, child);
    editor::view::CQMEditorView& view = child->View()->View();
    QScrollBar* vertical = child->ScrollBar(editor::view::SB_VERT);
    QScrollBar* horizontal = child->ScrollBar(editor::view::SB_HORZ);
    // Only a lower bound, since the number of lines that fit depends on the font.
    EXPECT_GT(vertical->maximum(), 40);
    EXPECT_EQ(40, horizontal->maximum());
    // Triggers the bar's action as a click on its trough would, so the move goes through the
    // connection between bar and view.
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(view.TopLine(), 5);
    // The bar and the view must agree after each move; a one-sided update would show here.
    EXPECT_EQ(view.TopLine(), vertical->value());
    vertical->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(0, view.TopLine());
    EXPECT_EQ(0, vertical->value());
    horizontal->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // One horizontal page is 10, whatever the width of the window.
    EXPECT_EQ(10, view.HorizontalScroll());
    EXPECT_EQ(10, horizontal->value());
    frame->Action(kViewTags)->trigger();
    // With the tags shown the lines get longer, so the horizontal range grows from 40 to 100.
    EXPECT_EQ(100, horizontal->maximum());
    Stop();
}

TEST_F(EditorShellMainFrame, ValidateTellsAValidFileAndOffersTheLogOfErrors) {
    NoPreload();
    const std::string valid = "C:\\Jobs\\HOSPITAL\\03300.sec";
    // The demo section is a whole one that passes validation; it is copied so that the test works
    // inside the sandbox.
    fs::copy_file(testkit::SourcePath("data/Masters/DEMO/03300.sec"), box.HostOf(valid));
    Start(valid + " /aa");
    ASSERT_TRUE(frame->Action(kToolsValidate)->isEnabled());
    box.Ui().AnswerMessage(win::IDOK, "This file is valid.");
    frame->Action(kToolsValidate)->trigger();

    // The short section lacks what the rules ask of a whole one.
    const std::string log = "C:\\Jobs\\HOSPITAL\\validationlog_01 10 00.log";
    app->OpenDocumentFile(kFile);
    // The log is placed beside the section and named after it without the extension: "01 10
    // 00.sec" gives "validationlog_01 10 00.log". Answering Yes opens it as a document.
    box.Ui().AnswerMessage(win::IDYES, "Validation errors found.  Please view the file " + log);
    frame->Action(kToolsValidate)->trigger();
    EXPECT_NE(nullptr, app->FindOpenDocument(log));
    // The valid section, the short one and the log.
    EXPECT_EQ(3, frame->MdiArea()->subWindowList().size());

    // Validating again closes the log's window first; No deletes the log.
    frame->MdiArea()->setActiveSubWindow(frame->MdiArea()->subWindowList()[1]);
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    frame->Action(kToolsValidate)->trigger();
    EXPECT_EQ(nullptr, app->FindOpenDocument(log));
    EXPECT_FALSE(fs::exists(box.HostOf(log)));
    Stop();
}

TEST_F(EditorShellMainFrame, SavingWithErrorsOpensTheLogWhenAskedTo) {
    NoPreload();
    Start(std::string(kFile) + " /aa");
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kFile);
    ASSERT_NE(nullptr, doc);
    auto* view = frame->MdiArea()->subWindowList().front()->findChild<editor::view::EditorViewWidget*>("view");
    ASSERT_NE(nullptr, view);
    // Puts the caret just before "in place", so the typed x must come out as "Cast xin place."
    ASSERT_TRUE(view->View().PlaceAtText("caret:in place"));
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("x"));
    box.Ui().AnswerMessage(win::IDYES, "Validation errors found.");
    frame->Action(kFileSave)->trigger();
    // Validation errors do not hold up the save: the document counts as saved and the file has the
    // edit, whatever the answer.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(std::string::npos, testkit::Sandbox::ReadHost(box.HostOf(kFile)).find("Cast xin place."));
    EXPECT_NE(nullptr, app->FindOpenDocument("C:\\Jobs\\HOSPITAL\\validationlog_01 10 00.log"));
    Stop();
}

// Works the sheet's controls: the Edit page's smart highlighting and factor.
int SetEditPage(ui::ModalForm& form, bool smart, int factor) {
    // The cast by reference throws if another form turns up under this name, so the controls below
    // are never looked for in the wrong window.
    auto& sheet = dynamic_cast<COptionsSheet&>(form);
    EXPECT_EQ("QMEditor", ui::fromQt(sheet.windowTitle()));
    EXPECT_EQ(3, sheet.Pages()->count());
    QWidget* edit = sheet.Pages()->widget(1);
    edit->findChild<QCheckBox*>(QStringLiteral("c4012"))->setChecked(smart);
    edit->findChild<QSpinBox*>(QStringLiteral("c4020"))->setValue(factor);
    return QDialog::Accepted;
}

TEST_F(EditorShellMainFrame, OptionsSheetWritesSmartHighlightingOffAndOn) {
    Start();
    // The factor of 250 is out of range on purpose and has to be stored as 100. Smart highlighting
    // off is stored as -1 in both skip keys, and on as 2 and 50.
    box.Ui().AnswerForm("COptionsSheet", [](ui::ModalForm& f) { return SetEditPage(f, false, 250); });
    frame->OnOptions();
    EXPECT_EQ("-1", Ini("QMEditor", "SKIPHILINES"));
    EXPECT_EQ("-1", Ini("QMEditor", "SKIPHISPACES"));
    EXPECT_EQ("100", Ini("QMEditor", "SLOWHILIGHT"));
    box.Ui().AnswerForm("COptionsSheet", [](ui::ModalForm& f) { return SetEditPage(f, true, 5); });
    frame->OnOptions();
    EXPECT_EQ("2", Ini("QMEditor", "SKIPHILINES"));
    EXPECT_EQ("50", Ini("QMEditor", "SKIPHISPACES"));
    EXPECT_EQ("5", Ini("QMEditor", "SLOWHILIGHT"));
    // A rejected sheet must write nothing, so the 5 from the round before is still there.
    box.Ui().AnswerForm("COptionsSheet", [](ui::ModalForm&) { return QDialog::Rejected; });
    frame->OnOptions();
    EXPECT_EQ("5", Ini("QMEditor", "SLOWHILIGHT"));
    Stop();
}

TEST_F(EditorShellMainFrame, ReferencesPageListsTheMastersAndIsTakenOnlyWhenShown) {
    // Starts with checking off, option 1 and a list called "Old", so that every value written
    // later differs from its start, except the checking itself.
    testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                "[QMEditor]\r\nPreload Reference File=0\r\nPreload Reference Opt=1\r\n"
                                "Master Reference File To Load=Old\r\nReference File Path To Load=c:\\old.ref\r\n");
    Start();
    // Only these two masters get a master.ref. Beta is registered below with a folder but no list,
    // and has to be left out.
    for (const char* master : {"GUIDE", "ALPHA"}) {
        const std::string folder = std::string("C:\\Masters\\") + master;
        fs::create_directories(box.HostOf(folder));
        testkit::Sandbox::WriteHost(box.HostOf(folder + "\\master.ref"), "");
    }
    fs::create_directories(box.HostOf("C:\\Masters\\BETA"));
    editor::CQmTagLibDll& tags = app->TagLib();
    tags.WriteRegistryString("FrontEnd", "Masters", "Default Master", "Guide");
    tags.WriteRegistryString("FrontEnd", "Masters", "Guide", "C:\\Masters\\GUIDE,1");
    tags.WriteRegistryString("FrontEnd", "Masters", "Beta", "C:\\Masters\\BETA,1");
    tags.WriteRegistryString("FrontEnd", "Masters", "Alpha", "C:\\Masters\\ALPHA,1");

    // Not shown: the list choice stays as it was.
    box.Ui().AnswerForm("COptionsSheet", [](ui::ModalForm&) { return QDialog::Accepted; });
    frame->OnOptions();
    EXPECT_EQ("Old", Ini("QMEditor", "Master Reference File To Load"));

    box.Ui().AnswerForm("COptionsSheet", [](ui::ModalForm& f) {
        auto& sheet = dynamic_cast<COptionsSheet&>(f);
        // The comma makes the page change happen before the help number is read; the number
        // follows the page that is shown.
        EXPECT_EQ(COptEditPage::kHelpContext, (sheet.Pages()->setCurrentIndex(1), sheet.HelpContext()));
        sheet.Pages()->setCurrentIndex(2);
        EXPECT_EQ(34822, sheet.HelpContext());
        QWidget* page = sheet.Pages()->widget(2);
        auto* lists = page->findChild<QTreeWidget*>(QStringLiteral("c4002"));
        EXPECT_EQ(2, lists->topLevelItemCount());
        // Alpha was registered last but is listed first, and Beta is missing, so Guide is in the
        // second row.
        EXPECT_EQ(QStringLiteral("Alpha"), lists->topLevelItem(0)->text(0));
        EXPECT_EQ(QStringLiteral("c:\\masters\\guide\\master.ref"), lists->topLevelItem(1)->text(1));
        auto* primary = page->findChild<QRadioButton*>(QStringLiteral("c4027"));
        EXPECT_EQ(QStringLiteral("Use Reference list of QM Primary Master (Guide)"), primary->text());
        EXPECT_TRUE(page->findChild<QRadioButton*>(QStringLiteral("c4028"))->isChecked());
        EXPECT_FALSE(lists->isEnabled());  // checking is off
        auto* checking = page->findChild<QCheckBox*>(QStringLiteral("c4012"));
        // The list can be used when checking is on and the primary master's list is not chosen.
        // The clicks walk through both conditions.
        checking->click();
        EXPECT_TRUE(lists->isEnabled());
        primary->click();
        EXPECT_FALSE(lists->isEnabled());
        EXPECT_EQ(QStringLiteral("c:\\masters\\guide\\master.ref"),
                  page->findChild<QLabel*>(QStringLiteral("c4031"))->text());
        // Checking goes off again after the choice was made. The choice is still written, as
        // option 2 with Guide's path, while the checking itself stays 0.
        checking->click();
        // Shown so that the picture has a laid out window; the events processed next let it paint.
        sheet.show();
        QApplication::processEvents();
        const std::filesystem::path folder = QM_SCREENSHOT_DIR;
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(sheet.grab().save(QString::fromStdString((folder / "editor-COptionsSheet.png").string()), "PNG"));
        return QDialog::Accepted;
    });
    frame->OnOptions();
    EXPECT_EQ("Guide", Ini("QMEditor", "Master Reference File To Load"));
    EXPECT_EQ("c:\\masters\\guide\\master.ref", Ini("QMEditor", "Reference File Path To Load"));
    EXPECT_EQ("2", Ini("QMEditor", "Preload Reference Opt"));
    EXPECT_EQ("0", Ini("QMEditor", "Preload Reference File"));
    Stop();
}

// The File menu as it opens, with the recent files above Exit.
QMenu* OpenedFileMenu(CMainFrame& frame) {
    for (QMenu* menu : frame.menuBar()->findChildren<QMenu*>()) {
        if (menu->title() != QStringLiteral("&File")) continue;
        // The signal is sent by hand, since the menu is not popped up here; a listener can then
        // fill in the recent files as for a real opening.
        emit menu->aboutToShow();
        return menu;
    }
    return nullptr;
}

TEST_F(EditorShellMainFrame, SaveAsMovesTheDocumentAndPutsItFirstInTheRecentFiles) {
    Start(std::string(kFile) + " /aa");
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kFile);
    ASSERT_NE(nullptr, doc);
    const std::string copy = "C:\\Jobs\\HOSPITAL\\01 10 01.sec";
    // Both answers are queued before the command: the file box comes first, then the validation of
    // the copy being saved.
    box.Ui().AnswerSaveFile(copy, "Save As");
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    frame->Action(57604)->trigger();
    EXPECT_EQ(copy, doc->GetPathName());
    EXPECT_NE(std::string::npos, testkit::Sandbox::ReadHost(box.HostOf(copy)).find("Cast in place."));
    // The new name goes to the front and the old one stays behind it, both in the case they were
    // given; the window title uses lower case.
    EXPECT_EQ((std::vector<std::string>{copy, kFile}), app->RecentFiles().Entries());
    EXPECT_EQ(QStringLiteral("c:\\jobs\\hospital\\01 10 01.sec"),
              frame->MdiArea()->subWindowList().front()->windowTitle());
    Stop();
}

TEST_F(EditorShellMainFrame, ARecentFileOfTheLastRunOpensFromTheFileMenu) {
    // The first run is there to put the file on the recent list, which Stop leaves for the next
    // start.
    Start(std::string(kFile) + " /aa");
    Stop();
    Start("/aa");
    QMenu* menu = OpenedFileMenu(*frame);
    ASSERT_NE(nullptr, menu);
    // The recent files have numbers from 57616 on. With one file on the list, the second number
    // must have no action at all.
    auto* recent = frame->findChild<QAction*>(QStringLiteral("cmd57616"));
    ASSERT_NE(nullptr, recent);
    EXPECT_EQ(QStringLiteral("&1 C:\\Jobs\\HOSPITAL\\01 10 00.sec"), recent->text());
    EXPECT_EQ(nullptr, frame->findChild<QAction*>(QStringLiteral("cmd57617")));
    recent->trigger();
    EXPECT_EQ(1, frame->MdiArea()->subWindowList().size());
    EXPECT_NE(nullptr, app->FindOpenDocument(kFile));
    Stop();
}

TEST_F(EditorShellMainFrame, FileNewAsksTheKindAndSavesTheUntitledDocumentThroughSaveAs) {
    Start("/aa");
    box.Ui().AnswerForm("CNewTypeDlg", [](ui::ModalForm& form) {
        auto& dialog = dynamic_cast<CNewTypeDlg&>(form);
        EXPECT_EQ(3, dialog.List()->count());
        EXPECT_EQ(QStringLiteral("QM Section File"), dialog.List()->item(0)->text());
        EXPECT_EQ(QStringLiteral("QM Other File"), dialog.List()->item(2)->text());
        return QDialog::Accepted;
    });
    // The form is accepted with the kind it had selected, and an untitled document opens under a
    // running number instead of a path.
    frame->Action(57600)->trigger();
    ASSERT_EQ(1, frame->MdiArea()->subWindowList().size());
    EXPECT_EQ(QStringLiteral("00001"), frame->MdiArea()->subWindowList().front()->windowTitle());
    // Save is there once something was typed.
    auto* view = frame->MdiArea()->subWindowList().front()->findChild<editor::view::EditorViewWidget*>("view");
    ASSERT_NE(nullptr, view);
    EXPECT_FALSE(frame->Action(57603)->isEnabled());
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("a"));
    EXPECT_TRUE(frame->Action(57603)->isEnabled());
    const std::string path = "C:\\Jobs\\HOSPITAL\\new.sec";
    // Save on a document without a path has to ask for one, so the ordinary Save command is
    // triggered here and not Save As.
    box.Ui().AnswerSaveFile(path, "Save As");
    box.Ui().AnswerMessage(win::IDNO, "Validation errors found.");
    frame->Action(57603)->trigger();
    EXPECT_TRUE(fs::exists(box.HostOf(path)));
    EXPECT_EQ(path, app->RecentFiles().Entries().front());
    Stop();
}

TEST_F(EditorShellMainFrame, ADroppedFileOpensThroughItsWindowsPath) {
    Start("/aa");
    // A drop brings the host's own path; the document must still be found under its C: path. The
    // web address beside it is no local file and must be passed over, which the single window
    // shows.
    frame->OpenDroppedFiles({QUrl::fromLocalFile(QString::fromStdString(box.HostOf(kFile).string())),
                             QUrl(QStringLiteral("https://example.com/a.sec"))});
    ASSERT_EQ(1, frame->MdiArea()->subWindowList().size());
    EXPECT_NE(nullptr, app->FindOpenDocument(kFile));
    Stop();
}

TEST_F(EditorShellMainFrame, TheConversionWindowShowsTheChoiceAndConvertsToTheKindChosen) {
    // No application is started: the window is tested by itself over its dialog object, which
    // writes the chosen kind through this pointer.
    int kind = -1;
    editor::CCnvtEdit dialog("notes.txt", &kind, "Text Editor");
    ConvertDialogWindow window(dialog, nullptr);
    EXPECT_EQ(QStringLiteral("File Not in Quillmark Format"), window.windowTitle());
    EXPECT_EQ(QStringLiteral("notes.txt"), window.findChild<QLabel*>(QStringLiteral("c4020"))->text());
    auto* open = window.findChild<QRadioButton*>(QStringLiteral("c4027"));
    auto* convert = window.findChild<QRadioButton*>(QStringLiteral("c4028"));
    auto* kinds = window.findChild<QListWidget*>(QStringLiteral("c4002"));
    EXPECT_EQ(QStringLiteral("Open this file with another application (Text Editor)"), open->text());
    // Opening with the other application is chosen at first, and the list of kinds is disabled
    // until conversion is picked.
    EXPECT_TRUE(open->isChecked());
    EXPECT_FALSE(kinds->isEnabled());
    EXPECT_EQ(2, kinds->currentRow());
    convert->setChecked(true);
    EXPECT_TRUE(kinds->isEnabled());
    kinds->setCurrentRow(1);
    window.accept();
    // The kind counts from 1 while rows count from 0, so row 1 gives kind 2.
    EXPECT_EQ(2, kind);
}

TEST_F(EditorShellMainFrame, TheFrameRunsTheConversionDialogInItsWindow) {
    // The dialog's own event loop leaves the idle step no list to preload.
    NoPreload();
    Start();
    int kind = -1;
    editor::CCnvtEdit dialog("plan.sec", &kind, "");
    // RunModal does not return until the window is closed, so the accept is queued beforehand and
    // runs in the dialog's loop. Any other modal window is left alone.
    QTimer::singleShot(0, [] {
        if (auto* shown = qobject_cast<ConvertDialogWindow*>(QApplication::activeModalWidget())) shown->accept();
    });
    EXPECT_EQ(win::IDOK, dialog.RunModal());
    EXPECT_EQ(1, kind);
    Stop();
    // With the frame gone there is no window to run the dialog in, and the call has to return as
    // cancelled instead of waiting.
    EXPECT_EQ(win::IDCANCEL, dialog.RunModal());
}

// The pixels of a part of the shot darker than the grey level: below 110 for black text,
// below 200 for the grey captions of disabled buttons.
int DarkPixels(const QImage& shot, const QRect& part, int level = 110) {
    int dark = 0;
    // Bottom and right of a QRect are the last pixels inside it, hence the <= in both loops. The
    // part has to lie within the shot.
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) dark += qGray(shot.pixel(x, y)) < level ? 1 : 0;
    }
    return dark;
}

// Gives a widget's rectangle in the frame's coordinates, which are also the pixels of the frame's
// shot. The part has to be a descendant of the frame for mapTo to work.
QRect PartOf(QWidget* frame, QWidget* part) { return QRect(part->mapTo(frame, QPoint(0, 0)), part->size()); }

TEST_F(EditorShellMainFrame, TheScreenshotShowsTheMaximisedDocumentItsTextTheTagsBarAndThePanes) {
    NoPreload();
    Start(std::string(kFile) + " /aa");
    frame->resize(900, 640);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QMdiSubWindow* child = frame->MdiArea()->subWindowList().front();
    EXPECT_TRUE(child->isMaximized());
    // Maximised has to mean filling the whole document area, not just carrying the flag.
    EXPECT_EQ(frame->MdiArea()->viewport()->size(), child->size());
    EXPECT_EQ(QStringLiteral("QMEditor - [c:\\jobs\\hospital\\01 10 00.sec]"), frame->windowTitle());
    auto* view = child->findChild<editor::view::EditorViewWidget*>("view");
    ASSERT_NE(nullptr, view);
    // Gives late layout and paint events a moment before the picture is taken.
    QTest::qWait(50);
    const QImage shot = frame->grab().toImage();
    // The equal size also shows that one pixel stands for one unit of the widgets, on which the
    // rectangles below depend.
    ASSERT_EQ(QSize(900, 640), shot.size());
    // The section's words in the view, the captions of the tags bar's buttons (disabled
    // until the tag commands exist), the clock.
    EXPECT_GT(DarkPixels(shot, PartOf(frame.get(), view)), 40);
    EXPECT_TRUE(frame->TagsBar()->isVisible());
    EXPECT_GT(DarkPixels(shot, PartOf(frame.get(), frame->TagsBar()), 200), 400);
    QWidget* clock = frame->statusBar()->findChild<QWidget*>(QStringLiteral("pane3"));
    ASSERT_NE(nullptr, clock);
    EXPECT_GT(DarkPixels(shot, PartOf(frame.get(), clock)), 10);
    // Kept beside the folder of the built program, where the picture can be looked at after the
    // sandbox is gone.
    const fs::path kept = testkit::BuiltProgramFolder().parent_path() / "screenshots";
    fs::create_directories(kept);
    EXPECT_TRUE(shot.save(QString::fromStdString((kept / "editor-frame-section-open.png").string())));
    Stop();
}

}  // namespace
