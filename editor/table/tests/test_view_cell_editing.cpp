// The view's commands while a table cell is edited: the Edit commands and the revision
// commands on the cell's selection (and on a search hit in a cell), Change Case, tags put
// into the cell with the tags open there, Bracket Replacement's runs in the text and in
// the cells, a section reference and a hyperlink followed from a cell, and a reference the
// Reference Wizard chose checked after it went into a cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/core/clipboard_text.h"
#include "editor/core/editor_app.h"
#include "editor/table/tests/view_grid_fixture.h"
#include "editor/view/bracket_dialog.h"
#include "editor/view/change_case.h"
#include "editor/view/ref_wizard.h"
#include "editor/view/tests/reference_fixture.h"
#include "testkit/row_name.h"

namespace {

using editor::table::QMCugGrid;
using editor_table_test::BareGridWindow;
using editor_table_test::EditorViewGrids;

// Fixture for tests that work inside an open cell. The tests read the text from two places:
// CellText() is what the open editor holds now, while Grid().QuickGetText gives the stored cell,
// which takes the edit over at FinishEdit(true).
class EditorViewCellEditing : public EditorViewGrids {
protected:
    // The table's cell (0, 0) opened with the selection given.
    QMCugGrid& EditFirstCell(std::size_t start, std::size_t end) {
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // helper returns a reference.
        QMCugGrid* grid = FirstGrid();
        EXPECT_NE(nullptr, grid);
        EXPECT_TRUE(grid->EditCell(0, 0));
        windows[0]->Select(start, end);
        return *grid;
    }
    // Refers to the window's live string, so each call sees the text after the latest command.
    const std::string& CellText() const { return windows[0]->editorText; }
};

// Offsets count characters from zero with the end exclusive: in "Two coats" the range 4 to 9 is
// "coats", so the cut leaves "Two " with its trailing space.
TEST_F(EditorViewCellEditing, TheEditCommandsWorkOnTheCellsSelection) {
    ShowCells("Two coats", "b", "c", "d");
    QMCugGrid& grid = EditFirstCell(4, 9);
    ASSERT_NE(nullptr, view->CellEditor());
    EXPECT_TRUE(view->CanCopy());
    EXPECT_TRUE(view->CanCutOrDelete());
    EXPECT_FALSE(view->CanUndo()) << "the cell's own undo, not the document's";
    view->OnEditCut();
    EXPECT_EQ("coats", editor::ClipboardText().value_or(""));
    EXPECT_EQ("Two ", CellText());
    ASSERT_TRUE(view->CanUndo());
    view->OnEditUndo();
    EXPECT_EQ("Two coats", CellText());
    view->OnEditRedo();
    EXPECT_EQ("Two ", CellText()) << "Redo in a cell is the editor's undo again";
    // Replaces the "coats" that the cut left on the clipboard, so the paste can't pass by merely
    // putting the old word back.
    editor::PutClipboardText("paint");
    view->OnEditPaste();
    EXPECT_EQ("Two paint", CellText());
    // Stored, the edit is one step of the document's undo.
    grid.FinishEdit(true);
    EXPECT_EQ("Two paint", grid.Grid().QuickGetText(0, 0));
    ASSERT_TRUE(view->CanUndo());
    // With the cell closed, the same command now reaches the document's undo, and one step takes
    // back the cut and the paste together.
    view->OnEditUndo();
    EXPECT_EQ("Two coats", grid.Grid().QuickGetText(0, 0));
}

// No cell is opened here by the test: the hit is only a highlight on the grid, and the commands
// have to reach the cell through it.
TEST_F(EditorViewCellEditing, ASearchHitInACellIsCopiedAndDeleted) {
    ShowCells("Two glosses", "b", "c", "d");
    ASSERT_EQ(1, view->FindString("glosses", false, true, true, false, false, false, true));
    QMCugGrid* grid = FirstGrid();
    ASSERT_EQ(grid, view->HighlightedGrid());
    // The highlight has to outlast the copy, because the delete below works on the same hit.
    view->OnEditCopy();
    EXPECT_EQ("glosses", editor::ClipboardText().value_or(""));
    EXPECT_FALSE(grid->Editing()) << "the copy's edit is stored again";
    view->OnEditDelete();
    EXPECT_EQ("Two ", grid->Grid().QuickGetText(0, 0));
    EXPECT_FALSE(grid->HighlightShown());
}

// Page Break and Insert File wait while a grid holds the highlight or a cell is edited.
TEST_F(EditorViewCellEditing, PageBreakAndInsertFileAreGreyedOnAHighlightAndInACell) {
    ShowCells("Two glosses", "b", "c", "d");
    EXPECT_TRUE(view->OnUpdateInsertFile());
    ASSERT_EQ(1, view->FindString("glosses", false, true, true, false, false, false, true));
    ASSERT_NE(nullptr, view->HighlightedGrid());
    EXPECT_FALSE(view->OnUpdateInsertFile()) << "on the highlight";
    // Clearing the highlight brings the command back before the second case, so the refusal in the
    // cell comes from the edit alone and not from a leftover hit.
    view->ClearTableHighlight();
    EXPECT_TRUE(view->OnUpdateInsertFile());
    EditFirstCell(0, 3);
    EXPECT_FALSE(view->OnUpdateInsertFile()) << "in the cell";
}

TEST_F(EditorViewCellEditing, TheRevisionCommandsWorkOnTheCellsSelection) {
    ShowCells("a<ADD>new</ADD><DEL>old</DEL>z", "b<ADD>x</ADD>", "c", "d");
    // The string is exactly 30 characters long with its tags counted, so this selects the whole
    // cell, both revisions included.
    EditFirstCell(0, 30);
    // Removing revisions restores the earlier wording: the added "new" goes with its tags, and the
    // deleted "old" stays as plain text, giving "aoldz".
    view->OnEditRemoveAllRevisions();
    EXPECT_EQ("aoldz", CellText());
    // Checked while the cell is still open: the document has to count as modified before the edit
    // is stored.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ("b<ADD>x</ADD>", FirstGrid()->Grid().QuickGetText(1, 0)) << "only the selection changes";
}

TEST_F(EditorViewCellEditing, ChangeCaseChangesTheCellsSelection) {
    ShowCells("two coats of paint", "b", "c", "d");
    // Selects "two coats" only, so " of paint" has to keep its small letters.
    QMCugGrid& grid = EditFirstCell(0, 9);
    ASSERT_TRUE(view->OnUpdateChangeCase());
    // The answer is queued before the command runs, because the dialog is modal and the command
    // doesn't return until it has been answered.
    box.Ui().AnswerForm("CCase", [](ui::ModalForm& form) {
        dynamic_cast<editor::view::CCase&>(form).mode = editor::kTitleCase;
        return win::IDOK;
    });
    view->OnFormatChangeCase();
    EXPECT_EQ("Two Coats of paint", CellText());
    EXPECT_EQ(editor::kTitleCase, editor::view::LastCaseChange());
    grid.FinishEdit(true);
    EXPECT_FALSE(grid.Editing()) << "the edit is no longer held open for the dialog";
    EXPECT_EQ("Two Coats of paint", grid.Grid().QuickGetText(0, 0));
    EXPECT_TRUE(box.Ui().Done());
}

// One case of a tag put into "Two coats": the selection before it, then the text and the caret
// expected after it. Offsets count the characters of tags too.
struct CellTagRow {
    const char* name;
    bool marking;
    std::size_t start;
    std::size_t end;
    const char* text;
    std::size_t caret;
};

class EditorViewCellTags : public EditorViewCellEditing, public ::testing::WithParamInterface<CellTagRow> {};

TEST_P(EditorViewCellTags, ATagGoesIntoTheCell) {
    const CellTagRow& row = GetParam();
    ShowCells("Two coats", "b", "c", "d");
    doc->SetRevisionMarking(row.marking);
    EditFirstCell(row.start, row.end);
    view->InsertTag("<ENG>");
    EXPECT_EQ(row.text, CellText());
    EXPECT_EQ(row.caret, windows[0]->editorStart);
    EXPECT_TRUE(windows[0]->editorFocus);
}

// With no selection the caret ends between the new tags: 3 for "Two" plus 5 for <ENG> is 8, and
// the <ADD> around it under revision marking makes 13. Around a selection it stays at 4, in front
// of the begin tag.
INSTANTIATE_TEST_SUITE_P(Rows, EditorViewCellTags,
                         ::testing::Values(CellTagRow{"AtTheCaret", false, 3, 3, "Two<ENG></ENG> coats", 8},
                                           CellTagRow{"InsideANewAddUnderRevisionMarking", true, 3, 3,
                                                      "Two<ADD><ENG></ENG></ADD> coats", 13},
                                           CellTagRow{"AroundTheSelection", false, 4, 9, "Two <ENG>coats</ENG>", 4}),
                         testkit::RowName());

TEST_F(EditorViewCellEditing, TheOpenTagsAreTheCellsThenTheTablesAndATableWithoutAnEditRefusesTags) {
    ShowCells("x<HL3>bold</HL3>", "b", "c", "d");
    // Offset 8 lies in the middle of "bold", which starts at 6 after "x" and the five characters
    // of <HL3>.
    QMCugGrid& grid = EditFirstCell(8, 8);
    ASSERT_EQ(1, view->CollectOpenTags());
    std::vector<std::string> names;
    for (const editor::TagDef* def : view->OpenTags()) names.push_back(def->Name());
    // The order is innermost first: the cell's own tag, then the table that holds the cell, then
    // the section.
    EXPECT_EQ((std::vector<std::string>{"HL3", "TAB", "SEC"}), names);
    grid.FinishEdit(true);
    view->SetCaretOffset(At("Before") + 1);
    // The grid has the focus but no cell is open, so the tag has no place to go and the view must
    // refuse it with the message.
    windows[0]->focus = true;
    box.Ui().AnswerMessage(win::IDOK, "Quillmark cannot insert tags into or around the current table.");
    view->InsertTag("<ENG>");
    EXPECT_EQ("Cannot Insert Tags Into Or Around Table", box.Ui().Prompts().back().title);
    EXPECT_EQ("x<HL3>bold</HL3>", grid.Grid().QuickGetText(0, 0));
}

class EditorViewCellBrackets : public EditorViewCellEditing {
protected:
    // Both bracket tests queue a fixed number of dialogs, so the check that the script is used up
    // is made here, ahead of the base teardown.
    void TearDown() override {
        EXPECT_TRUE(box.Ui().Done());
        EditorViewCellEditing::TearDown();
    }
    // The next dialog: its items kept, then answered.
    void Answer(std::function<void(editor::view::CBracket&)> work) {
        // The work is captured by value because the form is answered later, after Answer has
        // returned. The items are copied before the work runs, since a button may change them. The
        // result is IDOK in each case; the handler that the work calls is what makes the
        // difference.
        box.Ui().AnswerForm("CBracket", [this, work](ui::ModalForm& form) {
            auto& dialog = dynamic_cast<editor::view::CBracket&>(form);
            shown.push_back(dialog.Items());
            work(dialog);
            return win::IDOK;
        });
    }
    // One entry for each dialog in the order shown, holding the options of that run.
    std::vector<std::vector<std::string>> shown;
};

// Brackets with only a space between them make one run, so "[red] [blue]" is offered as two
// options in one dialog. The word "or" splits "[one] or [two]" into two runs.
TEST_F(EditorViewCellBrackets, TheRunGoesFromTheTextThroughTheCells) {
    ShowCells("Use [red] [blue] paint", "[one] or [two]", "c", "d", "Before [x] coats");
    view->SetCaretOffset(0);
    Answer([](editor::view::CBracket& d) { d.OnIgnore(); });
    Answer([](editor::view::CBracket& d) {
        // The flags follow the order of the items: the second is chosen, so the whole run gives
        // way to "blue" and the cell reads "Use blue paint".
        d.Choose({false, true});
        d.OnReplace();
    });
    Answer([](editor::view::CBracket& d) { d.OnIgnore(); });
    Answer([](editor::view::CBracket& d) { d.OnClose(); });
    view->OnEditBracketReplacement();
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"x"}, {"red", "blue"}, {"one"}, {"two"}}), shown);
    QMCugGrid* grid = FirstGrid();
    EXPECT_EQ("Use blue paint", grid->Grid().QuickGetText(0, 0));
    EXPECT_EQ("[one] or [two]", grid->Grid().QuickGetText(1, 0));
    // Runs are counted, not brackets: x, red with blue, one, and two make 4, although there are
    // five brackets.
    EXPECT_EQ(4, view->LastFound());
    ASSERT_TRUE(view->CanUndo());
    view->OnEditUndo();
    EXPECT_EQ("Use [red] [blue] paint", grid->Grid().QuickGetText(0, 0));
}

TEST_F(EditorViewCellBrackets, UndoLastPutsTheCellBackAndShowsItsRunAgain) {
    ShowCells("Use [red] [blue] paint", "[one]", "c", "d");
    view->SetCaretOffset(0);
    Answer([](editor::view::CBracket& d) {
        d.Choose({true, false});
        d.OnReplace();
    });
    // This second dialog already stands on "[one]" in the next cell, so the undo has to go back
    // across a cell border.
    Answer([](editor::view::CBracket& d) {
        EXPECT_TRUE(d.UndoEnabled());
        d.OnUndoLast();
    });
    Answer([](editor::view::CBracket& d) {
        // The third dialog reads 1, not 3: going back to the first run also takes the count back.
        EXPECT_EQ("Found: 0001", d.CounterText(editor::view::CBracket::kFound)) << "the undone run counts again";
        d.OnClose();
    });
    view->OnEditBracketReplacement();
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"red", "blue"}, {"one"}, {"red", "blue"}}), shown);
    EXPECT_EQ("Use [red] [blue] paint", FirstGrid()->Grid().QuickGetText(0, 0));
}

// The cell holds three links, and the caret offsets used below fall inside their texts: 11 in
// "09910", 28 in "..\x" and 71 in "go", with tags and attributes counted.
TEST_F(EditorViewCellEditing, LinksInACellFollowTheViewsRules) {
    ShowCells("See <SRF>09910</SRF>, <SRF>..\\x</SRF> and <URL HREF=\"C:\\Jobs\\run.exe\">go</URL>", "b", "c", "d");
    std::filesystem::create_directories(box.HostOf("C:\\Jobs\\09910.sec").parent_path());
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\09910.sec"), "");
    std::vector<std::string> opened;
    // The opener notes the path and returns no view, which is why the message that the file could
    // not be opened is expected, even though the file exists.
    editor::view::SetDocumentViewOpener([&opened](const std::string& path) -> editor::view::CQMEditorView* {
        opened.push_back(path);
        return nullptr;
    });
    QMCugGrid& grid = EditFirstCell(11, 11);
    box.Ui().AnswerMessage(win::IDOK, "Could not open file C:\\JOBS\\09910.sec.");
    grid.CellEdit().OpenReferencedSection();
    EXPECT_EQ(std::vector<std::string>{"C:\\JOBS\\09910.sec"}, opened);
    // A name that would leave the folder is reported missing; a program is not opened.
    windows[0]->Select(28, 28);
    box.Ui().AnswerMessage(win::IDOK, "Could not find file");
    grid.CellEdit().OpenReferencedSection();
    EXPECT_EQ("File Not Found", box.Ui().Prompts().back().title);
    windows[0]->Select(71, 71);
    box.Ui().AnswerMessage(win::IDOK, "This hyperlink is not opened: C:\\Jobs\\run.exe");
    grid.CellEdit().BrowseHyperlink();
    EXPECT_EQ("Browse to Hyperlink", box.Ui().Prompts().back().title);
    // The count is still 1, so neither the second reference nor the program got as far as the
    // opener.
    EXPECT_EQ(1u, opened.size());
    // The opener holds a reference to the local vector, so it must be taken out before the test
    // ends. The checks after it was set are EXPECTs, which don't return early and skip this line.
    editor::view::SetDocumentViewOpener(nullptr);
    EXPECT_TRUE(box.Ui().Done());
}

// A section in a job whose Reference Article lacks the identifier the wizard gives.
class EditorViewCellReference : public editor_table_test::WithGrids<editor_view_test::EditorViewReferenceCheck> {
protected:
    // The runner captures the test object, and a failed ASSERT can leave the test early, so it is
    // cleared here rather than at the end of the test body.
    void TearDown() override {
        editor::view::SetRefWizardRunner(nullptr);
        WithGrids::TearDown();
    }
};

TEST_F(EditorViewCellReference, AnIdentifierTheWizardChoseIsCheckedAfterItWentIntoTheCell) {
    Show(
        "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Alpha Board (AB)</ORG><RID>AB 1</RID><RTL>Walls</RTL>"
        "</REF></SPT><SPT><TTL>1.2   USE</TTL>" +
        editor_table_test::Table("", 5) + "</SPT></PRT></SEC>");
    view->OnDraw();
    frame.options.useRefDlg = 1;
    // Plays the wizard: it takes the first key of Gamma Society from the master list, an
    // organization the section's own article doesn't have, and hands back the markup for it.
    editor::view::SetRefWizardRunner([this](editor::view::RefWizard& wizard, std::string& markup, int& flags) {
        const editor::QmRef* master = cache->GetList(editor_view_test::kMaster, true);
        for (const editor::ORGRECORD& org : master->Organizations())
            if (org.name == "Gamma Society") markup = wizard.BuildMarkup(&org, {&org.keys[0]});
        flags = 0;
        return win::IDOK;
    });
    QMCugGrid* grid = FirstGrid();
    ASSERT_NE(nullptr, grid);
    ASSERT_TRUE(grid->EditCell(0, 0));
    windows[0]->Select(1, 1);
    // The two messages come in this order: Yes to the question lets the article be changed, and
    // the second reports that it was.
    box.Ui().AnswerMessage(win::IDYES, "This Reference is not in this Section's Reference Article.  Would you like");
    box.Ui().AnswerMessage(win::IDOK, "Reference Article updated.");
    view->InsertTag("<RID>");
    EXPECT_EQ("a<RID>GS 3</RID>", windows[0]->editorText);
    // 1 for "a" plus 5 for <RID> is 6, just before "GS 3".
    EXPECT_EQ(6u, windows[0]->editorStart) << "the caret inside the new element";
    EXPECT_TRUE(box.Ui().Done());
    grid->FinishEdit(true);
    EXPECT_EQ("a<RID>GS 3</RID>", grid->Grid().QuickGetText(0, 0));
    const std::string written = Written();
    EXPECT_NE(std::string::npos, written.find("<ORG>Gamma Society</ORG>")) << written;
    // The title "Doors" stands neither in the cell nor in the section shown at the start, so the
    // update must have added the whole entry to the article and not just the identifier.
    EXPECT_NE(std::string::npos, written.find("<RID>GS 3</RID><RTL>Doors</RTL>")) << written;
}

}  // namespace
