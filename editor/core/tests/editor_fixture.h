#pragma once
// A sandbox with a settings folder for the editor's model, and its host paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/editor_app.h"
#include "testkit/golden.h"
#include "testkit/sandbox.h"

namespace editor_test {

constexpr const char* kIniFolder = "C:\\QMSGML\\Settings";

class EditorSandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(box.HostOf(kIniFolder));
        editor::CQMEditorApp::SetIniFolder(kIniFolder);
    }
    void TearDown() override { editor::CQMEditorApp::SetIniFolder({}); }
    // Copies the shipped tag definition files into the settings folder.
    void InstallTagFiles() {
        for (const char* name : {"SECTION.INI", "DOCUMENT.INI", "OTHER.INI"}) {
            std::filesystem::copy_file(testkit::SourcePath(std::string("data/IniFiles/") + name),
                                       IniHost(name),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    std::filesystem::path IniHost(const std::string& name) {
        return box.HostOf(std::string(kIniFolder) + "\\" + name);
    }
    testkit::Sandbox box;
};

}  // namespace editor_test
