#pragma once
// A table grid: the grid model with a table's BORDERS, BSTYLE and header rows, the cell
// border flags kept consistent as cells are joined and rows or columns change, the blocks
// of rows that joined cells hold together (for splitting a table across pages), the print
// area, and the fitting of row heights to the window or to the reserved text lines. The
// editor's grid and the grid library's print grid both build on it.
#include <vector>

#include "tables/grid_model.h"
#include "tables/table_host.h"

namespace tables {

// Border flags of a cell, per side and weight.
struct BorderBits {
    int leftTop;
    int right;
    int bottom;
};
// The bits of a border style (0 thin, 1 medium, 2 thick; others thin).
BorderBits BorderBitsOf(int borderStyle);

class TableGrid : public GridModel {
public:
    static constexpr int kMaxHeaderRows = 8;
    // Print area kinds.
    static constexpr int kPrintAreaTop = 4;
    static constexpr int kPrintAreaBottom = 6;

    TableGrid() = default;

    void SetHost(TableHost* host) { host_ = host; }
    TableHost* Host() const { return host_; }

    // The table's attributes, clamped as the table reads them.
    int HeaderRows() const { return headerRows_; }
    void SetHeaderRows(int rows) { headerRows_ = rows < 0 ? 0 : rows > kMaxHeaderRows ? kMaxHeaderRows : rows; }
    int Borders() const { return borders_; }
    void SetBorders(int borders) { borders_ = borders < 0 || borders > 3 ? 3 : borders; }
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style) { borderStyle_ = style < 0 || style > 2 ? 0 : style; }
    win::COLORREF BorderPen() const { return borderPen_; }
    void SetBorderPen(win::COLORREF colour) { borderPen_ = colour; }
    // While set, JoinCells refuses (returns 1 without joining).
    void RefuseJoins(bool refuse) { refuseJoins_ = refuse; }

    // ---- Borders and joins
    int SetNumberRows(int count, bool redraw = true) override;
    int SetNumberCols(int count, bool redraw = true) override;
    int JoinCells(int startCol, int startRow, int endCol, int endRow) override;
    int UnJoinCells(int col, int row) override;
    // Every cell gets the style's left and top lines, the last column the right line and
    // the last row the bottom line: 1 when every cell was set (nothing when BORDERS is 0).
    int ApplyBorders();
    void KeepBottomBorder(int oldCount, int newCount, int firstCol);
    void KeepRightBorder(int oldCount, int newCount, int firstRow);
    int SetCellBorderBits(int col, int row, int bits, bool reset);
    int ClearCellBorderBits(int col, int row, int bits);
    int IsCellJoined(int col, int row) const { return IsJoinedCell(col, row) ? 1 : 0; }

    // ---- Row blocks and the print area
    int CountRowsJoinedBelow(int row) const;
    int GetRowBlockEnd(int row) const { return row + CountRowsJoinedBelow(row); }
    // The block's last row; its summed height in `height` (untouched for a row outside).
    int GetRowBlockHeight(int row, int& height) const;
    // The header rows, extended over the rows joined below the last of them.
    int GetRepeatRowCount() const;
    int GetRepeatRowsHeight(int& count) const;
    void SetPrintArea(int kind, int value);
    int GetPrintArea(int kind) const;
    int SumRowHeights() const;

    // ---- Fitting
    // Scales rows first..last to the window's cell area: 0, or 1 for a bad range.
    int FitRowsToWindow(int firstRow, int lastRow);
    // `which` 0x2 fits the columns to the window's width, 0x1 the rows to its height.
    void FitToWindowSize(int which);
    // Fits the rows to the reserved lines (16 pixels a line, less 17): 1 when they already
    // fill them; with `apply` the old heights are saved and the rows scaled, every row at
    // least 1 pixel high.
    int FitRowsToLines(int reservedLines, bool apply);
    // The heights saved by FitRowsToLines back: 1 when restored.
    int RestoreRowHeights();
    // A row whose edit made it taller takes a window fit's difference first.
    void MarkGrownRow(int row) { grownRow_ = row; }
    void ClearGrownRow() { grownRow_ = -1; }

    // ---- Rows, columns, merged cells and header rows (undo recorded through the host)
    // 0 done, else refused or failed. A row (column) equal to the count appends.
    int InsertTableRow(int row, bool recordUndo, int height = 0);
    int InsertTableColumn(int col, bool recordUndo);
    int DeleteTableRow(int row, bool recordUndo, bool fit);
    int DeleteTableColumn(int col, bool recordUndo, bool fit);
    bool MergeSelectedCells();
    int MergeRange(int startCol, int startRow, int endCol, int endRow, bool recordUndo);
    // 1 done, 0 when the cell is not merged.
    int UnmergeCell(int col, int row, bool recordUndo);
    void UnmergeAllCells(bool recordUndo);
    // 1 set or unchanged, 0 refused (count >= margin + rows, or above 8).
    int SetHeaderRows(int count, int margin);
    int SaveRowJoins(int row, bool deleting, bool recordUndo);
    int SaveColumnJoins(int col, bool deleting, bool recordUndo);
    void RestoreJoins(bool recordUndo);
    // The cells of a column (row -1) or of a row (column -1); the sizes of the rows (or
    // columns), then their sum.
    SavedCells SaveCells(int col, int row) const;
    SavedSizes SaveSizes(bool rows) const;
    // Undo's way back: a saved row or column and its sizes in place again.
    void RestoreCells(int col, int row, const SavedCells& cells);
    void RestoreSizes(bool rows, const SavedSizes& sizes);

    // ---- Selection
    // The selected block (1), 0 for none or, with `singleIsNoRange`, for one cell; with
    // `needJoin` 1 only when a cell of the block is joined.
    int GetSelectedRange(bool singleIsNoRange, bool needJoin, int& startCol, int& endCol, int& startRow,
                         int& endRow) const;

private:
    // The cell a border change applies to: the start cell of its join.
    void JoinStart(int& col, int& row) const;

    void Marked();
    int ShowMessage(const char* text, const char* caption, unsigned type) const;
    void OuterBordersOnRow(int row);
    void OuterBordersOnColumn(int col);

    TableHost* host_ = nullptr;
    std::vector<CellRange> pendingMerges_;
    int headerRows_ = 1;
    int borders_ = 3;
    int borderStyle_ = 0;
    win::COLORREF borderPen_ = 0xDCDC00;
    bool refuseJoins_ = false;
    int printTop_ = 0;
    int printBottom_ = 0;
    int grownRow_ = -1;
    std::vector<int> savedHeights_;
};

}  // namespace tables
