// The registry of module states: resets run in the order the states were made, a state
// gone (its library unloaded) no longer runs, even when it goes during a reset pass, and
// the platform's cache resets leave module state alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/state.h"

namespace {

TEST(ModuleStateTest, ResetsRunInOrderAndOnlyWhileTheStateLives) {
    std::string ran;
    const win::ModuleState first([&] { ran += "1"; });
    auto second = std::make_unique<win::ModuleState>([&] { ran += "2"; });
    const win::ModuleState third([&] { ran += "3"; });
    win::ResetModuleState();
    EXPECT_EQ(ran, "123");

    second.reset();
    ran.clear();
    win::ResetModuleState();
    EXPECT_EQ(ran, "13");
}

TEST(ModuleStateTest, AStateThatGoesDuringAResetPassIsSkipped) {
    std::string ran;
    std::unique_ptr<win::ModuleState> later;
    // As a reset that unloads a library takes that library's states with it.
    const win::ModuleState unloading([&] {
        ran += "u";
        later.reset();
    });
    later = std::make_unique<win::ModuleState>([&] { ran += "l"; });
    win::ResetModuleState();
    EXPECT_EQ(ran, "u");
}

TEST(ModuleStateTest, ThePlatformCacheResetsKeepModuleState) {
    int resets = 0;
    const win::ModuleState state([&] { ++resets; });
    win::ResetPlatformState();
    EXPECT_EQ(resets, 0);
}

}  // namespace
