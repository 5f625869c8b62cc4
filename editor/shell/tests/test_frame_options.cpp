// The main frame's options: the reference list a first start chooses, the clamped
// highlighting factor, and the groups written back.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/shell/frame_options.h"
#include "platform/profile.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace editor::shell;

// Loads and saves the frame's options against a settings file in a sandbox, checking both the
// structure in memory and the keys on disk. On a first start the load also decides which reference
// list to use and writes that choice back, so the tests differ in what they put in place before
// calling it: the agencies' list, a default master, or stored keys. The saving test works the
// other way, from filled structures to keys.
constexpr const char* kIniFolder = "C:\\QMSGML\\Settings";
constexpr const char* kIni = "C:\\QMSGML\\Settings\\QUILLSGML.INI";

class EditorShellOptions : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(box.HostOf(kIniFolder));
        editor::CQMEditorApp::SetIniFolder(kIniFolder);
        // No agencies' list unless a test makes one.
        tagLib.WriteRegistryString("FrontEnd", "Settings", "ORXL Path", "C:\\QMSGML\\orxl\\orxl.ref");
    }
    // The folder is set through a static function and outlives the fixture, so it is cleared for
    // the tests that follow.
    void TearDown() override { editor::CQMEditorApp::SetIniFolder({}); }
    // The default "?" marks a key that is absent, which keeps it apart from a key stored with an
    // empty value.
    std::string Key(const char* key) {
        char value[300] = {};
        win::GetPrivateProfileString("QMEditor", key, "?", value, sizeof value, kIni);
        return value;
    }
    // The first value names the second, which holds the master's folder followed by ",1". The load
    // drops that suffix, lowercases the folder and adds "master.ref".
    void AddDefaultMaster() {
        tagLib.WriteRegistryString("FrontEnd", "Masters", "Default Master", "QM Master");
        tagLib.WriteRegistryString("FrontEnd", "Masters", "QM Master", "C:\\QMSGML\\Masters\\QMMaster,1");
    }
    testkit::Sandbox box;
    editor::CQmTagLibDll tagLib;
};

TEST_F(EditorShellOptions, AFirstStartWithTheAgenciesListChoosesIt) {
    // The registry path from SetUp now leads to an existing file, which is what makes the load
    // choose option 1 instead of looking for a default master.
    fs::create_directories(box.HostOf("C:\\QMSGML\\orxl"));
    testkit::Sandbox::WriteHost(box.HostOf("C:\\QMSGML\\orxl\\orxl.ref"), "list");
    FrameOptions o;
    LoadFrameOptions(o, tagLib);
    EXPECT_EQ(kOrxlName, Key("Master Reference File To Load"));
    EXPECT_EQ("C:\\QMSGML\\orxl\\orxl.ref", Key("Reference File Path To Load"));
    EXPECT_EQ("1", Key("Preload Reference Opt"));
    EXPECT_EQ("1", Key("Preload Reference File"));
    EXPECT_EQ(1, o.preloadReferenceOpt);
    EXPECT_EQ(1, o.preloadReferenceFile);
    EXPECT_EQ("C:\\QMSGML\\orxl\\orxl.ref", o.referenceFilePath);
}

TEST_F(EditorShellOptions, AFirstStartWithoutTheListTakesTheDefaultMastersList) {
    AddDefaultMaster();
    FrameOptions o;
    LoadFrameOptions(o, tagLib);
    EXPECT_EQ("QM Master", Key("Master Reference File To Load"));
    EXPECT_EQ("c:\\qmsgml\\masters\\qmmaster\\master.ref", Key("Reference File Path To Load"));
    // Option 2 stands for a master's list, where option 1 stood for the agencies' list.
    EXPECT_EQ("2", Key("Preload Reference Opt"));
    EXPECT_EQ("1", Key("Preload Reference File"));
    EXPECT_EQ(2, o.preloadReferenceOpt);
}

TEST_F(EditorShellOptions, ALaterStartTakesTheNamedList) {
    // No path is stored and no list file exists here, yet the path is filled from the registry
    // value because the stored name is that of the agencies' list. The stored 0 for preloading
    // must survive, unlike on a first start.
    testkit::Sandbox::WriteHost(box.HostOf(kIni),
                                "[QMEditor]\r\nPreload Reference File=0\r\nPreload Reference Opt=1\r\n"
                                "Master Reference File To Load=Orvex Reference Ledger\r\n");
    FrameOptions o;
    LoadFrameOptions(o, tagLib);
    EXPECT_EQ(0, o.preloadReferenceFile);
    EXPECT_EQ(kOrxlName, o.masterReferenceFile);
    EXPECT_EQ("C:\\QMSGML\\orxl\\orxl.ref", o.referenceFilePath);
}

struct FactorRow {
    const char* name;
    const char* stored;
    int factor;
};

// The base fixture is already a test class, so the parameter comes in through WithParamInterface.
class EditorShellSlowHilight : public EditorShellOptions, public ::testing::WithParamInterface<FactorRow> {};

TEST_P(EditorShellSlowHilight, IsClampedToOneToAHundred) {
    testkit::Sandbox::WriteHost(box.HostOf(kIni), std::string("[QMEditor]\r\nSLOWHILIGHT=") + GetParam().stored + "\r\n");
    FrameOptions o;
    LoadFrameOptions(o, tagLib);
    EXPECT_EQ(GetParam().factor, o.slowHilight);
}

// 0 is raised to 1 and 500 lowered to 100, while 37 passes unchanged. An empty value counts as not
// set and gives the default of 10.
INSTANTIATE_TEST_SUITE_P(Rows, EditorShellSlowHilight,
                         ::testing::Values(FactorRow{"Zero", "0", 1}, FactorRow{"FiveHundred", "500", 100},
                                           FactorRow{"Default", "", 10}, FactorRow{"Kept", "37", 37}),
                         testkit::RowName());

TEST_F(EditorShellOptions, SaveOptionsWritesOnlyTheGroupsAsked) {
    editor::EditorOptions editor;
    editor.autoBackupInterval = 7;
    FrameOptions frame;
    frame.SetSmartHighlighting(false);
    frame.masterReferenceFile = "QM Master";
    // The groups are bit flags. The master's name was set before this call, yet its key must stay
    // absent until its own group is asked for.
    SaveOptions(kSaveGroup | kEditGroup, editor, frame);
    EXPECT_EQ("7", Key("AUTOBACKUPINT"));
    EXPECT_EQ("-1", Key("SKIPHILINES"));
    EXPECT_EQ("-1", Key("SKIPHISPACES"));
    EXPECT_EQ("-0.33", Key("INDENTTOGGLE"));
    EXPECT_EQ("?", Key("CHECKFORNEWORXL"));
    EXPECT_EQ("?", Key("Master Reference File To Load"));
    SaveOptions(kPreloadGroup | kListGroup, editor, frame);
    EXPECT_EQ("1", Key("CHECKFORNEWORXL"));
    EXPECT_EQ("QM Master", Key("Master Reference File To Load"));
}

}  // namespace
