// A writer's session in the editor, end to end and offscreen: a section of the demo master
// opened from a job folder, text typed and deleted through the document window's keys,
// saved through the File menu in each form the editor writes, closed, opened again from
// the recent files, then changed and closed without saving. The file's bytes are checked
// after each step: the tags kept, the edit present, nothing else changed.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/shell/commands.h"
#include "editor/shell/qt/main_frame.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "editor/view/qt/editor_view_widget.h"
#include "platform/paths.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace editor::shell;

constexpr const char* kIniFolder = "C:\\QMSGML\\Settings";
constexpr const char* kSection = "C:\\Jobs\\HOSPITAL\\03300.sec";

struct FormRow {
    const char* name;
    int useXmlFormat;
    // What the saved file starts with, up to the end of the section's root tag.
    const char* head;
};

class EditorEndToEnd : public ::testing::TestWithParam<FormRow> {
protected:
    void SetUp() override {
        editor_shell_test::InstallSettingsFolder(box, kIniFolder);
        fs::create_directories(box.HostOf("C:\\Jobs\\HOSPITAL"));
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                    "[QMEditor]\r\nPreload Reference File=0\r\nUSEXMLFORMAT=" +
                                        std::to_string(GetParam().useXmlFormat) + "\r\n");
        original = testkit::Sandbox::ReadHost(testkit::SourcePath("data/Masters/DEMO/03300.sec"));
        testkit::Sandbox::WriteHost(box.HostOf(kSection), original);
    }
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }

    void Start(const std::string& commandLine) {
        for (std::size_t i = 0;
             i < editor_shell_test::MissingLibraries(win::ProgramHostFolder()).size(); ++i) {
            box.Ui().AnswerMessage(win::IDOK, "Unable to load Quillmark file");
        }
        app = std::make_unique<CQMEditorApp>();
        frame = std::make_unique<CMainFrame>(*app);
        ASSERT_TRUE(app->InitInstance(*frame, commandLine));
        frame->show();
    }
    void Stop() {
        frame->close();
        frame.reset();
        app.reset();
    }
    // The view of the active document window, with the keyboard focus.
    editor::view::EditorViewWidget* View() {
        QMdiSubWindow* child = frame->MdiArea()->activeSubWindow();
        if (child == nullptr) return nullptr;
        auto* view = child->findChild<editor::view::EditorViewWidget*>("view");
        if (view != nullptr) view->setFocus();
        return view;
    }
    // Where a file's body starts: after its root tag.
    static std::size_t BodyStart(const std::string& file) {
        const std::size_t root = file.find("<SEC");
        return root == std::string::npos ? 0 : file.find('>', root) + 1;
    }
    // The section's body as the demo file holds it, with `edit` put right after `after`.
    std::string BodyWith(const std::string& after, const std::string& edit) const {
        std::string body = original.substr(BodyStart(original));
        body.insert(body.find(after) + after.size(), edit);
        return body;
    }
    // The saved file's body with the line breaks the writer adds at the ends of display
    // lines taken out (all but the file's last); the head is checked apart.
    std::string SavedBody() const {
        const std::string saved = Saved();
        std::string body;
        for (std::size_t i = BodyStart(saved); i < saved.size(); ++i) {
            if (saved.compare(i, 2, "\r\n") == 0 && i + 2 < saved.size()) {
                ++i;
                continue;
            }
            body += saved[i];
        }
        return body;
    }
    std::string Saved() const { return testkit::Sandbox::ReadHost(box.HostOf(kSection)); }
    std::string SavedHead() const {
        const std::string saved = Saved();
        return saved.substr(0, BodyStart(saved));
    }

    testkit::Sandbox box;
    std::string original;
    std::unique_ptr<CQMEditorApp> app;
    std::unique_ptr<CMainFrame> frame;
};

TEST_P(EditorEndToEnd, TypedTextIsSavedReopenedAndAnUnsavedChangeLeavesTheFileAlone) {
    Start(std::string(kSection) + " /aa");
    editor::view::EditorViewWidget* view = View();
    ASSERT_NE(nullptr, view);
    // Ctrl+End puts the caret after the last text; Backspace takes its full stop, then
    // the typed sentence follows it.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClicks(view, QStringLiteral(", then cover with wet burlap."));
    editor::CQMEditorDoc* doc = app->FindOpenDocument(kSection);
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(doc->IsModified());
    frame->Action(kFileSave)->trigger();
    EXPECT_FALSE(doc->IsModified());

    const std::string edited = BodyWith("after placing", ", then cover with wet burlap");
    EXPECT_EQ(GetParam().head, SavedHead());
    EXPECT_EQ(edited, SavedBody());
    EXPECT_TRUE(Saved().ends_with("</SEC>\r\n"));

    // Closed and opened again from the File menu's recent files: the edit is there.
    frame->Action(kFileClose)->trigger();
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(fs::exists(box.HostOf("C:\\Jobs\\HOSPITAL\\03300.se$")));
    app->OpenRecentFile(0);
    doc = app->FindOpenDocument(kSection);
    ASSERT_NE(nullptr, doc);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(std::string::npos, doc->View().find("after placing, then cover with wet burlap."));

    // A change closed without saving leaves the file as it was.
    const std::string saved = Saved();
    view = View();
    ASSERT_NE(nullptr, view);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, QStringLiteral(" Lost."));
    EXPECT_TRUE(doc->IsModified());
    box.Ui().AnswerMessage(win::IDNO, "Save changes to c:\\jobs\\hospital\\03300.sec?");
    frame->Action(kFileClose)->trigger();
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(saved, Saved());
    EXPECT_FALSE(fs::exists(box.HostOf("C:\\Jobs\\HOSPITAL\\03300.se$")));
    Stop();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EditorEndToEnd,
    ::testing::Values(
        FormRow{"Sgml", 0, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC>"},
        FormRow{"Xml", 1,
                "<?xml version=\"1.0\" encoding=\"windows-1252\"?><SEC "
                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                "xsi:noNamespaceSchemaLocation=\"http://www.quillmark.com/qmdownloads/xml/"
                "quillmarkSEC.xsd\">"}),
    testkit::RowName());

}  // namespace
