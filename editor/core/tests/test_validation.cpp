// Validation: the log of a section with findings of every kind, line for line; a sound
// section leaves no log; the title forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"

namespace {

namespace fs = std::filesystem;

class EditorValidationTest : public editor_test::EditorDocumentTest {
protected:
    // Opens the fixture as C:\Jobs\<name> and validates it.
    int Validate(const std::string& name, std::string& log) {
        fs::copy_file(testkit::SourcePath("editor/core/tests/fixtures/" + name), box.HostOf("C:\\Jobs\\" + name));
        editor::CQMEditorDoc doc;
        EXPECT_EQ(1, doc.OpenFile(("C:\\Jobs\\" + name).c_str()));
        std::string logPath;
        editor::CQMEditorDoc::GetValidationLogPath(doc.GetPathName(), logPath, 310);
        int result = doc.Validate(logPath, doc.GetPathName());
        log = fs::exists(box.HostOf(logPath)) ? testkit::Sandbox::ReadHost(box.HostOf(logPath)) : "";
        return result;
    }
};

TEST_F(EditorValidationTest, SectionWithFindingsGivesItsLog) {
    std::string log;
    EXPECT_EQ(0, Validate("02000.sec", log));
    // The date line changes with every run.
    std::size_t date = log.find("Date and Time: ");
    ASSERT_NE(std::string::npos, date);
    log.replace(date + 15, 24, "Tue Dec 15 10:00:00 2026");
    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("editor/core/tests/fixtures/validationlog_02000.log"), log));
}

TEST_F(EditorValidationTest, SoundSectionLeavesNoLog) {
    std::string log;
    EXPECT_EQ(1, Validate("03000.sec", log));
    EXPECT_EQ("", log);
}

TEST_F(EditorValidationTest, XmlLogWritesLineBreaksAsTags) {
    frame.options.useXmlFormat = 1;
    std::string log;
    EXPECT_EQ(0, Validate("02000.sec", log));
    EXPECT_EQ(std::string::npos, log.find('\x14'));
    EXPECT_NE(std::string::npos, log.find("<LST>Subpart: 1.1 - Rules Violation: Subpart has no title"));
}

}  // namespace
