// The reserved display lines of a table: the caret never rests on them. A caret that lands
// there goes to the nearer end of the table; the page keys step over them line by line.
#include "editor/view/qm_editor_view.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kRoot = kMarkerLength;

}  // namespace

bool CQMEditorView::LeaveTableLines(int y) {
    const char* text = doc_->Text();
    if (caretOffset_ >= doc_->Length() || text[caretOffset_] != kTableLine) return false;
    int after = caretOffset_;
    while (after < doc_->Length() && text[after] == kTableLine) ++after;
    int before = caretOffset_;
    while (before > 0 && text[before - 1] == kTableLine) --before;
    // The distances to the bytes just outside the run; a tie goes after the table.
    bool toEnd = caretOffset_ - (before - 1) >= after - caretOffset_;
    if (keyboardSelecting_ && after - before > visibleLines_ - 3) {
        if (y < 0) toEnd = false;
        if (y > host_->ClientHeight()) toEnd = true;
    }
    if (toEnd) {
        caretOffset_ = after;
        const StackEntry* e = IsMarkerByte(text[after]) ? DecodeMarker(text + after) : nullptr;
        if (e != nullptr && e->IsEnd() && e->IsTable()) caretOffset_ += kMarkerLength;
    } else {
        const StackEntry* e = before >= kMarkerLength && IsMarkerByte(text[before - 1])
                                  ? DecodeMarker(text + before - kMarkerLength)
                                  : nullptr;
        caretOffset_ = e != nullptr && e->IsBegin() && e->IsTable() ? before - kMarkerLength : before;
    }
    caretLine_ = LineFromOffset(caretOffset_);
    return true;
}

bool CQMEditorView::StepOverTableLines(bool forward, bool moveView) {
    const char* text = doc_->Text();
    bool moved = false;
    while (caretOffset_ < doc_->Length() && text[caretOffset_] == kTableLine) {
        if (!forward && (caretLine_ <= 0 || caretOffset_ <= kRoot)) break;
        caretOffset_ += forward ? 1 : -1;
        caretLine_ += forward ? 1 : -1;
        if (moveView) topLine_ = std::max(0, topLine_ + (forward ? 1 : -1));
        if (layoutIncomplete_ && topLine_ + visibleLines_ >= lines_.Count()) {
            LayoutLines(lines_.Count(), topLine_ + visibleLines_ + 1);
        }
        moved = true;
    }
    if (!moved) return false;
    if (!forward && caretOffset_ >= kMarkerLength - 1 && IsMarkerByte(text[caretOffset_])) {
        caretOffset_ -= kMarkerLength - 1;
    }
    const StackEntry* e = IsMarkerByte(text[caretOffset_]) ? DecodeMarker(text + caretOffset_) : nullptr;
    if (e != nullptr && e->IsTable()) {
        if (e->IsEnd()) caretOffset_ += kMarkerLength;
        return true;
    }
    if (e != nullptr) {
        ui::ShowMessage(
            "The Quillmark Editor encountered an unexpected tag adjacent to a table. If this recurs, "
            "please contact Quillmark support.",
            "Unexpected Tag", win::MB_OK | win::MB_ICONWARNING);
    }
    return true;
}

}  // namespace editor::view
