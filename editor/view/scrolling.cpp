// Scrolling by display lines and sideways by steps: the scroll bar codes, line and page
// steps and the wheel.
#include <algorithm>

#include "editor/view/qm_editor_view.h"
#include "platform/gdi/device_context.h"

namespace editor::view {

namespace {

constexpr int kScrollBarHeight = 17;  // device units of a horizontal scroll bar
constexpr int kWheelDelta = 120;
constexpr int kWheelLines = 3;

}  // namespace

// Turns a height in logical units into the device units ScrollWindow is given here; without a
// device context the value comes back unchanged.
int CQMEditorView::ToDevice(int logical) {
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return logical;
    win::POINT p{0, logical};
    win::LPtoDP(hdc, &p, 1);
    ReleaseClientDC();
    return p.y;
}

// The height a page step may fill, in logical units so that it compares with the line heights.
// Without a device context it is 0, and a page step then moves just one line.
int CQMEditorView::PageLimit() {
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return 0;
    win::POINT p{0, host_->ClientHeight() - kScrollBarHeight};
    win::DPtoLP(hdc, &p, 1);
    ReleaseClientDC();
    return p.y;
}

// With 100 lines and 30 visible the last top line is 72, which leaves two lines' space below the
// text. With fewer than three visible lines the result passes the last index, so callers also cap
// it at Count() - 1.
int CQMEditorView::LastTopLine() const { return std::max(0, lines_.Count() - visibleLines_ + 2); }

void CQMEditorView::ScrollUpBy(int count) {
    if (topLine_ == 0 || scrollPending_ || count <= 0) return;
    int height = 0;
    // Heights are summed in logical units over the lines coming into view and converted once, so
    // rounding does not add up per line.
    for (; count > 0 && topLine_ > 0; --count) height += lines_[--topLine_].height;
    host_->ScrollWindow(0, ToDevice(height));
    // Further steps are refused while this is set, since the window's moved contents are still to
    // be painted.
    scrollPending_ = true;
}

void CQMEditorView::ScrollDownBy(int count) {
    if (scrollPending_ || count <= 0) return;
    // Lines must be laid out past the target first: the loop's limit comes from lines_.Count() and
    // would otherwise stop the step early.
    if (layoutIncomplete_) LayoutLines(lines_.Count(), topLine_ + std::max(visibleLines_ + count, 1));
    int height = 0;
    for (; count > 0 && topLine_ < std::min(LastTopLine(), lines_.Count() - 1); --count) {
        height += lines_[topLine_++].height;
    }
    if (layoutIncomplete_) LayoutLines(lines_.Count(), topLine_ + visibleLines_);
    host_->ScrollWindow(0, -ToDevice(height));
    scrollPending_ = true;
}

void CQMEditorView::ScrollUpLines(int count) {
    if (topLine_ == 0) return;
    viewPinned_ = true;
    ScrollUpBy(count);
    // A shown selection, or too few lines laid out to fill the window, needs a full repaint
    // instead of just the strip uncovered.
    if (selectionShown_ || lines_.Count() < topLine_ + visibleLines_ + 2) host_->Invalidate(nullptr, true);
}

void CQMEditorView::ScrollDownLines(int count) {
    viewPinned_ = true;
    ScrollDownBy(count);
    if (selectionShown_) host_->Invalidate(nullptr, true);
    // Close to the end of the lines the mark is dropped at once, so that it does not hold up the
    // next step.
    if (lines_.Count() < topLine_ + visibleLines_ + 2) scrollPending_ = false;
}

// The page steps keep twice the last line's height in reserve so a line partly out of
// view is not skipped; the comparison is signed and a step moves at least one line.
int CQMEditorView::ComputePageUpTop() {
    if (topLine_ == 0) return 0;
    const int limit = PageLimit();
    int top = topLine_;
    int added = 0;
    do {
        added += lines_[--top].height;
    } while (top > 0 && added + 2 * lines_[top].height < limit);
    return top;
}

int CQMEditorView::ComputePageDownTop() {
    if (layoutIncomplete_) LayoutLines(lines_.Count(), topLine_ + std::max(2 * visibleLines_, 1));
    const int last = std::min(LastTopLine(), lines_.Count() - 1);
    // Also covers an empty list, where last is -1, so the loop below reads existing lines only.
    if (topLine_ >= last) return topLine_;
    const int limit = PageLimit();
    int top = topLine_;
    int added = 0;
    do {
        added += lines_[top++].height;
    } while (top < last && added + 2 * lines_[top - 1].height < limit);
    return top;
}

// Repaints everything instead of moving the contents, so a page step does not wait for
// scrollPending_.
void CQMEditorView::PageStep(int top) {
    topLine_ = top;
    viewPinned_ = true;
    host_->Invalidate(nullptr, true);
}

void CQMEditorView::OnVScroll(int code, int position) {
    switch (code) {
        case SB_LINEUP:
            ScrollUpLines(1);
            break;
        case SB_LINEDOWN:
            ScrollDownLines(1);
            break;
        case SB_PAGEUP:
            PageStep(ComputePageUpTop());
            break;
        case SB_PAGEDOWN:
            PageStep(ComputePageDownTop());
            break;
        case SB_THUMBPOSITION:
            // May be negative when the text is shorter than the window; JumpTo raises it to 0.
            JumpTo(std::min(position, lines_.Count() - visibleLines_));
            break;
        case SB_TOP:
            if (topLine_ != 0) JumpTo(0);
            break;
        case SB_BOTTOM:
            JumpTo(lines_.Count() - visibleLines_);
            break;
        default:
            break;
    }
    // Set after the step from topLine_, as the step may have been refused or cut short.
    host_->SetScrollPos(SB_VERT, topLine_);
}

void CQMEditorView::JumpTo(int top) {
    topLine_ = std::max(0, top);
    viewPinned_ = true;
    host_->Invalidate(nullptr, false);
}

// One step sideways moves the painted contents; a step is not taken while the last one is
// still to be painted.
void CQMEditorView::ScrollSideways(int steps) {
    if (scrollPending_ || hScroll_ + steps < 0) return;
    hScroll_ += steps;
    viewPinned_ = true;
    // Stepping right moves the contents left, hence the minus sign.
    host_->ScrollWindow(-steps * ToDevice(kScrollStep), 0);
    scrollPending_ = true;
}

void CQMEditorView::SetHorizontalPosition(int steps) {
    hScroll_ = std::max(0, steps);
    viewPinned_ = true;
    host_->Invalidate(nullptr, false);
}

void CQMEditorView::OnHScroll(int code, int position) {
    switch (code) {
        case SB_LINELEFT:
            ScrollSideways(-1);
            break;
        case SB_LINERIGHT:
            ScrollSideways(1);
            break;
        case SB_PAGELEFT:
            // Ten steps make a page; from step 4 this gives -6, which SetHorizontalPosition raises
            // to 0.
            SetHorizontalPosition(hScroll_ - 10);
            break;
        case SB_PAGERIGHT:
            SetHorizontalPosition(hScroll_ + 10);
            break;
        case SB_THUMBPOSITION:
            SetHorizontalPosition(position);
            break;
        case SB_LEFT:
            if (hScroll_ != 0) SetHorizontalPosition(0);
            break;
        default:
            break;
    }
    host_->SetScrollPos(SB_HORZ, hScroll_);
}

bool CQMEditorView::OnMouseWheel(unsigned keys, int delta) {
    if ((keys & (kWheelShift | kWheelControl)) != 0) return false;
    // One notch of 120 gives 3 lines up; -120 gives -3, which is passed on as 3 lines down.
    const int n = delta * kWheelLines / kWheelDelta;
    if (n >= 1) {
        ScrollUpLines(n);
    } else {
        ScrollDownLines(-n);
    }
    host_->SetScrollPos(SB_VERT, topLine_);
    return true;
}

}  // namespace editor::view
