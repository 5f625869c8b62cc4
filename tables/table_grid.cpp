/*
 * Keeps a table's outer border lines on the right cells while rows, columns and joins change, and
 * does the height arithmetic for page splitting and fitting. The overrides let GridModel make the
 * change, then move the right and bottom bits between the former and the new edge. Border writes
 * go through SetCellBorderBits or ClearCellBorderBits, which redirect to the start cell of a join,
 * so one cell carries the lines of a joined range. Row blocks and repeated headers both rest on
 * CountRowsJoinedBelow. FitRowsToLines saves the heights that RestoreRowHeights puts back.
 */
#include "tables/table_grid.h"

#include <algorithm>

namespace tables {

BorderBits BorderBitsOf(int borderStyle) {
    static constexpr BorderBits kStyles[] = {{0x3, 0x4, 0x8}, {0x30, 0x40, 0x80}, {0x300, 0x400, 0x800}};
    return kStyles[borderStyle >= 0 && borderStyle <= 2 ? borderStyle : 0];
}

// ---- Borders and joins -------------------------------------------------------------------

int TableGrid::SetNumberRows(int count, bool redraw) {
    const int old = GetNumberRows();
    const int result = GridModel::SetNumberRows(count, redraw);
    if (result != kGridSuccess || count == old || borders_ == 0) return result;
    // Going from 3 to 5 rows clears the bottom line of row 2 and sets it on row 4; the second call
    // then gives rows 3 and 4 their right line, its old count of 0 skipping the clearing step.
    // Shrinking only sets the line on the new last row.
    KeepBottomBorder(old, count, 0);
    if (count > old && GetNumberCols() > 0) KeepRightBorder(0, GetNumberCols(), old);
    return result;
}

int TableGrid::SetNumberCols(int count, bool redraw) {
    const int old = GetNumberCols();
    const int result = GridModel::SetNumberCols(count, redraw);
    if (result != kGridSuccess || count == old || borders_ == 0) return result;
    KeepRightBorder(old, count, 0);
    if (count > old && GetNumberRows() > 0) KeepBottomBorder(0, GetNumberRows(), old);
    return result;
}

int TableGrid::JoinCells(int startCol, int startRow, int endCol, int endRow) {
    if (refuseJoins_) return kGridError;
    const int result = GridModel::JoinCells(startCol, startRow, endCol, endRow);
    if (result != kGridSuccess) return result;
    const int col = std::min(startCol, endCol), row = std::min(startRow, endRow);
    const int lastCol = std::max(startCol, endCol), lastRow = std::max(startRow, endRow);
    const BorderBits bits = BorderBitsOf(borderStyle_);
    // The start cell carries the lines of the whole range, so it takes on those of the edges the
    // range now reaches. A range one column wide is skipped, its start cell being in the last
    // column already.
    if (lastCol > col && lastCol == GetNumberCols() - 1) SetCellBorderBits(col, row, bits.right, false);
    if (lastRow > row && lastRow == GetNumberRows() - 1) SetCellBorderBits(col, row, bits.bottom, false);
    return result;
}

int TableGrid::UnJoinCells(int col, int row) {
    CellRange range;
    // The range has to be fetched before the join goes; a cell that is in no join counts as
    // success.
    if (GetJoinRange(col, row, range) != kGridSuccess) return kGridSuccess;
    const BorderBits bits = BorderBitsOf(borderStyle_);
    GridModel::UnJoinCells(col, row);
    // The start cell gives up the right line only if the join had carried it to the last column
    // from further left.
    if (range.endCol > range.startCol && range.endCol == GetNumberCols() - 1)
        ClearCellBorderBits(range.startCol, range.startRow, bits.right);
    if (range.endRow > range.startRow && range.endRow == GetNumberRows() - 1)
        ClearCellBorderBits(range.startCol, range.startRow, bits.bottom);
    return kGridSuccess;
}

int TableGrid::ApplyBorders() {
    if (borders_ == 0) return 0;
    const BorderBits bits = BorderBitsOf(borderStyle_);
    int result = 1;
    for (int row = 0; row < GetNumberRows(); ++row)
        for (int col = 0; col < GetNumberCols(); ++col) {
            // A joined range is written once per covered cell, at its start cell, with `reset` on.
            // The scan reaches the range's bottom right cell last, so that write decides: a join
            // over the last two columns ends with the right bit set.
            int extra = 0;
            if (col == GetNumberCols() - 1) extra |= bits.right;
            if (row == GetNumberRows() - 1) extra |= bits.bottom;
            if (SetCellBorderBits(col, row, extra, true) != kGridSuccess) result = 0;
        }
    return result;
}

void TableGrid::KeepBottomBorder(int oldCount, int newCount, int firstCol) {
    if (borders_ == 0) return;
    const int bottom = BorderBitsOf(borderStyle_).bottom;
    for (int col = firstCol; col < GetNumberCols(); ++col) {
        // Clearing comes before setting, so if both positions lead to one join start cell the line
        // stays.
        if (oldCount > 0 && oldCount < newCount) ClearCellBorderBits(col, oldCount - 1, bottom);
        if (newCount > 0 && newCount != oldCount) SetCellBorderBits(col, newCount - 1, bottom, false);
    }
}

void TableGrid::KeepRightBorder(int oldCount, int newCount, int firstRow) {
    if (borders_ == 0) return;
    const int right = BorderBitsOf(borderStyle_).right;
    for (int row = firstRow; row < GetNumberRows(); ++row) {
        if (oldCount > 0 && oldCount < newCount) ClearCellBorderBits(oldCount - 1, row, right);
        if (newCount > 0 && newCount != oldCount) SetCellBorderBits(newCount - 1, row, right, false);
    }
}

void TableGrid::JoinStart(int& col, int& row) const {
    int startCol = col, startRow = row;
    if (GetJoinStartCell(col, row, startCol, startRow) == kGridSuccess) {
        col = startCol;
        row = startRow;
    }
}

int TableGrid::SetCellBorderBits(int col, int row, int bits, bool reset) {
    JoinStart(col, row);
    GridCell cell;
    const int leftTop = BorderBitsOf(borderStyle_).leftTop;
    const bool read = GetCell(col, row, cell) == kGridSuccess;
    const int current = ShownBorder(cell);
    // A reset, or a cell that cannot be read, starts from left and top alone: thin with the right
    // bit gives 0x3 | 0x4 = 0x7. Otherwise the bits are added to the border already shown.
    cell.SetBorder(reset || !read ? leftTop | bits : current | bits);
    cell.SetBorderColour(borderPen_);
    return SetCell(col, row, cell);
}

int TableGrid::ClearCellBorderBits(int col, int row, int bits) {
    JoinStart(col, row);
    GridCell cell;
    if (GetCell(col, row, cell) != kGridSuccess) return kGridError;
    const int current = ShownBorder(cell);
    cell.SetBorder(current & ~bits);
    return SetCell(col, row, cell);
}

// ---- Row blocks and the print area -----------------------------------------------------

int TableGrid::CountRowsJoinedBelow(int row) const {
    const int rows = GetNumberRows();
    if (row < 0 || row >= rows) return 0;
    int below = 0;
    for (int col = 0; col < GetNumberCols(); ++col) {
        CellRange range;
        if (GetJoinRange(col, row, range) != kGridSuccess) continue;
        below = std::max(below, std::min(range.endRow - row, rows - 1 - row));
        col = range.endCol;
    }
    // Another join may cover the row just reached and run deeper. With joins over rows 2 to 4 and
    // 4 to 6, row 2 finds 2 rows and row 4 adds 2, so the result is 4. The row argument grows with
    // each call, which ends the recursion.
    if (below > 0) below += CountRowsJoinedBelow(row + below);
    return std::min(below, rows - 1 - row);
}

int TableGrid::GetRowBlockHeight(int row, int& height) const {
    if (row < 0 || row >= GetNumberRows()) return row;
    const int last = GetRowBlockEnd(row);
    height = 0;
    for (int r = row; r <= last; ++r) height += GetRowHeight(r);
    return last;
}

int TableGrid::GetRepeatRowCount() const {
    if (headerRows_ <= 0) return headerRows_;
    // With fewer rows than header rows the block end is the row asked for, and the minimum cuts
    // the count: 8 header rows in a 3-row grid give 3.
    return std::min(GetRowBlockEnd(headerRows_ - 1) + 1, std::max(GetNumberRows(), 0));
}

int TableGrid::GetRepeatRowsHeight(int& count) const {
    count = GetRepeatRowCount();
    int height = 0;
    for (int row = 0; row < count; ++row) height += GetRowHeight(row);
    return height;
}

void TableGrid::SetPrintArea(int kind, int value) {
    if (kind == kPrintAreaTop) printTop_ = value;
    else if (kind == kPrintAreaBottom) printBottom_ = value;
}

int TableGrid::GetPrintArea(int kind) const {
    return kind == kPrintAreaTop ? printTop_ : kind == kPrintAreaBottom ? printBottom_ : 1;
}

int TableGrid::SumRowHeights() const {
    int sum = 0;
    for (int row = 0; row < GetNumberRows(); ++row) sum += GetRowHeight(row);
    return sum;
}

// ---- Fitting -----------------------------------------------------------------------------

int TableGrid::FitRowsToWindow(int firstRow, int lastRow) {
    if (firstRow < 0 || lastRow < firstRow || lastRow >= GetNumberRows()) return 1;
    const int window = GridAreaHeight();
    long sum = 0;
    for (int row = firstRow; row <= lastRow; ++row) sum += GetRowHeight(row);
    if (sum == window) return 0;
    if (grownRow_ >= firstRow && grownRow_ <= lastRow) {
        const int before = GetRowHeight(grownRow_);
        // The grown row absorbs the whole difference if it can: window 300, sum 340 and a height
        // of 60 give 20. It stops at 0, and the rest is left to the scaling.
        const int height = std::max(before + window - static_cast<int>(sum), 0);
        SetRowHeight(grownRow_, height);
        sum += height - before;
    }
    if (sum == window) return 0;
    const auto round = [](double v) { return static_cast<int>(v + 0.5); };
    const int count = lastRow - firstRow + 1;
    double factor = sum > 0 ? double(window) / double(sum) : 0;
    long total = 0;
    for (int row = firstRow; row <= lastRow; ++row) total += round(GetRowHeight(row) * factor);
    if (total > window + 3) factor = factor * window / double(total);
    int left = window;
    for (int row = firstRow; row < lastRow; ++row) {
        // Rows of no height share the window evenly.
        const int height = sum > 0 ? round(GetRowHeight(row) * factor) : window / count;
        SetRowHeight(row, std::max(height, 0));
        left -= height;
    }
    // The last row takes what rounding left over: three rows of 33 in a window of 100 become 33,
    // 33 and 34.
    SetRowHeight(lastRow, std::max(left, 0));
    return 0;
}

void TableGrid::FitToWindowSize(int which) {
    if (which & 0x2) FitColsToWindow();
    if ((which & 0x1) && GetNumberRows() > 0) FitRowsToWindow(0, GetNumberRows() - 1);
}

int TableGrid::FitRowsToLines(int reservedLines, bool apply) {
    const int rows = GetNumberRows();
    // One reserved line leaves -1 pixels: every row keeps a pixel at least.
    const int target = std::max(reservedLines * 16 - 17, rows);
    const int sum = SumRowHeights();
    if (sum == target) return 1;
    if (!apply || rows == 0) return 0;
    if (static_cast<int>(savedHeights_.size()) < rows) savedHeights_.resize(static_cast<std::size_t>(rows));
    const double factor = sum > 0 ? double(target) / double(sum) : 0;
    int left = target;
    for (int row = 0; row < rows; ++row) {
        const int height = GetRowHeight(row);
        savedHeights_[static_cast<std::size_t>(row)] = height;
        if (row == rows - 1) break;
        const int fitted = std::max(sum > 0 ? static_cast<int>(height * factor) : target / rows, 1);
        // Leaves one pixel for each later row. Heights 100, 1 and 1 with target 31 scale the first
        // to 30, but it is held to 29.
        const int kept = std::min(fitted, left - (rows - 1 - row));
        SetRowHeight(row, kept);
        left -= kept;
    }
    SetRowHeight(rows - 1, std::max(left, 1));
    return 0;
}

int TableGrid::RestoreRowHeights() {
    const int rows = GetNumberRows();
    // Heights are saved by row index, so a grid with more rows than saved entries is left as it
    // is.
    if (savedHeights_.empty() || static_cast<int>(savedHeights_.size()) < rows) return 0;
    for (int row = 0; row < rows; ++row) SetRowHeight(row, savedHeights_[static_cast<std::size_t>(row)]);
    return 1;
}

// ---- Selection -----------------------------------------------------------------------------

int TableGrid::GetSelectedRange(bool singleIsNoRange, bool needJoin, int& startCol, int& endCol, int& startRow,
                                int& endRow) const {
    // Cleared first so that no selection yields zeros; the later returns of 0 leave the block's
    // coordinates filled in.
    startCol = endCol = startRow = endRow = 0;
    CellRange block;
    if (!GetSelectedBlock(block)) return 0;
    startCol = block.startCol;
    endCol = block.endCol;
    startRow = block.startRow;
    endRow = block.endRow;
    if (singleIsNoRange && startCol == endCol && startRow == endRow) return 0;
    if (!needJoin) return 1;
    for (int row = startRow; row <= endRow; ++row)
        for (int col = startCol; col <= endCol; ++col)
            if (IsJoinedCell(col, row)) return 1;
    return 0;
}

}  // namespace tables
