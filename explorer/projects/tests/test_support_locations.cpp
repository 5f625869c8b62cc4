// Where the support files live and moving them: the supplemental reference list, the
// initialisation files and the ORXL list, with the folder browser answered by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;

// The initialisation files are moved as one set, and the tests loop over this list to check each
// member.
constexpr const char* kIniNames[] = {"section.ini", "document.ini", "other.ini", "quillsgml.ini"};

// Replaces the folder browser with a stub that records each request and returns a prepared answer,
// so a test can check both what was asked and what followed from the choice.
class SupportLocations : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        StartupGlobals& g = Startup::Globals();
        // The globals outlive a single test, so they are reset before the folders are set. A
        // folder changed by an earlier move would otherwise leak in.
        g = StartupGlobals{};
        g.sWindowsFolder = "C:\\WINDOWS";
        g.sProgramFolder = "C:\\QMPROG";
        g.sIniFolder = "C:\\WINDOWS";
        MakeFolder("C:\\WINDOWS");
        // The stub captures this fixture, so it must not stay installed after the test.
        // SetDirBrowser hands back the previous browser, which TearDown puts back.
        previous_ = Lib::SetDirBrowser([this](const Lib::DirBrowseRequest& request) {
            requests_.push_back(request);
            return answer_;
        });
    }
    void TearDown() override {
        Lib::SetDirBrowser(std::move(previous_));
        FileTest::TearDown();
    }
    static std::string Setting(const std::string& key) {
        return Tools::QMGetSetting("Quillmark", "Settings", key, "<none>");
    }
    static void SetSetting(const std::string& key, const std::string& value) {
        Tools::QMSaveSetting("Quillmark", "Settings", key, value);
    }
    void WriteIniFiles(const std::string& folder) const {
        // Each file holds its own name as content, so a copy that mixed up two files would be
        // noticed.
        for (const char* name : kIniNames) Write(folder + "\\" + name, name);
    }

    // No value stands for a cancelled browser, and this is the state each test starts in.
    std::optional<std::string> answer_;
    std::vector<Lib::DirBrowseRequest> requests_;
    Lib::DirBrowser previous_;
};

TEST_F(SupportLocations, SuppRefPathStoresTheApplicationDataDefaultOnce) {
    std::string appData(260, '\0');
    win::SHGetFolderPath(0, win::CSIDL_APPDATA, 0, 0, appData.data());
    // The buffer is longer than the path, and c_str() cuts it at the first null character before
    // the rest is appended.
    const std::string expected = appData.c_str() + std::string("\\Quillmark\\Supp_Ref\\supp.ref");
    EXPECT_EQ(Lib::QMSuppRefPath(), expected);
    EXPECT_EQ(Setting("Supp Ref Path"), expected);
    // Asking for the path stores the setting but does not create the file.
    EXPECT_FALSE(Exists(expected));

    // A stored path wins over the default and comes back unchanged, even though nothing exists
    // there.
    SetSetting("Supp Ref Path", "C:\\GONE\\SUPP.REF");
    EXPECT_EQ(Lib::QMSuppRefPath(), "C:\\GONE\\SUPP.REF");
}

TEST_F(SupportLocations, OrxlPathIsLowerCaseAndItsDefaultIsNotStored) {
    // The default is built from sProgramFolder and lower-cased. Unlike the supplemental path,
    // reading it leaves the setting unwritten.
    EXPECT_EQ(Lib::QMORXLPath(), "c:\\qmprog\\orxl\\orxl.ref");
    EXPECT_EQ(Setting("ORXL Path"), "<none>");
    SetSetting("ORXL Path", "D:\\Shared\\ORXL.REF");
    EXPECT_EQ(Lib::QMORXLPath(), "d:\\shared\\orxl.ref");
}

TEST_F(SupportLocations, TheBrowserOpensOnTheCurrentPlaceOrTheFallback) {
    SetSetting("Supp Ref Path", "C:\\Refs\\Supp.ref");
    MakeFolder("C:\\Refs");
    // answer_ is empty, so each of the three calls only records a request and changes nothing.
    Lib::ChangeSuppRefPath(false);
    SetSetting("Supp Ref Path", "C:\\Gone\\Supp.ref");
    Lib::ChangeSuppRefPath(false);
    Lib::ChangeORXLFilePath(false);

    // Stops the test before the loop indexes requests that may not be there.
    ASSERT_EQ(requests_.size(), 3u);
    struct Row {
        const char* caption;
        const char* dir;
        const char* drive;
        const char* force;
        const char* dirList;
    };
    // One row per call. An existing folder fills the directory fields and forces nothing. The
    // missing C:\Gone falls back to the Windows folder through sForcePath, and the ORXL list falls
    // back to its folder below the program.
    const Row rows[] = {
        {"Specify New Supplemental Reference File Folder", "C:\\REFS", "c:\\", "", "c:\\REFS\\"},
        {"Specify New Supplemental Reference File Folder", "C:\\WINDOWS", "c:\\", "C:\\WINDOWS", ""},
        {"Specify Folder for QM ORXL File", "", "c:\\", "C:\\QMPROG\\orxl", ""},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(requests_[i].caption, rows[i].caption) << i;
        EXPECT_EQ(requests_[i].dirErrChk, rows[i].dir) << i;
        EXPECT_EQ(requests_[i].driveErrChk, rows[i].drive) << i;
        EXPECT_EQ(requests_[i].sForcePath, rows[i].force) << i;
        EXPECT_EQ(requests_[i].dirListPath, rows[i].dirList) << i;
        EXPECT_TRUE(requests_[i].ShowHiddenFolders_b_G) << i;
    }
}

TEST_F(SupportLocations, ChoosingWithoutMovingOnlyReturnsTheNewPath) {
    SetSetting("Supp Ref Path", "C:\\REFS\\SUPP.REF");
    Write("C:\\REFS\\SUPP.REF", "refs");
    MakeFolder("C:\\New");
    struct Row {
        std::optional<std::string> chosen;
        const char* result;
    };
    // "c:\new\" loses its closing backslash, is upper-cased and gets the current file name.
    // "C:\refs" is the present folder in another case, so it counts as no change and gives an
    // empty result, just like cancelling.
    for (const Row& row : {Row{"c:\\new\\", "C:\\NEW\\SUPP.REF"}, Row{"C:\\refs", ""}, Row{std::nullopt, ""}}) {
        answer_ = row.chosen;
        EXPECT_EQ(Lib::ChangeSuppRefPath(false), row.result);
    }
    // With false the caller only learns the new path; neither the setting nor the file is touched.
    EXPECT_EQ(Setting("Supp Ref Path"), "C:\\REFS\\SUPP.REF");
    EXPECT_TRUE(Exists("C:\\REFS\\SUPP.REF"));
    EXPECT_FALSE(Exists("C:\\New\\SUPP.REF"));
}

TEST_F(SupportLocations, MovingTheSupplementalListCopiesStoresAndDeletesForGood) {
    SetSetting("Supp Ref Path", "C:\\REFS\\SUPP.REF");
    Write("C:\\REFS\\SUPP.REF", "refs");
    MakeFolder("C:\\NEW");
    answer_ = "C:\\NEW";
    EXPECT_EQ(Lib::ChangeSuppRefPath(true), "C:\\NEW\\SUPP.REF");
    EXPECT_EQ(Setting("Supp Ref Path"), "C:\\NEW\\SUPP.REF");
    EXPECT_EQ(Read("C:\\NEW\\SUPP.REF"), "refs");
    EXPECT_FALSE(Exists("C:\\REFS\\SUPP.REF"));
    // The old file must not turn up in the trash either, since the move deletes it outright.
    EXPECT_FALSE(fs::exists(TrashFiles() / "SUPP.REF"));
}

TEST_F(SupportLocations, AMissingSupplementalListIsNotMoved) {
    SetSetting("Supp Ref Path", "C:\\REFS\\SUPP.REF");
    MakeFolder("C:\\NEW");
    answer_ = "C:\\NEW";
    // With no source file there is nothing to copy, so the result is empty and the setting keeps
    // pointing at the old place.
    EXPECT_EQ(Lib::ChangeSuppRefPath(true), "");
    EXPECT_EQ(Setting("Supp Ref Path"), "C:\\REFS\\SUPP.REF");
    EXPECT_FALSE(Exists("C:\\NEW\\SUPP.REF"));
}

TEST_F(SupportLocations, AFailedSupplementalCopyWarnsAndKeepsEverything) {
    SetSetting("Supp Ref Path", "C:\\REFS\\SUPP.REF");
    Write("C:\\REFS\\SUPP.REF", "refs");
    box.AddDrive('R', {.readOnly = true});
    answer_ = "R:\\";
    box.Ui().AnswerMessage(win::IDOK);  // the shell's own error box
    // Answers are queued in the order the boxes appear: first the shell's, then this one with its
    // expected text. The title check below reads the last prompt, which is this second box.
    box.Ui().AnswerMessage(win::IDOK, "Error in moving C:\\REFS\\SUPP.REF to R:\\SUPP.REF");
    EXPECT_EQ(Lib::ChangeSuppRefPath(true), "");
    EXPECT_EQ(box.Ui().Prompts().back().title, "Specify Supplemental Reference List File Path");
    EXPECT_EQ(Setting("Supp Ref Path"), "C:\\REFS\\SUPP.REF");
    // The original is still there because it is deleted only once the copy has succeeded.
    EXPECT_TRUE(Exists("C:\\REFS\\SUPP.REF"));
}

TEST_F(SupportLocations, TheFourInitialisationFilesMoveTogether) {
    WriteIniFiles("C:\\WINDOWS");
    MakeFolder("C:\\QMINI");
    answer_ = "c:\\qmini\\";
    EXPECT_EQ(Lib::ChangeIniFilesPath(true), "C:\\QMINI");
    EXPECT_EQ(Setting("Ini Files Path"), "C:\\QMINI");
    // The folder is held both in the stored setting and in the globals, and a successful move must
    // update the two together.
    EXPECT_EQ(Startup::Globals().sIniFolder, "C:\\QMINI");
    for (const char* name : kIniNames) {
        EXPECT_EQ(Read(std::string("C:\\QMINI\\") + name), name);
        EXPECT_FALSE(Exists(std::string("C:\\WINDOWS\\") + name)) << name;
    }
}

TEST_F(SupportLocations, InitialisationFilesRefuseUnusableFoldersSilently) {
    WriteIniFiles("C:\\WINDOWS");
    box.AddDrive('R', {.readOnly = true});
    // Three reasons to refuse: a read-only drive, a folder that does not exist, and the source
    // folder itself written with a closing backslash. No box answer is queued, as no box is
    // expected.
    for (const char* target : {"R:\\", "C:\\MISSING", "C:\\WINDOWS\\"})
        EXPECT_FALSE(Lib::MoveIniFiles("C:\\WINDOWS", target)) << target;
    EXPECT_EQ(Setting("Ini Files Path"), "<none>");
    EXPECT_EQ(Startup::Globals().sIniFolder, "C:\\WINDOWS");
    for (const char* name : kIniNames) EXPECT_TRUE(Exists(std::string("C:\\WINDOWS\\") + name)) << name;
}

TEST_F(SupportLocations, AFailedInitialisationCopyKeepsTheOldFilesAndSetting) {
    WriteIniFiles("C:\\WINDOWS");
    // With one of the four files missing, the copy of the set fails as a whole. The other three
    // must then stay in the old folder, and neither the setting nor the global may change.
    fs::remove(Host("C:\\WINDOWS\\other.ini"));
    MakeFolder("C:\\QMINI");
    box.Ui().AnswerMessage(win::IDOK);  // the shell's own error box
    box.Ui().AnswerMessage(win::IDOK, "Error copying Quillmark initialization files from C:\\WINDOWS to C:\\QMINI");
    EXPECT_FALSE(Lib::MoveIniFiles("C:\\WINDOWS", "C:\\QMINI"));
    EXPECT_EQ(box.Ui().Prompts().back().title, "Error Moving Initialization Files");
    EXPECT_EQ(Setting("Ini Files Path"), "<none>");
    EXPECT_EQ(Startup::Globals().sIniFolder, "C:\\WINDOWS");
    for (const char* name : {"section.ini", "document.ini", "quillsgml.ini"})
        EXPECT_TRUE(Exists(std::string("C:\\WINDOWS\\") + name)) << name;
}

TEST_F(SupportLocations, TheOrxlListMovesWithoutItsDateFile) {
    Write("C:\\QMPROG\\ORXL\\ORXL.REF", "agencies");
    MakeFolder("C:\\Shared");
    answer_ = "C:\\Shared\\";
    // No companion is there, so none is copied and no box shows; the list moves all the same.
    EXPECT_EQ(Lib::ChangeORXLFilePath(true), "c:\\shared\\orxl.ref");
    EXPECT_EQ(Setting("ORXL Path"), "c:\\shared\\orxl.ref");
    EXPECT_EQ(Read("C:\\Shared\\orxl.ref"), "agencies");
    EXPECT_FALSE(Exists("C:\\QMPROG\\ORXL\\ORXL.REF"));
    // The default applied before the move; now the stored setting decides, so later reads find the
    // list in its new folder.
    EXPECT_EQ(Lib::QMORXLPath(), "c:\\shared\\orxl.ref");
}

TEST_F(SupportLocations, WithoutABrowserNothingIsChosen) {
    // Without a browser the result is the same as after cancelling, even when a move is asked for.
    // TearDown still reinstates the previous one.
    Lib::SetDirBrowser(nullptr);
    EXPECT_EQ(Lib::ChangeIniFilesPath(true), "");
    EXPECT_EQ(Lib::ChangeORXLFilePath(true), "");
}

}  // namespace
