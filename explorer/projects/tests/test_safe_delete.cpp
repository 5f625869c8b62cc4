// Which folders named by a location file or a tree node may be deleted: a folder of its
// own, named as it resolves; never a missing folder, one reached through a link, or one
// that is or holds a drive root, the home folder, a working directory, the program folder
// or the INI folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/projects/Lib_SafeDelete.h"
#include "explorer/projects/tests/workdirs_fixture.h"
#include "platform/paths.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;

class SafeDeleteTest : public workdirs_test::ProjectFolderTest {
protected:
    void SetUp() override {
        ProjectFolderTest::SetUp();
        Write("C:\\QM\\Out\\Pdf\\a.pdf", "a");
        MakeFolder("C:\\Program Files\\Quillmark");
        MakeFolder("C:\\Settings\\INI");
        MakeFolder("C:\\Elsewhere\\Kept");
        Startup::Globals().sIniFolder = "C:\\Settings\\INI";
        Projects::gWorkDirs() = {"C:\\QM\\Jobs"};
        MakeFolder("C:\\QM\\Jobs");
        fs::create_directory_symlink(Host("C:\\Elsewhere"), Host("C:\\QM\\Out\\Link"));
    }
};

struct RefusedRow {
    const char* name;
    const char* folder;
};

class SafeDeleteRefused : public SafeDeleteTest, public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(SafeDeleteRefused, GivesNoFolder) { EXPECT_EQ(Lib::DeletableFolder(GetParam().folder), ""); }

INSTANTIATE_TEST_SUITE_P(Folders, SafeDeleteRefused,
                         ::testing::Values(RefusedRow{"Missing", "C:\\QM\\Out\\Gone"}, RefusedRow{"DriveRoot", "C:\\"},
                                           RefusedRow{"WorkingDirectory", "c:\\qm\\jobs"},
                                           RefusedRow{"HoldsAWorkingDirectory", "C:\\QM"},
                                           RefusedRow{"ProgramFolder", "C:\\Program Files\\Quillmark"},
                                           RefusedRow{"IniFolder", "C:\\Settings\\INI"},
                                           RefusedRow{"HoldsTheIniFolder", "C:\\Settings"},
                                           RefusedRow{"ThroughALink", "C:\\QM\\Out\\Link"},
                                           RefusedRow{"BelowALink", "C:\\QM\\Out\\Link\\Kept"},
                                           RefusedRow{"AFile", "C:\\QM\\Out\\Pdf\\a.pdf"}),
                         testkit::RowName());

TEST_F(SafeDeleteTest, AFolderOfItsOwnIsNamedAsItResolves) {
    EXPECT_EQ(Lib::DeletableFolder("c:\\qm\\OUT\\pdf\\"), "C:\\QM\\Out\\Pdf");
    EXPECT_EQ(Lib::DeletableFolder("C:\\QM\\Out\\Pdf\\..\\Pdf"), "C:\\QM\\Out\\Pdf");
}

TEST_F(SafeDeleteTest, TheHomeFolderAndTheFoldersAboveItAreRefused) {
    const std::string home = win::WindowsPath(box.Root() / "home");
    MakeFolder(home);
    ASSERT_FALSE(home.empty());
    EXPECT_EQ(Lib::DeletableFolder(home), "");
    EXPECT_EQ(Lib::DeletableFolder(win::WindowsPath(box.Root())), "");
}

}  // namespace
