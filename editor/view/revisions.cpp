// The revision commands of the view: revision marking on and off, Execute Revisions,
// and taking ADD elements or DEL marks out of the selection or the whole document.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "editor/view/qm_editor_view.h"
#include "libs/common/format.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kTokenLimit = 210;

// The texts of the whole-document question, by command.
struct ScopeText {
    int command;
    const char* action;
    const char* what;
};
// A command without a row here makes WholeDocumentScope return false, so RemoveRevisions does
// nothing for it unless there is a selection.
constexpr ScopeText kScopeTexts[] = {
    {kUndeleteRevisions, "undelete all redlined revisions", "DEL tags"},
    {kDeleteAddedRevisions, "delete all additions", "text within ADD tags"},
    {kRemoveAllRevisions, "remove all revisions", "DEL tags and all text within ADD tags"},
};

// The place of an element's begin or end marker, searched from a position inside it.
int MarkerOf(const CQMEditorDoc& doc, const StackEntry& e, int near, bool begin) {
    // Either half of the pair may be passed in; the begin entry is worked out first because it
    // gives access to both markers.
    const StackEntry& b = e.IsBegin() || e.mate == nullptr ? e : *e.mate;
    int at = near;
    // The begin marker is searched backward from `near` and the end marker forward, so `near` has
    // to lie between them or on the marker itself. The result is -1 when the marker is not found.
    if (begin) return doc.FindMarker(b.GetMarker(), at, -1) != 0 ? at : -1;
    if (b.mate == nullptr) return -1;
    return doc.FindMarker(b.GetMateMarker(), at, 1) != 0 ? at : -1;
}

bool IsElementMarker(const CQMEditorDoc& doc, int p, const char* name, bool begin) {
    if (!doc.IsMarkerAt(p)) return false;
    const StackEntry* e = doc.EntryAt(p);
    return e != nullptr && e->GetTagName() == name && e->IsBegin() == begin;
}

// Takes the marks of every element of the kind that lies whole in [from, to) out,
// keeping its text; `to` follows. False when a mark could not be removed.
bool UnwrapInside(CQMEditorDoc& doc, const char* name, int from, int& to) {
    for (int m = doc.FindNextMarker(from); m < to && doc.IsMarkerAt(m);) {
        const StackEntry* e = doc.EntryAt(m);
        const int mate = IsElementMarker(doc, m, name, true) ? MarkerOf(doc, *e, m, false) : -1;
        // An element that reaches past `to` is stepped over, marks and all; the callers deal with
        // those that cross an edge of the selection.
        if (mate < 0 || mate >= to) {
            m = doc.FindNextMarker(m + kMarkerLength);
            continue;
        }
        int at = m;
        if (doc.RemoveTag(at, true, true) == 0) return false;
        // Both marks lay before `to`, so it falls by two marker lengths.
        to -= 2 * kMarkerLength;
        // The search resumes at the same place, not beyond it, because the text behind the removed
        // mark has moved up to m and may itself start with a marker.
        m = doc.FindNextMarker(m);
    }
    return true;
}

}  // namespace

// Reports how the selection's two ends sit in elements of the kind. For ADD the bounds are the
// markers facing into the selection: the end marker of the element holding the start and the begin
// marker of the one holding the end. For DEL they are the outer markers instead. A bound is -1
// where that end is in no such element. Returns 0 when the selection touches none.
int CQMEditorView::FindRevisionBounds(const char* name, int* startBound, int* endBound, bool* same) {
    const int start = std::min(selStart_, selEnd_);
    const int end = std::max(selStart_, selEnd_);
    const bool added = std::string(name) == "ADD";
    auto holder = [&](int p) -> StackEntry* {
        const bool in = added ? doc_->IsInAddedText(p) : doc_->IsInDeletedText(p);
        return in ? doc_->FindEnclosingTag(name, p) : nullptr;
    };
    StackEntry* first = holder(start);
    StackEntry* last = holder(end);
    if (startBound != nullptr) *startBound = first != nullptr ? MarkerOf(*doc_, *first, start, !added) : -1;
    if (endBound != nullptr) *endBound = last != nullptr ? MarkerOf(*doc_, *last, end, added) : -1;
    if (same != nullptr) *same = first != nullptr && first == last;
    // Both ends can lie in plain text while whole elements sit between them, so the markers inside
    // are looked at too.
    bool holds = false;
    for (int m = doc_->FindNextMarker(start); !holds && m < end && doc_->IsMarkerAt(m);
         m = doc_->FindNextMarker(m + kMarkerLength)) {
        const StackEntry* e = doc_->EntryAt(m);
        holds = e != nullptr && e->GetTagName() == name;
    }
    return first != nullptr || last != nullptr || holds ? 1 : 0;
}

// Deletes only the added text inside the selection. An ADD that crosses an edge keeps its marks
// and the part outside. The selection members are then set to what is left, which
// UndeleteRedlinedText relies on when both run.
void CQMEditorView::DeleteAddedText() {
    if (!selectionShown_) return;
    int start = std::min(selStart_, selEnd_);
    int end = std::max(selStart_, selEnd_);
    int startEnd = -1;  // the end marker of the ADD holding the start
    int endBegin = -1;  // the begin marker of the ADD holding the end
    bool same = false;
    if (FindRevisionBounds("ADD", &startEnd, &endBegin, &same) == 0) return;
    if (same) {
        // The whole selection is inside one ADD, so all of it is added text and goes in one piece.
        doc_->DeleteBlock(start, end, true, true, true);
    } else {
        // From the end backward, so the places found before stay valid.
        if (endBegin >= 0) {
            // Starts behind the begin marker, which stays to hold the rest of that ADD after the
            // selection.
            int from = endBegin + kMarkerLength;
            int to = end;
            if (from < to && doc_->DeleteBlock(from, to, true, true, true) != 0) end = endBegin + kMarkerLength;
        }
        doc_->DeleteElementsInRange("<ADD>", start, end, true, true, false);
        // This end marker lies before everything deleted so far, so its place still holds. With
        // start 100, marker at 120 and end 200, the text from 100 to 120 goes and the end becomes
        // 180.
        if (startEnd > start) {
            int from = start;
            int to = startEnd;
            doc_->DeleteBlock(from, to, true, true, true);
            end -= startEnd - start;
        }
    }
    caretOffset_ = start;
    selStart_ = start;
    selEnd_ = std::max(start, end);
}

// Lifts the redlining from the selected text only. A DEL that crosses an edge loses both its
// marks, and the part outside the selection is then wrapped in a new DEL.
void CQMEditorView::UndeleteRedlinedText() {
    if (!selectionShown_) return;
    int start = std::min(selStart_, selEnd_);
    int end = std::max(selStart_, selEnd_);
    int startBegin = -1;  // the begin marker of the DEL holding the start
    int endEnd = -1;      // the end marker of the DEL holding the end
    bool same = false;
    if (FindRevisionBounds("DEL", &startBegin, &endEnd, &same) == 0) return;
    // Re-wraps [from, to) in DEL; the places at or after `to` move over both new marks.
    auto rewrap = [&](int from, int to) {
        // When the selection reaches the edge of the element there is nothing left outside it, and
        // no empty DEL is made.
        if (from >= to) return;
        int a = from;
        int b = to;
        const int before = doc_->Length();
        doc_->WrapRangeInTag("<DEL>", a, b, false, true);
        const int grown = doc_->Length() - before;
        if (start >= to) start += grown;
        if (end >= to) end += grown;
    };
    // Suppose a marker length of 3, marks at 10 and 50 and a selection from 20 to 30. Removing the
    // marks gives 17 to 27 with the text ending at 47. Wrapping 27 to 47 moves neither end;
    // wrapping 10 to 17 adds 6 in front, so the selection ends up at 23 to 33.
    if (same) {
        int at = startBegin;
        if (doc_->RemoveTag(at, true, true) == 0) return;
        start -= kMarkerLength;
        end -= kMarkerLength;
        const int textEnd = endEnd - kMarkerLength;
        // The tail is wrapped before the head, because marks inserted at the head would shift the
        // tail's places.
        rewrap(end, textEnd);
        rewrap(startBegin, start);
    } else {
        if (endEnd >= 0) {
            const StackEntry* e = doc_->EntryAt(endEnd);
            // The bound found earlier is this element's end marker; its begin marker is searched
            // backward from the selection's end.
            const int begin = e != nullptr ? MarkerOf(*doc_, *e, end, true) : -1;
            int at = begin;
            if (begin < 0 || doc_->RemoveTag(at, true, true) == 0) return;
            // Only the begin mark was in front of the selection's end, so it moves back by one
            // marker. The new DEL made next starts at `end` and is therefore outside the range
            // unwrapped below.
            end -= kMarkerLength;
            rewrap(end, endEnd - kMarkerLength);
        }
        if (!UnwrapInside(*doc_, "DEL", start, end)) return;
        if (startBegin >= 0) {
            int at = startBegin;
            if (doc_->RemoveTag(at, true, true) == 0) return;
            // The start had just the begin mark in front of it, whereas the end had both marks of
            // this element in front.
            start -= kMarkerLength;
            end -= 2 * kMarkerLength;
            rewrap(startBegin, start);
        }
    }
    caretOffset_ = end;
    selStart_ = start;
    selEnd_ = end;
}

// Asks before the command is applied to the whole document. On Yes it also sets the selection,
// which the removal methods then work on; on No the selection is left alone.
bool CQMEditorView::WholeDocumentScope(int command) {
    const auto* text = std::find_if(std::begin(kScopeTexts), std::end(kScopeTexts),
                                    [command](const ScopeText& t) { return t.command == command; });
    if (text == std::end(kScopeTexts)) return false;
    const std::string question = qmcommon::Format(
        "This will %s from your document, by removing all %s.  Do you wish to continue?", text->action, text->what);
    if (ui::ShowMessage(question, "Remove Revisions", win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) {
        return false;
    }
    selStart_ = kFirstText;
    // Stops one marker length before the end of the document, and never before the first text
    // position, however short the document is.
    selEnd_ = std::max(kFirstText, doc_->Length() - kMarkerLength);
    selectionShown_ = true;
    return true;
}

void CQMEditorView::RemoveRevisions(int command) {
    if (doc_ == nullptr || doc_->IsReadOnly()) return;
    // A cell's selection is the scope while the cell is being edited.
    if (const InCellEditor* cell = CellEditor(); cell != nullptr && cell->HasSelection()) {
        ActiveGrid()->RemoveRevisions(-1, -1, -1, -1, command);
        return;
    }
    if (!selectionShown_ && !WholeDocumentScope(command)) return;
    // Marking is off while the text is edited, and the earlier setting is put back afterwards.
    const bool marking = doc_->RevisionMarking();
    doc_->SetRevisionMarking(false);
    SetBusyCursor(host_, true);
    // Tables are cleaned by their grids, all cells at once.
    if (doc_->HasTables()) {
        // Done before the text edits, while the selection's places are still those the user chose.
        // Only begin markers are acted on, so a table is not handed over a second time at its end
        // marker.
        const int end = std::max(selStart_, selEnd_);
        for (int m = doc_->FindNextMarker(std::min(selStart_, selEnd_)); m < end && doc_->IsMarkerAt(m);
             m = doc_->FindNextMarker(m + kMarkerLength)) {
            const StackEntry* e = doc_->EntryAt(m);
            if (QMCug* grid = e != nullptr && e->IsTable() && e->IsBegin() ? doc_->GridOf(e) : nullptr) {
                grid->RemoveRevisions(-1, -1, -1, -1, command);
            }
        }
    }
    // The remove-all command passes both tests. The deletion comes first and leaves the selection
    // adjusted for the second method, which reads it again.
    if (command != kUndeleteRevisions) DeleteAddedText();
    if (command != kDeleteAddedRevisions) UndeleteRedlinedText();
    doc_->SetRevisionMarking(marking);
    RefreshAfterRevisions();
    SetBusyCursor(host_, false);
}

// Brings the view in line after the text changed. The text is laid out again before the caret is
// scrolled into view, as its line may have moved.
void CQMEditorView::RefreshAfterRevisions() {
    ClampCaret();
    doc_->MarkRevisionRanges();
    doc_->RenumberParagraphs(false);
    undo_.SetNewGroup(true);
    selectionShown_ = false;
    ReformatFrom(0);
    EnsureCaretVisible(false);
    host_->Invalidate(nullptr, true);
}

void CQMEditorView::OnEditRevisions() {
    if (doc_ == nullptr) return;
    const bool on = !doc_->RevisionMarking();
    doc_->SetRevisionMarking(on);
    host_->CheckTagBarButton(34112, on ? 1 : 0);
    // Switching marking off ends here; insert mode and the view option keep their values.
    if (!on) return;
    insertMode_ = 1;
    options_.revisions = 0;
    OnViewOption(kViewRevisions);
}

// Makes the revisions final in a single walk over the text: a DEL goes together with its text,
// while an ADD loses only its marks. Tables are passed to their grids.
void CQMEditorView::OnEditExecuteRevisions() {
    if (doc_ == nullptr || doc_->IsReadOnly()) return;
    if (ui::ShowMessage(" This action cannot be reversed with Undo. Are You Sure You Want to Remove All Deletions "
                        "and Insert All Additions?",
                        "Execute Revisions", win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) {
        return;
    }
    SetBusyCursor(host_, true);
    const bool marking = doc_->RevisionMarking();
    doc_->SetRevisionMarking(false);
    selectionShown_ = false;
    constexpr int kOptionFlags = 151;
    // ShowAllHidden gets this array along with the request to show hidden text; its nonzero
    // entries pick the options that are hidden again after the walk.
    int states[kOptionFlags] = {};
    doc_->ShowAllHidden(true, states, kOptionFlags);
    doc_->OnTextInvalidated(0);
    for (int p = 0; p < doc_->Length();) {
        std::string token;
        int at = p;
        const int n = doc_->GetNextToken(token, at, kTokenLimit, false, nullptr);
        // An empty token would not move the walk forward, so it ends the loop.
        if (n <= 0) break;
        if (n != kMarkerLength || !IsMarkerByte(token[0])) {
            p = at + (n == 1 && token[0] == kHiddenToken ? 0 : n);
            continue;
        }
        const StackEntry* e = doc_->EntryAt(at);
        const bool revision = e != nullptr && (e->IsAdded() || e->IsDeleted());
        if (e != nullptr && e->IsBegin() && e->IsDeleted()) {
            // The marks go first, so the text is no longer redlined when it is deleted.
            const int close = MarkerOf(*doc_, *e, at, false);
            int from = at;
            doc_->RemoveTag(from, false, true);
            // `close` was found while the marks were still in place. With a marker length of 3, a
            // begin mark at 40 and an end mark at 53, the text afterwards runs from 40 to 50. An
            // empty element or a missing end mark deletes nothing.
            int to = close - kMarkerLength;
            if (close >= 0 && to > at) {
                from = at;
                doc_->DeleteBlock(from, to, false, false, false);
            }
            p = at;
        } else if (revision) {
            int from = at;
            doc_->RemoveTag(from, false, true);
            // The walk goes on at the place of the removed mark, so revisions nested in the added
            // text are met in their turn.
            p = at;
        } else if (e != nullptr && e->IsBegin() && e->IsTable()) {
            // The table's text holds only its reserved lines; its cells are the grid's.
            if (QMCug* grid = doc_->GridOf(e)) grid->ExecuteRevisions(-1, -1, -1, -1);
            const int close = MarkerOf(*doc_, *e, at, false);
            // Jumps behind the table's end marker, or just behind its begin marker when no end is
            // found.
            p = close >= 0 ? close + kMarkerLength : at + kMarkerLength;
        } else {
            p = at + kMarkerLength;
        }
    }
    doc_->SetRevisionMarking(marking);
    std::vector<TailoringOptionEntry>& shown = doc_->TailoringOptions();
    bool hide = false;
    // Bounded by both sizes, since the document may have more options than the array has entries.
    for (std::size_t i = 0; i < shown.size() && i < static_cast<std::size_t>(kOptionFlags); ++i) {
        if (states[i] == 0) continue;
        shown[i].selected = 0;
        hide = true;
    }
    if (hide) doc_->FilterTailoringElements(shown, true);
    ApplyViewFilters(true);
    caretOffset_ = 0;
    caretX_ = caretY_ = topLine_ = caretLine_ = 0;
    viewPinned_ = false;
    caretRedraw_ = true;
    doc_->MarkRevisionRanges();
    doc_->RenumberParagraphs(false);
    ReformatFrom(0);
    host_->Invalidate(nullptr, false);
    // Empties the undo history, which is why the question above warns that Undo cannot reverse the
    // command.
    undo_.Reset();
    SetBusyCursor(host_, false);
}

}  // namespace editor::view
