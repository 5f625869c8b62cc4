// The frame's own settings beside the model's options: the web addresses with their https
// defaults, the smart-highlighting switch, and the model's reading of the options through
// the application's tag library (the first start's choice of the agencies' list).
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/shell/editor_application.h"
#include "editor/shell/tests/settings_folder.h"
#include "editor/shell/web_addresses.h"
#include "platform/profile.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace editor::shell;

using editor_shell_test::kIniFolder;
// Must name the QUILLSGML.INI inside kIniFolder, the folder SetUp registers; otherwise the mirror
// address written below would not be found and the default would come back.
constexpr const char* kWebAddressesIni = "C:\\QMSGML\\Settings\\QUILLSGML.INI";

class EditorShellWebAddresses : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(box.HostOf(kIniFolder));
        editor::CQMEditorApp::SetIniFolder(kIniFolder);
    }
    // The folder is set through a static call and so outlives the fixture; clearing it keeps one
    // test's folder from carrying over into the next.
    void TearDown() override { editor::CQMEditorApp::SetIniFolder({}); }
    testkit::Sandbox box;
};

// No settings file is written here, so all three addresses must come from the built-in defaults.
TEST_F(EditorShellWebAddresses, AddressesDefaultToHttps) {
    const WebAddresses a = LoadWebAddresses();
    EXPECT_EQ("https://www.quillmark.com/", a.webSite);
    EXPECT_EQ("https://www.quillmark.com/qmdownloads/orxl/ORXLDate.txt", a.orxlDate);
    EXPECT_EQ("https://www.quillmark.com/qmdownloads/orxl/orxl.zip", a.orxlArchive);
}

TEST_F(EditorShellWebAddresses, AddressesAreReadFromTheSettings) {
    // Only one of the three entries is written: each address falls back by itself, so the archive
    // changes while webSite keeps its default.
    testkit::Sandbox::WriteHost(box.HostOf(kWebAddressesIni),
                                "[QMEditor]\r\nORXL Archive Address=https://mirror.example/o.zip\r\n");
    const WebAddresses a = LoadWebAddresses();
    EXPECT_EQ("https://mirror.example/o.zip", a.orxlArchive);
    EXPECT_EQ("https://www.quillmark.com/", a.webSite);
}

TEST_F(EditorShellWebAddresses, SmartHighlightingSetsBothLimits) {
    editor::EditorOptions o;
    // Untouched options already count as switched on.
    EXPECT_TRUE(SmartHighlighting(o));
    SetSmartHighlighting(o, false);
    EXPECT_EQ(-1, o.skipHiLines);
    EXPECT_EQ(-1, o.skipHiSpaces);
    EXPECT_FALSE(SmartHighlighting(o));
    SetSmartHighlighting(o, true);
    // Both limits were -1 just before, so 2 and 50 are set by the switch itself, not left over
    // from earlier values.
    EXPECT_EQ(2, o.skipHiLines);
    EXPECT_EQ(50, o.skipHiSpaces);
}

TEST_F(EditorShellWebAddresses, TheFramesOptionsChooseTheAgenciesListThroughTheApplicationsLibrary) {
    editor::CQmTagLibDll tagLib;
    // Written before Create, which reads the options through this library; the path must match the
    // file made below.
    tagLib.WriteRegistryString("FrontEnd", "Settings", "ORXL Path", "C:\\QMSGML\\orxl\\orxl.ref");
    fs::create_directories(box.HostOf("C:\\QMSGML\\orxl"));
    testkit::Sandbox::WriteHost(box.HostOf("C:\\QMSGML\\orxl\\orxl.ref"), "list");
    EditorFrame frame;
    ASSERT_TRUE(frame.Create("", tagLib));
    EXPECT_EQ(kOrxlName, frame.values.options.masterReferenceFile);
    EXPECT_EQ("C:\\QMSGML\\orxl\\orxl.ref", frame.values.options.referenceFilePath);
    EXPECT_EQ(1, frame.values.options.preloadReferenceOpt);
    EXPECT_EQ("https://www.quillmark.com/", frame.addresses.webSite);
    // tagLib is local to this test, so the application's static pointer is cleared before the
    // object goes out of scope.
    editor::CQMEditorApp::SetTagLib(nullptr);
}

}  // namespace
