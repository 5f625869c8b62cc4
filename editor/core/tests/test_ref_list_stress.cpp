// Stress of the reference list cache: rounds of preloads, asks with and without waiting,
// reloads, documents opened and closed and caches destroyed while loaders run; every list
// must equal its dump read alone. Run under ThreadSanitizer by scripts/tsan as well.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/library_bindings.h"
#include "editor/core/tests/edit_fixture.h"
#include "tools/ReferenceListStress.h"

namespace {

class EditorRefListStress : public editor_test::EditorDocumentTest {
protected:
    void SetUp() override {
        EditorDocumentTest::SetUp();
        editor::CQMEditorApp::SetPrep(&prep);
    }
    void TearDown() override {
        editor::CQMEditorApp::SetPrep(nullptr);
        EditorDocumentTest::TearDown();
    }
    std::string Write(const std::string& path, const std::string& bytes) {
        testkit::Sandbox::WriteHost(box.HostOf(path), bytes);
        return path;
    }
    editor::CQmPrep32Dll prep;
};

TEST_F(EditorRefListStress, ListsStayEqualToTheirDumpsOverManyRounds) {
    std::vector<std::string> lists;
    for (int i = 0; i < 4; ++i)
        lists.push_back(Write("C:\\Jobs\\list" + std::to_string(i) + ".ref", tools::GeneratedReferenceList(800, i)));
    const std::vector<std::string> documents = {
        Write("C:\\Jobs\\01 10 00.sec",
              std::string(editor_test::kHead) +
                  "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Alpha Board</ORG><RID>AB 1</RID>"
                  "<RTL>One</RTL></REF></SPT></PRT></SEC>")};
    const tools::StressOutcome outcome = tools::RunReferenceListStress(lists, documents, 0, 5);
    EXPECT_EQ("", outcome.mismatch);
    EXPECT_EQ(5, outcome.rounds);
}

}  // namespace
