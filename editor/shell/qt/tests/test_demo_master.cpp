// Every section of the demonstration master, as a writer meets it in the editor: it opens
// in a document window, Tools > Validate finds no error, and File > Save writes back the
// very bytes it was read from (in the form the file is in). Run with QM_UPDATE_GOLDEN=1,
// the test writes the editor's own bytes back into data/Masters/DEMO. A picture of the
// window with the summary of work open is kept to be looked at.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/commands.h"
#include "editor/shell/qt/child_frame.h"
#include "editor/shell/qt/main_frame.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "editor/view/qt/editor_view_widget.h"
#include "platform/paths.h"
#include "testkit/golden.h"
#include "testkit/sandbox.h"
#include "testkit/section_check.h"

namespace {

namespace fs = std::filesystem;
using namespace editor::shell;

using editor_shell_test::kIniFolder;
constexpr const char* kMaster = "C:\\QMSGML\\Masters\\DEMO";
// The sections pictured: the summary of work, and the finishes with a table below the
// first screen, opened while the windows of the sections before it wait to be deleted.
constexpr const char* kPictured[] = {"01010.sec", "09900.sec"};

std::vector<fs::path> DemoSections() {
    std::vector<fs::path> sections;
    for (const auto& entry : fs::directory_iterator(testkit::SourcePath("data/Masters/DEMO")))
        if (entry.path().extension() == ".sec") sections.push_back(entry.path());
    std::sort(sections.begin(), sections.end());
    return sections;
}

class DemoMasterInTheEditor : public ::testing::Test {
protected:
    void SetUp() override {
        editor_shell_test::InstallSettingsFolder(box, kIniFolder);
        fs::create_directories(box.HostOf(kMaster));
    }
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }

    // Starts the editor on the bytes as the section, in the form they are in; its path.
    std::string Open(const fs::path& source, const std::string& original) {
        return Open(source, original, testkit::IsXmlForm(original));
    }
    // Starts the editor on the bytes as the section, set to write the form asked for (the
    // three format keys as Save to XML/SGML sets them); its path.
    std::string Open(const fs::path& source, const std::string& original, bool xml) {
        const std::string form = xml ? "1" : "0";
        testkit::Sandbox::WriteHost(box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
                                    "[QMEditor]\r\nPreload Reference File=0\r\nUSEXMLFORMAT=" + form +
                                        "\r\nCONVERTHEX14FORXML=" + form + "\r\nCONVERTBLSPACES=" + form + "\r\n");
        const std::string path = std::string(kMaster) + "\\" + source.filename().string();
        testkit::Sandbox::WriteHost(box.HostOf(path), original);
        for (std::size_t i = 0; i < editor_shell_test::MissingLibraries(win::ProgramHostFolder()).size(); ++i)
            box.Ui().AnswerMessage(win::IDOK, "Unable to load Quillmark file");
        app = std::make_unique<CQMEditorApp>();
        frame = std::make_unique<CMainFrame>(*app);
        EXPECT_TRUE(app->InitInstance(*frame, path + " /aa"));
        return path;
    }
    std::string Open(const fs::path& source) { return Open(source, testkit::Sandbox::ReadHost(source)); }
    void Close() {
        frame->close();
        frame.reset();
        app.reset();
    }

    // Opens the section in its own form, validates it and saves it; the saved bytes.
    std::string ValidateAndSave(const fs::path& source) {
        return OpenAndSave(source, testkit::Sandbox::ReadHost(source), QSize(900, 640), true);
    }

    // Opens the bytes as the section in a window of the size, validates them when asked,
    // and saves them under their name; the saved bytes.
    std::string OpenAndSave(const fs::path& source, const std::string& original, QSize size, bool validate) {
        return OpenAndSave(source, original, size, validate, testkit::IsXmlForm(original));
    }
    std::string OpenAndSave(const fs::path& source, const std::string& original, QSize size, bool validate, bool xml) {
        const std::string path = Open(source, original, xml);
        frame->resize(size);
        frame->show();
        EXPECT_NE(nullptr, app->FindOpenDocument(path));
        if (validate &&
            std::find(std::begin(kPictured), std::end(kPictured), source.filename().string()) != std::end(kPictured))
            KeepPicture("editor-demo-" + source.stem().string() + ".png");
        if (validate) {
            box.Ui().AnswerMessage(win::IDOK, "This file is valid.");
            frame->Action(kToolsValidate)->trigger();
        }
        for (const int command : viewCommands) frame->Action(command)->trigger();
        // Save is greyed while nothing was changed: Save As over the same name writes it.
        EXPECT_FALSE(frame->Action(kFileSave)->isEnabled());
        const fs::path host = box.HostOf(path);
        fs::last_write_time(host, fs::file_time_type{});
        box.Ui().AnswerSaveFile(path, "Save As");
        box.Ui().AnswerMessage(win::IDYES, "already exists.");
        frame->Action(kFileSaveAs)->trigger();
        EXPECT_NE(fs::file_time_type{}, fs::last_write_time(host)) << "written again";
        Close();
        return testkit::Sandbox::ReadHost(host);
    }

    // The window as the writer sees it, in the build's screenshots folder; the view's picture.
    QImage KeepPicture(const std::string& name) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        QTest::qWait(50);
        const fs::path kept = QM_SCREENSHOT_DIR;
        fs::create_directories(kept);
        EXPECT_TRUE(frame->grab().save(QString::fromStdString((kept / name).string())));
        auto* view = frame->findChild<QWidget*>(QStringLiteral("view"));
        return view != nullptr ? view->grab().toImage() : QImage();
    }

    // The view's commands chosen after the section opens, before it is saved.
    std::vector<int> viewCommands;
    testkit::Sandbox box;
    std::unique_ptr<CQMEditorApp> app;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(DemoMasterInTheEditor, EverySectionIsValidAndSavesToTheSameBytes) {
    const std::vector<fs::path> sections = DemoSections();
    EXPECT_GE(sections.size(), 12u);
    EXPECT_LE(sections.size(), 20u);
    for (const fs::path& section : sections) {
        SCOPED_TRACE(section.filename().string());
        const std::string saved = ValidateAndSave(section);
        EXPECT_TRUE(testkit::MatchesGolden(section, saved));
    }
}

// The table of the finishes lies below the first screen at the default window size: nothing
// of its grid shows in the view's top-left corner, where an unplaced grid window would sit.
TEST_F(DemoMasterInTheEditor, ATableBelowTheFirstScreenShowsNothingOfItsGridAtTheTop) {
    Open(testkit::SourcePath("data/Masters/DEMO/09900.sec"));
    frame->show();
    const QImage view = KeepPicture("editor-demo-09900-default-size.png");
    ASSERT_FALSE(view.isNull());
    int coloured = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x) {
            const QColor c = view.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread > 48) ++coloured;
        }
    }
    EXPECT_EQ(0, coloured);
    const QRegularExpression gridName(QStringLiteral("^grid[0-9]+$"));
    for (const QWidget* grid : frame->findChildren<QWidget*>(gridName)) EXPECT_FALSE(grid->isVisible());
    Close();
}

// Ten opens and saves without an edit, each in a window of another size (the tables laid
// out to other widths and heights): every section keeps its bytes each time, the demo's
// and those of a section full of tables (joined cells, styles, fixed and free heights).
TEST_F(DemoMasterInTheEditor, TenOpenSaveCyclesInWindowsOfOtherSizesKeepEveryByte) {
    const QSize sizes[] = {{900, 640}, {1280, 900}, {640, 480}, {1600, 400}, {720, 1000}};
    std::vector<fs::path> sections = DemoSections();
    sections.push_back(testkit::SourcePath("editor/shell/qt/tests/fixtures/10400_tables.sec"));
    for (const fs::path& section : sections) {
        SCOPED_TRACE(section.filename().string());
        const std::string original = testkit::Sandbox::ReadHost(section);
        std::string bytes = original;
        for (int cycle = 0; cycle < 10; ++cycle) {
            bytes = OpenAndSave(section, bytes, sizes[cycle % std::size(sizes)], false);
            ASSERT_TRUE(testkit::SameBytes(original, bytes)) << "cycle " << cycle + 1;
        }
    }
}

// Saved while the view shows the text larger or smaller, every section keeps its bytes: the
// file's line ends do not follow the zoom.
TEST_F(DemoMasterInTheEditor, SavedAtAnotherZoomEverySectionKeepsEveryByte) {
    const std::vector<int> zooms[] = {{kViewZoomIn, kViewZoomIn, kViewZoomIn}, {kViewZoomOut, kViewZoomOut}};
    for (const fs::path& section : DemoSections()) {
        SCOPED_TRACE(section.filename().string());
        const std::string original = testkit::Sandbox::ReadHost(section);
        for (const std::vector<int>& zoom : zooms) {
            viewCommands = zoom;
            EXPECT_TRUE(testkit::SameBytes(original, OpenAndSave(section, original, QSize(900, 640), false)));
        }
    }
}

// The form a section is in, the other form and back, as Save to XML/SGML writes them:
// the XML form is well-formed, both hold the same tags, text and line breaks (each in the
// spelling of its form), and the section saved back in its own form has every byte again.
// The text of each display line of the active view, tags and markers left out.
std::vector<std::string> DisplayLines(CMainFrame& frame) {
    auto* child = dynamic_cast<CChildFrame*>(frame.MdiArea()->activeSubWindow());
    editor::view::CQMEditorView& view = child->View()->View();
    const editor::CQMEditorDoc& doc = *view.GetDocument();
    std::vector<std::string> lines;
    for (int i = 0; i < view.Lines().Count(); ++i) {
        std::string line;
        for (int at = view.Lines().StartOffset(i); at < view.Lines()[i].endOffset;) {
            if (doc.IsMarkerAt(at)) {
                at += editor::kMarkerLength;
                continue;
            }
            line += doc.View()[static_cast<std::size_t>(at++)];
        }
        lines.push_back(line);
    }
    return lines;
}

// A reference identifier inside a paragraph, followed by a comma and more text, is laid out
// on the line of the text around it, in either form of the section.
TEST_F(DemoMasterInTheEditor, AReferenceIdentifierInAParagraphStaysOnItsLine) {
    for (const fs::path& source :
         {testkit::SourcePath("data/Masters/DEMO/04200.sec"), testkit::DemoSectionsInTheOtherForm() / "04200.sec"}) {
        SCOPED_TRACE(source.string());
        Open(source);
        frame->resize(QSize(900, 640));
        frame->show();
        const std::vector<std::string> lines = DisplayLines(*frame);
        const auto paragraph = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("B.   Facing Brick: ", 0) == 0;
        });
        ASSERT_NE(lines.end(), paragraph);
        const std::string start = "B.   Facing Brick: to TMTB M 216, grade for ";
        EXPECT_EQ(start, paragraph->substr(0, start.size()));
        Close();
    }
}

TEST_F(DemoMasterInTheEditor, EverySectionSavedInTheOtherFormAndBackKeepsEveryByte) {
    std::vector<fs::path> sections = DemoSections();
    sections.push_back(testkit::SourcePath("editor/shell/qt/tests/fixtures/10400_tables.sec"));
    for (const fs::path& section : sections) {
        SCOPED_TRACE(section.filename().string());
        const std::string original = testkit::Sandbox::ReadHost(section);
        const bool xml = testkit::IsXmlForm(original);
        const std::string other = OpenAndSave(section, original, QSize(900, 640), false, !xml);
        EXPECT_EQ(!xml, testkit::IsXmlForm(other));
        // The demonstration sections in the other form are kept for the commands checked on both.
        if (section.parent_path().filename() == "DEMO") {
            EXPECT_TRUE(testkit::MatchesGolden(testkit::DemoSectionsInTheOtherForm() / section.filename(), other));
        }
        const std::string& xmlForm = xml ? original : other;
        const std::string& sgmlForm = xml ? other : original;
        const fs::path written = box.HostOf(std::string(kMaster) + "\\" + section.filename().string());
        if (!xml) {
            EXPECT_EQ("", testkit::XmlFaults(written));
        }
        EXPECT_EQ("", testkit::FormDifference(sgmlForm, xmlForm));
        const std::string back = OpenAndSave(section, other, QSize(900, 640), false, xml);
        EXPECT_TRUE(testkit::SameBytes(original, back));
    }
}

}  // namespace
