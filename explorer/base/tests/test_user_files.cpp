// The per-user refresh at start-up: a program folder of the test's own with its INI files,
// a stored older version, and the folders, moved files and settings values afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Sw_UserFiles.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "platform/paths.h"
#include "platform/state.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

fs::path Fixtures() { return testkit::SourcePath("explorer/base/tests/fixtures/user_files"); }

// The tests rely on the two runs of this list: the names up to URL, then a tail that begins at
// ALN. SecondStartOnlyRefillsMissingOrEmptiedTagFiles expects the SEC tag followed by that tail
// alone, which it cuts out by searching for ALN, so ALN has to stay the first tag of the second
// run.
const std::string kBuiltInList =
    "<ADD><&AST><AST><ATT><CHG><DEL><DOC><DTE><&END><END><ENG><&EOD><EOD><HDR><HL1><HL2><HL3>"
    "<HL4><&INC><INC><ITM><LST><MET><MTA><NED><NPR><NTE><OAD><ORG><OTH><PGE><PRT><REF><RID>"
    "<RTL><SBM><SBS><SCN><SCP><SEC><SPS><SPT><SRF><STL><SUB><TAB><TAI><TBL><THD><TOC><TST>"
    "<TTL><TXT><URL>"
    "<ALN><BRK><BRL><CEL><COL><DTA><INT><ROW><STS><STL><STY><TDA><WBK>";

std::string Setting(const std::string& key) { return Tools::QMGetSetting("Quillmark", "Settings", key, "<none>"); }

class UserFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Data files only: the linked binaries are never written.
        fs::copy(Fixtures() / "program", programDir_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::string windows(260, '\0');
        windows.resize(win::GetWindowsDirectory(windows.data(), 260));
        std::string appData(260, '\0');
        win::SHGetFolderPath(0, win::CSIDL_APPDATA, 0, 0, appData.data());
        // SHGetFolderPath gives back no length, so going through c_str() cuts the 260-byte buffer
        // at its first zero byte. The Windows folder above is cut by the returned length instead.
        appData_ = appData.c_str();
        StartupGlobals& g = Startup::Globals();
        // The globals outlive a single test, so a fresh object drops what an earlier one left
        // there, such as bNewVersion or sKnownTags.
        g = StartupGlobals{};
        g.sProgramFolder = win::ProgramFolder();
        g.sWindowsFolder = windows;
        g.sVersion = "4.5.0.887";
        fs::create_directories(Host(windows));
        // Without options copy_file fails on an existing target, so the sandbox's Windows folder
        // must not hold these files yet.
        for (const char* name : {"quillsgml.ini", "supp.ref"})
            fs::copy_file(Fixtures() / "windows" / name, Host(windows + "\\" + name));
        Tools::QMSaveSetting("Quillmark", "Settings", "Quillmark Version", "4.4.0.800");
    }
    void TearDown() override {
        // The error object is shared state as well; clearing it keeps an error of this test from
        // showing up in the next.
        vb::Err().Clear();
        EXPECT_TRUE(box_.Ui().Done());
    }

    // What start-up does before the check: the INI folder from the store, the version test.
    bool Start() {
        StartupGlobals& g = Startup::Globals();
        // With no stored path the INI folder is the Windows folder, as on a first start. That
        // start stores the per-user folder, which a second call then picks up here.
        g.sIniFolder = Tools::QMGetSetting("Quillmark", "Settings", "Ini Files Path", g.sWindowsFolder);
        // The flag has to be set before the check, which takes no version argument. On a second
        // start it is false, because the first one recorded 4.5.0.887.
        g.bNewVersion = Sw::AreWeUsingNewVersionOfQuillmark();
        return Sw::CheckIniFiles(false);
    }

    fs::path Host(const std::string& winPath) const { return win::HostPath(winPath); }
    std::string Read(const std::string& winPath) const { return testkit::Sandbox::ReadHost(Host(winPath)); }
    void Write(const std::string& winPath, const std::string& bytes) const {
        testkit::Sandbox::WriteHost(Host(winPath), bytes);
    }
    bool Exists(const std::string& winPath) const { return fs::exists(Host(winPath)); }
    std::string Fixture(const fs::path& relative) const { return testkit::Sandbox::ReadHost(Fixtures() / relative); }
    std::string Windows() const { return Startup::Globals().sWindowsFolder; }
    std::string Program() const { return Startup::Globals().sProgramFolder; }
    // The expected folder is built from the application data path and not read from sIniFolder, so
    // that the global itself can be checked against it.
    std::string IniFolder() const { return appData_ + "\\Quillmark\\INI_Files"; }

    // The order of these members matters: program_ is built from box_.Root() and programDir_
    // refers into program_. Members are built in this order and destroyed in reverse, so the
    // sandbox outlives the program folder inside it.
    testkit::Sandbox box_;
    testkit::OwnProgramFolder program_{box_.Root() / "program"};
    const fs::path& programDir_ = program_.Path();
    std::string appData_;
};

TEST_F(UserFilesTest, FirstStartOfNewVersionMovesFilesIntoPerUserFolders) {
    program_.Remove("libQmPrep32.so");
    EXPECT_TRUE(Start());

    EXPECT_EQ(IniFolder(), Startup::Globals().sIniFolder);
    EXPECT_EQ(IniFolder(), Setting("Ini Files Path"));
    // The main settings file is moved: its bytes arrive unchanged and the Windows folder no longer
    // has it. The three tag files below come from the program folder's IniFiles instead.
    EXPECT_EQ(Fixture("windows/quillsgml.ini"), Read(IniFolder() + "\\quillsgml.ini"));
    EXPECT_FALSE(Exists(Windows() + "\\quillsgml.ini"));
    for (const char* name : {"section.ini", "document.ini", "other.ini"})
        EXPECT_EQ(Fixture(fs::path("program/IniFiles") / name), Read(IniFolder() + "\\" + name)) << name;

    const std::string suppRef = appData_ + "\\Quillmark\\Supp_Ref\\supp.ref";
    EXPECT_EQ(suppRef, Setting("Supp Ref Path"));
    EXPECT_EQ(Fixture("windows/supp.ref"), Read(suppRef));
    EXPECT_FALSE(Exists(Windows() + "\\supp.ref"));

    const std::string orxl = appData_ + "\\Quillmark\\ORXL";
    EXPECT_EQ(orxl + "\\ORXL.REF", Setting("ORXL Path"));
    EXPECT_EQ(Fixture("program/ORXL/ORXL.REF"), Read(orxl + "\\ORXL.REF"));
    EXPECT_EQ(Fixture("program/ORXL/locORXLDate.txt"), Read(orxl + "\\locORXLDate.txt"));
    EXPECT_EQ(Fixture("program/ORXL/orxlOld.ref"), Read(orxl + "\\orxlOld.ref"));
    // In a program folder that can be written the list is moved, so the original is gone.
    // ReadOnlyProgramFolderCopiesTheListWithoutABox covers the case where it stays.
    EXPECT_FALSE(Exists(Program() + "\\ORXL\\ORXL.REF"));

    EXPECT_EQ("4.5.0.887", Setting("Quillmark Version"));
    // The print-preparation library is not there: the built-in list.
    EXPECT_EQ(kBuiltInList, Startup::Globals().sKnownTags);
}

TEST_F(UserFilesTest, SecondStartOnlyRefillsMissingOrEmptiedTagFiles) {
    ASSERT_TRUE(Start());
    // SEC is present but empty, so the whole file is replaced and the user's SCN=Mine line is lost
    // with it. In document.ini DOC has a value, which is enough to keep that file unchanged.
    const std::string userSection = "[CODES]\r\nSEC=\r\n[TAGS]\r\nSCN=Mine\r\n";
    const std::string userDocument = "[CODES]\r\nDOC=<MINE>\r\n";
    Write(IniFolder() + "\\section.ini", userSection);
    Write(IniFolder() + "\\document.ini", userDocument);
    fs::remove(Host(IniFolder() + "\\other.ini"));
    Write(IniFolder() + "\\quillsgml.ini", "[Settings]\r\nMine=1\r\n");
    // A stray file in the old place stays there once the version is recorded.
    Write(Windows() + "\\supp.ref", "STRAY\r\n");

    EXPECT_TRUE(Start());

    EXPECT_FALSE(Startup::Globals().bNewVersion);
    EXPECT_EQ(Fixture("program/IniFiles/section.ini"), Read(IniFolder() + "\\section.ini"));
    EXPECT_EQ(userDocument, Read(IniFolder() + "\\document.ini"));
    EXPECT_EQ(Fixture("program/IniFiles/other.ini"), Read(IniFolder() + "\\other.ini"));
    EXPECT_EQ("[Settings]\r\nMine=1\r\n", Read(IniFolder() + "\\quillsgml.ini"));
    EXPECT_EQ("STRAY\r\n", Read(Windows() + "\\supp.ref"));
    // The per-user file still has the content moved by the first start; the stray file did not
    // overwrite it.
    EXPECT_EQ(Fixture("windows/supp.ref"), Read(appData_ + "\\Quillmark\\Supp_Ref\\supp.ref"));
    // The print-preparation library lists the tags of the refilled tag file.
    EXPECT_EQ("<SEC>" + kBuiltInList.substr(kBuiltInList.find("<ALN>")), Startup::Globals().sKnownTags);
}

TEST_F(UserFilesTest, SuppRefIsCreatedFromTemplateWhenWindowsFolderHasNone) {
    // SetUp put this file there, so it has to go before the start for the template to become the
    // source.
    fs::remove(Host(Windows() + "\\supp.ref"));
    EXPECT_TRUE(Start());
    EXPECT_EQ(Fixture("program/Templates/Supp.TPL"), Read(appData_ + "\\Quillmark\\Supp_Ref\\supp.ref"));
}

TEST_F(UserFilesTest, WorkstationInstallationLeavesReferenceListInPlace) {
    // An empty verdll.lib in the program folder is enough to make the start leave ORXL.REF where
    // it is and store no path for it. The version is recorded all the same.
    testkit::Sandbox::WriteHost(programDir_ / "verdll.lib", "");
    EXPECT_TRUE(Start());
    EXPECT_TRUE(Exists(Program() + "\\ORXL\\ORXL.REF"));
    EXPECT_EQ("<none>", Setting("ORXL Path"));
    EXPECT_EQ("4.5.0.887", Setting("Quillmark Version"));
}

// An earlier start (another user, a reset settings folder) took the list out of the
// program folder: this user still gets the tag definition files.
TEST_F(UserFilesTest, MissingReferenceListStillSetsUpTheTagFiles) {
    fs::remove(programDir_ / "ORXL" / "ORXL.REF");
    EXPECT_TRUE(Start());
    for (const char* name : {"section.ini", "document.ini", "other.ini"})
        EXPECT_EQ(Fixture(fs::path("program/IniFiles") / name), Read(IniFolder() + "\\" + name)) << name;
    EXPECT_EQ("<none>", Setting("ORXL Path"));
    EXPECT_EQ("4.5.0.887", Setting("Quillmark Version"));
    EXPECT_NE("", Startup::Globals().sKnownTags);
    // The second start shows that the missing list did not keep the version from being recorded;
    // otherwise bNewVersion would be true again.
    EXPECT_TRUE(Start());
    EXPECT_FALSE(Startup::Globals().bNewVersion);
}

// An installed copy on a drive that cannot be written keeps its list; the user gets a copy.
TEST_F(UserFilesTest, ReadOnlyProgramFolderCopiesTheListWithoutABox) {
    // Drive P shows the same host folder as before, but read-only. With sProgramFolder set to
    // "P:", the list's path becomes P:\ORXL\ORXL.REF, and the start has to copy it because it
    // cannot remove the original.
    box_.AddDrive('P', {.type = "fixed", .readOnly = true}, programDir_);
    Startup::Globals().sProgramFolder = "P:";
    EXPECT_TRUE(Start());
    const std::string orxl = appData_ + "\\Quillmark\\ORXL\\ORXL.REF";
    EXPECT_EQ(orxl, Setting("ORXL Path"));
    EXPECT_EQ(Fixture("program/ORXL/ORXL.REF"), Read(orxl));
    EXPECT_TRUE(Exists(Program() + "\\ORXL\\ORXL.REF"));
    EXPECT_EQ(Fixture("program/IniFiles/section.ini"), Read(IniFolder() + "\\section.ini"));
}

TEST_F(UserFilesTest, ClearTagsBarDeletesTheSectionOfTheMainSettingsFile) {
    // The first start is needed to bring quillsgml.ini into the per-user folder. It passes false,
    // which leaves the file's content alone; only the call with true takes the section out, and
    // the Settings section must survive.
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Sw::CheckIniFiles(true));
    EXPECT_EQ("[Settings]\r\nLastProject=HOSPITAL\r\n", Read(IniFolder() + "\\quillsgml.ini"));
}

struct SuppRefRow {
    const char* name;
    // The comparison minds case: only the upper-case \SUPP.REF in the Windows folder counts as the
    // old place, so even \supp.ref in the same folder is reported as changed.
    const char* stored;  // after the Windows folder; nullptr: no value
    bool changed;
};

class SuppRefLocation : public UserFilesTest, public ::testing::WithParamInterface<SuppRefRow> {};

TEST_P(SuppRefLocation, CountsAsChangedOnlyForAnotherPath) {
    // The function is called on the state left by SetUp, without a start, since a start would
    // store a path of its own.
    if (GetParam().stored != nullptr)
        Tools::QMSaveSetting("Quillmark", "Settings", "Supp Ref Path", Windows() + GetParam().stored);
    EXPECT_EQ(GetParam().changed, Sw::HasUserEverChangedTheLocationOfSuppRefFile());
}

INSTANTIATE_TEST_SUITE_P(Rows, SuppRefLocation,
                         ::testing::Values(SuppRefRow{"NoValue", nullptr, false},
                                           SuppRefRow{"OldPlaceUpperCase", "\\SUPP.REF", false},
                                           SuppRefRow{"OldPlaceOtherCase", "\\supp.ref", true},
                                           SuppRefRow{"ElsewhereEntirely", "\\Refs\\supp.ref", true}),
                         testkit::RowName());

struct RefillRow {
    const char* name;
    const char* target;  // nullptr: no target file
    // A row with true here needs a target, because the test then builds the expected text from
    // that pointer.
    bool keptAsIs;
};

class RefillTagFile : public UserFilesTest, public ::testing::WithParamInterface<RefillRow> {};

TEST_P(RefillTagFile, RefillsWhenTheCodeKeyIsMissingOrEmpty) {
    const std::string folder = appData_ + "\\Quillmark\\INI_Files";
    // No start runs in this test, so the per-user folder has to be made by hand before a target
    // file can be written into it.
    fs::create_directories(Host(folder));
    if (GetParam().target != nullptr) Write(folder + "\\section.ini", GetParam().target);
    // The source folder is passed with a closing backslash, the target folder without one. For
    // section.ini the deciding key is SEC under CODES: a file holding only DOC is replaced, one
    // with SEC=<MINE> is kept.
    EXPECT_TRUE(Sw::UpdateIniFiles("section.ini", Program() + "\\IniFiles\\", folder));
    const std::string expected = GetParam().keptAsIs ? GetParam().target : Fixture("program/IniFiles/section.ini");
    EXPECT_EQ(expected, Read(folder + "\\section.ini"));
}

INSTANTIATE_TEST_SUITE_P(Rows, RefillTagFile,
                         ::testing::Values(RefillRow{"CodeKeyMissing", "[CODES]\r\nDOC=<DOC>\r\n", false},
                                           RefillRow{"CodeKeyEmpty", "[CODES]\r\nSEC=\r\nX=1\r\n", false},
                                           RefillRow{"CodeKeyHasValue", "[CODES]\r\nSEC=<MINE>\r\n", true},
                                           RefillRow{"FileMissing", nullptr, false}),
                         testkit::RowName());

}  // namespace

namespace {

TEST_F(UserFilesTest, NetworkInstallationLeavesReferenceListInPlace) {
    testkit::DriveSpec network;
    network.type = "network";
    // The drive letter is the first character of the program folder. Marking that drive as a
    // network drive before the start is what keeps the list in place.
    box_.SetDrive(Program()[0], network);
    EXPECT_TRUE(Start());
    EXPECT_TRUE(Exists(Program() + "\\ORXL\\ORXL.REF"));
    EXPECT_EQ("<none>", Setting("ORXL Path"));
}

TEST_F(UserFilesTest, RunTimeErrorGivesTheWarningAndStillTheKnownTags) {
    // Without the utility library the settings store cannot be reached.
    program_.Remove("libQmTagLib.so");
    program_.Remove("libQmPrep32.so");
    // SetUp has already written through the settings store, so the platform state is reset once
    // the libraries are gone.
    win::ResetPlatformState();
    // Start() cannot be used here because it reads the settings store first, so the two globals it
    // would set are filled in by hand.
    Startup::Globals().sIniFolder = Windows();
    Startup::Globals().bNewVersion = true;
    // The answer is queued before the call, since the message comes up while CheckIniFiles runs.
    box_.Ui().AnswerMessage(win::IDOK,
                            "Unable to update Quillmark initialization files in "
                            "Windows directory " +
                                Windows() + ".");
    EXPECT_FALSE(Sw::CheckIniFiles(false));
    EXPECT_EQ("Quillmark Initialization Files", box_.Ui().Prompts().back().title);
    EXPECT_EQ(kBuiltInList, Startup::Globals().sKnownTags);
    // The failure is reported through the message and the false result; no error number may be
    // left behind for the caller.
    EXPECT_EQ(0, vb::Err().Number);
}

}  // namespace
