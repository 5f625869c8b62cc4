/*
 * Lays a document out into a table of lines, groups the lines into pages and keeps zoom, selection
 * and scroll position beside it. OnInitialUpdate reads options and page size, then lays out the
 * whole text; later, TextInvalidated cuts the table back and LayoutLines or LineFromOffset extends
 * it again. Heights are summed in logical units and pass through the shared device context to
 * become pixels, so a new zoom needs a new mapping but no new layout. A successful AcquireClientDC
 * must be paired with ReleaseClientDC.
 */
#include "editor/view/qm_editor_view.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>

#include "editor/core/entry_format.h"
#include "editor/view/line_walker.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/printers.h"
#include "platform/profile.h"
#include "platform/state.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kUnitsPerInch = 72;
// Zoom is the number of pixels that 72 logical units cover. From 96, twelve steps in reach 240 and
// stop; steps out give 84, then 72, the last.
constexpr int kZoomStep = 12;
constexpr int kZoomMost = 240;
constexpr int kZoomLeast = 84;  // Zoom Out only from here
int g_busyCount = 0;
const win::ModuleState g_busyCountReset([] { g_busyCount = 0; });

}  // namespace

CQMEditorView::CQMEditorView() = default;

CQMEditorView::~CQMEditorView() {
    if (host_ != nullptr) {
        host_->SetStatusText(2, "");
        host_->SetStatusText(1, "");
    }
    // A view whose opening failed has been unlinked from the document, so it saves no settings
    // here.
    if (doc_ != nullptr && doc_->GetView() == this) {
        SaveDisplaySettings();
        doc_->SetView(nullptr);
        doc_->SetUndoRecorder(nullptr);
        // The grids outlive the view with their document.
        for (const StackEntry* e = doc_->Head(); e != nullptr; e = e->next) {
            if (QMCug* grid = e->IsTable() && e->IsBegin() ? doc_->GridOf(e) : nullptr) {
                grid->SetLayout(nullptr, -1, -1, -1, -1);
            }
        }
    }
    ReleaseClientDC(true);
}

void CQMEditorView::SetBusyCursor(ViewHost* host, bool begin) {
    if (begin) {
        if (g_busyCount++ == 0 && host != nullptr) host->SetCursor(ViewCursor::Wait);
        return;
    }
    // Only the outermost end brings the beam back: 2 falls to 1 and the wait goes on, 1 falls to
    // 0. An end without a begin would give -1, so the count is set to 0.
    if (g_busyCount-- <= 1) {
        g_busyCount = 0;
        if (host != nullptr) host->SetCursor(ViewCursor::IBeam);
    }
}

int CQMEditorView::BusyCount() { return g_busyCount; }

// The mapping is set only when the context is created, so a changed zoom_ takes effect after
// ReleaseClientDC(true). A result of 0 is not counted and must not be released.
win::HDC CQMEditorView::AcquireClientDC() {
    if (dc_ == 0 && host_ != nullptr) {
        dc_ = host_->CreateClientDC();
        if (dc_ != 0) SetZoomMapping(dc_);
    }
    if (dc_ != 0) ++dcCount_;
    return dc_;
}

void CQMEditorView::ReleaseClientDC(bool completely) {
    if (dcCount_ > 0) --dcCount_;
    if (completely) dcCount_ = 0;
    if (dcCount_ == 0 && dc_ != 0) {
        win::SelectObject(dc_, win::GetStockObject(win::SYSTEM_FONT));
        if (host_ != nullptr) host_->ReleaseClientDC(dc_);
        dc_ = 0;
    }
}

void CQMEditorView::SetZoomMapping(win::HDC hdc) {
    win::SetMapMode(hdc, win::MM_ISOTROPIC);
    // At zoom 96 a 12-unit line is 16 pixels high. In MM_ISOTROPIC the window extent has to be set
    // before the viewport extent.
    win::SetWindowExtEx(hdc, kUnitsPerInch, kUnitsPerInch, nullptr);
    win::SetViewportExtEx(hdc, zoom_, zoom_, nullptr);
}

win::HFONT CQMEditorView::FontFor(StackEntry* element) {
    return fonts_.For(GetLogFont(*element, options_.revisions != 0));
}

void CQMEditorView::ResetViewOptions() {
    tabWidth_ = 3;
    pageWidth_ = pageHeight_ = 0;
    options_ = DisplayOptions{};
    indentToggle_ = -0.33;
    insertMode_ = 1;
    stripEmptyWhite_ = 1;
    stripLines_ = 0;
    ResetDisplayState();
}

void CQMEditorView::ResetDisplayState() {
    if (win::HDC hdc = AcquireClientDC()) {
        zoom_ = win::GetDeviceCaps(hdc, win::LOGPIXELSX);
        ReleaseClientDC(true);
    }
    ResetLayoutState();
    caretOffset_ = 0;
    topLine_ = 0;
    hScroll_ = 0;
    selectionShown_ = false;
    selStart_ = selEnd_ = 0;
    const MainFrameValues* frame = MainFrame();
    const bool showTailoring = frame == nullptr || frame->options.showTailorDialogOnEdit != 0;
    if (showTailoring && doc_ != nullptr && doc_->GetTailoringOptionCount() > 0 && host_ != nullptr)
        host_->PostCommand(kViewTailoringOptions);
}

void CQMEditorView::ResetLayoutState() {
    selectionShown_ = false;
    if (host_ != nullptr) host_->Invalidate(nullptr, true);
}

void CQMEditorView::OnViewZoomIn() {
    if (zoom_ >= kZoomMost) return;
    zoom_ += kZoomStep;
    // The old context must go before CountVisibleLines, which would otherwise convert the window's
    // height at the old zoom.
    ReleaseClientDC(true);
    ResetLayoutState();
    CountVisibleLines();
    // The caret is made again at the new scale, at its place in the text.
    caretHeight_ = 0;
    PlaceCaret();
    RescaleTableFormats();
}

void CQMEditorView::OnViewZoomOut() {
    if (zoom_ < kZoomLeast) return;
    zoom_ -= kZoomStep;
    ReleaseClientDC(true);
    ResetLayoutState();
    CountVisibleLines();
    caretHeight_ = 0;
    PlaceCaret();
    RescaleTableFormats();
}

bool CQMEditorView::OnInitialUpdate(CQMEditorDoc& document, ViewHost& host) {
    doc_ = &document;
    host_ = &host;
    SetBusyCursor(host_, true);
    try {
        ResetViewOptions();
        CountVisibleLines();
        LoadDisplaySettings(0);
        ApplyViewFilters(false);
        int justification = 0;
        // The margins come first because GetPrinterPageSize takes them off the width. The page
        // size must precede the layout, since Paginate with a height of 0 would break at every
        // line.
        GetRootMargins(*doc_, rootLeft_, rootRight_, justification, kUnitsPerInch);
        GetPrinterPageSize(pageHeight_, pageWidth_);
        lines_.SetCount(0);
        layoutIncomplete_ = true;
        LayoutLines(0, INT_MAX);
        host_->SetScrollRange(SB_HORZ, 0, options_.tags != 0 ? 100 : 40);
        if (firstPaintPending_) host_->Invalidate(nullptr, true);
        doc_->SetView(this);
        doc_->SetUndoRecorder(&undo_);
        // The caret starts inside the root element, never before its begin tag, so text
        // typed at once lands in the document.
        ClampCaret();
        SkipTagsForward(false, false);
    } catch (const std::exception&) {
        ui::ShowMessage(
            "Unable to open document " + doc_->GetPathName() + ". This document may contain erroneous data.",
            "Error Opening Document", win::MB_OK);
        doc_->SetModifiedFlag(false);
        doc_->SetView(nullptr);
        doc_->SetUndoRecorder(nullptr);
        // Both exits end the wait begun above; nothing else here would lower the shared count.
        SetBusyCursor(host_, false);
        return false;
    }
    SetBusyCursor(host_, false);
    return true;
}

// Sizes are in units of 72 to the inch. With one-inch top and bottom margins pageMargins is 144,
// and without a printer the height is 811 - 126 = 685. An 11-inch sheet with a top offset of 18
// gives 792 - 126 + 19, also 685.
void CQMEditorView::GetPrinterPageSize(int& pageHeight, int& pageWidth) {
    const int rootMargins = rootLeft_ + rootRight_ > 0 ? rootLeft_ + rootRight_ : 0;
    const int pageMargins = static_cast<int>((topMargin_ + bottomMargin_) * kUnitsPerInch);
    const std::string device = win::DefaultPrinterName();
    win::HDC printer = !device.empty() ? win::CreateDC(nullptr, device.c_str(), nullptr, nullptr) : 0;
    if (printer == 0) {
        pageHeight = 811 - std::max(0, pageMargins - 18);
        pageWidth = 612 - rootMargins;
        return;
    }
    const int dpiX = std::max(1, win::GetDeviceCaps(printer, win::LOGPIXELSX));
    const int dpiY = std::max(1, win::GetDeviceCaps(printer, win::LOGPIXELSY));
    const int width = win::GetDeviceCaps(printer, win::PHYSICALWIDTH) * kUnitsPerInch / dpiX;
    const int height = win::GetDeviceCaps(printer, win::PHYSICALHEIGHT) * kUnitsPerInch / dpiY;
    const int top = win::GetDeviceCaps(printer, win::PHYSICALOFFSETY) * kUnitsPerInch / dpiY;
    win::DeleteDC(printer);
    pageHeight = height - std::max(0, pageMargins - top) + 19;
    pageWidth = width - rootMargins;
}

void CQMEditorView::LayoutLines(int from, int limit) {
    if (doc_ == nullptr) return;
    // Held over the whole walk; CountVisibleLines acquires and releases the same context inside
    // it, which only moves the count.
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return;
    from = std::min(from, lines_.Count());
    LineWalker walker(*this, hdc, nullptr);
    const bool ended = walker.Walk(from, limit);
    if (ended) {
        CountVisibleLines();
        if (!doc_->ReferencesValid()) doc_->BuildArticleReferences(false);
    }
    if (host_ != nullptr) {
        const int lines = lines_.Count();
        host_->SetScrollRange(SB_VERT, 0, lines > visibleLines_ ? lines - visibleLines_ + 1 : 1);
    }
    Paginate(from);
    ReleaseClientDC();
}

void CQMEditorView::LayoutLines() {
    if (layoutIncomplete_) LayoutLines(lines_.Count(), topLine_ + visibleLines_);
}

void CQMEditorView::Paginate(int from) {
    const int count = lines_.Count();
    int page = 1;
    int row = 0;
    unsigned filled = 0;
    // Resuming at a line must give the numbers a full run would. Page and row come from the line
    // before, and the filled height is summed back to the latest page start without that line,
    // just as the loop below restarts filled at 0 there.
    if (from > 0 && from <= count) {
        page = lines_[from - 1].pageNumber;
        row = lines_[from - 1].row;
        for (int i = from - 1; i >= 0 && lines_[i].pageFlag == 0; --i)
            filled += static_cast<unsigned>(lines_[i].height);
    } else {
        from = 0;
    }
    for (int i = from; i < count; ++i) {
        LineEntry& e = lines_.At(i);
        filled += static_cast<unsigned>(e.height);
        // A flag of 1 is a break that is kept; 2 marks one found by height and is worked out again
        // on each pass. With a page height of 685 and lines of 12, the 58th line brings filled to
        // 696 and opens page 2 as row 1.
        if (e.pageFlag == 1 || filled >= static_cast<unsigned>(pageHeight_)) {
            if (e.pageFlag != 1) e.pageFlag = 2;
            ++page;
            row = 0;
            filled = 0;
        } else {
            e.pageFlag = 0;
        }
        ++row;
        e.pageNumber = page;
        e.row = static_cast<std::uint8_t>(row);
    }
}

int CQMEditorView::LineFromOffset(int offset, bool shown) {
    int line = lines_.FindLine(offset);
    // Unshown, the steps start small: a Replace All lays each line out about once rather
    // than a window's worth at every hit.
    int step = shown ? visibleLines_ + 4 : 1;
    while (line < 0) {
        if (!layoutIncomplete_) {
            LayoutLines(0, INT_MAX);
            return 0;
        }
        const int count = lines_.Count();
        LayoutLines(count > 0 ? count - 1 : 0, count + step);
        if (step < 1000) step *= 2;
        line = lines_.FindLine(offset);
    }
    if (shown && layoutIncomplete_) LayoutLines(lines_.Count(), line + visibleLines_ + 2);
    return line;
}

void CQMEditorView::ReformatFrom(int line) {
    SetBusyCursor(host_, true);
    lines_.SetCount(std::min(line, lines_.Count()));
    LayoutLines(lines_.Count(), INT_MAX);
    if (host_ != nullptr) host_->Invalidate(nullptr, true);
    SetBusyCursor(host_, false);
}

// Drops the line holding the offset and all after it, leaving the new layout to a later call.
// Returns -1, with nothing cut, when the offset was not laid out yet.
int CQMEditorView::TextInvalidated(int offset) {
    const int line = lines_.FindLine(offset);
    if (line < 0) return -1;
    lines_.SetCount(line);
    layoutIncomplete_ = true;
    return line;
}

void CQMEditorView::InvalidateLineRange(int a, int b, bool erase) {
    if (host_ == nullptr) return;
    a = std::max(a, 0);
    if (b == -1) b = a;
    if (b < a) std::swap(a, b);
    if (b < topLine_) return;
    a = std::max(a, topLine_);
    if (a >= lines_.Count()) {
        host_->Invalidate(nullptr, erase);
        return;
    }
    int top = 0;
    for (int i = topLine_; i < a; ++i) top += lines_[i].height;
    int bottom = top;
    for (int i = a; i <= b && i < lines_.Count(); ++i) bottom += lines_[i].height;
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return;
    win::POINT corners[2] = {{0, top}, {0, bottom}};
    win::LPtoDP(hdc, corners, 2);
    ReleaseClientDC();
    win::RECT r{0, corners[0].y, host_->ClientWidth(), std::min(corners[1].y, host_->ClientHeight())};
    host_->Invalidate(&r, erase);
}

void CQMEditorView::CountVisibleLines() {
    if (host_ == nullptr) return;
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return;
    win::POINT size{host_->ClientWidth(), host_->ClientHeight()};
    win::DPtoLP(hdc, &size, 1);
    ReleaseClientDC();
    int filled = 0;
    int count = 0;
    for (int i = topLine_; i < lines_.Count() && filled < size.y; ++i, ++count) filled += lines_[i].height;
    // Space below the laid-out lines is counted in lines as high as the last one: 600 pixels at
    // zoom 96 are 450 units, ten lines of 12 fill 120, and the remaining 330 hold 27 more, giving
    // 37.
    if (filled < size.y && lines_.Count() > 0) {
        const int height = std::max(1, lines_[std::max(0, lines_.Count() - 1)].height);
        count += (size.y - filled) / height;
    }
    visibleLines_ = count;
}

void CQMEditorView::OnSize() {
    if (doc_ != nullptr && doc_->GetView() == this) CountVisibleLines();
    if (host_ != nullptr) host_->Invalidate(nullptr, true);
}

void CQMEditorView::SetTopLine(int line) {
    // There is no upper limit and no repaint here. The visible lines are counted again because
    // heights differ from line to line.
    topLine_ = std::max(0, line);
    CountVisibleLines();
    if (host_ != nullptr) host_->SetScrollPos(SB_VERT, topLine_);
}

void CQMEditorView::SetCaretOffset(int offset) {
    caretOffset_ = doc_ != nullptr ? std::clamp(offset, 0, doc_->Length()) : offset;
}

void CQMEditorView::SetSelection(int start, int end) {
    // The ends are kept in the order given; equal ends show no selection.
    selStart_ = start;
    selEnd_ = end;
    selectionShown_ = start != end;
}

int CQMEditorView::LineStart() const { return 0; }

int CQMEditorView::LineWidth() const { return SavedLineMeasure::LineWidth(*doc_); }

int CQMEditorView::MeasureText(std::string_view text, const StackEntry* fontEntry) {
    return saveMeasure_.Measure(text, fontEntry);
}

}  // namespace editor::view
