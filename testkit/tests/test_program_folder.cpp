// A test's own program folder: the built folder's binaries and data, and the shipped data
// files the built folder has lost, as a first start that moved the reference list out of
// it leaves it.
#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramFolderCopy, HoldsTheBuiltFilesAndTheShippedDataTheBuiltFolderLost) {
    testkit::Sandbox box;
    const fs::path built = box.Root() / "built";
    fs::create_directories(built / "IniFiles");
    testkit::Sandbox::WriteHost(built / "QMEditor", "program");
    fs::permissions(built / "QMEditor", fs::perms::owner_all);
    testkit::Sandbox::WriteHost(built / "Support.ini", "as the build left it");
    ScopedEnv env;
    env.Set("QM_PROGRAM_DIR", built.string());

    const fs::path copy = testkit::MakeProgramFolder(box.Root() / "copy");
    EXPECT_EQ("program", testkit::Sandbox::ReadHost(copy / "QMEditor"));
    EXPECT_EQ("as the build left it", testkit::Sandbox::ReadHost(copy / "Support.ini"));
    EXPECT_EQ(testkit::Sandbox::ReadHost(testkit::SourcePath("data/ORXL/ORXL.REF")),
              testkit::Sandbox::ReadHost(copy / "ORXL" / "ORXL.REF"));
    EXPECT_TRUE(fs::exists(copy / "IniFiles" / "SECTION.INI"));
    EXPECT_FALSE(fs::exists(built / "ORXL"));
}

}  // namespace
