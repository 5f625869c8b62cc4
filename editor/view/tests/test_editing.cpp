// Keys and Edit commands on a shown section: the text the document then writes, the
// caret, the clipboard, and undo and redo.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/view/tests/view_fixture.h"
#include "platform/clipboard.h"
#include "platform/memory.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;

// One input: a character, a key down (with Ctrl or Shift held), a key up, or a command.
struct Input {
    // Char and Key take their value from code, and KeyUp takes the key let go. The commands ignore
    // it, so it stays 0 for them.
    enum Kind { Char, Key, KeyUp, Copy, Paste, Cut, Undo, Redo } kind;
    int code = 0;
    bool ctrl = false;
    bool shift = false;
};

// The cast keeps a byte above 127 from reaching OnChar as a negative number where char is signed.
Input C(char c) { return {Input::Char, static_cast<unsigned char>(c)}; }
Input K(int key) { return {Input::Key, key}; }
// The braces fill Input by position: the third value is ctrl and the fourth is shift. Swapping
// those two fields would still compile and would quietly exchange CtrlK and ShiftK.
Input CtrlK(int key) { return {Input::Key, key, true}; }
Input ShiftK(int key) { return {Input::Key, key, false, true}; }
Input Up(int key) { return {Input::KeyUp, key}; }
Input Do(Input::Kind kind) { return {kind}; }

// Gives one character input per byte and no key-down inputs, so the text goes through OnChar
// alone.
std::vector<Input> Typed(const std::string& text) {
    std::vector<Input> out;
    for (char c : text) out.push_back(C(c));
    return out;
}

struct EditCase {
    const char* name;
    std::string body;
    bool marking;
    std::string caretAt;  // the caret goes to the first occurrence of this text
    // Added to the offset found for caretAt: "def" with 1 puts the caret between d and e.
    int caretShift;
    // Played in order on one view, so each input starts from the state the last one left. In the
    // cut and paste row, Shift+Right twice selects "ab", Cut leaves "c def", Right steps over the
    // c, and Paste gives "cab def".
    std::vector<Input> inputs;
    std::string written;  // the body as written after the inputs
};

// Serves both the table and the single tests below. Those written with TEST_F have no parameter,
// so they must not call GetParam and pass their own EditCase to Start instead.
class EditorViewEditTest : public editor_view_test::ViewTest, public ::testing::WithParamInterface<EditCase> {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        win::SetClipboardStore(nullptr);
    }
    // Sends each input straight to the view's handler for it. The held keys are rebuilt from the
    // flags every time, so Ctrl or Shift lasts for one input only, and a selection made with
    // several ShiftK inputs needs the flag on each.
    void Run(const std::vector<Input>& inputs) {
        for (const Input& in : inputs) {
            host->held.clear();
            if (in.ctrl) host->held.insert(VK_CONTROL);
            if (in.shift) host->held.insert(VK_SHIFT);
            switch (in.kind) {
                case Input::Char:
                    view->OnChar(in.code);
                    break;
                case Input::Key:
                    view->OnKeyDown(in.code, 1);
                    break;
                // Runs with Shift already out of the held set, as after a real release. The
                // selection tests send it between the last Shift+arrow or Shift+End and the
                // command.
                case Input::KeyUp:
                    view->OnKeyUp(in.code);
                    break;
                case Input::Copy:
                    view->OnEditCopy();
                    break;
                case Input::Paste:
                    view->OnEditPaste();
                    break;
                case Input::Cut:
                    view->OnEditCut();
                    break;
                case Input::Undo:
                    view->OnEditUndo();
                    break;
                case Input::Redo:
                    view->OnEditRedo();
                    break;
            }
        }
        // Leaves no key held for calls a test makes on the view directly after Run.
        host->held.clear();
    }
    // The order matters: the caret text can be looked up only once the body is shown, and marking
    // has to be set before the first input. A failed assertion returns from Start before a
    // negative offset reaches the view, but it does not end the calling test.
    void Start(const EditCase& c) {
        Show(c.body);
        doc->SetRevisionMarking(c.marking);
        const int at = Place(c.caretAt);
        ASSERT_GE(at, 0) << c.caretAt;
        view->SetCaretOffset(at + c.caretShift);
    }
    // Gives an empty string both when the clipboard cannot be opened and when it holds no text, so
    // a test that expects some text fails in either case.
    static std::string Clipboard() {
        std::string text;
        if (!win::OpenClipboard(0)) return text;
        if (win::HANDLE h = win::GetClipboardData(win::CF_TEXT)) {
            // The bytes are copied up to the first zero byte while the block is locked. The block
            // still belongs to the clipboard, so it is unlocked here but not freed.
            text = static_cast<const char*>(win::GlobalLock(win::GlobalFromHandleValue(h)));
            win::GlobalUnlock(win::GlobalFromHandleValue(h));
        }
        win::CloseClipboard();
        return text;
    }
    // Follows the usual clipboard order: open, empty, hand over a filled and unlocked block,
    // close. After SetClipboardData the block is the clipboard's, so nothing here frees it.
    static void SetClipboard(const std::string& text) {
        ASSERT_TRUE(win::OpenClipboard(0));
        win::EmptyClipboard();
        // The extra byte holds the terminating zero that CF_TEXT needs; the copy below takes it
        // from c_str.
        win::HGLOBAL block = win::GlobalAlloc(win::GHND, text.size() + 1);
        std::memcpy(win::GlobalLock(block), text.c_str(), text.size() + 1);
        win::GlobalUnlock(block);
        win::SetClipboardData(win::CF_TEXT, win::GlobalHandleValue(block));
        win::CloseClipboard();
    }
};

// Compares the whole written body, so a change outside the edited place fails a row as well.
TEST_P(EditorViewEditTest, WritesAfterTheInputs) {
    Start(GetParam());
    Run(GetParam().inputs);
    EXPECT_EQ(GetParam().written, Written());
}

// Has to stay above kEditingCases: both are filled in at start-up in the order they are defined,
// and the table copies this string.
const std::string kText = "<SEC><PRT><TXT>abc def</TXT><TXT>ghi</TXT></PRT></SEC>";
const std::string kTwoLines = "<SEC><PRT><TXT>abc def<BRK/>ghi</TXT></PRT></SEC>";

// Takes the first list by value and extends that copy, which lets a table row put commands after a
// Typed list.
std::vector<Input> JoinInputs(std::vector<Input> a, const std::vector<Input>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Ctrl+0, 6, 5 makes code 65, an A, while 300 does not fit in a byte and types nothing. In the
// overwrite row X and Y replace e and f; Z then meets the end tag, goes in before it, and uses up
// the g of the next text. Enter is written as byte 20 followed by a line end. Under marking,
// Delete wraps the d in DEL, but Ctrl+Backspace takes the word out altogether. A single Undo takes
// back a whole run of typing, backspacing or overwriting.
const EditCase kEditingCases[] = {
    {"Typing", kText, false, "def", 0, Typed("xy"), "<SEC><PRT><TXT>abc xydef</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"TypingUnderMarking", kText, true, "def", 0, Typed("xy"),
     "<SEC><PRT><TXT>abc <ADD>xy</ADD>def</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"CtrlDigitsTypeA",
     kText,
     false,
     "def",
     0,
     {CtrlK('0'), CtrlK('6'), CtrlK('5')},
     "<SEC><PRT><TXT>abc Adef</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"CtrlDigits300TypeNothing", kText, false, "def", 0, {CtrlK('3'), CtrlK('0'), CtrlK('0')}, kText},
    {"OverwriteBeforeAnEndTag",
     kText,
     false,
     "def",
     1,
     {K(VK_INSERT), C('X'), C('Y'), C('Z')},
     "<SEC><PRT><TXT>abc dXYZ</TXT><TXT>hi</TXT></PRT></SEC>"},
    {"InsertIgnoredUnderMarking",
     kText,
     true,
     "def",
     0,
     {K(VK_INSERT), C('X')},
     "<SEC><PRT><TXT>abc <ADD>X</ADD>def</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"EnterBreaksTheLine",
     kText,
     false,
     "def",
     0,
     {C('\r')},
     "<SEC><PRT><TXT>abc \x14\r\ndef</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"Delete",
     kText,
     false,
     "def",
     0,
     {K(VK_DELETE), K(VK_DELETE)},
     "<SEC><PRT><TXT>abc f</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"DeleteUnderMarking",
     kText,
     true,
     "def",
     0,
     {K(VK_DELETE)},
     "<SEC><PRT><TXT>abc <DEL>d</DEL>ef</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"Backspace", kText, false, "def", 0, {C(8), C(8)}, "<SEC><PRT><TXT>abdef</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"BackspaceAtTheFirstText", kText, false, "<SEC>", 10, {C(8)}, kText},
    {"CtrlBackspaceDeletesTheWordUnderMarking",
     "<SEC><PRT><TXT>abc def</TXT><TXT>ghi jkl</TXT></PRT></SEC>",
     true,
     "jkl",
     3,
     {C(127)},
     "<SEC><PRT><TXT>abc def</TXT><TXT>ghi </TXT></PRT></SEC>"},
    {"CtrlDeleteToTheNextWord",
     kText,
     false,
     "abc",
     0,
     {CtrlK(VK_DELETE)},
     "<SEC><PRT><TXT>def</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"DeleteOnATablesEndTagRemovesTheTable",
     "<SEC><PRT><TXT>a</TXT><TAB><WBK></WBK><BRL/><BRL/></TAB><TXT>b</TXT></PRT></SEC>",
     false,
     "</TAB>",
     0,
     {K(VK_DELETE)},
     "<SEC><PRT><TXT>a</TXT><TXT>b</TXT></PRT></SEC>"},
    {"UndoTyping", kText, false, "def", 0, JoinInputs(Typed("abc"), {Do(Input::Undo)}), kText},
    {"UndoThenRedo", kText, false, "def", 0, JoinInputs(Typed("xy"), {Do(Input::Undo), Do(Input::Redo)}),
     "<SEC><PRT><TXT>abc xydef</TXT><TXT>ghi</TXT></PRT></SEC>"},
    {"UndoBackspaces", kText, false, "def", 0, {C(8), C(8), C(8), Do(Input::Undo)}, kText},
    {"UndoOverwrite", kText, false, "def", 0, {K(VK_INSERT), C('X'), C('Y'), Do(Input::Undo)}, kText},
    {"CutAndPasteBack",
     kText,
     false,
     "abc",
     0,
     {ShiftK(VK_RIGHT), ShiftK(VK_RIGHT), Up(VK_SHIFT), Do(Input::Cut), K(VK_RIGHT), Do(Input::Paste)},
     "<SEC><PRT><TXT>cab def</TXT><TXT>ghi</TXT></PRT></SEC>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EditorViewEditTest, ::testing::ValuesIn(kEditingCases), testkit::RowName());

// Only the bytes 2, 3 and 13 are dropped: a copied break (20) and tab (19) come back as
// they were copied; a marker byte (4) that is left comes in as a blank, as a file's does.
TEST_F(EditorViewEditTest, PasteConvertsReturnsAndTabsAndDropsOnlyBytes2_3And13) {
    // Start reads only the body, marking and caret fields, so the name, inputs and written text
    // can stay empty.
    Start({"", kText, false, "def", 0, {}, ""});
    // The literal is split after \x03 and \x14 because the d and e that follow are hex digits and
    // would otherwise be read as part of the escape.
    SetClipboard(
        "a\r\nb\tc\x04\x02\x03"
        "d\x14"
        "e");
    view->OnEditPaste();
    // The paste went in where "def" began, four bytes after the start of "abc ".
    const int at = At("abc ") + 4;
    // The return and line feed arrive as a single 20, the tab as 19 and the 4 as a blank, while 2
    // and 3 vanish. That makes nine pasted bytes, and the compared eleven also take in the first
    // two of "def", which shows that the old text follows directly.
    EXPECT_EQ(std::string("a\x14"
                          "b\x13"
                          "c "
                          "d\x14"
                          "edef",
                          11),
              std::string(doc->Text() + at, 11));
}

TEST_F(EditorViewEditTest, PastedTailoringOptionsJoinTheDocumentsList) {
    Start({"", kText, false, "def", 0, {}, ""});
    // Counted before the paste, so the test holds however many options the document starts with.
    const int before = doc->GetTailoringOptionCount();
    SetClipboard("<TAI OPT=\"Pasted Option\">x</TAI>");
    view->OnEditPaste();
    EXPECT_EQ(before + 1, doc->GetTailoringOptionCount());
}

// Text pasted from another program may hold tags without their partner: only the pairs
// become elements, and Undo takes the paste back whole.
TEST_F(EditorViewEditTest, PastedTagsWithoutTheirPartnerAreLeftOut) {
    Start({"", kText, false, "def", 0, {}, ""});
    // The </TXT> and <TXT> would fit the TXT around the caret, but they have no partner within the
    // pasted text and are dropped; so is the last <HL3>. Only the HL3 pair around z is kept.
    SetClipboard("x</TXT><TXT>y<HL3>z</HL3><HL3>");
    Run({Do(Input::Paste)});
    EXPECT_EQ("<SEC><PRT><TXT>abc xy<HL3>z</HL3>def</TXT><TXT>ghi</TXT></PRT></SEC>", Written());
    Run({Do(Input::Undo)});
    EXPECT_EQ(kText, Written());
}

// No caret is set here: after Show it stands just behind the root's begin tag, so the characters
// go in before PRT and not into the first TXT.
TEST_F(EditorViewEditTest, TextTypedRightAfterOpeningLandsInsideTheRoot) {
    Show(kText);
    Run(Typed("xy"));
    EXPECT_EQ("<SEC>xy<PRT><TXT>abc def</TXT><TXT>ghi</TXT></PRT></SEC>", Written());
}

// The break after "def" ends the line, so Shift+End must stop there and leave both the break and
// "ghi" out of the copy. Copying also keeps the selection shown.
TEST_F(EditorViewEditTest, ShiftEndThenCopy) {
    Start({"", kTwoLines, false, "def", 0, {}, ""});
    Run({ShiftK(VK_END), Up(VK_SHIFT), Do(Input::Copy)});
    EXPECT_TRUE(view->SelectionShown());
    EXPECT_EQ("def", Clipboard());
}

}  // namespace

namespace {

// A save through the document writes what the view hides, with the view's writer rules,
// and a second save gives the same bytes.
TEST_F(EditorViewEditTest, SavingKeepsHiddenNotesAndASecondSaveIsTheSame) {
    frame.options.validate = 0;
    Start({"", "<SEC><PRT><TXT>abc def<NTE>a note</NTE> ghi</TXT></PRT></SEC>", false, "def", 0, {}, ""});
    Run(Typed("new "));
    // Makes sure the typing changed the document before the save is judged.
    ASSERT_TRUE(doc->IsModified());
    ASSERT_EQ(1, doc->OnSaveDocument(nullptr));
    // Kept in memory because the second save writes to the same path.
    const std::string first = testkit::Sandbox::ReadHost(box.HostOf(editor_view_test::kSectionPath));
    EXPECT_NE(std::string::npos, first.find("abc new def<NTE>a note</NTE> ghi")) << first;
    // Writing the hidden note must not leave its tag switched to visible.
    EXPECT_TRUE((doc->FindTagDef("NTE")->FontFlags() & editor::kFontHidden) != 0);
    ASSERT_EQ(1, doc->OnSaveDocument(nullptr));
    EXPECT_EQ(first, testkit::Sandbox::ReadHost(box.HostOf(editor_view_test::kSectionPath)));
}

}  // namespace
