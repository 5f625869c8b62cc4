/*
 * Runs the registry exports of the tag library against a sandbox and checks what is really stored.
 * Values are mostly written through the library and then either read back through it or fetched
 * directly with the platform registry calls, so that an error shared by the library's reader and
 * writer would still show. The calls return 1 for success and 0 for refusal or failure, and the
 * area and section names they take are joined into a key below a fixed part. Each test has its own
 * sandbox, and so writes the values it needs first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/tagutil/tests/taglib_binding.h"
#include "platform/memory.h"
#include "platform/registry.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using win::DWORD;

// The path that area FrontEnd and section Settings must lead to. Tests that bypass the library
// open this key directly, so it has to match what QMRegFolder builds.
constexpr char kKey[] = "Software\\Quillmark\\FrontEnd\\Settings";

// The sandbox is declared before the library, so it exists when the library is loaded and outlives
// it.
class RegistryKey : public ::testing::Test {
protected:
    testkit::Sandbox sandbox_;
    tagutil_test::TagLib lib_;

    // The type and bytes of a value as the registry holds them.
    struct Stored {
        DWORD type = 0;
        std::vector<unsigned char> bytes;
    };
    // Reads through the platform calls, not the library. If the key is absent the result has type
    // 0 and no bytes, which matches none of the values the tests expect.
    static Stored Value(const char* key, const char* name) {
        Stored s;
        win::HKEY k = 0;
        if (win::RegOpenKeyEx(win::HKEY_CURRENT_USER, key, 0, win::KEY_READ, &k) != 0) return s;
        DWORD size = 0;
        // The first query passes no buffer and only learns the size; the second fills a buffer of
        // exactly that size. Terminators are therefore seen as stored bytes, not hidden by string
        // handling.
        win::RegQueryValueEx(k, name, nullptr, &s.type, nullptr, &size);
        s.bytes.resize(size);
        win::RegQueryValueEx(k, name, nullptr, &s.type, s.bytes.data(), &size);
        win::RegCloseKey(k);
        return s;
    }
    // Opens for reading, which does not create the key, so asking leaves the registry as it was.
    static bool KeyExists(const char* key) {
        win::HKEY k = 0;
        if (win::RegOpenKeyEx(win::HKEY_CURRENT_USER, key, 0, win::KEY_READ, &k) != 0) return false;
        win::RegCloseKey(k);
        return true;
    }
};

// The length is both input and output. The key has 36 characters, so 36 is refused, the needed 37
// is written back and the buffer stays untouched. The second call passes that same variable and
// succeeds, which is how a caller is meant to size its buffer.
TEST_F(RegistryKey, QMRegFolderJoinsTheFixedPartAreaAndSection) {
    auto* folder = QM_BIND(lib_, QMRegFolder);
    char buf[64] = "untouched";
    int32_t len = static_cast<int32_t>(std::strlen(kKey));  // one short of the terminator
    EXPECT_EQ(0, folder("FrontEnd", "Settings", buf, &len));
    EXPECT_EQ(static_cast<int32_t>(std::strlen(kKey)) + 1, len);
    EXPECT_STREQ("untouched", buf);
    EXPECT_EQ(1, folder("FrontEnd", "Settings", buf, &len));
    EXPECT_STREQ(kKey, buf);
    EXPECT_EQ(static_cast<int32_t>(std::strlen(kKey)) + 1, len);
}

// Missing arguments are refused before any registry access.
struct MissingCase {
    const char* name;
    // A plain function pointer, so each row can bind a different export with its own signature.
    // The lambdas must not capture anything, or they would not convert to it.
    int32_t (*call)(const tagutil_test::TagLib&);
};

class RegistryMissingArgument : public RegistryKey, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(RegistryMissingArgument, GivesZero) { EXPECT_EQ(0, GetParam().call(lib_)); }

// The capture-free lambdas below can reach these only because they are globals. Apart from the
// argument under test the buffers and sizes are valid, so a zero comes from the missing argument.
char g_buf[64];
DWORD g_size = sizeof g_buf;
int32_t g_len = 64;

INSTANTIATE_TEST_SUITE_P(
    Rows, RegistryMissingArgument,
    ::testing::Values(
        MissingCase{"QMRegFolderNoApp",
                    [](const tagutil_test::TagLib& l) { return QM_BIND(l, QMRegFolder)(nullptr, "S", g_buf, &g_len); }},
        MissingCase{"QMRegFolderNoCount",
                    [](const tagutil_test::TagLib& l) { return QM_BIND(l, QMRegFolder)("A", "S", g_buf, nullptr); }},
        MissingCase{"ReadRegNoSizePointer",
                    [](const tagutil_test::TagLib& l) {
                        return QM_BIND(l, ReadReg)(win::HKEY_CURRENT_USER, kKey, "V", g_buf, nullptr, nullptr);
                    }},
        MissingCase{"ReadRegNoName",
                    [](const tagutil_test::TagLib& l) {
                        return QM_BIND(l, ReadReg)(win::HKEY_CURRENT_USER, kKey, nullptr, g_buf, &g_size, nullptr);
                    }},
        MissingCase{"WriteRegNoData",
                    [](const tagutil_test::TagLib& l) {
                        return QM_BIND(l, WriteReg)(win::HKEY_CURRENT_USER, kKey, "V", nullptr, win::REG_SZ, 0);
                    }},
        MissingCase{"ReadRegistryValueNoData",
                    [](const tagutil_test::TagLib& l) {
                        return QM_BIND(l, ReadRegistryValue)("FrontEnd", "Settings", "V", nullptr, &g_size, nullptr);
                    }},
        MissingCase{"WriteRegistryStringNoFolder",
                    [](const tagutil_test::TagLib& l) {
                        return QM_BIND(l, WriteRegistryString)("FrontEnd", nullptr, "V", "x");
                    }},
        MissingCase{
            "DeleteRegistryFolderNoApp",
            [](const tagutil_test::TagLib& l) { return QM_BIND(l, DeleteRegistryFolder)(nullptr, "Settings"); }},
        MissingCase{"DeleteRegistryValueNoValue",
                    [](const tagutil_test::TagLib& l) {
                        return QM_BIND(l, DeleteRegistryValue)("FrontEnd", "Settings", nullptr);
                    }},
        MissingCase{
            "DeleteRegKeyNoFolder",
            [](const tagutil_test::TagLib& l) { return QM_BIND(l, DeleteRegKey)(win::HKEY_CURRENT_USER, nullptr); }},
        MissingCase{"QueryInfoNoFolder",
                    [](const tagutil_test::TagLib& l) {
                        int32_t n, a, b;
                        return QM_BIND(l, QueryRegistryKeyInfo)("FrontEnd", nullptr, &n, &a, &b);
                    }}),
    testkit::RowName());

// A write has to create its key on the way, so the refusal must come before that step or an empty
// key would be left behind.
TEST_F(RegistryKey, MissingArgumentsLeaveTheRegistryUntouched) {
    QM_BIND(lib_, WriteReg)(win::HKEY_CURRENT_USER, kKey, "V", nullptr, win::REG_SZ, 0);
    EXPECT_FALSE(KeyExists(kKey));
}

// Type 0 means a number here and is stored as REG_DWORD. The length 99 is ignored, since using it
// would read far past the four bytes of number. They are stored low byte first: 0x01020304 becomes
// 4, 3, 2, 1.
TEST_F(RegistryKey, TypeZeroStoresAFourByteDwordWhateverTheLength) {
    const uint32_t number = 0x01020304;
    ASSERT_EQ(1, QM_BIND(lib_, WriteRegistryValue)("FrontEnd", "Settings", "Count", &number, 0, 99));
    Stored s = Value(kKey, "Count");
    EXPECT_EQ(win::REG_DWORD, s.type);
    EXPECT_EQ((std::vector<unsigned char>{4, 3, 2, 1}), s.bytes);
}

// For binary data the length counts: 3 stores abc out of the seven bytes of the array, with no
// terminator added.
TEST_F(RegistryKey, OtherTypesStoreTheCallersByteCount) {
    const char bytes[] = "abcdef";
    ASSERT_EQ(1, QM_BIND(lib_, WriteRegistryValue)("FrontEnd", "Settings", "Blob", bytes, win::REG_BINARY, 3));
    Stored s = Value(kKey, "Blob");
    EXPECT_EQ(win::REG_BINARY, s.type);
    EXPECT_EQ((std::vector<unsigned char>{'a', 'b', 'c'}), s.bytes);
}

// An empty string is a value of one byte and not a missing value, so it can later be told apart
// from one that was never written.
TEST_F(RegistryKey, AnEmptyStringStoresTheTerminatorAlone) {
    ASSERT_EQ(1, QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Settings", "Empty", ""));
    Stored s = Value(kKey, "Empty");
    EXPECT_EQ(win::REG_SZ, s.type);
    EXPECT_EQ((std::vector<unsigned char>{0}), s.bytes);
}

TEST_F(RegistryKey, AStringReadsBackAndTooSmallABufferGivesZero) {
    ASSERT_EQ(1, QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Settings", "Name", "C:\\QMSGML"));
    auto* read = QM_BIND(lib_, ReadRegistryString);
    char buf[32] = {};
    EXPECT_EQ(1, read("FrontEnd", "Settings", "Name", buf, sizeof buf));
    EXPECT_STREQ("C:\\QMSGML", buf);
    // The text needs ten bytes with its terminator, so five are too few and the read fails instead
    // of giving a shortened path.
    char small[5] = {};
    EXPECT_EQ(0, read("FrontEnd", "Settings", "Name", small, sizeof small));
    EXPECT_EQ(0, read("FrontEnd", "Settings", "Missing", buf, sizeof buf));
    EXPECT_EQ(0, read("FrontEnd", "NoSuchSection", "Name", buf, sizeof buf));
}

// The size goes in as the room available and comes out as the bytes read. The number was written
// with length 0 and still has four bytes, so REG_DWORD fixes its own length just as type 0 does.
TEST_F(RegistryKey, ReadRegistryValueGivesTypeAndSize) {
    const uint32_t number = 7;
    QM_BIND(lib_, WriteRegistryValue)("FrontEnd", "Settings", "N", &number, win::REG_DWORD, 0);
    uint32_t out = 0, size = sizeof out, type = 0;
    EXPECT_EQ(1, QM_BIND(lib_, ReadRegistryValue)("FrontEnd", "Settings", "N", &out, &size, &type));
    EXPECT_EQ(7u, out);
    EXPECT_EQ(4u, size);
    EXPECT_EQ(win::REG_DWORD, type);
}

// The two maxima come from different values: the name Longest name has 12 characters, counted
// without a terminator, while the ten digits under B take 11 bytes with theirs. A caller has to
// add one for the name but not for the data.
TEST_F(RegistryKey, QueryRegistryKeyInfoCountsAndMeasures) {
    QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Settings", "Longest name", "abc");
    QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Settings", "B", "0123456789");
    int32_t count = 0, maxName = 0, maxData = 0;
    EXPECT_EQ(1, QM_BIND(lib_, QueryRegistryKeyInfo)("FrontEnd", "Settings", &count, &maxName, &maxData));
    EXPECT_EQ(2, count);
    EXPECT_EQ(12, maxName);
    EXPECT_EQ(11, maxData);
    EXPECT_EQ(0, QM_BIND(lib_, QueryRegistryKeyInfo)("FrontEnd", "Absent", &count, &maxName, &maxData));
}

// The result text of QMGetUserSettings, freed with the global-heap free.
std::string Settings(const tagutil_test::TagLib& lib, const char* section, bool* isNull) {
    char* text = QM_BIND(lib, QMGetUserSettings)("FrontEnd", section);
    *isNull = text == nullptr;
    // The text is copied before it is freed, and a null becomes an empty string because
    // std::string cannot be built from null. isNull keeps the two cases apart for the caller.
    std::string copy = text != nullptr ? text : "";
    win::GlobalFree(text);
    return copy;
}

// Each string gives its name and its text, both followed by a bar. The number stored between the
// two strings leaves no trace, not even an empty pair.
TEST_F(RegistryKey, UserSettingsListTheStringsOnlyInEnumerationOrder) {
    const uint32_t number = 5;
    QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Mixed", "First", "one");
    QM_BIND(lib_, WriteRegistryValue)("FrontEnd", "Mixed", "Number", &number, 0, 0);
    QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Mixed", "Second", "two two");
    bool isNull = true;
    EXPECT_EQ("First|one|Second|two two|", Settings(lib_, "Mixed", &isNull));
    EXPECT_FALSE(isNull);
}

// A section that exists but holds no strings gives an allocated empty text; a missing section or
// an empty area gives null. Callers can tell nothing to list from nowhere to look.
TEST_F(RegistryKey, UserSettingsOfNumbersOnlyAreEmptyAndOfAMissingKeyNull) {
    const uint32_t number = 5;
    QM_BIND(lib_, WriteRegistryValue)("FrontEnd", "Numbers", "N", &number, 0, 0);
    bool isNull = true;
    EXPECT_EQ("", Settings(lib_, "Numbers", &isNull));
    EXPECT_FALSE(isNull);
    Settings(lib_, "Missing", &isNull);
    EXPECT_TRUE(isNull);
    EXPECT_EQ(nullptr, QM_BIND(lib_, QMGetUserSettings)("", "Numbers"));
}

TEST_F(RegistryKey, UserSettingsEndAStringStoredWithoutTerminatorAtItsSize) {
    QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Raw", "Long", "abcdefgh");
    QM_BIND(lib_, WriteRegistryValue)("FrontEnd", "Raw", "Short", "xy", win::REG_BINARY, 0);
    // "Short" as REG_SZ without its terminator, stored after the longer text.
    win::HKEY k = 0;
    win::RegOpenKeyEx(win::HKEY_CURRENT_USER, "Software\\Quillmark\\FrontEnd\\Raw", 0, win::KEY_WRITE, &k);
    // The size 2 leaves out the terminator. If the reader reused a buffer still holding abcdefgh
    // and relied on a NUL, the value would come out as xycdefgh; it has to end at the stored size.
    win::RegSetValueEx(k, "Short", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>("xy"), 2);
    win::RegCloseKey(k);
    bool isNull = true;
    EXPECT_EQ("Long|abcdefgh|Short|xy|", Settings(lib_, "Raw", &isNull));
}

// The second delete returns 0, so the result tells whether something was removed, not merely that
// the value is gone now.
TEST_F(RegistryKey, DeleteRegistryValueRemovesOneValue) {
    QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Settings", "Gone", "x");
    auto* del = QM_BIND(lib_, DeleteRegistryValue);
    EXPECT_EQ(1, del("FrontEnd", "Settings", "Gone"));
    EXPECT_EQ(0, del("FrontEnd", "Settings", "Gone"));
    EXPECT_EQ(0, del("FrontEnd", "NoSuchSection", "Gone"));
}

// The platform's plain key delete can refuse a key that has subkeys, so the section goes with
// everything below it. The parent must survive, since other sections live there.
TEST_F(RegistryKey, DeleteRegistryFolderRemovesASectionWithSubkeys) {
    QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Working Directories", "Dir", "C:\\A");
    QM_BIND(lib_, WriteReg)
    (win::HKEY_CURRENT_USER, "Software\\Quillmark\\FrontEnd\\Working Directories\\Sub", "X", "y", win::REG_SZ, 0);
    EXPECT_EQ(1, QM_BIND(lib_, DeleteRegistryFolder)("FrontEnd", "Working Directories"));
    EXPECT_FALSE(KeyExists("Software\\Quillmark\\FrontEnd\\Working Directories"));
    EXPECT_TRUE(KeyExists("Software\\Quillmark\\FrontEnd"));
}

// The calls that take a root work outside the current user's part as well. The empty name
// addresses the key's default value, and the size 11 is the ten characters of the text plus the
// terminator.
TEST_F(RegistryKey, WriteRegWorksOnOtherRoots) {
    ASSERT_EQ(1, QM_BIND(lib_, WriteReg)(win::HKEY_CLASSES_ROOT, ".sec", "", "QM.Section", win::REG_SZ, 0));
    char buf[32] = {};
    DWORD size = sizeof buf, type = 0;
    EXPECT_EQ(1, QM_BIND(lib_, ReadReg)(win::HKEY_CLASSES_ROOT, ".sec", "", buf, &size, &type));
    EXPECT_STREQ("QM.Section", buf);
    EXPECT_EQ(11u, size);
    EXPECT_EQ(1, QM_BIND(lib_, DeleteRegValue)(win::HKEY_CLASSES_ROOT, ".sec", ""));
    EXPECT_EQ(1, QM_BIND(lib_, DeleteRegKey)(win::HKEY_CLASSES_ROOT, ".sec"));
}

}  // namespace
