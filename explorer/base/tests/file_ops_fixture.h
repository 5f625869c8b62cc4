#pragma once
// A sandbox whose program folder is the built one, so the utility library binds, with
// helpers for files on drive C:.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/state.h"
#include "platform/vb_error.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace fileops_test {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Set("QM_PROGRAM_DIR", testkit::BuiltProgramFolder().string());
        win::ResetPlatformState();
    }
    void TearDown() override {
        vb::Err().Clear();
        EXPECT_TRUE(box.Ui().Done());
    }
    fs::path Host(const std::string& winPath) const { return box.HostOf(winPath); }
    void Write(const std::string& winPath, const std::string& bytes) const {
        fs::create_directories(Host(winPath).parent_path());
        testkit::Sandbox::WriteHost(Host(winPath), bytes);
    }
    std::string Read(const std::string& winPath) const { return testkit::Sandbox::ReadHost(Host(winPath)); }
    bool Exists(const std::string& winPath) const { return fs::exists(Host(winPath)); }
    void MakeFolder(const std::string& winPath) const { fs::create_directories(Host(winPath)); }
    fs::path TrashFiles() const { return box.Root() / "data" / "Trash" / "files"; }

    testkit::Sandbox box;
    ScopedEnv env_;  // restored before the sandbox resets the platform state
};

}  // namespace fileops_test
