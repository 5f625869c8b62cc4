#pragma once
// The grid model that table grids are built on: sheets of sparse cells with their own
// alignment, font, colours, decimals, borders and data type, joined ranges, default cells
// (one for the grid, one per column), column widths and row heights in 96-dpi pixels, a
// block selection and a virtual window. It never measures or paints; the cell drawing and
// the print engine read it. Results follow the grid convention: 0 success, 1 failure.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/win_types.h"

namespace tables {

constexpr int kGridSuccess = 0;
constexpr int kGridError = 1;

// Cell alignment bits.
enum CellAlignment : int {
    kAlignLeft = 0x1,
    kAlignRight = 0x2,
    kAlignCenter = 0x4,
    kAlignTop = 0x8,
    kAlignBottom = 0x10,
    kAlignVCenter = 0x20,
    kAlignHorizontal = kAlignLeft | kAlignRight | kAlignCenter,
    kAlignVertical = kAlignTop | kAlignBottom | kAlignVCenter,
};

// What a cell sets itself; a property it does not set comes from its column default and
// then from the grid default.
enum CellProperty : uint32_t {
    kCellText = 0x1,
    kCellAlignment = 0x2,
    kCellFont = 0x4,
    kCellTextColour = 0x8,
    kCellBackColour = 0x10,
    kCellDecimals = 0x20,
    kCellBorder = 0x40,
    kCellBorderColour = 0x80,
    kCellType = 0x100,
    kCellDataType = 0x200,
    kCellFormatLabel = 0x400,
};

enum CellDataType : int { kDataText = 0, kDataNumber = 1 };

// The "joined" cell property, as the join operations report it.
constexpr uint32_t kCellJoinedProperty = 0x20000;

struct GridCell {
    uint32_t properties = 0;
    std::string text;
    int alignment = 0;
    win::LOGFONTA font{};
    win::COLORREF textColour = 0;
    win::COLORREF backColour = 0;
    int decimals = 0;
    std::string formatLabel;
    int dataType = kDataText;
    int border = 0;
    win::COLORREF borderColour = 0;
    int cellType = 0;

    bool Has(uint32_t property) const { return (properties & property) != 0; }
    bool HasText() const { return Has(kCellText) && !text.empty(); }
    void ClearAll() { *this = GridCell{}; }
    void SetText(std::string value);
    void SetAlignment(int value);
    void SetFont(const win::LOGFONTA& value);
    void SetTextColour(win::COLORREF value);
    void SetBackColour(win::COLORREF value);
    void SetDecimals(int value);
    void SetFormatLabel(std::string value);
    void SetDataType(int value);
    void SetBorder(int value);
    void SetBorderColour(win::COLORREF value);
    void SetCellType(int value);
    // The properties `over` sets, copied onto this cell.
    void Overlay(const GridCell& over);
};

// A joined range, inclusive.
struct CellRange {
    int startCol = 0;
    int startRow = 0;
    int endCol = 0;
    int endRow = 0;
    bool Contains(int col, int row) const {
        return col >= startCol && col <= endCol && row >= startRow && row <= endRow;
    }
};

class GridModel {
public:
    // The largest table a workbook holds (a spreadsheet's limits).
    static constexpr int kMaxCols = 16384;
    static constexpr int kMaxRows = 1048576;
    // The hidden window the grid lays itself out in.
    static constexpr int kWindowWidth = 620;
    static constexpr int kWindowHeight = 600;

    GridModel();
    virtual ~GridModel() = default;

    // ---- Sheets
    int GetNumberSheets() const { return static_cast<int>(sheets_.size()); }
    int SetNumberSheets(int count);
    int GetSheetNumber() const { return current_; }
    int SetSheetNumber(int sheet);
    int AddTab(std::string label, int id);
    std::string GetTabLabel(int sheet) const;
    void SetTabWidth(int width) { tabWidth_ = width; }
    int GetTabWidth() const { return tabWidth_; }

    // ---- Counts and sizes (of the current sheet)
    int GetNumberCols() const { return Sheet().cols; }
    int GetNumberRows() const { return Sheet().rows; }
    virtual int SetNumberCols(int count, bool redraw = true);
    virtual int SetNumberRows(int count, bool redraw = true);
    int GetColWidth(int col) const;
    int SetColWidth(int col, int width);
    int GetRowHeight(int row) const;
    int SetRowHeight(int row, int height);
    int GetDefColWidth() const { return Sheet().defColWidth; }
    void SetDefColWidth(int width) { Sheet().defColWidth = width; }
    int GetDefRowHeight() const { return Sheet().defRowHeight; }
    void SetDefRowHeight(int height) { Sheet().defRowHeight = height; }
    void SetTH_Height(int height) { Sheet().topHeadingHeight = height; }
    int GetTH_Height() const { return Sheet().topHeadingHeight; }
    void SetSH_Width(int width) { Sheet().sideHeadingWidth = width; }
    int GetSH_Width() const { return Sheet().sideHeadingWidth; }

    // ---- Cells
    void GetGridDefault(GridCell& cell) const { cell = Sheet().gridDefault; }
    void SetGridDefault(const GridCell& cell) { Sheet().gridDefault = cell; }
    int GetColDefault(int col, GridCell& cell) const;
    int SetColDefault(int col, const GridCell& cell);
    // The cell as the grid gives it: its column default with what the cell sets over it.
    int GetCell(int col, int row, GridCell& cell) const;
    int SetCell(int col, int row, const GridCell& cell);
    // The cell's properties over the column default over the grid default: what is drawn.
    GridCell EffectiveCell(int col, int row) const;
    // A cell as GetCell read it (its own properties over its column default) over the grid
    // default: its EffectiveCell without looking it up again.
    GridCell OverGridDefault(const GridCell& read) const;
    // The border lines of a cell as GetCell read it: its own, else the grid default's.
    int ShownBorder(const GridCell& read) const {
        return read.Has(kCellBorder) ? read.border : Sheet().gridDefault.border;
    }
    int QuickSetText(int col, int row, std::string text);
    std::string QuickGetText(int col, int row) const;

    // ---- Joins
    // Joins the range (corners in any order): 1 when it leaves the grid or overlaps a join.
    virtual int JoinCells(int startCol, int startRow, int endCol, int endRow);
    // Unjoins the range holding the cell: 1 when the cell is not joined.
    virtual int UnJoinCells(int col, int row);
    // The range holding the cell: 1 when none.
    int GetJoinRange(int col, int row, CellRange& range) const;
    // The start cell of the range holding the cell: 1 when none.
    int GetJoinStartCell(int col, int row, int& startCol, int& startRow) const;
    bool IsJoinedCell(int col, int row) const;
    const std::vector<CellRange>& Joins() const { return Sheet().joins; }

    // ---- Rows and columns
    int InsertRow(int row);
    int DeleteRow(int row);
    int InsertCol(int col);
    int DeleteCol(int col);
    int MoveCol(int from, int to);

    // ---- Selection, painting, the window
    void SelectRange(int startCol, int startRow, int endCol, int endRow);
    void ClearSelections() {
        selection_ = {};
        hasSelection_ = false;
    }
    bool GetSelectedBlock(CellRange& block) const;
    int GetCurrentCol() const { return currentCol_; }
    int GetCurrentRow() const { return currentRow_; }
    void GotoCell(int col, int row);
    void SetPaintMode(bool on) { painting_ = on; }
    bool GetPaintMode() const { return painting_; }
    int WindowWidth() const { return windowWidth_; }
    int WindowHeight() const { return windowHeight_; }
    void SetWindowSize(int width, int height);
    // The cell area of the window: the window less the headings.
    int GridAreaHeight() const;
    int GridAreaWidth() const;
    // Fits the columns to the window's width, widths in proportion.
    void FitColsToWindow();

protected:
    // A sheet's cells that set something of their own, found by their place through a hash:
    // a wide sheet holds thousands of them (its last row and column carry the border).
    struct CellKeyHash {
        std::size_t operator()(const std::pair<int, int>& key) const {
            return std::hash<std::uint64_t>()(
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.first)) << 32) |
                static_cast<std::uint32_t>(key.second));
        }
    };
    using CellMap = std::unordered_map<std::pair<int, int>, GridCell, CellKeyHash>;
    struct SheetData {
        int cols = 0;
        int rows = 0;
        std::vector<int> colWidths;           // -1: the default width
        std::vector<int> rowHeights;          // -1: the default height
        std::map<int, GridCell> colDefaults;  // the columns that have one
        CellMap cells;                        // by (row, col)
        std::vector<CellRange> joins;
        GridCell gridDefault;
        int defColWidth = 75;
        int defRowHeight = 20;
        int topHeadingHeight = 0;
        int sideHeadingWidth = 0;
        std::string label;
        int tabId = 0;
    };
    SheetData& Sheet() { return sheets_[static_cast<std::size_t>(current_)]; }
    const SheetData& Sheet() const { return sheets_[static_cast<std::size_t>(current_)]; }
    bool InGrid(int col, int row) const {
        return col >= 0 && row >= 0 && col < GetNumberCols() && row < GetNumberRows();
    }

private:
    // The column's default cell (an empty cell when it has none).
    const GridCell& ColDefaultOf(int col) const;
    template <class Place>
    static void MoveColDefaults(SheetData& sheet, Place place);
    const CellRange* FindJoin(int col, int row) const;
    void ShiftRows(int from, int by);
    void ShiftCols(int from, int by);

    std::vector<SheetData> sheets_;
    int current_ = 0;
    int tabWidth_ = 0;
    bool painting_ = true;
    bool hasSelection_ = false;
    CellRange selection_;
    int currentCol_ = 0;
    int currentRow_ = 0;
    int windowWidth_ = kWindowWidth;
    int windowHeight_ = kWindowHeight;
};

}  // namespace tables
