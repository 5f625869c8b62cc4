// The explorer's program-wide values: a reset makes each again as it first was, and a test
// sandbox resets them for every case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/base/ModuleState.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "testkit/sandbox.h"

namespace {

std::vector<std::string>& Released() {
    static std::vector<std::string> released;
    return released;
}

TEST(ModuleState, AResetReleasesTheValueAndMakesItAgain) {
    Released().clear();
    {
        ModuleState<std::string> value([] { return std::string("first"); },
                                       [](std::string& old) { Released().push_back(old); });
        EXPECT_EQ(*value, "first");
        *value = "changed";
        win::ResetModuleState();
        EXPECT_EQ(*value, "first");
    }
    win::ResetModuleState();  // the value is gone: its reset does nothing
    EXPECT_EQ(Released(), std::vector<std::string>{"changed"});
}

TEST(ModuleState, EachSandboxedCaseStartsFromTheFirstValues) {
    {
        testkit::Sandbox box;
        Startup::Globals().sIniFolder = "C:\\INI";
        Startup::AppTitle() = "Other";
        Print::ThePFormat().Option = 7;
    }
    testkit::Sandbox box;
    EXPECT_EQ(Startup::Globals().sIniFolder, "");
    EXPECT_EQ(Startup::AppTitle(), "Quillmark");
    EXPECT_EQ(Print::ThePFormat().Option, 0u);
}

}  // namespace
