// The caret: where it may stop among the tags, the caret keys, Shift selection, bringing
// the caret into view with its position measured as painting draws the line, the caret
// itself and the status pane.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "editor/view/line_walker.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"

namespace editor::view {

namespace {

constexpr int kRoot = kMarkerLength;  // the root begin marker's length
// Taken off twice by UsableHeight and UsableWidth, in device units.
constexpr int kScrollBarHeight = 17;
constexpr int kRepeatsBeforeFastScroll = 10;

bool IsBreak(char c) { return c == ' ' || c == kLineBreak || c == kTab; }

}  // namespace

// Decides whether the caret may rest before a marker. Either tags are shown, or the pause option
// is on and the caller honours it; even then, markers of notes, headers and revisions are passed
// while those are not displayed.
bool CQMEditorView::StopsAt(const StackEntry& e, bool honourPause) const {
    if (!(options_.tags != 0 || (pauseCursorForTags_ != 0 && honourPause))) return false;
    if (options_.notes == 0 && e.IsNoteOrHeader()) return false;
    if (options_.revisions == 0 && e.IsRevision()) return false;
    return true;
}

// Keeps the caret between the root's begin and end markers and reports whether it had to move. For
// a document too short for both bounds, the lower one wins.
bool CQMEditorView::ClampCaret() {
    const int before = caretOffset_;
    if (caretOffset_ < kRoot) caretOffset_ = kRoot;
    if (caretOffset_ > doc_->Length() - kRoot) caretOffset_ = std::max(kRoot, doc_->Length() - kRoot);
    return caretOffset_ != before;
}

// Steps the caret forward over markers it does not stop at and over hidden elements and
// reserved table lines.
void CQMEditorView::SkipTagsForward(bool force, bool ignorePause) {
    const char* text = doc_->Text();
    const int end = doc_->Length() - kRoot;
    // Ends at the first ordinary character, at a marker that counts as a stop, or at the root's
    // end marker.
    while (caretOffset_ < end && (IsMarkerByte(text[caretOffset_]) || text[caretOffset_] == kTableLine)) {
        if (text[caretOffset_] == kTableLine) {
            ++caretOffset_;
            continue;
        }
        StackEntry* e = DecodeMarker(text + caretOffset_);
        if (e == nullptr) return;
        if (e->IsHidden() && e->IsBegin()) {
            int p = caretOffset_;
            // If the hidden element cannot be passed, the caret stays before it rather than
            // landing in its content.
            if (doc_->SkipHiddenForward(p) <= 0) return;
            caretOffset_ = std::min(p, end);
            continue;
        }
        // `force` passes markers even when tags are shown, which OffsetAtColumn uses to reach the
        // first text of a line.
        if (!force && StopsAt(*e, !ignorePause)) return;
        caretOffset_ += kMarkerLength;
    }
}

// The offset of the marker that ends just before `p`, or -1.
int CQMEditorView::MarkerBefore(int p) const {
    // Relies on the last byte of a marker being recognisable as a marker byte; `p` must therefore
    // be a boundary between items and not an offset inside a marker.
    if (p < kMarkerLength || !IsMarkerByte(doc_->Text()[p - 1])) return -1;
    return p - kMarkerLength;
}

// Moves by one item or, with `word`, to the start of the word before the caret. A word move treats
// tags as shown, so it handles markers one by one in its own loops.
void CQMEditorView::MoveCaretLeft(bool word) {
    const char* text = doc_->Text();
    const bool tagsShown = options_.tags != 0 || pauseCursorForTags_ != 0 || word;
    // Steps back over one character or one whole marker. At the end marker of a hidden element it
    // jumps to the begin marker, so the caret cannot stop in content that is not drawn.
    auto stepBack = [&]() {
        const int m = MarkerBefore(caretOffset_);
        if (m < 0) {
            --caretOffset_;
            return;
        }
        StackEntry* e = DecodeMarker(text + m);
        caretOffset_ = m;
        if (e != nullptr && e->IsEnd() && e->mate != nullptr && e->mate->IsHidden()) {
            int at = m;
            if (doc_->FindMarker(e->GetMateMarker(), at, -1) != 0) caretOffset_ = at;
        }
    };
    if (caretOffset_ <= kRoot) return;
    if (!word) {
        // With tags hidden the step repeats until an ordinary character is reached, and reserved
        // table lines are passed in either case. The caret thus takes one visible step per key.
        do {
            stepBack();
        } while (caretOffset_ > kRoot &&
                 ((!tagsShown && (IsMarkerByte(text[caretOffset_]) || text[caretOffset_] == kTableLine)) ||
                  text[caretOffset_] == kTableLine));
        caretOffset_ = std::max(caretOffset_, kRoot);
        // The loop can end on a marker just when it has reached kRoot; the caret then goes forward
        // again to the first place where it may stand.
        if (!tagsShown) SkipTagsForward(false, false);
        return;
    }
    // Used in two passes: first blanks, breaks and end or revision markers are passed, then the
    // word's characters. In "one two " with the caret at 8, the first pass stops at 7 and the
    // second at 4. A marker ends the second pass.
    auto passable = [&](bool inWord) {
        if (caretOffset_ <= kRoot) return false;
        const int m = MarkerBefore(caretOffset_);
        if (m >= 0) {
            const StackEntry* e = DecodeMarker(text + m);
            return !inWord && e != nullptr && (e->IsEnd() || e->IsRevision());
        }
        const char c = text[caretOffset_ - 1];
        return inWord ? !IsBreak(c) : IsBreak(c);
    };
    while (passable(false)) stepBack();
    while (passable(true)) stepBack();
    caretOffset_ = std::max(caretOffset_, kRoot);
    SkipTagsForward(false, false);
}

// Moves by one item or, with `word`, past the rest of the word and the blanks after it. From 0 in
// "one two" the first step gives 1, the word ends at 3 and the caret stops at 4.
void CQMEditorView::MoveCaretRight(bool word) {
    const char* text = doc_->Text();
    const int end = doc_->Length() - kRoot;
    const bool tagsShown = options_.tags != 0 || pauseCursorForTags_ != 0 || word;
    if (caretOffset_ >= end) return;
    auto stepOne = [&]() {
        if (IsMarkerByte(text[caretOffset_])) {
            StackEntry* e = DecodeMarker(text + caretOffset_);
            int p = caretOffset_;
            // A hidden element is passed whole; if that fails, its begin marker is passed like an
            // ordinary one.
            if (e != nullptr && e->IsBegin() && e->IsHidden() && doc_->SkipHiddenForward(p) > 0) {
                caretOffset_ = p;
            } else {
                caretOffset_ += kMarkerLength;
            }
        } else {
            ++caretOffset_;
        }
    };
    if (tagsShown) {
        stepOne();
    } else {
        while (caretOffset_ < end && IsMarkerByte(text[caretOffset_])) stepOne();
        // With tags hidden, the markers before the next character cost no key press of their own:
        // they and the character are passed together.
        if (caretOffset_ < end) ++caretOffset_;
    }
    if (word) {
        while (caretOffset_ < end && !IsBreak(text[caretOffset_]) && !IsMarkerByte(text[caretOffset_])) ++caretOffset_;
        while (caretOffset_ < end && IsBreak(text[caretOffset_])) ++caretOffset_;
    }
    caretOffset_ = std::min(caretOffset_, end);
    // Leaves the caret at a valid stop if the move ended before hidden content or markers that are
    // not stops.
    SkipTagsForward(false, false);
}

// The items from the start of a line to an offset: characters, and shown tags.
int CQMEditorView::ColumnOf(int line, int offset) const {
    const char* text = doc_->Text();
    int column = 0;
    for (int p = lines_.StartOffset(line); p < offset; ++p) {
        if (IsMarkerByte(text[p])) {
            // A shown tag is one column wide, whatever its length in the text; a hidden one takes
            // none.
            if (options_.tags != 0) ++column;
            p += kMarkerLength - 1;
        } else if (text[p] != kTableLine) {
            ++column;
        }
    }
    return column;
}

// The offset `column` items into a line, not past a line break or the line's end.
int CQMEditorView::OffsetAtColumn(int line, int column) {
    const char* text = doc_->Text();
    // SkipTagsForward works on caretOffset_, so this method moves the caret as a side effect. Its
    // callers assign the result to the caret straight away.
    caretOffset_ = lines_.StartOffset(line);
    SkipTagsForward(true, true);
    int p = caretOffset_;
    const int end = lines_[line].endOffset;
    const int last = doc_->Length() - kRoot;
    // Counting starts with the column of `p`, as tags skipped above are columns too when shown. A
    // line break stops the count, so a column beyond a short line gives that line's end.
    for (int items = ColumnOf(line, p); items < column && p < end && p < last && text[p] != kLineBreak;) {
        if (IsMarkerByte(text[p])) {
            p += kMarkerLength;
            if (options_.tags != 0) ++items;
        } else {
            ++p;
            ++items;
        }
    }
    return std::min(p, last);
}

// Uses caretColumn_, which OnKeyDown and KeyboardSelect compute from the old offset before the
// move. On the first line the caret stays put.
void CQMEditorView::MoveCaretUp() {
    const int line = LineFromOffset(caretOffset_);
    if (line <= 0) return;
    caretOffset_ = OffsetAtColumn(line - 1, caretColumn_);
}

void CQMEditorView::MoveCaretDown() {
    const int line = LineFromOffset(caretOffset_);
    // A following line of height 0 is not entered, just as if there were no further line.
    if (line + 1 >= lines_.Count() || lines_[line + 1].height == 0) return;
    caretOffset_ = OffsetAtColumn(line + 1, caretColumn_);
}

// Drops the text selection and the table highlight. The early return avoids a repaint on each
// caret key when neither is present.
void CQMEditorView::ClearBelow() {
    if (!selectionShown_ && HighlightedGrid() == nullptr) return;
    selectionShown_ = false;
    ClearTableHighlight();
    host_->Invalidate(nullptr, false);
}

// The height available for lines, in logical units, so that it can be compared with the lines'
// heights. It is 0 when no device context can be had.
int CQMEditorView::UsableHeight() {
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return 0;
    win::POINT p{0, host_->ClientHeight() - 2 * kScrollBarHeight};
    win::DPtoLP(hdc, &p, 1);
    ReleaseClientDC();
    return p.y;
}

// The horizontal counterpart, in the units of the x positions that CaretXAt returns.
int CQMEditorView::UsableWidth() {
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return 0;
    win::POINT p{host_->ClientWidth() - 2 * kScrollBarHeight, 0};
    win::DPtoLP(hdc, &p, 1);
    ReleaseClientDC();
    return p.x;
}

// Gives the x of an offset by walking the line into a list of placed runs and measuring inside the
// run that holds the offset. Horizontal scrolling is not included; EnsureCaretVisible subtracts
// it.
int CQMEditorView::CaretXAt(int line, int offset) {
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return 0;
    LineRuns runs(line);
    LineWalker walker(*this, hdc, &runs);
    walker.Walk(line, line);
    int x = lines_[line].startX;
    for (const PlacedRun& run : runs.runs_) {
        const int left = run.x + runs.shift_;
        // Runs starting after the offset cannot contain it, and a table line has no text position,
        // so the x found so far stands.
        if (offset < run.startOffset || run.tableLine) break;
        if (offset >= run.endOffset) {
            // Remembering the right edge puts an offset that falls between runs, or behind the
            // last one, at the end of the text before it.
            x = left + run.width;
            continue;
        }
        x = left;
        if (!run.tagText) {
            win::SelectObject(hdc, run.font);
            win::SIZE size{};
            // Limited to the run's text, so an offset range longer than the text does not read
            // past its end. Inside a tag's run no measuring is done and the caret stands at its
            // left edge.
            const int count = std::min<int>(offset - run.startOffset, static_cast<int>(run.text.size()));
            win::GetTextExtentPoint32(hdc, run.text.data(), count, &size);
            x += size.cx;
        }
        break;
    }
    ReleaseClientDC();
    return x;
}

// Brings the caret's line and column into the window and then places the caret. The order matters:
// the offset is made valid first, its line follows from it, the top line from that, and the x and
// y positions depend on both.
void CQMEditorView::EnsureCaretVisible(bool force) {
    if (doc_ == nullptr) return;
    idleUpdate_ = true;
    ClampCaret();
    LeaveTableLines(caretY_);
    const int usable = UsableHeight();
    caretLine_ = LineFromOffset(caretOffset_);
    if (caretLine_ < topLine_) {
        topLine_ = caretLine_;
        host_->Invalidate(nullptr, true);
    } else if (!viewPinned_ || force) {
        int y = 0;
        for (int i = topLine_; i <= caretLine_; ++i) y += lines_[i].height;
        if (y > usable && topLine_ < caretLine_) {
            while (y > usable && topLine_ < caretLine_) y -= lines_[topLine_++].height;
            host_->Invalidate(nullptr, true);
        }
    }
    caretY_ = 0;
    for (int i = topLine_; i < caretLine_; ++i) caretY_ += lines_[i].height;
    for (int i = caretLine_; i < topLine_; ++i) caretY_ -= lines_[i].height;
    const int x = CaretXAt(caretLine_, caretOffset_);
    caretColumn_ = ColumnOf(caretLine_, caretOffset_);
    const LineEntry& e = lines_[caretLine_];
    char status[64];
    // The column is counted from 0 inside and shown from 1.
    std::snprintf(status, sizeof status, "Pg:%d Rw:%d Cl:%d", e.pageNumber, e.row, caretColumn_ + 1);
    host_->SetStatusText(2, status);
    const int width = UsableWidth();
    int scroll = hScroll_;
    if (x < scroll * kScrollStep) scroll = std::max(0, x / kScrollStep);
    // Scrolls by just enough steps to show x. If a step were 10 and the width 300, an x of 345
    // would need 45 / 10 + 1 = 5 steps, which puts it at 295.
    if (x - scroll * kScrollStep > width) scroll += (x - scroll * kScrollStep - width) / kScrollStep + 1;
    if (scroll != hScroll_) {
        hScroll_ = scroll;
        host_->SetScrollPos(SB_HORZ, hScroll_);
        host_->Invalidate(nullptr, true);
    }
    // The position in the window: the run start's margin is added and the scrolled distance taken
    // off.
    caretX_ = x + kRunStart - hScroll_ * kScrollStep;
    PlaceCaret();
    host_->SetScrollPos(SB_VERT, topLine_);
}

// Converts the caret's position and size to device units and hands them to the host. It uses
// caretLine_, caretX_ and caretY_ as they are, so those must be up to date, as they are after
// EnsureCaretVisible.
void CQMEditorView::PlaceCaret() {
    if (doc_ == nullptr || lines_.Count() == 0) return;
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return;
    const int line = std::clamp(caretLine_, 0, lines_.Count() - 1);
    // The caret is 2 units lower than its line; a line too flat for that gets a caret of 11.
    const int height = lines_[line].height - 2 > 0 ? lines_[line].height - 2 : 11;
    // The second point is a size, not a position. Because LPtoDP also applies the origin's offset,
    // the converted origin is subtracted again when the caret is created.
    win::POINT p[2] = {{caretX_, caretY_}, {insertMode_ != 0 ? 2 : 4, height}};
    win::POINT origin{0, 0};
    win::LPtoDP(hdc, p, 2);
    win::LPtoDP(hdc, &origin, 1);
    ReleaseClientDC();
    // The caret is rebuilt when its height changes, but not during Shift selection. RemoveCaret
    // sets the height to 0, which no line yields, so the next call creates it afresh.
    if (height != caretHeight_ && !keyboardSelecting_) {
        caretHeight_ = height;
        host_->CreateCaret(p[1].x - origin.x, p[1].y - origin.y);
    }
    // A highlight in a cell has the caret where its cell was drawn.
    QMCug* grid = HighlightedGrid();
    int x = 0;
    int y = 0;
    // When the cell has no caret position yet, caretAwaited_ records that and the position in the
    // text is used meanwhile.
    caretAwaited_ = grid != nullptr && !grid->GetViewCaretPos(x, y);
    caretInGrid_ = grid != nullptr && !caretAwaited_;
    if (caretInGrid_) p[0] = win::POINT{x, y};
    host_->SetCaretPos(p[0].x, p[0].y);
    // The flag is off while the bracket dialog is open.
    if (caretRedraw_) host_->ShowCaret(true);
}

void CQMEditorView::RemoveCaret() {
    host_->ShowCaret(false);
    host_->DestroyCaret();
    // Makes PlaceCaret create a new caret when the focus returns.
    caretHeight_ = 0;
}

void CQMEditorView::OnSetFocus() {
    // Also recreates the caret that OnKillFocus destroyed.
    EnsureCaretVisible(false);
    SyncCellTagVisibility(0, false);
    // Back in the text, the grid that was current is so no more.
    activeGrid_ = nullptr;
}

void CQMEditorView::OnKillFocus() { RemoveCaret(); }

// One caret move of a key; false for a key that is no caret key.
bool CQMEditorView::MoveByKey(int key, bool ctrl) {
    // Kept for EnterCrossedGrid, which needs the offset before the move to tell which table an
    // arrow key passed.
    const int from = caretOffset_;
    switch (key) {
        case VK_LEFT:
            MoveCaretLeft(ctrl);
            break;
        case VK_RIGHT:
            MoveCaretRight(ctrl);
            break;
        case VK_UP:
            MoveCaretUp();
            break;
        case VK_DOWN:
            MoveCaretDown();
            break;
        case VK_HOME:
            if (ctrl) {
                topLine_ = 0;
                caretOffset_ = 0;
                // Offset 0 is the root's marker, so the caret is first moved behind it and then
                // over the tags to the first text.
                ClampCaret();
                SkipTagsForward(false, true);
                host_->Invalidate(nullptr, true);
            } else {
                caretOffset_ = OffsetAtColumn(LineFromOffset(caretOffset_), 0);
            }
            break;
        case VK_END:
            if (ctrl) {
                SetBusyCursor(host_, true);
                // The last line is not known until the remaining lines are laid out; without this,
                // the line count would give a top line too far up.
                if (layoutIncomplete_) LayoutLines(lines_.Count(), INT_MAX);
                SetBusyCursor(host_, false);
                topLine_ = std::max(0, lines_.Count() - visibleLines_);
                caretOffset_ = doc_->Length();
                ClampCaret();
                host_->Invalidate(nullptr, true);
            } else {
                caretOffset_ = LineEndPosition(LineFromOffset(caretOffset_));
            }
            break;
        case VK_PRIOR:
        case VK_NEXT: {
            const int line = LineFromOffset(caretOffset_);
            // The caret's distance from the top line is kept across a page move, so it stays on
            // the same row of the window where enough lines exist.
            const int row = std::max(0, line - topLine_);
            const int top = key == VK_PRIOR ? ComputePageUpTop() : ComputePageDownTop();
            topLine_ = top;
            // Near the end of the text there may be fewer lines than the row asks for.
            const int target = std::min(lines_.Count() - 1, top + row);
            caretOffset_ = lines_.StartOffset(target);
            caretLine_ = target;
            if (!StepOverTableLines(key == VK_NEXT, false)) SkipTagsForward(false, false);
            host_->Invalidate(nullptr, true);
            break;
        }
        default:
            return false;
    }
    // The codes from VK_LEFT to VK_DOWN are contiguous and cover the four arrow keys.
    if (key >= VK_LEFT && key <= VK_DOWN) EnterCrossedGrid(key, from);
    return true;
}

// The line's last position: before trailing line breaks and the markers that end it.
int CQMEditorView::LineEndPosition(int line) {
    const char* text = doc_->Text();
    int p = lines_[line].endOffset;
    const int start = lines_.StartOffset(line);
    while (p > start) {
        const int m = MarkerBefore(p);
        // MarkerBefore gives -1 when no marker precedes, which fails this test because line starts
        // are not negative; a marker from the line above is refused as well.
        if (m >= start) {
            p = m;
        } else if (text[p - 1] == kLineBreak || text[p - 1] == kTableLine) {
            --p;
        } else {
            break;
        }
    }
    // On the last line the walk could otherwise leave the caret outside the root element.
    return std::clamp(p, kRoot, doc_->Length() - kRoot);
}

// Tries the key as a Shift selection, then as a caret move, and gives anything else to OnEditKey.
// After a move the selection is dropped and the view either scrolls with the caret or is adjusted
// to show it.
void CQMEditorView::OnKeyDown(int key, int repeat) {
    if (doc_ == nullptr) return;
    const bool ctrl = host_->KeyHeld(VK_CONTROL);
    const bool shift = host_->KeyHeld(VK_SHIFT);
    // Adds up until OnKeyUp clears it, so that a key held down can scroll faster.
    repeat_ += std::max(1, repeat);
    if (shift && key != VK_SHIFT && key != VK_CONTROL) {
        // A key that moves no caret, such as a letter typed with Shift, returns false and is
        // handled below.
        if (KeyboardSelect(key, ctrl)) return;
    }
    // Must come before the move, since up and down aim for this column.
    caretColumn_ = ColumnOf(LineFromOffset(caretOffset_), caretOffset_);
    if (!MoveByKey(key, ctrl)) {
        OnEditKey(key, ctrl);
        return;
    }
    ClearBelow();
    viewPinned_ = false;
    if (!ScrollWithCaret(key)) EnsureCaretVisible(true);
}

// Up on the top line of a scrolled view and Down past the window's bottom scroll the view
// by one line, by three once the key has repeated more than ten times.
bool CQMEditorView::ScrollWithCaret(int key) {
    if (key != VK_UP && key != VK_DOWN) return false;
    const int line = LineFromOffset(caretOffset_);
    const int count = repeat_ > kRepeatsBeforeFastScroll ? 3 : 1;
    if (key == VK_UP) {
        // Declines while the caret is still below the top line or nothing lies above, leaving the
        // work to EnsureCaretVisible.
        if (topLine_ == 0 || line > topLine_) return false;
        ScrollUpLines(count);
    } else {
        int bottom = 0;
        // Includes the caret's own line, so the view scrolls as soon as that line does not fit
        // completely.
        for (int i = topLine_; i <= line && i < lines_.Count(); ++i) bottom += lines_[i].height;
        if (bottom <= UsableHeight() || doc_->Text()[lines_.StartOffset(line)] == kTableLine) return false;
        ScrollDownLines(count);
    }
    viewPinned_ = false;
    EnsureCaretVisible(false);
    return true;
}

bool CQMEditorView::KeyboardSelect(int key, bool ctrl) {
    if (!selectionShown_ && !keyboardSelecting_) {
        // The anchor is set when a selection begins and stays there while selEnd_ follows the
        // caret. Until FinishSelection runs, the end may therefore lie before the start.
        selStart_ = selEnd_ = caretOffset_;
    }
    keyboardSelecting_ = true;
    viewPinned_ = false;
    caretColumn_ = ColumnOf(LineFromOffset(caretOffset_), caretOffset_);
    if (!MoveByKey(key, ctrl)) return false;
    selEnd_ = caretOffset_;
    // Returning to the anchor leaves nothing to show, though the selection can still grow again
    // while Shift is held.
    selectionShown_ = selStart_ != selEnd_;
    EnsureCaretVisible(false);
    host_->Invalidate(nullptr, false);
    return true;
}

void CQMEditorView::OnKeyUp(int key) {
    repeat_ = 0;
    if (key == VK_CONTROL) digits_ = digitCode_ = 0;
    if (key != VK_SHIFT || !keyboardSelecting_) return;
    // Cleared before FinishSelection, whose call of PlaceCaret would otherwise not rebuild a caret
    // of changed height.
    keyboardSelecting_ = false;
    FinishSelection();
}

// After a Shift or mouse selection: put its ends in order and, with tags hidden, take in
// the tags of the elements it holds whole; a selection of nothing is dropped.
void CQMEditorView::FinishSelection() {
    if (selStart_ == selEnd_) {
        selectionShown_ = false;
        return;
    }
    // BalanceSelection and the trimming below need the start before the end.
    if (selStart_ > selEnd_) std::swap(selStart_, selEnd_);
    if (options_.tags == 0) {
        BalanceSelection();
        if (skipHiLines_ >= 0) {
            TrimSelectionStart();
            TrimSelectionEnd();
        }
    }
    selectionShown_ = true;
    host_->Invalidate(nullptr, false);
    PlaceCaret();
}

// With tags hidden a selection takes in the tags of the elements it holds whole.
void CQMEditorView::BalanceSelection() {
    // Works in three passes: the start moves back over begin tags, the end moves forward over end
    // tags, and then both move outward together. A tag is taken in just when its mate is inside
    // the selection or joins it in the same turn, so no half of an element is added.
    const char* text = doc_->Text();
    auto markerAt = [&](int p) {
        // The bounds test comes first because the selection can end at the end of the text, where
        // no marker can be read.
        return p + kMarkerLength <= doc_->Length() && IsMarkerByte(text[p]) ? DecodeMarker(text + p) : nullptr;
    };
    auto offsetOf = [&](const StackEntry* e, int from, int direction) {
        int at = from;
        return e != nullptr && doc_->FindMarker(e->GetMarker(), at, direction) != 0 ? at : -1;
    };
    for (int m = MarkerBefore(selStart_); m >= 0; m = MarkerBefore(selStart_)) {
        StackEntry* e = markerAt(m);
        if (e == nullptr || !e->IsBegin() || e->mate == nullptr) break;
        const int mate = offsetOf(e->mate, m, 1);
        // A mate at or behind the end means the element is not yet held whole. One standing
        // exactly at the end is left to the last loop.
        if (mate < 0 || mate >= selEnd_) break;
        selStart_ = m;
    }
    for (StackEntry* e = markerAt(selEnd_); e != nullptr && e->IsEnd() && e->mate != nullptr; e = markerAt(selEnd_)) {
        const int mate = offsetOf(e->mate, selEnd_, -1);
        // A mate that was not found is -1 and so stops the loop as well.
        if (mate < selStart_) break;
        selEnd_ += kMarkerLength;
    }
    for (int m = MarkerBefore(selStart_); m >= 0; m = MarkerBefore(selStart_)) {
        StackEntry* begin = markerAt(m);
        StackEntry* end = markerAt(selEnd_);
        // Takes the tags standing directly around the selection as a pair. For a word inside two
        // nested elements, the inner pair is added first and the outer one in the next turn.
        if (begin == nullptr || end == nullptr || begin->mate != end) break;
        selStart_ = m;
        selEnd_ += kMarkerLength;
    }
}

}  // namespace editor::view
