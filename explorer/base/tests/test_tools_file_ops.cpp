/*
 * Tests deleting, copying and moving files through the shell call, on C: paths that the fixture
 * maps to folders of the host. DeleteFiles and XFerFiles take finished paths and return 0 on
 * success; DeleteFileCollection and XFerFileCollection build the paths from folder, names and
 * extension and return a bool. The flag word decides between trash and final deletion and whether
 * boxes appear. A second fixture checks the trace of a deletion.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/base/tests/trace_fixture.h"
#include "platform/files.h"
#include "testkit/row_name.h"

namespace {

using fileops_test::FileTest;
namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using namespace std::string_literals;

class ToolsFileOps : public FileTest {};

// A flag word of 0 selects the defaults, under which the file can still be recovered from the
// trash.
TEST_F(ToolsFileOps, DeleteWithDefaultFlagsGoesToTheTrashWithoutAsking) {
    Write("C:\\w\\a.sec", "a");
    EXPECT_EQ(Tools::DeleteFiles("C:\\w\\a.sec", 0, ""), 0);
    EXPECT_FALSE(Exists("C:\\w\\a.sec"));
    EXPECT_TRUE(fs::exists(TrashFiles() / "a.sec"));
}

TEST_F(ToolsFileOps, DeleteWith0x414DeletesForGoodWithoutErrorBoxes) {
    Write("C:\\w\\a.sec", "a");
    EXPECT_EQ(Tools::DeleteFiles("C:\\w\\a.sec", 0x414, ""), 0);
    EXPECT_FALSE(Exists("C:\\w\\a.sec"));
    EXPECT_FALSE(fs::exists(TrashFiles() / "a.sec"));
    // A missing file fails without a box: no answer is queued.
    EXPECT_NE(Tools::DeleteFiles("C:\\w\\missing.sec", 0x414, ""), 0);
}

struct ListRow {
    const char* name;
    std::string paths;
};

// Each row names the same two files in another form; c.txt lies beside them to show that nothing
// more is deleted.
class DeleteLists : public ToolsFileOps, public ::testing::WithParamInterface<ListRow> {};

TEST_P(DeleteLists, EveryFormOfTheListWorks) {
    Write("C:\\w\\a.sec", "a");
    Write("C:\\w\\b.sec", "b");
    Write("C:\\w\\c.txt", "c");
    EXPECT_EQ(Tools::DeleteFiles(GetParam().paths, 0x414, ""), 0);
    EXPECT_FALSE(Exists("C:\\w\\a.sec"));
    EXPECT_FALSE(Exists("C:\\w\\b.sec"));
    EXPECT_TRUE(Exists("C:\\w\\c.txt"));
}

// The s suffix matters: built from a plain literal, the string would end at the first NUL and name
// only a.sec. The list works with one NUL after the last path or with two.
INSTANTIATE_TEST_SUITE_P(Forms, DeleteLists,
                         ::testing::Values(ListRow{"Wildcard", "C:\\w\\*.sec"},
                                           ListRow{"PathsEachEndedByNul", "C:\\w\\a.sec\0C:\\w\\b.sec\0"s},
                                           ListRow{"ListEndingInTwoNuls", "C:\\w\\a.sec\0C:\\w\\b.sec\0\0"s}),
                         testkit::RowName());

// Operation 2 copies and 1 moves. A folder as destination keeps the file's name, while a full path
// gives it a new one.
TEST_F(ToolsFileOps, XFerFilesCopiesAndMoves) {
    Write("C:\\s\\a.sec", "a");
    MakeFolder("C:\\d");
    EXPECT_EQ(Tools::XFerFiles("C:\\s\\a.sec", "C:\\d", 2, 0, ""), 0);
    EXPECT_EQ(Read("C:\\d\\a.sec"), "a");
    EXPECT_TRUE(Exists("C:\\s\\a.sec"));
    EXPECT_EQ(Tools::XFerFiles("C:\\s\\a.sec", "C:\\d\\b.sec", 1, 0, ""), 0);
    EXPECT_FALSE(Exists("C:\\s\\a.sec"));
    EXPECT_EQ(Read("C:\\d\\b.sec"), "a");
}

// No names gives false and no deletion; the folder's own path must not be taken as the thing to
// delete.
TEST_F(ToolsFileOps, DeleteFileCollectionWithoutNamesTouchesNothing) {
    Write("C:\\w\\a.sec", "a");
    EXPECT_FALSE(Tools::DeleteFileCollection("C:\\w", {}, ".sec", 0));
    EXPECT_TRUE(Exists("C:\\w\\a.sec"));
}

class FolderForms : public ToolsFileOps, public ::testing::WithParamInterface<const char*> {};

TEST_P(FolderForms, DeleteFileCollectionBuildsTheSamePaths) {
    Write("C:\\w\\a.sec", "a");
    Write("C:\\w\\b.sec", "b");
    EXPECT_TRUE(Tools::DeleteFileCollection(GetParam(), {"a", "b"}, ".sec", 0x414));
    EXPECT_FALSE(Exists("C:\\w\\a.sec"));
    EXPECT_FALSE(Exists("C:\\w\\b.sec"));
}

// The parameters contain backslashes and a colon, which GoogleTest does not accept in test names,
// so the names come from the index.
INSTANTIATE_TEST_SUITE_P(Backslash, FolderForms, ::testing::Values("C:\\w", "C:\\w\\"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Without" : "With"); });

// Destination names pair with the sources by position, a with x and b with y, and take the second
// extension.
TEST_F(ToolsFileOps, XFerFileCollectionToDestinationNames) {
    Write("C:\\s\\a.sec", "a");
    Write("C:\\s\\b.sec", "b");
    MakeFolder("C:\\d");
    std::int32_t flags = 0x14;
    const Names dest{"x", "y"};
    EXPECT_TRUE(Tools::XFerFileCollection("C:\\s", "C:\\d\\", {"a", "b"}, &dest, ".sec", ".prn", 2, flags, false));
    // The flags are passed by reference and come back changed: 0x14 gains bit 0x1, which goes with
    // one destination for each source. A caller that reuses the variable carries that bit along.
    EXPECT_EQ(flags, 0x15);
    // The paths reached the shell in upper case; lookups ignore case, names keep it.
    EXPECT_EQ(Read("C:\\d\\X.PRN"), "a");
    EXPECT_EQ(Read("C:\\d\\Y.PRN"), "b");
}

// One destination name for two sources cannot be paired, so the names and the ".prn" extension are
// both dropped. The files keep their own names and the flags stay 0x14, yet the call still returns
// true.
TEST_F(ToolsFileOps, XFerFileCollectionOfUnequalSizesCopiesUnderSourceNames) {
    Write("C:\\s\\a.sec", "a");
    Write("C:\\s\\b.sec", "b");
    MakeFolder("C:\\d");
    std::int32_t flags = 0x14;
    const Names dest{"x"};
    EXPECT_TRUE(Tools::XFerFileCollection("C:\\s", "C:\\d", {"a", "b"}, &dest, ".sec", ".prn", 2, flags, false));
    EXPECT_EQ(flags, 0x14);
    EXPECT_EQ(Read("C:\\d\\a.sec"), "a");
    EXPECT_EQ(Read("C:\\d\\b.sec"), "b");
    EXPECT_FALSE(Exists("C:\\d\\x.prn"));
}

TEST_F(ToolsFileOps, XFerFileCollectionOfNoNamesDoesNothing) {
    std::int32_t flags = 0;
    EXPECT_FALSE(Tools::XFerFileCollection("C:\\s", "C:\\d", {}, nullptr, "", "", 2, flags, true));
}

// The last argument asks for the clearing. b.sec was never read-only, so its copy shows the
// attributes that a.sec's copy should end with; the source keeps its own read-only mark.
TEST_F(ToolsFileOps, ClearReadOnlyMakesCopiesWritableKeepingOtherAttributes) {
    Write("C:\\s\\a.sec", "a");
    Write("C:\\s\\b.sec", "b");
    MakeFolder("C:\\d");
    ASSERT_TRUE(win::SetFileAttributes("C:\\s\\a.sec", win::FILE_ATTRIBUTE_READONLY));
    std::int32_t flags = 0x14;
    EXPECT_TRUE(Tools::XFerFileCollection("C:\\s", "C:\\d", {"a", "b"}, nullptr, ".sec", "", 2, flags, true));
    EXPECT_EQ(win::GetFileAttributes("C:\\d\\a.sec") & win::FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(win::GetFileAttributes("C:\\d\\a.sec"), win::GetFileAttributes("C:\\d\\b.sec"));
    EXPECT_NE(win::GetFileAttributes("C:\\s\\a.sec") & win::FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(ToolsFileOps, CallerPathsKeepTheirCase) {
    Write("C:\\s\\Mixed.sec", "m");
    MakeFolder("C:\\d");
    EXPECT_EQ(Tools::XFerFiles("C:\\s\\Mixed.sec", "C:\\d", 2, 0, ""), 0);
    // Looks at the host's folder directly, where case counts; the fixture's Read would find the
    // file under either spelling.
    EXPECT_TRUE(fs::exists(Host("C:\\d") / "Mixed.sec"));
}

// The base SetUp runs first, then the settings are written, and only then is tracing started with
// them. Level 03 is the only one captured.
class ToolsFileOpsTrace : public tracetest::TraceTest {
protected:
    void SetUp() override {
        TraceTest::SetUp();
        WriteSettings(tracetest::kAllTypes + "[WHAT_TRACE_LEVELS_TO_CAPTURE]\nCAPTURE_LEVEL_03=1\n");
        DebugTrace::InitTrace(true);
    }
};

TEST_F(ToolsFileOpsTrace, DeleteFilesTracesItselfAndTheShellCall) {
    // The folder exists but holds no .tmp file: a pattern without a match returns 0, unlike a
    // missing file given by name.
    fs::create_directories(box.HostOf("C:\\w"));
    EXPECT_EQ(Tools::DeleteFiles("C:\\w\\*.tmp", 0, ""), 0);
    // The shell call is traced inside DeleteFiles, so its two lines are indented by five blanks
    // between the outer BEG and END.
    EXPECT_EQ(Body(), tracetest::Lines({"", "BEG: Tools:Function DeleteFiles", "     BEG: Tools:Function SHFileOP",
                                        "     END: Tools:Function SHFileOP", "END: Tools:Function DeleteFiles"}));
}

}  // namespace
