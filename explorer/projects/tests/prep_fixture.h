#pragma once
// A sandbox with a program folder of the test's own that holds the stand-in
// print-preparation library, and helpers to lay out project files on drive C:.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "explorer/base/StartupGlobals.h"
#include "platform/paths.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace prep_fixture {

namespace fs = std::filesystem;

class PrepTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_.Put("libQmPrep32.so", testkit::TestProgramFolder() / "fake_prep" / "libQmPrep32.so");
        Startup::Globals().sProgramFolder = win::WindowsPath(programDir_);
        Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    }
    void TearDown() override { EXPECT_TRUE(sandbox_.Ui().Done()); }

    // Writes a file at a Windows path of the sandbox, making its folders.
    void Put(const std::string& winPath, const std::string& bytes) {
        const fs::path host = sandbox_.HostOf(winPath);
        fs::create_directories(host.parent_path());
        testkit::Sandbox::WriteHost(host, bytes);
    }
    std::string Get(const std::string& winPath) const { return testkit::Sandbox::ReadHost(sandbox_.HostOf(winPath)); }
    bool Exists(const std::string& winPath) const { return fs::exists(sandbox_.HostOf(winPath)); }
    void MakeFolder(const std::string& winPath) { fs::create_directories(sandbox_.HostOf(winPath)); }

    // A section file whose title element holds the title.
    static std::string SectionText(const std::string& title) {
        return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><STL>" + title + "</STL>\r\n<PRT>1</PRT></SEC>\r\n";
    }

    testkit::Sandbox sandbox_;
    testkit::OwnProgramFolder program_{sandbox_.Root() / "program"};
    const fs::path& programDir_ = program_.Path();
};

}  // namespace prep_fixture
