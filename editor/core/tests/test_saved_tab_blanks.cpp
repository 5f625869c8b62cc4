// A tab mark saved through a view is written as the blanks the DESKTOP TABS value of the
// document's tag definition file gives: 3 when the key or the file is missing, the number
// the value begins with, none for a value that is no number or is below zero. No line
// ends are added, so the blanks stand as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "editor/core/tests/section_view.h"
#include "platform/profile.h"
#include "testkit/row_name.h"

namespace {

constexpr const char* kTabbedPath = "C:\\Jobs\\tabbed.sec";

struct TabBlanksCase {
    const char* name;
    const char* tabs;    // the DESKTOP TABS value written, null for none
    bool removeTagFile;  // the tag definition file deleted after the open
    int blanks;
};

class EditorSavedTabBlanksTest : public editor_test::EditorDocumentTest,
                                 public ::testing::WithParamInterface<TabBlanksCase> {};

TEST_P(EditorSavedTabBlanksTest, WritesTheTabAsItsBlanks) {
    const TabBlanksCase& c = GetParam();
    const std::string tagFile = editor_test::kIniFolder + std::string("\\SECTION.INI");
    if (c.tabs != nullptr) win::WritePrivateProfileString("DESKTOP", "TABS", c.tabs, tagFile.c_str());
    testkit::Sandbox::WriteHost(box.HostOf(kTabbedPath),
                                "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>coat\x13primer</TXT></PRT></SEC>");
    frame.options.addTextLineBreaks = 0;
    editor_test::SectionView view;
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile(kTabbedPath));
    doc.SetView(&view);
    if (c.removeTagFile) std::filesystem::remove(IniHost("SECTION.INI"));
    ASSERT_EQ(1, doc.SaveFile(kTabbedPath));
    const std::string saved = testkit::Sandbox::ReadHost(box.HostOf(kTabbedPath));
    const std::string expected = "<TXT>coat" + std::string(static_cast<std::size_t>(c.blanks), ' ') + "primer</TXT>";
    EXPECT_EQ(expected, saved.substr(saved.find("<TXT>"), expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, EditorSavedTabBlanksTest,
    ::testing::Values(TabBlanksCase{"Five", "5", false, 5}, TabBlanksCase{"NoKey", nullptr, false, 3},
                      TabBlanksCase{"NoTagFile", "5", true, 3}, TabBlanksCase{"NotANumber", "wide", false, 0},
                      TabBlanksCase{"NumberThenLetters", "4x", false, 4}, TabBlanksCase{"BelowZero", "-2", false, 0}),
    testkit::RowName());

}  // namespace
