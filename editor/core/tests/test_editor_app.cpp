// The application helpers over the registry and the file system: master folders, the
// default master, the window icons, memory blocks and the writable-folder probe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "testkit/program_runner.h"
#include "testkit/sandbox.h"

namespace {

// Runs the static CQMEditorApp helpers against a sandboxed registry and file system. A fixture
// lends its tag library to CQMEditorApp through a static pointer, the tests store values under
// FrontEnd, and the helpers are expected to find them there. A second fixture does the same around
// a document, whose report options are compared with the print record on disk.
class EditorAppTest : public ::testing::Test {
protected:
    void SetUp() override { editor::CQMEditorApp::SetTagLib(&tags); }
    void TearDown() override {
        // The static pointer is cleared while the member tags still exists, so that it does not
        // outlive the library it names.
        editor::CQMEditorApp::SetTagLib(nullptr);
        EXPECT_TRUE(box.Ui().Done());
    }
    void Put(const char* section, const char* name, const char* value) {
        ASSERT_NE(0, tags.WriteRegistryString("FrontEnd", section, name, value));
    }
    testkit::Sandbox box;
    // Declared after box, since members are built in order of declaration and this one needs
    // box.Root().
    testkit::OwnProgramFolder program{box.Root() / "program"};
    editor::CQmTagLibDll tags;
};

TEST_F(EditorAppTest, MasterFolderIsCutAtItsCommaAndLowerCased) {
    Put("Masters", "Guide", "C:\\Masters\\GUIDE,2004,x");
    std::string folder = "stale";
    EXPECT_TRUE(editor::CQMEditorApp::GetMasterFolder("Guide", folder));
    EXPECT_EQ("c:\\masters\\guide", folder);
    EXPECT_FALSE(editor::CQMEditorApp::GetMasterFolder("Other", folder));
    EXPECT_FALSE(editor::CQMEditorApp::GetMasterFolder("", folder));
}

TEST_F(EditorAppTest, DefaultMasterGivesItsFolderWithTheSuffixThatFits) {
    std::string name;
    std::string folder;
    EXPECT_FALSE(editor::CQMEditorApp::GetDefaultMaster(name, &folder, 261, "\\master.ref"));
    Put("Masters", "Default Master", "Guide");
    // With a null folder only the name is asked for, so this succeeds although Guide has no folder
    // stored yet; the same call with a folder fails below.
    EXPECT_TRUE(editor::CQMEditorApp::GetDefaultMaster(name, nullptr, 0, nullptr));
    EXPECT_EQ("Guide", name);
    EXPECT_FALSE(editor::CQMEditorApp::GetDefaultMaster(name, &folder, 261, "\\master.ref"));
    Put("Masters", "Guide", "C:\\M\\G");
    EXPECT_TRUE(editor::CQMEditorApp::GetDefaultMaster(name, &folder, 261, "\\master.ref"));
    EXPECT_EQ("c:\\m\\g\\master.ref", folder);
    // The folder has 6 characters and the suffix 11. Their 17 do not fit in 12, so the suffix is
    // left off and the call still succeeds.
    EXPECT_TRUE(editor::CQMEditorApp::GetDefaultMaster(name, &folder, 12, "\\master.ref"));
    EXPECT_EQ("c:\\m\\g", folder);
}

TEST_F(EditorAppTest, IconColorsInRangeReplaceTheDefaults) {
    Put("IconColors", "Sections", "27");
    Put("IconColors", "TableContents", "40");
    Put("IconColors", "OtherDocs", "25");
    // Icons() is shared state, so the zero shows that the 189 below was set by the load and not
    // left from before.
    editor::CQMEditorApp::Icons().document = 0;
    editor::CQMEditorApp::LoadIconColors();
    EXPECT_EQ(187, editor::CQMEditorApp::Icons().section);
    EXPECT_EQ(189, editor::CQMEditorApp::Icons().document);
    EXPECT_EQ(190, editor::CQMEditorApp::Icons().other);
}

TEST_F(EditorAppTest, ZeroedBlock) {
    auto* block = static_cast<unsigned char*>(editor::CQMEditorApp::AllocMemory(64, true));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0, block[0] | block[63]);
    std::free(block);
}

TEST_F(EditorAppTest, FolderIsWritableOnlyWhereAFileCanBeMade) {
    std::filesystem::create_directories(box.HostOf("C:\\Work"));
    box.AddDrive('R', {.readOnly = true});
    EXPECT_TRUE(editor::CQMEditorApp::IsFolderWritable("C:\\Work"));
    // The probe must leave no file of its own behind.
    EXPECT_TRUE(std::filesystem::is_empty(box.HostOf("C:\\Work")));
    EXPECT_FALSE(editor::CQMEditorApp::IsFolderWritable("R:\\"));
    EXPECT_FALSE(editor::CQMEditorApp::IsFolderWritable("C:\\Missing"));
    EXPECT_FALSE(editor::CQMEditorApp::IsFolderWritable(""));
}

}  // namespace

namespace {

// Adds the tag library to the document fixture: lent after the base is set up and withdrawn before
// the base is torn down.
class EditorReportOptionsTest : public editor_test::EditorDocumentTest {
protected:
    void SetUp() override {
        EditorDocumentTest::SetUp();
        editor::CQMEditorApp::SetTagLib(&tags);
    }
    void TearDown() override {
        editor::CQMEditorApp::SetTagLib(nullptr);
        EditorDocumentTest::TearDown();
    }
    testkit::OwnProgramFolder program{box.Root() / "program"};
    editor::CQmTagLibDll tags;
};

TEST_F(EditorReportOptionsTest, ReportTakesTheWordsOfTheJobsLastPrintConfiguration) {
    std::filesystem::create_directories(box.HostOf("C:\\Jobs\\HOSPITAL\\pulldata"));
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\HOSPITAL\\sectver.rpt"),
                                "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC>x</DOC>");
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\HOSPITAL\\sectver.rpt"));
    // The test makes only the folder pulldata; the record in it is written while the report is
    // opened.
    const std::string stored = testkit::Sandbox::ReadHost(box.HostOf("C:\\Jobs\\HOSPITAL\\pulldata\\lastprnt.dft"));
    // The copy below reads sizeof record bytes, so a file of another size has to stop the test
    // here.
    ASSERT_EQ(sizeof(PrintFormat), stored.size());
    PrintFormat record;
    std::memcpy(&record, stored.data(), sizeof record);
    EXPECT_EQ(record.Option, doc.ReportOptions()[0]);
    EXPECT_EQ(record.Format, doc.ReportOptions()[1]);
    // Two zero words would also match a zeroed record, so at least one of them must be set.
    EXPECT_NE(0u, doc.ReportOptions()[0] | doc.ReportOptions()[1]);
}

TEST_F(EditorReportOptionsTest, ReportOutsideAProjectHasNoOptions) {
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\sectver.rpt"),
                                "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC>x</DOC>");
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile("C:\\Jobs\\sectver.rpt"));
    EXPECT_EQ(0u, doc.ReportOptions()[0] | doc.ReportOptions()[1]);
}

}  // namespace
