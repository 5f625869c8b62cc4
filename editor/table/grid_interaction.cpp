// The grid answering the mouse: a click opens a cell, a shift-click or a drag over cells
// selects a block, row and column edges are dragged from inside the cells, a column is
// moved by dragging the top heading, and tool tips tell the links under the mouse.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/stack_entry.h"
#include "editor/table/qm_cug_grid.h"
#include "platform/ui.h"

namespace editor::table {
namespace {

constexpr int kEdgeSlack = 3;       // pixels from an edge that still grab it
constexpr int kMinTotalWidth = 90;  // the columns' total as WIDTH counts it
// Milliseconds a tip stays up at least. OnMouseMove takes it down only when it is older than this
// and the mouse has also moved more than kTipSlack pixels from where the tip arose.
constexpr long long kTipLinger = 800;
constexpr int kTipSlack = 5;
constexpr std::size_t kDescribedText = 349;
constexpr std::size_t kDescriptionSlot = 30;

// The steady clock is used because only differences are taken, so a change of the system time
// cannot hold a tip up. In tipTime_ the value 0 means that no tip is up.
long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A reference's text as the view looks it up: tags out, runs of white space one blank.
std::string NormalisedReference(const std::string& text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        if (!inTag) {
            const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            // A blank is dropped at the start and after another blank, so "See <b>Note</b>  2"
            // gives "See Note 2".
            if (!blank || (!out.empty() && out.back() != ' ')) out.push_back(blank ? ' ' : c);
        }
        // Cleared after the character was handled, as '<' sets it before: both brackets fall
        // inside the tag and neither reaches the result.
        if (c == '>') inTag = false;
        if (out.size() >= kDescribedText) break;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

bool QMCugGrid::InsideDeletion() const { return entry != nullptr && (entry->state & kInsideDel) != 0; }

// With Shift held, the cell being edited becomes the fixed corner of a block. It is noted here,
// while the edit still names its cell, for OnLClicked to use on the shift-click. Losing the focus
// in another way drops the anchor.
void QMCugGrid::OnKillFocus(bool shiftDown, bool toOwnWindow) {
    if (Editing() && shiftDown && toOwnWindow) {
        anchorColumn_ = editColumn_;
        anchorRow_ = editRow_;
    } else {
        anchorColumn_ = anchorRow_ = -1;
    }
}

// Takes both halves of a click. The press notes the cell, and the release decides: the same cell
// is opened for editing, another one ends a block. Edge drags are handled first in both halves, so
// sizing a row or column never opens the cell under the mouse.
void QMCugGrid::OnLClicked(int column, int row, bool down, int x, int y, bool shift) {
    const int previousMode = currentCellMode_;
    if (down) currentCellMode_ = 1;
    // The edge was armed by HitTestCellEdge on an earlier mouse move. The press belongs to the
    // edge even when the drag is refused for an open edit, a missing entry or a deletion.
    if (down && drag_.armed && !drag_.dragging) {
        if (Editing() || entry == nullptr || InsideDeletion()) return;
        drag_.dragging = true;
        // Start position and start size stay fixed for the whole drag, and each move reckons the
        // size from them, so errors cannot add up.
        drag_.startPos = drag_.row ? y : x;
        drag_.startSize = DraggedSize();
        drag_.size = drag_.startSize;
        if (window_ != nullptr) window_->SetCapture(true);
        // The press has already set the mode to 1. A block selected from an anchor keeps its mode
        // 2 through the drag.
        if (anchorColumn_ >= 0 && previousMode == 2) currentCellMode_ = 2;
        return;
    }
    if (!down && drag_.dragging) {
        EndDrag();
        return;
    }
    const bool onCell = column >= 0 && row >= 0;
    if (down) {
        // The anchor is kept after the selection, so a further shift-click spans a new block from
        // the same corner. A plain press drops it, and a shift-press without an anchor starts an
        // ordinary click.
        if (shift && anchorColumn_ >= 0 && onCell) {
            currentCellMode_ = 2;
            grid_.SelectRange(anchorColumn_, anchorRow_, column, row);
            if (window_ != nullptr) window_->Invalidate();
        } else if (!shift) {
            anchorColumn_ = anchorRow_ = -1;
        }
        if (onCell && anchorColumn_ < 0) {
            blockStartColumn_ = column;
            blockStartRow_ = row;
            pressed_ = true;
        }
        return;
    }
    const bool wasPressed = pressed_;
    pressed_ = false;
    // A release counts only after a press that began on a cell without an anchor, so one that
    // follows a shift-click or a press elsewhere does nothing.
    if (!onCell || anchorColumn_ >= 0 || !wasPressed) return;
    if (blockStartColumn_ != column || blockStartRow_ != row) {
        currentCellMode_ = 2;
        grid_.SelectRange(blockStartColumn_, blockStartRow_, column, row);
        if (window_ != nullptr) window_->Invalidate();
        return;
    }
    EditCell(column, row);
}

int QMCugGrid::DraggedSize() const {
    // The headings are tested first because a heading drag carries index -1, which is no row or
    // column.
    if (drag_.heading) return drag_.row ? grid_.GetTH_Height() : grid_.GetSH_Width();
    return drag_.row ? grid_.GetRowHeight(drag_.index) : grid_.GetColWidth(drag_.index);
}

void QMCugGrid::ApplyDraggedSize(int size) {
    if (drag_.heading && drag_.row) {
        // What the handler returns is the height set, so the handler has the last word on the
        // size.
        grid_.SetTH_Height(OnTopHdgSized(size));
    } else if (drag_.heading) {
        grid_.SetSH_Width(OnSideHdgSized(size));
    } else if (drag_.row) {
        OnRowSized(drag_.index, size);
        grid_.SetRowHeight(drag_.index, size);
    } else {
        OnColSized(drag_.index, size);
        grid_.SetColWidth(drag_.index, size);
    }
}

// Only the end of the drag reaches the document: a row's new height changes the reserved lines, a
// column's new width the WIDTH attribute. The moves before it merely size the grid. The flag set
// last makes the next mouse move fit the grid to its window.
void QMCugGrid::EndDrag() {
    drag_.dragging = false;
    if (window_ != nullptr) window_->SetCapture(false);
    ApplyDraggedSize(drag_.size);
    if (!drag_.heading && drag_.row) UpdateReservedLines(drag_.index);
    if (!drag_.heading && !drag_.row) UpdateWidthAttribute(drag_.index, drag_.size);
    resized_ = true;
}

void QMCugGrid::DisarmDrag() {
    if (!drag_.armed || drag_.dragging) return;
    drag_.armed = false;
    if (window_ != nullptr) window_->SetCursor(GridCursor::Arrow);
}

// Finds the edge under the mouse and arms it for the next press. An edge at 100 is grabbed from 98
// to 102. Headings are tried first, then columns, then rows, so where a column edge crosses a row
// edge the column is sized.
bool QMCugGrid::HitTestCellEdge(int x, int y) {
    auto near = [](int edge, int at) { return std::abs(edge - at) < kEdgeSlack; };
    // A zero-size neighbour is the one the edge belongs to: it could not be grabbed else.
    auto arm = [this](bool row, int index, int count, int size, bool heading = false) {
        // With a column of 60 followed by one of 0, both right edges lie at the same place and the
        // loop meets the wider column first. Moving on by one lets the drag open the hidden
        // column.
        if (size == 0 && index + 1 < count) ++index;
        drag_.armed = true;
        drag_.row = row;
        drag_.heading = heading;
        drag_.index = index;
        if (window_ != nullptr) window_->SetCursor(row ? GridCursor::SizeRow : GridCursor::SizeColumn);
        return true;
    };
    // A shown heading is sized by its inner edge.
    if (grid_.GetTH_Height() > 0 && near(grid_.GetTH_Height(), y)) return arm(true, -1, 0, 1, true);
    if (grid_.GetSH_Width() > 0 && near(grid_.GetSH_Width(), x)) return arm(false, -1, 0, 1, true);
    int right = grid_.GetSH_Width();
    // Edges past the window cannot be under the mouse, so the search stops at the first column
    // starting beyond it.
    for (int col = 0; col < grid_.GetNumberCols() && right <= grid_.WindowWidth(); ++col) {
        right += grid_.GetColWidth(col);
        if (near(right, x)) return arm(false, col, grid_.GetNumberCols(), grid_.GetColWidth(col + 1));
    }
    int bottom = grid_.GetTH_Height();
    for (int row = 0; row < grid_.GetNumberRows() && bottom <= grid_.WindowHeight(); ++row) {
        bottom += grid_.GetRowHeight(row);
        if (near(bottom, y)) return arm(true, row, grid_.GetNumberRows(), grid_.GetRowHeight(row + 1));
    }
    DisarmDrag();
    return false;
}

void QMCugGrid::OnMouseMove(int x, int y, bool leftDown) {
    // GetHotSpotText looks up links at this position, as it is given only a cell and no point.
    lastMouseX_ = x;
    lastMouseY_ = y;
    if (drag_.dragging) {
        // A column of 120 grabbed at 200 is 90 wide with the mouse at 170. At 50 the sum would be
        // -30, and the size stops at 0.
        drag_.size = std::max(0, drag_.startSize + ((drag_.row ? y : x) - drag_.startPos));
        ApplyDraggedSize(drag_.size);
        if (window_ != nullptr) window_->Invalidate();
        return;
    }
    // Edges are sought only with the button up, so a selection dragged across an edge does not arm
    // it.
    if (!leftDown) HitTestCellEdge(x, y);
    int column = 0;
    int row = 0;
    if (leftDown && pressed_ && anchorColumn_ < 0 && CellAtPoint(x, y, column, row)) {
        grid_.SelectRange(blockStartColumn_, blockStartRow_, column, row);
        if (window_ != nullptr) window_->Invalidate();
    }
    // Reached only once the drag is over, since a move during it returns above. The flag is
    // cleared before the fit, so each request is served once.
    if (resized_) {
        resized_ = false;
        grid_.FitToWindowSize(0x3);
        if (window_ != nullptr) window_->Invalidate();
    } else if (tipTime_ != 0 && NowMs() - tipTime_ > kTipLinger &&
               (std::abs(x - tipX_) > kTipSlack || std::abs(y - tipY_) > kTipSlack)) {
        tipTime_ = 0;
        if (window_ != nullptr) window_->ShowTip(std::string());
    }
}

void QMCugGrid::OnColSized(int column, int width) {
    (void)column, (void)width;
    // Before the grid has been fitted a size change is part of its layout and must not mark the
    // document modified.
    if (!fitted_) return;
    resized_ = true;
    SetModified();
}

void QMCugGrid::OnRowSized(int row, int height) { OnColSized(row, height); }

int QMCugGrid::OnTopHdgSized(int height) {
    resized_ = true;
    // A height of 0 hides the heading, and the last height above 0 stays remembered. The side
    // heading's width follows the same rule.
    if (height > 0) topHeadingHeight_ = height;
    return height;
}

int QMCugGrid::OnSideHdgSized(int width) {
    resized_ = true;
    if (width > 0) sideHeadingWidth_ = width;
    return width;
}

// Scales the table's WIDTH percentage by the columns' new total against the window. With WIDTH 80,
// a total of 600 and a window of 500 it becomes 80 * 600 / 500 = 96. With a total of 700 it would
// be 112, which is out of range and counts as 100.
void QMCugGrid::UpdateWidthAttribute(int column, int width) {
    if (entry == nullptr || column < 0 || column >= grid_.GetNumberCols() || !entry->TagAllowsAttribute("WIDTH")) {
        return;
    }
    int total = 0;
    for (int col = 0; col < grid_.GetNumberCols(); ++col) total += col == column ? width : grid_.GetColWidth(col);
    total = std::max(total, kMinTotalWidth);
    const int window = grid_.WindowWidth();
    if (window <= 0 || total == window) return;
    int old = 100;
    // A missing or out-of-range attribute counts as the full width.
    if (!entry->GetAttributeInt("WIDTH", old, false) || old < 1 || old > 100) old = 100;
    long long now = static_cast<long long>(old) * total / window;
    if (now < 1 || now > 100) now = 100;
    // Full width is expressed by having no attribute, the same reading as above.
    if (now == 100) {
        entry->RemoveAttribute("WIDTH");
    } else {
        entry->SetAttribute("WIDTH", std::to_string(now));
    }
    // The next PlaceWindow fits the columns again to the width the attribute now gives.
    fitted_ = false;
    if (view_ != nullptr) view_->GridRepaint();
}

bool QMCugGrid::OnCanColSwap(int from, int to) {
    if (window_ != nullptr) window_->SetCursor(GridCursor::Arrow);
    // One joined cell in any row is enough to bar the column, whether it is the one moved or the
    // one at the target.
    auto merged = [this](int col) {
        for (int row = 0; row < grid_.GetNumberRows(); ++row) {
            if (grid_.IsJoinedCell(col, row)) return true;
        }
        return false;
    };
    if (!merged(from) && !merged(to)) return true;
    ui::ShowMessage(
        "You cannot move columns that contain merged cells. To move to or from a column with merged cells, you must "
        "first unmerge the cells.",
        "Cannot Move Column", win::MB_OK | win::MB_ICONINFORMATION);
    return false;
}

bool QMCugGrid::SwapColumns(int from, int to) {
    const int columns = grid_.GetNumberCols();
    if (from < 0 || to < 0 || from >= columns || to >= columns || !OnCanColSwap(from, to)) return false;
    if (grid_.MoveCol(from, to) != tables::kGridSuccess) return false;
    OnColSwapped(from, to);
    if (window_ != nullptr) window_->Invalidate();
    return true;
}

// Runs after the move is done, so the columns already stand in their new order here.
void QMCugGrid::OnColSwapped(int from, int to) {
    if (from == to) return;
    const int last = grid_.GetNumberCols() - 1;
    // The outer right line belongs to whichever column is last now.
    if (from == last || to == last) {
        grid_.ApplyBorders();
        // CellType builds it anew at the next drawing.
        cellType_.reset();
    }
    if (document_ == nullptr) return;
    SetModified();
    if (swapUndo_) AddTableUndo(tables::kUndoColumnsSwapped, {}, from, 0, to, 0, {});
}

std::string QMCugGrid::OnHint(int column, int row) {
    // Reset first, so a cell without a link under the mouse leaves no tip counted as showing.
    // GetHotSpotText sets the time again when it finds one.
    tipTime_ = 0;
    std::string text;
    if (column < 0 || row < 0 || !GetHotSpotText(column, row, text, false)) return std::string();
    return text;
}

bool QMCugGrid::GetHotSpotText(int column, int row, std::string& text, bool forMenu) {
    text.clear();
    // The regions were recorded by DrawCells when it last drew the cell, under the first cell of a
    // merged range. A cell not drawn yet has none.
    auto found = hotSpots_.find({column, row});
    if (found == hotSpots_.end()) return false;
    tables::CellLinkRegions& spots = found->second;
    for (const auto& region : spots.regions) {
        const win::RECT& r = region.rect;
        if (lastMouseX_ < r.left || lastMouseX_ >= r.right || lastMouseY_ < r.top || lastMouseY_ >= r.bottom) continue;
        if (region.link < 0 || static_cast<std::size_t>(region.link) >= spots.links.size()) return false;
        const tables::CellLinkRegions::Link& link = spots.links[static_cast<std::size_t>(region.link)];
        // A reference carries its drawn identifier: the tip tells its description, the menu
        // checks the identifier. Other links carry their tip's text.
        std::string item = link.text;
        std::string identifier;
        if (link.reference && view_ != nullptr) {
            // With tags shown the drawn text contains them, and the look-up needs the plain
            // identifier.
            if (showTags_) item = NormalisedReference(item);
            identifier = item.substr(0, kDescriptionSlot);
            std::string description;
            if (view_->GridDescribeReference(identifier, description)) item = description;
        }
        text = forMenu ? identifier : item;
        tipTime_ = NowMs();
        tipX_ = lastMouseX_;
        tipY_ = lastMouseY_;
        // A link that is not a reference leaves the identifier empty, so the menu is told there is
        // nothing to open while the tip still gets its text.
        return !forMenu || !text.empty();
    }
    return false;
}

}  // namespace editor::table
