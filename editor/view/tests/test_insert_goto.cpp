// Insert File, Go To Page, the Specifier Notes list and the reverse substring search.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/core/str_rstr.h"
#include "editor/view/tests/view_fixture.h"
#include "editor/view/view_dialogs.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;

struct StrRStrCase {
    const char* name;
    std::string string;
    std::string text;
    // The last byte a match may cover, not where it may begin. With no value the search runs from
    // the end of the string.
    std::optional<std::size_t> position;
    std::optional<std::size_t> found;
};

// Needs no view or document, since StrRStr works on plain strings.
class EditorViewStrRStrTest : public ::testing::TestWithParam<StrRStrCase> {};

TEST_P(EditorViewStrRStrTest, FindsTheLastOccurrenceEndingAtThePosition) {
    const StrRStrCase& c = GetParam();
    EXPECT_EQ(c.found, editor::StrRStr(c.string, c.text, c.position));
}

// In "abab" the second "ab" covers bytes 2 and 3, so position 2 is too early for it and the match
// at 0 is found. Position 0 is too early even for that one. "ba" does occur, at 1, but it ends at
// 2, beyond position 0. A position past the end, such as 99, counts as the end.
const StrRStrCase kStrRStrCases[] = {
    {"FromTheLastCharacter", "abab", "ab", std::nullopt, 2},
    {"FromTheThirdCharacter", "abab", "ab", 2, 0},
    {"EndingExactlyAtThePosition", "abab", "ab", 1, 0},
    {"BeforeAnyMatchEnds", "abab", "ab", 0, std::nullopt},
    {"PositionBeyondTheEnd", "xaby", "ab", 99, 1},
    {"NoMatch", "abab", "ba", 0, std::nullopt},
    {"TextLongerThanString", "ab", "abc", std::nullopt, std::nullopt},
    {"EmptyTextIsTheString", "abc", "", std::nullopt, 0},
    {"EmptyString", "", "a", std::nullopt, std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Cases, EditorViewStrRStrTest, ::testing::ValuesIn(kStrRStrCases), testkit::RowName());

struct CleanCase {
    const char* name;
    std::string file;
    std::string cleaned;
    // What CleanInsertedText should report through its second argument.
    bool sgml;
};

class EditorViewInsertCleanTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(EditorViewInsertCleanTest, KeepsTheBodyInTheEditorsBytes) {
    // Starts as the opposite of the expected value, so a row fails if the function leaves the flag
    // untouched.
    bool sgml = !GetParam().sgml;
    EXPECT_EQ(GetParam().cleaned, CleanInsertedText(GetParam().file, sgml));
    EXPECT_EQ(GetParam().sgml, sgml);
}

// Only the two rows that begin with a DOCTYPE are reported as SGML. There a line end inside the
// text is dropped and only byte 20 breaks a line. In plain text a line end or form feed becomes 20
// and a tab 19. XML gives false, its BRK becomes 20 and its entities become characters. The root's
// tags go in each form, with or without attributes.
const CleanCase kCleanCases[] = {
    {"SectionFile",
     "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><MTA DATE=\"1\"><TXT>new\r\ntext\x14more</TXT></SEC>\r\n",
     "<TXT>newtext\x14"
     "more</TXT>",
     true},
    {"PlainText", "one\r\ntwo\tthree\fend",
     "one\x14"
     "two\x13"
     "three\x14"
     "end",
     false},
    {"StrayControlBytesDropped",
     std::string("a\x05"
                 "b\x04"
                 "c\x02"
                 "d\x03"
                 "e\x01",
                 10),
     "abcde", false},
    {"RootWithAttributes", "<DOC ID=\"7\">body</DOC>", "body", false},
    {"FurtherDoctypesRemoved", "<!DOCTYPE SEC SYSTEM \"S\"><SEC>a<!DOCTYPE X>b</SEC>", "ab", true},
    {"XmlFile",
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SEC "
     "xsi:noNamespaceSchemaLocation=\"http://x/quillmarkSEC.xsd\">\r\n<TXT>a &amp; b<BRK/>c&lt;d</TXT>\r\n</SEC>",
     "<TXT>a & b\x14"
     "c<d</TXT>",
     false},
};
INSTANTIATE_TEST_SUITE_P(Cases, EditorViewInsertCleanTest, ::testing::ValuesIn(kCleanCases), testkit::RowName());

class EditorViewInsertGoToTest : public editor_view_test::ViewTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        ViewTest::TearDown();
    }
    // Answers the Go To Page dialog with the entry, checking that it opens with page 1.
    void AnswerGoTo(std::string entry) {
        // The entry is captured by value because the answer runs later, when the command opens the
        // dialog and this method has returned.
        box.Ui().AnswerForm("CGoTo", [entry](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<CGoTo&>(form);
            EXPECT_EQ("1", dialog.OnInitDialog());
            dialog.OnOK(entry);
            return win::IDOK;
        });
    }
    // Numbers the lines from 0 and ends each with a break, which gives a text long enough to fill
    // several pages without any PGE tag.
    std::string Many(int lines) {
        std::string out;
        for (int i = 0; i < lines; ++i) out += "line " + std::to_string(i) + "<BRK/>";
        return out;
    }
};

TEST_F(EditorViewInsertGoToTest, InsertFileInsertsTheBodyOfASection) {
    Show("<SEC><PRT><TXT>abc</TXT></PRT></SEC>");
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\PART.SEC"),
                                "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><MTA DATE=\"1\"><TXT>new\r\n"
                                "text</TXT></SEC>\r\n");
    // Steps over the end tag's marker, so the caret stands between </TXT> and </PRT> and the
    // file's TXT goes in beside the old one, not inside it.
    view->SetCaretOffset(Place("</TXT>") + editor::kMarkerLength);
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\PART.SEC"}, "Specify File");
    view->OnInsertFile();
    EXPECT_EQ("<SEC><PRT><TXT>abc</TXT><TXT>newtext</TXT></PRT></SEC>", Written());
    // The busy count must be back at 0 once the command ends.
    EXPECT_EQ(0, CQMEditorView::BusyCount());
    EXPECT_TRUE(view->CanUndo());
}

TEST_F(EditorViewInsertGoToTest, InsertFileUnderMarkingWrapsTheTextInAdd) {
    Show("<SEC><PRT><TXT>abc</TXT></PRT></SEC>");
    doc->SetRevisionMarking(true);
    // A plain text file, so its line end becomes a break; the writer puts that out as byte 20 and
    // a line end, all within one ADD.
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\NOTE.TXT"), "xy\r\nz");
    view->SetCaretOffset(At("c"));
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\NOTE.TXT"});
    view->OnInsertFile();
    EXPECT_EQ("<SEC><PRT><TXT>ab<ADD>xy\x14\r\nz</ADD>c</TXT></PRT></SEC>", Written());
}

TEST_F(EditorViewInsertGoToTest, InsertFileCancelledOrUnreadableChangesNothing) {
    Show("<SEC><PRT><TXT>abc</TXT></PRT></SEC>");
    // The first run is simply cancelled. In the second the missing file brings a message and then
    // the file dialog again, which is why another cancel is queued after it. Neither run may leave
    // an undo step.
    box.Ui().AnswerOpenFile(std::nullopt);
    view->OnInsertFile();
    box.Ui().AnswerOpenFile(std::vector<std::string>{"C:\\Jobs\\MISSING.SEC"});
    box.Ui().AnswerMessage(win::IDOK, "File not found.");
    box.Ui().AnswerOpenFile(std::nullopt);
    view->OnInsertFile();
    EXPECT_EQ("<SEC><PRT><TXT>abc</TXT></PRT></SEC>", Written());
    EXPECT_FALSE(view->CanUndo());
}

TEST_F(EditorViewInsertGoToTest, GoToPageTwoPutsTheCaretAtItsStart) {
    Show("<SEC><PRT><TXT>one<BRK/>two<PGE>three</TXT></PRT></SEC>");
    AnswerGoTo("2");
    view->OnEditGoToPage();
    // The PGE stands in the middle of the second line, yet page 2 starts with that whole line, so
    // the caret goes to "two" and not to "three".
    EXPECT_EQ(At("two"), view->CaretOffset());
    EXPECT_EQ(0, view->TopLine());
}

TEST_F(EditorViewInsertGoToTest, GoToAPageInTheMiddleCentresItsFirstLine) {
    Show("<SEC><PRT><TXT>" + Many(200) + "</TXT></PRT></SEC>");
    AnswerGoTo("3");
    view->OnEditGoToPage();
    const int line = view->LineFromOffset(view->CaretOffset());
    // The line before still belongs to page 2, which proves that the caret is on the first line of
    // page 3 and not just somewhere in it.
    EXPECT_EQ(3, view->Lines()[line].pageNumber);
    EXPECT_EQ(2, view->Lines()[line - 1].pageNumber);
    // Half the visible lines, rounded down, stay above the caret's line.
    EXPECT_EQ(line - view->VisibleLines() / 2, view->TopLine());
}

TEST_F(EditorViewInsertGoToTest, GoToPageBeyondTheEndNamesThePageCount) {
    Show("<SEC><PRT><TXT>one<BRK/>two<PGE>three</TXT></PRT></SEC>");
    // Moved away from the top so that a caret wrongly sent there would be noticed.
    view->SetCaretOffset(At("three"));
    AnswerGoTo("5");
    box.Ui().AnswerMessage(win::IDOK, "Cannot find page 5.  This document has only 2 pages.");
    view->OnEditGoToPage();
    EXPECT_EQ("Goto Page", box.Ui().Prompts().back().title);
    EXPECT_EQ(At("three"), view->CaretOffset());
}

TEST_F(EditorViewInsertGoToTest, GoToPageOnAOnePageDocumentSaysPage) {
    Show("<SEC><PRT><TXT>one</TXT></PRT></SEC>");
    AnswerGoTo("2");
    box.Ui().AnswerMessage(win::IDOK, "This document has only 1 page.");
    view->OnEditGoToPage();
}

TEST_F(EditorViewInsertGoToTest, GoToPageWithoutANumberGoesToTheTop) {
    Show("<SEC><PRT><TXT>one<BRK/>two<PGE>three</TXT></PRT></SEC>");
    // Neither entry holds a digit, so the page comes out as 0. The caret then goes to the first
    // text, not to offset 0 before the tags. It is moved back to "three" for each entry, or the
    // second round would prove nothing.
    for (const char* entry : {"", "abc"}) {
        view->SetCaretOffset(At("three"));
        AnswerGoTo(entry);
        view->OnEditGoToPage();
        EXPECT_EQ(At("one"), view->CaretOffset()) << entry;
    }
}

TEST_F(EditorViewInsertGoToTest, GoToPageCancelledLeavesTheCaret) {
    Show("<SEC><PRT><TXT>one<BRK/>two<PGE>three</TXT></PRT></SEC>");
    view->SetCaretOffset(At("three"));
    // Returns without calling OnOK, so no page is ever taken from the dialog.
    box.Ui().AnswerForm("CGoTo", [](ui::ModalForm&) { return win::IDCANCEL; });
    view->OnEditGoToPage();
    EXPECT_EQ(At("three"), view->CaretOffset());
}

TEST(EditorViewGoToDialog, KeepsTheDigitsOfTheFirstFiveCharacters) {
    int page = 1;
    CGoTo dialog(page);
    // The first five characters are "1a2b3", whose digits give 123; the 456 after them is cut off.
    // The dialog writes the result into the caller's page, and an entry with no digits sets it to
    // 0.
    dialog.OnOK("1a2b3456");
    EXPECT_EQ(123, page);
    dialog.OnOK("x");
    EXPECT_EQ(0, page);
}

// The Specifier Notes list of the hidden note in the gutter of the first line.
class EditorViewSpecifierNotesTest : public editor_view_test::ViewTest {
protected:
    // Shows the body, queues the answer, then moves to the gutter and clicks. The click opens the
    // list and runs the answer before it returns, so the lines are filled in by then and capturing
    // locals by reference is fine.
    std::vector<std::string> NotesOf(const std::string& body, std::string* title = nullptr) {
        Show(body);
        std::vector<std::string> lines;
        box.Ui().AnswerForm("CClipView", [&](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<CClipView&>(form);
            dialog.OnInitDialog();
            lines = dialog.Lines();
            if (title != nullptr) *title = dialog.FormTitle();
            return win::IDOK;
        });
        view->OnMouseMove(5, 5);
        // The cursor shows that the point is over a note mark before the click relies on it.
        EXPECT_EQ(ViewCursor::Note, host->cursor);
        view->OnLButtonDown(5, 5);
        EXPECT_TRUE(box.Ui().Done());
        // Listing the note must leave its tag hidden in the text.
        EXPECT_TRUE((doc->FindTagDef("NTE")->FontFlags() & editor::kFontHidden) != 0);
        return lines;
    }
};

TEST_F(EditorViewSpecifierNotesTest, ShowsTheNoteText) {
    std::string title;
    EXPECT_EQ(std::vector<std::string>{"a note"},
              NotesOf("<SEC><PRT><TXT>a<NTE>a note</NTE>b</TXT></PRT></SEC>", &title));
    EXPECT_EQ("Specifier Notes", title);
}

// Two notes with nothing between them share one list, with a divider on a line of its own.
TEST_F(EditorViewSpecifierNotesTest, AdjacentNotesAreSeparated) {
    EXPECT_EQ((std::vector<std::string>{
                  "first", "---------------------------- (adjacent note) -----------------------------", "second"}),
              NotesOf("<SEC><PRT><TXT>a<NTE>first</NTE><NTE>second</NTE>b</TXT></PRT></SEC>"));
}

TEST_F(EditorViewSpecifierNotesTest, LongNotesWrapAtTheRunThatPasses77) {
    // 83 characters in all. Up to the blank after "xi" there are 73, and "omicron" would bring the
    // line to 80, so the text has to break before it.
    const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi";
    const std::vector<std::string> lines = NotesOf("<SEC><PRT><TXT>a<NTE>" + words + "</NTE>b</TXT></PRT></SEC>");
    ASSERT_EQ(2u, lines.size());
    EXPECT_LE(lines[0].size(), 77u);
    // Joining the two lines gives back the exact text, so the blank at the break is kept and no
    // word is lost.
    EXPECT_EQ(words, lines[0] + lines[1]);
}

// The BRK starts a new list line, and the tab byte 19 turns into three blanks.
TEST_F(EditorViewSpecifierNotesTest, ReturnsEndLinesAndTabsBecomeBlanks) {
    EXPECT_EQ((std::vector<std::string>{"one", "two   three"}),
              NotesOf("<SEC><PRT><TXT>a<NTE>one<BRK/>two\x13three</NTE>b</TXT></PRT></SEC>"));
}

}  // namespace
