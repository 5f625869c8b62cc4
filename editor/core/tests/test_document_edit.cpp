// Editing a document: typing and deleting with and without revision marking, removing
// tag pairs, the element queries at a position and the plain text of a range; each edit
// is shown by the section file writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/edit_fixture.h"

namespace {

using editor_test::EditorDocumentEditTest;
using editor_test::kHead;

// The logged offsets follow from the markers: three of 10 characters stand before the a, which is
// at 30, so b goes in at 31 and c moves to 32. The overstrike record holds the old character c,
// which undoing needs, not the new d.
TEST_F(EditorDocumentEditTest, TypingWithoutRevisionsInsertsAndOverwrites) {
    Open("<SEC><PRT><TXT>ac</TXT></PRT></SEC>", false);
    EXPECT_EQ(1, doc->PutChar(At('c'), 'b', true));
    EXPECT_EQ(1, doc->PutChar(At('c'), 'd', false));
    EXPECT_EQ("<SEC><PRT><TXT>abd</TXT></PRT></SEC>", Written());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ((std::vector<std::string>{"AddChar 31 b", "OverStrikeChar 32 c"}), records.log);
}

// The result is how far the caret moves. A new ADD gives 11, its begin marker of 10 and the
// letter. The next letter is typed after the end marker but goes in before it: back 10, forward 1,
// so -9.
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

// No second DEL is made: the b crosses the begin marker and joins the c. The key is passed as a
// number, 46 in the Delete tests and 8 in the Backspace one.
TEST_F(EditorDocumentEditTest, DeleteBeforeADeletedElementMovesTheCharacterIntoIt) {
    Open("<SEC><PRT><TXT>ab<DEL>c</DEL></TXT></PRT></SEC>", true);
    int p = At('b');
    EXPECT_EQ(1, doc->DeleteChar(p, true, 46, true));
    EXPECT_EQ("<SEC><PRT><TXT>a<DEL>bc</DEL></TXT></PRT></SEC>", Written());
}

// The position is passed by reference and moved past the new element to the c, so that pressing
// the key again goes on with the next character.
TEST_F(EditorDocumentEditTest, DeleteWithRevisionsEnclosesTheCharacterInANewDeletedElement) {
    Open("<SEC><PRT><TXT>abc</TXT></PRT></SEC>", true);
    int p = At('b');
    EXPECT_EQ(1, doc->DeleteChar(p, true, 46, true));
    EXPECT_EQ("<SEC><PRT><TXT>a<DEL>b</DEL>c</TXT></PRT></SEC>", Written());
    EXPECT_EQ(At('c'), p);
}

// Text already marked as deleted takes neither a second deletion nor typing. Both calls return 0,
// and the empty log shows that no undo record was made for them.
TEST_F(EditorDocumentEditTest, BackspaceInsideDeletedTextDoesNothing) {
    Open("<SEC><PRT><TXT>a<DEL>bc</DEL></TXT></PRT></SEC>", true);
    doc->MarkRevisionRanges();
    int p = At('c');
    EXPECT_EQ(0, doc->DeleteChar(p, true, 8, true));
    EXPECT_EQ(0, doc->PutChar(p, 'x', true));
    EXPECT_EQ("<SEC><PRT><TXT>a<DEL>bc</DEL></TXT></PRT></SEC>", Written());
    EXPECT_TRUE(records.log.empty());
}

// The position is that of the ADD begin marker, found by stepping back one marker length from the
// b. Deleting there takes the end marker too and keeps the text between; two undo records are
// expected.
TEST_F(EditorDocumentEditTest, DeleteOnAMarkerRemovesTheTagPair) {
    Open("<SEC><PRT><TXT>a<ADD>b</ADD>c</TXT></PRT></SEC>", false);
    int p = At('b') - editor::kMarkerLength;
    EXPECT_EQ(1, doc->DeleteChar(p, true, 46, true));
    EXPECT_EQ("<SEC><PRT><TXT>abc</TXT></PRT></SEC>", Written());
    EXPECT_EQ(2u, records.log.size());
}

// The position is on the end marker, at 42. The begin marker at 31 goes as well, so the text
// before the position gets 10 shorter and it has to come back as 32, where the c now is.
TEST_F(EditorDocumentEditTest, RemovingADeletedElementsEndTagRestoresItsText) {
    Open("<SEC><PRT><TXT>a<DEL>b</DEL>c</TXT></PRT></SEC>", true);
    int p = At('b') + 1;
    EXPECT_EQ(1, doc->DeleteChar(p, false, 46, true));
    EXPECT_EQ("<SEC><PRT><TXT>abc</TXT></PRT></SEC>", Written());
    EXPECT_EQ(At('c'), p);
    EXPECT_FALSE(doc->IsInDeletedText(At('b') + 1));
}

// An offset just after an end marker is already outside that element: the c follows the ADD end
// marker, so it is in TXT but not in ADD.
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
    // The literal is cut after \x13 because the c that follows is a hex digit and would be read as
    // part of the escape.
    Open(
        "<SEC><PRT><TXT>a<BRK/>b\x13"
        "c<DEL>x</DEL>d</TXT></PRT></SEC>",
        false);
    char out[64];
    const int n = doc->CopyTextWithoutTags(out, sizeof out, 0, doc->Length(), true);
    EXPECT_EQ("a\r\nb cd", std::string(out));
    EXPECT_EQ(7, n);
    // Three bytes would hold "a", one more character and the terminator. The line break needs two
    // characters, so it is left out whole instead of being split.
    char small[3];
    doc->CopyTextWithoutTags(small, sizeof small, At('a'), doc->Length(), true);
    EXPECT_EQ("a", std::string(small));
}

// The file is opened here by hand because Open writes to drive C:, which can be written to.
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
