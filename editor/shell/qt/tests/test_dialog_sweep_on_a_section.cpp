// Every cataloged dialog of the editor with a section of the demo master open in its
// document window and a phrase of it selected with the keys, as a writer opens the dialogs
// that work on a document: each opened as its command opens it, each text box clicked and
// typed into key by key, each caption and each text a box opens with measured against
// its control.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "editor/shell/qt/main_frame.h"
#include "editor/shell/qt/tests/table_hand.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "editor/view/qt/editor_view_widget.h"
#include "editor/view/qt/tests/editor_dialog_sweep.h"
#include "platform/paths.h"
#include "testkit/golden.h"
#include "testkit/sandbox.h"

namespace {

using namespace editor::shell;

constexpr const char* kSection = "C:\\Jobs\\LIBRARY\\01010.sec";
// The phrase of the summary of work that is selected before the dialogs open.
constexpr const char* kPhrase = "Community Library";
// A section with a table.
constexpr const char* kTableSection = "C:\\Jobs\\LIBRARY\\09900.sec";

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

TEST_F(EditorFormSweep, EveryDialogOnASelectedPhraseTakesTypingAsTypedAndShowsItsTexts) {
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

}  // namespace
