// Go To Page: the page number asked for in its dialog, the draft layout walked to the line
// that starts that page, and the view shown from there.
#include <algorithm>
#include <cstdio>

#include "editor/view/qm_editor_view.h"
#include "editor/view/view_dialogs.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kLayoutStep = 200;

}  // namespace

int CQMEditorView::FindPageLine(int page, int& pages) {
    pages = 1;
    int filled = 0;
    for (int i = 0;; ++i) {
        if (i >= lines_.Count()) {
            if (!layoutIncomplete_) return -1;
            LayoutLines(lines_.Count(), lines_.Count() + kLayoutStep);
            // Layout may have added no line; without this second test the loop would read past the
            // table.
            if (i >= lines_.Count()) return -1;
        }
        filled += lines_[i].height;
        if (lines_[i].pageFlag == 1 || filled >= pageHeight_) {
            filled = 0;
            if (++pages == page) return i;
        }
    }
}

void CQMEditorView::OnEditGoToPage() {
    if (doc_ == nullptr || host_ == nullptr) return;
    int page = 1;
    CGoTo dialog(page);
    if (ui::ShowModal(dialog) != win::IDOK) return;
    int target = 0;
    if (page > 1) {
        SetBusyCursor(host_, true);
        int pages = 1;
        target = FindPageLine(page, pages);
        SetBusyCursor(host_, false);
        if (target < 0) {
            char text[120];
            std::snprintf(text, sizeof text, "Cannot find page %d.  This document has only %d page%s.", page, pages,
                          pages == 1 ? "" : "s");
            ui::ShowMessage(text, "Goto Page", win::MB_OK | win::MB_ICONERROR);
            host_->Invalidate(nullptr, true);
            return;
        }
    }
    if (selectionShown_) {
        selectionShown_ = false;
        host_->Invalidate(nullptr, false);
    }
    // Puts the target mid-window; target 5 with 40 visible lines gives -15, which becomes 0.
    SetTopLine(std::max(0, target - visibleLines_ / 2));
    hScroll_ = 0;
    caretOffset_ = lines_.StartOffset(target);
    SkipTagsForward(false, true);
    host_->Invalidate(nullptr, true);
    EnsureCaretVisible(false);
}

}  // namespace editor::view
