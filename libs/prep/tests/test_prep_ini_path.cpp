/*
 * Checks that ResolveIniPath joins an INI file name to the folder stored in the registry, creates
 * that folder when it is absent, and gives back the bare name when the path does not fit the
 * buffer. Each test stores a folder first and resolves names after it, since the result depends on
 * the registry value at that moment.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libs/prep/shared/ini_path.h"
#include "platform/registry.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsKey = "Software\\Quillmark\\FrontEnd\\Settings";

class IniPath : public ::testing::Test {
protected:
    // The result becomes a std::string before the local buffer goes out of scope. 261 bytes hold a
    // path of 260 characters and its NUL.
    static std::string Resolve(const char* name) {
        char path[261] = {};
        return qmprep::ResolveIniPath(path, sizeof path, name);
    }
    // The INI folder as another program stores it.
    static void StoreFolder(const std::string& folder) {
        win::HKEY key = 0;
        ASSERT_EQ(win::ERROR_SUCCESS, win::RegCreateKeyEx(win::HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0,
                                                          win::KEY_ALL_ACCESS, nullptr, &key, nullptr));
        // The size of a REG_SZ value includes the closing NUL, so it is made part of the string
        // and counted by size().
        const std::string text = folder + '\0';
        EXPECT_EQ(win::ERROR_SUCCESS, win::RegSetValueEx(key, "Ini Files Path", 0, win::REG_SZ,
                                                         reinterpret_cast<const win::BYTE*>(text.data()),
                                                         static_cast<win::DWORD>(text.size())));
        win::RegCloseKey(key);
    }

    testkit::Sandbox sandbox_;
};

// The second store has no reset between it and the next lookup, so a folder remembered from the
// first lookup would fail here.
TEST_F(IniPath, FollowsTheFolderTheRegistryNamesAsItChanges) {
    StoreFolder("C:\\First");
    EXPECT_EQ("C:\\First\\QUILLSGML.INI", Resolve("QUILLSGML.INI"));
    EXPECT_EQ("C:\\First\\section.ini", Resolve("section.ini"));
    StoreFolder("C:\\Second");
    EXPECT_EQ("C:\\Second\\QUILLSGML.INI", Resolve("QUILLSGML.INI"));
    EXPECT_TRUE(fs::is_directory(sandbox_.HostOf("C:\\Second")));
}

TEST_F(IniPath, AFolderRemovedSinceTheLastLookupIsMadeAgain) {
    StoreFolder("C:\\Settings");
    EXPECT_EQ("C:\\Settings\\QUILLSGML.INI", Resolve("QUILLSGML.INI"));
    fs::remove_all(sandbox_.HostOf("C:\\Settings"));
    EXPECT_EQ("C:\\Settings\\QUILLSGML.INI", Resolve("QUILLSGML.INI"));
    EXPECT_TRUE(fs::is_directory(sandbox_.HostOf("C:\\Settings")));
}

// The folder has 253 characters, and the backslash and file name add 14, so the path needs 268
// bytes with its NUL. That is too much for the 261 in Resolve but fits the 300 used below.
TEST_F(IniPath, APathLongerThanTheBufferGivesTheBareName) {
    StoreFolder("C:\\" + std::string(250, 'f'));
    EXPECT_EQ("QUILLSGML.INI", Resolve("QUILLSGML.INI"));
    char path[300] = {};
    EXPECT_EQ("C:\\" + std::string(250, 'f') + "\\QUILLSGML.INI",
              qmprep::ResolveIniPath(path, sizeof path, "QUILLSGML.INI"));
}

}  // namespace
