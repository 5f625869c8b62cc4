/*
 * Runs Lib::MoveORXLFile on files written to the fixture's drives, then checks its result against
 * three traces it leaves: the files in the old and new folders, the message boxes shown and the
 * path stored in the settings. A successful move stores the new path and takes along the companion
 * files it finds. A refused or failed move leaves both the stored path and the old list as they
 * were.
 */
#include <string>

#include <gtest/gtest.h>

#include "explorer/base/Lib_SupportFiles.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "platform/ui.h"

namespace {

using fileops_test::FileTest;
namespace fs = std::filesystem;

class MoveORXL : public FileTest {
protected:
    // Falls back to "unset" when no path is stored, so a test can tell a call that stored nothing
    // from one that stored a path.
    std::string StoredPath() const { return Tools::QMGetSetting("Quillmark", "Settings", "ORXL Path", "unset"); }
};

TEST_F(MoveORXL, MovesTheListAndItsCompanions) {
    Write("C:\\old\\orxl.ref", "list");
    Write("C:\\old\\locORXLDate.txt", "date");
    Write("C:\\old\\orxlOld.ref", "prev");
    MakeFolder("C:\\new");
    // The source ends in a backslash and still names the file orxl.ref; the destination is stored
    // just as given.
    EXPECT_TRUE(Lib::MoveORXLFile("C:\\old\\orxl.ref\\", "C:\\new\\orxl.ref"));
    EXPECT_EQ(StoredPath(), "C:\\new\\orxl.ref");
    EXPECT_EQ(Read("C:\\new\\orxl.ref"), "list");
    EXPECT_FALSE(Exists("C:\\old\\orxl.ref"));
    EXPECT_FALSE(Exists("C:\\old\\locORXLDate.txt"));
    EXPECT_FALSE(Exists("C:\\old\\orxlOld.ref"));
    // The destination names only the list, yet the companions land in its folder under their own
    // names.
    EXPECT_EQ(Read("C:\\new\\locORXLDate.txt"), "date");
    EXPECT_EQ(Read("C:\\new\\orxlOld.ref"), "prev");
    // Deleted for good, not to the Trash.
    EXPECT_FALSE(fs::exists(TrashFiles() / "orxl.ref"));
}

TEST_F(MoveORXL, AListWithoutCompanionsMovesWithoutABox) {
    Write("C:\\old\\orxl.ref", "list");
    MakeFolder("C:\\new");
    EXPECT_TRUE(Lib::MoveORXLFile("C:\\old\\orxl.ref", "C:\\new\\orxl.ref"));
    EXPECT_TRUE(box.Ui().Prompts().empty());
    EXPECT_EQ(Read("C:\\new\\orxl.ref"), "list");
    EXPECT_FALSE(Exists("C:\\new\\orxlOld.ref"));
}

TEST_F(MoveORXL, EqualPathsOrAMissingListGiveFalseSilently) {
    Write("C:\\old\\orxl.ref", "list");
    // The paths differ only by the trailing backslash, so they count as equal; taking them as
    // different would move the list onto itself.
    EXPECT_FALSE(Lib::MoveORXLFile("C:\\old\\orxl.ref", "C:\\old\\orxl.ref\\"));
    EXPECT_FALSE(Lib::MoveORXLFile("C:\\old\\none.ref", "C:\\new\\orxl.ref"));
    EXPECT_EQ(StoredPath(), "unset");
    EXPECT_TRUE(Exists("C:\\old\\orxl.ref"));
}

TEST_F(MoveORXL, AFailedCopyWarnsAndKeepsTheOldFile) {
    Write("C:\\old\\orxl.ref", "list");
    // The old file can be read but nothing can be written to R:, so the move fails at the copy,
    // before the old list is deleted.
    box.AddDrive('R', {.type = "fixed", .readOnly = true});
    box.Ui().AnswerMessage(win::IDOK);  // the shell's own error box
    // Answers are queued in the order the boxes appear: the shell's first, then the one with this
    // text, which is why the title is checked on the last prompt.
    box.Ui().AnswerMessage(win::IDOK, "Error in moving Quillmark ORXL file from C:\\old\\orxl.ref to R:\\orxl.ref");
    EXPECT_FALSE(Lib::MoveORXLFile("C:\\old\\orxl.ref", "R:\\orxl.ref"));
    EXPECT_EQ(box.Ui().Prompts().back().title, "Error Moving Initialization Files");
    EXPECT_EQ(StoredPath(), "unset");
    EXPECT_TRUE(Exists("C:\\old\\orxl.ref"));
}

}  // namespace
