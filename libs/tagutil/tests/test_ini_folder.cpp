/*
 * Checks how the library finds its settings and reference files. The locations come from values
 * stored under "FrontEnd" and "Settings", with a default for each when nothing is stored. Tests
 * set such a value through the library's own registry writer, ask for a path, and compare the
 * text, the return code and any folder made on the host. The profile wrappers and the rewriting of
 * "masters" entries are tested against files reached through the platform layer or the host.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "libs/tagutil/tests/taglib_binding.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own sandbox and library object; tests that need a stored location call Store
// before the function they check.
class IniFolder : public ::testing::Test {
protected:
    std::string Stored(const char* name) {
        char buf[300] = {};
        // A value that can't be read comes back as "(none)", so it can't be confused with one
        // stored as an empty string.
        return QM_BIND(lib_, ReadRegistryString)("FrontEnd", "Settings", name, buf, sizeof buf) == 1 ? buf : "(none)";
    }
    void Store(const char* name, const char* value) {
        ASSERT_EQ(1, QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Settings", name, value));
    }
    // The default folder: the application-data folder, then "Quillmark\INI_Files".
    static std::string DefaultFolder() {
        // Asking the platform for the folder keeps the expected path independent of where the
        // sandbox places it.
        char appData[win::MAX_PATH] = {};
        win::SHGetFolderPath(0, win::CSIDL_APPDATA, 0, 0, appData);
        return std::string(appData) + "\\Quillmark\\INI_Files";
    }

    testkit::Sandbox sandbox_;
    tagutil_test::TagLib lib_;
};

TEST_F(IniFolder, ANameWithAFolderPartIsRefusedWithAnEmptyBuffer) {
    char buf[300] = "old";
    // The buffer is cleared on refusal, so a caller that ignores the 0 finds no stale path.
    EXPECT_EQ(0, QM_BIND(lib_, GetIniPath)("sub\\section.ini", buf, sizeof buf));
    EXPECT_STREQ("", buf);
    EXPECT_EQ(0, QM_BIND(lib_, GetIniPath)("", buf, sizeof buf));
    EXPECT_EQ(0, QM_BIND(lib_, GetIniPath)(nullptr, buf, sizeof buf));
    EXPECT_EQ(0, QM_BIND(lib_, GetIniPath)("x.ini", nullptr, 300));
}

TEST_F(IniFolder, WithoutAValueTheDefaultFolderIsMadeAndStored) {
    char buf[300] = {};
    ASSERT_EQ(1, QM_BIND(lib_, GetIniPath)("SECTION.INI", buf, sizeof buf));
    EXPECT_EQ(DefaultFolder() + "\\SECTION.INI", buf);
    // The first request also stores the folder it chose, and the stored text carries no file name.
    EXPECT_EQ(DefaultFolder(), Stored("Ini Files Path"));
    EXPECT_TRUE(fs::is_directory(win::HostPath(DefaultFolder())));
}

TEST_F(IniFolder, AStoredValueIsUsedAndAMissingFolderRemade) {
    // The value ends in a backslash; the joined path must still have just one before the file
    // name.
    Store("Ini Files Path", "C:\\Settings\\Ini\\");
    char buf[300] = {};
    ASSERT_EQ(1, QM_BIND(lib_, GetIniPath)("quillsgml.ini", buf, sizeof buf));
    EXPECT_STREQ("C:\\Settings\\Ini\\quillsgml.ini", buf);
    // The folder disappears while the value stays, so the second call has to create it again, both
    // levels included.
    fs::remove_all(sandbox_.DriveFolder('C') / "Settings");
    ASSERT_EQ(1, QM_BIND(lib_, GetIniPath)("quillsgml.ini", buf, sizeof buf));
    EXPECT_TRUE(fs::is_directory(sandbox_.DriveFolder('C') / "Settings" / "Ini"));
}

TEST_F(IniFolder, TheBufferMustHoldOneByteMoreThanThePath) {
    Store("Ini Files Path", "C:\\Ini");
    // The path has 12 characters, so this is 13 with the terminator. A size of 13 is still refused
    // and 14 is the smallest accepted.
    const int32_t needed = static_cast<int32_t>(std::strlen("C:\\Ini\\a.ini") + 1);
    char buf[64] = {};
    EXPECT_EQ(0, QM_BIND(lib_, GetIniPath)("a.ini", buf, needed));
    // After this refusal the buffer holds the folder alone, not an empty string, so the return
    // value has to be checked.
    EXPECT_STREQ("C:\\Ini", buf);
    EXPECT_EQ(1, QM_BIND(lib_, GetIniPath)("a.ini", buf, needed + 1));
    EXPECT_STREQ("C:\\Ini\\a.ini", buf);
}

TEST_F(IniFolder, AFolderThatCannotBeMadeGivesZero) {
    sandbox_.AddDrive('R', {.readOnly = true});
    Store("Ini Files Path", "R:\\Ini");
    char buf[64] = {};
    EXPECT_EQ(0, QM_BIND(lib_, GetIniPath)("a.ini", buf, sizeof buf));
}

TEST_F(IniFolder, ProfileWrappersUseTheIniFolder) {
    Store("Ini Files Path", "C:\\Ini");
    EXPECT_NE(0, QM_BIND(lib_, WriteOurProfileString)("CODES", "Count", "12", "SECTION.INI"));
    // Looking at the host file proves where the entry went; reading it back through the wrappers
    // alone wouldn't.
    EXPECT_NE(std::string::npos, testkit::Sandbox::ReadHost(sandbox_.HostOf("C:\\Ini\\SECTION.INI")).find("Count=12"));
    EXPECT_EQ(12, QM_BIND(lib_, GetOurProfileInt)("CODES", "Count", 0, "SECTION.INI"));
    char buf[16] = {};
    EXPECT_EQ(2, QM_BIND(lib_, GetOurProfileString)("CODES", "Count", "", buf, sizeof buf, "SECTION.INI"));
    EXPECT_STREQ("12", buf);
}

TEST_F(IniFolder, ProfileWrappersFallBackToTheWindowsFolder) {
    sandbox_.AddDrive('R', {.readOnly = true});
    Store("Ini Files Path", "R:\\Ini");
    // A bare file name sends the platform's profile call to the Windows folder. The stored folder
    // can't be made on the read-only drive, so the wrapper must find the 7 there.
    ASSERT_TRUE(win::WritePrivateProfileString("CODES", "Count", "7", "SECTION.INI"));
    EXPECT_EQ(7, QM_BIND(lib_, GetOurProfileInt)("CODES", "Count", 0, "SECTION.INI"));
}

TEST_F(IniFolder, SuppRefPathDefaultsToTheWindowsFolder) {
    char buf[64] = {};
    // 0 means that a path was formed but no file is there, 1 that the file exists, and -1 that no
    // path could be given.
    EXPECT_EQ(0, QM_BIND(lib_, GetSupRefPath)(buf, sizeof buf));
    EXPECT_STREQ("C:\\WINDOWS\\supp.ref", buf);
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\WINDOWS\\supp.ref"), "");
    EXPECT_EQ(1, QM_BIND(lib_, GetSupRefPath)(buf, sizeof buf));
    EXPECT_EQ(-1, QM_BIND(lib_, GetSupRefPath)(nullptr, 64));
}

TEST_F(IniFolder, SuppRefPathWithoutRoomForTheNameFormsNoPath) {
    char buf[16] = "old";
    // C:\WINDOWS\supp.ref has 19 characters and needs 20 bytes, more than the 16 offered.
    EXPECT_EQ(-1, QM_BIND(lib_, GetSupRefPath)(buf, sizeof buf));
    EXPECT_STREQ("", buf);
}

TEST_F(IniFolder, SuppRefPathUsesTheStoredValue) {
    Store("Supp Ref Path", "C:\\Refs\\mine.ref");
    char buf[64] = {};
    // The stored path is returned although no such file exists; the 0 reports that and the default
    // isn't tried.
    EXPECT_EQ(0, QM_BIND(lib_, GetSupRefPath)(buf, sizeof buf));
    EXPECT_STREQ("C:\\Refs\\mine.ref", buf);
}

TEST_F(IniFolder, OrxlPathDefaultsBelowTheProgramsFolder) {
    char program[300] = {};
    win::GetModuleFileName(0, program, sizeof program);
    std::string folder(program);
    // Cuts before the last backslash, which leaves the program's folder without a closing
    // separator.
    folder.resize(folder.rfind('\\'));
    char buf[300] = {};
    EXPECT_EQ(0, QM_BIND(lib_, GetORXLPath)(buf, sizeof buf));
    EXPECT_EQ(folder + "\\orxl\\orxl.ref", buf);
    EXPECT_EQ(-1, QM_BIND(lib_, GetORXLPath)(nullptr, 300));
    char small[8] = "old";
    // Too small a buffer gives 0 and an empty string here, where GetSupRefPath gives -1, so 0
    // alone doesn't promise a usable path.
    EXPECT_EQ(0, QM_BIND(lib_, GetORXLPath)(small, sizeof small));
    EXPECT_STREQ("", small);
}

TEST_F(IniFolder, OrxlPathUsesTheStoredValue) {
    Store("ORXL Path", "C:\\orxl.ref");
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\orxl.ref"), "");
    char buf[64] = {};
    EXPECT_EQ(1, QM_BIND(lib_, GetORXLPath)(buf, sizeof buf));
    EXPECT_STREQ("C:\\orxl.ref", buf);
}

// SetMasterIni on an entry of "masters" in the Windows folder's quillsgml.ini.
struct MasterCase {
    const char* name;
    testkit::DriveSpec drive;
    // A folder followed by three flags, separated by commas.
    const char* entry;     // with "M:" as the master's drive
    const char* expected;  // the entry written back
};

class MasterIni : public IniFolder, public ::testing::WithParamInterface<MasterCase> {};

TEST_P(MasterIni, RecomputesTheFlags) {
    const MasterCase& c = GetParam();
    const fs::path drive = sandbox_.AddDrive('M', {});
    fs::create_directories(drive / "Masters" / "One, Two");
    // The real drive settings come last, because the folders must first be created on a writable
    // drive.
    sandbox_.SetDrive('M', c.drive);
    ASSERT_TRUE(win::WritePrivateProfileString("masters", "Demo", c.entry, "quillsgml.ini"));
    EXPECT_EQ(1, QM_BIND(lib_, SetMasterIni)("Demo"));
    char buf[300] = {};
    win::GetPrivateProfileString("masters", "Demo", "", buf, sizeof buf, "quillsgml.ini");
    EXPECT_STREQ(c.expected, buf);
    // "One, Two" must remain the only entry, so a file made while testing for write access may not
    // be left behind.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(drive / "Masters"), fs::directory_iterator()));
}

// Old flags are replaced, not merged: y,y,y becomes n,n,n on a writable drive. The third flag
// turns to y on the read-only drives, but not for the CD drive. The folder with a comma shows that
// the flags are taken from the end of the entry, since splitting at the first comma would cut the
// path.
INSTANTIATE_TEST_SUITE_P(
    Rows, MasterIni,
    ::testing::Values(
        MasterCase{"WritableFixedDrive", {}, "M:\\Masters,y,y,y", "M:\\Masters,n,n,n"},
        MasterCase{
            "ReadOnlyNetworkShare", {.type = "network", .readOnly = true}, "M:\\Masters,n,n,n", "M:\\Masters,n,n,y"},
        MasterCase{"CdNotTested", {.type = "cdrom"}, "M:\\Masters,n,n,y", "M:\\Masters,n,n,n"},
        MasterCase{
            "FolderWithAComma", {.readOnly = true}, "M:\\Masters\\One, Two,n,n,n", "M:\\Masters\\One, Two,n,n,y"}),
    testkit::RowName());

TEST_F(IniFolder, SetMasterIniRefusesAMissingOrMisshapenEntry) {
    auto* setMaster = QM_BIND(lib_, SetMasterIni);
    EXPECT_EQ(0, setMaster("Absent"));
    // One flag instead of three makes the entry malformed; it is refused and must stay exactly as
    // written.
    ASSERT_TRUE(win::WritePrivateProfileString("masters", "Short", "C:\\M,y", "quillsgml.ini"));
    EXPECT_EQ(0, setMaster("Short"));
    char buf[64] = {};
    win::GetPrivateProfileString("masters", "Short", "", buf, sizeof buf, "quillsgml.ini");
    EXPECT_STREQ("C:\\M,y", buf);
}

}  // namespace
