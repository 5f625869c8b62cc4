// The folder browser of "Create Submittal Register Data File...", the real one offscreen: it
// opens on drive C: with its file list disabled and listing every file, and it keeps its own
// drive when C: cannot be selected, warning first when that is a floppy drive (A: is mapped
// as a removable drive and made the current folder's drive).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/common/forms/frmDirBrowse.h"
#include "explorer/common/tests/forms_fixture.h"
#include "explorer/mainwindow/ProcessingCommands.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/printing/tests/current_project.h"
#include "explorer/projects/forms/SupportLocationsBrowser.h"
#include "platform/drive_map.h"
#include "platform/paths.h"
#include "platform/qt/qt_text.h"

namespace {

namespace fs = std::filesystem;

// What the browser showed when it was shown.
struct ShownBrowser {
    int count = 0;
    std::string title;
    std::string drive;
    bool fileListEnabled = true;
    std::string pattern;
    std::string firstFile;
    std::int32_t help = 0;
};

class RegisterFolderBrowser : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        MakeWorkDir();
        MakeCurrent(true);
        ProjectsForms::InstallDirBrowser();  // ExplorerTest puts its own browser back
        char folder[win::MAX_PATH];
        win::GetCurrentDirectory(sizeof folder, folder);
        previousFolder_ = folder;
        box.AddDrive('A', {.type = "removable", .label = "DISK1"});
        ASSERT_TRUE(win::SetCurrentDirectory("A:\\"));
    }
    void TearDown() override {
        win::SetCurrentDirectory(previousFolder_.c_str());
        ExplorerTest::TearDown();
    }
    // C: moved to a folder that then goes away: the drive is in the map but not ready.
    void DriveCNotReady() {
        const fs::path folder = box.AddDrive('C', {}, box.Root() / "gone_c");
        win::AllDrives();  // the map is read (and C:\WINDOWS made) before the folder goes
        fs::remove_all(folder);
    }
    // The command, the browser noting what it shows and then cancelled.
    void Run() {
        box.Ui().AnswerForm("frmDirBrowse", [this](ui::ModalForm& form) {
            auto& browser = dynamic_cast<frmDirBrowse&>(form);
            ++shown.count;
            shown.title = browser.FormTitle();
            shown.drive = browser.Drive1->Drive().substr(0, 2);
            shown.fileListEnabled = browser.File1->isEnabled();
            shown.pattern = browser.File1->Pattern();
            if (browser.File1->count() > 0) shown.firstFile = ui::fromQt(browser.File1->item(0)->text());
            shown.help = browser.HelpID;
            return 0;
        });
        MainWindow::mnuProcTXRCreateFile_Click(state, view);
    }

    ShownBrowser shown;
    std::string previousFolder_;
};

TEST_F(RegisterFolderBrowser, OpensOnDriveCWithEveryFileListedButDisabled) {
    Write("C:\\notes.txt", "x");
    Run();
    ASSERT_EQ(shown.count, 1);
    EXPECT_EQ(shown.title, "Select Folder for writing Trovex Register data file.");
    EXPECT_EQ(shown.drive, "c:");
    EXPECT_FALSE(shown.fileListEnabled);
    EXPECT_EQ(shown.pattern, "*.*");
    EXPECT_EQ(shown.firstFile, "notes.txt");
    EXPECT_EQ(shown.help, 7000);
    ASSERT_EQ(box.Ui().Prompts().size(), 1u);
}

TEST_F(RegisterFolderBrowser, KeepsAFloppyDriveWhenCIsNotReadyAndWarnsFirst) {
    DriveCNotReady();
    box.Ui().AnswerMessage(win::IDOK, "We advise against placing this file in a driver other than a Hard Disk");
    Run();
    ASSERT_EQ(shown.count, 1);
    EXPECT_EQ(shown.drive, "a:");
    ASSERT_EQ(box.Ui().Prompts().size(), 2u);
    EXPECT_EQ(box.Ui().Prompts()[0].title, "Placing files in floppies");
    EXPECT_EQ(box.Ui().Prompts()[1].formName, "frmDirBrowse");
}

TEST_F(RegisterFolderBrowser, KeepsAHardDiskWhenCIsNotReadyWithoutAWarning) {
    box.AddDrive('D', {});
    ASSERT_TRUE(win::SetCurrentDirectory("D:\\"));
    DriveCNotReady();
    Run();
    EXPECT_EQ(shown.drive, "d:");
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
}

}  // namespace
