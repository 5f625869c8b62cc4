// A writer's session in the editor, end to end and offscreen: a section of the demo master
// in each form the editor writes, opened from a job folder, text typed and deleted through
// the document window's keys, saved through the File menu, closed, opened again from the
// recent files, then changed and closed without saving. The file's bytes are checked after
// each step: the tags and line-break markers kept, the edit present, nothing else changed.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <algorithm>
#include <cctype>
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

using editor_shell_test::kIniFolder;
struct FormRow {
    const char* name;
    int useXmlFormat;
    // What the saved file starts with, up to the end of the section's root tag.
    const char* head;
    // The demo section in this form, and the words after which the caret is put.
    const char* section;
    const char* after;
};

class EditorEndToEnd : public ::testing::TestWithParam<FormRow> {
protected:
    void SetUp() override {
        editor_shell_test::InstallSettingsFolder(box, kIniFolder);
        fs::create_directories(box.HostOf("C:\\Jobs\\HOSPITAL"));
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                    "[QMEditor]\r\nPreload Reference File=0\r\nUSEXMLFORMAT=" +
                                        std::to_string(GetParam().useXmlFormat) + "\r\n");
        original = testkit::Sandbox::ReadHost(
            testkit::SourcePath(std::string("data/Masters/DEMO/") + GetParam().section + ".sec"));
        path = std::string("C:\\Jobs\\HOSPITAL\\") + GetParam().section + ".sec";
        testkit::Sandbox::WriteHost(box.HostOf(path), original);
    }
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }

    void Start(const std::string& commandLine) {
        for (std::size_t i = 0; i < editor_shell_test::MissingLibraries(win::ProgramHostFolder()).size(); ++i) {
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
    // A file's body with the line breaks the writer adds at the ends of display lines taken
    // out (all but the file's last); the head is checked apart.
    static std::string Body(const std::string& file) {
        std::string body;
        for (std::size_t i = BodyStart(file); i < file.size(); ++i) {
            if (file.compare(i, 2, "\r\n") == 0 && i + 2 < file.size()) {
                ++i;
                continue;
            }
            body += file[i];
        }
        return body;
    }
    // The section's body as the demo file holds it, with `edit` put right after `after`.
    std::string BodyWith(const std::string& after, const std::string& edit) const {
        std::string body = Body(original);
        body.insert(body.find(after) + after.size(), edit);
        return body;
    }
    std::string SavedBody() const { return Body(Saved()); }
    // The line-break markers of a file, in either form.
    static std::size_t Breaks(const std::string& file) {
        std::size_t count = static_cast<std::size_t>(std::count(file.begin(), file.end(), '\x14'));
        for (std::size_t at = file.find("<BRK/>"); at != std::string::npos; at = file.find("<BRK/>", at + 1)) ++count;
        return count;
    }
    std::string Saved() const { return testkit::Sandbox::ReadHost(box.HostOf(path)); }
    std::string Backup() const { return path.substr(0, path.size() - 1) + "$"; }
    std::string SavedHead() const {
        const std::string saved = Saved();
        return saved.substr(0, BodyStart(saved));
    }

    testkit::Sandbox box;
    std::string original;
    std::string path;
    std::unique_ptr<CQMEditorApp> app;
    std::unique_ptr<CMainFrame> frame;
};

TEST_P(EditorEndToEnd, TypedTextIsSavedReopenedAndAnUnsavedChangeLeavesTheFileAlone) {
    Start(path + " /aa");
    editor::view::EditorViewWidget* view = View();
    ASSERT_NE(nullptr, view);
    editor::CQMEditorDoc* doc = app->FindOpenDocument(path);
    ASSERT_NE(nullptr, doc);
    const std::string after = GetParam().after;
    // The caret after the words and their full stop; Backspace takes the full stop, then
    // the typed sentence follows the words.
    view->View().SetCaretOffset(static_cast<int>(doc->View().find(after + ".") + after.size() + 1));
    QTest::keyClick(view, Qt::Key_Backspace);
    QTest::keyClicks(view, QStringLiteral(", then cover with wet burlap."));
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(doc->IsModified());
    frame->Action(kFileSave)->trigger();
    EXPECT_FALSE(doc->IsModified());

    const std::string edited = BodyWith(after, ", then cover with wet burlap");
    EXPECT_EQ(GetParam().head, SavedHead());
    EXPECT_EQ(edited, SavedBody());
    // Every line of the demo section keeps its line-break marker.
    EXPECT_GT(Breaks(original), 50u);
    EXPECT_EQ(Breaks(original), Breaks(Saved()));
    EXPECT_TRUE(Saved().ends_with("</SEC>\r\n"));

    // Closed and opened again from the File menu's recent files: the edit is there.
    frame->Action(kFileClose)->trigger();
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(fs::exists(box.HostOf(Backup())));
    app->OpenRecentFile(0);
    doc = app->FindOpenDocument(path);
    ASSERT_NE(nullptr, doc);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_NE(std::string::npos, doc->View().find(after + ", then cover with wet burlap."));

    // A change closed without saving leaves the file as it was.
    const std::string saved = Saved();
    view = View();
    ASSERT_NE(nullptr, view);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view, QStringLiteral(" Lost."));
    EXPECT_TRUE(doc->IsModified());
    std::string title = path;
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::tolower(c); });
    box.Ui().AnswerMessage(win::IDNO, "Save changes to " + title + "?");
    frame->Action(kFileClose)->trigger();
    EXPECT_TRUE(frame->MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(saved, Saved());
    EXPECT_FALSE(fs::exists(box.HostOf(Backup())));
    Stop();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EditorEndToEnd,
    ::testing::Values(FormRow{"Sgml", 0, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC>", "03300", "after placing"},
                      FormRow{"Xml", 1,
                              "<?xml version=\"1.0\" encoding=\"windows-1252\"?><SEC "
                              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                              "xsi:noNamespaceSchemaLocation=\"http://www.quillmark.com/qmdownloads/xml/"
                              "quillmarkSEC.xsd\">",
                              "08710", "without binding"}),
    testkit::RowName());

}  // namespace
