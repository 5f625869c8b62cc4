/*
 * Checks reading and writing of INI files against exact bytes, return counts and error codes. Most
 * tests lay a file down in a sandbox drive, call the profile functions with a Windows name and
 * compare the buffer or the host file afterwards. The write tests often list the folder too, since
 * a rewrite goes through a temporary file and a rename and must leave neither that file nor a lock
 * behind. Later tests cover cached reads, refused and failed writes, and writers that run at the
 * same time or are killed halfway.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "platform/cp1252.h"
#include "platform/fault.h"
#include "platform/find.h"
#include "platform/last_error.h"
#include "platform/read_cache.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/settled_stamps.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using win::DWORD;
using win::UINT;

std::vector<std::string> ProfileEntriesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory is read in no fixed order, so the names are sorted to compare with a literal
    // list. The order is by bytes, capitals before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

// Parameter rows print as their names.
template <class Row>
requires requires(const Row& r) { r.name; }
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class Profile : public ::testing::Test {
protected:
    // A profile name without a folder, such as test.ini, is looked for here.
    fs::path WindowsFolder() const { return box.DriveFolder('C') / "WINDOWS"; }
    testkit::Sandbox box;
};

// The file the read cases read: in the Windows folder as test.ini and as C:\Data\test.ini.
const std::string kReadIni =
    "; settings of the test\r\n"
    "[Main]\r\n"
    "Name=Quill\r\n"
    "  Spaced  =   padded value   \r\n"
    "Double=\"  quoted  \"\r\n"
    "Single='single'\r\n"
    "Mixed=\"mixed'\r\n"
    "Empty=\r\n"
    "no entry here\r\n"
    "\r\n"
    "[ Other ]\n"
    "Key=lf line\n"
    "caf\xE9=accent\n";

struct ReadCase {
    const char* name;
    const char* file;
    const char* app;
    const char* key;
    const char* def;
    // Size of the whole buffer, with the closing NULs counted.
    DWORD size;
    std::string expect;  // the bytes the call writes at the head of the buffer
    // The count returned leaves out the last NUL. In a list the NUL after each name counts, so
    // "Main\0Other\0\0" gives 5 + 6 = 11.
    DWORD result;
};

class ProfileRead : public Profile, public ::testing::WithParamInterface<ReadCase> {};

// The buffer starts full of 'x', and what lies behind the expected bytes must still be 'x'.
// "Quill\0" in a buffer of 16 leaves ten of them. The expected bytes must not be longer than the
// size, as the subtraction below would wrap around.
TEST_P(ProfileRead, FillsTheBufferAsWindows) {
    const ReadCase& c = GetParam();
    testkit::Sandbox::WriteHost(WindowsFolder() / "test.ini", kReadIni);
    // The host folder is "data" while the rows ask for C:\DATA and C:\Data, so finding it depends
    // on matching without case.
    testkit::Sandbox::WriteHost(box.DriveFolder('C') / "data" / "test.ini", kReadIni);
    std::string buf(c.size, 'x');
    EXPECT_EQ(c.result, win::GetPrivateProfileString(c.app, c.key, c.def, buf.data(), c.size, c.file));
    EXPECT_EQ(c.expect + std::string(c.size - c.expect.size(), 'x'), buf);
}

// A single value that is too long is cut to size minus one: size 4 gives "Qui" and 3. A list is
// cut to size minus two, as it ends in two NULs: size 10 gives "Name\0Spa" and 8, and size 7 gives
// "Main\0" and 5. A null section lists the sections whatever the key is, and a null key lists the
// keys. The default applies to a missing key, section or file, but neither to an empty value nor
// to a list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"Value", "test.ini", "Main", "Name", "dflt", 16, "Quill\0"s, 5},
        ReadCase{"NamesWithoutCase", "test.ini", "MAIN", "nAmE", "dflt", 16, "Quill\0"s, 5},
        ReadCase{"Cp1252CaseFold", "test.ini", "other", "CAF\xC9", "", 16, "accent\0"s, 6},
        ReadCase{"BlanksAroundKeyAndValue", "test.ini", "Main", "Spaced", "", 16, "padded value\0"s, 12},
        ReadCase{"BlanksInHeaderAndLfLines", "test.ini", "Other", "Key", "", 16, "lf line\0"s, 7},
        ReadCase{"DoubleQuotesDropped", "test.ini", "Main", "Double", "", 16, "  quoted  \0"s, 10},
        ReadCase{"SingleQuotesDropped", "test.ini", "Main", "Single", "", 16, "single\0"s, 6},
        ReadCase{"UnmatchedQuotesKept", "test.ini", "Main", "Mixed", "", 16, "\"mixed'\0"s, 7},
        ReadCase{"EmptyValueIsNotDefault", "test.ini", "Main", "Empty", "dflt", 16, "\0"s, 0},
        ReadCase{"MissingKeyDefault", "test.ini", "Main", "Nope", "dflt", 16, "dflt\0"s, 4},
        ReadCase{"MissingSectionDefault", "test.ini", "Nope", "Name", "dflt", 16, "dflt\0"s, 4},
        ReadCase{"LineWithoutEqualsIsNoKey", "test.ini", "Main", "no entry here", "dflt", 16, "dflt\0"s, 4},
        ReadCase{"NullDefaultIsEmpty", "test.ini", "Main", "Nope", nullptr, 16, "\0"s, 0},
        ReadCase{"DefaultLosesTrailingBlanks", "test.ini", "Main", "Nope", " dflt \t ", 16, " dflt\0"s, 5},
        ReadCase{"ValueCut", "test.ini", "Main", "Name", "", 4, "Qui\0"s, 3},
        ReadCase{"DefaultCut", "test.ini", "Main", "Nope", "default", 4, "def\0"s, 3},
        ReadCase{"KeyList", "test.ini", "main", nullptr, "dflt", 48, "Name\0Spaced\0Double\0Single\0Mixed\0Empty\0\0"s,
                 38},
        ReadCase{"KeyListCut", "test.ini", "Main", nullptr, "", 10, "Name\0Spa\0\0"s, 8},
        ReadCase{"KeyListOfMissingSection", "test.ini", "Nope", nullptr, "dflt", 8, "\0\0"s, 0},
        ReadCase{"SectionList", "test.ini", nullptr, nullptr, "", 16, "Main\0Other\0\0"s, 11},
        ReadCase{"SectionListCut", "test.ini", nullptr, "Name", "", 8, "Main\0O\0\0"s, 6},
        ReadCase{"SectionListCutAtName", "test.ini", nullptr, nullptr, "", 7, "Main\0\0\0"s, 5},
        ReadCase{"PathMatchedWithoutCase", "C:\\DATA\\Test.INI", "Main", "Name", "", 16, "Quill\0"s, 5},
        ReadCase{"MissingFileDefault", "missing.ini", "Main", "Name", "dflt", 16, "dflt\0"s, 4},
        ReadCase{"MissingFileSectionList", "C:\\Data\\missing.ini", nullptr, nullptr, "", 8, "\0\0"s, 0}),
    testkit::RowName());

TEST_F(Profile, SectionNamesAndSectionEntries) {
    testkit::Sandbox::WriteHost(WindowsFolder() / "test.ini", kReadIni);
    std::string buf(16, 'x');
    // "Main\0" is 5 and "Other\0" 6, together 11; the list with its second closing NUL takes 12
    // bytes and the last four stay 'x'.
    EXPECT_EQ(11u, win::GetPrivateProfileSectionNames(buf.data(), 16, "test.ini"));
    EXPECT_EQ("Main\0Other\0\0xxxx"s, buf);
    EXPECT_EQ(6u, win::GetPrivateProfileSectionNames(buf.data(), 8, "test.ini"));
    EXPECT_EQ("Main\0O\0\0"s, buf.substr(0, 8));

    std::string entries(40, 'x');
    // Each of the two entries is 12 bytes with its NUL, so the count is 24. Entries come back as
    // key=value.
    EXPECT_EQ(24u, win::GetPrivateProfileSection("OTHER", entries.data(), 40, "test.ini"));
    EXPECT_EQ("Key=lf line\0caf\xE9=accent\0\0"s, entries.substr(0, 25));
    // 22 less the two closing NULs leaves 20: "Name=Quill\0" takes 11 and "Spaced=pa" the other 9.
    // The blanks around the equals sign in the file are already gone.
    EXPECT_EQ(20u, win::GetPrivateProfileSection("Main", entries.data(), 22, "test.ini"));
    EXPECT_EQ("Name=Quill\0Spaced=pa\0\0"s, entries.substr(0, 22));
}

// The first section of a name and the first key in it win. C stands only in the second [main], so
// asking for it gives the default 9.
TEST_F(Profile, RepeatedSectionsAndKeysReadAsTheirFirst) {
    testkit::Sandbox::WriteHost(WindowsFolder() / "twice.ini",
                                "Loose=0\r\n[Main]\r\nA=1\r\na=2\r\nB=3\r\n[main]\r\nA=4\r\nC=5\r\n[Other]\r\nA=6\r\n");
    char buf[40];
    EXPECT_EQ(1u, win::GetPrivateProfileInt("MAIN", "a", 0, "twice.ini"));
    EXPECT_EQ(9u, win::GetPrivateProfileInt("Main", "C", 9, "twice.ini")) << "a repeated section is not read";
    EXPECT_EQ(9u, win::GetPrivateProfileInt("", "Loose", 9, "twice.ini")) << "a line before any section is in none";
    EXPECT_EQ(6u, win::GetPrivateProfileInt("other", "A", 0, "twice.ini"));
    // The key list names A once although the section has both "A=1" and "a=2"; reading the whole
    // section further down returns both lines.
    EXPECT_EQ(4u, win::GetPrivateProfileString("main", nullptr, "", buf, sizeof buf, "twice.ini"));
    EXPECT_EQ("A\0B\0\0"s, std::string(buf, 5));
    EXPECT_EQ(11u, win::GetPrivateProfileSectionNames(buf, sizeof buf, "twice.ini"));
    EXPECT_EQ("Main\0Other\0\0"s, std::string(buf, 12));
    EXPECT_EQ(12u, win::GetPrivateProfileSection("Main", buf, sizeof buf, "twice.ini"));
    EXPECT_EQ("A=1\0a=2\0B=3\0\0"s, std::string(buf, 13));
}

// The reader is made before the write, so it goes on answering 1 while a reader made afterwards
// sees 2.
TEST_F(Profile, AReaderAnswersAsTheFileStoodWhenItWasMade) {
    fs::path host = WindowsFolder() / "read.ini";
    testkit::Sandbox::WriteHost(host, "[Main]\r\nA=1\r\nName=\" Quill \"\r\n");
    const win::ProfileReader reader("read.ini");
    EXPECT_EQ(win::TRUE, win::WritePrivateProfileString("Main", "A", "2", "read.ini"));
    EXPECT_EQ(1u, reader.GetInt("main", "a", 0));
    // A size of 4 leaves room for three characters. The quotes are dropped but the blank inside
    // them stays, so " Quill " is cut to " Qu".
    EXPECT_EQ(" Qu", reader.Value("Main", "Name", "", 4));
    EXPECT_EQ("dflt", reader.Value("Main", "Nope", "dflt  ", 16));
    // A size of 0 gives an empty string even though A has a value.
    EXPECT_EQ("", reader.Value("Main", "A", "", 0));
    EXPECT_EQ(2u, win::ProfileReader("read.ini").GetInt("Main", "A", 0));
}

struct IntCase {
    const char* name;
    const char* line;
    int def;
    UINT expect;
};

class ProfileInt : public Profile, public ::testing::WithParamInterface<IntCase> {};

// The section is written as [S] and asked for as "s". A row whose line has another key tests the
// default.
TEST_P(ProfileInt, ReadsTheLeadingNumber) {
    testkit::Sandbox::WriteHost(WindowsFolder() / "int.ini", "[S]\r\n"s + GetParam().line + "\r\n");
    EXPECT_EQ(GetParam().expect, win::GetPrivateProfileInt("s", "N", GetParam().def, "int.ini"));
}

// Reading stops at the first character that does not fit, so "12abc" is 12 and "abc" is 0, not the
// default. The default is used only when the key is missing or its value empty. Negative numbers
// wrap into the unsigned result: a default of -1 comes back as 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileInt,
    ::testing::Values(IntCase{"Decimal", "N=42", 7, 42}, IntCase{"LeadingBlanksInQuotes", "N=\"  12\"", 7, 12},
                      IntCase{"Negative", "N=-42", 7, static_cast<UINT>(-42)}, IntCase{"Plus", "N=+5", 7, 5},
                      IntCase{"StopsAtFirstOther", "N=12abc", 7, 12}, IntCase{"NoDigitsIsZero", "N=abc", 7, 0},
                      IntCase{"SignAloneIsZero", "N=-", 7, 0}, IntCase{"Hexadecimal", "N=0x1F", 7, 31},
                      IntCase{"EmptyValueDefault", "N=", 7, 7}, IntCase{"MissingKeyDefault", "M=1", 7, 7},
                      IntCase{"NegativeDefault", "M=1", -1, 0xFFFFFFFFu}),
    testkit::RowName());

struct WriteCase {
    const char* name;
    const char* before;  // null: no file
    const char* app;
    const char* key;
    const char* value;
    const char* after;  // null: no file
};

class ProfileWrite : public Profile, public ::testing::WithParamInterface<WriteCase> {};

// Besides the bytes of the file this checks the folder listing, so a leftover lock or temporary
// file fails a row even when the text is right.
TEST_P(ProfileWrite, RewritesTheFileAsWindows) {
    const WriteCase& c = GetParam();
    fs::path host = WindowsFolder() / "edit.ini";
    if (c.before != nullptr) testkit::Sandbox::WriteHost(host, c.before);
    EXPECT_EQ(win::TRUE, win::WritePrivateProfileString(c.app, c.key, c.value, "edit.ini"));
    if (c.after != nullptr) {
        EXPECT_EQ(c.after, testkit::Sandbox::ReadHost(host));
        EXPECT_EQ(std::vector<std::string>{"edit.ini"}, ProfileEntriesIn(WindowsFolder()))
            << "no lock or temporary file is left";
    } else {
        // Deleting from a file that does not exist still succeeds but must not create one.
        EXPECT_EQ(std::vector<std::string>{}, ProfileEntriesIn(WindowsFolder()));
    }
}

// A change rewrites the whole file with CR LF, while a write that would leave the same line
// touches nothing: "A=1" over "A=1" keeps its LF lines, but over "A = 1" it does not. A replaced
// key keeps its spelling and loses the blanks around it. New keys go after the section's last line
// that is not blank, so C=3 lands before the empty line. Deleting section A takes the empty line
// behind it along.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"CreatesFileSectionAndKey", nullptr, "Main", "Name", "Quill", "[Main]\r\nName=Quill\r\n"},
        WriteCase{"AddsKeyAtSectionEnd", "[Main]\r\nA=1\r\n\r\n[Other]\r\nB=2\r\n", "Main", "C", "3",
                  "[Main]\r\nA=1\r\nC=3\r\n\r\n[Other]\r\nB=2\r\n"},
        WriteCase{"ReplacesValueKeepingNameCase", "[MAIN]\r\n  Name = old \r\n", "main", "NAME", "new",
                  "[MAIN]\r\nName=new\r\n"},
        WriteCase{"AppendsSectionAfterBlankLine", "[Main]\r\nA=1\r\n", "New", "K", "v",
                  "[Main]\r\nA=1\r\n\r\n[New]\r\nK=v\r\n"},
        WriteCase{"EndsLastLineFirst", "[Main]\r\nA=1", "Main", "B", "2", "[Main]\r\nA=1\r\nB=2\r\n"},
        WriteCase{"RewritesLfLinesWithCrLf", "[Main]\nA=1\n", "Main", "A", "2", "[Main]\r\nA=2\r\n"},
        WriteCase{"KeepsCommentsAndOtherLines", "; top\r\n[Main]\r\n; note\r\nA=1\r\nnot an entry\r\n", "Main", "B",
                  "2", "; top\r\n[Main]\r\n; note\r\nA=1\r\nnot an entry\r\nB=2\r\n"},
        WriteCase{"Cp1252NamesWithoutCase", "[Caf\xE9]\r\n\xC9t\xE9=1\r\n", "CAF\xC9", "\xE9T\xC9", "2",
                  "[Caf\xE9]\r\n\xC9t\xE9=2\r\n"},
        WriteCase{"ValueWrittenAsGiven", nullptr, "Main", "A", " x ", "[Main]\r\nA= x \r\n"},
        WriteCase{"EmptyValue", "[Main]\r\n", "Main", "A", "", "[Main]\r\nA=\r\n"},
        WriteCase{"NullValueDeletesKey", "[Main]\r\nA=1\r\nB=2\r\n", "Main", "a", nullptr, "[Main]\r\nB=2\r\n"},
        WriteCase{"NullKeyDeletesSection", "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n", "a", nullptr, "x", "[B]\r\nb=1\r\n"},
        WriteCase{"DeletingMissingKeyLeavesFile", "[Main]\nA=1\n", "Main", "Z", nullptr, "[Main]\nA=1\n"},
        WriteCase{"SameLineAgainLeavesFile", "[Main]\nA=1\n", "main", "A", "1", "[Main]\nA=1\n"},
        WriteCase{"SameValueOtherSpacingRewrites", "[Main]\nA = 1\n", "Main", "A", "1", "[Main]\r\nA=1\r\n"},
        WriteCase{"DeletingFromMissingFileMakesNone", nullptr, "Main", "A", nullptr, nullptr},
        WriteCase{"AllNullOnlyFlushes", "[Main]\nA=1\n", nullptr, nullptr, nullptr, "[Main]\nA=1\n"}),
    testkit::RowName());

// The write must not create the missing folder Data, so the drive still holds only WINDOWS.
TEST_F(Profile, WriteIntoMissingFolderFails) {
    EXPECT_EQ(win::FALSE, win::WritePrivateProfileString("Main", "A", "1", "C:\\Data\\x.ini"));
    EXPECT_EQ((std::vector<std::string>{"WINDOWS"}), ProfileEntriesIn(box.DriveFolder('C')));
}

TEST_F(Profile, SectionWrittenWhole) {
    testkit::Sandbox::WriteHost(WindowsFolder() / "edit.ini",
                                "[Main]\r\nA=1\r\n; note\r\nB=2\r\n\r\n[Other]\r\nC=3\r\n");
    // The literal ends in a NUL and c_str() adds another, which together close the list. The
    // temporary string lives until the call has returned.
    EXPECT_EQ(win::TRUE, win::WritePrivateProfileSection("MAIN", "X=9\0Y=8\0"s.c_str(), "edit.ini"));
    EXPECT_EQ(win::TRUE, win::WritePrivateProfileSection("New", "Z=7\0"s.c_str(), "edit.ini"));
    // The section's old lines go, the comment among them, but the header keeps its spelling [Main]
    // and the empty line before the next section stays. The unknown section is added at the end
    // after an empty line.
    EXPECT_EQ("[Main]\r\nX=9\r\nY=8\r\n\r\n[Other]\r\nC=3\r\n\r\n[New]\r\nZ=7\r\n",
              testkit::Sandbox::ReadHost(WindowsFolder() / "edit.ini"));
    // Null instead of a list removes the section together with its header.
    EXPECT_EQ(win::TRUE, win::WritePrivateProfileSection("other", nullptr, "edit.ini"));
    EXPECT_EQ("[Main]\r\nX=9\r\nY=8\r\n\r\n[New]\r\nZ=7\r\n", testkit::Sandbox::ReadHost(WindowsFolder() / "edit.ini"));
}

// All entries go into one rewrite, so they succeed or fail together. Applied in order, A becomes
// 9, B is deleted and the second K replaces "v" with "w".
TEST_F(Profile, EntriesWrittenInOrderInOneRewrite) {
    testkit::Sandbox::WriteHost(WindowsFolder() / "edit.ini", "[Main]\r\nA=1\r\nB=2\r\n");
    const std::vector<win::ProfileEntry> entries = {
        {"main", "a", "9"}, {"New", "K", "v"}, {"Main", "B", std::nullopt}, {"New", "K", "w"}};
    // The armed fault fails one rename only; the same call succeeds right afterwards without
    // anything being reset.
    win::fault::Arm("atomic.rename");
    EXPECT_EQ(win::FALSE, win::WritePrivateProfileEntries(entries, "edit.ini"));
    EXPECT_EQ("[Main]\r\nA=1\r\nB=2\r\n", testkit::Sandbox::ReadHost(WindowsFolder() / "edit.ini"))
        << "a failed rewrite changes no key";
    EXPECT_EQ(win::TRUE, win::WritePrivateProfileEntries(entries, "edit.ini"));
    EXPECT_EQ("[Main]\r\nA=9\r\n\r\n[New]\r\nK=w\r\n", testkit::Sandbox::ReadHost(WindowsFolder() / "edit.ini"));
}

struct EntriesCase {
    const char* name;
    const char* initial;  // nullptr: no file
    // Order matters, as a later entry sees the result of the earlier ones. An entry without a
    // value deletes its key.
    std::vector<win::ProfileEntry> entries;
    const char* expected;
};

class ProfileEntries : public Profile, public ::testing::WithParamInterface<EntriesCase> {};

// The writes of many keys leave the same file in one rewrite as one by one: each key in the
// first section of its name, a new one after the section's last line that is not blank, a
// new section at the end, and a key that reads as a header or a comment as it reads.
TEST_P(ProfileEntries, LeaveTheFileAlikeInOneRewriteAndOneByOne) {
    const EntriesCase& c = GetParam();
    if (c.initial != nullptr) {
        testkit::Sandbox::WriteHost(WindowsFolder() / "batch.ini", c.initial);
        testkit::Sandbox::WriteHost(WindowsFolder() / "single.ini", c.initial);
    }
    EXPECT_EQ(win::TRUE, win::WritePrivateProfileEntries(c.entries, "batch.ini"));
    // The same entries go one at a time into a second file. A missing value becomes a null
    // pointer, which deletes the key just as in the batch.
    for (const win::ProfileEntry& e : c.entries)
        EXPECT_EQ(win::TRUE, win::WritePrivateProfileString(e.app.c_str(), e.key.c_str(),
                                                            e.value ? e.value->c_str() : nullptr, "single.ini"));
    EXPECT_EQ(c.expected, testkit::Sandbox::ReadHost(WindowsFolder() / "batch.ini"));
    EXPECT_EQ(c.expected, testkit::Sandbox::ReadHost(WindowsFolder() / "single.ini"));
}

// A line is judged by how it reads back. The key " [Split" is written as " [Split=s", which opens
// a section named "Split=s", so Z and Y land below it while B still goes above, where Main now
// ends. The header "[x]y]" reads as x only: a second write to "x]y" does not find it and adds
// another, while X puts M under the first. In the first row C is deleted and written again, and
// the last entry deletes from a missing section without creating it.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProfileEntries,
    ::testing::Values(
        EntriesCase{"KeysAndSections",
                    "[Main]\r\nA=1\r\n; note\r\nB=2\r\n\r\n\r\n[Other]\r\nC=3\r\n[main]\r\nA=twice\r\n",
                    {{"MAIN", "b", "7"},
                     {"main", "New", "x"},
                     {"Third", "K", "v"},
                     {"other", "C", std::nullopt},
                     {"Other", "C", "back"},
                     {"Main", "a", "1"},
                     {"Main", "A=B", "eq"},
                     {"Main", "a", "2"},
                     {"Main", ";remark", "c"},
                     {"Third", "k", std::nullopt},
                     {"Third", "K", "again"},
                     {"Missing", "K", std::nullopt}},
                    "[Main]\r\nA=2\r\n; note\r\nB=7\r\nNew=x\r\nA=B=eq\r\n;remark=c\r\n\r\n\r\n[Other]\r\nC=back\r\n"
                    "[main]\r\nA=twice\r\n\r\n[Third]\r\nK=again\r\n"},
        EntriesCase{"KeyReadAsAHeader",
                    "[Main]\r\nA=1\r\n\r\n[Next]\r\nN=1\r\n",
                    {{"Main", " [Split", "s"},
                     {"Main", "B", "2"},
                     {"Split=s", "Z", "z"},
                     {"split=S", "Y", "y"},
                     {"Next", "M", "2"}},
                    "[Main]\r\nA=1\r\nB=2\r\n [Split=s\r\nZ=z\r\nY=y\r\n\r\n[Next]\r\nN=1\r\nM=2\r\n"},
        EntriesCase{"HeadersUnlikeTheirNames",
                    "top=1\r\n\r\n",
                    {{"x]y", "K", "1"},
                     {"x]y", "L", "2"},
                     {"X", "M", "3"},
                     {"  Pad  ", "K", "v"},
                     {"pad", "Q", "w"},
                     {"", "E", "empty"}},
                    "top=1\r\n\r\n[x]y]\r\nK=1\r\nM=3\r\n\r\n[x]y]\r\nL=2\r\n\r\n[  Pad  "
                    "]\r\nK=v\r\nQ=w\r\n\r\n[]\r\nE=empty\r\n"},
        EntriesCase{
            "NoFile", nullptr, {{"A", "k", "v"}, {"a", "K", std::nullopt}, {"A", "k2", "v"}}, "[A]\r\nk2=v\r\n"}),
    testkit::RowName());

// The calls without a file name must reach the same file as the private ones, down to the last
// check, which reads it by its full path in another spelling.
TEST_F(Profile, WindowsProfileIsWinIniInTheWindowsFolder) {
    EXPECT_EQ(win::TRUE, win::WriteProfileString("devices", "PDF", "winspool,Ne00:"));
    EXPECT_EQ("[devices]\r\nPDF=winspool,Ne00:\r\n", testkit::Sandbox::ReadHost(WindowsFolder() / "WIN.INI"));
    EXPECT_EQ(win::TRUE, win::WriteProfileString("windows", "Beep", "12"));
    char buf[32];
    // The key list is "PDF\0", 4 characters, followed by the second closing NUL that the count
    // leaves out.
    EXPECT_EQ(4u, win::GetProfileString("DEVICES", nullptr, "", buf, sizeof buf));
    EXPECT_EQ("PDF\0\0"s, std::string(buf, 5));
    EXPECT_EQ(14u, win::GetProfileString("devices", "pdf", "", buf, sizeof buf));
    EXPECT_EQ("winspool,Ne00:", std::string(buf));
    EXPECT_EQ(12u, win::GetProfileInt("Windows", "BEEP", 0));
    EXPECT_EQ(12u, win::GetPrivateProfileInt("windows", "beep", 0, "C:\\windows\\win.ini"));
}

TEST_F(Profile, ValueReadAfterAnotherWriteOfTheFile) {
    fs::path host = WindowsFolder() / "edit.ini";
    testkit::Sandbox::WriteHost(host, "[Main]\r\nA=1\r\n");
    EXPECT_EQ(1u, win::GetPrivateProfileInt("Main", "A", 0, "edit.ini"));
    // The new text has the same length as the old and follows at once, so the file size cannot
    // tell that it changed; the next read must still give 2.
    testkit::Sandbox::WriteHost(host, "[Main]\r\nA=2\r\n");
    EXPECT_EQ(2u, win::GetPrivateProfileInt("Main", "A", 0, "edit.ini"));
    EXPECT_EQ(win::TRUE, win::WritePrivateProfileString("Main", "A", "3", "edit.ini"));
    EXPECT_EQ(3u, win::GetPrivateProfileInt("Main", "A", 0, "edit.ini"));
}

TEST_F(Profile, AKeptFileIsReadAgainWhenWrittenHereOrReplacedOutside) {
    // Has to stand before the first read, so that the reads below work on a kept file from the
    // start.
    testkit::StampsSettledAtOnce kept;
    fs::path host = WindowsFolder() / "kept.ini";
    testkit::Sandbox::WriteHost(host, "[Main]\r\nA=1\r\n");
    EXPECT_EQ(1u, win::GetPrivateProfileInt("Main", "A", 0, "kept.ini"));
    // A write through the platform must make the kept copy stale by itself, even though "A=2" is
    // as long as "A=1".
    EXPECT_EQ(win::TRUE, win::WritePrivateProfileString("Main", "A", "2", "kept.ini"));
    EXPECT_EQ(2u, win::GetPrivateProfileInt("Main", "A", 0, "kept.ini"));
    // Another program's edit in place that changes the size.
    testkit::Sandbox::WriteHost(host, "[Main]\r\nA=33\r\n");
    EXPECT_EQ(33u, win::GetPrivateProfileInt("Main", "A", 0, "kept.ini"));
    // Another program's new file renamed over the old one: a new inode.
    testkit::Sandbox::WriteHost(WindowsFolder() / "new.ini", "[Main]\r\nA=44\r\n");
    fs::rename(WindowsFolder() / "new.ini", host);
    EXPECT_EQ(44u, win::GetPrivateProfileInt("Main", "A", 0, "kept.ini"));
    // With the file gone the answer must be the default 7, not the last value kept.
    fs::remove(host);
    EXPECT_EQ(7u, win::GetPrivateProfileInt("Main", "A", 7, "kept.ini"));
}

// The same four reads run with caching on and then off. Comparing with literal values as well
// rules out that both ways are wrong alike.
TEST_F(Profile, ReadsGiveTheSameAnswersWithTheCacheOff) {
    testkit::Sandbox::WriteHost(WindowsFolder() / "test.ini", kReadIni);
    auto readAll = [] {
        std::vector<std::string> values;
        for (const char* key : {"Name", "Spaced", "Double", "Missing"}) {
            char buf[64] = {};
            win::GetPrivateProfileString("Main", key, "none", buf, sizeof buf, "test.ini");
            values.push_back(buf);
        }
        return values;
    };
    const std::vector<std::string> cached = readAll();
    win::SetReadCaching(false);
    const std::vector<std::string> uncached = readAll();
    // The switch holds for the whole process, so it is turned back on before the checks for the
    // tests that follow.
    win::SetReadCaching(true);
    EXPECT_EQ(cached, uncached);
    EXPECT_EQ((std::vector<std::string>{"Quill", "padded value", "  quoted  ", "none"}), cached);
}

struct ProfileRefusalCase {
    const char* name;
    testkit::DriveSpec spec;
    // Takes the write permission from the file itself, while the drive stays writable.
    bool fileReadOnly;
    DWORD error;
};

testkit::DriveSpec Spec(const char* type, bool readOnly, std::optional<std::uint64_t> free) {
    testkit::DriveSpec spec;
    spec.type = type;
    spec.readOnly = readOnly;
    spec.free = free;
    return spec;
}

class ProfileRefused : public Profile, public ::testing::WithParamInterface<ProfileRefusalCase> {};

TEST_P(ProfileRefused, ReturnsFalseAndKeepsTheFile) {
    const ProfileRefusalCase& c = GetParam();
    const std::string old = "[A]\r\nk=v\r\n";
    // The drive starts without limits so that the file can be laid down; the row's limits are set
    // only afterwards.
    fs::path folder = box.AddDrive('R', {});
    testkit::Sandbox::WriteHost(folder / "x.ini", old);
    if (c.fileReadOnly) fs::permissions(folder / "x.ini", fs::perms::owner_read);
    box.SetDrive('R', c.spec);
    // The new line is longer than the 16 free bytes of the full drive: "long=a longer value" with
    // its line end takes 21. The other rows fail whatever the length.
    EXPECT_EQ(win::FALSE, win::WritePrivateProfileString("A", "long", "a longer value", "R:\\x.ini"));
    // Read straight after the failed write, before another platform call can set an error of its
    // own.
    EXPECT_EQ(c.error, win::GetLastError());
    EXPECT_EQ(old, testkit::Sandbox::ReadHost(folder / "x.ini"));
    EXPECT_EQ(std::vector<std::string>{"x.ini"}, ProfileEntriesIn(folder));
    char buf[8];
    EXPECT_EQ(1u, win::GetPrivateProfileString("A", "k", "", buf, sizeof buf, "R:\\x.ini")) << "reading stays allowed";
}

// A CD-ROM drive refuses writes by its type, even with readOnly false, and gives the same error as
// a read-only drive. A read-only file on a writable drive gives ERROR_ACCESS_DENIED instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRefused,
    ::testing::Values(ProfileRefusalCase{"ReadOnlyDrive", Spec("fixed", true, {}), false, win::ERROR_WRITE_PROTECT},
                      ProfileRefusalCase{"CdRomDrive", Spec("cdrom", false, {}), false, win::ERROR_WRITE_PROTECT},
                      ProfileRefusalCase{"ReadOnlyFile", Spec("fixed", false, {}), true, win::ERROR_ACCESS_DENIED},
                      ProfileRefusalCase{"FullDrive", Spec("fixed", false, 16), false, win::ERROR_DISK_FULL}),
    testkit::RowName());

class ProfileFault : public Profile, public ::testing::WithParamInterface<const char*> {};

// Whether writing the new text or the rename fails, the caller sees ERROR_WRITE_FAULT and the old
// file keeps even its LF lines. The folder check shows that the temporary file is cleaned up too.
TEST_P(ProfileFault, FailedRewriteLeavesTheOldFile) {
    testkit::Sandbox::WriteHost(WindowsFolder() / "edit.ini", "[A]\nk=v\n");
    win::fault::Arm(GetParam());
    EXPECT_EQ(win::FALSE, win::WritePrivateProfileString("A", "k", "new", "edit.ini"));
    EXPECT_EQ(win::ERROR_WRITE_FAULT, win::GetLastError());
    EXPECT_EQ("[A]\nk=v\n", testkit::Sandbox::ReadHost(WindowsFolder() / "edit.ini"));
    EXPECT_EQ(std::vector<std::string>{"edit.ini"}, ProfileEntriesIn(WindowsFolder()));
}

INSTANTIATE_TEST_SUITE_P(Points, ProfileFault, ::testing::Values("atomic.write", "atomic.rename"),
                         [](const auto& info) {
                             // GoogleTest allows no dots in test names, so the fault points cannot
                             // name their rows themselves.
                             return std::string(info.param) == "atomic.write" ? "Write" : "Rename";
                         });

// Each write reads the file, changes one key and replaces the whole, so without a lock shared
// between processes one writer would overwrite the other's keys. The two spell file and section
// differently, so the lock must also hold across spellings.
TEST_F(Profile, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kKeys = 100;
    fs::path writer = testkit::TestProgramFolder() / "profile_writer";
    testkit::RunResult results[2];
    std::thread first([&] {
        // Each thread only runs one program and fills its own element of the results, which are
        // read after both joins.
        results[0] = testkit::RunProgram(writer, {"C:\\shared.ini", "Keys", "a", std::to_string(kKeys)});
    });
    std::thread second([&] {
        results[1] = testkit::RunProgram(writer, {"C:\\SHARED.INI", "keys", "b", std::to_string(kKeys)});
    });
    first.join();
    second.join();
    for (const auto& r : results) EXPECT_EQ(0, r.exitCode) << r.err;
    char buf[16];
    for (const char* prefix : {"a", "b"}) {
        for (int i = 1; i <= kKeys; ++i) {
            std::string key = prefix + std::to_string(i);
            // The writer stores each key's own name as its value, so the length and the text can
            // both be checked from the key alone, up to "a100" and "b100".
            EXPECT_EQ(key.size(),
                      win::GetPrivateProfileString("Keys", key.c_str(), "", buf, sizeof buf, "C:\\shared.ini"));
            EXPECT_EQ(key, buf);
        }
    }
    std::vector<std::string> folded;
    // Either process may create the file first and so decide its spelling; folding the case makes
    // the expected list the same both ways.
    for (const std::string& e : ProfileEntriesIn(box.DriveFolder('C'))) folded.push_back(win::FoldCase(e));
    std::sort(folded.begin(), folded.end());
    EXPECT_EQ((std::vector<std::string>{"SHARED.INI", "WINDOWS"}), folded)
        << "one file for both spellings, no lock left";
}

}  // namespace

namespace {

// Files whose names mark them as temporary files of a whole-file write.
std::vector<std::string> TemporaryFilesIn(const fs::path& folder) {
    // The mark is looked for anywhere in the name, because the target's name stands in front of
    // it. The host folder is read directly, so files the Windows search hides are found here.
    std::vector<std::string> names;
    for (const std::string& name : ProfileEntriesIn(folder))
        if (name.find(".qmtmp-") != std::string::npos) names.push_back(name);
    return names;
}

// The names FindFirstFile and FindNextFile list for the pattern.
std::vector<std::string> Listed(const char* pattern) {
    std::vector<std::string> names;
    win::WIN32_FIND_DATA data{};
    const win::HANDLE search = win::FindFirstFile(pattern, &data);
    if (search == win::INVALID_HANDLE_VALUE) return names;
    // FindFirstFile has already filled in the first match, so the name is taken before the next
    // one is asked for. The names keep the order in which the search gives them.
    do names.push_back(data.cFileName);
    while (win::FindNextFile(search, &data));
    win::FindClose(search);
    return names;
}

}  // namespace

// While INI files are rewritten, files made by other threads keep the process's umask:
// the writer never changes it, not even for a moment.
TEST_F(Profile, WritesLeaveTheUmaskOfFilesMadeMeanwhile) {
    // The mask belongs to the whole process, which is why a change by the writer would show in
    // files of other threads. With 022 a new file of mode 0666 becomes 0644, the value checked
    // below. The old mask is put back at the end.
    const mode_t previous = ::umask(022);
    const fs::path folder = box.Root() / "made";
    fs::create_directories(folder);
    std::atomic<bool> writing{true};
    std::vector<std::thread> makers;
    for (int t = 0; t < 3; ++t) {
        // The thread number is copied because the loop variable changes and ends while the threads
        // run. With the counter it gives each file a name of its own, such as 2-17.
        makers.emplace_back([&, t] {
            for (int i = 0; writing; ++i) {
                const fs::path file = folder / (std::to_string(t) + "-" + std::to_string(i));
                std::ofstream(file).put('x');
            }
        });
    }
    // Many rewrites in a row give the makers many chances to create a file during one of them.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(win::WritePrivateProfileString("Keys", ("k" + std::to_string(i)).c_str(), "v", "C:\\umask.ini"));
    // The makers loop until this is cleared, so it has to come before the joins.
    writing = false;
    for (auto& maker : makers) maker.join();
    ::umask(previous);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(fs::perms(0644), fs::status(entry).permissions()) << entry.path();
    }
    // Without any file the loop above would check nothing and the test would pass without proof.
    EXPECT_LT(0, files);
    // The INI file itself must follow the mask too, although it comes from a temporary file that
    // was renamed.
    EXPECT_EQ(fs::perms(0644), fs::status(box.DriveFolder('C') / "umask.ini").permissions());
}

// A writer killed in the middle of a write leaves its temporary file; the next write into
// that folder removes it, while the temporary file of a live process stays. Neither is
// ever listed.
TEST_F(Profile, NextWriteRemovesTheTemporaryFileOfAKilledWriter) {
    const fs::path writer = testkit::TestProgramFolder() / "profile_writer";
    // The fault is passed in the child's environment and ends that process during its write, so
    // its own cleanup does not run and this process stays unaffected.
    const auto killed =
        testkit::RunProgram(writer, {"C:\\kill.ini", "Keys", "a", "1"}, {.env = {{"QM_FAULT", "atomic.write:1:exit"}}});
    EXPECT_NE(0, killed.exitCode);
    const fs::path c = box.DriveFolder('C');
    // Makes sure that the killed writer left something to remove; otherwise the check after the
    // next write would prove nothing.
    ASSERT_EQ(1u, TemporaryFilesIn(c).size());
    const std::string live = ".kill.ini.qmtmp-1-abcdef";  // process 1 never ends
    testkit::Sandbox::WriteHost(c / live, "another writer's data");
    // Two temporary files are on the drive now, yet the search lists only the folder.
    EXPECT_EQ((std::vector<std::string>{"WINDOWS"}), Listed("C:\\*"));

    // A write to the same folder triggers the cleanup. The dead writer's file goes, while the one
    // with process id 1 in its name stays.
    ASSERT_TRUE(win::WritePrivateProfileString("Keys", "b", "2", "C:\\kill.ini"));
    EXPECT_EQ((std::vector<std::string>{live}), TemporaryFilesIn(c));
    // The list is not sorted here, so this is the search's own order: kill.ini before WINDOWS,
    // without regard to case, where byte order would put the capitals first.
    EXPECT_EQ((std::vector<std::string>{"kill.ini", "WINDOWS"}), Listed("C:\\*"));
}
