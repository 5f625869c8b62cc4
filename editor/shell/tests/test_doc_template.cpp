// The three document templates: their strings and which paths they claim.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "editor/core/qm_editor_doc.h"
#include "editor/shell/doc_template.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using editor::shell::MakeTemplates;

// Offers paths to the three templates that MakeTemplates builds and checks how strongly each one
// claims them. In the results 4 means the extension is in the template's list, 3 means it is not,
// and 5 means the template already holds an open document with that path. The extension lists are
// themselves read back as doc strings, and the last test adds a document to a template to reach
// the third result.
struct MatchRow {
    const char* name;
    const char* path;
    int section, document, other;
};

class EditorShellMatchDocType : public ::testing::TestWithParam<MatchRow> {};

TEST_P(EditorShellMatchDocType, ClaimsByEveryExtension) {
    const MatchRow& r = GetParam();
    const auto templates = MakeTemplates();
    // The order follows the template index, so "orxl.ref" expects 3, 4, 3: only templates[1] lists
    // ".ref", as its last entry.
    const int expected[] = {r.section, r.document, r.other};
    for (std::size_t i = 0; i < 3; ++i) {
        editor::CQMEditorDoc* doc = nullptr;
        EXPECT_EQ(expected[i], templates[i]->MatchDocType(r.path, &doc)) << i;
        EXPECT_EQ(nullptr, doc);
    }
}

// ".SEC" matches ".sec", so case does not count. In "v1.sec\readme" the point belongs to a folder,
// so the path has no extension and gets 3 from all three.
INSTANTIATE_TEST_SUITE_P(Rows, EditorShellMatchDocType,
                         ::testing::Values(MatchRow{"UpperCaseSec", "C:\\Jobs\\A\\01 10 00.SEC", 4, 3, 3},
                                           MatchRow{"Prn", "C:\\Jobs\\A\\01 10 00.prn", 4, 3, 3},
                                           MatchRow{"RefIsTheFourthExtension", "C:\\Jobs\\A\\orxl.ref", 3, 4, 3},
                                           MatchRow{"Toc", "C:\\Jobs\\A\\job.toc", 3, 4, 3},
                                           MatchRow{"Oth", "C:\\Jobs\\A\\notes.oth", 3, 3, 4},
                                           MatchRow{"PointOnlyInAFolder", "C:\\Jobs\\v1.sec\\readme", 3, 3, 3},
                                           MatchRow{"Empty", "", 3, 3, 3}),
                         testkit::RowName());

TEST(EditorShellTemplates, DocStringsPutAnAsteriskAfterEverySemicolon) {
    const auto templates = MakeTemplates();
    EXPECT_EQ(130, templates[0]->Resource());
    EXPECT_EQ(".sec;*.prn", templates[0]->GetDocString(4));
    EXPECT_EQ(".rpt;*.doc;*.toc;*.ref", templates[1]->GetDocString(4));
    EXPECT_EQ("QM Other File", templates[2]->GetDocString(2));
    EXPECT_EQ("0000", templates[0]->GetDocString(1));
    EXPECT_EQ("", templates[0]->GetDocString(0));
}

TEST(EditorShellTemplates, AnOpenFileIsFoundUnderAnySpellingOfItsPath) {
    testkit::Sandbox box;
    std::filesystem::create_directories(box.HostOf("C:\\Jobs\\Hospital"));
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\Hospital\\01 10 00.sec"), "x");
    const auto templates = MakeTemplates();
    editor::CQMEditorDoc doc;
    // The qualified name calls CDocument's version directly, without virtual dispatch.
    doc.CDocument::SetPathName("C:\\Jobs\\Hospital\\01 10 00.sec");
    templates[0]->AddDocument(&doc);
    for (const char* spelling : {"C:\\Jobs\\Hospital\\01 10 00.sec", "c:\\JOBS\\hospital\\01 10 00.SEC"}) {
        editor::CQMEditorDoc* found = nullptr;
        EXPECT_EQ(5, templates[0]->MatchDocType(spelling, &found)) << spelling;
        EXPECT_EQ(&doc, found);
    }
    editor::CQMEditorDoc* found = nullptr;
    EXPECT_EQ(4, templates[0]->MatchDocType("C:\\Jobs\\Hospital\\01 20 00.sec", &found));
    EXPECT_EQ(nullptr, found);
    // The document is declared after the templates and so destroyed before them; removing it first
    // keeps the template from holding a dangling pointer.
    templates[0]->RemoveDocument(&doc);
}

}  // namespace
