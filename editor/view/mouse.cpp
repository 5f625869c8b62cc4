// The mouse: a click places the caret at the character under the pointer (as painting
// placed it), a drag selects with the view scrolling while the pointer is beyond the
// window (a timer keeps the delay shorter the farther it is), a double click selects a
// word or widens a selection to its element, the right button places the caret, and the
// gutter's note mark takes the note cursor.
#include <algorithm>

#include "editor/view/line_walker.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"

namespace editor::view {

namespace {

constexpr int kGutterEdge = 10;
constexpr int kDragTimer = 2;
constexpr int kDragRange = 20;  // device units beyond the window at which scrolling is fastest

// Marker bytes count as breaks, so a word picked by double click stops at a tag.
bool IsWordBreak(char c) { return c == ' ' || c == kLineBreak || c == kTab || IsMarkerByte(c) || c == kTableLine; }

}  // namespace

// Without a device context the point comes back in device units, unconverted.
win::POINT CQMEditorView::ToLogical(int x, int y) {
    win::POINT p{x, y};
    if (win::HDC hdc = AcquireClientDC()) {
        win::DPtoLP(hdc, &p, 1);
        ReleaseClientDC();
    }
    return p;
}

// Takes a logical y and sets `top` to the summed heights of the lines above the result. With
// heights 16, 16 and 20, a y of 35 gives the third line and a top of 32. A y above the window
// gives topLine_, one below the text the last line laid out, and an empty table gives 0.
int CQMEditorView::LineAtY(int y, int& top) {
    top = 0;
    int line = topLine_;
    while (true) {
        // The loop does not step past the last line laid out, so this serves the case where
        // topLine_ itself lies beyond the table.
        if (line >= lines_.Count() && layoutIncomplete_) LayoutLines(lines_.Count(), line + visibleLines_);
        if (line >= lines_.Count()) return std::max(0, lines_.Count() - 1);
        if (top + lines_[line].height > y || line + 1 >= lines_.Count()) return line;
        top += lines_[line].height;
        ++line;
    }
}

// A click passes the begin tags that are not shown between the runs, so a click before
// the first character of an element puts the caret inside it; an end tag, a hidden
// element or a table stops it.
int CQMEditorView::PassHiddenBeginTags(int offset, int runStart) const {
    while (offset < runStart && doc_->IsMarkerAt(offset)) {
        const StackEntry* e = doc_->EntryAt(offset);
        if (e == nullptr || !e->IsBegin() || e->IsHidden() || e->IsTable()) break;
        offset += kMarkerLength;
    }
    return offset;
}

// Walks the one line again to collect its runs, then moves `offset` forward past each run or
// character left of the pointer. A point beyond the last run therefore ends after the last
// character passed. Without a device context the caret stays where it is.
int CQMEditorView::OffsetAtPoint(int x, int y) {
    int top = 0;
    const int line = LineAtY(y, top);
    // Undoes the scroll and start offset that Painter::Line adds to each run's x; the two sums
    // must change together.
    const int target = std::max(0, x + kScrollStep * hScroll_ - kRunStart);
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return caretOffset_;
    LineRuns runs(line);
    LineWalker walker(*this, hdc, &runs);
    walker.Walk(line, line);
    int offset = lines_.StartOffset(line);
    bool first = true;
    for (const PlacedRun& run : runs.runs_) {
        const int left = run.x + runs.shift_;
        if (run.tableLine) {
            offset = run.startOffset;
            break;
        }
        if (first && !run.tagText) offset = run.startOffset;
        first = false;
        if (run.tagText) {
            // Tag text is passed as a whole. In a tag 80 wide, a point up to 70 from its left edge
            // puts the caret before it, and the last eighth puts it after.
            if (left + run.width - run.width / 8 >= target) {
                offset = run.startOffset;
                break;
            }
            offset = run.endOffset;
            continue;
        }
        win::SelectObject(hdc, run.font);
        // Offsets count characters of `source`, while widths are measured on `text`, in which a
        // tab is already expanded.
        const std::string& source = run.source.empty() ? run.text : run.source;
        bool stopped = false;
        int before = 0;
        for (std::size_t i = 0; i < source.size(); ++i) {
            const std::size_t upto = source[i] == kTab ? run.text.size() : i + 1;
            win::SIZE size{};
            if (source[i] != kLineBreak) {
                win::GetTextExtentPoint32(hdc, run.text.data(), static_cast<int>(std::min(upto, run.text.size())),
                                          &size);
            }
            // The middle of a character decides: one spanning 10 to 18 stops the search for
            // targets up to 14, and beyond that the caret goes after it. A line break stops it in
            // any case, so a click lands before the break.
            stopped = source[i] == kLineBreak || left + before + (size.cx - before) / 2 >= target;
            if (stopped) {
                // Hidden tags can lie between the previous run's end, where `offset` still stands,
                // and this run's start.
                if (i == 0) offset = PassHiddenBeginTags(offset, run.startOffset);
                break;
            }
            before = size.cx;
            offset = run.startOffset + static_cast<int>(i) + 1;
        }
        if (stopped) break;
    }
    ReleaseClientDC();
    return offset;
}

// OffsetAtPoint needs logical units, but LeaveTableLines gets the y as it came from the mouse.
void CQMEditorView::PositionCaretAtPoint(int x, int y) {
    const win::POINT p = ToLogical(x, y);
    viewPinned_ = false;
    caretOffset_ = OffsetAtPoint(p.x, p.y);
    ClampCaret();
    LeaveTableLines(y);
    EnsureCaretVisible(false);
}

void CQMEditorView::OnLButtonDown(int x, int y) {
    if (doc_ == nullptr || lines_.Count() == 0) return;
    // An armed note mark uses up the click, so neither the caret nor the selection changes.
    if (noteArmed_) {
        noteArmed_ = false;
        host_->SetCursor(ViewCursor::IBeam);
        OpenSpecifierNotes(noteOffset_);
        return;
    }
    PositionCaretAtPoint(x, y);
    // Remembers a selection that was clicked inside, so that a following double click can widen it
    // after it has been cleared here. With 20 to 30 selected, a click at 25 keeps both ends and
    // one at 30 keeps none.
    clickStart_ = clickEnd_ = 0;
    if (selectionShown_ || HighlightedGrid() != nullptr) {
        const int lo = std::min(selStart_, selEnd_);
        const int hi = std::max(selStart_, selEnd_);
        if (selectionShown_ && caretOffset_ >= lo && caretOffset_ < hi) {
            clickStart_ = lo;
            clickEnd_ = hi;
        }
        selectionShown_ = false;
        ClearTableHighlight();
        host_->Invalidate(nullptr, false);
    }
    if (!dragAllowed_) return;
    dragging_ = true;
    selStart_ = selEnd_ = caretOffset_;
    host_->SetCapture(true);
}

// Serves mouse moves, timer ticks and the button release alike. Inside the window the caret
// follows the pointer; beyond it each call scrolls one line and restarts the timer with a delay
// that suits the distance.
void CQMEditorView::DragTo(int x, int y) {
    lastDrag_ = {x, y};
    const int height = host_->ClientHeight();
    if (y >= 0 && y < height) {
        host_->StopTimer(kDragTimer);
        PositionCaretAtPoint(x, y);
    } else if (y < 0 && topLine_ > 0) {
        --topLine_;
        // Scrolling up puts the caret at the start of the new top line, while scrolling down takes
        // the character under the pointer's x at the bottom edge.
        caretOffset_ = lines_.StartOffset(topLine_);
        host_->StartTimer(kDragTimer, DragScrollDelay(-y, kDragRange));
    } else if (y >= height && topLine_ < lines_.Count() - 5) {
        ++topLine_;
        const win::POINT p = ToLogical(x, height - 1);
        caretOffset_ = OffsetAtPoint(p.x, p.y);
        host_->StartTimer(kDragTimer, DragScrollDelay(y - height + 1, kDragRange));
    } else {
        // Nothing is left to scroll in this direction, so the selection stays as the last step
        // left it.
        host_->StopTimer(kDragTimer);
        return;
    }
    selEnd_ = caretOffset_;
    selectionShown_ = selStart_ != selEnd_;
    host_->SetScrollPos(SB_VERT, topLine_);
    host_->Invalidate(nullptr, false);
}

// The wait between scroll steps of a drag beyond the window: the farther beyond, the
// shorter, scaled by the main frame's speed and SLOWHILIGHT, one unit a microsecond.
int CQMEditorView::DragScrollDelay(int distance, int range) const {
    // A distance of 5 in a range of 20 gives 75 percent; with speed_ 10 and slowHighlight_ 1 that
    // is 75 * 1000 units, or a delay of 75. At the full range the percentage is 0 and the lower
    // bound of 1 applies.
    distance = std::min(distance, range);
    const int percent = (range - distance) * 100 / range;
    const long long units = static_cast<long long>(percent) * (10000 / std::max(1, speed_)) * slowHighlight_;
    return static_cast<int>(std::max<long long>(1, units / 1000));
}

void CQMEditorView::OnMouseMove(int x, int y) {
    if (doc_ == nullptr || lines_.Count() == 0) return;
    if (dragging_) {
        DragTo(x, y);
        return;
    }
    if (selectionShown_) return;
    const win::POINT p = ToLogical(x, y);
    int top = 0;
    const int line = LineAtY(p.y, top);
    const LineEntry& entry = lines_[line];
    bool claimed = false;
    if (p.x <= kGutterEdge) {
        if (options_.notes == 0 && entry.hiddenFlag != 0) {
            // Arming the mark here is what makes the next OnLButtonDown open the note at
            // noteOffset_.
            claimed = noteArmed_ = true;
            noteOffset_ = entry.hiddenOffset;
            host_->SetCursor(ViewCursor::Note);
        }
    } else if (displayMouseHints_ != 0 && (entry.linkFlag | entry.tailoringFlag | entry.referenceFlag) != 0) {
        claimed = UpdateHint(p.x, p.y);
    } else {
        tipTarget_ = -1;
    }
    // The beam cursor is restored just when a note or link cursor was showing, not on every move.
    if (!claimed && (noteArmed_ || linkCursor_)) {
        noteArmed_ = linkCursor_ = false;
        host_->SetCursor(ViewCursor::IBeam);
    }
    if (tipTarget_ < 0 && tipShown_) HideTip();
}

void CQMEditorView::OnLButtonUp(int x, int y) {
    if (!dragging_) return;
    // The last step takes the release point into the selection. It can start the timer again when
    // the button is released outside the window, so the timer is stopped after it.
    DragTo(x, y);
    dragging_ = false;
    host_->StopTimer(kDragTimer);
    host_->SetCapture(false);
    FinishSelection();
}

void CQMEditorView::OnTimer(int id) {
    if (id >= kTipTimerBase) {
        if (tipShown_) HideTip();
        host_->StopTimer(id);
        tipTimer_ = 0;
        return;
    }
    if (id != kDragTimer) return;
    // A tick can still arrive after the drag has ended, as OnLButtonDblClk ends one without
    // stopping the timer.
    if (!dragging_) {
        host_->StopTimer(id);
        return;
    }
    // A pointer held still outside the window sends no moves, so the tick repeats the last
    // position to keep scrolling.
    DragTo(lastDrag_.x, lastDrag_.y);
}

// Tries three things in order: following a link, widening the selection remembered by the first
// click, and selecting the word around the caret.
void CQMEditorView::OnLButtonDblClk(int x, int y) {
    if (doc_ == nullptr || lines_.Count() == 0) return;
    dragging_ = false;
    host_->SetCapture(false);
    if (FollowLinkAtCaret(true) != 0) return;
    if (clickEnd_ > clickStart_ && SelectEnclosingElement()) {
        UpdateSelection(0, false);
        return;
    }
    const char* text = doc_->Text();
    // Both searches keep clear of the first and last kMarkerLength bytes of the text.
    int start = caretOffset_;
    while (start > kMarkerLength && !IsWordBreak(text[start - 1])) --start;
    int end = caretOffset_;
    while (end < doc_->Length() - kMarkerLength && !IsWordBreak(text[end])) ++end;
    if (end == start) return;
    selStart_ = start;
    selEnd_ = end;
    caretOffset_ = end;
    selectionShown_ = true;
    EnsureCaretVisible(false);
    host_->Invalidate(nullptr, false);
}

// Widens the remembered selection to the smallest element around it.
bool CQMEditorView::SelectEnclosingElement() {
    const int m = doc_->FindPrevMarker(clickStart_ + 1);
    StackEntry* e = m >= 0 ? doc_->EntryAt(m) : nullptr;
    // An end tag closes an element that lies before the click, so the search goes on from that
    // element's parent.
    if (e != nullptr && e->IsEnd()) e = e->mate != nullptr ? e->mate->parent : nullptr;
    for (; e != nullptr && e->parent != nullptr; e = e->parent) {
        if (e->mate == nullptr) continue;
        int begin = 0;
        int end = 0;
        if (doc_->FindMarker(e->GetMarker(), begin, 1) == 0) continue;
        // The search for the end tag starts at the begin tag.
        end = begin;
        if (doc_->FindMarker(e->mate->GetMarker(), end, 1) == 0) continue;
        // The element must reach beyond the selection on at least one side. If 20 to 30 is
        // selected and is itself an element, the loop moves on to its parent, say 10 to 40, so
        // repeated double clicks keep widening.
        if (begin <= clickStart_ && end + kMarkerLength >= clickEnd_ &&
            (begin < clickStart_ || end + kMarkerLength > clickEnd_)) {
            selStart_ = begin;
            selEnd_ = end + kMarkerLength;
            caretOffset_ = selEnd_;
            clickStart_ = clickEnd_ = 0;
            return true;
        }
    }
    return false;
}

// Reuses the left button's handling with dragging turned off, so the caret moves but no drag or
// capture starts. A shown selection is left alone.
void CQMEditorView::OnRButtonDown(int x, int y) {
    if (selectionShown_) return;
    dragAllowed_ = false;
    OnLButtonDown(x, y);
    dragAllowed_ = true;
}

}  // namespace editor::view
