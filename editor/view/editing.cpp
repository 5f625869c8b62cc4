// The editing keys and the Edit commands: typing, Enter, Tab, Backspace, Delete, Insert,
// Ctrl with three digits, Cut, Copy, Copy Without Tags, Paste, Delete, Undo and Redo, each
// through the document's text operations, then a new layout from the changed line.
#include <algorithm>
#include <cstring>
#include <new>

#include "editor/core/clipboard_text.h"
#include "editor/view/qm_editor_view.h"
#include "platform/clipboard.h"
#include "platform/fault.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

// Length of the root marker at either end of the text. Caret walks and deletions in this file stay
// between the two, which is why the bounds below subtract it from the document length.
constexpr int kRoot = kMarkerLength;
constexpr int kBackspaceCode = 7;  // the delete logic run for Backspace
// Tries OnEditCopy makes before it gives up with a message. A buffer that could not be had uses up
// a try, just as one that proved too small does.
constexpr int kCopyAttempts = 5;

bool IsBlankOrBreak(char c) { return c == ' ' || c == kLineBreak || c == kTab; }

// Room of `size` bytes for a copy's text; false when the memory cannot be had.
bool TakeRoom(std::string& buffer, int size) {
    // A firing fault point takes the same path as a failed allocation, so callers see one kind of
    // failure.
    if (win::fault::Fire("editor.alloc")) return false;
    try {
        buffer.assign(static_cast<std::size_t>(size), '\0');
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Clipboard text as the editor's text: tabs become its tab byte, line feeds and form feeds
// its return, and the bytes 2, 3 and 13 are dropped; every other byte (a copied break, a
// table's reserved lines) stays as it was copied.
std::string ConvertPastedText(std::string_view text) {
    // Dropping the carriage return makes a Windows line end one break: "a", return, line feed, "b"
    // becomes "a", kLineBreak, "b".
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t') {
            out += kTab;
        } else if (c == '\n' || c == '\f') {
            out += kLineBreak;
        } else if (c != '\x02' && c != '\x03' && c != '\r') {
            out += c;
        }
    }
    return out;
}

std::size_t CountOf(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    // The search resumes one byte after each hit, so overlapping matches would count separately;
    // "<TAB" cannot overlap itself.
    for (std::size_t p = text.find(part); p != std::string_view::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

}  // namespace

void CQMEditorView::RelayoutFrom(int line, int extra) {
    line = std::max(0, std::min(line, lines_.Count()));
    lines_.SetCount(line);
    layoutIncomplete_ = true;
    LayoutLines(line, topLine_ + visibleLines_ + 2 + extra);
    InvalidateLineRange(line, topLine_ + visibleLines_, false);
}

int CQMEditorView::FirstLineToRedo() const {
    int line = lines_.FindLine(caretOffset_);
    // An offset without a laid-out line counts as just past the last one, so the redo starts at
    // the last line there is.
    if (line < 0) line = lines_.Count();
    if (selectionShown_) {
        const int a = lines_.FindLine(std::min(selStart_, selEnd_));
        if (a >= 0) line = std::min(line, a);
    }
    return line > 0 ? line - 1 : 0;
}

void CQMEditorView::EditDone() {
    // Closes the undo group, so the next edit is undone separately. Callers that join a deletion
    // with what follows set this back to false right after OnEditDelete.
    undo_.SetNewGroup(true);
    viewPinned_ = false;
    EnsureCaretVisible(false);
}

void CQMEditorView::OnChar(int code) {
    if (doc_ == nullptr || doc_->IsReadOnly()) return;
    if (code == 8) {
        if (host_->KeyHeld(VK_CONTROL)) {
            DeleteWordBefore();
        } else {
            Backspace();
        }
        return;
    }
    // Windows sends character 127 for Ctrl+Backspace, so this is the same command as code 8 with
    // Ctrl held.
    if (code == 127) {
        DeleteWordBefore();
        return;
    }
    if (code == '\t') {
        // Tab types blanks, not a tab byte: with a tabWidth_ of 4, four blanks, inserted even in
        // overwrite mode.
        TypeText(std::string(static_cast<std::size_t>(tabWidth_), ' '), true);
        return;
    }
    if (code == '\r') {
        TypeText(std::string(1, kLineBreak), true);
        return;
    }
    if (code < 32 || code > 255) return;
    TypeChar(static_cast<char>(code));
}

void CQMEditorView::TypeChar(char c) {
    viewPinned_ = false;
    const int prev = doc_->FindPrevMarker(caretOffset_);
    StackEntry* before = prev >= 0 ? doc_->EntryAt(prev) : nullptr;
    // The marker before the caret tells whether the caret stands in deleted text; typing there is
    // ignored.
    if (before != nullptr && ((before->state & kInsideDel) != 0 || (before->IsDeleted() && before->IsBegin()))) {
        return;
    }
    if (before != nullptr && before->HasAncestorWhere([](const StackEntry& e) { return e.IsReference(); })) {
        doc_->SetReferencesValid(false);
    }
    bool insert = insertMode_ != 0;
    if (selectionShown_) {
        // The selection already made room for the character, so overwriting would take one more
        // from the text behind it.
        insert = true;
        OnEditDelete();
        // OnEditDelete closed its undo group; reopening it lets one Undo bring back the selection
        // and remove the typed character.
        undo_.SetNewGroup(false);
    }
    const int first = FirstLineToRedo();
    const char* text = doc_->Text();
    // A line break is never overwritten, as that would join two lines.
    if (text[caretOffset_] == kLineBreak) insert = true;
    // Overwriting in front of an end tag must leave the tag alone. The character goes in before
    // it, and the next character beyond the tags is deleted instead, unless that is a line break
    // or the end of the text. Typing "d" at the end tag in "ab", tag, "c" gives "abd", tag.
    if (!insert && text[caretOffset_] == kEndKind) {
        const int step = doc_->PutChar(caretOffset_, c, true);
        if (step == 0) return;
        const int after = caretOffset_ + step;
        caretOffset_ = after;
        SkipTagsForward(true, true);
        if (caretOffset_ < doc_->Length() - kRoot && doc_->Text()[caretOffset_] != kLineBreak) {
            int at = caretOffset_;
            doc_->DeleteChar(at, true, VK_DELETE, true);
        }
        // The caret returns to just behind the typed character; it went past the tags only to find
        // the one to delete.
        caretOffset_ = after;
    } else {
        const int step = doc_->PutChar(caretOffset_, c, insert);
        if (step == 0) return;
        caretOffset_ += step;
    }
    RelayoutFrom(first, 0);
    EditDone();
}

void CQMEditorView::TypeText(const std::string& text, bool insert) {
    viewPinned_ = false;
    ClearBelow();
    const int first = FirstLineToRedo();
    for (char c : text) {
        // A line break is inserted whatever the mode. The first character the document refuses
        // ends the run, and what went in before it stays.
        const int step = doc_->PutChar(caretOffset_, c, insert || c == kLineBreak);
        if (step == 0) break;
        caretOffset_ += step;
    }
    RelayoutFrom(first, 0);
    EditDone();
}

void CQMEditorView::Backspace() {
    if (host_->KeyHeld(VK_SHIFT) || caretOffset_ == 0) return;
    const int pause = pauseCursorForTags_;
    // Set to 0 for the caret move and the deletion, and put back on either path.
    // DeleteElementAtCaret reads it too: with tags not shown, a table reached by Backspace is
    // therefore not deleted.
    pauseCursorForTags_ = 0;
    if (selectionShown_) {
        OnEditDelete();
    } else {
        const int before = caretOffset_;
        MoveCaretLeft(false);
        // If the caret could not move, deleting would take the character after it, so nothing is
        // done.
        if (caretOffset_ < before) DeleteAtCaret(kBackspaceCode);
    }
    pauseCursorForTags_ = pause;
}

// Ctrl+Backspace: the word before the caret is deleted outright, revision marking or not.
void CQMEditorView::DeleteWordBefore() {
    // Marking stays off until OnEditDelete has run, since that method reads the setting to choose
    // how to delete and where to leave the caret.
    const bool marking = doc_->RevisionMarking();
    doc_->SetRevisionMarking(false);
    selEnd_ = caretOffset_;
    const char* text = doc_->Text();
    bool word = false;
    // Walks left over blanks and then over one word, and stops at the blank in front of it. From
    // the end of "one two " the walk ends at the blank after "one", steps one forward, and "two "
    // is deleted.
    while (caretOffset_ > kRoot) {
        const int was = caretOffset_;
        MoveCaretLeft(false);
        // A caret that no longer moves would keep this loop running forever.
        if (caretOffset_ >= was) break;
        const char c = text[caretOffset_];
        if (IsMarkerByte(c)) continue;
        if (IsBlankOrBreak(c)) {
            if (word) {
                ++caretOffset_;
                SkipTagsForward(false, false);
                break;
            }
        } else {
            word = true;
        }
    }
    selStart_ = caretOffset_;
    selectionShown_ = selStart_ != selEnd_;
    if (selectionShown_) OnEditDelete();
    doc_->SetRevisionMarking(marking);
}

// Selects from the caret to the start of the next word and deletes that. In "one two" with the
// caret at the start, "one " goes; with the caret on the blank, only the blank goes. Revision
// marking stays as set, unlike in DeleteWordBefore.
void CQMEditorView::DeleteWordAfter() {
    selStart_ = caretOffset_;
    const char* text = doc_->Text();
    const int end = doc_->Length() - kRoot - 1;
    bool passed = IsBlankOrBreak(text[caretOffset_]);
    while (caretOffset_ < end) {
        // A marker takes several bytes and must be stepped over whole, or the caret would land
        // inside it.
        caretOffset_ += IsMarkerByte(text[caretOffset_]) ? kMarkerLength : 1;
        int p = caretOffset_;
        if (doc_->SkipHiddenForward(p) > 0) caretOffset_ = p;
        SkipTagsForward(false, false);
        if (caretOffset_ >= end) break;
        const char c = text[caretOffset_];
        if (IsBlankOrBreak(c)) {
            passed = true;
        } else if (passed && !IsMarkerByte(c)) {
            break;
        }
    }
    selEnd_ = std::min(caretOffset_, end);
    selectionShown_ = selStart_ != selEnd_;
    if (selectionShown_) OnEditDelete();
}

// The delete logic at the caret: Delete (46) or the Backspace code (7).
void CQMEditorView::DeleteAtCaret(int code) {
    if (doc_->IsReadOnly()) return;
    viewPinned_ = false;
    if (selectionShown_) {
        OnEditDelete();
        return;
    }
    // Keeps the last character and the closing root marker out of reach of Delete.
    if (caretOffset_ >= doc_->Length() - kRoot - 1) return;
    const char* text = doc_->Text();
    if (IsMarkerByte(text[caretOffset_])) {
        StackEntry* e = doc_->EntryAt(caretOffset_);
        if (e != nullptr && e->IsTable()) {
            // DeleteElementAtCaret accepts only a begin marker, so from a table's end tag the
            // caret first goes back to its mate.
            if (e->IsEnd() && e->mate != nullptr) {
                int at = caretOffset_;
                if (doc_->FindMarker(e->mate->GetMarker(), at, -1) != 0) caretOffset_ = at;
            }
            DeleteElementAtCaret(0);
            return;
        }
        // With revision marking on, a tag is not deleted by itself. Delete moves on past the tags,
        // while Backspace leaves the caret where its move to the left put it.
        if (doc_->RevisionMarking()) {
            if (code == VK_DELETE) {
                SkipTagsForward(true, true);
                EnsureCaretVisible(false);
            }
            return;
        }
        // Tags that are not shown are passed over, so the key acts on the character the user sees
        // next.
        if (options_.tags == 0) SkipTagsForward(false, true);
    }
    SetBusyCursor(host_, true);
    const bool endTag = doc_->Text()[caretOffset_] == kEndKind;
    const int first = FirstLineToRedo();
    int at = caretOffset_;
    if (doc_->DeleteChar(at, true, code == VK_DELETE ? VK_DELETE : kBackspaceCode, true) != 0) {
        caretOffset_ = at;
    }
    RelayoutFrom(endTag ? 0 : first, 0);
    if (endTag) host_->Invalidate(nullptr, true);
    EditDone();
    SetBusyCursor(host_, false);
}

// Selects the element from its begin marker to behind its end marker and deletes it, so the pair
// goes together. When the conditions are not met, the byte `c` comes back and nothing changes;
// otherwise the result is that of OnEditDelete. A `c` of 0 means the byte at the caret.
int CQMEditorView::DeleteElementAtCaret(char c) {
    const char* text = doc_->Text();
    if (c == 0) c = text[caretOffset_];
    if (!(options_.tags != 0 || pauseCursorForTags_ != 0) || c != kBeginKind) return c;
    StackEntry* e = doc_->EntryAt(caretOffset_);
    if (e == nullptr || e->IsHidden() || e->mate == nullptr) return c;
    int end = caretOffset_;
    if (doc_->FindMarker(e->mate->GetMarker(), end, 1) == 0) return c;
    SetSelection(caretOffset_, end + kMarkerLength);
    return OnEditDelete();
}

void CQMEditorView::OnEditKey(int key, bool ctrl) {
    const bool shift = host_->KeyHeld(VK_SHIFT);
    if (key == VK_CONTROL) {
        // Pressing Ctrl starts a new code and drops digits left from an unfinished one.
        digits_ = digitCode_ = 0;
        return;
    }
    if (ctrl && key >= '0' && key <= '9') {
        static const int kWeights[] = {100, 10, 1};
        // Ctrl with 2, 3, 3 builds 200 + 30 + 3 = 233 and types that character. The third digit
        // resets the count, so the index stays within the three weights.
        digitCode_ += (key - '0') * kWeights[digits_];
        if (++digits_ == 3) {
            const int code = digitCode_;
            digits_ = digitCode_ = 0;
            // Codes below 32 and 127 are refused because OnChar would run them as commands such as
            // Backspace or Enter; 256 to 999 are no single byte.
            if (code < 256 && code >= 32 && code != 127) OnChar(code);
        }
        return;
    }
    switch (key) {
        case VK_INSERT:
            if (ctrl || shift || doc_->RevisionMarking()) return;
            RemoveCaret();
            insertMode_ = insertMode_ != 0 ? 0 : 1;
            PlaceCaret();
            return;
        case VK_DELETE:
            if (doc_->IsReadOnly()) return;
            if (shift) {
                DeleteElementAtCaret(doc_->Text()[caretOffset_]);
            } else if (ctrl) {
                DeleteWordAfter();
            } else {
                DeleteAtCaret(VK_DELETE);
            }
            return;
        default:
            return;
    }
}

// Serves Delete, Cut, and the removal of a selection before typing or pasting. Returns 1 when
// something was deleted; on 0 from the document, the selection stays shown.
int CQMEditorView::OnEditDelete() {
    if (doc_ == nullptr || doc_->IsReadOnly()) return 0;
    if (QMCug* grid = EditGrid()) {
        // A highlight deleted goes from the view with its text; an open edit keeps the grid.
        const bool highlighted = !grid->Editing();
        if (!grid->DeleteSelection()) return 0;
        selectionShown_ = false;
        if (highlighted) ClearTableHighlight();
        return 1;
    }
    if (!selectionShown_) return 0;
    int start = std::min(selStart_, selEnd_);
    int end = std::max(selStart_, selEnd_);
    if (options_.tags == 0 && doc_->RevisionMarking() && doc_->IsMarkerAt(start)) {
        StackEntry* e = doc_->EntryAt(start);
        // A selection that opens on the end tag of an added passage starts behind that tag, so the
        // unseen tag is not part of the deletion.
        if (e != nullptr && e->IsAdded() && e->IsEnd()) start += kMarkerLength;
    }
    SetBusyCursor(host_, true);
    const int first = FirstLineToRedo();
    const int from = start;
    const int to = end;
    const int deleted = doc_->DeleteBlock(start, end, true, true, true);
    int result = 0;
    if (deleted != 0) {
        // Without marking, or within added text, the text is gone and the caret goes to the start.
        // Otherwise the text stays, marked as deleted, and the caret goes behind it, so the next
        // Delete meets new text.
        if (!doc_->RevisionMarking() || doc_->IsInAddedText(from)) {
            caretOffset_ = std::min(start, from);
        } else {
            caretOffset_ = end > to ? end : to;
        }
        selectionShown_ = false;
        RelayoutFrom(first, 0);
        EditDone();
        result = 1;
    } else {
        viewPinned_ = false;
    }
    SetBusyCursor(host_, false);
    return result;
}

void CQMEditorView::OnEditCopy() {
    if (QMCug* grid = EditGrid(); grid != nullptr && grid->Copy(false)) return;
    if (doc_ == nullptr || !selectionShown_) return;
    const int start = std::min(selStart_, selEnd_);
    const int end = std::max(selStart_, selEnd_);
    int room = end - start + 1000;
    // Tables need more room than their span in the text: 500 selected bytes give 1500, or 4000
    // when tables are present.
    if (tablesPresent_) room = 2 * room + 1000;
    for (int attempt = 1; attempt <= kCopyAttempts; ++attempt) {
        std::string buffer;
        if (!TakeRoom(buffer, room)) continue;
        const int n = doc_->GetClipboardText(buffer.data(), room - 1, start, end, true);
        if (n >= 0) {
            buffer.resize(strnlen(buffer.c_str(), buffer.size()));
            PutClipboardText(buffer);
            host_->Invalidate(nullptr, false);
            return;
        }
        // A negative result tells how much was missing. With room 1500 and -300 on the first try,
        // the next buffer has (300 + 1499) * 2 = 3598 bytes.
        room = (-n + room - 1) * (attempt + 1);
    }
    ui::ShowMessage("Unable to copy selected table data.  Please contact Quillmark support.", "Could Not Copy Table",
                    win::MB_OK | win::MB_ICONWARNING);
    host_->Invalidate(nullptr, false);
}

void CQMEditorView::OnEditCopyWithoutTags() {
    if (QMCug* grid = EditGrid(); grid != nullptr && grid->Copy(true)) return;
    if (doc_ == nullptr || !selectionShown_) return;
    const int start = std::min(selStart_, selEnd_);
    const int end = std::max(selStart_, selEnd_);
    int room = end - start + 200;
    if (tablesPresent_) room = 2 * room + 1000;
    std::string buffer(static_cast<std::size_t>(room), '\0');
    doc_->CopyTextWithoutTags(buffer.data(), room, start, end, true);
    // The buffer was filled with zeros, so its first zero marks the end of the copied text.
    buffer.resize(strnlen(buffer.c_str(), buffer.size()));
    PutClipboardText(buffer);
    host_->Invalidate(nullptr, false);
}

void CQMEditorView::OnEditCut() {
    if (doc_ == nullptr || doc_->IsReadOnly()) return;
    // The copy comes first, since the deletion clears the selection it reads.
    OnEditCopy();
    OnEditDelete();
}

void CQMEditorView::OnEditPaste() {
    if (doc_ == nullptr || doc_->IsReadOnly()) return;
    if (QMCug* grid = EditGrid(); grid != nullptr && grid->Paste()) {
        selectionShown_ = false;
        return;
    }
    const std::optional<std::string> clip = ClipboardText();
    if (!clip || clip->empty()) return;
    const std::size_t tables = CountOf(*clip, "<TAB");
    // Extra lines to lay out for pasted tables: none without a table, 300 for one, 700 for three.
    const int allowance = tables == 0 ? 0 : 300 + 200 * static_cast<int>(tables - 1);
    const bool tailoring = clip->find("<TAI OPT") != std::string::npos;
    const std::string text = ConvertPastedText(*clip);
    int first = FirstLineToRedo();
    if (selectionShown_) {
        OnEditDelete();
        undo_.SetNewGroup(false);
        // Deleting may have moved the caret to an earlier line, so the smaller of both results is
        // used.
        first = std::min(first, FirstLineToRedo());
    }
    // Lines from here on hold offsets that the insertion makes stale, so they go before the text
    // changes.
    lines_.SetCount(first);
    layoutIncomplete_ = true;
    const int inserted = doc_->InsertPairedString(caretOffset_, text, true, true);
    caretOffset_ += std::max(0, inserted);
    undo_.SetNewGroup(true);
    selectionShown_ = false;
    if (tailoring) doc_->RefreshTailoringOptions();
    RelayoutFrom(first, allowance);
    EditDone();
}

// Shared by Undo and Redo. Layout restarts one line above the lowest offset among the caret and
// the places the undo list reports as changed, since one step can alter text well before the
// caret.
void CQMEditorView::AfterUndo(int caret) {
    caretOffset_ = caret;
    // The caret may not rest on a table's reserved lines, so it goes back to the marker before
    // them.
    if (doc_->Text()[std::min(caretOffset_, doc_->Length())] == kTableLine) {
        const int m = doc_->FindPrevMarker(caretOffset_);
        caretOffset_ = m > 0 ? m : 0;
    }
    int lowest = caret;
    for (std::uint32_t p : undo_.Invalidated()) lowest = std::min(lowest, static_cast<int>(p));
    const int line = lines_.FindLine(lowest);
    viewPinned_ = false;
    selectionShown_ = false;
    // The revision ranges are marked again before layout, as the text they covered has changed.
    doc_->MarkRevisionRanges();
    RelayoutFrom(line < 0 ? lines_.Count() - 1 : line - 1, 0);
    host_->Invalidate(nullptr, true);
    EnsureCaretVisible(false);
}

void CQMEditorView::OnEditUndo() {
    if (InCellEditor* cell = CellEditor()) {
        cell->Undo();
        return;
    }
    if (doc_ == nullptr || !undo_.CanUndo()) return;
    AfterUndo(doc_->Undo());
}

void CQMEditorView::OnEditRedo() {
    // An open cell has one undo for both commands, so Redo goes there too; CanRedo asks the cell's
    // CanUndo to match.
    if (CellEditor() != nullptr) return OnEditUndo();
    if (doc_ == nullptr || !undo_.CanRedo()) return;
    AfterUndo(doc_->Redo());
}

bool CQMEditorView::CanUndo() const {
    const InCellEditor* cell = CellEditor();
    return cell != nullptr ? cell->CanUndo() : undo_.CanUndo();
}

bool CQMEditorView::CanRedo() const {
    const InCellEditor* cell = CellEditor();
    return cell != nullptr ? cell->CanUndo() : undo_.CanRedo();
}

// Chooses the target of the edit commands: a grid being edited first, then one with a visible
// highlight. Null sends the command to the document's own text.
QMCug* CQMEditorView::EditGrid() const {
    if (QMCug* active = ActiveGrid(); active != nullptr && active->Editing()) return active;
    QMCug* lit = HighlightedGrid();
    return lit != nullptr && lit->HighlightShown() ? lit : nullptr;
}

bool CQMEditorView::CanCopy() const {
    if (const InCellEditor* cell = CellEditor()) return cell->HasSelection();
    return EditGrid() != nullptr || selectionShown_;
}

bool CQMEditorView::CanCutOrDelete() const {
    if (doc_ == nullptr || doc_->IsReadOnly()) return false;
    // An open cell decides alone, before EditGrid is asked, because that would return its grid
    // even with nothing selected in the cell.
    if (const InCellEditor* cell = CellEditor())
        return cell->HasSelection() && !(cell->MarksRevisions() && cell->IsInsideTag("<DEL"));
    if (EditGrid() != nullptr) return true;
    // While revisions are shown, a selection with either end in deleted text cannot be deleted
    // again.
    return selectionShown_ &&
           !(options_.revisions != 0 && (doc_->IsInDeletedText(selStart_) || doc_->IsInDeletedText(selEnd_)));
}

bool CQMEditorView::CanPaste() const {
    return doc_ != nullptr && !doc_->IsReadOnly() && win::IsClipboardFormatAvailable(win::CF_TEXT);
}

}  // namespace editor::view
