// Print.FileNameMinusExt when the utility library cannot be called: the whole trimmed text
// comes back. Its own program, so no earlier test has bound the library.
#include <gtest/gtest.h>

#include <filesystem>

#include "explorer/base/Print_Trim.h"
#include "platform/state.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

TEST(FileNameMinusExtWithoutLibrary, KeepsTheWholeText) {
    testkit::Sandbox box;
    ScopedEnv env;  // restored before the sandbox resets the platform state
    const auto empty = box.Root() / "empty";
    std::filesystem::create_directories(empty);
    env.Set("QM_PROGRAM_DIR", empty.string());
    win::ResetPlatformState();
    EXPECT_EQ(Print::FileNameMinusExt(" 01 33 00.doc "), "01 33 00.doc");
    EXPECT_EQ(Print::FileNameMinusExt("01330.sec"), "01330");
}

}  // namespace
