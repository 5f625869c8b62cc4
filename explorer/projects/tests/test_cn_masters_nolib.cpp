// The attribute measurement when the utility library cannot be called: the error is
// reported and the bare path comes back, so the record keeps Flags 0. Its own program, so
// no earlier test has bound the library.
#include <gtest/gtest.h>

#include <filesystem>

#include "explorer/projects/CnMasters.h"
#include "platform/state.h"
#include "platform/vb_error.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

TEST(GetMasterExtrasWithoutLibrary, ReportsAndGivesTheBarePath) {
    testkit::Sandbox box;
    ScopedEnv env;  // restored before the sandbox resets the platform state
    const auto empty = box.Root() / "empty";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(box.HostOf("C:\\M\\CLINIC"));
    env.Set("QM_PROGRAM_DIR", empty.string());
    win::ResetPlatformState();
    for (int i = 0; i < 2; ++i)
        box.Ui().AnswerMessage(win::IDOK,
                               "The following error occurred  while attempting to read Master path C:\\M\\CLINIC");

    EXPECT_EQ(Lib::GetMasterExtras("C:\\M\\CLINIC"), "C:\\M\\CLINIC");
    EXPECT_EQ(CnMasters().Add("C:\\M\\CLINIC", "C:\\M\\CLINIC", "CLINIC")->Flags(), 0);
    EXPECT_TRUE(box.Ui().Done());
    vb::Err().Clear();
}

}  // namespace
