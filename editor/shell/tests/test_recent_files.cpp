// The recent-file list in the registry: newest first, one entry per file whatever its
// spelling, six at most, and an entry taken out leaving no stale value behind.
#include <gtest/gtest.h>

#include "editor/shell/recent_files.h"
#include "testkit/sandbox.h"

namespace {

using editor::shell::RecentFileList;
using Paths = std::vector<std::string>;

class EditorShellRecentFiles : public ::testing::Test {
protected:
    // The buffer is zero-filled and one byte longer than the size passed, so a name that fills
    // nothing in reads back as an empty string. The tests below use that to show a value is
    // absent.
    std::string Value(const char* name) {
        char value[300] = {};
        tagLib.ReadRegistryString("QMEditor", "Recent File List", name, value, 299);
        return value;
    }
    testkit::Sandbox box;
    editor::CQmTagLibDll tagLib;
};

TEST_F(EditorShellRecentFiles, TheNewestComesFirstAndASecondSpellingMovesUp) {
    RecentFileList list(tagLib);
    list.Read();
    list.Add("C:\\Jobs\\a.sec");
    list.Add("C:\\Jobs\\b.sec");
    // The same file as the first entry in another case: it moves to the front under its latest
    // spelling, so three adds leave two entries.
    list.Add("c:\\jobs\\A.SEC");
    EXPECT_EQ((Paths{"c:\\jobs\\A.SEC", "C:\\Jobs\\b.sec"}), list.Entries());
    EXPECT_EQ("c:\\jobs\\A.SEC", Value("File1"));
    EXPECT_EQ("C:\\Jobs\\b.sec", Value("File2"));
    RecentFileList again(tagLib);
    again.Read();
    EXPECT_EQ(list.Entries(), again.Entries());
}

TEST_F(EditorShellRecentFiles, KeepsSixAndTheOldestGoes) {
    RecentFileList list(tagLib);
    // Seven adds against a limit of six: 7 ends up in front, 2 at the back, and 1 drops out.
    for (char c = '1'; c <= '7'; ++c) list.Add(std::string("C:\\") + c + ".sec");
    ASSERT_EQ(6u, list.Entries().size());
    EXPECT_EQ("C:\\7.sec", list.Entries().front());
    EXPECT_EQ("C:\\2.sec", list.Entries().back());
    EXPECT_EQ("", Value("File7"));
}

TEST_F(EditorShellRecentFiles, AnEntryTakenOutEndsTheListOneEarlier) {
    RecentFileList list(tagLib);
    list.Add("C:\\a.sec");
    list.Add("C:\\b.sec");
    // Index 0 is the newest entry, b. Then a moves up from File2 to File1, and File2 has to be
    // emptied or the next Read would list a twice.
    list.Remove(0);
    EXPECT_EQ((Paths{"C:\\a.sec"}), list.Entries());
    EXPECT_EQ("", Value("File2"));
    RecentFileList again(tagLib);
    again.Read();
    EXPECT_EQ((Paths{"C:\\a.sec"}), again.Entries());
}

}  // namespace
