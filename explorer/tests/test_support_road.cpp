// Quillmark32 started for the first time on an installation that never counted its user:
// the user-count dialog comes at the start and counts one try; Setup, Options then changes
// options that the settings keep.
#include <gtest/gtest.h>

#include <string>

#include "explorer/tests/explorer_run.h"
#include "platform/registry.h"
#include "testkit/user_count.h"

namespace {

// A value of the explorer's settings store, empty when missing.
std::string Stored(const std::string& section, const char* key) {
    const std::string path = "Software\\Quillmark\\FrontEnd\\" + section;
    win::HKEY handle = 0;
    if (win::RegOpenKeyEx(win::HKEY_CURRENT_USER, path.c_str(), 0, win::KEY_READ, &handle) != win::ERROR_SUCCESS)
        return {};
    char data[256] = {};
    win::DWORD size = sizeof data;
    const bool read = win::RegQueryValueEx(handle, key, nullptr, nullptr, reinterpret_cast<win::BYTE*>(data), &size) ==
                      win::ERROR_SUCCESS;
    win::RegCloseKey(handle);
    return read ? std::string(data) : std::string();
}

class ExplorerSupportRoad : public ExplorerRun {};

TEST_F(ExplorerSupportRoad, AFirstStartAsksToCountAndOptionsAreKept) {
    testkit::SetUserCounted(false);
    const testkit::RunResult run = Start(FirstStart() +
                                         "form frmUserCount: click CancelButton\n"
                                         "main: click mnuSetupOptions\n"
                                         "form frmOptions: click Check3; select tabOptions Update; click "
                                         "chkUpdates; click cmdOK\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << Log();
    EXPECT_EQ(Log().find("UNEXPECTED"), std::string::npos) << Log();
    EXPECT_EQ(Stored("Immutable", "Quillmark Counter"), "");
    EXPECT_EQ(Stored("Immutable", "Quillmark Counter Tries"), " 1");
    EXPECT_EQ(Stored("Settings", "Allow Drag"), "False");
    EXPECT_EQ(Stored("Settings", "Check For New Software"), "0");
}

}  // namespace
