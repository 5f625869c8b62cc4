// Every section of the demonstration master, as a writer meets it in the editor: it opens
// in a document window, Tools > Validate finds no error, and File > Save writes back the
// very bytes it was read from (in the form the file is in). Run with QM_UPDATE_GOLDEN=1,
// the test writes the editor's own bytes back into data/Masters/DEMO. A picture of the
// window with the summary of work open is kept to be looked at.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/shell/commands.h"
#include "editor/shell/qt/main_frame.h"
#include "editor/shell/tests/missing_libraries.h"
#include "editor/shell/tests/settings_folder.h"
#include "platform/paths.h"
#include "testkit/golden.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace editor::shell;

using editor_shell_test::kIniFolder;
constexpr const char* kMaster = "C:\\QMSGML\\Masters\\DEMO";
// The first section opened, while no window of an earlier one waits to be deleted.
constexpr const char* kPictured = "01010.sec";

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

    // Opens the section in its own form, validates it and saves it; the saved bytes.
    std::string ValidateAndSave(const fs::path& source) {
        return OpenAndSave(source, testkit::Sandbox::ReadHost(source), QSize(900, 640), true);
    }

    // Opens the bytes as the section in a window of the size, validates them when asked,
    // and saves; the saved bytes.
    std::string OpenAndSave(const fs::path& source, const std::string& original, QSize size, bool validate) {
        const bool xml = original.rfind("<?xml", 0) == 0;
        testkit::Sandbox::WriteHost(
            box.HostOf(std::string(kIniFolder) + "\\QUILLSGML.INI"),
            std::string("[QMEditor]\r\nPreload Reference File=0\r\nUSEXMLFORMAT=") + (xml ? "1" : "0") + "\r\n");
        const std::string path = std::string(kMaster) + "\\" + source.filename().string();
        testkit::Sandbox::WriteHost(box.HostOf(path), original);
        for (std::size_t i = 0; i < editor_shell_test::MissingLibraries(win::ProgramHostFolder()).size(); ++i)
            box.Ui().AnswerMessage(win::IDOK, "Unable to load Quillmark file");
        auto app = std::make_unique<CQMEditorApp>();
        auto frame = std::make_unique<CMainFrame>(*app);
        EXPECT_TRUE(app->InitInstance(*frame, path + " /aa"));
        frame->resize(size);
        frame->show();
        EXPECT_NE(nullptr, app->FindOpenDocument(path));
        if (validate && source.filename() == kPictured) KeepPicture(*frame);
        if (validate) {
            box.Ui().AnswerMessage(win::IDOK, "This file is valid.");
            frame->Action(kToolsValidate)->trigger();
        }
        frame->Action(kFileSave)->trigger();
        frame->close();
        frame.reset();
        app.reset();
        return testkit::Sandbox::ReadHost(box.HostOf(path));
    }

    // The window as the writer sees it, in the build's screenshots folder.
    static void KeepPicture(CMainFrame& frame) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QTest::qWait(50);
        const fs::path kept = QM_SCREENSHOT_DIR;
        fs::create_directories(kept);
        EXPECT_TRUE(frame.grab().save(QString::fromStdString((kept / "editor-demo-01010.png").string())));
    }

    testkit::Sandbox box;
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

// Ten opens and saves without an edit, each in a window of another size (the tables laid
// out to other widths and heights): every section keeps its bytes each time.
TEST_F(DemoMasterInTheEditor, TenOpenSaveCyclesInWindowsOfOtherSizesKeepEveryByte) {
    const QSize sizes[] = {{900, 640}, {1280, 900}, {640, 480}, {1600, 400}, {720, 1000}};
    for (const fs::path& section : DemoSections()) {
        SCOPED_TRACE(section.filename().string());
        const std::string original = testkit::Sandbox::ReadHost(section);
        std::string bytes = original;
        for (int cycle = 0; cycle < 10; ++cycle) {
            bytes = OpenAndSave(section, bytes, sizes[cycle % std::size(sizes)], false);
            ASSERT_TRUE(testkit::SameBytes(original, bytes)) << "cycle " << cycle + 1;
        }
    }
}

}  // namespace
