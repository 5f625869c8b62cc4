// The editor options of section "QMEditor": defaults, the XML settings read only in the
// XML form, the reference list chosen on the first start, and the groups written back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/tests/editor_fixture.h"
#include "testkit/program_runner.h"

namespace {

// Checks how LoadOptions builds an EditorOptions from quillsgml.ini and the registry, and which
// keys reach the ini file again. Ini() and the Put helpers prepare the input, LoadOptions or
// SaveOptions runs, and Key() reads the ini file back, so that values in memory can be compared
// with those stored. A load may itself write: when no reference list has been chosen yet, it
// stores its choice.
class EditorOptionsTest : public editor_test::EditorSandboxTest {
protected:
    void SetUp() override {
        EditorSandboxTest::SetUp();
        editor::CQMEditorApp::SetTagLib(&tags);
    }
    void TearDown() override {
        editor::CQMEditorApp::SetTagLib(nullptr);
        EXPECT_TRUE(box.Ui().Done());
        EditorSandboxTest::TearDown();
    }
    void Ini(const std::string& lines) {
        testkit::Sandbox::WriteHost(IniHost("quillsgml.ini"), "[QMEditor]\r\n" + lines);
    }
    std::string Key(const char* key) {
        // The default "(none)" comes back for an absent key, which tells a key that was not
        // written from one that was.
        return editor::CQMEditorApp::GetProfileString("QMEditor", key, "(none)", 300, "quillsgml.ini");
    }
    // An agencies' list file named in the registry.
    void PutOrxl() {
        std::filesystem::create_directories(box.HostOf("C:\\Ref"));
        testkit::Sandbox::WriteHost(box.HostOf("C:\\Ref\\orxl.ref"), "list");
        tags.WriteRegistryString("FrontEnd", "Settings", "ORXL Path", "C:\\Ref\\orxl.ref");
    }
    void PutDefaultMaster() {
        tags.WriteRegistryString("FrontEnd", "Masters", "Default Master", "Guide");
        tags.WriteRegistryString("FrontEnd", "Masters", "Guide", "C:\\Masters\\Guide,1");
    }
    testkit::OwnProgramFolder program{box.Root() / "program"};
    editor::CQmTagLibDll tags;
    editor::EditorOptions options;
};

TEST_F(EditorOptionsTest, ReadsTheEditorSectionWithItsDefaults) {
    editor::LoadOptions(options);
    EXPECT_EQ(1, options.useXmlFormat);
    EXPECT_EQ(1, options.convertHex14ForXml);
    EXPECT_EQ(0, options.xmlUseXsl);
    EXPECT_EQ(-0.33, options.indentToggle);
    EXPECT_EQ(1, options.saveAllTableCells);
    Ini("USEXMLFORMAT=0\r\nCONVERTHEX14FORXML=1\r\nCONVERTBLSPACES=0\r\nSTRIPLINES=1\r\n"
        "Alternate Display=x\r\nINDENTTOGGLE=-0.5\r\n");
    editor::LoadOptions(options);
    EXPECT_EQ(0, options.useXmlFormat);
    // The stored 1 is not taken while USEXMLFORMAT is 0; the stored 0 of CONVERTBLSPACES likewise
    // gives way to 1.
    EXPECT_EQ(0, options.convertHex14ForXml);
    EXPECT_EQ(1, options.convertBlSpaces);
    EXPECT_EQ(1, options.stripLines);
    EXPECT_EQ("", options.alternateDisplay);
    EXPECT_EQ(-0.5, options.indentToggle);
}

// One row: the text stored under SLOWHILIGHT and the number LoadOptions must make of it. The name
// becomes part of the test's name, so it has to be unique and free of blanks.
struct ClampCase {
    const char* name;
    const char* value;
    int slowHilight;
};

class EditorSlowHilightTest : public EditorOptionsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(EditorSlowHilightTest, IsClampedOnReading) {
    Ini(std::string("SLOWHILIGHT=") + GetParam().value + "\r\n");
    editor::LoadOptions(options);
    EXPECT_EQ(GetParam().slowHilight, options.slowHilight);
}

// The range is 1 to 100: 0 rises to 1, 500 falls to 100 and 40 stays.
INSTANTIATE_TEST_SUITE_P(Cases, EditorSlowHilightTest,
                         ::testing::Values(ClampCase{"Zero", "0", 1}, ClampCase{"Large", "500", 100},
                                           ClampCase{"InRange", "40", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorOptionsTest, FirstStartChoosesTheAgenciesList) {
    PutOrxl();
    // The default master is present too, to show that the agencies' list wins over it.
    PutDefaultMaster();
    editor::LoadOptions(options);
    EXPECT_EQ("Orvex Reference Ledger", Key("Master Reference File To Load"));
    // This path keeps the case it has in the registry, unlike the lower-cased folder of a master.
    EXPECT_EQ("C:\\Ref\\orxl.ref", Key("Reference File Path To Load"));
    EXPECT_EQ("1", Key("Preload Reference Opt"));
    EXPECT_EQ("1", Key("Preload Reference File"));
    EXPECT_EQ(1, options.preloadReferenceOpt);
    EXPECT_EQ("C:\\Ref\\orxl.ref", options.referenceFilePath);
}

TEST_F(EditorOptionsTest, WithoutTheAgenciesListTheDefaultMastersListIsChosen) {
    PutDefaultMaster();
    editor::LoadOptions(options);
    EXPECT_EQ("Guide", Key("Master Reference File To Load"));
    EXPECT_EQ("c:\\masters\\guide\\master.ref", Key("Reference File Path To Load"));
    // The option tells the two sources apart: 2 for the default master's list, 1 for the agencies'
    // list.
    EXPECT_EQ("2", Key("Preload Reference Opt"));
    EXPECT_EQ("1", Key("Preload Reference File"));
    EXPECT_EQ(2, options.preloadReferenceOpt);
    EXPECT_EQ(1, options.preloadReferenceFile);
}

TEST_F(EditorOptionsTest, ChosenListNameGivesItsPath) {
    tags.WriteRegistryString("FrontEnd", "Masters", "Other", "C:\\Masters\\Other");
    // With these keys already stored nothing is chosen anew: the load keeps the 0 and derives only
    // the path, from the registry folder of Other plus \master.ref.
    Ini("Preload Reference Opt=1\r\nPreload Reference File=0\r\nMaster Reference File To Load=Other\r\n");
    editor::LoadOptions(options);
    EXPECT_EQ("Other", options.masterReferenceFile);
    EXPECT_EQ("c:\\masters\\other\\master.ref", options.referenceFilePath);
    EXPECT_EQ(0, options.preloadReferenceFile);
    // The derived path lives in the options only; this load does not write it to the ini file.
    EXPECT_EQ("(none)", Key("Reference File Path To Load"));
}

TEST_F(EditorOptionsTest, GroupsWriteTheirOwnKeys) {
    options.skipHiLines = -1;
    options.skipHiSpaces = -1;
    options.validate = 0;
    editor::SaveOptions(options, editor::kEditOptions);
    EXPECT_EQ("-1", Key("SKIPHILINES"));
    EXPECT_EQ("-1", Key("SKIPHISPACES"));
    // Nothing was loaded in this test, so this is the value an EditorOptions starts with.
    EXPECT_EQ("-0.33", Key("INDENTTOGGLE"));
    EXPECT_EQ("(none)", Key("VALIDATE"));
    options.skipHiLines = 2;
    options.skipHiSpaces = 50;
    // Groups are flags and can be joined. VALIDATE, absent after the first save, comes with
    // kSaveOptions.
    editor::SaveOptions(options, editor::kEditOptions | editor::kSaveOptions);
    EXPECT_EQ("2", Key("SKIPHILINES"));
    EXPECT_EQ("50", Key("SKIPHISPACES"));
    EXPECT_EQ("0", Key("VALIDATE"));
    EXPECT_EQ("(none)", Key("USEXMLFORMAT"));
    EXPECT_EQ("(none)", Key("Preload Reference Opt"));
}

}  // namespace
