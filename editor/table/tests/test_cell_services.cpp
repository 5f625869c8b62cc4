// The in-cell editor's services on a grid with a bare window: the links it follows, its
// context menu and its commands, Check Reference from the grid's menu, and Bracket
// Replacement in a cell (runs of fields, the four modes, revision marks, an unmatched
// bracket).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/core/clipboard_text.h"
#include "editor/table/tests/table_fixture.h"
#include "platform/clipboard.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/recording_surface.h"
#include "testkit/row_name.h"

namespace {

using editor::BracketScanState;
using editor_table_test::CellRecords;
using editor_table_test::EditorGridPlacing;

class EditorCellServices : public EditorGridPlacing {
protected:
    // Cell (0, 1) holds the stored text and is edited with the selection given (positions
    // of its editing text).
    void Edit(const std::string& stored, std::size_t start, std::size_t end) {
        // Ends an edit left open by an earlier call, so one test can edit several texts in turn.
        // The text is stored before the editor opens because the editor takes its text from the
        // cell.
        if (Grid().Editing()) Grid().FinishEdit(false);
        Grid().Grid().QuickSetText(0, 1, stored);
        // A failed assertion here leaves this helper only, not the test that called it. The
        // selection is set last because opening the editor puts the caret at the end of the text.
        ASSERT_TRUE(Grid().EditCell(0, 1));
        window->Select(start, end);
    }
    editor::table::GridCellEditor& Cell() { return Grid().CellEdit(); }
};

TEST_F(EditorCellServices, TheLinksFollowedAreTheElementsOpenAtTheCaret) {
    OpenWithLines(5);
    // Position 32 counts the tags: the second reference's text begins at 30, so the caret stands
    // after its "09". The first reference is already closed there, and 09910 is the section
    // opened.
    Edit("See <SRF>09900</SRF> and <SRF>09910</SRF>.", 32, 32);
    EXPECT_TRUE(Cell().OnCommand(editor::table::kCellOpenReferencedSection));
    // The link's text begins at 40, so the caret is inside it, after "the ". The HREF value is
    // followed and not the visible text.
    Edit("<URL HREF=\"https://paint.example/guide\">the guide</URL>", 44, 44);
    Cell().BrowseHyperlink();
    // Without an HREF the element's own text serves as the address. The caret at 8 is three
    // characters into that text.
    Edit("<URL>www.paint.example</URL>", 8, 8);
    Cell().BrowseHyperlink();
    // The caret stands before the tag, so nothing is followed, and the list below has three
    // entries for four commands.
    Edit("<URL>www.paint.example</URL>", 0, 0);
    Cell().BrowseHyperlink();
    EXPECT_EQ((std::vector<std::string>{"section 09910", "link https://paint.example/guide", "link www.paint.example"}),
              view.followed)
        << "an element without text before the caret is not open there";
}

// The menu as one line: each item's caption without its key, "~" before a greyed one,
// "-" for a separator and ">" after a submenu.
std::string Summary(const std::vector<ui::MenuItem>& menu) {
    std::string out;
    for (const ui::MenuItem& item : menu) {
        if (!out.empty()) out += "|";
        if (item.separator) {
            out += "-";
            continue;
        }
        // A tab separates a caption from its key. Without one, find returns npos and substr keeps
        // the whole caption. A submenu is marked but its own items are not listed, so a row need
        // not change when only the submenu does.
        out += (item.grayed ? "~" : "") + item.caption.substr(0, item.caption.find('\t'));
        if (!item.submenu.empty()) out += ">";
    }
    return out;
}

// Positions count the tags in the text. The expected menu is a std::string and not a literal
// pointer because the rows build it by joining strings.
struct MenuRow {
    const char* name;
    const char* text;
    std::size_t start;
    std::size_t end;
    const char* clipboard;  // none: an empty clipboard
    std::string menu;
};

class EditorCellMenu : public EditorCellServices, public ::testing::WithParamInterface<MenuRow> {};

// The revision items when text is selected. The Table submenu is enabled in both forms, since it
// does not depend on the selection.
constexpr const char* kRevisionItems =
    "&Undelete Redlined Revisions|D&elete Added Revisions|Remove &All Revisions|-|&Table>";
constexpr const char* kGreyRevisionItems =
    "~&Undelete Redlined Revisions|~D&elete Added Revisions|~Remove &All Revisions|-|&Table>";

TEST_P(EditorCellMenu, OffersWhatTheSelectionAllows) {
    const MenuRow& row = GetParam();
    // Drops whatever an earlier test put on the clipboard, so Paste is greyed or enabled by this
    // row alone. It must come before the row's own text is put there.
    win::SetClipboardStore(nullptr);
    if (row.clipboard != nullptr) editor::PutClipboardText(row.clipboard);
    OpenWithLines(5);
    Edit(row.text, row.start, row.end);
    EXPECT_EQ(row.menu, Summary(Cell().ContextMenu()));
}

// Undo is greyed throughout because each edit has just begun. Selecting 0 to 9 covers all of "Two
// coats", so Select All is greyed in that row. In the last row, position 12 is two characters into
// the section number, inside both the reference and the link around it, so both commands appear,
// the section first.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditorCellMenu,
    ::testing::Values(
        MenuRow{"NothingSelected", "Two coats", 3, 3, nullptr,
                "~&Undo|-|~&Copy|~Cu&t|~&Delete|~&Paste|-|Select &All|-|" + std::string(kGreyRevisionItems)},
        MenuRow{"AllSelectedWithTextToPaste", "Two coats", 0, 9, "x",
                "~&Undo|-|&Copy|Cu&t|&Delete|&Paste|-|~Select &All|-|" + std::string(kRevisionItems)},
        MenuRow{"InALink", "<URL>x y</URL>", 6, 6, nullptr,
                "~&Undo|-|~&Copy|~Cu&t|~&Delete|~&Paste|-|Select &All|-|Browse to Hyperlink|-|" +
                    std::string(kGreyRevisionItems)},
        MenuRow{"InASectionReferenceInALink", "<URL><SRF>09900</SRF></URL>", 12, 12, nullptr,
                "~&Undo|-|~&Copy|~Cu&t|~&Delete|~&Paste|-|Select &All|-|Open Referenced Section|Browse to "
                "Hyperlink|-|" +
                    std::string(kGreyRevisionItems)}),
    testkit::RowName());

// Runs one edit through cut, undo, paste and a table command. The steps build on each other: each
// expected text is the starting text of the next step, so their order matters.
TEST_F(EditorCellServices, TheMenusCommandsFollowTheCellsRules) {
    OpenWithLines(5);
    doc->SetRevisionMarking(true);
    // Positions 4 to 9 are "coats". With marking on, the cut still copies the word to the
    // clipboard but leaves it in the cell as a deletion.
    Edit("Two coats", 4, 9);
    ASSERT_TRUE(Cell().OnCommand(editor::table::kCellCut));
    EXPECT_EQ("coats", editor::ClipboardText().value_or(""));
    EXPECT_EQ("Two <DEL>coats</DEL>", window->editorText) << "cut text is marked deleted";
    ASSERT_TRUE(Cell().CanUndo());
    ASSERT_TRUE(Cell().OnCommand(editor::table::kCellUndo));
    EXPECT_EQ("Two coats", window->editorText);
    // Pasted text keeps only the tags a cell may hold.
    doc->SetRevisionMarking(false);
    // Selects "Two", which the paste replaces. The title's tags are dropped but its "x" stays,
    // while the section reference keeps its tags. Marking is off, so the replaced word is really
    // gone.
    window->Select(0, 3);
    editor::PutClipboardText("One<TTL>x</TTL><SRF>09900</SRF>");
    ASSERT_TRUE(Cell().OnCommand(editor::table::kCellPaste));
    EXPECT_EQ("Onex<SRF>09900</SRF> coats", window->editorText);
    // The table submenu's commands go to the grid, which stores the edit first.
    ASSERT_TRUE(Cell().OnCommand(36011));
    EXPECT_EQ(3, Grid().Grid().GetNumberRows());
    EXPECT_EQ("Onex<SRF>09900</SRF> coats", Grid().Grid().QuickGetText(0, 1));
    // A false result tells the caller that the command was not handled.
    EXPECT_FALSE(Cell().OnCommand(12345));
}

TEST_F(EditorCellServices, ARightClickOnAReferenceOffersToCheckItAndItsTipDescribesIt) {
    OpenWithLines(5);
    Grid().PlaceWindow(win::RECT{0, 0, 400, 120});
    Grid().Grid().QuickSetText(1, 1, "See <RID>AMTB A 36</RID>");
    std::string drawn;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    // The cells are drawn to a recording surface, which needs no screen. The recording itself is
    // not compared; what follows asks where in the cell the reference is hit.
    Grid().DrawCells(dc, win::RECT{0, 0, 1000, 1000});
    win::DeleteDC(dc);
    const win::RECT r = Grid().CellRect(1, 1);
    std::string reference;
    // Where the reference lies depends on how the text is laid out, so the test tries points three
    // pixels apart. Both loops stop at the first hit, which leaves the last right click on the
    // reference. The tip and menu calls below take no point of their own and rely on that click.
    // With no hit, the string stays empty and the assertion after the loops fails.
    for (int y = r.top + 1; y < r.bottom && reference.empty(); y += 3) {
        for (int x = r.left + 1; x < r.right && reference.empty(); x += 3) {
            Grid().OnRClicked(x, y);
            reference = Grid().ReferenceAtMenuPoint(1, 1);
        }
    }
    ASSERT_EQ("AMTB A 36", reference);
    // Set before the tip is asked for, since the view reports a reference as not found while this
    // is empty.
    view.description = "QM Master Reference = Structural Steel";
    EXPECT_EQ("QM Master Reference = Structural Steel", Grid().OnHint(1, 1)) << "the tip describes the reference";
    EXPECT_EQ("AMTB A 36", Grid().ReferenceAtMenuPoint(1, 1)) << "the menu checks its identifier";
    const std::vector<ui::MenuItem> menu = Grid().OnMenuStart(1, 1, 1);
    // An assertion and not an expectation, because the next lines index the first two items.
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ("&Check Reference...", menu[0].caption);
    EXPECT_TRUE(menu[1].separator);
    Grid().OnMenuCommand(1, 1, 1, 34830);
    EXPECT_EQ(std::vector<std::string>{"check AMTB A 36"}, view.followed);
    EXPECT_NE("&Check Reference...", Grid().OnMenuStart(0, 1, 1)[0].caption) << "a cell without a reference";
}

// For a closing search, the offset is that of the opening bracket; for an adjacent one, it is just
// past the previous field. The result is the offset of the bracket found, or -1.
struct BracketPlaceRow {
    const char* name;
    const char* text;
    int from;
    bool closing;  // FindClosingBracket from `from`, else FindAdjacentBracket
    int found;
};

class EditorCellBracketPlaces : public EditorCellServices, public ::testing::WithParamInterface<BracketPlaceRow> {};

TEST_P(EditorCellBracketPlaces, AreFoundInTheStoredText) {
    const BracketPlaceRow& row = GetParam();
    OpenWithLines(5);
    const int found =
        row.closing ? Grid().FindClosingBracket(row.text, row.from) : Grid().FindAdjacentBracket(row.text, row.from);
    EXPECT_EQ(row.found, found);
}

// Offsets count the tags. In "[a [b] c]" the bracket at 5 closes the inner field, so the outer one
// ends at 8. Without that last bracket the inner close is not borrowed, and the result is -1.
// Blanks, line breaks and whole deletions may stand between fields: after "[a]" at 3, a blank, a
// marked deletion and another blank lead to 17. A word or an unknown tag ends the run.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditorCellBracketPlaces,
    ::testing::Values(BracketPlaceRow{"ANestedFieldIsPartOfTheField", "[a [b] c]", 0, true, 8},
                      BracketPlaceRow{"ABracketInDeletedTextIsPassedOver", "[a <DEL>]</DEL> b]", 0, true, 17},
                      BracketPlaceRow{"AFieldWithoutItsOwnClose", "[a [b] c", 0, true, -1},
                      BracketPlaceRow{"AfterABlank", "[a] [b]", 3, false, 4},
                      BracketPlaceRow{"AfterALineBreak", "[a]<BRK/>[b]", 3, false, 9},
                      BracketPlaceRow{"AfterADeletionPassedWhole", "[a] <DEL>x</DEL> [b]", 3, false, 17},
                      BracketPlaceRow{"NotAfterAWord", "[a] x [b]", 3, false, -1},
                      BracketPlaceRow{"NotAfterAnUnknownTag", "[a]<ZZQ>[b]", 3, false, -1}),
    testkit::RowName());

class EditorCellBrackets : public EditorCellServices {
protected:
    void SetUp() override {
        EditorCellServices::SetUp();
        OpenWithLines(5);
        // The recorder is exchanged after the section is open, so the log holds only what the test
        // itself causes.
        doc->SetUndoRecorder(&cells);
    }
    void TearDown() override {
        // The base fixture's recorder is put back before the base teardown runs, so the document
        // no longer refers to this fixture's log.
        doc->SetUndoRecorder(&records);
        EXPECT_TRUE(box.Ui().Done());
        EditorCellServices::TearDown();
    }
    // The next run of fields as the view's search finds it and hands it to the grid.
    int NextRun(BracketScanState& state, bool fromFirstCell) {
        // The search leaves its hit in the grid, and ReplaceBrackets works from there, so the two
        // calls belong together. The -1 for no further bracket stays distinct from the
        // replacement's own results: 0 for a run handled, 1 for an unmatched bracket.
        if (Grid().FindInCells("[", 0x200000, fromFirstCell) == 0) return -1;
        return Grid().ReplaceBrackets(state);
    }
    // The dialog's answer: the chosen fields (or every one in mode 1), the new text.
    void Answer(int result, int mode, std::vector<int> chosen = {}, std::string text = "") {
        // The values are captured by copy because the dialog runs after this function has
        // returned. Chosen fields are numbered from 0 within the run, and each number must be
        // within the states the grid has prepared.
        view.bracketAnswer = [=](BracketScanState& state) {
            state.mode = mode;
            for (int g : chosen) state.itemStates[static_cast<std::size_t>(g)] = 1;
            state.text = text;
            return result;
        };
    }

    CellRecords cells;
};

TEST_F(EditorCellBrackets, FieldsSeparatedByABlankAreOneRunAndByAWordTwo) {
    Grid().Grid().QuickSetText(0, 1, "Use [red] [blue] paint, [one] or [two] coats");
    // One state serves all the calls, as in a single command, so its counts add up. The text has
    // four fields but three runs, and found ends at 3.
    BracketScanState state;
    Answer(editor::kBracketIgnore, editor::kModeSelected);
    EXPECT_EQ(0, NextRun(state, true));
    EXPECT_EQ(0, NextRun(state, false));
    EXPECT_EQ(0, NextRun(state, false));
    EXPECT_EQ(-1, NextRun(state, false)) << "no field after the last run";
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"red", "blue"}, {"one"}, {"two"}}), view.bracketItems);
    EXPECT_EQ(3, state.found);
    EXPECT_EQ(3, view.bracketSaves) << "Ignore saves the settings";
    EXPECT_FALSE(state.done);
    EXPECT_TRUE(cells.log.empty()) << "nothing replaced";
}

TEST_F(EditorCellBrackets, AFieldsTextIsListedWithoutItsTags) {
    Grid().Grid().QuickSetText(0, 1, "[a &amp; <ADD>b</ADD><BRK/>c]");
    BracketScanState state;
    // No answer is set, so the dialog returns Close. The entity is listed as its character, the
    // revision tags vanish and the line break becomes a blank, which gives "a & b c".
    EXPECT_EQ(0, NextRun(state, true));
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"a & b c"}}), view.bracketItems);
    EXPECT_TRUE(state.done) << "Close ends the command's run";
}

struct BracketModeRow {
    const char* name;
    const char* text;
    bool marking;
    int mode;
    std::vector<int> chosen;
    const char* newText;
    const char* stored;
};

class EditorCellBracketModes : public EditorCellBrackets, public ::testing::WithParamInterface<BracketModeRow> {};

// The log must hold exactly one entry with the whole old text, however many brackets and fields
// were changed, so a run is recorded as a single cell edit.
TEST_P(EditorCellBracketModes, ReplaceTheRunThroughTheCellsEditor) {
    const BracketModeRow& row = GetParam();
    Grid().Grid().QuickSetText(0, 1, row.text);
    doc->SetRevisionMarking(row.marking);
    BracketScanState state;
    Answer(editor::kBracketReplace, row.mode, row.chosen, row.newText);
    EXPECT_EQ(0, NextRun(state, true));
    EXPECT_EQ(row.stored, Grid().Grid().QuickGetText(0, 1));
    EXPECT_FALSE(Grid().Editing()) << "the edit is stored";
    EXPECT_EQ(std::vector<std::string>{"EditCell 0,1 " + std::string(row.text)}, cells.log);
    EXPECT_EQ(1, state.edited);
    const auto& h = Grid().CurrentHighlight();
    EXPECT_EQ(h.first, h.last) << "the highlight collapses at the run's first bracket";
}

// In mode 0 the chosen field 1, "blue", stays while its brackets, "[red]" and the blank between
// the fields go; with marking on, the same parts are kept as two deletions around "blue". Mode 1
// removes only the brackets, so the blank between "a" and "b" stays. Mode 2 removes the field but
// not the blanks on either side, which leaves two in a row. Mode 3 with marking puts the addition
// before the deletion.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditorCellBracketModes,
    ::testing::Values(
        BracketModeRow{"TheChosenFieldStays", "Use [red] [blue] paint", false, 0, {1}, "", "Use blue paint"},
        BracketModeRow{"TheChosenFieldStaysMarked",
                       "Use [red] [blue] paint",
                       true,
                       0,
                       {1},
                       "",
                       "Use <DEL>[red] [</DEL>blue<DEL>]</DEL> paint"},
        BracketModeRow{"ExistingTextWithoutBrackets", "[a] [b] x", false, 1, {}, "", "a b x"},
        BracketModeRow{"NoText", "Use [red] paint", false, 2, {}, "", "Use  paint"},
        BracketModeRow{
            "NewTextMarked", "Use [red] paint", true, 3, {}, "blue", "Use <ADD>blue</ADD><DEL>[red]</DEL> paint"}),
    testkit::RowName());

TEST_F(EditorCellBrackets, AnUnmatchedBracketIsReportedAtItsOpening) {
    Grid().Grid().QuickSetText(0, 1, "x [a [b] c");
    BracketScanState state;
    // The answer is prepared before the search because the message appears while NextRun is still
    // running.
    box.Ui().AnswerMessage(win::IDOK, "Unmatched bracket detected. Please correct this condition and then try again.");
    EXPECT_EQ(1, NextRun(state, true));
    EXPECT_TRUE(state.done);
    EXPECT_TRUE(view.bracketItems.empty());
    const auto& h = Grid().CurrentHighlight();
    // The inner field is matched, so the bracket reported is the outer one, at offset 2. The
    // highlight from 2 to 3 covers that single character, and the dialog is not shown.
    EXPECT_EQ(2, h.first);
    EXPECT_EQ(3, h.last);
    EXPECT_EQ(0, state.groupCount);
}

}  // namespace
