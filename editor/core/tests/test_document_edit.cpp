// Editing a document: typing and deleting with and without revision marking, removing
// tag pairs, the element queries at a position and the plain text of a range; each edit
// is shown by the section file writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPath = "C:\\Jobs\\EDIT.SEC";
constexpr const char* kHead = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">";

class Records : public editor::UndoRecorder {
public:
    void AddString(int p, std::string_view t) override { Log("AddString", p, std::string(t)); }
    void DelString(std::string_view t, int from, int) override { Log("DelString", from, std::string(t)); }
    void AddTag(int p, std::string_view t, const editor::StackEntry*) override { Log("AddTag", p, std::string(t)); }
    void DelTag(int p, editor::StackEntry* e) override {
        Log("DelTag", p, e->FormatTag(false));
        kept.emplace_back(e);
    }
    void AddChar(int p, char c) override { Log("AddChar", p, std::string(1, c)); }
    void DelChar(int p, char c) override { Log("DelChar", p, std::string(1, c)); }
    void BackSpaceChar(int p, char c) override { Log("BackSpaceChar", p, std::string(1, c)); }
    void OverStrikeChar(int p, char c) override { Log("OverStrikeChar", p, std::string(1, c)); }
    std::vector<std::string> log;
    std::vector<std::unique_ptr<editor::StackEntry>> kept;

private:
    void Log(const char* kind, int p, const std::string& t) {
        log.push_back(std::string(kind) + " " + std::to_string(p) + " " + t);
    }
};

class EditorDocumentEditTest : public editor_test::EditorSandboxTest {
protected:
    void SetUp() override {
        EditorSandboxTest::SetUp();
        InstallTagFiles();
        frame.options.useXmlFormat = 0;
        editor::SetMainFrame(&frame);
        fs::create_directories(box.HostOf("C:\\Jobs"));
    }
    void TearDown() override {
        records.kept.clear();
        doc.reset();
        editor::SetMainFrame(nullptr);
        EXPECT_TRUE(box.Ui().Done());
        EditorSandboxTest::TearDown();
    }
    void Open(const std::string& body, bool revisions) {
        testkit::Sandbox::WriteHost(box.HostOf(kPath), std::string(kHead) + body);
        doc = std::make_unique<editor::CQMEditorDoc>();
        ASSERT_EQ(1, doc->OpenFile(kPath));
        doc->SetUndoRecorder(&records);
        doc->SetRevisionMarking(revisions);
        doc->MarkRevisionRanges();
    }
    // The body as the writer puts it, without the head.
    std::string Written() {
        std::string out;
        doc->WriteBody(out, 0, 0);
        return out.substr(out.find("<SEC>"));
    }
    // The text offset of the n-th occurrence of a letter.
    int At(char c, int n = 1) {
        const std::string_view t = doc->View();
        std::size_t p = std::string_view::npos;
        for (int i = 0; i < n; ++i) p = t.find(c, p == std::string_view::npos ? 0 : p + 1);
        return static_cast<int>(p);
    }
    editor::MainFrameValues frame;
    std::unique_ptr<editor::CQMEditorDoc> doc;
    Records records;
};

TEST_F(EditorDocumentEditTest, TypingWithoutRevisionsInsertsAndOverwrites) {
    Open("<SEC><PRT><TXT>ac</TXT></PRT></SEC>", false);
    EXPECT_EQ(1, doc->PutChar(At('c'), 'b', true));
    EXPECT_EQ(1, doc->PutChar(At('c'), 'd', false));
    EXPECT_EQ("<SEC><PRT><TXT>abd</TXT></PRT></SEC>", Written());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ((std::vector<std::string>{"AddChar 31 b", "OverStrikeChar 32 c"}), records.log);
}

TEST_F(EditorDocumentEditTest, TypedCharacterGoesIntoANewAddedElementThatTheNextExtends) {
    Open("<SEC><PRT><TXT>ac</TXT></PRT></SEC>", true);
    EXPECT_EQ(11, doc->PutChar(At('c'), 'b', true));
    EXPECT_EQ("<SEC><PRT><TXT>a<ADD>b</ADD>c</TXT></PRT></SEC>", Written());
    EXPECT_EQ(-9, doc->PutChar(At('c'), 'x', true));
    EXPECT_EQ("<SEC><PRT><TXT>a<ADD>bx</ADD>c</TXT></PRT></SEC>", Written());
    EXPECT_TRUE(doc->IsInAddedText(At('b') + 1));
}

TEST_F(EditorDocumentEditTest, OverwritingWithRevisionsKeepsTheOldCharacterDeleted) {
    Open("<SEC><PRT><TXT>ac</TXT></PRT></SEC>", true);
    EXPECT_EQ(11, doc->PutChar(At('c'), 'b', false));
    EXPECT_EQ("<SEC><PRT><TXT>a<ADD>b</ADD></TXT></PRT></SEC>", Written());
}

TEST_F(EditorDocumentEditTest, DeleteBeforeADeletedElementMovesTheCharacterIntoIt) {
    Open("<SEC><PRT><TXT>ab<DEL>c</DEL></TXT></PRT></SEC>", true);
    int p = At('b');
    EXPECT_EQ(1, doc->DeleteChar(p, true, 46, true));
    EXPECT_EQ("<SEC><PRT><TXT>a<DEL>bc</DEL></TXT></PRT></SEC>", Written());
}

TEST_F(EditorDocumentEditTest, DeleteWithRevisionsEnclosesTheCharacterInANewDeletedElement) {
    Open("<SEC><PRT><TXT>abc</TXT></PRT></SEC>", true);
    int p = At('b');
    EXPECT_EQ(1, doc->DeleteChar(p, true, 46, true));
    EXPECT_EQ("<SEC><PRT><TXT>a<DEL>b</DEL>c</TXT></PRT></SEC>", Written());
    EXPECT_EQ(At('c'), p);
}

TEST_F(EditorDocumentEditTest, BackspaceInsideDeletedTextDoesNothing) {
    Open("<SEC><PRT><TXT>a<DEL>bc</DEL></TXT></PRT></SEC>", true);
    doc->MarkRevisionRanges();
    int p = At('c');
    EXPECT_EQ(0, doc->DeleteChar(p, true, 8, true));
    EXPECT_EQ(0, doc->PutChar(p, 'x', true));
    EXPECT_EQ("<SEC><PRT><TXT>a<DEL>bc</DEL></TXT></PRT></SEC>", Written());
    EXPECT_TRUE(records.log.empty());
}

TEST_F(EditorDocumentEditTest, DeleteOnAMarkerRemovesTheTagPair) {
    Open("<SEC><PRT><TXT>a<ADD>b</ADD>c</TXT></PRT></SEC>", false);
    int p = At('b') - editor::kMarkerLength;
    EXPECT_EQ(1, doc->DeleteChar(p, true, 46, true));
    EXPECT_EQ("<SEC><PRT><TXT>abc</TXT></PRT></SEC>", Written());
    EXPECT_EQ(2u, records.log.size());
}

TEST_F(EditorDocumentEditTest, RemovingADeletedElementsEndTagRestoresItsText) {
    Open("<SEC><PRT><TXT>a<DEL>b</DEL>c</TXT></PRT></SEC>", true);
    int p = At('b') + 1;
    EXPECT_EQ(1, doc->DeleteChar(p, false, 46, true));
    EXPECT_EQ("<SEC><PRT><TXT>abc</TXT></PRT></SEC>", Written());
    EXPECT_EQ(At('c'), p);
    EXPECT_FALSE(doc->IsInDeletedText(At('b') + 1));
}

TEST_F(EditorDocumentEditTest, QueriesFindTheEnclosingElements) {
    Open("<SEC><PRT><TXT>a<ADD>b</ADD>c</TXT></PRT></SEC>", false);
    EXPECT_TRUE(doc->IsInsideTag("PRT", At('b')));
    EXPECT_TRUE(doc->IsInsideTag("TXT", At('c')));
    EXPECT_FALSE(doc->IsInsideTag("ADD", At('c')));
    ASSERT_NE(nullptr, doc->FindEnclosingTag("ADD", At('b')));
    EXPECT_EQ("ADD", doc->FindEnclosingTag("ADD", At('b'))->GetTagName());
    EXPECT_TRUE(doc->IsInAddedText(At('b')));
    EXPECT_FALSE(doc->IsInAddedText(At('c')));
    EXPECT_FALSE(doc->IsInDeletedText(At('b')));
}

TEST_F(EditorDocumentEditTest, PlainTextTurnsBreaksAndTabsAndLeavesDeletedTextOut) {
    Open("<SEC><PRT><TXT>a<BRK/>b\x13" "c<DEL>x</DEL>d</TXT></PRT></SEC>", false);
    char out[64];
    const int n = doc->CopyTextWithoutTags(out, sizeof out, 0, doc->Length(), true);
    EXPECT_EQ("a\r\nb cd", std::string(out));
    EXPECT_EQ(7, n);
    char small[3];
    doc->CopyTextWithoutTags(small, sizeof small, At('a'), doc->Length(), true);
    EXPECT_EQ("a", std::string(small));
}

TEST_F(EditorDocumentEditTest, ReadOnlyDocumentIsNeverLeftModified) {
    box.AddDrive('R', {.readOnly = true});
    testkit::Sandbox::WriteHost(box.DriveFolder('R') / "EDIT.SEC",
                                std::string(kHead) + "<SEC><PRT><TXT>ab</TXT></PRT></SEC>");
    doc = std::make_unique<editor::CQMEditorDoc>();
    ASSERT_EQ(1, doc->OpenFile("R:\\EDIT.SEC"));
    ASSERT_TRUE(doc->IsReadOnly());
    int p = At('a');
    EXPECT_EQ(0, doc->DeleteChar(p, false, 46, true));
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
