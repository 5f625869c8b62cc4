/*
 * Holds the sheets of a grid: cells keyed by row and column, sizes, column defaults and joined
 * ranges. A cell carries a bit for each property that was set, and reads lay the cell over its
 * column default and that over the grid default, so unset properties show through. The methods for
 * cells, sizes and joins work on the current sheet, which SetSheetNumber chooses, while the
 * cursor, selection and window size belong to the model. Calls that return kGridError leave the
 * model as it was.
 */
#include "tables/grid_model.h"

#include <algorithm>

namespace tables {

// Each setter raises the bit of its property along with the value, and Overlay goes by the bits. A
// field written directly would be passed over there. An empty text set here still counts as set.
void GridCell::SetText(std::string value) {
    text = std::move(value);
    properties |= kCellText;
}
void GridCell::SetAlignment(int value) {
    alignment = value;
    properties |= kCellAlignment;
}
void GridCell::SetFont(const win::LOGFONTA& value) {
    font = value;
    properties |= kCellFont;
}
void GridCell::SetTextColour(win::COLORREF value) {
    textColour = value;
    properties |= kCellTextColour;
}
void GridCell::SetBackColour(win::COLORREF value) {
    backColour = value;
    properties |= kCellBackColour;
}
void GridCell::SetDecimals(int value) {
    decimals = value;
    properties |= kCellDecimals;
}
void GridCell::SetFormatLabel(std::string value) {
    formatLabel = std::move(value);
    properties |= kCellFormatLabel;
}
void GridCell::SetDataType(int value) {
    dataType = value;
    properties |= kCellDataType;
}
void GridCell::SetBorder(int value) {
    border = value;
    properties |= kCellBorder;
}
void GridCell::SetBorderColour(win::COLORREF value) {
    borderColour = value;
    properties |= kCellBorderColour;
}
void GridCell::SetCellType(int value) {
    cellType = value;
    properties |= kCellType;
}

// Copies just the properties that `over` has set, so a cell with only the text "b" laid over one
// with text "a" and a font gives "b" in that font. A new property needs its line here, or it is
// lost in every layered read.
void GridCell::Overlay(const GridCell& over) {
    if (over.Has(kCellText)) SetText(over.text);
    if (over.Has(kCellAlignment)) SetAlignment(over.alignment);
    if (over.Has(kCellFont)) SetFont(over.font);
    if (over.Has(kCellTextColour)) SetTextColour(over.textColour);
    if (over.Has(kCellBackColour)) SetBackColour(over.backColour);
    if (over.Has(kCellDecimals)) SetDecimals(over.decimals);
    if (over.Has(kCellFormatLabel)) SetFormatLabel(over.formatLabel);
    if (over.Has(kCellDataType)) SetDataType(over.dataType);
    if (over.Has(kCellBorder)) SetBorder(over.border);
    if (over.Has(kCellBorderColour)) SetBorderColour(over.borderColour);
    if (over.Has(kCellType)) SetCellType(over.cellType);
}

// One sheet from the start, and SetNumberSheets refuses fewer, so there is a current sheet to work
// on.
GridModel::GridModel() : sheets_(1) {}

// ---- Sheets ----------------------------------------------------------------------------

int GridModel::SetNumberSheets(int count) {
    if (count < 1) return kGridError;
    sheets_.resize(static_cast<std::size_t>(count));
    // Dropped sheets take their contents with them. If sheet 4 is current and 3 sheets remain,
    // sheet 2 becomes current.
    current_ = std::min(current_, count - 1);
    return kGridSuccess;
}

int GridModel::SetSheetNumber(int sheet) {
    if (sheet < 0 || sheet >= GetNumberSheets()) return kGridError;
    current_ = sheet;
    return kGridSuccess;
}

// The tab of sheet `id` - 1 (tabs are numbered from 1, in sheet order).
int GridModel::AddTab(std::string label, int id) {
    if (id < 1 || id > GetNumberSheets()) return kGridError;
    SheetData& sheet = sheets_[static_cast<std::size_t>(id - 1)];
    sheet.label = std::move(label);
    sheet.tabId = id;
    return kGridSuccess;
}

// Counts sheets from 0, unlike the tab id: the label given to tab 1 is read with 0. An unknown
// sheet reads like one without a label.
std::string GridModel::GetTabLabel(int sheet) const {
    if (sheet < 0 || sheet >= GetNumberSheets()) return {};
    return sheets_[static_cast<std::size_t>(sheet)].label;
}

// ---- Counts and sizes ------------------------------------------------------------------

int GridModel::SetNumberCols(int count, bool) {
    if (count < 0 || count > kMaxCols) return kGridError;
    SheetData& s = Sheet();
    s.cols = count;
    // -1 marks a width that was not set, for which GetColWidth answers the sheet's default.
    // Columns gained by growing start that way.
    s.colWidths.resize(static_cast<std::size_t>(count), -1);
    std::erase_if(s.colDefaults, [count](const auto& entry) { return entry.first >= count; });
    std::erase_if(s.cells, [count](const auto& entry) { return entry.first.second >= count; });
    // A join that reaches past the new edge is dropped whole, not trimmed: with 3 columns left,
    // one over columns 1 to 3 goes.
    std::erase_if(s.joins, [count](const CellRange& r) { return r.endCol >= count; });
    // The inner max keeps the cursor at 0, not -1, when no column is left.
    currentCol_ = std::min(currentCol_, std::max(count - 1, 0));
    return kGridSuccess;
}

int GridModel::SetNumberRows(int count, bool) {
    if (count < 0 || count > kMaxRows) return kGridError;
    SheetData& s = Sheet();
    s.rows = count;
    s.rowHeights.resize(static_cast<std::size_t>(count), -1);
    // The key is row first, then column, so `first.first` is the row here and `first.second` was
    // the column above.
    std::erase_if(s.cells, [count](const auto& entry) { return entry.first.first >= count; });
    std::erase_if(s.joins, [count](const CellRange& r) { return r.endRow >= count; });
    currentRow_ = std::min(currentRow_, std::max(count - 1, 0));
    return kGridSuccess;
}

int GridModel::GetColWidth(int col) const {
    const SheetData& s = Sheet();
    if (col < 0 || col >= s.cols) return 0;
    const int width = s.colWidths[static_cast<std::size_t>(col)];
    // A width of 0 is a real setting and does not fall back to the default.
    return width < 0 ? s.defColWidth : width;
}

int GridModel::SetColWidth(int col, int width) {
    SheetData& s = Sheet();
    // Negative widths are refused because a negative value means "not set" in the list.
    if (col < 0 || col >= s.cols || width < 0) return kGridError;
    s.colWidths[static_cast<std::size_t>(col)] = width;
    return kGridSuccess;
}

int GridModel::GetRowHeight(int row) const {
    const SheetData& s = Sheet();
    if (row < 0 || row >= s.rows) return 0;
    const int height = s.rowHeights[static_cast<std::size_t>(row)];
    // Heights follow the same rule as widths: negative stands for the default, 0 for itself.
    return height < 0 ? s.defRowHeight : height;
}

int GridModel::SetRowHeight(int row, int height) {
    SheetData& s = Sheet();
    if (row < 0 || row >= s.rows || height < 0) return kGridError;
    s.rowHeights[static_cast<std::size_t>(row)] = height;
    return kGridSuccess;
}

// ---- Cells -----------------------------------------------------------------------------

int GridModel::GetColDefault(int col, GridCell& cell) const {
    if (col < 0 || col >= GetNumberCols()) return kGridError;
    cell = ColDefaultOf(col);
    return kGridSuccess;
}

int GridModel::SetColDefault(int col, const GridCell& cell) {
    if (col < 0 || col >= GetNumberCols()) return kGridError;
    Sheet().colDefaults.insert_or_assign(col, cell);
    return kGridSuccess;
}

// Returns a reference in either case, to a shared cell with nothing set when the column has no
// default. A reference to a stored default lasts until that entry is removed or moved.
const GridCell& GridModel::ColDefaultOf(int col) const {
    static const GridCell kUnset;
    const auto found = Sheet().colDefaults.find(col);
    return found == Sheet().colDefaults.end() ? kUnset : found->second;
}

// The result is the column default with the cell's own properties over it. The grid default is
// left out; EffectiveCell adds it.
int GridModel::GetCell(int col, int row, GridCell& cell) const {
    if (!InGrid(col, row)) return kGridError;
    cell = ColDefaultOf(col);
    const auto found = Sheet().cells.find({row, col});
    if (found != Sheet().cells.end()) cell.Overlay(found->second);
    return kGridSuccess;
}

int GridModel::SetCell(int col, int row, const GridCell& cell) {
    if (!InGrid(col, row)) return kGridError;
    // Replaces the stored cell whole. Properties that `cell` leaves unset are not kept from the
    // old one but show the column default again.
    Sheet().cells.insert_or_assign({row, col}, cell);
    return kGridSuccess;
}

// The grid default also answers for a place outside the grid, so the caller gets a usable cell
// without checking.
GridCell GridModel::EffectiveCell(int col, int row) const {
    GridCell read;
    if (GetCell(col, row, read) != kGridSuccess) return Sheet().gridDefault;
    return OverGridDefault(read);
}

// Expects a cell as GetCell reads it, with the column default already in. Laying a bare stored
// cell over the grid default would miss that layer.
GridCell GridModel::OverGridDefault(const GridCell& read) const {
    GridCell cell = Sheet().gridDefault;
    cell.Overlay(read);
    return cell;
}

// The cell read includes the column default, and all of it is stored back. From then on the cell
// holds those properties itself, and a later SetColDefault does not change them.
int GridModel::QuickSetText(int col, int row, std::string text) {
    GridCell cell;
    if (GetCell(col, row, cell) != kGridSuccess) return kGridError;
    cell.SetText(std::move(text));
    return SetCell(col, row, cell);
}

// The text may come from the column default. Empty stands both for no text and for a place outside
// the grid.
std::string GridModel::QuickGetText(int col, int row) const {
    GridCell cell;
    if (GetCell(col, row, cell) != kGridSuccess) return {};
    return cell.text;
}

// ---- Joins -----------------------------------------------------------------------------

const CellRange* GridModel::FindJoin(int col, int row) const {
    // JoinCells refuses overlaps, so the first match will do. The pointer leads into the list of
    // joins and must not be kept across a change to it.
    for (const CellRange& range : Sheet().joins)
        if (range.Contains(col, row)) return &range;
    return nullptr;
}

int GridModel::JoinCells(int startCol, int startRow, int endCol, int endRow) {
    // The corners may come in any order; sorted, they let the tests below compare starts with
    // ends.
    const CellRange range{std::min(startCol, endCol), std::min(startRow, endRow), std::max(startCol, endCol),
                          std::max(startRow, endRow)};
    if (!InGrid(range.startCol, range.startRow) || !InGrid(range.endCol, range.endRow)) return kGridError;
    // Ends are inclusive, and two ranges overlap when they meet in both directions. Columns 0 to 1
    // and 1 to 2 share column 1 and clash if their rows meet too; 0 to 1 and 2 to 3 do not.
    for (const CellRange& other : Sheet().joins)
        if (other.startCol <= range.endCol && range.startCol <= other.endCol && other.startRow <= range.endRow &&
            range.startRow <= other.endRow)
            return kGridError;
    Sheet().joins.push_back(range);
    return kGridSuccess;
}

int GridModel::UnJoinCells(int col, int row) {
    std::vector<CellRange>& joins = Sheet().joins;
    // Any cell of the range finds it, not just its start cell.
    const auto found =
        std::find_if(joins.begin(), joins.end(), [&](const CellRange& r) { return r.Contains(col, row); });
    if (found == joins.end()) return kGridError;
    joins.erase(found);
    return kGridSuccess;
}

int GridModel::GetJoinRange(int col, int row, CellRange& range) const {
    const CellRange* found = FindJoin(col, row);
    if (found == nullptr) return kGridError;
    range = *found;
    return kGridSuccess;
}

// The start cell is the top left one. The two outputs are left alone when the cell is in no join.
int GridModel::GetJoinStartCell(int col, int row, int& startCol, int& startRow) const {
    const CellRange* found = FindJoin(col, row);
    if (found == nullptr) return kGridError;
    startCol = found->startCol;
    startRow = found->startRow;
    return kGridSuccess;
}

bool GridModel::IsJoinedCell(int col, int row) const { return InGrid(col, row) && FindJoin(col, row) != nullptr; }

// ---- Rows and columns ------------------------------------------------------------------

// Moves the cells and sizes at and after `from` by `by` rows (1 or -1); joins that
// straddle the change grow or shrink.
void GridModel::ShiftRows(int from, int by) {
    // The callers change the row heights and the row count themselves.
    SheetData& s = Sheet();
    // Keys of a map cannot be changed in place, so the cells move into a new one.
    CellMap moved;
    for (auto& [key, cell] : s.cells) {
        // The cells of a deleted row are dropped. Shifted, they would land on the row above and
        // compete with its cells.
        if (by < 0 && key.first == from) continue;
        const int row = key.first >= from ? key.first + by : key.first;
        moved.emplace(std::make_pair(row, key.second), std::move(cell));
    }
    s.cells = std::move(moved);
    for (CellRange& r : s.joins) {
        // On a deletion a start on the deleted row stays, as the next row moves up into it. Rows 2
        // to 4 become 2 to 3 when row 2 is deleted, 2 to 5 when a row is inserted at 3, and 3 to 5
        // when one is inserted at 2.
        if (r.startRow >= from + (by < 0 ? 1 : 0)) r.startRow += by;
        if (r.endRow >= from) r.endRow += by;
    }
    // A join whose one row was deleted now ends before it starts, and one shrunk to a single cell
    // joins nothing; both go.
    std::erase_if(s.joins, [](const CellRange& r) {
        return r.endRow < r.startRow || (r.startRow == r.endRow && r.startCol == r.endCol);
    });
}

// The counterpart of ShiftRows. Widths, the column count and the column defaults are left to the
// callers.
void GridModel::ShiftCols(int from, int by) {
    SheetData& s = Sheet();
    CellMap moved;
    for (auto& [key, cell] : s.cells) {
        if (by < 0 && key.second == from) continue;
        const int col = key.second >= from ? key.second + by : key.second;
        moved.emplace(std::make_pair(key.first, col), std::move(cell));
    }
    s.cells = std::move(moved);
    for (CellRange& r : s.joins) {
        if (r.startCol >= from + (by < 0 ? 1 : 0)) r.startCol += by;
        if (r.endCol >= from) r.endCol += by;
    }
    // A join over columns 0 to 1 of one row shrinks to a single cell when column 1 is deleted, and
    // is removed.
    std::erase_if(s.joins, [](const CellRange& r) {
        return r.endCol < r.startCol || (r.startRow == r.endRow && r.startCol == r.endCol);
    });
}

// The column defaults moved to the columns `place` gives; a negative column drops one.
template <class Place>
void GridModel::MoveColDefaults(SheetData& sheet, Place place) {
    // `place` must not send two columns to the same one, since emplace keeps the first and drops
    // the other.
    std::map<int, GridCell> moved;
    for (auto& [col, cell] : sheet.colDefaults)
        if (const int to = place(col); to >= 0) moved.emplace(to, std::move(cell));
    sheet.colDefaults = std::move(moved);
}

int GridModel::InsertRow(int row) {
    SheetData& s = Sheet();
    // `row` may equal the row count, which appends a row.
    if (row < 0 || row > s.rows || s.rows >= kMaxRows) return kGridError;
    ShiftRows(row, 1);
    s.rowHeights.insert(s.rowHeights.begin() + row, -1);
    ++s.rows;
    return kGridSuccess;
}

int GridModel::DeleteRow(int row) {
    SheetData& s = Sheet();
    if (row < 0 || row >= s.rows) return kGridError;
    ShiftRows(row, -1);
    s.rowHeights.erase(s.rowHeights.begin() + row);
    --s.rows;
    // Deleting the last row while the cursor is on it moves the cursor up; in an emptied grid it
    // rests at 0.
    currentRow_ = std::min(currentRow_, std::max(s.rows - 1, 0));
    return kGridSuccess;
}

int GridModel::InsertCol(int col) {
    SheetData& s = Sheet();
    if (col < 0 || col > s.cols || s.cols >= kMaxCols) return kGridError;
    ShiftCols(col, 1);
    s.colWidths.insert(s.colWidths.begin() + col, -1);
    // For an insertion at 2 the default of column 2 goes to 3 and that of column 1 stays, so the
    // new column has none.
    MoveColDefaults(s, [col](int at) { return at >= col ? at + 1 : at; });
    ++s.cols;
    return kGridSuccess;
}

int GridModel::DeleteCol(int col) {
    SheetData& s = Sheet();
    if (col < 0 || col >= s.cols) return kGridError;
    ShiftCols(col, -1);
    s.colWidths.erase(s.colWidths.begin() + col);
    // For a deletion at 2 that column's default goes to -1 and is dropped, and that of column 3
    // goes to 2.
    MoveColDefaults(s, [col](int at) { return at == col ? -1 : at > col ? at - 1 : at; });
    --s.cols;
    currentCol_ = std::min(currentCol_, std::max(s.cols - 1, 0));
    return kGridSuccess;
}

// The column at `from` goes to `to`, the columns between close up behind it. Joins move
// with their columns; the caller keeps joins off the two columns.
int GridModel::MoveCol(int from, int to) {
    SheetData& s = Sheet();
    if (from < 0 || to < 0 || from >= s.cols || to >= s.cols) return kGridError;
    if (from == to) return kGridSuccess;
    // Gives each column its new place without two sharing one, so no cell is lost below. From 1 to
    // 3: column 1 goes to 3, 2 to 1, 3 to 2, and the others stay.
    auto place = [from, to](int col) {
        if (col == from) return to;
        if (from < to && col > from && col <= to) return col - 1;
        if (from > to && col >= to && col < from) return col + 1;
        return col;
    };
    CellMap moved;
    for (auto& [key, cell] : s.cells) moved.emplace(std::make_pair(key.first, place(key.second)), std::move(cell));
    s.cells = std::move(moved);
    // Each end is moved by itself, so a join over columns 1 to 2 would come out as 3 to 1 in that
    // move. A join lying wholly between the two columns keeps its order.
    for (CellRange& r : s.joins) {
        r.startCol = place(r.startCol);
        r.endCol = place(r.endCol);
    }
    // Must agree with `place`. Widths a b c d e become a c d b e from 1 to 3, and a d b c e from 3
    // to 1.
    auto rotate = [from, to](auto& list) {
        if (from < to) {
            std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
        } else {
            std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
        }
    };
    rotate(s.colWidths);
    MoveColDefaults(s, place);
    return kGridSuccess;
}

// ---- Selection, the window ---------------------------------------------------------------

void GridModel::SelectRange(int startCol, int startRow, int endCol, int endRow) {
    // The corners are sorted but not checked against the grid, so a block read back may reach
    // beyond it.
    selection_ = CellRange{std::min(startCol, endCol), std::min(startRow, endRow), std::max(startCol, endCol),
                           std::max(startRow, endRow)};
    hasSelection_ = true;
}

bool GridModel::GetSelectedBlock(CellRange& block) const {
    if (!hasSelection_) return false;
    block = selection_;
    return true;
}

void GridModel::GotoCell(int col, int row) {
    // A place outside the grid is ignored without notice, and the cursor stays where it was.
    if (!InGrid(col, row)) return;
    currentCol_ = col;
    currentRow_ = row;
}

void GridModel::SetWindowSize(int width, int height) {
    windowWidth_ = std::max(width, 0);
    windowHeight_ = std::max(height, 0);
}

// Floored at 0, so a window smaller than what is taken off gives no negative area.
int GridModel::GridAreaHeight() const { return std::max(windowHeight_ - GetTH_Height(), 0); }
int GridModel::GridAreaWidth() const { return std::max(windowWidth_ - GetSH_Width(), 0); }

void GridModel::FitColsToWindow() {
    const int cols = GetNumberCols();
    long total = 0;
    for (int c = 0; c < cols; ++c) total += GetColWidth(c);
    // Without columns there is no last one to set, and a total of 0 would be divided by below.
    if (cols == 0 || total <= 0) return;
    int left = GridAreaWidth();
    for (int c = 0; c + 1 < cols; ++c) {
        // The total was taken before the loop, and each width is read before it is replaced, so
        // the shares follow the old proportions. Widths 50, 50 and 100 in an area of 300 become
        // 75, 75 and 150.
        const int width = static_cast<int>(long(GetColWidth(c)) * GridAreaWidth() / total);
        SetColWidth(c, width);
        left -= width;
    }
    // The last column takes what the rounding left over: three equal columns in 100 get 33, 33 and
    // 34. All widths are now set ones and no longer follow the sheet's default.
    SetColWidth(cols - 1, std::max(left, 0));
}

}  // namespace tables
