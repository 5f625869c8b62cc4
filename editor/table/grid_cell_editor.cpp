/*
 * Carries out the editing commands of an open table cell by moving text between the cell's window
 * and an edit object that knows tags, revisions and undo. A command calls Load to take over the
 * window's text and selection, changes the edit object, and calls Store to write the result back.
 * Skipping Load would act on stale text, and skipping Store would leave a change unseen. Commands
 * that belong to the table as a whole are handed to the grid, and links and section references to
 * the view.
 */
#include "editor/table/grid_cell_editor.h"

#include <algorithm>
#include <exception>

#include "editor/core/clipboard_text.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/table/qm_cug_grid.h"
#include "platform/clipboard.h"
#include "platform/ui.h"

namespace editor::table {
namespace {

ui::MenuItem Item(const char* caption, int command, bool grayed) {
    ui::MenuItem item{caption, command};
    item.grayed = grayed;
    return item;
}

ui::MenuItem Separator() {
    ui::MenuItem item;
    item.separator = true;
    return item;
}

}  // namespace

// The grid is held by reference and must outlive this object. Its test for known tags is handed
// over once, here.
GridCellEditor::GridCellEditor(QMCugGrid& grid) : grid_(grid), edit_(grid.CellTags()) {}

// Brings the edit object in line with the window and returns it. Without a window it is returned
// as it last was.
QMCUGEdit& GridCellEditor::Load() const {
    GridWindow* window = grid_.CellWindow();
    if (window == nullptr) return edit_;
    std::string text = window->EditorText();
    std::size_t start = 0;
    std::size_t end = 0;
    window->EditorSelection(start, end);
    // Text the window changed by itself takes the last undo step with it.
    if (text != edit_.Text()) {
        edit_.SetText(std::move(text));
    } else if (start != edit_.SelStart() || end != edit_.SelEnd()) {
        // The text is the same but the caret or selection was moved in the window, so the current
        // run of typing ends.
        edit_.EndTyping();
    }
    // Set on each load, because the grid's marking may have changed since the last command.
    edit_.SetRevisionMarking(grid_.EditorRevisionMarking());
    // Comes after SetText, as the offsets count in the new text.
    edit_.SetSel(start, end);
    return edit_;
}

void GridCellEditor::Store() {
    if (GridWindow* window = grid_.CellWindow()) window->SetEditorText(edit_.Text(), edit_.SelStart(), edit_.SelEnd());
    if (edit_.beeped) {
        // Cleared once read, so that one refused action sounds once.
        edit_.beeped = false;
        win::MessageBeep(0);
    }
    if (grid_.View() != nullptr) grid_.View()->GridOpenTagsChanged();
}

// Sets the text even when it equals what the edit object still holds from an earlier cell, where
// Load would see no difference and keep the old undo step.
void GridCellEditor::Begin() {
    GridWindow* window = grid_.CellWindow();
    edit_.SetText(window != nullptr ? window->EditorText() : std::string());
    Load();
    viewTop_ = grid_.View() != nullptr ? grid_.View()->GridTopLine() : 0;
}

// Scrolls back to the edited cell when the view has moved since the last command and the cell's
// first line is off the page. A cell scrolled partly out, with its first line still showing, is
// left alone.
void GridCellEditor::KeepCellInView() {
    GridView* view = grid_.View();
    if (view == nullptr) return;
    const int top = view->GridTopLine();
    const int page = view->GridVisibleLines();
    int first = 0;
    int last = 0;
    if (top != viewTop_ && grid_.GetCellViewLines(grid_.EditColumn(), grid_.EditRow(), first, last) &&
        (first < top || first > top + page)) {
        const int line = std::max(0, first - page / 3);
        view->GridLayoutThrough(line + page);
        view->GridSetTopLine(line);
        view->GridRepaint();
    }
    viewTop_ = view->GridTopLine();
}

void GridCellEditor::OnChar(char c) {
    KeepCellInView();
    QMCUGEdit& edit = Load();
    // Enter has its own path in the edit object and is not inserted as a character.
    if (c == '\r') {
        edit.OnEnter();
    } else {
        edit.OnChar(c);
    }
    Store();
}

void GridCellEditor::OnDelete() {
    KeepCellInView();
    Load().OnDelete();
    Store();
}

void GridCellEditor::OnLeft(bool shift) {
    KeepCellInView();
    Load().OnLeft(shift);
    Store();
}

void GridCellEditor::OnRight(bool shift) {
    KeepCellInView();
    Load().OnRight(shift);
    Store();
}

// Moves both ends of the selection out of a tag they landed in, so that later typing cannot split
// it.
void GridCellEditor::OnClicked() {
    QMCUGEdit& edit = Load();
    const KnownTag known = grid_.CellTags();
    const std::size_t start = TagSpanAt(edit.Text(), edit.SelStart(), known);
    const std::size_t end = TagSpanAt(edit.Text(), edit.SelEnd(), known);
    // Nothing to move, so the window is left untouched.
    if (start == edit.SelStart() && end == edit.SelEnd()) return;
    edit.SetSel(start, end);
    Store();
}

void GridCellEditor::SelectStored(const std::string& stored, int first, int last) {
    // Each end converted on its own: the stored range may hold "&amp;" or "<BRK/>".
    const auto editing = [&stored](int at) {
        const std::size_t n = std::min(stored.size(), static_cast<std::size_t>(std::max(0, at)));
        // The length of the converted prefix is the offset in the editor: in stored "a&amp;b"
        // offset 6 becomes 2.
        return ToEditingText(std::string_view(stored).substr(0, n)).size();
    };
    Load().SetSel(editing(first), editing(last));
    Store();
}

std::vector<ui::MenuItem> GridCellEditor::ContextMenu() const {
    const QMCUGEdit& edit = Load();
    const CQMEditorDoc* doc = grid_.Document();
    // Without a document the menu is treated as writable.
    const bool readOnly = doc != nullptr && doc->IsReadOnly();
    const bool none = !edit.HasSelection();
    std::vector<ui::MenuItem> menu = {
        Item("&Undo\tCtrl+Z", kCellUndo, !edit.CanUndo() || readOnly),
        Separator(),
        Item("&Copy\tCtrl+C", kCellCopy, none),
        Item("Cu&t\tCtrl+X", kCellCut, none || readOnly),
        Item("&Delete\tDel", kCellDelete, none || readOnly),
        Item("&Paste\tCtrl+V", kCellPaste, !win::IsClipboardFormatAvailable(win::CF_TEXT) || readOnly),
        Separator(),
        Item("Select &All\tCtrl+A", kCellSelectAll,
             edit.Text().empty() || (edit.SelStart() == 0 && edit.SelEnd() == edit.Text().size())),
    };
    const bool section = (edit.IsInsideTag("<SRF") & 1) != 0;
    if (section) {
        menu.push_back(Separator());
        menu.push_back(Item("Open Referenced Section", kCellOpenReferencedSection, false));
    }
    if ((edit.IsInsideTag("<URL") & 1) != 0) {
        // The two link items share one separator, added by whichever comes first.
        if (!section) menu.push_back(Separator());
        menu.push_back(Item("Browse to Hyperlink", kCellBrowseHyperlink, false));
    }
    menu.push_back(Separator());
    menu.push_back(Item("&Undelete Redlined Revisions\tCtrl+U", kUndeleteRevisions, none || readOnly));
    menu.push_back(Item("D&elete Added Revisions\tCtrl+D", kDeleteAddedRevisions, none || readOnly));
    menu.push_back(Item("Remove &All Revisions\tCtrl+A", kRemoveAllRevisions, none || readOnly));
    menu.push_back(Separator());
    ui::MenuItem table{"&Table", 0};
    table.submenu = grid_.OnMenuStart(grid_.EditColumn(), grid_.EditRow(), 1);
    menu.push_back(std::move(table));
    return menu;
}

// Returns false for a command that neither this editor nor the grid takes, so the caller can deal
// with it.
bool GridCellEditor::OnCommand(int command) {
    KeepCellInView();
    switch (command) {
        case kCellUndo:
            Undo();
            return true;
        case kCellCopy:
            Copy(false);
            return true;
        case kCellCut:
            // The copy must come first, as the deletion removes what it reads.
            Copy(false);
            DeleteSelection();
            return true;
        case kCellDelete:
            DeleteSelection();
            return true;
        case kCellPaste:
            Paste();
            return true;
        case kCellSelectAll:
            Load().SelectAll();
            Store();
            return true;
        case kCellOpenReferencedSection:
            OpenReferencedSection();
            return true;
        case kCellBrowseHyperlink:
            BrowseHyperlink();
            return true;
        case kUndeleteRevisions:
        case kDeleteAddedRevisions:
        case kRemoveAllRevisions:
            RevisionCommand(command);
            return true;
        default:
            // Commands outside the cell's own set go to the grid with the cell being edited.
            if (!QMCugGrid::CellEditorHandsOver(command)) return false;
            grid_.OnMenuCommand(grid_.EditColumn(), grid_.EditRow(), 1, command);
            return true;
    }
}

void GridCellEditor::OpenReferencedSection() {
    // The text inside the SRF element is the section's name; an empty one does nothing.
    const std::string name = Load().GetElementText("SRF").first;
    if (!name.empty() && grid_.View() != nullptr) grid_.View()->GridOpenReferencedSection(name);
}

// The link follows the view's one rule for addresses read from a document.
void GridCellEditor::BrowseHyperlink() {
    const auto [text, beginTag] = Load().GetElementText("URL");
    if (beginTag.empty() || grid_.View() == nullptr) return;
    const std::string href = QMCUGEdit::GetAttributeValue(beginTag, "HREF");
    // A link without an HREF value uses its own text as the address.
    grid_.View()->GridBrowseHyperlink(href.empty() ? text : href);
}

bool GridCellEditor::HasSelection() const { return Load().HasSelection(); }

bool GridCellEditor::MarksRevisions() const { return grid_.EditorRevisionMarking(); }

// Reduces the edit object's number to yes or no; ContextMenu tests its lowest bit instead.
bool GridCellEditor::IsInsideTag(std::string_view tag) const { return Load().IsInsideTag(tag) != 0; }

bool GridCellEditor::CanUndo() const { return Load().CanUndo(); }

bool GridCellEditor::Undo() {
    const bool undone = Load().Undo();
    Store();
    return undone;
}

void GridCellEditor::Copy(bool withoutTags) {
    const std::string text = Load().CopySelection(withoutTags);
    // With nothing to copy, the clipboard keeps its content.
    if (!text.empty()) PutClipboardText(text);
}

void GridCellEditor::Paste() {
    const std::optional<std::string> text = ClipboardText();
    // Empty clipboard text is ignored, so it cannot replace the selection with nothing.
    if (text && !text->empty()) InsertText(*text);
}

// Serves both Paste and the bracket replacement, passing along the grid's tags for pasted text.
void GridCellEditor::InsertText(const std::string& text) {
    Load().InsertText(text, grid_.PastedCellTags());
    Store();
}

void GridCellEditor::DeleteSelection() {
    Load().DeleteSelection();
    Store();
}

bool GridCellEditor::RevisionCommand(int command) {
    const bool done = Load().RevisionCommand(command);
    Store();
    return done;
}

std::vector<TagDef*> GridCellEditor::GetOpenTagDefinitions() const {
    std::vector<TagDef*> definitions;
    CQMEditorDoc* doc = grid_.Document();
    if (doc == nullptr) return definitions;
    for (const std::string& name : Load().OpenTagNames()) {
        // Open tags the document has no definition for are left out, so the list can be shorter
        // than the names.
        if (TagDef* def = doc->FindTagDef(name)) definitions.push_back(def);
    }
    return definitions;
}

void GridCellEditor::InsertTag(const std::string& beginTag) {
    Load().InsertTag(beginTag, true);
    Store();
}

void GridCellEditor::ReplaceSelection(const std::string& text, std::size_t caret) {
    Load().ReplaceSelection(text, caret);
    Store();
}

bool GridCellEditor::GetTailoringOptions(std::string& out, std::size_t size) {
    out = Load().GetTailoringOptions(true, true);
    // The size counts a terminating zero as well, so a size of 8 leaves at most 7 characters; 0
    // sets no limit.
    if (size > 0 && out.size() >= size) out.resize(size - 1);
    return !out.empty();
}

void GridCellEditor::AddTailoringOption(const std::string& names) {
    Load().AddTailoringOption(names, true, true);
    Store();
}

void GridCellEditor::RemoveTailoringOption(const std::string& names) {
    Load().RemoveTailoringOption(names, true, true);
    Store();
}

// Returns 1 when the change ran through, even if no letter changed, and 0 without a view or after
// an exception.
int GridCellEditor::ChangeCase(int mode) {
    if (grid_.View() == nullptr) return 0;
    try {
        // Store runs after ChangeCase has returned, so an exception thrown there leaves the
        // window's text as it was.
        if (Load().ChangeCase(mode)) Store();
        return 1;
    } catch (const std::exception&) {
        ui::ShowMessage(
            "Unexpected error while changing text case. If this condition persists after closing and restarting the "
            "Editor, please contact Quillmark support.",
            "Unexpected Condition", win::MB_OK | win::MB_ICONERROR);
        return 0;
    }
}

// Remembers the selection and suspends the edit. RestoreState with the selection relies on these
// offsets, so this must be called first.
void GridCellEditor::SaveState() {
    const QMCUGEdit& edit = Load();
    savedStart_ = edit.SelStart();
    savedEnd_ = edit.SelEnd();
    grid_.SetEditSuspended(true);
}

void GridCellEditor::RestoreState(bool withSelection) {
    // Lifted before the checks below, so the suspension ends even if the cell is no longer being
    // edited.
    grid_.SetEditSuspended(false);
    GridWindow* window = grid_.CellWindow();
    if (!grid_.Editing() || window == nullptr) return;
    if (withSelection) {
        Load().SetSel(savedStart_, savedEnd_);
        Store();
    }
    // Focus returns last, once the selection is back in the window.
    window->FocusEditor();
}

}  // namespace editor::table
