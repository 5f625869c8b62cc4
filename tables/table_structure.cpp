// The structural operations of a table grid: rows and columns inserted and deleted with
// merged cells kept whole, cells merged and unmerged, and the header rows kept in step
// with the TAB element's HEADERROWS.
#include <algorithm>
#include <cstdio>

#include "platform/ui.h"
#include "tables/table_grid.h"

namespace tables {

void TableGrid::Marked() {
    if (host_ != nullptr) host_->SetModified();
}

// A grid without a host shows the box with 0 as its owner window. The button pressed is handed
// back, which MergeSelectedCells compares with IDYES.
int TableGrid::ShowMessage(const char* text, const char* caption, unsigned type) const {
    return win::MessageBox(host_ != nullptr ? host_->Window() : 0, text, caption, type);
}

// A new or moved last row or column keeps the table's outer lines.
void TableGrid::OuterBordersOnRow(int row) {
    // With no columns the index GetNumberCols() - 1 would be -1, so such a grid leaves here just
    // as one without borders does.
    if (Borders() == 0 || GetNumberCols() == 0) return;
    const BorderBits bits = BorderBitsOf(BorderStyle());
    // The given row gets the right line on its last cell, while the bottom line is set along the
    // whole last row, wherever the new row went in.
    SetCellBorderBits(GetNumberCols() - 1, row, bits.right, false);
    for (int col = 0; col < GetNumberCols(); ++col) SetCellBorderBits(col, GetNumberRows() - 1, bits.bottom, false);
}

// Works as OuterBordersOnRow does with the directions swapped: the bottom line on the given
// column's last cell, the right line down the whole last column.
void TableGrid::OuterBordersOnColumn(int col) {
    if (Borders() == 0 || GetNumberRows() == 0) return;
    const BorderBits bits = BorderBitsOf(BorderStyle());
    SetCellBorderBits(col, GetNumberRows() - 1, bits.bottom, false);
    for (int row = 0; row < GetNumberRows(); ++row) SetCellBorderBits(GetNumberCols() - 1, row, bits.right, false);
}

// ---- Saved joins ---------------------------------------------------------------------------

int TableGrid::SaveRowJoins(int row, bool deleting, bool recordUndo) {
    // Takes apart the joins that a change at this row would cut and keeps in pendingMerges_ the
    // ranges they will have afterwards, for RestoreJoins to join again. Ranges left from an
    // earlier call are dropped first, or they would be merged too.
    pendingMerges_.clear();
    int result = 0;
    for (int col = 0; col < GetNumberCols(); ++col) {
        CellRange range;
        if (GetJoinRange(col, row, range) != kGridSuccess) continue;
        const int across = range.endCol - range.startCol, down = range.endRow - range.startRow;
        // The loop goes on from the join's last column, so a join three columns wide is handled
        // once and not three times.
        const int next = range.endCol;
        if (range.startRow == row) {
            // The new row goes in above a join that starts at this row and does not cut it, so the
            // join is left as it is.
            if (!deleting) {
                col = next;
                continue;
            }
            // The join starts in the row being deleted and the rows below move up, so rows 2 to 4
            // are saved as 2 to 3. Two rows by one column would leave a single cell, which needs
            // no join and is not saved.
            if (down >= 2 || (down == 1 && across >= 1))
                pendingMerges_.push_back({range.startCol, range.startRow, range.endCol, range.endRow - 1});
        } else if (!deleting) {
            // The new row falls inside the join, which grows by it: rows 2 to 5 with a row
            // inserted at 4 are saved as 2 to 6.
            pendingMerges_.push_back({range.startCol, range.startRow, range.endCol, range.endRow + 1});
        } else if (across > 0 || down >= 2) {
            // The join starts above the deleted row, so at least one of its rows remains; more
            // than one column or a third row is enough to leave two cells to join.
            pendingMerges_.push_back({range.startCol, range.startRow, range.endCol, range.endRow - 1});
        }
        // Joins that were not saved are taken apart here as well, so no join touches the row when
        // it is deleted.
        UnmergeCell(range.startCol, range.startRow, recordUndo);
        col = next;
    }
    return result;
}

// Does for a column what SaveRowJoins does for a row, walking down the rows. Columns 1 to 3 are
// saved as 1 to 4 when a column is inserted at 2, and as 1 to 2 when column 2 is deleted.
int TableGrid::SaveColumnJoins(int col, bool deleting, bool recordUndo) {
    pendingMerges_.clear();
    for (int row = 0; row < GetNumberRows(); ++row) {
        CellRange range;
        if (GetJoinRange(col, row, range) != kGridSuccess) continue;
        const int across = range.endCol - range.startCol, down = range.endRow - range.startRow;
        const int next = range.endRow;
        if (range.startCol == col) {
            if (!deleting) {
                row = next;
                continue;
            }
            if (across >= 2 || (across == 1 && down >= 1))
                pendingMerges_.push_back({range.startCol, range.startRow, range.endCol - 1, range.endRow});
        } else if (!deleting) {
            pendingMerges_.push_back({range.startCol, range.startRow, range.endCol + 1, range.endRow});
        } else if (down > 0 || across >= 2) {
            pendingMerges_.push_back({range.startCol, range.startRow, range.endCol - 1, range.endRow});
        }
        UnmergeCell(range.startCol, range.startRow, recordUndo);
        row = next;
    }
    return 0;
}

// The saved ranges are in the numbering that holds after the insertion or deletion, so this has to
// run after the row or column has changed.
void TableGrid::RestoreJoins(bool recordUndo) {
    for (auto it = pendingMerges_.rbegin(); it != pendingMerges_.rend(); ++it)
        MergeRange(it->startCol, it->startRow, it->endCol, it->endRow, recordUndo);
    pendingMerges_.clear();
}

// ---- Saved cells and sizes -------------------------------------------------------------------

SavedCells TableGrid::SaveCells(int col, int row) const {
    // A negative row asks for the whole column col; otherwise the whole row is copied and col is
    // ignored. DeleteTableRow and DeleteTableColumn each pass -1 for the one they do not need.
    SavedCells saved;
    const int count = row < 0 ? GetNumberRows() : GetNumberCols();
    for (int i = 0; i < count; ++i) {
        GridCell cell;
        GetCell(row < 0 ? col : i, row < 0 ? i : row, cell);
        saved.cells.push_back(cell);
    }
    return saved;
}

SavedSizes TableGrid::SaveSizes(bool rows) const {
    SavedSizes saved;
    const int count = rows ? GetNumberRows() : GetNumberCols();
    for (int i = 0; i < count; ++i) {
        saved.sizes.push_back(rows ? GetRowHeight(i) : GetColWidth(i));
        saved.sum += saved.sizes.back();
    }
    return saved;
}

// Reads a negative row as SaveCells does. Cells go back by position, the first saved one to index
// 0, so the row or column must already be in the grid again.
void TableGrid::RestoreCells(int col, int row, const SavedCells& saved) {
    for (std::size_t i = 0; i < saved.cells.size(); ++i) {
        const int at = static_cast<int>(i);
        SetCell(row < 0 ? col : at, row < 0 ? at : row, saved.cells[i]);
    }
}

void TableGrid::RestoreSizes(bool rows, const SavedSizes& saved) {
    for (std::size_t i = 0; i < saved.sizes.size(); ++i) {
        const int at = static_cast<int>(i);
        if (rows) SetRowHeight(at, saved.sizes[i]);
        else SetColWidth(at, saved.sizes[i]);
    }
}

// ---- Header rows ---------------------------------------------------------------------------

int TableGrid::SetHeaderRows(int count, int margin) {
    // One row has to stay outside the header, so four rows allow three header rows with a margin
    // of 0. A margin of 1 counts a row that is about to be inserted. A refusal returns 0, and a
    // count that already holds returns 1 without touching the host.
    if (count >= margin + GetNumberRows() || count > kMaxHeaderRows) return 0;
    if (count == HeaderRows()) return 1;
    SetHeaderRows(count);
    if (host_ != nullptr) {
        host_->SetHeaderRowsAttribute(count);
        host_->RepaintTags();
    }
    return 1;
}

// ---- Rows ----------------------------------------------------------------------------------

int TableGrid::InsertTableRow(int row, bool recordUndo, int height) {
    const int rows = GetNumberRows();
    // A row equal to the number of rows is valid and appends.
    if (row < 0 || row > rows) return kGridError;
    const int headers = HeaderRows();
    if (row < rows && headers > 0 && row < headers) {
        // A row inserted among the header rows joins them, so the count is raised first. The row
        // does not exist yet, hence the margin of 1: with three rows and two headers, 3 is below 1
        // + 3 and is accepted.
        const bool grown = headers < kMaxHeaderRows && SetHeaderRows(headers + 1, 1) == 1;
        // If the count cannot grow, the last header row is pushed out of the header. That is
        // refused when it is held together with the row above, because the block would then lie
        // across the end of the header. A single header row has none above it to check.
        if (!grown && headers > 1 && GetRowBlockEnd(headers - 2) > headers - 2) {
            ShowMessage(
                "Cannot insert a new header row. To insert a row here, you must first reduce the number of "
                "header rows in this table.",
                "Cannot Insert Header Row", win::MB_OK | win::MB_ICONINFORMATION);
            return kGridError;
        }
    }
    int result = kGridSuccess;
    if (row < rows) {
        // Joins come apart before InsertRow and are made again after it, which puts the undo
        // entries in the order unmerged, row added, merged.
        SaveRowJoins(row, false, recordUndo);
        result = InsertRow(row);
        if (result == kGridSuccess && recordUndo && host_ != nullptr)
            host_->AddTableUndo(kUndoRowAdded, {}, 0, row, 0, 0, {});
        RestoreJoins(recordUndo);
        if (result == kGridSuccess) OuterBordersOnRow(row);
    } else {
        // Appending cuts no join, so nothing has to be saved or restored.
        result = SetNumberRows(rows + 1);
        if (result == kGridSuccess && recordUndo && host_ != nullptr)
            host_->AddTableUndo(kUndoRowAdded, {}, 0, row, 0, 0, {});
    }
    if (result != kGridSuccess) return result;
    ClearSelections();
    if (height > 0) SetRowHeight(row, height);
    FitToWindowSize(0x1);
    // The variable headers still holds the count from the start, so the message appears only if
    // this call changed it.
    if (HeaderRows() != headers) {
        char text[96];
        std::snprintf(text, sizeof text, "Quillmark increased the number of header rows in this table to %d.",
                      HeaderRows());
        ShowMessage(text, "Header Row Added", win::MB_OK | win::MB_ICONINFORMATION);
    }
    Marked();
    return kGridSuccess;
}

int TableGrid::DeleteTableRow(int row, bool recordUndo, bool fit) {
    const int rows = GetNumberRows();
    // A row past the last one is no row to delete.
    if (rows <= 1 || row < 0 || row >= rows) return kGridError;
    // With three rows and two headers, row 2 is the only body row and stays. Deleting row 0 or 1
    // is allowed, and the header count is then lowered further down.
    if (HeaderRows() >= rows - 1 && row == rows - 1) {
        ShowMessage(
            "You cannot delete this row because it is the only non-header row in this table.  You must "
            "first decrease the number of header rows.",
            "Cannot Delete Row", win::MB_OK | win::MB_ICONINFORMATION);
        return kGridError;
    }
    SaveRowJoins(row, true, recordUndo);
    SavedCells cells;
    SavedSizes sizes;
    // The copy has to be made while the row still exists. It holds this row's cells but the
    // heights of all rows.
    if (recordUndo && host_ != nullptr) {
        cells = SaveCells(-1, row);
        sizes = SaveSizes(true);
    }
    const int result = DeleteRow(row);
    if (result == kGridSuccess) {
        // The outer bottom line moves to the new last row.
        if (row == rows - 1) KeepBottomBorder(0, GetNumberRows(), 0);
        if (host_ != nullptr) {
            if (recordUndo) host_->AddTableUndo(kUndoRowDeleted, std::move(cells), 0, row, 0, 0, std::move(sizes));
            host_->SetModified();
        }
    }
    RestoreJoins(recordUndo);
    ClearSelections();
    if (host_ != nullptr) {
        const int attribute = host_->HeaderRowsAttribute();
        // The header count changes only when it would take in every row: three rows with two
        // headers, less one, leave two rows and one header. The element's number is not bound by
        // kMaxHeaderRows, so the grid's own count is capped separately.
        if (attribute >= GetNumberRows()) {
            const int kept = std::max(GetNumberRows() - 1, 0);
            host_->SetHeaderRowsAttribute(kept);
            SetHeaderRows(std::min(kept, kMaxHeaderRows));
            host_->RepaintTags();
        }
    } else if (HeaderRows() >= GetNumberRows()) {
        SetHeaderRows(std::max(GetNumberRows() - 1, 0));
    }
    if (fit) FitToWindowSize(0x1);
    return result;
}

// ---- Columns ---------------------------------------------------------------------------------

int TableGrid::InsertTableColumn(int col, bool recordUndo) {
    const int cols = GetNumberCols();
    if (col < 0 || col > cols) return kGridError;
    int result = kGridSuccess;
    if (col < cols) {
        // Follows the same order as a row insertion: save the joins, insert, record the undo
        // entry, restore the joins, then set the outer lines.
        SaveColumnJoins(col, false, recordUndo);
        result = InsertCol(col);
        if (result == kGridSuccess && recordUndo && host_ != nullptr)
            host_->AddTableUndo(kUndoColumnAdded, {}, col, 0, 0, 0, {});
        RestoreJoins(recordUndo);
        if (result == kGridSuccess) OuterBordersOnColumn(col);
    } else {
        result = SetNumberCols(cols + 1);
        if (result == kGridSuccess && recordUndo && host_ != nullptr)
            host_->AddTableUndo(kUndoColumnAdded, {}, col, 0, 0, 0, {});
    }
    if (result != kGridSuccess) return result;
    ClearSelections();
    FitToWindowSize(0x2);
    Marked();
    return kGridSuccess;
}

int TableGrid::DeleteTableColumn(int col, bool recordUndo, bool fit) {
    const int cols = GetNumberCols();
    if (cols == 0 || col < 0 || col >= cols) return kGridError;
    SaveColumnJoins(col, true, recordUndo);
    SavedCells cells;
    // The undo entry of a column carries its cells but no sizes, unlike that of a row.
    if (recordUndo && host_ != nullptr) cells = SaveCells(col, -1);
    const int result = DeleteCol(col);
    if (result == kGridSuccess) {
        if (col == cols - 1) KeepRightBorder(0, GetNumberCols(), 0);
        if (host_ != nullptr) {
            if (recordUndo) host_->AddTableUndo(kUndoColumnDeleted, std::move(cells), col, 0, 0, 0, {});
            host_->SetModified();
        }
    }
    RestoreJoins(recordUndo);
    ClearSelections();
    if (fit) FitToWindowSize(0x2);
    return result;
}

// ---- Merging ---------------------------------------------------------------------------------

bool TableGrid::MergeSelectedCells() {
    CellRange block;
    if (!GetSelectedBlock(block)) return false;
    // A block crosses when it starts above the end of the header and reaches it or goes past it:
    // with two header rows, rows 1 to 2 cross and rows 0 to 1 do not, unless row 1 is held
    // together with row 2.
    const auto crossesHeader = [&] {
        return block.startRow < HeaderRows() && GetRowBlockEnd(block.endRow) >= HeaderRows();
    };
    if (crossesHeader()) {
        // Without a host there is no properties dialog to offer, so the answer is IDNO and the
        // condition below stops before it uses host_.
        const int answer = host_ == nullptr ? win::IDNO
                                            : ShowMessage(
                                                  "You cannot merge header rows with non-header rows. To merge "
                                                  "these cells, you must first increase or decrease the number "
                                                  "of header rows in this table. Do you want to do this now?",
                                                  "Change Table Properties?", win::MB_YESNO | win::MB_ICONQUESTION);
        // The test is made again after the dialog, since the header count may still cut through
        // the selection.
        if (answer != win::IDYES || !host_->RunTableProperties() || crossesHeader()) {
            ShowMessage(
                "You cannot merge header rows with non-header rows. To merge these cells, you must first "
                "change the number of header rows in this table.",
                "Cannot Merge Cells", win::MB_OK | win::MB_ICONINFORMATION);
            return false;
        }
    }
    return MergeRange(block.startCol, block.startRow, block.endCol, block.endRow, true) == kGridSuccess;
}

int TableGrid::MergeRange(int startCol, int startRow, int endCol, int endRow, bool recordUndo) {
    // Joining comes first, so a range the grid refuses neither marks the document as modified nor
    // leaves an undo entry.
    const int result = JoinCells(startCol, startRow, endCol, endRow);
    if (result != kGridSuccess) return result;
    if (host_ != nullptr) {
        host_->SetModified();
        if (recordUndo) host_->AddTableUndo(kUndoCellsMerged, {}, startCol, startRow, endCol, endRow, {});
    }
    return kGridSuccess;
}

int TableGrid::UnmergeCell(int col, int row, bool recordUndo) {
    CellRange range;
    // The range is read before UnJoinCells because the undo entry needs the extent of the join. A
    // cell in no join returns 0 and records nothing, so callers can try any cell.
    if (GetJoinRange(col, row, range) != kGridSuccess) return 0;
    UnJoinCells(col, row);
    if (host_ != nullptr) {
        host_->SetModified();
        if (recordUndo)
            host_->AddTableUndo(kUndoCellsUnmerged, {}, range.startCol, range.startRow, range.endCol, range.endRow, {});
    }
    return 1;
}

void TableGrid::UnmergeAllCells(bool recordUndo) {
    // Once a join has been taken apart at the first of its cells, the others are in no join, so
    // each join gives one undo entry.
    for (int row = 0; row < GetNumberRows(); ++row)
        for (int col = 0; col < GetNumberCols(); ++col) UnmergeCell(col, row, recordUndo);
}

}  // namespace tables
