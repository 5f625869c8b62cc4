// Every cataloged dialog of the editor with a section of the demo master open in its
// document window and a phrase of it selected with the keys, as a writer opens the dialogs
// that work on a document: each opened as its command opens it, each text box clicked and
// typed into key by key, each caption and each text a box opens with measured against
// its control. The dialogs that open only at a place of their own (a link, the reference
// tags, a file in no tagged form) are reached there the way a person reaches them.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "editor/shell/qt/cust_tool.h"
#include "editor/shell/qt/main_frame.h"
#include "editor/shell/qt/tests/menu_hand.h"
#include "editor/shell/qt/tests/table_hand.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "editor/view/qt/editor_view_widget.h"
#include "editor/view/qt/tests/editor_dialog_sweep.h"
#include "platform/paths.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui_menu.h"
#include "testkit/golden.h"
#include "testkit/menu_driver.h"
#include "testkit/sandbox.h"

namespace {

using namespace editor::shell;

constexpr const char* kSection = "C:\\Jobs\\LIBRARY\\01010.sec";
// The phrase of the summary of work that is selected before the dialogs open.
constexpr const char* kPhrase = "Community Library";
// A section with a table.
constexpr const char* kTableSection = "C:\\Jobs\\LIBRARY\\09900.sec";
// The summary of work with its phrase made a link.
constexpr const char* kLinkedSection = "C:\\Jobs\\LIBRARY\\01011.sec";
// A file in no tagged form.
constexpr const char* kPlainFile = "C:\\Jobs\\LIBRARY\\notes.txt";

class EditorFormSweep : public ::testing::Test {
protected:
    void SetUp() override {
        editor_shell_test::InstallSettingsFolder(box, editor_shell_test::kIniFolder);
        testkit::Sandbox::WriteHost(box.HostOf(std::string(editor_shell_test::kIniFolder) + "\\QUILLSGML.INI"),
                                    "[QMEditor]\r\nPreload Reference File=0\r\nUSEXMLFORMAT=0\r\n");
        for (const auto& [section, demo] : {std::pair{kSection, "01010.sec"}, std::pair{kTableSection, "09900.sec"}})
            testkit::Sandbox::WriteHost(
                box.HostOf(section),
                testkit::Sandbox::ReadHost(testkit::SourcePath(std::string("data/Masters/DEMO/") + demo)));
        std::string linked = testkit::Sandbox::ReadHost(box.HostOf(kSection));
        linked.replace(linked.find(kPhrase), std::string(kPhrase).size(),
                       std::string("<URL HREF=\"https://larkfield.example/library\">") + kPhrase + "</URL>");
        testkit::Sandbox::WriteHost(box.HostOf(kLinkedSection), linked);
        testkit::Sandbox::WriteHost(box.HostOf(kPlainFile), "Meeting notes for the reading hall.\r\n");
        for (std::size_t i = 0; i < editor_shell_test::MissingLibraries(win::ProgramHostFolder()).size(); ++i)
            box.Ui().AnswerMessage(win::IDOK, "Unable to load Quillmark file");
        app = std::make_unique<CQMEditorApp>();
        frame = std::make_unique<CMainFrame>(*app);
    }
    // The editor started on the section, its window shown.
    void Start(const char* section) {
        ASSERT_TRUE(app->InitInstance(*frame, std::string(section) + " /aa"));
        frame->resize(1000, 700);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    editor::view::EditorViewWidget* ActiveView() const {
        QMdiSubWindow* child = frame->MdiArea()->activeSubWindow();
        return child != nullptr ? child->findChild<editor::view::EditorViewWidget*>("view") : nullptr;
    }
    // A left click at the place of the text's first match, as a person puts the caret there.
    QPoint ClickAt(const std::string& text) {
        editor::view::EditorViewWidget* view = ActiveView();
        EXPECT_TRUE(view->View().PlaceAtText("caret:" + text)) << text;
        const QPoint at = view->CaretRect().center();
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        return at;
    }
    // A left click on the line above the text's first match: the blank line between a
    // subpart's title and its text.
    void ClickOnTheLineAbove(const std::string& text) {
        editor::view::EditorViewWidget* view = ActiveView();
        EXPECT_TRUE(view->View().PlaceAtText("caret:" + text)) << text;
        const QRect caret = view->CaretRect();
        QTest::mouseClick(view, Qt::LeftButton, {}, caret.center() - QPoint(0, caret.height()));
    }
    void TearDown() override {
        frame->close();
        frame.reset();
        app.reset();
        EXPECT_TRUE(box.Ui().Done());
    }

    testkit::Sandbox box;
    std::unique_ptr<CQMEditorApp> app;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(EditorFormSweep, EveryDialogOnASelectedPhraseTakesTypingAndItsLettersAndShowsItsTexts) {
    ASSERT_NO_FATAL_FAILURE(Start(kSection));
    auto* view = ActiveView();
    ASSERT_NE(nullptr, view);
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kSection);
    ASSERT_NE(nullptr, doc);
    const std::string phrase = kPhrase;
    const std::size_t at = doc->View().find(phrase);
    ASSERT_NE(std::string::npos, at);
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    // Before each dialog the phrase is selected again with the keys, as a cancelled
    // dialog (the bracket replacement's) leaves the text unselected.
    const auto selectPhrase = [&] {
        view->View().SetCaretOffset(static_cast<int>(at));
        for (std::size_t i = 0; i < phrase.size(); ++i) QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    };

    EXPECT_GT(editor_test::SweepEditorDialogs("editor_on_a_section", selectPhrase), 0);
    EXPECT_FALSE(doc->IsModified());

    // Every underlined letter pressed with Alt does what its control does; Escape closes each
    // dialog and Enter presses the button it falls to.
    EXPECT_GT(editor_test::SweepDialogLetters("editor_on_a_section", ui::FormCatalog(), selectPhrase), 0);
    // A letter or Enter that presses a dialog's OK may change the section: not kept on closing.
    if (doc->IsModified()) box.Ui().AnswerMessage(win::IDNO, "Save changes to");
}

// The same dialogs with the caret in a cell of the table, put there by a click into the
// cell before each one opens; Table Properties among them.
TEST_F(EditorFormSweep, EveryDialogInATableCellTakesTypingAsTypedAndShowsItsTexts) {
    const editor_sweep::GridWindows gridWindows;
    ASSERT_NO_FATAL_FAILURE(Start(kTableSection));
    auto* view = ActiveView();
    ASSERT_NE(nullptr, view);
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kTableSection);
    ASSERT_NE(nullptr, doc);
    const auto clickIntoCell = [&] {
        frame->activateWindow();
        (void)QTest::qWaitForWindowActive(frame.get());
        EXPECT_TRUE(editor_sweep::ClickIntoCell(*view, editor_sweep::kBeforeTable, 1, 2));
    };

    EXPECT_GT(editor_test::SweepEditorDialogs("editor_in_a_cell", clickIntoCell), 0);
    EXPECT_FALSE(doc->IsModified());
}

// The dialogs a person reaches from a place of their own: the link dialog from the pop-up
// menu of a link clicked into, the reference wizard by the tags bar's Reference button in
// the text, the conversion dialog by File > Open on a file in no tagged form.
class EditorPlacedDialogs : public EditorFormSweep {
protected:
    void SetUp() override {
        EditorFormSweep::SetUp();
        previousMenus = ui::SetMenuHandler(&ui::QtPopupMenu);
    }
    void TearDown() override {
        EditorFormSweep::TearDown();
        ui::SetMenuHandler(previousMenus);
    }
    // The tags bar's button of the command, clicked.
    bool ClickTagButton(int command) {
        CCustTool* bar = frame->TagsBar();
        for (QAction* action : bar->actions()) {
            QWidget* button = bar->widgetForAction(action);
            if (action->objectName() != QStringLiteral("tag%1").arg(command) || button == nullptr) continue;
            if (!button->isVisible() || !action->isEnabled()) return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        return false;
    }

    ui::MenuHandler previousMenus;
};

// The typing table a sweep of that name wrote.
std::string TypingTable(const std::string& sweepName) {
    return testkit::Sandbox::ReadHost(std::filesystem::path(QM_SCREENSHOT_DIR) /
                                      ("typing_sweep_" + sweepName + ".txt"));
}

// Answers the open dialog with the file in no tagged form.
class OpeningThePlainFile : public testkit::SweepingHandler {
public:
    std::optional<ui::FileChoice> FileDialog(const ui::FileRequest& request, bool save) override {
        if (save) return testkit::SweepingHandler::FileDialog(request, save);
        return ui::FileChoice{.paths = {kPlainFile}, .filterIndex = request.filterIndex};
    }
};

TEST_F(EditorPlacedDialogs, TheLinkDialogFromALinksPopUpTakesTypingAsTyped) {
    ASSERT_NO_FATAL_FAILURE(Start(kLinkedSection));
    editor::view::EditorViewWidget* view = ActiveView();
    ASSERT_NE(nullptr, view);
    bool chosen = false;
    const ui::CatalogedForm link{
        "CURLDlg", [&] {
            const QPoint at = ClickAt("munity Library");
            QTimer::singleShot(0, [&] {
                QMenu* menu = testkit::ShownPopup();
                chosen = menu != nullptr && editor_sweep::Follow(*menu, {"&Attributes", "&Hyperlink"}, 0);
                if (!chosen) editor_sweep::CloseMenus();
            });
            QTest::mouseClick(view, Qt::RightButton, {}, at);
            // The item's command comes to the view after the menu closed.
            QTest::qWait(100);
        }};
    EXPECT_GT(editor_test::SweepDialogs("editor_on_a_link", {link}), 0);
    EXPECT_TRUE(chosen);
    chosen = false;
    EXPECT_GT(editor_test::SweepDialogLetters("editor_on_a_link", {link}), 0);
    EXPECT_TRUE(chosen);
}

TEST_F(EditorPlacedDialogs, TheReferenceWizardFromTheReferenceButtonShowsItsTexts) {
    ASSERT_NO_FATAL_FAILURE(Start(kSection));
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kSection);
    ASSERT_NE(nullptr, doc);
    const std::string before(doc->View());
    bool clicked = false;
    const ui::CatalogedForm wizard{"CTRef", [&] {
                                       ClickOnTheLineAbove("A.   The Work");
                                       clicked = ClickTagButton(32775);
                                   }};
    // The wizard has lists and a tree, no text box: its captions and opening texts are measured.
    EXPECT_EQ(editor_test::SweepDialogs("editor_reference_wizard", {wizard}), 0);
    EXPECT_EQ(TypingTable("editor_reference_wizard"), "CTRef\t\tleft out: it shows no text box\n");
    EXPECT_TRUE(clicked);
    clicked = false;
    EXPECT_GT(editor_test::SweepDialogLetters("editor_reference_wizard", {wizard}), 0);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(before, std::string(doc->View()));
}

TEST_F(EditorPlacedDialogs, TheConversionDialogForAPlainFileShowsItsTexts) {
    ASSERT_NO_FATAL_FAILURE(Start(kSection));
    bool chosen = false;
    const ui::CatalogedForm convert{"CCnvtEdit", [&] {
                                        chosen = editor_sweep::ChooseFromBar(*frame->menuBar(), {"&File", "&Open..."});
                                    }};
    // Its only text is the file's name: the captions and that name are measured.
    EXPECT_EQ(editor_test::SweepDialogs("editor_plain_file", {convert}, {}, std::make_shared<OpeningThePlainFile>()),
              0);
    EXPECT_EQ(TypingTable("editor_plain_file"), "CCnvtEdit\t\tleft out: it shows no text box\n");
    EXPECT_TRUE(chosen);
    chosen = false;
    EXPECT_GT(editor_test::SweepDialogLetters("editor_plain_file", {convert}, {}, {}, {},
                                              std::make_shared<OpeningThePlainFile>()),
              0);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(nullptr, app->FindOpenDocument(kPlainFile));
}

}  // namespace
