// Painting: the visible display lines walked from the top line as layout walks them, each
// run drawn in its element's font and colour with the selection in inverse colours, the
// gutter with the hidden-text icon, the marks of blanks, tabs and returns, and the page
// break lines.
#include <algorithm>
#include <climits>

#include "editor/core/entry_format.h"
#include "editor/view/line_walker.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kGutter = 12;
constexpr char kMiddleDot = static_cast<char>(0xB7);
constexpr char kPilcrow = static_cast<char>(0xB6);
constexpr win::COLORREF kWhite = 0xFFFFFF;
constexpr win::COLORREF kBlack = 0;

bool InsideReference(StackEntry* e) {
    return e != nullptr &&
           e->HasAncestorWhere([](const StackEntry& a) { return a.IsSectionReference() || a.IsReferenceId(); });
}

}  // namespace

// Draws the lines that LineWalker passes to Line, stacking them downwards by adding each height to
// top_. Lines must therefore arrive in order from the top line, and FillRest must come last. Gaps,
// runs and line ends are each filled with their own background.
class Painter : public LineSink {
public:
    Painter(CQMEditorView& view, win::HDC hdc) : view_(view), hdc_(hdc) {
        // A drag can run backwards, so the two ends are put in order; equal ends count as no
        // selection.
        selLo_ = std::min(view.selStart_, view.selEnd_);
        selHi_ = std::max(view.selStart_, view.selEnd_);
        selection_ = view.selectionShown_ && selLo_ < selHi_;
        scroll_ = view.hScroll_ * kScrollStep;
        right_ = ClientRight();
        background_ = win::CreateSolidBrush(view.background_);
        selectionBrush_ = win::CreateSolidBrush(view.textColour_);
    }
    ~Painter() override {
        win::DeleteObject(background_);
        win::DeleteObject(selectionBrush_);
    }

    void Line(int index, const LineEntry& walked, const std::vector<PlacedRun>& runs, int shift) override {
        const LineTable& table = view_.lines_;
        // The height comes from the layout table where it has the line, because LineAtY adds up
        // those same heights to find a clicked line.
        const LineEntry& laid = index < table.Count() ? table[index] : walked;
        const int height = laid.height;
        const int top = top_;
        int gap = 0;
        // The gutter scrolls away with the text, so it is drawn just at scroll position zero.
        if (scroll_ == 0) {
            if (view_.options_.notes == 0 && walked.hiddenFlag != 0) {
                DrawHiddenTextIcon(top, height);
            } else {
                Fill(0, top, kGutter, top + height, background_);
            }
            gap = kGutter;
        }
        for (const PlacedRun& run : runs) {
            if (run.tableLine) {
                // One grid covers many lines, so it is placed at the table's first line, or at the
                // top line when the table begins above the window.
                if (walked.tableLine == 1 || index == view_.topLine_) {
                    view_.PlaceTableGrid(run.element, walked, top, height, walked.tableLine);
                }
                continue;
            }
            const int x = run.x + shift - scroll_ + kRunStart;
            // `gap` is the right edge of what is painted so far. With a gap of 12 and a run at 20
            // that is 30 wide, 12 to 20 is filled and the gap moves to 50.
            if (x > gap) Fill(gap, top, x, top + height, GapBrush(run.startOffset));
            DrawRun(run, x, top, height);
            gap = std::max(gap, x + run.width);
        }
        const int end = laid.endOffset;
        Fill(gap, top, right_, top + height, GapBrush(end));
        // Drawn after the fills, which would otherwise cover it.
        if (laid.pageFlag == 1 || laid.pageFlag == 2) DrawPageBreak(laid.pageFlag, top);
        top_ += height;
    }

    void FillRest(int bottom) { Fill(0, top_, right_, bottom, background_); }
    int Top() const { return top_; }

private:
    int ClientRight() {
        win::POINT p{view_.host_->ClientWidth(), 0};
        win::DPtoLP(hdc_, &p, 1);
        return p.x;
    }

    bool Selected(int offset) const { return selection_ && offset >= selLo_ && offset < selHi_; }

    // A gap before a run (or the rest of a line) is selected when the selection runs
    // through it.
    win::HBRUSH GapBrush(int offset) const {
        // The bounds differ from Selected on purpose of position: with 20 to 30 selected, the gap
        // before a run at 20 stays plain and the gap before one at 30 is filled.
        return selection_ && offset > selLo_ && offset <= selHi_ ? selectionBrush_ : background_;
    }

    void Fill(int left, int top, int right, int bottom, win::HBRUSH brush) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        if (right <= left || bottom <= top) return;
        win::RECT r{left, top, right, bottom};
        win::FillRect(hdc_, &r, brush);
    }

    void DrawHiddenTextIcon(int top, int height) {
        Fill(0, top, kGutter, top + height, background_);
        win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, 0x808080);
        win::HGDIOBJ old = win::SelectObject(hdc_, pen);
        win::HGDIOBJ oldBrush = win::SelectObject(hdc_, win::GetStockObject(win::NULL_BRUSH));
        const int y = top + std::max(0, (height - 10) / 2);
        win::Rectangle(hdc_, 1, y, 11, y + 10);
        for (int line = y + 3; line < y + 9; line += 2) {
            win::MoveToEx(hdc_, 3, line, nullptr);
            win::LineTo(hdc_, 9, line);
        }
        // The old objects go back first, since GDI does not delete a pen that is still selected.
        win::SelectObject(hdc_, oldBrush);
        win::SelectObject(hdc_, old);
        win::DeleteObject(pen);
    }

    void DrawPageBreak(int flag, int top) {
        win::HPEN pen = win::CreatePen(flag == 1 ? win::PS_SOLID : win::PS_DASHDOTDOT, 1, kBlack);
        win::HGDIOBJ old = win::SelectObject(hdc_, pen);
        win::MoveToEx(hdc_, 0, top, nullptr);
        win::LineTo(hdc_, right_, top);
        win::SelectObject(hdc_, old);
        win::SelectObject(hdc_, win::GetStockObject(win::BLACK_PEN));
        win::DeleteObject(pen);
    }

    // The text of a run as drawn: tabs as blanks or middle dots, a return as a blank or a
    // pilcrow, and with Marks blanks at the end (or all, inside references) as middle dots.
    std::string DrawnText(const PlacedRun& run) const {
        if (run.tagText || run.source.empty()) return run.text;
        const bool marks = view_.options_.marks != 0;
        std::string text = run.source;
        const char last = text.back();
        if (last == kTab) {
            text.pop_back();
            // The tab becomes tabWidth_ characters, so the text no longer matches the source byte
            // for byte; DrawRun checks for this.
            text.append(static_cast<std::size_t>(view_.tabWidth_), marks ? kMiddleDot : ' ');
        } else if (last == kLineBreak) {
            text.back() = marks ? kPilcrow : ' ';
            // With Marks on, a run ending in a return has all its blanks dotted, whereas the
            // branch below dots just the trailing ones.
            if (marks && text.size() > 1) std::replace(text.begin(), text.end(), ' ', kMiddleDot);
        } else if (marks && last == ' ') {
            for (auto it = text.rbegin(); it != text.rend() && *it == ' '; ++it) *it = kMiddleDot;
        }
        if (marks && InsideReference(run.element)) std::replace(text.begin(), text.end(), ' ', kMiddleDot);
        return text;
    }

    // Skips the GDI call when the colour is already set. This holds as long as colours are set
    // through here alone; the CLR_INVALID start values make the first call go through.
    void SetColours(win::COLORREF text, win::COLORREF back) {
        if (text != lastText_) win::SetTextColor(hdc_, lastText_ = text);
        if (back != lastBack_) win::SetBkColor(hdc_, lastBack_ = back);
    }

    void NormalColours(const PlacedRun& run) {
        win::COLORREF colour = view_.textColour_;
        if (view_.options_.colors != 0 && run.element != nullptr) colour = GetTextColor(*run.element, run.tagText);
        SetColours(colour, view_.background_);
    }

    // Measures in the font now selected, so DrawRun selects the run's font first.
    int Width(const std::string& text, std::size_t count) const {
        win::SIZE size{};
        win::GetTextExtentPoint32(hdc_, text.data(), static_cast<int>(count), &size);
        return size.cx;
    }

    // Splits the run into up to three parts, before, inside and after the selection, and draws the
    // middle one in inverse colours.
    void DrawRun(const PlacedRun& run, int x, int top, int height) {
        win::SelectObject(hdc_, run.font);
        const std::string text = DrawnText(run);
        const int bytes = run.endOffset - run.startOffset;
        std::size_t cuts[2] = {0, text.size()};
        // Offsets cannot cut a tag's text, or text whose length differs from its source, such as
        // an expanded tab. Such a run is drawn selected or plain as a whole, judged by its first
        // offset.
        if (run.tagText || bytes != static_cast<int>(text.size())) {
            if (!Selected(run.startOffset)) cuts[1] = 0;
        } else {
            auto clamp = [&](int offset) {
                return static_cast<std::size_t>(std::clamp(offset - run.startOffset, 0, bytes));
            };
            // For a run from 100 to 110 and a selection from 104 to 107 the cuts are 4 and 7,
            // giving the parts 0 to 4, 4 to 7 and 7 to 10. Without a selection both cuts are 0 and
            // the whole run falls in the last part.
            cuts[0] = selection_ ? clamp(selLo_) : 0;
            cuts[1] = selection_ ? clamp(selHi_) : 0;
        }
        const int level = run.element != nullptr ? GetScriptLevel(*run.element) : 0;
        const std::size_t bounds[4] = {0, cuts[0], std::max(cuts[0], cuts[1]), text.size()};
        for (int part = 0; part < 3; ++part) {
            const std::size_t from = bounds[part];
            const std::size_t to = bounds[part + 1];
            if (to <= from) continue;
            if (part == 1) {
                SetColours(kWhite, kBlack);
            } else {
                NormalColours(run);
            }
            // Each part starts at the measured width of the text before it.
            DrawPlainRun(x + Width(text, from), top, height, text.substr(from, to - from), level);
        }
    }

    void DrawPlainRun(int x, int top, int height, const std::string& text, int level) {
        const int count = static_cast<int>(text.size());
        // The short way serves plain text while nothing is selected. Otherwise an opaque rectangle
        // is drawn behind the text, stretched by the external leading above and below.
        if (level == 0 && !selection_) {
            win::TextOut(hdc_, x, top, text.data(), count);
            return;
        }
        win::TEXTMETRICA tm{};
        win::GetTextMetrics(hdc_, &tm);
        // A negative script level moves the text down 3 units; a positive one stays at the line's
        // top.
        const int lower = level < 0 ? 3 : 0;
        win::RECT r{x, top - tm.tmExternalLeading + lower, x + Width(text, text.size()),
                    top + height + tm.tmExternalLeading + 1 + lower};
        win::ExtTextOut(hdc_, x, top + lower, win::ETO_OPAQUE, &r, text.data(), static_cast<win::UINT>(count), nullptr);
    }

    CQMEditorView& view_;
    win::HDC hdc_;
    int selLo_ = 0;
    int selHi_ = 0;
    bool selection_ = false;
    int scroll_ = 0;
    int right_ = 0;
    int top_ = 0;
    win::HBRUSH background_ = 0;
    win::HBRUSH selectionBrush_ = 0;
    win::COLORREF lastText_ = win::CLR_INVALID;
    win::COLORREF lastBack_ = win::CLR_INVALID;
};

// Converts through the member dc_, so OnDraw calls it between AcquireClientDC and ReleaseClientDC.
int CQMEditorView::LogicalClientHeight() {
    win::POINT p{0, host_->ClientHeight()};
    win::DPtoLP(dc_, &p, 1);
    return p.y;
}

// Lays out enough lines to fill the window, paints them, and then drops layout that the walk found
// to be out of date.
void CQMEditorView::OnDraw() {
    if (doc_ == nullptr || doc_->GetView() != this || lines_.Count() == 0) {
        firstPaintPending_ = true;
        return;
    }
    win::HDC hdc = AcquireClientDC();
    if (hdc == 0) return;
    topLine_ = std::max(0, std::min(topLine_, lines_.Count() - 1));
    const int bottom = LogicalClientHeight();
    int last = topLine_;
    // Each line counts for at least 1, so lines without height cannot keep the loop from
    // advancing. Missing lines are laid out in batches.
    for (int filled = 0; filled < bottom; ++last) {
        if (last >= lines_.Count() && layoutIncomplete_) LayoutLines(lines_.Count(), last + 13);
        if (last >= lines_.Count()) break;
        filled += std::max(1, lines_[last].height);
    }
    Painter painter(*this, hdc);
    LineWalker walker(*this, hdc, &painter);
    // The loop leaves `last` one past the final line needed; the max keeps at least the top line
    // in the walk.
    walker.Walk(topLine_, std::max(topLine_, last - 1));
    painter.FillRest(bottom);
    HideUndrawnGrids();
    // Takes the last run's font out of the device context before it is released.
    win::SelectObject(hdc, win::GetStockObject(win::SYSTEM_FONT));
    const int changed = walker.FirstChangedLine();
    scrollPending_ = false;
    ReleaseClientDC();
    if (changed >= 0) {
        lines_.SetCount(changed > 0 ? changed - 1 : 0);
        layoutIncomplete_ = true;
    }
    if (!firstPaintDone_) {
        // Set before the notices, because a message box can cause another paint, which would show
        // them again.
        firstPaintDone_ = true;
        ShowFirstPaintNotices();
    }
}

// The two notices are independent, so both can appear one after the other.
void CQMEditorView::ShowFirstPaintNotices() {
    if (frame_ != nullptr && frame_->noNewOrSaveAs && doc_->IsReadOnly()) {
        ui::ShowMessage(
            "This is a read-only document, and the Save As command is currently unavailable. You will "
            "not be able to save any changes that you make to this document.",
            "WARNING", win::MB_OK | win::MB_ICONSTOP);
    }
    // A loaded backup copy is marked changed without a repair (backup state 1).
    if (doc_->IsModified() && doc_->BackupState() != 1) {
        ui::ShowMessage("Tagging errors corrected in source document text", "Notice", win::MB_OK);
    }
}

}  // namespace editor::view
