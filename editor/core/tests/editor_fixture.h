#pragma once
// A sandbox with a settings folder for the editor's model, and its host paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/main_frame_values.h"
#include "platform/fault.h"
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
            std::filesystem::copy_file(testkit::SourcePath(std::string("data/IniFiles/") + name), IniHost(name),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    std::filesystem::path IniHost(const std::string& name) { return box.HostOf(std::string(kIniFolder) + "\\" + name); }
    testkit::Sandbox box;
};

// The shipped tag files installed, a main frame writing the SGML form and a C:\Jobs
// folder; no box left unanswered and no fault left armed at the end.
class EditorDocumentTest : public EditorSandboxTest {
protected:
    void SetUp() override {
        EditorSandboxTest::SetUp();
        InstallTagFiles();
        frame.options.useXmlFormat = 0;
        editor::SetMainFrame(&frame);
        std::filesystem::create_directories(box.HostOf("C:\\Jobs"));
    }
    void TearDown() override {
        editor::SetMainFrame(nullptr);
        win::fault::Clear();
        EXPECT_TRUE(box.Ui().Done());
        EditorSandboxTest::TearDown();
    }
    editor::MainFrameValues frame;
};

}  // namespace editor_test
