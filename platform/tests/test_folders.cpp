/*
 * Runs the folder functions on a small tree that is written straight to the host side of a
 * sandboxed drive C. The Folders fixture builds the tree anew for each test, so a test may delete
 * from it freely. Host paths from Tree() and Outside() prepare and verify, while the calls under
 * test get Windows paths, often in another letter case. Entries are compared as short strings, and
 * the parameterised suites derive from the fixture to share its tree.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/find.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace win;
using testkit::Sandbox;

// One entry as the test compares it: "name kind size", a link marked "->".
std::string EntryText(const FolderEntry& entry) {
    // Indexed by the numeric value of entry.kind, so the order here must follow that of the
    // enumerators; a kind past the third would read beyond the array.
    static constexpr const char* kKinds[] = {"file", "folder", "other"};
    return entry.name + (entry.link ? " -> " : " ") + kKinds[static_cast<int>(entry.kind)] + " " +
           std::to_string(entry.size);
}

std::vector<std::string> ListedEntries(std::string_view folder) {
    std::vector<std::string> shown;
    for (const FolderEntry& entry : ListFolder(folder)) shown.push_back(EntryText(entry));
    // Sorted so that the tests do not rest on the order ListFolder gives. Capitals sort first in
    // byte order: "Sub" comes before "a.txt".
    std::sort(shown.begin(), shown.end());
    return shown;
}

// Every name a search of the folder lists, as FindFirstFile gives them.
std::vector<std::string> SearchedNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATA data{};
    HANDLE search = FindFirstFile((folder + "\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    // FindFirstFile has already filled data with the first match, so its name is taken before
    // FindNextFile overwrites it. The names stay in search order.
    do names.emplace_back(data.cFileName);
    while (FindNextFile(search, &data));
    FindClose(search);
    return names;
}

class Folders : public ::testing::Test {
protected:
    // C:\Tree holds a.txt (3 bytes), Sub\b.txt (5 bytes), a writer's temporary file, a
    // link to a.txt, a link to Sub and a link to a folder outside the tree.
    void SetUp() override {
        Sandbox::WriteHost(Tree() / "a.txt", "abc");
        Sandbox::WriteHost(Tree() / "Sub" / "b.txt", "bcdef");
        // The name carries the id of the running test process, so this counts as the work file of
        // a live writer.
        Sandbox::WriteHost(Tree() / (".a.txt.qmtmp-" + std::to_string(::getpid()) + "-abcdef"), "new");
        // The witness for links: a removal that went through toOutside would delete this file.
        Sandbox::WriteHost(Outside() / "kept.txt", "kept");
        fs::create_symlink(Tree() / "a.txt", Tree() / "toA");
        fs::create_directory_symlink(Tree() / "Sub", Tree() / "toSub");
        fs::create_directory_symlink(Outside(), Tree() / "toOutside");
    }
    fs::path Tree() const { return box.DriveFolder('C') / "Tree"; }
    fs::path Outside() const { return box.DriveFolder('C') / "Outside"; }
    Sandbox box;
};

TEST_F(Folders, AListingShowsEachEntryWithoutTheWorkFiles) {
    // A link shows the size of its target, so toA has the 3 bytes of a.txt, while folders and
    // links to them show 0.
    EXPECT_EQ(ListedEntries("c:\\tree"), (std::vector<std::string>{"Sub folder 0", "a.txt file 3", "toA -> file 3",
                                                                   "toOutside -> folder 0", "toSub -> folder 0"}));
    const std::vector<FolderEntry> entries = ListFolder("c:\\TREE\\sub");
    ASSERT_EQ(entries.size(), 1u);
    // The path comes back in the letter case stored on disk, not as it was asked for.
    EXPECT_EQ(entries[0].path, "C:\\Tree\\Sub\\b.txt");
}

TEST_F(Folders, AMissingFolderListsNothing) { EXPECT_EQ(ListedEntries("C:\\Tree\\None"), std::vector<std::string>{}); }

TEST_F(Folders, EntryAtShowsWhatAPathHolds) {
    EXPECT_EQ(EntryText(EntryAt("C:\\tree\\A.TXT").value()), "a.txt file 3");
    EXPECT_EQ(EntryText(EntryAt("C:\\Tree\\toSub").value()), "toSub -> folder 0");
    // A link's entry keeps the link's own path, although its kind is that of the target.
    EXPECT_EQ(EntryAt("C:\\Tree\\toSub").value().path, "C:\\Tree\\toSub");
    EXPECT_FALSE(EntryAt("C:\\Tree\\none.txt").has_value());
}

struct FileSizeRow {
    const char* name;
    const char* path;
    // Empty where there is no file to measure, which keeps a folder or a missing name apart from a
    // file of 0 bytes.
    std::optional<std::uint64_t> size;
};

class FileSizes : public Folders, public ::testing::WithParamInterface<FileSizeRow> {};

TEST_P(FileSizes, AreTheFilesBytes) { EXPECT_EQ(FileSizeOf(GetParam().path), GetParam().size); }

INSTANTIATE_TEST_SUITE_P(Paths, FileSizes,
                         ::testing::Values(FileSizeRow{"AFile", "C:\\tree\\SUB\\B.txt", 5},
                                           FileSizeRow{"ALinkToAFile", "C:\\Tree\\toA", 3},
                                           FileSizeRow{"AFolder", "C:\\Tree\\Sub", std::nullopt},
                                           FileSizeRow{"AMissingName", "C:\\Tree\\none.txt", std::nullopt}),
                         testkit::RowName());

TEST_F(Folders, RemoveTreeTakesEverythingBelowAndFollowsNoLink) {
    // Compared unsorted, so the search order counts too. SetUp makes no WINDOWS folder; the
    // sandbox supplies it. Searching before the removal also means that a listing remembered from
    // here would show up as stale in the last check.
    EXPECT_EQ(SearchedNames("C:\\"), (std::vector<std::string>{"Outside", "Tree", "WINDOWS"}));
    EXPECT_EQ(RemoveTree("c:\\tree"), TRUE);
    EXPECT_FALSE(fs::exists(Tree()));
    EXPECT_EQ(Sandbox::ReadHost(Outside() / "kept.txt"), "kept");
    EXPECT_EQ(SearchedNames("C:\\"), (std::vector<std::string>{"Outside", "WINDOWS"})) << "the listing follows";
}

TEST_F(Folders, RemoveTreeOfALinkRemovesTheLinkOnly) {
    EXPECT_EQ(RemoveTree("C:\\Tree\\toOutside"), TRUE);
    // is_symlink looks at the link itself, where exists would follow it to its target.
    EXPECT_FALSE(fs::is_symlink(Tree() / "toOutside"));
    EXPECT_EQ(Sandbox::ReadHost(Outside() / "kept.txt"), "kept");
}

TEST_F(Folders, RemoveTreeOfAFileRemovesIt) {
    EXPECT_EQ(RemoveTree("C:\\Tree\\Sub\\b.txt"), TRUE);
    EXPECT_EQ(ListedEntries("C:\\Tree\\Sub"), std::vector<std::string>{});
}

struct MissingTreeRow {
    const char* name;
    const char* path;
    DWORD error;
};

class RemoveTreeOfNothing : public Folders, public ::testing::WithParamInterface<MissingTreeRow> {};

// The error depends on what is missing: the last name in an existing folder gives
// ERROR_FILE_NOT_FOUND, a missing parent or drive gives ERROR_PATH_NOT_FOUND.
TEST_P(RemoveTreeOfNothing, FailsAsDeleteFileDoes) {
    EXPECT_EQ(RemoveTree(GetParam().path), FALSE);
    EXPECT_EQ(GetLastError(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Paths, RemoveTreeOfNothing,
                         ::testing::Values(MissingTreeRow{"AMissingFile", "C:\\Tree\\none.txt", ERROR_FILE_NOT_FOUND},
                                           MissingTreeRow{"AMissingFolder", "C:\\None\\none.txt", ERROR_PATH_NOT_FOUND},
                                           MissingTreeRow{"ADriveNotInTheMap", "Q:\\Tree", ERROR_PATH_NOT_FOUND}),
                         testkit::RowName());

TEST_F(Folders, RemoveTreeOnAReadOnlyDriveKeepsEverything) {
    // Switched only after SetUp has written the tree. The file checked below lies one folder down,
    // where a removal working from the bottom up would start.
    box.SetDrive('C', {.readOnly = true});
    EXPECT_EQ(RemoveTree("C:\\Tree"), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_WRITE_PROTECT);
    EXPECT_EQ(Sandbox::ReadHost(Tree() / "Sub" / "b.txt"), "bcdef");
}

TEST_F(Folders, LeftoversOfAGoneProcessGoAndThoseOfALiveOneStay) {
    // The number in the name is a process id far above those Linux hands out, so no running
    // process can own it.
    const std::string gone = ".Job.qmtmp-999999999-rstore";
    const std::string live = WorkNameFor("Job", "rstore");
    Sandbox::WriteHost(Tree() / gone / "pulldata" / "x.sec", "x");
    Sandbox::WriteHost(Tree() / live / "pulldata" / "x.sec", "x");
    RemoveLeftoversOfGone("C:\\Tree");
    EXPECT_FALSE(fs::exists(Tree() / gone));
    EXPECT_TRUE(fs::exists(Tree() / live));
    box.SetDrive('C', {.readOnly = true});
    // The first pass removed this folder, so it is written again; WriteHost works on the host side
    // and is not stopped by the read-only drive.
    Sandbox::WriteHost(Tree() / gone / "x.sec", "x");
    RemoveLeftoversOfGone("C:\\Tree");
    EXPECT_TRUE(fs::exists(Tree() / gone)) << "a read-only drive keeps them";
}

TEST_F(Folders, ADirectFolderIsReachedWithoutALink) {
    // Stored letter case is restored and the trailing backslash dropped. A link, a file and a
    // missing name each give an empty string.
    EXPECT_EQ(DirectFolder("c:\\tree\\sub\\"), "C:\\Tree\\Sub");
    EXPECT_EQ(DirectFolder("C:\\Tree\\toSub"), "");
    EXPECT_EQ(DirectFolder("C:\\Tree\\a.txt"), "");
    EXPECT_EQ(DirectFolder("C:\\Tree\\None"), "");
}

TEST_F(Folders, FolderHoldsFollowsLinks) {
    EXPECT_TRUE(FolderHolds("C:\\Tree", "C:\\Tree\\toSub"));
    // A folder holds itself, whatever the letter case. Links count by where they lead, so toSub is
    // inside and toOutside is not.
    EXPECT_TRUE(FolderHolds("C:\\Tree", "c:\\TREE"));
    EXPECT_FALSE(FolderHolds("C:\\Tree", "C:\\Tree\\toOutside"));
    EXPECT_FALSE(FolderHolds("C:\\Tree\\Sub", "C:\\Tree"));
    EXPECT_FALSE(FolderHolds("C:\\Tree", "C:\\Tree\\None"));
}

TEST_F(Folders, TheHostsOwnFoldersAreHeld) {
    EXPECT_FALSE(HoldsHostFolder("C:\\Tree"));
    EXPECT_TRUE(HoldsHostFolder("C:\\"));
    EXPECT_TRUE(HoldsHostFolder(WindowsPath(box.Root())));
}

TEST_F(Folders, TheUserCacheFolderIsTheXdgOne) {
    EXPECT_EQ(UserCacheFolder(), WindowsPath(CacheHome()));
    // Without this, two empty strings would satisfy the comparison above.
    EXPECT_FALSE(UserCacheFolder().empty());
    EXPECT_EQ(EnvironmentText("QM_NO_SUCH_VARIABLE"), "");
}

}  // namespace
