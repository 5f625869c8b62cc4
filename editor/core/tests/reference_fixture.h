#pragma once
// A sandbox whose print-preparation binding is the built library, as the reference list
// reader uses it, and list files written into the sandbox's drive C:.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "testkit/sandbox.h"

namespace editor_test {

class ReferenceListTest : public ::testing::Test {
protected:
    void SetUp() override { editor::CQMEditorApp::SetPrep(&prep); }
    void TearDown() override { editor::CQMEditorApp::SetPrep(nullptr); }
    // Writes a list file at a Windows path and returns the path.
    std::string WriteList(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(box.HostOf(path).parent_path());
        testkit::Sandbox::WriteHost(box.HostOf(path), bytes);
        return path;
    }
    testkit::Sandbox box;
    editor::CQmPrep32Dll prep;
};

}  // namespace editor_test
