// The structure a document answers for its view and tools: searches past hidden
// elements, the last visible element of a kind, outline comparison, the tailoring option
// table, table blocks and grids, and the display lines following the text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/edit_fixture.h"

namespace {

using editor_test::EditorDocumentEditTest;

// These helpers change what is hidden directly in the document's own tag and option tables, so a
// test can set up a hidden state without going through a view.
class EditorStructureTest : public EditorDocumentEditTest {
protected:
    // FindTagIndex makes NTE the current tag, and HideCurrentTag acts on whichever tag is current,
    // so the order matters. If the tag is unknown, the assertion leaves this helper before
    // anything is hidden.
    void SetNotesHidden(bool hidden) {
        ASSERT_GE(doc->FindTagIndex("NTE"), 0);
        doc->HideCurrentTag(hidden);
    }
    // The options of a TAI tag text after the hidden ones are taken out.
    std::string Filtered(std::string tag) {
        // The options are edited in place, which is why the tag is taken by value and returned.
        doc->FilterTagOptions(tag);
        return tag;
    }
    // The entry is changed through a reference into the document's table. The name must match
    // exactly, including case, and a name that is not found changes nothing.
    void HideOption(const std::string& name) {
        for (editor::TailoringOptionEntry& t : doc->TailoringOptions()) {
            if (t.name == name) t.selected = 0;
        }
    }
};

TEST_F(EditorStructureTest, SearchesPassOverHiddenElements) {
    Open("<SEC><PRT><TXT>a</TXT><NTE>find</NTE><TXT>b</TXT></PRT></SEC>", false);
    SetNotesHidden(true);
    EXPECT_EQ(0, doc->FindText("find", 0, nullptr, 0, nullptr));
    EXPECT_EQ(0, doc->FindAnyOf("fi", 0));
    // Going back from "b", the search would meet the "i" of "find" first. With notes hidden it
    // passes over the whole element and stops at "a"; once they are shown again, the same call
    // stops at "i".
    EXPECT_EQ(At('a'), doc->FindAnyOfBackward("ai", 0, At('b')));
    int inNote = At('i');
    // On a hit the offset is moved to the end of the hidden element, so a caller can carry on from
    // there. That is why inNote is set afresh before it is used again.
    EXPECT_EQ(1, doc->IsInHiddenElement(inNote, true));
    EXPECT_EQ(Pos("</NTE>>"), inNote);
    SetNotesHidden(false);
    EXPECT_EQ(At('f'), doc->FindText("find", 0, nullptr, 0, nullptr));
    EXPECT_EQ(At('f'), doc->FindAnyOf("fi", 0));
    EXPECT_EQ(At('i'), doc->FindAnyOfBackward("ai", 0, At('b')));
    inNote = At('i');
    EXPECT_EQ(0, doc->IsInHiddenElement(inNote, true));
    int start = 0;
    EXPECT_EQ(0, doc->IsInHiddenElement(start, true));
}

TEST_F(EditorStructureTest, LastTitlePassesOverDeletedText) {
    Open("<SEC><PRT><TTL>one</TTL><TXT>x</TXT><DEL><TTL>two</TTL></DEL></PRT></SEC>", false);
    // Only begin entries match, otherwise the closing tag of the title could be the last hit.
    auto title = [](const editor::StackEntry& e) { return e.IsTitle() && e.IsBegin(); };
    // The last title in the text is "two", but it lies inside DEL and is skipped. The second
    // argument changes which position is returned for the title found, not which title is chosen.
    // Without any match the result is 0.
    EXPECT_EQ(Pos("<TTL>1"), doc->FindLastMatchingTag(title, false));
    EXPECT_EQ(Pos("<TTL>1>"), doc->FindLastMatchingTag(title, true));
    EXPECT_EQ(0, doc->FindLastMatchingTag([](const editor::StackEntry& e) { return e.IsTable(); }, false));
}

// Two positions, written as Pos descriptions, and the result of comparing the first with the
// second.
struct OutlineCase {
    const char* name;
    const char* a;
    const char* b;
    int result;
};

class EditorOutlineTest : public EditorStructureTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(EditorOutlineTest, ComparesTheSubpartNumbers) {
    // In outline terms "a" stands in subpart 1, "b" in 1.1 and "c" in 2 of the first part, while
    // "d" stands directly in the second part.
    Open(
        "<SEC><PRT><SPT><TXT>a</TXT><SPT><TXT>b</TXT></SPT></SPT><SPT><TXT>c</TXT></SPT></PRT>"
        "<PRT><TXT>d</TXT></PRT></SEC>",
        false);
    EXPECT_EQ(GetParam().result, doc->CompareOutlinePositions(Pos(GetParam().a), Pos(GetParam().b)));
}

// The result is not a plain ordering. It is 1 when the first position's numbers are the beginning
// of the second's, as 1 is of 1.1, and -1 for the reverse as well as for siblings and other parts.
// Zero means either the same element or that one position has no containing element to compare.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorOutlineTest,
    ::testing::Values(OutlineCase{"ShorterPrefix", "a", "b", 1}, OutlineCase{"Sibling", "a", "c", -1},
                      OutlineCase{"LongerFirst", "b", "a", -1}, OutlineCase{"SameElement", "a", "a>", 0},
                      OutlineCase{"OtherPart", "c", "d", -1}, OutlineCase{"NoContainingElement", "<SEC>", "a", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorStructureTest, HundredAndFiftyOptionsLoadAndOneMoreMakesTheFileReadOnly) {
    // The closing tags are left off the body so that the second document can add one more option
    // to the same 150.
    std::string body = "<SEC><PRT>";
    for (int i = 1; i <= 150; ++i) body += "<TAI OPT=o" + std::to_string(i) + "><TXT>t</TXT></TAI>";
    Open(body + "</PRT></SEC>", false);
    EXPECT_EQ(150, doc->GetTailoringOptionCount());
    EXPECT_FALSE(doc->IsReadOnly());
    // The answer must be queued before the file is opened, because the message comes up during
    // loading. The option that does not fit is left out, so the count stays at 150.
    box.Ui().AnswerMessage(win::IDOK,
                           "Unable to load all tailoring options; file will be opened for "
                           "reading only.\nPlease contact QUILLMARK customer support.");
    Open(body + "<TAI OPT=o151><TXT>t</TXT></TAI></PRT></SEC>", false);
    EXPECT_EQ(150, doc->GetTailoringOptionCount());
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_EQ("Error Processing Tailoring Options", box.Ui().Prompts().back().title);
}

TEST_F(EditorStructureTest, MergedOptionsAreAddedOnceAndShown) {
    Open("<SEC><PRT><TAI OPT=A><TXT>t</TXT></TAI></PRT></SEC>", false);
    HideOption("A");
    // The names are separated by NUL characters and closed by an additional one, so the length 5
    // is given explicitly; without it the string would end after "a". "a" matches the existing "A"
    // without regard to case and leaves it hidden, while "B" is new and starts out selected.
    EXPECT_EQ(1, doc->LoadTailoringOptions(std::string("a\0B\0\0", 5), true));
    ASSERT_EQ(2, doc->GetTailoringOptionCount());
    EXPECT_EQ(0, doc->TailoringOptions()[0].selected);
    EXPECT_EQ("B", doc->TailoringOptions()[1].name);
    EXPECT_EQ(1, doc->TailoringOptions()[1].selected);
    doc->InsertString(Pos("</TAI>>"), "<TAI OPT=C><TXT>u</TXT></TAI>", true, true);
    doc->RefreshTailoringOptions();
    // The refresh picks up C from the inserted element and keeps B, which occurs nowhere in the
    // text: A, B and C make three.
    EXPECT_EQ(3, doc->GetTailoringOptionCount());
}

TEST_F(EditorStructureTest, HiddenOptionsLeaveTheTagText) {
    Open("<SEC><PRT><TAI OPT=a,b,c><TXT>t</TXT></TAI></PRT></SEC>", false);
    HideOption("b");
    EXPECT_EQ("<TAI OPT=a,c>", Filtered("<TAI OPT=a,b,c>"));
    // The option is matched without regard to case, and attributes behind the list stay in place.
    // Quotes around a list are kept, and a tag without OPT is left unchanged.
    EXPECT_EQ("<TAI OPT=a,c X=1>", Filtered("<TAI OPT=a,B,c X=1>"));
    EXPECT_EQ("<TAI OPT=\"a\">", Filtered("<TAI OPT=\"a,b\">"));
    EXPECT_EQ("<TAI X=1>", Filtered("<TAI X=1>"));
    bool removed = false;
    // The return value is false even though an option was taken out; the removal is reported
    // through the last argument. Unlike the filter above, this call changes the document, and the
    // list is written with quotes although it was read without them.
    EXPECT_FALSE(doc->RemoveHiddenOptions("b", nullptr, &removed));
    EXPECT_TRUE(removed);
    EXPECT_EQ("<SEC><PRT><TAI OPT=\"a,c\"><TXT>t</TXT></TAI></PRT></SEC>", Written());
}

TEST_F(EditorStructureTest, ShowingEverythingReportsTheHiddenOptions) {
    Open("<SEC><PRT><TAI OPT=a><TXT>t</TXT></TAI><TAI OPT=b><TXT>u</TXT></TAI></PRT></SEC>", false);
    HideOption("b");
    doc->FilterTailoringElements(doc->TailoringOptions(), true);
    SetNotesHidden(true);
    // Starting at -1 shows that both slots are really written. They come back as 0 and 1, with
    // option a shown and option b hidden before the call.
    int states[2] = {-1, -1};
    doc->ShowAllHidden(true, states, 2);
    EXPECT_EQ(0, states[0]);
    EXPECT_EQ(1, states[1]);
    EXPECT_FALSE(doc->HasUnselectedOptions());
    EXPECT_FALSE(doc->EntryAt(Pos("<TAI OPT=b>"))->IsHidden());
    // The lookup makes NTE the current tag, which the next line relies on when it reads
    // CurrentIndex.
    ASSERT_GE(doc->FindTagIndex("NTE"), 0);
    EXPECT_FALSE(doc->GetTagDef(doc->CurrentIndex())->Font(editor::kFontHidden));
}

TEST_F(EditorStructureTest, TableBlockIsReadOnlyWithinItsTable) {
    Open("<SEC><PRT><TAB></TAB></PRT></SEC>", false);
    editor::StackEntry* tab = doc->EntryAt(Pos("<TAB>"));
    // Zero means that no block was taken. Other text before the block prevents it, and so does the
    // end of the table: the WBK in the second call belongs to the next table.
    EXPECT_EQ(0, doc->ReadTable("x</TAB>", tab));
    EXPECT_EQ(0, doc->ReadTable("</TAB><TAB><WBK></WBK>", tab));
    // The count covers what was consumed: 2 for the line break, 12 for the block, 2 for the next
    // line break and 1 for the \x14 character, 17 in all. The "x" behind it is left for the
    // caller.
    EXPECT_EQ(17, doc->ReadTable("\r\n<WBK>1</WBK>\r\n\x14x", tab));
    char out[16];
    // Only the block itself is kept, without the line breaks around it: 5 + 1 + 6 = 12 characters.
    // A buffer that is too small gives -1.
    EXPECT_EQ(12, doc->WriteTableToString(out, sizeof out, tab));
    EXPECT_EQ(-1, doc->WriteTableToString(out, 8, tab));
}

TEST_F(EditorStructureTest, GridsAreKeptInAddressOrder) {
    Open("<SEC><PRT><TXT>a</TXT></PRT></SEC>", false);
    // These are bare addresses, not grids, so the test holds only while registering and
    // unregistering compare pointers without looking at what they point to. The higher address is
    // registered first, which forces the second one to be inserted ahead of it.
    alignas(8) char grids[3];
    auto* g = reinterpret_cast<editor::QMCug*>(grids);
    auto* h = reinterpret_cast<editor::QMCug*>(grids + 2);
    EXPECT_FALSE(doc->HasTables());
    EXPECT_EQ(1, doc->RegisterTable(h));
    EXPECT_EQ(1, doc->RegisterTable(g));
    EXPECT_TRUE(doc->HasTables());
    EXPECT_EQ(1, doc->UnregisterTable(h));
    EXPECT_EQ(0, doc->UnregisterTable(h));
    EXPECT_EQ(1, doc->UnregisterTable(g));
}

// A view with the simplest possible measures, one unit per character and nothing stripped, that
// records which changes to the text the document passes on.
class LineView : public editor::CEditorView {
public:
    bool StripEmptyWhite() const override { return false; }
    bool StripLines() const override { return false; }
    int LineStart() const override { return 0; }
    int LineWidth() const override { return 468; }
    int MeasureText(std::string_view text, const editor::StackEntry*) override { return static_cast<int>(text.size()); }
    void TextMoved(int delta, int position) override { moves.emplace_back(delta, position); }
    int TextInvalidated(int offset) override {
        invalidated.push_back(offset);
        return 0;
    }
    std::vector<std::pair<int, int>> moves;
    std::vector<int> invalidated;
};

TEST_F(EditorStructureTest, DisplayLinesFollowTheTextUnlessStopped) {
    Open("<SEC><PRT><TXT>abcd</TXT></PRT></SEC>", false);
    LineView view;
    doc->SetView(&view);
    int from = At('b');
    int to = At('d');
    doc->DeleteBlock(from, to, false, true, true);
    // Deleting "bc" is reported as a shift of -2 at the place where the deletion began, and the
    // same offset is invalidated once. The extra parentheses keep the commas in the type from
    // splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{-2, from}}), view.moves);
    EXPECT_EQ((std::vector<int>{from}), view.invalidated);
    // While line moves are stopped, the insertion below still changes the text but reports no
    // shift, so the count stays at one.
    doc->SetStopLineMoves(1);
    doc->InsertString(from, "x", true, true);
    EXPECT_EQ(1u, view.moves.size());
    // The view is a local object, so the document must let go of it before the test ends.
    doc->SetView(nullptr);
}

}  // namespace
