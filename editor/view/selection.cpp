// The selection after its ends were set: its display recomputed and the view scrolled to
// its end, and, with tags hidden, its ends trimmed of blanks, line breaks and the tags of
// elements it does not hold whole (smart highlighting).
#include <algorithm>

#include "editor/view/qm_editor_view.h"

namespace editor::view {

namespace {

bool IsBlank(char c) { return c == ' ' || c == kTab; }

}  // namespace

void CQMEditorView::UpdateSelection(int scrollMode, bool placeLower) {
    const int startLine = LineFromOffset(selStart_);
    const int endLine = LineFromOffset(selEnd_);
    caretOffset_ = selEnd_;
    const bool endVisible = endLine >= topLine_ && endLine < topLine_ + visibleLines_;
    if (scrollMode == 1 || (scrollMode == 0 && !endVisible)) {
        const bool reversed = selEnd_ < selStart_;
        const int lower = visibleLines_ / 4 * (reversed ? 3 : 1);
        SetTopLine(std::max(0, endLine - (placeLower ? lower : 1)));
    }
    if (scrollMode == 0) hScroll_ = 0;
    selectionShown_ = startLine >= 0 && endLine >= 0 && selStart_ != selEnd_;
    viewPinned_ = scrollMode == 255;
    EnsureCaretVisible(false);
    host_->Invalidate(nullptr, false);
}

// Whether the element of the marker at `p` has both its tags inside the selection.
bool CQMEditorView::PairInsideSelection(int p) const {
    const StackEntry* e = DecodeMarker(doc_->Text() + p);
    if (e == nullptr || e->mate == nullptr) return false;
    int mate = p;
    if (doc_->FindMarker(e->GetMateMarker(), mate, e->IsBegin() ? 1 : -1) == 0) return false;
    return mate >= selStart_ && mate + kMarkerLength <= selEnd_;
}

void CQMEditorView::TrimSelectionStart() {
    const char* text = doc_->Text();
    const bool spansLines = LineFromOffset(selStart_) != LineFromOffset(selEnd_);
    int blanks = 0;
    int breaks = 0;
    for (int p = selStart_; p < selEnd_;) {
        if (IsMarkerByte(text[p])) {
            if (PairInsideSelection(p)) return;
            p += kMarkerLength;
            selStart_ = p;
            blanks = 0;
        } else if (IsBlank(text[p]) && ++blanks <= skipHiSpaces_) {
            ++p;
        } else if (text[p] == kLineBreak && spansLines && ++breaks <= skipHiLines_) {
            blanks = 0;
            ++p;
        } else {
            return;
        }
    }
}

void CQMEditorView::TrimSelectionEnd() {
    const char* text = doc_->Text();
    const bool spansLines = LineFromOffset(selStart_) != LineFromOffset(selEnd_);
    int blanks = 0;
    int breaks = 0;
    for (int p = selEnd_; p > selStart_;) {
        if (IsMarkerByte(text[p - 1]) && p - kMarkerLength >= selStart_) {
            if (PairInsideSelection(p - kMarkerLength)) return;
            p -= kMarkerLength;
            selEnd_ = p;
            blanks = 0;
        } else if (IsBlank(text[p - 1]) && ++blanks <= skipHiSpaces_) {
            --p;
        } else if (text[p - 1] == kLineBreak && spansLines && ++breaks <= skipHiLines_) {
            blanks = 0;
            --p;
        } else {
            return;
        }
    }
}

}  // namespace editor::view
