// The grid's side of the view: the lines and offsets its layout records, placing and
// fitting the window, the reserved lines following the row heights, the display lines of
// a cell, and the in-cell edit bound to the cell and the document's undo list.
#include <algorithm>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/sgml_buffer.h"
#include "editor/core/stack_entry.h"
#include "editor/table/qm_cug_grid.h"
#include "platform/ui.h"

namespace editor::table {
namespace {

constexpr int kMinTotalHeight = 34;
// The most lines one call of SetReservedLineCount adds; a larger request is met only in part.
constexpr int kMaxInserted = 255;

// A static inside the function is built at first use, so the maker can be set from another file's
// start-up code whatever the order of initialisation.
GridWindowMaker& WindowMaker() {
    static GridWindowMaker maker;
    return maker;
}

// The range is checked before the character is read, so a position past either end of the text
// simply counts as not reserved.
bool Reserved(const CQMEditorDoc& doc, int at) { return at >= 0 && at < doc.Length() && doc.Text()[at] == kTableLine; }

}  // namespace

void SetGridWindowMaker(GridWindowMaker maker) { WindowMaker() = std::move(maker); }
const GridWindowMaker& CurrentGridWindowMaker() { return WindowMaker(); }

void QMCugGrid::SetLayout(GridView* view, int firstLine, int lastLine, int elementStart, int elementEnd) {
    // Formats read before the grid had its view are read again with the view's flags.
    if (view != view_ && formats_ != nullptr) {
        // The cell type was given a pointer to the formats, so it goes before them. Both are built
        // again when next asked for.
        cellType_.reset();
        formats_.reset();
    }
    view_ = view;
    firstLine_ = firstLine;
    lastLine_ = lastLine;
    elementStart_ = elementStart;
    elementEnd_ = elementEnd;
    // Made once, at the first layout that has both a view and a maker. Without a window the grid
    // still keeps its layout, but EditCell refuses to open a cell.
    if (window_ == nullptr && view != nullptr && CurrentGridWindowMaker()) {
        window_ = CurrentGridWindowMaker()(*this, view->GridParentWindow());
    }
}

void QMCugGrid::PlaceWindow(const win::RECT& rect) {
    // Each paint of the view places its grids: the cells are drawn again only when the
    // window took a new size or the grid was refitted.
    const bool resized = rect.right - rect.left != placed_.right - placed_.left ||
                         rect.bottom - rect.top != placed_.bottom - placed_.top;
    placed_ = rect;
    grid_.SetWindowSize(rect.right - rect.left, rect.bottom - rect.top);
    // A grid shows only where its table stands: an empty place hides it.
    if (window_ != nullptr) {
        window_->Move(rect);
        window_->Show(rect.right > rect.left && rect.bottom > rect.top);
    }
    if (fitted_) {
        if (resized && window_ != nullptr) window_->Invalidate();
        return;
    }
    // Painting stays off while columns and rows take their sizes, so no half-fitted state is
    // drawn.
    SetPainting(false);
    FitToWindow();
    SetPainting(true);
    fitted_ = true;
    // An edit asked for early waits for the fit, because the editor opens on the cell's rectangle.
    // The flag is cleared first so it opens once, and -1, -1 stands for the current cell.
    if (startEdit_) {
        startEdit_ = false;
        EditCell(-1, -1);
    }
    if (window_ != nullptr) window_->Invalidate();
}

void QMCugGrid::FitToWindow() {
    grid_.FitColsToWindow();
    // Without rows the last index would be -1, so the row fit is left out.
    if (grid_.GetNumberRows() > 0) grid_.FitRowsToWindow(0, grid_.GetNumberRows() - 1);
}

void QMCugGrid::HideWindow() {
    // The empty rectangle also makes the next real placing count as a new size, which has the
    // cells drawn again.
    placed_ = win::RECT{0, 0, 0, 0};
    if (window_ != nullptr) window_->Move(placed_);
}

void QMCugGrid::ForgetCaret() {
    caretWanted_ = false;
    // Stands for "no point yet": GetViewCaretPos refuses coordinates below -9.
    caretPoint_ = win::POINT{-10, -10};
}

// DrawCells gives the point in the grid window's coordinates, and it is kept in the view's. The
// window's place is kept with it, so that a later move can be told from it.
void QMCugGrid::SetCaretPoint(int x, int y) {
    if (!caretWanted_ || view_ == nullptr) return;
    caretPoint_ = win::POINT{placed_.left + x, placed_.top + y};
    caretWindow_ = placed_;
    view_->GridCaretPointSet(*this);
}

// Gives the caret point for the window's present place. If the window only moved, the point moves
// along; if its size changed, the point is void until the next drawing. False means there is no
// usable point now.
bool QMCugGrid::GetViewCaretPos(int& x, int& y) {
    if (!caretWanted_ || caretPoint_.x < -9 || caretPoint_.y < -9 || view_ == nullptr) return false;
    const win::RECT now = placed_;
    const win::RECT was = caretWindow_;
    const auto width = [](const win::RECT& r) { return r.right - r.left; };
    const auto height = [](const win::RECT& r) { return r.bottom - r.top; };
    if (now.left != was.left || now.top != was.top || width(now) != width(was) || height(now) != height(was)) {
        const win::RECT area = view_->GridClientArea();
        // The remembered place is left alone here, so when the window comes back into the view the
        // shift is still reckoned from where the point was taken.
        if (width(now) <= 0 || height(now) <= 0 || !Intersects(now, area)) return false;
        caretWindow_ = now;
        if (width(now) != width(was) || height(now) != height(was)) {
            // The cells lie elsewhere now: the point is given again when they are drawn.
            caretPoint_ = win::POINT{-10, -10};
            if (window_ != nullptr) window_->Invalidate();
            return false;
        }
        caretPoint_.x += now.left - was.left;
        // A window scrolled from top 200 to 140 takes a point at 230 to 170.
        caretPoint_.y += now.top - was.top;
    }
    x = caretPoint_.x;
    y = caretPoint_.y;
    return true;
}

void QMCugGrid::SetPainting(bool on) {
    grid_.SetPaintMode(on);
    if (window_ != nullptr) window_->SetPainting(on);
}

void QMCugGrid::SetShowTags(bool tags, bool colours) {
    // Without a change nothing is redrawn. Otherwise the new settings reach the cell type at the
    // next drawing, through CellType.
    if (tags == showTags_ && colours == colours_) return;
    showTags_ = tags;
    colours_ = colours;
    if (window_ != nullptr) window_->Invalidate();
}

void QMCugGrid::SelectWholeTable(bool on) {
    wholeSelected_ = on;
    if (on) {
        grid_.SelectRange(0, 0, grid_.GetNumberCols() - 1, grid_.GetNumberRows() - 1);
    } else {
        grid_.ClearSelections();
    }
    if (window_ != nullptr) window_->Invalidate();
}

// Only asks for a fit; the next PlaceWindow carries it out.
void QMCugGrid::ClearFitted() {
    fitted_ = false;
    if (window_ != nullptr) window_->Invalidate();
}

void QMCugGrid::SetCurrentCell(int column, int row) { grid_.GotoCell(column, row); }

// Records no undo step, unlike the end of an in-cell edit in OnEditFinish.
void QMCugGrid::SetCellText(int column, int row, const std::string& text) {
    grid_.QuickSetText(column, row, text);
    SetModified();
    if (window_ != nullptr) window_->Invalidate();
}

void QMCugGrid::SetBorders(int borders, int borderStyle) {
    grid_.SetBorders(borders);
    grid_.SetBorderStyle(borderStyle);
    // Applied after both values are set, so the cells get the new borders in the new style.
    grid_.ApplyBorders();
    cellType_.reset();
    if (window_ != nullptr) window_->Invalidate();
}

win::RECT QMCugGrid::CellRect(int column, int row) const {
    tables::CellRange range{column, row, column, row};
    // Set again when the cell is in no merged range, so that nothing the failed call left in it is
    // used.
    if (grid_.GetJoinRange(column, row, range) != tables::kGridSuccess) range = {column, row, column, row};
    win::RECT r{grid_.GetSH_Width(), grid_.GetTH_Height(), 0, 0};
    for (int c = 0; c < range.startCol; ++c) r.left += grid_.GetColWidth(c);
    for (int w = range.startRow; w > 0; --w) r.top += grid_.GetRowHeight(w - 1);
    r.right = r.left;
    // Every column of the range adds its width: with no side heading and widths 50, 60 and 70, a
    // cell merged over the last two runs from 50 to 180.
    for (int c = range.startCol; c <= range.endCol; ++c) r.right += grid_.GetColWidth(c);
    r.bottom = r.top;
    for (int w = range.startRow; w <= range.endRow; ++w) r.bottom += grid_.GetRowHeight(w);
    return r;
}

// Translates a cell's place in the grid into lines of the view, by the share of the table's lines
// that its pixels take up. False for a cell outside the grid or a grid not laid out yet.
bool QMCugGrid::GetCellViewLines(int column, int row, int& first, int& last) const {
    if (column < 0 || row < 0 || column >= grid_.GetNumberCols() || row >= grid_.GetNumberRows() || firstLine_ < 0) {
        return false;
    }
    const long long span = lastLine_ - firstLine_;
    const long long height = grid_.GridAreaHeight();
    // Without heights the lines are shared evenly among the rows: of 4 rows over 20 lines, row 1
    // runs from 5 to 10 past the first line.
    if (height <= 0) {
        const long long rows = grid_.GetNumberRows();
        first = firstLine_ + static_cast<int>(row * span / rows);
        last = firstLine_ + static_cast<int>((row + 1) * span / rows);
        return true;
    }
    const win::RECT cell = CellRect(column, row);
    const long long window = std::max(1, grid_.WindowHeight());
    // With 20 lines over a height of 400, a cell whose top is at 100 begins 5 lines down.
    first = firstLine_ + static_cast<int>(cell.top * span / height);
    last = firstLine_ + static_cast<int>(cell.bottom * span / window);
    return true;
}

int QMCugGrid::CellY(int column, int row, int which) const {
    int first = 0;
    int last = 0;
    if (!GetCellViewLines(column, row, first, last)) return 0;
    return which > 0 ? first : which < 0 ? last : (first + last) / 2;
}

int QMCugGrid::GetCurrentCellY(int which) const {
    tables::CellRange block;
    // A selected block goes before the current cell and is represented by its first cell.
    if (grid_.GetSelectedBlock(block)) return CellY(block.startCol, block.startRow, which);
    return CellY(grid_.GetCurrentCol(), grid_.GetCurrentRow(), which);
}

// Leaves the view alone if the line is already on the page. Otherwise it scrolls just far enough
// to show it near the top, or towards the middle when it lies below. A negative column or row
// means the current cell.
void QMCugGrid::EnsureCellVisible(int column, int row, int which) {
    if (view_ == nullptr) return;
    if (column < 0 || row < 0) {
        column = grid_.GetCurrentCol();
        row = grid_.GetCurrentRow();
    }
    const int line = CellY(column, row, which);
    const int top = view_->GridTopLine();
    const int page = view_->GridVisibleLines();
    if (line >= top && line < top + page) return;
    // The caret can be put only on a line already laid out.
    if (line < view_->GridLaidOutLines()) view_->GridSetCaretLine(line);
    if (line < top) {
        view_->GridSetTopLine(line < 2 ? 0 : line - 2);
    } else {
        const int target = std::max(line, page / 2 + 1);
        view_->GridLayoutThrough(target + page);
        view_->GridSetTopLine(target - page / 2);
    }
    view_->GridRepaint();
}

// Adds or removes table line characters behind the element's opening marker, so the space kept in
// the text follows the grid's height. The caret, the count and the element's end all shift by what
// was really changed, which can be less than was asked.
void QMCugGrid::SetReservedLineCount(int count) {
    if (count < 1 || count == reservedLines_ || view_ == nullptr || entry == nullptr || document_ == nullptr) return;
    CQMEditorDoc& doc = *document_;
    const int start = elementStart_ + kMarkerLength;
    const int caret = view_->GridCaretOffset();
    // The change is layout, never a revision.
    const bool marking = doc.RevisionMarking();
    doc.SetRevisionMarking(false);
    int changed = 0;
    if (count < reservedLines_) {
        const int cut = reservedLines_ - count;
        // The cut is made only if table lines stand at its start and at the two places after it,
        // so ordinary text is not taken and at least two lines remain. If the test fails nothing
        // changes.
        if (Reserved(doc, start) && Reserved(doc, start + cut) && Reserved(doc, start + cut + 1)) {
            doc.DeleteBytes(start, cut, true);
            changed = -cut;
            // A caret inside the cut goes to its start, and one behind it moves back by the cut.
            if (caret > start) view_->GridSetCaretOffset(std::max(start, caret - cut));
        }
    } else {
        const int added = std::min(count - reservedLines_, kMaxInserted);
        // The base class is named so that its own insertion runs, whatever the document class does
        // in its version.
        doc.TSGMLBuffer::InsertString(start, std::string(static_cast<std::size_t>(added), kTableLine), true, true,
                                      nullptr);
        changed = added;
        if (caret > start) view_->GridSetCaretOffset(caret + added);
    }
    // Restored before the early return below, so marking is never left off.
    doc.SetRevisionMarking(marking);
    if (changed == 0) return;
    reservedLines_ += changed;
    elementEnd_ += changed;
    view_->GridLinesChanged(firstLine_, lastLine_);
    // The window will get another height for the new line count, so rows and columns must be
    // fitted again.
    ClearFitted();
    view_->GridRepaint();
}

void QMCugGrid::UpdateReservedLines(int resizedRow) {
    const int window = grid_.WindowHeight();
    if (window <= 0) return;
    const int total = std::max(kMinTotalHeight, grid_.SumRowHeights());
    const double ratio = static_cast<double>(total) / window;
    if (ratio < 0.1 || ratio > 10 || (ratio >= 0.9997 && ratio <= 1.0003)) return;
    // The fraction is cut off, so a small change can give the same count and end here.
    const int lines = static_cast<int>(ratio * reservedLines_);
    if (lines == reservedLines_) return;
    SetReservedLineCount(lines);
    // The row being resized takes up what the rows leave of the window.
    if (resizedRow >= 0 && resizedRow < grid_.GetNumberRows()) {
        // With a window of 400 and rows of 360 in all, a resized row of 50 leaves 310 to the
        // others and is raised to 90.
        const int rest = window - (total - grid_.GetRowHeight(resizedRow));
        if (rest > grid_.GetRowHeight(resizedRow)) grid_.SetRowHeight(resizedRow, rest);
    }
}

// Called by DrawCells once the cell last edited has been laid out to its end. Up to 4 pixels of
// excess are tolerated. A row of 20 whose text needs 50 becomes 20 + 50 - 20 + 4 = 54.
void QMCugGrid::GrowEditedRow(int row, int current, int needed) {
    if (row == lastEditedRow_ && needed > current + 4 && row >= 0 && row < grid_.GetNumberRows()) {
        // The row grows as a drag of its bottom edge would grow it.
        const bool painting = grid_.GetPaintMode();
        SetPainting(false);
        const int height = grid_.GetRowHeight(row) + needed - current + 4;
        OnRowSized(row, height);
        grid_.SetRowHeight(row, height);
        UpdateReservedLines(row);
        SetPainting(painting);
        if (window_ != nullptr) window_->Invalidate();
    }
    // Forgotten whether the row grew or not, so one edit leads to one attempt and the redrawing
    // does not start another.
    lastEditedColumn_ = lastEditedRow_ = -1;
    DisarmDrag();
}

// An open editor window alone is not enough: the column is -1 whenever no cell belongs to the
// edit.
bool QMCugGrid::Editing() const { return window_ != nullptr && window_->EditorOpen() && editColumn_ >= 0; }

// Opens the editor on a cell, a merged one by its first cell, after storing any edit still open.
// False if there is no window, no such cell, or the table lies in a deletion.
bool QMCugGrid::EditCell(int column, int row) {
    if (window_ == nullptr) return false;
    if (column < 0 || row < 0) {
        column = grid_.GetCurrentCol();
        row = grid_.GetCurrentRow();
    }
    if (column < 0 || row < 0 || column >= grid_.GetNumberCols() || row >= grid_.GetNumberRows()) return false;
    if (entry != nullptr && (entry->state & kInsideDel) != 0) {
        win::MessageBeep(0);
        ui::ShowMessage(
            "You cannot edit tables inside deletions (DEL tags).  To edit this table, you must undelete it.  To do "
            "this, first highlight around it, and then use the 'Undelete Redlined Revisions' command available from "
            "the Edit menu.",
            "Cannot Edit Redlined Text", win::MB_OK | win::MB_ICONINFORMATION);
        return false;
    }
    // Done before the edited column and row are overwritten, since the store needs them to know
    // its cell.
    if (Editing()) FinishEdit(true);
    ForgetCaret();
    int startCol = column;
    int startRow = row;
    grid_.GetJoinStartCell(column, row, startCol, startRow);
    grid_.ClearSelections();
    grid_.GotoCell(startCol, startRow);
    editColumn_ = startCol;
    editRow_ = startRow;
    lastEditedColumn_ = lastEditedRow_ = -1;
    window_->OpenEditor(CellRect(startCol, startRow), ToEditingText(grid_.QuickGetText(startCol, startRow)));
    // Called once the window holds the new text, so that the last cell's undo step cannot be
    // applied to it.
    cellEdit_->Begin();
    if (view_ != nullptr) {
        view_->GridBecameCurrent(*this);
        int first = 0;
        int last = 0;
        if (GetCellViewLines(startCol, startRow, first, last)) view_->GridStatus(first, startCol + 1);
        EnsureCellVisible(startCol, startRow, 1);
    }
    window_->Invalidate();
    return true;
}

// Closes the edit, storing its text or dropping it. The text is read while the editor is still
// open, and if OnEditFinish refuses, the editor stays open with its cell. Callers that need it
// closed must ask Editing afterwards.
void QMCugGrid::FinishEdit(bool store) {
    if (!Editing()) return;
    const std::string stored = ToStoredText(window_->EditorText(), CellTags());
    if (!OnEditFinish(editColumn_, editRow_, stored, !store)) return;
    window_->CloseEditor();
    editColumn_ = editRow_ = -1;
    window_->Invalidate();
}

bool QMCugGrid::ReturnFocusToView(bool upward) {
    if (view_ == nullptr || elementStart_ < 0) return false;
    FinishEdit(true);
    // An edit that refused to close keeps the focus.
    if (Editing()) return false;
    view_->GridReturnFocus(upward ? elementStart_ : elementEnd_);
    return true;
}

// False keeps the editor open, which happens while edits are suspended. A cancelled or unchanged
// text closes it without an undo step or a modified mark.
bool QMCugGrid::OnEditFinish(int column, int row, const std::string& stored, bool cancelled) {
    if (editSuspended_) return false;
    if (cancelled) return true;
    const std::string old = grid_.QuickGetText(column, row);
    if (stored == old) return true;
    grid_.QuickSetText(column, row, stored);
    SetModified();
    if (document_ != nullptr) document_->AddCellEditUndo(this, column, row, old);
    // Tells DrawCells to lay this cell out to its end and let its row grow to hold the new text.
    lastEditedColumn_ = column;
    lastEditedRow_ = row;
    grid_.MarkGrownRow(row);
    return true;
}

// Inside text already marked as added, an edit needs no marks of its own. A negative start means
// the table has no place in the text, and then the document's setting alone decides.
bool QMCugGrid::EditorRevisionMarking() const {
    return document_ != nullptr && document_->RevisionMarking() &&
           !(elementStart_ >= 0 && document_->IsInAddedText(elementStart_));
}

// Accepts any tag that has a format, whereas PastedCellTags also asks whether a cell may hold it.
// The test gets the text after '<': from "B>text" it looks up "B>", and without a '>' it is no
// tag. It refers to the grid and must not outlive it.
KnownTag QMCugGrid::CellTags() {
    return [this](std::string_view afterOpen) {
        const std::size_t gt = afterOpen.find('>');
        return gt != std::string_view::npos &&
               tagformat::FindTagFormat(afterOpen.substr(0, gt + 1), TagFormats()) != nullptr;
    };
}

}  // namespace editor::table
