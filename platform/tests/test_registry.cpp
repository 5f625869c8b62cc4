/*
 * Tests the registry calls on a SQLite database in a sandbox, from single values up to several
 * processes writing at once. Most tests create a key, change it through thin wrappers over the
 * Win32 signatures, then read it back and compare types and exact bytes, terminators included.
 * Failures are provoked by arming a fault that hits a chosen write, and concurrency by starting a
 * writer program that works on the same database. The last tests go through the VB settings
 * functions and look at the same values as registry entries.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/registry.h"
#include "platform/registry_batch.h"
#include "platform/state.h"
#include "platform/tests/registry_writer.h"
#include "platform/vb_settings.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

// POSIX leaves this declaration to the program; Spawn copies the list for its children.
extern char** environ;

namespace {

using namespace win;

// A value's type and stored bytes.
using Stored = std::pair<DWORD, std::string>;
using Settings = std::vector<std::pair<std::string, std::string>>;

// A text as callers store it: its bytes and the terminator.
std::string NulText(std::string_view s) { return std::string(s) + '\0'; }

// An open key, closed at the end of its scope.
class Key {
public:
    // A handle of 0 means that nothing was opened, so a Key whose open failed closes nothing. The
    // helpers take a Key by reference, so one object closes one handle.
    ~Key() {
        if (handle_ != 0) RegCloseKey(handle_);
    }
    // For a Key that is still empty: a handle already held would be overwritten without being
    // closed.
    HKEY* Out() { return &handle_; }
    // Lets a Key stand wherever an HKEY is expected, also as the root of a further Create.
    operator HKEY() const { return handle_; }

private:
    HKEY handle_ = 0;
};

// Makes missing parents on the way and opens the key with full access; the disposition tells a new
// key from one that was there.
LONG Create(HKEY root, const char* path, Key& key, DWORD* disposition = nullptr) {
    return RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Out(),
                          disposition);
}

// The handle is read-only unless more is asked for, so a test that writes through it must pass its
// own access.
LONG OpenKey(HKEY root, const char* path, Key& key, DWORD access = KEY_READ) {
    return RegOpenKeyEx(root, path, 0, access, key.Out());
}

// Stores exactly the bytes given and adds no terminator, which is why texts are passed through
// NulText.
LONG Set(HKEY key, const char* name, DWORD type, std::string_view bytes) {
    return RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                         static_cast<DWORD>(bytes.size()));
}

// A value read as callers read it: the size first, then the bytes.
std::optional<Stored> Query(HKEY key, const char* name) {
    DWORD type = 0, size = 0;
    // Without a buffer the call reports the type and size only. Any failure gives nullopt, which
    // never equals a Stored, so a missing value fails the comparison.
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::string bytes(size, '\0');
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second call sets the size again, and only that many bytes count.
    return Stored(type, bytes.substr(0, size));
}

std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        // In and out: the buffer size goes in and the name's length comes back, so it must be set
        // anew for every value.
        DWORD cch = sizeof name;
        // Any error ends the list, not just the end of the values, so a refused handle looks like
        // a key without values.
        if (RegEnumValue(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return names;
        names.emplace_back(name, cch);
    }
}

std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    // Ends at the first error as well; here the buffer size is passed by value and needs no reset.
    for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.emplace_back(name);
    return names;
}

class RegistryTest : public ::testing::Test {
protected:
    // Built anew for each test, so every test starts with a registry of its own.
    testkit::Sandbox sandbox;
};

// ---- types and sizes ---------------------------------------------------------------

struct RegistryTypeCase {
    const char* label;
    DWORD type;
    std::string bytes;
};

// GoogleTest looks this function up by the parameter's type; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const RegistryTypeCase& c, std::ostream* os) { *os << c.label; }

// Binary rows give their length explicitly, because a string built from a bare literal would stop
// at the first zero byte. "abc" without a terminator must stay 3 bytes: none is added on storing.
const RegistryTypeCase kTypeCases[] = {
    {"EmptyText", REG_SZ, NulText("")},
    {"Text", REG_SZ, NulText("C:\\QMSGML")},
    {"TextWithoutTerminator", REG_SZ, "abc"},
    {"Text1252", REG_SZ, NulText("Caf\xE9")},
    {"ExpandText", REG_EXPAND_SZ, NulText("%TEMP%\\x")},
    {"Dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
    {"Binary", REG_BINARY, std::string("\0\x01\xFF\0", 4)},
    {"EmptyBinary", REG_BINARY, ""},
};

// The rows that hold bytes: for no bytes no buffer is too small.
std::vector<RegistryTypeCase> CasesWithBytes() {
    std::vector<RegistryTypeCase> out;
    for (const RegistryTypeCase& c : kTypeCases)
        if (!c.bytes.empty()) out.push_back(c);
    return out;
}

// Joins the sandbox fixture with the table, so each row runs on a fresh registry.
class StoredValue : public RegistryTest, public ::testing::WithParamInterface<RegistryTypeCase> {};

TEST_P(StoredValue, KeepsItsTypeAndExactSize) {
    const RegistryTypeCase& c = GetParam();
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Types", key), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Value", c.type, c.bytes), ERROR_SUCCESS);

    // Starting at 99 shows that the call itself filled in the type.
    DWORD type = 99, size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "Value", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.bytes.size());

    // A fresh connection to the database file reads the same through the same handle.
    ResetPlatformState();
    EXPECT_EQ(Query(key, "Value"), Stored(c.type, c.bytes));
}

// A suite of its own, so that it can be run over fewer rows than its base.
class StoredValueWithBytes : public StoredValue {};

TEST_P(StoredValueWithBytes, BufferOneByteShortGivesMoreDataAndTheSizeNeeded) {
    const RegistryTypeCase& c = GetParam();
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Types", key), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Value", c.type, c.bytes), ERROR_SUCCESS);

    // Needs at least one byte, as 0 - 1 would wrap round to a huge length. EmptyText qualifies
    // with its terminator alone: 1 byte stored, a buffer of 0.
    std::string buffer(c.bytes.size() - 1, 'x');
    DWORD type = 99, size = static_cast<DWORD>(buffer.size());
    EXPECT_EQ(RegQueryValueEx(key, "Value", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, c.bytes.size());
    EXPECT_EQ(type, c.type);
    // The fill of 'x' shows that a refused read leaves the buffer untouched instead of copying
    // what would fit.
    EXPECT_EQ(buffer, std::string(c.bytes.size() - 1, 'x'));
}

INSTANTIATE_TEST_SUITE_P(Registry, StoredValue, ::testing::ValuesIn(kTypeCases), testkit::RowName());
// Of the eight rows only EmptyBinary drops out, which leaves seven here.
INSTANTIATE_TEST_SUITE_P(Registry, StoredValueWithBytes, ::testing::ValuesIn(CasesWithBytes()), testkit::RowName());

// ---- names -------------------------------------------------------------------------

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheCaseTheyWereCreatedWith) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\FrontEnd\\Working Directories", key), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Caf\xE9 Mail", REG_SZ, NulText("1")), ERROR_SUCCESS);
    // 0xC9 and 0xE9 are the two cases of the same accented letter in Windows-1252, so this
    // overwrites the first value: one name remains, in its first spelling, with the data "2".
    ASSERT_EQ(Set(key, "CAF\xC9 MAIL", REG_SZ, NulText("2")), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), std::vector<std::string>{"Caf\xE9 Mail"});
    EXPECT_EQ(Query(key, "caf\xE9 mail"), Stored(REG_SZ, NulText("2")));

    Key again;
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "SOFTWARE\\quillmark\\FRONTEND\\working directories", again), ERROR_SUCCESS);
    EXPECT_EQ(Query(again, "Caf\xE9 Mail"), Stored(REG_SZ, NulText("2")));

    DWORD disposition = 0;
    Key same;
    // This key came into being as a parent of the one created above, so it counts as existing, and
    // asking in another case does not rename it.
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "software\\QUILLMARK\\frontend", same, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    Key parent;
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Quillmark", parent), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(parent), std::vector<std::string>{"FrontEnd"});
}

TEST_F(RegistryTest, NullAndEmptyNamesAreTheDefaultValue) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Default", key), ERROR_SUCCESS);
    DWORD size = 0;
    // Creating a key does not create its default value.
    EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(Set(key, nullptr, REG_SZ, NulText("Quillmark.Section")), ERROR_SUCCESS);
    // Written with a null name and read with an empty one: both reach the same value, which
    // enumerates under the empty name.
    EXPECT_EQ(Query(key, ""), Stored(REG_SZ, NulText("Quillmark.Section")));
    EXPECT_EQ(ValueNames(key), std::vector<std::string>{""});

    EXPECT_EQ(RegDeleteValue(key, ""), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // The delete by the empty name already removed it, so the null name finds nothing.
    EXPECT_EQ(RegDeleteValue(key, nullptr), ERROR_FILE_NOT_FOUND);
}

// ---- enumeration and key information ------------------------------------------------

TEST_F(RegistryTest, ValuesEnumerateInCreationOrderAndAnOverwriteKeepsItsPlace) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Order", key), ERROR_SUCCESS);
    for (const char* name : {"B", "A", "C"}) ASSERT_EQ(Set(key, name, REG_SZ, NulText(name)), ERROR_SUCCESS);
    // Finds "A" in spite of the case and changes its type and data, but neither its spelling nor
    // its second place.
    ASSERT_EQ(Set(key, "a", REG_DWORD, std::string(4, '\x01')), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(Query(key, "A"), Stored(REG_DWORD, std::string(4, '\x01')));

    ASSERT_EQ(RegDeleteValue(key, "b"), ERROR_SUCCESS);
    // The new value goes to the end and does not fill the gap left by "B".
    ASSERT_EQ(Set(key, "D", REG_SZ, NulText("D")), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"A", "C", "D"}));

    char name[8];
    DWORD cch = sizeof name;
    // Three values have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(RegEnumValue(key, 3, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, SubkeysEnumerateInNameOrder) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Keys", key), ERROR_SUCCESS);
    for (const char* name : {"Zeta", "alpha", "Beta"}) {
        // Declared inside the loop, so that each handle is closed before the next one is opened.
        Key sub;
        ASSERT_EQ(Create(key, name, sub), ERROR_SUCCESS);
    }
    // The order ignores case: by plain bytes "Beta" and "Zeta" would both come before "alpha".
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"alpha", "Beta", "Zeta"}));
    char name[8];
    EXPECT_EQ(RegEnumKey(key, 3, name, sizeof name), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, QueryInfoKeyGivesCountsAndLongestLengths) {
    Key key, shortSub, longSub;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Info", key), ERROR_SUCCESS);
    ASSERT_EQ(Create(key, "ab", shortSub), ERROR_SUCCESS);
    ASSERT_EQ(Create(key, "abcde", longSub), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "x", REG_BINARY, std::string(10, 'z')), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "longname", REG_SZ, NulText("1")), ERROR_SUCCESS);

    // Starting at 99 tells a count of 0 that was written from a variable that was left alone.
    DWORD subKeys = 99, maxSub = 99, values = 99, maxName = 99, maxData = 99;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &values, &maxName, &maxData,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    // Lengths leave out the terminator for names but include it in data: subkeys "ab" and "abcde"
    // give 2 and 5, values "x" and "longname" give 2 and 8, and data of 10 and 2 bytes gives 10.
    EXPECT_EQ((std::vector<DWORD>{subKeys, maxSub, values, maxName, maxData}), (std::vector<DWORD>{2, 5, 2, 8, 10}));

    ASSERT_EQ(RegQueryInfoKey(shortSub, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &values, &maxName,
                              &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    // A key with nothing in it must write zeros over the numbers of the first call.
    EXPECT_EQ((std::vector<DWORD>{subKeys, maxSub, values, maxName, maxData}), (std::vector<DWORD>{0, 0, 0, 0, 0}));
}

TEST_F(RegistryTest, EnumerationBuffersTooSmallGiveMoreData) {
    Key key, sub;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Buffers", key), ERROR_SUCCESS);
    ASSERT_EQ(Create(key, "Sub", sub), ERROR_SUCCESS);
    ASSERT_EQ(Set(key, "Name", REG_SZ, NulText("abcdef")), ERROR_SUCCESS);
    char name[16];
    BYTE data[16];

    // The name needs its length + 1 characters.
    DWORD cch = 4;
    EXPECT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    cch = 5;
    EXPECT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // On return the count leaves out the terminator: 5 went in, 4 comes back.
    EXPECT_EQ(cch, 4u);
    EXPECT_EQ(std::string(name), "Name");

    // Data one byte short: the size needed comes back; without a buffer only the size.
    DWORD type = 0, size = 6;
    cch = sizeof name;
    EXPECT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, &type, data, &size), ERROR_MORE_DATA);
    // Six letters and the terminator make 7 bytes.
    EXPECT_EQ(size, 7u);
    // A size of 0 is no error here, since there is no buffer that could be too small.
    size = 0;
    cch = sizeof name;
    EXPECT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(type, REG_SZ);

    // Subkey names follow the same rule: "Sub" is refused with room for 3, fits into 4 and reports
    // 3.
    cch = 3;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    cch = 4;
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(cch, 3u);
    // This call takes the size by value, so it can only refuse and not tell the length needed.
    EXPECT_EQ(RegEnumKey(key, 0, name, 3), ERROR_MORE_DATA);
}

// ---- deleting ----------------------------------------------------------------------

TEST_F(RegistryTest, DeleteKeyRefusesSubkeysAndShDeleteKeyRemovesTheTree) {
    Key leaf;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Tree\\Mid\\Leaf", leaf), ERROR_SUCCESS);
    ASSERT_EQ(Set(leaf, "v", REG_SZ, NulText("1")), ERROR_SUCCESS);

    // Mid lies below Tree, so the plain delete is refused; the next line checks that nothing
    // further down was lost.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Tree"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Query(leaf, "v"), Stored(REG_SZ, NulText("1")));
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Missing"), ERROR_FILE_NOT_FOUND);

    // Removes the key with all that is below it, again matching the path without regard to case.
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, "software\\QUILLMARK\\tree"), ERROR_SUCCESS);
    Key gone;
    EXPECT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Tree", gone), ERROR_FILE_NOT_FOUND);

    // The handle of the deleted key fails from now on, even when the path is made again.
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(leaf, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
    // Writing through the old handle must not bring the key back to life.
    EXPECT_EQ(Set(leaf, "w", REG_SZ, NulText("2")), ERROR_KEY_DELETED);
    Key again;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Tree\\Mid\\Leaf", again), ERROR_SUCCESS);
    // The key made again is a new one and starts empty; the old value "v" does not return.
    EXPECT_EQ(ValueNames(again), std::vector<std::string>{});
    EXPECT_EQ(RegQueryValueEx(leaf, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);

    // Goes from the leaf upwards, because a key can be deleted this way only once it has no
    // subkeys.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Tree\\Mid\\Leaf"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Tree\\Mid"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, RootsCannotBeDeleted) {
    Key user;
    // Opens the root itself with full access, so the refusal below comes from its being a root and
    // not from missing rights.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "", 0, KEY_ALL_ACCESS, user.Out()), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(user, ""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(SHDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);
}

// ---- roots, handles, access ----------------------------------------------------------

TEST_F(RegistryTest, ClassesRootIsTheUsersSoftwareClasses) {
    Key ext;
    ASSERT_EQ(Create(HKEY_CLASSES_ROOT, ".sec", ext), ERROR_SUCCESS);
    ASSERT_EQ(Set(ext, "", REG_SZ, NulText("Quillmark.Section")), ERROR_SUCCESS);
    Key seen;
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Classes\\.sec", seen), ERROR_SUCCESS);
    // Written through the classes root and read through the user's key: both paths lead to one
    // stored value.
    EXPECT_EQ(Query(seen, nullptr), Stored(REG_SZ, NulText("Quillmark.Section")));

    Key verb, viaRoot;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Classes\\Quillmark.Section\\shell", verb), ERROR_SUCCESS);
    // The other direction: a key made below Software\Classes is found through the classes root, in
    // any case.
    EXPECT_EQ(OpenKey(HKEY_CLASSES_ROOT, "quillmark.section\\SHELL", viaRoot), ERROR_SUCCESS);
}

TEST_F(RegistryTest, MachineAndUserHivesAreSeparate) {
    Key user, machine;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Hive", user), ERROR_SUCCESS);
    ASSERT_EQ(Create(HKEY_LOCAL_MACHINE, "Software\\Quillmark\\Hive", machine), ERROR_SUCCESS);
    ASSERT_EQ(Set(user, "Who", REG_SZ, NulText("user")), ERROR_SUCCESS);
    ASSERT_EQ(Set(machine, "Who", REG_SZ, NulText("machine")), ERROR_SUCCESS);
    // The same path under both roots holds two values; were the hives shared, the later "machine"
    // would show up here.
    EXPECT_EQ(Query(user, "Who"), Stored(REG_SZ, NulText("user")));
    EXPECT_EQ(Query(machine, "Who"), Stored(REG_SZ, NulText("machine")));
    Key classes;
    EXPECT_EQ(Create(HKEY_CLASSES_ROOT, ".qm", classes), ERROR_SUCCESS);
    Key notInMachine;
    // What is created through the classes root lands in the user's hive only.
    EXPECT_EQ(OpenKey(HKEY_LOCAL_MACHINE, "Software\\Classes\\.qm", notInMachine), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, CreateTellsNewFromExistingAndEmptyPathsGiveTheSameKey) {
    Key first, second;
    DWORD disposition = 0;
    // The trailing backslash does not count: the path without it finds the same key in the next
    // call.
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\New\\Deep\\", first, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\New\\Deep", second, &disposition), ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    // A plain HKEY on purpose: it receives the very handle that first already closes, and a second
    // Key would close it twice.
    HKEY same = 0;
    EXPECT_EQ(RegOpenKey(first, "", &same), ERROR_SUCCESS);
    EXPECT_EQ(same, static_cast<HKEY>(first));
    EXPECT_EQ(RegCreateKey(first, nullptr, &same), ERROR_SUCCESS);
    EXPECT_EQ(same, static_cast<HKEY>(first));
}

TEST_F(RegistryTest, HandlesGrantOnlyTheAccessAskedFor) {
    Key made, reader, writer;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Access", made), ERROR_SUCCESS);
    ASSERT_EQ(Set(made, "v", REG_SZ, NulText("1")), ERROR_SUCCESS);
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Access", reader, KEY_READ), ERROR_SUCCESS);
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Access", writer, KEY_WRITE), ERROR_SUCCESS);

    // The rights belong to the handle, not to the key: the same write succeeds further down
    // through writer.
    EXPECT_EQ(Set(reader, "v", REG_SZ, NulText("2")), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(reader, "v"), ERROR_ACCESS_DENIED);
    DWORD size = 0;
    // Write access does not include reading, not even a query for the size alone.
    EXPECT_EQ(RegQueryValueEx(writer, "v", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Set(writer, "v", REG_SZ, NulText("3")), ERROR_SUCCESS);
    EXPECT_EQ(Query(reader, "v"), Stored(REG_SZ, NulText("3")));
    Key sub;
    // Creating a subkey needs write access on the handle it starts from.
    EXPECT_EQ(Create(reader, "Sub", sub), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, BadHandlesAndPathsAreRefused) {
    DWORD size = 0;
    // A number that was never given out as a handle.
    EXPECT_EQ(RegQueryValueEx(0x1234, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    // Closing a predefined root succeeds but does not put it out of use, as the next create shows.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // A plain HKEY, because the test closes the key itself and checks the second close.
    HKEY key = 0;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Quillmark", &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "\\Software", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
    // The variable still held the closed handle, so 0 shows that a failed open clears it.
    EXPECT_EQ(key, 0u);
}

TEST_F(RegistryTest, HandleIntoTheDatabaseOfAnotherSandboxIsInvalid) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark", key), ERROR_SUCCESS);
    // The newer sandbox brings another database into use while the key's own one still exists; the
    // old handle must not reach into the new database.
    testkit::Sandbox other;
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

// ---- storage -------------------------------------------------------------------------

TEST_F(RegistryTest, KeysLiveInTheConfigFolderDatabase) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark", key), ERROR_SUCCESS);
    // The first key created is enough to make the file.
    EXPECT_TRUE(std::filesystem::is_regular_file(sandbox.Root() / "config/Quillmark/registry.db"));
}

TEST_F(RegistryTest, FailedWriteChangesNothing) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Fault", key), ERROR_SUCCESS);
    // Counted from here, the second write fails, and only that one: the third goes through again.
    fault::Arm("registry.write", 2);
    EXPECT_EQ(Set(key, "First", REG_SZ, NulText("1")), ERROR_SUCCESS);
    EXPECT_EQ(Set(key, "First", REG_SZ, NulText("2")), ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(Set(key, "Second", REG_SZ, NulText("3")), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"First", "Second"}));
    // The failed overwrite leaves the earlier data in place, neither "2" nor a missing value.
    EXPECT_EQ(Query(key, "First"), Stored(REG_SZ, NulText("1")));
}

TEST_F(RegistryTest, ABatchMakesAllItsChangesOrNone) {
    // A step without a value deletes the key with everything below it; a step with one stores it
    // as text and creates the key if needed. "Gone" does not exist, and deleting it must not make
    // the batch fail.
    const std::vector<RegBatchStep> steps = {{"Software\\Quillmark\\Batch\\Old", "", std::nullopt},
                                             {"Software\\Quillmark\\Batch\\New", "A", "1"},
                                             {"Software\\Quillmark\\Batch\\Gone", "", std::nullopt},
                                             {"Software\\Quillmark\\Batch\\New", "B", "2"}};
    Key old;
    // The extra level below Old shows that a batch, unlike RegDeleteKey, also deletes keys with
    // subkeys.
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Batch\\Old\\Below", old), ERROR_SUCCESS);
    fault::Arm("registry.write", 1);
    EXPECT_EQ(RegWriteBatch(HKEY_CURRENT_USER, steps), ERROR_REGISTRY_IO_FAILED);
    Key batch;
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Batch", batch), ERROR_SUCCESS);
    // After the failure Old is still there and New was not made, so no step took effect by itself.
    EXPECT_EQ(SubkeyNames(batch), (std::vector<std::string>{"Old"}));

    // The fault is used up, so the same steps now go through together.
    EXPECT_EQ(RegWriteBatch(HKEY_CURRENT_USER, steps), ERROR_SUCCESS);
    EXPECT_EQ(SubkeyNames(batch), (std::vector<std::string>{"New"}));
    Key made;
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Batch\\New", made), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(made), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Query(made, "B"), Stored(REG_SZ, NulText("2")));
    // A step has to name a key below the root; the root itself is refused.
    EXPECT_EQ(RegWriteBatch(HKEY_CURRENT_USER, {{"", "A", "1"}}), ERROR_ACCESS_DENIED);
}

// ---- several processes -----------------------------------------------------------------

std::string WriterProgram() { return (testkit::TestProgramFolder() / "registry_writer").string(); }

// Starts a program with an argument vector and this process's environment plus `extraEnv`.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
    // Both lists only point into the strings of the parameters, which must stay unchanged until
    // the program is started. The first argument is the program's path, so args must not be empty.
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The child needs this environment to reach the same database. Extra entries are added at the
    // end and do not replace one of the same name.
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    for (const std::string& e : extraEnv) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    // A failed start gives -1, which Outcome reports as "not started".
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 ? pid : -1;
}

// How a child ended: "exit N" or "signal N".
std::string Outcome(pid_t pid) {
    int status = 0;
    // The check on pid comes first because waitpid(-1) would wait for any child, perhaps for
    // another writer.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return "not started";
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

void ExpectItems(HKEY key, int writer, int count) {
    for (int n = 0; n < count; ++n) {
        // The same writer and number give the item that the program stored, so the expected data
        // need not be passed between processes.
        registry_writer::Item item = registry_writer::ItemOf(writer, n);
        EXPECT_EQ(Query(key, item.name.c_str()), Stored(item.type, item.bytes)) << item.name;
    }
}

TEST_F(RegistryTest, EightProcessesWritingAtOnceLoseNothing) {
    constexpr int kWriters = 8;
    constexpr int kCount = 200;
    std::vector<pid_t> pids;
    // All writers are started before the first is waited for, so that their writes overlap.
    for (int w = 0; w < kWriters; ++w)
        pids.push_back(Spawn({WriterProgram(), std::to_string(w), std::to_string(kCount)}));
    for (pid_t pid : pids) EXPECT_EQ(Outcome(pid), "exit 0");

    Key key;
    // The test never creates this key itself: the writers do, so making the key is part of the
    // contest too.
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, registry_writer::kKeyPath, key), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    // 8 writers with 200 values each make 1600; a lower number would mean lost values or names
    // used twice.
    EXPECT_EQ(values, static_cast<DWORD>(kWriters * kCount));
    for (int w = 0; w < kWriters; ++w) ExpectItems(key, w, kCount);
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Opens the file with SQLite directly, so the result does not depend on the registry code
    // under test.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        // The text belongs to the statement and is gone once that is finalized, so it is copied
        // into the string first.
        result = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                                                  : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    // Also needed after a failed open, which can still leave a connection object behind; closing a
    // null one does nothing.
    sqlite3_close(db);
    return result;
}

TEST_F(RegistryTest, WriterKilledInsideATransactionLeavesWhatWasCommitted) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, registry_writer::kKeyPath, key), ERROR_SUCCESS);
    // Written by this process, so it does not count towards the writer's 50 writes.
    ASSERT_EQ(Set(key, "Before", REG_SZ, NulText("kept")), ERROR_SUCCESS);

    // The writer's 50th write is its value 49: killed after the change, before the commit.
    pid_t pid = Spawn({WriterProgram(), "3", "200"}, {"QM_FAULT=registry.write:50:exit"});
    // The death by signal proves that the fault struck; an "exit 0" would mean that the writer ran
    // to its end.
    EXPECT_EQ(Outcome(pid), "signal " + std::to_string(SIGKILL));

    std::vector<std::string> expected{"Before"};
    // Writes 1 to 49 are the values 0 to 48; they follow "Before" because values enumerate in
    // creation order.
    for (int n = 0; n < 49; ++n) expected.push_back(registry_writer::ItemOf(3, n).name);
    EXPECT_EQ(ValueNames(key), expected);
    EXPECT_EQ(Query(key, "Before"), Stored(REG_SZ, NulText("kept")));
    ExpectItems(key, 3, 49);
    // The database must be whole as well as hold the right values after the kill.
    EXPECT_EQ(IntegrityCheck(sandbox.Root() / "config/Quillmark/registry.db"), "ok");
}

// What moves the change count: each step with whether it must. Reads and failed writes leave
// every value as it was; a commit of this process or of another one does not.
TEST_F(RegistryTest, ChangeCountMovesWithCommittedChangesOnly) {
    Key key;
    ASSERT_EQ(Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Count", key), ERROR_SUCCESS);
    // Done before the steps, so that these commits do not count as movement of the first one.
    ASSERT_EQ(Set(key, "Kept", REG_SZ, NulText("1")), ERROR_SUCCESS);
    struct Step {
        const char* name;
        std::function<void()> act;
        bool moves;
    };
    // The order matters: the steps share one key, and "Kept" has to exist until the last step
    // deletes it.
    const std::vector<Step> steps = {
        {"nothing", [] {}, false},
        {"a read", [&] { Query(key, "Kept"); }, false},
        {"opening an existing key",
         [] {
             Key again;
             OpenKey(HKEY_CURRENT_USER, "Software\\Quillmark\\Count", again);
         },
         false},
        {"a write of this process", [&] { Set(key, "Kept", REG_SZ, NulText("2")); }, true},
        {"a failed write",
         [&] {
             // The write right after uses the fault up, so the later steps are not hit by it.
             fault::Arm("registry.write", 1);
             Set(key, "Kept", REG_SZ, NulText("3"));
         },
         false},
        {"a write of another process",
         [] {
             // One value from another process is enough: the count must also follow commits made
             // elsewhere.
             EXPECT_EQ(Outcome(Spawn({WriterProgram(), "1", "1"})), "exit 0");
         },
         true},
        {"a new key",
         [] {
             Key made;
             Create(HKEY_CURRENT_USER, "Software\\Quillmark\\Count\\New", made);
         },
         true},
        {"a deleted value", [&] { RegDeleteValue(key, "Kept"); }, true},
    };
    for (const Step& step : steps) {
        const unsigned long long before = RegChangeCount();
        step.act();
        // Only a difference is asked for, not an increase by one, so a step may commit more than
        // once.
        EXPECT_EQ(RegChangeCount() != before, step.moves) << step.name;
    }
}

TEST_F(RegistryTest, ChangeCountMovesWhenAnotherDatabaseComesInUse) {
    const unsigned long long before = RegChangeCount();
    // Nothing is written here; the change of database alone has to move the count, since values
    // read earlier no longer apply.
    testkit::Sandbox other;
    EXPECT_NE(RegChangeCount(), before);
}

// ---- VB settings -----------------------------------------------------------------------

constexpr const char* kVbSection = "Software\\VB and VBA Program Settings\\Quillmark\\Settings";

TEST_F(RegistryTest, VbSettingsRoundTripAsTextValues) {
    // Nothing is stored yet, so the default comes back.
    EXPECT_EQ(vb::GetSetting("Quillmark", "Settings", "MainLeft", "1000"), "1000");
    ASSERT_TRUE(vb::SaveSetting("Quillmark", "Settings", "MainLeft", "1200"));
    ASSERT_TRUE(vb::SaveSetting("Quillmark", "Settings", "Empty", ""));
    EXPECT_EQ(vb::GetSetting("QUILLMARK", "settings", "mainleft", "1000"), "1200");
    // A setting stored as empty counts as present, so the default "x" is not used.
    EXPECT_EQ(vb::GetSetting("Quillmark", "Settings", "Empty", "x"), "");
    EXPECT_EQ(vb::GetSetting("Quillmark", "Settings", "Missing"), "");

    Key key;
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, kVbSection, key), ERROR_SUCCESS);
    // The settings are ordinary text values with their terminator, so an empty one takes up 1
    // byte.
    EXPECT_EQ(Query(key, "MainLeft"), Stored(REG_SZ, NulText("1200")));
    EXPECT_EQ(Query(key, "Empty"), Stored(REG_SZ, NulText("")));
    // Without an application name the save is refused.
    EXPECT_EQ(vb::SaveSetting("", "Settings", "MainLeft", "1"), false);
}

TEST_F(RegistryTest, VbGetAllSettingsListsTheTextValuesInOrder) {
    // A section that does not exist gives an empty list.
    EXPECT_EQ(vb::GetAllSettings("Quillmark", "Settings"), Settings{});
    ASSERT_TRUE(vb::SaveSetting("Quillmark", "Settings", "Re-Open Last", "True"));
    ASSERT_TRUE(vb::SaveSetting("Quillmark", "Settings", "Splitter", "2000"));
    Key key;
    // Full access, because the next line writes through this key and the helper's default would be
    // refused.
    ASSERT_EQ(OpenKey(HKEY_CURRENT_USER, kVbSection, key, KEY_ALL_ACCESS), ERROR_SUCCESS);
    // A number among the texts: the list leaves it out, and reading it as a setting gives the
    // default instead.
    ASSERT_EQ(Set(key, "Count", REG_DWORD, std::string(4, '\0')), ERROR_SUCCESS);
    // Saving under another spelling changes the data only; the name keeps its first spelling and
    // its place ahead of "Splitter".
    ASSERT_TRUE(vb::SaveSetting("Quillmark", "Settings", "re-open last", "False"));

    EXPECT_EQ(vb::GetAllSettings("Quillmark", "Settings"), (Settings{{"Re-Open Last", "False"}, {"Splitter", "2000"}}));
    EXPECT_EQ(vb::GetSetting("Quillmark", "Settings", "Count", "none"), "none");
}

TEST_F(RegistryTest, VbDeleteSettingTellsWhetherThereWasSomethingToDelete) {
    ASSERT_TRUE(vb::SaveSetting("Quillmark", "Settings", "A", "1"));
    ASSERT_TRUE(vb::SaveSetting("Quillmark", "Settings", "B", "2"));
    ASSERT_TRUE(vb::SaveSetting("Quillmark", "Masters", "Default Master", "C:\\QMSGML"));

    EXPECT_EQ(vb::DeleteSetting("Quillmark", "Settings", "a"), true);
    // The delete before it, in the other case, already took the value, so there is nothing left to
    // delete.
    EXPECT_EQ(vb::DeleteSetting("Quillmark", "Settings", "A"), false);
    EXPECT_EQ(vb::GetAllSettings("Quillmark", "Settings"), (Settings{{"B", "2"}}));

    // Without a setting name the whole section goes; "Masters" beside it must stay, as the check
    // further down shows.
    EXPECT_EQ(vb::DeleteSetting("Quillmark", "SETTINGS"), true);
    EXPECT_EQ(vb::DeleteSetting("Quillmark", "Settings"), false);
    EXPECT_EQ(vb::GetSetting("Quillmark", "Settings", "B", "gone"), "gone");
    EXPECT_EQ(vb::GetSetting("Quillmark", "Masters", "Default Master"), "C:\\QMSGML");

    // An empty section name is refused and not taken as "all sections"; the next call still finds
    // something to delete.
    EXPECT_EQ(vb::DeleteSetting("Quillmark", ""), false);
    // With the application alone, all its remaining sections go, so the same call gives false the
    // second time.
    EXPECT_EQ(vb::DeleteSetting("quillmark"), true);
    EXPECT_EQ(vb::GetSetting("Quillmark", "Masters", "Default Master", "gone"), "gone");
    EXPECT_EQ(vb::DeleteSetting("Quillmark"), false);
}

}  // namespace
