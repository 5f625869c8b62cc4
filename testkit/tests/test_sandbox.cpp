// What a sandbox resets: the modules' program-wide values when a test case starts and ends,
// but not when the case changes the drive map.
#include <gtest/gtest.h>

#include "platform/state.h"
#include "testkit/sandbox.h"

namespace {

int& ModuleValue() {
    static int value = 0;
    static const bool registered = (win::RegisterModuleStateReset([] { ModuleValue() = 0; }), true);
    static_cast<void>(registered);
    return value;
}

TEST(SandboxResets, ModuleValuesGoBackWhenACaseStartsAndEndsButNotWithTheDriveMap) {
    ModuleValue() = 5;
    {
        testkit::Sandbox box;
        EXPECT_EQ(ModuleValue(), 0);
        ModuleValue() = 7;
        box.AddDrive('D', {.type = "removable"});
        box.SetDrive('D', {.type = "removable", .readOnly = true});
        EXPECT_EQ(ModuleValue(), 7);
    }
    EXPECT_EQ(ModuleValue(), 0);
}

}  // namespace
